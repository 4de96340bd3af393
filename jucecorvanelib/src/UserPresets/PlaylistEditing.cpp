// Changing playlists: create, duplicate, rename, delete and reorder playlists; create, rename and
// delete songs; add, rename and remove presets. Each checks its input, changes the playlist file
// (which keeps the database mirror), writes it and refreshes the model.

#include "jucecorvanelib/src/UserPresets/PlaylistController.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/PresetBankArchive.h"
#include "jucecorvanelib/src/Preset/PresetNameRules.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/UserPresets/PlaylistFile.h"
#include "jucecorvanelib/src/UserPresets/UserPresetPaths.h"

#include <boost/filesystem.hpp>

#include <algorithm>

namespace fs = boost::filesystem;

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kPlaylistEditingCategory = "playlists";
constexpr int kNameTaken = 5;

// The file name rule: the name becomes a folder (a separator would put the playlist, the song or
// the copy into another folder).
std::string NameRefusal(const std::string& name, const std::string& noun)
{
    return GetNameValidityMessage(CheckFileNameValidity(name, kMaxFieldNameLength), noun, kMaxFieldNameLength);
}

// The checks of a playlist that takes a new name, in their order.
std::string NewNameRefusal(bool sourceExists, const char* missing, bool newNameTaken, const std::string& newName)
{
    if (!sourceExists)
        return missing;
    if (newNameTaken)
        return "This playlist already exists";
    return NameRefusal(newName, PlaylistController::GetPlaylistLabel(false));
}

// The moved items end up together right after the item at the target (at the front for -1), in
// their order; the others keep theirs. False, logged, for a target outside -1 .. size - 1.
template <class Item, class Moved>
bool Gather(std::vector<Item>& items, int32_t target, Moved moved, const char* what)
{
    if (target < -1 || target >= static_cast<int32_t>(items.size()))
    {
        CLOG_ERROR(kPlaylistEditingCategory, "Trying to move ", what, " to invalid index ", target);
        return false;
    }
    const auto after = items.begin() + (target + 1);
    std::stable_partition(after, items.end(), moved);
    if (target >= 0)
        std::stable_partition(items.begin(), after, [&](const Item& item) { return !moved(item); });
    return true;
}

std::string SaveFailure(const std::string& playlist, const std::string& reason)
{
    return "The playlist " + playlist + " could not be saved: " + reason;
}

// Whether the file took every change: false with what the user reads (the file not written, or a
// preset whose copy could not be written and was left out).
bool Saved(PlaylistFile& file, bool updateDatabase, std::string* outError)
{
    const bool saved = file.Save(updateDatabase);
    std::string failure = saved ? file.GetCopyFailure() : SaveFailure(file.GetData().name, file.GetWriteFailure());
    if (failure.empty())
        return true;
    CLOG_ERROR(kPlaylistEditingCategory, failure);
    if (outError != nullptr)
        *outError = std::move(failure);
    return false;
}

// Runs a change of playlist files: what a file operation throws (a folder the disk refused, a
// name refused) is answered as the playlist not saved, with its reason.
template <class Work>
bool Answered(const std::string& playlist, std::string* outError, Work work)
{
    try
    {
        return work();
    }
    catch (const std::exception& failure)
    {
        CLOG_ERROR(kPlaylistEditingCategory, "[PlaylistController] ", playlist, ": ", failure.what());
        if (outError != nullptr)
            *outError = SaveFailure(playlist, UserMessageOf(failure));
        return false;
    }
}

template <class Taken>
std::string MakeUnique(const std::string& name, Taken taken)
{
    std::string candidate = name;
    for (int n = 1; taken(candidate); ++n)
        candidate = name + " (" + std::to_string(n) + ")";
    return candidate;
}
} // namespace

bool PlaylistController::CreatePlaylist(std::string& name, std::string& error, bool makeUnique,
                                        const std::vector<std::string>& presetPaths)
{
    if (std::string refusal = NameRefusal(name, GetPlaylistLabel(false)); !refusal.empty())
    {
        error = std::move(refusal);
        return false;
    }
    if (IsNameTaken(name))
    {
        if (!makeUnique)
        {
            error = GetNameValidityMessage(kNameTaken, GetPlaylistLabel(false));
            return false;
        }
        name = MakeUnique(name, [this](const std::string& candidate) { return IsNameTaken(candidate); });
    }
    if (mPresetManager != nullptr)
        mPresetManager->SendUsageEvent("Playlist", "Add", nlohmann::json(name));
    const bool created = Answered(name, &error, [&] {
        const std::unique_ptr<PlaylistFile> file = OpenFile(name);
        for (const std::string& path : presetPaths)
            file->AddPresetToLastSong(path);
        if (file->Save(true))
        {
            error = file->GetCopyFailure();   // a copy left out is told, the playlist stays
            return error.empty();
        }
        error = SaveFailure(name, file->GetWriteFailure());
        // A playlist that could not be written is no playlist: its rows and folder go.
        file->DeleteAll();
        return false;
    });
    if (!created)
        ForgetUnwrittenPlaylist(name);
    if (created || IsNameTaken(name))
        ReloadPlaylists();
    return created;
}

