#pragma once

// The playlist model as the preset browser, the plug-in state, the hardware screens and the
// playlist views see it: whether a playlist is current, its entries (song headers and presets)
// with the entry cursor, its songs with the song cursor, the playlist names and the operations
// that move through them, plus the views and the menu that follow it. PlaylistController
// (UserPresets) implements it; the preset-browser controller owns one. Message thread only.

#include "jucecorvanelib/src/Preset/PresetDataId.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct LegacySong;

// One entry of the current playlist's flat list: a song header or a preset.
struct PlaylistEntry
{
    bool isSongHeader = false;
    PresetDataId preset;
    std::string path;
};

class IPlaylistController
{
public:
    // A view of the current playlist (the playlist editor, the stage view), called synchronously.
    class IView
    {
    public:
        virtual ~IView() = default;
        virtual void OnPlaylistChanged() = 0;
        virtual void OnCurrentElementChanged(int32_t index) = 0;
        virtual void ShowElement(int32_t index) = 0;
        virtual void OnSelectedElementChanged(int32_t index) = 0;
    };
    // The playlists menu, reached only through tasks posted to the message thread.
    class IMenu
    {
    public:
        virtual ~IMenu() = default;
        virtual void RefreshPlaylists(bool rebuild) = 0;
        virtual void OpenPlaylistsView() = 0;
        virtual void SetHighlightedIndex(int32_t index) = 0;
    };

    virtual ~IPlaylistController() = default;

    // Views and the menu register themselves and leave before they go.
    virtual void AddView(IView* view) {}
    virtual void RemoveView(IView* view) {}
    virtual void SetPlaylistsMenu(IMenu* menu) {}
    // Refills the list of playlists from the database (after the population, an import).
    virtual void ReloadPlaylists() {}
    // Population: rows of playlists whose folder went, of every instrument; playlists whose
    // preset files are in place and registered already (name -> songs) written.
    virtual void RemovePlaylistsWithoutFolder() {}
    virtual void SavePlaylists(const std::map<std::string, std::vector<LegacySong>>& playlists) {}
    // Population, once the preset files are registered: the rows of each playlist file of the
    // instrument made what the file says.
    virtual void RebuildRowsFromFiles() {}

    // A playlist is current.
    virtual bool IsPlaylistMode() const = 0;
    virtual void SetPlaylistMode(bool on) = 0;
    virtual const std::vector<PlaylistEntry>& GetEntries() const = 0;
    // -1 when none.
    virtual int32_t GetLoadedIndex() const = 0;
    // Negative before the first entry.
    virtual int32_t GetCursorIndex() const = 0;
    virtual void SetCursorIndex(int32_t index) = 0;
    virtual const std::vector<std::string>& GetSongs() const = 0;
    virtual int32_t GetSongCursor() const = 0;
    virtual void SetSongCursor(int32_t index) = 0;
    virtual const std::vector<std::string>& GetPlaylistNames() const = 0;
    // The listeners hear that the cursor is moving to, then that it moved to, the index.
    virtual void NotifyCursorMoving(int32_t index) = 0;
    virtual void NotifyCursorMoved(int32_t index) = 0;
    // The playlists menu: whether there is one, and its highlighted row (-1 none).
    virtual bool HasMenu() const = 0;
    virtual void SetMenuHighlight(int32_t index) = 0;

    // -1 clears the loaded entry.
    virtual void LoadEntry(int32_t index, bool notify) = 0;
    virtual void SelectCurrentEntry() = 0;
    virtual bool SelectEntry(int32_t index, bool flag) = 0;
    virtual bool SelectEntryInSong(int32_t index) = 0;
    virtual void PreviousSong() = 0;
    virtual void NextSong() = 0;
    virtual void SetPlaylist(const std::string& name) = 0;
    // What the plug-in state keeps and restores: the current playlist's name and the uuid of its
    // current preset (empty: none), whether a playlist of that name exists (the name is outside
    // input: a database lookup binds it as a parameter), the element whose preset has the uuid made
    // current without loading it (false when none has it), and the first preset of the first song
    // made current without loading it.
    virtual std::string GetCurrentPlaylistName() const = 0;
    virtual std::string GetCurrentPresetUuid() const = 0;
    virtual bool PlaylistExists(const std::string& name) const = 0;
    virtual bool SelectElementByUuid(const std::string& uuid) = 0;
    virtual void MarkFirstPresetCurrent() = 0;
    // Posted to the message thread.
    virtual void RefreshViewsAsync() = 0;

    // The entry's display text, with "*" when it is the current, modified preset and marking is
    // asked.
    virtual std::string GetPresetDisplayName(const PlaylistEntry& entry, bool marking) const = 0;
    // Empty when there is none.
    virtual std::string GetCurrentSongName() const = 0;
};

// Moves the cursor to the nearest entry past it in the direction (+1 or -1) that is not a song
// header, telling the listeners; never wraps. False when there is none.
bool MovePlaylistCursor(IPlaylistController& playlists, int32_t direction);

// The display text of the cursor entry; empty for a song header or a cursor outside the list.
std::string GetPlaylistCursorText(const IPlaylistController& playlists);

} // namespace Corvane::JuceCorvaneLib
