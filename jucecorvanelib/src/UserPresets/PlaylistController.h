#pragma once

// The playlist model of the preset browser: the playlists of the instrument, the songs and
// presets of the one current playlist flattened into elements (a song header, then its presets),
// the current (loaded) and the selected element, and the operations that create, change, export
// and import playlists. Everything is read from the preset database, where the playlist files are
// mirrored. Owned by the preset browser controller; message thread only, except the archive
// import's worker, which touches only files and its own database connection.

#include "jucecorvanelib/src/PresetBrowser/IPlaylistController.h"
#include "jucecorvanelib/src/UserPresets/PlaylistRecords.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class IPresetManager;
class PlaylistFile;
class PresetBrowserController;
class PresetBrowserModel;
struct LegacySong;

class PlaylistController : public IPlaylistController
{
public:
    // Throws std::runtime_error without a browser controller.
    PlaylistController(IPresetManager* presetManager, PresetBrowserController* browser, bool localPlaylists);
    ~PlaylistController() override;

    // ---- the browser's interface ----
    bool IsPlaylistMode() const override;
    void SetPlaylistMode(bool on) override;
    const std::vector<PlaylistEntry>& GetEntries() const override { return mEntries; }
    int32_t GetLoadedIndex() const override { return mCurrentElement; }
    // Moves the current element without telling the views: the stage view's steps pass song rows.
    void SetLoadedIndex(int32_t index) { mCurrentElement = index; }
    int32_t GetCursorIndex() const override { return mSelectedElement; }
    void SetCursorIndex(int32_t index) override { mSelectedElement = index; }
    const std::vector<std::string>& GetSongs() const override { return mSongNames; }
    int32_t GetSongCursor() const override { return mChosenSongIndex; }
    void SetSongCursor(int32_t index) override { mChosenSongIndex = index; }
    const std::vector<std::string>& GetPlaylistNames() const override { return mPlaylistNames; }
    void NotifyCursorMoving(int32_t index) override;
    void NotifyCursorMoved(int32_t index) override;
    bool HasMenu() const override { return mPlaylistsMenu != nullptr; }
    void SetMenuHighlight(int32_t index) override;
    void LoadEntry(int32_t index, bool notify) override { SelectElement(index, false); }
    void SelectCurrentEntry() override;
    bool SelectEntry(int32_t index, bool markOnly) override { return SelectElement(index, markOnly); }
    bool SelectEntryInSong(int32_t number) override { return SelectPresetByNumber(number); }
    void PreviousSong() override { StepSong(false); }
    void NextSong() override { StepSong(true); }
    void SetPlaylist(const std::string& name) override;
    std::string GetCurrentPlaylistName() const override { return mCurrentPlaylist; }
    std::string GetCurrentPresetUuid() const override { return mCurrentPresetUuid; }
    bool PlaylistExists(const std::string& name) const override;
    bool SelectElementByUuid(const std::string& uuid) override;
    void MarkFirstPresetCurrent() override { SelectSongPreset(0, 0, true); }
    void RefreshViewsAsync() override;
    std::string GetPresetDisplayName(const PlaylistEntry& entry, bool numbered) const override;
    std::string GetCurrentSongName() const override;
    void AddView(IView* view) override;
    void RemoveView(IView* view) override;
    void SetPlaylistsMenu(IMenu* menu) override { mPlaylistsMenu = menu; }
    void ReloadPlaylists() override;
    void RemovePlaylistsWithoutFolder() override;
    void RebuildRowsFromFiles() override;

