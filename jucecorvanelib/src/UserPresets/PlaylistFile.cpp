/*
 * Opens a playlist from its JSON file and makes the preset database agree with it. The constructor
 * settles the paths, parses the file when there is one and gives the playlist and its songs their
 * rows; preset rows are left to Save, UpdateDatabase and RebuildRows. Those three share one path:
 * DropMissingPresets removes the entries that no longer resolve and returns the keys of the rest,
 * then WriteRows replaces the playlist's preset rows with them. The shared state is the record
 * mData and mPlaylistKey, which must be fetched before any row is touched.
 */
#include "jucecorvanelib/src/UserPresets/PlaylistFile.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/Preset/PresetBankArchive.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/SqlText.h"
#include "jucecorvanelib/src/UserPresets/BatchedInsert.h"
#include "jucecorvanelib/src/UserPresets/UserPresetPaths.h"

#include <boost/filesystem.hpp>

#include <optional>
#include <unordered_map>

namespace fs = boost::filesystem;

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kPlaylistFileCategory = "playlists";

// Row callback for a one-value query. A row without a value leaves the caller's number alone, so
// that number has to be initialised; returning 0 lets the query go on.
int KeepCount(void* out, int count, char** values, char**)
{
    if (count >= 1 && values[0] != nullptr)
        *static_cast<int*>(out) = std::atoi(values[0]);
    return 0;
}
} // namespace

PlaylistFile::PlaylistFile(const std::string& name, const std::string& instrument, PresetBrowserController& controller,
                           PresetBrowserModel& model, bool isLocal, bool fixedLayout)
{
    if (!IsSinglePathComponent(name) || !IsSinglePathComponent(instrument))
        throw CException("Playlist " + name + " of " + instrument + " is no single folder name", __FILE__, __LINE__);
    mPresetBrowserController = &controller;
    mPresetBrowserModel = &model;
    mName = name;
    mRootFolder = model.GetDatabaseFolder();
    mPresetRootFolder = mRootFolder;
    mIsLocal = isLocal;
    mFixedLayout = fixedLayout;
    // Instrument and name go in before the path is built because GetPlaylistFolder reads both from
    // mData. The record is then reset to an empty one, which is what remains when there is no file
    // to parse.
    mData.instrument = instrument;
    mData.name = name;
    mPath = fs::weakly_canonical(fs::path(GetPlaylistFolder()) / (name + kJsonExtension)).string();
    mData = JsonData::Playlist{2, {}, {}, 0, {}};
    boost::system::error_code error;
    if (fs::exists(mPath, error))
        ParseJsonFile();
    // Kept before the field is overwritten, since the choice of the place below depends on the
    // version the file had.
    const int32_t versionRead = mData.version;
    mData.version = 2;
    // The arguments win over whatever name and instrument the file holds, so a copied or
    // hand-renamed file still belongs to the folder it was opened from.
    mData.name = mName;
    mData.instrument = instrument;

    const std::string instrumentKey = std::to_string(GetInstrumentIdFromName(instrument));
    mPlaylistKey = model.GetPlaylistKey(mData.name, instrumentKey);
    if (mPlaylistKey.empty())
    {
        // Without a usable place from a version 2 file, a playlist new to the database goes last
        // among those of its instrument: with three rows already there (places 0 to 2) it gets 3.
        // Otherwise the idx read from the file is used.
        if (mJson.is_null() || mUnreadable || versionRead < 2)
        {
            int count = 0;
            model.GetDatabase().execute("SELECT count(*) FROM Playlists_V2 WHERE instrument_key = ?",
                                        {KeyValue(instrumentKey)}, &KeepCount, &count);
            mData.idx = count;
        }
        model.InsertPlaylist(mData.name, instrumentKey, mData.idx);
        mPlaylistKey = model.GetPlaylistKey(mData.name, instrumentKey);
    }
    for (const JsonData::Song& song : mData.songs)
        model.InsertSong(mPlaylistKey, song.name, song.idx);
}

// Derived from mData on each call, so the result changes as soon as the record's name does. Code
// that renames must take the old folder first.
std::string PlaylistFile::GetPlaylistFolder() const
{
    return JuceCorvaneLib::GetPlaylistFolder(mRootFolder, mData.instrument, mData.name);
}

std::string PlaylistFile::SongFolder(const std::string& songName) const
{
    return (fs::path(GetPlaylistFolder()) / songName).string();
}

// Turns a full path into the form kept in the record, relative to the data folder; prepending that
// folder again gives the full path. The result is empty for a path outside it.
std::string PlaylistFile::Stored(const std::string& fullPath) const
{
    return MakeStoredPresetPath(mRootFolder, fullPath);
}

bool PlaylistFile::Save(bool updateDatabase)
{
    // The file is the playlist's reference and its rows an index of it, rebuilt from it at every
    // start: the rows follow the file once it holds the change, so that whoever sees them finds
    // the file saying the same, and a crash in between leaves the rows to that rebuild.
    std::unordered_map<std::string, std::string> keys;
    // Runs before the file is written so that the file doesn't list entries that get no row. The
    // keys found here are handed on to WriteRows, which then needs no second lookup.
    if (updateDatabase)
        keys = DropMissingPresets();
    CLOG_INFO(kPlaylistFileCategory, "Saving playlist ", mData.name);
    if (!SerializeJsonFile(mPath, mData, true))
        return false;
    if (updateDatabase && !WriteRows(keys))
    {
        mWriteFailure = "the playlist " + mData.name + " is written but its presets could not be entered into the preset database";
        return false;
    }
    return true;
}

