/*
 * Orders designers by how many presets they have in the whole database and drops those below the
 * minimum. RunItemsQuery loads the counts first and then runs the base item query; SortItems ranks
 * names from those counts, so they must be fresh before it is called.
 */
#include "jucecorvanelib/src/PresetBrowser/FilterDesignersController.h"

#include "jucecorvanelib/src/PresetBrowser/IPresetFilterHost.h"

#include <algorithm>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

namespace
{
int ReadCountRow(void* out, int count, char** values, char**)
{
    if (count >= 2 && values[0] != nullptr && values[1] != nullptr)
        static_cast<std::vector<std::pair<std::string, int32_t>>*>(out)->emplace_back(
            values[0], static_cast<int32_t>(std::strtol(values[1], nullptr, 10)));
    return 0;
}
} // namespace

void FilterDesignersController::RunItemsQuery(const SqlText& sql, bool prune)
{
    // The counts ignore the current filter condition, so a designer's rank does not change as
    // other filters narrow the list.
    mPresetCounts.clear();
    if (mController != nullptr)
        mKeptRows.Execute(mController->GetDatabase(),
                          "SELECT sd.name, count(pi.key_id) FROM Sound_Designers sd JOIN Preset_Id pi ON "
                          "pi.sound_designer = sd.key_id GROUP BY sd.name ORDER BY count(pi.key_id) DESC;",
                          &ReadCountRow, &mPresetCounts);
    SmartFilledController::RunItemsQuery(sql, prune);
}

// Names with a count come first, in descending order, if they reach the minimum. Names without a
// count follow in their incoming order. With counts A 40 and B 14, the names B, C, A become A, C:
// B is counted but below 15, C is not counted at all.
void FilterDesignersController::SortItems(std::vector<std::string>& names)
{
    auto contains = [&](const std::string& name) { return std::find(names.begin(), names.end(), name) != names.end(); };
    std::vector<std::string> ordered;
    for (const auto& [designer, presets] : mPresetCounts)
        if (presets >= kMinimumPresets && contains(designer))
            ordered.push_back(designer);
    for (const std::string& name : names)
    {
        const bool counted = std::any_of(mPresetCounts.begin(), mPresetCounts.end(),
                                         [&](const auto& entry) { return entry.first == name; });
        if (!counted)
            ordered.push_back(name);
    }
    names = std::move(ordered);
}

} // namespace Corvane::JuceCorvaneLib
