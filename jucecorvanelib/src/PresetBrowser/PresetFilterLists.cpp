/*
 * Answers the browser's questions about banks, types, characteristics, presets and completions by
 * building SQL, running it and collecting the rows through small callbacks. Conditions are
 * gathered one at a time, and an argument that means "any", such as an empty name or mode 2, adds
 * none. Names given by callers travel as bound parameters, while integers and fixed literals are
 * written into the text. The methods share mState, whose instrument keys, variation, category and
 * sort settings shape the queries, so the same call can answer differently once the state changes.
 * GetCategorySuggestions returns its statement for the caller to run.
 */
#include "jucecorvanelib/src/PresetBrowser/PresetFilters.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/Preset/PresetCategories.h"
#include "jucecorvanelib/src/Preset/ShippedPresets.h"
#include "jucecorvanelib/src/PresetBrowser/FilterBuiltInTables.h"
#include "jucecorvanelib/src/PresetBrowser/PresetQueryFragments.h"

#include <algorithm>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kPresetFilterListsDatabaseCategory = "database";
// With this value the pi.mode condition is left out; another mode is compared with the column as
// it is.
constexpr int32_t kAnyMode = 2;
// The factory selector runs opposite to the column: 1 asks for factory = 0, and 0 asks for factory
// = 1.
constexpr int32_t kAnyFactory = 2;
constexpr InstrumentId kAnyInstrument = 105;
constexpr InstrumentId kOwnInstrumentKeys = kMultiInstrumentId;
constexpr const char* kVintageFactory = "Vintage Factory";

// Row callback for name lists. It appends each non-null column, so a one-column query gives one
// entry per row and a NULL name leaves no empty entry.
int ReadTextColumns(void* out, int count, char** values, char**)
{
    auto* list = static_cast<std::vector<std::string>*>(out);
    for (int i = 0; i < count; ++i)
        if (values[i] != nullptr)
            list->emplace_back(values[i]);
    // Zero tells SQLite to go on with the next row; any other value would abort the query.
    return 0;
}

// Accepts only a single-column row and otherwise leaves the target alone, so the caller must set
// it to 0 beforehand.
int ReadCount(void* out, int count, char** values, char**)
{
    if (count == 1 && values[0] != nullptr)
        *static_cast<size_t*>(out) = static_cast<size_t>(std::strtoull(values[0], nullptr, 10));
    return 0;
}

// Expects the name in column 0 and its type in column 1. Names are appended as rows arrive, so the
// query's ORDER BY becomes the order inside each type.
int ReadCharacteristicTypeRow(void* out, int count, char** values, char**)
{
    if (count >= 2 && values[0] != nullptr && values[1] != nullptr)
        (*static_cast<CharacteristicsByType*>(out))[values[1]].emplace_back(values[0]);
    return 0;
}

// Expects the path in column 0 and the instrument key in column 1. The path goes through
// FindShippedPresetFile before it is stored; a NULL path drops the row, and a NULL key becomes 0.
int ReadPresetFileRow(void* out, int count, char** values, char**)
{
    if (count >= 2 && values[0] != nullptr)
        static_cast<std::vector<PresetFileMatch>*>(out)->push_back(
            {FindShippedPresetFile(values[0]), values[1] != nullptr ? static_cast<int32_t>(std::strtol(values[1], nullptr, 10)) : 0});
    return 0;
}

// Decimal keys joined by the separator; a text that is no integer is left out.
std::string JoinKeys(const std::vector<std::string>& keys, const char* separator)
{
    std::string text;
    for (const std::string& key : keys)
    {
        // Printing the parsed integer again keeps any other text out of the statement. The
        // separator depends on text already written, not on position, so a skipped first key
        // leaves no stray comma: a non-number followed by 12 and 26 gives "12, 26".
        const SqlValue value = KeyValue(key);
        if (std::holds_alternative<int64_t>(value))
            text += (text.empty() ? "" : separator) + std::to_string(std::get<int64_t>(value));
    }
    return text;
}

// Turns an optional name into a condition with one bound value. An empty name gives an empty
// SqlText, which is how callers express "any".
SqlText NameCondition(const char* sql, const std::string& name)
{
    return name.empty() ? SqlText() : SqlText(sql, {name});
}

