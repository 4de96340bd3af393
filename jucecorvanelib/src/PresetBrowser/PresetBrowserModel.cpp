/*
 * Opens the preset database, sees that it has its tables, and turns the names of packs, types,
 * artists and the like into row keys. Construction opens the file and prepares it; when that gives
 * no usable database, the model moves to a temporary file and records why saving is off. The same
 * prepare-then-check pair, PrepareTables and HasTables, serves the first opening, the temporary
 * file and the replacement of a damaged one. Single names are added with an ignoring insert
 * followed by a select for the key, while whole sets go through RunBatches. Types have to be
 * stored before their subtypes, because a subtype row carries its type's key.
 */
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "basictools/stlutils/StringUtils.h"
#include "jucecorvanelib/src/Preset/PresetCategories.h"
#include "jucecorvanelib/src/PresetBrowser/DatabaseRecovery.h"
#include "jucecorvanelib/src/PresetBrowser/PresetDatabaseSchema.h"
#include "jucecorvanelib/src/PresetBrowser/PresetRowReaders.h"
#include "jucecorvanelib/src/PresetBrowser/SqlText.h"

#include <boost/filesystem.hpp>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kPresetBrowserModelCategory = "database";
constexpr int kBusyTimeoutMs = 1000;
// Rows per multi-row insert: keeps each statement well inside the library's parameter limit.
constexpr size_t kRowsPerStatement = 400;

// Row callback for GetStatus, whose SELECT must return exactly value and timestamp in that order.
// A NULL value becomes an empty string and a NULL timestamp becomes 0.
int KeepStatusRow(void* out, int count, char** values, char**)
{
    if (count == 2 && out != nullptr)
    {
        auto* row = static_cast<std::pair<std::string, uint64_t>*>(out);
        row->first = values[0] != nullptr ? values[0] : "";
        row->second = values[1] != nullptr ? std::strtoull(values[1], nullptr, 10) : 0;
    }
    // In SQLite's callback convention zero means carry on with the next row; a non-zero value
    // would abort the query.
    return 0;
}

// Reads the single number of any COUNT query, not just table counts. When no row arrives the
// target keeps its old value, so callers set it to 0 first.
int CountTables(void* out, int count, char** values, char**)
{
    if (count == 1 && out != nullptr && values[0] != nullptr)
        *static_cast<unsigned long*>(out) = std::strtoul(values[0], nullptr, 10);
    return 0;
}

// The last row's first column, as the key readers expect when several rows come back.
int KeepLastKey(void* out, int count, char** values, char**)
{
    // Each row overwrites the one before. With no rows the string stays as the caller made it, and
    // an empty key is what the callers take as "not found".
    if (count >= 1 && out != nullptr)
        *static_cast<std::string*>(out) = values[0] != nullptr ? values[0] : "";
    return 0;
}


// "(?, ?), (?, ?)" for a multi-row insert.
std::string Placeholders(size_t rows, const char* tuple)
{
    std::string text;
    // The extra 2 is for the ", " between tuples: two rows of "(?, ?)" reserve 16 characters and
    // use 14.
    text.reserve(rows * (std::char_traits<char>::length(tuple) + 2));
    for (size_t i = 0; i < rows; ++i)
    {
        if (i != 0)
            text += ", ";
        text += tuple;
    }
    return text;
}

// Runs prefix + tuples in statements of at most kRowsPerStatement rows.
void RunBatches(Database& database, const std::string& prefix, const char* tuple, size_t valuesPerRow,
                const SqlParams& values)
{
    // The values lie row after row, so their number should be a multiple of valuesPerRow. With no
    // rows the loop never runs, which keeps an empty set from producing a statement that ends in
    // "VALUES ".
    const size_t rows = values.size() / valuesPerRow;
    for (size_t first = 0; first < rows; first += kRowsPerStatement)
    {
        const size_t count = std::min(kRowsPerStatement, rows - first);
        // For 1000 rows of two values the statements carry 400, 400 and 200 rows; the second takes
        // values 800 to 1599.
        SqlParams chunk(values.begin() + static_cast<std::ptrdiff_t>(first * valuesPerRow),
                        values.begin() + static_cast<std::ptrdiff_t>((first + count) * valuesPerRow));
        database.execute(prefix + Placeholders(count, tuple), chunk);
    }
}
} // namespace