void PlaylistController::ForgetUnwrittenPlaylist(const std::string& name)
{
    const std::string folder = GetPlaylistFolder(mPresetBrowserModel->GetDatabaseFolder(), mInstrumentName, name);
    boost::system::error_code error;
    if (fs::exists(fs::path(folder) / (name + kJsonExtension), error))
        return;
    const std::string key = mPresetBrowserModel->GetPlaylistKey(name, InstrumentIdText());
    if (!key.empty())
        mPresetBrowserModel->DeletePlaylistRows(key);
    // The copies written before the file was refused have their rows: they go with them.
    std::vector<std::string> copies;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (fs::is_regular_file(it->symlink_status()))
            copies.push_back(it->path().string());
    for (const std::string& copy : copies)
        if (const std::string presetKey = mPresetBrowserModel->GetPresetKeyByPath(copy); !presetKey.empty())
            mPresetBrowserController->DeletePreset(presetKey, copy);
    fs::remove_all(folder, error);
}

bool PlaylistController::DuplicatePlaylist(const std::string& source, const std::string& newName, std::string& error)
{
    error = newName == source ? "You must select a different name"
                              : NewNameRefusal(IsNameTaken(source), "This playlist you try to duplicate does not exist",
                                               IsNameTaken(newName), newName);
    if (!error.empty())
        return false;
    const bool duplicated = Answered(newName, &error, [&] {
        const std::unique_ptr<PlaylistFile> file = OpenFile(source);
        PlaylistFile duplicate(*file, newName);
        if (duplicate.Save(true))
        {
            error = duplicate.GetCopyFailure();
            return error.empty();
        }
        error = SaveFailure(newName, duplicate.GetWriteFailure());
        duplicate.DeleteAll();
        return false;
    });
    if (!duplicated)
        ForgetUnwrittenPlaylist(newName);
    if (!duplicated && !IsNameTaken(newName))
        return false;
    ReloadPlaylists();
    SetPlaylist(newName);
    return duplicated;
}

bool PlaylistController::RenamePlaylist(const std::string& oldName, const std::string& newName, std::string& error)
{
    if (newName != oldName)
    {
        error = NewNameRefusal(IsNameTaken(oldName), "This playlist does not exist", IsNameTaken(newName), newName);
        if (!error.empty())
            return false;
    }
    const bool renamed = Answered(oldName, &error, [&] {
        const std::unique_ptr<PlaylistFile> file = OpenFile(oldName);
        if (!file->Rename(newName))
        {
            error = SaveFailure(oldName, file->GetWriteFailure());
            return false;
        }
        mPresetBrowserModel->UpdatePlaylistLastChange(newName);
        return true;
    });
    if (!renamed)
        return false;
    ReloadPlaylists();
    if (mCurrentPlaylist == oldName)
        SetPlaylist(newName);
    return true;
}

bool PlaylistController::DeletePlaylist(const std::string& name, std::string* outError)
{
    const PlaylistListEntry entry = GetPlaylist(name);
    if (entry.name.empty() && entry.idx == -1)
    {
        CLOG_WARNING(kPlaylistEditingCategory, "Error: ", "The playlist ", name, " does not exist");
        if (outError != nullptr)
            *outError = "The playlist " + name + " does not exist";
        return false;
    }
    if (!entry.name.empty())
        try
        {
            OpenFile(name)->DeleteAll();
        }
        catch (const std::exception& failure)
        {
            CLOG_ERROR(kPlaylistEditingCategory, "[PlaylistController::DeletePlaylist] ", name, ": ", failure.what());
            if (outError != nullptr)
                *outError = "The playlist " + name + " could not be deleted: " + UserMessageOf(failure);
            ReloadPlaylists();
            return false;
        }
    else
    {
        CLOG_WARNING(kPlaylistEditingCategory, "Cleaning an empty playlist. That should not be possible.");
        mPresetBrowserModel->DeletePlaylistRows(mPresetBrowserModel->GetPlaylistKey(std::string(), InstrumentIdText()));
    }
    if (mCurrentPlaylist == name)
        SetPlaylist(std::string());
    LoadPlaylists();
    bool renumbered = true;
    for (const PlaylistListEntry& other : mPlaylists)
        if (other.idx > entry.idx && !other.name.empty())
            renumbered = Answered(other.name, renumbered ? outError : nullptr, [&] {
                             const std::unique_ptr<PlaylistFile> file = OpenFile(other.name);
                             file->GetData().idx = other.idx - 1;
                             if (!Saved(*file, false, outError))
                                 return false;
                             mPresetBrowserModel->SetPlaylistIndex(file->GetPlaylistKey(), other.idx - 1);
                             return true;
                         }) && renumbered;
    ReloadPlaylists();
    return renumbered;
}

