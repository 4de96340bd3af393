#pragma once

// The one object through which the rest of the system reads, changes, saves, converts,
// imports and exports presets. It holds the edited preset and owns its loader, the preset
// browser controller and the parameter wrapper. Preset operations run on the message thread
// or on the derived manager's loader thread (which serialises loads); listeners always hear
// of changes on the message thread.

#include "jucecorvanelib/src/Preset/IPresetBrowserController.h"
#include "jucecorvanelib/src/Preset/IPresetParamWrapper.h"
#include "jucecorvanelib/src/Preset/PresetBankArchive.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/Preset/PresetLoader.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class ISysexConvertor;

namespace Corvane::JuceCorvaneLib
{

class IOutputHWManager;
class IUndoSystemGetter;
class UIBuilder;
namespace DeclarativeUI
{
class SmartComponent;
}

// Runs preset notifications on the message thread. The user-interface library installs one
// over its message loop; without one, notifications run at once on the calling thread.
class IPresetMessageDispatcher
{
public:
    virtual ~IPresetMessageDispatcher() = default;
    virtual bool IsMessageThread() const = 0;
    virtual void Post(std::function<void()> message) = 0;
};
void SetPresetMessageDispatcher(IPresetMessageDispatcher* dispatcher);
// Runs the task on a later turn of the message loop, or at once when no dispatcher is installed.
void PostToMessageThread(std::function<void()> task);

// The controller's undo transactions as the preset manager uses them.
class IPresetUndoTransactions
{
public:
    virtual ~IPresetUndoTransactions() = default;
    virtual bool IsTransactionOpen() const = 0;
    virtual void BeginTransaction(const std::string& name, bool flag) = 0;
    virtual void EndTransaction(bool flag) = 0;
    // Records a change made of two functions without running it; nothing is recorded while the
    // history replays its changes.
    virtual void AddLambdaChange(std::function<void()> redo, std::function<void()> undo, const std::string& label) = 0;
    // True while the history runs the undo or redo of its changes.
    virtual bool IsReplaying() const = 0;
};

struct SaveCheckResult
{
    bool ok = true;
    std::string title;
    std::string message;
};

class IPresetManager
{
public:
    class IListener
    {
    public:
        virtual ~IListener() = default;
        virtual void OnCurrentPresetChanged() = 0;
        virtual void OnPresetLoadFinished() {}
        virtual void OnPresetSelected(const PresetDataId& id, int32_t slot, int32_t child) {}
        // The plug-in controller finished its initialisation.
        virtual void OnControllerInitialized() {}
    };

    enum MessageKind : int32_t
    {
        eMessage_PresetSelected = 0,
        eMessage_CurrentPresetChanged = 1,
    };

    explicit IPresetManager(std::unique_ptr<PresetLoader> loader);
    virtual ~IPresetManager();
    IPresetManager(const IPresetManager&) = delete;
    IPresetManager& operator=(const IPresetManager&) = delete;

    // Listener registry (message thread).
    void AddListener(IListener* listener);
    void RemoveListener(IListener* listener);
    void NotifyCurrentPresetChanged();
    void PostPresetMessage(int32_t kind);
    void NotifyControllerInitialized();

    IPresetBrowserController& GetPresetBrowserController();
    bool HasPresetBrowserController() const { return mPresetBrowserController != nullptr; }
    void SetPresetBrowserController(std::unique_ptr<IPresetBrowserController> controller);
    void CheckPresetParamWrapper() const;
    void SetPresetParamWrapper(std::unique_ptr<IPresetParamWrapper> wrapper);
    IPresetParamWrapper* GetPresetParamWrapper() const { return mPresetParamWrapper.get(); }
    std::string GetPresetFolder();
    void NotifyCurrentPresetSelected(int32_t slot);
    // An edit of a parameter changed the current preset (a sub-preset index of -1: the whole preset
    // of the slot, not one of its sub-presets). Listeners hear it as a selection of that preset.
    // Message thread.
    virtual void MarkPresetModified(uint32_t paramId, uint32_t slot, int32_t subPreset);
    // A part of the current preset changed: the preset is modified, and listeners hear it as a
    // selection of (id, slot, part).
    void MarkPartChanged(const PresetDataId& id, int32_t slot, int32_t part);
    void SetCurrentPresetId(const PresetDataId& id, int32_t container);
    void UpdateInstrumentVersions(IPresetParamWrapper& wrapper, PresetData& preset);
    void LoadSingleIntoPart(const PresetDataId& single, int32_t fromPart, int32_t toPart);
    // The file's path when the file was written (its row may still be missing: see
    // GetLastSaveOutcome).
    std::optional<std::string> SavePresetFileAndUpdatePresetList(const PresetData& preset, uint32_t slot,
                                                                 bool skipVersionStamp, bool select);
    // What the last save reached: the file, the browser's list, and the problem in words.
    struct SaveOutcome
    {
        bool fileWritten = false;
        bool listed = false;
        std::string problem;
    };
    const SaveOutcome& GetLastSaveOutcome() const { return mLastSaveOutcome; }
    bool PresetFileExists(const PresetDataId& id);
    std::optional<PresetData> ReadPresetFromId(const PresetDataId& id);
    bool IsPresetVersionSupported(const PresetData& preset, InstrumentId instrument);

