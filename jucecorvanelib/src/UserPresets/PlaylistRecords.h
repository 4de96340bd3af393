#pragma once

// The playlist model's records: a playlist of the list, a song of the current playlist with its
// presets as the database shows them, and one displayed row (a song header or a preset). Plain
// value types; any thread.

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

// One playlist of the instrument's list; idx is its Playlists_V2 idx.
struct PlaylistListEntry
{
    std::string name;
    int32_t idx = -1;
};

struct PlaylistPresetInfo
{
    int32_t idx = -1;
    int32_t songIdx = -1;
    std::string songName;
    std::string name;
    std::string filePath;
    std::string uuid;
    std::string type;
    std::string subtype;
    int32_t instrumentKey = 0;
    int32_t instrumentKeyPart1 = 0;
    int32_t instrumentKeyPart2 = 0;
    std::string instrumentVersion;
    std::string instrumentVersionPart1;
    std::string instrumentVersionPart2;
    bool available = true;
    // Stands for a free place; never read from the database.
    bool placeholder = false;
};

struct PlaylistSong
{
    int32_t idx = -1;
    int32_t key = -1;
    std::string name;
    std::vector<PlaylistPresetInfo> presets;
};

struct PlaylistElement
{
    bool isSong = false;
    int32_t songIdx = -1;
    int32_t songKey = -1;
    std::string songName;
    std::vector<PlaylistPresetInfo> songPresets;
    PlaylistPresetInfo preset;

    static PlaylistElement FromSong(const PlaylistSong& song)
    {
        return PlaylistElement{true, song.idx, song.key, song.name, song.presets, {}};
    }
    static PlaylistElement FromPreset(const PlaylistPresetInfo& preset)
    {
        return PlaylistElement{false, -1, -1, {}, {}, preset};
    }
};

} // namespace Corvane::JuceCorvaneLib
