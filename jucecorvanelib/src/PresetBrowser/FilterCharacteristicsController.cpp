/*
 * Runs the characteristics query and sorts its rows into one flat list and one list per
 * characteristic type, which then fill the typed panels. RunItemsQuery rebuilds both lists;
 * AddTypedView and RefreshViews read the lists by type, so a panel registered before the first
 * query starts empty. The position-based methods work inside the group named by mCurrentType and
 * fall back to the base class when that group is missing or, for most of them, empty.
 * BuildSelectionCondition turns the selection into a condition with bound values for the preset
 * query.
 */
#include "jucecorvanelib/src/PresetBrowser/FilterCharacteristicsController.h"

#include "jucecorvanelib/src/PresetBrowser/IPresetFilterHost.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Target of one query run. Both pointers refer to members of the controller and are only borrowed
// while the statement executes.
struct CharacteristicRows
{
    std::vector<std::string>* items;
    std::map<std::string, std::vector<std::string>>* byType;
};

// Expects the characteristic name in column 0 and its type in column 1. A row with a null name is
// skipped; one with a null type still enters the flat list but no group. A name listed under two
// types arrives as two rows, so it appears twice in the flat list and once in each group.
int ReadCharacteristicRow(void* out, int count, char** values, char**)
{
    auto* rows = static_cast<CharacteristicRows*>(out);
    if (count < 1 || values[0] == nullptr)
        return 0;
    rows->items->emplace_back(values[0]);
    if (count >= 2 && values[1] != nullptr)
        (*rows->byType)[values[1]].emplace_back(values[0]);
    return 0;
}

// The part of a type name after its last blank.
std::string TypeKey(const std::string& type)
{
    const size_t blank = type.rfind(' ');
    return blank == std::string::npos ? type : type.substr(blank + 1);
}
} // namespace

// Only the pointers are dropped here; the typed panels themselves are neither detached nor
// destroyed by this step.
void FilterCharacteristicsController::ClearViews()
{
    SmartFilledController::ClearViews();
    mTypedViews.clear();
}

// The inner select finds the presets that pass the condition, the outer one the characteristics
// they carry; DISTINCT is needed because many presets share one. The column order, name and then
// type, is what ReadCharacteristicRow relies on. The pieces are appended in the order they appear
// in the text, since ? placeholders bind by position.
SqlText FilterCharacteristicsController::BuildItemsQuery(const SqlText& joins, const SqlText& condition, const std::string& alias,
                                                         const SqlText& extraColumns, const SqlText& prefix)
{
    SqlText query = prefix;
    query += "SELECT DISTINCT " + alias + ".name, ct.name FROM (SELECT pi.Name AS pName, pi.key_id AS pKey ";
    query += extraColumns;
    query += " FROM Preset_Id pi ";
    query += joins;
    query += condition;
    query += ") AS res JOIN Preset_Characteristics pc ON res.pKey = pc.preset_key JOIN Characteristics " + alias +
             " ON pc.characteristic_key = " + alias + ".key_id JOIN Characteristics_Types ct ON ct.key_id = " + alias +
             ".type_key ";
    return query;
}

// The prune flag is ignored, so this override itself drops no selected names. Without a controller
// both lists end up empty.
void FilterCharacteristicsController::RunItemsQuery(const SqlText& sql, bool)
{
    ResetItems();
    mNamesByType.clear();
    if (mController != nullptr)
    {
        CharacteristicRows rows{&mItems, &mNamesByType};
        mKeptRows.Execute(mController->GetDatabase(), sql, &ReadCharacteristicRow, &rows);
    }
    // Only the groups are sorted here, as positions in a typed panel refer to its group and not to
    // mItems.
    for (auto& [type, names] : mNamesByType)
        SmartFilledController::SortItems(names);
    SetAvailableItems(mItems.cbegin(), mItems.cend());
}

void FilterCharacteristicsController::AddTypedView(const TypedView& entry)
{
    if (entry.panel == nullptr)
        return;
    const std::string name = entry.panel->GetPanelName();
    // A panel replaces an earlier one only if both type and panel name agree. The list and the
    // grid panel of one type have different names and therefore stay registered side by side.
    const auto old = std::find_if(mTypedViews.begin(), mTypedViews.end(), [&](const TypedView& typed) {
        return typed.type == entry.type && typed.panel != nullptr && typed.panel->GetPanelName() == name;
    });
    if (old != mTypedViews.end())
    {
        old->panel->RemoveFromParent();
        mTypedViews.erase(old);
    }
    mTypedViews.push_back(entry);
    const auto names = mNamesByType.find(TypeKey(entry.type));
    entry.panel->FillItems(names != mNamesByType.end() ? names->second : std::vector<std::string>(), false, true);
}

