#pragma once

// One playlist file, DATA/INSTRUMENT/"Playlists"/NAME/NAME.json, with the folder tree around it
// (one folder per song, one uuid folder per preset copy) and its database mirror (Playlists_V2,
// Playlist_Songs, Playlist_Presets). Constructing one reads the file (an empty playlist when
// there is none) and registers the playlist and its songs; the operations change the record, the
// folders and the rows step by step; Save writes the file. Nothing is written on destruction.
//
// Names read from a file (songs, entries, uuids) and entry paths are refused when they would lead
// outside the playlist folder or the data folder: such a file counts as unreadable, is reported
// and is never overwritten. One thread per object, no lock; file-system errors of the operations
// leave as boost::filesystem::filesystem_error.

#include "jucecorvanelib/src/UserPresets/JsonFile.h"
#include "jucecorvanelib/src/UserPresets/PlaylistRecords.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct PresetData;

class PlaylistFile : public JsonFile<JsonData::Playlist>
{
public:
    static constexpr const char* kUuidPattern = "%%%%-%%%%-%%%%-%%%%";

    // Throws CException when the name or the instrument is not one single folder name.
    PlaylistFile(const std::string& name, const std::string& instrument, PresetBrowserController& controller,
                 PresetBrowserModel& model, bool isLocal, bool fixedLayout);
    // A new playlist newName with fresh copies of the source's presets (new uuids). A non-local
    // source is refused (logged) and copied as it is.
    PlaylistFile(const PlaylistFile& source, const std::string& newName);
    ~PlaylistFile() override = default;

    // Writes the file; when asked, first drops the entries UpdateDatabase drops and, once the
    // file holds the record, rewrites the Playlist_Presets rows (none when the file could not be
    // written). False with the reason in GetWriteFailure.
    bool Save(bool updateDatabase) override;
    // Drops entries whose preset is not in the database (or whose copy is gone, local), then
    // rewrites the playlist's Playlist_Presets rows in one transaction; false when they could
    // not be written.
    bool UpdateDatabase() override;
    // The playlist's rows made what the file says (its place, its songs and their places, its
    // presets), as they are at every start: the file is the reference. False for a file that could
    // not be read (its rows are left) or rows that could not be written.
    bool RebuildRows();

    JsonData::Song& AddSong(const std::string& name, int32_t idx = -1);
    // The first song of that name, or null.
    JsonData::Song* FindSong(const std::string& name);
    void AddPreset(const std::string& sourcePath, const std::string& songName, int32_t index);
    void AddPresetToLastSong(const std::string& sourcePath);
    void AddPresetToSong(const std::string& sourcePath, JsonData::Song& song, int32_t index);
    // Preset files already inside the song's folder: (uuid, full path) pairs.
    void AddPresetFiles(const std::string& songName, const std::vector<std::pair<std::string, std::string>>& files);
    // False when the source cannot be read or the copy cannot be written (why in outReason).
    bool ConvertPresetToPlaylistPreset(PresetData& preset, const std::string& sourcePath, const std::string& destinationPath,
                                       std::string* outReason = nullptr) const;
    // The file is written under the new name before the folder follows it: a write the disk
    // refuses changes nothing. False with the reason in GetWriteFailure.
    bool Rename(const std::string& newName);
    // The same order: the file first, then the song's folder and its rows.
    bool RenameSong(const std::string& oldName, const std::string& newName);
    void DeleteSong(const std::string& name);
    // The file first, then the copy's own file and its row. False when no entry has the uuid or
    // when a write failed (GetWriteFailure then says why).
    bool RenamePreset(const std::string& uuid, const std::string& newFileName);
    bool UpdateUUID(const std::string& songName, const std::string& oldUuid, const std::string& newUuid);
    void DeletePresetFile(const std::string& fullPath);
    // The entries of the presets go, and with deleteCopies their copies (the caller deletes them
    // otherwise, once the file no longer lists them).
    void RemovePresets(const std::vector<PlaylistPresetInfo>& presets, bool deleteCopies = true);
    // Songs and entries rebuilt from the editor's flat list (a song element opens a song, the
    // presets after it belong to it); copies move to the folder of their new song.
    void ApplyElements(const std::vector<PlaylistElement>& elements);
    void DeleteAll();

    const std::string& GetPlaylistKey() const { return mPlaylistKey; }
    // The first preset that could not be copied into the playlist since the file was opened, with
    // the system's reason; it was left out. Empty when every copy was written.
    const std::string& GetCopyFailure() const { return mCopyFailure; }
    std::string GetPlaylistFolder() const;
    // The first "Song N" (N from 1) that no song of this playlist bears.
    std::string MakeNewSongName() const;

private:
    // The stored path of each entry left and its preset's key.
    std::unordered_map<std::string, std::string> DropMissingPresets();
    bool WriteRows(const std::unordered_map<std::string, std::string>& keys);
    std::string SongFolder(const std::string& songName) const;
    std::string Stored(const std::string& fullPath) const;

    // Notes the first copy that could not be written.
    void NoteCopyFailure(const std::string& sourcePath, const std::string& reason);

    std::string mPlaylistKey;
    std::string mCopyFailure;
    std::string mRootFolder;
    std::string mPresetRootFolder;
    bool mIsLocal = true;
    bool mFixedLayout = false;
};

} // namespace Corvane::JuceCorvaneLib
