/*
 * Runs each channel through a high-pass with the input gain folded in, a diode clipper solved in
 * closed form with the Wright omega function and a second-order tone filter, then mixes in the dry
 * signal. The controls step once per block at the head of Process, which recomputes drive and tone
 * coefficients only when their smoothed values move. Configure must come before Initialize, since
 * UpdateDrive and ToneStage use values tied to the sample rate. Under lasting silence mSettled
 * replaces the sample loop with zeros.
 */
#include "engine/effects/TubeScreamer808.h"

#include "engine/effects/SmootherSetUp.h"

#include <algorithm>
#include <cmath>

namespace Corvane::dsp {

// Below this the states that die away count as gone: far below what the drive's gain (up to some
// thousands) could raise into the output.
constexpr float kSettledState = 1e-20f;


TubeScreamer808::TubeScreamer808(const std::string& name)
    : EffectUnit(name, 6, 2,
                 std::vector<std::string>{"DryWet", "Drive", "Tone", "Level", "Stereo", "InGainCompensated",
                                          "ClippingLED"})
{
    SetParameterValue(kStereo, 1.0f);
    mParams[kInGainCompensated] = MappedParam("InGainCompensated", kMapLinear, -40.0f, 40.0f);
    SetParameterPlainValue(kInGainCompensated, 0.0f);
    for (SmootherLPF* s : {&mMixSmoother, &mDriveSmoother, &mToneSmoother, &mLevelSmoother})
        s->mTime = 0.25;
}

// Approximates the omega that solves omega + ln(omega) = z. The pieces meet where they change
// over: at 20 the polynomial and z - ln(z) both give 17.004, at 0 both polynomials give
// 0.56714326, and at -7 the lower one has reached 0.
float TubeScreamer808::WrightOmega(float z)
{
    if (z > 20.0f)
        return z - std::log(z);
    if (z > 0.0f)
        return 0.56714326f +
               z * (0.36189625f + z * (0.07086761f + z * (-0.004629406f + z * (0.00014539552f + z * (-1.6799623e-6f)))));
    if (z >= -7.0f)
        return 0.56714326f +
               z * (0.36189625f + z * (0.08612126f + z * (0.008224752f + z * (0.000116507035f + z * (-1.7108663e-5f)))));
    return 0.0f;
}

// Bilinear transform, with K = 2 fs and no pre-warping, of (B0 + B1 s) / (A0 + A1 s + A2 s^2),
// divided by a0. The tone t leaves the gain at DC at B0 / A0 = 0.909.
TubeScreamer808::ToneCoefficients TubeScreamer808::ToneStage(float t) const
{
    const double K = 2.0 * double(mSampleRate);
    const double B0 = 10000.0;
    const double B1 = 0.484 + 57.2 * t - 55.0 * t * t;
    const double A0 = 11000.0;
    const double A1 = 4.9324 + 58.3 * t - 60.5 * t * t;
    const double A2 = 0.00010648 + 0.0121 * t - 0.0121 * t * t;
    const double a0 = A0 + A1 * K + A2 * K * K;
    return {float((B0 + B1 * K) / a0), float(2.0 * B0 / a0), float((B0 - B1 * K) / a0),
            float(2.0 * (A0 - A2 * K * K) / a0), float((A0 - A1 * K + A2 * K * K) / a0)};
}

void TubeScreamer808::Configure(uint32_t blockLength, float sampleRate)
{
    const float fs = sampleRate;
    mSampleRate = fs;
    const float c = 0.027594f * fs;
    mHpB0 = 0.02754f * fs / (1.0f + c);
    mHpA1 = (1.0f - c) / (1.0f + c);
    mR4 = 9.80392141e9f / fs;
    mK1 = (500000.0f / fs) / (10000.0f + 500000.0f / fs);
    mK2 = 2.0f * (10638298.0f / fs) / (4700.0f + 10638298.0f / fs);
    mK3 = 0.5f / (10638298.0f / fs);
    // The coefficients depend on the rate and are redone here; a negative mLastTone counts as tone
    // 0.
    mTone = ToneStage(mLastTone < 0.0f ? 0.0f : mLastTone);
    // A time constant of fs / 5 samples, or 0.2 s.
    mIndicatorCoef = 1.0f - std::exp(-5.0f / fs);
    for (SmootherLPF* s : {&mMixSmoother, &mDriveSmoother, &mToneSmoother, &mLevelSmoother})
        SmootherSetUp::LPF(*s, 0.25, fs, blockLength);
}

// Caches what depends on the drive, which keeps the logarithm out of the sample loop. An exact
// omega of mLw would be 5.5620887e-8 * mR, and 0.09061344 times that is mTwoIsR, so the clipper
// would give b = 0 at a = 0; the approximation leaves a small remainder.
void TubeScreamer808::UpdateDrive(float d)
{
    mRd = 51000.0f + 500000.0f * d;
    mGamma = mRd / (mR4 + mRd);
    mR = 0.568f + mGamma * mR4;
    mK4 = 0.5f * mGamma * mR4 / mR;
    mTwoIsR = 5.04e-9f * mR;
    mLw = std::log(5.5620887e-8f * mR) + 5.5620887e-8f * mR;
    mLastDrive = d;
}

void TubeScreamer808::Initialize(bool)
{
    mEnvelope = 0.0f;
    UpdateDrive(0.0f);
    mLastTone = 0.0f;
    mTone = ToneStage(0.0f);
    ClearStates();
    mSettled = false;
    mMixSmoother.SetValue(Plain(kDryWet));
    mDriveSmoother.SetValue(Plain(kDrive));
    mToneSmoother.SetValue(Plain(kTone));
    mLevelSmoother.SetValue(Plain(kLevel));
    SetParameterValue(kClippingLED, 0.0f);
}

bool TubeScreamer808::PreProcess(const ProcessArgs&)
{
    if (Changed(kStereo))
        mChannels = Norm(kStereo) >= 0.5f ? 2 : 1;
    if (Changed(kInGainCompensated))
    {
        mGainIn = DbToGain(Plain(kInGainCompensated));
        // At 20 dB the clipper gets 10 times the signal and the wet output is scaled by 0.1; the
        // dry path uses neither gain.
        mGainOut = 1.0f / mGainIn;
    }
    return true;
}

void TubeScreamer808::Process(const ProcessArgs& args)
{
    const bool fresh = JustReset();
    SmootherSetUp::Aim(mMixSmoother, Modulated(args, kDryWet, 2), fresh);
    const float mix = mMixSmoother.NextValue();
    SmootherSetUp::Aim(mDriveSmoother, Modulated(args, kDrive, 3), fresh);
    const float d = mDriveSmoother.NextValue();
    if (d != mLastDrive)
        UpdateDrive(d);
    SmootherSetUp::Aim(mToneSmoother, Modulated(args, kTone, 4), fresh);
    const float t = mToneSmoother.NextValue();
    if (t != mLastTone)
    {
        mTone = ToneStage(t);
        mLastTone = t;
    }
    SmootherSetUp::Aim(mLevelSmoother, Modulated(args, kLevel, 5), fresh);
    mLevelGain = mLevelSmoother.NextValue() * 0.9783966f;

    const uint32_t n = args.mNumSamples;
    const float wetGain = mix * mLevelGain * mGainOut;
    const float gb0 = mHpB0 * mGainIn;
    bool silent = true;
    for (uint32_t c = 0; c < mChannels; ++c)
        silent = silent && (!HasInput(args, c) || BlockPeak(args.mInputs[c], n) == 0.0f);
    // A sounding input on either processed channel wakes both.
    mSettled = mSettled && silent;
    // mS3 need not decay to zero, so its rest shows as equal values at both ends of a block.
    const float s3Before[2] = {mS3[0], mS3[1]};
    for (uint32_t c = 0; c < mChannels && mSettled; ++c)
        if (HasInput(args, c) && HasOutput(args, c))
            std::fill(args.mOutputs[c], args.mOutputs[c] + n, 0.0f);
    for (uint32_t c = 0; c < mChannels && !mSettled; ++c)
    {
        if (!HasInput(args, c) || !HasOutput(args, c))
            continue;
        const float* in = args.mInputs[c];
        float* out = args.mOutputs[c];
        for (uint32_t j = 0; j < n; ++j)
        {
            const float x = in[j];
            if (c == 0)
                mEnvelope += (std::fabs(x) - mEnvelope) * mIndicatorCoef;
            const float u = gb0 * x + mHp[c];
            mHp[c] = -(mHpA1 * u + gb0 * x);
            const float A = u + mS1[c];
            mS1[c] -= 2.0f * mK1 * A;
            const float t1 = (1.0f - mK1) * A;
            const float m = mK2 * (mS2[c] + t1);
            mS2[c] -= m;
            const float p = mK3 * m * mRd;
            const float a = mGamma * (p - mS3[c]) - p;
            // The two branches mirror each other, so positive and negative halves clip alike.
            const float b = a >= 0.0f ? a + mTwoIsR - 0.09061344f * WrightOmega(22.071781f * a + mLw)
                                      : a - mTwoIsR + 0.09061344f * WrightOmega(-22.071781f * a + mLw);
            const float v = mK4 * (a - b) - a;
            mS3[c] = 2.0f * v - mS3[c];
            const float w = v + t1;
            const float Y = mTone.b0 * w + mZ1[c];
            mZ1[c] = mTone.b1 * w + mZ2[c] - mTone.a1 * Y;
            mZ2[c] = mTone.b2 * w - mTone.a2 * Y;
            out[j] = x * (1.0f - mix) + Y * wetGain;
        }
    }
    // Under a silent input the circuit's states die away, but for the diode stage's, which
    // settles on a small value of its own; once the others are below kSettledState and that one
    // holds still, they are cleared and the circuit rests until the input sounds again.
    SettleToZero(mEnvelope);
    // SettleToZero has already cut an envelope below 1e-12 to 0; decaying on to 1e-20 at 0.2 s per
    // factor e would hold up settling by some 3.7 s.
    if (silent && !mSettled && StatePeak() < kSettledState && mS3[0] == s3Before[0] &&
        mS3[1] == s3Before[1])
    {
        ClearDecayingStates();
        mSettled = true;
    }
    // At full drive the LED starts to light at an envelope of 0.0032 and is full at 0.32; at drive
    // 0 it stays dark.
    const float led = std::clamp(mEnvelope * 3.1565657f * Norm(kDrive) - 0.010101011f, 0.0f, 1.0f);
    SetParameterValue(kClippingLED, led);
}

void TubeScreamer808::ClearStates()
{
    ClearDecayingStates();
    mS3[0] = mS3[1] = 0.0f;
}

// Leaves mS3 alone: on settling it holds its own rest value, and zeroing it would make the clipper
// drift back there when the input returns.
void TubeScreamer808::ClearDecayingStates()
{
    for (int c = 0; c < 2; ++c)
        mHp[c] = mS1[c] = mS2[c] = mZ1[c] = mZ2[c] = 0.0f;
    mEnvelope = 0.0f;
}

float TubeScreamer808::StatePeak() const
{
    float peak = std::fabs(mEnvelope);
    for (int c = 0; c < 2; ++c)
        for (float v : {mHp[c], mS1[c], mS2[c], mZ1[c], mZ2[c]})
            peak = std::max(peak, std::fabs(v));
    return peak;
}

bool TubeScreamer808::RestsInSilence()
{
    // The smoothers advance only in Process, so each must have arrived before blocks are left out.
    return mSettled && SmootherSetUp::AtRest(mMixSmoother) && SmootherSetUp::AtRest(mDriveSmoother) &&
           SmootherSetUp::AtRest(mToneSmoother) && SmootherSetUp::AtRest(mLevelSmoother);
}

} // namespace Corvane::dsp
