/*
 * Builds the SQL that lists variations by display name and the condition for the selected ones.
 * Item names are therefore aliases, which are mapped back to instrument names for pictures, and
 * the "Multi" entry gets a condition of its own.
 */
#include "jucecorvanelib/src/PresetBrowser/FilterVariationsController.h"

#include "jucecorvanelib/src/PresetBrowser/FilterBuiltInTables.h"

namespace Corvane::JuceCorvaneLib
{

SqlText FilterVariationsController::BuildItemsQuery(const SqlText& joins, const SqlText& condition, const std::string& alias,
                                                    const SqlText& extraColumns, const SqlText& prefix)
{
    std::string leftOut;
    // Only the inner separators are added here; the query supplies the outer quotes, so ids 3 and
    // 7 give 3','7 and then ('3','7').
    for (const InstrumentId id : GetVariationLeftOutIds())
        leftOut += (leftOut.empty() ? "" : "','") + std::to_string(id);
    SqlText query = prefix;
    query += "SELECT DISTINCT " + alias + ".display_name as name0 ";
    query += extraColumns;
    query += " FROM Preset_Id pi ";
    query += joins;
    query += condition;
    // Starts with " AND ": the caller's condition already holds the WHERE clause.
    query += " AND pi.instrument_key NOT IN ('" + leftOut + "')";
    return query;
}

std::string FilterVariationsController::GetItemImage(const std::string& name)
{
    return SmartFilledController::GetItemImage(GetInstrumentNameFromAlias(name));
}

void FilterVariationsController::BuildSelectionCondition(const std::string& connector, SqlText& output, SqlText& joins)
{
    SmartFilledController::BuildSelectionCondition(connector, output, joins);
    // Replaces the base condition but keeps the joins collected above. "Multi" selected beside
    // another entry keeps the base condition.
    if (mSelection.size() == 1 && *mSelection.begin() == kMultiEntry)
        output = std::string("(v.name='") + kMultiVariationName +
                 "' AND pi.instrument_key_part1 != 0 AND pi.instrument_key_part2 != 0)";
}

} // namespace Corvane::JuceCorvaneLib
