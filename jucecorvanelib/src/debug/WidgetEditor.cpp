#include "jucecorvanelib/src/debug/WidgetEditor.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/debug/WidgetEditorAdvancedPanel.h"
#include "jucecorvanelib/src/debug/WidgetEditorCatalogPanel.h"

namespace Corvane::JuceCorvaneLib::Debug
{

WidgetEditor::WidgetEditor(WidgetEditorWindow& inWindow, IPresetManager* inPresetManager)
    : SmartComponent("Widget Editor Panel"), ISmartComponentListener("Widget Editor Panel Listener"), mWindow(inWindow),
      mPresetManager(inPresetManager)
{
}

WidgetEditor::~WidgetEditor()
{
    mCatalogPanel.reset();
    mAdvancedPanel.reset();
}

void WidgetEditor::InitAfterAllGUILoaded(SShared& ioShared)
{
    const auto find = [&](const char* inName) -> SmartComponent* {
        const auto found = ioShared.mSharedComponents.find(inName);
        return found != ioShared.mSharedComponents.end() ? found->second : nullptr;
    };
    const char* names[] = {"open-templates-panel-button", "open-advanced-editor-panel-button", "advanced-editor-panel",
                           "catalog-panel"};
    SmartComponent* found[4];
    for (int i = 0; i < 4; ++i)
        found[i] = find(names[i]);
    for (int i = 0; i < 4; ++i)
        if (found[i] == nullptr)
            throw CException(std::string("Component \"") + names[i] + "\" not found.", __FILE__, __LINE__);
    mOpenTemplatesButton = found[0];
    mOpenAdvancedButton = found[1];
    mAdvancedPanel = std::make_unique<WidgetEditorAdvancedPanel>(mPresetManager, found[2], this);
    mAdvancedPanel->InitComponents(ioShared);
    mCatalogPanel = std::make_unique<WidgetEditorCatalogPanel>(mPresetManager, found[3], this);
    mCatalogPanel->InitComponents(ioShared);
    mOpenTemplatesButton->AddListener(this);
    mOpenAdvancedButton->AddListener(this);
    mCatalogPanel->Show(true);
    mAdvancedPanel->Show(false);
}

void WidgetEditor::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&)
{
    if (inComponent == mOpenTemplatesButton)
    {
        mCatalogPanel->Show(true);
        mAdvancedPanel->Show(false);
    }
    else if (inComponent == mOpenAdvancedButton)
    {
        mAdvancedPanel->Show(true);
        mCatalogPanel->Show(false);
    }
}

} // namespace Corvane::JuceCorvaneLib::Debug
