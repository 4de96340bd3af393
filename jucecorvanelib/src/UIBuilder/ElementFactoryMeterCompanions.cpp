// The element factory's rows of what sits beside the level meters: the clip light.
#include "jucecorvanelib/src/UIBuilder/ElementFactory.h"

#include "jucecorvanelib/src/widgets/VuMeterClip.h"

namespace Corvane::JuceCorvaneLib
{

std::vector<ElementRow> MeterCompanionElementRows()
{
    return {
        {"vumeterclip", &CreateFromXml<VuMeterClip>},
    };
}

} // namespace Corvane::JuceCorvaneLib
