#pragma once
// The widget editor's window: "Widget Editor", its content the widget editor component whose view
// a BasicUIBuilder builds from "gui_xml/gui-widget-editor-generated.xml" of the resources folder.
// The debug controller opens it and deletes it through its close callback.
// Threads: the message thread.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{
class BasicUIBuilder;
class IPresetManager;
namespace DeclarativeUI
{
class SmartComponent;
}
}

namespace Corvane::JuceCorvaneLib::Debug
{

class WidgetEditor;

class WidgetEditorWindow : public juce::DocumentWindow
{
public:
    explicit WidgetEditorWindow(IPresetManager* inPresetManager);
    ~WidgetEditorWindow() override;

    // Builds the view; false (logged, window hidden) when its file does not build.
    bool Build();
    void closeButtonPressed() override;
    // Shows the component of the inspected view in the advanced panel.
    void ShowComponent(DeclarativeUI::SmartComponent& inComponent);

    WidgetEditor* GetWidgetEditor() const { return mWidgetEditor.get(); }
    BasicUIBuilder* GetUIBuilder() const { return mUIBuilder.get(); }
    const std::string& GetGuiFilePath() const { return mGuiFilePath; }
    IPresetManager* GetPresetManager() const { return mPresetManager; }

    std::function<void()> mOnClose;

private:
    std::string mGuiFilePath;
    IPresetManager* mPresetManager;
    std::unique_ptr<WidgetEditor> mWidgetEditor;
    std::unique_ptr<BasicUIBuilder> mUIBuilder;
};

} // namespace Corvane::JuceCorvaneLib::Debug
