/*
 * Turns sort settings and search text into the SQL text of the preset list, with small path and
 * label helpers beside it. BuildOrderByClause gets its terms from BuildSortKeyClause, and its
 * search term refers to the search_found column that BuildSearchClause adds to the select list, so
 * both must be used for the same statement. The aliases in the terms (pi, t, st, sd, f and so on)
 * must be joined by the query that takes them.
 */
#include "jucecorvanelib/src/PresetBrowser/PresetListClauses.h"

#include "jucecorvanelib/src/Preset/PresetCategories.h"
#include "jucecorvanelib/src/Preset/ShippedPresets.h"

#include <boost/filesystem.hpp>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Indexed by PresetSortKey, so the order must follow the SortKey constants. A direction is
// appended to each term and binds only to its last expression: Featured keeps featured_idx DESC
// either way and only the name after it turns.
const char* const kSortTerms[] = {
    "",
    "LOWER(pi.name)",
    "LOWER(t.name)",
    "LOWER(sd.name)",
    "(CASE WHEN pi.instrument_key_part1 != 0 THEN LOWER(v1.name) ELSE (CASE WHEN pi.instrument_key_part2 != 0 THEN LOWER(v2.name) ELSE LOWER(i.name) END) END)",
    "(CASE WHEN pi.orvisk_factory > 0 THEN LOWER('Orvisk Factory') ELSE LOWER(p.name) END)",
    "f.featured_idx DESC, LOWER(pi.name)",
};

PresetSortKey Effective(PresetSortKey key, bool featuredFirst)
{
    return key == SortKey::Name && featuredFirst ? SortKey::Featured : key;
}
} // namespace

std::string BuildSortKeyClause(PresetSortKey key, bool descending)
{
    // Keeps the table index within 1 to 6; an empty result tells BuildOrderByClause that there is
    // no such key.
    if (key <= SortKey::None || key > SortKey::Featured)
        return std::string();
    const char* direction = descending ? " DESC " : " ASC ";
    std::string term = std::string(kSortTerms[key]) + direction;
    // The subtype gets its own direction, because SQL would otherwise sort it ascending: Type
    // descending gives "LOWER(t.name) DESC , LOWER(st.name) DESC ".
    if (key == SortKey::Type)
        term += std::string(", LOWER(st.name)") + direction;
    return term;
}

std::string BuildOrderByClause(bool favouritesFirst, bool featuredFirst, PresetSortKey primary, bool primaryDescending,
                               PresetSortKey secondary, bool secondaryDescending, bool searchActive)
{
    const std::string first = BuildSortKeyClause(Effective(primary, featuredFirst), primaryDescending);
    if (first.empty())
        return std::string();
    const std::string second = BuildSortKeyClause(Effective(secondary, featuredFirst), secondaryDescending);
    // With a primary key alone, the allowed, search and favourite terms below are left out.
    if (second.empty())
        return " ORDER BY " + first;
    std::string clause = " ORDER BY is_allowed.value DESC, ";
    // Name matches (1) sort ahead of comment matches (2).
    if (searchActive)
        clause += " cast(search_found as text) ASC, ";
    if (favouritesFirst)
        clause += " favorite DESC, ";
    return clause + first + ", " + second;
}

std::string MakeSearchPattern(const std::string& searchText)
{
    std::string pattern = "%";
    for (const char c : searchText)
    {
        if (c == '%' || c == '_' || c == '\\')
            pattern.push_back('\\');
        // Only ASCII letters are lowered, like SQLite's built-in LOWER on the column side; other
        // bytes, UTF-8 included, pass unchanged. "A_5%" becomes "%a\_5\%%".
        pattern.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    return pattern + "%";
}

std::string BuildSearchClause(const std::string& searchText, SqlParams& params)
{
    if (searchText.empty())
        return std::string();
    const std::string pattern = MakeSearchPattern(searchText);
    // Bound twice, once for each placeholder. The column stands in the select list, so these
    // values must come before those of any later WHERE condition.
    params.emplace_back(pattern);
    params.emplace_back(pattern);
    return ", CASE WHEN LOWER(pi.name) LIKE ? ESCAPE '\\' THEN 1 WHEN LOWER(pi.comment) LIKE ? ESCAPE '\\' THEN 2 END search_found ";
}

void AppendSqlCondition(std::ostream& stream, const std::string& condition)
{
    if (condition.empty())
        return;
    // An untouched stream means this is the first condition. The stream must therefore hold
    // conditions only, not the SELECT text.
    const auto position = stream.tellp();
    stream << (position == std::streampos(0) ? " WHERE " : " AND ") << condition;
}

std::string GetCanonicalPath(const std::string& path, bool mustExist)
{
    boost::system::error_code error;
    // canonical fails for a missing file, while weakly_canonical resolves the part that exists and
    // keeps the rest. On an error the caller gets the path as passed.
    const boost::filesystem::path result = mustExist ? boost::filesystem::canonical(path, boost::filesystem::current_path(), error)
                                                     : boost::filesystem::weakly_canonical(path, error);
    return error ? path : result.string();
}

std::string GetPresetRowPath(const std::string& path)
{
    return GetShippedPresetPlace(GetCanonicalPath(path, true));
}

std::vector<std::string> GetPresetTypeNames()
{
    const AllowedTypeMap& types = GetAllowedTypeMap(false);
    std::vector<std::string> names;
    names.reserve(types.size());
    for (const auto& entry : types)
        names.push_back(entry.first);
    return names;
}

std::string GetPresetTypeText(PresetSortKey primarySortKey, const PresetDataId& id)
{
    if (primarySortKey == SortKey::Type)
        return id.mType + " > " + id.mSubtype;
    // Type "Bass" with subtype "Other" reads "Other Bass", as "Other" alone would not say of what;
    // sorted by type it reads "Bass > Other".
    if (id.mSubtype == "Other")
        return id.mSubtype + " " + id.mType;
    return id.mSubtype.empty() ? id.mType : id.mSubtype;
}

} // namespace Corvane::JuceCorvaneLib
