#pragma once
// What the controller needs of the macro and parameter-mapping manager: which parameter an edit
// of a mapped parameter stands for, and the slot records that follow a committed standby load.
// The macro library implements it and installs its creation function
// (ControllerServiceFactories::mParamMappingMgr); without it mapping is not available and
// every edit addresses the parameter it names.
// Threads: message thread, and the preset loader's worker for the slot operations.

#include "vodizivudo/src/Params/ParamDescriptor.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Corvane::VodizivUdo
{

class IAudioParamMappings;

class IParamMappingManager
{
public:
    static constexpr size_t kMaxMappingsOfParam = 36;
    struct MappingEntry
    {
        uint32_t mSourceId = ~0u;
        uint32_t mTargetId = ~0u;
    };
    using MappingList = std::array<MappingEntry, kMaxMappingsOfParam>;

    virtual ~IParamMappingManager() = default;

    // The parameter a macro-driven parameter maps to.
    virtual std::optional<uint32_t> GetMappedParamId(uint32_t inId) const = 0;
    // The parameter mapped under a mapping name in one of the manager's mapping families of its
    // current slot; inPartParam says whether the name belongs to a parameter of slot 1 or 2.
    virtual std::optional<uint32_t> GetMappedParamIdAt(const std::string& inMappingName, bool inPartParam) const = 0;
    // Every parameter the mapping families of the three slots list as a mapping's source.
    virtual void CollectListedParamIds(std::set<uint32_t>& outIds) const { outIds.clear(); }
    // The parameter that a parameter's n-th mapping drives; none when the manager is not ready or
    // the parameter has no n-th mapping.
    virtual std::optional<uint32_t> GetMappedParamIdAt(uint32_t /*inId*/, size_t /*inIndex*/) const
    {
        return std::nullopt;
    }
    // The mappings as the audio thread expands a host change of a source (null: the message
    // thread alone applies them).
    virtual IAudioParamMappings* GetAudioMappings() { return nullptr; }
    // Whether that expansion of a change of the source gives the target its value, in the block
    // that carries the change.
    virtual bool ExpandsForAudio(uint32_t /*inSource*/, uint32_t /*inTarget*/) const { return false; }
    // The mapping entries of a parameter; the count filled.
    virtual size_t GetMappingsOfParam(uint32_t inId, MappingList& outEntries) const = 0;
    // Resets the mappings of a slot (a new instrument comes into it).
    virtual void ClearSlot(uint32_t inSlot) = 0;
    // Exchanges a slot's current and standby mapping records.
    virtual void SwapSlotRecords(uint32_t inSlot) = 0;
    // Brings the mappings into force after a preset was loaded into a part (0: the whole
    // preset) or a host state was applied; an empty name keeps the part's current mapping set.
    virtual void RefreshMappings(uint32_t /*inPart*/, const std::string& /*inName*/) {}
    // Called with true before the editor view is built and with false once it is.
    virtual void RefreshMappingDisplays(bool /*inSuspend*/) {}
    // The part the user edits (0: the instrument itself).
    virtual void SetFocusedPart(uint32_t /*inPart*/) {}
    // The slot whose mappings the manager edits.
    virtual uint32_t GetCurrentSlot() const { return 0; }
    // Macro-mapping assign mode; the manager mirrors it in the reserved "MapAssignModeOn".
    virtual void SetAssignMode(bool /*inOn*/) {}
    // Macros of slot 0 taken again from what the parts' hardware controls reach, after part
    // inPart (1 or 2) was replaced: one macro (inSingle) or all; false when the one macro is not
    // among the slot's macros. A manager without per-slot macros has nothing to generate.
    virtual bool GenerateMacros(uint32_t /*inPart*/, uint64_t /*inIndex*/, bool /*inSingle*/) { return true; }
    // Brings the stored mappings of a slot into force again after the instrument received a
    // preset's values (one macro's or all, as the caller asks).
    virtual void ReloadSlotMacros(uint32_t /*inSlot*/, uint64_t /*inIndex*/, bool /*inSingle*/) {}
    // Whether a macro of the edited slot stores a target, or an internal parameter as target.
    virtual bool HasMacroWithAssignedTarget() const { return false; }
    virtual bool HasMacroWithSpecialTarget() const { return false; }
    // Builds the macros and hardware mappings of a slot that received an instrument (0: none);
    // a manager without per-slot macros has nothing to build.
    virtual void InitializeSlot(uint32_t /*inSlot*/, int32_t /*inInstrumentId*/) {}

    // Macro-mapping assignment from the editor: while assign mode is on, a selected parameter
    // becomes the current source or the target of the edited mapping. A manager without that
    // editor never has assign mode on.
    virtual bool IsAssignModeOn() const { return false; }
    // The parameter chosen as target of the edited mapping; ~0u for none.
    virtual uint32_t GetAssignTargetId() const { return ~0u; }
    virtual bool TargetAcceptsSources() const { return false; }
    virtual void MakeCurrentSource(uint32_t /*inId*/) {}
    virtual void MakeTarget(uint32_t /*inId*/) {}
    // A parameter touched in assign mode that is no mapping source: it becomes a destination of
    // the edited macro; false when the manager takes none.
    virtual bool AssignParamToMacro(uint32_t /*inId*/) { return false; }
    virtual void SelectMapping(int32_t /*inIndex*/) {}
    // Start-up: the hardware-controller descriptions read from the installation (their names).
    virtual void SetControllerDescriptions(const std::vector<std::string>& /*inNames*/) {}
    // Start-up: whether the slot's instrument takes mappings; a refusal ends the start-up.
    virtual bool AcceptsSlotInstrument(uint32_t /*inSlot*/, int32_t /*inInstrumentId*/) { return true; }
    // Start-up, after everything else: the macros drive their mapped parameters once, every
    // slot, with the manager's mapping-in-progress flag raised first.
    virtual void SetMappingInProgress(bool /*inOn*/) {}
    virtual void ApplyMappingsToAllSlots() {}
    // Set while one of the manager's update operations runs: the changes it makes mark no preset
    // modified.
    virtual bool IsBusy() const { return false; }
    // The selection flag of a slot's record: slot 0 (the whole instrument), part 1 or part 2
    // selected for editing.
    virtual bool IsPartSelected(uint32_t /*inSlot*/) const { return false; }
    // The hardware's part button or screens chose the slot to edit (from the slot edited so far);
    // whether the selection was taken.
    virtual bool SelectSlotFromHardware(uint32_t /*inFrom*/, uint32_t /*inTo*/) { return false; }
    // A changed parameter that takes part in mappings: the parameters its macro drives (plain, or
    // aware of the source kind), the targets of its mapping, the target its descriptor's target
    // list names (nothing without one) and one target, and the parameter selector.
    virtual void UpdateMacroDrivenParams(uint32_t /*inId*/) {}
    virtual void UpdateMacroDrivenParamsFromSource(uint32_t /*inId*/, int32_t /*inSourceKind*/) {}
    virtual void UpdateMappingTargets(uint32_t /*inId*/, int32_t /*inSourceKind*/) {}
    virtual std::optional<uint32_t> FindDescriptorTarget(const ParamDescriptor& /*inDescriptor*/,
                                                         uint32_t /*inId*/) const
    {
        return std::nullopt;
    }
    virtual void UpdateTarget(uint32_t /*inTargetId*/, int32_t /*inSourceKind*/) {}
    virtual void FollowParamInSelector(uint32_t /*inId*/) {}
    // The list of parameters already transferred to a part: adds the id when absent; whether it
    // was there already.
    virtual bool AddTransferredParam(uint32_t /*inId*/) { return false; }
};

// A host parameter a macro can drive directly: automatable, a float, in a section, neither read
// only nor a MIDI controller's, and no part of a mapping itself.
inline bool IsPlainMacroDestination(const ParamDescriptor& inDescriptor)
{
    return inDescriptor.IsAutomatable() && inDescriptor.mDefaultValue.IsFloat() && inDescriptor.mMappingRoles == 0 &&
           !inDescriptor.mGroupName.empty() && inDescriptor.mDisplayName != "Unused" &&
           (inDescriptor.mVstFlags & kVstReadOnly) == 0 && !inDescriptor.mIsMidiControllerParam;
}

// The parameter that an edit gesture of the described parameter stands for: its macro's target,
// a target mapped under its mapping name, or the source of an unassigned mapping entry of that
// target; the id itself when none applies.
uint32_t ResolveEditId(const ParamDescriptor& inDescriptor, uint32_t inId, const IParamMappingManager& inManager);

} // namespace Corvane::VodizivUdo
