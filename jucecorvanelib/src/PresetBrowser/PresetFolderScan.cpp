#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"

#include "basictools/BackgroundWork.h"
#include "basictools/FileReplace.h"
#include "basictools/Log.h"
#include "basictools/SortedFolderEntries.h"
#include "jucecorvanelib/src/UserPresets/PlaylistArchiveFiles.h"
#include "jucecorvanelib/src/PresetBrowser/DatabaseRecovery.h"
#include "basictools/stlutils/StringUtils.h"
#include "jucecorvanelib/src/Preset/PresetFileUtils.h"
#include "jucecorvanelib/src/Preset/PresetNameRules.h"
#include "jucecorvanelib/src/Preset/ShippedPresets.h"
#include "jucecorvanelib/src/PresetBrowser/PresetListClauses.h"

#include <boost/filesystem.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

namespace fs = boost::filesystem;

namespace
{
constexpr size_t kRowsPerFlush = 33;
constexpr int32_t kAllInstruments = 105;
// The data folder the rows' paths were last made in.
constexpr const char* kStatusDataFolder = "DataFolder";

struct ScannedValues
{
    std::set<InstrumentId> instruments;
    std::set<std::pair<std::string, bool>> packs;
    std::set<std::string> types;
    std::set<std::string> legacyTypes;
    std::map<std::string, std::set<std::string>> characteristics;
    std::set<std::string> soundDesigners;
    std::set<std::string> artists;
    std::set<std::pair<std::string, std::string>> subtypes;
};

struct PendingPresetFile
{
    PresetDataId id;
    std::string path;
    uint64_t stamp = 0;
    bool fromPlaylists = false;
};

// A folder's entries by name: the order the rows are added in (and so the order of rows a query
// returns without sorting them) does not depend on how the file system lists a folder.
std::vector<fs::directory_entry> SortedEntries(const fs::path& folder)
{
    return SortedFolderEntries<fs::directory_iterator>(folder);
}

int ReadPathAndStampRow(void* out, int count, char** values, char**)
{
    if (count != 3 || values[0] == nullptr || values[0][0] == '\0')
        return 0;
    auto& paths = *static_cast<PresetBrowserModel::PathsAndStamps*>(out);
    paths.emplace(values[0], std::make_pair(std::string(values[1] ? values[1] : ""), std::string(values[2] ? values[2] : "")));
    return 0;
}

// Whether the path lies below the folder (both canonical).
bool IsBelowFolder(const std::string& folder, const std::string& path)
{
    return !folder.empty() && path.size() > folder.size() + 1 && path.compare(0, folder.size(), folder) == 0 &&
           path[folder.size()] == '/';
}

int ReadKeyAndPathRow(void* out, int count, char** values, char**)
{
    if (count == 2 && values[0] != nullptr && values[1] != nullptr)
        static_cast<std::vector<std::pair<int64_t, std::string>>*>(out)->emplace_back(std::atoll(values[0]), values[1]);
    return 0;
}

// A file directly in "Playlists" is no playlist, but it may be the user's: it goes to the folder
// "Playlists (moved aside)" beside it (a group folder, whose loose files no scan reads), under a
// free name, and the log says where.
void MoveAsideFromPlaylists(const fs::path& stray)
{
    const fs::path aside = stray.parent_path().parent_path() / "Playlists (moved aside)";
    boost::system::error_code error;
    fs::create_directories(aside, error);
    fs::path target = aside / stray.filename();
    boost::system::error_code absent;
    for (int n = 1; !error && fs::exists(fs::symlink_status(target, absent)); ++n)
        target = aside / (stray.filename().string() + " (" + std::to_string(n) + ")");
    if (!error)
        fs::rename(stray, target, error);
    if (error)
        CLOG_ERROR("playlists", "[processPresetsFiles] the loose file ", stray.string(), " in the playlists folder stays: ",
                   error.message());
    else
        CLOG_WARNING("playlists", "[processPresetsFiles] the loose file ", stray.string(), " is no playlist: moved to ",
                     target.string());
}

void Collect(ScannedValues& values, const PresetDataId& id)
{
    values.instruments.insert(ToInstrumentId(id.mInstrument));
    if (IsMultiContainer(id.mInstrument))
        for (const int32_t part : {id.mInstrumentPart1, id.mInstrumentPart2})
            if (part != 0)
                values.instruments.insert(ToInstrumentId(part));
    values.packs.insert({id.mBank, id.mIsFactory});
    values.types.insert(id.mType);
    values.legacyTypes.insert(id.mTypeText);
    for (const auto& [type, names] : id.mCharacteristics)
        values.characteristics[type].insert(names.begin(), names.end());
    values.soundDesigners.insert(id.mSoundDesigner);
    if (!id.mArtist.empty())
        values.artists.insert(id.mArtist);
    values.subtypes.insert({id.mSubtype, id.mType});
}
} // namespace

