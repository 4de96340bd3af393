#pragma once
// The widget editor component, root of the widget editor's own view: once the view is built it
// makes the template catalogue and the advanced editor panels and switches between them with the
// view's "open-templates-panel-button" and "open-advanced-editor-panel-button".
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <memory>

namespace Corvane::JuceCorvaneLib
{
class IPresetManager;
}

namespace Corvane::JuceCorvaneLib::Debug
{

class WidgetEditorAdvancedPanel;
class WidgetEditorCatalogPanel;
class WidgetEditorWindow;

class WidgetEditor : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    WidgetEditor(WidgetEditorWindow& inWindow, IPresetManager* inPresetManager);
    ~WidgetEditor() override;

    // Throws CException "Component "<name>" not found." for a missing button or panel.
    void InitAfterAllGUILoaded(SShared& ioShared) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;

    WidgetEditorAdvancedPanel* GetAdvancedPanel() const { return mAdvancedPanel.get(); }
    WidgetEditorCatalogPanel* GetCatalogPanel() const { return mCatalogPanel.get(); }
    WidgetEditorWindow& GetWindow() const { return mWindow; }

private:
    DeclarativeUI::SmartComponent* mOpenTemplatesButton = nullptr;
    DeclarativeUI::SmartComponent* mOpenAdvancedButton = nullptr;
    std::unique_ptr<WidgetEditorAdvancedPanel> mAdvancedPanel;
    std::unique_ptr<WidgetEditorCatalogPanel> mCatalogPanel;
    WidgetEditorWindow& mWindow;
    IPresetManager* mPresetManager;
};

} // namespace Corvane::JuceCorvaneLib::Debug
