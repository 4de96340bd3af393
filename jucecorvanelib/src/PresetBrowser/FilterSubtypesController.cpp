/*
 * Groups the subtypes by their type and shows them both in one panel per type and in plain views
 * that follow the selection. RunItemsQuery loads the flat list through the base class, then
 * repeats the query with the type added to build the groups, and finally refreshes the panels.
 * What is shown depends on the types controller's items and selection, reached through the host,
 * so types must be loaded first. The position-based methods use the first selected type's group
 * and mostly fall back to the base class when no type is selected.
 */
#include "jucecorvanelib/src/PresetBrowser/FilterSubtypesController.h"

#include "jucecorvanelib/src/PresetBrowser/FilterBuiltInTables.h"
#include "jucecorvanelib/src/PresetBrowser/FilterTypesController.h"
#include "jucecorvanelib/src/PresetBrowser/IPresetFilterHost.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Any instrument outside category 9: the subtype table of this product.
constexpr InstrumentId kProductInstrument = kOwnInstrumentId;

// Groups keep the order in which their type first appears. The rows (Warm, Pad), (Slap, Bass),
// (Dark, Pad) give Pad with Warm and Dark, then Bass with Slap. Rows lacking a name or a type are
// skipped.
int ReadSubtypeTypeRow(void* out, int count, char** values, char**)
{
    if (count < 2 || values[0] == nullptr || values[1] == nullptr)
        return 0;
    auto* groups = static_cast<std::vector<FilterSubtypesController::TypeSubtypes>*>(out);
    const auto group = std::find_if(groups->begin(), groups->end(),
                                    [&](const FilterSubtypesController::TypeSubtypes& entry) { return entry.type == values[1]; });
    if (group != groups->end())
        group->subtypes.emplace_back(values[0]);
    else
        groups->push_back({values[1], {values[0]}});
    return 0;
}
} // namespace

void FilterSubtypesController::RemoveView(IFilterPanel* panel)
{
    SmartFilledController::RemoveView(panel);
    const auto found = std::find_if(mTypedViews.begin(), mTypedViews.end(), [&](const TypedView& typed) { return typed.panel == panel; });
    // The entry keeps its type and only loses its panel, so TypedPanel answers null for it and
    // callers pass over it.
    if (found != mTypedViews.end())
        found->panel = nullptr;
}

void FilterSubtypesController::ClearViews()
{
    SmartFilledController::ClearViews();
    mTypedViews.clear();
}

void FilterSubtypesController::RunItemsQuery(const SqlText& sql, bool prune)
{
    SmartFilledController::RunItemsQuery(sql, prune);
    mSubtypesByType.clear();
    // The same query once more, each row also naming its subtype's type (alias t of the joins).
    static const std::string kFrom = " FROM Preset_Id pi";
    // The type column is inserted just before this text, so the statement builder must keep its
    // exact spelling. If it is not found, the groups stay empty. The insertion contains no
    // placeholder, so the copied parameters still match.
    const size_t from = sql.sql.find(kFrom);
    if (mController != nullptr && from != std::string::npos)
    {
        SqlText withTypes = sql;
        withTypes.sql.insert(from, " , t.name ");
        mKeptRows.Execute(mController->GetDatabase(), withTypes, &ReadSubtypeTypeRow, &mSubtypesByType);
    }
    for (TypeSubtypes& entry : mSubtypesByType)
        SortItems(entry.subtypes);
    // The groups are filled only after the base run, so the panels need this refresh to show them.
    RefreshViews();
}

// An unknown type gives an empty list without the all entry. For a known type that entry, if
// enabled, takes position 0: with two subtypes the list has three entries and the first subtype
// sits at position 1.
std::vector<std::string> FilterSubtypesController::GetSubtypes(const std::string& type) const
{
    const auto found = std::find_if(mSubtypesByType.begin(), mSubtypesByType.end(),
                                    [&](const TypeSubtypes& entry) { return entry.type == type; });
    if (found == mSubtypesByType.end())
        return {};
    std::vector<std::string> names;
    names.reserve(found->subtypes.size() + 1);
    if (mHasAllEntry)
        names.emplace_back(kAllEntry);
    names.insert(names.end(), found->subtypes.begin(), found->subtypes.end());
    return names;
}

