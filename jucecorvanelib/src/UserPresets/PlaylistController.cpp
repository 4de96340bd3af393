// The playlist model: the list of playlists, the current playlist's songs and elements, the
// current and selected element, and what the browser, the state and the screens ask of it.

#include "jucecorvanelib/src/UserPresets/PlaylistController.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/Preset/PresetBankArchive.h"
#include "jucecorvanelib/src/PresetBrowser/IOutputHWManager.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/SqlText.h"
#include "jucecorvanelib/src/UserPresets/PlaylistFile.h"
#include "jucecorvanelib/src/UserPresets/UserPresetPaths.h"

#include <boost/filesystem.hpp>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <sstream>
#include <stdexcept>

namespace fs = boost::filesystem;

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kPlaylistControllerCategory = "playlists";

// A NULL column reads as 0, and so does text that doesn't start with a number, because atoi stops
// at the first character it can't use: "12abc" gives 12.
int32_t Leading(const char* text)
{
    return text != nullptr ? static_cast<int32_t>(std::atoi(text)) : 0;
}

// Constructing a std::string from a null pointer is undefined, so a NULL column is turned into an
// empty string here.
std::string Text(const char* text)
{
    return text != nullptr ? text : "";
}

// Row callback for LoadPlaylists. The out pointer is the vector passed to execute() as its last
// argument, so its type must match this cast. Rows that are too short are skipped, still with a
// return value of 0.
int ReadPlaylistRow(void* out, int count, char** values, char**)
{
    if (count >= 2)
        static_cast<std::vector<PlaylistListEntry>*>(out)->push_back({Text(values[0]), Leading(values[1])});
    return 0;
}

// Row callback for GetSongs. The query yields idx, name, key while the struct takes idx, key,
// name, hence the order 0, 2, 1. The presets stay empty here; GetSongs fills them once it has the
// keys.
int ReadSongRow(void* out, int count, char** values, char**)
{
    if (count >= 3)
        static_cast<std::vector<PlaylistSong>*>(out)->push_back({Leading(values[0]), Leading(values[2]), Text(values[1]), {}});
    return 0;
}

// Row callback for GetSongPresets. The numbers are column positions in that SELECT, so a column
// added or moved there must be matched here, along with the minimum of 14.
int ReadPresetRow(void* out, int count, char** values, char**)
{
    if (count < 14)
        return 0;
    PlaylistPresetInfo info;
    info.idx = Leading(values[0]);
    info.songIdx = Leading(values[6]);
    info.songName = Text(values[7]);
    info.name = Text(values[1]);
    info.filePath = Text(values[2]);
    info.uuid = Text(values[8]);
    // Type and subtype come from LEFT JOINs, so they can be NULL and then end up as empty text.
    info.type = Text(values[3]);
    info.subtype = Text(values[4]);
    info.instrumentKey = Leading(values[5]);
    info.instrumentKeyPart1 = Leading(values[9]);
    info.instrumentKeyPart2 = Leading(values[10]);
    info.instrumentVersion = Text(values[11]);
    info.instrumentVersionPart1 = Text(values[12]);
    info.instrumentVersionPart2 = Text(values[13]);
    static_cast<std::vector<PlaylistPresetInfo>*>(out)->push_back(std::move(info));
    return 0;
}
} // namespace

// The browser is mandatory, while the preset manager may be null and is tested before each use.
// mAlive holds a pointer to this object that posted tasks watch through weak pointers.
PlaylistController::PlaylistController(IPresetManager* presetManager, PresetBrowserController* browser, bool localPlaylists)
    : mPresetManager(presetManager), mPresetBrowserController(browser), mLocalPlaylists(localPlaylists),
      mAlive(std::make_shared<PlaylistController*>(this))
{
    if (browser == nullptr)
        throw std::runtime_error("Creating a PlaylistController without a PresetBrowserController is not allowed !");
    // This must be set before LoadPlaylists(), which reaches the database through it. The model is
    // borrowed from the browser, so the browser has to outlive this object.
    mPresetBrowserModel = &browser->GetModel();
    LoadPlaylists();
}

// Destroying mAlive expires the weak pointers held by tasks still waiting on the message thread,
// so they return without touching this object.
PlaylistController::~PlaylistController() = default;

