#pragma once

// Pieces of the preset list queries: sort terms, the ORDER BY clause, the search column and the
// WHERE joiner, plus canonical file paths. Pure text functions; any thread.
//
// The search text never enters the statement text: the search column holds two placeholders and
// the caller binds the pattern that BuildSearchClause appends to its parameters.

#include "jucecorvanelib/src/Preset/PresetDataId.h"
#include "jucecorvanelib/src/PresetBrowser/Database.h"

#include <ostream>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

using PresetSortKey = int;
namespace SortKey
{
constexpr PresetSortKey None = 0;
constexpr PresetSortKey Name = 1;
constexpr PresetSortKey Type = 2;
constexpr PresetSortKey SoundDesigner = 3;
constexpr PresetSortKey Instrument = 4;
constexpr PresetSortKey Pack = 5;
constexpr PresetSortKey Featured = 6;
} // namespace SortKey

std::string BuildSortKeyClause(PresetSortKey key, bool descending);
std::string BuildOrderByClause(bool favouritesFirst, bool featuredFirst, PresetSortKey primary, bool primaryDescending,
                               PresetSortKey secondary, bool secondaryDescending, bool searchActive);
// Search column for the select list; appends its two bound values to params. "%", "_" and "\"
// in the search text match only themselves.
std::string BuildSearchClause(const std::string& searchText, SqlParams& params);
// The LIKE pattern of a search text: lowered ASCII, wildcards escaped with "\", inside "%...%".
std::string MakeSearchPattern(const std::string& searchText);
void AppendSqlCondition(std::ostream& stream, const std::string& condition);
std::string GetCanonicalPath(const std::string& path, bool mustExist);
// The form a preset's row is stored and looked up under: its canonical path, and for a shipped
// preset the place it stands for under the presets root, so that a factory preset has one row
// whichever copy of the bundle runs (GetShippedPresetPlace). A row's path leads back to the
// running bundle's file through FindShippedPresetFile.
std::string GetPresetRowPath(const std::string& path);
// The built-in preset type names, in ascending byte order.
std::vector<std::string> GetPresetTypeNames();
// The type text of a result-list row; of the sort settings only the primary key matters.
std::string GetPresetTypeText(PresetSortKey primarySortKey, const PresetDataId& id);

} // namespace Corvane::JuceCorvaneLib
