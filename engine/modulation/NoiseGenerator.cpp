/*
 * Fills each block with white noise and filters it in place into the chosen colour. Configure
 * derives gains and filter coefficients from the sample rate and must run before Process;
 * PreProcess latches type and colour, and Process then picks the filters. Blue, Pink and Brown
 * keep their memory in members between blocks, and the combined types use the same memory as the
 * single ones. Every type ends in the same clamp.
 */
#include "engine/modulation/NoiseGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace Corvane::dsp {

namespace {

// The names of every noise generator's parameters (one a voice), shared.
const std::vector<ModuleParam>& NoiseParameters()
{
    static const std::vector<ModuleParam> params = {ModuleParam("NoiseType"), ModuleParam("NoiseColor")};
    return params;
}

} // namespace

NoiseGenerator::NoiseGenerator(int32_t seed)
    : UnitModule("NoiseGenerator", 1, 1, SharedParameters(NoiseParameters())), mRandom(static_cast<uint32_t>(seed))
{
    DeclareSteppedParameter(kNoiseType, 6, 0.0f, 1.0f);
}

void NoiseGenerator::Configure(uint32_t blockSize, float fs)
{
    // r is the rate relative to 44100 Hz, so 88200 gives 2.
    const float r = fs * 2.2675737e-5f;
    // A level in decibels: 0 at 44100 and 3.5 at 88200, where the two branches meet. Above that it
    // grows by only 1 for each doubling.
    const float a = fs > 88200.0f ? std::log2(fs * 1.1337868e-5f) + 3.5f : 3.5f * std::log2(r);
    const float level = std::exp2(a * 0.1660964f);

    // Reciprocal square root: an estimate refined by one Newton step.
    const float e = 1.0f / std::sqrt(r);
    const float d = e * (3.0f - r * e * e) * 0.5f;
    // Both gains follow 1 / sqrt(r), so four times the rate halves them.
    mBrownGain = 0.029853825f * d;
    mPinkBrownGain = 0.2238721f * d;

    // Set afresh before the scaling below, so repeated calls do not multiply the gain up.
    mBlueGain = 0.4216965f;
    if (fs > 44100.0f)
    {
        const float f = fs < 48000.0f ? 5.536546e-5f * fs - 2.441617f : 1.0796267f * std::log2(r) + 0.21592532f;
        mBlueGain *= std::exp2(f);
    }

    mBandCoefficients.clear();
    // The one-pole corners start at 1.7 Hz and lie two octaves apart. Staying below fs / 2 pi
    // keeps each coefficient under 1. At 48000 the limit is about 7638, which gives seven bands
    // from 1.7 to 6963.2.
    const float top = 0.15915494f * fs - 1.0f;
    if (top > 1.7f)
        for (float g = 1.7f; g < top; g *= 4.0f)
            mBandCoefficients.push_back(g * 6.2831855f * (1.0f / fs));
    mBandCount = uint32_t(mBandCoefficients.size());
    mBandStates.resize(mBandCount, 0.0f);
    mBandWeights.resize(mBandCount, 0.0f);
    float sum = 0.0f;
    for (uint32_t j = 0; j < mBandCount; ++j)
    {
        // Each band weighs 6 dB less than the one before: m steps 12 dB a pair, and the odd band
        // of a pair takes 6 more. With corners four times apart this approximates pink noise's
        // fall of 3 dB per octave.
        const float m = float(j / 2);
        mBandWeights[j] = (j % 2 == 0) ? std::exp2(-12.0f * m * 0.1660964f) : std::exp2(-12.0f * m * 0.1660964f - 0.99657845f);
        sum += mBandWeights[j];
    }
    // The last factor equals 1 / sum, so the gain does not depend on how many bands the rate
    // allows.
    mPinkGain = mBandCount > 0 ? 14.125376f * level * std::exp2(-3.321928f * std::log10(sum)) : 0.0f;

    // First-order high-pass for Brown with its corner near 20 Hz.
    const float m = 0.015915494f * fs;
    mDcA = m / (1.0f + m);
    mDcB = (1.0f - m) / (1.0f + m);

    // Second-order Butterworth low-pass at 20 kHz for Blue, already divided by 1 + alpha.
    const float w = 125663.71f / fs;
    const float c = std::cos(w), s = std::sin(w);
    const float alpha = s * 0.70710677f;
    const float k = 1.0f / (1.0f + alpha);
    mB1 = (1.0f - c) * k;
    mB0 = mB2 = mB1 * 0.5f;
    mA1 = -2.0f * c * k;
    mA2 = (1.0f - alpha) * k;

    mScratch.resize(blockSize);
}

