#pragma once

// The database side of the preset-browser controller: it opens the preset database, keeps its
// schema current, registers the instruments and writes and reads the catalogue's reference rows.
// Built on the thread that initialises the plug-in; afterwards each operation runs on the calling
// thread's connection (a worker registers its own with Database::OpenThreadConnection).

#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/Preset/PresetDataId.h"
#include "jucecorvanelib/src/PresetBrowser/Database.h"
#include "jucecorvanelib/src/PresetBrowser/DatabaseRecovery.h"

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <unordered_map>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct PresetCatalogueMaps
{
    std::map<std::pair<std::string, bool>, int> packs;
    std::map<std::string, int> soundDesigners;
    std::map<std::string, int> artists;
    std::map<std::string, int> types;
    std::map<std::string, int> olderTypes;
    std::map<std::pair<std::string, int>, int> subtypes;
    std::map<std::pair<std::string, std::string>, int> characteristics;
};

// One row of Tags_V2 as the tag menus show it.
struct MenuTag
{
    std::string name;
    std::string displayName;
    std::string colour;
};

class PresetBrowserModel
{
public:
    // Browser selection: the current preset and the rows selected in the result list (the
    // filter state and the result rows live with the filters). Message thread only.
    PresetDataId mCurrentPreset;
    int32_t mCurrentIndex = -1;
    std::vector<int32_t> mSelectedRows;
    std::string mCurrentPath;
    std::vector<std::pair<std::string, std::string>> mPathPairs;
    int32_t mSecondaryPathIndex = -1;

    // Throws what Database throws for its library (and DatabaseError when not even a temporary
    // database can be made), and CException for an instrument without name or major version. A
    // damaged file is replaced, a folder that cannot hold a usable database gives a temporary one
    // (see DatabaseRecovery.h).
    PresetBrowserModel(const std::string& databasePath, const std::vector<std::string>& instrumentNames);
    ~PresetBrowserModel();
    PresetBrowserModel(const PresetBrowserModel&) = delete;
    PresetBrowserModel& operator=(const PresetBrowserModel&) = delete;

    void CreateTables();

    int SetStatus(const std::string& name, const std::string& value);
    int GetStatus(const std::string& name, std::string& value, uint64_t& timestamp);

    void AddInstrument(InstrumentId id);
    int GetOrAddPack(const std::string& name, bool factory);
    int GetOrAddSoundDesigner(const std::string& name);
    int GetOrAddArtist(const std::string& name);
    int GetOrAddType(const std::string& name);
    int GetOrAddSubtype(const std::string& subtypeName, const std::string& typeName);

    int GetOrAddVariation(int index, InstrumentId id, bool add);

    // Preset rows and their links. Key texts are decimal row keys, empty for none; paths are
    // stored and looked up in canonical form, so one file keeps one row (and its tags).
    int AddOrUpdatePreset(const PresetDataId& id, const std::string& filePath, uint64_t saveTime);
    void LinkPresetToCharacteristics(const std::map<std::string, std::vector<std::string>>& characteristics,
                                     const std::string& presetKey,
                                     const std::map<std::pair<std::string, std::string>, int>& keys);
    void SetPresetProductIds(const std::string& presetKey, const std::vector<int32_t>& productIds);
    void SetPresetMetadata(const std::string& presetKey, const std::map<std::string, std::string>& metadata);
    void DeletePresetLinks(const std::string& presetKey, bool ownTransaction);
    void SetFavoriteByKeys(const std::vector<std::string>& presetKeys, bool favorite);
    std::string GetPresetKeyByPath(const std::string& filePath);
    std::string GetPresetFilePath(const PresetDataId& id, bool matchFactory);

