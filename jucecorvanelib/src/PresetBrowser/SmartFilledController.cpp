/*
 * Holds one filter category's items, selection and available names, and turns them into SQL and
 * panel updates. RunItemsQuery loads the items and publishes them as available; a pick goes
 * through SelectItem, which refreshes the panels and then lets the host filter the presets, and
 * BuildSelectionCondition turns the selected names into key comparisons. SetDescriptionInfo has to
 * come first, as it supplies the table names and the host; without a host the database steps are
 * skipped. Host and panels are raw pointers that are not owned, so a panel must be removed before
 * it is destroyed.
 */
#include "jucecorvanelib/src/PresetBrowser/SmartFilledController.h"

#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/PresetBrowser/IPresetFilterHost.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <locale>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Maps name to description; a later row of the same name replaces the earlier one.
int ReadDescription(void* out, int count, char** values, char**)
{
    if (count >= 2 && values[0] != nullptr && values[1] != nullptr)
        (*static_cast<std::map<std::string, std::string>*>(out))[values[0]] = values[1];
    return 0;
}

// Accepts wider rows, because BuildItemsQuery can add further columns after the name.
int AppendFirstColumn(void* out, int count, char** values, char**)
{
    if (count >= 1 && values[0] != nullptr)
        static_cast<std::vector<std::string>*>(out)->emplace_back(values[0]);
    return 0;
}

int AppendSingleColumn(void* out, int count, char** values, char**)
{
    if (count == 1 && values[0] != nullptr)
        static_cast<std::vector<std::string>*>(out)->emplace_back(values[0]);
    return 0;
}

// A negative position, such as the -1 that stands for no focused item, is refused before the cast
// to unsigned.
bool InRange(int32_t position, size_t size)
{
    return position >= 0 && static_cast<size_t>(position) < size;
}
} // namespace

bool ItemNameLess(const std::string& left, const std::string& right)
{
    // Copies the global locale on the first call; later changes to the global locale don't alter
    // the order.
    static const std::locale locale;
    const auto& facet = std::use_facet<std::ctype<char>>(locale);
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end(), [&](char a, char b) {
        // The signed comparison puts bytes from 0x80 up before ASCII: 0xC3, which starts a UTF-8
        // É, counts as -61 if the locale leaves it unchanged, and so sorts before 'A' at 65.
        return static_cast<signed char>(facet.toupper(a)) < static_cast<signed char>(facet.toupper(b));
    });
}

SmartFilledInfo::SmartFilledInfo(std::string table_, std::string column_, std::string tableDisplayName_, std::string alias_)
    : table(std::move(table_)), column(std::move(column_)), tableDisplayName(std::move(tableDisplayName_)), alias(std::move(alias_))
{
}

SmartFilledController::~SmartFilledController()
{
    mController = nullptr;
}

// The info is stored even when the host is null. Descriptions read are merged into the map: the
// same name is replaced, other entries stay.
void SmartFilledController::SetDescriptionInfo(const SmartFilledInfo& info, IPresetFilterHost* controller)
{
    mInfo = info;
    mController = controller;
    if (mController == nullptr)
        return;
    mController->GetDatabase().execute("SELECT name, description FROM Descriptions WHERE table_display_name=?;",
                                       {mInfo.tableDisplayName}, &ReadDescription, &mDescriptions);
}

void SmartFilledController::RemoveView(IFilterPanel* panel)
{
    // A panel going tells it last: nothing may reach it afterwards, and a panel made later at its
    // address is a new view.
    mViews.erase(std::remove(mViews.begin(), mViews.end(), panel), mViews.end());
    // The home panel is kept apart from mViews, so it has to be forgotten separately.
    if (mHomeView == panel)
        mHomeView = nullptr;
}

void SmartFilledController::ClearViews()
{
    mViews.clear();
    mHomeView = nullptr;
}

