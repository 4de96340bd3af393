#pragma once

// The records of the tag and playlist files and their JSON form. Objects are written with
// nlohmann-json's default object type, a sorted map, so keys always come out in ascending byte
// order, whatever order they are set in. Reading is strict: every key of the format is required
// and has one kind (see the from-JSON functions). Plain value types; any thread.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace JsonKeys
{
extern const char* const kVersion;
extern const char* const kIdx;
extern const char* const kName;
extern const char* const kDisplayName;
extern const char* const kColor;
extern const char* const kShowInMenu;
extern const char* const kPresets;
extern const char* const kPath;
extern const char* const kDateAdded;
extern const char* const kUuid;
extern const char* const kInstrument;
extern const char* const kSongs;
} // namespace JsonKeys

// Folder and file names of the tag and playlist files.
extern const char* const kJsonExtension;       // ".json"
extern const char* const kPlaylistsFolder;     // "Playlists", also the model's plural label
extern const char* const kPlaylistLabel;       // "Playlist"
extern const char* const kPlaylistArchiveExtension;   // ".kplst"
extern const char* const kPlaylistArchivePattern;     // "*.kplst"
extern const char* const kPlaylistsMenuDrag;          // "DRAG_PLAYLISTS_IN_MENU"
extern const char* const kSharedFolder;        // "Shared"
extern const char* const kTagsFolder;          // "Tags"
// The older preset player's playlist file and its XML names.
extern const char* const kLegacyPlaylistFile;  // "plugin.concert.xml"
extern const char* const kLegacyPlaylistNode;  // "playlist"
extern const char* const kLegacyPresetNode;    // "preset"
extern const char* const kLegacyNotes;         // "notes"
extern const char* const kLegacyPath;          // "path"
extern const char* const kLegacyName;          // "name"

namespace JsonData
{

struct TagPreset
{
    std::string name;
    // Relative to the data folder, starting with "/".
    std::string path;
    // Whole seconds since 1970-01-01 UTC.
    uint64_t date_added = 0;
};

struct Tag
{
    int32_t version = 0;
    int32_t idx = 0;
    std::string name;
    std::string display_name;
    std::string color;
    bool show_in_menu = false;
    std::vector<TagPreset> presets;
};

struct SongPreset
{
    std::string name;
    std::string uuid;
    std::string path;
    int32_t idx = 0;
};

struct Song
{
    std::string name;
    int32_t idx = 0;
    std::vector<SongPreset> presets;
};

struct Playlist
{
    int32_t version = 0;
    std::string name;
    std::string instrument;
    int32_t idx = 0;
    std::vector<Song> songs;
};

// Throwing nlohmann::json::exception (or std::runtime_error for values that would lead outside
// their folder) for a missing key or a value of another kind: integers take any number (a
// fraction truncated) and the booleans, texts only strings, flags only booleans, lists only
// arrays; date_added takes numbers only.
void to_json(nlohmann::json& json, const TagPreset& value);
void from_json(const nlohmann::json& json, TagPreset& value);
void to_json(nlohmann::json& json, const Tag& value);
void from_json(const nlohmann::json& json, Tag& value);
void to_json(nlohmann::json& json, const SongPreset& value);
void from_json(const nlohmann::json& json, SongPreset& value);
void to_json(nlohmann::json& json, const Song& value);
void from_json(const nlohmann::json& json, Song& value);
// The top-level "idx" is read only from version 2 on.
void to_json(nlohmann::json& json, const Playlist& value);
void from_json(const nlohmann::json& json, Playlist& value);

} // namespace JsonData

// A path relative to the data folder as the files store it: starts with "/", no ".." component
// (nor "\" or NUL).
bool IsStoredRelativePath(const std::string& path);

} // namespace Corvane::JuceCorvaneLib