    // A refused archive (see the free Import) gives false with the reason in outRefusal.
    bool Import(const std::string& archivePath, std::vector<PresetData>& presets, std::vector<PresetDataId>& failedIds,
                std::string* outRefusal = nullptr);
    // What adding presets to the library did: the files written (of which those the browser
    // cannot list yet), those that could not be, and the first reason why.
    struct AddedPresets
    {
        size_t written = 0;
        size_t unlisted = 0;
        size_t failed = 0;
        std::string problem;
    };
    // Writes the presets into one bank of the user's (the first one's, renamed when it clashes;
    // their ids become the written ones) and lists them.
    AddedPresets AddPresetsToDataBase(std::vector<PresetData>& presets, bool skipVersionStamp);
    std::pair<bool, std::string> Export(const std::string& targetPath, std::vector<PresetData> presets) const;

    // Where bank archives find and put their files (tests point them at private folders).
    void SetBankArchiveFolders(BankArchiveFolders folders) { mBankArchiveFolders = std::move(folders); }

    const PresetData& GetCurrentPreset() const { return mCurrentPreset; }
    // The value map of the preset that the last SetCurrentPreset replaced as a whole (empty once
    // taken): a caller that reads record after record reads the next into its nodes.
    std::map<std::string, float> TakeReplacedValues() { return std::exchange(mReplacedValues, {}); }
    // The edited preset's identity and part lists, for the editors of its parts.
    PresetData& EditCurrentPreset() { return mCurrentPreset; }
    const std::string& GetCurrentPresetPath() const { return mCurrentPresetPath; }
    // The loaded preset's file moved with its bank (a rename): its path and bank follow, its edits stay.
    void CurrentPresetMoved(const std::string& path, const std::string& oldBank, const std::string& newBank)
    {
        mCurrentPresetPath = path;
        if (mCurrentPreset.mId.mBank == oldBank)
            mCurrentPreset.mId.mBank = newBank;
    }
    bool IsModified() const { return mModified; }
    void SetModified(bool modified) { mModified = modified; }
    // A reload of the mappings after a load keeps the slot the edited-slot parameter names.
    bool RestoresEditedSlot() const { return mRestoreEditedSlot; }
    void SetRestoresEditedSlot(bool restore) { mRestoreEditedSlot = restore; }
    // Whether the edited preset plays one part only; the controller writes it when a part
    // receives another instrument.
    bool IsSinglePart() const { return mSinglePart; }
    void SetSinglePart(bool single) { mSinglePart = single; }
    int32_t GetCurrentPart() const { return mCurrentPart; }
    void SetPresetRootFolder(const std::string& folder) { mPresetRootFolder = folder; }

