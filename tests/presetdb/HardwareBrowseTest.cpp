// A hardware controller walking the browse tree over a real preset database: turn, push, back and
// exit sequences and where they leave the tree, the filters and the preset list.

#include "BrowserViewDoubles.h"

#include "tests/common/LogCapture.h"

#include <functional>
#include <map>
#include <set>

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::Test;

namespace
{

// A browser view that records its signals and refreshes, with a result list and its header.
class SignalView : public RecordingView
{
public:
    using RecordingView::RecordingView;

    // Remembers what the browser asks of the result list. A new row selection replaces the old
    // one, while pending rows pile up in order, so tests look at the last entry for the current
    // state.
    class List : public IBrowserResultList
    {
    public:
        void SelectRows(const std::vector<int32_t>& rows, bool) override { selected = rows; }
        void ShowPendingRow(int32_t row, float remainder) override { pending.emplace_back(row, remainder); }
        void RefreshHeader(size_t selectedCount, size_t rowCount) override { header = {selectedCount, rowCount}; }
        void ScrollToFirstRow() override { ++scrolls; }
        // Derived from the recorded rows, so two or more rows passed to SelectRows are enough to
        // make the browser see a multiple selection.
        bool HasMultipleSelection() const override { return selected.size() >= 2; }
        void RefreshMultipleSelection() override { ++multipleRefreshes; }

        std::vector<int32_t> selected;
        std::vector<std::pair<int32_t, float>> pending;
        std::pair<size_t, size_t> header{0, 0};
        int scrolls = 0;
        int multipleRefreshes = 0;
    };

    // A header whose columns and toggles the test declares itself. Access goes through at(), so a
    // call for a column or toggle that was not declared throws instead of quietly creating one.
    class Header : public IResultListHeader
    {
    public:
        struct Column
        {
            // -1 means the browser never chose an index, which lets tests tell an untouched column
            // from one set to its first choice, 0.
            int32_t selected = -1;
            std::vector<std::string> choices;
            std::string text;
        };
        int32_t GetColumnCount() const override { return static_cast<int32_t>(columns.size()); }
        std::vector<std::string> GetColumnChoices(int32_t column) const override { return columns.at(column).choices; }
        void SetColumnSelectedIndex(int32_t column, int32_t index) override { columns.at(column).selected = index; }
        void SetColumnText(int32_t column, const std::string& text) override { columns.at(column).text = text; }
        bool HasToggle(Toggle toggle) const override { return toggles.count(toggle) != 0; }
        void SetToggleState(Toggle toggle, bool on) override { toggles.at(toggle) = on; }
        void NotifyToggleListeners(Toggle toggle, bool on) override { heard.emplace_back(toggle, on); }

        std::vector<Column> columns;
        std::map<Toggle, bool> toggles;
        // Kept apart from toggles because setting a state and telling the listeners are separate
        // calls. The order of the notifications is part of what tests compare.
        std::vector<std::pair<Toggle, bool>> heard;
    };

    IBrowserResultList* GetResultList() override { return &list; }
    IResultListHeader* GetResultListHeader() override { return withHeader ? &header : nullptr; }
    // All signal overloads write to one list, with a value appended as "name=value", so a single
    // comparison covers names, values and order. Page switches and resets below add plain words to
    // the same list.
    void EmitSignal(const std::string& name) override { signals.push_back(name); }
    void EmitSignal(const std::string& name, const std::string& value) override { signals.push_back(name + "=" + value); }
    void EmitSignal(const std::string& name, int32_t value) override
    {
        signals.push_back(name + "=" + std::to_string(value));
    }
    bool IsLibraryPageShowing() const override { return libraryPage; }
    bool IsExploreShowing() const override { return explore; }
    void SwitchToExplore() override { signals.push_back("explore switch"); }
    void RefreshBrowseState() override { ++browseStateRefreshes; }
    void ResetFilterPanels() override { ++panelResets; }
    void SetSearchBarText(const std::string& text) override { searchBar = text; }
    void ResetResultHeader() override { signals.push_back("header reset"); }
    void EmitFiltersReset() override { signals.push_back("filters reset"); }

    List list;
    Header header;
    bool withHeader = true;
    std::vector<std::string> signals;
    bool libraryPage = false;
    bool explore = false;
    int browseStateRefreshes = 0;
    int panelResets = 0;
    // Starts with a text no reset would write, so that clearing the search bar to "" shows up as a
    // change.
    std::string searchBar = "unchanged";
};

// The five presets of the viewed browser, the two basses with subtypes ("Deep" Alpha, "Wobble"
// Delta), and a view showing every filter panel.
class HardwareBrowse : public ViewedBrowserTest
{
protected:
    HardwareBrowse()
    {
        // The type key is looked up by name, so the fixture does not depend on row numbers. The
        // inserts must come first: the updates take their keys from the new subtype rows, and a
        // missing row would store a null subtype.
        Sql("INSERT INTO Subtypes_V2 (name, type_key) SELECT 'Deep', key_id FROM Types_V2 WHERE name = 'Bass';"
            "INSERT INTO Subtypes_V2 (name, type_key) SELECT 'Wobble', key_id FROM Types_V2 WHERE name = 'Bass';"
            "UPDATE Preset_Id SET subtype_v2 = (SELECT key_id FROM Subtypes_V2 WHERE name = 'Deep') WHERE name = 'Alpha';"
            "UPDATE Preset_Id SET subtype_v2 = (SELECT key_id FROM Subtypes_V2 WHERE name = 'Wobble') "
            "WHERE name = 'Delta';");
        browser->setBrowserComponent(&signalView);
        browser->SetBrowserVisible(true);
    }
    // The browser holds a pointer to signalView, which as a member of this class is destroyed
    // before the base class's members. Dropping the controller first keeps the view alive while
    // the controller goes away.
    ~HardwareBrowse() override { controller.reset(); }

public:

    // "start", "turn" (by arg), "push", "back", "exit".
    void Run(const std::string& op, int32_t arg = 0)
    {
        // Turns made here have no fractional part, so tests of encoder fractions call
        // HardwareBrowseTurn themselves. The failure for an unknown name leaves this function but
        // not the calling test.
        if (op == "start")
            browser->HardwareBrowseStart();
        else if (op == "turn")
            browser->HardwareBrowseTurn(arg, 0.0f, true);
        else if (op == "push")
            browser->HardwareBrowsePush(true);
        else if (op == "back")
            browser->HardwareBrowseBack();
        else if (op == "exit")
            browser->HardwareBrowseExit(true);
        else
            FAIL() << op;
    }
    // Context and item text of the browse position, "-" when nothing is browsed.
    std::string Position()
    {
        // The node is checked before its texts are asked for, so "-" means the walk has no place
        // in the tree. A leaf still has a place but no item, and reads like "Deep/".
        if (browser->GetCurrentBrowseNode() == nullptr)
            return "-";
        const BrowseDisplayTexts texts = browser->GetBrowseDisplayTexts();
        return texts.contextText + "/" + texts.itemText;
    }

    std::string Listed() const
    {
        std::string names;
        for (const std::string& name : ListedNames())
            names += (names.empty() ? "" : ",") + name;
        return names;
    }

    SignalView signalView{AllPanelNames()};
};

// One action and the full state expected after it. For example {"push", 0, "Bass/Deep", "Bass",
// "Alpha,Delta"} enters Bass, shows Deep as its first subtype, and leaves the two basses listed.
struct Step
{
    const char* op;
    int32_t arg;
    const char* position;   // context/item, "-" for no browse node
    const char* types;      // the types selection
    const char* listed;     // names of the preset list
};

// The list and the types selection come in as functions because they have to be read again after
// each step. Steps continue one walk, so a failed step often makes the following ones fail too;
// the trace gives the index of the first.
void RunSteps(HardwareBrowse& test, const std::vector<Step>& steps, const std::function<std::string()>& listed,
              const std::function<std::string()>& types)
{
    for (size_t i = 0; i < steps.size(); ++i)
    {
        const Step& step = steps[i];
        SCOPED_TRACE("step " + std::to_string(i) + ": " + step.op + " " + std::to_string(step.arg));
        test.Run(step.op, step.arg);
        EXPECT_EQ(test.Position(), step.position);
        EXPECT_EQ(types(), step.types);
        EXPECT_EQ(listed(), step.listed);
    }
}

} // namespace

// Without a hardware manager the walk starts at the root and goes back there.
TEST_F(HardwareBrowse, TurnPushBackSequencesMoveThroughTheTree)
{
    // Names of the whole catalogue in list order. Seeing it in a step means no filter narrows the
    // list, even when an item is highlighted.
    const char* all = "Alpha,Beta,Delta,Epsilon,Gamma";
    // Each expectation depends on where the previous step left the walk, so a step added in the
    // middle shifts the ones after it. Turning onto an item only highlights it; the list changes
    // when a push or a back enters a node.
    const std::vector<Step> steps = {
        {"start", 0, "Root/Types", "", all},
        {"push", 0, "Types/Bass", "", all},
        {"turn", 1, "Types/Lead", "", all},
        {"turn", 1, "Types/Pad", "", all},
        {"turn", 1, "Types/Pad", "", all},    // past the end: stays
        {"turn", -3, "Types/Lead", "", all},  // clamped turns move one item
        {"turn", -1, "Types/Bass", "", all},
        // Entering a type selects it and shows its subtypes.
        {"push", 0, "Bass/Deep", "Bass", "Alpha,Delta"},
        {"turn", 1, "Bass/Wobble", "Bass", "Alpha,Delta"},
        // Entering a subtype makes it the only selection: the types are cleared first.
        {"push", 0, "Wobble/", "", "Delta"},
        // Back re-enters the type's list with the type selected again.
        {"back", 0, "Bass/Deep", "Bass", "Alpha,Delta"},
        // Back past the start of the subtypes goes to the types, past the types leaves the tree.
        {"turn", -1, "Types/Bass", "", all},
        {"turn", -1, "-", "", all},
        {"turn", 1, "Types/Bass", "", all},   // a turn starts again in the types
        {"back", 0, "Root/Types", "", all},
        {"back", 0, "Root/Types", "", all},   // back at the root stays there
        {"turn", 1, "Root/My Favorites", "", all},
        {"turn", 9, "Root/Artists", "", all},
        {"turn", -9, "Root/Types", "", all},
        {"turn", -1, "Root/Types", "", all},
        {"turn", 1, "Root/My Favorites", "", all},
        {"push", 0, "My Favorites/Liked Sounds", "", all},
        {"push", 0, "Liked Sounds/", "", "Beta"},
        {"back", 0, "My Favorites/Liked Sounds", "", all},
        {"exit", 0, "-", "", all},
    };
    RunSteps(*this, steps, [this] { return Listed(); }, [this] { return Joined(Filters().mTypes.mSelection); });
    // The last step was an exit, so besides the missing node the browser must also report that
    // browsing is over.
    EXPECT_FALSE(browser->IsBrowsing());
}