// Chooses the instrument restriction. For kOwnInstrumentKeys with useKeys set, it comes from the
// key list and may need text ahead of SELECT, returned through prefix; the caller must put that
// prefix before each statement using the condition. The value 105 gives no restriction, and 26
// gives " pi.instrument_key =26". In these last two cases prefix is not touched, so it should
// start empty.
SqlText InstrumentPart(InstrumentId instrument, bool useKeys, const std::vector<std::string>& keys, std::string& prefix)
{
    if (instrument == kOwnInstrumentKeys && useKeys)
    {
        const InstrumentQueryParts parts = GetInstrumentCondition(keys, true);
        prefix = parts.prefix;
        return parts.condition;
    }
    if (instrument == kAnyInstrument)
        return SqlText();
    return " pi.instrument_key =" + std::to_string(instrument);
}
} // namespace

std::string PresetFilters::InstrumentKeyList(const char* separator) const
{
    return JoinKeys(mState.instrumentKeys, separator);
}

// Key 0 passes because KeyPart reads it as "all own instruments". Other keys are compared as
// decimal text, so 26 matches only a stored "26".
bool PresetFilters::KnownInstrumentKey(int32_t key) const
{
    return key == 0 || std::find(mState.instrumentKeys.begin(), mState.instrumentKeys.end(), std::to_string(key)) !=
                           mState.instrumentKeys.end();
}

// The text starts with AND, so it must follow an existing WHERE condition. With own keys 12 and
// 26, key 12 gives "=12" and key 0 gives "IN (12, 26)". Without own keys the list is empty, which
// SQLite accepts as matching nothing.
SqlText PresetFilters::KeyPart(int32_t instrumentKey) const
{
    if (instrumentKey != 0)
        return " AND pi.instrument_key=" + std::to_string(instrumentKey);
    return " AND pi.instrument_key IN (" + InstrumentKeyList(", ") + ")";
}

std::vector<std::string> PresetFilters::GetBankNames(int32_t factorySelector)
{
    // The outer join below yields NULL preset columns for a pack without presets. Without the IS
    // NULL test the NOT(...) would be NULL for such a row, and WHERE would drop the pack. A preset
    // of instrument 26 with mode 1 still passes; with mode 0 it does not.
    const std::string singleModeExclusion = " (pi.instrument_key IS NULL OR NOT(pi.instrument_key = 26 AND pi.mode = 0))";
    std::string conditions;
    if (factorySelector == 1)
        conditions = " p.factory = 0";
    else if (factorySelector == 0)
        conditions = " p.factory = 1 AND " + singleModeExclusion;
    else
        conditions = singleModeExclusion;
    if (mState.category9)
    {
        // A NULL instrument key is never IN a list, so in this category a pack without presets
        // disappears from the result.
        conditions += (conditions.empty() ? "" : " AND ") + std::string(" pi.instrument_key IN (") +
                      JoinKeys(GetCategory9InstrumentKeys(), ",") + ")";
        if (mState.hasVariation)
            conditions += " AND pi.instrument_variation_key_id = " + std::to_string(mState.variationKey);
    }
    std::string sql = "SELECT DISTINCT(p.name) FROM Packs p LEFT OUTER JOIN Preset_Id pi ON pi.pack = p.key_id ";
    if (!conditions.empty())
        sql += " WHERE " + conditions;
    std::vector<std::string> names;
    // Sorted by pack key, not by name, unlike the other bank list.
    mHost.GetDatabase().execute(sql + " ORDER BY p.key_id", &ReadTextColumns, &names);
    return names;
}

// Looks only among banks with factory = 0, by exact, case-sensitive comparison. A bank without
// presets still counts, except in category 9, where GetBankNames leaves it out.
bool PresetFilters::BankExists(const std::string& bank)
{
    const std::vector<std::string> banks = GetBankNames(1);
    return std::find(banks.begin(), banks.end(), bank) != banks.end();
}

// The inner join and the hide_in_browser test mean that a bank is listed only if it has at least
// one visible preset matching the other conditions.
std::vector<std::string> PresetFilters::GetInstrumentBankNames(int32_t factorySelector, int32_t mode, InstrumentId instrument)
{
    SqlText where;
    if (mode != kAnyMode)
        AppendSqlCondition(where, " pi.mode =" + std::to_string(mode));
    AppendSqlCondition(where, " (pi.hide_in_browser = 0) ");
    if (instrument != kAnyInstrument)
        AppendSqlCondition(where, " pi.instrument_key =" + std::to_string(instrument));
    // A selector other than 0 or 1 adds no condition here.
    if (factorySelector == 0 || factorySelector == 1)
        AppendSqlCondition(where, std::string("t.factory = ") + (factorySelector == 0 ? "1" : "0"));
    SqlText query("SELECT DISTINCT(t.name) FROM Packs t  INNER JOIN Preset_Id pi ON pi.pack = t.key_id ");
    query += where;
    query += " ORDER BY LOWER(t.name) ASC, t.name ASC"; // names that differ only in case: capitals first
    std::vector<std::string> names;
    Execute(mHost.GetDatabase(), query, &ReadTextColumns, &names);
    return names;
}

