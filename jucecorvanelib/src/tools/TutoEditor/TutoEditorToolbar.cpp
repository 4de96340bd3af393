/*
 * Turns the clicks and menu choices of the tutorial editor into calls on the shared controller and
 * swaps the strip's children to match. Clicks enter through buttonClicked and the menu's later
 * answer through OnMenuResult; each acts at once or changes the display mode and waits for another
 * click. For a new tutorial, ConfirmName writes the file, has the player reload its list and then
 * loads the file into the controller. mDuplicate carries the choice between "New" and "Duplicate"
 * from the menu to that confirmation. The title is set by hand on each path that loads or unloads
 * a tutorial.
 */
#include "jucecorvanelib/src/tools/TutoEditor/TutoEditorToolbar.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/Tutorials/TutorialAction.h"
#include "jucecorvanelib/src/dialogs/CorvaneDialog.h"
#include "jucecorvanelib/src/tools/TutoEditor/ContentWindow.h"
#include "jucecorvanelib/src/tools/TutoEditor/TutoParser.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace Corvane::JuceCorvaneLib::TutoEditor
{

namespace fs = std::filesystem;

// The element names are the ones LoadTutoFromPath searches for, and the single screen gives a new
// tutorial one step to start from. The header's extern declaration gives this constant external
// linkage.
const char* const kNewTutorialTemplate =
    "<rootnode>\n\t<screen cond=\"next\" title=\"Empty Title\">\n\t</screen>\n</rootnode>";

// The controller must not be null, as it is read here for the migration flag; the content window
// may be, and SetDisplayMode checks for it.
TutoEditorToolbar::TutoEditorToolbar(TutoEditorController* inController, ContentWindow* inContentWindow)
    : mController(inController), mContentWindow(inContentWindow), mBackgroundColour(juce::Colour::fromString("FF27272d"))
{
    for (juce::Button* button : {&mSaveButton, &mNameSaveButton, &mNameCancelButton, &mMenuButton, &mYesButton, &mNoButton})
        button->addListener(this);
    mMenuButton.setButtonText("Menu");
    mMenuButton.setLookAndFeel(&mLookAndFeel);
    mMenuButton.setColour(juce::TextButton::buttonColourId, juce::Colours::darkblue);
    mMigrationButton.addListener(this);
    mMigrationButton.setButtonText("Migration");
    mMigrationButton.setLookAndFeel(&mLookAndFeel);
    mMigrationButton.setColour(juce::TextButton::buttonColourId, juce::Colours::darkcyan);
    mMigrationButton.setVisible(mController->mShowMigration);
    mSaveButton.setButtonText("Save");
    mSaveButton.setLookAndFeel(&mLookAndFeel);
    mSaveButton.setColour(juce::TextButton::buttonColourId, juce::Colours::green);
    mTitleLabel.setJustificationType(juce::Justification::centred);
    addAndMakeVisible(mMenuButton);
    addAndMakeVisible(mTitleLabel);
    // addChildComponent leaves visibility as it is, so at the start these stay hidden, except the
    // migration button if it was made visible above. The list type is spelled out because the
    // pointers have different classes.
    for (juce::Component* child : std::initializer_list<juce::Component*>{
             &mMigrationButton, &mSaveButton, &mNamePromptLabel, &mNameEditor, &mNameSaveButton, &mNameCancelButton,
             &mNameExistsLabel, &mYesButton, &mNoButton, &mDeleteLabel})
        addChildComponent(child);
    mNamePromptLabel.setText("Define the tutorial title:", juce::dontSendNotification);
    mNameSaveButton.setButtonText("Save");
    mNameCancelButton.setButtonText("Cancel");
    mNameExistsLabel.setText("Name already exists, save under another name.", juce::dontSendNotification);
    mYesButton.setButtonText("Yes");
    mNoButton.setButtonText("No");
    mDeleteLabel.setText("Delete the current tutorial ?", juce::dontSendNotification);
}

TutoEditorToolbar::~TutoEditorToolbar()
{
    // The dialog's "Parse" callback captures this toolbar, so the dialog goes first. The buttons
    // then let go of mLookAndFeel; any further button given that look has to be added to this
    // list.
    mParseDialog.reset();
    for (juce::TextButton* button : {&mMenuButton, &mMigrationButton, &mSaveButton})
        button->setLookAndFeel(nullptr);
}

void TutoEditorToolbar::paint(juce::Graphics& g)
{
    g.fillAll(mBackgroundColour);
}

void TutoEditorToolbar::resized()
{
    const int W = getWidth(), H = getHeight(), b = W / 5;
    mMenuButton.setBounds(0, 0, b, H);
    mMigrationButton.setBounds(b + 5, 0, b, H);
    mTitleLabel.setBounds(b, 0, W - 2 * b, H);
    mSaveButton.setBounds(W - b, 0, b, H);
    // The naming and deletion rows keep 200-pixel fields while their buttons fit; in a narrower
    // toolbar the fields give way, so that "Cancel" and "No" stay on it.
    const int p = std::max(0, std::min(200, (W - 2 * b) / 2));
    // At width 500, b is 100 and p is 150, so "Cancel" spans 400 to 500 and just fits; at width
    // 1000, p stops at 200 and it ends at 800. The rows overlap each other and the menu row, which
    // works because SetDisplayMode shows one group at a time.
    mNamePromptLabel.setBounds(10, 0, p, H);
    mNameEditor.setBounds(p, 0, p, H);
    mNameSaveButton.setBounds(2 * p, 0, b, H);
    mNameCancelButton.setBounds(b + 2 * p, 0, b, H);
    mNameExistsLabel.setBounds(10, 0, p, H);
    mDeleteLabel.setBounds(10, 0, p, H);
    mYesButton.setBounds(p, 0, b, H);
    mNoButton.setBounds(b + p, 0, b, H);
}

// Any value other than Normal and Naming shows the deletion confirmation. The migration button and
// the "name exists" label belong to no group, so callers must hide them themselves. The step
// editor and list are visible only in Normal.
void TutoEditorToolbar::SetDisplayMode(int inMode)
{
    for (juce::Component* child : std::initializer_list<juce::Component*>{&mMenuButton, &mTitleLabel, &mSaveButton})
        child->setVisible(inMode == Normal);
    for (juce::Component* child : std::initializer_list<juce::Component*>{&mNamePromptLabel, &mNameEditor,
                                                                          &mNameSaveButton, &mNameCancelButton})
        child->setVisible(inMode == Naming);
    for (juce::Component* child : std::initializer_list<juce::Component*>{&mYesButton, &mNoButton, &mDeleteLabel})
        child->setVisible(inMode != Normal && inMode != Naming);
    if (mContentWindow != nullptr)
        for (juce::Component* child : std::initializer_list<juce::Component*>{
                 &mContentWindow->GetStepEditor(), &mContentWindow->GetStepListViewport(), &mContentWindow->GetStepList()})
            child->setVisible(inMode == Normal);
}

void TutoEditorToolbar::buttonClicked(juce::Button* inButton)
{
    if (inButton == &mMenuButton)
        ShowMenu();
    else if (inButton == &mSaveButton)
        mController->SaveTuto();
    else if (inButton == &mNameSaveButton)
        ConfirmName();
    else if (inButton == &mNameCancelButton)
    {
        mDuplicate = false;
        SetDisplayMode(Normal);
        mNameExistsLabel.setVisible(false);
    }
    else if (inButton == &mYesButton)
        DeleteTutorial();
    else if (inButton == &mNoButton)
        SetDisplayMode(Normal);
    else if (inButton == &mMigrationButton)
        Migrate();
}

void TutoEditorToolbar::ShowMenu()
{
    const std::vector<std::string> names =
        mController->mTutoAction != nullptr ? mController->mTutoAction->GetTutoNames() : std::vector<std::string>();
    juce::PopupMenu load;
    // Entry i gets the id FirstTutorial + i, so the third name has 10; OnMenuResult subtracts the
    // same base. JUCE keeps 0 for a dismissed menu, so no entry may use it.
    for (size_t i = 0; i < names.size(); ++i)
        load.addItem(FirstTutorial + int(i), ToJuceString(names[i]));
    juce::PopupMenu menu;
    menu.addItem(New, "New");
    menu.addItem(Duplicate, "Duplicate");
    menu.addSubMenu("Load", load);
    menu.addSeparator();
    menu.addItem(ParseGoogleDocs, "Parse Google Docs");
    menu.addSeparator();
    menu.addItem(Delete, "Delete");
    menu.addItem(Export, "Export");
    menu.addItem(ExportAll, "Export All");
    menu.addSeparator();
    menu.addItem(RunTuto, "Run Tuto");
    // The menu can still be open when the toolbar is destroyed. The weak pointer expires with
    // mAlive, and the callback then returns without touching this.
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(&mMenuButton).withMinimumWidth(mMenuButton.getWidth()),
                       [this, alive = std::weak_ptr<bool>(mAlive)](int inResult) {
                           if (!alive.expired())
                               OnMenuResult(inResult);
                       });
}