// What the connected controller can do changes the walk at the ends of a list and at a leaf.
TEST_F(HardwareBrowse, CapabilitiesChangeTheWalkAtLeavesAndListStarts)
{
    struct Case
    {
        const char* name;
        HardwareBrowseOptions options;
        // Operations for Run with their arguments. Every script begins with "start", so it does
        // not depend on where the previous case stopped.
        std::vector<std::pair<const char*, int32_t>> script;
        const char* position;
        const char* listed;
        const char* loaded;   // the preset last handed to the preset manager, "" for none
        // Checked apart from the position: entering a subtype with SelectTypeOnEnter ends browsing
        // although the walk still stands on "Bass/Deep".
        bool browsing;
    };
    // Each options object turns on one capability and leaves the others at their defaults, so a
    // changed outcome can be traced to that capability.
    HardwareBrowseOptions leafSteps;
    leafSteps.StepPresetsAtLeaf = true;
    HardwareBrowseOptions exitSubtypes;
    exitSubtypes.ExitSubtypesOnBack = true;
    HardwareBrowseOptions staySubtypes;
    staySubtypes.StayInSubtypesAtStart = true;
    HardwareBrowseOptions selectType;
    selectType.SelectTypeOnEnter = true;
    HardwareBrowseOptions loadFirst;
    loadFirst.LoadFirstPresetAfterEnter = true;
    // The scripts count positions from Types at 0, so {"turn", 3} from the root's start lands on
    // Sound Banks. The next push enters it at "Mine", and one more push makes Mine the leaf.
    const char* all = "Alpha,Beta,Delta,Epsilon,Gamma";
    // The root holds Types, My Favorites, Characteristics, Sound Banks, Artists.
    const Case cases[] = {
        {"a leaf steps through the presets and a push loads", leafSteps,
         {{"start", 0}, {"turn", 3}, {"push", 0}, {"push", 0}, {"turn", 1}, {"push", 0}}, "Mine/Beta",
         "Alpha,Beta,Gamma", "Beta", true},
        // From the current preset (Beta, loaded above) two back wraps to the end of the list.
        {"a leaf steps back over the list's start", leafSteps,
         {{"start", 0}, {"turn", 3}, {"push", 0}, {"push", 0}, {"turn", -2}}, "Mine/Gamma", "Alpha,Beta,Gamma", "", true},
        {"without leaf steps a turn at a leaf goes back", HardwareBrowseOptions{},
         {{"start", 0}, {"turn", 3}, {"push", 0}, {"push", 0}, {"turn", 1}}, "Sound Banks/Mine", all, "", true},
        {"with leaf steps the start of the types holds", leafSteps,
         {{"start", 0}, {"push", 0}, {"turn", -1}}, "Types/Bass", all, "", true},
        {"back past the subtypes' start asks to go back", exitSubtypes,
         {{"start", 0}, {"push", 0}, {"push", 0}, {"turn", -1}}, "Bass/Back", "Alpha,Delta", "", true},
        {"a push on the back item goes back", exitSubtypes,
         {{"start", 0}, {"push", 0}, {"push", 0}, {"turn", -1}, {"push", 0}}, "Types/Bass", all, "", true},
        {"the subtypes' start holds", staySubtypes,
         {{"start", 0}, {"push", 0}, {"push", 0}, {"turn", -1}}, "Bass/Deep", "Alpha,Delta", "", true},
        {"entering a subtype selects its type and ends browsing", selectType,
         {{"start", 0}, {"push", 0}, {"push", 0}, {"push", 0}}, "Bass/Deep", "Alpha", "", false},
        {"a push onto a category loads nothing", loadFirst, {{"start", 0}, {"turn", 3}, {"push", 0}},
         "Sound Banks/Mine", all, "", true},
        {"a push into a category loads its first preset", loadFirst,
         {{"start", 0}, {"turn", 3}, {"push", 0}, {"turn", 1}, {"push", 0}}, "Other/", "Delta,Epsilon", "Delta", true},
    };
    // The cases share one browser and its current preset, so their order counts. The second case
    // starts at Beta, row 1 of Alpha, Beta, Gamma: 1 - 2 is -1, which wraps to row 2, Gamma.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The whole options object is replaced, so no capability of the previous case stays on.
        browser->GetHardwareOptions() = c.options;
        // Loaded paths pile up over all cases, so each case compares with the count taken before
        // its script.
        const size_t loads = hardwareManager.loadedPaths.size();
        for (const auto& [op, arg] : c.script)
            Run(op, arg);
        EXPECT_EQ(Position(), c.position);
        EXPECT_EQ(Listed(), c.listed);
        EXPECT_EQ(browser->IsBrowsing(), c.browsing);
        if (*c.loaded != '\0')
        {
            // A second load would fail here even if it were of the right preset. The assertion
            // also keeps back() from being called on an empty list.
            ASSERT_EQ(hardwareManager.loadedPaths.size(), loads + 1);
            EXPECT_EQ(hardwareManager.loadedPaths.back(), paths[c.loaded]);
        }
        else
        {
            EXPECT_EQ(hardwareManager.loadedPaths.size(), loads);
        }
        // Leaves the tree and undoes the filters the walk set, so that the next case begins with
        // the full list again.
        Run("exit");
    }
    // The type entered was selected without running the query.
    browser->GetHardwareOptions() = selectType;
    for (const char* op : {"start", "push", "push", "push"})
        Run(op);
    // In the plain walk, entering a subtype empties the types selection. With SelectTypeOnEnter
    // both stay selected, which the case table cannot show because it checks only the list.
    EXPECT_EQ(Joined(Filters().mTypes.mSelection), "Bass");
    EXPECT_EQ(Joined(Filters().mSubtypes.mSelection), "Deep");
}