    // ---- the model ----
    static std::string GetPlaylistLabel(bool plural) { return plural ? "Playlists" : "Playlist"; }
    static std::string GetSongLabel(bool plural) { return plural ? "Songs" : "Song"; }
    void LoadPlaylists();
    void RefreshPlaylist(const std::string& name);
    void RefreshCurrentPlaylist();
    void ExitPlaylists();
    PlaylistListEntry GetPlaylist(int32_t index) const;
    PlaylistListEntry GetPlaylist(const std::string& name) const;
    const std::vector<PlaylistListEntry>& GetPlaylists() const { return mPlaylists; }
    const std::vector<PlaylistSong>& GetCurrentSongs() const { return mSongs; }
    const std::vector<PlaylistElement>& GetElements() const { return mElements; }
    bool GetSongs(const std::string& playlist, std::vector<PlaylistSong>& songs);
    std::vector<PlaylistPresetInfo> GetSongPresets(const std::string& playlist, int32_t songKey);
    std::string MakeNewPlaylistName() const;
    std::string MakeNewSongName() const;
    PlaylistSong GetSongOfElement(int32_t index) const;
    std::vector<PlaylistPresetInfo> GetPresetsOfElements(const std::vector<int32_t>& indices) const;
    std::vector<PlaylistSong> GetSongsOfElements(const std::vector<int32_t>& indices) const;
    // (song name, preset name) of the loaded element; "No preset" when it is a song's header.
    std::pair<std::string, std::string> GetCurrentPresetInfo() const;
    std::string GetSelectedPresetDisplayName(bool numbered) const;
    std::string GetPresetDisplayName(const PlaylistPresetInfo& preset, bool numbered) const;
    std::string GetCurrentPlaylistInfo() const;
    void CopyElements(const std::vector<int32_t>& indices);
    const std::string& GetInstrumentName() const { return mInstrumentName; }

    // Loads the element's preset (or with markOnly only makes it current) and moves the current and
    // selected element; -1 clears. False out of range, while a selection runs, or when the preset
    // could not be loaded (nothing then changes).
    bool SelectElement(int32_t index, bool markOnly);
    bool SelectSongPreset(int32_t song, int32_t preset, bool markOnly);
    void SelectDefaultElement();
    // After a click on a playlist in the playlists menu: the hardware's browsing follows.
    void OnPlaylistClicked();
    void StepSong(bool forward);
    // Move the selection (not the loaded preset) to the next or previous song's header, or with
    // toFirstPreset to the first preset of the next or previous song that has one.
    void SelectNextSong(bool toFirstPreset);
    void SelectPreviousSong(bool toFirstPreset);
    bool SelectPresetByNumber(int32_t number);

    // ---- editing (false with the reason in error: a refused input, or a file, folder or copy the
    // disk refused, with the system's reason; what was not written is not reported as done) ----
    bool CreatePlaylist(std::string& name, std::string& error, bool makeUnique, const std::vector<std::string>& presetPaths);
    bool DuplicatePlaylist(const std::string& source, const std::string& newName, std::string& error);
    bool RenamePlaylist(const std::string& oldName, const std::string& newName, std::string& error);
    bool DeletePlaylist(const std::string& name, std::string* outError = nullptr);
    bool MovePlaylist(int32_t idx, int32_t target, std::string* outError = nullptr);
    // The caller's lists are reordered in place; the caller refreshes the model.
    bool MovePresets(const std::string& playlist, std::vector<PlaylistElement>& elements,
                     const std::vector<PlaylistPresetInfo>& moved, int32_t target, std::string* outError = nullptr);
    bool MoveSongs(const std::string& playlist, std::vector<PlaylistSong>& songs,
                   const std::vector<std::pair<int32_t, int32_t>>& moved, int32_t target, std::string* outError = nullptr);
    bool CreateSong(const std::string& playlist, std::string& song, std::string& error, bool makeUnique);
    bool RenameSong(const std::string& playlist, const std::string& oldName, const std::string& newName, std::string& error);
    bool RenamePlaylistPreset(const std::string& playlist, const std::string& oldName, const std::string& uuid,
                              const std::string& newName, std::string& error);
    bool DeleteSongs(const std::string& playlist, const std::vector<std::string>& songs, std::string* outError = nullptr);
    bool AddPresets(const std::vector<std::string>& presetPaths, const std::string& playlist, std::string* outError = nullptr);
    bool AddPresetToPlaylistSong(const std::string& path, const std::string& playlist, const std::string& song,
                                 std::string* outError = nullptr);
    // Each (path, position) in order; a position of -1 appends to the song.
    bool AddPresetsToPlaylistSong(const std::vector<std::pair<std::string, int32_t>>& presets, const std::string& playlist,
                                  const std::string& song, std::string* outError = nullptr);
    // Changes the file and the database; the model follows at its next refresh.
    bool RemovePresetsFromPlaylist(const std::string& playlist, const std::vector<PlaylistPresetInfo>& presets,
                                   std::string* outError = nullptr);
    bool RemovePresets(const std::vector<int32_t>& indices, std::string* outError = nullptr);
    // False with why in outError (nothing to paste, a copy or the file the disk refused).
    bool PasteCopiedElements(int32_t index, const std::string& playlist, std::string* outError = nullptr);
    // What copying put aside for a paste.
    const std::vector<PlaylistElement>& GetCopiedElements() const { return mCopiedElements; }