// Each call builds a fresh PlaylistFile for the current instrument, and the caller owns it.
std::unique_ptr<PlaylistFile> PlaylistController::OpenFile(const std::string& name) const
{
    return std::make_unique<PlaylistFile>(name, mInstrumentName, *mPresetBrowserController, *mPresetBrowserModel,
                                          mLocalPlaylists, false);
}

// The id is derived from mInstrumentName, in the text form the browser model's key lookups take,
// whereas the queries in this class bind mInstrumentKey. The two members have to describe the same
// instrument.
std::string PlaylistController::InstrumentIdText() const
{
    return std::to_string(GetInstrumentIdFromName(mInstrumentName));
}

// Rereads the playlists of the current instrument. mPlaylistNames is rebuilt in step with
// mPlaylists, so one index fits both. No view or menu is told; ReloadPlaylists() does that.
void PlaylistController::LoadPlaylists()
{
    // The row callback only appends, so without this clear a second load would double the list.
    mPlaylists.clear();
    mPresetBrowserModel->GetDatabase().execute("SELECT p.name, p.idx FROM Playlists_V2 p WHERE instrument_key = ? ORDER BY p.idx",
                                               {KeyValue(mInstrumentKey)}, &ReadPlaylistRow, &mPlaylists);
    mPlaylistNames.clear();
    for (const PlaylistListEntry& entry : mPlaylists)
        mPlaylistNames.push_back(entry.name);
}

// Defers the menu work to the message thread. The task holds a weak pointer rather than this,
// because the controller may be gone by the time it runs.
void PlaylistController::PostMenuRefresh(bool rebuild, bool openView)
{
    std::weak_ptr<PlaylistController*> alive = mAlive;
    PostToMessageThread([alive, rebuild, openView] {
        const auto self = alive.lock();
        if (!self)
            return;
        PlaylistController& model = **self;
        // The current playlist is read when the task runs, not when it was posted, so a playlist
        // cleared in between doesn't open the view.
        if (openView && !model.mCurrentPlaylist.empty())
        {
            if (model.mPlaylistsMenu != nullptr)
                model.mPlaylistsMenu->OpenPlaylistsView();
            // Set even when there is no menu. After SetPlaylist(), IsPlaylistMode() can therefore
            // stay false until this task has run.
            model.mPlaylistsShown = true;
        }
        if (model.mPlaylistsMenu != nullptr)
            model.mPlaylistsMenu->RefreshPlaylists(rebuild);
    });
}

// The list is loaded first so that both the menu and the browse node are rebuilt from the new
// rows. The menu refresh is posted, while the node is rebuilt at once.
void PlaylistController::ReloadPlaylists()
{
    LoadPlaylists();
    PostMenuRefresh(true, false);
    mPresetBrowserController->RebuildPlaylistsBrowseNode();
}

// Covers the playlists of every instrument, not just the current one. Rows are collected first and
// deleted afterwards, so the table isn't changed while the query is still walking it.
void PlaylistController::RemovePlaylistsWithoutFolder()
{
    struct Row
    {
        std::string key;
        std::string name;
        std::string instrument;
    };
    std::vector<Row> rows;
    // The leading plus turns the captureless lambda into the plain function pointer used as row
    // callback. The instrument key becomes a name here because the playlist folder path is built
    // from names.
    mPresetBrowserModel->GetDatabase().execute(
        "SELECT key_id, name, instrument_key FROM Playlists_V2",
        +[](void* out, int count, char** values, char**) {
            if (count == 3)
                static_cast<std::vector<Row>*>(out)->push_back(
                    {Text(values[0]), Text(values[1]), JuceCorvaneLib::GetInstrumentName(InstrumentId(Leading(values[2])), true)});
            return 0;
        },
        &rows);
    for (const Row& row : rows)
    {
        boost::system::error_code error;
        if (!fs::exists(GetPlaylistFolder(mPresetBrowserModel->GetDatabaseFolder(), row.instrument, row.name), error))
            mPresetBrowserModel->DeletePlaylistRows(row.key);
    }
}

