#pragma once
// IKeyboard: what the on-screen keyboards share. Notes travel as parameters, one per key: a press
// writes velocity / 127 to the key's parameter in one edit gesture, the release writes 0, and a
// key lights while its parameter is above 0, so notes set from the host or the engine show too.
// Threads: message thread.

#include <algorithm>
#include <cstdint>

namespace Corvane::JuceCorvaneLib
{

class IKeyboard
{
public:
    virtual ~IKeyboard() = default;

    // A MIDI velocity 1..127 for a press at y pixels from the top of a key of that height; each
    // keyboard has its own rule for black keys (inBlack non-zero) and the exemption flag.
    virtual uint32_t ComputeVelocity(int inBlack, bool inExempt, int& ioY, int& ioHeight) = 0;

    // The fraction a / b limited to 1/127 .. 1, times 127 and truncated; an extent of 0 gives 127
    // for a >= 0 and 1 below. The smallest fraction times 127 rounds to exactly 1 in floats.
    static uint32_t VelocityOfFraction(int inPosition, int inExtent)
    {
        if (inExtent == 0)
            return inPosition >= 0 ? 127u : 1u;
        float fraction = float(inPosition) / float(inExtent);
        fraction = std::max(std::min(fraction, 1.0f), kSmallestFraction);
        return uint32_t(127.0f * fraction);
    }
    static bool IsBlack(int inNote) { return inNote >= 0 && ((0x54A >> (inNote % 12)) & 1) != 0; }

    static constexpr float kSmallestFraction = 0.007874016f;   // 1 / 127
};

} // namespace Corvane::JuceCorvaneLib
