// Stepping through the current playlist instead of the result list: arrow keys, the previous
// and next buttons, and the choice of playlist, song and entry. Message thread.

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include "jucecorvanelib/src/Preset/IPresetManager.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr int32_t kUpArrowKey = 0xF700;
constexpr int32_t kDownArrowKey = 0xF701;

// Tests for a negative index before the cast, since -1 as size_t would be a huge number. An empty
// list has no valid index.
template <class List>
bool InList(const List& list, int32_t index)
{
    return index >= 0 && static_cast<size_t>(index) < list.size();
}
} // namespace

// Needs mPlaylistController to be set, because it is used here without a test. The walk starts
// beside the loaded entry and passes over song headers. With entry 2 loaded and a header at 3, a
// forward step loads 4. False means the list ended first, and nothing was loaded.
bool PresetBrowserController::LoadAdjacentPlaylistEntry(int32_t direction)
{
    IPlaylistController& playlists = *mPlaylistController;
    const std::vector<PlaylistEntry>& entries = playlists.GetEntries();
    // Any direction that is not negative, zero included, counts as forward.
    const int32_t step = direction < 0 ? -1 : 1;
    for (int32_t index = playlists.GetLoadedIndex() + step; InList(entries, index); index += step)
    {
        if (entries[static_cast<size_t>(index)].isSongHeader)
            continue;
        playlists.LoadEntry(index, false);
        return true;
    }
    return false;
}

bool PresetBrowserController::HandlePlaylistArrowKey(int32_t keyCode)
{
    if (!IsPlaylistMode())
    {
        if (mPresetManager != nullptr)
            mPresetManager->OnPresetNavigation();
        return false;
    }
    if (keyCode != kUpArrowKey && keyCode != kDownArrowKey)
        return false;
    // The result is dropped on purpose: at either end of the list the key still counts as handled.
    LoadAdjacentPlaylistEntry(keyCode == kUpArrowKey ? -1 : 1);
    return true;
}

bool PresetBrowserController::SelectPlaylistEntry(int32_t index, bool flag)
{
    if (mPlaylistController == nullptr || mPlaylistController->GetEntries().empty())
        return false;
    return mPlaylistController->SelectEntry(index, flag);
}

bool PresetBrowserController::SelectPlaylistByIndex(int32_t index)
{
    if (mPlaylistController == nullptr || !InList(mPlaylistController->GetPlaylistNames(), index))
        return false;
    mPlaylistController->SetPlaylist(mPlaylistController->GetPlaylistNames()[static_cast<size_t>(index)]);
    // The cursor may hold a song index of the former playlist, so it is reset after the switch.
    // SetPlaylistSongCursor refuses -1.
    mPlaylistController->SetSongCursor(-1);
    return true;
}

bool PresetBrowserController::SetPlaylistSongCursor(int32_t index)
{
    if (mPlaylistController == nullptr || !InList(mPlaylistController->GetSongs(), index))
        return false;
    mPlaylistController->SetSongCursor(index);
    return true;
}

} // namespace Corvane::JuceCorvaneLib