// A non-empty condition must bring its own WHERE, since the fixed restriction is then joined with
// AND. With no condition, alias "t", extra column "kind", operator 0 and value "2", the text ends
// in " WHERE t.kind = 2". Table, column and alias names go in as plain text, because SQL can't
// bind identifiers.
SqlText SmartFilledController::BuildItemsQuery(const SqlText& joins, const SqlText& condition, const std::string& alias,
                                               const SqlText& extraColumns, const SqlText& prefix)
{
    SqlText query = prefix;
    query += "SELECT DISTINCT " + alias + "." + NameColumn() + " ";
    query += extraColumns;
    query += " FROM Preset_Id pi ";
    query += joins;
    query += condition;
    if (!mInfo.extraColumn.empty())
    {
        static const char* const kOperators[] = {" = ", " != "};
        query += condition.empty() ? " WHERE " : " AND ";
        query += alias + "." + mInfo.extraColumn;
        // For another operator number nothing is written here, so extraValue has to carry the
        // whole comparison, for example " IS NOT NULL".
        if (mInfo.extraOperator == 0 || mInfo.extraOperator == 1)
            query += kOperators[mInfo.extraOperator];
        query += mInfo.extraValue;
    }
    return query;
}

void SmartFilledController::ResetItems()
{
    mItems.clear();
    if (ShowsAllEntry())
        mItems.emplace_back(kAllEntry);
}

// Appends without clearing, so several queries can fill one list after a single ResetItems.
void SmartFilledController::ReadItems(const SqlText& sql)
{
    if (mController != nullptr)
        mKeptRows.Execute(mController->GetDatabase(), sql, &AppendFirstColumn, &mItems);
}

// Sorting comes before SetAvailableItems because that call already refills the panels. With prune,
// selected names missing from the new list are dropped: items A and C with selection A and B leave
// A selected. No preset filter is run here.
void SmartFilledController::RunItemsQuery(const SqlText& sql, bool prune)
{
    ResetItems();
    ReadItems(sql);
    SortItems(mItems);
    SetAvailableItems(mItems.cbegin(), mItems.cend());
    if (!prune)
        return;
    // erase returns the following position and the other branch steps on by itself, so the
    // iterator stays valid while the set shrinks.
    for (auto it = mSelection.begin(); it != mSelection.end();)
        it = std::find(mItems.begin(), mItems.end(), *it) == mItems.end() ? mSelection.erase(it) : std::next(it);
}

void SmartFilledController::SortItems(std::vector<std::string>& names)
{
    // A stable sort keeps names that differ in case alone, such as "Bass" and "bass", in the order
    // the query gave.
    if (mInfo.sorted)
        std::stable_sort(names.begin(), names.end(), &ItemNameLess);
}

// Asks the panels in the order they were added and takes the first picture found; the home panel
// isn't asked.
std::string SmartFilledController::GetItemImage(const std::string& name)
{
    for (IFilterPanel* view : mViews)
    {
        std::string picture = view->GetItemImage(name, false);
        if (!picture.empty())
            return picture;
    }
    return std::string();
}

void SmartFilledController::OnItemClicked(bool closeOnClick)
{
    if (mController == nullptr)
        return;
    // Stays true for a category that always allows several picks, so its panel remains open.
    // Elsewhere the command key decides, and a plain click closes the panel if closeOnClick allows
    // it.
    bool keepOpen = true;
    if (!mInfo.alwaysMultiple)
    {
        keepOpen = mController->IsCommandKeyDown();
        if (!keepOpen && closeOnClick)
            mController->CloseFilterPanel();
    }
    mController->EmitFilterPanelKeepOpen(keepOpen);
}

void SmartFilledController::ShowItemDescription(const FilterItemButton* button, bool firstInRow, bool lastInRow, float value)
{
    if (button == nullptr)
        return;
    // Integer division rounds an odd width down: x 10 and width 25 give 22.
    const int centreX = button->x + button->width / 2;
    const int centreY = button->y + button->height / 2;
    // The button shows an alias, while descriptions and pictures are looked up by the instrument's
    // name, so the host receives both. A name without a description is still shown, with empty
    // text.
    const std::string name = GetInstrumentNameFromAlias(button->text);
    const auto found = mDescriptions.find(name);
    const std::string description = found != mDescriptions.end() ? found->second : std::string();
    if (mController == nullptr || !mController->HasBrowserView())
        return;
    mController->ShowFilterItemDescription(*this, centreX, centreY, name, button->text, value, description,
                                           GetItemImage(name), firstInRow, lastInRow);
}

void SmartFilledController::ClearSelection(bool apply)
{
    SetSelection({}, apply);
}