TEST_F(HardwareBrowse, TheHardwareManagerHearsTheWalkAndExitRestoresTheBrowser)
{
    hardwareManager.withHardware = true;
    RecordingHardware& hardware = hardwareManager.hardware;

    // With a hardware manager the walk starts inside the first category, except on the third
    // generation of keyboards, which show the categories themselves.
    hardware.tastra3 = true;
    Run("start");
    EXPECT_EQ(Position(), "Root/Types");
    hardware.tastra3 = false;
    // Starting again without an exit is allowed and places the walk afresh, here one level deeper
    // than before.
    Run("start");
    EXPECT_EQ(Position(), "Types/Bass");
    ASSERT_FALSE(hardware.browseTexts.empty());
    EXPECT_EQ(hardware.browseTexts.back().contextText, "Types");
    EXPECT_EQ(hardware.browseTexts.back().itemText, "Bass");
    // The last browse state is 0 while the walk is on; the exit further down sends 1.
    EXPECT_EQ(hardwareManager.browseStates.back(), 0.0f);
    EXPECT_TRUE(browser->IsBrowsing());

    // Reaching a leaf ends the hardware's filter browsing.
    Run("push");
    // The first push enters Bass and the second its subtype Deep, which is a leaf. The single
    // false recorded below shows that the first push did not end the hardware's filter browsing.
    Run("push");
    EXPECT_EQ(Position(), "Deep/");
    EXPECT_EQ(hardware.filterBrowsing, std::vector<bool>{false});

    // Back on the types with a type highlighted, exit forgets the walk: no node, no highlight in
    // the panels, the result list's first preset again, the view back on its explore page.
    Run("back");
    Run("back");
    // The two backs lead from Deep to the subtypes of Bass and then to the types, where one turn
    // moves from Bass at 0 to Lead at 1. That is the highlighted position checked next.
    Run("turn", 1);
    ASSERT_EQ(Position(), "Types/Lead");
    EXPECT_EQ(signalView.panels["List Types Filter"]->highlighted, 1);
    const int refreshes = signalView.browseStateRefreshes;
    // The count of refreshes is taken just before, because the walk itself may have refreshed the
    // view.
    const PresetDataId shown = browser->HardwareBrowseExit(true);
    EXPECT_EQ(Position(), "-");
    EXPECT_FALSE(browser->IsBrowsing());
    EXPECT_EQ(browser->GetStepRemainder(), 0.0f);
    EXPECT_EQ(Filters().mTypes.mFocusedIndex, -1);
    EXPECT_EQ(signalView.panels["List Types Filter"]->highlighted, -1);
    EXPECT_EQ(shown.mName, "Alpha");
    EXPECT_EQ(hardware.shownPresets.back(), "Alpha");
    EXPECT_EQ(hardwareManager.browseStates.back(), 1.0f);
    EXPECT_EQ(signalView.browseStateRefreshes, refreshes + 1);
    EXPECT_EQ(signalView.signals.back(), "explore switch");

    // A view already on its explore page stays there; without showInView the view is left alone.
    signalView.signals.clear();
    signalView.explore = true;
    browser->HardwareBrowseExit(true);
    browser->HardwareBrowseExit(false);
    // Counted from before the first exit: that one and the exit with true add one refresh each,
    // and the exit with false adds none.
    EXPECT_EQ(signalView.browseStateRefreshes, refreshes + 2);
    EXPECT_TRUE(signalView.signals.empty());

    // The liked sounds switch the hardware's liked indication on; the library filter's way back
    // to all presets switches it off.
    browser->SetLibraryFilter(Library::Liked, true);
    EXPECT_EQ(Listed(), "Beta");
    browser->SetLibraryFilter(Library::All, false);
    // Compares the full history, so it also proves that the walks and exits earlier in this test
    // left the liked indication alone.
    EXPECT_EQ(hardware.likedModes, (std::vector<bool>{true, false}));
}

TEST_F(HardwareBrowse, PreviousAndNextWhileBrowsingMoveToTheNeighbouringItem)
{
    for (const char* op : {"start", "push", "push", "push"})
        Run(op);
    ASSERT_EQ(Position(), "Deep/");
    // On a leaf, next moves to the leaf beside it and filters by that one: from Deep to Wobble,
    // which lists Delta in place of Alpha. No preset is loaded on the way.
    browser->SelectNextPreset(false);
    EXPECT_EQ(Position(), "Wobble/");
    EXPECT_EQ(Listed(), "Delta");
    browser->SelectPreviousPreset(false);
    EXPECT_EQ(Position(), "Deep/");
    EXPECT_EQ(Listed(), "Alpha");
    EXPECT_TRUE(hardwareManager.loadedPaths.empty());
    // Forced, the buttons load the neighbouring preset of the list instead.
    browser->SelectNextPreset(true);
    ASSERT_EQ(hardwareManager.loadedPaths.size(), 1u);
    // Deep is selected again and lists Alpha alone, so the neighbouring preset can be no other
    // than Alpha.
    EXPECT_EQ(hardwareManager.loadedPaths.back(), paths["Alpha"]);
}

