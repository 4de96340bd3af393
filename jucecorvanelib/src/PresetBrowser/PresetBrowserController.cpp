#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include "basictools/BackgroundWork.h"
#include "basictools/Log.h"
#include "basictools/Resources.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/Preset/PresetFileUtils.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/PresetBrowser/DatabaseRecovery.h"
#include "jucecorvanelib/src/PresetBrowser/FolderChanges.h"
#include "jucecorvanelib/src/PresetBrowser/IPresetBrowserView.h"
#include "jucecorvanelib/src/PresetBrowser/PopulationMark.h"
#include "jucecorvanelib/src/UserPresets/PlaylistController.h"
#include "jucecorvanelib/src/UserPresets/TagsController.h"

#include <boost/filesystem.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <utility>

namespace fs = boost::filesystem;

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kStatusUpdate = "DBUpdate";
constexpr const char* kStatusCounter = "UpdateCounter";
// The process holding "DBUpdate" while it is "1" (PopulationMark.h).
constexpr const char* kStatusUpdateHolder = "DBUpdateHolder";
// Its stamp: when the last population took the mark (and so began to read the folders).
constexpr const char* kStatusUpdateBegan = "DBUpdateBegan";
constexpr int kTimerId = 0;
constexpr int kTickMs = 5000;
constexpr int kFirstTickMs = 1000;
constexpr int kWaitTickMs = 500;
// Another instance's population is trusted this long before this one takes over.
constexpr uint64_t kRunningPopulationSeconds = 121;
// A population that ended this recently is not repeated, unless a folder changed since it began.
constexpr uint64_t kRecentPopulationSeconds = 10;

std::atomic<bool> gAnnouncementsEnabled{false};

constexpr int kSqliteReadOnly = 8;

uint64_t SecondsNow()
{
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

// How far the stamp lies from now, either way: a clock set back makes an old stamp lie ahead.
uint64_t SecondsFrom(uint64_t stamp)
{
    const uint64_t now = SecondsNow();
    return now > stamp ? now - stamp : stamp - now;
}


template <class Future>
bool IsReady(Future& future, std::chrono::milliseconds wait)
{
    return future.valid() && future.wait_until(std::chrono::steady_clock::now() + wait) == std::future_status::ready;
}
} // namespace

int ReadStatusRow(void* out, int count, char** values, char**)
{
    if (count != 2 || out == nullptr)
        return 0;
    auto* row = static_cast<std::pair<std::string, uint64_t>*>(out);
    row->first = values[0] != nullptr ? values[0] : "";
    // std::stoull throws std::invalid_argument for a stamp that is no number.
    row->second = values[1] != nullptr ? std::stoull(values[1], nullptr, 10) : 0;
    return 0;
}

void PresetBrowserController::SetAnnouncementsEnabled(bool enabled)
{
    gAnnouncementsEnabled = enabled;
}

bool PresetBrowserController::AreAnnouncementsEnabled()
{
    return gAnnouncementsEnabled.load();
}

namespace
{
std::function<void(const std::string&)>& AnnouncementPoster()
{
    static std::function<void(const std::string&)> poster;
    return poster;
}
} // namespace

void PresetBrowserController::SetAnnouncementPoster(std::function<void(const std::string&)> poster)
{
    AnnouncementPoster() = std::move(poster);
}

void PresetBrowserController::ShowLoadResult(int32_t code)
{
    if (mToolbar != nullptr)
        mToolbar->ShowLoadResult(code);
}

void PresetBrowserController::Announce(const std::string& text)
{
    if (!AreAnnouncementsEnabled())
        return;
    if (AnnouncementPoster())
        AnnouncementPoster()(text);
    else
        CLOG("gui", 1, "[accessibility] ", text);
}

PresetBrowserController::PresetBrowserController(const std::string& databasePath, IPresetManager* presetManager,
                                                 const std::vector<std::string>& instrumentNames)
    : mPresetManager(presetManager), mModel(databasePath, instrumentNames), mDatabaseFilePath(databasePath)
{
    const InstrumentInfo* info = GetInstrumentInfo(kOwnInstrumentId);
    mCategory9Instrument = info != nullptr && info->kind == 9;
    mFilters.mState.instrumentKeys = mModel.GetInstrumentIds();
    mFilters.mState.instrumentId = mInstrumentId;
    mFilters.mState.category9 = mCategory9Instrument;
    mTagsController = std::make_unique<TagsController>(*this);
    mPlaylistController = std::make_unique<PlaylistController>(presetManager, this, true);
    mRebuildToTell = mModel.GetDamagedDatabaseKeptAs();
}