void SmartFilledController::FillPanels(const std::vector<std::string>& names, bool withHome)
{
    for (IFilterPanel* view : mViews)
        view->FillItems(names, false, true);
    if (withHome && mHomeView != nullptr)
        mHomeView->FillItems(names, false, true);
}

void SmartFilledController::RefreshViews()
{
    FillPanels(mItems, true);
}

// Runs after RefreshViews in the selection methods, so the panels show the new choice before the
// presets are filtered.
void SmartFilledController::ApplyFilters()
{
    if (mController == nullptr)
        return;
    if (mPressing)
        mController->RefillAfterPress();
    else
        mController->filterPresetList(true, true);
}

// All the panels in mViews highlight the item, but the first one alone scrolls to it. The position
// isn't checked here; SelectFocusedItem refuses one outside the list.
void SmartFilledController::SetFocusedIndex(int32_t position, float value)
{
    mFocusedIndex = position;
    for (IFilterPanel* view : mViews)
        view->HighlightItem(position, value);
    if (!mViews.empty())
        mViews.front()->ScrollToItem(position);
}

void SmartFilledController::SelectFocusedItem()
{
    if (!InRange(mFocusedIndex, mItems.size()))
        return;
    // Kept in a local because SelectItem calls out to panels and host: the refresh below still
    // addresses the toggled item if the focus moves meanwhile.
    const int32_t position = mFocusedIndex;
    SelectItem(mItems[static_cast<size_t>(position)], false, false, true);
    for (IFilterPanel* view : mViews)
        view->RefreshItem(position);
    if (mHomeView != nullptr)
        mHomeView->RefreshItem(position);
}

// The positions refer to mItems, not to the shortened list: with B hidden, A, B, C give 0 and 2.
std::vector<int32_t> SmartFilledController::GetVisibleItemIndices()
{
    std::vector<int32_t> positions;
    for (size_t i = 0; i < mItems.size(); ++i)
        if (IsItemShown(mItems[i], mShowEmptyNames))
            positions.push_back(static_cast<int32_t>(i));
    return positions;
}

std::vector<std::string> SmartFilledController::GetVisibleItems()
{
    std::vector<std::string> names;
    // GetVisibleItemIndices is virtual, so positions from an override are checked against mItems
    // before use.
    for (const int32_t position : GetVisibleItemIndices())
        if (InRange(position, mItems.size()))
            names.push_back(mItems[static_cast<size_t>(position)]);
    return names;
}

std::vector<int32_t> SmartFilledController::GetAvailableItemIndices()
{
    std::vector<int32_t> positions;
    if (mController == nullptr)
        return positions;
    // Looks at availability alone: a selected but unavailable item is left out here, though
    // IsItemShown would show it.
    for (size_t i = 0; i < mItems.size(); ++i)
        if (mAvailable.count(mItems[i]) != 0)
            positions.push_back(static_cast<int32_t>(i));
    return positions;
}

int32_t SmartFilledController::GetNextVisibleIndex(int32_t current, int32_t step, bool unitStep)
{
    return FindNextShownIndex(current, step, mItems, mShowEmptyNames, unitStep);
}

std::string SmartFilledController::GetItemAt(int32_t position)
{
    return InRange(position, mItems.size()) ? mItems[static_cast<size_t>(position)] : std::string();
}

// Hook for subclasses, called by SelectItem when a plain pick replaces the selection. SetSelection
// and ClearSelection don't call it.
void SmartFilledController::OnSelectionReset()
{
}

int32_t SmartFilledController::IndexOfItem(const std::string& name)
{
    const auto found = std::find(mItems.begin(), mItems.end(), name);
    return found == mItems.end() ? -1 : static_cast<int32_t>(found - mItems.begin());
}

void SmartFilledController::BuildSelectionCondition(const std::string& connector, SqlText& output, SqlText&)
{
    output.clear();
    // An empty selection gives an empty output either way: with an extra column the call goes on,
    // but BuildKeyIdCondition returns at once when there are no names.
    if (mSelection.empty() && mInfo.extraColumn.empty())
        return;
    BuildKeyIdCondition(connector, output, std::vector<std::string>(mSelection.begin(), mSelection.end()));
}

