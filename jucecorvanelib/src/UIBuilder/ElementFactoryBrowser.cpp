// The element factory's rows of the preset browser page: they read the builder's preset manager,
// whose browser controller the page and its search bar serve.

#include "basictools/CException.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetBrowserPanel.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetInfoViewer.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetsResultList.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetsResultListHeader.h"
#include "jucecorvanelib/src/PresetBrowser/ui/SmartFilledComponent.h"
#include "jucecorvanelib/src/PresetBrowser/ui/SmartSearchBar.h"
#include "jucecorvanelib/src/UIBuilder/ElementFactory.h"
#include "jucecorvanelib/src/UIBuilder/UIBuilder.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
PresetBrowserController& RequiredController(const ElementContext& inContext)
{
    IPresetManager* manager = inContext.mBuilder.GetPresetManager();
    if (manager == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    return PresetBrowser::RequiredController(*manager);
}

DeclarativeUI::SmartComponent* CreatePresetBrowser(const ElementContext& inContext)
{
    RequiredController(inContext);
    return new PresetBrowser(inContext.mTitle, *inContext.mBuilder.GetPresetManager());
}

DeclarativeUI::SmartComponent* CreateResultList(const ElementContext& inContext)
{
    RequiredController(inContext);
    return PresetsResultList::Create(&inContext.mNode, inContext.mTitle, inContext.mShared);
}

DeclarativeUI::SmartComponent* CreateInfoViewer(const ElementContext& inContext)
{
    return new PresetInfoViewer(inContext.mTitle, RequiredController(inContext));
}

DeclarativeUI::SmartComponent* CreateSearchBar(const ElementContext& inContext)
{
    return SmartSearchBar::Create(&inContext.mNode, inContext.mTitle, inContext.mShared, RequiredController(inContext));
}
} // namespace

std::vector<ElementRow> BrowserElementRows()
{
    return {
        {"presetbrowser", &CreatePresetBrowser},
        {"presetbrowserresultlist", &CreateResultList},
        {"presetbrowserresultlistheader", &CreateFromXml<PresetsResultListHeader>},
        {"smartfilledcomponent", &CreateFromXml<SmartFilledComponent>},
        {"smartsearchbarpresetbrowser", &CreateSearchBar},
        {"preset-viewer", &CreateInfoViewer},
    };
}

} // namespace Corvane::JuceCorvaneLib
