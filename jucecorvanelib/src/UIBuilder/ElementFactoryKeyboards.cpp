// The element factory's rows of the on-screen keyboards and the range selector over them. The
// soft keyboard's key templates and the range selector's keyboard are children of their elements.
#include "jucecorvanelib/src/UIBuilder/ElementFactory.h"

#include "jucecorvanelib/src/widgets/RangeSelector.h"
#include "jucecorvanelib/src/widgets/SoftKeyboard.h"

namespace Corvane::JuceCorvaneLib
{

std::vector<ElementRow> KeyboardElementRows()
{
    return {
        {"soft-keyboard", &CreateFromXml<SoftKeyboard>},
        {"rangeselector", &CreateFromXml<RangeSelector>},
    };
}

} // namespace Corvane::JuceCorvaneLib
