// The operations that keep a playlist's record, its folder tree and its database rows together:
// songs, preset copies (converted into user presets of the instrument), renames, removals and
// the rebuild from the editor's element list. None writes the JSON file; the caller saves.

#include "jucecorvanelib/src/UserPresets/PlaylistFile.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "basictools/stlutils/StringUtils.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/Preset/PresetBankArchive.h"
#include "jucecorvanelib/src/Preset/PresetConversions.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/Preset/PresetFileUtils.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/PathSafety.h"
#include "jucecorvanelib/src/PresetBrowser/PresetListClauses.h"
#include "jucecorvanelib/src/UserPresets/UserPresetPaths.h"

#include <boost/filesystem.hpp>

#include <algorithm>
#include <utility>

namespace fs = boost::filesystem;

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kPlaylistFileOperationsCategory = "playlists";
constexpr int32_t kMultiPlayerInstrument = 60;

// Marks a preset as a user's playlist copy. It overwrites the factory flag and the bank, so
// whoever needs the origin must save it beforehand.
void ToUserPreset(PresetDataId& id)
{
    id.mPlaylistPreset = 1;
    id.mIsFactory = false;
    id.mIsFavorite = false;
    id.mBank = "User";
}
} // namespace

// Duplicates through the other constructor, which opens or registers the target, and then copies
// song by song. A non-local source is opened under its own name instead, and its record, key and
// flags are taken over without any file being copied.
PlaylistFile::PlaylistFile(const PlaylistFile& source, const std::string& newName)
    : PlaylistFile(source.mIsLocal ? newName : source.mName, source.mData.instrument, *source.mPresetBrowserController,
                   *source.mPresetBrowserModel, true, false)
{
    if (!source.mIsLocal)
    {
        CLOG_ERROR(kPlaylistFileOperationsCategory, "Cannot duplicate a non local playlist");
        static_cast<JsonFile<JsonData::Playlist>&>(*this) = source;
        mPlaylistKey = source.mPlaylistKey;
        mIsLocal = source.mIsLocal;
        mFixedLayout = source.mFixedLayout;
        return;
    }
    // One transaction covers the rows of all songs and presets, so an exception on the way doesn't
    // leave half a playlist in the database.
    ScopedTransaction transaction(mPresetBrowserModel->GetDatabase());
    for (const JsonData::Song& sourceSong : source.mData.songs)
    {
        JsonData::Song& song = AddSong(sourceSong.name, sourceSong.idx);
        song.presets.reserve(sourceSong.presets.size());
        for (const JsonData::SongPreset& entry : sourceSong.presets)
        {
            // Each copy gets its own uuid and with it its own folder, so two copies of one preset
            // with equal file names don't collide.
            const std::string uuid = MakeRandomHexId(kUuidPattern);
            const std::string from = source.mPresetRootFolder + entry.path;
            const std::string to = (fs::path(SongFolder(song.name)) / uuid / entry.name).string();
            PresetData preset;
            std::string reason;
            if (!source.ConvertPresetToPlaylistPreset(preset, from, to, &reason))
            {
                // The reason is filled only when writing the copy fails. An unreadable source
                // leaves it empty: that preset is logged and left out, but not reported as a copy
                // failure.
                if (!reason.empty())
                    NoteCopyFailure(from, reason);
                continue;
            }
            mPresetBrowserController->AddPresetToDatabase(preset.mId, to, 0, false);
            song.presets.push_back({entry.name, uuid, Stored(to), entry.idx});
        }
    }
    transaction.Commit();
}

// Adds a song to the record, the disk and the database. A negative idx means the end: with two
// songs present the new one gets 2. The returned reference points into mData.songs and is good
// only until that vector changes again.
JsonData::Song& PlaylistFile::AddSong(const std::string& name, int32_t idx)
{
    if (!IsSinglePathComponent(name))
        throw CException("Song " + name + " is no single folder name", __FILE__, __LINE__);
    if (idx < 0)
        idx = static_cast<int32_t>(mData.songs.size());
    mData.songs.push_back({name, idx, {}});
    fs::create_directories(SongFolder(name));
    mPresetBrowserModel->InsertSong(mPlaylistKey, name, idx);
    return mData.songs.back();
}