void FilterCharacteristicsController::RefreshViews()
{
    if (mNamesByType.empty() || mTypedViews.empty())
        return;
    for (const auto& [type, unused] : mNamesByType)
    {
        for (const TypedView& typed : mTypedViews)
        {
            if (typed.type != type || typed.panel == nullptr)
                continue;
            const auto names = mNamesByType.find(TypeKey(typed.type));
            typed.panel->FillItems(names != mNamesByType.end() ? names->second : std::vector<std::string>(), false, true);
        }
    }
}

// Null when the current type has no group. The pointer leads into mNamesByType, so it must not be
// kept across RunItemsQuery, which clears that map.
const std::vector<std::string>* FilterCharacteristicsController::CurrentTypeNames() const
{
    const auto found = mNamesByType.find(mCurrentType);
    return found != mNamesByType.end() ? &found->second : nullptr;
}

void FilterCharacteristicsController::SetFocusedIndex(int32_t position, float value)
{
    SmartFilledController::SetFocusedIndex(position, value);
    if (CurrentTypeNames() == nullptr)
        return;
    for (const TypedView& typed : mTypedViews)
        if (typed.type == mCurrentType && typed.panel != nullptr)
            typed.panel->HighlightItem(position, value);
}

std::vector<int32_t> FilterCharacteristicsController::GetVisibleItemIndices()
{
    const auto* names = CurrentTypeNames();
    if (names == nullptr || names->empty())
        return SmartFilledController::GetVisibleItemIndices();
    // Three names give 0, 1, 2: positions within the current type's group.
    std::vector<int32_t> positions(names->size());
    for (size_t i = 0; i < positions.size(); ++i)
        positions[i] = static_cast<int32_t>(i);
    return positions;
}

std::vector<std::string> FilterCharacteristicsController::GetVisibleItems()
{
    const auto* names = CurrentTypeNames();
    if (names == nullptr || names->empty())
        return SmartFilledController::GetVisibleItems();
    // Keeps the group's sorted order. If the group has names but none is available the result is
    // empty; the base list is not used then.
    std::vector<std::string> visible;
    for (const std::string& name : *names)
        if (mAvailable.count(name) != 0)
            visible.push_back(name);
    return visible;
}

int32_t FilterCharacteristicsController::GetNextVisibleIndex(int32_t current, int32_t step, bool unitStep)
{
    const auto* names = CurrentTypeNames();
    if (names == nullptr || names->empty())
        return SmartFilledController::GetNextVisibleIndex(current, step, unitStep);
    return FindNextShownIndex(current, step, *names, mShowEmptyNames, unitStep);
}

std::string FilterCharacteristicsController::GetItemAt(int32_t position)
{
    const auto* names = CurrentTypeNames();
    if (names != nullptr && position >= 0 && static_cast<size_t>(position) < names->size())
        return (*names)[static_cast<size_t>(position)];
    return SmartFilledController::GetItemAt(position);
}

// The position counts available names only, and a name that is not among them gives 0, the same
// result as the first one.
int32_t FilterCharacteristicsController::IndexOfItem(const std::string& name)
{
    const std::vector<std::string> visible = GetVisibleItems();
    const auto found = std::find(visible.begin(), visible.end(), name);
    return found == visible.end() ? 0 : static_cast<int32_t>(found - visible.begin());
}

// Replaces output but appends to joins, so joins already collected by the caller survive. An empty
// selection adds no join and leaves the condition empty.
void FilterCharacteristicsController::BuildSelectionCondition(const std::string&, SqlText& output, SqlText& joins)
{
    // The connector is not used: the preset query requires every selected characteristic by
    // grouping on the preset key.
    output.clear();
    if (mSelection.empty())
        return;
    joins += " JOIN Preset_Characteristics pc0 ON pi.key_id = pc0.preset_key JOIN Characteristics c0 ON "
             "pc0.characteristic_key = c0.key_id JOIN Characteristics_Types ct0 ON c0.type_key = ct0.key_id ";
    std::string list;
    // One placeholder and one parameter are added per name, in the same order. Two selected names
    // give "c0.name IN ( ? , ? )" with two bound values.
    for (const std::string& name : mSelection)
    {
        list += list.empty() ? "?" : " , ?";
        output.params.emplace_back(name);
    }
    output.sql = "c0.name IN ( " + list + " )";
}

} // namespace Corvane::JuceCorvaneLib
