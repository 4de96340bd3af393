// The element factory's rows of the small widgets: the lamp.
#include "jucecorvanelib/src/UIBuilder/ElementFactory.h"
#include "jucecorvanelib/src/widgets/Led.h"

namespace Corvane::JuceCorvaneLib
{

std::vector<ElementRow> SmallWidgetElementRows()
{
    return {
        {"led", &CreateFromXml<Led>},
    };
}

} // namespace Corvane::JuceCorvaneLib