// The pointer leads into mData.songs, so adding, removing or replacing songs makes it stale. Look
// the song up again after such a change.
JsonData::Song* PlaylistFile::FindSong(const std::string& name)
{
    const auto found = std::find_if(mData.songs.begin(), mData.songs.end(),
                                    [&](const JsonData::Song& song) { return song.name == name; });
    return found == mData.songs.end() ? nullptr : &*found;
}

// Takes the first free number, filling gaps: with "Song 1" and "Song 3" present the answer is
// "Song 2". The loop ends because the playlist has finitely many songs.
std::string PlaylistFile::MakeNewSongName() const
{
    for (int n = 1;; ++n)
    {
        std::string candidate = "Song " + std::to_string(n);
        if (std::none_of(mData.songs.begin(), mData.songs.end(),
                         [&](const JsonData::Song& song) { return song.name == candidate; }))
            return candidate;
    }
}

// When the song is unknown the preset goes to the end of the last song and the index is dropped,
// as it was meant for another song's list.
void PlaylistFile::AddPreset(const std::string& sourcePath, const std::string& songName, int32_t index)
{
    if (JsonData::Song* song = FindSong(songName))
        AddPresetToSong(sourcePath, *song, index);
    else
        AddPresetToLastSong(sourcePath);
}

void PlaylistFile::AddPresetToLastSong(const std::string& sourcePath)
{
    // An empty playlist first gets a song of its own, "Song 1", so there is always a song to add
    // to.
    JsonData::Song& song = mData.songs.empty() ? AddSong(MakeNewSongName(), -1) : mData.songs.back();
    AddPresetToSong(sourcePath, song, -1);
}

// Copies a preset into a fresh uuid folder of the song and lists it. The entry is made only after
// the copy has been written, so a failed conversion leaves the record as it was.
void PlaylistFile::AddPresetToSong(const std::string& sourcePath, JsonData::Song& song, int32_t index)
{
    const std::string name = fs::path(sourcePath).filename().string();
    if (!IsSinglePathComponent(name))
        return;
    const std::string uuid = MakeRandomHexId(kUuidPattern);
    const std::string destination = (fs::path(SongFolder(song.name)) / uuid / name).string();
    PresetData preset;
    std::string reason;
    if (mIsLocal && !ConvertPresetToPlaylistPreset(preset, sourcePath, destination, &reason))
    {
        // An empty reason means the source could not be read; only a failed write is kept for
        // GetCopyFailure.
        if (!reason.empty())
            NoteCopyFailure(sourcePath, reason);
        return;
    }
    mPresetBrowserController->AddPresetToDatabase(preset.mId, destination, 0, true);
    auto& presets = song.presets;
    const auto count = static_cast<int32_t>(presets.size());
    // A negative index appends. Otherwise a fixed layout keeps the given place, even past the end,
    // while a normal list limits it to its length: with two presets and index 5 the place is 5 in
    // the first case and 2 in the second.
    const int32_t position = index < 0 ? count : (mFixedLayout ? index : std::min(index, count));
    JsonData::SongPreset entry{name, uuid, Stored(destination), position};
    if (position >= count)
        presets.push_back(std::move(entry));
    else
    {
        presets.insert(presets.begin() + position, std::move(entry));
        // The entries behind the new one move up by one: inserting at 1 into places 0, 1, 2 turns
        // the old 1 and 2 into 2 and 3. In a fixed layout they keep their own places.
        if (!mFixedLayout)
            for (size_t i = static_cast<size_t>(position) + 1; i < presets.size(); ++i)
                presets[i].idx = static_cast<int32_t>(i);
    }
}

