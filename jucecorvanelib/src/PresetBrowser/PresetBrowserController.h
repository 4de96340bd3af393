#pragma once

// The one object behind everything that browses presets. It keeps the preset database in step
// with the preset files (a start-up population on a worker thread), holds the browser's filter
// and selection state, steps through and loads presets through the preset manager, and carries
// out the preset operations.
//
// Threads: everything runs on the message thread except the population task, which runs on a
// worker thread with a database connection of its own. Both threads share only the atomic flags
// below and the database (one connection per thread). Plug-in instances that share one database
// file coordinate through its Status rows "DBUpdate" (with "DBUpdateHolder", PopulationMark.h)
// and "UpdateCounter".
//
// The timer that watches the population is driven from outside: the owner installs a scheduler
// (the user-interface toolkit's timer in the plug-in) and calls timerCallback on each tick.

#include "jucecorvanelib/src/Preset/IPresetBrowserController.h"
#include "jucecorvanelib/src/Preset/PresetDataId.h"
#include "jucecorvanelib/src/PresetBrowser/ActiveFilterList.h"
#include "jucecorvanelib/src/PresetBrowser/BackgroundRefill.h"
#include "jucecorvanelib/src/PresetBrowser/BrowseNode.h"
#include "jucecorvanelib/src/PresetBrowser/FilterPanelBinding.h"
#include "jucecorvanelib/src/PresetBrowser/IPlaylistController.h"
#include "jucecorvanelib/src/PresetBrowser/IPresetFilterHost.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"
#include "jucecorvanelib/src/PresetBrowser/PresetFilters.h"
#include "jucecorvanelib/src/PresetBrowser/PresetInfoRecord.h"
#include "jucecorvanelib/src/PresetBrowser/PresetMenuRecord.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class IBrowseComponent;
class IMessagePopup;
class ITextInputPopup;
class IOutputHWManager;
class IPresetBrowserView;
class IPresetManager;
class IPresetToolbar;
class TagsController;

// Save request of the preset toolbar: which part to save and whether "save as" is required.
struct PresetSaveRequest
{
    int32_t partIndex = 0;
    bool saveAsRequired = false;
};

// One preset whose type or subtype is still unknown in the database.
struct UntypedPreset
{
    PresetDataId id;
    std::string key;
    std::string filePath;
    bool hidden = false;
};

// Status row callback: value and time stamp of a two-column row. Throws std::invalid_argument
// for a time stamp that is not a decimal number (the execute reports the failure).
int ReadStatusRow(void* valueAndStamp, int count, char** values, char** names);
int ReadUntypedPresetRow(void* list, int count, char** values, char** names);

class PresetBrowserController : public IPresetBrowserController, public IPresetFilterHost
{
public:
    // (timer id, interval in ms; 0 stops the timer). Message thread.
    using TimerScheduler = std::function<void(int timerId, int intervalMs)>;

    static constexpr InstrumentId kOwnInstrumentId = 37;
    static constexpr const char* kOwnInstrumentFolder = "Lumo V";

    // Message thread. Opens the database (see PresetBrowserModel for what it throws).
    PresetBrowserController(const std::string& databasePath, IPresetManager* presetManager,
                            const std::vector<std::string>& instrumentNames);
    ~PresetBrowserController() override;
    PresetBrowserController(const PresetBrowserController&) = delete;
    PresetBrowserController& operator=(const PresetBrowserController&) = delete;

