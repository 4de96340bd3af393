// Changing playlists: create, duplicate, rename, delete and reorder playlists; create, rename and
// delete songs; add, rename and remove presets. Each checks its input, changes the playlist file
// (which keeps the database mirror), writes it and refreshes the model.

#include "jucecorvanelib/src/UserPresets/PlaylistController.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/PresetBankArchive.h"
#include "jucecorvanelib/src/Preset/PresetNameRules.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/UserPresets/PlaylistFile.h"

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
    {
        const std::unique_ptr<PlaylistFile> file = OpenFile(name);
        for (const std::string& path : presetPaths)
            file->AddPresetToLastSong(path);
        file->Save(true);
    }
    ReloadPlaylists();
    return true;
}

bool PlaylistController::DuplicatePlaylist(const std::string& source, const std::string& newName, std::string& error)
{
    error = newName == source ? "You must select a different name"
                              : NewNameRefusal(IsNameTaken(source), "This playlist you try to duplicate does not exist",
                                               IsNameTaken(newName), newName);
    if (!error.empty())
        return false;
    {
        const std::unique_ptr<PlaylistFile> file = OpenFile(source);
        PlaylistFile duplicate(*file, newName);
        duplicate.Save(true);
    }
    ReloadPlaylists();
    SetPlaylist(newName);
    return true;
}

bool PlaylistController::RenamePlaylist(const std::string& oldName, const std::string& newName, std::string& error)
{
    if (newName != oldName)
    {
        error = NewNameRefusal(IsNameTaken(oldName), "This playlist does not exist", IsNameTaken(newName), newName);
        if (!error.empty())
            return false;
    }
    {
        const std::unique_ptr<PlaylistFile> file = OpenFile(oldName);
        file->Rename(newName);
        file->Save(false);
        mPresetBrowserModel->UpdatePlaylistLastChange(newName);
    }
    ReloadPlaylists();
    if (mCurrentPlaylist == oldName)
        SetPlaylist(newName);
    return true;
}

bool PlaylistController::DeletePlaylist(const std::string& name)
{
    const PlaylistListEntry entry = GetPlaylist(name);
    if (entry.name.empty() && entry.idx == -1)
    {
        CLOG_WARNING(kPlaylistEditingCategory, "Error: ", "The playlist ", name, " does not exist");
        return false;
    }
    if (!entry.name.empty())
        OpenFile(name)->DeleteAll();
    else
    {
        CLOG_WARNING(kPlaylistEditingCategory, "Cleaning an empty playlist. That should not be possible.");
        mPresetBrowserModel->DeletePlaylistRows(mPresetBrowserModel->GetPlaylistKey(std::string(), InstrumentIdText()));
    }
    if (mCurrentPlaylist == name)
        SetPlaylist(std::string());
    LoadPlaylists();
    for (const PlaylistListEntry& other : mPlaylists)
        if (other.idx > entry.idx && !other.name.empty())
        {
            const std::unique_ptr<PlaylistFile> file = OpenFile(other.name);
            file->GetData().idx = other.idx - 1;
            mPresetBrowserModel->SetPlaylistIndex(file->GetPlaylistKey(), other.idx - 1);
            file->Save(false);
        }
    ReloadPlaylists();
    return true;
}

void PlaylistController::MovePlaylist(int32_t idx, int32_t target)
{
    if (!Gather(mPlaylists, target, [idx](const PlaylistListEntry& entry) { return entry.idx == idx; }, "playlist"))
        return;
    for (size_t i = 0; i < mPlaylists.size(); ++i)
    {
        const std::unique_ptr<PlaylistFile> file = OpenFile(mPlaylists[i].name);
        file->GetData().idx = static_cast<int32_t>(i);
        mPresetBrowserModel->SetPlaylistIndex(file->GetPlaylistKey(), static_cast<int32_t>(i));
        file->Save(false);
        mPlaylists[i].idx = static_cast<int32_t>(i);
    }
    mPlaylistNames.clear();
    for (const PlaylistListEntry& entry : mPlaylists)
        mPlaylistNames.push_back(entry.name);
    PostMenuRefresh(true, false);
}