// Lists files that already lie in the song's folder, without copying them. A local file is
// converted in place, with the same path as source and destination, and gets an entry only if that
// works. The song is created when it doesn't exist.
void PlaylistFile::AddPresetFiles(const std::string& songName, const std::vector<std::pair<std::string, std::string>>& files)
{
    JsonData::Song* found = FindSong(songName);
    JsonData::Song& song = found != nullptr ? *found : AddSong(songName, -1);
    for (const auto& [uuid, path] : files)
    {
        const std::string stored = Stored(path);
        // An empty stored path counts as listed, since a file outside the data folder can't be
        // given an entry. The search covers all songs, so a path is not listed twice.
        const bool listed = stored.empty() ||
                            std::any_of(mData.songs.begin(), mData.songs.end(), [&](const JsonData::Song& s) {
                                return std::any_of(s.presets.begin(), s.presets.end(),
                                                   [&](const JsonData::SongPreset& p) { return p.path == stored; });
                            });
        PresetData preset;
        if (!listed && (!mIsLocal || ConvertPresetToPlaylistPreset(preset, path, path)))
        {
            song.presets.push_back({fs::path(path).filename().string(), uuid, stored, static_cast<int32_t>(song.presets.size())});
            continue;
        }
        PresetDataId id;
        // A file that gets no new entry can still hold a multi-instrument preset in a playlist of
        // another instrument; it is then converted on the spot while its entry, if it has one,
        // stays as it is.
        if (mIsLocal && !stored.empty() && ReadPresetId(path, id, 3) && id.mInstrument == kMultiPlayerInstrument &&
            mData.instrument != GetInstrumentName(kMultiPlayerInstrument, true))
            ConvertPresetToPlaylistPreset(preset, path, path);
    }
}

void PlaylistFile::NoteCopyFailure(const std::string& sourcePath, const std::string& reason)
{
    // Later failures are dropped here, so the message names the first preset that failed and not
    // the last.
    if (mCopyFailure.empty())
        mCopyFailure = "The preset " + fs::path(sourcePath).filename().string() + " could not be copied into the playlist " +
                       mData.name + ": " + reason;
}

// Reads the source, records its origin, marks it as a user preset, fits it to the playlist's
// instrument and writes it to the destination. The playlist's record is not touched; registering
// the copy is up to the caller. Source and destination may be the same path, as AddPresetFiles
// does.
bool PlaylistFile::ConvertPresetToPlaylistPreset(PresetData& preset, const std::string& sourcePath,
                                                 const std::string& destinationPath, std::string* outReason) const
{
    // Returns without touching outReason, which is how callers tell an unreadable source from a
    // failed write.
    if (!ReadPresetFile(sourcePath, preset, 3))
    {
        CLOG_ERROR("internal", "Preset ", sourcePath, " could not be read");
        return false;
    }
    PresetDataId& id = preset.mId;
    // Must come before ToUserPreset, which clears the factory flag and replaces the bank. A
    // factory preset with bank "X" and name "Y" keeps these two as its original pack and preset
    // name, while its bank becomes "User".
    if (id.mIsFactory)
    {
        id.mOriginalPackName = id.mBank;
        id.mOriginalPresetName = id.mName;
        id.mIsOriginalFactory = true;
    }
    ToUserPreset(id);
    const InstrumentId own = GetInstrumentIdFromName(mData.instrument);
    // There are three cases besides a plain match. A multi-instrument preset has its children
    // marked as user presets too, and in a playlist of another instrument it is reduced to a
    // single preset. A single preset going into a multi-instrument playlist is turned into a slot
    // of one.
    if (id.mInstrument == kMultiPlayerInstrument)
    {
        for (PresetDataId& child : preset.mChildren)
            ToUserPreset(child);
        if (own != kMultiPlayerInstrument)
        {
            CLOG_WARNING(kPlaylistFileOperationsCategory, "[Playlist] Convert preset ", id.mName, " from a (by mistake) Orvisk preset to a ",
                         mData.instrument, " preset.");
            ConvertOrviskSlotToPluginSingle(preset, 1, false);
        }
    }
    else if (own == kMultiPlayerInstrument)
        ConvertPresetToOrviskSlot(preset, 1, 1);
    if (!WritePresetFile(destinationPath, preset, outReason))
    {
        CLOG_ERROR("internal", "Preset ", destinationPath, " could not be written");
        return false;
    }
    return true;
}