    // ---- lifecycle (message thread) ----
    // Throws std::system_error when the population thread cannot be started.
    void Initialize(bool populate, bool runAsync, bool migrateFavorites);
    void SetTimerScheduler(TimerScheduler scheduler) { mTimerScheduler = std::move(scheduler); }
    int GetTimerInterval() const { return mTimerInterval; }
    virtual void timerCallback(int timerId);
    virtual void SetBrowserVisible(bool visible);
    // Once: the filter columns and the list filled (the population completed first when it is
    // done). Without refill the caller refreshes the browser itself right after.
    void EnsureBrowserReady(bool refill = true);
    void SetSearchText(const std::string& text);
    void MigrateFavoritesToPresetFiles(InstrumentId instrumentId);
    void IncrementUpdateCounter();
    int SetStatus(const std::string& name, const std::string& value);
    int ReadStatus(const std::string& name, std::string& value, uint64_t& timestamp);
    virtual void OnDatabaseUpdated() {}
    virtual void RefreshIfShowingAll(float value);
    virtual bool IsPresetFileAvailable(const std::string& path) const;
    virtual bool ShouldNotifySelection() const { return true; }
    virtual void RunPresetQuery(float value);
    virtual void RunPresetQueryAgain();
    virtual bool HasSingleSelection() const;
    virtual bool CanDeleteCurrentPreset() const;
    virtual bool CanSaveCurrentPreset() const { return CanDeleteCurrentPreset(); }
    virtual bool MayLeavePlaylist() const { return true; }
    virtual void OnPresetPathRequested(const std::string& path) {}
    virtual void OnPendingSelectionMoved() {}
    virtual bool OnControllerActionToggle(bool on) { return false; }
    virtual void OnControllerActionIndex(int index) {}
    // Hooks and queries with fixed answers that derived controllers may override.
    virtual void ReservedHook1() {}
    virtual bool ReservedQuery1() { return false; }
    virtual bool ReservedQuery2() { return false; }
    virtual void ReservedHook3() {}
    virtual bool ReservedQuery3() { return true; }
    virtual void ReservedHook4() {}
    virtual bool ReservedQuery4() { return false; }
    virtual bool ReservedQuery5() { return true; }
    virtual bool ReservedQuery6() { return false; }
    virtual void ReservedHook5() {}
    virtual bool ReservedQuery7() { return true; }
    virtual bool ReservedQuery8() { return true; }
    // Asked by the hardware screens and the playlist controller.
    virtual bool ReservedQuery9() { return false; }
    virtual void ReservedHook6() {}
    virtual void ReservedHook7() {}
    virtual bool ReservedQuery10() { return false; }
    virtual void OnBrowserToolbarValue(int index, float value) {}
    virtual void ReservedHook8() {}
    virtual void ReservedHook9() {}
    virtual void ReservedHook10() {}
    // Asked by the plug-in controller while it writes its state.
    virtual bool ReservedQuery11() { return false; }
    virtual void ReservedHook11() {}
    // Asked by the preset toolbar.
    virtual bool ReservedQuery12() { return true; }
    static const std::vector<std::string>& GetExtraNames1();
    static const std::vector<std::string>& GetExtraNames2();

    // ---- refills read off the message thread ----
    // Where a worker posts the rows it read: a task to run on the message thread later, posted
    // from the worker's thread (the plug-in posts to its message loop). Without one every refill
    // runs at once.
    void SetBackgroundPoster(BackgroundRefill::Poster poster) { mRefill.SetPoster(std::move(poster)); }
    // Runs the refresh (which queries the preset list and the filter columns) once a worker has
    // read the statements it will run, with their rows kept; until then the list shows the rows it
    // holds. A refill asked for meanwhile supersedes this one's read (each refresh still runs, in
    // order); rows read over a database that changed in the meantime are read again. At once
    // without a poster, in random order, inside a transaction, and over a database unchanged
    // since the list was read (its rows are kept then). The further statements (the search's
    // suggestions) are read with the refill's for the filters' kept suggestions; only the last
    // refill's are read. Message thread.
    void RefillInBackground(std::function<void()> refresh, std::vector<SqlText> suggestions = {});
    // The browser's refresh: the filter columns' items and the list from the database as it is,
    // and the view's row of the current preset selected.
    void RefreshBrowser();
    // The filter columns' items and the list after a write (a save), refilled in the background;
    // when that is read later, the view then selects the loaded preset's row.
    void RefreshAfterWrite(bool select) override;
    bool IsRefillPending() const { return mRefill.IsPending() || !mPendingRefreshes.empty(); }
    // The task after the refreshes of the refill under way (at once when none is): it sees their rows.
    void RunWhenRefilled(std::function<void()> task)
    {
        if (IsRefillPending())
            mPendingRefreshes.push_back(std::move(task));
        else
            task();
    }

    // ---- start-up population (population task's thread) ----
    void populateDatabase();
    // Rows of vanished preset files and the rows nobody refers to any more; bumps "UpdateCounter".
    void RemoveMissingPresets();
    void UpdatePresetVariations();
    bool IsPopulating() const { return mPopulating.load(); }
    bool IsDatabaseBusy() const { return mDatabaseBusy.load(); }
    bool IsDatabaseChanged() const { return mDatabaseChanged.load(); }
    void SetDatabaseExisted(bool existed) { mDatabaseExisted = existed; }