void PresetBrowserModel::FillPathsAndStamps(PathsAndStamps& paths, int32_t instrumentKey)
{
    if (instrumentKey == kAllInstruments)
        mDatabase->execute("SELECT file_path, COALESCE(time_last_save, ''), key_id FROM Preset_Id", &ReadPathAndStampRow, &paths);
    else
        mDatabase->execute("SELECT file_path, COALESCE(time_last_save, ''), key_id FROM Preset_Id WHERE instrument_key = ?",
                           {int64_t(instrumentKey)}, &ReadPathAndStampRow, &paths);
}

bool PresetBrowserModel::processPresetsFiles(const std::string& instrumentFolder, const PathsAndStamps& paths,
                                             const std::string& bankFilter, bool hidden)
{
    boost::system::error_code error;
    if (!fs::is_directory(instrumentFolder, error))
    {
        CLOG_ERROR("preset", "PresetBrowserController:", __LINE__, " [processPresetsFiles] ",
                   "[DIR NOT FOUND] Cannot process presets ", instrumentFolder);
        return false;
    }
    // Rows hold canonical paths; walking the canonical folder makes the stamp look-ups match.
    const fs::path root = fs::canonical(instrumentFolder);

    ScannedValues values;
    std::vector<PendingPresetFile> updates;
    std::vector<PendingPresetFile> additions;
    // The name rule guards what is made, not what exists: a file that a row lists (an earlier
    // version made it, under a name the rule refuses now) stays listed under its name, and its
    // changes are read as any other's. A file of such a name that no row lists is no preset of
    // this version's making: it is not listed, the log names it and why, and so is the user, once.
    std::vector<std::pair<std::string, std::string>> unlisted;
    auto leaveOut = [&](const std::string& path, const std::string& refusal) {
        CLOG_WARNING("preset", "[processPresetsFiles] not listed: ", ShownName(path), ": ", refusal);
        unlisted.emplace_back(path, refusal);
        return false;
    };
    auto scanFile = [&](const fs::directory_entry& entry, bool fromPlaylists) {
        YieldToModuleEnd();
        if (!fs::is_regular_file(entry.status()))
            return false;
        const std::string name = entry.path().filename().string();
        // A half-written preset of a save still running (or killed) is no preset.
        if (IsInterruptedWriteFile(name))
            return false;
        const std::string path = entry.path().string();
        const auto stored = paths.find(GetShippedPresetPlace(path));
        const bool listed = stored != paths.end();
        // Nor is a file of a name that no save gives (hidden, a line break, a device name).
        if (!listed)
            if (const std::string refusal = DescribeNameRefusal(name, "preset", kNoNameLengthLimit); !refusal.empty())
                return leaveOut(path, refusal);
        const uint64_t stamp = static_cast<uint64_t>(fs::last_write_time(entry.path()));
        if (listed)
        {
            const std::string& text = stored->second.first;
            char* end = nullptr;
            const unsigned long long storedStamp = std::strtoull(text.c_str(), &end, 10);
            if (text.empty() || end == nullptr || *end != '\0')
                return false;
            if (storedStamp == stamp)
                return true;
        }
        PresetDataId id;
        // A playlist keeps copies outside the bank tree: their folder says nothing of their bank.
        const int options = fromPlaylists ? eReadId_MigrateCategories : eReadId_CheckFileSystem | eReadId_MigrateCategories;
        if (!ReadPresetId(path, id, options))
            return false;
        // Its bank is its folder's name; a playlist's copy takes its names from its contents.
        if (!listed)
        {
            std::string refusal = DescribeNameRefusal(id.mBank, "bank", kNoNameLengthLimit);
            if (refusal.empty())
                refusal = DescribeNameRefusal(id.mName, "preset", kNoNameLengthLimit);
            if (!refusal.empty())
                return leaveOut(path, refusal);
        }
        Collect(values, id);
        (listed ? updates : additions).push_back({std::move(id), path, stamp, fromPlaylists});
        return true;
    };
    // <playlist>/<song>/<sub-folder>/<preset file>; loose files directly in "Playlists" are
    // moved aside (MoveAsideFromPlaylists). The playlist files themselves are kept by the
    // playlists, not by this scan.
    auto scanPlaylists = [&](const fs::path& playlistsFolder) {
        std::vector<fs::path> strays;
        for (const fs::directory_entry& playlist : SortedEntries(playlistsFolder))
        {
            if (!fs::is_directory(playlist.status()))
            {
                strays.push_back(playlist.path());
                continue;
            }
            for (const fs::directory_entry& song : SortedEntries(playlist.path()))
            {
                if (!fs::is_directory(song.status()))
                    continue;
                for (const fs::directory_entry& sub : SortedEntries(song.path()))
                {
                    if (!fs::is_directory(sub.status()))
                        continue;
                    for (const fs::directory_entry& file : SortedEntries(sub.path()))
                        scanFile(file, true);
                }
            }
        }
        for (const fs::path& stray : strays)
            MoveAsideFromPlaylists(stray);
    };

    for (const fs::directory_entry& group : SortedEntries(root))
    {
        if (!fs::is_directory(group.status()))
            continue;
        if (group.path().filename() == "Playlists")
        {
            scanPlaylists(group.path());
            continue;
        }
        for (const fs::directory_entry& bank : SortedEntries(group.path()))
        {
            if (!fs::is_directory(bank.status()))
                continue;
            if (!bankFilter.empty() && !EqualsIgnoreCase(bank.path().filename().string(), bankFilter))
                continue;
            for (const fs::directory_entry& file : SortedEntries(bank.path()))
                scanFile(file, false);
        }
    }

    {
        ScopedTransaction transaction(*mDatabase);
        AddInstruments(values.instruments);
        AddTypes(values.types);
        AddOlderTypes(values.legacyTypes);
        AddSubtypes(values.subtypes);
        AddSoundDesigners(values.soundDesigners);
        AddArtists(values.artists);
        AddPacks(values.packs);
        AddCharacteristics(values.characteristics);
        transaction.Commit();
    }
    const auto characteristicKeys = LoadCharacteristicKeys();

    NoteUnlistedFiles(unlisted);
    ScopedTransaction transaction(*mDatabase);
    size_t counter = 0;
    for (std::vector<PendingPresetFile>* list : {&updates, &additions})
        for (PendingPresetFile& pending : *list)
        {
            if (hidden || pending.fromPlaylists)
                pending.id.mPlaylistPreset = 1;
            const int key = AddOrUpdatePreset(pending.id, pending.path, pending.stamp);
            if (key > 0)
                LinkPresetToCharacteristics(pending.id.mCharacteristics, std::to_string(key), characteristicKeys);
            else
                CLOG_ERROR("database", "Error on addPresetFromFile ", pending.path);
            if (++counter == kRowsPerFlush)
            {
                counter = 0;
                mDatabase->CommitAndBegin();
            }
        }
    transaction.Commit();
    return !updates.empty() || !additions.empty();
}