// Works on a copy of the record, writes it into the old folder under the new file name, then
// renames the folder. mData, mPath and the rows change only once the disk has followed, so a
// failure before that leaves the object as it was.
bool PlaylistFile::Rename(const std::string& newName)
{
    if (!IsSinglePathComponent(newName))
        throw CException("Playlist " + newName + " is no single folder name", __FILE__, __LINE__);
    const std::string oldName = mData.name;
    // Taken while mData still has the old name, because GetPlaylistFolder builds the path from it.
    const std::string oldFolder = GetPlaylistFolder();
    const std::string newFolder = JuceCorvaneLib::GetPlaylistFolder(mRootFolder, mData.instrument, newName);
    JsonData::Playlist renamed = mData;
    renamed.name = newName;
    // The paths already name the new folder although it doesn't exist yet; the file that holds
    // them becomes right when the folder is renamed.
    for (JsonData::Song& song : renamed.songs)
        for (JsonData::SongPreset& entry : song.presets)
            entry.path = Stored(newFolder + "/" + song.name + "/" + entry.uuid + "/" + entry.name);
    // The file was read at the old place; the new one is written from the record, next to the old
    // one until the folder has its new name.
    const bool unreadable = std::exchange(mUnreadable, false);
    const std::string written = (fs::path(oldFolder) / (newName + kJsonExtension)).string();
    if (!SerializeJsonFile(written, renamed, true))
    {
        mUnreadable = unreadable;
        return false;
    }
    boost::system::error_code error;
    // With an unchanged name the file just written is the playlist's own file. Going through this
    // block would remove it again as the old one.
    if (newName != oldName)
    {
        fs::rename(oldFolder, newFolder, error);
        if (error)
        {
            // The message is built before the cleanup, which reuses the error variable for
            // removing the new file.
            mWriteFailure = "cannot rename the folder " + oldFolder + " to " + newFolder + ": " + error.message();
            mUnreadable = unreadable;
            fs::remove(written, error);
            return false;
        }
        // A leftover old file is only logged: the folder and the new file are already in place, so
        // the rename counts as done.
        fs::remove(fs::path(newFolder) / (oldName + kJsonExtension), error);
        if (error)
            CLOG_ERROR(kPlaylistFileOperationsCategory, "[PlaylistFile::Rename] the old file ", oldName, kJsonExtension,
                       " stays in ", newFolder, ": ", error.message());
    }
    mPath = fs::weakly_canonical(fs::path(newFolder) / (newName + kJsonExtension)).string();
    mPresetBrowserModel->UpdatePlaylistName(mPlaylistKey, newName);
    // The rows are found by their old full paths. Song, uuid and file name are the same in both
    // records, so only the folder in front of the tail differs.
    for (const JsonData::Song& song : mData.songs)
        for (const JsonData::SongPreset& entry : song.presets)
        {
            const std::string tail = "/" + song.name + "/" + entry.uuid + "/" + entry.name;
            mPresetBrowserModel->UpdatePresetPath(oldFolder + tail, newFolder + tail);
        }
    mData = std::move(renamed);
    return true;
}

