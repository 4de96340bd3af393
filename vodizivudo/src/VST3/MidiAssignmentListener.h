#pragma once
// Objects that follow the MIDI assignments of the controller: the MIDI-learn widgets of the
// editor and the controller's own views. Each notice has a do-nothing default.
// Threads: message thread.

#include <cstdint>

namespace Corvane::VodizivUdo
{

class IMidiAssignmentListener
{
public:
    virtual ~IMidiAssignmentListener() = default;
    // The parameter selected for MIDI learn (kNoParamId: none).
    virtual void OnMidiLearnSelection(uint32_t /*inParamId*/, bool /*inFlag*/) {}
    virtual void OnAllMidiAssignmentsChanged() {}
    // Configuration kind 0: the user's current configuration; 1: the hardware controller's own.
    virtual void OnMidiAssignmentChanged(uint32_t /*inParamId*/, int32_t /*inNumber*/, int32_t /*inChannel*/,
                                         int32_t /*inKind*/, float /*inMin*/, float /*inMax*/)
    {
    }
    virtual void OnMidiAssignmentRangeChanged(int32_t /*inNumber*/, int32_t /*inChannel*/, int32_t /*inKind*/,
                                              float /*inMin*/, float /*inMax*/)
    {
    }
};

} // namespace Corvane::VodizivUdo
