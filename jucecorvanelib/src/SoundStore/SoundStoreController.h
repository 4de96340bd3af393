#pragma once
// The model behind the sound-pack store: a preset-browser controller that also keeps the store
// catalogue of its instrument (the Purchasable_Packs tables) equal to a list of pack records,
// shows the packs through its pack lists and genre filters, follows the state of every pack, and
// downloads (through the preset manager's download service) and installs packs: their files go
// into the presets, shared and samples folders, their presets into the database.
//
// Threads: message thread only, timers included (ids 1 closing, 2 download retry, 4 install
// queue, 5 delayed preset load, scheduled through the base's timer scheduler). The download
// service must call back on the message thread.

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/SoundStore/IPackDownloadListener.h"
#include "jucecorvanelib/src/SoundStore/ISoundStorePacks.h"
#include "jucecorvanelib/src/SoundStore/PackFiles.h"
#include "jucecorvanelib/src/SoundStore/PackInfo.h"
#include "jucecorvanelib/src/SoundStore/StoreFilterControllers.h"
#include "jucecorvanelib/src/SoundStore/StoreViews.h"

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

// Row reader of a one-number query (COUNT): the number into the uint64_t.
int ReadCountRow(void* count, int columns, char** values, char** names);

class SoundStoreController : public PresetBrowserController, public ISoundStorePacks, public IPackDownloadListener
{
public:
    static constexpr int kClosingTimer = 1;
    static constexpr int kDownloadRetryTimer = 2;
    static constexpr int kInstallQueueTimer = 4;
    static constexpr int kPresetLoadTimer = 5;

    // temporaryBase: the folder under which the download area is chosen; empty: the "tmp" folder
    // beside the resources folder.
    SoundStoreController(const std::string& databasePath, IPresetManager* presetManager,
                         const std::vector<std::string>& instrumentNames, const std::string& temporaryBase = {});
    ~SoundStoreController() override;
    // The manager's browser controller when it is the store's; null otherwise.
    static SoundStoreController* Of(IPresetManager* manager);

    // ---- catalogue ----
    // Makes the instrument's catalogue equal to the list (a pack absent from it is removed, with
    // its link rows); an unchanged pack (same computed hash) costs no write.
    void SyncPurchasablePacks(const std::vector<PackInfo>& packs);
    void UpdatePackLists(bool force);
    void UpdatePackState(int32_t productId);
    void UpdatePackPresetsList();
    void ShowPackInStore(const std::string& packName);
    void SetPacksNewFlag(int32_t value);
    PackShortInfo GetPresetPackShortInfo(const std::string& packName);
    // Nothing for an unknown product id or while the catalogue is being updated (logged).
    std::optional<std::string> GetPackName(int32_t productId) override;
    int32_t GetPackProductId(const std::string& packName);   // -1 when unknown
    std::optional<std::string> GetGenreOfSubgenre(const std::string& subgenre);
    std::vector<std::string> GetSubgenresOfGenre(const std::string& genre);
    std::string GetPresetComment(const std::string& path);

    // ---- store panel ----
    // The panel's lists by name, and the browser view's "Home Store Preview Banks List".
    void AttachStoreLists(IStorePanel* panel, const std::vector<std::pair<std::string, IFilterPanel*>>& lists);
    // The panel goes: nothing when another one is attached.
    void DetachStorePanel(const IStorePanel* panel);
    // The GUI goes: the panel, the pack page and the lists are forgotten, and the next GUI's
    // panel attaches itself.
    void ReleasePanelGui();
    void SetPackPage(IPackPage* page) { mPackPage = page; }
    void SetStoreOpen(bool open);
    void OnListSelectionChanged(SmartFilledController& controller);
    void UpdateDemoSongUrl();
    void timerCallback(int timerId) override;
    void SelectNextPreset(bool force) override;
    void SelectPreviousPreset(bool force) override;
    SqlText GetHiddenPresetCondition(bool ignoreStore);
    SqlText GetBaseCondition() override { return GetHiddenPresetCondition(false); }
    bool IsStoreMode() override { return mStorePanel != nullptr && mStoreOpen; }