// Renames a song in the file, then its folder, then the rows. A song the record doesn't know skips
// the file and the preset paths, but its folder and its song row are still handled.
bool PlaylistFile::RenameSong(const std::string& oldName, const std::string& newName)
{
    if (!IsSinglePathComponent(oldName) || !IsSinglePathComponent(newName))
        throw CException("Song " + newName + " is no single folder name", __FILE__, __LINE__);
    const std::string oldFolder = SongFolder(oldName);
    const std::string newFolder = SongFolder(newName);
    // A full copy of the record, to go back to when the file or the folder refuses the change.
    const JsonData::Playlist before = mData;
    JsonData::Song* song = FindSong(oldName);
    if (song != nullptr)
    {
        song->name = newName;
        for (JsonData::SongPreset& entry : song->presets)
            entry.path = Stored(newFolder + "/" + entry.uuid + "/" + entry.name);
        if (!SerializeJsonFile(mPath, mData, true))
        {
            mData = before;
            return false;
        }
    }
    boost::system::error_code error;
    if (fs::exists(oldFolder, error))
        fs::rename(oldFolder, newFolder, error);
    if (error)
    {
        mWriteFailure = "cannot rename the folder " + oldFolder + " to " + newFolder + ": " + error.message();
        mData = before;
        std::string ignored;
        // The file already has the new song name, so the old record is written back. The result of
        // this write goes into its own string, which keeps the folder's reason in mWriteFailure.
        // After mData was replaced, song is tested for null but not followed.
        if (song != nullptr && !WriteTextFile(mPath, DumpJson(nlohmann::json(mData)), &ignored))
            CLOG_ERROR(kPlaylistFileOperationsCategory, "[PlaylistFile::RenameSong] the file names the song ", newName,
                       " whose folder stays ", oldFolder, ": ", ignored);
        return false;
    }
    // Looked up again by the new name, which the record has by now.
    if (song != nullptr)
        for (const JsonData::SongPreset& entry : FindSong(newName)->presets)
        {
            const std::string tail = "/" + entry.uuid + "/" + entry.name;
            mPresetBrowserModel->UpdatePresetPath(oldFolder + tail, newFolder + tail);
        }
    mPresetBrowserModel->UpdateSongName(mPlaylistKey, oldName, newName);
    return true;
}

// Deletes the copies through their entries first, because DeletePresetFile needs each path, then
// the song's row, its folder and at last the record's song. An unknown name changes nothing.
void PlaylistFile::DeleteSong(const std::string& name)
{
    const auto found = std::find_if(mData.songs.begin(), mData.songs.end(),
                                    [&](const JsonData::Song& song) { return song.name == name; });
    if (found == mData.songs.end())
        return;
    for (const JsonData::SongPreset& entry : found->presets)
        DeletePresetFile(mPresetRootFolder + entry.path);
    mPresetBrowserModel->DeleteSongByName(mPlaylistKey, name);
    fs::remove_all(SongFolder(name));
    // Read before the erase, which invalidates the iterator.
    const int32_t idx = found->idx;
    mData.songs.erase(found);
    // Closes the gap in the order: with songs at 0, 1, 2, 3 and the one at 1 deleted, 2 and 3
    // become 1 and 2.
    for (JsonData::Song& song : mData.songs)
        if (song.idx > idx)
            --song.idx;
}

// Removes one preset from the database and, for a local playlist, its copy and uuid folder. The
// entry in mData is left to the caller. A non-local playlist drops links only and returns before
// any file is touched.
void PlaylistFile::DeletePresetFile(const std::string& fullPath)
{
    const std::string key = mPresetBrowserModel->GetPresetKeyByPath(fullPath);
    if (!mIsLocal)
    {
        mPresetBrowserModel->DeletePresetLinks(key, true);
        return;
    }
    // A local playlist owns only the copies in its own folder; an entry naming any other preset
    // (a file edited by hand) must not take that preset with it.
    if (!IsInsideFolder(GetPlaylistFolder(), fullPath))
    {
        CLOG_ERROR(kPlaylistFileOperationsCategory, "[PlaylistFile::DeletePresetFile] ", fullPath, " is no copy of the playlist ", mData.name,
                   ": it is kept");
        return;
    }
    mPresetBrowserController->DeletePreset(key, fullPath);
    // Only a uuid folder of this playlist goes with its copy.
    const fs::path folder = fs::path(fullPath).parent_path();
    // A copy lies at playlist/song/uuid/file, so two levels above its folder must be the playlist
    // folder. For a file directly in a song folder the test fails, and the song folder with its
    // other presets stays.
    if (!folder.empty() && folder.parent_path().parent_path() == fs::path(GetPlaylistFolder()))
        fs::remove_all(folder);
}

