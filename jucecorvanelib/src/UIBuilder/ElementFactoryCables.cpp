// The element factory's rows of the patch panel: its manager and its jacks, plain and stackable.
// The manager's drags from an input are transactions of the editor's undo system.
#include "jucecorvanelib/src/UIBuilder/ElementFactory.h"

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/UIBuilder/UIBuilder.h"
#include "jucecorvanelib/src/widgets/CableJacks.h"
#include "jucecorvanelib/src/widgets/CableManager.h"
#include "jucecorvanelib/src/widgets/StackableCableJacks.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
DeclarativeUI::SmartComponent* MakeCableManager(const ElementContext& inContext)
{
    IPresetManager* presets = inContext.mBuilder.GetPresetManager();
    return CableManager::Create(&inContext.mNode, inContext.mTitle, inContext.mShared,
                                presets != nullptr ? presets->GetUndoSystem() : nullptr);
}
} // namespace

std::vector<ElementRow> CableElementRows()
{
    return {
        {"cablemanager", &MakeCableManager},
        {"cableinput", &CreateFromXml<CableInput>},
        {"cableoutput", &CreateFromXml<CableOutput>},
        {"stackable_cableinput", &CreateFromXml<StackableCableInput>},
        {"stackable_cableoutput", &CreateFromXml<StackableCableOutput>},
    };
}

} // namespace Corvane::JuceCorvaneLib
