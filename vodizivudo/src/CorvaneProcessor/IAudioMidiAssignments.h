#pragma once
// The MIDI assignments (which parameter a controller number and channel drives) as the audio
// thread reads them for the MIDI-CC helper parameters of the host. The MIDI assignment
// subsystem implements it; the controller hands it out when it has one.
// Threads: the thread that processes a slot (no lock, no allocation).

#include <cstdint>

namespace Corvane::VodizivUdo
{

struct AudioMidiAssignment
{
    int32_t mParamId = -1;   // -1: nothing assigned
    bool mEnabled = false;
    float mMin = 0.0f;
    float mMax = 1.0f;
    int32_t mMode = 0;       // takeover mode 0-4 (never "global"); 3: legacy relative steps
    bool mRelative = false;
};

class IAudioMidiAssignments
{
public:
    virtual ~IAudioMidiAssignments() = default;
    // Controller number 0-129, channel 0-15.
    virtual AudioMidiAssignment Find(int32_t inController, int32_t inChannel) const = 0;
    // Takeover: whether the incoming value may be applied given the parameter's current value,
    // and with which value. Mode 3 turns a sign-and-magnitude step into its offset value and
    // always applies it.
    virtual bool Takeover(int32_t inController, int32_t inChannel, int32_t inMode, float inIncoming, float inCurrent,
                          float& outValue) = 0;
};

} // namespace Corvane::VodizivUdo