void PlaylistController::MovePresets(const std::string& playlist, std::vector<PlaylistElement>& elements,
                                     const std::vector<PlaylistPresetInfo>& moved, int32_t target)
{
    CLOG_INFO(kPlaylistEditingCategory, "Order Presets in playlist ", playlist, " moving to index ", target);
    const auto isMoved = [&](const PlaylistElement& element) {
        return !element.isSong && std::any_of(moved.begin(), moved.end(), [&](const PlaylistPresetInfo& preset) {
                   return preset.uuid == element.preset.uuid;
               });
    };
    if (!Gather(elements, target, isMoved, "presets"))
        return;
    const std::unique_ptr<PlaylistFile> file = OpenFile(playlist);
    file->ApplyElements(elements);
    file->Save(true);
}

void PlaylistController::MoveSongs(const std::string& playlist, std::vector<PlaylistSong>& songs,
                                   const std::vector<std::pair<int32_t, int32_t>>& moved, int32_t target)
{
    const auto isMoved = [&](const PlaylistSong& song) {
        return std::find(moved.begin(), moved.end(), std::make_pair(song.idx, song.key)) != moved.end();
    };
    if (!Gather(songs, target, isMoved, "songs"))
        return;
    const std::unique_ptr<PlaylistFile> file = OpenFile(playlist);
    for (size_t i = 0; i < songs.size(); ++i)
    {
        songs[i].idx = static_cast<int32_t>(i);
        if (JsonData::Song* song = file->FindSong(songs[i].name))
        {
            song->idx = static_cast<int32_t>(i);
            mPresetBrowserModel->SetSongIndex(file->GetPlaylistKey(), song->name, static_cast<int32_t>(i));
        }
    }
    // The file keeps its songs in the order of their places.
    auto& fileSongs = file->GetData().songs;
    std::stable_sort(fileSongs.begin(), fileSongs.end(),
                     [](const JsonData::Song& a, const JsonData::Song& b) { return a.idx < b.idx; });
    file->Save(false);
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
    {
        const std::unique_ptr<PlaylistFile> file = OpenFile(playlist);
        file->AddSong(song, -1);
        file->Save(false);
    }
    RefreshPlaylist(playlist);
    return true;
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
    {
        const std::unique_ptr<PlaylistFile> file = OpenFile(playlist);
        file->RenameSong(oldName, newName);
        file->Save(false);
    }
    RefreshPlaylist(playlist);
    return true;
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
    {
        const std::unique_ptr<PlaylistFile> file = OpenFile(playlist);
        if (!file->RenamePreset(uuid, newName))
        {
            error = "This preset does not exist.";
            return false;
        }
        file->Save(false);
    }
    RefreshPlaylist(playlist);
    return true;
}

void PlaylistController::DeleteSongs(const std::string& playlist, const std::vector<std::string>& songs)
{
    {
        const std::unique_ptr<PlaylistFile> file = OpenFile(playlist);
        for (const std::string& song : songs)
            file->DeleteSong(song);
        file->Save(true);
    }
    RefreshPlaylist(playlist);
}

void PlaylistController::AddPresets(const std::vector<std::string>& presetPaths, const std::string& playlist)
{
    {
        const std::unique_ptr<PlaylistFile> file = OpenFile(playlist);
        for (const std::string& path : presetPaths)
            file->AddPresetToLastSong(path);
        file->Save(true);
    }
    RefreshPlaylist(playlist);
}

void PlaylistController::AddPresetToPlaylistSong(const std::string& path, const std::string& playlist, const std::string& song)
{
    {
        const std::unique_ptr<PlaylistFile> file = OpenFile(playlist);
        file->AddPreset(path, song, -1);
        file->Save(true);
    }
    RefreshPlaylist(playlist);
}

void PlaylistController::AddPresetsToPlaylistSong(const std::vector<std::pair<std::string, int32_t>>& presets,
                                                  const std::string& playlist, const std::string& song)
{
    {
        const std::unique_ptr<PlaylistFile> file = OpenFile(playlist);
        for (const auto& [path, position] : presets)
            file->AddPreset(path, song, position);
        file->Save(true);
    }
    RefreshPlaylist(playlist);
}

void PlaylistController::RemovePresetsFromPlaylist(const std::string& playlist, const std::vector<PlaylistPresetInfo>& presets)
{
    const std::unique_ptr<PlaylistFile> file = OpenFile(playlist);
    file->RemovePresets(presets);
    file->Save(true);
}

void PlaylistController::RemovePresets(const std::vector<int32_t>& indices)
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
    if (!mCurrentPlaylist.empty())
        RemovePresetsFromPlaylist(mCurrentPlaylist, presets);
}

} // namespace Corvane::JuceCorvaneLib
