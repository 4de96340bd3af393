#pragma once

// What the plug-in's preset manager and its parameter wrapper need of the controller that owns
// them. The controller implements it beside itself, so this library never depends on the
// controller's classes. Operations that a controller without engine hosting, mappings or
// hardware controllers cannot perform have neutral bodies ("not available").
//
// Threads: every operation runs on the message thread unless its comment says otherwise.
// Parameter sets: a set selector of 1 means the slot's load-time set (filled by step 1 of an
// asynchronous load on the loader thread, made live by CommitLoadTimeParameters), any other
// value the live set.

#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "vodizivudo/src/Params/ParamDescriptor.h"
#include "vodizivudo/src/Params/ParamValue.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class ISysexConvertor;

namespace Corvane::JuceCorvaneLib
{

class IOutputHWManager;
class IPresetUndoTransactions;
class IUndoSystemGetter;
class VersionnedPresetConverter;

// The controller's three tables of reserved parameters, addressed by (table, index, part).
enum class ReservedParamTable : int32_t
{
    kFirst = 0,    // 69 entries
    kSecond = 1,   // 34 entries
    kThird = 2,    // 25 entries
};

class IPresetManagerController
{
public:
    virtual ~IPresetManagerController() = default;

    // Any thread.
    virtual bool IsMessageThread() const = 0;
    // Any thread: runs the task later on the message thread.
    virtual void PostToMessageThread(std::function<void()> task) = 0;

    // Controller flags; any thread.
    virtual bool IsInitialised() const = 0;
    virtual bool IsRestoringHostState() const = 0;
    virtual bool IsApplyingPresetValues() const = 0;
    virtual void SetApplyingPresetValues(bool applying) = 0;
    virtual bool IsPresetLoading() const = 0;
    virtual void SetPresetLoadingFlag(bool loading) = 0;
    virtual bool IsAudioActive() const { return false; }
    virtual bool IsMidiControllerEnabled() const { return false; }
    virtual bool IsMultiPartMode() const { return false; }
    virtual bool HasUserChangedMacro() const { return false; }

    // Parameters.
    virtual std::optional<uint32_t> GetReservedParamId(ReservedParamTable table, uint32_t index,
                                                       uint32_t part) const = 0;
    // The controller's parameter-setting entry; any thread (posted off the message thread).
    virtual void SetParamValue(int32_t origin, uint32_t id, const VodizivUdo::ParamValue& value) = 0;
    virtual float GetParamValue(uint32_t id) const = 0;
    // Number of value names of a list parameter, 0 for a continuous one.
    virtual uint32_t GetParamItemCount(uint32_t id) const = 0;
    virtual uint32_t GetSlotCount() const = 0;
    // Loader thread for the load-time set, message thread otherwise.
    virtual InstrumentId GetSlotInstrument(uint32_t slot, int32_t set) const = 0;
    // The value a parameter holds in a set; null when the set has no such parameter.
    virtual std::optional<VodizivUdo::ParamValue> ReadParamValue(uint32_t id, int32_t set) const = 0;
    // Writes a value straight into a parameter of a set, told to its listeners with the source.
    virtual bool WriteParamValue(uint32_t id, const VodizivUdo::ParamValue& value, int32_t source, int32_t set) = 0;
    // Makes sure the slot's parameter objects exist for the instrument.
    virtual void EnsureSlotParameters(uint32_t slot, InstrumentId instrument, int32_t set) {}
    virtual const VodizivUdo::ParamDescriptor& GetFallbackDescriptor() const = 0;
    // The product's converter of presets saved by older versions; null: none.
    virtual VersionnedPresetConverter* GetPresetConverter() { return nullptr; }