PresetBrowserController::~PresetBrowserController()
{
    StopPopulation();
}

void PresetBrowserController::StopPopulation()
{
    StopTimer();
    if (!mPopulationTask.valid())
        return;
    mStopRequest.exchange(true);
    // The module's end has begun (a host exiting with the instance alive): the population may be
    // parked for good, and waiting for it, even through the future's release, would never end.
    if (ModuleEnding())
    {
        static_cast<void>(new std::future<void>(std::move(mPopulationTask)));
        return;
    }
    try
    {
        mPopulationTask.get();
    }
    catch (...)
    {
        // The task logged its own failure; nothing is left to report while shutting down.
    }
}

void PresetBrowserController::StartTimer(int intervalMs)
{
    mTimerInterval = intervalMs;
    if (mTimerScheduler)
        mTimerScheduler(kTimerId, intervalMs);
}

void PresetBrowserController::StopTimer()
{
    mTimerInterval = 0;
    if (mTimerScheduler)
        mTimerScheduler(kTimerId, 0);
}

int PresetBrowserController::SetStatus(const std::string& name, const std::string& value)
{
    return mModel.GetDatabase().execute("INSERT OR REPLACE INTO Status (name, value, timestamp) VALUES (?, ?, ?)",
                                        {name, value, std::to_string(SecondsNow())});
}

int PresetBrowserController::ReadStatus(const std::string& name, std::string& value, uint64_t& timestamp)
{
    std::pair<std::string, uint64_t> row{"", 0};
    const int result =
        mModel.GetDatabase().execute("SELECT value,timestamp FROM Status WHERE name = ?", {name}, &ReadStatusRow, &row);
    value = row.first;
    timestamp = row.second;
    return result;
}

void PresetBrowserController::IncrementUpdateCounter()
{
    std::string value;
    uint64_t stamp = 0;
    if (ReadStatus(kStatusCounter, value, stamp) == 0)
    {
        std::string next = "0";
        if (!value.empty())
        {
            errno = 0;
            char* end = nullptr;
            const unsigned long long number = std::strtoull(value.c_str(), &end, 10);
            if (end != value.c_str() && errno != ERANGE && number != ~0ULL && value[0] != '-')
                next = std::to_string(number + 1);
        }
        SetStatus(kStatusCounter, next);
    }
    mModel.GetDatabase().Checkpoint(0);
}

void PresetBrowserController::Initialize(bool populate, bool runAsync, bool migrateFavorites)
{
    mDatabaseBusy.exchange(runAsync);
    mRunAsync = runAsync;
    if (migrateFavorites)
        MigrateFavorites();
    if (populate)
        StartPopulation(runAsync, migrateFavorites);
    mFilters.ConfigureControllers();
    BuildBrowseTree();
}

