// The element factory's rows of the small widgets: the lamp, the live clock, the cursor.
#include "jucecorvanelib/src/UIBuilder/ElementFactory.h"
#include "jucecorvanelib/src/widgets/Cursor.h"
#include "jucecorvanelib/src/widgets/Led.h"
#include "jucecorvanelib/src/widgets/LiveClock.h"

namespace Corvane::JuceCorvaneLib
{

std::vector<ElementRow> SmallWidgetElementRows()
{
    return {
        {"led", &CreateFromXml<Led>},
        {"liveclock", &CreateFromXml<LiveClock>},
        {"cursor", &CreateFromXml<Cursor>},
    };
}

} // namespace Corvane::JuceCorvaneLib