void PresetBrowserModel::AddInstruments(const std::set<InstrumentId>& ids)
{
    for (const InstrumentId id : ids)
    {
        if (id == 0 || id >= kInstrumentCount)
            continue;
        mDatabase->execute("INSERT OR IGNORE INTO Instruments (key_id, name, display_name, version, category_id) VALUES (?, ?, ?, ?, ?)",
                           {int64_t(id), GetInstrumentInfo(id)->name, GetInstrumentInfo(id)->name,
                            int64_t(GetInstrumentInfo(id)->majorVersion), int64_t(GetInstrumentInfo(id)->kind)});
        const auto& variations = GetInstrumentVariationTable();
        const auto list = variations.find(id);
        if (list == variations.end())
            GetOrAddVariation(0, id, true);
        else
            for (size_t i = 0; i < list->second.second.size(); ++i)
                GetOrAddVariation(static_cast<int>(i), id, true);
    }
    DeleteUnreferencedRows("Variations", "key_id", "Instruments", "", "instrument_id");
}

void PresetBrowserModel::MovePresetRow(int64_t key, const std::string& path)
{
    std::vector<std::pair<int64_t, std::string>> placed;
    mDatabase->execute("SELECT key_id, file_path FROM Preset_Id WHERE file_path = ?", {path}, &ReadKeyAndPathRow, &placed);
    if (placed.empty())
    {
        mDatabase->execute("UPDATE Preset_Id SET file_path = ? WHERE key_id = ?", {path, key});
        return;
    }
    // The row joins the one already there: its tags, playlist entries and like go with it.
    const int64_t kept = placed.front().first;
    if (kept == key)
        return;
    for (const char* table : {"Preset_Tags_V2", "Preset_Tags", "Preset_Playlists", "Playlist_Presets", "Featured"})
    {
        mDatabase->execute(std::string("UPDATE OR IGNORE ") + table + " SET preset_key = ? WHERE preset_key = ?", {kept, key});
        mDatabase->execute(std::string("DELETE FROM ") + table + " WHERE preset_key = ?", {key});
    }
    mDatabase->execute("UPDATE Preset_Id SET favorite = MAX(favorite, (SELECT favorite FROM Preset_Id WHERE key_id = ?)) "
                       "WHERE key_id = ?",
                       {key, kept});
    DeletePresetLinks(std::to_string(key), false);
}

