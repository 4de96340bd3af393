#pragma once

// What the preset information view shows and edits of one or several presets: filled from the
// database, edited by the user, handed back to the browser controller key by key.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct PresetInfoRecord
{
    std::string name;                  // empty: unchanged
    std::vector<std::string> keyIds;   // decimal row keys of the presets described
    std::map<std::string, std::string> values;
    std::string comment;
    std::string bank;                  // "Multiple Selection" when the presets' banks differ; empty: unchanged
    std::string packKey;
    std::string variationKey;
    std::string instrument;            // decimal; empty: 0
    std::string designer;              // empty: keep each preset's designer
    std::string artist;
    std::string typeKey;
    std::string type;                  // empty: unchanged
    std::string subtypeKey;
    std::string subtype;               // empty: unchanged
    std::string favourite;             // "1" liked
    std::string filePath;
    bool factory = false;
    bool flag = false;
    bool clearArtist = false;
    uint32_t editFlags = 0;            // the fields the user changed
    std::map<std::string, std::vector<std::string>> characteristics;   // type -> names
    bool hiddenInBrowser = false;      // a playlist's preset
    uint64_t mixed = 0;                // bit n: field number n differs between the presets described (of an
                                       // edit: the field was left as the placeholder showed it, each keeps its own)
    std::string otherField;            // what field numbers above the comment's are merged into

    bool IsMultipleSelection() const { return keyIds.size() > 1; }
};

} // namespace Corvane::JuceCorvaneLib
