// The element factory's rows of the samples: the sample loader (it reads the view's samples
// manager from the build context), the sample viewer over the memory its "memory-index" names,
// the sample marker, the zoom ruler and the time rulers.
#include "jucecorvanelib/src/UIBuilder/ElementFactory.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/UIBuilder/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/SampleLoader.h"
#include "jucecorvanelib/src/widgets/SampleMarker.h"
#include "jucecorvanelib/src/widgets/SampleViewer.h"
#include "jucecorvanelib/src/widgets/SyncedTimeRuler.h"
#include "jucecorvanelib/src/widgets/TimeRuler.h"
#include "jucecorvanelib/src/widgets/ZoomRuler.h"

#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
DeclarativeUI::SmartComponent* CreateSampleViewer(const ElementContext& inContext)
{
    const int32_t index = XMLUtils::GetRequiredBoundedAttribute<int32_t>(
        "memory-index", &inContext.mNode, nullptr, inContext.mShared.mDoubleConstants,
        std::numeric_limits<int32_t>::max(), inContext.mTitle);
    return SampleViewer::Create(inContext.mNode, inContext.mTitle, inContext.mShared,
                                inContext.mBuilder.FindSampleMemory(index));
}
} // namespace

std::vector<ElementRow> SampleElementRows()
{
    return {
        {"sampleloader", &CreateFromXml<SampleLoader>},
        {"sampleviewer", &CreateSampleViewer},
        {"samplemarker", &CreateFromXml<SampleMarker>},
        {"zoomruler", &CreateFromXml<ZoomRuler>},
        {"timeruler", &CreateFromXml<TimeRuler>},
        {"syncedtimeruler", &CreateFromXml<SyncedTimeRuler>},
    };
}

} // namespace Corvane::JuceCorvaneLib
