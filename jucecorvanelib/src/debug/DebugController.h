#pragma once
// DebugController: the content of the debug window. It listens to every named component of the
// inspected view: an Alt-click selects a component (highlighted in red) for the component mover
// and the parameter editor, a second Alt-click on it clears the selection. Its buttons rebuild
// the view from its XML, show the repainted areas and open the widget editor. Everything it
// changes lives in memory.
// Threads: the message thread.

#include "jucecorvanelib/src/debug/DebugEditorParts.h"

#include <juce_events/juce_events.h>

#include <memory>

namespace Corvane::JuceCorvaneLib
{
class BaseView;
class IPresetManager;
}

namespace Corvane::JuceCorvaneLib::Debug
{

class LogLevelEditor;
class SmartComponentMover;
class SmartComponentParamEditor;
class WidgetEditorWindow;

class DebugController : public ISmartComponentListener, public SmartComponent, public juce::Timer
{
public:
    DebugController(IPresetManager* inPresetManager, bool inOpenWidgetEditor);
    ~DebugController() override;

    // Opens the widget editor window unless one is open.
    void OpenWidgetEditor();
    void ClearSelection();

    void onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentDestroyed(SmartComponent* inComponent) override;
    void UpdateLayout() override;
    void timerCallback() override;

    // The inspected view; the builder sets it when it attaches the controller.
    BaseView* mView = nullptr;

    SmartComponent* GetSelection() const { return mSelection; }
    SmartComponentMover& GetMover() const { return *mMover; }
    SmartComponentParamEditor& GetParamEditor() const { return *mParamEditor; }
    LogLevelEditor& GetLogLevelEditor() const { return *mLogLevelEditor; }
    Button& GetRebuildButton() const { return *mRebuildButton; }
    Button& GetRepaintZonesButton() const { return *mRepaintZonesButton; }
    Button& GetWidgetEditorButton() const { return *mWidgetEditorButton; }
    WidgetEditorWindow* GetWidgetEditorWindow() const { return mWidgetEditorWindow.get(); }

private:
    SmartComponent* mSelection = nullptr;
    std::unique_ptr<SmartComponentMover> mMover;
    std::unique_ptr<SmartComponentParamEditor> mParamEditor;
    std::unique_ptr<LogLevelEditor> mLogLevelEditor;
    std::unique_ptr<Button> mRebuildButton;
    std::unique_ptr<Button> mRepaintZonesButton;
    std::unique_ptr<Button> mWidgetEditorButton;
    std::unique_ptr<WidgetEditorWindow> mWidgetEditorWindow;
    IPresetManager* mPresetManager;
};

} // namespace Corvane::JuceCorvaneLib::Debug
