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

    class List : public IBrowserResultList
    {
    public:
        void SelectRows(const std::vector<int32_t>& rows, bool) override { selected = rows; }
        void ShowPendingRow(int32_t row, float remainder) override { pending.emplace_back(row, remainder); }
        void RefreshHeader(size_t selectedCount, size_t rowCount) override { header = {selectedCount, rowCount}; }
        void ScrollToFirstRow() override { ++scrolls; }
        bool HasMultipleSelection() const override { return selected.size() >= 2; }
        void RefreshMultipleSelection() override { ++multipleRefreshes; }

        std::vector<int32_t> selected;
        std::vector<std::pair<int32_t, float>> pending;
        std::pair<size_t, size_t> header{0, 0};
        int scrolls = 0;
        int multipleRefreshes = 0;
    };

    class Header : public IResultListHeader
    {
    public:
        struct Column
        {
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
        std::vector<std::pair<Toggle, bool>> heard;
    };

    IBrowserResultList* GetResultList() override { return &list; }
    IResultListHeader* GetResultListHeader() override { return withHeader ? &header : nullptr; }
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
    std::string searchBar = "unchanged";
};

std::string Joined(const std::set<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ",") + name;
    return text;
}

// The five presets of the viewed browser, the two basses with subtypes ("Deep" Alpha, "Wobble"
// Delta), and a view showing every filter panel.
class HardwareBrowse : public ViewedBrowserTest
{
protected:
    HardwareBrowse()
    {
        Sql("INSERT INTO Subtypes_V2 (name, type_key) SELECT 'Deep', key_id FROM Types_V2 WHERE name = 'Bass';"
            "INSERT INTO Subtypes_V2 (name, type_key) SELECT 'Wobble', key_id FROM Types_V2 WHERE name = 'Bass';"
            "UPDATE Preset_Id SET subtype_v2 = (SELECT key_id FROM Subtypes_V2 WHERE name = 'Deep') WHERE name = 'Alpha';"
            "UPDATE Preset_Id SET subtype_v2 = (SELECT key_id FROM Subtypes_V2 WHERE name = 'Wobble') "
            "WHERE name = 'Delta';");
        browser->setBrowserComponent(&signalView);
        browser->SetBrowserVisible(true);
    }
    ~HardwareBrowse() override { controller.reset(); }

public:

    // "start", "turn" (by arg), "push", "back", "exit".
    void Run(const std::string& op, int32_t arg = 0)
    {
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

struct Step
{
    const char* op;
    int32_t arg;
    const char* position;   // context/item, "-" for no browse node
    const char* types;      // the types selection
    const char* listed;     // names of the preset list
};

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
    const char* all = "Alpha,Beta,Delta,Epsilon,Gamma";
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
    EXPECT_FALSE(browser->IsBrowsing());
}