// A panel added twice would be filled twice on every refresh, so duplicates are refused. A new one
// is filled at once and needn't wait for the next refresh.
void SmartFilledController::AddView(IFilterPanel* panel)
{
    if (panel == nullptr || std::find(mViews.begin(), mViews.end(), panel) != mViews.end())
        return;
    mViews.push_back(panel);
    panel->FillItems(mItems, false, true);
}

void SmartFilledController::SetAvailableItems(std::vector<std::string>::const_iterator first,
                                              std::vector<std::string>::const_iterator last)
{
    mAvailable = std::set<std::string>(first, last);
    // "All" is no catalogue row, so it is added by hand to count as available.
    if (ShowsAllEntry())
        mAvailable.insert(kAllEntry);
    RefreshViews();
}

void SmartFilledController::SetAvailableItems(const std::set<std::string>& names)
{
    // mAvailable itself may be passed in to refresh the panels; the copy is then skipped.
    if (&names != &mAvailable)
        mAvailable = names;
    if (ShowsAllEntry())
        mAvailable.insert(kAllEntry);
    RefreshViews();
}

// With showAll off, a panel stays visible only if something is selected, and then lists just the
// selected items. The flags are set before RefreshAllItems and Relayout, so that both work with
// the new state.
void SmartFilledController::SetShowAllItems(bool showAll)
{
    mShowAllItems = showAll;
    const bool selected = !mSelection.empty();
    auto update = [&](IFilterPanel* panel) {
        if (panel == nullptr || !panel->AcceptsUpdates())
            return;
        panel->ShowPanel(showAll);
        panel->SetPanelVisible(showAll || selected);
        panel->SetShowOnlySelected(!showAll && selected);
        panel->RefreshAllItems();
        panel->Relayout();
    };
    for (IFilterPanel* view : mViews)
        update(view);
    update(mHomeView);
}

void SmartFilledController::SetAllEntry(bool hasAll, bool hideAll)
{
    if (hasAll == mHasAllEntry)
        return;
    if (hasAll && !hideAll)
    {
        mItems.insert(mItems.begin(), kAllEntry);
        mAvailable.insert(kAllEntry);
    }
    else
    {
        if (!mItems.empty() && mItems.front() == kAllEntry)
            mItems.erase(mItems.begin());
        mAvailable.erase(kAllEntry);
    }
    // Set even when the entry is hidden: the lists then lack "All", yet SetSelection still takes
    // that name to mean no restriction.
    mHasAllEntry = hasAll;
    mHideAllEntry = hideAll;
    RefreshViews();
}

// Toggles the name. From {A}, a plain pick of B gives {B}, an additive one {A, B}, and picking A
// again gives an empty selection. Deselecting a name leaves the others in place, and no usage
// event is recorded for it.
void SmartFilledController::SelectItem(const std::string& name, bool additive, bool apply, bool updateBrowserState)
{
    if (mSelection.erase(name) == 0)
    {
        if (!mInfo.alwaysMultiple && !additive)
        {
            mSelection.clear();
            OnSelectionReset();
        }
        mSelection.insert(name);
        if (mController != nullptr)
            mController->RecordUsageEvent("Filter", mInfo.tableDisplayName, nlohmann::json(name), true);
    }
    RefreshViews();
    if (apply)
        ApplyFilters();
    if (updateBrowserState && mController != nullptr)
        mController->RefreshSavedBrowserState();
}

void SmartFilledController::PressItem(const std::string& name, bool additive)
{
    mPressing = true;
    try
    {
        SelectItem(name, additive, true, true);
    }
    catch (...)
    {
        // Without this reset, a throw would leave later filter runs going to RefillAfterPress.
        mPressing = false;
        throw;
    }
    mPressing = false;
}

void SmartFilledController::SetSelection(const std::vector<std::string>& names, bool apply)
{
    // Clearing an empty selection stops here, without a refresh or a filter run.
    if (names.empty() && mSelection.empty())
        return;
    mSelection = std::set<std::string>(names.begin(), names.end());
    // "All" overrides the names passed with it: {"All", "X"} becomes an empty selection, which
    // restricts nothing.
    if (mHasAllEntry && mSelection.count(kAllEntry) != 0)
        mSelection.clear();
    RefreshViews();
    if (apply)
        ApplyFilters();
}