PresetBrowserModel::PresetBrowserModel(const std::string& databasePath, const std::vector<std::string>& instrumentNames)
    : mDatabasePath(databasePath), mInstrumentNames(instrumentNames)
{
    OpenedDatabase opened = OpenCheckedDatabase(databasePath, kBusyTimeoutMs);
    mDatabase = std::move(opened.database);
    mDamagedDatabaseKeptAs = std::move(opened.keptAs);
    // A folder without a database of its own is still the one whose presets are listed.
    mDatabaseFolder = boost::filesystem::weakly_canonical(boost::filesystem::absolute(databasePath)).parent_path().string();
    mPathPairs.reserve(3);
    {
        std::random_device device("/dev/urandom");
        mRandom.seed(device());
    }

    // The opening step can hand back no database at all, only a reason; the tables are then left
    // to UseTemporaryDatabase.
    if (mDatabase != nullptr)
    {
        PrepareTables();
        // A file that takes no tables (a full disk, a read-only file that holds none) would list
        // nothing.
        if (!HasTables() && mDatabase->IsLoaded())
            opened.savingOffReason = UnusableDatabaseReason(mDatabaseFolder, mDatabase->GetThreadFailures().lastCode);
    }
    // The order of the tests matters: UseTemporaryDatabase may itself create mDatabase, so the
    // null test comes after it. When no temporary file works but a database is still open,
    // construction succeeds with that one; the exception is for having none.
    if (!opened.savingOffReason.empty() && !UseTemporaryDatabase(opened.savingOffReason) && mDatabase == nullptr)
        throw DatabaseError("no preset database can be made: " + opened.savingOffReason, 14);
}

// Brings the open database to the current schema and can be run again on any file. Version 0 is
// what SQLite reports for a new file, so its tables are created straight away. A lower version
// from an older schema is emptied first: its rows are not migrated. A current or higher version is
// left as it is.
void PresetBrowserModel::PrepareTables()
{
    const int version = mDatabase->GetUserVersion();
    if (version < kPresetDatabaseVersion)
    {
        if (version == 0)
            CreateTables();
        else if (mDatabase->EmptyDatabase())
            CreateTables();
    }
    // Catches a file whose version number is current although it holds no tables.
    if (CountTableRows() == 0)
        CreateTables();
    // Comes last because it writes to the Instruments table, which must exist by now.
    RegisterInstruments(mInstrumentNames);
}

unsigned long PresetBrowserModel::CountTableRows()
{
    unsigned long tables = 0;
    mDatabase->execute("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'", &CountTables, &tables);
    return tables;
}

// Both conditions are needed, since a version number can be present in a file without tables, and
// tables can belong to an older schema.
bool PresetBrowserModel::HasTables()
{
    return mDatabase->GetUserVersion() >= kPresetDatabaseVersion && CountTableRows() != 0;
}

