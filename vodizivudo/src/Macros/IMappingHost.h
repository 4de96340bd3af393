#pragma once
// What the macro and mapping manager needs of the controller: descriptors, values, writes with
// an origin code and listening. The controller's adapter implements it (ControllerMappingHost);
// tests give the manager a table of parameters of their own.
// Threads: message thread.

#include "jucecorvanelib/src/Preset/PresetData.h"
#include "vodizivudo/src/Params/ParamDescriptor.h"
#include "vodizivudo/src/Params/ParamValue.h"
#include "vodizivudo/src/Params/ParameterDescriptors.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Corvane::VodizivUdo
{

class IParamListener;

class IMappingHost
{
public:
    virtual ~IMappingHost() = default;
    // The descriptor table of an instrument; null when it has none.
    virtual const ParameterDescriptors* GetInstrumentDescriptors(int32_t inInstrumentId) const = 0;
    virtual int32_t GetSlotInstrumentId(uint32_t inSlot) const = 0;
    // The descriptor of a parameter id; null when no parameter has it.
    virtual const ParamDescriptor* GetDescriptor(uint32_t inId) const = 0;
    // The current value (a float 0 for an unknown id).
    virtual ParamValue GetValue(uint32_t inId) const = 0;
    // Applies a value with an origin code (the controller's source kinds).
    virtual void WriteValue(int32_t inOrigin, uint32_t inId, const ParamValue& inValue) = 0;
    // A host edit gesture around one write; IsEditing tells whether one is open on any parameter.
    virtual void BeginEdit(uint32_t inId) = 0;
    virtual void EndEdit(uint32_t inId) = 0;
    virtual bool IsEditing() const = 0;
    // Registers the listener with the parameter; false when no parameter has the id.
    virtual bool Listen(uint32_t inId, IParamListener& inListener) = 0;
    // The history: a change made of two functions, kept as one step with what the step records
    // around it; nothing is kept while the history replays its changes.
    virtual void BeginUndoStep(const std::string& /*inName*/) {}
    virtual void EndUndoStep() {}
    virtual void AddUndoableChange(std::function<void()> /*inRedo*/, std::function<void()> /*inUndo*/,
                                   const std::string& /*inLabel*/)
    {
    }
    virtual bool IsUndoReplaying() const { return false; }
    // The title the host shows for a parameter (empty: its own name again).
    virtual void SetDisplayedName(uint32_t /*inId*/, const std::string& /*inText*/) {}
    // A mapping edit that changes the edited preset without a parameter of its own.
    virtual void MarkPresetModified() {}
    // The id of a reserved parameter of slot 0 by name.
    virtual std::optional<uint32_t> FindReservedParam(const std::string& inName) const = 0;
    // What the edited preset says of the versions that saved it, for the repairs of older
    // presets' mappings; none without a preset manager.
    struct PresetVersion
    {
        bool mMulti = false;       // a two-part preset (converted to one, or made as one)
        bool mConverted = false;   // converted from a one-part preset by this plug-in
        std::string mLastSavedBy;  // the version of the player that saved it last ("5.8.4"; empty: unknown)
        int32_t mPart1 = 0;        // the parts' instruments
        int32_t mPart2 = 0;
    };
    virtual std::optional<PresetVersion> GetEditedPresetVersion() const { return std::nullopt; }
    // The edited preset as the last load or stored state brought it (its values, data and flags);
    // null without a preset manager, and then nothing is reloaded.
    virtual const JuceCorvaneLib::PresetData* GetEditedPreset() const { return nullptr; }
    // The preset manager asks that a reload keeps the slot "MapControllerTab" names as edited.
    virtual bool RestoresEditedSlot() const { return false; }
    // A stored state is being applied: the controller reloads the mappings once it is done.
    virtual bool IsApplyingState() const { return false; }
    // The hardware controller's manager keeps the value of each hardware or macro source, by
    // slot and by index within it; a load writes them when the controller has one.
    virtual bool KeepsHardwareValues() const { return false; }
    virtual void KeepHardwareValue(uint32_t /*inSource*/, float /*inValue*/) {}
    // The preset manager's part edited (0: the whole instrument): the editor shows a part's editor.
    virtual void SetEditedPart(uint32_t /*inPart*/) {}
    // Whether the controller is still starting (a slot chosen then is loaded later, with the rest).
    virtual bool IsStarting() const { return false; }
    // The preset browser's answer to a slot chosen on the hardware (from the slot edited so far);
    // none without a preset manager. std::runtime_error "The preset Browser Controller hasn't been
    // created yet" without a browser.
    virtual std::optional<bool> AskBrowserToSelectSlot(uint32_t /*inCurrent*/, uint32_t /*inRequested*/)
    {
        return std::nullopt;
    }
};

} // namespace Corvane::VodizivUdo