    // ---- filter state and preset query (the filters do the work) ----
    void filterPresetList(bool runQuery, bool reselect) override;
    // After a press on a filter item: the rows read off the message thread where it can.
    void RefillAfterPress() override;
    void UpdateSmartFilledControllers(bool all) override;
    PresetFilters& GetFilters() { return mFilters; }
    // List queries of menus, dialogs and devices, on the calling thread's connection.
    virtual std::vector<std::string> GetBankNames(int32_t factorySelector) { return mFilters.GetBankNames(factorySelector); }
    std::vector<std::string> GetInstrumentBankNames(int32_t factorySelector, int32_t mode, InstrumentId instrument) override
    {
        return mFilters.GetInstrumentBankNames(factorySelector, mode, instrument);
    }
    std::vector<std::string> GetPresetTypes(int32_t mode, const std::string& pack, int32_t origin,
                                            InstrumentId instrument) override
    {
        return mFilters.GetPresetTypes(mode, pack, origin, instrument);
    }
    std::vector<PresetDataId> GetPresets(int32_t mode, InstrumentId instrument) override
    {
        return mFilters.GetPresets(mode, instrument);
    }
    std::vector<PresetDataId> GetPresetsByTypesAndPacks(int32_t mode, const std::string& pack, int32_t origin,
                                                        const std::string& type, InstrumentId instrument,
                                                        const std::string& subtype,
                                                        const std::vector<std::string>& characteristics) override
    {
        return mFilters.GetPresetsByTypesAndPacks(mode, pack, origin, type, instrument, subtype, characteristics, true);
    }
    PresetMenuFilterState GetMenuFilterState() override;
    std::vector<PresetDataId> GetResultListPresets() override;
    virtual CharacteristicsByType GetCharacteristicsByType() { return mFilters.GetCharacteristicsByType(); }
    virtual void GetAllCharacteristicNames(std::vector<std::string>& names) { mFilters.GetAllCharacteristicNames(names); }
    const PresetFilters& GetFilters() const { return mFilters; }

    // What the filters ask of their host. Without a browser view the view operations do nothing.
    Database& GetDatabase() override { return mModel.GetDatabase(); }
    FilterTypesController& GetTypesController() override { return mFilters.mTypes; }
    FilterSubtypesController& GetSubtypesController() override { return mFilters.mSubtypes; }
    bool HasBrowserView() override { return mBrowserView != nullptr; }
    void CloseFilterPanel() override {}
    void EmitFilterPanelKeepOpen(bool) override {}
    void ShowFilterItemDescription(SmartFilledController&, int, int, const std::string&, const std::string&, float,
                                   const std::string&, const std::string&, bool, bool) override
    {
    }
    bool HasMultipleSelectedRows() override { return mModel.mSelectedRows.size() >= 2; }
    void RefreshResultList(bool reselect, bool hadMultipleSelection) override;
    bool IsCommandKeyDown() override { return false; }
    void RecordUsageEvent(const std::string& category, const std::string& event, const nlohmann::json& content,
                          bool flag) override;
    // A selection changed without a new query (keyboard selection): the strip follows at once.
    void RefreshSavedBrowserState() override { RebuildActiveFilters(); }
    bool IsStoreMode() override { return false; }
    bool IsSoundDesignMode() override;
    std::string GetCurrentTagName() override { return mCurrentTagName; }
    SqlText GetBaseCondition() override { return SqlText("(pi.hide_in_browser = 0)"); }
    void AppendQueryCondition(SqlText&, const SqlText&, SqlText&) override {}
    void UpdateSmartFilledMatchingNames() override;
    void RefreshFilterPanels() { mPanelBinding.RefreshFilterPanels(); }
    FilterPanelBinding& GetPanelBinding() { return mPanelBinding; }
    void ReservedHook2(const std::set<InstrumentTriple>&) override {}

    // ---- browsing and selection (message thread) ----
    bool SelectPresetInList(const std::string& path);
    void ClearCurrentPreset();
    void SetCurrentRow(const PresetDataId& id, const std::string& path, int32_t index);
    // The preset of that row of the list loaded. Asked while the list is empty and its first
    // rows are being read, the row is loaded once they came (false now).
    virtual bool LoadPresetAtIndex(int32_t index);
    // The preset file handed to the preset manager's loader: true when the request is queued
    // (or, for a load on this thread, when it loaded).
    virtual bool LoadPresetFromPath(int32_t value, int32_t keep, const std::string& path, int32_t flags);
    virtual void NotifyPresetLoaded(bool fromPlaylist);
    virtual PresetDataId GetLoadedPresetId() const;
    virtual PresetDataId GetManagerPresetId() const { return GetLoadedPresetId(); }
    virtual std::string GetPresetInstrumentName(const PresetDataId& id) const;
    virtual std::string GetBrowserInstrumentName(InstrumentId id) const;
    std::string BuildPresetPath(const PresetDataId& id) const;
    virtual PresetDataId StepPreset(int32_t step, float delta);
    virtual void LoadSteppedPreset();
    void StepAndLoadPreset(int32_t step);
    virtual void SelectPreviousPreset(bool force);
    virtual void SelectNextPreset(bool force);
    void SelectFirstPresetIfNone();
    // The hardware asks for the first preset: in playlist mode the playlist's first preset entry
    // becomes current when its current entry is none; otherwise, unless a preset is loading, the
    // first preset of the result list is selected and shown.
    void SelectFirstPreset();
    void LoadFirstListedPreset();
    PresetDataId GetPendingPresetId() const;
    // The stepped (pending) row, when there is one, becomes the current row; the current row's
    // index, -1 without one.
    int32_t CommitPendingSelection();
    // Forgets what is pending (the stepped row, the hardware's highlighted item, the playlists
    // menu's highlight); the preset the views then show. With inUpdateView the browser view shows
    // it too.
    PresetDataId CancelPendingSelection(bool inUpdateView);
    // Whether the list is narrowed: two or more types, another filter's selection or a search
    // text (a single type is a folder of the list, not a filter of it).
    bool HasActiveFilters() const { return mFilters.HasActiveFilters(); }
    bool HasActiveFiltersExceptTypes() const { return mFilters.HasActiveFiltersBesideTypes(); }
    const PresetDataId& GetCurrentPresetId() const { return mModel.mCurrentPreset; }
    // Selects the listed row of the preset (same name and bank); false, with the selection
    // cleared, when the list does not hold it.
    bool SelectPreset(const PresetDataId& id);
    virtual void SetLibraryFilter(LibraryFilter filter, bool clearAll);
    void SetCurrentTagName(const std::string& name) { mCurrentTagName = name; }
    // A playlist controller exists and has a current playlist.
    virtual bool IsPlaylistMode() const;
    // Up (0xF700) and down (0xF701) arrows load the previous and next preset of the playlist.
    // False for other keys and outside playlist mode.
    bool HandlePlaylistArrowKey(int32_t keyCode);
    // The playlist controller's answer; false without entries.
    bool SelectPlaylistEntry(int32_t index, bool flag);
    // False for an index outside the playlist names (or songs).
    bool SelectPlaylistByIndex(int32_t index);
    bool SetPlaylistSongCursor(int32_t index);

