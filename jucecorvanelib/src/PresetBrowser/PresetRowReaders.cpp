/*
 * Moves query rows into the model's maps, lists and small structs, and builds the tuples of
 * multi-row inserts. A reader gets its target as void*, so nothing checks that the type behind the
 * pointer matches the cast; the caller must pair each reader with the container named in the
 * header. Columns are read by position, so the SELECT lists must keep their order. The builders
 * keep values and placeholders in step, which the insert relies on.
 */
#include "jucecorvanelib/src/PresetBrowser/PresetRowReaders.h"

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"

#include <cstdlib>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

int ReadPackKeyRow(void* packs, int count, char** values, char**)
{
    // A NULL factory column counts as false, so a pack name with NULL and the same name with "0"
    // share one entry. The map pointer is used unchecked and must not be null.
    if (count == 3 && values[0] != nullptr && values[2] != nullptr)
        (*static_cast<std::map<std::pair<std::string, bool>, int>*>(packs))[{values[0], values[1] != nullptr && std::string(values[1]) == "1"}] =
            std::atoi(values[2]);
    return 0;
}

int ReadNameKeyRow(void* keys, int count, char** values, char**)
{
    if (count == 2 && values[0] != nullptr && values[1] != nullptr)
        (*static_cast<std::map<std::string, int>*>(keys))[values[0]] = std::atoi(values[1]);
    return 0;
}

int ReadSubtypeKeyRow(void* subtypes, int count, char** values, char**)
{
    if (count == 3 && values[0] != nullptr && values[1] != nullptr && values[2] != nullptr)
        (*static_cast<std::map<std::pair<std::string, int>, int>*>(subtypes))[{values[0], std::atoi(values[1])}] = std::atoi(values[2]);
    return 0;
}

int ReadCharacteristicKeyRow(void* characteristics, int count, char** values, char**)
{
    // The characteristic comes first and its type second, the order LinkPresetToCharacteristics
    // looks up. Both are strings, so the compiler would not catch a swap.
    if (count == 3 && values[0] != nullptr && values[1] != nullptr && values[2] != nullptr)
        (*static_cast<std::map<std::pair<std::string, std::string>, int>*>(characteristics))[{values[0], values[1]}] = std::atoi(values[2]);
    return 0;
}

int ReadPresetKeyAndHiddenRow(void* stored, int count, char** values, char**)
{
    if (count == 2 && stored != nullptr)
    {
        auto* row = static_cast<StoredPresetRow*>(stored);
        // Unlike the map readers, this one takes a row with NULL columns: a NULL key leaves the
        // text empty, which AddOrUpdatePreset takes as no stored row, and a NULL flag counts as
        // hidden. If several rows come, the last one stays.
        row->key = values[0] != nullptr ? values[0] : "";
        row->hidden = values[1] == nullptr || std::string(values[1]) != "0";
    }
    return 0;
}

int ReadVariationRow(void* variation, int count, char** values, char**)
{
    if (count == 2 && variation != nullptr)
    {
        auto* row = static_cast<VariationRow*>(variation);
        row->key = values[0] != nullptr ? std::atoi(values[0]) : 0;
        row->name = values[1] != nullptr ? values[1] : "";
        // Tells a stored row from none at all, which key 0 and an empty name could not.
        row->found = true;
    }
    return 0;
}

int ReadMenuTagRow(void* tags, int count, char** values, char**)
{
    // Further columns are ignored, and a NULL text becomes an empty one instead of skipping the
    // row.
    if (count >= 3 && tags != nullptr)
    {
        auto text = [&](int i) { return values[i] != nullptr ? std::string(values[i]) : std::string(); };
        static_cast<std::vector<MenuTag>*>(tags)->push_back({text(0), text(1), text(2)});
    }
    return 0;
}

int ReadTagNameRow(void* tagNames, int count, char** values, char**)
{
    if (count >= 1 && tagNames != nullptr && values[0] != nullptr)
        static_cast<std::set<std::string>*>(tagNames)->insert(values[0]);
    return 0;
}

std::string FormatPackValues(const std::string& name, bool factory, SqlParams& values)
{
    // The append order must follow the column list of the insert, here name and then factory. Two
    // packs give "(?, ?), (?, ?)" and four values.
    values.emplace_back(name);
    values.emplace_back(int64_t(factory ? 1 : 0));
    return "(?, ?)";
}

std::string FormatCharacteristicLinkValues(int64_t presetKey, int characteristicKey, SqlParams& values)
{
    values.emplace_back(presetKey);
    values.emplace_back(int64_t(characteristicKey));
    return "(?, ?)";
}

std::string FormatProductIdValues(int64_t presetKey, int32_t productId, SqlParams& values)
{
    values.emplace_back(presetKey);
    values.emplace_back(int64_t(productId));
    return "(?, ?)";
}

std::string FormatMetadataValues(int64_t presetKey, const std::string& name, const std::string& value, SqlParams& values)
{
    // Three values for three placeholders: the preset key is repeated in each tuple, so every row
    // carries its owner.
    values.emplace_back(presetKey);
    values.emplace_back(name);
    values.emplace_back(value);
    return "(?, ?, ?)";
}

} // namespace Corvane::JuceCorvaneLib