void PresetBrowserController::StartPopulation(bool runAsync, bool migrateFavorites, bool waitForLock)
{
    // A retry after the lock repeats only the decision: the start's own work was done, and the
    // population owed may not be left out for one that ended meanwhile (its own, cut short).
    const bool retry = mPopulationLocked.exchange(false);
    const bool mayLeaveOut = runAsync && !migrateFavorites && !retry;
    MarkDecision decision = MarkDecision::Wait;
    Database& database = mModel.GetDatabase();
    if (!waitForLock && !database.HasThreadConnection())
    {
        // On a connection of its own, which answers at once while another holds the lock.
        try
        {
            database.OpenThreadConnection(false);
            decision = TakePopulationMark(mayLeaveOut);
        }
        catch (const DatabaseError& error)
        {
            CLOG_ERROR("database", "The update mark cannot be asked now: ", error.what());
            decision = MarkDecision::Locked;
        }
        catch (...)
        {
            database.CloseThreadConnection();
            throw;
        }
        database.CloseThreadConnection();
    }
    else
    {
        decision = TakePopulationMark(mayLeaveOut);
    }
    mPopulating = true;
    if (decision == MarkDecision::Populate && !runAsync)
    {
        RunPopulation();
        mPlaylistController->ReloadPlaylists();
        // Its mark taken over meanwhile, or its writes refused by a lock: the timer follows.
        if (mPopulating.load() || mPopulationLocked.load())
            StartTimer(kWaitTickMs);
    }
    else if (decision == MarkDecision::Populate)
    {
        // Replacing a valid future waits for the earlier run to end.
        mPopulationTask = std::async(std::launch::async, [this] { RunPopulationTask(); });
        StartTimer(kFirstTickMs);
    }
    else
    {
        // What killed writers left goes at every start, also one that leaves the scan to another,
        // and so do the rows of another data folder (a copy or a move of this one started at once):
        // the list then names this folder's files.
        if (!retry)
        {
            mModel.RemoveAbandonedWork();
            try
            {
                mModel.TakeRowsIntoDataFolder();
            }
            catch (const std::exception& exception)
            {
                CLOG_ERROR("database", "The rows of another data folder stay until the next scan: ", exception.what());
            }
        }
        if (decision == MarkDecision::Locked)
        {
            // The rows stay as the last population left them; every tick asks again, and the
            // population runs once the lock is gone.
            if (!retry)
                CLOG_WARNING("database", "The preset list is brought up to date once the database can be written: ",
                             DescribeDatabaseFailure(database.GetThreadFailures().lastCode));
            mPopulationLocked = true;
        }
        if (decision != MarkDecision::Wait)
            mDatabaseBusy.exchange(false);
        StartTimer(kWaitTickMs);
    }
}

void PresetBrowserController::RecoverDamagedDatabase()
{
    // Between populations and refills only: their threads hold connections to the file.
    if (mPopulationTask.valid() || IsRefillPending() || !mModel.ReplaceDamagedDatabase())
        return;
    if (!mModel.GetDamagedDatabaseKeptAs().empty())
        mRebuildToTell = mModel.GetDamagedDatabaseKeptAs();
    mUnlistedSaves.clear();   // their files are indexed with all the others
    mDatabaseBusy.exchange(mRunAsync);
    StartPopulation(mRunAsync, false);
    if (!mPopulationTask.valid())
        RefreshAfterWrite(false);
}

bool PresetBrowserController::MayTakeUpdateMark(const std::string& holder, uint64_t stamp) const
{
    if (IsPopulationMarkAbandoned(holder))
        return true;
    // The population that took this one's mark over is trusted as long as a start trusts one,
    // counted on this instance's own clock from the take-over: by its stamp alone, a holder whose
    // clock differs from this one's would be taken back at once, and the two would stop each other
    // in turn.
    if (!mTakenOverBy.empty() && holder == mTakenOverBy)
        return std::chrono::steady_clock::now() - mTakenOverAt >= std::chrono::seconds(kRunningPopulationSeconds);
    return SecondsFrom(stamp) >= kRunningPopulationSeconds;
}

PresetBrowserController::MarkDecision PresetBrowserController::TakePopulationMark(bool mayLeaveOut)
{
    Database& database = mModel.GetDatabase();
    database.Checkpoint(1);
    const uint64_t lockedBefore = database.GetThreadFailures().locked;
    // Read and taken under the write lock: of two instances starting together one takes the mark
    // and the other finds it taken. Only the start that populates writes it, so waiting starts
    // do not keep a dead holder's mark fresh.
    ScopedTransaction transaction(database, true);
    // Another connection holding the write lock lets the mark be read, not written.
    const bool locked = !transaction.IsStarted() && database.GetThreadFailures().locked != lockedBefore;
    std::string value;
    std::string holder;
    uint64_t stamp = 0;
    uint64_t holderStamp = 0;
    if (ReadStatus(kStatusUpdate, value, stamp) != 0 || ReadStatus(kStatusUpdateHolder, holder, holderStamp) != 0)
    {
        transaction.Commit();
        return MarkDecision::Wait;
    }
    const uint64_t age = SecondsFrom(stamp);
    bool run = false;
    if (value.empty())
        run = true;
    else if (value == "0")
        run = !(stamp != 0 && mayLeaveOut && age < kRecentPopulationSeconds) || HaveFoldersChangedSincePopulation(stamp);
    else
        run = MayTakeUpdateMark(holder, stamp);
    const MarkDecision notTaken = value == "0" ? MarkDecision::Recent : MarkDecision::Wait;
    if (!run)
    {
        transaction.Commit();
        return notTaken;
    }
    if (locked)
        return MarkDecision::Locked;
    // A failed write or commit leaves the mark to its holder (the guard rolls back).
    const std::string ownHolder = MakePopulationMarkHolder();
    if (SetStatus(kStatusUpdate, "1") != 0 || SetStatus(kStatusUpdateHolder, ownHolder) != 0 ||
        SetStatus(kStatusUpdateBegan, "1") != 0 || (transaction.IsStarted() && !transaction.Commit()))
        return database.GetThreadFailures().locked != lockedBefore ? MarkDecision::Locked : notTaken;
    mMarkHolder = ownHolder;
    NotePopulationMarkTaken(ownHolder);
    database.Checkpoint(1);
    return MarkDecision::Populate;
}