    // A slot (0 the instrument, 1 and 2 the parts) chosen on the hardware, from the slot edited so
    // far: whether the browser takes it. This browser has no slots of its own to follow: it never does.
    virtual bool SelectSlotFromHardware(uint32_t /*current*/, uint32_t /*requested*/) { return false; }

    // Forwarded to the hardware-controller manager; nothing while there is none.
    void ShowCurrentPresetOnDevice(bool flag);
    void NotifyHardwarePartAction(int32_t part);
    void NotifyHardwarePartsChanged();
    void NotifyHardwareBrowserOpened();
    // A playlist was chosen in the playlists menu: the hardware's browsing follows.
    virtual void NotifyPlaylistClick();
    void ShowPresetOnDevice(const PresetDataId& id);
    void ShowBrowseTextOnDevice(const BrowseDisplayTexts& texts);
    // One of the toolbar's two menus is showing; false without a toolbar.
    bool IsToolbarMenuShowing() const;

    // ---- preset operations (message thread; the population calls the database ones) ----
    virtual PresetDataId ReadPresetIdByKey(int32_t key);
    PresetDataId ReadPresetIdByPath(const std::string& path);
    // The condition is built by the callers from keys and escaped texts.
    PresetDataId ReadPresetIdWhere(const std::string& condition, const SqlParams& params);
    virtual std::string GetPresetPath(const PresetDataId& id, bool checkFactory);
    virtual bool PresetExists(const PresetDataId& id, bool checkFactory);
    virtual bool PresetNameExists(const std::string& name);
    virtual bool BankNameExists(const std::string& name);
    std::string GetPresetPathByKey(const std::string& key);
    virtual uint64_t CountAllPresets();
    virtual uint64_t CountInstrumentPresets();
    virtual std::string GetDefaultPresetName() const { return "Default"; }
    virtual std::string GetBrowserDefaultPresetPath() const;
    virtual bool SetFavorite(const std::string& key, bool liked, bool notify, int32_t rowIndex, bool updateDatabase);
    void SetCurrentPresetFavorite(bool liked);
    bool ToggleCurrentPresetFavorite();
    // (the preset went, a file was removed): a file that stays (outside the presets folder, or
    // refused by the disk) keeps the preset's rows. outProblem: what stays and why. Never throws.
    virtual std::pair<bool, bool> DeletePreset(const std::string& key, const std::string& filePath,
                                               std::string* outProblem = nullptr);
    // The selected rows' presets; those whose file stays stay listed. What stays and why, empty
    // when all went.
    std::string DeleteSelectedPresets();
    // The files of the result list's selected rows, in the order of the selection.
    std::vector<std::string> GetSelectedPresetPaths() const;
    static void RemovePathIfExists(const std::string& path);
    void UpdateLastOpenTime(const std::string& path);
    virtual int AddPresetToDatabase(const PresetDataId& id, const std::string& path, uint64_t time, bool ownTransaction);
    void SelectVariation(const std::string& name);
    // Rewrites one preset's file and row from the information view's record (renaming the file,
    // moving it to the record's bank). False, logged, for a key that is no number or a file that
    // cannot be read, and for names that are no single path component or whose file would
    // replace another preset; file-system errors of the rename leave as exceptions.
    virtual bool EditPresetInfo(const PresetInfoRecord& record, const std::string& key, bool applyCharacteristics);
    // Copies the presets into the bank, skipping those the bank already holds.
    void CopyPresetsToBank(const std::string& bank, const std::vector<std::string>& paths);
    // Bank deletion and renaming (the model does the files and rows), then the filter panels,
    // the active filters and the preset list follow. False for a refused or unknown bank.
    // RenamePack lets the file-system error of a folder rename reach the caller.
    // outLeft: what of the bank stays and why (see PresetBrowserModel::DeletePack).
    bool DeletePack(const std::string& bank, std::string* outLeft = nullptr);
    bool RenamePack(const std::string& oldName, const std::string& newName);
    // Whether the information view may apply an edit from previous to edited; false with the
    // reason in message. Changes nothing.
    bool CheckPresetEdit(const PresetInfoRecord& edited, const PresetInfoRecord& previous, std::string& message);
    // "Copy To Bank": the user banks, then "+ New Bank", which asks for a name in the text-input
    // popup. The actions keep pointers to the popups and the controller, which must outlive them.
    virtual PresetMenuRecord GetBanksSubMenu(const std::vector<std::string>& paths, IMessagePopup& messagePopup,
                                             ITextInputPopup& textInputPopup);
    virtual PresetMenuRecord GetExtraSubMenu() { return {}; }
    // The preset manager's answer, 0 for an identity without name or bank.
    virtual int32_t LoadPresetIntoPart(const PresetDataId& id, int32_t part);
    virtual int32_t SelectNextRow(bool wrap);
    virtual int32_t SelectPreviousRow(bool wrap);
    virtual void ClearFilters(bool alsoBanks);