TEST_F(HardwareBrowse, FilterCategoriesPlaceTheWalkOnTheirNode)
{
    struct Case
    {
        BrowseNodeKind kind;
        const char* position;
    };
    const Case cases[] = {
        {BrowseNodeKind::Types, "Types/Bass"},
        {BrowseNodeKind::SoundBanks, "Sound Banks/Mine"},
        {BrowseNodeKind::Characteristics, "Characteristics/"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // The walk is started anew for each kind, so the later check that browsing is off shows
        // that choosing a category ended it.
        Run("start");
        browser->SetCurrentFilterCategory(c.kind, true);
        EXPECT_EQ(Position(), c.position);
        EXPECT_FALSE(browser->IsBrowsing());
        EXPECT_TRUE(signalView.components[c.kind].on);   // its page button was pressed
    }
    // Moves the walk away from Characteristics first, so that the position after BrowseSoundBanks
    // can only come from that call.
    browser->SetCurrentFilterCategory(BrowseNodeKind::Types, true);
    browser->BrowseSoundBanks();
    EXPECT_EQ(Position(), "Sound Banks/Mine");

    // This product shows no instruments category: logged with the kind's number.
    Corvane::Test::LogCapture log({"controllers"}, "hardware_browse_category");
    // The capture was opened just before, so the two log lines belong to this lookup and not to
    // the successful ones above.
    browser->SetCurrentFilterCategory(BrowseNodeKind::Instruments, true);
    EXPECT_TRUE(log.Contains("[SetCurrentFilterCategory] : Subvisitable not found - 0")) << log.All();
    EXPECT_TRUE(log.Contains("PresetBrowserController:")) << log.All();
}

TEST_F(HardwareBrowse, QuickTypeButtonsSelectOneTypeAndLoadItsFirstPreset)
{
    struct Case
    {
        // The button that was lit before and the one pressed now. Each row's previous is the
        // category of the row above, so the table plays one continuous run of presses and cannot
        // be reordered freely.
        int32_t previous;
        int32_t category;
        const char* types;
        const char* variations;
        // A null pointer skips the check, whereas "" would demand an empty list. The row for 9
        // uses this because it selects a variation instead of a type.
        const char* listed;
        const char* loaded;
    };
    const char* all = "Alpha,Beta,Delta,Epsilon,Gamma";
    const Case cases[] = {
        {0, 5, "Bass", "", "Alpha,Delta", "Alpha"},
        {5, 5, "", "", all, "Alpha"},   // the same button twice clears; the current preset stays
        {5, 6, "Lead", "", "Beta,Epsilon", "Beta"},
        {6, 4, "Pad", "", "Gamma", "Gamma"},
        {4, 9, "", "Multi", nullptr, nullptr},
        {9, 0, "", "", all, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.previous) + " then " + std::to_string(c.category));
        signalView.signals.clear();
        // Text is put back in the search bar for each press, so every round has to clear it anew.
        signalView.searchBar = "bass";
        const size_t loads = hardwareManager.loadedPaths.size();
        EXPECT_TRUE(browser->SelectTypeCategory(c.previous, c.category));
        EXPECT_EQ(Joined(Filters().mTypes.mSelection), c.types);
        EXPECT_EQ(Joined(Filters().mVariations.mSelection), c.variations);
        if (c.listed != nullptr)
            EXPECT_EQ(Listed(), c.listed);
        if (c.loaded != nullptr)
        {
            // Clearing by pressing the same button twice counts as a load as well: Alpha is handed
            // to the preset manager again.
            ASSERT_EQ(hardwareManager.loadedPaths.size(), loads + 1);
            EXPECT_EQ(hardwareManager.loadedPaths.back(), paths[c.loaded]);
        }
        // The hardware is told the button now lit: 5 after {0, 5}, but 0 after {5, 5}, where the
        // press switched the button off.
        EXPECT_EQ(hardwareManager.typeCategories.back(), c.category == c.previous ? 0.0f : float(c.category));
        EXPECT_EQ(signalView.searchBar, "");
        EXPECT_EQ(signalView.signals,
                  (std::vector<std::string>{"header reset", "filters reset", "OpenGuiPageInstrument"}));
    }
    EXPECT_EQ(signalView.strip.items, std::vector<std::string>{});

    // A current playlist is left for the library page.
    auto playlists = std::make_unique<FakePlaylists>(std::vector<std::string>{"#Song", "Alpha"});
    // Taken before the pointer is moved into the browser. The move changes the owner and not the
    // object, so the reference stays good while the browser keeps the playlists.
    FakePlaylists& playlist = *playlists;
    browser->SetPlaylistController(std::move(playlists));
    signalView.signals.clear();
    browser->SelectTypeCategory(0, 6);
    EXPECT_FALSE(playlist.mode);
    EXPECT_EQ(Joined(Filters().mTypes.mSelection), "Lead");
    EXPECT_EQ(signalView.strip.items, std::vector<std::string>{"Lead"});
    // With a playlist open, the library page and the switch to explore come between the resets and
    // the instrument page. Without one, as in the table above, those two are absent.
    EXPECT_EQ(signalView.signals, (std::vector<std::string>{"header reset", "filters reset", "OpenGuiPageLibrary",
                                                            "explore switch", "OpenGuiPageInstrument"}));
}

