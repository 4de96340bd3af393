// Operations on single presets: identities read back from the database, existence and count
// queries, favourites, deletion, the last-opened stamp, new rows, the instrument variation and
// stepping through the result rows. Every value from outside reaches SQL as a bound parameter.

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/Preset/PresetFileUtils.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/Preset/ShippedPresets.h"
#include "jucecorvanelib/src/PresetBrowser/IPresetBrowserView.h"
#include "jucecorvanelib/src/PresetBrowser/PathSafety.h"
#include "jucecorvanelib/src/PresetBrowser/PresetListClauses.h"

#include <boost/filesystem.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>

namespace fs = boost::filesystem;

namespace Corvane::JuceCorvaneLib
{

namespace
{
// The columns of one preset's identity, in the order ReadIdentityRow reads them.
constexpr const char* kIdentitySelect =
    "SELECT pi.key_id, pi.name, pi.instrument_key, pi.instrument_version, sd.name, t.name, p.name, pi.favorite, "
    "p.factory, pi.comment, pi.mode, pi.time_last_save, pi.instrument_variation_key_id, pi.hide_in_browser, st.name, "
    "a.name, pi.instrument_key_part1, pi.instrument_key_part2 FROM Preset_Id pi "
    "LEFT JOIN Packs p ON p.key_id = pi.pack LEFT JOIN Sound_Designers sd ON sd.key_id = pi.sound_designer "
    "LEFT JOIN Types_V2 t ON t.key_id = pi.type_v2 LEFT JOIN Subtypes_V2 st ON st.key_id = pi.subtype_v2 "
    "LEFT JOIN Artists a ON a.key_id = pi.artist";

// Target that ReadIdentityRow fills through its void pointer. The key stays empty until a row is
// read, which is how ReadPresetIdWhere tells a preset that was found from one that was not.
struct IdentityRead
{
    PresetDataId id;
    std::string key;
};

// Row callback for kIdentitySelect. The positions below follow the column order of that text, so
// the two have to change together. Each row writes over the one before, so when several rows
// match, the last one read stays.
int ReadIdentityRow(void* out, int count, char** values, char**)
{
    // A row of another width is ignored without an error. A column added to kIdentitySelect needs
    // this number raised too, or every identity would come back unfilled.
    if (count != 18)
        return 0;
    // The LEFT JOINs give NULL for a preset without designer, type, bank, subtype or artist. NULL
    // becomes empty text here, and std::atoi turns empty text into 0.
    auto text = [&](int i) { return std::string(values[i] != nullptr ? values[i] : ""); };
    auto* read = static_cast<IdentityRead*>(out);
    PresetDataId& id = read->id;
    read->key = text(0);
    id.mName = text(1);
    id.mInstrument = std::atoi(text(2).c_str());
    id.mInstrumentVersion = text(3);
    id.mSoundDesigner = text(4);
    id.mType = text(5);
    id.mBank = text(6);
    id.mIsFavorite = text(7) == "1";
    id.mIsFactory = text(8) == "1";
    id.mComment = text(9);
    id.mMode = std::atoi(text(10).c_str());
    // This is still the row key from instrument_variation_key_id. ReadPresetIdWhere exchanges it
    // for the variation's index afterwards.
    id.mVariationIndex = std::atoi(text(12).c_str());
    id.mPlaylistPreset = std::atoi(text(13).c_str());
    id.mSubtype = text(14);
    id.mArtist = text(15);
    id.mInstrumentPart1 = std::atoi(text(16).c_str());
    id.mInstrumentPart2 = std::atoi(text(17).c_str());
    return 0;
}

// Row callback for queries that want one value. Each row replaces the text, NULL empties it, and a
// query without rows leaves it untouched, so callers pass in an empty string and read empty as
// "not found".
int KeepLastFirstColumn(void* out, int count, char** values, char**)
{
    if (count >= 1)
        *static_cast<std::string*>(out) = values[0] != nullptr ? values[0] : "";
    return 0;
}

// Groups by the second column: a row ("Warm", "Timbre") adds "Warm" to the list under "Timbre". A
// row with NULL in either place is left out.
int ReadCharacteristicRow(void* out, int count, char** values, char**)
{
    if (count >= 2 && values[0] != nullptr && values[1] != nullptr)
        (*static_cast<std::map<std::string, std::vector<std::string>>*>(out))[values[1]].push_back(values[0]);
    return 0;
}

// A NULL value is kept as empty text, a NULL name is skipped. emplace does not replace, so of two
// rows with one name the first stays.
int ReadMetadataRow(void* out, int count, char** values, char**)
{
    if (count == 2 && values[0] != nullptr)
        static_cast<std::map<std::string, std::string>*>(out)->emplace(values[0], values[1] != nullptr ? values[1] : "");
    return 0;
}

// Whole seconds, the same unit as the std::time_t of a file's write time, so that
// AddPresetToDatabase can use either for the save time.
uint64_t Now()
{
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}
} // namespace

// Builds an identity in steps: the main row, then the variation index, then the characteristics
// and metadata by the row key found. The condition is SQL text joined into the statement, so it
// must come from built-in text with a placeholder for each value in params.
PresetDataId PresetBrowserController::ReadPresetIdWhere(const std::string& condition, const SqlParams& params)
{
    Database& database = mModel.GetDatabase();
    IdentityRead read;
    database.execute(std::string(kIdentitySelect) + (condition.empty() ? "" : " WHERE " + condition), params,
                     &ReadIdentityRow, &read);
    std::string variation;
    // Exchanges the variation's row key for its index. A key without a row in Variations leaves
    // the text empty, which gives index 0.
    database.execute("SELECT variation_idx FROM Variations WHERE key_id = ?", {int64_t(read.id.mVariationIndex)},
                     &KeepLastFirstColumn, &variation);
    read.id.mVariationIndex = std::atoi(variation.c_str());
    // Without a key no preset matched, and there is nothing whose links could be read.
    if (!read.key.empty())
    {
        const SqlParams key{int64_t(std::atoll(read.key.c_str()))};
        database.execute("SELECT c.name, ct.name FROM Characteristics c INNER JOIN Characteristics_Types ct ON "
                         "ct.key_id = c.type_key  WHERE c.key_id IN (SELECT Characteristic_key FROM "
                         "Preset_Characteristics WHERE preset_key IN (?) )",
                         key, &ReadCharacteristicRow, &read.id.mCharacteristics);
        // ReadMetadataRow does not replace existing names, so the map has to be empty for the
        // stored values to win.
        read.id.mMetadata.clear();
        database.execute("SELECT name,value FROM Preset_Metadata WHERE preset_key = ?", key, &ReadMetadataRow,
                         &read.id.mMetadata);
    }
    return read.id;
}

PresetDataId PresetBrowserController::ReadPresetIdByKey(int32_t key)
{
    return ReadPresetIdWhere("pi.key_id=?", {int64_t(key)});
}

PresetDataId PresetBrowserController::ReadPresetIdByPath(const std::string& path)
{
    // Rows hold paths in canonical form, so the path is converted the same way before comparing;
    // the raw text could miss its row.
    return ReadPresetIdWhere("pi.file_path=?", {GetPresetRowPath(path)});
}

std::string PresetBrowserController::GetPresetPath(const PresetDataId& id, bool checkFactory)
{
    return mModel.GetPresetFilePath(id, checkFactory);
}

// Matches name, instrument and bank among the presets shown in the browser; rows kept hidden for
// playlists do not count. checkFactory also tells a factory bank from a user bank of the same
// name.
bool PresetBrowserController::PresetExists(const PresetDataId& id, bool checkFactory)
{
    std::string sql = "SELECT count(*) FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = pi.pack WHERE pi.name = ?  "
                      "AND pi.instrument_key = ?  AND pi.hide_in_browser = 0  AND p.name = ?";
    SqlParams params{id.mName, int64_t(ToInstrumentId(id.mInstrument)), id.mBank};
    if (checkFactory)
    {
        sql += " AND p.factory = ?";
        // Placeholders are filled by position, so this value has to come last, like the condition
        // just appended.
        params.emplace_back(int64_t(id.mIsFactory ? 1 : 0));
    }
    std::string count;
    mModel.GetDatabase().execute(sql, params, &KeepLastFirstColumn, &count);
    return !count.empty() && count != "0";
}

// Wider than PresetExists: it looks across instruments, banks and hidden rows. The answer rests on
// the file path, so an empty path reads as no preset.
bool PresetBrowserController::PresetNameExists(const std::string& name)
{
    std::string path;
    mModel.GetDatabase().execute("SELECT file_path FROM Preset_Id WHERE name=?", {name}, &KeepLastFirstColumn, &path);
    return !path.empty();
}

// Factory and user banks count alike, since the query leaves the factory column out.
bool PresetBrowserController::BankNameExists(const std::string& name)
{
    std::string found;
    mModel.GetDatabase().execute("SELECT name FROM Packs WHERE name=?", {name}, &KeepLastFirstColumn, &found);
    return !found.empty();
}

// The stored path passes through FindShippedPresetFile, so callers get the file it resolves to
// rather than the raw column. A key without a row passes an empty path on.
std::string PresetBrowserController::GetPresetPathByKey(const std::string& key)
{
    std::string path;
    mModel.GetDatabase().execute("SELECT file_path FROM Preset_Id WHERE key_id = ?", {int64_t(std::atoll(key.c_str()))},
                                 &KeepLastFirstColumn, &path);
    return FindShippedPresetFile(path);
}

// Counts each row, including those hidden from the browser; CountInstrumentPresets applies the
// instrument condition instead.
uint64_t PresetBrowserController::CountAllPresets()
{
    std::string count;
    mModel.GetDatabase().execute("SELECT COUNT(key_id) FROM Preset_Id", &KeepLastFirstColumn, &count);
    return std::strtoull(count.c_str(), nullptr, 10);
}

uint64_t PresetBrowserController::CountInstrumentPresets()
{
    // The helper returns two texts with different places: the prefix stands before SELECT, the
    // condition after WHERE.
    const auto [prefix, condition] = GetInstrumentCondition(mModel.GetInstrumentIds(), true);
    std::string count;
    mModel.GetDatabase().execute(prefix + "SELECT COUNT(pi.key_id) FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = pi.pack WHERE " +
                                     condition,
                                 &KeepLastFirstColumn, &count);
    return std::strtoull(count.c_str(), nullptr, 10);
}

std::string PresetBrowserController::GetBrowserDefaultPresetPath() const
{
    const std::string folder = mPresetManager != nullptr ? mPresetManager->GetPresetFolder() : GetPresetsFolderPath();
    // The variation names the bank folder only when one is selected, its name is known and the
    // instrument is of the right kind. Otherwise the path ends in Factory/Factory/ and the default
    // preset's name.
    const std::string bank = mFilters.mState.hasVariation && !mVariationName.empty() && mCategory9Instrument ? mVariationName : "Factory";
    return FindShippedPresetFile(
        (fs::path(folder) / GetInstrumentName(kOwnInstrumentId, true) / "Factory" / bank / GetDefaultPresetName()).string());
}

// A side file that cannot be written is logged and reported as false, so SetFavorite has one
// result to check for both ways of storing.
bool PresetBrowserController::StorePresetFavorite(const std::string& path, PresetData& preset)
{
    // A factory file stays as shipped: its flag goes to the side file next to the factory edits,
    // which every later read of the preset merges back (also when the database is rebuilt).
    if (!preset.mId.mIsFactory)
        return WritePresetFile(path, preset);
    try
    {
        return WriteFavoriteSideCar(path, preset.mId);
    }
    catch (const std::exception& exception)
    {
        CLOG_ERROR("preset", "[PresetBrowserController::SetFavorite] ", exception.what());
        return false;
    }
}

// The file comes first, then the database row, the row in memory, the view and the device. A
// preset that cannot be read or written returns false before the database and the list change, so
// they do not show a mark that was not stored.
bool PresetBrowserController::SetFavorite(const std::string& key, bool liked, bool notify, int32_t rowIndex,
                                          bool updateDatabase)
{
    // Callers pass the result of a lookup by path, which is empty when the preset has no row.
    if (key.empty())
        return false;
    const std::string path = GetPresetPathByKey(key);
    PresetData preset;
    // The whole preset is loaded, not only its identity, because a user preset is written back in
    // full with the changed flag.
    if (path.empty() || !ReadPresetFile(path, preset, 0))
    {
        CLOG_ERROR("preset", "[PresetBrowserController::SetFavorite] Cannot read preset ", path);
        return false;
    }
    preset.mId.mIsFavorite = liked;
    if (mPresetManager != nullptr)
        mPresetManager->SendUsageEvent("Preset", liked ? "Liked" : "Unliked", GetPresetInfoJson(preset.mId, false));
    if (!StorePresetFavorite(path, preset))
    {
        CLOG_ERROR("preset", "[PresetBrowserController::SetFavorite] Cannot write preset ", path);
        return false;
    }
    const int64_t keyNumber = std::atoll(key.c_str());
    if (updateDatabase)
        mModel.GetDatabase().execute("UPDATE Preset_Id SET favorite = ? WHERE key_id = ?", {int64_t(liked ? 1 : 0), keyNumber});
    auto& rows = mFilters.mPresetList;
    // Finds the displayed row. An index inside the list is taken as given, without comparing its
    // key; one outside, such as the -1 from SetCurrentPresetFavorite, leads to a search by key.
    // The value stays -1 when the preset is not in the current list.
    int32_t marked = -1;
    if (rowIndex >= 0 && static_cast<size_t>(rowIndex) < rows.size())
        marked = rowIndex;
    else
        for (size_t i = 0; i < rows.size() && marked < 0; ++i)
            if (rows[i].keyId == keyNumber)
                marked = static_cast<int32_t>(i);
    if (marked >= 0)
        rows[static_cast<size_t>(marked)].id.mIsFavorite = liked;
    if (!updateDatabase)
        mFilters.ForgetListQuery();   // the row now says more than the database
    if (IBrowserResultList* list = mBrowserView != nullptr ? mBrowserView->GetResultList() : nullptr)
        list->RepaintFavoriteMark(marked);
    // notify means that the marked preset is the one loaded, so the loaded copy, the toolbar and
    // the device have to follow.
    if (notify && mPresetManager != nullptr)
    {
        mPresetManager->SetCurrentPresetFavoriteFlag(liked);
        if (mToolbar != nullptr)
            mToolbar->SetLikeState(liked);
        ShowCurrentPresetOnDevice(false);
    }
    Announce(preset.mId.mName + " : " + (liked ? "Liked" : "Unliked"));
    // A refill is needed only when the favourite flag decides the order or the content of the
    // list; otherwise the row changed above is enough. With updateDatabase false the refill would
    // read the old flag back.
    if (updateDatabase && (mFilters.mState.likedFirst || mFilters.mState.libraryFilter == Library::Liked))
        RefillInBackground([this] { filterPresetList(true, true); });
    return true;
}

void PresetBrowserController::SetCurrentPresetFavorite(bool liked)
{
    if (mPresetManager == nullptr)
        return;
    const PresetData& current = mPresetManager->GetCurrentPreset();
    PresetDataId id = current.mId;
    // For a multi container in mode 0 the mark goes to its first child instead of the container
    // itself.
    if (IsMultiContainer(id.mInstrument) && id.mMode == 0 && !current.mChildren.empty())
        id = current.mChildren.front();
    // The factory flag takes part in the lookup, so that a user preset with the same name and bank
    // is not marked in place of a factory one. Without a path nothing happens.
    const std::string path = GetPresetPath(id, true);
    if (!path.empty())
        SetFavorite(mModel.GetPresetKeyByPath(path), liked, true, -1, true);
}

bool PresetBrowserController::ToggleCurrentPresetFavorite()
{
    // Has to run before mCurrentPath is read, as a selection still pending could change which
    // preset is current.
    CommitPendingSelection();
    if (mModel.mCurrentPath.empty())
        return false;
    const PresetDataId id = ReadPresetIdByPath(mModel.mCurrentPath);
    const std::string key = mModel.GetPresetKeyByPath(mModel.mCurrentPath);
    bool notify = false;
    if (mPresetManager != nullptr)
    {
        const PresetDataId& loaded = mPresetManager->GetCurrentPreset().mId;
        // The browser's current row and the loaded preset can differ. Only when name, bank,
        // factory flag and instrument agree may the toolbar and device take the new flag;
        // otherwise they would show the mark of another preset.
        notify = loaded.mName == id.mName && loaded.mBank == id.mBank && loaded.mIsFactory == id.mIsFactory &&
                 loaded.mInstrument == id.mInstrument;
    }
    const bool liked = !id.mIsFavorite;
    SetFavorite(key, liked, notify, mModel.mCurrentIndex, true);
    return liked;
}

// The first result says whether the preset is gone without a problem, the second whether a file
// was removed. They are separate because a failure can come after the file went.
std::pair<bool, bool> PresetBrowserController::DeletePreset(const std::string& key, const std::string& filePath, std::string* outProblem)
{
    std::string problem;
    bool removed = false;
    try
    {
        // The model opens a transaction of its own only when this controller has none open;
        // otherwise the deletion joins the open one.
        problem = mModel.DeletePreset(key, filePath, !mTransactionOpen, &removed);
        if (!problem.empty())
            CLOG_ERROR("preset", "[DeletePreset] the preset ", key, " stays listed: ", problem);
    }
    catch (const std::exception& exception)
    {
        CLOG_ERROR("preset", "PresetBrowserOperations.cpp:", __LINE__, " [", "DeletePreset", "] ",
                   "Failed to remove preset ", key, " with error : ", exception.what());
        // The exception becomes a message, so a caller deleting several presets can go on with the
        // next one.
        problem = UserMessageOf(exception);
    }
    if (outProblem != nullptr)
        *outProblem = problem;
    return {problem.empty(), removed};
}

std::vector<std::string> PresetBrowserController::GetSelectedPresetPaths() const
{
    std::vector<std::string> paths;
    // Selected rows are indexes into a list that may have been refilled with fewer rows since, so
    // those outside it are dropped.
    for (const int32_t index : mModel.mSelectedRows)
        if (index >= 0 && static_cast<size_t>(index) < mFilters.mPresetList.size())
            paths.push_back(mFilters.mPresetList[static_cast<size_t>(index)].filePath);
    return paths;
}

// Deletes each selected preset on its own, so one that fails does not stop the others. Returns
// empty text when none stayed, else their number and the reasons joined by "; ".
std::string PresetBrowserController::DeleteSelectedPresets()
{
    std::string left;
    size_t kept = 0;
    // The paths are copied before the first deletion, because row indexes lose their meaning once
    // the list is refilled.
    const std::vector<std::string> paths = GetSelectedPresetPaths();
    for (const std::string& path : paths)
    {
        std::string problem;
        if (DeletePreset(mModel.GetPresetKeyByPath(path), path, &problem).first)
            continue;
        ++kept;
        left += (left.empty() ? "" : "; ") + problem;
    }
    // With three paths, two kept gives true and three kept gives false. An empty selection counts
    // as true and needs its own test, since 0 < 0 is false.
    const bool deleted = paths.empty() || kept < paths.size();
    // The row that was current (one higher when it was the last) is loaded from the new list;
    // when none went, the current preset stays as it is, edits and all.
    RefillInBackground([this, current = mModel.mCurrentIndex, deleted]() mutable {
        filterPresetList(true, true);
        if (!deleted)
            return;
        const auto count = static_cast<int32_t>(mFilters.mPresetList.size());
        // The count is that of the refilled list. With five rows and the last one (4) deleted, the
        // count is 4, so the index moves to 3. When the only row went, 0 becomes -1 and nothing is
        // loaded.
        if (current == count)
            --current;
        if (current >= 0 && current < count)
        {
            mModel.mSelectedRows = {current};
            LoadPresetAtIndex(current);
        }
    });
    if (kept == 0)
        return {};
    return std::to_string(kept) + (kept == 1 ? " preset stays listed, as its file stays: " : " presets stay listed, as their files stay: ") +
           left;
}

// Uses the error_code forms, so a file-system failure is logged and does not throw. fs::remove is
// not recursive: a folder that still holds something stays and is logged.
void PresetBrowserController::RemovePathIfExists(const std::string& path)
{
    boost::system::error_code error;
    if (!fs::exists(path, error))
        return;
    fs::remove(path, error);
    if (error)
        CLOG_ERROR("preset", "Failed to remove:`\"", path, "\"` with error:`", error.message(), "`");
}

void PresetBrowserController::UpdateLastOpenTime(const std::string& path)
{
    std::string key;
    Database& database = mModel.GetDatabase();
    database.execute("SELECT key_id FROM Preset_Id WHERE file_path=?", {GetPresetRowPath(path)}, &KeepLastFirstColumn,
                     &key);
    // No row leaves the text empty and the number 0, so a file the database does not list is
    // passed over.
    const int64_t number = std::atoll(key.c_str());
    if (number > 0)
        database.execute("UPDATE Preset_Id SET time_last_open=? WHERE key_id = ?", {std::to_string(Now()), number});
}

// Writes the preset row and its characteristic links, and returns the row key. With
// ownTransaction, and none open on the controller, both are committed together; otherwise
// committing is left to whoever holds the transaction.
int PresetBrowserController::AddPresetToDatabase(const PresetDataId& id, const std::string& path, uint64_t time,
                                                 bool ownTransaction)
{
    Database& database = mModel.GetDatabase();
    // The optional lets the transaction start only when wanted and still live until the end of the
    // method.
    std::optional<ScopedTransaction> transaction;
    if (ownTransaction && !mTransactionOpen)
        transaction.emplace(database);
    // Zero asks for the file's own write time. When that cannot be read, the current time stands
    // in.
    if (time == 0)
    {
        boost::system::error_code error;
        const std::time_t stamp = fs::last_write_time(path, error);
        time = error ? Now() : static_cast<uint64_t>(stamp);
    }
    // The row comes before the links, as they refer to the key it returns.
    const int key = mModel.AddOrUpdatePreset(id, path, time);
    mModel.LinkPresetToCharacteristics(id.mCharacteristics, std::to_string(key), mModel.LoadCharacteristicKeys());
    if (transaction)
        transaction->Commit();
    return key;
}

// Turns a variation name into the key the filter state works with. An empty or unknown name
// switches the variation filter off.
void PresetBrowserController::SelectVariation(const std::string& name)
{
    // Compared before the name is overwritten; afterwards the two would always be equal.
    const bool changed = name != mVariationName;
    mVariationName = name;
    if (name.empty())
    {
        mFilters.mState.variationKey = 0;
        mFilters.mState.hasVariation = false;
    }
    else
    {
        std::string key;
        // The instrument is part of the condition because a variation name need not be unique
        // across instruments.
        mModel.GetDatabase().execute("SELECT key_id FROM Variations WHERE name = ? AND instrument_id = ?",
                                     {name, int64_t(mInstrumentId)}, &KeepLastFirstColumn, &key);
        if (!key.empty())
        {
            mFilters.mState.variationKey = std::atoi(key.c_str());
            mFilters.mState.hasVariation = true;
        }
        else
        {
            CLOG_ERROR("preset", "PresetBrowserOperations.cpp:", __LINE__, " [", "SelectVariation", "] ",
                       "Could not find variation ", name, " in database !");
            mFilters.mState.variationKey = 0;
            mFilters.mState.hasVariation = false;
        }
    }
    // The filter state above is refreshed on each call, but the costlier refill runs only for a
    // new name.
    if (changed)
    {
        UpdateSmartFilledControllers(true);
        filterPresetList(true, true);
    }
}

// Makes the row current and the only selected one. The index is not checked, so callers must pass
// one inside the list.
void PresetBrowserController::LoadRow(int32_t index)
{
    const PresetRow& row = mFilters.mPresetList[static_cast<size_t>(index)];
    SetCurrentRow(row.id, row.filePath, index);
    mModel.mSelectedRows = {index};
}

// Walks from the given row by step until a row has a file, and loads it. With paths "", "", "a",
// start 0 and step 1, row 2 is loaded. When the walk leaves the list, the current row stays. The
// step must not be 0, or a row without a file would be tested forever.
void PresetBrowserController::LoadFirstRowWithFile(int32_t from, int32_t step)
{
    const auto& rows = mFilters.mPresetList;
    const auto n = static_cast<int32_t>(rows.size());
    for (int32_t i = from; i >= 0 && i < n; i += step)
        if (!rows[static_cast<size_t>(i)].filePath.empty())
        {
            LoadRow(i);
            return;
        }
}

// Used when there is a current preset but the list does not hold it, for example after a filter
// change: stepping either way starts at the top. Returns -1 for an empty list.
int32_t PresetBrowserController::LoadFirstRowWithoutCurrent()
{
    const auto& rows = mFilters.mPresetList;
    if (rows.empty())
        return -1;
    if (!rows[0].filePath.empty())
        LoadRow(0);
    return 0;
}

// Returns true when playlist mode took the step, also when the cursor was already at an end; the
// callers then leave the result list alone.
bool PresetBrowserController::StepPlaylistRow(int32_t direction)
{
    if (!IsPlaylistMode() || ReservedQuery9())
        return false;
    IPlaylistController& playlists = *mPlaylistController;
    const std::vector<PlaylistEntry>& entries = playlists.GetEntries();
    const auto count = static_cast<int32_t>(entries.size());
    // The range goes one beyond each end, so a cursor at -1 steps forward to entry 0, and one at
    // count steps back to the last entry.
    int32_t index = std::clamp(playlists.GetCursorIndex(), -1, count);
    // Also covers an empty playlist: with count 0 the index is -1 or 0, and either direction stops
    // here.
    if (direction > 0 ? index >= count - 1 : index <= 0)
        return true;
    // Song headers passed on the way keep the cursor, so that only headers left ends on the last.
    for (index += direction; index >= 0 && index < count; index += direction)
    {
        playlists.SetCursorIndex(index);
        // Headers are passed without loading anything. From entry 0 of preset, header, header,
        // preset, a step forward moves the cursor over 1 and 2 and selects 3.
        if (!entries[static_cast<size_t>(index)].isSongHeader)
        {
            playlists.SelectCurrentEntry();
            break;
        }
    }
    return true;
}

// Returns the row current after the step, or -1 when a playlist took the step, the list is empty,
// or the end is reached without wrap.
int32_t PresetBrowserController::SelectNextRow(bool wrap)
{
    if (StepPlaylistRow(1))
        return -1;
    const auto n = static_cast<int32_t>(mFilters.mPresetList.size());
    // An empty name means that no preset is current yet, so stepping starts from the top of the
    // list.
    if (mModel.mCurrentPreset.mName.empty())
    {
        LoadFirstRowWithFile(0, 1);
        return 0;
    }
    const int32_t current = FindCurrentRow();
    if (current < 0)
        return LoadFirstRowWithoutCurrent();
    int32_t target = current + 1;
    // With five rows and row 4 current, the target is 5: wrap turns it into 0, and without wrap
    // the step ends with -1.
    if (target >= n && wrap)
        target = 0;
    if (target >= n)
        return -1;
    // Rows without a file are skipped towards the end, with no second wrap. If none is left, the
    // current index returned is the one from before.
    LoadFirstRowWithFile(target, 1);
    return mModel.mCurrentIndex;
}

int32_t PresetBrowserController::SelectPreviousRow(bool wrap)
{
    if (StepPlaylistRow(-1))
        return -1;
    const auto n = static_cast<int32_t>(mFilters.mPresetList.size());
    if (mModel.mCurrentPreset.mName.empty())
    {
        LoadFirstRowWithoutCurrent();
        return 0;
    }
    const int32_t current = FindCurrentRow();
    if (current < 0)
        return LoadFirstRowWithoutCurrent();
    // At the top without wrap the current preset stays loaded and only the row selection is
    // cleared.
    if (current == 0 && !wrap)
    {
        mModel.mSelectedRows.clear();
        return mModel.mCurrentIndex;
    }
    // From row 0 of five, wrap goes to row 4; the walk continues upwards over rows without a file.
    LoadFirstRowWithFile(current == 0 ? n - 1 : current - 1, -1);
    return mModel.mCurrentIndex;
}

// Empties the search text and the filter selections, then brings the panels and the row selection
// in line. With alsoBanks false the sound banks stay selected and the list is not refilled here.
void PresetBrowserController::ClearFilters(bool alsoBanks)
{
    mFilters.mState.searchText.clear();
    mFilters.mPacks.ClearSelection(false);
    mFilters.mTypes.ClearSelection(false);
    mFilters.mSubtypes.ClearSelection(false);
    mFilters.mCharacteristics.ClearSelection(false);
    mFilters.mVariations.SetSelection({}, false);
    mFilters.mArtists.SetSelection({}, false);
    mFilters.mDesigners.SetSelection({}, false);
    if (alsoBanks)
        mFilters.mSoundBanks.ClearSelection(false);
    if (mBrowserView != nullptr)
        mBrowserView->ResetFilterPanels();
    // Comes after all the selections are cleared, so that the refill no longer uses any of them.
    if (alsoBanks)
        filterPresetList(true, true);
    IBrowserResultList* list = mBrowserView != nullptr ? mBrowserView->GetResultList() : nullptr;
    if (list == nullptr)
        return;
    // Selects the current row again, or nothing when there is none.
    list->SelectRows(mModel.mCurrentIndex >= 0 ? std::vector<int32_t>{mModel.mCurrentIndex} : std::vector<int32_t>{},
                     ShouldNotifySelection());
    if (list->HasMultipleSelection())
        list->RefreshMultipleSelection();
}

} // namespace Corvane::JuceCorvaneLib
