// The panel's preset toolbar over the product's controller and its factory bank, offscreen: the
// previous and next buttons step through the browser's result list and wrap at its ends; a run of
// steps shows each name and loads only where it stops; a step the browser refuses to load leaves
// the bar on the loaded preset; the heart likes the loaded preset in the database; the settings
// menu holds its entries and they act; the preset context menu's tag and playlist sections tag the
// preset (or the selected rows) and add it to a playlist.

#include "ProductInProcess.h"

#include "basictools/Resources.h"

#include "PresetDbTestUtils.h"

#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/ui/BrowserToolbarPreset.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "jucecorvanelib/src/UserPresets/PlaylistController.h"
#include "jucecorvanelib/src/UIBuilder/UIBuilder.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"
#include "tests/uitest/UiSession.h"
#include "lumo/src/controller/LumoUIBuilder.h"
#include "vodizivudo/src/GUI/VuvorViewComp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace Corvane::JuceCorvaneLib;
using Corvane::Lumo::LumoUIBuilder;
using Corvane::VodizivUdo::VuvorViewComp;
using ProductTest::ProductInProcess;

namespace
{

class PresetToolbarInProduct : public Corvane::Test::UiTest
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(mDataFolder.mPath.empty());
        mProduct = std::make_unique<ProductInProcess>(48000.0, 256);
        ASSERT_TRUE(mProduct->mPlugin);
        mManager = mProduct->mController->GetPresetManager();
        ASSERT_NE(mManager, nullptr);
        mBrowser = dynamic_cast<PresetBrowserController*>(&mManager->GetPresetBrowserController());
        ASSERT_NE(mBrowser, nullptr);
        // The factory bank is indexed in the background at start-up.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (mBrowser->IsDatabaseBusy() && std::chrono::steady_clock::now() < deadline)
        {
            mProduct->RunMessageTimers();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_FALSE(mBrowser->IsDatabaseBusy());
        // The shipped panel, built by the product's builder.
        mBuilder = std::make_unique<LumoUIBuilder>(*mProduct->mController, &mRoot, 0);
        ASSERT_TRUE(mBuilder->BuildUI(mProduct->mController->GetGUIXMLPath(), "")) << mBuilder->GetLastError();
        mToolbar = dynamic_cast<BrowserToolbarPreset*>(mBuilder->GetSharedComponent("Preset Toolbar"));
        ASSERT_NE(mToolbar, nullptr);
        mBrowser->filterPresetList(true, true);
        for (const PresetDataId& id : mBrowser->GetResultListPresets())
            mListed.push_back(id.mName);
        ASSERT_GE(mListed.size(), 3u);
    }

    std::string Shown() const { return mToolbar->GetPresetButton()->GetText(); }
    // The first listed preset loaded, and its identity as a user preset of that bank and name.
    PresetDataId FirstListedAsUserPreset(const std::string& inBank, const std::string& inName)
    {
        mToolbar->StepToNextPreset();
        EXPECT_TRUE(LoadedAs(mListed[0]));
        PresetDataId id = mManager->GetCurrentPreset().mId;
        id.mIsFactory = false;
        id.mBank = inBank;
        id.mName = inName;
        return id;
    }
    std::string Current() const { return mManager->GetCurrentPreset().mId.mName; }

    // Runs the message thread's work until the manager's current preset is the named one.
    bool LoadedAs(const std::string& inName)
    {
        return Corvane::Test::UiSession::RunUntil(
            [&] {
                mProduct->RunMessageTimers();
                return Current() == inName;
            },
            std::chrono::seconds(20));
    }

    // User data of this test's own (tags, playlists, saved banks), not the account's; it goes
    // after the product.
    struct DataFolder
    {
        DataFolder()
        {
            char folder[] = "/tmp/lumo-toolbar-XXXXXX";
            if (::mkdtemp(folder) == nullptr)
                return;
            mPath = folder;
            ::setenv("XDG_DATA_HOME", folder, 1);
        }
        ~DataFolder()
        {
            ::unsetenv("XDG_DATA_HOME");
            std::error_code ignored;
            std::filesystem::remove_all(mPath, ignored);
        }
        std::string mPath;
    } mDataFolder;
    std::unique_ptr<ProductInProcess> mProduct;
    PresetManager* mManager = nullptr;
    VuvorViewComp mRoot;
    PresetBrowserController* mBrowser = nullptr;
    std::unique_ptr<LumoUIBuilder> mBuilder;
    BrowserToolbarPreset* mToolbar = nullptr;
    std::vector<std::string> mListed;
};

} // namespace