// Tries the temporary folders in turn and stays on the first whose file takes the tables. Only
// then is mSavingOffReason set, so a false return leaves the reason unchanged.
bool PresetBrowserModel::UseTemporaryDatabase(const std::string& reason)
{
    for (const std::string& folder : GetTemporaryDatabaseFolders())
    {
        const std::string path = MakeTemporaryDatabasePath(folder);
        // Read before the move, because afterwards the database no longer names the file it came
        // from.
        const std::string previous = mDatabase != nullptr ? mDatabase->GetPath() : std::string();
        try
        {
            if (mDatabase == nullptr)
                mDatabase = std::make_unique<Database>(path, kBusyTimeoutMs);
            else if (!mDatabase->MoveToFile(path))
                return false;   // in use on another thread: asked again later
        }
        catch (const DatabaseError& failure)
        {
            // Whatever was begun at this path is removed before the next folder is tried.
            CLOG_ERROR(kPresetBrowserModelCategory, "No temporary preset database in ", folder, ": ", failure.what());
            RemoveDatabaseFiles(path);
            continue;
        }
        // Deletes only a temporary file this model made earlier, such as the one from the previous
        // folder that took no tables; the user's own database is never equal to that path. It
        // waits until the move is done, when the old file is no longer in use. The empty test
        // covers the first creation, when both strings are empty.
        if (previous == mTemporaryDatabasePath && !previous.empty())
            RemoveDatabaseFiles(previous);
        mTemporaryDatabasePath = path;
        PrepareTables();
        if (HasTables())
        {
            mSavingOffReason = reason;
            CLOG_ERROR(kPresetBrowserModelCategory, "Saving is off (", reason, "): the browser runs on ", path);
            return true;
        }
        CLOG_ERROR(kPresetBrowserModelCategory, "The temporary preset database ", path, " takes no tables");
    }
    return false;
}

// True means a database is in place again, possibly a temporary one. False means that no damage
// was seen, or that neither a replacement nor a temporary file could be had this time.
bool PresetBrowserModel::ReplaceDamagedDatabase()
{
    if (!mDatabase->IsDamageSeen())
        return false;
    // Another instance that met the same damage first put a new file in place: that one is used,
    // not moved aside in turn.
    const bool replacedElsewhere = mDatabase->IsFileReplacedElsewhere();
    std::string kept;
    // The damaged file is moved aside inside the callback, at the point where ReplaceFile hands
    // over its path. `kept` is captured by reference to bring the new name out, and stays empty
    // when another instance has already replaced the file.
    if (!mDatabase->ReplaceFile([&kept, replacedElsewhere](const std::string& path) {
            if (!replacedElsewhere)
                kept = MoveDamagedDatabaseAside(path);
        }))
        return false;
    mDamagedDatabaseKeptAs = kept;
    if (replacedElsewhere)
        return true;
    // An empty name here means the damaged file could not be moved out of the way, so no fresh
    // file can take its place.
    if (kept.empty())
        return UseTemporaryDatabase("the preset database is damaged and cannot be replaced");
    PrepareTables();
    if (!HasTables())
        return UseTemporaryDatabase(UnusableDatabaseReason(mDatabaseFolder, mDatabase->GetThreadFailures().lastCode));
    return true;
}

// Counts what the browser can list: hidden presets are left out, and the inner join also drops
// presets whose pack has no row. Tags are counted by use, so a tag on three presets counts once
// and a tag on none not at all.
RebuiltContents PresetBrowserModel::CountListedContents()
{
    auto count = [this](const char* sql) {
        unsigned long n = 0;
        mDatabase->execute(sql, &CountTables, &n);
        return static_cast<uint64_t>(n);
    };
    RebuiltContents contents;
    contents.factoryPresets = count("SELECT COUNT(*) FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = pi.pack "
                                    "WHERE pi.hide_in_browser = 0 AND p.factory = 1");
    contents.userPresets = count("SELECT COUNT(*) FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = pi.pack "
                                 "WHERE pi.hide_in_browser = 0 AND p.factory = 0");
    contents.tagsWithPresets = count("SELECT COUNT(DISTINCT tag_key) FROM Preset_Tags_V2");
    contents.playlists = count("SELECT COUNT(*) FROM Playlists_V2");
    return contents;
}

PresetBrowserModel::~PresetBrowserModel()
{
    // The database is closed before its files are removed; otherwise they would be deleted while
    // still open.
    mDatabase.reset();
    if (!mTemporaryDatabasePath.empty())
        RemoveDatabaseFiles(mTemporaryDatabasePath);
}

