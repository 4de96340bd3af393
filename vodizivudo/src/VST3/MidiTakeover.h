#pragma once
// Takeover of incoming controller values: a controller whose position differs from its
// parameter's value either drives it at once, waits until it reaches the value (hook), or
// converges on it (scale). One memory record per controller and channel remembers where the
// controller was and whether it has caught its parameter.
// Threads: no lock. Bank 0 belongs to the controller's parameter path (the host thread that
// delivers MIDI-CC helper writes), bank 1 to the audio thread; each bank is used by one thread.

#include <array>
#include <cstddef>
#include <cstdint>

namespace Corvane::VodizivUdo
{

struct MidiTakeoverState
{
    float mLastControllerValue = -1.0f;   // -1: no position known yet
    float mLastParamValue = -1.0f;
    int32_t mPickedUp = 0;
};

// One takeover step: true when the parameter is to be set to ioParamValue now; false when the
// controller value is to be ignored (ioParamValue is then unchanged). The mode is never Global.
bool Takeover(MidiTakeoverState& ioState, int32_t inMode, float& ioParamValue, float inControllerValue);

class MidiTakeoverMemory
{
public:
    static constexpr int32_t kChannels = 16;
    static constexpr int32_t kControllersPerChannel = 130;
    static constexpr size_t kBanks = 2;

    // Global stands for this mode; only None, Hook or Scale are taken (others are ignored).
    void SetGlobalMode(int32_t inMode);
    int32_t GetGlobalMode() const { return mGlobalMode; }

    // The takeover step of a controller (Global resolved); a controller or channel out of range
    // is reported and refused without touching the memory.
    bool Apply(size_t inBank, int32_t inController, int32_t inChannel, int32_t inMode, float& ioParamValue,
               float inControllerValue);
    // Every record of both banks back to "no position known".
    void Reset();
    void ResetController(int32_t inController, int32_t inChannel);
    const MidiTakeoverState* Find(size_t inBank, int32_t inController, int32_t inChannel) const;

private:
    static constexpr size_t kRecords = size_t(kChannels) * kControllersPerChannel;
    static bool IsValid(size_t inBank, int32_t inController, int32_t inChannel);
    MidiTakeoverState& At(size_t inBank, int32_t inController, int32_t inChannel)
    {
        return mStates[inBank][size_t(inChannel) * kControllersPerChannel + size_t(inController)];
    }

    std::array<std::array<MidiTakeoverState, kRecords>, kBanks> mStates{};
    int32_t mGlobalMode = 0;
};

} // namespace Corvane::VodizivUdo
