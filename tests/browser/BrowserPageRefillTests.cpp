// The browser page refilled from rows its controller's worker read: built, shown again after a
// write (another preset selected or loaded before they come keeps its place), sorted, searched,
// filtered, and after a save whose preset becomes the loaded one.

#include "tests/browser/BrowserTestSupport.h"
#include "tests/builder/SlotCalls.h"
#include "tests/presetdb/PostedTasks.h"
#include "tests/uitest/Input.h"

#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/PresetBrowser/ui/ActiveFiltersComponent.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetInfoViewer.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetsResultListHeader.h"
#include "jucecorvanelib/src/PresetBrowser/ui/SearchResultDialog.h"
#include "jucecorvanelib/src/PresetBrowser/ui/SmartFilledComponent.h"
#include "jucecorvanelib/src/PresetBrowser/ui/SmartSearchBarPresetBrowser.h"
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
                    {"Amber Pad", "Echo Pad"}},
        ReorderCase{"TypePressed",
                    [](PresetBrowser& page, Database&) {
                        auto* types = dynamic_cast<SmartFilledComponent*>(page.FindChild("List Types Filter", true));
                        ASSERT_NE(types, nullptr);
                        const std::vector<std::string>& shown = types->GetShownItems();
                        const auto pad = std::find(shown.begin(), shown.end(), "Pad");
                        ASSERT_NE(pad, shown.end());
                        ASSERT_TRUE(types->ClickItem(int(pad - shown.begin())));
                    },
                    {"Amber Pad", "Echo Pad"}}),
    [](const ::testing::TestParamInfo<ReorderCase>& info) { return std::string(info.param.what); });

// A filter pressed, then taken away in the strip of the filters in force: the strip shows it at
// once, the rows come from the worker.
class BrowserPageRefillStrip : public BrowserPageRefill
{
protected:
    void SetUp() override
    {
        std::string document = kBrowserPageDocument;
        document.insert(document.find("</presetbrowser>"),
                        R"(<activefilterscomponent title="Active Filters" x="0" y="282" w="100" h="18" item-h="16" elem-by-row="2" cross="1"/>)");
        ASSERT_NO_FATAL_FAILURE(Build(SmallLibrary(), document));
    }
};

TEST_F(BrowserPageRefillStrip, AFilterPressedOrTakenAwayIsInTheStripAtOnceAndItsRowsComeFromTheWorker)
{
    auto* strip = dynamic_cast<ActiveFiltersComponent*>(Find("Active Filters"));
    ASSERT_NE(strip, nullptr);
    const std::vector<std::string> all = RowNames();

    MouseClick(*mView, ItemCentre("List Types Filter", "Bass"));
    EXPECT_EQ(strip->GetShownItems(), std::vector<std::string>{"Bass"});
    EXPECT_TRUE(mController->IsRefillPending());
    EXPECT_EQ(RowNames(), all);
    RunUntilRefilled();
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"Deep Bass", "Fuzz Bass"}));

    MouseClick(*mView, mView->getLocalPoint(strip, strip->GetItemBounds(0).getCentre()).toFloat());
    EXPECT_TRUE(strip->GetShownItems().empty());
    EXPECT_TRUE(mController->GetFilters().mTypes.mSelection.empty());
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"Deep Bass", "Fuzz Bass"}));
    RunUntilRefilled();
    EXPECT_EQ(RowNames(), all);
}

