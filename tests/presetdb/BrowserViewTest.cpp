/*
 * Drives the controller of ViewedBrowserTest against recording views and checks what passes
 * between them: selections that reach the strip and the list, shortcuts that press buttons and ask
 * for a tab, notices to the hardware, and row keys that move through a playlist or the result
 * list. The tests bind just the collaborators they need, and several make the same call without
 * one first, to show that nothing happens. Views and toolbars are bound by raw pointer, so calls
 * that use them must come while they live.
 */
#include "BrowserViewDoubles.h"

#include <stdexcept>

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::Test;

namespace
{
using BrowserView = ViewedBrowserTest;

// Compares addresses: true when the view's panel of that name is among the controller's mViews.
// at() throws for a name the view lacks, so a misspelt name fails the test and is not taken for an
// unregistered panel.
bool Registered(const SmartFilledController& controller, const std::string& name, RecordingView& view)
{
    const IFilterPanel* panel = view.panels.at(name).get();
    return std::find(controller.mViews.begin(), controller.mViews.end(), panel) != controller.mViews.end();
}
} // namespace

TEST_F(BrowserView, MissingViewOrToolbarIsRefused)
{
    struct Case
    {
        std::function<void()> call;
        const char* message;
    };
    const Case cases[] = {
        {[this] { browser->setBrowserComponent(nullptr); }, "Failed to load preset browser"},
        {[this] { browser->setToolbarComponent(nullptr); }, "Failed to load toolbar browser"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        try
        {
            c.call();
            // Reached only when the call returned normally; without it a missing exception would
            // pass unnoticed.
            ADD_FAILURE() << "no exception";
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
    // A refused null leaves both pointers as they were, here still unset.
    EXPECT_EQ(browser->GetBrowserView(), nullptr);
    EXPECT_EQ(browser->GetToolbar(), nullptr);
}

TEST_F(BrowserView, ActiveFiltersFollowTheSelectionsAndRemoveThem)
{
    ShowView();
    EXPECT_EQ(view.strip.list, &browser->GetActiveFilters());
    // A lower bound, since showing the browser may fill the strip more than once.
    EXPECT_GE(view.strip.fills, 1);
    EXPECT_TRUE(view.strip.items.empty());

    Filters().mTypes.SelectItem("Bass", false, true, true);
    Filters().mPacks.SelectItem("Other", false, true, true);
    // Banks before types, whatever the order of the clicks.
    EXPECT_EQ(view.strip.items, (std::vector<std::string>{"Other", "Bass"}));
    // Categories narrow each other: Alpha and Delta are Bass, Delta and Epsilon are in Other, so
    // Delta alone meets both.
    EXPECT_EQ(ListedNames(), std::vector<std::string>{"Delta"});
    const std::vector<ActiveFilterEntry>& entries = browser->GetActiveFilters().GetEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].category, SearchFilters::Packs);
    EXPECT_EQ(entries[1].category, SearchFilters::Types);

    browser->GetActiveFilters().RemoveFilter(5, true);   // out of range: nothing
    // Index 1 is Bass, because the bank comes first in the strip. With true the type's selection
    // is cleared and the list is read again, which brings Epsilon back.
    browser->GetActiveFilters().RemoveFilter(1, true);
    EXPECT_TRUE(Filters().mTypes.mSelection.empty());
    EXPECT_EQ(view.strip.items, std::vector<std::string>{"Other"});
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Delta", "Epsilon"}));

    // A keyboard selection shows in the strip before any query runs.
    SmartFilledController& types = Filters().mTypes;
    // The focus has to be set first, since SelectFocusedItem takes its item from there.
    types.SetFocusedIndex(types.IndexOfItem("Pad"), 0.0f);
    types.SelectFocusedItem();
    EXPECT_EQ(view.strip.items, (std::vector<std::string>{"Other", "Pad"}));
    // The one Pad preset, Gamma, is in Mine, so a query for Other and Pad would have emptied the
    // list. The two rows still there prove that none ran.
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Delta", "Epsilon"}));
    // Takes Pad out again, so that Other is the single entry, at index 0, for the next step.
    types.ClearSelection(true);

    // Without running the action only the entry goes; the bank filter stays in force.
    browser->GetActiveFilters().RemoveFilter(0, false);
    EXPECT_TRUE(view.strip.items.empty());
    EXPECT_EQ(Filters().mPacks.mSelection, std::set<std::string>{"Other"});
}

TEST_F(BrowserView, AViewThatGoesAwayIsNoLongerTouched)
{
    ShowView();
    browser->resetBrowserComponent();
    EXPECT_EQ(browser->GetBrowserView(), nullptr);
    EXPECT_FALSE(browser->HasBrowserView());
    // Its panels stay registered; the strip is no longer filled.
    EXPECT_TRUE(Registered(Filters().mTypes, "List Types Filter", view));
    // Taken after the view was reset, so that fills made while it was bound don't count.
    const int fills = view.strip.fills;
    Filters().mTypes.SelectItem("Bass", false, true, true);
    EXPECT_EQ(view.strip.fills, fills);
    // The selection still reaches the entries; what stops is passing them on to the strip.
    EXPECT_EQ(browser->GetActiveFilters().GetEntries().size(), 1u);

    // Hiding forgets the panels too.
    browser->setBrowserComponent(&view);
    // Hiding drops the view pointer as well, so the view has to be bound again before the browser
    // can use it.
    browser->SetBrowserVisible(false);
    EXPECT_EQ(browser->GetBrowserView(), nullptr);
    EXPECT_FALSE(Registered(Filters().mTypes, "List Types Filter", view));
    EXPECT_EQ(Filters().mPacks.mHomeView, nullptr);
    EXPECT_TRUE(Filters().mCharacteristics.mViews.empty());
}

TEST_F(BrowserView, LikedShortcutOpensTheBrowserOnTheLikedPresets)
{
    RecordingToolbar toolbar;
    browser->setToolbarComponent(&toolbar);
    ShowView();
    browser->ShowLikedPresets();
    EXPECT_EQ(toolbar.browserButton.presses, 1);
    EXPECT_EQ(view.tabs.button.presses, 1);
    EXPECT_EQ(view.tabs.requested, "Liked");
    EXPECT_EQ(view.tabs.posts, 1);
    // The double starts at 0, so -1 can only come from the call.
    EXPECT_EQ(view.tabs.highlighted, -1);
    EXPECT_EQ(Filters().mState.libraryFilter, Library::Liked);
    // Beta is the one preset the fixture marks as liked.
    EXPECT_EQ(ListedNames(), std::vector<std::string>{"Beta"});

    // Buttons already on are not pressed again; a tab bar without selector is not asked.
    view.tabs.selector = false;
    browser->ShowLikedPresets();
    EXPECT_EQ(toolbar.browserButton.presses, 1);
    EXPECT_EQ(view.tabs.button.presses, 1);
    EXPECT_EQ(view.tabs.posts, 1);

    browser->ClickComponent(nullptr);   // nothing to press
}

TEST_F(BrowserView, SaveShortcutAndNotificationNeedTheirView)
{
    browser->SaveFromShortcut(true);   // no toolbar: nothing
    browser->NotifyBrowserView();      // no view: nothing
    RecordingToolbar toolbar;
    browser->setToolbarComponent(&toolbar);
    browser->SaveFromShortcut(true);
    browser->SaveFromShortcut(false);
    EXPECT_EQ(toolbar.saves, (std::vector<std::pair<bool, int32_t>>{{true, 0}, {false, 0}}));
    // Bound but not shown: a bound view is enough for the notification.
    browser->setBrowserComponent(&view);
    browser->NotifyBrowserView();
    EXPECT_EQ(view.notifications, 1);
}

TEST_F(BrowserView, HardwareHearsWhenTheFilterListsChanged)
{
    ShowView();
    browser->UpdateSmartFilledMatchingNames();   // no hardware controller: nobody to tell
    hardwareManager.withHardware = true;
    browser->UpdateSmartFilledMatchingNames();
    // One, not two: the change made while no hardware was there is not made up for later.
    EXPECT_EQ(hardwareManager.hardware.filterListChanges, 1);
    for (SmartFilledController* controller :
         std::initializer_list<SmartFilledController*>{&Filters().mCharacteristics, &Filters().mVariations, &Filters().mArtists,
                                                       &Filters().mTypes, &Filters().mPacks, &Filters().mDesigners})
        controller->mFilterVisible = false;
    browser->UpdateSmartFilledMatchingNames();   // no panel needed matching names: no query, no notice
    EXPECT_EQ(hardwareManager.hardware.filterListChanges, 1);
}

// A row key moves the cursor over song headers to the nearest preset in its direction and selects
// that. When no preset lies that way the cursor may still come to rest on a header, but nothing is
// selected.
TEST_F(BrowserView, RowKeysWalkThePlaylistInPlaylistMode)
{
    class SelectingPlaylists : public FakePlaylists
    {
    public:
        using FakePlaylists::FakePlaylists;
        // Keeps the cursor as it stands at the call, which shows that the cursor was moved before
        // the selection.
        void SelectCurrentEntry() override { selected.push_back(cursor); }
        std::vector<int32_t> selected;
    };
    struct Case
    {
        std::vector<std::string> entries;
        int32_t cursor;
        bool next;
        int32_t cursorAfter;
        std::vector<int32_t> selected;
    };
    // The headers are at 0 and 3 and the presets at 1, 2 and 4, so a step on from 2 passes 3 and
    // lands on 4.
    const std::vector<std::string> gig = {"#Intro", "Alpha", "Beta", "#Outro", "Gamma"};
    // In the last case two headers follow the only preset: the cursor runs on to the end, index 2,
    // and the selection stays empty.
    const Case cases[] = {
        {gig, -1, true, 1, {1}},            // over the first song header
        {gig, 2, true, 4, {4}},
        {gig, 4, true, 4, {}},              // the last entry: no wrap
        {gig, 4, false, 2, {2}},
        {gig, 1, false, 0, {}},             // only a header before: the cursor stays on it
        {gig, 0, false, 0, {}},
        {{"Alpha", "#Next", "#Last"}, 0, true, 2, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.cursor) + (c.next ? " next" : " previous"));
        auto owned = std::make_unique<SelectingPlaylists>(c.entries);
        // Taken before ownership passes to the controller. Moving a unique_ptr leaves the object
        // in place, so the reference stays good afterwards.
        SelectingPlaylists& playlists = *owned;
        playlists.cursor = c.cursor;
        browser->SetPlaylistController(std::move(owned));
        // Both keys return -1 in playlist mode, where no row of the result list is chosen; outside
        // it the row index comes back, as in the last step.
        EXPECT_EQ(c.next ? browser->SelectNextRow(true) : browser->SelectPreviousRow(true), -1);
        EXPECT_EQ(playlists.cursor, c.cursorAfter);
        EXPECT_EQ(playlists.selected, c.selected);
        EXPECT_EQ(browser->GetModel().mCurrentPreset.mName, "");   // the result list is left alone
    }

    auto idle = std::make_unique<SelectingPlaylists>(gig);
    idle->mode = false;
    browser->SetPlaylistController(std::move(idle));
    EXPECT_EQ(browser->SelectNextRow(false), 0);   // outside playlist mode: the result list
    // Nothing was selected before, so the first step lands on row 0, which is Alpha in a list
    // sorted by name.
    EXPECT_EQ(browser->GetModel().mCurrentPreset.mName, ListedNames().front());
}

