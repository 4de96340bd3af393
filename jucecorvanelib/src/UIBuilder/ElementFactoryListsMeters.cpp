// The element factory's rows of the lists and meters: the undo history's buttons and list (they
// read the builder's preset manager for the controller's history), the file drop target, the
// mini file browser, the standalone VU meter.
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/UIBuilder/ElementFactory.h"
#include "jucecorvanelib/src/UIBuilder/MiniFileBrowser.h"
#include "jucecorvanelib/src/UIBuilder/UIBuilder.h"
#include "jucecorvanelib/src/widgets/FileDropTarget.h"
#include "jucecorvanelib/src/widgets/UndoSystemDisplay.h"
#include "jucecorvanelib/src/widgets/UndoSystemDisplayList.h"
#include "jucecorvanelib/src/widgets/VuMeter.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Null when the builder has no preset manager or it gives no history.
IUndoSystemGetter* UndoHistory(const ElementContext& inContext)
{
    IPresetManager* manager = inContext.mBuilder.GetPresetManager();
    return manager != nullptr ? manager->GetUndoSystemGetter() : nullptr;
}


template <class T>
DeclarativeUI::SmartComponent* CreateWithUndoHistory(const ElementContext& inContext)
{
    return T::Create(&inContext.mNode, inContext.mTitle, inContext.mShared, UndoHistory(inContext));
}
} // namespace

std::vector<ElementRow> ListAndMeterElementRows()
{
    return {
        {"undosystemdisplay", &CreateWithUndoHistory<UndoSystemDisplay>},
        {"undosystemdisplaylist", &CreateWithUndoHistory<UndoSystemDisplayList>},
        {"filedroptarget", &CreateFromXml<FileDropTarget>},
        {"mini_file_browser", &CreateOwnContentFromXml<MiniFileBrowser>},
        {"vumeter", &CreateFromXml<VuMeter>},
    };
}

} // namespace Corvane::JuceCorvaneLib
