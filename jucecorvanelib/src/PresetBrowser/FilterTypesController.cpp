/*
 * Orders the type names for display and turns the type selection into one SQL condition that takes
 * in the subtype selection. The subtypes filter is reached through mController, and without a
 * controller the types work alone. Refreshes and resets are passed on to it, so both filters stay
 * in step.
 */
#include "jucecorvanelib/src/PresetBrowser/FilterTypesController.h"

#include "jucecorvanelib/src/PresetBrowser/FilterBuiltInTables.h"
#include "jucecorvanelib/src/PresetBrowser/FilterSubtypesController.h"
#include "jucecorvanelib/src/PresetBrowser/IPresetFilterHost.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

void FilterTypesController::SortItems(std::vector<std::string>& names)
{
    std::vector<std::string> ordered;
    // Walking the built-in order, not the names, does the sorting; a name absent from that order
    // is dropped.
    for (const std::string& type : GetBuiltInTypeOrder())
        if (std::find(names.begin(), names.end(), type) != names.end())
            ordered.push_back(type);
    names = std::move(ordered);
}

void FilterTypesController::RefreshViews()
{
    SmartFilledController::RefreshViews();
    if (mController != nullptr)
        mController->GetSubtypesController().RefreshViews();
}

void FilterTypesController::OnSelectionReset()
{
    if (mController == nullptr)
        return;
    FilterSubtypesController& subtypes = mController->GetSubtypesController();
    subtypes.SetSelection({}, false);
    subtypes.SetFocusedIndex(0, 0.0f);
}

void FilterTypesController::BuildSelectionCondition(const std::string& connector, SqlText& output, SqlText& joins)
{
    std::vector<std::string> types(mSelection.begin(), mSelection.end());
    if (mController != nullptr && !types.empty())
    {
        const FilterSubtypesController& subtypes = mController->GetSubtypesController();
        // A type counts as narrowed when the first of its subtypes found in the subtype
        // selection is a real subtype ("All" does not narrow).
        auto narrowed = [&](const std::string& type) {
            for (const std::string& subtype : subtypes.GetSubtypes(type))
                if (subtypes.mSelection.count(subtype) != 0)
                    return !(subtypes.mHasAllEntry && subtype == kAllEntry);
            return false;
        };
        // A narrowed type leaves this local copy, not mSelection: with A and B selected plus a
        // subtype of A, only B still matches as a whole type.
        types.erase(std::remove_if(types.begin(), types.end(), narrowed), types.end());
    }
    BuildKeyIdCondition(connector, output, types);
    SqlText subtypeCondition;
    if (mController != nullptr)
        mController->GetSubtypesController().BuildSelectionCondition(" OR ", subtypeCondition, joins);
    if (!output.empty() && !subtypeCondition.empty())
    {
        // Fuses two parenthesised groups into one: "(a)" and "(b)" become "(a OR b)". Both must
        // carry their outer parentheses here, since one character is cut from each unchecked.
        output.sql.pop_back();
        subtypeCondition.sql.erase(0, 1);
        output += " OR ";
    }
    output += subtypeCondition;
}

} // namespace Corvane::JuceCorvaneLib
