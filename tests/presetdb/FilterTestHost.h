/*
 * Gives filter tests a host they can drive and inspect without any user interface. FilterTestHost
 * owns a temporary folder, the database in it, the model over that database and the filters, which
 * hold on to the host for their callbacks. A test describes rows with TestPreset, stores them
 * through AddPreset, runs filterPresetList and reads the outcome from ResultNames or from the
 * public recording fields. RecordingPanel plays the same part on the panel side: it stores what it
 * was told and answers from fields the test sets.
 */
#pragma once

// A preset-browser stand-in for the filter tests: a real database file, the filters under
// test, panels that record what they are asked, and counters for every host call.

#include "PresetDbTestUtils.h"

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"
#include "jucecorvanelib/src/PresetBrowser/PresetFilters.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{

// The names joined by ",".
inline std::string Joined(const std::vector<std::string>& names)
{
    // The separator is added only once text is non-empty: {"A", "B"} gives "A,B" and an empty list
    // gives "". An empty first name leaves no trace, so {"", "B"} gives "B".
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ",") + name;
    return text;
}

// The same for any other container of names (sets, lists).
template <typename Names>
std::string Joined(const Names& names)
{
    // The copy keeps the container's own iteration order, so a std::set comes out sorted whatever
    // order its names were inserted in.
    return Joined(std::vector<std::string>(names.begin(), names.end()));
}

// Calls that set a state keep just their latest argument, while fills, layouts, resets and similar
// calls are counted, so a test can tell a repeated call from a single one. RefreshItem keeps its
// whole sequence of positions.
class RecordingPanel : public IFilterPanel
{
public:
    explicit RecordingPanel(std::string name = "panel") : mName(std::move(name)) {}

    void FillItems(const std::vector<std::string>& names, bool, bool) override
    {
        items = names;
        ++fills;
    }
    std::string GetItemImage(const std::string& name, bool) override
    {
        // Uses find rather than operator[], so asking for a name without an image returns an empty
        // string and leaves the map as the test set it.
        const auto found = images.find(name);
        return found != images.end() ? found->second : std::string();
    }
    void HighlightItem(int32_t position, float) override { highlighted = position; }
    void ScrollToItem(int32_t position) override { scrolled = position; }
    bool AcceptsUpdates() const override { return acceptsUpdates; }
    void ShowPanel(bool show) override { shown = show; }
    void SetPanelVisible(bool isVisible) override { visible = isVisible; }
    void SetShowOnlySelected(bool only) override { onlySelected = only; }
    void RefreshItem(int32_t position) override { refreshedItems.push_back(position); }
    void RefreshAllItems() override { ++allRefreshes; }
    void Relayout() override { ++layouts; }
    std::string GetPanelName() const override { return mName; }
    void RemoveFromParent() override { removed = true; }
    void EmitColourSignal() override { ++colourSignals; }
    std::string GetResolvedImageFolder() const override { return imageFolder; }
    void ResetPanel() override { ++resets; }
    void SetModel(SmartFilledController* controller) override { model = controller; }

    std::vector<std::string> items;
    int fills = 0;
    std::map<std::string, std::string> images;
    // Starts at -1, so a highlight on the first item, position 0, differs from no highlight at
    // all.
    int highlighted = -1;
    int scrolled = -1;
    bool acceptsUpdates = true;
    bool shown = false;
    bool visible = false;
    bool onlySelected = false;
    std::vector<int32_t> refreshedItems;
    int allRefreshes = 0;
    int layouts = 0;
    bool removed = false;
    int colourSignals = 0;
    std::string imageFolder;
    int resets = 0;
    SmartFilledController* model = nullptr;

private:
    std::string mName;
};

