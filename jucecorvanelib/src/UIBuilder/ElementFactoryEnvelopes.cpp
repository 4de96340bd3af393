// The element factory's rows of the multi-point envelope editors and their shape-preset browser.
#include "jucecorvanelib/src/UIBuilder/ElementFactory.h"

#include "jucecorvanelib/src/widgets/BasicMultiPointEnvelopEditor.h"
#include "jucecorvanelib/src/widgets/LoopableMultipointEnvelopEditor.h"
#include "jucecorvanelib/src/widgets/MsegPresetBrowser.h"

namespace Corvane::JuceCorvaneLib
{

std::vector<ElementRow> EnvelopeElementRows()
{
    return {
        {"multisegment", &CreateFromXml<BasicMultiPointEnvelopEditor>},
        {"loopablemultisegment", &CreateFromXml<LoopableMultipointEnvelopEditor>},
        {"msegpresetbrowser", &CreateFromXml<MsegPresetBrowser>},
    };
}

} // namespace Corvane::JuceCorvaneLib