// Changes the first entry with this uuid. The entry is restored on each failure, so the record
// never keeps a name the disk refused.
bool PlaylistFile::RenamePreset(const std::string& uuid, const std::string& newFileName)
{
    if (!IsSinglePathComponent(newFileName))
        return false;
    for (JsonData::Song& song : mData.songs)
        for (JsonData::SongPreset& entry : song.presets)
        {
            if (entry.uuid != uuid)
                continue;
            const fs::path folder = fs::path(mRootFolder + entry.path).parent_path();
            // Both paths are built before the entry takes its new name, since the old file name is
            // needed for the rename and for finding the row.
            const std::string from = (folder / entry.name).string();
            const std::string to = (folder / newFileName).string();
            const JsonData::SongPreset before = entry;
            entry.path = Stored(to);
            entry.name = newFileName;
            if (!SerializeJsonFile(mPath, mData, true))
            {
                entry = before;
                return false;
            }
            boost::system::error_code error;
            // A non-local playlist has no copy of its own to rename; error stays clear and only
            // the file and the row change.
            if (mIsLocal)
                fs::rename(from, to, error);
            if (error)
            {
                mWriteFailure = "cannot rename " + from + " to " + newFileName + ": " + error.message();
                entry = before;
                std::string ignored;
                // Puts the old name back into the JSON file. A failure here is only logged, so the
                // caller still gets the reason of the rename itself.
                if (!WriteTextFile(mPath, DumpJson(nlohmann::json(mData)), &ignored))
                    CLOG_ERROR(kPlaylistFileOperationsCategory, "[PlaylistFile::RenamePreset] the file names ", to, " that stays ", from,
                               ": ", ignored);
                return false;
            }
            mPresetBrowserModel->UpdatePresetNameAndPath(from, newFileName, to);
            return true;
        }
    return false;
}

// Renames the uuid folder first and changes the entry and the row only if that worked. The folder
// is built from songName while the entry is searched in all songs, so songName must be the song
// that holds it. The file is not written here.
bool PlaylistFile::UpdateUUID(const std::string& songName, const std::string& oldUuid, const std::string& newUuid)
{
    for (JsonData::Song& song : mData.songs)
        for (JsonData::SongPreset& entry : song.presets)
        {
            if (entry.uuid != oldUuid)
                continue;
            const fs::path folder = SongFolder(songName);
            const fs::path from = folder / oldUuid;
            const fs::path to = folder / newUuid;
            boost::system::error_code error;
            fs::rename(from, to, error);
            if (error)
            {
                CLOG_ERROR(kPlaylistFileOperationsCategory, "[PlaylistFile::UpdateUUID] Failed to rename  : ", from.string(), " to ", to.string(),
                           error.message());
                return false;
            }
            entry.path = Stored((to / entry.name).string());
            entry.uuid = newUuid;
            mPresetBrowserModel->UpdatePresetPath((from / entry.name).string(), (to / entry.name).string());
            return true;
        }
    CLOG_ERROR(kPlaylistFileOperationsCategory, "[PlaylistFile::UpdateUUID] Preset not found : ", oldUuid);
    return false;
}

