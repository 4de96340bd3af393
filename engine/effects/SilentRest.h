#pragma once
// Effects that can tell when they have settled: given silence, a settled effect gives silence
// and changes nothing but its free-running clocks, so the engine may leave its blocks out while
// it stays silent. An effect tells it with
//     bool RestsInSilence();                // its state has decayed to zero, its smoothers rest
// and, where it has clocks that run free of its input (LFOs), moves them over left-out blocks with
//     void AdvanceRestingClocks(const ProcessArgs& context);   // the block's timing, no buffers
// Each effect sets a state that has decayed below what its output can show (a float's step
// around the signal it passes) to exactly zero as it runs, with the shortcut on or off alike, so
// that leaving blocks out changes no sample. An effect without RestsInSilence never rests.
// Audio thread only.

#include "processorsdk/tools/ProcessArgs.h"

#include <cmath>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace Corvane::dsp {

// Below this a detector's or a filter's decaying state counts as zero.
constexpr float kRestingState = 1e-12f;

template <typename T, typename = void>
struct HasSilentRest : std::false_type
{
};
template <typename T>
struct HasSilentRest<T, std::void_t<decltype(std::declval<T&>().RestsInSilence())>> : std::true_type
{
};

template <typename T, typename = void>
struct HasRestingClocks : std::false_type
{
};
template <typename T>
struct HasRestingClocks<T, std::void_t<decltype(std::declval<T&>().AdvanceRestingClocks(std::declval<const ProcessArgs&>()))>>
    : std::true_type
{
};

template <typename T>
bool RestsInSilence(T& module)
{
    if constexpr (HasSilentRest<T>::value)
        return module.RestsInSilence();
    else
        return false;
}

template <typename T>
void AdvanceRestingClocks(T& module, const ProcessArgs& context)
{
    if constexpr (HasRestingClocks<T>::value)
        module.AdvanceRestingClocks(context);
    else
        (void)module, (void)context;
}

// Sets a decaying value that is below kRestingState in magnitude to exactly zero.
inline void SettleToZero(float& value)
{
    if (value < kRestingState && value > -kRestingState)
        value = 0.0f;
}

// The largest magnitude of n samples (0 for none).
inline float BlockPeak(const float* x, uint32_t n)
{
    float peak = 0.0f;
    for (uint32_t i = 0; x != nullptr && i < n; ++i)
        peak = std::fabs(x[i]) > peak ? std::fabs(x[i]) : peak;
    return peak;
}

// Follows the tail of an effect with memory (delay lines, feedback) under a silent input: once
// its output has stayed below kTailLevel for a while, the effect looks at all it holds (every
// kTailCheckBlocks quiet blocks, since that reads whole lines); when that is below the level too,
// the effect clears it and the tail is over until the input sounds again.
class TailWatch
{
public:
    // A tail whose output and state stay below this (-180 dB) is over.
    static constexpr float kTailLevel = 1e-9f;
    static constexpr uint32_t kTailCheckBlocks = 8;

    // After a block: whether the effect should look at its state now.
    bool Note(bool inputSilent, float outputPeak)
    {
        if (!inputSilent)
        {
            mSettled = false;
            mQuietBlocks = 0;
            return false;
        }
        if (mSettled)
            return false;
        if (outputPeak >= kTailLevel)
        {
            mQuietBlocks = 0;
            return false;
        }
        return ++mQuietBlocks % kTailCheckBlocks == 0;
    }
    // The effect cleared its state.
    void SetSettled() { mSettled = true; }
    bool Settled() const { return mSettled; }
    void Reset()
    {
        mSettled = false;
        mQuietBlocks = 0;
    }

private:
    bool mSettled = false;
    uint32_t mQuietBlocks = 0;
};

} // namespace Corvane::dsp
