// The element factory's rows of the on-screen keyboards, the range selector over them and the
// pedalboard. The soft keyboard's key templates, the range selector's keyboard and the pedalboard's
// views are children of their elements.
#include "jucecorvanelib/src/UIBuilder/ElementFactory.h"

#include "jucecorvanelib/src/widgets/EffectPedals.h"
#include "jucecorvanelib/src/widgets/Keyboard.h"
#include "jucecorvanelib/src/widgets/RangeSelector.h"
#include "jucecorvanelib/src/widgets/SoftKeyboard.h"

namespace Corvane::JuceCorvaneLib
{

std::vector<ElementRow> KeyboardElementRows()
{
    return {
        {"keyboard", &CreateFromXml<Keyboard>},
        {"soft-keyboard", &CreateFromXml<SoftKeyboard>},
        {"rangeselector", &CreateFromXml<RangeSelector>},
        {"effect-pedals", &CreateFromXml<EffectPedals>},
    };
}

} // namespace Corvane::JuceCorvaneLib
