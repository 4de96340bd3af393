#pragma once

// Import, once, of the older preset-player's projects: zip archives "<name>.vovod" in the
// resources' "projects" folder become playlists whose preset files are copied below the presets
// root. Runs on the population task's thread; keeps no state (the file system is its state).
//
// Every name read from a project (project, song and preset names, preset paths) is used as a path
// component only when it stays inside its folder; a preset that would not is left out of the plan.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct LegacyPreset
{
    int32_t idx = 0;
    std::string path;
    std::string name;
    std::string uuid;
};

struct LegacySong
{
    int32_t idx = 0;
    std::string name;
    std::string notes;
    std::vector<LegacyPreset> presets;
};

struct PresetToMove
{
    std::string source;
    std::string destinationFolder;
    std::string destinationFile;
};

using LegacyPlaylists = std::map<std::string, std::vector<LegacySong>>;

namespace PlaylistLegacyImporter
{
// Folders from the resources and the preset file helpers.
bool ImportLegacyOvix(LegacyPlaylists& playlists);
// The same with explicit folders.
bool ImportLegacyOvix(LegacyPlaylists& playlists, const std::string& resourcesFolder, const std::string& presetsRoot);

std::vector<std::string> GetAvailableProjectsOvix(const std::string& projectsFolder);
bool UnzipAndRenameProject(const std::string& name, const std::string& archive, const std::string& extractionFolder);
bool ParseFromFile(const std::string& concertFile, std::vector<LegacySong>& outInfo);
std::vector<PresetToMove> UpdatePathPresetToMove(const std::string& songsRoot, const std::string& playlistName,
                                                 std::vector<LegacySong>& songs, const std::string& presetsRoot);
bool CopyPlaylists(const std::vector<PresetToMove>& moves);
bool BackupFolder(const std::string& folder, const std::string& archive);
bool ClearPath(const std::string& folder);
} // namespace PlaylistLegacyImporter

} // namespace Corvane::JuceCorvaneLib
