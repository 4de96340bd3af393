// The browser page refilled from rows its controller's worker read: built, shown again after a
// write, sorted, searched, and after a save whose preset becomes the loaded one.

#include "tests/browser/BrowserTestSupport.h"
#include "tests/presetdb/PostedTasks.h"

#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetInfoViewer.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetsResultListHeader.h"
#include "jucecorvanelib/src/PresetBrowser/ui/SmartSearchBar.h"
#include "jucecorvanelib/src/widgets/TextBox.h"

#include <boost/filesystem.hpp>

#include <algorithm>

#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;

namespace Corvane::Test
{
namespace
{

class BrowserPageRefill : public BrowserPageTest
{
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Build(SmallLibrary(), kBrowserPageDocument)); }
    // Once a test (a page built again would outlive the controller it was built for).
    void Build(const std::vector<LibrarySpec>& inPresets, const std::string& inDocument)
    {
        ASSERT_NE(BuildPage(inPresets, inDocument), nullptr);
        mController->SetBackgroundPoster(mTasks.Poster());
    }
    // The workers post nothing once the queue goes.
    void TearDown() override
    {
        if (mController != nullptr)
            mController->SetBackgroundPoster(nullptr);
    }
    void RunUntilRefilled()
    {
        while (mController->IsRefillPending())
            ASSERT_TRUE(mTasks.RunNext()) << "no refill came back";
    }
    // The loaded preset, as the preset manager has it after a load or a save.
    void MakeLoaded(const PresetDataId& inId, const std::string& inPath)
    {
        PresetData preset;
        preset.mId = inId;
        mManager.SetCurrentPreset(preset, inPath, 0);
    }
    JuceCorvaneLib::Test::PostedTasks mTasks;
};

TEST_F(BrowserPageRefill, ShownAfterAWriteTheRowsStayUntilTheNewOnesAreHandedOver)
{
    const std::vector<std::string> before = RowNames();
    const PresetRow loaded = mController->GetFilters().mPresetList[2];
    MakeLoaded(loaded.id, loaded.filePath);
    ASSERT_EQ(mController->GetDatabase().execute("UPDATE Preset_Id SET name = 'Aardvark' WHERE name = 'Glass Keys'"), 0);

    mPage->ShowingChanged(true);
    EXPECT_TRUE(mController->IsRefillPending());
    EXPECT_EQ(RowNames(), before);

    RunUntilRefilled();
    ASSERT_EQ(RowNames().size(), before.size());
    EXPECT_EQ(RowNames().front(), "Aardvark");
    // The loaded preset's row, one lower now, is selected.
    EXPECT_EQ(mPage->GetPresetList()->GetSelectedRows(), std::vector<int>{3});
}

// A gesture whose rows are read again: the list keeps the earlier rows until the worker's come,
// then shows them with the loaded preset's row selected.
struct ReorderCase
{
    const char* what;
    std::function<void(PresetBrowser&, Database&)> gesture;
    std::vector<std::string> rows;
};

class BrowserPageReorder : public BrowserPageRefill, public ::testing::WithParamInterface<ReorderCase>
{
};

TEST_P(BrowserPageReorder, TheRowsStayUntilTheWorkersRowsAreHandedOver)
{
    ASSERT_EQ(mController->GetFilters().mPresetList[4].id.mName, "Echo Pad");
    ASSERT_TRUE(mController->LoadPresetAtIndex(4));
    const std::vector<std::string> before = RowNames();

    GetParam().gesture(*mPage, mController->GetDatabase());
    EXPECT_TRUE(mController->IsRefillPending());
    EXPECT_EQ(RowNames(), before);

    RunUntilRefilled();
    const std::vector<std::string> names = RowNames();
    EXPECT_EQ(names, GetParam().rows);
    const auto row = std::find(names.begin(), names.end(), "Echo Pad");
    ASSERT_NE(row, names.end());
    EXPECT_EQ(mPage->GetPresetList()->GetSelectedRows(), std::vector<int>{int(row - names.begin())});
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, BrowserPageReorder,
    ::testing::Values(
        ReorderCase{"SortedByNameDescending",
                    [](PresetBrowser& page, Database&) { page.GetHeader()->SetSortOrder(0, false); },
                    {"Glass Keys", "Fuzz Bass", "Echo Pad", "Deep Bass", "Cold Lead", "Brass Stab", "Amber Pad"}},
        ReorderCase{"LikedFirst",
                    [](PresetBrowser& page, Database& database) {
                        ASSERT_EQ(database.execute("UPDATE Preset_Id SET favorite = 1 WHERE name = 'Glass Keys'"), 0);
                        page.GetHeader()->NotifyFavorites(true, true);
                    },
                    {"Glass Keys", "Amber Pad", "Brass Stab", "Cold Lead", "Deep Bass", "Echo Pad", "Fuzz Bass"}},
        ReorderCase{"Searched",
                    [](PresetBrowser& page, Database&) {
                        page.GetSearchBar()->SetTextBoxText("pad");
                        page.GetSearchBar()->RunSearch();
                    },
                    {"Amber Pad", "Echo Pad"}}),
    [](const ::testing::TestParamInfo<ReorderCase>& info) { return std::string(info.param.what); });

