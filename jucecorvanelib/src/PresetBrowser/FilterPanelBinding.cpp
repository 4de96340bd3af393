/*
 * Connects the panels found in a browser view to their filter controllers and builds the
 * statements that keep those controllers current. BindPanels attaches models and registers views,
 * which IsBound later reports. One family of statements reloads the item lists under the global
 * conditions; the other finds which items still match the remaining filters. Both start from
 * BuildFilterConditions and are assembled before the first of them runs. The matching names depend
 * on the condition stored by the last preset query, so that query has to come first.
 */
#include "jucecorvanelib/src/PresetBrowser/FilterPanelBinding.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/PresetBrowser/PresetFilters.h"
#include "jucecorvanelib/src/PresetBrowser/PresetQueryFragments.h"

#include <chrono>
#include <set>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kTimingCategory = "timing";

// Logs label + " : " + elapsed milliseconds + " ms" when the scope ends.
class TimedScope
{
public:
    explicit TimedScope(std::string label) : mLabel(std::move(label)), mStart(std::chrono::steady_clock::now()) {}
    ~TimedScope()
    {
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - mStart);
        CLOG_INFO(kTimingCategory, mLabel, " : ", elapsed.count(), " ms");
    }
    // A copy would log the same measurement a second time when it is destroyed.
    TimedScope(const TimedScope&) = delete;
    TimedScope& operator=(const TimedScope&) = delete;

private:
    std::string mLabel;
    std::chrono::steady_clock::time_point mStart;
};

// Reads column 0 only, so it also serves the characteristics query, whose second column is the
// type. The set merges repeated names.
int InsertMatchingName(void* out, int count, char** values, char**)
{
    if (count >= 1 && values[0] != nullptr)
        static_cast<std::set<std::string>*>(out)->insert(values[0]);
    return 0;
}

void ResetAndAttach(IFilterPanel& panel, SmartFilledController& controller)
{
    panel.ResetPanel();
    panel.SetModel(&controller);
}

// Puts the fixed fragments first, in the order given, and the extra joins last. The order matters
// because the ON clause of a join can name tables joined before it.
SqlText Joined(std::initializer_list<const std::string*> fixed, const SqlText& extraJoins)
{
    SqlText joins;
    for (const std::string* fragment : fixed)
        joins += *fragment;
    joins += extraJoins;
    return joins;
}
} // namespace

FilterPanelBinding::FilterPanelBinding(PresetFilters& filters, IPresetFilterHost& host) : mFilters(filters), mHost(host)
{
}

// Controllers are told apart by address. The characteristics answer with their own flag, whatever
// panels they hold; for the others a single list, grid or home panel is enough.
bool FilterPanelBinding::IsBound(const SmartFilledController& controller) const
{
    if (&controller == &mFilters.mCharacteristics)
        return mFilters.mCharacteristics.mBound;
    // The types panel's subtypes panels are the subtypes filter's views by type.
    if (&controller == &mFilters.mSubtypes && !mFilters.mSubtypes.mTypedViews.empty())
        return true;
    return !controller.mViews.empty() || controller.mHomeView != nullptr;
}