void PresetBrowserModel::PlaceShippedPresetRows()
{
    // Rows of a shipped preset under a bundle's own path, as databases held them before their
    // place did (one row for each copy of the bundle that ran).
    std::vector<std::pair<int64_t, std::string>> rows;
    mDatabase->execute("SELECT key_id, file_path FROM Preset_Id WHERE file_path LIKE ? ORDER BY key_id",
                       {std::string("%.vst3/Contents/preset/%")}, &ReadKeyAndPathRow, &rows);
    if (rows.empty())
        return;
    ScopedTransaction transaction(*mDatabase);
    for (const auto& [key, path] : rows)
        if (const std::string place = GetShippedPresetPlace(path); place != path)
            MovePresetRow(key, place);
    transaction.Commit();
}

void PresetBrowserModel::TakeRowsIntoDataFolder()
{
    if (mDatabaseFolder.empty())
        return;
    const std::string& root = mDatabaseFolder;
    std::string former;
    uint64_t stamp = 0;
    // Rows made in this folder name its files already.
    if (GetStatus(kStatusDataFolder, former, stamp) != 0 || former == root)
        return;
    const std::string databaseName = fs::path(mDatabasePath).filename().string();
    // The other data folder a path lies in: the one the rows were made in, else the nearest folder
    // above it holding a database (a copy's original); empty for a file of no data folder (such
    // as a pack's preview that the store indexes where it downloaded it), whose row stays.
    auto dataFolderOf = [&](const std::string& path) {
        if (former != root && IsBelowFolder(former, path))
            return former;
        boost::system::error_code error;
        for (fs::path folder = fs::path(path).parent_path(); folder.has_relative_path(); folder = folder.parent_path())
            if (fs::is_regular_file(folder / databaseName, error))
                return folder.string();
        return std::string();
    };
    std::vector<std::pair<int64_t, std::string>> rows;
    mDatabase->execute("SELECT key_id, file_path FROM Preset_Id ORDER BY key_id", &ReadKeyAndPathRow, &rows);
    ScopedTransaction transaction(*mDatabase);
    for (const auto& [key, path] : rows)
    {
        // A bundle's preset is placed by PlaceShippedPresetRows.
        if (IsBelowFolder(root, path) || GetShippedPresetPlace(path) != path)
            continue;
        const std::string folder = dataFolderOf(path);
        if (folder.empty())
            continue;
        boost::system::error_code error;
        const std::string here = root + path.substr(folder.size());
        if (fs::exists(FindShippedPresetFile(here), error))
            MovePresetRow(key, here);
        else
            DeletePresetLinks(std::to_string(key), false);
    }
    if (former != root)
        SetStatus(kStatusDataFolder, root);
    transaction.Commit();
}