TEST_F(BrowserView, SelectionAndFavouriteMarksAreTheViewsOwn)
{
    class ListedView : public RecordingView
    {
    public:
        using RecordingView::RecordingView;
        class List : public IBrowserResultList
        {
        public:
            void SelectRows(const std::vector<int32_t>& rows, bool) override { selected = rows; }
            void ShowPendingRow(int32_t, float) override {}
            void RefreshHeader(size_t, size_t) override {}
            void ScrollToFirstRow() override {}
            // Two rows or more make a multiple selection, so the cases {}, {3} and {0, 2} give
            // true, true and false for HasSingleSelection.
            bool HasMultipleSelection() const override { return selected.size() >= 2; }
            void RefreshMultipleSelection() override {}
            void RepaintFavoriteMark(int32_t row) override { repainted.push_back(row); }
            std::vector<int32_t> selected;
            std::vector<int32_t> repainted;
        };
        IBrowserResultList* GetResultList() override { return withList ? &list : nullptr; }
        List list;
        bool withList = true;
    };
    EXPECT_TRUE(browser->HasSingleSelection());   // no view
    ListedView listed(AllPanelNames());
    browser->setBrowserComponent(&listed);
    const std::vector<int32_t> selections[] = {{}, {3}, {0, 2}};
    for (const auto& rows : selections)
    {
        // Set in the double behind the controller's back, so the right answer can only come from
        // asking the list.
        listed.list.selected = rows;
        EXPECT_EQ(browser->HasSingleSelection(), rows.size() <= 1) << rows.size() << " rows";
    }

    // Liking a listed preset repaints its mark on the row that shows it.
    const std::string betaKey = Sql("SELECT key_id FROM Preset_Id WHERE name = 'Beta'");
    const auto listedNames = ListedNames();
    // The distance from begin is the row index: Beta comes second by name, so the row is 1.
    const auto betaRow = static_cast<int32_t>(std::find(listedNames.begin(), listedNames.end(), "Beta") - listedNames.begin());
    ASSERT_TRUE(browser->SetFavorite(betaKey, false, false, -1, false));
    EXPECT_EQ(listed.list.repainted, std::vector<int32_t>{betaRow});

    // The view stays bound but has no list to ask, and the answer is the same as with no view.
    listed.withList = false;
    EXPECT_TRUE(browser->HasSingleSelection());
    // listed is a local and ends before the fixture's controller, so it is unbound here; the
    // controller would otherwise hold a pointer to a destroyed view.
    browser->resetBrowserComponent();
}
