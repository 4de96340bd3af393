#pragma once

// One tag file, "Shared/Tags/<name>.json" in the data folder, checked against the built-in
// default of its tag and mirrored into Tags_V2 (one row per tag) and Preset_Tags_V2 (one row per
// tagged preset). The seven tags are fixed: their names, colours and places never change; the
// user renames them (display name), shows or hides them in menus and tags presets.
//
// Callers construct one, change it (AddPreset, RemovePreset, or the record directly), Save it
// (the file first, then the rows), then drop the object. Used on the message thread and on the
// population task's thread (each with its own connection).

#include "jucecorvanelib/src/UserPresets/JsonFile.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

// Red, Orange, Yellow, Green, Blue, Purple, Gray: version 1, no presets, idx their place.
const std::vector<JsonData::Tag>& GetDefaultTags();

class TagFile : public JsonFile<JsonData::Tag>
{
public:
    // Reads the file and registers or updates the tag's Tags_V2 row. Throws CException for a
    // name that is not one of the default tags (compared exactly).
    TagFile(const std::string& name, PresetBrowserController& controller);
    ~TagFile() override = default;

    // Writes the file; when asked, first drops the entries whose preset file is gone. Once the
    // file holds the record its Tags_V2 row takes the record (display name, shown in menus) and,
    // when asked, its Preset_Tags_V2 rows are rebuilt; a file that could not be written leaves the
    // rows as they were. False with the reason in GetWriteFailure.
    bool Save(bool updateDatabase) override;
    // Drops the entries whose preset file is gone, then rebuilds the tag's Preset_Tags_V2 rows in
    // one transaction; false only when the rows could not be written.
    bool UpdateDatabase() override;

    // Adds the preset (a full path below the data folder) unless the tag has it; the first preset
    // of a hidden tag shows the tag in menus (its row once saved). A path outside the data folder
    // is logged and left.
    void AddPreset(const std::string& fullPath);
    void RemovePreset(const std::string& fullPath);
    const std::string& GetTagKey() const { return mTagKey; }

private:
    void Init();
    void RegisterRow();
    // The stored path of each entry left and its preset's key (empty when the database has none).
    std::unordered_map<std::string, std::string> DropMissingPresets();
    bool WriteRows(const std::unordered_map<std::string, std::string>& keys);

    std::string mTagKey;
};

} // namespace Corvane::JuceCorvaneLib