void PresetBrowserModel::CreateTables()
{
    // One transaction covers tables, indexes and version number, so they take effect together or
    // not at all.
    ScopedTransaction transaction(*mDatabase);
    try
    {
        for (const SchemaTable& table : GetSchemaTables())
        {
            CLOG_NOTICE(kPresetBrowserModelCategory, "Creating table ", table.label, " : ");
            const int result = mDatabase->execute(table.statement);
            CLOG_NOTICE(kPresetBrowserModelCategory, result == 0 ? "-> success" : "-> fail");
        }
        for (const std::string& index : GetSchemaIndexes())
            mDatabase->execute(index);
        // Set after the tables and indexes, since PrepareTables reads a version at or above this
        // one as a finished schema.
        mDatabase->SetUserVersion(kPresetDatabaseVersion);
        if (!transaction.Commit())
            CLOG_ERROR(kPresetBrowserModelCategory, "Tables not created correctly :(");
    }
    catch (const std::runtime_error&)
    {
        CLOG_NOTICE(kPresetBrowserModelCategory, "-> fail");
        throw;
    }
}

void PresetBrowserModel::RegisterInstruments(const std::vector<std::string>& instrumentNames)
{
    // Rebuilt from nothing on each call, because PrepareTables runs again whenever the model
    // changes to another file; without this the ids would pile up twice.
    mInstrumentIds.clear();
    if (instrumentNames.empty())
        return;
    CLOG_NOTICE(kPresetBrowserModelCategory, "Adding Instruments : ");
    for (const std::string& name : instrumentNames)
    {
        InstrumentId id = GetInstrumentIdFromName(name);
        if (id == 0)
        {
            // The given name is tried as an instrument name first and then against the names in
            // the instrument table. Id 0 stands for "not found" throughout, so a match at
            // candidate 0 still counts as unknown.
            for (InstrumentId candidate = 0; candidate < kInstrumentCount; ++candidate)
            {
                const InstrumentInfo* info = GetInstrumentInfo(candidate);
                if (info != nullptr && info->name == name)
                {
                    id = candidate;
                    break;
                }
            }
        }
        if (id == 0)
        {
            CLOG_NOTICE(kPresetBrowserModelCategory, "No valid instrument id found for instrument: ", name);
            continue;
        }
        const InstrumentInfo* info = GetInstrumentInfo(id);
        const uint32_t majorVersion = info != nullptr ? info->majorVersion : 0;
        if (name.empty())
            throw CException("ERROR: Instrument name is not defined", __FILE__, __LINE__);
        // An instrument without info also ends here, as its major version was set to 0 above.
        if (majorVersion == 0)
            throw CException("ERROR: Instrument major version will never be 0", __FILE__, __LINE__);
        const std::string displayName = info != nullptr ? info->name : std::string();
        const int64_t category = info != nullptr ? static_cast<int64_t>(info->kind) : 0;
        // Replacing instead of ignoring refreshes the stored name, version and category each time
        // the database is prepared.
        mDatabase->execute("INSERT OR REPLACE INTO Instruments (key_id, name, display_name, version, category_id) VALUES (?, ?, ?, ?, ?)",
                           {static_cast<int64_t>(id), name, displayName, std::to_string(majorVersion), category});
        mInstrumentIds.push_back(std::to_string(id));
    }
    CLOG_NOTICE(kPresetBrowserModelCategory, "-> success");
}

int PresetBrowserModel::SetStatus(const std::string& name, const std::string& value)
{
    return mDatabase->execute("INSERT OR REPLACE INTO Status (name, value, timestamp) VALUES (?, ?, ?)",
                              {name, value, std::to_string(NowSeconds())});
}

// The return value is the result of the query, not whether the name exists: an unknown name gives
// an empty value and timestamp 0.
int PresetBrowserModel::GetStatus(const std::string& name, std::string& value, uint64_t& timestamp)
{
    std::pair<std::string, uint64_t> row{std::string(), 0};
    const int result = mDatabase->execute("SELECT value,timestamp FROM Status WHERE name = ?", {name}, &KeepStatusRow, &row);
    value = row.first;
    timestamp = row.second;
    return result;
}