// Null means either that no panel was registered for the type or that it has since been removed.
IFilterPanel* FilterSubtypesController::TypedPanel(const std::string& type) const
{
    const auto found = std::find_if(mTypedViews.begin(), mTypedViews.end(), [&](const TypedView& typed) { return typed.type == type; });
    return found != mTypedViews.end() ? found->panel : nullptr;
}

void FilterSubtypesController::RefreshViews()
{
    if (mController == nullptr)
        return;
    FilterTypesController& types = mController->GetTypesController();
    // Only types in the current item list are visited; a panel of any other type keeps its
    // content.
    for (const std::string& type : types.mItems)
        if (IFilterPanel* panel = TypedPanel(type))
            panel->FillItems(GetSubtypes(type), false, true);
    for (IFilterPanel* view : mViews)
    {
        // A selected subtype brings in its type even if that type is not selected. With Bass
        // selected and a subtype of Pad selected, the view lists the subtypes of Bass and then
        // those of Pad. The search avoids listing a type twice, and with nothing selected the view
        // is emptied.
        std::vector<std::string> shownTypes(types.mSelection.begin(), types.mSelection.end());
        for (const std::string& subtype : mSelection)
        {
            const auto type = GetTypeOfSubtype(kProductInstrument, subtype);
            if (type && std::find(shownTypes.begin(), shownTypes.end(), *type) == shownTypes.end())
                shownTypes.push_back(*type);
        }
        std::vector<std::string> names;
        for (const std::string& type : shownTypes)
        {
            const std::vector<std::string> subtypes = GetSubtypes(type);
            names.insert(names.end(), subtypes.begin(), subtypes.end());
        }
        view->FillItems(names, false, true);
    }
}

// With several types selected, the position-based methods work on this one alone. An empty result
// means no type is selected or there is no host.
std::string FilterSubtypesController::FirstSelectedType() const
{
    if (mController == nullptr)
        return std::string();
    const auto& selection = mController->GetTypesController().mSelection;
    return selection.empty() ? std::string() : *selection.begin();
}

void FilterSubtypesController::SetFocusedIndex(int32_t position, float value)
{
    SmartFilledController::SetFocusedIndex(position, value);
    const std::string type = FirstSelectedType();
    if (type.empty())
        return;
    if (IFilterPanel* panel = TypedPanel(type))
        panel->HighlightItem(position, value);
}

std::vector<int32_t> FilterSubtypesController::GetVisibleItemIndices()
{
    if (mController == nullptr)
        return {};
    if (mController->GetTypesController().mSelection.empty())
        return SmartFilledController::GetVisibleItemIndices();
    const std::vector<std::string> subtypes = GetSubtypes(FirstSelectedType());
    std::vector<int32_t> positions;
    // Positions refer to the full list of GetSubtypes, all entry included, and are not renumbered:
    // with four entries and the third hidden the result is 0, 1, 3.
    for (size_t i = 0; i < subtypes.size(); ++i)
        if (IsItemShown(subtypes[i], mShowEmptyNames))
            positions.push_back(static_cast<int32_t>(i));
    return positions;
}

int32_t FilterSubtypesController::GetNextVisibleIndex(int32_t current, int32_t step, bool unitStep)
{
    if (mController != nullptr && !mController->GetTypesController().mSelection.empty())
    {
        const std::vector<std::string> subtypes = GetSubtypes(FirstSelectedType());
        // An empty group goes on to the base class, whereas GetItemAt answers an empty string in
        // that case.
        if (!subtypes.empty())
            return FindNextShownIndex(current, step, subtypes, mShowEmptyNames, unitStep);
    }
    return SmartFilledController::GetNextVisibleIndex(current, step, unitStep);
}

std::string FilterSubtypesController::GetItemAt(int32_t position)
{
    if (mController == nullptr || mController->GetTypesController().mSelection.empty())
        return SmartFilledController::GetItemAt(position);
    const std::vector<std::string> subtypes = GetSubtypes(FirstSelectedType());
    if (subtypes.empty())
        return std::string();
    // Positions beyond the ends are pulled in: with five entries, 9 reads entry 4 and -1 reads
    // entry 0. The empty list must be handled before this, since its last index of -1 would give
    // std::clamp an upper bound below the lower one.
    const int32_t last = static_cast<int32_t>(subtypes.size()) - 1;
    return subtypes[static_cast<size_t>(std::clamp(position, 0, last))];
}

} // namespace Corvane::JuceCorvaneLib