    // The two steps of a preset load.
    virtual bool IsEngineHostingActive() const { return false; }
    virtual bool IsSmoothTransitionOn() const { return false; }
    virtual bool IsProcessingRunning() const { return false; }
    virtual uint32_t GetEngineSlotCount() const { return 0; }
    virtual void RecycleReleasedEngines() {}
    // Per-slot transition state shared with the audio thread: 0 idle, 1 fade-out requested,
    // 2 fading, 3 silent; null when the slot has none.
    virtual std::atomic<int32_t>* GetTransitionState(uint32_t slot) { return nullptr; }
    virtual std::atomic<int32_t>* GetEngineReleaseState(uint32_t slot) { return nullptr; }
    virtual void RecycleSlotInstance(uint32_t slot) {}
    virtual void StopEngineReleaseTimer() {}
    virtual void PrepareSlotInstrument(uint32_t slot, InstrumentId instrument) {}
    virtual void AssignSlotInstruments(InstrumentId instrument, InstrumentId part1, InstrumentId part2, bool async) {}
    virtual void AssignSlotInstrument(uint32_t slot, InstrumentId instrument, bool async) {}
    virtual void LockSlotEngines(uint32_t slot) {}
    virtual void SetSlotEnginesLocked(bool lock, uint32_t slot) {}
    virtual void CommitLoadTimeParameters(uint32_t slot) = 0;
    virtual void ResetSlotMappings() {}
    virtual void RefreshSlotProcessingData(uint32_t slot, bool async) {}
    // Locked-parameter restore, linked-value resend and sample reload of a slot's rules; true
    // when a locked parameter had to be set back.
    virtual bool RunSlotParameterRules(uint32_t slot) { return false; }
    virtual bool PushParametersToEngines(uint32_t slot) = 0;
    virtual void ApplyPresetMappings(uint32_t slot) {}
    virtual void MarkSlotChanged(uint32_t slot, int32_t reason) {}
    virtual void SendCurrentPresetToHardware() {}
    // The manager of the connected hardware controller's screens; null without one.
    virtual IOutputHWManager* GetOutputHWManager() { return nullptr; }
    // The host's restart request for changed parameter values, when the host gave a handler.
    virtual void RequestHostParamRestart() {}

    // Undo of preset changes.
    virtual IPresetUndoTransactions* GetUndoSystem() { return nullptr; }
    virtual IUndoSystemGetter* GetUndoSystemGetter() { return nullptr; }
    virtual void BeginPresetChangeUndo(uint32_t slot) {}
    // Records the change since the snapshot as one step, labelled inLabel (empty: after the preset
    // loaded).
    virtual void EndPresetChangeUndo(const std::string& inLabel) {}
    virtual void DiscardPresetChangeUndo() {}
    // Forgets the snapshot of a load that did not happen.
    virtual void DropPresetChangeUndo() {}

    // Host state and SysEx.
    // The record may be consumed.
    virtual int32_t SetStateFromPresetData(PresetData& record, int32_t flag) { return 0; }
    // Owned by the controller; null when the file cannot be imported.
    virtual ISysexConvertor* GetSysexConvertor(const std::string& path) { return nullptr; }
    // The developer's export of the NKS parameter pages.
    virtual void ExportNKSPages() {}
    virtual bool IsInstrumentParameterFileValid(InstrumentId instrument) { return false; }

    // Hardware, editor and mapping hooks that this product may lack.
    virtual void SetHardwareDisplayText(const std::string& text) {}
    virtual void SelectMidiController(const std::string& name) {}
    // The stream the sound preview plays; nothing without a preview player.
    virtual void SetSoundPreviewUrl(const std::string& url) {}
    // A value kept in the preferences file of a part; saveNow writes the file at once.
    virtual void SetPreferenceValue(const std::string& key, bool saveNow, uint32_t part, float value) {}
    // The value kept under the key in the preferences of a part; false when none is kept.
    virtual bool GetPreferenceValue(const std::string& key, uint32_t part, float& value) { return false; }
    virtual void ShowPartEditor(uint32_t part) {}
    virtual void SetMappingFocusedPart(uint32_t part) {}
    virtual bool RemapMacroSet(uint32_t slot, uint32_t set) { return false; }
    // The mapping manager's macros of a slot made again (see IPresetManager::GenerateSlotMacros).
    virtual bool GenerateSlotMacros(uint32_t slot, uint64_t index, bool single) { return true; }
    virtual void ReloadSlotMacros(uint32_t slot, uint64_t index, bool single) {}
};

} // namespace Corvane::JuceCorvaneLib
