/*
 * Converts tags and playlists to and from JSON and holds the key, folder and extension names that
 * go with them. The to_json and from_json overloads are found by nlohmann::json through the
 * value's type, so a playlist converts its songs, and those their presets, without explicit calls.
 * Reading is strict: a missing key, a wrong type, an out-of-range number or an unacceptable file
 * name or path throws. The target is filled field by field, so after an exception it may be partly
 * overwritten and should be discarded.
 */
#include "jucecorvanelib/src/UserPresets/JsonData.h"

#include "jucecorvanelib/src/Preset/PresetBankArchive.h"

#include <limits>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{

namespace JsonKeys
{
// The same constants serve writing and reading, so changing one makes files written earlier fail
// at the key lookup.
const char* const kVersion = "version";
const char* const kIdx = "idx";
const char* const kName = "name";
const char* const kDisplayName = "display_name";
const char* const kColor = "color";
const char* const kShowInMenu = "show_in_menu";
const char* const kPresets = "presets";
const char* const kPath = "path";
const char* const kDateAdded = "date_added";
const char* const kUuid = "uuid";
const char* const kInstrument = "instrument";
const char* const kSongs = "songs";
} // namespace JsonKeys

const char* const kJsonExtension = ".json";
const char* const kPlaylistsFolder = "Playlists";
const char* const kPlaylistLabel = "Playlist";
const char* const kPlaylistArchiveExtension = ".kplst";
const char* const kPlaylistArchivePattern = "*.kplst";
const char* const kPlaylistsMenuDrag = "DRAG_PLAYLISTS_IN_MENU";
const char* const kSharedFolder = "Shared";
const char* const kTagsFolder = "Tags";
const char* const kLegacyPlaylistFile = "plugin.concert.xml";
const char* const kLegacyPlaylistNode = "playlist";
const char* const kLegacyPresetNode = "preset";
const char* const kLegacyNotes = "notes";
const char* const kLegacyPath = "path";
const char* const kLegacyName = "name";

