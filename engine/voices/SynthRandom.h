#pragma once
// The synth's own random numbers, in place of the C library's rand(): same range (0 .. 2^31-1),
// seeded from the clock by default, but lock-free and reproducible when a test fixes the seed.
// Threads: the audio thread of its synth.

#include <cstdint>

namespace Corvane::Lumo {

class SynthRandom
{
public:
    static constexpr uint32_t kMax = 0x7FFFFFFFu;

    explicit SynthRandom(uint32_t seed = 0) { Seed(seed); }

    // 0 seeds from the current time.
    void Seed(uint32_t seed);
    // 0 .. 2^31 - 1.
    uint32_t Next();
    // [0, 1): Next() x 2^-31.
    float NextUnit() { return float(double(Next()) * (1.0 / 2147483648.0)); }

private:
    uint32_t mState = 1;
};

} // namespace Corvane::Lumo