bool PresetBrowserController::ReleasePopulationMark()
{
    Database& database = mModel.GetDatabase();
    bool own = false;
    {
        ScopedTransaction transaction(database, true);
        std::string value;
        std::string holder;
        uint64_t stamp = 0;
        uint64_t holderStamp = 0;
        // A mark another population took over (this one held it as long as a start trusts it) is
        // that one's to end: a third start would otherwise scan beside it.
        if (ReadStatus(kStatusUpdate, value, stamp) == 0 && ReadStatus(kStatusUpdateHolder, holder, holderStamp) == 0)
            own = value != "1" || holder == mMarkHolder;
        if (!own && !holder.empty())
        {
            mTakenOverBy = holder;
            mTakenOverAt = std::chrono::steady_clock::now();
        }
        if (own)
        {
            SetStatus(kStatusUpdate, "0");
            database.execute("DELETE FROM Status WHERE name = ?", {std::string(kStatusUpdateHolder)});
            SetStatus(kStatusCounter, "0");
            transaction.Commit();
        }
    }
    database.Checkpoint(0);
    if (!mMarkHolder.empty())
        NotePopulationMarkReleased(std::exchange(mMarkHolder, {}));
    return own;
}

bool PresetBrowserController::HaveFoldersChangedSincePopulation(uint64_t endStamp)
{
    // A database of an earlier version knows only when its population ended.
    std::string value;
    uint64_t began = 0;
    if (ReadStatus(kStatusUpdateBegan, value, began) != 0 || value.empty())
        began = endStamp;
    const fs::path root(mModel.GetDatabaseFolder());
    if (root.empty())
        return false;
    // What the population reads of the user's: this instrument's presets, banks and playlists, the
    // tags and the likes of factory presets.
    return HasFolderChangedSince({(root / kOwnInstrumentFolder).string(), (root / "Shared").string(), (root / "FactoryEdit").string()},
                                 began);
}

void PresetBrowserController::RunPopulationTask()
{
    // The module's end waits for this work, which gives way to it at each of its steps.
    const BackgroundWorkScope work;
    if (!work.Entered())
        ParkForModuleEnd();
    RunPopulation();
    mDatabaseBusy.exchange(false);
}

void PresetBrowserController::RunPopulation()
{
    Database& database = mModel.GetDatabase();
    bool ownConnection = false;
    if (!database.HasThreadConnection())
    {
        try
        {
            database.OpenThreadConnection();
            ownConnection = true;
        }
        catch (const DatabaseError& error)
        {
            // On the shared connection then, unguarded: its end still leaves another's mark alone.
            CLOG_ERROR("database", "The preset scan runs without a connection of its own: ", error.what());
            database.CloseThreadConnection();
        }
    }
    // Once another population took the mark over (this one held it as long as a start trusts
    // it), no write of this one lands: the two never write at once.
    if (!mMarkHolder.empty() && database.HasThreadConnection())
        database.GuardThreadCommits("SELECT 1 FROM Status WHERE name = ? AND value = ?",
                                    {std::string(kStatusUpdateHolder), mMarkHolder});
    const uint64_t lockedBefore = database.GetThreadFailures().locked;
    auto end = [&] {
        database.EndThreadCommitGuard();
        if (ownConnection)
            database.CloseThreadConnection();
    };
    try
    {
        populateDatabase();
    }
    catch (...)
    {
        end();
        throw;
    }
    // Rows the lock kept out are written by the population asked again once it is gone.
    if (database.GetThreadFailures().locked != lockedBefore)
    {
        CLOG_WARNING("database", "The preset list is brought up to date once the database can be written: ",
                     DescribeDatabaseFailure(database.GetThreadFailures().lastCode));
        mPopulationLocked = true;
    }
    end();
}