    // Folder scan: file path (as stored) -> (save stamp text, key text).
    using PathsAndStamps = std::unordered_map<std::string, std::pair<std::string, std::string>>;
    void FillPathsAndStamps(PathsAndStamps& paths, int32_t instrumentKey);
    // Brings the rows of one instrument folder (group folders, then bank folders, then preset
    // files, and the presets kept by playlists, whose rows stay hidden from the browser) in step
    // with the files; true when a file was added or changed. A file whose name (or bank's) the
    // name rule refuses is listed only when a row lists it already (an earlier version's); any
    // other is left out, named in the log and noted for the user (NoteUnlistedFiles).
    // File-system errors leave as exceptions.
    bool processPresetsFiles(const std::string& instrumentFolder, const PathsAndStamps& paths,
                             const std::string& bankFilter, bool hidden);
    // Files that a scan left out for their names (path, why): each is told once, by the first
    // TakeUnlistedFilesNotice after it was first met, whichever instance scanned it.
    void NoteUnlistedFiles(const std::vector<std::pair<std::string, std::string>>& pathsAndRefusals);
    // The user's message of the files noted and not told yet, each with its path and why; empty
    // when there are none. Never throws (a database that fails keeps them for the next time).
    std::string TakeUnlistedFilesNotice();
    // Rows that name a shipped preset by a bundle's path (of this copy or another) take its place
    // instead; several such rows of one preset become one, which keeps their links.
    void PlaceShippedPresetRows();
    // A data folder copied or moved elsewhere brings rows naming the files of its former place:
    // each goes to its file here, or is dropped when there is none, so that the scan lists each
    // file once. Then the rows whose file is missing go.
    void RemoveMissingPresets();
    // What writers, imports and instances killed before their end left: the temporary files of
    // presets, tags and playlists, import work folders, temporary databases.
    void RemoveAbandonedWork();
    void RemoveUnusedEntries(bool ownTransaction);
    void SetInstrumentIds(std::vector<std::string> ids) { mInstrumentIds = std::move(ids); }

    // User banks. Refused (false, nothing changed) for reserved names, names that are no single
    // path component and names that are no bank; files and folders are touched only inside the
    // database folder. A preset whose file stays keeps its rows. outLeft: what of the bank stays
    // (files, folders, the presets still listed) and why; empty when all of it is gone.
    bool DeletePack(const std::string& bank, std::string* outLeft = nullptr);
    bool RenamePack(const std::string& oldName, const std::string& newName);
    // Deletes the preset's file (only inside the database folder), then its rows: a file that
    // stays keeps them, so that the list holds what the folder does. What stays and why, empty
    // when the preset went; outRemoved: whether a file was removed. Database failures leave as
    // exceptions.
    std::string DeletePreset(const std::string& presetKey, const std::string& filePath, bool ownTransaction,
                             bool* outRemoved = nullptr);

    // Tag and playlist tables. Keys travel as decimal texts (empty: none); names and paths are
    // bound values. No transaction of their own: a caller's ScopedTransaction groups them.
    bool GetSongKey(const std::string& playlistName, const std::string& instrumentKey, const std::string& songName);
    std::string GetSongKeyInPlaylist(const std::string& playlistKey, const std::string& songName);
    void InsertSong(const std::string& playlistKey, const std::string& songName, int idx);
    void UpdateSongName(const std::string& playlistKey, const std::string& oldName, const std::string& newName);
    void SetSongIndex(const std::string& playlistKey, const std::string& songName, int idx);
    void DeleteSongByName(const std::string& playlistKey, const std::string& songName);
    std::string GetPlaylistKey(const std::string& playlistName, const std::string& instrumentKey);
    std::vector<std::string> GetPlaylistNames(const std::string& instrumentKey);
    void InsertPlaylist(const std::string& playlistName, const std::string& instrumentKey, int idx);
    void UpdatePlaylistName(const std::string& playlistKey, const std::string& newName);
    void SetPlaylistIndex(const std::string& playlistKey, int idx);
    void UpdatePlaylistLastChange(const std::string& playlistName);
    std::string GetPlaylistLastChange(const std::string& playlistKey);
    void DeletePlaylistRows(const std::string& playlistKey);
    std::vector<MenuTag> GetMenuTags(bool onlyShownInMenu);
    std::vector<std::string> GetPresetTagNames(const std::string& presetPath);
    std::set<std::string> GetTagNamesOfPresets(const std::vector<std::string>& presetPaths);
    std::string GetTagKey(const std::string& name);
    std::string GetTagNameFromDisplayName(const std::string& displayName);
    void InsertTag(const std::string& name, const std::string& displayName, int idx, bool showInMenu, const std::string& colour);
    void UpdateTag(const std::string& tagKey, const std::string& name, const std::string& displayName, int idx,
                   bool showInMenu, const std::string& colour);
    void UpdateTagDisplayName(const std::string& tagKey, const std::string& displayName);
    void SetTagShowInMenu(const std::string& tagKey, bool show);
    void UpdatePresetPath(const std::string& oldPath, const std::string& newPath);
    void UpdatePresetNameAndPath(const std::string& oldPath, const std::string& newName, const std::string& newPath);
    std::string GetSubtypeKey(const std::string& subtypeName, const std::string& typeName);