void PresetBrowserModel::RemoveMissingPresets()
{
    TakeRowsIntoDataFolder();
    std::string condition = "(pi.instrument_key IN (";
    SqlParams keys;
    for (const std::string& id : mInstrumentIds)
    {
        condition += keys.empty() ? "?" : ", ?";
        keys.emplace_back(int64_t(std::atoll(id.c_str())));
    }
    condition += "))";
    std::vector<std::pair<int64_t, std::string>> rows;
    mDatabase->execute("SELECT pi.key_id, pi.file_path FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = pi.pack WHERE " + condition +
                           " ORDER BY pi.file_path",
                       keys, &ReadKeyAndPathRow, &rows);
    SqlParams missing;
    std::string placeholders;
    for (const auto& [key, path] : rows)
    {
        boost::system::error_code error;
        if (fs::status(FindShippedPresetFile(path), error).type() == fs::file_not_found)
        {
            placeholders += missing.empty() ? "?" : ", ?";
            missing.emplace_back(key);
        }
    }
    if (!missing.empty())
    {
        ScopedTransaction transaction(*mDatabase);
        mDatabase->execute("DELETE FROM `Preset_Id` WHERE key_id IN (" + placeholders + ")", missing);
        transaction.Commit();
    }
    ForgetGoneUnlistedFiles();
    RemoveUnusedEntries(true);
}

void PresetBrowserModel::RemoveUnusedEntries(bool ownTransaction)
{
    struct Cleanup
    {
        const char* table;
        const char* column;
        const char* referencedColumn;
        const char* referencedTable;
        const char* extra;
    };
    static const Cleanup kCleanups[] = {
        {"Packs", "key_id", "pack", "Preset_Id", "factory = 0"},
        {"Types", "key_id", "type", "Preset_Id", ""},
        {"Types_V2", "key_id", "type_v2", "Preset_Id", ""},
        {"Subtypes_V2", "key_id", "subtype_v2", "Preset_Id", ""},
        {"Sound_designers", "key_id", "sound_designer", "Preset_Id", ""},
        {"Artists", "key_id", "artist", "Preset_Id", ""},
        {"Characteristics", "key_id", "characteristic_key", "Preset_Characteristics", ""},
        {"Characteristics_Types", "key_id", "type_key", "Characteristics", ""},
        {"Preset_Tags_V2", "tag_key", "key_id", "Tags_V2", ""},
        {"Preset_Metadata", "preset_key", "key_id", "Preset_Id", ""},
        {"Preset_Characteristics", "preset_key", "key_id", "Preset_Id", ""},
        {"Preset_ProductIds", "preset_key", "key_id", "Preset_Id", ""},
        {"Variations", "instrument_id", "key_id", "Instruments", ""},
    };
    std::unique_ptr<ScopedTransaction> transaction;
    if (ownTransaction)
        transaction = std::make_unique<ScopedTransaction>(*mDatabase);
    for (const Cleanup& cleanup : kCleanups)
        DeleteUnreferencedRows(cleanup.table, cleanup.referencedColumn, cleanup.referencedTable, cleanup.extra, cleanup.column);
    if (transaction)
        transaction->Commit();
}

void PresetBrowserModel::RemoveAbandonedWork()
{
    RemoveAbandonedTemporaryDatabases();
    if (mDatabaseFolder.empty())
        return;
    RemoveInterruptedWrites(mDatabaseFolder);
    RemoveAbandonedImportFolders(mDatabaseFolder);
}

} // namespace Corvane::JuceCorvaneLib
