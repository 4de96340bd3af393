// The rows of the piano rolls: the step piano roll (data or float parameters), its velocity lane
// and its ruler, the free piano roll with its velocity lane and range strip.
#include "jucecorvanelib/src/UIBuilder/ElementFactory.h"

#include "jucecorvanelib/src/widgets/FreePianoRoll/FreePianoRoll.h"
#include "jucecorvanelib/src/widgets/FreePianoRoll/FreePianoRollRangeDisplay.h"
#include "jucecorvanelib/src/widgets/FreePianoRoll/FreeVelocityRoll.h"
#include "jucecorvanelib/src/widgets/PianoRoll.h"
#include "jucecorvanelib/src/widgets/PianoRuler.h"
#include "jucecorvanelib/src/widgets/VelocityRollWithFloatParams.h"

namespace Corvane::JuceCorvaneLib
{

std::vector<ElementRow> PianoRollElementRows()
{
    return {
        {"pianoroll", &CreateFromXml<PianoRoll>},
        {"pianoruler", &CreateFromXml<PianoRuler>},
        {"velocityroll", &CreateFromXml<VelocityRollWithFloatParams>},
        {"freepianoroll", &CreateFromXml<FreePianoRoll>},
        {"freevelocityroll", &CreateFromXml<FreeVelocityRoll>},
        {"freepianoroll-rangedisplay", &CreateFromXml<FreePianoRollRangeDisplay>},
    };
}

} // namespace Corvane::JuceCorvaneLib