    // ---- download, installation and the pack page ----
    void InstallPack(int32_t productId, const std::string& packName);
    void InstallPackByName(const std::string& packName) { InstallPack(GetPackProductId(packName), packName); }
    void AddPackPresetsToDB(int32_t productId, bool hidden);
    bool IsPackInstalled(const std::string& packName);
    bool HasPackDownload(const std::string& packName);
    bool IsPackDownloadOfKind(const std::string& packName, bool preview);
    void SetPackState(int32_t productId, int32_t state);
    void SetPackDownloadProgress(int32_t productId, float fraction) override;
    void SetPackDownloadRequested(int32_t productId, bool requested);
    bool IsPackDownloadRequested(int32_t productId) const;
    void DownloadPack(int32_t productId, const std::string& packName, int32_t retries);
    void OnPackDownloaded(int32_t productId, bool success, const std::string& component) override;
    void InstallCurrentPack();
    void AdvanceCurrentPackPhase();
    void SetCurrentPackPhase(int32_t phase);
    void UpdateCurrentPackState();
    std::string GetCurrentPackDownloadFolder();

    // ---- ISoundStorePacks (the download area and the pack page's pack) ----
    std::string GetRootFolder() const override { return mTemporaryDirectory.Path(); }
    int32_t GetCurrentProductId() const override { return mCurrentPack.productId; }

    // ---- state read by the widgets ----
    const PackInfo& GetCurrentPack() const { return mCurrentPack; }
    int32_t GetCurrentPackPhase() const { return mCurrentPackPhase; }
    bool IsStoreOpen() const { return mStoreOpen; }
    bool IsInstallRequested() const { return mInstallRequested; }
    IStorePanel* GetStorePanel() const { return mStorePanel; }
    IPackPage* GetPackPage() const { return mPackPage; }
    PurchasablePacksController& GetAllPacksList() { return mAllPacks; }
    PurchasablePacksController& GetLibraryList() { return mLibraryPacks; }
    FilterGenresController& GetGenreFilter() { return mGenres; }
    FilterSubgenresController& GetSubgenreFilter() { return mSubgenres; }
    PurchasablePacksController* GetCurrentPackList() const { return mCurrentPackList; }
    const std::string& GetTemporaryDirectory() const { return mTemporaryDirectory.Path(); }
    std::string GetPresetsFolder() const { return mModel.GetDatabaseFolder(); }
    // The samples a pack brings go here; tests point it at a folder of their own.
    std::string mSamplesFolder;
    std::string mSearchText;
    int32_t mSortColumn = 0;
    bool mSortAscending = true;
    bool mPanelGuiLoaded = false;
    // Which timers run, by id (the scheduler has no query of its own).
    bool IsStoreTimerRunning(int timerId) const;

private:
    void StartStoreTimer(int timerId, int intervalMs);
    void StopStoreTimer(int timerId);
    void CloseStore();
    void SelectPack(PurchasablePacksController& list);
    void LoadCurrentPackRecord(const std::string& packName);
    void ChangePhase(int32_t phase);
    void GoToPresetRow(int row);
    void ReportStoreEvent(const std::string& event, const nlohmann::json& content);
    bool IsPopulationPending() const;
    std::vector<IPackTiles*> TilesOf(PurchasablePacksController& list) const;
    // T/N, or nothing (logged) for a pack name that is no single path component.
    std::optional<std::string> PackDownloadFolder(const std::string& packName) const;
    bool CopyPackFolders(const std::string& packName);

    IStorePanel* mStorePanel = nullptr;
    IPackPage* mPackPage = nullptr;
    PurchasablePacksController mAllPacks;
    PurchasablePacksController mLibraryPacks;
    FilterGenresController mGenres;
    FilterSubgenresController mSubgenres;
    PurchasablePacksController* mCurrentPackList = &mAllPacks;
    bool mStoreOpen = false;
    bool mStoreInitialised = false;
    std::string mSoundToRestore;
    bool mSoundToRestoreIsTemporary = false;
    std::string mSelectedPackName;
    PackInfo mCurrentPack;
    std::unordered_map<std::string, PackShortInfo> mShortInfos;
    int32_t mCurrentPackPhase = PhaseNone;
    bool mInstallRequested = false;
    int32_t mDownloadRetriesLeft = 1;
    std::map<int32_t, bool> mDownloadRequested;
    std::deque<int32_t> mInstallQueue;
    std::map<int32_t, int32_t> mPackStates;
    std::map<int, bool> mRunningTimers;
    TemporaryDirectory mTemporaryDirectory;
    bool mUpdating = false;
};

} // namespace Corvane::JuceCorvaneLib