TEST_F(PresetToolbarInProduct, StepsThroughTheResultListAndWrapsAtItsEnds)
{
    // The initial sound is not listed: Next goes to the first row.
    mToolbar->StepToNextPreset();
    EXPECT_EQ(Shown(), mListed[0]);   // at once, before the load
    ASSERT_TRUE(LoadedAs(mListed[0]));
    // Previous on the first row goes to the last, Next on the last back to the first.
    mToolbar->StepToPreviousPreset();
    ASSERT_TRUE(LoadedAs(mListed.back()));
    EXPECT_EQ(Shown(), mListed.back());
    mToolbar->StepToNextPreset();
    ASSERT_TRUE(LoadedAs(mListed[0]));

    // Two steps before the delay is over: both names show, only the second preset loads.
    mToolbar->SetPresetLoadDelay(60000);
    mToolbar->StepToNextPreset();
    EXPECT_EQ(Shown(), mListed[1]);
    mToolbar->StepToNextPreset();
    EXPECT_EQ(Shown(), mListed[2]);
    EXPECT_EQ(Current(), mListed[0]);
    mToolbar->SetPresetLoadDelay(10);
    mToolbar->StepToPreviousPreset();
    ASSERT_TRUE(LoadedAs(mListed[1]));

    // A filtered list: the steps stay inside it.
    const std::string type = mBrowser->GetResultListPresets()[1].mType;
    mBrowser->GetFilters().mTypes.SetSelection({type}, true);
    mBrowser->filterPresetList(true, true);
    const std::vector<PresetDataId> filtered = mBrowser->GetResultListPresets();
    ASSERT_GE(filtered.size(), 2u);
    ASSERT_LT(filtered.size(), mListed.size());
    for (size_t step = 0; step <= filtered.size(); ++step)
    {
        mToolbar->StepToNextPreset();
        ASSERT_TRUE(LoadedAs(filtered[(step + 1) % filtered.size()].mName)) << step;
    }
}

TEST_F(PresetToolbarInProduct, AStepThatLoadsNothingLeavesTheBarOnTheLoadedPreset)
{
    mToolbar->StepToNextPreset();
    ASSERT_TRUE(LoadedAs(mListed[0]));
    // The browser loads nothing while the preset's information is being edited.
    mManager->SetPresetInfoEdited(true);
    mToolbar->StepToNextPreset();
    EXPECT_EQ(Shown(), mListed[1]);
    EXPECT_TRUE(Corvane::Test::UiSession::RunUntil(
        [&] {
            mProduct->RunMessageTimers();
            return !mToolbar->HasPendingLoad();
        },
        std::chrono::seconds(20)));
    EXPECT_EQ(Current(), mListed[0]);
    EXPECT_EQ(Shown(), mListed[0]);
    mManager->SetPresetInfoEdited(false);
    mToolbar->StepToNextPreset();
    ASSERT_TRUE(LoadedAs(mListed[2]));
    EXPECT_EQ(Shown(), mListed[2]);
}

namespace
{
// The entries of the menu, sub-menus as "name>" followed by theirs in brackets; disabled entries
// in parentheses, ticked ones with a "*".
std::string Entries(const juce::PopupMenu& inMenu)
{
    std::string text;
    for (juce::PopupMenu::MenuItemIterator it(inMenu); it.next();)
    {
        const juce::PopupMenu::Item& item = it.getItem();
        if (item.isSeparator)
        {
            text += "|";
            continue;
        }
        std::string entry = item.text.toStdString() + (item.isTicked ? "*" : "");
        if (item.subMenu != nullptr)
            entry += ">[" + Entries(*item.subMenu) + "]";
        text += (item.isEnabled ? entry : "(" + entry + ")") + ";";
    }
    return text;
}

const juce::PopupMenu::Item* FindEntry(const juce::PopupMenu& inMenu, const std::string& inText)
{
    for (juce::PopupMenu::MenuItemIterator it(inMenu, true); it.next();)
        if (it.getItem().text.toStdString() == inText)
            return &it.getItem();
    return nullptr;
}
} // namespace

