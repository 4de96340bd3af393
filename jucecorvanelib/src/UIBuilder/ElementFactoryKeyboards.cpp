// The element factory's rows of the on-screen keyboards, the range selector over them and the
// pedalboard, stomp boxes and module row. The soft keyboard's key templates, the range selector's
// keyboard, the pedalboard's and stomp boxes' views and the module row's modules are children of
// their elements.
#include "jucecorvanelib/src/UIBuilder/ElementFactory.h"

#include "jucecorvanelib/src/widgets/EffectPedals.h"
#include "jucecorvanelib/src/widgets/EightPositionsKeyboard.h"
#include "jucecorvanelib/src/widgets/Keyboard.h"
#include "jucecorvanelib/src/widgets/ModuleManager.h"
#include "jucecorvanelib/src/widgets/RangeSelector.h"
#include "jucecorvanelib/src/widgets/SoftKeyboard.h"
#include "jucecorvanelib/src/widgets/Stomps.h"

namespace Corvane::JuceCorvaneLib
{

std::vector<ElementRow> KeyboardElementRows()
{
    return {
        {"keyboard", &CreateFromXml<Keyboard>},
        {"soft-keyboard", &CreateFromXml<SoftKeyboard>},
        {"eight-positions-keyboard", &CreateFromXml<EightPositionsKeyboard>},
        {"rangeselector", &CreateFromXml<RangeSelector>},
        {"effect-pedals", &CreateFromXml<EffectPedals>},
        {"stomps", &CreateFromXml<Stomps>},
        {"stomp-cable", &CreateFromXml<StompCable>},
        {"modulemanager", &CreateFromXml<ModuleManager>},
    };
}

} // namespace Corvane::JuceCorvaneLib