    // Virtual operations; the plug-in's manager replaces many of the neutral bodies.
    // The builder of the plug-in's current view, and a new builder of the plug-in for a slot and a
    // root component (owned by the caller): what the plug-in's editor hands over while it exists
    // (SetUIBuilderSources); none for a manager without an editor.
    virtual UIBuilder* GetUIBuilder() { return mCurrentUIBuilder ? mCurrentUIBuilder() : nullptr; }
    virtual UIBuilder* CreateUIBuilder(int32_t slot, DeclarativeUI::SmartComponent* root)
    {
        return mUIBuilderFactory ? mUIBuilderFactory(slot, root) : nullptr;
    }
    void SetUIBuilderSources(std::function<UIBuilder*()> current,
                             std::function<UIBuilder*(int32_t, DeclarativeUI::SmartComponent*)> factory)
    {
        mCurrentUIBuilder = std::move(current);
        mUIBuilderFactory = std::move(factory);
    }
    virtual bool CanOverwritePreset(const PresetDataId& id);
    // The save button's tests: the current preset can be saved where it is (a user preset found in
    // its folder, or any preset while the designers' mode lets factory presets be written); and
    // whether saving is offered before the preset was modified (that mode again).
    bool CanSavePreset();
    bool IsSaveOptionOn() { return IsSoundDesignMode(); }
    virtual void MergeUsageData(const nlohmann::json& data) {}
    virtual void SendUsageEvent(const std::string& category, const std::string& event, const nlohmann::json& content) {}
    virtual void SendUsageEventSimple(const std::string& category, const std::string& event, bool flag) {}
    virtual bool IsSoundDesignMode() { return false; }
    // Fills info with the product information of that id; false (info untouched) when there is none.
    virtual bool GetProductInfo(nlohmann::json& info, uint32_t infoId) { return false; }
    // The preset browser's database was populated or changed by another instance.
    virtual void OnPresetDatabaseChanged() {}
    virtual void SetSoundDesignMode(bool on) {}
    virtual bool IsSoundDesignModeAvailable() { return false; }
    virtual bool IsValidatorMode() { return false; }
    // Whether the product recommends presets similar to one (the result list's marker); not this one.
    virtual bool SupportsPresetRecommendation() { return false; }
    virtual void SetReservedParam11(float value) {}
    virtual void SetReservedParam12(int32_t index) {}
    // The loaded playlist element, for the internal parameter that reports the playlist position.
    virtual void SetPlaylistPositionParameter(float element) {}
    virtual void DisplayTextOnControllerScreens(const std::string& text) {}
    virtual void SetReservedParam13(float value) {}
    virtual float GetReservedParam13() { return 0.0f; }
    virtual bool IsControllerRestoring() { return false; }
    virtual bool IsApplyingPreset() { return false; }
    virtual bool IsPresetLoading() { return false; }
    virtual bool IsPresetLoadingOrBusy() { return false; }
    virtual void SetApplyingPreset(bool applying) {}
    virtual void SetPresetLoading(bool loading, bool quiet) {}
    // Set while a local preset (the values of one group of parameters) is applied.
    virtual void SetLocalPresetLoading(bool loading) { mLocalPresetLoading = loading; }
    bool IsLocalPresetLoading() const { return mLocalPresetLoading; }
    virtual int32_t GetUserIndex() { return mUserIndex; }
    virtual void SetUserIndex(int32_t index) { mUserIndex = index; }
    virtual void SetReservedParam5(int32_t part) {}
    virtual bool GetControllerFlag2() { return false; }
    virtual bool LoadThroughPresetLoader(const PresetLoadRequest& request);
    // By value: a caller done with its record moves it in (a state holds thousands of values).
    virtual void SetCurrentPreset(PresetData preset, const std::string& path, uint32_t slot);
    virtual void SetCurrentPresetFavoriteFlag(bool favourite) { mCurrentPreset.mId.mIsFavorite = favourite; }
    virtual void ClearCurrentPresetComment() { mCurrentPreset.mId.mComment.clear(); }
    virtual void SelectPart(uint32_t parameterId, int32_t slot, int32_t child);
    virtual bool LoadPresetData(PresetData& preset, const PresetLoadRequest& request);
    // True when the file was written and the browser lists it; GetLastSaveOutcome tells more.
    virtual bool SaveCurrentPreset(const PresetData& info, uint32_t slot, bool select);
    // The stored name (with its version) of the instrument loaded in the slot; here the product's.
    virtual std::string GetSlotInstrumentName(int32_t slot);
    virtual bool ConvertSingleOnSlot1ToMulti();
    virtual bool TurnMultiToSingle(uint32_t slotToRemove);
    virtual void SetCurrentPart(int32_t part) { mCurrentPart = part; }
    virtual bool SetParamMapping() { return true; }
    virtual bool AddParamMapping() { return true; }
    virtual int32_t UpdateParamMappings() { return 0; }
    virtual bool ApplyPresetData(const PresetData& preset) { return true; }
    // The running instrument's macros of a slot made again after ApplyPresetData: generated from
    // the parts (false when the one macro asked for does not exist), or their stored mappings
    // reloaded; one macro (single) or all.
    virtual bool GenerateSlotMacros(uint32_t slot, uint64_t index, bool single) { return true; }
    virtual bool ReloadSlotMacros(uint32_t slot, uint64_t index, bool single) { return true; }
    virtual PresetData GetDefaultPreset() { return PresetData(); }
    virtual void ConvertCurrentEditedPresetFromSingleToMulti(bool copyToAllParts);
    virtual void ConvertCurrentEditedPresetFromMultiToSingle();
    virtual PresetData GetCurrentPresetData() { return GetCurrentPresetDataForSlot(0); }
    virtual PresetData GetCurrentPresetDataForSlot(uint32_t slot);
    virtual bool WriteCurrentPresetToTemp(std::string& outPath);
    virtual bool WritePartToTemp(std::string& outPath, uint32_t part);
    virtual bool WritePartOfFileToTemp(std::string& outPath, uint32_t part, const std::string& sourcePath, bool keepNames);
    virtual bool WritePresetToTemp(std::string& outPath, const PresetData& preset);
    virtual void ConvertSysexToPresets(const std::string& sysexData, const std::string& target) {}
    // The product's SysEx patch convertor; null when the product imports no SysEx dumps.
    virtual ISysexConvertor* GetSysexConvertor() { return nullptr; }
    virtual bool GetSlotValue(const std::string& name, float& value, int32_t slot) { return false; }
    virtual void SetSlotValue(const std::string& name, bool notify, int32_t slot, float value) {}
    virtual bool GetSlotText(const std::string& name, std::string& text, int32_t slot) { return false; }
    virtual void SetSlotText(const std::string& name, const std::string& text, bool notify, int32_t slot) {}
    virtual void MoveSlotText(const std::string& name, std::string text, bool notify, int32_t slot) {}
    virtual bool GetControllerFlag3() { return false; }
    virtual int32_t GetControllerQuery() { return 0; }
    virtual void ExportNKSPages() {}
    virtual void* GetHardwareOutputManager() { return nullptr; }
    // The manager of the connected hardware controller; null while none is handled.
    virtual IOutputHWManager* GetOutputHWManager() { return nullptr; }
    // What the preset browser tells the plug-in controller (its action parameters and hooks);
    // neutral here. Message thread.
    // 0.0 while a hardware controller browses the browser's categories, 1.0 otherwise.
    virtual void SetBrowseState(float state) {}
    // The quick type category of the hardware's type buttons (0: none).
    virtual void OnTypeCategorySelected(float category) {}
    // The browser steps with its previous/next operations or hears an arrow key.
    virtual void OnPresetNavigation() {}
    virtual void OnPresetSelectedInBrowser(bool fromBrowser) {}
    virtual void OnPresetLoadFailed(uint32_t value, bool flag) {}
    // A stored user-interface preference of a slot of the plug-in controller; false without one.
    virtual bool GetPreferenceValue(const std::string& key, float& value, int32_t slot) { return false; }
    // Set while the current preset's information was edited in the info panel and not saved; the
    // browser loads no preset by path meanwhile.
    bool IsPresetInfoEdited() const { return mPresetInfoEdited; }
    void SetPresetInfoEdited(bool edited) { mPresetInfoEdited = edited; }
    // The hardware controller chosen by name: the plug-in controller takes its mapping.
    virtual void SendPresetNameToController(const std::string& name) {}
    virtual int32_t GetControllerQuery2() { return 0; }
    virtual std::string GetDisplayName(const std::string& name) { return name; }
    virtual void CollectAdditionalFiles(PresetData& preset, std::vector<FileToExport>& files, bool flag) {}
    virtual void WriteAdditionalFiles(PresetData& preset, std::vector<FileToImport>& files, bool flag) {}
    virtual std::string GetParamDisplayName(uint32_t paramId);
    virtual std::string GetParamName(uint32_t paramId);
    virtual std::vector<uint32_t> GetParamIds(uint32_t slot);
    virtual std::pair<std::string, std::string> GetParamDisplayTexts(InstrumentId instrument, const std::string& name,
                                                                     float value);
    virtual std::string GetParamDisplayNameByName(InstrumentId instrument, const std::string& name) { return name; }
    virtual std::vector<uint32_t> GetTransferParamIds(uint32_t slot);
    virtual void SendTextToPreview(const std::string& text) {}
    // The sound-pack store's download service: fetches a pack (component "" the whole pack,
    // "samples" what a preview lacks, "presets" the presets alone) into the target folder and
    // reports through the store's download listener; false when the request is refused.
    virtual bool RequestPackDownload(int32_t productId, const std::string& targetFolder, const std::string& component)
    {
        return false;
    }
    // The demo song a pack page offers; empty for none.
    virtual void SetSoundPreviewUrl(const std::string& url) {}
    virtual void StopSoundPreview() {}
    // Keeps the value under the key in the preferences of the part; saveNow writes them at once.
    virtual void SetPreferenceValue(const std::string& key, bool saveNow, int32_t part, float value) {}
    virtual void ResetReservedParam56() {}
    virtual IPresetUndoTransactions* GetUndoSystem() { return nullptr; }
    // The controller's undo history as views read it; null without a controller.
    virtual IUndoSystemGetter* GetUndoSystemGetter() { return nullptr; }
    virtual void* GetControllerInterface() { return nullptr; }
    virtual void BeginPresetUndoStep(int32_t part) {}
    // inLabel: the step's label (empty: after the preset loaded).
    virtual void EndPresetUndoStep(const std::string& inLabel) {}
    // The preset just saved is the current one: the controller names it in its state, unmodified.
    virtual void OnCurrentPresetSaved(uint32_t slot) {}
    virtual void CommitUndoStep() {}