bool PlaylistController::MovePlaylist(int32_t idx, int32_t target, std::string* outError)
{
    if (!Gather(mPlaylists, target, [idx](const PlaylistListEntry& entry) { return entry.idx == idx; }, "playlist"))
        return false;
    bool moved = true;
    for (size_t i = 0; i < mPlaylists.size(); ++i)
        moved = Answered(mPlaylists[i].name, moved ? outError : nullptr, [&] {
                    const std::unique_ptr<PlaylistFile> file = OpenFile(mPlaylists[i].name);
                    file->GetData().idx = static_cast<int32_t>(i);
                    // The row follows the file: a place that could not be written stays as it was.
                    if (!Saved(*file, false, moved ? outError : nullptr))
                        return false;
                    mPresetBrowserModel->SetPlaylistIndex(file->GetPlaylistKey(), static_cast<int32_t>(i));
                    mPlaylists[i].idx = static_cast<int32_t>(i);
                    return true;
                }) && moved;
    if (!moved)
        LoadPlaylists();
    mPlaylistNames.clear();
    for (const PlaylistListEntry& entry : mPlaylists)
        mPlaylistNames.push_back(entry.name);
    PostMenuRefresh(true, false);
    return moved;
}

bool PlaylistController::MovePresets(const std::string& playlist, std::vector<PlaylistElement>& elements,
                                     const std::vector<PlaylistPresetInfo>& moved, int32_t target, std::string* outError)
{
    CLOG_INFO(kPlaylistEditingCategory, "Order Presets in playlist ", playlist, " moving to index ", target);
    const auto isMoved = [&](const PlaylistElement& element) {
        return !element.isSong && std::any_of(moved.begin(), moved.end(), [&](const PlaylistPresetInfo& preset) {
                   return preset.uuid == element.preset.uuid;
               });
    };
    if (!Gather(elements, target, isMoved, "presets"))
        return false;
    return Answered(playlist, outError, [&] {
        const std::unique_ptr<PlaylistFile> file = OpenFile(playlist);
        file->ApplyElements(elements);
        return Saved(*file, true, outError);
    });
}

bool PlaylistController::MoveSongs(const std::string& playlist, std::vector<PlaylistSong>& songs,
                                   const std::vector<std::pair<int32_t, int32_t>>& moved, int32_t target, std::string* outError)
{
    const auto isMoved = [&](const PlaylistSong& song) {
        return std::find(moved.begin(), moved.end(), std::make_pair(song.idx, song.key)) != moved.end();
    };
    if (!Gather(songs, target, isMoved, "songs"))
        return false;
    return Answered(playlist, outError, [&] {
        const std::unique_ptr<PlaylistFile> file = OpenFile(playlist);
        for (size_t i = 0; i < songs.size(); ++i)
        {
            songs[i].idx = static_cast<int32_t>(i);
            if (JsonData::Song* song = file->FindSong(songs[i].name))
                song->idx = static_cast<int32_t>(i);
        }
        // The file keeps its songs in the order of their places.
        auto& fileSongs = file->GetData().songs;
        std::stable_sort(fileSongs.begin(), fileSongs.end(),
                         [](const JsonData::Song& a, const JsonData::Song& b) { return a.idx < b.idx; });
        // The rows follow the file.
        if (!Saved(*file, false, outError))
            return false;
        for (const JsonData::Song& song : fileSongs)
            mPresetBrowserModel->SetSongIndex(file->GetPlaylistKey(), song.name, song.idx);
        return true;
    });
}

bool PlaylistController::CreateSong(const std::string& playlist, std::string& song, std::string& error, bool makeUnique)
{
    if (std::string refusal = NameRefusal(song, GetSongLabel(false)); !refusal.empty())
    {
        error = std::move(refusal);
        return false;
    }
    if (IsSongTaken(playlist, song))
    {
        if (!makeUnique)
        {
            error = GetNameValidityMessage(kNameTaken, GetSongLabel(false));
            return false;
        }
        song = MakeUnique(song, [&](const std::string& candidate) { return IsSongTaken(playlist, candidate); });
    }
    const bool created = Answered(playlist, &error, [&] {
        const std::unique_ptr<PlaylistFile> file = OpenFile(playlist);
        file->AddSong(song, -1);
        if (Saved(*file, false, &error))
            return true;
        // A song the file does not hold is no song: its row and folder go.
        file->DeleteSong(song);
        return false;
    });
    RefreshPlaylist(playlist);
    return created;
}

