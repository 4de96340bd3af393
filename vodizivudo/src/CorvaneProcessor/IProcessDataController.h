#pragma once
// What the process-data manager needs of the plug-in controller and of the engine slots. The
// controller and the plug-ins manager implement these; tests use doubles.

#include "vodizivudo/src/CorvaneProcessor/IAudioMidiAssignments.h"
#include "vodizivudo/src/CorvaneProcessor/IAudioMidiOutput.h"
#include "vodizivudo/src/CorvaneProcessor/IAudioParamMappings.h"
#include "vodizivudo/src/Params/ParamDescriptor.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace Corvane::VodizivUdo
{

// Origin of values that come back from the engine.
constexpr int32_t kOriginEngine = 3;

class IProcessDataController
{
public:
    virtual ~IProcessDataController() = default;

    // Message thread: applies a value coming from the engine to the parameter and its listeners.
    virtual void SetParamFromOrigin(int32_t inOrigin, uint32_t inParamId, float inValue) = 0;
    virtual void SetParamDataFromOrigin(int32_t inOrigin, uint32_t inParamId, const void* inData, size_t inSize) = 0;
    // Message thread: after each drain, re-applies engine-side values that differ.
    virtual void RefreshAfterDrain() = 0;
    // Message thread: a MIDI controller of a block drove the parameter to the value (normalised),
    // which the engine has already; the controller's parameter and the host follow.
    virtual void FollowMidiControllerValue(uint32_t /*inParamId*/, float /*inValue*/, int32_t /*inController*/) {}
    // Message thread: where a block's controller stands (normalised) while a takeover keeps its
    // parameter where it is; shown only, neither the engine nor the host hears it.
    virtual void ShowMidiControllerGhost(uint32_t /*inParamId*/, float /*inValue*/) {}
    // Message thread: a controller moved in a block while MIDI learn was on (0-129, channel 0-15).
    virtual void LearnMidiControllerOfBlock(int32_t /*inController*/, int32_t /*inChannel*/) {}

    // Any thread, no allocation, no lock (the audio thread asks too).
    virtual uint32_t GetSlotCount() const = 0;
    virtual int32_t GetSlotInstrumentId(uint32_t inSlot) const = 0;
    // The descriptor of a parameter id, null when there is none.
    virtual const ParamDescriptor* GetParamDescriptor(uint32_t inParamId) const = 0;
    // The plug-in parameter id bound to an engine index of a slot.
    virtual std::optional<uint32_t> FindParamIdOfEngineIndex(uint32_t inSlot, uint32_t inEngineIndex) const = 0;
    // Set from the host's first process call on, cleared when processing stops.
    virtual bool IsProcessing() const = 0;

    // Message thread: reserved parameter ids of a slot (the table of 69 slot entries and the
    // table of 25 internal entries); none by default.
    virtual std::optional<uint32_t> GetReservedSlotParamId(uint32_t, uint32_t) const { return std::nullopt; }
    virtual std::optional<uint32_t> GetReservedInternalParamId(uint32_t, uint32_t) const { return std::nullopt; }
    // Message thread: the current float value of a parameter, -1 when absent or holding data.
    virtual float GetParamValue(uint32_t) const { return -1.0f; }
    // Message thread: whether MIDI learn (the MIDI-assign mode) is on.
    virtual bool IsMidiLearnModeOn() const { return false; }
    // Message thread: the id of the first of the 16 x 130 MIDI-CC helper parameters.
    virtual uint32_t GetFirstMidiHelperId() const { return 0xFFFFFFFFu; }

    // Services the audio side uses; null while the controller has none. Any thread.
    virtual IAudioMidiOutput* GetAudioMidiOutput() { return nullptr; }
    virtual IAudioMidiAssignments* GetAudioMidiAssignments() { return nullptr; }
    virtual IAudioParamMappings* GetAudioParamMappings() { return nullptr; }

    // Audio thread: a host parameter the controller redirects (asked only while no mapping
    // exists), and the target and value it redirects one to; none by default.
    virtual bool IsHostParamRedirected(uint32_t) const { return false; }
    virtual bool GetProxyTarget(uint32_t, uint32_t, uint32_t&, float&) const { return false; }
    // Audio thread: whether one of the controller's parameter actions handles the parameter.
    virtual bool IsParamHandledByAction(uint32_t) const { return false; }
    // Audio thread: the value the engine gets for a host value of the parameter (a voice
    // limiter's forced value, else the value). Lock-free, allocates nothing.
    virtual float GetForcedEngineValue(uint32_t, float inValue) const { return inValue; }
};

// The engine slots as the process-data manager reaches them from the message thread while the
// host is not processing. Implementations guard the slot against the audio thread.
class IEngineSlots
{
public:
    virtual ~IEngineSlots() = default;
    // Message thread: converts the normalised value and sets it on the slot's engine.
    virtual bool SetParameterValueOnSlot(uint32_t inSlot, const ParamDescriptor& inDescriptor, float inValue) = 0;
    virtual bool SetParameterDataOnSlot(uint32_t inSlot, uint32_t inEngineIndex, const void* inData, int32_t inSize) = 0;
    // Audio thread: the processor id of the slot's main instance, -1 when unknown or empty.
    virtual int32_t GetSlotProcessorId(uint32_t) const { return -1; }
};

} // namespace Corvane::VodizivUdo
