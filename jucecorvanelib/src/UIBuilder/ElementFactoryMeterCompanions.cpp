// The element factory's rows of what sits beside the level meters: the clip light and the peak readout.
#include "jucecorvanelib/src/UIBuilder/ElementFactory.h"

#include "jucecorvanelib/src/widgets/VuMeterClip.h"
#include "jucecorvanelib/src/widgets/VuMeterPeakDisplay.h"

namespace Corvane::JuceCorvaneLib
{

std::vector<ElementRow> MeterCompanionElementRows()
{
    return {
        {"vumeterclip", &CreateFromXml<VuMeterClip>},
        {"vumeterpeak", &CreateFromXml<VuMeterPeakDisplay>},
    };
}

} // namespace Corvane::JuceCorvaneLib