std::vector<std::string> PresetFilters::GetPresetTypes(int32_t mode, const std::string& bank, int32_t factorySelector,
                                                       InstrumentId instrument)
{
    SqlText where;
    AppendSqlCondition(where, NameCondition(" p.name = ?", bank));
    // Only 2 switches this off; 1 selects factory = 0, and any remaining value selects factory =
    // 1.
    if (factorySelector != kAnyFactory)
        AppendSqlCondition(where, std::string(" p.factory = ") + (factorySelector == 1 ? "0" : "1"));
    if (mode != kAnyMode)
        AppendSqlCondition(where, "  pi.mode =" + std::to_string(mode));
    if (instrument != kAnyInstrument)
        AppendSqlCondition(where, " pi.instrument_key =" + std::to_string(instrument));
    if (mState.hasVariation)
        AppendSqlCondition(where, " pi.instrument_variation_key_id = " + std::to_string(mState.variationKey));
    AppendSqlCondition(where, " (pi.hide_in_browser = 0) ");
    SqlText query("SELECT DISTINCT(t.name) FROM Types_V2 t INNER JOIN Preset_Id pi ON pi.type_v2 = t.key_id INNER JOIN "
                  "Packs p ON pi.pack = p.key_id ");
    if (instrument != kAnyInstrument)
        query += " INNER JOIN Instruments i ON i.key_id = pi.instrument_key ";
    query += where;
    query += " ORDER BY LOWER(t.name) ASC, t.name ASC"; // names that differ only in case: capitals first
    std::vector<std::string> names;
    Execute(mHost.GetDatabase(), query, &ReadTextColumns, &names);
    return names;
}

// Merges the names found in the database with the built-in catalogue. In sound design mode the
// catalogue alone is returned and no query runs.
CharacteristicsByType PresetFilters::GetCharacteristicsByType()
{
    const AllowedCharacteristicMap& catalogue = GetAllowedCharacteristicMap(mState.category9);
    if (mHost.IsSoundDesignMode())
        return CharacteristicsByType(catalogue.begin(), catalogue.end());
    CharacteristicsByType result;
    // Category 9 only flips NOT, so the two views split the instruments between them. The
    // comparison in ORDER BY yields 1 or 0, and DESC therefore puts the kVintageFactory name
    // first.
    const std::string sql = kSelectCharacteristicTypes + kJoinPresetCharacteristics + " WHERE i.key_id " +
                            (mState.category9 ? "" : " NOT") + " IN (" + JoinKeys(GetCategory9InstrumentKeys(), ",") + ")" +
                            " ORDER BY c.name == '" + kVintageFactory + "' DESC, LOWER(c.name) ASC";
    mHost.GetDatabase().execute(sql, &ReadCharacteristicTypeRow, &result);
    // Database names keep their place and missing catalogue names go behind them: [Bright] merged
    // with the catalogue's [Bright, Dark] gives [Bright, Dark].
    for (const auto& [type, names] : catalogue)
    {
        for (const std::string& name : names)
        {
            std::vector<std::string>& list = result[type];
            if (std::find(list.begin(), list.end(), name) == list.end())
                list.push_back(name);
        }
    }
    return result;
}

// Flattens the types into one list, so a name that occurs under two types appears twice.
void PresetFilters::GetAllCharacteristicNames(std::vector<std::string>& names)
{
    names.clear();
    for (const auto& [type, list] : GetCharacteristicsByType())
        names.insert(names.end(), list.begin(), list.end());
}

// Lists the visible presets for a mode and instrument in the sort order held in mState. The
// condition and prefix from InstrumentPart belong together, so both statements below start with
// that prefix.
std::vector<PresetDataId> PresetFilters::GetPresets(int32_t mode, InstrumentId instrument)
{
    std::string prefix;
    const SqlText instrumentCondition = InstrumentPart(instrument, true, mState.instrumentKeys, prefix);
    SqlText where;
    if (mode != kAnyMode)
        AppendSqlCondition(where, "  pi.mode =" + std::to_string(mode));
    if (mState.hasVariation)
        AppendSqlCondition(where, " pi.instrument_variation_key_id = " + std::to_string(mState.variationKey));
    AppendSqlCondition(where, " (pi.hide_in_browser = 0) ");
    AppendSqlCondition(where, instrumentCondition);
    const std::string order = BuildOrderByClause(mState.likedFirst, false, mState.primarySort, mState.primaryDescending,
                                                 mState.secondarySort, mState.secondaryDescending, false);

    std::vector<PresetDataId> presets;
    // The count only sizes the vector in advance; the result itself comes from the second query.
    size_t count = 0;
    Execute(mHost.GetDatabase(), SqlText(prefix + "SELECT COUNT(pi.key_id) " + kFromPresets + kPresetInfoJoins) + where,
            &ReadCount, &count);
    presets.reserve(count);
    const SqlText query = SqlText(prefix + kPresetInfoQuery + kJoinAllowed) + where + SqlText(order);
    CLOG_DEBUG(kPresetFilterListsDatabaseCategory, "[GetPresets] ", query.sql);
    Execute(mHost.GetDatabase(), query, &ReadPresetIdRow, &presets);
    return presets;
}

