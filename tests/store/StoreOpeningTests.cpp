// Opening and closing the store, preset stepping on the pack page, and the new-pack flag.

#include "StoreFixture.h"

#include "BrowserViewDoubles.h"

#include <fstream>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// The panel is attached but the store stays closed, since the tests differ in what has to be in
// place before it opens.
class StoreOpeningTest : public StoreTest
{
protected:
    StoreOpeningTest() { store->AttachStoreLists(&panel, {}); }
    RecordingStorePanel panel;
};

TEST_F(StoreOpeningTest, ClosingGivesTheSoundBackUnlessTheStoreOpensAgainWithinItsDelay)
{
    SyncCatalogue({PackRecord(1, "First", "")});
    // The current sound is set before the opening, because that is the one the store has to give
    // back when it closes.
    manager.SetCurrent({}, "/presets/before");
    store->SetStoreOpen(true);
    EXPECT_EQ(panel.initializing.back(), 0) << "the catalogue holds a pack";
    store->mSearchText = "abc";

    // Closing only starts a timer. The store counts as closed, and the sound returns, when that
    // timer fires; opening again before then stops it.
    store->SetStoreOpen(false);
    store->SetStoreOpen(true);
    EXPECT_FALSE(FireTimer(SoundStoreController::kClosingTimer)) << "a reopening cancels the pending close";
    EXPECT_TRUE(store->IsStoreOpen());

    store->SetStoreOpen(false);
    EXPECT_TRUE(FireTimer(SoundStoreController::kClosingTimer));
    EXPECT_FALSE(store->IsStoreOpen());
    EXPECT_EQ(manager.loadedPaths, std::vector<std::string>{"/presets/before"});
    EXPECT_TRUE(store->mSearchText.empty());
    EXPECT_EQ(panel.searchCleared, 1);
    EXPECT_EQ(Sql("SELECT is_new FROM Purchasable_Packs"), "0") << "every pack counts as seen";
}

TEST_F(StoreOpeningTest, SteppingThroughThePackPresetsLoadsOnlyThePresetRestedOn)
{
    store->SetStoreOpen(true);
    for (const char* name : {"a", "b", "c"})
    {
        panel.rows.push_back({name, "P", "", "", "", folder.File(name)});
        std::ofstream(folder.File(name)) << name;
    }
    store->SelectPreviousPreset(false);
    EXPECT_EQ(panel.current, -1) << "no row: stepping back does nothing";
    // Four steps over three rows: the row goes from -1 to 0, 1 and 2, and the fourth step does
    // nothing. The comments list therefore holds three entries and not four.
    store->SelectNextPreset(false);
    store->SelectNextPreset(false);
    store->SelectNextPreset(false);
    store->SelectNextPreset(false);
    EXPECT_EQ(panel.current, 2) << "no wrap at the last row";
    EXPECT_EQ(panel.comments, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(manager.loadedPaths.empty()) << "nothing loads while stepping";
    // Each step puts the load off to this timer, so one tick loads "c" alone and "a" and "b" are
    // never loaded.
    EXPECT_TRUE(FireTimer(SoundStoreController::kPresetLoadTimer));
    EXPECT_EQ(manager.loadedPaths, std::vector<std::string>{folder.File("c")});
}

TEST_F(StoreOpeningTest, TheSearchShowsItsTitleAndTheNoResultsMessage)
{
    SyncCatalogue({PackRecord(1, "First", "")});
    store->SetStoreOpen(true);
    store->mSearchText = "nothing like it";
    // The text is set directly on the member, so the lists take no notice of it until they are
    // updated.
    store->UpdatePackLists(false);
    EXPECT_EQ(panel.title, "SEARCH RESULTS");
    EXPECT_TRUE(panel.noResults);
    store->mSearchText.clear();
    store->UpdatePackLists(false);
    EXPECT_EQ(panel.title, "LATEST BANKS");
    EXPECT_FALSE(panel.noResults);
}

TEST_F(StoreOpeningTest, TheBrowserPanelsHomeListShowsThePacksUntilTheGuiIsReleased)
{
    SyncCatalogue({PackRecord(1, "First", ""), PackRecord(2, "Second", "")});
    std::vector<std::string> names = AllPanelNames();
    // The home list is not among the usual panel names. Without this entry the lookup by name
    // below would throw.
    names.push_back("Home Store Preview Banks List");
    RecordingView view(names);
    store->setBrowserComponent(&view);
    store->AttachStoreLists(&panel, {});
    RecordingPanel& home = *view.panels.at("Home Store Preview Banks List");
    EXPECT_EQ(home.model, &store->GetAllPacksList());

    store->SetStoreOpen(true);
    // The later record comes first, the reverse of the order in which the catalogue was given.
    EXPECT_EQ(home.items, (std::vector<std::string>{"Second", "First"}));
    EXPECT_EQ(manager.preferences, std::vector<std::string>{"Pref_SoundStore_PacksViewedCount kept 0 2"})
        << "the browser panel's manager keeps the count of packs seen";

    // The GUI goes: the next GUI's panel attaches itself and its lists alone are filled.
    store->mPanelGuiLoaded = true;
    store->ReleasePanelGui();
    EXPECT_EQ(store->GetStorePanel(), nullptr);
    EXPECT_FALSE(store->mPanelGuiLoaded);
    EXPECT_TRUE(store->GetAllPacksList().mViews.empty());
    // The view is local to this test and the store belongs to the fixture, which outlives it, so
    // the store has to let go of the view here.
    store->resetBrowserComponent();
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
