#pragma once

// Row readers of the model's queries and the value builders of its multi-row inserts.
//
// A reader is handed to Database::execute and called once per row, on the thread that runs the
// query, with the column texts (decimal text for numbers); it always returns 0, so the query
// runs to its end. Rows of another shape, and rows whose name or key column is NULL, are skipped;
// a key that is no number reads as 0. In the key maps a name met again takes the later value.
//
// A value builder appends one element's values to the bound values of an insert and returns its
// placeholders; the writer joins the elements with ", " after "VALUES ".

#include "jucecorvanelib/src/PresetBrowser/Database.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace Corvane::JuceCorvaneLib
{

// "SELECT name, factory, key_id FROM Packs": (name, factory exactly when the text is "1") -> key.
// User data: std::map<std::pair<std::string, bool>, int>.
int ReadPackKeyRow(void* packs, int count, char** values, char** names);
// "SELECT name, key_id FROM <table>": name -> key. User data: std::map<std::string, int>.
int ReadNameKeyRow(void* keys, int count, char** values, char** names);
// "SELECT name, type_key, key_id FROM Subtypes_V2": (name, type key) -> key.
// User data: std::map<std::pair<std::string, int>, int>.
int ReadSubtypeKeyRow(void* subtypes, int count, char** values, char** names);
// "SELECT c.name, ct.name, c.key_id ...": (characteristic, type) -> key.
// User data: std::map<std::pair<std::string, std::string>, int>.
int ReadCharacteristicKeyRow(void* characteristics, int count, char** values, char** names);

// A preset row found by its path; hidden unless its hide_in_browser text is exactly "0".
struct StoredPresetRow
{
    std::string key;
    bool hidden = false;
};
// "SELECT key_id, hide_in_browser FROM Preset_Id WHERE file_path=?". User data: StoredPresetRow.
int ReadPresetKeyAndHiddenRow(void* stored, int count, char** values, char** names);

struct VariationRow
{
    int key = 0;
    std::string name;
    bool found = false;
};
// "SELECT key_id,name FROM Variations WHERE ...". User data: VariationRow.
int ReadVariationRow(void* variation, int count, char** values, char** names);

// "SELECT name, display_name, color FROM Tags_V2 ...": appends a MenuTag per row, in row order.
// User data: std::vector<MenuTag>.
int ReadMenuTagRow(void* tags, int count, char** values, char** names);
// First column into an ordered set of tag names. User data: std::set<std::string>.
int ReadTagNameRow(void* tagNames, int count, char** values, char** names);

std::string FormatPackValues(const std::string& name, bool factory, SqlParams& values);
std::string FormatCharacteristicLinkValues(int64_t presetKey, int characteristicKey, SqlParams& values);
std::string FormatProductIdValues(int64_t presetKey, int32_t productId, SqlParams& values);
std::string FormatMetadataValues(int64_t presetKey, const std::string& name, const std::string& value, SqlParams& values);

} // namespace Corvane::JuceCorvaneLib