// Less strict than RegisterInstruments: an id without info is stored with an empty name and
// version 0, and mInstrumentIds is not touched.
void PresetBrowserModel::AddInstrument(InstrumentId id)
{
    if (id == 0)
        return;
    const InstrumentInfo* info = GetInstrumentInfo(id);
    const std::string name = info != nullptr ? info->name : std::string();
    const int64_t version = info != nullptr ? info->majorVersion : 0;
    const int64_t category = info != nullptr ? static_cast<int64_t>(info->kind) : 0;
    mDatabase->execute("INSERT OR REPLACE INTO Instruments (key_id, name, display_name, version, category_id) VALUES (?, ?, ?, ?, ?)",
                       {static_cast<int64_t>(id), name, name, std::to_string(version), category});
}

std::string PresetBrowserModel::SelectKey(const std::string& sql, const SqlParams& params)
{
    std::string key;
    mDatabase->execute(sql, params, &KeepLastKey, &key);
    return key;
}

int PresetBrowserModel::GetOrAddByName(const char* insert, const char* select, const std::string& name)
{
    if (name.empty())
        return 0;
    // The ignoring insert does nothing when the name is already there, so the select finds the key
    // in both cases. This relies on the table keeping names unique. If no key comes back, atoi
    // turns the empty string into 0, the same answer as for an empty name.
    mDatabase->execute(insert, {name});
    return std::atoi(SelectKey(select, {name}).c_str());
}

int PresetBrowserModel::GetOrAddSoundDesigner(const std::string& name)
{
    return GetOrAddByName("INSERT OR IGNORE INTO Sound_Designers (name) VALUES (?)",
                          "SELECT key_id FROM Sound_Designers WHERE name = ?", name);
}

int PresetBrowserModel::GetOrAddArtist(const std::string& name)
{
    return GetOrAddByName("INSERT OR IGNORE INTO Artists (name) VALUES (?)", "SELECT key_id FROM Artists WHERE name = ?", name);
}

int PresetBrowserModel::GetOrAddType(const std::string& name)
{
    return GetOrAddByName("INSERT OR IGNORE INTO Types_V2 (name) VALUES (?)", "SELECT key_id FROM Types_V2 WHERE name = ?", name);
}

// A pack is identified by name and factory flag together, so a factory pack and a user pack of the
// same name have separate rows and keys.
int PresetBrowserModel::GetOrAddPack(const std::string& name, bool factory)
{
    if (name.empty())
        return 0;
    const int64_t flag = factory ? 1 : 0;
    mDatabase->execute("INSERT OR IGNORE INTO Packs (name, factory) VALUES (?, ?)", {name, flag});
    return std::atoi(SelectKey("SELECT key_id FROM Packs WHERE name = ? AND factory = ?", {name, flag}).c_str());
}

int PresetBrowserModel::GetOrAddSubtype(const std::string& subtypeName, const std::string& typeName)
{
    if (typeName.empty())
        return 0;
    const std::string typeKey = GetTypeKey(typeName);
    if (typeKey.empty())
        return 0;   // the type must exist: nothing is written under a missing one
    const int64_t type = std::atoll(typeKey.c_str());
    // An empty subtype name is accepted and gets its own row under the type; GetSubtypeNames
    // leaves such rows out of its list.
    mDatabase->execute("INSERT OR IGNORE INTO Subtypes_V2 (name, type_key) VALUES (?, ?)", {subtypeName, type});
    return std::atoi(SelectKey("SELECT key_id FROM Subtypes_V2 WHERE name = ? AND type_key = ?", {subtypeName, type}).c_str());
}

std::string PresetBrowserModel::GetTypeKey(const std::string& name)
{
    return name.empty() ? std::string() : SelectKey("SELECT key_id FROM Types_V2 WHERE name = ?", {name});
}

