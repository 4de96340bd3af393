// The element factory's rows of the multi-point envelope editors, their shape-preset browser, the
// local preset comboboxes, the harmonic histogram and the voice modulator; the action row of the
// local preset manager the shape-preset browser and the comboboxes load through.
#include "jucecorvanelib/src/UIBuilder/ElementFactory.h"

#include "jucecorvanelib/src/UIBuilder/UIBuilder.h"
#include "jucecorvanelib/src/actions/LocalPresetManagerAction.h"
#include "jucecorvanelib/src/widgets/BasicMultiPointEnvelopEditor.h"
#include "jucecorvanelib/src/widgets/Histogram.h"
#include "jucecorvanelib/src/widgets/LocalPresetComboboxBrowser.h"
#include "jucecorvanelib/src/widgets/LoopableMultipointEnvelopEditor.h"
#include "jucecorvanelib/src/widgets/MsegPresetBrowser.h"
#include "jucecorvanelib/src/widgets/VoiceModulator.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
// The builder's preset manager names the slot's instrument and hears of the loads.
DeclarativeUI::ISmartComponentListener* CreateLocalPresetManager(const ActionContext& inContext)
{
    return LocalPresetManagerAction::Create(&inContext.mNode, inContext.mTitle, inContext.mShared,
                                            inContext.mBuilder.GetPresetManager());
}
} // namespace

std::vector<ElementRow> EnvelopeElementRows()
{
    return {
        {"multisegment", &CreateFromXml<BasicMultiPointEnvelopEditor>},
        {"loopablemultisegment", &CreateFromXml<LoopableMultipointEnvelopEditor>},
        {"msegpresetbrowser", &CreateFromXml<MsegPresetBrowser>},
        {"localpresetcombobrowser", &CreateFromXml<LocalPresetComboboxBrowser>},
        {"localpresetcombobrowser_controlled", &CreateFromXml<LocalPresetComboboxBrowserControlled>},
        {"histogram", &CreateFromXml<Histogram>},
        {"voicemodulator", &CreateFromXml<VoiceModulator>},
    };
}

std::vector<ActionRow> PresetActionRows()
{
    return {
        {"localpresetmanager", &CreateLocalPresetManager},
    };
}

} // namespace Corvane::JuceCorvaneLib
