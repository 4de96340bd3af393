// The element factory's rows of the preset widgets: they read the builder's preset manager.

#include "basictools/CException.h"
#include "jucecorvanelib/src/Preset/ui/PresetLoaderComponent.h"
#include "jucecorvanelib/src/PresetManager/PresetConstants.h"
#include "jucecorvanelib/src/UIBuilder/ElementFactory.h"
#include "jucecorvanelib/src/UIBuilder/UIBuilder.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
IPresetManager& RequiredPresetManager(const ElementContext& inContext, std::string_view inTag)
{
    IPresetManager* manager = inContext.mBuilder.GetPresetManager();
    if (manager == nullptr)
        throw CException("The element " + std::string(inTag) + " (" + inContext.mTitle + ") needs a preset manager",
                         __FILE__, __LINE__);
    return *manager;
}

DeclarativeUI::SmartComponent* CreatePresetLoader(const ElementContext& inContext)
{
    return PresetLoaderComponent::Create(&inContext.mNode, inContext.mTitle, inContext.mShared,
                                         RequiredPresetManager(inContext, PresetConstants::kPresetLoaderElement));
}
} // namespace

std::vector<ElementRow> PresetElementRows()
{
    return {
        {"presetloader", &CreatePresetLoader},
    };
}

} // namespace Corvane::JuceCorvaneLib