std::vector<std::string> PresetBrowserModel::GetSubtypeNames(const std::string& typeName, InstrumentId id)
{
    // The range test comes first so that IsEffectInstrument is asked only about ids inside the
    // table; other ids get the map for false.
    const bool category9 = id < kInstrumentCount && IsEffectInstrument(id);
    std::vector<std::string> names;
    // The join on Preset_Id limits this to subtypes some preset uses. An unknown type has an empty
    // key and matches nothing, which leaves the built-in names.
    mDatabase->execute("SELECT DISTINCT(st.name) FROM Subtypes_V2 st  INNER JOIN Preset_Id pi ON pi.subtype_v2 = st.key_id  INNER JOIN "
                       "Types_V2 t ON t.key_id = st.type_key  WHERE t.key_id = ?  AND st.name != ''",
                       {GetTypeKey(typeName)}, &Database::CollectFirstColumn, &names);
    const AllowedTypeMap& builtIn = GetAllowedTypeMap(category9);
    const auto found = builtIn.find(typeName);
    if (found != builtIn.end())
        for (const std::string& subtype : found->second)
            if (std::find(names.begin(), names.end(), subtype) == names.end())
                names.push_back(subtype);
    // Duplicates were compared with case, the order ignores it: "Pad" from the database and a
    // built-in "pad" both stay, and the stable sort keeps the database's one first.
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return LessIgnoreCase(a, b); });
    return names;
}

std::string PresetBrowserModel::GetCharacteristicTypeKey(const std::string& name)
{
    return SelectKey("SELECT key_id FROM Characteristics_Types WHERE name = ?", {name});
}

std::string PresetBrowserModel::GetPackKey(const std::string& name, bool factory)
{
    if (name.empty())
        return std::string();
    return SelectKey("SELECT key_id FROM Packs WHERE name = ? AND factory = ?", {name, int64_t(factory ? 1 : 0)});
}

// The readers get columns by position, so the column order of each SELECT must stay in step with
// its reader.
PresetCatalogueMaps PresetBrowserModel::LoadCatalogueMaps()
{
    PresetCatalogueMaps maps;
    mDatabase->execute("SELECT name, factory, key_id FROM Packs", &ReadPackKeyRow, &maps.packs);
    mDatabase->execute("SELECT name, key_id FROM Sound_Designers", &ReadNameKeyRow, &maps.soundDesigners);
    mDatabase->execute("SELECT name, key_id FROM Artists", &ReadNameKeyRow, &maps.artists);
    mDatabase->execute("SELECT name, key_id FROM Types_V2", &ReadNameKeyRow, &maps.types);
    mDatabase->execute("SELECT name, key_id FROM Types", &ReadNameKeyRow, &maps.olderTypes);
    mDatabase->execute("SELECT name, type_key, key_id FROM Subtypes_V2", &ReadSubtypeKeyRow, &maps.subtypes);
    maps.characteristics = LoadCharacteristicKeys();
    return maps;
}

// Keyed by characteristic name and then type name, since the same name may occur under several
// types.
std::map<std::pair<std::string, std::string>, int> PresetBrowserModel::LoadCharacteristicKeys()
{
    std::map<std::pair<std::string, std::string>, int> keys;
    mDatabase->execute("SELECT c.name, ct.name, c.key_id FROM Characteristics c INNER JOIN Characteristics_Types ct ON ct.key_id = c.type_key",
                       &ReadCharacteristicKeyRow, &keys);
    return keys;
}

void PresetBrowserModel::AddNames(const char* prefix, const std::set<std::string>& names)
{
    SqlParams values(names.begin(), names.end());
    RunBatches(*mDatabase, prefix, "(?)", 1, values);
}

void PresetBrowserModel::AddSoundDesigners(const std::set<std::string>& names)
{
    AddNames("INSERT OR IGNORE INTO Sound_Designers (name) VALUES ", names);
}

void PresetBrowserModel::AddArtists(std::set<std::string>& names)
{
    // Changes the caller's set: the empty name is taken out so that no artist without a name is
    // stored.
    names.erase(std::string());
    AddNames("INSERT OR IGNORE INTO Artists (name) VALUES ", names);
}

