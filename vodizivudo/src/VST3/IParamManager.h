#pragma once
// How user-interface controls edit parameters and reach the controller's parameter listeners.
// Threads: the message thread, except ForceParamValue (any thread; posted to the message thread).

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::VodizivUdo
{

class IParamListener;
class ParamInterface;
class ParamValue;
struct ParamDescriptor;

class IParamManager
{
public:
    virtual ~IParamManager() = default;
    // An edit gesture of the source on the parameter: the host hears of it for slot 0's
    // host-visible parameters, and the undo history keeps the gesture's changes together.
    virtual void BeginEdit(int32_t inSourceKind, uint32_t inParamId) = 0;
    virtual void EndEdit(int32_t inSourceKind, uint32_t inParamId) = 0;
    // Applies the value even when it equals the current one.
    virtual bool ForceParamValue(int32_t inSourceKind, uint32_t inParamId, const ParamValue& inValue) = 0;
    // Registers the listener for the id; the result is a running registration number, which the
    // listener uses as the change source of its own edits.
    virtual int32_t RegisterController(uint32_t inParamId, IParamListener* inListener) = 0;
    virtual void UnregisterController(uint32_t inParamId, IParamListener* inListener) = 0;
    // Moves the listener from the old id to the new one (-1 on either side: none).
    virtual void ChangeRegisteredController(IParamListener* inListener, uint32_t inOldId, uint32_t inNewId) = 0;

    // What the editor's controls read. Parameter objects are looked up at each call (a committed
    // preset load exchanges them). The defaults answer as for a parameter that does not exist, so
    // that managers without parameter objects need not implement them.
    virtual const ParamInterface* GetParamForUI(uint32_t /*inParamId*/) const { return nullptr; }
    virtual const ParamDescriptor* GetParamDescriptorForUI(uint32_t /*inParamId*/) const { return nullptr; }
    // True while a preset or the plug-in's state is being applied.
    virtual bool IsLoadingPresetForUI() const { return false; }
    // The text the editor shows for the normalized value: the item name, or the value with its
    // unit, as the parameter formats it.
    virtual std::string GetParamValueTextForUI(uint32_t /*inParamId*/, float /*inNormalized*/) const { return {}; }
    // The item names the editor shows: the parameter's own.
    virtual const std::vector<std::string>* GetParamItemNamesForUI(uint32_t /*inParamId*/) const { return nullptr; }
    // MIDI learn's choice of parameter (inUnselect: forget it; inNotify: learn mode follows).
    virtual void SelectParamForAssignment(uint32_t /*inParamId*/, bool /*inUnselect*/, bool /*inNotify*/) {}

    // What the controls show of MIDI learn: the reserved parameters that carry its state (learn
    // mode, the parameter chosen for learning, the record of the last assignment change; all ones
    // each without it), learn mode and the chosen parameter (all ones for none).
    struct MidiLearnParamIds
    {
        uint32_t mLearnMode = 0xFFFFFFFFu;
        uint32_t mSelection = 0xFFFFFFFFu;
        uint32_t mAssignmentChanged = 0xFFFFFFFFu;
        // The macros' map-assign mode, its target, the record of a macro assignment, and the
        // parameter-transfer mode.
        uint32_t mMapAssignMode = 0xFFFFFFFFu;
        uint32_t mMapAssignTarget = 0xFFFFFFFFu;
        uint32_t mMacroAssigned = 0xFFFFFFFFu;
        uint32_t mTransferMode = 0xFFFFFFFFu;
    };

    virtual MidiLearnParamIds GetMidiLearnParamIds() const { return {}; }
    virtual bool IsMidiLearnModeOnForUI() const { return false; }
    virtual uint32_t GetMidiLearnSelectionForUI() const { return 0xFFFFFFFFu; }
};

} // namespace Corvane::VodizivUdo
