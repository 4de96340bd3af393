// The element factory's rows of the multi-point envelope editors, their shape-preset browser, the
// harmonic histogram and the voice modulator.
#include "jucecorvanelib/src/UIBuilder/ElementFactory.h"

#include "jucecorvanelib/src/widgets/BasicMultiPointEnvelopEditor.h"
#include "jucecorvanelib/src/widgets/Histogram.h"
#include "jucecorvanelib/src/widgets/LoopableMultipointEnvelopEditor.h"
#include "jucecorvanelib/src/widgets/MsegPresetBrowser.h"
#include "jucecorvanelib/src/widgets/VoiceModulator.h"

namespace Corvane::JuceCorvaneLib
{

std::vector<ElementRow> EnvelopeElementRows()
{
    return {
        {"multisegment", &CreateFromXml<BasicMultiPointEnvelopEditor>},
        {"loopablemultisegment", &CreateFromXml<LoopableMultipointEnvelopEditor>},
        {"msegpresetbrowser", &CreateFromXml<MsegPresetBrowser>},
        {"histogram", &CreateFromXml<Histogram>},
        {"voicemodulator", &CreateFromXml<VoiceModulator>},
    };
}

} // namespace Corvane::JuceCorvaneLib