void TutoEditorToolbar::OnMenuResult(int inResult)
{
    switch (inResult)
    {
    case 0: return;
    case New:
    case Duplicate:
        mMigrationButton.setVisible(false);
        SetDisplayMode(Naming);
        mDuplicate = inResult == Duplicate;
        return;
    // This only asks; the file is removed once "Yes" calls DeleteTutorial.
    case Delete: SetDisplayMode(DeleteConfirmation); return;
    case Export:
    case ExportAll: ChooseExportFolder(inResult == ExportAll); return;
    case RunTuto: mController->SaveAndReloadTuto(); return;
    case ParseGoogleDocs: OpenParseDialog(); return;
    default: break;
    }
    const std::vector<std::string> names =
        mController->mTutoAction != nullptr ? mController->mTutoAction->GetTutoNames() : std::vector<std::string>();
    // The names are fetched again because the list may have changed while the menu was open. An id
    // below the base would wrap to a huge size_t and fail the range check too.
    const size_t i = size_t(inResult - FirstTutorial);
    if (i >= names.size())
    {
        CLOG_ERROR("TutoEditor", "[ButtonClicked] id ", i, " not found");
        return;
    }
    try
    {
        mController->LoadTutoFromName(names[i]);
    }
    catch (const std::exception& error)
    {
        // A file that does not parse leaves the editor without a tutorial; the title says so.
        CLOG_ERROR("TutoEditor", "[ButtonClicked] ", error.what());
        mTitleLabel.setText({}, juce::dontSendNotification);
        return;
    }
    mTitleLabel.setText(ToJuceString(names[i]), juce::dontSendNotification);
    mSaveButton.setVisible(true);
    mMigrationButton.setVisible(false);
}