// The suggestions are read with the search's rows and show when they come; closed meanwhile (a row
// clicked), they stay closed.
TEST_F(BrowserPageRefill, TheSearchsSuggestionsComeWithItsRowsUnlessClosedMeanwhile)
{
    SmartSearchBarPresetBrowser& bar = *mPage->GetSearchBar();
    const auto offered = [&] {
        std::vector<std::string> values;
        if (bar.GetResultDialog()->IsOpen())
            for (const SearchResultComponent* item : bar.GetResultDialog()->GetItems())
                values.push_back(item->mInfo.mValue);
        return values;
    };
    bar.SetTextBoxText("pad");
    bar.RunSearch();
    EXPECT_TRUE(offered().empty());
    RunUntilRefilled();
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"Amber Pad", "Echo Pad"}));
    EXPECT_EQ(offered(), std::vector<std::string>{"Pad"});

    bar.SetTextBoxText("bass");
    bar.RunSearch();
    PresetsResultList& list = *mPage->GetPresetList();
    const int h = list.GetRowHeight();
    MouseClick(*mView, mView->getLocalPoint(&list, juce::Point<int>(list.getWidth() / 2, h / 2)).toFloat());
    EXPECT_TRUE(offered().empty());
    RunUntilRefilled();
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"Deep Bass", "Fuzz Bass"}));
    EXPECT_TRUE(offered().empty());
}

// Built with a worker to read its rows, the page lists nothing until they come.
class BrowserPageBuiltWithWorker : public BrowserPageRefill
{
protected:
    void SetUp() override {}
    // The small library indexed, the page built with rows read by the worker.
    void BuildWithWorker()
    {
        UseBuiltContent();
        Index(SmallLibrary());
        mController->SetBackgroundPoster(mTasks.Poster());
        mPresetManager = &mManager;
        ASSERT_TRUE(BuilderTest::Build(kBrowserPageDocument)) << Error();
        mPage = dynamic_cast<PresetBrowser*>(Find("Browser"));
        ASSERT_NE(mPage, nullptr);
    }
};

TEST_F(BrowserPageBuiltWithWorker, ListsTheRowsWhenTheyArrive)
{
    ASSERT_NO_FATAL_FAILURE(BuildWithWorker());
    EXPECT_TRUE(mController->IsRefillPending());
    EXPECT_TRUE(RowNames().empty());

    RunUntilRefilled();
    EXPECT_EQ(RowNames().size(), SmallLibrary().size());
    EXPECT_EQ(RowNames().front(), "Amber Pad");
}

// The first preset asked for before the page's first rows come is loaded when they come.
TEST_F(BrowserPageBuiltWithWorker, TheFirstPresetAskedForBeforeTheRowsIsLoadedWhenTheyCome)
{
    ASSERT_NO_FATAL_FAILURE(BuildWithWorker());
    ASSERT_TRUE(RowNames().empty());
    ASSERT_TRUE(CallSlot<void()>(*mPage, "SelectFirstPreset"));
    EXPECT_TRUE(mManager.mLoadedPaths.empty());
    RunUntilRefilled();
    ASSERT_EQ(mManager.mLoadedPaths.size(), 1u);
    EXPECT_NE(mManager.mLoadedPaths.front().find("Amber Pad"), std::string::npos) << mManager.mLoadedPaths.front();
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
// preset's name and the information follow once the rows come. An edit committed meanwhile starts
// no write then; it is made once they came.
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
    EXPECT_EQ(Sql("SELECT name FROM Preset_Id ORDER BY name"), "Bow\nCove");

    ASSERT_TRUE(mTasks.RunNext());
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"Bow", "Cove"}));
    EXPECT_EQ(mManager.GetCurrentPreset().mId.mName, "Cove");
    EXPECT_EQ(Sql("SELECT name FROM Preset_Id ORDER BY name"), "Bow\nDune");
    RunUntilRefilled();
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"Bow", "Dune"}));
    EXPECT_EQ(mManager.GetCurrentPreset().mId.mName, "Dune");
}