void PresetBrowserModel::AddTypes(const std::set<std::string>& names)
{
    AddNames("INSERT OR IGNORE INTO Types_V2 (name) VALUES ", names);
}

void PresetBrowserModel::AddOlderTypes(const std::set<std::string>& names)
{
    AddNames("INSERT OR IGNORE INTO Types (name) VALUES ", names);
}

void PresetBrowserModel::AddPacks(const std::set<std::pair<std::string, bool>>& packs)
{
    SqlParams values;
    values.reserve(packs.size() * 2);
    std::string tuple;
    for (const auto& [name, factory] : packs)
        tuple = FormatPackValues(name, factory, values);
    RunBatches(*mDatabase, "INSERT OR IGNORE INTO Packs (name,factory) VALUES ", tuple.c_str(), 2, values);
}

void PresetBrowserModel::AddSubtypes(const std::set<std::pair<std::string, std::string>>& subtypes)
{
    SqlParams values;
    values.reserve(subtypes.size() * 2);
    for (const auto& [subtype, type] : subtypes)
    {
        // Looked up in the database for each pair, so the types must have been added before this
        // runs.
        const std::string typeKey = GetTypeKey(type);
        if (typeKey.empty())
            continue;   // a subtype needs its type's row
        values.emplace_back(subtype);
        values.emplace_back(static_cast<int64_t>(std::atoll(typeKey.c_str())));
    }
    RunBatches(*mDatabase, "INSERT OR IGNORE INTO Subtypes_V2 (name,type_key) VALUES ", "(?, ?)", 2, values);
}

template <class Container>
void PresetBrowserModel::AddCharacteristicLists(const std::map<std::string, Container>& characteristics)
{
    SqlParams values;
    for (const auto& [typeName, names] : characteristics)
    {
        if (names.empty())
            continue;
        // The type's key is needed for the rows below, so a missing type is inserted at once and
        // looked up again, while the characteristics themselves are collected and written in
        // batches at the end. A type with no names gets no row.
        std::string typeKey = GetCharacteristicTypeKey(typeName);
        if (typeKey.empty())
        {
            mDatabase->execute("INSERT OR IGNORE INTO Characteristics_Types (name) VALUES (?)", {typeName});
            typeKey = GetCharacteristicTypeKey(typeName);
        }
        if (typeKey.empty())
            continue;
        for (const std::string& name : names)
        {
            values.emplace_back(name);
            values.emplace_back(static_cast<int64_t>(std::atoll(typeKey.c_str())));
        }
    }
    RunBatches(*mDatabase, "INSERT OR IGNORE INTO Characteristics (name, type_key) VALUES ", "(?, ?)", 2, values);
}

void PresetBrowserModel::AddCharacteristics(const std::map<std::string, std::set<std::string>>& characteristics)
{
    AddCharacteristicLists(characteristics);
}

void PresetBrowserModel::AddPresetCharacteristics(const std::map<std::string, std::vector<std::string>>& characteristics)
{
    AddCharacteristicLists(characteristics);
}

int PresetBrowserModel::DeleteUnreferencedRows(const std::string& table, const std::string& referencedColumn,
                                               const std::string& referencingTable, const std::string& extraCondition,
                                               const std::string& column)
{
    // Table and column names cannot be bound as parameters, so they are joined into the text and
    // must be valid SQL as given. For Packs, pack and Preset_Id this gives "DELETE FROM Packs
    // WHERE key_id NOT IN (SELECT DISTINCT pack FROM Preset_Id)".
    std::string sql = "DELETE FROM " + table + " WHERE " + (column.empty() ? std::string("key_id") : column) +
                      " NOT IN (SELECT DISTINCT " + referencedColumn + " FROM " + referencingTable + ")";
    // Narrows the deletion further: "factory = 0" would spare unused factory packs.
    if (!extraCondition.empty())
        sql += " AND " + extraCondition;
    return mDatabase->execute(sql);
}

} // namespace Corvane::JuceCorvaneLib