void PresetBrowserController::CompletePopulation()
{
    mPopulationTask.get();
    if (mPresetManager != nullptr)
        mPresetManager->OnPresetDatabaseChanged();
    // Cleared last: a completion cut short by an exception leaves the refresh to the next tick.
    mPlaylistController->ReloadPlaylists();
    RebuildFavoritesBrowseNode();
    mDatabaseChanged.exchange(false);
}

void PresetBrowserController::timerCallback(int timerId)
{
    if (timerId != kTimerId)
        return;
    StartTimer(kTickMs);
    try
    {
        if (mModel.GetDatabase().IsDamageSeen())
            RecoverDamagedDatabase();
        RetryUnlistedSaves();
        if (IsReady(mPopulationTask, std::chrono::milliseconds(1)))
        {
            CompletePopulation();
            PrepareResultListOnce();
            return;
        }
        if (mDatabaseChanged.load())
        {
            // Cleared first: a change meanwhile is read with the rows, a later one on the next tick.
            mDatabaseChanged.exchange(false);
            RefillInBackground([this] {
                UpdateSmartFilledControllers(false);
                filterPresetList(true, true);
            });
            return;
        }
        if (mPopulationTask.valid())
            return;
        if (mPopulationLocked.load())
        {
            mDatabaseBusy.exchange(mRunAsync);
            StartPopulation(mRunAsync, false, false);
            return;
        }

        bool changed = false;
        std::string counter;
        uint64_t stamp = 0;
        if (ReadStatus(kStatusCounter, counter, stamp) == 0)
            changed = counter != mLastUpdateCounter;
        bool finished = false;
        if (mPopulating.load())
        {
            std::string value;
            if (ReadStatus(kStatusUpdate, value, stamp) == 0)
                finished = value == "0";
            // The instance whose scan this start waited for was killed, or has held the mark as long
            // as a start trusts it: this one scans instead, as a start would.
            std::string holder;
            uint64_t holderStamp = 0;
            if (!finished && ReadStatus(kStatusUpdateHolder, holder, holderStamp) == 0 && MayTakeUpdateMark(holder, stamp))
            {
                mDatabaseBusy.exchange(mRunAsync);
                StartPopulation(mRunAsync, false, false);
                return;
            }
        }
        if (!changed && !finished)
            return;
        mLastUpdateCounter = counter;
        if (finished)
        {
            mPopulating = false;
            mDatabaseBusy.exchange(false);
            if (mPresetManager != nullptr)
                mPresetManager->OnPresetDatabaseChanged();
            PrepareResultListOnce();
        }
        else
        {
            UpdateSmartFilledControllers(false);
        }
    }
    catch (const std::exception& exception)
    {
        CLOG_ERROR("database", "Exception caught in PresetBrowserController::timerCallback: ", exception.what());
    }
    catch (...)
    {
        CLOG_ERROR("database", "Unknown Exception caught in PresetBrowserController::timerCallback");
    }
}

void PresetBrowserController::SetBrowserVisible(bool visible)
{
    mBrowserVisible = visible;
    if (visible)
    {
        EnsureBrowserReady();
        return;
    }
    // A hidden view's panels may go at any time: nothing keeps pointers to them.
    mBrowserView = nullptr;
    mActiveFilters.DetachPanel();
    for (SmartFilledController* controller : std::initializer_list<SmartFilledController*>{
             &mFilters.mPacks, &mFilters.mSoundBanks, &mFilters.mTypes, &mFilters.mSubtypes, &mFilters.mCharacteristics,
             &mFilters.mVariations, &mFilters.mArtists, &mFilters.mDesigners})
        controller->ClearViews();
}

void PresetBrowserController::PrepareResultListOnce()
{
    // Without an editor nobody shows the browser: once the database is complete, the result list
    // is filled all the same (read off this thread where it can), so that program changes find
    // the rows they select; one that comes before them waits for them.
    if (mBrowserPrepared || mPopulationTask.valid())
        return;
    EnsureBrowserReady(false);
    RefillInBackground([this] { UpdateSmartFilledControllers(true); });
}

