#pragma once
// The 32-bit xorshift generator every random modulation source owns one of. Each instance keeps
// its own state so that tests (and presets that want repeatable output) can fix the seed.
// Audio thread only; no allocation, no locks.

#include <chrono>
#include <cstdint>

namespace Corvane::dsp {

class XorShift32
{
public:
    // A seed of 0 means "from the clock": the low 32 bits of the system clock's count (xorshift
    // would stay at 0 forever otherwise).
    explicit XorShift32(uint32_t seed = 0) { Seed(seed); }

    void Seed(uint32_t seed)
    {
        if (seed == 0)
            seed = ClockSeed();
        mState = seed;
    }

    uint32_t State() const { return mState; }
    void SetState(uint32_t s) { mState = s; }

    uint32_t Next()
    {
        uint32_t s = mState;
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        mState = s;
        return s;
    }

    // s x 2^-31 - 1: a value in -1..1 (LFO, sample-and-hold, noise).
    float NextBipolar() { return static_cast<float>(Next()) * 4.656613e-10f - 1.0f; }

    // s x 2^-32: a value in [0, 1) (arpeggiator).
    float NextUnit() { return static_cast<float>(Next()) * 2.3283064e-10f; }

    static uint32_t ClockSeed()
    {
        auto ticks = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
        auto low = static_cast<uint32_t>(ticks);
        return low != 0 ? low : 0x9E3779B9u;
    }

    // Wall clock in whole seconds, the seed the voices and the sample-and-hold use.
    static uint32_t SecondsSeed()
    {
        auto secs = std::chrono::duration_cast<std::chrono::seconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
        return static_cast<uint32_t>(secs);
    }

private:
    uint32_t mState = 1;
};

} // namespace Corvane::dsp
