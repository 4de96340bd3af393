// The element factory's rows of the multi-column browsers: the file browser, the preset toolbar
// browser, the dispatcher of several browsers, the columns, rows and separators (the templates are
// children of the browser element). The browsers learn the view's top component and the
// sound-design mode from the builder, the preset toolbar browser also its preset manager.
#include "jucecorvanelib/src/UIBuilder/ElementFactory.h"

#include "jucecorvanelib/src/MultiColumnBrowser/MCBBrowserListContainer.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBDispatcher.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBFileBrowser.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBToolbarBrowser.h"
#include "jucecorvanelib/src/UIBuilder/UIBuilder.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
IMCBBrowser::Environment EnvironmentOf(const ElementContext& inContext)
{
    const UIBuilder* builder = &inContext.mBuilder;
    return {builder->GetViewComponent(), [builder] { return builder->IsSoundDesignMode(); }};
}

DeclarativeUI::SmartComponent* CreateFileBrowser(const ElementContext& inContext)
{
    return MCBFileBrowser::Create(&inContext.mNode, inContext.mTitle, inContext.mShared, EnvironmentOf(inContext));
}

DeclarativeUI::SmartComponent* CreateToolbarPresetBrowser(const ElementContext& inContext)
{
    return MCBToolbarBrowser::Create(&inContext.mNode, inContext.mTitle, inContext.mShared, EnvironmentOf(inContext),
                                     inContext.mBuilder.GetPresetManager());
}
} // namespace

std::vector<ElementRow> MultiColumnBrowserElementRows()
{
    return {
        {"MCBFileBrowser", &CreateFileBrowser},
        {"MCBToolbarPresetBrowser", &CreateToolbarPresetBrowser},
        {"MCBDispatcher", &CreateFromXml<MCBDispatcher>},
        {"MCBBrowserlistcontainer", &CreateFromXml<MCBBrowserListContainer>},
        {"MCBItemseparator", &CreateFromXml<MCBSeparator>},
        {"MCBBrowsertextitem", &CreateFromXml<MCBBrowserItem>},
    };
}

} // namespace Corvane::JuceCorvaneLib