void PresetBrowserController::EnsureBrowserReady(bool refill)
{
    if (mBrowserPrepared)
        return;
    mBrowserPrepared = true;
    if (IsReady(mPopulationTask, std::chrono::milliseconds(0)))
        CompletePopulation();
    else if (refill)
        UpdateSmartFilledControllers(true);
}

void PresetBrowserController::SetSearchText(const std::string& text)
{
    mFilters.mState.searchText = text;
    if (!text.empty() && mPresetManager != nullptr)
        mPresetManager->SendUsageEvent("Filter", "Search", nlohmann::json(text));
}

void PresetBrowserController::MigrateFavorites()
{
    const fs::path base = fs::path(mDatabaseFilePath).parent_path();
    const fs::path marker = base / "FactoryEdit" / kOwnInstrumentFolder / "info.txt";
    boost::system::error_code error;
    if (GetInstrumentName(kMultiInstrumentId, true) == kOwnInstrumentFolder)
    {
        const std::string programData = Resources::GetInstance()->GetProgramDataFolder();
        for (InstrumentId id = 0; id < kInstrumentCount; ++id)
        {
            const std::string name = GetInstrumentName(id, true);
            if (!fs::exists(base / name, error))
                continue;
            const fs::path installed = fs::path(programData) / "Corvane" / name;
            const fs::path ownMarker = base / "FactoryEdit" / name / "info.txt";
            if (!fs::exists(marker, error) || (!fs::exists(ownMarker, error) && fs::exists(installed, error)))
                MigrateFavoritesToPresetFiles(id);
        }
    }
    if (!fs::exists(marker, error))
    {
        MigrateFavoritesToPresetFiles(GetInstrumentIdFromName(kOwnInstrumentFolder));
        fs::create_directories(marker.parent_path(), error);
        std::ofstream(marker.string()).close();
    }
}

void PresetBrowserController::MigrateFavoritesToPresetFiles(InstrumentId instrumentId)
{
    std::vector<std::string> keys;
    mModel.GetDatabase().execute("SELECT key_id FROM Preset_Id WHERE favorite = 1 and instrument_key = ?",
                                 {int64_t(instrumentId)}, &Database::CollectFirstColumn, &keys);
    for (const std::string& key : keys)
    {
        const std::string path = GetPresetPathByKey(key);
        PresetData preset;
        if (path.empty() || !ReadPresetId(path, preset.mId, eReadId_CheckFileSystem | eReadId_MigrateCategories))
            continue;
        preset.mId.mIsFavorite = true;
        try
        {
            WriteFavoriteSideCar(path, preset.mId);
        }
        catch (const std::exception& exception)
        {
            CLOG_ERROR("preset", "[MigrateFavoritesToPresetFiles] ", path, " : ", exception.what());
        }
    }
}

void PresetBrowserController::RefreshIfShowingAll(float)
{
    if (mFilters.mState.libraryFilter == Library::All)
        UpdateSmartFilledControllers(true);
}

bool PresetBrowserController::IsPresetFileAvailable(const std::string& path) const
{
    for (const std::string& missing : mFilters.mNotAllowedPaths)
        if (missing == path)
            return false;
    return true;
}

void PresetBrowserController::RunPresetQuery(float)
{
    filterPresetList(true, true);
}

void PresetBrowserController::RunPresetQueryAgain()
{
    filterPresetList(true, true);
}

bool PresetBrowserController::HasSingleSelection() const
{
    // The view's own selection: rows picked with the mouse never pass through the controller.
    if (mBrowserView == nullptr)
        return true;
    const IBrowserResultList* list = mBrowserView->GetResultList();
    return list == nullptr || !list->HasMultipleSelection();
}

bool PresetBrowserController::CanDeleteCurrentPreset() const
{
    if (mPresetManager == nullptr)
        return false;
    if (mPresetManager->IsSoundDesignMode())
        return true;
    const PresetDataId& current = mPresetManager->GetCurrentPreset().mId;
    if (current.mIsFactory)
        return current.mPlaylistPreset != 0;
    return true;
}

const std::vector<std::string>& PresetBrowserController::GetExtraNames1()
{
    static const std::vector<std::string> names;
    return names;
}