    const std::string mBankImageName = kTemporaryBankImageName;

protected:
    std::set<IListener*> mListeners;
    std::string mPresetRootFolder = "./";
    std::unique_ptr<IPresetBrowserController> mPresetBrowserController;
    std::unique_ptr<PresetLoader> mPresetLoader;
    PresetData mCurrentPreset;
    std::map<std::string, float> mReplacedValues;
    bool mModified = false;
    bool mRestoreEditedSlot = false;
    bool mSinglePart = false;
    std::string mCurrentPresetPath;
    uint32_t mCurrentPresetSlot = 0;
    int32_t mCurrentPart = 0;
    std::unique_ptr<IPresetParamWrapper> mPresetParamWrapper;
    bool mImporting = false;
    SaveOutcome mLastSaveOutcome;
    PresetDataId mSelectedPresetId;
    int32_t mSelectedSlot = 0;
    int32_t mSelectedChild = -1;
    int32_t mUserIndex = 0;
    std::string mResourcesFolder;
    bool mUndoRedoInProgress = false;
    // Set by a successful import that left a bank image for the bank it brings.
    bool mPendingBankImage = false;
    bool mPresetInfoEdited = false;
    bool mLocalPresetLoading = false;
    BankArchiveFolders mBankArchiveFolders = BankArchiveFolders::Defaults();
    std::function<UIBuilder*()> mCurrentUIBuilder;
    std::function<UIBuilder*(int32_t, DeclarativeUI::SmartComponent*)> mUIBuilderFactory;

private:
    void HandleMessage(int32_t kind);
    // Queued notifications hold this weakly and are dropped once the manager is gone.
    std::shared_ptr<IPresetManager*> mAlive;
};

// The save dialog's check of a preset id: the mandatory fields, then CheckPresetNamesBeforeSave.
SaveCheckResult CheckPresetBeforeSave(IPresetManager& manager, const PresetDataId& id);
// The rules of the bank and name of a preset to save, for the save dialog and every outside
// caller alike: the factory bank is reserved outside sound-design mode, and both names must pass
// CheckFileNameValidity (they become a folder and a file inside the user's preset folder).
SaveCheckResult CheckPresetNamesBeforeSave(IPresetManager& manager, const std::string& bank, const std::string& name);
// A copy of the edited preset holding the current parameter values of a slot.
PresetData BuildPresetDataFromParams(IPresetParamWrapper& wrapper, uint32_t slot, int32_t variant);
bool SaveToFile(const PresetData& preset, const std::string& root, std::string* outReason = nullptr);
// Copies the parameters of part `from` to part `to` of the edited preset's slot.
bool CopyPartParameters(IPresetParamWrapper& wrapper, int32_t from, int32_t to, uint32_t slot, int32_t variant);
void BuildPartPresetFromParams(PresetData& out, IPresetParamWrapper& wrapper, int32_t part, uint32_t slot);

// Marker files of the sound designer's and the validator's modes.
struct SpecialModeMarkers
{
    bool soundDesignMarkerFound = false;
    bool soundDesignMode = false;
    bool validatorMode = false;
};
SpecialModeMarkers ReadSpecialModeMarkers();

} // namespace Corvane::JuceCorvaneLib