// Takes the entries out by uuid, then deletes the copies if asked. With deleteCopies false only
// the record changes, which lets the caller save the file before the copies go.
void PlaylistFile::RemovePresets(const std::vector<PlaylistPresetInfo>& presets, bool deleteCopies)
{
    const auto removed = [&](const JsonData::SongPreset& entry) {
        return std::any_of(presets.begin(), presets.end(), [&](const PlaylistPresetInfo& p) { return p.uuid == entry.uuid; });
    };
    for (JsonData::Song& song : mData.songs)
    {
        song.presets.erase(std::remove_if(song.presets.begin(), song.presets.end(), removed), song.presets.end());
        // Numbers every song's entries from 0 again: places 0, 1, 2, 3 without the second become
        // 0, 1, 2. Fixed layouts keep their places with the gaps.
        if (!mFixedLayout)
            for (size_t i = 0; i < song.presets.size(); ++i)
                song.presets[i].idx = static_cast<int32_t>(i);
    }
    // Placeholders have no copy to delete.
    for (const PlaylistPresetInfo& preset : presets)
        if (deleteCopies && !preset.placeholder)
            DeletePresetFile(preset.filePath);
}

// Builds a new song list beside the old one and moves copies to where the list puts them. mData is
// replaced only at the end, so the old record stays in force while the elements are worked
// through. Songs and entries missing from the list drop out of the record; their files are not
// deleted here.
void PlaylistFile::ApplyElements(const std::vector<PlaylistElement>& elements)
{
    std::vector<JsonData::Song> songs;
    // Starts at -1 and is raised before use, so the first preset of each song gets 0.
    int32_t presetNumber = -1;
    for (const PlaylistElement& element : elements)
    {
        if (element.isSong)
        {
            if (!IsSinglePathComponent(element.songName))
                throw CException("Song " + element.songName + " is no single folder name", __FILE__, __LINE__);
            songs.push_back({element.songName, static_cast<int32_t>(songs.size()), {}});
            presetNumber = -1;
            continue;
        }
        const PlaylistPresetInfo& preset = element.preset;
        // Placeholders don't advance the number, so in a normal list the presets around them stay
        // consecutive: preset, placeholder, preset gives 0 and 1. In a fixed layout the place
        // comes from the element itself.
        if (preset.placeholder)
            continue;
        ++presetNumber;
        // Presets ahead of the first song have nowhere to go and are dropped, as are those whose
        // name or uuid could not serve as a single folder or file name.
        if (songs.empty() || !IsSinglePathComponent(preset.name) || !IsSinglePathComponent(preset.uuid))
            continue;
        JsonData::SongPreset entry{preset.name, preset.uuid, Stored(preset.filePath),
                                   mFixedLayout ? preset.idx : presetNumber};
        if (entry.path.empty())
            continue;   // not below the data folder: no entry can point at it
        const std::string current = mPresetRootFolder + entry.path;
        // Brought into canonical form so that the comparison with the current path doesn't see a
        // move where only the spelling differs.
        const std::string target =
            GetCanonicalPath((fs::path(SongFolder(songs.back().name)) / entry.uuid / entry.name).string(), false);
        // Only copies of this playlist move; their uuid folder goes with them.
        if (current != target && IsInsideFolder(GetPlaylistFolder(), current))
        {
            if (mIsLocal)
            {
                // The target's uuid folder has to exist before the rename, which doesn't create
                // parent folders.
                fs::create_directories(fs::path(target).parent_path());
                fs::rename(current, target);
                fs::remove_all(fs::path(current).parent_path());
            }
            entry.path = Stored(target);
            mPresetBrowserModel->UpdatePresetPath(current, target);
        }
        songs.back().presets.push_back(std::move(entry));
    }
    mData.songs = std::move(songs);
}

// Takes the folder, the presets' rows and the playlist's rows away in that order. A removal that
// throws ends the function before any row is touched. The record itself is not cleared, so the
// object should not be saved afterwards.
void PlaylistFile::DeleteAll()
{
    // The folder first: a disk that refuses its removal leaves the playlist whole, rows included.
    fs::remove_all(GetPlaylistFolder());
    // The copies' rows (their files went with the folder).
    for (const JsonData::Song& song : mData.songs)
        for (const JsonData::SongPreset& entry : song.presets)
            DeletePresetFile(mPresetRootFolder + entry.path);
    mPresetBrowserModel->DeletePlaylistRows(mPlaylistKey);
}

} // namespace Corvane::JuceCorvaneLib