TEST_F(HardwareBrowse, MidiLinkIndicationsReachTheView)
{
    // Set before the controller's name, so the signal for the link button carries 1. Three calls
    // give four signals, because the link button's goes out between the name and the focus state.
    browser->GetHardwareOptions().ShowLinkButton = true;
    browser->SetMidiControllerName("Pad Controller");
    browser->SetMidiFocusButtonState(2);
    browser->FlashMidiLed();
    EXPECT_EQ(signalView.signals, (std::vector<std::string>{"ChangeMidiController=Pad Controller",
                                                            "ShowLinkMidiControllerBtn=1", "ChangeMidiFocusBtnState=2",
                                                            "FlashMidiLed"}));
    // Without a view the values are still kept.
    browser->resetBrowserComponent();
    browser->SetMidiControllerName("Other");
    browser->SetMidiFocusButtonState(1);
    browser->FlashMidiLed();
    EXPECT_EQ(browser->GetMidiControllerName(), "Other");
    EXPECT_EQ(browser->GetMidiFocusButtonState(), 1);
    // Still the four from before: with the view detached, the later calls changed the stored
    // values without sending anything.
    EXPECT_EQ(signalView.signals.size(), 4u);
}

TEST_F(HardwareBrowse, ClearingTheFiltersKeepsTheBanksPanelUnlessAsked)
{
    // Three filters together leave one preset. Lead gives Beta and Epsilon, and the Mine pack
    // keeps only Beta of these. The selections are made without a query, so one explicit run
    // applies them all.
    Filters().mState.searchText = "e";
    Filters().mTypes.SetSelection({"Lead"}, false);
    Filters().mPacks.SetSelection({"Mine"}, false);
    browser->filterPresetList(true, true);
    ASSERT_EQ(Listed(), "Beta");
    ASSERT_TRUE(browser->SelectPresetInList(paths["Beta"]));
    // Selections the list does not show yet.
    Filters().mSubtypes.SetSelection({"Deep"}, false);
    Filters().mSoundBanks.SetSelection({"Mine"}, false);
    Filters().mCharacteristics.SetSelection({"Warm"}, false);
    Filters().mArtists.SetSelection({"Someone"}, false);
    Filters().mDesigners.SetSelection({"Designer"}, false);
    Filters().mVariations.SetSelection({"Multi"}, false);
    const int resets = signalView.panelResets;

    browser->ClearFilters(false);
    EXPECT_EQ(Filters().mState.searchText, "");
    // The sound banks selection is left out on purpose and checked on its own below, since
    // ClearFilters(false) has to keep it.
    for (SmartFilledController* controller :
         std::vector<SmartFilledController*>{&Filters().mTypes, &Filters().mSubtypes, &Filters().mPacks,
                                             &Filters().mCharacteristics, &Filters().mArtists, &Filters().mDesigners,
                                             &Filters().mVariations})
        EXPECT_TRUE(controller->mSelection.empty());
    EXPECT_EQ(Joined(Filters().mSoundBanks.mSelection), "Mine");
    EXPECT_EQ(Listed(), "Beta");   // the query is the caller's
    EXPECT_EQ(signalView.panelResets, resets + 1);
    // Without a new query the list still holds Beta alone, so its row is 0. After the full clear
    // further down it is row 1 of five.
    EXPECT_EQ(signalView.list.selected, std::vector<int32_t>{0});

    browser->ClearFilters(true);
    EXPECT_TRUE(Filters().mSoundBanks.mSelection.empty());
    EXPECT_EQ(Listed(), "Alpha,Beta,Delta,Epsilon,Gamma");
    // The view selects the current preset's row again.
    EXPECT_EQ(signalView.list.selected, std::vector<int32_t>{1});
}

// Encoder fractions add up: a remainder reaching 0.55 either way is one more item.
TEST_F(HardwareBrowse, EncoderFractionsAddUpToWholeItems)
{
    struct Turn
    {
        int32_t step;
        float delta;
        const char* position;
        float remainder;
    };
    // The rows add up in sequence. 0.3 + 0.3 = 0.6 passes 0.55, so the walk moves one item and 0.6
    // - 1 = -0.4 remains; adding 0.5 gives 0.1. Then 0.1 - 0.7 = -0.6 moves one back and leaves
    // 0.4. A whole step in the last row moves the walk without touching the remainder.
    const Turn turns[] = {
        {0, 0.3f, "Types/Bass", 0.3f}, {0, 0.3f, "Types/Lead", -0.4f}, {0, 0.5f, "Types/Lead", 0.1f},
        {0, -0.7f, "Types/Bass", 0.4f}, {1, 0.0f, "Types/Lead", 0.4f},
    };
    Run("start");
    Run("push");
    for (const Turn& turn : turns)
    {
        SCOPED_TRACE(std::to_string(turn.step) + " + " + std::to_string(turn.delta));
        const BrowseDisplayTexts texts = browser->HardwareBrowseTurn(turn.step, turn.delta, true);
        EXPECT_EQ(texts.contextText + "/" + texts.itemText, turn.position);
        EXPECT_NEAR(browser->GetStepRemainder(), turn.remainder, 1e-6);
    }
    Run("push");   // entering starts the count again
    EXPECT_EQ(browser->GetStepRemainder(), 0.0f);

    // From no remainder, -0.55 is a whole step back.
    for (const char* op : {"exit", "start", "push"})
        Run(op);
    // Moves off the first type, because a step back from Bass would leave the tree instead of
    // showing an item.
    Run("turn", 1);
    EXPECT_EQ(browser->HardwareBrowseTurn(0, -0.55f, true).itemText, "Bass");
    // The step taken back is added again: -0.55 + 1 = 0.45.
    EXPECT_NEAR(browser->GetStepRemainder(), 0.45f, 1e-6);
}