    // ---- archives ----
    // The playlist's folder as one ".kplst" zip archive under the top folder name. False with what
    // the user reads in outError ("The playlist Live could not be exported: cannot write ...: No
    // space left on device").
    bool Export(const std::string& playlist, const std::string& archivePath, const std::string& topFolder,
                std::string* outError = nullptr);
    // What an import made: the new playlist's name, or why nothing was imported (in words).
    struct ImportOutcome
    {
        std::string name;
        std::string refusal;
    };
    // Imports on a worker thread while the caller's message loop keeps running (when a pump is
    // installed); the worker's exception is rethrown here.
    bool Import(const std::string& archivePath, ImportOutcome* outOutcome = nullptr);
    bool ImportInNewThread(const std::string& archivePath, ImportOutcome& outcome);
    bool ImportLegacy(const std::string& name, const std::string& legacyFolder, ImportOutcome& outcome);
    void MakePlaylistNameUnique(std::string& name) const;
    // Playlists whose preset files are in place already: name -> songs.
    void SavePlaylists(const std::map<std::string, std::vector<LegacySong>>& playlists) override;
    bool ProcessPresetsFromImport();
    // How Import keeps the interface live while it waits (one slice of the message loop).
    void SetMessagePump(std::function<void()> pump) { mMessagePump = std::move(pump); }

private:
    // The selected preset and its song on a hardware controller that shows the playlist.
    void ShowSelectedPresetOnHardware();
    std::unique_ptr<PlaylistFile> OpenFile(const std::string& name) const;
    // A playlist whose file could not be written is none: its rows and folder go (the preset
    // copies with the folder; a playlist whose file exists stays).
    void ForgetUnwrittenPlaylist(const std::string& name);
    void LoadPlaylistContent();
    void BuildElements(const std::vector<PlaylistSong>& songs, std::vector<PlaylistElement>& elements) const;
    std::string InstrumentIdText() const;
    bool IsNameTaken(const std::string& name) const;
    bool IsSongTaken(const std::string& playlist, const std::string& song) const;
    void PostMenuRefresh(bool rebuild, bool openView);
    void TellSelected(int32_t index);
    // Moves the selection only: the views hear it, no preset loads.
    void SelectOnly(int32_t index);
    void TellShow(int32_t index);
    void TellChanged();

    PresetBrowserModel* mPresetBrowserModel = nullptr;
    IPresetManager* mPresetManager = nullptr;
    PresetBrowserController* mPresetBrowserController = nullptr;
    IMenu* mPlaylistsMenu = nullptr;
    std::vector<IView*> mViews;
    std::vector<PlaylistListEntry> mPlaylists;
    std::vector<PlaylistSong> mSongs;
    std::vector<PlaylistElement> mElements;
    std::vector<PlaylistElement> mCopiedElements;
    std::string mCopiedFromPlaylist;
    int32_t mCurrentElement = -1;
    int32_t mSelectedElement = -1;
    std::string mCurrentPresetUuid;
    std::string mInstrumentKey = "37";
    std::string mInstrumentName = "Lumo V";
    bool mPlaylistsShown = false;
    std::string mCurrentPlaylist;
    bool mLocalPlaylists = true;
    bool mSelecting = false;
    int32_t mChosenSongIndex = -1;
    // What the browser's interface hands out, rebuilt with the elements and the list.
    std::vector<PlaylistEntry> mEntries;
    std::vector<std::string> mSongNames;
    std::vector<std::string> mPlaylistNames;
    std::function<void()> mMessagePump;
    // Posted tasks hold it weakly: they do nothing once the controller has gone.
    std::shared_ptr<PlaylistController*> mAlive;
};

} // namespace Corvane::JuceCorvaneLib
