/*
 * Moves the playlist cursor to the next or previous preset entry, passing over song headers, and
 * gives the text for the entry under it.
 */
#include "jucecorvanelib/src/PresetBrowser/IPlaylistController.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

bool MovePlaylistCursor(IPlaylistController& playlists, int32_t direction)
{
    const std::vector<PlaylistEntry>& entries = playlists.GetEntries();
    const int64_t count = static_cast<int64_t>(entries.size());
    const int64_t step = direction < 0 ? -1 : 1;
    const int64_t cursor = playlists.GetCursorIndex();
    // A cursor beyond the edge the step starts from is pulled to that edge: with 3 entries, -5
    // going forward starts at 0, and 10 going back starts at 2.
    int64_t index = step > 0 ? std::max<int64_t>(cursor, -1) + 1 : std::min<int64_t>(cursor, count) - 1;
    for (; index >= 0 && index < count; index += step)
    {
        if (entries[static_cast<size_t>(index)].isSongHeader)
            continue;
        const auto found = static_cast<int32_t>(index);
        // The index is stored before either notification, so a listener that reads the cursor sees
        // the new entry.
        playlists.SetCursorIndex(found);
        playlists.NotifyCursorMoving(found);
        playlists.NotifyCursorMoved(found);
        return true;
    }
    return false;
}

std::string GetPlaylistCursorText(const IPlaylistController& playlists)
{
    const std::vector<PlaylistEntry>& entries = playlists.GetEntries();
    const int32_t cursor = playlists.GetCursorIndex();
    if (cursor < 0 || static_cast<size_t>(cursor) >= entries.size() || entries[static_cast<size_t>(cursor)].isSongHeader)
        return {};
    return playlists.GetPresetDisplayName(entries[static_cast<size_t>(cursor)], true);
}

} // namespace Corvane::JuceCorvaneLib