// A comment committed while a rename's rows are on their way is saved once they came, and shows;
// the renamed preset, selected without a load, stays selected on its new row.
TEST_F(BrowserPageRefillEditing, ACommentCommittedWhileARenamesRowsComeIsSavedAfterThem)
{
    auto& info = *dynamic_cast<PresetInfoViewer*>(Find("Preset Info"));
    auto& name = *dynamic_cast<TextBox*>(Find("Preset Name Editor"));
    auto& comment = *dynamic_cast<TextBox*>(Find("Preset Comments Editor"));
    mPage->GetPresetList()->SetSelection({0}, false);
    name.GetEditor().setText("Cove", false);
    ASSERT_TRUE(info.SaveChanges());
    comment.GetEditor().setText("warm and wide", false);
    EXPECT_FALSE(info.SaveChanges());

    RunUntilRefilled();
    EXPECT_EQ(Sql("SELECT name, comment FROM Preset_Id ORDER BY name"), "Bow|\nCove|warm and wide");
    EXPECT_EQ(info.GetFieldText("Preset Comments Editor"), "warm and wide");
    EXPECT_EQ(info.GetFieldText("Preset Name Editor"), "Cove");
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"Bow", "Cove"}));
    EXPECT_EQ(mPage->GetPresetList()->GetSelectedRows(), std::vector<int>{1});
}

// The loaded preset clicked in the list and renamed in the information moves to another row; the
// selection goes with it, read on a worker or at once.
TEST_F(BrowserPageRefillEditing, ARenamedPresetKeepsTheSelectionOnItsNewRow)
{
    auto& info = *dynamic_cast<PresetInfoViewer*>(Find("Preset Info"));
    auto& name = *dynamic_cast<TextBox*>(Find("Preset Name Editor"));
    PresetsResultList& list = *mPage->GetPresetList();
    const int h = list.GetRowHeight();
    MouseClick(*mView, mView->getLocalPoint(&list, juce::Point<int>(list.getWidth() / 2, h / 2)).toFloat());
    ASSERT_EQ(list.GetSelectedRows(), std::vector<int>{0});
    const PresetRow clicked = mController->GetFilters().mPresetList[0];
    ASSERT_EQ(clicked.id.mName, "Arc");
    MakeLoaded(clicked.id, clicked.filePath);

    const struct
    {
        bool worker;
        const char* name;
        std::vector<std::string> rows;
        int selected;
    } renames[] = {{true, "Zed", {"Bow", "Zed"}, 1}, {false, "Aha", {"Aha", "Bow"}, 0}};
    for (const auto& rename : renames)
    {
        SCOPED_TRACE(rename.name);
        mController->SetBackgroundPoster(rename.worker ? mTasks.Poster() : nullptr);
        name.GetEditor().setText(rename.name, false);
        ASSERT_TRUE(info.SaveChanges());
        RunUntilRefilled();
        EXPECT_EQ(RowNames(), rename.rows);
        EXPECT_EQ(list.GetSelectedRows(), std::vector<int>{rename.selected});
        EXPECT_EQ(info.GetFieldText("Preset Name Editor"), rename.name);
        EXPECT_EQ(mManager.GetCurrentPreset().mId.mName, rename.name);
    }
}

