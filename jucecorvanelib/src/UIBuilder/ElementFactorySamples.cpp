// The element factory's rows of the samples: the sample loader (it reads the view's samples
// manager from the build context), the sample viewers over the memory its "memory-index" names,
// the sample waveform viewer over a path parameter, the sample marker, the zoom ruler, the time
// rulers, the waveform display and the wave drawer.
#include "jucecorvanelib/src/UIBuilder/ElementFactory.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/UIBuilder/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/SampleLoader.h"
#include "jucecorvanelib/src/widgets/SampleMarker.h"
#include "jucecorvanelib/src/widgets/SampleViewer.h"
#include "jucecorvanelib/src/widgets/SampleWaveformViewer.h"
#include "jucecorvanelib/src/widgets/SyncedTimeRuler.h"
#include "jucecorvanelib/src/widgets/TimeRuler.h"
#include "jucecorvanelib/src/widgets/WaveformDisplay.h"
#include "jucecorvanelib/src/widgets/ZefrinWaveDrawer.h"
#include "jucecorvanelib/src/widgets/ZoomRuler.h"

#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// The memory the element's required "memory-index" names (null when none has it).
MultiSampleMemory* ViewedMemory(const ElementContext& inContext)
{
    const int32_t index = XMLUtils::GetRequiredBoundedAttribute<int32_t>(
        "memory-index", &inContext.mNode, nullptr, inContext.mShared.mDoubleConstants,
        std::numeric_limits<int32_t>::max(), inContext.mTitle);
    return inContext.mBuilder.FindSampleMemory(index);
}

DeclarativeUI::SmartComponent* CreateSampleViewer(const ElementContext& inContext)
{
    return SampleViewer::Create(inContext.mNode, inContext.mTitle, inContext.mShared, ViewedMemory(inContext));
}

DeclarativeUI::SmartComponent* CreateDiscreteSampleViewer(const ElementContext& inContext)
{
    return DiscreteSampleViewer::Create(inContext.mNode, inContext.mTitle, inContext.mShared, ViewedMemory(inContext));
}
} // namespace

std::vector<ElementRow> SampleElementRows()
{
    return {
        {"sampleloader", &CreateFromXml<SampleLoader>},
        {"sampleviewer", &CreateSampleViewer},
        {"discretesampleviewer", &CreateDiscreteSampleViewer},
        {"samplemarker", &CreateFromXml<SampleMarker>},
        {"samplewaveformviewer", &CreateFromXml<SampleWaveformViewer>},
        {"zoomruler", &CreateFromXml<ZoomRuler>},
        {"timeruler", &CreateFromXml<TimeRuler>},
        {"syncedtimeruler", &CreateFromXml<SyncedTimeRuler>},
        {"waveformdisplay", &CreateFromXml<WaveformDisplay>},
        {"zefrin-wavedrawer", &CreateFromXml<ZefrinWaveDrawer>},
    };
}

} // namespace Corvane::JuceCorvaneLib
