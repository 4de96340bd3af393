// The element factory's rows of the patch-panel jacks, plain and stackable.
#include "jucecorvanelib/src/UIBuilder/ElementFactory.h"

#include "jucecorvanelib/src/widgets/CableJacks.h"
#include "jucecorvanelib/src/widgets/StackableCableJacks.h"

namespace Corvane::JuceCorvaneLib
{

std::vector<ElementRow> CableElementRows()
{
    return {
        {"cableinput", &CreateFromXml<CableInput>},
        {"cableoutput", &CreateFromXml<CableOutput>},
        {"stackable_cableinput", &CreateFromXml<StackableCableInput>},
        {"stackable_cableoutput", &CreateFromXml<StackableCableOutput>},
    };
}

} // namespace Corvane::JuceCorvaneLib