// Panels are looked up and the two required pairs checked before the first one is attached, so an
// exception from these checks leaves the controllers unchanged. Panels outside the packs and types
// pairs are optional and skipped when absent.
void FilterPanelBinding::BindPanels(const FilterPanelLookup& findPanel)
{
    if (!findPanel)
        throw std::runtime_error("Failed to load preset browser");
    struct Registration
    {
        const char* name;
        SmartFilledController* controller;
        IFilterPanel* panel = nullptr;
    };
    // Table order is registration order.
    Registration registrations[] = {
        {"List Packs Filter", &mFilters.mPacks},         {"Grid Packs Filter", &mFilters.mPacks},
        {"List Types Filter", &mFilters.mTypes},         {"Grid Types Filter", &mFilters.mTypes},
        {"List Subtypes Filter", &mFilters.mSubtypes},   {"List Designers Filter", &mFilters.mDesigners},
        {"Grid Designers Filter", &mFilters.mDesigners}, {"List Artists Filter", &mFilters.mArtists},
    };
    // The view is searched in this order (the designers grid after the artists list).
    for (const size_t index : {0, 1, 2, 3, 4, 5, 7, 6})
        registrations[index].panel = findPanel(registrations[index].name);

    if (registrations[0].panel == nullptr && registrations[1].panel == nullptr)
        throw CException("SmartFilledComponent named \"List Packs Filter\" or \"Grid Packs Filter\" not found", __FILE__,
                         __LINE__);
    if (registrations[2].panel == nullptr && registrations[3].panel == nullptr)
        throw CException("SmartFilledComponent named \"List Types Filter\" or \"Grid Types Filter\" not found", __FILE__,
                         __LINE__);

    for (const Registration& entry : registrations)
    {
        if (entry.panel == nullptr)
            continue;
        ResetAndAttach(*entry.panel, *entry.controller);
        entry.controller->AddView(entry.panel);
    }

    FilterCharacteristicsController& characteristics = mFilters.mCharacteristics;
    // Builds names such as "List Characteristics Styles Filter", up to six panels in all. They are
    // registered by type and share one controller, which gives each panel the names of its own
    // type.
    for (const char* type : {"Styles", "Genres", "Characteristics"})
    {
        for (const char* layout : {"List", "Grid"})
        {
            IFilterPanel* panel = findPanel(std::string(layout) + " Characteristics " + type + " Filter");
            if (panel == nullptr)
                continue;
            panel->SetModel(&characteristics);
            characteristics.AddTypedView({type, panel});
        }
    }

    if (IFilterPanel* panel = findPanel("Browser Sound Banks Filter"))
    {
        ResetAndAttach(*panel, mFilters.mSoundBanks);
        mFilters.mSoundBanks.AddView(panel);
    }

    struct Home
    {
        const char* name;
        SmartFilledController* controller;
    };
    const Home homes[] = {
        {"Home Instruments Filter", &mFilters.mVariations},
        {"Home Types Filter", &mFilters.mTypes},
        {"Home Designers Filter", &mFilters.mDesigners},
        {"Home Banks Filter", &mFilters.mPacks},
    };
    for (const Home& home : homes)
    {
        IFilterPanel* panel = findPanel(home.name);
        if (panel == nullptr)
            continue;
        ResetAndAttach(*panel, *home.controller);
        // The home panel is kept apart from the registered views, one per controller, and a later
        // binding overwrites it. It is filled at once from the items the controller already holds,
        // so without loaded items it starts empty.
        home.controller->mHomeView = panel;
        const std::vector<std::string>& items = home.controller->mItems;
        // A home page listing only the factory bank offers no choice: it stays empty.
        const bool onlyFactory = home.controller == &mFilters.mPacks && items.size() == 1 &&
                                 items.front() == PacksController::kFactoryPack;
        panel->FillItems(onlyFactory ? std::vector<std::string>() : items, false, true);
    }
}

void FilterPanelBinding::RefreshFilterPanels()
{
    for (SmartFilledController* controller : std::initializer_list<SmartFilledController*>{
             &mFilters.mCharacteristics, &mFilters.mTypes, &mFilters.mSubtypes, &mFilters.mVariations, &mFilters.mDesigners,
             &mFilters.mPacks, &mFilters.mArtists, &mFilters.mSoundBanks})
        controller->SetShowAllItems(controller->mShowAllItems);
}

// Of the separate conditions only the instrument is added to the WHERE clause. The selections stay
// out, so an item list does not shrink because of what is picked in the panels.
std::vector<FilterItemsStatement> FilterPanelBinding::ItemsStatements()
{
    SqlText where;
    FilterConditions conditions;
    mFilters.BuildFilterConditions(mFilters.mState.searchText, where, conditions, true);
    AppendSqlCondition(where, conditions.instrument);

    struct Refresh
    {
        SmartFilledController* controller;
        SqlText joins;
        bool notify;
    };
    const SqlText& extra = conditions.extraJoins;
    // Types have to come before subtypes: the subtypes controller ends its run by refreshing its
    // panels from the types controller's items, and would otherwise go through the previous list.
    // The last field becomes the statement's prune flag.
    const Refresh refreshes[] = {
        {&mFilters.mTypes, Joined({&kJoinTypes, &kJoinPacks, &kJoinVariations}, extra), true},
        {&mFilters.mSubtypes, Joined({&kJoinTypes, &kJoinSubtypes, &kJoinPacks}, extra), true},
        {&mFilters.mCharacteristics, Joined({&kJoinPacks, &kJoinVariations}, extra), false},
        {&mFilters.mVariations, Joined({&kJoinVariations, &kJoinPacks}, extra), true},
        {&mFilters.mDesigners, Joined({&kJoinDesigners, &kJoinPacks, &kJoinVariations}, extra), true},
        {&mFilters.mArtists, Joined({&kJoinArtists, &kJoinPacks, &kJoinVariations}, extra), true},
        {&mFilters.mPacks, Joined({&kJoinPacks, &kJoinVariations}, extra), false},
        {&mFilters.mSoundBanks, Joined({&kJoinPacks, &kJoinVariations}, extra), false},
    };
    std::vector<FilterItemsStatement> statements;
    for (const Refresh& refresh : refreshes)
    {
        SmartFilledController& controller = *refresh.controller;
        statements.push_back({&controller,
                              controller.BuildItemsQuery(refresh.joins, where, controller.mInfo.alias, SqlText(),
                                                         conditions.queryPrefix),
                              refresh.notify, ""});
    }
    return statements;
}

