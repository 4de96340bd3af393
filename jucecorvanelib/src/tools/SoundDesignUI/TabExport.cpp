/*
 * Turns clicks on the page's buttons into controller operations. A click either starts one at once
 * through Start(), or first puts a file, folder or bank question and acts from the callback that
 * brings the answer; an empty answer changes nothing. Callbacks and tasks hold the controller's
 * pointer and not the page's, except the folder answer, which writes to a label and so checks that
 * the page still exists. buttonClicked() tests the controller for null before any of this, and the
 * helpers rely on that test.
 */
#include "jucecorvanelib/src/tools/SoundDesignUI/TabExport.h"

#include "jucecorvanelib/src/tools/SoundDesignUI/FileQuestions.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

#include <filesystem>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

TabExport::TabExport(SoundDesignerModeController* controller) : mController(controller)
{
    mActionsLabel.setText("Actions on presets selected in the result list:", juce::dontSendNotification);
    // The page can be built without a controller: the folder is then an empty string and the label
    // shows just its caption.
    const std::string folder = mController != nullptr ? mController->ResolveExportFolder() : std::string();
    mExportFolderLabel.setText(ToJuceString("Export Folder: " + folder), juce::dontSendNotification);
    mExportFolderLabel.setJustificationType(juce::Justification::centred);
    for (juce::TextButton* button :
         {&mExportCommentsButton, &mExportArtistsButton, &mExportCsvButton, &mExportYamlButton, &mExportInAppButton,
          &mSpellIssuesButton, &mImportAsDefaultButton, &mImportAsFactoryButton, &mImportCommentsButton,
          &mSelectFolderButton, &mExportAllParamsButton, &mExportDiffButton})
    {
        addAndMakeVisible(button);
        button->addListener(this);
        button->setColour(juce::TextButton::buttonColourId, juce::Colour(0xFF47464D));
        button->setColour(juce::TextButton::textColourOffId, juce::Colour(0xFFFFFFFF));
        button->setLookAndFeel(&mLookAndFeel);
    }
    // Hidden after the loop, because addAndMakeVisible() inside it would show them again.
    // resized() still gives both buttons their cells, so the first two columns of the export row
    // look empty.
    mExportInAppButton.setVisible(false);
    mExportYamlButton.setVisible(false);
    for (juce::Label* label : {&mActionsLabel, &mExportFolderLabel})
    {
        addAndMakeVisible(label);
        label->setLookAndFeel(&mLookAndFeel);
    }
}

TabExport::~TabExport()
{
    // JUCE expects that no component still refers to a LookAndFeel when it is deleted. The buttons
    // and labels were given mLookAndFeel in the constructor, so the links are cut here, those of
    // the hidden buttons included.
    for (juce::Component* child : getChildren())
        child->setLookAndFeel(nullptr);
}

void TabExport::paint(juce::Graphics& g) { g.fillAll(mBackgroundColour); }

// Lays the buttons on a grid of six columns and sixteen rows. At 600 by 640 a cell is 100 by 40:
// the exports sit at y = 40, the imports at 120 and the preset comparison at 200, with a free row
// between them. Division rounds down, so a width of 605 leaves 5 pixels unused at the right.
void TabExport::resized()
{
    const int W = getWidth(), H = getHeight();
    const int R = H / 16, C = W / 6;
    mExportFolderLabel.setBounds(0, 0, W / 2, H / 32);
    mSelectFolderButton.setBounds(W / 2, 0, W / 2, H / 32);
    mExportYamlButton.setBounds(0, R, C, R);
    mExportInAppButton.setBounds(C, R, C, R);
    mExportCsvButton.setBounds(2 * C, R, C, R);
    mExportCommentsButton.setBounds(3 * C, R, C, R);
    mExportArtistsButton.setBounds(4 * C, R, C, R);
    mSpellIssuesButton.setBounds(5 * C, R, C, R);
    mImportAsDefaultButton.setBounds(0, 3 * R, C, R);
    mImportAsFactoryButton.setBounds(C, 3 * R, C, R);
    mImportCommentsButton.setBounds(3 * C, 3 * R, C, R);
    // Starts three quarters of a row above the buttons it describes: with R = 40 that is 200 - 30
    // = 170, and a height of 20 ends it at 190.
    mActionsLabel.setBounds(0, 5 * R - (3 * R) / 4, W / 2, H / 32);
    mExportAllParamsButton.setBounds(0, 5 * R, C, R);
    mExportDiffButton.setBounds(C, 5 * R, C, R);
}

