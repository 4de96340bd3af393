#pragma once
// The arpeggiator's pitch scale: which semitones belong to it, where every other semitone is
// pulled to, and the probabilities of a weighted draw over its notes.
// Audio thread (rebuilt from parameter reactions); no allocation.

#include <cstdint>

namespace Corvane::engine {

struct ScaleTable
{
    static constexpr uint32_t kOutside = 13; // marker of a semitone not in the scale

    uint32_t quantizeMap[12] = {};
    uint32_t noteCount = 0;
    uint32_t notes[12] = {};
    float cdf[12] = {};
    float lowest = 0.0f;
    float highest = 0.0f;
    uint32_t mask = 0;
    uint32_t weights[12] = {};

    // Mask 0 or above 4095 is taken as mask 1 (the root alone).
    void Build(uint32_t mask);
    void BuildDefaultDistribution();
    void BuildWeightedDistribution();

    float Quantize(float x) const;
    float QuantizeClamped(float x) const;

    // The mask and weights of one "PitchScale" choice (s = choice - 1, -1 chromatic .. 24), and
    // whether its weights replace the default distribution.
    struct Preset
    {
        uint32_t mask;
        uint8_t weights[12];
        bool weighted;
    };
    static const Preset& BuiltIn(int s);
    static constexpr int kBuiltInCount = 26; // s = -1 .. 24
};

} // namespace Corvane::engine
