#pragma once
// The response curves the EQ spectrum display draws over the analysed spectrum: the magnitude,
// in dB, of second-order analogue sections at given frequencies. The equaliser is a low shelf,
// a bell and a high shelf, each shelf with a bell of its own at its corner whose gain is
// -0.9 x curve amount x the shelf's gain (the curve amount also raises the shelf's Q from 0.4
// to 0.707); the filter pair is a low-pass and a high-pass with their resonances (1/Q =
// 2 - 1.9636412 r, Q from 0.5 to about 27.5), a section at the end of its range switched off.
// Threads: any (pure functions).

#include <cstddef>

namespace Corvane::JuceCorvaneLib::EQResponse
{

struct Equaliser
{
    float mLowFrequency = 100.0f;   // Hz
    float mLowGain = 0.0f;          // dB
    float mLowCurve = 0.0f;         // 0..1
    float mBellFrequency = 1000.0f;
    float mBellGain = 0.0f;
    float mBellQ = 1.0f;
    float mHighFrequency = 10000.0f;
    float mHighGain = 0.0f;
    float mHighCurve = 0.0f;
};

struct FilterPair
{
    float mLowPassFrequency = 20000.0f;
    float mLowPassResonance = 0.0f;   // r, 0..1
    bool mLowPassOn = true;
    float mHighPassFrequency = 20.0f;
    float mHighPassResonance = 0.0f;
    bool mHighPassOn = true;
};

// The widget's own mappings of a normalised value (clamped to 0..1): the bell's Q, 0.1 to 12 on
// an exponential curve of order 5, and a resonance r, 0 to 1 on one of order -2.26.
float BellQ(float inNormalised);
float Resonance(float inNormalised);

// |H|^2 of the analogue prototypes at w = (f / f0)^2, with the amplitude a = 10^(gain / 40) and
// 1 / Q^2: a shelf reaches its gain far from f0 on its side, a bell at f0.
float LowShelfPower(float w, float a, float inverseQ2);
float HighShelfPower(float w, float a, float inverseQ2);
float BellPower(float w, float a, float inverseQ2);

// One value in dB per frequency (Hz).
void EqualiserCurve(const Equaliser& inSettings, const float* inFrequencies, std::size_t inCount, float* outDb);
void FilterCurve(const FilterPair& inSettings, const float* inFrequencies, std::size_t inCount, float* outDb);

} // namespace Corvane::JuceCorvaneLib::EQResponse