// One preset row of the test catalogue.
struct TestPreset
{
    // Arguments are positional and the defaults describe a factory bass for instrument 37, so a
    // test spells out values only up to the last one it cares about. The factory flag is separate
    // from the pack name: a "User" pack needs false passed as well.
    TestPreset(std::string name_, std::string type_ = "Bass", std::string subtype_ = "", std::string pack_ = "Factory",
               bool factory_ = true, std::string designer_ = "Anna", std::string artist_ = "",
               std::vector<std::string> styles_ = {}, bool favorite_ = false, std::string comment_ = "", int instrument_ = 37,
               bool hidden_ = false)
        : name(std::move(name_)), type(std::move(type_)), subtype(std::move(subtype_)), pack(std::move(pack_)), factory(factory_),
          designer(std::move(designer_)), artist(std::move(artist_)), styles(std::move(styles_)), favorite(favorite_),
          comment(std::move(comment_)), instrument(instrument_), hidden(hidden_)
    {
    }

    std::string name;
    std::string type;
    std::string subtype;
    std::string pack;
    bool factory;
    std::string designer;
    std::string artist;
    std::vector<std::string> styles;   // characteristics of type "Styles"
    bool favorite;
    std::string comment;
    int instrument;
    bool hidden;
};

class FilterTestHost : public IPresetFilterHost
{
public:
    FilterTestHost();

    std::string Sql(const std::string& query);
    // Adds the preset with its reference rows; returns its key.
    int AddPreset(const TestPreset& preset);
    std::vector<std::string> ResultNames() const;

    Database& GetDatabase() override { return model.GetDatabase(); }
    void filterPresetList(bool runQuery, bool reselect) override;
    FilterTypesController& GetTypesController() override { return filters.mTypes; }
    FilterSubtypesController& GetSubtypesController() override { return filters.mSubtypes; }
    bool HasBrowserView() override { return browserView; }
    void CloseFilterPanel() override { ++panelCloses; }
    void EmitFilterPanelKeepOpen(bool keepOpen) override { keepOpenSignals.push_back(keepOpen); }
    void ShowFilterItemDescription(SmartFilledController&, int centreX, int centreY, const std::string& name,
                                   const std::string&, float, const std::string& description, const std::string& picture,
                                   bool, bool) override
    {
        // Keeps four strings in a fixed order: the centre as "x,y", then name, description and
        // picture. A centre of 10 and 20 is stored as "10,20".
        lastDescription = {std::to_string(centreX) + "," + std::to_string(centreY), name, description, picture};
    }
    bool HasMultipleSelectedRows() override { return multipleSelected; }
    void RefreshResultList(bool reselect, bool hadMultipleSelection) override;
    bool IsCommandKeyDown() override { return commandKey; }
    void RecordUsageEvent(const std::string& category, const std::string& event, const nlohmann::json& content, bool) override;
    void RefreshSavedBrowserState() override { ++savedStateRefreshes; }
    bool IsStoreMode() override { return storeMode; }
    bool IsSoundDesignMode() override { return soundDesignMode; }
    std::string GetCurrentTagName() override { return tagName; }
    SqlText GetBaseCondition() override;
    // Adds nothing to the query, so the host contributes no condition here beyond what
    // GetBaseCondition returns.
    void AppendQueryCondition(SqlText&, const SqlText&, SqlText&) override {}
    void UpdateSmartFilledMatchingNames() override { ++matchingUpdates; }
    void ReservedHook2(const std::set<InstrumentTriple>& instruments) override { triples = instruments; }

    // Declaration order matters from here to filters: path is built from folder, model opens path,
    // and filters receive this host, whose GetDatabase needs the model. Destruction runs the other
    // way, so the model is gone before its folder.
    TempFolder folder;
    std::string path = folder.File("presets.db");
    PresetBrowserModel model{path, {}};
    // The fields below are not yet initialised when filters is constructed. Callbacks that touch
    // them have to wait until the host's constructor body.
    PresetFilters filters{*this};

    int filterCalls = 0;
    int panelCloses = 0;
    std::vector<bool> keepOpenSignals;
    std::vector<std::string> lastDescription;
    bool multipleSelected = false;
    bool browserView = true;
    std::vector<std::pair<bool, bool>> refreshes;
    bool commandKey = false;
    std::vector<std::string> usageEvents;
    int savedStateRefreshes = 0;
    bool storeMode = false;
    bool soundDesignMode = false;
    std::string tagName;
    int matchingUpdates = 0;
    std::set<InstrumentTriple> triples;
    bool reenterOnRefresh = false;
};

} // namespace Corvane::JuceCorvaneLib::Test