const std::vector<std::string>& PresetBrowserController::GetExtraNames2()
{
    static const std::vector<std::string> names;
    return names;
}

// ---- save checks and shortcuts ----

PresetDataId PresetBrowserController::PrepareSave(PresetSaveRequest& request)
{
    if (mPresetManager == nullptr)
    {
        request.saveAsRequired = true;
        return PresetDataId();
    }
    const PresetData& current = mPresetManager->GetCurrentPreset();
    mPresetManager->SendUsageEvent("Preset", request.partIndex == 0 ? "Save As" : "Save As Part",
                                   GetPresetInfoJson(current.mId, mPresetManager->IsModified()));
    PresetDataId id = current.mId;
    if (ToInstrumentId(current.mId.mInstrument) == kMultiInstrumentId)
    {
        if (current.mId.mMode == 0)
            request.partIndex = 1;
        if (request.partIndex >= 1 && current.mChildren.size() >= static_cast<size_t>(request.partIndex))
            id = current.mChildren[static_cast<size_t>(request.partIndex) - 1];
    }
    else
    {
        request.partIndex = 0;
    }
    if (id.mIsFactory && id.mPlaylistPreset == 0 && !mPresetManager->IsSoundDesignMode())
    {
        CLOG("preset", 2, "can t save factory preset, use save as instead");
        request.saveAsRequired = true;
    }
    if (id.mName.empty() || id.mBank.empty())
    {
        CLOG("preset", 2, "can t save preset with no name or bank or type, use save as instead p b t ", id.ToString());
        request.saveAsRequired = true;
    }
    return id;
}

bool PresetBrowserController::SavePresetData(const PresetDataId& id, int32_t part)
{
    if (mPresetManager == nullptr || id.mName.empty() || id.mBank.empty())
        return false;
    PresetData data = mPresetManager->GetCurrentPreset();
    data.mId = id;
    return mPresetManager->SaveCurrentPreset(data, uint32_t(std::max(part, 0)), true);
}

void PresetBrowserController::SetFileExtensions(std::string first, std::string second)
{
    mFirstExtension = std::move(first);
    mSecondExtension = std::move(second);
}

void PresetBrowserController::UpdateFileWildcard()
{
    const std::string a = mFirstExtension.empty() ? "" : "*." + mFirstExtension;
    const std::string b = mSecondExtension.empty() ? "" : "*." + mSecondExtension;
    mFileWildcard = !a.empty() && !b.empty() ? a + ";" + b : a + b;
}

std::string PresetBrowserController::AnnounceBrowsing(const std::string& item, const std::string& category)
{
    std::string prefix = "Browsing " + category + ", ";
    if (mCurrentBrowseNode != nullptr &&
        (mCurrentBrowseNode->mKind == BrowseNodeKind::ListItem || mCurrentBrowseNode->mKind == BrowseNodeKind::LikedSounds ||
         mCurrentBrowseNode->mKind == BrowseNodeKind::Tag))
        prefix += std::to_string(mFilters.mPresetList.size()) + "presets, ";
    std::string announcement;
    if (prefix == mAnnouncementText)
    {
        announcement = item;
    }
    else
    {
        mAnnouncementText = prefix;
        announcement = prefix + item;
    }
    Announce(announcement);
    return announcement;
}

// ---- what the preset manager asks ----

std::string PresetBrowserController::GetPresetFolder()
{
    return mModel.GetDatabaseFolder();
}

int PresetBrowserController::WriteSavedPresetRow(const PresetDataId& id, const std::string& path)
{
    Database& database = mModel.GetDatabase();
    const uint64_t failuresBefore = database.GetThreadFailures().count;
    std::optional<ScopedTransaction> transaction;
    // The population's open batch takes the row with its own; otherwise the write lock is taken
    // first, so that a locked database costs one wait, not one per statement.
    if (!mTransactionOpen)
    {
        transaction.emplace(database, true);
        if (!transaction->IsStarted())
            return WriteFailure(database);
    }
    AddPresetToDatabase(id, path, 0, false);
    // A row written in part is rolled back (by the transaction's end) rather than kept.
    if (database.GetThreadFailures().count != failuresBefore || (transaction && !transaction->Commit()))
        return WriteFailure(database);
    return 0;
}