// Walks the current instrument's playlist folder, where a playlist is a subfolder holding a file
// of the same name plus kJsonExtension. The rows change but mPlaylists doesn't, so the list has to
// be reloaded to show the result.
void PlaylistController::RebuildRowsFromFiles()
{
    const fs::path folder = fs::path(mPresetBrowserModel->GetDatabaseFolder()) / mInstrumentName / kPlaylistsFolder;
    boost::system::error_code error;
    // With the error_code overloads a missing or unreadable folder ends the loop instead of
    // throwing.
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
    {
        const std::string name = entry->path().filename().string();
        boost::system::error_code missing;
        if (!IsSinglePathComponent(name) || !fs::is_regular_file(entry->path() / (name + kJsonExtension), missing))
            continue;
        // The try block sits inside the loop so that one playlist that fails to open or rebuild is
        // logged and the remaining ones are still handled.
        try
        {
            if (!OpenFile(name)->RebuildRows())
                CLOG_ERROR(kPlaylistControllerCategory, "[PlaylistController::RebuildRowsFromFiles] ", name, " left as the database has it");
        }
        catch (const std::exception& failure)
        {
            CLOG_ERROR(kPlaylistControllerCategory, "[PlaylistController::RebuildRowsFromFiles] ", name, " : ", failure.what());
        }
    }
}

// Appends to songs rather than replacing its content. False means only that the name was empty; an
// unknown playlist returns true and adds nothing.
bool PlaylistController::GetSongs(const std::string& playlist, std::vector<PlaylistSong>& songs)
{
    if (playlist.empty())
        return false;
    const size_t first = songs.size();
    mPresetBrowserModel->GetDatabase().execute(
        "SELECT ps.idx, ps.name, ps.key_id FROM Playlist_Songs ps INNER JOIN Playlists_V2 p ON p.key_id = ps.playlist_key "
        "WHERE p.name = ?   AND p.instrument_key = ? ORDER BY ps.idx ASC",
        {playlist, KeyValue(mInstrumentKey)}, &ReadSongRow, &songs);
    // Starts at the first song added by this call, leaving the caller's earlier ones alone: with 2
    // songs already present and 3 read, it fills positions 2 to 4.
    for (size_t i = first; i < songs.size(); ++i)
        songs[i].presets = GetSongPresets(playlist, songs[i].key);
    return true;
}

std::vector<PlaylistPresetInfo> PlaylistController::GetSongPresets(const std::string& playlist, int32_t songKey)
{
    // Presets without a type or subtype row still belong to their song.
    std::vector<PlaylistPresetInfo> presets;
    // The playlist is matched by name and instrument together, so a namesake under another
    // instrument contributes nothing. The column order is a contract with ReadPresetRow.
    mPresetBrowserModel->GetDatabase().execute(
        "SELECT pp.idx, pi.name, pi.file_path, t.name, st.name, pi.instrument_key, ps.idx, ps.name, pp.uuid, "
        "pi.instrument_key_part1, pi.instrument_key_part2, pi.instrument_version, pi.instrument_version_part1, "
        "pi.instrument_version_part2 FROM Preset_Id pi  INNER JOIN Playlist_Presets pp ON pp.preset_key = pi.key_id  "
        "INNER JOIN Playlists_V2 p ON p.key_id = pp.playlist_key  INNER JOIN Playlist_Songs ps ON ps.key_id = pp.song_key  "
        "LEFT JOIN Types_V2 t ON t.key_id = pi.type_v2  LEFT JOIN Subtypes_V2 st ON st.key_id = pi.subtype_v2  "
        "WHERE p.name = ?    AND p.instrument_key = ?   AND ps.key_id = ? ORDER BY pp.idx",
        {playlist, KeyValue(mInstrumentKey), int64_t(songKey)}, &ReadPresetRow, &presets);
    return presets;
}

// Flattens the songs into one list, each header directly followed by its presets. Song A with
// presets a1 and a2, then song B with b1, gives A, a1, a2, B, b1, so B sits at index 3.
// GetSongOfElement() depends on this order.
void PlaylistController::BuildElements(const std::vector<PlaylistSong>& songs, std::vector<PlaylistElement>& elements) const
{
    for (const PlaylistSong& song : songs)
    {
        elements.push_back(PlaylistElement::FromSong(song));
        for (const PlaylistPresetInfo& preset : song.presets)
            elements.push_back(PlaylistElement::FromPreset(preset));
    }
}