void NoiseGenerator::ClearStates()
{
    std::fill(mBandStates.begin(), mBandStates.end(), 0.0f);
    mIntegrator = 0.0f;
    mPreviousWhite = 0.0f;
    mDcState = 0.0f;
    mS1 = mS2 = 0.0f;
}

void NoiseGenerator::Initialize(bool) { ClearStates(); }

bool NoiseGenerator::PreProcess(const ProcessArgs&)
{
    if (IsParameterChanged(kNoiseType))
    {
        mNoiseType = int32_t(GetParameterPlainValue(kNoiseType));
        // The types share filter memory, so a new type must not start from what the last one left
        // there.
        ClearStates();
    }
    if (IsParameterChanged(kNoiseColor))
        mColour = mParams[kNoiseColor].GetNormalizedValue();
    return true;
}

void NoiseGenerator::Blue(float* x, uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i)
    {
        const float w = x[i];
        // The difference of neighbouring samples gives the rise of 6 dB per octave; the low-pass
        // after it trims the top.
        const float y = w - mPreviousWhite;
        mPreviousWhite = w;
        const float v = mB0 * y + mS1;
        mS1 = mB1 * y + mS2 - mA1 * v;
        mS2 = mB2 * y - mA2 * v;
        x[i] = v * mBlueGain;
    }
}

void NoiseGenerator::Pink(float* x, uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i)
    {
        const float w = x[i];
        float sum = 0.0f;
        for (uint32_t j = 0; j < mBandCount; ++j)
        {
            mBandStates[j] += (w - mBandStates[j]) * mBandCoefficients[j];
            sum += mBandStates[j] * mBandWeights[j];
        }
        x[i] = sum * mPinkGain;
    }
}

void NoiseGenerator::Brown(float* x, uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i)
    {
        mIntegrator += x[i];
        const float y = mIntegrator * mBrownGain;
        // The running sum has no leak; this high-pass, with zero gain at DC, takes out its slow
        // wander.
        const float v = mDcA * y + mDcState;
        mDcState = -mDcA * y - mDcB * v;
        x[i] = v;
    }
}

void NoiseGenerator::Process(const ProcessArgs& args)
{
    if (args.mNumOutputs < 1 || args.mOutputs == nullptr || args.mOutputs[0] == nullptr)
        return;
    float* out = args.mOutputs[0];
    const uint32_t n = args.mNumSamples;
    for (uint32_t i = 0; i < n; ++i)
        out[i] = mRandom.NextBipolar();

    switch (mNoiseType)
    {
    case kBlue: Blue(out, n); break;
    case kPink: Pink(out, n); break;
    case kBrown: Brown(out, n); break;
    case kPinkBrown:
        Pink(out, n);
        Brown(out, n);
        for (uint32_t i = 0; i < n; ++i)
            out[i] *= mPinkBrownGain;
        break;
    case kBlend:
    {
        // One colour serves the whole block, since only the first modulation sample is read.
        float t = mColour;
        if (args.mNumInputs >= 1 && args.mInputs != nullptr && args.mInputs[0] != nullptr)
            t = std::clamp(t + args.mInputs[0][0], 0.0f, 1.0f);
        // The scratch holds the configured block; a longer record blends what fits.
        const uint32_t m = std::min<uint32_t>(n, uint32_t(mScratch.size()));
        float* s = mScratch.data();
        std::memcpy(s, out, m * sizeof(float));
        // Each region runs only the filters it mixes, and neighbours agree at the borders. For t =
        // 0.1 the mix is 0.6 brown and 0.4 pink; for t = 0.4 it is 0.4 pink and 0.6 white.
        if (t < 0.25f)
        {
            Brown(out, m);
            Pink(s, m);
            for (uint32_t i = 0; i < m; ++i)
                out[i] = out[i] + (s[i] - out[i]) * 4.0f * t;
        }
        else if (t < 0.5f)
        {
            Pink(out, m);
            for (uint32_t i = 0; i < m; ++i)
                out[i] = out[i] * (2.0f - 4.0f * t) + s[i] * (4.0f * t - 1.0f);
        }
        else
        {
            Blue(s, m);
            for (uint32_t i = 0; i < m; ++i)
                out[i] = out[i] * (2.0f - 2.0f * t) + s[i] * (2.0f * t - 1.0f);
        }
        break;
    }
    default: break; // white
    }
    for (uint32_t i = 0; i < n; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

} // namespace Corvane::dsp