bool PlaylistController::RenameSong(const std::string& playlist, const std::string& oldName, const std::string& newName,
                                    std::string& error)
{
    if (newName == oldName)
        return true;
    if (!IsSongTaken(playlist, oldName))
        error = "This song does not exist";
    else if (IsSongTaken(playlist, newName))
        error = "This song already exists";
    else
        error = NameRefusal(newName, GetSongLabel(false));
    if (!error.empty())
        return false;
    const bool renamed = Answered(playlist, &error, [&] {
        const std::unique_ptr<PlaylistFile> file = OpenFile(playlist);
        if (file->RenameSong(oldName, newName))
            return true;
        error = SaveFailure(playlist, file->GetWriteFailure());
        return false;
    });
    if (renamed)
        RefreshPlaylist(playlist);
    return renamed;
}

bool PlaylistController::RenamePlaylistPreset(const std::string& playlist, const std::string& oldName, const std::string& uuid,
                                              const std::string& newName, std::string& error)
{
    if (newName == oldName)
        return true;
    if (std::string refusal = NameRefusal(newName, "Preset"); !refusal.empty())
    {
        error = std::move(refusal);
        return false;
    }
    const bool renamed = Answered(playlist, &error, [&] {
        const std::unique_ptr<PlaylistFile> file = OpenFile(playlist);
        if (file->RenamePreset(uuid, newName))
            return true;
        error = file->GetWriteFailure().empty() ? "This preset does not exist." : SaveFailure(playlist, file->GetWriteFailure());
        return false;
    });
    if (renamed)
        RefreshPlaylist(playlist);
    return renamed;
}

bool PlaylistController::DeleteSongs(const std::string& playlist, const std::vector<std::string>& songs, std::string* outError)
{
    const bool deleted = Answered(playlist, outError, [&] {
        const std::unique_ptr<PlaylistFile> file = OpenFile(playlist);
        for (const std::string& song : songs)
            file->DeleteSong(song);
        return Saved(*file, true, outError);
    });
    RefreshPlaylist(playlist);
    return deleted;
}

bool PlaylistController::AddPresets(const std::vector<std::string>& presetPaths, const std::string& playlist, std::string* outError)
{
    const bool added = Answered(playlist, outError, [&] {
        const std::unique_ptr<PlaylistFile> file = OpenFile(playlist);
        for (const std::string& path : presetPaths)
            file->AddPresetToLastSong(path);
        return Saved(*file, true, outError);
    });
    RefreshPlaylist(playlist);
    return added;
}

bool PlaylistController::AddPresetToPlaylistSong(const std::string& path, const std::string& playlist, const std::string& song,
                                                 std::string* outError)
{
    return AddPresetsToPlaylistSong({{path, -1}}, playlist, song, outError);
}

bool PlaylistController::AddPresetsToPlaylistSong(const std::vector<std::pair<std::string, int32_t>>& presets,
                                                  const std::string& playlist, const std::string& song, std::string* outError)
{
    const bool added = Answered(playlist, outError, [&] {
        const std::unique_ptr<PlaylistFile> file = OpenFile(playlist);
        for (const auto& [path, position] : presets)
            file->AddPreset(path, song, position);
        return Saved(*file, true, outError);
    });
    RefreshPlaylist(playlist);
    return added;
}

bool PlaylistController::RemovePresetsFromPlaylist(const std::string& playlist, const std::vector<PlaylistPresetInfo>& presets,
                                                   std::string* outError)
{
    return Answered(playlist, outError, [&] {
        const std::unique_ptr<PlaylistFile> file = OpenFile(playlist);
        // The copies go once the file no longer lists them.
        file->RemovePresets(presets, false);
        if (!Saved(*file, true, outError))
            return false;
        for (const PlaylistPresetInfo& preset : presets)
            if (!preset.placeholder)
                file->DeletePresetFile(preset.filePath);
        return true;
    });
}

bool PlaylistController::RemovePresets(const std::vector<int32_t>& indices, std::string* outError)
{
    std::vector<PlaylistPresetInfo> presets = GetPresetsOfElements(indices);
    // Song headers carry no preset.
    presets.erase(std::remove_if(presets.begin(), presets.end(), [](const PlaylistPresetInfo& p) { return p.uuid.empty(); }),
                  presets.end());
    for (const PlaylistPresetInfo& preset : presets)
        mCopiedElements.erase(std::remove_if(mCopiedElements.begin(), mCopiedElements.end(),
                                             [&](const PlaylistElement& e) {
                                                 return !e.isSong && !e.preset.placeholder && e.preset.uuid == preset.uuid;
                                             }),
                              mCopiedElements.end());
    return mCurrentPlaylist.empty() || RemovePresetsFromPlaylist(mCurrentPlaylist, presets, outError);
}

} // namespace Corvane::JuceCorvaneLib