TEST_F(HardwareBrowse, ResultListPreferencesSetTheHeader)
{
    using Toggle = IResultListHeader::Toggle;
    struct Case
    {
        const char* name;
        std::map<std::string, float> preferences;
        size_t columns;
        // Compared only when the header has a third column; for the header of two columns this
        // value is never read.
        int32_t kindSelected;   // of the third column
        // A stored kind outside the choices selects index 0 but leaves the text empty, while
        // nothing stored selects index 0 and writes "Type".
        const char* kindText;
        // The two toggles differ when nothing is stored: Featured is switched on and announced,
        // Favorites is not mentioned at all.
        std::vector<std::pair<Toggle, bool>> heard;
    };
    // The "column2" in the key counts from 0, so it is the third column, the one filled with
    // choices below.
    const std::string kind = "Pref_presetbrowserresultlist_column2_type";
    const std::string favorites = "Pref_presetbrowserresultlist_favorites";
    const std::string featured = "Pref_presetbrowserresultlist_featured";
    const Case cases[] = {
        {"nothing stored: first kind, featured order on", {}, 3, 0, "Type", {{Toggle::Featured, true}}},
        {"stored kind and toggles",
         {{kind, 2.0f}, {favorites, 1.0f}, {featured, 0.0f}},
         3,
         2,
         "Pack",
         {{Toggle::Favorites, true}, {Toggle::Featured, false}}},
        {"a kind past the choices keeps the first", {{kind, 3.0f}, {favorites, 0.0f}}, 3, 0, "",
         {{Toggle::Favorites, false}, {Toggle::Featured, true}}},
        {"a negative kind keeps the first", {{kind, -1.0f}}, 3, 0, "", {{Toggle::Featured, true}}},
        {"a header of two columns keeps its columns", {{kind, 1.0f}}, 2, -1, "", {{Toggle::Featured, true}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        hardwareManager.preferences = c.preferences;
        SignalView::Header& header = signalView.header;
        // A fresh header drops the indexes, texts and notifications of the previous case, which
        // would otherwise pass for results of this one.
        header = SignalView::Header();
        header.columns.resize(c.columns);
        if (c.columns > 2)
            header.columns[2].choices = {"Type", "Designer", "Pack"};
        header.toggles = {{Toggle::Favorites, false}, {Toggle::Featured, false}};
        browser->RestoreResultListPreferences();
        if (c.columns > 2)
        {
            EXPECT_EQ(header.columns[2].selected, c.kindSelected);
            EXPECT_EQ(header.columns[2].text, c.kindText);
        }
        // Restoring may touch column 2 alone; the others must still hold the untouched value -1.
        for (size_t i = 0; i < header.columns.size(); ++i)
            if (i != 2)
                EXPECT_EQ(header.columns[i].selected, -1);
        EXPECT_EQ(header.heard, c.heard);
        for (const auto& [toggle, on] : c.heard)
            EXPECT_EQ(header.toggles.at(toggle), on);
    }
    // A header without toggles, or no header at all, is left alone.
    hardwareManager.preferences = {{favorites, 1.0f}};
    // The new header declares no toggles, although a favorites preference is stored that a header
    // with that toggle would be told about.
    signalView.header = SignalView::Header();
    browser->RestoreResultListPreferences();
    EXPECT_TRUE(signalView.header.heard.empty());
    signalView.withHeader = false;
    // There is nothing to compare here; the call passes if it copes with a null header.
    browser->RestoreResultListPreferences();
}

// Nothing to browse: an empty database, list categories without items, a root without children.
TEST_F(BrowserControllerTest, HardwareBrowsingAnEmptyTreeNeverFails)
{
    // The manager and the view are declared before the browser, which keeps pointers to both, so
    // they outlive it even when an assertion returns early.
    HardwarePresetManager hardwareManager;
    hardwareManager.withHardware = true;
    RecordingView view(AllPanelNames());
    auto browser = std::make_unique<TreeController>(DatabasePath(), &hardwareManager,
                                                    std::vector<std::string>{GetInstrumentName(kOwnInstrumentId, true)});
    browser->Initialize(true, false, false);
    browser->setBrowserComponent(&view);
    browser->SetBrowserVisible(true);
    ASSERT_TRUE(browser->GetFilters().mPresetList.empty());

    // Mixes all seven operations, including backs and turns past the ends. It finishes with
    // "exit", which is why the checks after it expect no node and no browsing.
    const std::vector<std::pair<const char*, int32_t>> script = {
        {"start", 0}, {"turn", 1},  {"push", 0}, {"push", 0}, {"turn", -1}, {"push", 0}, {"back", 0}, {"turn", 5},
        {"push", 0},  {"push", 0},  {"back", 0}, {"back", 0}, {"turn", -1}, {"turn", -1}, {"push", 0}, {"next", 0},
        {"turn", 3},  {"push", 0},  {"prev", 0}, {"exit", 0},
    };
    // Unlike the fixture's Run, this one also knows "next" and "prev", and any other name is taken
    // as an exit. A misspelt operation would therefore not be reported.
    auto run = [&](const char* op, int32_t arg) {
        const std::string name = op;
        if (name == "start")
            browser->HardwareBrowseStart();
        else if (name == "turn")
            browser->HardwareBrowseTurn(arg, 0.0f, true);
        else if (name == "push")
            browser->HardwareBrowsePush(true);
        else if (name == "back")
            browser->HardwareBrowseBack();
        else if (name == "next")
            browser->SelectNextPreset(false);
        else if (name == "prev")
            browser->SelectPreviousPreset(false);
        else
            EXPECT_EQ(browser->HardwareBrowseExit(true).mName, "");
    };
    // Two passes over 32 settings make 64 rounds on the same browser: the first pass uses the tree
    // as built, the second a root without children.
    for (int pass = 0; pass < 2; ++pass)
        for (int options = 0; options < 32; ++options)
        {
            SCOPED_TRACE("pass " + std::to_string(pass) + ", options " + std::to_string(options));
            if (pass == 1)
            {
                // Emptied behind the controller's back: the current node must not point into it.
                browser->SetCurrentBrowseNode(nullptr);
                browser->GetBrowseRoot().mChildren.clear();
            }
            HardwareBrowseOptions& set = browser->GetHardwareOptions();
            // Each of the five capabilities is one bit, so the loop covers all their combinations.
            // With options at 5, for instance, StepPresetsAtLeaf and ExitSubtypesOnBack are on.
            // All five are written each round, so nothing carries over.
            set.StepPresetsAtLeaf = (options & 1) != 0;
            set.SelectTypeOnEnter = (options & 2) != 0;
            set.ExitSubtypesOnBack = (options & 4) != 0;
            set.LoadFirstPresetAfterEnter = (options & 8) != 0;
            set.StayInSubtypesAtStart = (options & 16) != 0;
            for (const auto& [op, arg] : script)
                run(op, arg);
            EXPECT_EQ(browser->GetCurrentBrowseNode(), nullptr);
            EXPECT_FALSE(browser->IsBrowsing());
            // The direct ways into the tree must also cope with missing nodes, and a type button
            // still reports success when there is no preset to select.
            browser->SetCurrentFilterCategory(BrowseNodeKind::Types, true);
            browser->BrowseSoundBanks();
            EXPECT_TRUE(browser->SelectTypeCategory(0, 5));
        }
    EXPECT_TRUE(hardwareManager.loadedPaths.empty());
    browser.reset();
}

TEST_F(HardwareBrowse, SteppingShowsThePendingRowAndLoadsWaitForInformationEdits)
{
    // Two steps from Alpha at row 0 reach Delta at row 2. Stepping only marks the row as pending;
    // the load comes with LoadSteppedPreset.
    EXPECT_EQ(browser->StepPreset(2, 0.0f).mName, "Delta");
    ASSERT_FALSE(signalView.list.pending.empty());
    EXPECT_EQ(signalView.list.pending.back(), (std::pair<int32_t, float>{2, 0.0f}));
    EXPECT_EQ(hardwareManager.browseStates.back(), 1.0f);
    browser->LoadSteppedPreset();
    EXPECT_EQ(hardwareManager.loadedPaths.back(), paths["Delta"]);
    EXPECT_EQ(signalView.signals.back(), "OpenGuiPageInstrument");
    // The first listed preset loads without leaving the browser's page.
    signalView.signals.clear();
    browser->LoadFirstListedPreset();
    EXPECT_EQ(hardwareManager.loadedPaths.back(), paths["Alpha"]);
    EXPECT_TRUE(signalView.signals.empty());

    Corvane::Test::LogCapture log({"preset"}, "hardware_browse_info_edit");
    const size_t loads = hardwareManager.loadedPaths.size();
    hardwareManager.SetPresetInfoEdited(true);
    // The same path is tried twice, first with the edited flag set and then without it, so the
    // refusal can be put down to the flag and not to the path.
    EXPECT_FALSE(browser->LoadPresetFromPath(0, 0, paths["Beta"], 0));
    EXPECT_TRUE(log.Contains("Do not load the preset when we changed its info through the info panel")) << log.All();
    EXPECT_EQ(hardwareManager.loadedPaths.size(), loads);
    hardwareManager.SetPresetInfoEdited(false);
    EXPECT_TRUE(browser->LoadPresetFromPath(0, 0, paths["Beta"], 0));
    EXPECT_EQ(hardwareManager.loadedPaths.back(), paths["Beta"]);
}

TEST_F(HardwareBrowse, CancellingThePendingSelectionForgetsTheWalkAndTellsTheShownPreset)
{
    hardwareManager.withHardware = true;
    Run("start");
    Run("turn", 1);
    ASSERT_EQ(Position(), "Types/Lead");
    EXPECT_EQ(browser->StepPreset(2, 0.0f).mName, "Delta");
    // Counts taken after the step, which reports to the hardware itself, so the comparisons below
    // see only what the cancel does.
    const size_t states = hardwareManager.browseStates.size();
    const size_t shown = hardwareManager.hardware.shownPresets.size();
    const int refreshes = signalView.browseStateRefreshes;

    // The walk and its highlights go; the stepped row is what the views show. Unlike an exit,
    // nothing is stepped to or sent to the hardware.
    EXPECT_EQ(browser->CancelPendingSelection(true).mName, "Delta");
    EXPECT_EQ(Position(), "-");
    EXPECT_FALSE(browser->IsBrowsing());
    EXPECT_EQ(signalView.panels["List Types Filter"]->highlighted, -1);
    EXPECT_EQ(signalView.browseStateRefreshes, refreshes + 1);
    EXPECT_EQ(hardwareManager.browseStates.size(), states);
    EXPECT_EQ(hardwareManager.hardware.shownPresets.size(), shown);
    // Without the view's update the view is left alone.
    EXPECT_EQ(browser->CancelPendingSelection(false).mName, "Delta");
    EXPECT_EQ(signalView.browseStateRefreshes, refreshes + 1);
}