    // ---- save checks and shortcuts (message thread) ----
    PresetDataId PrepareSave(PresetSaveRequest& request);
    // The current values saved under the identity, for the part (0: the whole preset), through
    // the preset manager; false without a name or a bank, or when the manager could not save.
    virtual bool SavePresetData(const PresetDataId& id, int32_t part);
    void UpdateFileWildcard();
    const std::string& GetFileWildcard() const { return mFileWildcard; }
    const std::string& GetBackupExtension() const { return mSecondExtension; }
    // The extension of exported bank archives.
    const std::string& GetBankExtension() const { return mFirstExtension; }
    void SetFileExtensions(std::string first, std::string second);
    // The text an accessibility announcement would carry; posted only while announcements are on.
    std::string AnnounceBrowsing(const std::string& item, const std::string& category);
    // Emits the browser view's change notification; nothing without a view.
    virtual void NotifyBrowserView();
    // Presses a toggle component that is not already on; nothing for null.
    void ClickComponent(IBrowseComponent* component);
    void ShowLikedPresets();
    void SaveFromShortcut(bool shift) override;

    // ---- browser view, toolbar and filter panels (message thread) ----
    // Binds the view's filter panels and "Active Filters" strip, then rebuilds the browse tree
    // and the active filters. Throws std::runtime_error for null, CException for a view without
    // a packs or a types panel.
    void setBrowserComponent(IPresetBrowserView* view);
    // Throws std::runtime_error for null.
    void setToolbarComponent(IPresetToolbar* toolbar);
    // The toolbar goes away; nothing when another one is registered.
    void resetToolbarComponent(const IPresetToolbar* toolbar)
    {
        if (mToolbar == toolbar)
            mToolbar = nullptr;
    }
    // The view goes away; its panels stay registered with their filter controllers.
    void resetBrowserComponent();
    IPresetBrowserView* GetBrowserView() const { return mBrowserView; }
    IPresetToolbar* GetToolbar() const { return mToolbar; }
    void ShowLoadResult(int32_t code) override;
    // False once the installation's critical files were found damaged: the toolbar says so when
    // its view opens.
    bool AreCriticalFilesIntact() const { return mCriticalFilesIntact; }
    void SetCriticalFilesIntact(bool intact) { mCriticalFilesIntact = intact; }
    ActiveFilterList& GetActiveFilters() { return mActiveFilters; }
    void RebuildActiveFilters() { mActiveFilters.Rebuild(mFilters); }
    // Null without a preset manager or a hardware controller.
    IOutputHWManager* GetOutputHWManager() const;