std::vector<PresetDataId> PresetFilters::GetPresetsByTypesAndPacks(int32_t mode, const std::string& bank, int32_t factorySelector,
                                                                   const std::string& type, InstrumentId instrument,
                                                                   const std::string& subtype,
                                                                   const std::vector<std::string>& characteristics,
                                                                   bool useInstrumentKeys)
{
    std::string prefix;
    const SqlText instrumentCondition = InstrumentPart(instrument, useInstrumentKeys, mState.instrumentKeys, prefix);
    SqlText where;
    AppendSqlCondition(where, NameCondition(" p.name = ?", bank));
    if (factorySelector != kAnyFactory)
        AppendSqlCondition(where, std::string(" p.factory = ") + (factorySelector == 1 ? "0" : "1"));
    AppendSqlCondition(where, NameCondition("t.name = ? ", type));
    AppendSqlCondition(where, NameCondition("st.name = ? ", subtype));
    // Adds one placeholder per name, so three names give "c.name IN ( ? , ? , ? )". Values must be
    // added in the same order as their question marks. The names have to be distinct: the HAVING
    // test compares their number with COUNT(DISTINCT c.name), and a name given twice could never
    // reach 2.
    if (!characteristics.empty())
    {
        SqlText names("c.name IN ( ");
        for (size_t i = 0; i < characteristics.size(); ++i)
        {
            names += i == 0 ? "?" : " , ?";
            names.params.emplace_back(characteristics[i]);
        }
        names += " )";
        AppendSqlCondition(where, names);
    }
    if (mode != kAnyMode)
        AppendSqlCondition(where, "  pi.mode =" + std::to_string(mode));
    if (mState.hasVariation)
        AppendSqlCondition(where, " pi.instrument_variation_key_id = " + std::to_string(mState.variationKey));
    AppendSqlCondition(where, " pi.hide_in_browser=0 ");
    AppendSqlCondition(where, instrumentCondition);

    const bool withCharacteristics = !characteristics.empty();
    // The tail is shared by the count and the list query and directly follows their select lists,
    // hence the leading comma. The extra column comes last, so the positions of the preset columns
    // stay the same.
    SqlText tail(withCharacteristics ? ", COUNT(DISTINCT c.name) AS nbCharacs " : "");
    tail += kFromPresets + kPresetInfoJoins + kJoinAllowed;
    if (withCharacteristics)
        tail += kJoinCharacteristics;
    tail += where;
    // Grouped by preset name: the presets of one name together must carry every characteristic.
    if (withCharacteristics)
        tail += " GROUP BY pi.name HAVING nbCharacs = " + std::to_string(characteristics.size());
    const std::string order = BuildOrderByClause(mState.likedFirst, false, mState.primarySort, mState.primaryDescending,
                                                 mState.secondarySort, mState.secondaryDescending, false);

    std::vector<PresetDataId> presets;
    size_t count = 0;
    Execute(mHost.GetDatabase(), SqlText(prefix + "SELECT COUNT(pi.key_id) ") + tail, &ReadCount, &count);
    presets.reserve(count);
    const SqlText query = SqlText(prefix + kSelectPresetInfo) + tail + SqlText(order);
    CLOG_DEBUG(kPresetFilterListsDatabaseCategory, "[GetPresetsByTypesAndPacks] ", query.sql);
    Execute(mHost.GetDatabase(), query, &ReadPresetIdRow, &presets);
    return presets;
}

