/*
 * Crushes up to two channels a block at a time. PreProcess has to run before Process, because it
 * turns changed and modulated parameters into the hold frequency, quantiser constants, filter
 * coefficients and gains that Process reads. Process then fixes one hold period per channel for
 * the whole block and takes the samples through filtering, hold, quantiser and mix. Filter states,
 * hold phase and held values carry over from block to block until Initialize clears them.
 */
#include "engine/effects/BitCrusher.h"

#include "engine/effects/SmootherSetUp.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace Corvane::dsp {
namespace {

std::vector<ModuleParam> MakeBitCrusherParams()
{
    // The entries must keep the order of BitCrusher::Param, whose values serve as indices into
    // this list.
    std::vector<ModuleParam> p;
    p.reserve(BitCrusher::kNumParams);
    p.push_back(PlainParam("Wet"));
    p.push_back(MappedParam("Bitdepth", kMapReverse, 1.5f, 16.0f));
    p.push_back(MappedParam("Downsample", kMapExponential, 1.0f, 80.0f, 3.0f));
    p.push_back(MappedParam("Frequency", kMapExponential, 200.0f, 44100.0f, 5.4f));
    p.push_back(PlainParam("StereoBC"));
    p.push_back(MappedParam("Aliasing", kMapExponential, 0.0f, 1.0f, 3.0f));
    p.push_back(MappedParam("Jitter", kMapLinear, 0.0f, 100.0f));
    p.push_back(MappedParam("JitterRate", kMapLinear, 20.0f, 3000.0f));
    p.push_back(SteppedParam("JitterMode", 2, 0.0f, 1.0f));
    p.push_back(SteppedParam("Mode", 2, 0.0f, 1.0f));
    p.push_back(MappedParam("Scale", kMapLinear, 0.1f, 255.0f));
    p.push_back(SteppedParam("ConfDownSample", 2, 0.0f, 1.0f));
    p.push_back(PlainParam("ConfAliasing"));
    p.push_back(PlainParam("ConfScale"));
    p.push_back(PlainParam("ConfFeedbackOn"));
    p.push_back(MappedParam("InGainCompensated", kMapLinear, -40.0f, 40.0f));
    return p;
}

template <typename T>
T Clamp(T v, T lo, T hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

float Sign(float v) { return v < 0.0f ? -1.0f : 1.0f; }

} // namespace

BitCrusher::BitCrusher(const std::string& name)
    : EffectUnit(name, 10, 4, MakeBitCrusherParams())
{
    mWetSmoother.mTime = 0.005;
    SetParameterValue(kStereoBC, 1.0f);
    SetParameterPlainValue(kAliasing, 0.0f);
    SetParameterPlainValue(kJitter, 0.0f);
    SetParameterPlainValue(kJitterRate, 100.0f);
    SetParameterPlainValue(kJitterMode, 0.0f);
    SetParameterPlainValue(kMode, 0.0f);
    SetParameterPlainValue(kInGainCompensated, 0.0f);
    const auto ticks = uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
    SeedRandom(uint32_t(ticks));
}

uint32_t BitCrusher::NextRandom()
{
    // A xorshift step maps zero to zero, so a zero state would repeat forever; SeedRandom
    // therefore replaces a zero seed by 1.
    uint32_t s = mRandom;
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    mRandom = s;
    return s;
}

void BitCrusher::Configure(uint32_t blockLength, float sampleRate)
{
    mSampleRate = sampleRate;
    mInvSampleRate = 1.0f / sampleRate;
    mBlockLength = blockLength;
    mWet.Resize(AlignedBuffer::Padded(blockLength));
    SmootherSetUp::InterpLPF(mWetSmoother, 0.005, sampleRate, blockLength);
    // A one-pole high-pass with its corner near 10 Hz. Process applies mDcB0 to the current sample
    // and, negated, to the previous one, so a constant input cancels out.
    mDcB0 = sampleRate / (sampleRate + 31.415928f);
    mDcA1 = (31.415928f - sampleRate) / (sampleRate + 31.415928f);
    UpdateAntiAlias();
    mScaleLow = ParamAt(kScale).mStepLow;
    mJitterInterval = sampleRate / Plain(kJitterRate);
}

void BitCrusher::Initialize(bool)
{
    mSampleCounter = 0;
    for (int c = 0; c < 2; ++c)
    {
        mDcState[c] = mPhase[c] = mHeld[c] = mSlope[c] = 0.0f;
        for (auto& stage : mSvf)
            stage[c][0] = stage[c][1] = 0.0f;
    }
}

void BitCrusher::UpdateAntiAlias()
{
    // An alias amount of 0 gives the hold frequency and 1 gives 44100. The tangent's factor is
    // just under pi/2, which puts the filter's corner slightly below half of fc: a hold frequency
    // of 10000 Hz with amount 0 gives about 4988 Hz.
    const float fc = mHoldFrequency + (44100.0f - mHoldFrequency) * mAliasAmount;
    const float g = std::tan(1.5671835f * fc * mInvSampleRate);
    mAa1 = 1.0f / (1.0f + g * (g + 1.4142071f));
    mAa2 = g * mAa1;
    mAa3 = g * mAa2;
}

void BitCrusher::UpdateQuantiser(float bits)
{
    // With 2 bits, mStep is 0.5, mOffset 0.25 and mScaleQ 2: an input of 0.6 truncates to level 1
    // and becomes 0.5 + 0.25 = 0.75. These levels include no zero, so without the dead zone
    // silence would come out as the offset.
    const float inv = std::exp2(-bits);
    mDeadZone = bits <= 8.0f ? 1.0f / 256.0f : inv;
    mScaleQ = 0.5f * std::exp2(bits);
    mOffset = inv;
    mStep = 2.0f * inv;
    mLastBits = bits;
}

bool BitCrusher::PreProcess(const ProcessArgs& args)
{
    if (Changed(kConfDownSample))
        mConfDownSample = int(Plain(kConfDownSample));
    if (Changed(kConfAliasing))
        mAntiAlias = Plain(kConfAliasing) > 0.5f;
    if (Changed(kConfScale))
        mCompanding = Plain(kConfScale) > 0.5f;
    // The value is truncated: 1.0 gives two channels, 0.9 only one.
    if (Changed(kStereoBC))
        mChannels = uint32_t(Plain(kStereoBC)) + 1;
    if (Changed(kMode))
        mHoldMode = int(Plain(kMode));
    if (Changed(kJitterRate))
        mJitterInterval = mSampleRate / Plain(kJitterRate);
    if (Changed(kJitterMode))
        mJitterMode = int(Plain(kJitterMode));
    SmootherSetUp::Aim(mWetSmoother, Modulated(args, kWet, 2), JustReset());
    if (mBlockLength > 0)
        mWetSmoother.FillBlock(mWet.Data(), AlignedBuffer::Padded(mBlockLength));
    const float bits = Modulated(args, kBitdepth, 3);
    if (bits != mLastBits)
        UpdateQuantiser(bits);
    // The downsample factor refers to 44100 Hz, not to the running sample rate: factor 4 means
    // 11025 Hz, which at 88200 Hz is a hold of 8 samples.
    mHoldFrequency = mConfDownSample == 1 ? Modulated(args, kFrequency, 4)
                                          : 44100.0f / Modulated(args, kDownsample, 4);
    mAliasAmount = Modulated(args, kAliasing, 6);
    mJitterAmount = Modulated(args, kJitter, 5);
    mMu = Modulated(args, kScale, 7);
    // The coefficients depend on the hold frequency and alias amount, so this has to follow both
    // assignments.
    if (mAntiAlias)
        UpdateAntiAlias();
    if (Changed(kConfFeedbackOn))
        mFeedback = Norm(kConfFeedbackOn) > 0.5f;
    if (Changed(kInGainCompensated))
    {
        const float v = Plain(kInGainCompensated);
        mGainIn = DbToGain(v);
        mGainOut = DbToGain(-v);
    }
    return true;
}

float BitCrusher::FastLog2(float x)
{
    // Read as an integer and scaled by 2^-23, a positive float gives its biased exponent plus its
    // mantissa fraction; 1.0 gives 127. The remaining terms remove the bias and bend the straight
    // mantissa part towards the logarithm.
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    const uint32_t mantBits = (bits & 0x007FFFFFu) | 0x3F000000u;
    float m;
    std::memcpy(&m, &mantBits, sizeof m);
    return float(bits) * 1.1920929e-7f - 124.225517f - 1.4980303f * m - 1.72588003f / (m + 0.35208872f);
}

float BitCrusher::FastLog2Expansion(float x)
{
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    const int e = int((bits >> 23) & 0xFFu);
    const uint32_t mantBits = (bits & 0x007FFFFFu) | 0x3F800000u;
    float m;
    std::memcpy(&m, &mantBits, sizeof m);
    // The polynomial in m, less 2.21347523, runs from about 0 at m = 1 to about 1 at m = 2, so the
    // result does not jump where the exponent steps.
    return (float(e) - 127.0f - 2.21347523f) + ((m * 0.164042562f - 1.09886527f) * m + 3.14829803f) * m;
}

float BitCrusher::FastPow2(float d)
{
    // The integer part goes to the exponent and a cubic handles the fraction: 2.5 gives about
    // 1.4134 * 4 = 5.653, against an exact 5.657.
    const float i = std::trunc(d);
    const float f = d - i;
    return std::ldexp((((f * 0.0794415399f + 0.227411285f) * f + 0.693147182f) * f + 1.0f), int(i));
}

void BitCrusher::Process(const ProcessArgs& args)
{
    const uint32_t n = args.mNumSamples;
    const float fs = mSampleRate;
    const float F = mHoldFrequency;
    constexpr float kInv32 = 2.3283064e-10f; // 2^-32

    if (mJitterAmount <= 0.0f)
    {
        for (int c = 0; c < 2; ++c)
            mPeriod[c] = std::max(fs / F, 1.0f);
        // Jitter can give the channels different periods and let their phases drift apart; without
        // jitter they hold in step again.
        mPhase[1] = mPhase[0];
    }
    else if (mJitterMode != 0)
    {
        mJitterOffset = 0.0f;
        for (int c = 0; c < 2; ++c)
        {
            const uint32_t r = NextRandom();
            float p = fs / F;
            // Each channel draws afresh every block. A jitter amount of 50 gives a 45% chance of a
            // longer hold, between 1.1 and 2.3 times the plain period.
            if (float(r) * 100.0f * kInv32 < 0.9f * mJitterAmount)
            {
                const float r1 = float(NextRandom());
                const float r2 = float(NextRandom());
                p = (1.7f + (r1 - r2) * 0.6f * kInv32) * fs / F;
            }
            mPeriod[c] = std::max(p, 1.0f);
        }
    }
    else
    {
        // The offset is shared by both channels and redrawn at a block start once the interval has
        // passed. At amount 100 it lies within half the hold frequency either way.
        if (mSampleCounter > mJitterInterval)
        {
            const float r1 = float(NextRandom());
            const float r2 = float(NextRandom());
            mJitterOffset = mJitterAmount * 0.005f * kInv32 * F * (r1 - r2);
            mSampleCounter = 0.0f;
        }
        for (int c = 0; c < 2; ++c)
            mPeriod[c] = std::max(fs / (F + mJitterOffset), 1.0f);
    }
    for (int c = 0; c < 2; ++c)
        mInvPeriod[c] = 1.0f / mPeriod[c];

    // A mu at the bottom of its range switches the compander off even when it is enabled.
    const bool compand = mCompanding && mMu > mScaleLow;
    const float log10OnePlusMu = compand ? 0.30103001f * FastLog2(1.0f + mMu) : 1.0f;
    const float log2OnePlusMuExp = compand ? FastLog2Expansion(1.0f + mMu) : 1.0f;
    const float* wet = mWet.Data();

    for (uint32_t c = 0; c < mChannels && c < 2; ++c)
    {
        if (!HasInput(args, c) || !HasOutput(args, c))
            continue;
        const float* in = args.mInputs[c];
        float* out = args.mOutputs[c];
        // Feedback arrives on inputs 8 and 9 and is added after the input gain, which does not
        // scale it.
        const float* fb = (mFeedback && HasInput(args, c + 8)) ? args.mInputs[c + 8] : nullptr;
        for (uint32_t j = 0; j < n; ++j)
            out[j] = mGainIn * in[j] + (fb ? fb[j] : 0.0f);

        for (uint32_t j = 0; j < n; ++j)
        {
            const float x = out[j];
            float y = mDcB0 * x + mDcState[c];
            mDcState[c] = -(mDcA1 * y + mDcB0 * x);
            if (mAntiAlias)
            {
                for (auto& stage : mSvf)
                {
                    float& ic1 = stage[c][0];
                    float& ic2 = stage[c][1];
                    const float e = y - ic2;
                    const float bp = mAa1 * ic1 + mAa2 * e;
                    const float lp = ic2 + mAa2 * ic1 + mAa3 * e;
                    ic1 = 2.0f * bp - ic1;
                    ic2 = 2.0f * lp - ic2;
                    y = lp;
                }
            }
            float h;
            mPhase[c] += 1.0f;
            if (mPhase[c] > mPeriod[c])
            {
                // The period may have shrunk since the last block, leaving several periods to
                // remove. Keeping the remainder preserves fractional periods: 4.41 yields holds of
                // 4 and 5 samples.
                while (mPhase[c] > mPeriod[c])
                    mPhase[c] -= mPeriod[c];
                if (mHoldMode == 0)
                {
                    // Mode 0 ramps instead of stepping: from 0 towards 1 with period 4 it gives
                    // 0.25, 0.5, 0.75, 1.
                    mSlope[c] = (y - mHeld[c]) * mInvPeriod[c];
                    h = mHeld[c] + mSlope[c];
                }
                else
                    h = y;
            }
            else
                h = mHeld[c] + (mHoldMode == 0 ? mSlope[c] : 0.0f);
            float v = Clamp(h, -1.0f, 1.0f);
            // Stored before companding and quantising, so their error does not build up in the
            // ramp.
            mHeld[c] = v;
            if (compand)
                v = Sign(v) * (0.30103001f * FastLog2(1.0f + mMu * std::fabs(v))) / log10OnePlusMu;
            float q = 0.0f;
            if (!(v > -mDeadZone && v < mDeadZone))
                q = Sign(v) * (mStep * std::trunc(mScaleQ * std::fabs(v)) + mOffset);
            // Computes ((1 + mu)^|q| - 1) / mu: with mu 255, a q of 0.5 becomes about 15 / 255 =
            // 0.059. A zero from the dead zone stays zero.
            if (compand)
                q = Sign(q) * (FastPow2(std::fabs(q) * log2OnePlusMuExp) - 1.0f) / mMu;
            out[j] = Clamp(q, -1.0f, 1.0f);
        }
        // The feedback send takes the crushed signal, so it must be copied before the mix
        // overwrites it.
        if (mFeedback && HasOutput(args, c + 2))
            std::memcpy(args.mOutputs[c + 2], out, n * sizeof(float));
        for (uint32_t j = 0; j < n; ++j)
            out[j] = (1.0f - wet[j]) * in[j] + wet[j] * mGainOut * out[j];
    }
    mSampleCounter += float(n);
}

} // namespace Corvane::dsp
