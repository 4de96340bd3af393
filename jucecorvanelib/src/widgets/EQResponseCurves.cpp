/*
 * Turns equaliser or filter settings into a dB value for each given frequency. Two mappings shape
 * normalised values into Q and resonance. Each curve function derives its coefficients once, then
 * evaluates every section on the squared frequency ratio and adds the sections' dB values. Nothing
 * is kept between calls, and the caller supplies an output array of at least inCount floats.
 */
#include "jucecorvanelib/src/widgets/EQResponseCurves.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib::EQResponse
{

namespace
{
// (e^(k x) - 1) / (e^k - 1) over a range.
float Exponential(float inNormalised, float inOrder, float inMinimum, float inMaximum)
{
    const float x = std::clamp(inNormalised, 0.0f, 1.0f);
    // The order must not be zero, which would give 0/0. A negative order still runs from minimum
    // to maximum, but rises fastest at the start: 0.5 gives about 0.76 for Resonance, while order
    // 5 puts BellQ near 1.0 there.
    return inMinimum + (inMaximum - inMinimum) * std::expm1(inOrder * x) / std::expm1(inOrder);
}
} // namespace

float BellPower(float w, float a, float inverseQ2)
{
    const float d = (1.0f - w) * (1.0f - w);
    return (d + inverseQ2 * w * a * a) / (d + inverseQ2 * w / (a * a));
}

float LowShelfPower(float w, float a, float inverseQ2)
{
    const float k = a * w * inverseQ2;
    // At w = 1 the two brackets are equal, leaving a * a, which is half the shelf's gain in dB.
    return a * a * ((a - w) * (a - w) + k) / ((1.0f - a * w) * (1.0f - a * w) + k);
}

float HighShelfPower(float w, float a, float inverseQ2)
{
    const float k = a * w * inverseQ2;
    return a * a * ((1.0f - a * w) * (1.0f - a * w) + k) / ((a - w) * (a - w) + k);
}

float BellQ(float inNormalised)
{
    return Exponential(inNormalised, 5.0f, 0.1f, 12.0f);
}

float Resonance(float inNormalised)
{
    return Exponential(inNormalised, -2.26f, 0.0f, 1.0f);
}

void EqualiserCurve(const Equaliser& s, const float* inFrequencies, std::size_t inCount, float* outDb)
{
    const auto amplitude = [](float inDb) { return std::exp2(0.0830482f * inDb); };   // 10^(dB / 40)
    const float a1 = amplitude(s.mLowGain);
    const float a2 = amplitude(s.mBellGain);
    const float a3 = amplitude(s.mHighGain);
    const float q1 = 0.4f + 0.307f * s.mLowCurve;
    const float q3 = 0.4f + 0.307f * s.mHighCurve;
    // 0.07474338 is 0.9 times 0.0830482. With a low gain of 10 dB and curve 1, the shelf gives 5
    // dB at its corner and this bell -9, so together -4 dB.
    const float d1 = std::exp2(-0.07474338f * s.mLowCurve * s.mLowGain);
    const float d3 = std::exp2(-0.07474338f * s.mHighCurve * s.mHighGain);
    const float inverseQ2Bell = 1.0f / (s.mBellQ * s.mBellQ);
    constexpr float kCornerInverseQ2 = 1.9999999f;   // Q = 1 / sqrt(2)
    for (std::size_t i = 0; i < inCount; ++i)
    {
        const float f = inFrequencies[i];
        const float w1 = (f / s.mLowFrequency) * (f / s.mLowFrequency);
        const float w2 = (f / s.mBellFrequency) * (f / s.mBellFrequency);
        const float w3 = (f / s.mHighFrequency) * (f / s.mHighFrequency);
        const float low = LowShelfPower(w1, a1, 1.0f / (q1 * q1));
        const float high = HighShelfPower(w3, a3, 1.0f / (q3 * q3));
        const float bell = BellPower(w2, a2, inverseQ2Bell);
        const float lowCorner = BellPower(w1, d1, kCornerInverseQ2);
        const float highCorner = BellPower(w3, d3, kCornerInverseQ2);
        // Sections in series multiply their powers, so their logarithms add; a section with zero
        // gain contributes 0 dB.
        outDb[i] = 10.0f * (std::log10(low) + std::log10(high) + std::log10(bell) + std::log10(lowCorner) +
                            std::log10(highCorner));
    }
}

void FilterCurve(const FilterPair& s, const float* inFrequencies, std::size_t inCount, float* outDb)
{
    // At the cutoff the power is 1 / qLow squared: -6 dB for r = 0, about +28.8 dB for r = 1.
    const float qLow = 2.0f - 1.9636412f * s.mLowPassResonance;
    const float qHigh = 2.0f - 1.9636412f * s.mHighPassResonance;
    for (std::size_t i = 0; i < inCount; ++i)
    {
        const float f = inFrequencies[i];
        float db = 0.0f;
        if (s.mLowPassOn)
        {
            const float u = (f / s.mLowPassFrequency) * (f / s.mLowPassFrequency);
            db += 10.0f * std::log10(1.0f / ((1.0f - u) * (1.0f - u) + u * qLow * qLow));
        }
        if (s.mHighPassOn)
        {
            const float v = (f / s.mHighPassFrequency) * (f / s.mHighPassFrequency);
            // Frequencies must be above zero here, as 0 Hz gives minus infinity.
            db += 10.0f * std::log10(v * v / ((1.0f - v) * (1.0f - v) + v * qHigh * qHigh));
        }
        outDb[i] = db;
    }
}

} // namespace Corvane::JuceCorvaneLib::EQResponse
