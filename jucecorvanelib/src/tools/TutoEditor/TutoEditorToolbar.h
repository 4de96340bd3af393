#pragma once
// TutoEditorToolbar: the strip over the tutorial editor's step list. "Menu" creates, duplicates,
// loads, deletes, exports and runs tutorials and imports them from online documents; "Save" writes
// the loaded one; "Migration" (migration mode only) rewrites every tutorial's zones with the
// parents found in the live view. It shows one group of children at a time: the menu with the
// tutorial's name, the naming of a new tutorial, or the confirmation of a deletion.
// Menus, the folder chooser and the dialog run without modal loops: their results come back to
// the callbacks. Threads: the message thread.

#include "jucecorvanelib/src/tools/TutoEditor/TELookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Corvane::JuceCorvaneLib
{
class CorvaneDialog;
}

namespace Corvane::JuceCorvaneLib::TutoEditor
{

class ContentWindow;
class TutoEditorController;

// The file of a new tutorial.
extern const char* const kNewTutorialTemplate;

class TutoEditorToolbar : public juce::Component, public juce::Button::Listener
{
public:
    enum DisplayMode
    {
        Normal = 0,
        Naming = 1,
        DeleteConfirmation = 2,
    };
    // The menu's results.
    enum MenuResult
    {
        New = 1,
        Duplicate = 2,
        Delete = 3,
        Export = 4,
        ExportAll = 5,
        RunTuto = 6,
        ParseGoogleDocs = 7,
        FirstTutorial = 8,
    };

    TutoEditorToolbar(TutoEditorController* inController, ContentWindow* inContentWindow);
    ~TutoEditorToolbar() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(juce::Button* inButton) override;
    void SetDisplayMode(int inMode);
    // What a choice of the menu does (the menu hands its result here).
    void OnMenuResult(int inResult);
    // The parse dialog's "Parse": true closes it.
    bool ParseTutosFromGoogleDocs(CorvaneDialog* inDialog);
    void Migrate();
    // The export to a chosen folder (the chooser hands it here; empty: cancelled).
    void ExportTo(const std::string& inFolder, bool inAll);

    juce::TextButton& GetMenuButton() { return mMenuButton; }
    juce::TextButton& GetMigrationButton() { return mMigrationButton; }
    juce::TextButton& GetSaveButton() { return mSaveButton; }
    juce::Label& GetTitleLabel() { return mTitleLabel; }
    juce::TextEditor& GetNameEditor() { return mNameEditor; }
    juce::TextButton& GetNameSaveButton() { return mNameSaveButton; }
    juce::TextButton& GetNameCancelButton() { return mNameCancelButton; }
    juce::Label& GetNameExistsLabel() { return mNameExistsLabel; }
    juce::TextButton& GetYesButton() { return mYesButton; }
    juce::TextButton& GetNoButton() { return mNoButton; }
    CorvaneDialog* GetParseDialog() const { return mParseDialog.get(); }

private:
    void ShowMenu();
    void ConfirmName();
    void DeleteTutorial();
    void OpenParseDialog();
    void ChooseExportFolder(bool inAll);

    TELookAndFeel mLookAndFeel;
    TutoEditorController* mController;
    ContentWindow* mContentWindow;
    juce::TextButton mMenuButton;
    juce::TextButton mMigrationButton;
    juce::Label mTitleLabel;
    juce::TextButton mSaveButton;
    juce::Label mNamePromptLabel;
    juce::TextEditor mNameEditor;
    juce::TextButton mNameSaveButton;
    juce::TextButton mNameCancelButton;
    juce::Label mNameExistsLabel;
    juce::TextButton mYesButton;
    juce::TextButton mNoButton;
    juce::Label mDeleteLabel;
    std::unique_ptr<CorvaneDialog> mParseDialog;
    juce::Colour mBackgroundColour;
    bool mDuplicate = false;
    std::unique_ptr<juce::FileChooser> mChooser;
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

} // namespace Corvane::JuceCorvaneLib::TutoEditor