TEST_F(PresetToolbarInProduct, TheSettingsMenuListsItsEntriesAndTheyAct)
{
    // A user bank of one preset.
    mToolbar->StepToNextPreset();
    ASSERT_TRUE(LoadedAs(mListed[0]));
    PresetDataId id = mManager->GetCurrentPreset().mId;
    id.mIsFactory = false;
    id.mBank = "MyBank";
    ASSERT_TRUE(mBrowser->SavePresetData(id, 0));

    juce::PopupMenu menu;
    mToolbar->BuildSettingsMenuSave(menu);
    mToolbar->BuildSettingsMenuImportExport(menu);
    mToolbar->BuildSettingsMenuResolution(menu);
    mToolbar->BuildSettingsMenuTutos(menu);
    mToolbar->BuildSettingsMenuHelp(menu);
    mToolbar->BuildSettingsMenuAbout(menu);
    // The saved user preset is the current one: it may be saved under its name.
    EXPECT_EQ(Entries(menu), "Save Preset;Save Preset As...;Import...;Export>[Export Preset...;Export Bank>[MyBank;];];"
                             "Resize Window>[Zoom Out;Zoom In;100%;150%;200%;];Tutorials;Help>[User Manual;FAQ;];About;");
    // The shown size is ticked.
    mBuilder->SetResolution("100%");
    juce::PopupMenu sizes;
    mToolbar->BuildSettingsMenuResolution(sizes);
    EXPECT_EQ(Entries(sizes), "Resize Window>[Zoom Out;Zoom In;100%*;150%;200%;];");

    // A size entry changes the builder's resolution; Save Preset As... opens the save dialog.
    const juce::PopupMenu::Item* size = FindEntry(menu, "150%");
    ASSERT_NE(size, nullptr);
    size->action();
    EXPECT_EQ(mBuilder->GetCurrentResolution(), "150%");
    auto* dialog = dynamic_cast<juce::Component*>(mBuilder->GetSharedComponent("PresetSavePopup"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isVisible());
    FindEntry(menu, "Save Preset As...")->action();
    EXPECT_TRUE(dialog->isVisible());
}

// A save while another program holds the preset database's write lock: the file is written and
// the popup says so, and that the browser does not list the preset yet, and why; the browser's
// next tick after the lock is gone lists it.
TEST_F(PresetToolbarInProduct, ASaveIntoALockedDatabaseSaysThePresetIsSavedButNotListedYet)
{
    const PresetDataId id = FirstListedAsUserPreset("Locked Bank", "Locked Sound");
    MessagePopup* popup = mToolbar->GetMessagePopup();
    ASSERT_NE(popup, nullptr);
    {
        Corvane::JuceCorvaneLib::Test::HeldWriteLock lock(mBrowser->GetModel().GetDatabasePath());
        EXPECT_FALSE(mToolbar->SaveConfirmed(id));
        EXPECT_TRUE(mManager->GetLastSaveOutcome().fileWritten);
        EXPECT_TRUE(popup->IsOpen());
        EXPECT_EQ(popup->GetTitle(), "Preset saved, not listed yet");
        EXPECT_EQ(popup->GetMessageComponent()->GetText(),
                  "\"Locked Sound\" was saved into the bank \"Locked Bank\", but the browser cannot list it yet: the "
                  "preset database is locked by another program. It is listed as soon as the preset database can be "
                  "written again.");
        EXPECT_EQ(mBrowser->GetUnlistedSaveCount(), 1u);
        EXPECT_FALSE(mBrowser->IsPresetInDatabase(id, false));
    }
    mBrowser->timerCallback(0);
    EXPECT_EQ(mBrowser->GetUnlistedSaveCount(), 0u);
    EXPECT_TRUE(mBrowser->IsPresetInDatabase(id, false));
}

// A save whose file cannot be written (a folder stands where the file goes): the popup says the
// preset was not saved, and why.
TEST_F(PresetToolbarInProduct, ASaveWhoseFileCannotBeWrittenSaysWhy)
{
    const PresetDataId id = FirstListedAsUserPreset("Blocked Bank", "Blocked Sound");
    const std::filesystem::path file =
        std::filesystem::path(mBrowser->GetPresetFolder()) / "Lumo V" / "User" / id.mBank / id.mName;
    std::filesystem::create_directories(file);
    MessagePopup* popup = mToolbar->GetMessagePopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(mToolbar->SaveConfirmed(id));
    EXPECT_FALSE(mManager->GetLastSaveOutcome().fileWritten);
    EXPECT_TRUE(popup->IsOpen());
    EXPECT_EQ(popup->GetTitle(), "Preset not saved");
    const std::string message = popup->GetMessageComponent()->GetText();
    EXPECT_EQ(message.rfind("\"Blocked Sound\" could not be written into the bank \"Blocked Bank\": cannot write " +
                                file.string() + ": ", 0),
              0u)
        << message;
    EXPECT_NE(message.find("Is a directory. The earlier preset stays as it was."), std::string::npos) << message;
    std::filesystem::remove_all(file.parent_path());
}

TEST_F(PresetToolbarInProduct, TheDevelopersEntriesShowWhileTheirMarkerFilesAre)
{
    const std::filesystem::path folder =
        std::filesystem::path(Corvane::Resources::GetInstance()->GetProgramDataFolder()) / "Corvane";
    std::filesystem::create_directories(folder);
    const auto modes = [&] {
        juce::PopupMenu menu;
        mToolbar->BuildSettingsMenuModes(menu);
        return Entries(menu);
    };
    const std::string before = modes();
    for (const auto& [mode, entry] : {std::pair{"nks2", "NKS2 Viewer ;"}, std::pair{"debug", "Open Debug Window ;"}})
    {
        const std::filesystem::path marker = folder / (std::string(mode) + "mode.txt");
        std::ofstream(marker) << "";
        const std::string shown = modes();
        std::filesystem::remove(marker);
        EXPECT_EQ(shown, before + entry) << mode;
        EXPECT_EQ(modes(), before) << mode;
    }
}

TEST_F(PresetToolbarInProduct, TheContextMenuTagsItsPresetsAndAddsThemToAPlaylist)
{
    mToolbar->StepToNextPreset();
    ASSERT_TRUE(LoadedAs(mListed[0]));
    const PresetDataId id = mManager->GetCurrentPreset().mId;
    const auto sections = [&](const PresetDataId& inId) {
        juce::PopupMenu menu;
        mToolbar->BuildSettingsMenuTags(menu, inId);
        mToolbar->BuildSettingsMenuPlaylists(menu, inId);
        return menu;
    };
    const auto tagsOf = [&](size_t inRow) {
        const std::set<std::string> names =
            mBrowser->GetModel().GetTagNamesOfPresets({mBrowser->GetFilters().mPresetList.at(inRow).filePath});
        std::string text;
        for (const std::string& name : names)
            text += name + ";";
        return text;
    };
    juce::PopupMenu menu = sections(id);
    // The tags the tag list shows (those shown in menus), in their order.
    EXPECT_EQ(Entries(menu), "Red;Orange;Yellow;|Add To Playlist>[+ New Playlist;];");
    EXPECT_NE(FindEntry(menu, "Red")->image, nullptr);

    // An unticked tag is given to the preset; the menu then shows it ticked, and choosing it again
    // takes it away.
    FindEntry(menu, "Orange")->action();
    EXPECT_EQ(tagsOf(0), "Orange;");
    menu = sections(id);
    EXPECT_EQ(Entries(menu).substr(0, 20), "Red;Orange*;Yellow;|");
    FindEntry(menu, "Orange")->action();
    EXPECT_EQ(tagsOf(0), "");

    // With three rows selected the tags act on all three, whatever the current preset; a tag only
    // one of them carries shows ticked and is taken from all.
    FindEntry(sections(id), "Yellow")->action();
    mBrowser->GetModel().mSelectedRows = {0, 1, 2};
    ASSERT_NE(mBrowser->GetBrowserView(), nullptr);
    mBrowser->GetBrowserView()->GetResultList()->SelectRows({0, 1, 2}, false);
    menu = sections(id);
    EXPECT_NE(Entries(menu).find("Yellow*"), std::string::npos) << Entries(menu);
    FindEntry(menu, "Red")->action();
    for (size_t row : {0u, 1u, 2u})
        EXPECT_EQ(tagsOf(row), row == 0 ? "Red;Yellow;" : "Red;") << row;
    FindEntry(sections(id), "Yellow")->action();
    EXPECT_EQ(tagsOf(0), "Red;");
    mBrowser->GetBrowserView()->GetResultList()->SelectRows({0}, false);
    mBrowser->GetModel().mSelectedRows = {0};

    // The playlists of the product, each adding the preset; "+ New Playlist" asks for a name.
    auto* playlists = dynamic_cast<PlaylistController*>(mBrowser->GetPlaylistController());
    ASSERT_NE(playlists, nullptr);
    std::string name = "Live";
    std::string error;
    ASSERT_TRUE(playlists->CreatePlaylist(name, error, false, {}));
    menu = sections(id);
    EXPECT_NE(Entries(menu).find("Add To Playlist>[Live;|+ New Playlist;]"), std::string::npos) << Entries(menu);
    FindEntry(menu, "Live")->action();
    playlists->SetPlaylist(name);
    ASSERT_EQ(playlists->GetElements().size(), 2u);
    EXPECT_EQ(playlists->GetElements()[1].preset.name, mListed[0]);
    auto* popup = dynamic_cast<juce::Component*>(mBuilder->GetSharedComponent("TextInputPopup"));
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->isVisible());
    FindEntry(menu, "+ New Playlist")->action();
    EXPECT_TRUE(Corvane::Test::UiSession::RunUntil([&] { return popup->isVisible(); }, std::chrono::seconds(20)));

    // A preset of a playlist gets neither section.
    PresetDataId copy = id;
    copy.mPlaylistPreset = 1;
    EXPECT_EQ(Entries(sections(copy)), "");
}