// The statements are complete before the first one runs, so a selection pruned by one controller
// does not alter the conditions of the next within the same pass.
void FilterPanelBinding::UpdateSmartFilledControllers(bool refilter)
{
    {
        TimedScope timing(std::string("UpdateSmartFilledControllers") + (refilter ? " + Refilter" : ""));
        for (const FilterItemsStatement& items : ItemsStatements())
            items.controller->RunItemsQuery(items.statement, items.prune);
    }
    // Runs after the item queries because these may have dropped selections. It lies outside the
    // timed scope, so the logged time covers the item queries alone.
    if (refilter)
        mHost.filterPresetList(true, true);
}

// Each filter except the characteristics is queried with the others' conditions but without its
// own. With one pack and one type selected, the types query is limited by the pack and not by the
// type, so other types of that pack still count as matching and can be picked.
std::vector<FilterItemsStatement> FilterPanelBinding::MatchingNamesStatements(const SqlText& listCondition)
{
    PresetFilters& f = mFilters;
    SqlText base;
    FilterConditions c;
    mFilters.BuildFilterConditions(f.mState.searchText, base, c, false);
    // The join fragment ends where an instrument id belongs, so the number must follow it
    // directly, ahead of the extra joins.
    const SqlText joins = SqlText(kPresetJoins + std::to_string(f.mState.instrumentId)) + c.extraJoins;
    // The search condition names the search column, so every matching query selects it too.
    const SqlText searchColumn = BuildSearchFoundColumn(f.mState.searchText);

    std::vector<FilterItemsStatement> statements;
    auto add = [&](SmartFilledController& controller, const SqlText& condition, const char* label) {
        statements.push_back(
            {&controller, controller.BuildItemsQuery(joins, condition, controller.mInfo.alias, searchColumn, c.queryPrefix),
             false, label});
    };
    auto conditionOf = [&](std::initializer_list<const SqlText*> appended) {
        SqlText condition = base;
        for (const SqlText* part : appended)
            AppendSqlCondition(condition, *part);
        return condition;
    };
    // A hidden panel gets no statement, which saves its query; its available items stay as they
    // were.
    auto wanted = [&](const SmartFilledController& controller) { return IsBound(controller) && controller.mFilterVisible; };

    // The characteristics take the preset query's own condition unchanged: a preset must carry all
    // the selected ones, so their own selection has to narrow the list as well.
    if (wanted(f.mCharacteristics))
        add(f.mCharacteristics, listCondition, "Update Characteristics.");
    if (wanted(f.mVariations))
        add(f.mVariations, conditionOf({&c.packs, &c.types, &c.characteristics, &c.instrument, &c.designers, &c.artists, &c.search}),
            "Update Variations.");
    if (wanted(f.mTypes))
    {
        const SqlText condition =
            conditionOf({&c.packs, &c.characteristics, &c.instrument, &c.variations, &c.designers, &c.artists, &c.search});
        // Subtypes follow the visibility of the types filter, not their own flag, and share its
        // condition. When both are queried the subtypes statement carries the label and the types
        // statement an empty one, so the pair is logged once.
        if (IsBound(f.mSubtypes))
            add(f.mSubtypes, condition, "Update Types & Subtypes.");
        add(f.mTypes, condition, IsBound(f.mSubtypes) ? "" : "Update Types & Subtypes.");
    }
    if (wanted(f.mPacks))
        add(f.mPacks, conditionOf({&c.types, &c.characteristics, &c.instrument, &c.variations, &c.designers, &c.artists, &c.search}),
            "Update Packs.");
    if (wanted(f.mDesigners))
        add(f.mDesigners, conditionOf({&c.packs, &c.types, &c.characteristics, &c.instrument, &c.variations, &c.artists, &c.search}),
            "Update Designers.");
    if (wanted(f.mArtists))
        add(f.mArtists, conditionOf({&c.packs, &c.types, &c.characteristics, &c.instrument, &c.variations, &c.search}),
            "Update Artists.");
    return statements;
}

// Visibility alone decides whether the work starts; binding is checked per controller while the
// statements are built. Sound banks are not considered, as they have no matching-names statement.
bool FilterPanelBinding::UpdateSmartFilledMatchingNames()
{
    PresetFilters& f = mFilters;
    bool needed = false;
    for (const SmartFilledController* controller : std::initializer_list<const SmartFilledController*>{
             &f.mCharacteristics, &f.mVariations, &f.mArtists, &f.mTypes, &f.mPacks, &f.mDesigners})
        needed = needed || controller->mFilterVisible;
    if (!needed)
        return false;

    TimedScope timing("Time to UpdateSmartFilledMatchingNames");
    for (const FilterItemsStatement& matching : MatchingNamesStatements(f.mLastCondition))
    {
        if (*matching.label != '\0')
            CLOG_INFO(kTimingCategory, matching.label);
        // Each statement starts with an empty set, so a controller whose query finds nothing is
        // left with no available item.
        std::set<std::string> names;
        matching.controller->mKeptRows.Execute(mHost.GetDatabase(), matching.statement, &InsertMatchingName, &names);
        matching.controller->SetAvailableItems(names);
    }
    return true;
}

} // namespace Corvane::JuceCorvaneLib