// Built with a worker to read its rows, the page lists nothing until they come.
class BrowserPageBuiltWithWorker : public BrowserPageRefill
{
protected:
    void SetUp() override {}
};

TEST_F(BrowserPageBuiltWithWorker, ListsTheRowsWhenTheyArrive)
{
    UseBuiltContent();
    Index(SmallLibrary());
    mController->SetBackgroundPoster(mTasks.Poster());
    mPresetManager = &mManager;
    ASSERT_TRUE(BuilderTest::Build(kBrowserPageDocument)) << Error();
    mPage = dynamic_cast<PresetBrowser*>(Find("Browser"));
    ASSERT_NE(mPage, nullptr);
    EXPECT_TRUE(mController->IsRefillPending());
    EXPECT_TRUE(RowNames().empty());

    RunUntilRefilled();
    EXPECT_EQ(RowNames().size(), SmallLibrary().size());
    EXPECT_EQ(RowNames().front(), "Amber Pad");
}

TEST_F(BrowserPageRefill, ASavedPresetIsListedAndSelectedWhenItsRowsArrive)
{
    // As the preset manager saves: the file and its rows, then the list, then the preset loaded.
    PresetDataId saved = mController->GetFilters().mPresetList[0].id;
    saved.mName = "Night Glow";
    saved.mIsFactory = false;
    saved.mBank = "User";
    const std::string path = mController->BuildPresetPath(saved);
    PresetData file;
    file.mId = saved;
    boost::filesystem::create_directories(boost::filesystem::path(path).parent_path());
    ASSERT_TRUE(WritePresetFile(path, file));
    mController->RecordSavedPreset(saved, path);
    mController->RefreshAfterWrite(true);
    MakeLoaded(saved, path);
    EXPECT_EQ(RowNames().size(), 7u);

    RunUntilRefilled();
    const std::vector<std::string> names = RowNames();
    const auto row = std::find(names.begin(), names.end(), "Night Glow");
    ASSERT_NE(row, names.end());
    EXPECT_EQ(mPage->GetPresetList()->GetSelectedRows(), std::vector<int>{int(row - names.begin())});
}

// The information renames the loaded preset: the file and the rows at once; the list, the loaded
// preset's name and the information follow once the rows come, and no edit starts meanwhile.
class BrowserPageRefillEditing : public BrowserPageRefill
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(
            Build({{"Mine", "Arc", "Pad", "Mara", "", true}, {"Mine", "Bow", "Pad", "Ivo", "", true}}, EditingDocument()));
    }
};

TEST_F(BrowserPageRefillEditing, ARenamedPresetIsShownUnderItsNameWhenTheRowsArrive)
{
    auto& info = *dynamic_cast<PresetInfoViewer*>(Find("Preset Info"));
    auto& name = *dynamic_cast<TextBox*>(Find("Preset Name Editor"));
    const PresetRow first = mController->GetFilters().mPresetList[0];
    MakeLoaded(first.id, first.filePath);
    mPage->GetPresetList()->SetSelection({0}, false);
    ASSERT_EQ(info.GetFieldText("Preset Name Editor"), "Arc");

    name.GetEditor().setText("Cove", false);
    EXPECT_TRUE(info.SaveChanges());
    EXPECT_EQ(Sql("SELECT name FROM Preset_Id ORDER BY name"), "Bow\nCove");
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"Arc", "Bow"}));
    EXPECT_EQ(mManager.GetCurrentPreset().mId.mName, "Arc");
    name.GetEditor().setText("Dune", false);
    EXPECT_FALSE(info.SaveChanges());

    RunUntilRefilled();
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"Bow", "Cove"}));
    EXPECT_EQ(mManager.GetCurrentPreset().mId.mName, "Cove");
    EXPECT_EQ(Sql("SELECT name FROM Preset_Id ORDER BY name"), "Bow\nCove");
}

} // namespace
} // namespace Corvane::Test