// Takes a pointer to a controller method without arguments. The lambda copies that pointer and the
// controller's, so the task does not use the page; the final true asks for the worker.
void TabExport::Start(void (SoundDesignerModeController::*operation)())
{
    SoundDesignerModeController* controller = mController;
    controller->RunTask([controller, operation] { (controller->*operation)(); }, true);
}

// The suggested path joins the export folder and fileName, or is fileName alone if the folder is
// empty. The difference flag passes through both lambdas to the controller, which serves both
// parameter exports with one method.
void TabExport::ExportParams(const std::string& fileName, bool difference)
{
    const std::string folder = mController->ResolveExportFolder();
    SoundDesignerModeController* controller = mController;
    AskFileQuestion({FileQuestionKind::SaveFile, "Export params to...", (std::filesystem::path(folder) / fileName).string(),
                     "*.csv"},
                    [controller, difference](const std::string& path) {
                        if (!path.empty())
                            controller->RunTask([controller, path, difference] {
                                controller->ExportPresetParamsToCSV(path, difference);
                            }, true);
                    });
}

void TabExport::buttonClicked(juce::Button* button)
{
    if (mController == nullptr)
        return;
    SoundDesignerModeController* controller = mController;
    juce::Component::SafePointer<TabExport> alive(this);
    if (button == &mExportYamlButton)
        Start(&SoundDesignerModeController::ExportPackDescription);
    else if (button == &mExportInAppButton)
        Start(&SoundDesignerModeController::ExportPackToInAppFormat);
    else if (button == &mExportCsvButton)
        Start(&SoundDesignerModeController::ExportPackToCSV);
    else if (button == &mExportCommentsButton)
        Start(&SoundDesignerModeController::ExportComments);
    else if (button == &mExportArtistsButton)
        Start(&SoundDesignerModeController::ExportArtists);
    else if (button == &mSpellIssuesButton)
        Start(&SoundDesignerModeController::ExportSpellIssues);
    else if (button == &mImportAsDefaultButton || button == &mImportCommentsButton)
    {
        const bool comments = button == &mImportCommentsButton;
        AskFileQuestion({FileQuestionKind::OpenFile, comments ? "Choose the comments file..." : "Choose a exported file...",
                         "", "*"},
                        [controller, comments](const std::string& path) {
                            if (path.empty())
                                return;
                            // The import methods take no arguments, so the chosen path is stored
                            // in the controller before the task is started.
                            controller->mSelectedFilePath = path;
                            controller->RunTask(
                                [controller, comments] {
                                    comments ? controller->ImportComments() : controller->ImportAsDefaultBank();
                                },
                                true);
                        });
    }
    else if (button == &mImportAsFactoryButton)
    {
        juce::PopupMenu menu;
        menu.addItem(1, "Factory");
        menu.addItem(2, "Vintage Factory");
        // showMenuAsync() returns at once and the lambda runs when the menu closes. JUCE reports 0
        // for a menu dismissed without a choice, which is why the item ids start at 1.
        menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(button), [controller](int chosen) {
            if (chosen <= 0)
                return;
            const std::string category = chosen == 1 ? "Factory" : "Vintage Factory";
            AskFileQuestion({FileQuestionKind::OpenFile, "Choose an exported file...", "", "*"},
                            [controller, category](const std::string& path) {
                                if (path.empty())
                                    return;
                                controller->mSelectedFilePath = path;
                                controller->mSelectedBankName = category;
                                controller->RunTask([controller] { controller->ImportAsFactoryBank(); }, true);
                            });
        });
    }
    else if (button == &mSelectFolderButton)
        AskFileQuestion({FileQuestionKind::OpenFolder, "Choose a directory...", "", "*"}, [alive](const std::string& path) {
            // The page may be gone when the answer comes; the SafePointer is then null and must be
            // tested before the label is touched.
            if (alive == nullptr || path.empty())
                return;
            alive->mExportFolderLabel.setText(ToJuceString("Export path: " + path),
                                              juce::dontSendNotification);
            alive->mController->SetExportFolder(path);
        });
    else if (button == &mExportAllParamsButton)
        ExportParams("presets.csv", false);
    else if (button == &mExportDiffButton)
        ExportParams("presets_diff.csv", true);
}

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
