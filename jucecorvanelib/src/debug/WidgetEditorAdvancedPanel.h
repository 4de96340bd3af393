#pragma once
// The widget editor's editing side: one widget at a time, its XML in a code editor, the
// predefined styles it uses in a second one (previous and next step through them), and a live
// preview. Return in either editor rebuilds the preview from the edited texts; the save buttons
// write the widget or the style back into the GUI file it came from.
// Threads: the message thread.

#include "jucecorvanelib/src/debug/WidgetEditorPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
class Button;
class CodeBox;
}

namespace Corvane::JuceCorvaneLib::Debug
{

class WidgetPreviewBuilder;
struct FoundElement;

class WidgetEditorAdvancedPanel : public WidgetEditorPanel, public juce::TextEditor::Listener
{
public:
    using WidgetEditorPanel::WidgetEditorPanel;
    ~WidgetEditorAdvancedPanel() override;

    void InitComponents(SShared& ioShared) override;
    // The widget of the plug-in's view the debug tools picked, as its GUI files describe it.
    void ShowComponent(DeclarativeUI::SmartComponent& inComponent);
    // A template of the catalogue.
    void SetTemplate(const std::string& inWidgetXml, const std::vector<std::string>& inStyles);
    void textEditorReturnKeyPressed(juce::TextEditor& inEditor) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;

    const std::string& GetWidgetXml() const { return mWidgetXml; }
    const std::vector<std::string>& GetStyleTexts() const { return mStyleTexts; }
    const std::string& GetSourceFile() const { return mSourceFile; }
    const std::map<std::string, std::string>& GetVariables() const { return mVariables; }
    size_t GetCurrentStyle() const { return mCurrentStyle; }
    CodeBox& GetComponentEditor() const { return *mComponentEditor; }
    CodeBox& GetStyleEditor() const { return *mStyleEditor; }
    DeclarativeUI::SmartComponent& GetPreviewer() const { return *mPreviewer; }

private:
    void Clear();
    void RefreshEditors();
    void CollectStyles(const std::string& inStyleName);
    // The element of the plug-in's GUI files with that title, read with its view's constants and
    // templates.
    FoundElement Find(const std::string& inTitle, const std::string& inSection) const;
    void ShowStyle(size_t inIndex);
    // Writes the edited widget (or the current style) into its file.
    void Save(bool inStyle);
    void ClearPreview();

    DeclarativeUI::SmartComponent* mPreviewer = nullptr;
    CodeBox* mComponentEditor = nullptr;
    CodeBox* mStyleEditor = nullptr;
    DeclarativeUI::SmartComponent* mComponentFileLabel = nullptr;
    DeclarativeUI::SmartComponent* mStyleFileLabel = nullptr;
    DeclarativeUI::SmartComponent* mStyleCountBadge = nullptr;
    Button* mPreviousStyleButton = nullptr;
    Button* mNextStyleButton = nullptr;
    Button* mSaveComponentButton = nullptr;
    Button* mSaveStyleButton = nullptr;
    Button* mEraseAllButton = nullptr;
    bool mSourceKnown = false;
    std::string mSourceFile;
    std::map<std::string, std::string> mVariables;
    std::vector<std::string> mStyleFiles;
    std::string mWidgetXml;
    std::vector<std::string> mStyleTexts;
    size_t mCurrentStyle = 0;
    std::unique_ptr<WidgetPreviewBuilder> mPreview;
};

} // namespace Corvane::JuceCorvaneLib::Debug
