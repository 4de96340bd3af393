// The element factory's row of the multi-part preset loader: it reads the builder's preset manager
// and the slot whose interface is built.

#include "basictools/CException.h"
#include "jucecorvanelib/src/Preset/ui/PresetMultiLoaderComponent.h"
#include "jucecorvanelib/src/UIBuilder/ElementFactory.h"
#include "jucecorvanelib/src/UIBuilder/UIBuilder.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
DeclarativeUI::SmartComponent* CreatePresetMultiLoader(const ElementContext& inContext)
{
    IPresetManager* manager = inContext.mBuilder.GetPresetManager();
    if (manager == nullptr)
        throw CException("The element presetmultiloader (" + inContext.mTitle + ") needs a preset manager", __FILE__,
                         __LINE__);
    const PresetMultiLoaderAttributes attributes =
        PresetMultiLoaderComponent::ReadAttributes(&inContext.mNode, inContext.mShared);
    return new PresetMultiLoaderComponent(inContext.mTitle, *manager, attributes,
                                          uint32_t(std::max(inContext.mBuilder.GetSlotIndex(), 0)));
}
} // namespace

std::vector<ElementRow> PresetMultiLoaderElementRows()
{
    return {
        {"presetmultiloader", &CreatePresetMultiLoader},
    };
}

} // namespace Corvane::JuceCorvaneLib