// Rebuilds the songs, elements, entries and song names together from the database. The callers
// tell the views and restore the selection afterwards, since old element indices may no longer
// fit.
void PlaylistController::LoadPlaylistContent()
{
    // GetSongs() and BuildElements() append, so both lists have to be emptied first.
    mElements.clear();
    mSongs.clear();
    GetSongs(mCurrentPlaylist, mSongs);
    BuildElements(mSongs, mElements);
    mEntries.clear();
    mSongNames.clear();
    for (const PlaylistSong& song : mSongs)
        mSongNames.push_back(song.name);
    // One entry is made per element, in the same order. GetPresetDisplayName() uses an entry's
    // position as an index into mElements, so neither list may be filtered or sorted alone.
    for (const PlaylistElement& element : mElements)
    {
        PlaylistEntry entry;
        entry.isSongHeader = element.isSong;
        entry.preset.mName = element.isSong ? element.songName : element.preset.name;
        entry.preset.mInstrument = element.preset.instrumentKey;
        entry.path = element.preset.filePath;
        mEntries.push_back(std::move(entry));
    }
}

// The loop runs directly over mViews, so a view must not add or remove views from inside this
// callback; the same holds for TellSelected() and TellShow().
void PlaylistController::TellChanged()
{
    for (IView* view : mViews)
        view->OnPlaylistChanged();
}

void PlaylistController::TellSelected(int32_t index)
{
    for (IView* view : mViews)
        view->OnSelectedElementChanged(index);
}

void PlaylistController::TellShow(int32_t index)
{
    for (IView* view : mViews)
        view->ShowElement(index);
}

// Makes a playlist current and asks for its view to be opened. An empty name clears the content,
// and the posted task then skips opening the view. The usage event goes out before the early
// return, so choosing the shown playlist again is reported too.
void PlaylistController::SetPlaylist(const std::string& name)
{
    if (mPresetManager != nullptr)
        mPresetManager->SendUsageEvent("Playlist", "Set", nlohmann::json(name));
    if (mPlaylistsShown && name == mCurrentPlaylist)
        return;
    // Indices and content belong to the previous playlist, so they are dropped before the new one
    // is loaded. When the same playlist is reopened after ExitPlaylists(), this is skipped and the
    // content is simply reread.
    if (name != mCurrentPlaylist)
    {
        mCurrentPlaylist = name;
        mCurrentElement = -1;
        mSongs.clear();
        mElements.clear();
        mEntries.clear();
        mSongNames.clear();
    }
    if (!mCurrentPlaylist.empty() && !mSelecting)
    {
        LoadPlaylistContent();
        TellChanged();
        // The uuid identifies the preset across a reload, whereas its index may have moved.
        if (!mCurrentPresetUuid.empty())
            SelectElementByUuid(mCurrentPresetUuid);
    }
    PostMenuRefresh(false, true);
}

// The change time is updated for whichever playlist is named, but the content is reloaded only if
// that playlist is current and no selection is in progress.
void PlaylistController::RefreshPlaylist(const std::string& name)
{
    mPresetBrowserModel->UpdatePlaylistLastChange(name);
    if (name != mCurrentPlaylist || mSelecting)
        return;
    LoadPlaylistContent();
    TellChanged();
    if (!mCurrentPresetUuid.empty())
        SelectElementByUuid(mCurrentPresetUuid);
}

// Checks mPlaylists first, so a current playlist that is no longer listed doesn't get its change
// time updated or its content reloaded. The check is as recent as the last LoadPlaylists().
void PlaylistController::RefreshCurrentPlaylist()
{
    if (!mCurrentPlaylist.empty() && std::any_of(mPlaylists.begin(), mPlaylists.end(),
                                                 [&](const PlaylistListEntry& e) { return e.name == mCurrentPlaylist; }))
        RefreshPlaylist(mCurrentPlaylist);
}

// Only the shown flag is dropped. mCurrentPlaylist and its content stay, which is what lets
// SetPlaylistMode(true) return to the same playlist.
void PlaylistController::ExitPlaylists()
{
    mPlaylistsShown = false;
    if (mPlaylistsMenu != nullptr)
        PostMenuRefresh(false, false);
}

