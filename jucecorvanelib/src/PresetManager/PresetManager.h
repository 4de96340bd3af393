#pragma once

// The plug-in's preset manager: binds the preset machinery of IPresetManager to the running
// controller. It owns the asynchronous loader (and its worker thread) and the parameter
// wrapper, runs the two-step preset load (step 1 on the loading thread writes the values,
// step 2 on the message thread makes them live), guards the single/multi conversions against
// running loads, keeps the usage statistics, imports SysEx dumps and describes preset
// parameters for display.
//
// Threads: the message thread, and the loader's worker thread which runs Load (step 1). The
// state both touch (the recorded request, the load-in-progress mark, the step flags) is
// atomic or guarded by mStateMutex; the two steps of consecutive loads are serialised by
// mLoadMutex.

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/PresetManager/AsyncPresetLoader.h"
#include "jucecorvanelib/src/PresetManager/IAsyncPresetLoadSteps.h"
#include "jucecorvanelib/src/PresetManager/IPresetManagerController.h"
#include "jucecorvanelib/src/PresetManager/PresetLoadEnds.h"
#include "jucecorvanelib/src/PresetManager/PresetToLoadInfo.h"
#include "jucecorvanelib/src/PresetManager/UsageStatistics.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class PresetParamWrapper;

class PresetManager : public IPresetManager, private IAsyncPresetLoadSteps
{
public:
    // Reserved parameters used here: (table, index).
    struct ReservedRef
    {
        ReservedParamTable table;
        uint32_t index;
    };
    static constexpr ReservedRef kPresetLoading{ReservedParamTable::kFirst, 4};
    static constexpr ReservedRef kPresetMode{ReservedParamTable::kFirst, 5};
    static constexpr ReservedRef kMapControllerTab{ReservedParamTable::kFirst, 13};
    static constexpr ReservedRef kUrlAudioStreamerPlay{ReservedParamTable::kFirst, 56};
    static constexpr ReservedRef kHardwareFilterMode{ReservedParamTable::kThird, 11};
    static constexpr ReservedRef kHardwareFilterDisplay{ReservedParamTable::kThird, 12};

    // Starts the loader thread "AsyncPresetLoader" (std::system_error "thread constructor
    // failed" when it cannot). The controller may be null: every binding then answers as for a
    // missing controller.
    explicit PresetManager(IPresetManagerController* controller);
    ~PresetManager() override;

    // Loading (message thread): asynchronous requests return at once, synchronous ones when done.
    void RequestLoad(const PresetToLoadInfo& request);
    // Step 1, on the loading thread: true when applied, handed to step 2 or abandoned for a
    // newer request.
    bool Load(PresetData& preset, const PresetToLoadInfo& request);
    // Controller's terminate: waiting loads give up, the loader thread ends.
    void AbortLoads();
    bool IsRequestInProgress() const { return mRequestInProgress.load(); }
    // The ends of the asynchronous requests, each under the ticket LoadThroughPresetLoader gave
    // it: the newest ticket is GetLoadEnds()->GetLastTicket(). Closed by AbortLoads.
    const std::shared_ptr<PresetLoadEnds>& GetLoadEnds() const { return mLoadEnds; }
    std::string GetRecordedRequestPath() const;
    AsyncPresetLoader& GetAsyncLoader() { return *mAsyncLoader; }

    // Usage statistics (message thread).
    void RecordPresetUsage();
    void FlushSessionStatistics();
    UsageStatistics& GetStatistics() { return mStatistics; }