// Another preset selected and loaded, or the next one loaded by the sound designer's walk, before
// an edit's rows come: the rows keep that selection on its preset, and the loaded preset stays the
// loaded one (the edited one's new texts are not taken for it).
TEST_F(BrowserPageRefillEditing, APresetSelectedOrLoadedBeforeAnEditsRowsComeStays)
{
    auto& info = *dynamic_cast<PresetInfoViewer*>(Find("Preset Info"));
    auto& name = *dynamic_cast<TextBox*>(Find("Preset Name Editor"));
    auto& comment = *dynamic_cast<TextBox*>(Find("Preset Comments Editor"));
    const PresetRow bow = mController->GetFilters().mPresetList.at(1);
    ASSERT_EQ(bow.id.mName, "Bow");
    for (const bool walk : {false, true})
    {
        SCOPED_TRACE(walk ? "walk" : "click");
        const PresetRow first = mController->GetFilters().mPresetList.at(0);   // Arc, then Bow
        MakeLoaded(first.id, first.filePath);
        mPage->GetPresetList()->SetSelection({0}, false);
        if (walk)
        {
            ASSERT_TRUE(mController->LoadPresetAtIndex(0));
            comment.GetEditor().setText("Walked past", false);
            ASSERT_TRUE(CallSlot<void()>(info, "SaveAndLoadNextPreset"));
            ASSERT_EQ(mManager.mLoadedPaths.back(), mController->GetFilters().mPresetList.at(1).filePath);
            const PresetRow next = mController->GetFilters().mPresetList.at(1);
            MakeLoaded(next.id, next.filePath);
        }
        else
        {
            name.GetEditor().setText("Zed", false);
            ASSERT_TRUE(info.SaveChanges());
            mPage->GetPresetList()->SetSelection({1}, false);   // Bow, loaded
            MakeLoaded(bow.id, bow.filePath);
        }
        const size_t loads = mManager.mLoadedPaths.size();
        const std::string loaded = mManager.GetCurrentPreset().mId.mName;

        RunUntilRefilled();
        ASSERT_EQ(RowNames(), (std::vector<std::string>{"Bow", "Zed"}));
        if (!walk)
            EXPECT_EQ(mPage->GetPresetList()->GetSelectedRows(), std::vector<int>{0});
        EXPECT_EQ(mManager.mLoadedPaths.size(), loads);
        EXPECT_EQ(mManager.GetCurrentPreset().mId.mName, loaded);
        EXPECT_EQ(info.GetFieldText("Preset Name Editor"), loaded);
    }
    EXPECT_EQ(Sql("SELECT name || ':' || comment FROM Preset_Id ORDER BY name"), "Bow:Walked past\nZed:");
}

// On the screen, the field typed in when a rename's rows come keeps its text, which leaving it
// then writes.
class BrowserPageRefillTyping : public BrowserPageOnScreen
{
protected:
    void TearDown() override
    {
        if (mController != nullptr)
            mController->SetBackgroundPoster(nullptr);
    }
    JuceCorvaneLib::Test::PostedTasks mTasks;
};

TEST_F(BrowserPageRefillTyping, TheFieldTypedInWhenARenamesRowsComeKeepsItsText)
{
    using namespace std::chrono_literals;
    ASSERT_NE(BuildPage({{"Mine", "Arc", "Pad", "Mara", "", true}, {"Mine", "Bow", "Pad", "Ivo", "", true}}, EditingDocument()),
              nullptr);
    mController->SetBackgroundPoster(mTasks.Poster());
    ASSERT_NO_FATAL_FAILURE(Show());
    auto& info = *dynamic_cast<PresetInfoViewer*>(Find("Preset Info"));
    auto& name = *dynamic_cast<TextBox*>(Find("Preset Name Editor"));
    auto& comment = *dynamic_cast<TextBox*>(Find("Preset Comments Editor"));
    mPage->GetPresetList()->SetSelection({0}, false);
    name.GetEditor().setText("Cove", false);
    ASSERT_TRUE(info.SaveChanges());

    const juce::Point<int> at = comment.getScreenBounds().getCentre();
    ASSERT_TRUE(XdoTool({"mousemove", std::to_string(at.x), std::to_string(at.y)}) && XdoTool({"click", "1"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return comment.GetEditor().hasKeyboardFocus(true); }, 20s)) << at.toString();
    comment.GetEditor().setText("Half typed", false);
    while (mController->IsRefillPending())
        ASSERT_TRUE(mTasks.RunNext()) << "no refill came back";
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"Bow", "Cove"}));
    EXPECT_EQ(info.GetFieldText("Preset Name Editor"), "Cove");
    EXPECT_EQ(info.GetFieldText("Preset Comments Editor"), "Half typed");
    EXPECT_TRUE(info.SaveChanges());
    EXPECT_EQ(Sql("SELECT comment FROM Preset_Id WHERE name = 'Cove'"), "Half typed");
}

} // namespace
} // namespace Corvane::Test