bool PlaylistController::IsPlaylistMode() const
{
    return mPlaylistsShown && !mCurrentPlaylist.empty();
}

// Turning the mode on has no effect without a current playlist, and unlike turning it off it posts
// no menu refresh.
void PlaylistController::SetPlaylistMode(bool on)
{
    if (on)
        mPlaylistsShown = !mCurrentPlaylist.empty();
    else
        ExitPlaylists();
}

// Passes the index on to the views without storing it, so mSelectedElement is unchanged; negative
// indices are passed on as well.
void PlaylistController::NotifyCursorMoving(int32_t index)
{
    TellSelected(index);
}

void PlaylistController::NotifyCursorMoved(int32_t index)
{
    if (index >= 0)
        TellShow(index);
}

void PlaylistController::SetMenuHighlight(int32_t index)
{
    if (mPlaylistsMenu != nullptr)
        mPlaylistsMenu->SetHighlightedIndex(index);
}

// Song headers can be highlighted but carry no preset to load, so they are ignored, as is an index
// outside the list.
void PlaylistController::SelectCurrentEntry()
{
    if (mSelectedElement >= 0 && static_cast<size_t>(mSelectedElement) < mElements.size() &&
        !mElements[static_cast<size_t>(mSelectedElement)].isSong)
        SelectElement(mSelectedElement, false);
}

// Tells the views as well as the menu, on the message thread, with the same weak pointer guard as
// PostMenuRefresh().
void PlaylistController::RefreshViewsAsync()
{
    std::weak_ptr<PlaylistController*> alive = mAlive;
    PostToMessageThread([alive] {
        if (const auto self = alive.lock())
        {
            (*self)->TellChanged();
            if ((*self)->mPlaylistsMenu != nullptr)
                (*self)->mPlaylistsMenu->RefreshPlaylists(false);
        }
    });
}

// Null and repeated views are ignored, so a view is told once per change. The pointers are not
// owned: a view must be removed before it is destroyed.
void PlaylistController::AddView(IView* view)
{
    if (view != nullptr && std::find(mViews.begin(), mViews.end(), view) == mViews.end())
        mViews.push_back(view);
}

void PlaylistController::RemoveView(IView* view)
{
    mViews.erase(std::remove(mViews.begin(), mViews.end(), view), mViews.end());
}

bool PlaylistController::PlaylistExists(const std::string& name) const
{
    return IsNameTaken(name);
}

// Asks the database rather than mPlaylists, so a playlist added since the last load also counts as
// taken.
bool PlaylistController::IsNameTaken(const std::string& name) const
{
    return !mPresetBrowserModel->GetPlaylistKey(name, InstrumentIdText()).empty();
}

bool PlaylistController::IsSongTaken(const std::string& playlist, const std::string& song) const
{
    return mPresetBrowserModel->GetSongKey(playlist, InstrumentIdText(), song);
}

// An index outside the list is logged and answered with a default entry, so callers get no
// exception to handle.
PlaylistListEntry PlaylistController::GetPlaylist(int32_t index) const
{
    if (index >= 0 && static_cast<size_t>(index) < mPlaylists.size())
        return mPlaylists[static_cast<size_t>(index)];
    CLOG_ERROR(kPlaylistControllerCategory, "[PlaylistController] Error : GetPlaylist() called with argument ", index, " when there is only ",
               mPlaylists.size(), " playlists.");
    return {};
}

PlaylistListEntry PlaylistController::GetPlaylist(const std::string& name) const
{
    const auto found = std::find_if(mPlaylists.begin(), mPlaylists.end(), [&](const PlaylistListEntry& e) { return e.name == name; });
    if (found != mPlaylists.end())
        return *found;
    CLOG_ERROR(kPlaylistControllerCategory, "[PlaylistController] Error : GetPlaylist() called with argument ", name, " which does not exist.");
    return {};
}

// Counts up from 1 and takes the first free number, so gaps are reused: with 1 and 3 taken the new
// name ends in 2. Each try is a database lookup.
std::string PlaylistController::MakeNewPlaylistName() const
{
    for (int n = 1;; ++n)
        if (const std::string candidate = GetPlaylistLabel(false) + " " + std::to_string(n); !IsNameTaken(candidate))
            return candidate;
}