void TutoEditorToolbar::ConfirmName()
{
    const std::string name = mNameEditor.getText().toStdString();
    if (!IsValidTutorialName(name))
    {
        // The message replaces the text in the field itself, without a change notification, and
        // the mode stays Naming so that another name can be typed.
        mNameEditor.setText("Wrong character in tutorial name !", false);
        return;
    }
    const std::string folder = mController->mTutoAction != nullptr ? mController->mTutoAction->GetTutorialsFolder() : "";
    std::error_code error;
    // A folder that is not empty implies a player, which is why mTutoAction is used below without
    // another check.
    if (!folder.empty() && fs::exists(fs::status(folder, error)))
    {
        const std::string path = folder + "/" + name + ".xml";
        // symlink_status does not follow links, so even a link to a missing target counts as a
        // taken name.
        if (fs::exists(fs::symlink_status(path, error)))
        {
            mNameExistsLabel.setVisible(true);
            return;
        }
        {
            // The inner block closes the stream, so the content is flushed to disk before
            // LoadTutoFromPath reads it.
            std::ofstream file(path, std::ios::binary);
            if (mDuplicate && mController->mLoaded)
            {
                // Saving first brings unsaved edits into the source file, whose bytes are then
                // copied. With nothing loaded, "Duplicate" writes the template like "New".
                mController->SaveTuto();
                file << std::ifstream(mController->mTutoPath, std::ios::binary).rdbuf();
            }
            else
                file << kNewTutorialTemplate;
        }
        // mTutoPath still names the previous tutorial here; its edits are written before the load
        // drops its steps.
        mController->SaveTuto();
        // The reload comes before the load because LoadTutoFromPath searches the player's list for
        // the new path to set mTutoIndex.
        mController->mTutoAction->ReloadTutorials();
        try
        {
            mController->LoadTutoFromPath(path);
        }
        catch (const std::exception& e)
        {
            CLOG_ERROR("TutoEditor", "[ButtonClicked] ", e.what());
        }
    }
    mTitleLabel.setText(ToJuceString(name), juce::dontSendNotification);
    mDuplicate = false;
    SetDisplayMode(Normal);
    mNameExistsLabel.setVisible(false);
}

void TutoEditorToolbar::DeleteTutorial()
{
    std::error_code error;
    // The file is removed before Unload, which clears the path. The error_code overload keeps a
    // failed removal from throwing.
    if (!mController->mTutoPath.empty())
        fs::remove(mController->mTutoPath, error);
    mController->Unload();
    mTitleLabel.setText({}, juce::dontSendNotification);
    SetDisplayMode(Normal);
}

void TutoEditorToolbar::OpenParseDialog()
{
    mParseDialog = std::make_unique<CorvaneDialog>("TEST", 500, 150, this, true);
    mParseDialog->SetTitle("Parse Tutorials from Google Docs");
    mParseDialog->SetDescription("WARNING ! Parsing tutorials from Google Docs will erase the current ones, hence "
                                 "deleting zones and linked presets. A backup will be created in the tutorial root "
                                 "folder.",
                                 -1);
    // "tuto_id" is the key under which ParseTutosFromGoogleDocs reads this field, so the two must
    // match.
    mParseDialog->AddTextEditor("tuto_id", "Tuto ID", "Tuto ID", 75, 150, [](CorvaneDialog&) { return true; }, false);
    mParseDialog->AddButton("Parse", [this](CorvaneDialog& inDialog) { return ParseTutosFromGoogleDocs(&inDialog); });
    mParseDialog->OpenInWindow();
}

bool TutoEditorToolbar::ParseTutosFromGoogleDocs(CorvaneDialog* inDialog)
{
    inDialog->StoreControlValues();
    const std::string id = inDialog->GetAttributeValue("tuto_id");
    TutorialAction* player = mController->mTutoAction;
    std::string message;
    const bool parsed = ParseTutorials(id, GetTutorialParserPaths(player != nullptr ? player->GetTutorialsFolder() : ""),
                                       message);
    // The message is shown on success and failure alike; returning false then keeps the dialog
    // open with it.
    inDialog->SetDescription(ToJuceString(message), -1);
    if (!parsed)
        return false;
    mController->SaveTuto();
    if (player != nullptr)
        player->ReloadTutorials();
    return true;
}

} // namespace Corvane::JuceCorvaneLib::TutoEditor