    // ---- hardware browse tree (message thread) ----
    virtual void BuildBrowseTree();
    BrowseNode* AddBrowseChild(BrowseNode& node, const std::string& name, BrowseNodeKind kind,
                               SmartFilledController* controller, IBrowseComponent* component);
    BrowseNode* FindOrAddBrowseChild(BrowseNode& node, const std::string& name, BrowseNodeKind kind);
    void RebuildFavoritesBrowseNode();
    void RebuildPlaylistsBrowseNode();
    int32_t GetBrowseNodeItemCount(const BrowseNode& node) const;
    // Applies the current node's highlighted item as its filter controller's only selection.
    void SelectCurrentBrowseItem();
    virtual BrowseDisplayTexts GetBrowseDisplayTexts();
    BrowseNode& GetBrowseRoot() { return mBrowseRoot; }
    BrowseNode* GetCurrentBrowseNode() const { return mCurrentBrowseNode; }
    HardwareBrowseOptions& GetHardwareOptions() { return mHardwareOptions; }
    IPlaylistController* GetPlaylistController() const { return mPlaylistController.get(); }
    TagsController& GetTagsController() { return *mTagsController; }
    void SetPlaylistController(std::unique_ptr<IPlaylistController> playlists) { mPlaylistController = std::move(playlists); }
    // The view state the plug-in state keeps: the library page, the stage view, and whether the
    // view was restored from a plug-in state.
    LibraryFilter GetLibraryFilter() const { return mFilters.mState.libraryFilter; }
    bool IsStageViewOpen() const { return mStageView; }
    void SetStageViewOpen(bool open) { mStageView = open; }
    bool IsViewRestored() const { return mViewRestored; }
    void SetViewRestored(bool restored) { mViewRestored = restored; }

    // ---- hardware browsing (message thread; callers: the hardware manager and its screens) ----
    // The encoder walks the browse tree: a turn moves the highlight (or steps presets at a leaf
    // when the controller can), a push enters the highlighted node, back goes one level up.
    virtual void HardwareBrowseStart();
    virtual BrowseDisplayTexts HardwareBrowseTurn(int32_t step, float delta, bool clamp);
    virtual BrowseDisplayTexts HardwareBrowsePush(bool selectItem);
    virtual void HardwareBrowseBack();
    // Leaves browsing; the preset the browser then points at.
    virtual PresetDataId HardwareBrowseExit(bool showInView);
    // Closes the browse context the hardware controller opened (another controller takes over):
    // nothing highlighted, the playlist menu's highlight cleared, the lists as the filters make
    // them; unlike the exit, no preset is stepped to or shown.
    void ResetControllerBrowsing();
    // Positions the browse tree on the root's category of that kind (logged when it has none).
    void SetCurrentFilterCategory(BrowseNodeKind kind, bool resetLibraryFilter);
    virtual void BrowseSoundBanks() { SetCurrentFilterCategory(BrowseNodeKind::SoundBanks, false); }
    // The hardware's multi-filter button. This browser keeps one highlighted value per filter
    // list, so a press is refused (false) and the hardware's button goes back off.
    virtual bool SelectMultiFilter(bool pressed) { return false; }
    // The hardware's category button: the encoder walks the filter categories (entered from the
    // top unless it walks them already).
    virtual void SwitchToCategoryFiltering();
    // The hardware's snapshot buttons (display index 0 "Off", 1 to 9; snapshot 1 to 64). No filter
    // selections are kept per snapshot yet: nothing is selected.
    virtual void SelectFilterEntry(int32_t displayIndex, int32_t snapshot) {}
    // The hardware's quick type buttons (1 to 9; the same button twice clears). Always true.
    virtual bool SelectTypeCategory(int32_t previous, int32_t category);
    // Mode 0 plain, 1 from the encoder, 2 from the previous/next buttons, 3 re-entering.
    void BrowseMove(int32_t step, int32_t mode, bool clamp);
    void BrowseEnter(int32_t mode, bool selectItem);
    void BrowseBack(bool resetLibraryFilter);
    void RefreshBrowseHighlight();
    // Ends the hardware's walk: not browsing, nothing highlighted, no current node.
    void EndBrowseWalk();
    void PressNodeComponent(BrowseNode* node);
    bool IsBrowsing() const { return mBrowsing; }
    float GetStepRemainder() const { return mStepRemainder; }
    virtual void OnBrowseNodeEntered() {}
    virtual void OnBrowseMoved() {}
    // The linked MIDI controller as the browser view shows it; also without a view.
    virtual void SetMidiControllerName(const std::string& name);
    virtual void SetMidiFocusButtonState(int32_t state);
    virtual void FlashMidiLed();
    const std::string& GetMidiControllerName() const { return mMidiControllerName; }
    int32_t GetMidiFocusButtonState() const { return mMidiFocusState; }
    // The result-list header's sort column and toggles from the stored preferences; called by
    // the browser view when it is built.
    void RestoreResultListPreferences();