// Same search as for playlists, but a song name only has to be free within the current playlist.
std::string PlaylistController::MakeNewSongName() const
{
    for (int n = 1;; ++n)
        if (const std::string candidate = GetSongLabel(false) + " " + std::to_string(n); !IsSongTaken(mCurrentPlaylist, candidate))
            return candidate;
}

// The song count comes from the playlist file and the change time from the database. If the time
// can't be read, the count alone is returned.
std::string PlaylistController::GetCurrentPlaylistInfo() const
{
    if (mCurrentPlaylist.empty())
        return {};
    const std::unique_ptr<PlaylistFile> file = OpenFile(mCurrentPlaylist);
    const size_t count = file->GetData().songs.size();
    std::ostringstream text;
    // Zero takes the plural label too; only a count of exactly 1 takes the singular.
    text << count << " " << GetSongLabel(count != 1);
    const std::string stamp = mPresetBrowserModel->GetPlaylistLastChange(file->GetPlaylistKey());
    char* end = nullptr;
    const long long seconds = std::strtoll(stamp.c_str(), &end, 10);
    // The stamp must be a whole number of seconds since the Unix epoch. strtoll stops at the first
    // foreign character, so requiring the end of the string there rejects text such as "12x".
    if (stamp.empty() || end == nullptr || *end != '\0')
    {
        CLOG_ERROR(kPlaylistControllerCategory, "[PlaylistController] Error : GetCurrentPlaylistInfo() could not get the right time ", stamp);
        return text.str();
    }
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&time, &local);
    // The format yields 18 characters plus the terminator, which fits for four-digit years.
    char date[32];
    std::strftime(date, sizeof(date), "%d/%m/%Y - %H:%M", &local);
    text << " - Last updated on " << date;
    return text.str();
}

// Walks back from the element to the nearest header. In A, a1, a2, B, b1, index 2 passes a1 and
// reaches A, while index 3 is B itself. An index outside the list gives a default song, so callers
// check idx before using it.
PlaylistSong PlaylistController::GetSongOfElement(int32_t index) const
{
    if (index >= 0 && static_cast<size_t>(index) < mElements.size())
        for (int32_t i = index; i >= 0; --i)
        {
            const PlaylistElement& element = mElements[static_cast<size_t>(i)];
            if (element.isSong)
                return {element.songIdx, element.songKey, element.songName, element.songPresets};
        }
    return {};
}

namespace
{
// The indices in ascending order, each once.
std::vector<int32_t> Ascending(std::vector<int32_t> indices)
{
    // std::unique removes only neighbouring duplicates, so the sort has to come first: 5, 2, 5
    // becomes 2, 5.
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    return indices;
}
} // namespace

// The result follows playlist order, whatever order the indices were picked in, and drops those
// out of range. Headers are not filtered out here, unlike in CopyElements().
std::vector<PlaylistPresetInfo> PlaylistController::GetPresetsOfElements(const std::vector<int32_t>& indices) const
{
    std::vector<PlaylistPresetInfo> presets;
    for (const int32_t index : Ascending(indices))
        if (index >= 0 && static_cast<size_t>(index) < mElements.size())
            presets.push_back(mElements[static_cast<size_t>(index)].preset);
    return presets;
}

// Reads the song fields of the element itself and doesn't search back for a header as
// GetSongOfElement() does.
std::vector<PlaylistSong> PlaylistController::GetSongsOfElements(const std::vector<int32_t>& indices) const
{
    std::vector<PlaylistSong> songs;
    for (const int32_t index : Ascending(indices))
        if (index >= 0 && static_cast<size_t>(index) < mElements.size())
        {
            const PlaylistElement& element = mElements[static_cast<size_t>(index)];
            songs.push_back({element.songIdx, element.songKey, element.songName, element.songPresets});
        }
    return songs;
}

