// The rows of the piano rolls: the free piano roll with its velocity lane and range strip.
#include "jucecorvanelib/src/UIBuilder/ElementFactory.h"

#include "jucecorvanelib/src/widgets/FreePianoRoll/FreePianoRoll.h"
#include "jucecorvanelib/src/widgets/FreePianoRoll/FreePianoRollRangeDisplay.h"
#include "jucecorvanelib/src/widgets/FreePianoRoll/FreeVelocityRoll.h"

namespace Corvane::JuceCorvaneLib
{

std::vector<ElementRow> PianoRollElementRows()
{
    return {
        {"freepianoroll", &CreateFromXml<FreePianoRoll>},
        {"freevelocityroll", &CreateFromXml<FreeVelocityRoll>},
        {"freepianoroll-rangedisplay", &CreateFromXml<FreePianoRollRangeDisplay>},
    };
}

} // namespace Corvane::JuceCorvaneLib
