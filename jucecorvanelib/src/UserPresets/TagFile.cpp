/*
 * Loads a tag's JSON record, corrects it against the built-in default and mirrors it into the
 * database. Construction settles the record and obtains the tag's row key, which the later row
 * writes depend on. AddPreset and RemovePreset change the record in memory, and nothing of that
 * reaches disk or database until Save. Save and UpdateDatabase share two steps: DropMissingPresets
 * trims the record and collects preset keys, then WriteRows replaces the tag's preset rows using
 * those keys.
 */
#include "jucecorvanelib/src/UserPresets/TagFile.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/Preset/ShippedPresets.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/SqlText.h"
#include "jucecorvanelib/src/UserPresets/BatchedInsert.h"
#include "jucecorvanelib/src/UserPresets/UserPresetPaths.h"

#include <boost/filesystem.hpp>

#include <algorithm>
#include <unordered_map>

namespace fs = boost::filesystem;

namespace Corvane::JuceCorvaneLib
{

namespace
{
// The name serves as both the fixed name and the initial display name; the preset list starts
// empty.
JsonData::Tag MakeDefault(int32_t idx, const char* name, const char* colour, bool shown)
{
    return JsonData::Tag{1, idx, name, name, colour, shown, {}};
}
} // namespace

const std::vector<JsonData::Tag>& GetDefaultTags()
{
    // Built once on the first call; C++ makes that initialisation thread-safe, which matters
    // because tag files are used from two threads.
    static const std::vector<JsonData::Tag> tags = {
        MakeDefault(0, "Red", "E41D1D", true),     MakeDefault(1, "Orange", "CE6300", true),
        MakeDefault(2, "Yellow", "FFB628", true),  MakeDefault(3, "Green", "2C8F06", false),
        MakeDefault(4, "Blue", "0087CC", false),   MakeDefault(5, "Purple", "A751FF", false),
        MakeDefault(6, "Gray", "888888", false)};
    return tags;
}

// The order matters: the name is checked, the file read, the record replaced or corrected, and
// only then is the row registered, so the database never receives an uncorrected record. The file
// itself is not written here.
TagFile::TagFile(const std::string& name, PresetBrowserController& controller)
{
    mPresetBrowserController = &controller;
    mPresetBrowserModel = &controller.GetModel();
    // The name itself is checked before any path is made of it: only the seven tags have files
    // (a name such as "../Red" must not pass as its stem).
    mName = name;
    Init();
    const fs::path path = fs::path(mPresetBrowserModel->GetDatabaseFolder()) / kSharedFolder / kTagsFolder / (name + kJsonExtension);
    mPath = fs::weakly_canonical(path).string();
    boost::system::error_code error;
    if (fs::exists(mPath, error))
        ParseJsonFile();
    const auto& defaults = GetDefaultTags();
    // Init has thrown for an unknown name, so the search cannot return end() and the dereference
    // holds.
    const JsonData::Tag& fallback = *std::find_if(defaults.begin(), defaults.end(),
                                                  [this](const JsonData::Tag& tag) { return tag.name == mName; });
    // An unusable record is replaced as a whole, its preset list included: no JSON, the name of
    // another tag, or an empty display name or colour.
    if (mJson.is_null() || mData.name != mName || mData.display_name.empty() || mData.color.empty())
        mData = fallback;
    // Version and colour come from the program whatever the file says; the user's display name,
    // menu setting and presets are kept from it.
    mData.version = 1;
    mData.color = fallback.color;
    RegisterRow();
}

void TagFile::Init()
{
    const auto& defaults = GetDefaultTags();
    if (std::none_of(defaults.begin(), defaults.end(), [this](const JsonData::Tag& tag) { return tag.name == mName; }))
    {
        CLOG_ERROR("init", " [TagFile::Init] Failed to init tag ", mName);
        throw CException("Tag " + mName + " not defined.", __FILE__, __LINE__);
    }
}

// Inserts the tag's row or brings it up to date. The key is read back after an insert because
// WriteRows needs it to tie presets to this tag.
void TagFile::RegisterRow()
{
    PresetBrowserModel& model = *mPresetBrowserModel;
    mTagKey = model.GetTagKey(mData.name);
    if (mTagKey.empty())
    {
        model.InsertTag(mData.name, mData.display_name, mData.idx, mData.show_in_menu, mData.color);
        mTagKey = model.GetTagKey(mData.name);
    }
    else
        model.UpdateTag(mTagKey, mData.name, mData.display_name, mData.idx, mData.show_in_menu, mData.color);
}

bool TagFile::Save(bool updateDatabase)
{
    // The file is the tag's reference and the rows its index, rebuilt from it at every start:
    // the rows follow the file once it holds the change, so that whoever sees them finds the file
    // saying the same, and a crash in between leaves the rows to that rebuild.
    std::unordered_map<std::string, std::string> keys;
    // Must run before the file is written, so that the file no longer lists presets that are gone.
    // The keys found on the way are used for the rows below.
    if (updateDatabase)
        keys = DropMissingPresets();
    if (!SerializeJsonFile(mPath, mData, true))
        return false;
    mPresetBrowserModel->UpdateTag(mTagKey, mData.name, mData.display_name, mData.idx, mData.show_in_menu, mData.color);
    if (updateDatabase && !WriteRows(keys))
    {
        // By now the file and the Tags_V2 row hold the new state; only the preset rows were left
        // as they were.
        mWriteFailure = "the tag " + mName + " is written but its presets could not be entered into the preset database";
        return false;
    }
    return true;
}

void TagFile::AddPreset(const std::string& fullPath)
{
    JsonData::TagPreset entry;
    entry.path = MakeStoredPresetPath(mPresetBrowserModel->GetDatabaseFolder(), fullPath);
    // An empty stored path means the preset lies outside the data folder and could not be found
    // again from it.
    if (entry.path.empty())
    {
        CLOG_ERROR("GUI", "[TagFile::AddPreset] The preset ", fullPath, " lies outside the presets folder: not tagged");
        return;
    }
    entry.name = fs::path(fullPath).filename().string();
    entry.date_added = static_cast<uint64_t>(NowSeconds());
    auto& presets = mData.presets;
    // A preset already tagged keeps its entry and its original date.
    if (std::any_of(presets.begin(), presets.end(), [&](const JsonData::TagPreset& p) { return p.path == entry.path; }))
        return;
    // Taken before the push, since only the step from no presets to one shows the tag. A hidden
    // tag with three presets stays hidden when a fourth is added, so the user's choice to hide it
    // holds.
    const bool wasEmpty = presets.empty();
    presets.push_back(std::move(entry));
    if (wasEmpty && !mData.show_in_menu)
        mData.show_in_menu = true;
}

// Entries are matched by stored path, so the full path is converted first. Removing the last
// preset leaves the tag's menu setting as it is.
void TagFile::RemovePreset(const std::string& fullPath)
{
    const std::string stored = MakeStoredPresetPath(mPresetBrowserModel->GetDatabaseFolder(), fullPath);
    auto& presets = mData.presets;
    presets.erase(std::remove_if(presets.begin(), presets.end(),
                                 [&](const JsonData::TagPreset& p) { return p.path == stored; }),
                  presets.end());
}

// Does not write the JSON file: entries dropped here are gone from the record and the rows, but
// stay in the file until a Save.
bool TagFile::UpdateDatabase()
{
    return WriteRows(DropMissingPresets());
}

// Removes entries whose file no longer exists and returns, by stored path, the database keys of
// those that remain. The predicate does this work while remove_if runs, so each entry is looked up
// once.
std::unordered_map<std::string, std::string> TagFile::DropMissingPresets()
{
    PresetBrowserModel& model = *mPresetBrowserModel;
    const std::string& root = model.GetDatabaseFolder();
    std::unordered_map<std::string, std::string> keys;
    auto& presets = mData.presets;
    presets.erase(std::remove_if(presets.begin(), presets.end(),
                                 [&](const JsonData::TagPreset& entry) {
                                     // A factory preset of the bundle is read where it was installed.
                                     const std::string full = FindShippedPresetFile(root + entry.path);
                                     const std::string key = model.GetPresetKeyByPath(full);
                                     boost::system::error_code error;
                                     // The file decides, not the key: an entry with a file but no
                                     // database key stays in the tag, and WriteRows passes over
                                     // it.
                                     if (fs::exists(full, error))
                                     {
                                         keys[entry.path] = key;
                                         return false;
                                     }
                                     CLOG_ERROR("GUI", "[TagFile::CheckPresets] Couldn't find preset key or file : ", entry.path);
                                     // The file is gone but the database still knows the preset,
                                     // so the preset is deleted there too.
                                     if (!key.empty())
                                         mPresetBrowserController->DeletePreset(key, full);
                                     return true;
                                 }),
                  presets.end());
    return keys;
}

// Replaces the tag's preset rows in one transaction: delete them all, then insert the current
// entries. Any return before Commit undoes the delete as well, so a failure leaves the earlier
// rows in place.
bool TagFile::WriteRows(const std::unordered_map<std::string, std::string>& keys)
{
    Database& database = mPresetBrowserModel->GetDatabase();
    ScopedTransaction transaction(database);
    database.execute("DELETE FROM Preset_Tags_V2 WHERE tag_key = ?", {KeyValue(mTagKey)});
    BatchedInsert rows(database, "INSERT INTO Preset_Tags_V2 (preset_key, tag_key, date_added) VALUES ", 3);
    for (const JsonData::TagPreset& entry : mData.presets)
        if (const auto found = keys.find(entry.path); found != keys.end() && !found->second.empty() &&
            !rows.Add({KeyValue(found->second), KeyValue(mTagKey), std::to_string(entry.date_added)}))
            return false;   // the guard rolls back what it began
    if (!rows.Finish())
        return false;
    transaction.Commit();
    return true;
}

} // namespace Corvane::JuceCorvaneLib