// Accepts a path that starts with '/', holds no backslash or NUL character and has no component
// that is exactly "..". So "/a..b/c" passes, while "a/b" and "/a/../b" do not.
bool IsStoredRelativePath(const std::string& path)
{
    if (path.empty() || path[0] != '/' || path.find('\\') != std::string::npos || path.find('\0') != std::string::npos)
        return false;
    // Walks the components between slashes. For "/ab/.." the first pass compares "ab" (start 1,
    // end 3), the second ".." (start 4, end 6) and refuses. The bound includes path.size(), so a
    // trailing slash yields one empty component, which is harmless to compare.
    for (size_t start = 1; start <= path.size();)
    {
        const size_t end = std::min(path.find('/', start), path.size());
        if (path.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

namespace JsonData
{

namespace
{
using nlohmann::json;

// A number (a fraction truncated) within the type's range; out-of-range values would be undefined
// to convert.
template <class T>
T ReadNumber(const json& value, const char* key)
{
    // The library keeps a number as floating, unsigned or signed, and each is compared in its own
    // form. Unsigned is tested before integer because is_number_integer is true for both. In the
    // signed case a negative value skips the upper comparison, where the cast to uint64_t would
    // turn -1 into a huge number.
    bool inRange = false;
    if (value.is_number_float())
    {
        const double number = value.get<double>();
        // The limits are widened by one and exclusive because the conversion truncates toward
        // zero: for int32_t, 2147483647.9 is accepted and becomes 2147483647, while 2147483648.0
        // is refused. For uint64_t, -0.5 passes as 0.
        inRange = number > static_cast<double>(std::numeric_limits<T>::min()) - 1.0 &&
                  number < static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
    }
    else if (value.is_number_unsigned())
        inRange = value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max());
    else if (value.is_number_integer())
        inRange = value.get<int64_t>() >= static_cast<int64_t>(std::numeric_limits<T>::min()) &&
                  (value.get<int64_t>() < 0 || static_cast<uint64_t>(value.get<int64_t>()) <=
                                                   static_cast<uint64_t>(std::numeric_limits<T>::max()));
    else
        throw json::type_error::create(302, std::string("\"") + key + "\" must be a number", &value);
    if (!inRange)
        throw json::out_of_range::create(406, std::string("\"") + key + "\" is out of range", &value);
    // The conversion itself does not check the range, so it must stay behind the test above.
    return value.get<T>();
}

// Any number or a boolean.
int32_t ReadInt(const json& object, const char* key)
{
    // at() throws when the key is missing, so no field gets a silent default.
    const json& value = object.at(key);
    if (value.is_boolean())
        return value.get<bool>() ? 1 : 0;
    return ReadNumber<int32_t>(value, key);
}

// Numbers are not turned into text: 5 is refused where "5" is accepted.
std::string ReadText(const json& object, const char* key)
{
    const json& value = object.at(key);
    if (!value.is_string())
        throw json::type_error::create(302, std::string("\"") + key + "\" must be a string", &value);
    return value.get<std::string>();
}

// Stricter than ReadInt: 0 and 1 are not taken for false and true.
bool ReadFlag(const json& object, const char* key)
{
    const json& value = object.at(key);
    if (!value.is_boolean())
        throw json::type_error::create(302, std::string("\"") + key + "\" must be a boolean", &value);
    return value.get<bool>();
}

template <class T>
std::vector<T> ReadList(const json& object, const char* key)
{
    const json& value = object.at(key);
    if (!value.is_array())
        throw json::type_error::create(302, std::string("\"") + key + "\" must be an array", &value);
    // Each element goes through its own from_json, so one bad element fails the whole list.
    return value.get<std::vector<T>>();
}

void RequireObject(const json& value)
{
    // Checked ahead of the key lookups, so an array or a plain number is reported as a wrong type
    // with a clear message.
    if (!value.is_object())
        throw json::type_error::create(302, "an object is expected", &value);
}

// Names that become folder or file names inside the playlist folder.
void RequireFileName(const std::string& name, const char* what)
{
    // This is a std::runtime_error, not a json::exception; a caller that catches only the
    // library's type misses it.
    if (!IsSinglePathComponent(name))
        throw std::runtime_error(std::string(what) + " \"" + name + "\" is no single file name");
}
} // namespace

void to_json(json& out, const TagPreset& value)
{
    // Starting from a fresh object drops whatever the output held before.
    out = json::object();
    out[JsonKeys::kName] = value.name;
    out[JsonKeys::kPath] = value.path;
    out[JsonKeys::kDateAdded] = value.date_added;
}

void from_json(const json& in, TagPreset& value)
{
    RequireObject(in);
    value.name = ReadText(in, JsonKeys::kName);
    value.path = ReadText(in, JsonKeys::kPath);
    // Read over the full unsigned 64-bit range; a value such as -1 is refused instead of wrapping.
    value.date_added = ReadNumber<uint64_t>(in.at(JsonKeys::kDateAdded), JsonKeys::kDateAdded);
}

void to_json(json& out, const Tag& value)
{
    out = json::object();
    out[JsonKeys::kVersion] = value.version;
    out[JsonKeys::kIdx] = value.idx;
    out[JsonKeys::kName] = value.name;
    out[JsonKeys::kDisplayName] = value.display_name;
    out[JsonKeys::kColor] = value.color;
    out[JsonKeys::kShowInMenu] = value.show_in_menu;
    out[JsonKeys::kPresets] = value.presets;
}

void from_json(const json& in, Tag& value)
{
    RequireObject(in);
    value.version = ReadInt(in, JsonKeys::kVersion);
    value.idx = ReadInt(in, JsonKeys::kIdx);
    value.name = ReadText(in, JsonKeys::kName);
    value.display_name = ReadText(in, JsonKeys::kDisplayName);
    value.color = ReadText(in, JsonKeys::kColor);
    value.show_in_menu = ReadFlag(in, JsonKeys::kShowInMenu);
    value.presets = ReadList<TagPreset>(in, JsonKeys::kPresets);
}

void to_json(json& out, const SongPreset& value)
{
    out = json::object();
    out[JsonKeys::kName] = value.name;
    out[JsonKeys::kUuid] = value.uuid;
    out[JsonKeys::kPath] = value.path;
    out[JsonKeys::kIdx] = value.idx;
}

void from_json(const json& in, SongPreset& value)
{
    RequireObject(in);
    value.name = ReadText(in, JsonKeys::kName);
    value.uuid = ReadText(in, JsonKeys::kUuid);
    value.path = ReadText(in, JsonKeys::kPath);
    value.idx = ReadInt(in, JsonKeys::kIdx);
    // The checks run after the fields are assigned, so a refused name, uuid or path is already in
    // the value when the exception leaves.
    RequireFileName(value.name, "preset name");
    RequireFileName(value.uuid, "preset uuid");
    if (!IsStoredRelativePath(value.path))
        throw std::runtime_error("preset path \"" + value.path + "\" leads outside the data folder");
}

void to_json(json& out, const Song& value)
{
    out = json::object();
    out[JsonKeys::kName] = value.name;
    out[JsonKeys::kIdx] = value.idx;
    out[JsonKeys::kPresets] = value.presets;
}

void from_json(const json& in, Song& value)
{
    RequireObject(in);
    value.name = ReadText(in, JsonKeys::kName);
    value.idx = ReadInt(in, JsonKeys::kIdx);
    value.presets = ReadList<SongPreset>(in, JsonKeys::kPresets);
    // Reached only once the presets have been read, so a bad preset is reported before a bad song
    // name.
    RequireFileName(value.name, "song name");
}

void to_json(json& out, const Playlist& value)
{
    out = json::object();
    out[JsonKeys::kVersion] = value.version;
    out[JsonKeys::kName] = value.name;
    out[JsonKeys::kInstrument] = value.instrument;
    out[JsonKeys::kIdx] = value.idx;
    out[JsonKeys::kSongs] = value.songs;
}

void from_json(const json& in, Playlist& value)
{
    RequireObject(in);
    value.version = ReadInt(in, JsonKeys::kVersion);
    value.name = ReadText(in, JsonKeys::kName);
    value.instrument = ReadText(in, JsonKeys::kInstrument);
    // Needs the version read above. Below version 2 the index is 0 and the key is not even looked
    // up; from version 2 on a missing index throws.
    value.idx = value.version >= 2 ? ReadInt(in, JsonKeys::kIdx) : 0;
    value.songs = ReadList<Song>(in, JsonKeys::kSongs);
}

} // namespace JsonData

} // namespace Corvane::JuceCorvaneLib