int PresetBrowserController::WriteFailure(Database& database)
{
    const int code = database.GetThreadFailures().lastCode;
    // The connections opened while the file was read-only stay so: they are opened again once the
    // file may be written.
    if ((code & 0xff) == kSqliteReadOnly)
        mReopenWhenWritable = true;
    return code != 0 ? code : 1;
}

std::string PresetBrowserController::RecordSavedPreset(const PresetDataId& id, const std::string& path)
{
    const int failure = WriteSavedPresetRow(id, path);
    const std::string problem = failure != 0 ? DescribeDatabaseFailure(failure) : std::string();
    auto same = [&path](const UnlistedSave& save) { return save.path == path; };
    mUnlistedSaves.erase(std::remove_if(mUnlistedSaves.begin(), mUnlistedSaves.end(), same), mUnlistedSaves.end());
    if (!problem.empty())
    {
        CLOG_ERROR("preset", "The saved preset ", path, " is not listed yet: ", problem);
        mUnlistedSaves.push_back({id, path});
    }
    return problem;
}

bool PresetBrowserController::RetryUnlistedSaves()
{
    if (mUnlistedSaves.empty())
        return true;
    Database& database = mModel.GetDatabase();
    // The library shares one read-only index of a file among the process's connections: once the
    // file may be written, the main connection is opened again (at a quiet moment) and with it the
    // index.
    if (mReopenWhenWritable && PrepareWritableDatabase(database.GetPath()) &&
        database.ReplaceFile([](const std::string&) {}))
        mReopenWhenWritable = false;
    // The retry runs on a connection of its own, which answers at once while another program
    // holds the lock (the message thread does not wait).
    bool ownConnection = false;
    try
    {
        ownConnection = !database.HasThreadConnection();
        if (ownConnection)
            database.OpenThreadConnection(false);
    }
    catch (const DatabaseError& error)
    {
        CLOG_ERROR("preset", "The saved presets cannot be listed yet: ", error.what());
        if (ownConnection)
            database.CloseThreadConnection();   // forgets the thread's entry that could not open
        return false;
    }
    bool listed = false;
    while (!mUnlistedSaves.empty())
    {
        const UnlistedSave& save = mUnlistedSaves.front();
        boost::system::error_code error;
        // A file deleted meanwhile has nothing to list.
        if (fs::exists(save.path, error) && WriteSavedPresetRow(save.id, save.path) != 0)
            break;
        CLOG("preset", 2, "The saved preset ", save.path, " is listed now");
        mUnlistedSaves.erase(mUnlistedSaves.begin());
        listed = true;
    }
    if (ownConnection)
        database.CloseThreadConnection();
    if (listed)
    {
        IncrementUpdateCounter();
        RefreshAfterWrite(false);
    }
    return mUnlistedSaves.empty();
}

std::string PresetBrowserController::TakeEditorNotice()
{
    std::string text;
    if (!mRebuildToTell.empty())
    {
        // Told once, with what came back; while the list is being rebuilt, that it is (and what
        // came back the next time).
        if (mPopulating.load())
            text = DamagedDatabaseNotice(mRebuildToTell, nullptr);
        else
        {
            const RebuiltContents contents = mModel.CountListedContents();
            text = DamagedDatabaseNotice(std::exchange(mRebuildToTell, {}), &contents);
        }
    }
    if (mPopulationLocked.load())
        text += (text.empty() ? "" : " ") +
                std::string("The preset list is not up to date yet: the preset database is locked by another program. "
                            "It is brought up to date as soon as the database is free again. No preset is lost.");
    if (const std::string unlisted = mModel.TakeUnlistedFilesNotice(); !unlisted.empty())
        text += (text.empty() ? "" : " ") + unlisted;
    if (const std::string& reason = mModel.GetSavingOffReason(); !reason.empty())
        text += (text.empty() ? "" : " ") + std::string("Saving is off: ") + reason + ".";
    return text;
}

void PresetBrowserController::OnPresetLoaded(const PresetData&)
{
    NotifyPresetLoaded(false);
}

bool PresetBrowserController::IsPresetInDatabase(const PresetDataId& id, bool compareFactory)
{
    return PresetExists(id, compareFactory);
}

std::string PresetBrowserController::GetPresetFilePath(const PresetDataId& id, bool compareFactory)
{
    return GetPresetPath(id, compareFactory);
}

} // namespace Corvane::JuceCorvaneLib