// Looks up the names' keys and joins them into one bracketed condition: keys 3 and 7 with column
// "c" and connector " OR " give "(c=3 OR c=7)". The output must arrive empty, because that is how
// the first key is recognised. Names without a row add nothing.
void SmartFilledController::BuildKeyIdCondition(const std::string& connector, SqlText& output,
                                                 const std::vector<std::string>& names)
{
    SqlParams values;
    for (const std::string& name : names)
        if (!name.empty())
            values.emplace_back(name);
    if (values.empty() || mController == nullptr)
        return;
    // Searches the column the items were listed from, so display names are found when those are in
    // use.
    std::string lookup = "SELECT key_id FROM " + mInfo.table + " WHERE " + NameColumn();
    if (!mInfo.extraColumn.empty())
        lookup += " IN (" + PlaceholderList(values.size()) + ") AND " + mInfo.extraColumn + " = " + mInfo.extraValue;
    else
        lookup += " IN(" + PlaceholderList(values.size()) + ")";
    std::vector<std::string> keys;
    mController->GetDatabase().execute(lookup, values, &AppendSingleColumn, &keys);
    for (const std::string& key : keys)
    {
        // Keys come back as integers; written as such so the condition holds no text value.
        const SqlValue number = KeyValue(key);
        if (!std::holds_alternative<int64_t>(number))
            continue;
        output += output.empty() ? "(" : connector;
        output += mInfo.column + "=" + std::to_string(std::get<int64_t>(number));
    }
    if (!output.empty())
        output += ")";
}

// The order of the tests matters: a selected item is shown even when it is unavailable or the list
// is collapsed, while an unselected one needs mShowAllItems as well as availability or
// mShowUnavailable.
bool SmartFilledController::IsItemShown(const std::string& name, bool emptyNamesCount) const
{
    if (name.empty())
        return emptyNamesCount;
    if (mSelection.count(name) != 0)
        return true;
    return mShowAllItems && (mShowUnavailable || mAvailable.count(name) != 0);
}

// Walks from current in jumps of step until an entry may take the focus; unitStep shortens a jump
// of 5 to 1 but keeps its direction. If none is found, it stays on current when that is shown, or
// else goes to the nearest end.
int32_t SmartFilledController::FindNextShownIndex(int32_t current, int32_t step, const std::vector<std::string>& names,
                                                  bool emptyNamesCount, bool unitStep) const
{
    // A zero step would loop forever and an empty list would make the modulo below divide by zero.
    if (step == 0 || names.empty())
        return current;
    if (unitStep)
        step = step > 0 ? 1 : -1;
    // The positions are 64-bit so that current plus step can't overflow.
    const int64_t n = static_cast<int64_t>(names.size());
    auto inRange = [n](int64_t position) { return position >= 0 && position < n; };
    auto passes = [&](int64_t position) {
        const std::string& name = names[static_cast<size_t>(position)];
        // "All" can take the focus even when the ordinary test would hide it.
        return IsItemShown(name, emptyNamesCount) || (name == kAllEntry && mHasAllEntry);
    };
    int64_t r = int64_t(current) + step;
    while (inRange(r) && !passes(r))
        r += step;
    bool fallBack = false;
    if (!inRange(r) && mWrapAround)
    {
        // With five names, 5 wraps to 0 and -1 to 4. A jump more than one list length below zero
        // stays negative, as -7 gives -2, and is treated as not found.
        r = (r + n) % n;
        if (r < 0)
            fallBack = true;
        else
        {
            // Stops on coming back to current, so a wrapped search doesn't go round again.
            while (inRange(r) && r != current && !passes(r))
                r += step;
            if (r < 0)
                fallBack = true;
        }
    }
    if (!fallBack && inRange(r))
        return static_cast<int32_t>(r);
    // A current position of -1 has an empty name, so emptyNamesCount decides whether -1 is
    // returned or the clamped position.
    const std::string currentName = inRange(current) ? names[static_cast<size_t>(current)] : std::string();
    if (IsItemShown(currentName, emptyNamesCount))
        return current;
    // Running off the end of five names gives 4, whether or not that entry is shown.
    return static_cast<int32_t>(std::clamp<int64_t>(r, 0, n - 1));
}

} // namespace Corvane::JuceCorvaneLib