    std::string GetTypeKey(const std::string& name);
    // The subtypes of a type that presets use, completed with the built-in subtypes of that
    // type, without the empty subtype, sorted case-insensitively (a prefix first).
    std::vector<std::string> GetSubtypeNames(const std::string& typeName, InstrumentId id);
    std::string GetCharacteristicTypeKey(const std::string& name);
    std::string GetPackKey(const std::string& name, bool factory);
    PresetCatalogueMaps LoadCatalogueMaps();
    std::map<std::pair<std::string, std::string>, int> LoadCharacteristicKeys();

    void AddInstruments(const std::set<InstrumentId>& ids);
    void AddPacks(const std::set<std::pair<std::string, bool>>& packs);
    void AddSoundDesigners(const std::set<std::string>& names);
    void AddArtists(std::set<std::string>& names);
    void AddTypes(const std::set<std::string>& names);
    void AddOlderTypes(const std::set<std::string>& names);
    void AddSubtypes(const std::set<std::pair<std::string, std::string>>& subtypes);
    void AddCharacteristics(const std::map<std::string, std::set<std::string>>& characteristics);
    void AddPresetCharacteristics(const std::map<std::string, std::vector<std::string>>& characteristics);

    // Table and column texts are built-in texts of the callers, never values from outside.
    int DeleteUnreferencedRows(const std::string& table, const std::string& referencedColumn,
                               const std::string& referencingTable, const std::string& extraCondition,
                               const std::string& column);

    Database& GetDatabase() { return *mDatabase; }
    const std::string& GetDatabasePath() const { return mDatabasePath; }
    const std::string& GetDatabaseFolder() const { return mDatabaseFolder; }
    const std::vector<std::string>& GetInstrumentIds() const { return mInstrumentIds; }
    // A statement met the damaged file while in use: the file is kept aside and a new one with the
    // tables and the instruments takes its place, each time damage is seen. False when nothing was
    // done (no damage seen, or the database busy on another thread: asked again later).
    bool ReplaceDamagedDatabase();
    // The presets, tags and playlists the list holds (the user's message after a rebuild).
    RebuiltContents CountListedContents();
    // Where the damaged database was kept at the last replacement (empty when none was found, or
    // the file could not be moved aside).
    const std::string& GetDamagedDatabaseKeptAs() const { return mDamagedDatabaseKeptAs; }
    // Why the user's saves cannot be kept (the folder holds no database); empty when they can.
    const std::string& GetSavingOffReason() const { return mSavingOffReason; }
    std::mt19937& GetRandomEngine() { return mRandom; }

    // The rows of a data folder copied or moved here (the Status row "DataFolder" names another
    // folder, or none) go to their files here, or are dropped when there are none; part of
    // RemoveMissingPresets, and run alone by a start that leaves the scan out.
    void TakeRowsIntoDataFolder();

private:
    // The noted files that are gone no longer wait to be told.
    void ForgetGoneUnlistedFiles();
    // The row takes the path, or joins the row already there.
    void MovePresetRow(int64_t key, const std::string& path);
    void RegisterInstruments(const std::vector<std::string>& instrumentNames);
    // The tables made or brought to the current version, and the instruments registered.
    void PrepareTables();
    unsigned long CountTableRows();
    // The file holds the current tables (a full disk or a read-only file may have refused them).
    bool HasTables();
    // The browser goes on with a temporary database in the first place that takes the tables,
    // saving off for the reason; false when none does (or the database is in use on another
    // thread).
    bool UseTemporaryDatabase(const std::string& reason);
    int GetOrAddByName(const char* insert, const char* select, const std::string& name);
    std::string SelectKey(const std::string& sql, const SqlParams& params);
    void AddNames(const char* prefix, const std::set<std::string>& names);
    template <class Container>
    void AddCharacteristicLists(const std::map<std::string, Container>& characteristics);

    std::unique_ptr<Database> mDatabase;
    std::string mDatabasePath;
    std::string mDatabaseFolder;
    std::string mDamagedDatabaseKeptAs;
    std::vector<std::string> mInstrumentNames;
    std::string mSavingOffReason;
    std::string mTemporaryDatabasePath;
    std::mt19937 mRandom;
    std::vector<std::string> mInstrumentIds;
};

} // namespace Corvane::JuceCorvaneLib