// Builds the suggestion query without running it; an unknown table or column gives an empty
// SqlText. The pattern is bound as given, so the caller supplies the % signs and escapes literal
// wildcards with a backslash.
SqlText PresetFilters::GetCategorySuggestions(const std::string& pattern, const std::string& table, const std::string& column)
{
    // Table and column become statement text: only those of a suggestion category pass.
    using namespace SearchFilters;
    bool known = false;
    for (const FiltersCategories category : {Types, Subtypes, Characteristics, Packs, SoundDesigners, Artists})
    {
        const CategoryTable entry = GetCategoryTable(category);
        // Table and column must come from the same category; a valid table paired with another
        // category's column is refused.
        known = known || (table == entry.table && column == entry.column);
    }
    if (!known)
        return SqlText();
    // A preset can have several characteristics, so they are reached through the link table, while
    // the other categories are a column of Preset_Id. The WHERE tests on pi then drop names that
    // no preset uses.
    const std::string join = table == "Characteristics"
                                 ? "INNER JOIN Preset_Characteristics pc ON pc." + column +
                                       " = t.key_id LEFT  JOIN Preset_Id pi ON pi.key_id = pc.preset_key "
                                 : "LEFT JOIN Preset_Id pi ON pi." + column + " = t.key_id ";
    std::string sql = "SELECT DISTINCT(t.name) FROM " + table + " t " + join + "WHERE pi.hide_in_browser = 0 " +
                      " AND pi.instrument_key = " + std::to_string(kOwnInstrumentId);
    if (mState.hasVariation)
        sql += " AND pi.instrument_variation_key_id = " + std::to_string(mState.variationKey);
    return SqlText(sql + " AND LOWER(t.name) LIKE ? ESCAPE '\\'", {pattern});
}

void PresetFilters::FindPresetFiles(std::vector<PresetFileMatch>& matches, const std::string& name, const std::string& bank,
                                    int32_t instrumentKey)
{
    // Clearing first means an unknown instrument key gives an empty result, not the previous one.
    matches.clear();
    if (!KnownInstrumentKey(instrumentKey))
        return;
    // A playlist's copy of a preset (a hidden row) is no preset of its own to choose.
    SqlText query("SELECT pi.file_path, pi.instrument_key FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = pi.pack WHERE pi.name=? "
                  "AND pi.hide_in_browser = 0",
                  {name});
    // The bank's value is bound after the preset name, matching the order of the question marks.
    query += NameCondition(" AND p.name=? ", bank);
    query += KeyPart(instrumentKey);
    Execute(mHost.GetDatabase(), query, &ReadPresetFileRow, &matches);
}

// Completes a preset name, narrowed by the bank when one is given; SuggestBankNames does the
// reverse.
void PresetFilters::SuggestPresetNames(std::vector<std::string>& names, const std::string& prefix, const std::string& bank,
                                       int32_t instrumentKey)
{
    names.clear();
    if (!KnownInstrumentKey(instrumentKey))
        return;
    // The prefix keeps its LIKE wildcards: completion accepts them as typed.
    SqlText query("SELECT DISTINCT pi.name FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = pi.pack WHERE pi.name LIKE ?",
                  {prefix + "%"});
    query += NameCondition(" AND p.name=? ", bank);
    query += KeyPart(instrumentKey);
    query += " ORDER BY pi.name";
    Execute(mHost.GetDatabase(), query, &ReadTextColumns, &names);
}

// Completes a bank name, and a given preset name leaves only banks that hold a preset of that
// name.
void PresetFilters::SuggestBankNames(std::vector<std::string>& names, const std::string& prefix, const std::string& presetName,
                                     int32_t instrumentKey)
{
    names.clear();
    if (!KnownInstrumentKey(instrumentKey))
        return;
    SqlText query("SELECT DISTINCT p.name FROM Packs p INNER JOIN Preset_Id pi ON pi.pack = p.key_id WHERE p.name LIKE ?",
                  {prefix + "%"});
    query += NameCondition(" AND pi.name=? ", presetName);
    query += KeyPart(instrumentKey);
    query += " ORDER BY p.name";
    Execute(mHost.GetDatabase(), query, &ReadTextColumns, &names);
}

void PresetFilters::SuggestInstrumentNames(std::vector<std::string>& names, const std::string& prefix,
                                           const std::string& presetName, const std::string& bank)
{
    names.clear();
    SqlText query("SELECT DISTINCT i.name FROM Instruments i INNER JOIN Preset_Id pi ON i.key_id = pi.instrument_key INNER "
                  "JOIN Packs p ON p.key_id = pi.pack WHERE i.name LIKE ?",
                  {prefix + "%"});
    query += NameCondition(" AND pi.name=? ", presetName);
    query += NameCondition(" AND p.name=? ", bank);
    // There is no single key to choose here, so the result is always limited to the own instrument
    // keys.
    query += " AND i.key_id IN (" + InstrumentKeyList(", ") + ") ORDER BY i.name";
    Execute(mHost.GetDatabase(), query, &ReadTextColumns, &names);
}

} // namespace Corvane::JuceCorvaneLib