bool PlaylistFile::UpdateDatabase()
{
    return WriteRows(DropMissingPresets());
}

bool PlaylistFile::RebuildRows()
{
    // The record of an unreadable file doesn't say what the playlist holds; going on would delete
    // the rows of every song missing from it.
    if (IsUnreadable())
        return false;
    PresetBrowserModel& model = *mPresetBrowserModel;
    model.SetPlaylistIndex(mPlaylistKey, mData.idx);
    std::vector<std::string> songs;
    model.GetDatabase().execute("SELECT name FROM Playlist_Songs WHERE playlist_key = ?", {KeyValue(mPlaylistKey)},
                                &Database::CollectFirstColumn, &songs);
    // Rows of songs the file doesn't name go first, then the remaining songs take their places
    // from the record.
    for (const std::string& song : songs)
        if (FindSong(song) == nullptr)
            model.DeleteSongByName(mPlaylistKey, song);
    for (const JsonData::Song& song : mData.songs)
        model.SetSongIndex(mPlaylistKey, song.name, song.idx);
    return UpdateDatabase();
}

// An entry stays when its path has a key in the database and, for a local playlist, its file
// exists too. A non-local playlist is judged by the key alone.
std::unordered_map<std::string, std::string> PlaylistFile::DropMissingPresets()
{
    PresetBrowserModel& model = *mPresetBrowserModel;
    std::unordered_map<std::string, std::string> keys;
    for (JsonData::Song& song : mData.songs)
    {
        const size_t before = song.presets.size();
        auto& presets = song.presets;
        presets.erase(std::remove_if(presets.begin(), presets.end(),
                                     [&](const JsonData::SongPreset& entry) {
                                         const std::string full = mPresetRootFolder + entry.path;
                                         const std::string key = model.GetPresetKeyByPath(full);
                                         boost::system::error_code error;
                                         if (!key.empty() && (!mIsLocal || fs::exists(full, error)))
                                         {
                                             keys[entry.path] = key;
                                             return false;
                                         }
                                         CLOG_ERROR(kPlaylistFileCategory, "[PlaylistFile::CheckPresets] Couldn't find preset key or file : ", full);
                                         // The row exists but the local file is gone, so the stale
                                         // preset is deleted along with the entry.
                                         if (!key.empty())
                                             mPresetBrowserController->DeletePreset(key, full);
                                         return true;
                                     }),
                      presets.end());
        // Closes the gaps a removal left: places 0, 1, 2 without the middle entry become 0, 1. A
        // fixed layout keeps its places, because there a gap has a meaning of its own.
        if (presets.size() != before && !presets.empty() && !mFixedLayout)
            for (size_t i = 0; i < presets.size(); ++i)
                presets[i].idx = static_cast<int32_t>(i);
    }
    return keys;
}

bool PlaylistFile::WriteRows(const std::unordered_map<std::string, std::string>& keys)
{
    PresetBrowserModel& model = *mPresetBrowserModel;
    Database& database = model.GetDatabase();
    // Within a caller's transaction (an import's rows, all or none) the caller commits.
    std::optional<ScopedTransaction> transaction;
    if (!database.IsTransactionOpen())
        transaction.emplace(database);
    // All preset rows of the playlist are replaced, not merged, so entries that left the record
    // need no separate delete.
    database.execute("DELETE FROM Playlist_Presets WHERE playlist_key = ?", {KeyValue(mPlaylistKey)});
    BatchedInsert rows(database, "INSERT INTO Playlist_Presets (preset_key, playlist_key, song_key, idx, uuid) VALUES ", 5);
    for (const JsonData::Song& song : mData.songs)
    {
        if (song.presets.empty())
            continue;
        std::string songKey = model.GetSongKeyInPlaylist(mPlaylistKey, song.name);
        if (songKey.empty())
        {
            // A song whose row went (another instance, an edited database) gets it back.
            model.InsertSong(mPlaylistKey, song.name, song.idx);
            songKey = model.GetSongKeyInPlaylist(mPlaylistKey, song.name);
        }
        // An entry whose path is not in keys gets no row and is passed over without failing the
        // whole write.
        for (const JsonData::SongPreset& entry : song.presets)
            if (const auto found = keys.find(entry.path);
                found != keys.end() && !rows.Add({KeyValue(found->second), KeyValue(mPlaylistKey), KeyValue(songKey), int64_t(entry.idx), entry.uuid}))
                return false;   // the guard rolls back what it began
    }
    // Has to succeed before the commit; on failure the function leaves with its own transaction
    // uncommitted, so the delete above doesn't take effect alone.
    if (!rows.Finish())
        return false;
    if (transaction)
        transaction->Commit();
    return true;
}

} // namespace Corvane::JuceCorvaneLib
