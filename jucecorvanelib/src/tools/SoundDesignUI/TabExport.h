#pragma once
// TabExport: the "Export" page of the sound-design window: buttons that start the controller's
// pack exports and imports as worker tasks (after a file, folder or bank question where an
// operation needs one), the export folder, and the comparison of the presets selected in the
// browser's result list. The page writes no file itself.
// Threads: the message thread.

#include "jucecorvanelib/src/tools/SoundDesign/SoundDesignerModeController.h"
#include "jucecorvanelib/src/tools/SoundDesignUI/SDLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

class TabExport : public juce::Component, public juce::Button::Listener
{
public:
    explicit TabExport(SoundDesignerModeController* controller);
    ~TabExport() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;

    juce::TextButton& GetExportAllParamsButton() { return mExportAllParamsButton; }
    juce::TextButton& GetExportDiffButton() { return mExportDiffButton; }
    juce::TextButton& GetSelectFolderButton() { return mSelectFolderButton; }
    const juce::Label& GetExportFolderLabel() const { return mExportFolderLabel; }

private:
    void Start(void (SoundDesignerModeController::*operation)());
    void ExportParams(const std::string& fileName, bool difference);

    SDLookAndFeel mLookAndFeel;
    juce::TextButton mExportYamlButton{"Export to Yaml"};
    juce::TextButton mExportInAppButton{"Export to InApp"};
    juce::TextButton mExportCsvButton{"Export to .CSV"};
    juce::TextButton mExportCommentsButton{"Export Comments"};
    juce::TextButton mExportArtistsButton{"Export Artists"};
    juce::TextButton mSpellIssuesButton{"Spell Issues"};
    juce::TextButton mImportAsFactoryButton{"Import As Factory"};
    juce::TextButton mImportAsDefaultButton{"Import As Default"};
    juce::TextButton mImportCommentsButton{"Import Comments"};
    juce::Label mActionsLabel;
    juce::TextButton mExportAllParamsButton{"Export all params\nto .CSV"};
    juce::TextButton mExportDiffButton{"Export diff between\npresets to .CSV"};
    juce::TextButton mSelectFolderButton{"Select Folder"};
    juce::Label mExportFolderLabel;
    SoundDesignerModeController* mController = nullptr;
    juce::Colour mBackgroundColour{0xFF27272D};
};

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