    // Bindings of the base interface.
    void MergeUsageData(const nlohmann::json& data) override;
    void SendUsageEvent(const std::string& category, const std::string& event, const nlohmann::json& content) override;
    void SendUsageEventSimple(const std::string& category, const std::string& event, bool flag) override;
    bool IsSoundDesignMode() override { return mSoundDesignMode; }
    void SetSoundDesignMode(bool on) override;
    bool IsSoundDesignModeAvailable() override { return mHasSoundDesignMarker; }
    bool IsValidatorMode() override { return mValidatorMode; }
    void SetReservedParam11(float value) override;
    void SetReservedParam12(int32_t item) override;
    void SetPlaylistPositionParameter(float element) override { SelectHardwareFilterDisplay(element); }
    void SelectHardwareFilterDisplay(float item);
    void DisplayTextOnControllerScreens(const std::string& text) override;
    void SetReservedParam13(float value) override;
    float GetReservedParam13() override;
    bool IsControllerRestoring() override;
    bool IsApplyingPreset() override;
    bool IsPresetLoading() override;
    bool IsPresetLoadingOrBusy() override;
    void SetApplyingPreset(bool applying) override;
    // The second argument tells a part load (slot not 0) from a whole-preset load.
    void SetPresetLoading(bool loading, bool partSlot) override;
    void SetReservedParam5(int32_t part) override;
    bool GetControllerFlag2() override;
    bool LoadPresetData(PresetData& preset, const PresetLoadRequest& request) override;
    // The browser's requests name a file: it is read and applied on the loader thread, as every
    // other request by path. Message thread.
    bool LoadThroughPresetLoader(const PresetLoadRequest& request) override;
    void SetCurrentPreset(PresetData preset, const std::string& path, uint32_t slot) override;
    void SelectPart(uint32_t parameterId, int32_t slot, int32_t child) override;
    bool SaveCurrentPreset(const PresetData& info, uint32_t slot, bool select) override;
    std::string GetSlotInstrumentName(int32_t slot) override;
    bool ConvertSingleOnSlot1ToMulti() override;
    bool TurnMultiToSingle(uint32_t slotToRemove) override;
    void SetCurrentPart(int32_t part) override;
    // No mapping manager in this product: no macro is generated; loading a mapping slot is
    // accepted when there is a controller.
    bool SetParamMapping() override { return false; }
    bool AddParamMapping() override { return mController != nullptr; }
    int32_t UpdateParamMappings() override;
    bool ApplyPresetData(const PresetData& preset) override;
    bool GenerateSlotMacros(uint32_t slot, uint64_t index, bool single) override;
    bool ReloadSlotMacros(uint32_t slot, uint64_t index, bool single) override;
    PresetData GetCurrentPresetData() override;
    // The current preset's identity and parts without its values (which cost a read of every
    // parameter), for a display of the preset. The parameter wrapper is left in the preset
    // transfer mode, as by GetCurrentPresetData. Empty without a controller.
    PresetData GetCurrentPresetIdentity();
    void ConvertCurrentEditedPresetFromSingleToMulti(bool copyToAllParts) override;
    void ConvertSysexToPresets(const std::string& path, const std::string& bank) override;
    ISysexConvertor* GetSysexConvertor() override;
    bool CanImportSysex(const std::string& path);
    // Appends one record per patch of the dump and imports them into the library (the records
    // become the ids written); what the import did.
    AddedPresets ImportSysexFile(const std::string& path, std::vector<PresetData>& records, const std::string& bank);
    bool GetControllerFlag3() override;
    void ExportNKSPages() override;
    void SendPresetNameToController(const std::string& name) override;
    std::string GetDisplayName(const std::string& displayName) override;
    std::pair<std::string, std::string> GetParamDisplayTexts(InstrumentId instrument, const std::string& name,
                                                             float value) override;
    std::pair<std::string, std::string> GetParamDisplayText(InstrumentId instrument, const std::string& name,
                                                            float value, const std::string& version);
    std::string GetParamDisplayNameByName(InstrumentId instrument, const std::string& name) override;
    void ResetReservedParam56() override;
    // The sound preview of the controller: the stream to play, and the stop of its playing.
    void SetSoundPreviewUrl(const std::string& url) override;
    void StopSoundPreview() override;
    // The controller's preferences of the part; nothing for a negative part.
    void SetPreferenceValue(const std::string& key, bool saveNow, int32_t part, float value) override;
    bool GetPreferenceValue(const std::string& key, float& value, int32_t slot) override;
    IPresetUndoTransactions* GetUndoSystem() override;
    IUndoSystemGetter* GetUndoSystemGetter() override;
    void* GetControllerInterface() override { return mController; }
    IOutputHWManager* GetOutputHWManager() override
    {
        return mController != nullptr ? mController->GetOutputHWManager() : nullptr;
    }
    void BeginPresetUndoStep(int32_t part) override;
    void EndPresetUndoStep(const std::string& inLabel) override;
    void OnCurrentPresetSaved(uint32_t slot) override;
    void CommitUndoStep() override;
    bool IsInstrumentParameterFileValid(InstrumentId instrument);

    // Removes a part of the current preset when it has a name and a bank.
    std::optional<bool> RemoveCurrentPresetSlot(uint32_t slot);
    uint32_t GetFocusedPart() const { return uint32_t(mCurrentPart < 0 ? 0 : mCurrentPart); }

private:
    struct LoadStepTwoContext
    {
        PresetData preset;
        PresetToLoadInfo request;
        bool async = false;
        uint64_t generation = 0;   // the value of mAppliedLoads its step 1 set
    };

    // IAsyncPresetLoadSteps, on the loading thread.
    int InitPresetToLoad(const PresetToLoadInfo& request, PresetData& preset, bool announce) override;
    bool LoadInitialisedPreset(const PresetToLoadInfo& request, PresetData& preset) override;
    bool LoadPreset(PresetData& preset, uint32_t slot, IPresetParamWrapper* wrapper, bool async) override;
    bool HasController() const override { return mController != nullptr; }
    bool IsMultiPartMode() const override;
    void PrepareSlotInstrument(uint32_t slot, InstrumentId instrument) override;
    void DeliverLoadResult(int status) override;
    void ReportLoadFailure(const PresetToLoadInfo& request, const std::string& problem) override;

    bool ApplyLoadedPreset(LoadStepTwoContext& context);
    void FadeOutSlot(uint32_t slot, bool resetAfter);
    void PrepareEnginesForLoad(uint32_t slot);
    void SetReserved(ReservedRef ref, uint32_t part, float value);
    bool UsesLoadTimeSet() const;

    IPresetManagerController* mController;
    std::unique_ptr<AsyncPresetLoader> mAsyncLoader;
    PresetParamWrapper* mWrapper = nullptr;   // owned by the base
    bool mHasSoundDesignMarker = false;
    bool mSoundDesignMode = false;
    bool mValidatorMode = false;
    std::mutex mLoadMutex;
    std::atomic<bool> mApplyingStepTwo{false};
    std::atomic<bool> mStepTwoPending{false};
    // Loads whose step 1 was applied; a step 2 runs only for the newest.
    std::atomic<uint64_t> mAppliedLoads{0};
    std::atomic<bool> mAbortLoads{false};
    std::atomic<bool> mRequestInProgress{false};
    mutable std::mutex mStateMutex;   // guards mRecordedRequest
    PresetToLoadInfo mRecordedRequest;
    UsageStatistics mStatistics;
    std::shared_ptr<PresetLoadEnds> mLoadEnds = std::make_shared<PresetLoadEnds>();
    // Posted step-2 closures hold it weakly and do nothing once the manager is gone.
    std::shared_ptr<PresetManager*> mAliveToken;
};

} // namespace Corvane::JuceCorvaneLib
