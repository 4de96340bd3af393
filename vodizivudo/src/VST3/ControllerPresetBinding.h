#pragma once
// The controller as its preset manager sees it. Step 1 of an asynchronous load writes into the
// load-time set: the standby copy (bank 1) of the slots it loads, prepared on the loader thread;
// step 2 commits those slots on the message thread. Every other access goes to the controller's
// live parameters on the message thread. A load enters the undo history as the controller's one
// preset-load change.

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/PresetManager/IPresetManagerController.h"
#include "vodizivudo/src/VST3/ControllerUndoHistory.h"

#include <array>
#include <atomic>
#include <optional>

namespace Corvane::VodizivUdo
{

class BaseController;

class ControllerPresetBinding : public JuceCorvaneLib::IPresetManagerController,
                                private JuceCorvaneLib::IPresetUndoTransactions
{
public:
    explicit ControllerPresetBinding(BaseController& inController);

    bool IsMessageThread() const override;
    JuceCorvaneLib::IOutputHWManager* GetOutputHWManager() override;
    void PostToMessageThread(std::function<void()> inTask) override;

    bool IsInitialised() const override;
    bool IsRestoringHostState() const override;
    bool IsApplyingPresetValues() const override { return mApplyingPresetValues.load(); }
    void SetApplyingPresetValues(bool inApplying) override;
    bool IsPresetLoading() const override;
    void SetPresetLoadingFlag(bool inLoading) override;
    bool IsEngineHostingActive() const override;
    bool IsProcessingRunning() const override;
    uint32_t GetEngineSlotCount() const override;
    void RecycleReleasedEngines() override;
    void PrepareSlotInstrument(uint32_t inSlot, JuceCorvaneLib::InstrumentId inInstrument) override;
    void AssignSlotInstruments(JuceCorvaneLib::InstrumentId inInstrument, JuceCorvaneLib::InstrumentId inPart1,
                               JuceCorvaneLib::InstrumentId inPart2, bool inAsync) override;
    void AssignSlotInstrument(uint32_t inSlot, JuceCorvaneLib::InstrumentId inInstrument, bool inAsync) override;
    void LockSlotEngines(uint32_t inSlot) override;
    void SetSlotEnginesLocked(bool inLock, uint32_t inSlot) override;

    std::optional<uint32_t> GetReservedParamId(JuceCorvaneLib::ReservedParamTable inTable, uint32_t inIndex,
                                               uint32_t inPart) const override;
    void SetParamValue(int32_t inOrigin, uint32_t inId, const ParamValue& inValue) override;
    float GetParamValue(uint32_t inId) const override;
    uint32_t GetParamItemCount(uint32_t inId) const override;
    uint32_t GetSlotCount() const override;
    JuceCorvaneLib::InstrumentId GetSlotInstrument(uint32_t inSlot, int32_t inSet) const override;
    std::optional<ParamValue> ReadParamValue(uint32_t inId, int32_t inSet) const override;
    bool WriteParamValue(uint32_t inId, const ParamValue& inValue, int32_t inSource, int32_t inSet) override;
    void EnsureSlotParameters(uint32_t inSlot, JuceCorvaneLib::InstrumentId inInstrument, int32_t inSet) override;
    const ParamDescriptor& GetFallbackDescriptor() const override;

    void CommitLoadTimeParameters(uint32_t inSlot) override;
    bool RunSlotParameterRules(uint32_t inSlot) override;
    bool PushParametersToEngines(uint32_t inSlot) override;
    void MarkSlotChanged(uint32_t inSlot, int32_t inReason) override;
    void RequestHostParamRestart() override;
    void SendCurrentPresetToHardware() override;

    JuceCorvaneLib::IPresetUndoTransactions* GetUndoSystem() override { return this; }
    JuceCorvaneLib::IUndoSystemGetter* GetUndoSystemGetter() override { return &mUndoHistory; }
    void BeginPresetChangeUndo(uint32_t inSlot) override;
    void EndPresetChangeUndo(const std::string& inLabel) override;
    void DiscardPresetChangeUndo() override;
    void DropPresetChangeUndo() override;

    int32_t SetStateFromPresetData(JuceCorvaneLib::PresetData& ioRecord, int32_t inFlag) override;
    void ShowPartEditor(uint32_t inPart) override;
    // A hardware controller chosen by name (the browser page): its mapping and the browser follow.
    void SelectMidiController(const std::string& inName) override;
    void SetMappingFocusedPart(uint32_t inPart) override;
    // A preset loaded into the slot (0: the whole preset): its mappings come into force, and
    // assigning a macro ends.
    void ApplyPresetMappings(uint32_t inSlot) override;
    bool GenerateSlotMacros(uint32_t inSlot, uint64_t inIndex, bool inSingle) override;
    void ReloadSlotMacros(uint32_t inSlot, uint64_t inIndex, bool inSingle) override;
    ISysexConvertor* GetSysexConvertor(const std::string& inPath) override;
    void ExportNKSPages() override;
    void SetSoundPreviewUrl(const std::string& inUrl) override;
    void SetPreferenceValue(const std::string& inKey, bool inSaveNow, uint32_t inPart, float inValue) override;
    bool GetPreferenceValue(const std::string& inKey, uint32_t inPart, float& outValue) override;
    JuceCorvaneLib::VersionnedPresetConverter* GetPresetConverter() override;

private:
    // IPresetUndoTransactions over the controller's undo history.
    bool IsTransactionOpen() const override { return mOpenTransactions > 0; }
    void BeginTransaction(const std::string& inName, bool inFlag) override;
    void EndTransaction(bool inFlag) override;
    void AddLambdaChange(std::function<void()> inRedo, std::function<void()> inUndo,
                         const std::string& inLabel) override;
    bool IsReplaying() const override;

    // Loader thread: whether this call writes the standby copy.
    bool IsStandbyLoad() const;
    // Loader thread: the slot's standby copy, prepared once per load.
    bool EnsureStandbySlot(uint32_t inSlot, int32_t inInstrument);

    BaseController& mController;
    std::atomic<bool> mApplyingPresetValues{false};
    // Slots whose standby copy the load in progress prepared: set on the loader thread, taken
    // by the commit on the message thread (the loader waits for that commit before its next load).
    std::array<std::atomic<bool>, 3> mStandbyPrepared{};
    int mOpenTransactions = 0;
    ControllerUndoHistory mUndoHistory;
};

} // namespace Corvane::VodizivUdo