// Returns the song name and preset name of the current element, or two empty strings when there is
// none. A song's idx serves as its position in mSongs and a preset's idx as its position in that
// song, both counted from 0. For A, a1, a2, B, b1, element 4 leads to song 1 and preset 0, giving
// B and b1.
std::pair<std::string, std::string> PlaylistController::GetCurrentPresetInfo() const
{
    if (mCurrentElement == -1)
        return {};
    const PlaylistSong song = GetSongOfElement(mCurrentElement);
    if (song.idx < 0 || static_cast<size_t>(song.idx) >= mSongs.size())
        return {};
    const PlaylistSong& current = mSongs[static_cast<size_t>(song.idx)];
    // A current element that is a header still has a song to report, so only the preset half is
    // replaced by the fixed text.
    if (static_cast<size_t>(mCurrentElement) >= mElements.size() || mElements[static_cast<size_t>(mCurrentElement)].isSong ||
        mElements[static_cast<size_t>(mCurrentElement)].preset.idx < 0)
        return {current.name, "No preset"};
    const auto position = static_cast<size_t>(mElements[static_cast<size_t>(mCurrentElement)].preset.idx);
    return {current.name, position < current.presets.size() ? current.presets[position].name : std::string()};
}

std::string PlaylistController::GetSelectedPresetDisplayName(bool numbered) const
{
    if (mSelectedElement < 0 || static_cast<size_t>(mSelectedElement) >= mElements.size() ||
        mElements[static_cast<size_t>(mSelectedElement)].isSong)
        return {};
    return GetPresetDisplayName(mElements[static_cast<size_t>(mSelectedElement)].preset, numbered);
}

// Replaces the previous copy, even when no index is usable. The elements are copied by value, so
// they survive a switch to another playlist, and the source playlist's name is kept with them.
void PlaylistController::CopyElements(const std::vector<int32_t>& indices)
{
    mCopiedFromPlaylist = mCurrentPlaylist;
    mCopiedElements.clear();
    for (const int32_t index : Ascending(indices))
        if (index >= 0 && static_cast<size_t>(index) < mElements.size() && !mElements[static_cast<size_t>(index)].isSong)
            mCopiedElements.push_back(mElements[static_cast<size_t>(index)]);
}

// Follows the selected element, whereas GetCurrentPresetInfo() follows the current one.
std::string PlaylistController::GetCurrentSongName() const
{
    if (mSelectedElement == -1)
        return {};
    const PlaylistSong song = GetSongOfElement(mSelectedElement);
    return song.idx >= 0 && static_cast<size_t>(song.idx) < mSongs.size() ? mSongs[static_cast<size_t>(song.idx)].name
                                                                          : std::string();
}

// For a preset with idx 2 named Pad, numbered and marked, the text is "*3 Pad" when kibo is set,
// "3 Pad" when tastra is set and "3 *Pad" otherwise. Unnumbered, only kibo adds the star.
std::string PlaylistController::GetPresetDisplayName(const PlaylistPresetInfo& preset, bool numbered) const
{
    const bool marked = mCurrentElement == mSelectedElement;
    // Two controllers mark the loaded preset their own way: one by itself, one before the number.
    bool tastra = false;
    bool kibo = false;
    if (mPresetManager != nullptr)
        if (IOutputHWManager* hardware = mPresetManager->GetOutputHWManager())
        {
            tastra = hardware->IsTastraEssentialMk3();
            kibo = hardware->IsKibo3();
        }
    std::string text = kibo && marked ? "*" : "";
    if (!numbered)
        return text + preset.name;
    // idx counts from 0 within the song, while the displayed number starts at 1.
    text += std::to_string(preset.idx + 1) + " ";
    if (marked && !tastra && !kibo)
        text += "*";
    return text + preset.name;
}

// For an element of mEntries, its offset from the start of the vector is its index, and the same
// index in mElements gives the full preset info.
std::string PlaylistController::GetPresetDisplayName(const PlaylistEntry& entry, bool numbered) const
{
    const auto at = &entry - mEntries.data();
    if (at >= 0 && static_cast<size_t>(at) < mEntries.size())
        return GetPresetDisplayName(mElements[static_cast<size_t>(at)].preset, numbered);
    // Only the name is known here, so numbering is switched off: there is no idx to show.
    PlaylistPresetInfo info;
    info.name = entry.preset.mName;
    return GetPresetDisplayName(info, false);
}

} // namespace Corvane::JuceCorvaneLib
