// The element factory's rows of the multi-point envelope editors.
#include "jucecorvanelib/src/UIBuilder/ElementFactory.h"

#include "jucecorvanelib/src/widgets/BasicMultiPointEnvelopEditor.h"

namespace Corvane::JuceCorvaneLib
{

std::vector<ElementRow> EnvelopeElementRows()
{
    return {
        {"multisegment", &CreateFromXml<BasicMultiPointEnvelopEditor>},
    };
}

} // namespace Corvane::JuceCorvaneLib