    // ---- what the preset manager asks ----
    std::string GetPresetFolder() override;
    // A row the database refused (locked by another program, read-only, full) is written again
    // at the timer's next ticks, until the database takes it.
    std::string RecordSavedPreset(const PresetDataId& id, const std::string& path) override;
    std::string TakeEditorNotice() override;
    // Saved presets whose row is still missing. Message thread.
    size_t GetUnlistedSaveCount() const { return mUnlistedSaves.size(); }
    // Writes their rows again, on a connection of its own that does not wait for another
    // program's lock (a database that was read-only is opened again once it may be written);
    // true when none is missing any more. Message thread.
    bool RetryUnlistedSaves();
    void CompletePresetId(PresetDataId& id) override {}
    void OnPresetLoaded(const PresetData& preset) override;
    std::string GetCurrentPlaylistEntryPath() override { return {}; }
    bool IsPresetInDatabase(const PresetDataId& id, bool compareFactory) override;
    bool IsPresetNameUsed(const std::string& name) override { return PresetNameExists(name); }
    bool IsBankNameUsed(const std::string& bank) override { return BankNameExists(bank); }
    std::string GetPresetFilePath(const PresetDataId& id, bool compareFactory) override;

    std::vector<std::string> GetInstrumentIds() const override { return mModel.GetInstrumentIds(); }
    PresetBrowserModel& GetModel() { return mModel; }
    const PresetBrowserModel& GetModel() const { return mModel; }
    IPresetManager* GetPresetManager() const { return mPresetManager; }
    bool IsBrowserVisible() const { return mBrowserVisible; }
    bool IsBrowserPrepared() const { return mBrowserPrepared; }
    // Process-wide spoken-announcement setting (set by the plug-in controller).
    static void SetAnnouncementsEnabled(bool enabled);
    static bool AreAnnouncementsEnabled();
    // Where spoken announcements go (the toolkit's accessibility announcement, medium priority);
    // installed by the user interface. Message thread.
    static void SetAnnouncementPoster(std::function<void(const std::string&)> poster);
    // Posts the text while announcements are on; logged when no poster is installed.
    static void Announce(const std::string& text);

protected:
    // Loads the nearest preset entry of the playlist before (-1) or after (+1) the loaded one,
    // without wrapping. False when there is none.
    bool LoadAdjacentPlaylistEntry(int32_t direction);
    // The previous and next buttons in playlist mode.
    void StepPlaylist(int32_t direction, bool force);
    // Stops the timer and waits for a running population. The population calls virtual
    // operations, so a derived class calls this first thing in its own destructor.
    void StopPopulation();
    void StartTimer(int intervalMs);
    void StopTimer();
    // Another timer of a derived controller (ids other than the base's 0); 0 ms stops it.
    void ScheduleTimer(int timerId, int intervalMs)
    {
        if (mTimerScheduler)
            mTimerScheduler(timerId, intervalMs);
    }
    void CompletePopulation();
    void RunPopulationTask();
    // The population on a connection of its calling thread, whose commits go through only while
    // its mark is its own.
    void RunPopulation();
    // The start-up population's decision (another instance may be populating) and its run. Without
    // waitForLock the mark is asked of the database without waiting for its write lock (the
    // timer's retries: the message thread does not wait while another program holds it).
    void StartPopulation(bool runAsync, bool migrateFavorites, bool waitForLock = true);
    // On the timer's tick once a statement met a damaged file: the file is kept aside, a new one
    // takes its place and is populated again; the user is told when the editor opens.
    void RecoverDamagedDatabase();
    void PrepareResultListOnce();
    // What a start found at the update mark: it took it and populates; another population holds
    // it; the last population is recent (mayLeaveOut: a start that may leave it out); the mark
    // could not be written because another connection holds the write lock.
    enum class MarkDecision
    {
        Populate,
        Wait,
        Recent,
        Locked
    };
    MarkDecision TakePopulationMark(bool mayLeaveOut);
    // Whether the update mark's holder has let it go for certain (PopulationMark.h) or held it
    // longer than another instance's population is trusted (a holder of another host, or one that
    // hangs): then a waiting start populates in its place.
    bool MayTakeUpdateMark(const std::string& holder, uint64_t stamp) const;
    // The population's end: the mark says so when it is still this population's (or none is
    // held); false when another took it over meanwhile, whose end it is.
    bool ReleasePopulationMark();
    // Whether a folder the population reads changed since the last one began (FolderChanges.h);
    // endStamp: when it ended, for a database that does not know when it began.
    bool HaveFoldersChangedSincePopulation(uint64_t endStamp);
    void MigrateFavorites();
    // The next and previous row keys in playlist mode: the cursor walks the playlist's entries over
    // song headers, without wrapping. False outside playlist mode.
    bool StepPlaylistRow(int32_t direction);
    // Writes the favourite flag where the preset keeps it; false when that fails.
    bool StorePresetFavorite(const std::string& path, PresetData& preset);
    int32_t FindCurrentRow() const;
    // The result list shows the selected rows and their count.
    void ShowSelectionInView();
    // The current preset follows the preset manager's loaded one.
    void FollowLoadedPreset();
    void SelectAdjacentPreset(int32_t direction, bool force);
    // The previous/next buttons while a hardware controller browses: the highlight moves to the
    // neighbouring item of the current level, which is entered.
    void StepBrowseSibling(int32_t direction);
    // The playlist's loaded entry is forgotten (a preset loaded from the browser).
    void ClearPlaylistCursor();
    // Folds the encoder's fraction into the step: a remainder reaching 0.55 either way is one
    // more step.
    int32_t ApplyStepRemainder(int32_t step, float delta);
    void LoadRow(int32_t index);
    // Loads the first row holding a file, from `from` by `step` (+1 or -1) while in the list.
    void LoadFirstRowWithFile(int32_t from, int32_t step);
    // Without a current row: row 0 when it holds a file; 0, or -1 for an empty list.
    int32_t LoadFirstRowWithoutCurrent();
    // The new-bank popup's answer for a typed name: refusals go to the message popup (false);
    // otherwise the bank exists afterwards and holds copies of the presets (true).
    bool CreateBankFromPopup(const std::string& name, const std::vector<std::string>& paths, IMessagePopup& messagePopup);

