/*
 * Reads the store's catalogue for one instrument from the database and hands it to the pack lists,
 * the genre filters and the store panel. UpdatePackLists is the centre: it rebuilds the name-keyed
 * mShortInfos, has each pack's state worked out, then runs the list queries and, once the store is
 * initialised and no population is pending, ends with the selected pack's preset rows. Lookups by
 * name or product id answer from that map and give an empty result or -1 while mUpdating is set.
 * Store timers carry a running flag beside the scheduler.
 */
#include "jucecorvanelib/src/SoundStore/SoundStoreController.h"

#include "basictools/Log.h"
#include "basictools/Resources.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"

#include <boost/filesystem.hpp>

#include <cstdlib>

namespace fs = boost::filesystem;

namespace Corvane::JuceCorvaneLib
{

namespace
{
std::string Text(char* value)
{
    return value != nullptr ? std::string(value) : std::string();
}

// NULL and text without a leading number both give 0.
int32_t Number(char* value)
{
    return value != nullptr ? static_cast<int32_t>(std::strtol(value, nullptr, 10)) : 0;
}

std::string DefaultTemporaryBase()
{
    const std::string resources = Resources::GetInstance()->GetResourcesFolder();
    return (fs::path(resources).parent_path() / "tmp").string();
}

// The indexes follow the column order of the SELECT in UpdatePackLists, so the two change
// together. emplace keeps the first row when a name occurs twice, and is_new counts as set for the
// text 1 alone.
int ReadPackShortInfoRow(void* map, int columns, char** values, char**)
{
    if (columns < 6)
        return 0;
    PackShortInfo info;
    info.name = Text(values[0]);
    info.presetCount = Number(values[1]);
    info.iconsFolder = Text(values[2]);
    info.productId = Number(values[3]);
    info.baseline = Text(values[4]);
    info.isNew = Text(values[5]) == "1";
    static_cast<std::unordered_map<std::string, PackShortInfo>*>(map)->emplace(info.name, info);
    return 0;
}

// Fills in counts for packs already in the map, so it must run after ReadPackShortInfoRow. The
// query is not limited to one instrument; names missing from the map are skipped.
int ReadPackPresetCountRow(void* map, int columns, char** values, char**)
{
    if (columns < 2)
        return 0;
    auto& infos = *static_cast<std::unordered_map<std::string, PackShortInfo>*>(map);
    const auto found = infos.find(Text(values[1]));
    if (found != infos.end())
        found->second.installedPresetCount = Number(values[0]);
    return 0;
}

// A row reader gets a single untyped pointer, so the output and the controller needed for
// instrument names travel together.
struct PresetRowsRead
{
    std::vector<StoreResultListRow> rows;
    const PresetBrowserController* controller = nullptr;
};

int ReadPackPresetRow(void* out, int columns, char** values, char**)
{
    if (columns < 7)
        return 0;
    auto& read = *static_cast<PresetRowsRead*>(out);
    StoreResultListRow row;
    row.presetKey = Number(values[0]);
    row.name = Text(values[1]);
    row.type = Text(values[2]);
    row.pack = Text(values[3]);
    row.filePath = Text(values[4]);
    row.soundDesigner = Text(values[5]);
    row.instrument = read.controller->GetBrowserInstrumentName(static_cast<InstrumentId>(Number(values[6])));
    read.rows.push_back(std::move(row));
    return 0;
}

// The LEFT JOINs keep a preset whose pack, designer or type is missing; that column then reads as
// empty text. UpdatePackPresetsList appends to this statement and sorts by its aliases, and
// ReadPackPresetRow relies on its column order.
constexpr const char* kPackPresetSelect =
    "SELECT DISTINCT pi.key_id, pi.name, t.name, p.name, pi.file_path, sd.name, pi.instrument_key FROM Preset_Id pi "
    "LEFT JOIN Packs p ON p.key_id = pi.pack LEFT JOIN Sound_Designers sd ON sd.key_id = pi.sound_designer "
    "LEFT JOIN Types_V2 t ON t.key_id = pi.type_v2 LEFT JOIN Instruments i ON i.key_id = pi.instrument_key ";
} // namespace

int ReadCountRow(void* count, int columns, char** values, char**)
{
    if (columns >= 1 && values[0] != nullptr)
        *static_cast<uint64_t*>(count) = std::strtoull(values[0], nullptr, 10);
    return 0;
}

SoundStoreController* SoundStoreController::Of(IPresetManager* manager)
{
    return manager != nullptr && manager->HasPresetBrowserController()
               ? dynamic_cast<SoundStoreController*>(&manager->GetPresetBrowserController())
               : nullptr;
}

SoundStoreController::SoundStoreController(const std::string& databasePath, IPresetManager* presetManager,
                                           const std::vector<std::string>& instrumentNames,
                                           const std::string& temporaryBase)
    : PresetBrowserController(databasePath, presetManager, instrumentNames),
      mTemporaryDirectory(MakeUniqueTemporaryPath(temporaryBase.empty() ? DefaultTemporaryBase() : temporaryBase))
{
    // Both pack lists share one description, limited to this instrument's rows; they differ by the
    // conditions UpdatePackLists gives them.
    SmartFilledInfo packs("Purchasable_Packs", "", "Banks", "p");
    packs.extraColumn = "instrument_id";
    packs.extraValue = std::to_string(mInstrumentId);
    for (PurchasablePacksController* list : {&mAllPacks, &mLibraryPacks})
        list->SetDescriptionInfo(packs, this);
    mGenres.SetDescriptionInfo(SmartFilledInfo("Genres", "sg.genre_id", "Genres", "g"), this);
    mSubgenres.SetDescriptionInfo(SmartFilledInfo("SubGenres", "ppg.subgenre_id", "Sub-Genres", "sg"), this);
}

// Population is stopped while the members still exist. Timers still marked as running are then
// cancelled with interval 0, so that they do not fire into a destroyed object. The base class is
// named because virtual dispatch in a destructor reaches no further derived override.
SoundStoreController::~SoundStoreController()
{
    StopPopulation();
    for (const auto& [id, running] : mRunningTimers)
        if (running)
            PresetBrowserController::ScheduleTimer(id, 0);
}

bool SoundStoreController::IsPopulationPending() const
{
    return IsPopulating();
}

// An elapsed interval does not reset the flag by itself; StopStoreTimer does, passing 0 as the
// interval that stops the timer.
void SoundStoreController::StartStoreTimer(int timerId, int intervalMs)
{
    mRunningTimers[timerId] = true;
    ScheduleTimer(timerId, intervalMs);
}

void SoundStoreController::StopStoreTimer(int timerId)
{
    mRunningTimers[timerId] = false;
    ScheduleTimer(timerId, 0);
}

bool SoundStoreController::IsStoreTimerRunning(int timerId) const
{
    const auto found = mRunningTimers.find(timerId);
    return found != mRunningTimers.end() && found->second;
}

void SoundStoreController::UpdatePackLists(bool force)
{
    Database& database = GetDatabase();
    const int64_t instrument = mInstrumentId;
    // GetPackName, GetPackProductId and GetPresetPackShortInfo refuse to answer while this is set,
    // since the map is half filled.
    mUpdating = true;
    mShortInfos.clear();
    uint64_t count = 0;
    database.execute("SELECT COUNT(*) FROM `Purchasable_Packs` WHERE instrument_id = ?", {instrument}, &ReadCountRow, &count);
    mShortInfos.reserve(count);
    database.execute("SELECT name, preset_count, icons_folder, product_id, baseline, is_new FROM `Purchasable_Packs` "
                     "WHERE instrument_id = ?",
                     {instrument}, &ReadPackShortInfoRow, &mShortInfos);
    database.execute("SELECT COUNT(preset.key_id), pack.name FROM Preset_Id preset INNER JOIN Packs pack ON pack.key_id = "
                     "preset.pack INNER JOIN Purchasable_Packs pp ON pp.name = pack.name WHERE pack.factory = 1 "
                     "GROUP BY preset.pack",
                     &ReadPackPresetCountRow, &mShortInfos);
    mUpdating = false;
    // The ids are collected first so that the map is not being iterated while UpdatePackState
    // runs. This has to wait until mUpdating is false: GetPackName would otherwise give nothing,
    // and packs would be checked under an empty name.
    std::vector<int32_t> ids;
    for (const auto& [name, info] : mShortInfos)
        ids.push_back(info.productId);
    for (int32_t id : ids)
        UpdatePackState(id);
    for (auto& [name, info] : mShortInfos)
    {
        const auto state = mPackStates.find(info.productId);
        if (state != mPackStates.end())
            info.state = state->second;
    }

    bool showing = false;
    if (mStorePanel != nullptr)
    {
        mStorePanel->EmitStoreInitializing(IsPopulationPending() ? 1 : 0);
        showing = mStorePanel->IsShowingOnScreen();
    }
    const bool searching = !mSearchText.empty();
    const bool genreSelected = !mGenres.mSelection.empty() || !mSubgenres.mSelection.empty();
    mAllPacks.mOrderPrefix = mLibraryPacks.mOrderPrefix = searching ? " search_found ASC" : "";
    SqlText searchCondition;
    SqlText searchColumn;
    if (searching)
    {
        std::string pattern = "%";
        for (char c : mSearchText)
            pattern += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        pattern += "%";
        searchCondition = " WHERE search_found ";
        // The first field that matches gives the rank, so a pack found by name (1) sorts before
        // one found by description (4). Without a match the CASE is NULL, which WHERE search_found
        // drops. The pattern is bound five times, once for each LIKE.
        searchColumn.sql = ", CASE WHEN LOWER(pp.name) LIKE ? THEN 1 WHEN LOWER(pp.baseline) LIKE ? THEN 2 WHEN "
                           "LOWER(pp.sound_designer) LIKE ? THEN 3 WHEN LOWER(pp.description) LIKE ? THEN 4 WHEN "
                           "LOWER(pp.parents) LIKE ? THEN 5 END search_found ";
        searchColumn.params.assign(5, pattern);
    }
    SqlText genreCondition;
    SqlText unusedJoins;
    mGenres.BuildSelectionCondition(" OR ", genreCondition, unusedJoins);
    // A copy, because searchCondition is used again below without the genres: the library and both
    // genre filters follow the search text alone, so picking a genre does not narrow them.
    SqlText catalogueCondition = searchCondition;
    AppendSqlCondition(catalogueCondition, genreCondition);
    mAllPacks.RunItemsQuery(mAllPacks.BuildItemsQuery({}, catalogueCondition, "pp", searchColumn, {}), false);
    mAllPacks.RefreshViews();

    if (!mStoreInitialised)
    {
        if (mStorePanel != nullptr)
            mStorePanel->UpdateNewPackBadges();
        return;
    }
    if (IsPopulationPending())
    {
        if (mStorePanel != nullptr)
        {
            mStorePanel->EmitShowCollection(0);
            mStorePanel->EmitCollectionTitle("LATEST BANKS");
        }
        return;
    }
    // These queries are skipped while the panel is off screen, unless forced; the preset rows at
    // the end are refreshed either way.
    if (showing || force)
    {
        mLibraryPacks.RunItemsQuery(mLibraryPacks.BuildItemsQuery({}, searchCondition, "pp", searchColumn, {}), false);
        mLibraryPacks.RefreshViews();
        mGenres.RunItemsQuery(mGenres.BuildItemsQuery({}, searchCondition, "g", searchColumn, {}), false);
        mGenres.RefreshViews();
        mSubgenres.RunItemsQuery(mSubgenres.BuildItemsQuery({}, searchCondition, "sg", searchColumn, {}), false);
        mSubgenres.RefreshViews();
        if (mStorePanel != nullptr)
        {
            // A search without hits hides the collection and reports no results instead. A
            // selected genre with no packs keeps the collection visible as long as nothing is
            // being searched.
            mStorePanel->EmitShowCollection(!mAllPacks.mItems.empty() || (!searching && genreSelected) ? 1 : 0);
            mStorePanel->EmitCollectionTitle(searching ? "SEARCH RESULTS" : "LATEST BANKS");
            mStorePanel->SetNoResults(mAllPacks.mItems.empty() && searching, mSearchText);
        }
    }
    UpdatePackPresetsList();
}

void SoundStoreController::UpdatePackState(int32_t productId)
{
    // The pack page's pack takes its state from its phase; other packs are Installed or Owned by
    // what IsPackInstalled says. Id 0 does not take the phase path.
    if (productId == mCurrentPack.productId && productId != 0)
    {
        UpdateCurrentPackState();
        return;
    }
    const std::string name = GetPackName(productId).value_or("");
    SetPackState(productId, IsPackInstalled(name) ? Installed : Owned);
}

void SoundStoreController::UpdatePackPresetsList()
{
    if (IsPopulationPending())
        return;
    // Without a selected pack the table is emptied and no query runs.
    if (mCurrentPackList->mSelection.empty())
    {
        if (mStorePanel != nullptr)
            mStorePanel->SetPresetRows({});
        return;
    }
    SqlText condition;
    SqlText joins;
    mCurrentPackList->BuildSelectionCondition(" OR ", condition, joins);
    SqlText where;
    AppendSqlCondition(where, condition);
    AppendSqlCondition(where, GetHiddenPresetCondition(false));
    // A column name cannot be bound as a parameter, so the index picks from a fixed list, and one
    // outside 0 to 3 falls back to the preset name. Column 3 descending gives ORDER BY t.name
    // DESC, pi.name ASC, where the second key settles ties.
    static const char* const kOrderColumns[] = {"pi.name", "sd.name", "i.name", "t.name"};
    const int column = mSortColumn >= 0 && mSortColumn < 4 ? mSortColumn : 0;
    const std::string order =
        std::string(" ORDER BY ") + kOrderColumns[column] + (mSortAscending ? " ASC" : " DESC") + ", pi.name ASC";
    SqlText statement = SqlText(kPackPresetSelect) + joins + where + SqlText(order);
    PresetRowsRead read;
    read.controller = this;
    Execute(GetDatabase(), statement, &ReadPackPresetRow, &read);
    if (mStorePanel != nullptr)
        mStorePanel->SetPresetRows(std::move(read.rows));
}

void SoundStoreController::ShowPackInStore(const std::string& packName)
{
    if (mStorePanel == nullptr)
        return;
    // Refreshed first so that the search below sees current items. The library is tried second, as
    // a genre filter may have left the pack out of the first list. If neither has it, the store
    // opens without a new selection.
    UpdatePackLists(false);
    mStorePanel->EmitOpenStore();
    for (PurchasablePacksController* list : {&mAllPacks, &mLibraryPacks})
        if (std::find(list->mItems.begin(), list->mItems.end(), packName) != list->mItems.end())
        {
            list->SetSelection({packName}, true);
            return;
        }
}

// Applies to the rows of every instrument, as the statement has no WHERE. The cached isNew in
// mShortInfos is refreshed by the next UpdatePackLists, not here.
void SoundStoreController::SetPacksNewFlag(int32_t value)
{
    GetDatabase().execute("UPDATE `Purchasable_Packs` SET is_new=?", {int64_t(value)});
    if (mStorePanel != nullptr)
        mStorePanel->UpdateNewPackBadges();
}

PackShortInfo SoundStoreController::GetPresetPackShortInfo(const std::string& packName)
{
    if (mUpdating)
    {
        CLOG("database", 3, "GetPresetPackShortInfo during update for pack ", packName);
        return {};
    }
    const auto found = mShortInfos.find(packName);
    if (found == mShortInfos.end())
    {
        CLOG("database", 3, "No short info found for the preset pack ", packName);
        return {};
    }
    return found->second;
}

std::optional<std::string> SoundStoreController::GetPackName(int32_t productId)
{
    if (mUpdating)
    {
        CLOG("database", 3, "GetPackName called during update for productid ", productId);
        return std::nullopt;
    }
    for (const auto& [name, info] : mShortInfos)
        if (info.productId == productId)
            return name;
    CLOG("soundstore", 4, "[GetPackName] Cannot find pack ", productId);
    return std::nullopt;
}

int32_t SoundStoreController::GetPackProductId(const std::string& packName)
{
    if (mUpdating)
    {
        CLOG("database", 3, "GetPackProductId during update for pack ", packName);
        return -1;
    }
    const auto found = mShortInfos.find(packName);
    if (found == mShortInfos.end())
    {
        CLOG("soundstore", 4, "[GetPackProductId] Cannot find pack ", packName);
        return -1;
    }
    return found->second.productId;
}

std::optional<std::string> SoundStoreController::GetGenreOfSubgenre(const std::string& subgenre)
{
    std::string genre;
    GetDatabase().execute("SELECT Genres.name FROM Genres JOIN Subgenres ON Genres.key_id=Subgenres.genre_id WHERE "
                          "Subgenres.name=?",
                          {subgenre}, &Database::KeepSingleColumn, &genre);
    // No matching row leaves the text empty, so empty means not found.
    if (genre.empty())
        return std::nullopt;
    return genre;
}

std::vector<std::string> SoundStoreController::GetSubgenresOfGenre(const std::string& genre)
{
    std::vector<std::string> names;
    GetDatabase().execute("SELECT Subgenres.name FROM Subgenres JOIN Genres ON Genres.key_id=Subgenres.genre_id WHERE "
                          "Genres.name=?",
                          {genre}, &Database::CollectFirstColumn, &names);
    return names;
}

// The path is compared as exact text, so it is first brought into canonical form. weakly_canonical
// also accepts a path whose tail does not exist; on an error the path is used as given.
std::string SoundStoreController::GetPresetComment(const std::string& path)
{
    std::string canonical = path;
    boost::system::error_code error;
    const fs::path resolved = fs::weakly_canonical(path, error);
    if (!error)
        canonical = resolved.string();
    std::string comment;
    GetDatabase().execute("SELECT comment FROM `Preset_Id` WHERE file_path=?", {canonical}, &Database::KeepSingleColumn,
                          &comment);
    return comment;
}

void SoundStoreController::ReportStoreEvent(const std::string& event, const nlohmann::json& content)
{
    if (mPresetManager != nullptr)
        mPresetManager->SendUsageEvent("Store", event, content);
}

// Views that do not implement IPackTiles are left out. The pointers are borrowed from the list's
// views, so they must not be kept beyond the views' life.
std::vector<IPackTiles*> SoundStoreController::TilesOf(PurchasablePacksController& list) const
{
    std::vector<IPackTiles*> tiles;
    for (IFilterPanel* view : list.mViews)
        if (auto* tile = dynamic_cast<IPackTiles*>(view))
            tiles.push_back(tile);
    return tiles;
}

} // namespace Corvane::JuceCorvaneLib