    IPresetManager* mPresetManager = nullptr;
    PresetBrowserModel mModel;
    PresetFilters mFilters{*this};
    FilterPanelBinding mPanelBinding{mFilters, *this};
    bool mHardwareLinkFlags[5] = {false, false, false, false, false};
    bool mBrowsing = false;
    float mStepRemainder = 0.0f;
    std::string mDatabaseFilePath;
    std::string mExtraFolder;
    bool mBrowserVisible = false;
    bool mBrowserPrepared = false;
    std::string mAnnouncementText;
    std::string mVariationName;
    std::string mCurrentTagName;
    std::string mFirstExtension;
    std::string mSecondExtension;
    std::string mFileWildcard;
    std::string mMidiControllerName;
    int32_t mMidiFocusState = 0;
    std::atomic<bool> mDatabaseBusy{false};
    std::future<void> mPopulationTask;
    std::atomic<bool> mDatabaseChanged{false};
    std::atomic<bool> mStopRequest{false};
    std::string mLastUpdateCounter = "0";
    std::atomic<bool> mPopulating{false};
    // The holder text of this controller's population while it holds the mark (written before
    // its task starts, read and cleared by the task).
    std::string mMarkHolder;
    // The holder that took this controller's mark over (written by the population's end), and
    // when.
    std::string mTakenOverBy;
    std::chrono::steady_clock::time_point mTakenOverAt;
    // A population was owed while another connection held the write lock: the timer asks again.
    std::atomic<bool> mPopulationLocked{false};
    bool mDatabaseExisted = true;
    bool mRunAsync = false;
    bool mStageView = false;
    bool mViewRestored = false;
    bool mLoadingFirst = false;
    InstrumentId mInstrumentId = kOwnInstrumentId;
    bool mCategory9Instrument = false;
    // Set while the population holds a transaction open on its thread.
    bool mTransactionOpen = false;
    ActiveFilterList mActiveFilters;
    BrowseNode mBrowseRoot = MakeBrowseRoot();
    BrowseNode* mCurrentBrowseNode = nullptr;
    HardwareBrowseOptions mHardwareOptions;
    IPresetBrowserView* mBrowserView = nullptr;
    IPresetToolbar* mToolbar = nullptr;
    bool mCriticalFilesIntact = true;
    std::unique_ptr<IPlaylistController> mPlaylistController;
    std::unique_ptr<TagsController> mTagsController;

private:
    struct UnlistedSave
    {
        PresetDataId id;
        std::string path;
    };
    // 0 when every write of the row reached the file (none is kept otherwise), else the library's
    // failure code.
    int WriteSavedPresetRow(const PresetDataId& id, const std::string& path);
    int WriteFailure(Database& database);
    static BrowseNode MakeBrowseRoot();
    void StartRefill(int triesLeft);
    void RunPendingRefreshes();

    TimerScheduler mTimerScheduler;
    int mTimerInterval = 0;
    std::vector<UnlistedSave> mUnlistedSaves;
    bool mReopenWhenWritable = false;
    // Where the damaged database that was replaced last was kept, until the user was told.
    std::string mRebuildToTell;
    std::vector<std::function<void()>> mPendingRefreshes;
    std::vector<SqlText> mPendingSuggestions;
    // A row asked of LoadPresetAtIndex while the first rows were being read, -1 for none.
    int32_t mIndexAwaitingRows = -1;
    // Last: its workers are waited for before anything they read goes.
    BackgroundRefill mRefill{mModel.GetDatabase()};
};

} // namespace Corvane::JuceCorvaneLib
