/*
 * Turns the input level into a smoothed gain reduction and applies it to the audio, block by
 * block. PreProcessDynamics copies changed settings into members and steps the input and output
 * gains; ProcessDynamics then aims the modulated controls, runs one pass per detector and writes
 * the outputs. The reduction in dB lives in mSmoother0 and the optionally smoothed level in
 * mSmoother1, both carried from block to block. At the end of a block small remnants are set to
 * exact zero, on which RestsInSilence relies. ConfigureDynamics has to run first, since it sizes
 * the wet buffer and the delay lines.
 */
#include "engine/effects/Compressor.h"

#include "engine/effects/SmootherSetUp.h"

#include <algorithm>
#include <cmath>

namespace Corvane::dsp {
namespace {

// The order has to follow enum Param from kWet on. The enum's first entry, kConfOnlyComputeGain,
// has no line here, hence one less in the reserve.
std::vector<ModuleParam> MakeCompressorParams()
{
    std::vector<ModuleParam> p;
    p.reserve(Compressor::kNumParams - 1);
    p.push_back(PlainParam("Wet"));
    p.push_back(MappedParam("InGainCompensated", kMapLinear, -36.0f, 36.0f));
    p.push_back(MappedParam("InputGain", kMapLinear, -18.0f, 18.0f));
    p.push_back(MappedParam("OutputGain", kMapLinear, -36.0f, 36.0f));
    p.push_back(MappedParam("Attack", kMapExponential, 0.01f, 1000.0f, 10.0f));
    p.push_back(MappedParam("Release", kMapExponential, 1.0f, 2000.0f, 3.0f));
    p.push_back(MappedParam("Threshold", kMapLinear, -80.0f, 0.0f));
    p.push_back(MappedParam("Ratio", kMapExponential, 1.0f, 100.0f, 9.0f));
    p.push_back(SteppedParam("RatioInfinite", 2, 0.0f, 1.0f));
    p.push_back(MappedParam("KneeWidth", kMapLinear, 0.0f, 20.0f));
    p.push_back(SteppedParam("Makeup", 2, 0.0f, 1.0f));
    p.push_back(SteppedParam("StereoMode", 2, 0.0f, 1.0f));
    p.push_back(PlainParam("OutGainReduction"));
    p.push_back(SteppedParam("LevelMeasureSmoothAR", 2, 0.0f, 1.0f));
    p.push_back(MappedParam("LevelMeasureAtMs", kMapLinear, 0.01f, 1000.0f));
    p.push_back(MappedParam("LevelMeasureReMs", kMapLinear, 0.01f, 1000.0f));
    p.push_back(SteppedParam("LookaheadEnable", 2, 0.0f, 1.0f));
    p.push_back(MappedParam("LookaheadTimeMs", kMapExponential, 0.01f, 10.0f, 3.0f));
    p.push_back(SteppedParam("ConfStereo", 2, 0.0f, 1.0f));
    p.push_back(SteppedParam("SideChain", 2, 0.0f, 1.0f));
    p.push_back(SteppedParam("GRLimitEnable", 2, 0.0f, 1.0f));
    p.push_back(MappedParam("GRLimit", kMapLinear, -140.0f, 0.0f));
    return p;
}

// The factor is 20 / ln 10, so 0.5 gives about -6.02 dB. v must be above zero; the caller sees to
// that with its floor.
inline float LinToDb(float v) { return std::log(v) * 8.685889f; }

// In dB of reduction. A state below this is replaced by zero after each block, so the exact
// comparisons with zero further down can succeed.
constexpr float kSettledReductionDb = 1e-6f;

} // namespace

Compressor::Compressor(const std::string& name)
    : DynamicsModuleInterface<>(name, 8, 2, MakeCompressorParams(), 2)
{
    SetParameterValue(kConfOnlyComputeGain, 1.0f);
    SetParameterPlainValue(kInGainCompensated, 0.0f);
    SetParameterPlainValue(kInputGain, 0.0f);
    SetParameterValue(kRatioInfinite, 0.0f);
    SetParameterValue(kKneeWidth, 0.0f);
    SetParameterValue(kStereoMode, 0.0f);
    SetParameterPlainValue(kLevelMeasureSmoothAR, 0.0f);
    SetParameterPlainValue(kLevelMeasureAtMs, 0.1f);
    SetParameterPlainValue(kLevelMeasureReMs, 1.0f);
    SetParameterValue(kLookaheadEnable, 0.0f);
    SetParameterValue(kConfStereo, 1.0f);
    SetParameterValue(kSideChain, 0.0f);
    SetParameterValue(kGRLimitEnable, 0.0f);
    SetParameterPlainValue(kGRLimit, -140.0f);
    for (SmootherLPF* s : {&mInGainSmoother, &mOutGainSmoother, &mRatioSmoother, &mThresholdSmoother})
        s->mTime = 0.05;
    mWetSmoother.mTime = 0.01;
    ConnectParameter(kLevelMeasureAtMs, mSmoother1, &SmootherAR::SetAttack, mSampleRate);
    ConnectParameter(kLevelMeasureReMs, mSmoother1, &SmootherAR::SetRelease, mSampleRate);
    // Only the attack is tied to mSmoother0 here; its release can be modulated, so ProcessDynamics
    // sets it every block.
    ConnectParameter(kAttack, mSmoother0, &SmootherAR::SetAttack, mSampleRate);
}

void Compressor::ConfigureDynamics(uint32_t blockLength, float sampleRate)
{
    mSampleRate = sampleRate;
    mWet.Resize(AlignedBuffer::Padded(blockLength));
    for (SmootherLPF* s : {&mInGainSmoother, &mOutGainSmoother, &mRatioSmoother, &mThresholdSmoother})
        SmootherSetUp::LPF(*s, 0.05, sampleRate, blockLength);
    SmootherSetUp::InterpLPF(mWetSmoother, 0.01, sampleRate, blockLength);
    for (auto& line : mLines)
        line.Resize(uint32_t(0.0100000007f * sampleRate) + 5);
}

// Puts the smoothers straight onto their values so that nothing glides in after a reset.
// kInGainCompensated is added before detection and taken off the output gain: at 6 dB, with the
// other gains at 0 dB, the detector sees about twice the level while the product of both gains
// stays at 1.
void Compressor::InitializeDynamics(bool)
{
    mInGainSmoother.SetValue(DbToGain(OwnPlain(kInputGain) + OwnPlain(kInGainCompensated)));
    mOutGainSmoother.SetValue(DbToGain(OwnPlain(kOutputGain) - OwnPlain(kInGainCompensated)));
    mRatioSmoother.SetValue(OwnPlain(kRatio));
    mThresholdSmoother.SetValue(OwnPlain(kThreshold));
    mWetSmoother.SetValue(OwnPlain(kWet));
    SetParameterValue(kOutGainReduction, 0.0f);
    ClearLines();
}

void Compressor::ClearLines()
{
    // The lookahead's gains at rest are unity, as silence leaves them: a line of zeros would mute
    // the first notes after a reset or a load and skip the ramp that leads into their reduction.
    mLines[0].Reset();
    mLines[1].Reset();
    mLines[2].Reset(1.0f);
    mLines[3].Reset(1.0f);
}

bool Compressor::PreProcessDynamics(const ProcessArgs&)
{
    if (OwnChanged(kConfStereo))
        mStereoConfig = OwnPlain(kConfStereo) > 0.5f;
    if (OwnChanged(kStereoMode))
    {
        // Linked, one detector takes the larger of both channels and its gain drives both, which
        // keeps the stereo image still; unlinked, each channel has its own.
        mLinked = OwnNorm(kStereoMode) >= 0.5f;
        mDetectors = mLinked ? 1 : 2;
    }
    if (OwnChanged(kKneeWidth))
    {
        mKnee = OwnPlain(kKneeWidth);
        mHardKnee = mKnee == 0.0f;
    }
    if (OwnChanged(kRatioInfinite))
        mRatioInfinite = OwnNorm(kRatioInfinite) >= 0.5f;
    if (OwnChanged(kMakeup))
        mMakeup = OwnNorm(kMakeup) >= 0.5f;
    if (OwnChanged(kLookaheadEnable) || OwnChanged(kLookaheadTimeMs))
    {
        if (OwnNorm(kLookaheadEnable) > 0.5f)
        {
            // While the lookahead is off nothing is written to the lines, so they still hold old
            // audio and gains when it is switched on. After a reset InitializeDynamics has already
            // cleared them, and a change of time alone leaves them running.
            if (!JustReset() && OwnChanged(kLookaheadEnable))
                ClearLines();
            // Truncated to whole samples: 5 ms at 44100 Hz is 220.5 and becomes 220. A time
            // shorter than one sample gives 0, which acts like lookahead off.
            mLookahead = uint32_t(OwnPlain(kLookaheadTimeMs) * 0.001f * mSampleRate);
        }
        else
            mLookahead = 0;
    }
    if (OwnChanged(kInputGain) || OwnChanged(kInGainCompensated))
        mInGainSmoother.SetTarget(DbToGain(OwnPlain(kInputGain) + OwnPlain(kInGainCompensated)));
    if (OwnChanged(kOutputGain) || OwnChanged(kInGainCompensated))
        mOutGainSmoother.SetTarget(DbToGain(OwnPlain(kOutputGain) - OwnPlain(kInGainCompensated)));
    // Stepped once per block, changed or not, so both gains are constant within a block and glide
    // from one block to the next.
    mGainIn = mInGainSmoother.NextValue();
    mGainOut = mOutGainSmoother.NextValue();
    if (OwnChanged(kLevelMeasureSmoothAR))
        mLevelSmoothing = OwnNorm(kLevelMeasureSmoothAR) > 0.5f;
    if (OwnChanged(kSideChain))
        mSideChain = OwnNorm(kSideChain) > 0.5f;
    if (OwnChanged(kGRLimitEnable))
        mLimit = OwnPlain(kGRLimitEnable) > 0.5f;
    if (OwnChanged(kGRLimit))
        mLimitDb = OwnPlain(kGRLimit);
    return true;
}

// With T = -20, L = -10 and s = -0.75 (ratio 4) the level is 10 dB over and the result is -7.5 dB.
// A knee of zero or less is dealt with first, because the knee formula divides by K.
float Compressor::GainComputer(float L, float T, float s, float K)
{
    const float over = L - T;
    if (K <= 0.0f)
        return L > T ? over * s : 0.0f;
    if (std::fabs(2.0f * over) <= K)
    {
        // h runs from 0 at the knee's lower edge to K at its upper edge, where the result is s * K
        // / 2, the same as the straight line, so the curve has no jump. At the threshold with K =
        // 6 and s = -0.75 it gives -0.5625 dB.
        const float h = over + K * 0.5f;
        return s * h * h / (2.0f * K);
    }
    return 2.0f * over > K ? over * s : 0.0f;
}

// Bends a positive reduction in dB into the meter's range of 0 to 1: 10 dB shows as about 0.30 and
// 20 dB as about 0.52.
float Compressor::MeterValue(float E)
{
    return std::clamp(((3.465e-6f * E - 0.000511f) * E + 0.03486f) * E, 0.0f, 1.0f);
}

void Compressor::ProcessDynamics(const ProcessArgs& args)
{
    const uint32_t n = args.mNumSamples;
    const bool mono = !mStereoConfig || !HasInput(args, 1);
    const bool sideRight = mSideChain && !mono && args.mNumInputs >= 8 && HasInput(args, 7);
    // Without input 6 the detector falls back to the channel's own signal, even when the side
    // chain is switched on and input 7 is connected.
    const float* sideLeft = mSideChain && HasInput(args, 6) ? args.mInputs[6] : nullptr;

    const bool fresh = JustReset();
    SmootherSetUp::Aim(mWetSmoother, OwnModulated(args, kWet, 2), fresh);
    // Only the wet amount is smoothed per sample; threshold and ratio take one step and then hold
    // for the block.
    mWetSmoother.FillBlock(mWet.Data(), n);
    SmootherSetUp::Aim(mThresholdSmoother, OwnModulated(args, kThreshold, 4), fresh);
    SmootherSetUp::Aim(mRatioSmoother, OwnModulated(args, kRatio, 5), fresh);
    mSmoother0.SetRelease(OwnModulated(args, kRelease, 3), mSampleRate);
    const float R = mRatioSmoother.NextValue();
    const float w = mRatioInfinite ? 0.0f : 1.0f / R;
    const float T = mThresholdSmoother.NextValue();
    const float K = mKnee;
    if (mMakeup)
    {
        // Makes up 0.70711 of the static reduction a 0 dB level would get. For T = -20 and ratio 4
        // that reduction is 15 dB, so M is about 10.6 dB. The second branch is the same inside the
        // knee; with K = 0 the first is chosen, so there is no division by zero.
        const float M = std::fabs(T) >= K * 0.5f ? -0.70711f * (1.0f - w) * T
                                                 : 0.70711f * (1.0f - w) * (K * 0.5f - T) * (K * 0.5f - T) / (2.0f * K);
        mMakeupGain = DbToGain(M);
    }
    const uint32_t D = mono ? 1 : mDetectors;
    const float s = w - 1.0f;
    const float* wet = mWet.Data();
    const float* in0 = args.mInputs[0];
    const float* in1 = mono ? nullptr : args.mInputs[1];
    const int32_t la = int32_t(mLookahead);
    // Applied to the wet share only, so the dry share keeps its original level.
    const float gains = mGainIn * mGainOut * (mMakeup ? mMakeupGain : 1.0f);

    for (uint32_t c = 0; c < D; ++c)
    {
        DelayLineBase<float>& gainLine = mLines[2 + c];
        for (uint32_t j = 0; j < n; ++j)
        {
            const float x0 = in0[j] * mGainIn;
            const float x1 = in1 ? in1[j] * mGainIn : 0.0f;
            float e;
            if (mSideChain && sideLeft)
                e = sideRight ? std::max(std::fabs(args.mInputs[7][j]), std::fabs(sideLeft[j])) * mGainIn
                              : std::fabs(sideLeft[j] * mGainIn);
            else if (!mLinked || mono)
                e = std::fabs(c == 0 ? x0 : x1);
            else
                e = std::max(std::fabs(x0), std::fabs(x1));
            if (mLevelSmoothing)
                e = mSmoother1.Step(int(c), e);
            // 1e-7 corresponds to -140 dB; the floor keeps silence away from the logarithm.
            const float L = e >= 1e-7f ? LinToDb(e) : -140.0f;
            const float g = GainComputer(L, T, s, mHardKnee ? 0.0f : K);
            const float r = -g;
            // The smoother follows the reduction as a positive number, so a growing reduction is a
            // rising input to it; the sign is turned back afterwards.
            float G = -mSmoother0.Step(int(c), r);
            // Caps only the gain that is applied: at a limit of -12 a G of -20 becomes -12. The
            // smoother's state, and so the meter, keeps the full reduction.
            if (mLimit)
                G = std::max(G, mLimitDb);
            const float a = DbToGain(G);
            float aOut = a;
            if (la > 0)
            {
                gainLine.Write(a);
                // Tap 1 is the value just written, so this is the gain from la samples ago,
                // matching the delay of the audio.
                aOut = gainLine.Tap(la + 1);
                // A falling gain is led in by a straight ramp over the gains not yet used. With la
                // = 4, aOut = 1 and a = 0.5, taps 2, 3 and 4 become 0.625, 0.75 and 0.875 where
                // they were higher. The loop stops at the first gain already low enough, so a
                // deeper reduction on its way is kept.
                if (la >= 2 && gainLine.Tap(2) > a)
                    for (int32_t k = 2; k <= la; ++k)
                    {
                        const float v = aOut + (1.0f - float(k - 1) / float(la)) * (a - aOut);
                        if (!(gainLine.Tap(k) > v))
                            break;
                        gainLine.OverwriteTap(k, v);
                    }
            }
            // Dry and wet share one factor on the delayed input, so they stay aligned in time: wet
            // 0.5 with a wet gain of 0.5 gives 0.75.
            const float f = (1.0f - wet[j]) + wet[j] * aOut * gains;
            auto delayed = [&](uint32_t ch, float x) {
                if (la <= 0)
                    return x;
                mLines[ch].Write(x);
                return mLines[ch].Tap(la + 1);
            };
            // The linked pass runs once, with c = 0, and so has to write both channels.
            if (mLinked && !mono)
            {
                args.mOutputs[0][j] = delayed(0, in0[j]) * f;
                args.mOutputs[1][j] = delayed(1, in1[j]) * f;
            }
            else
            {
                const float* in = c == 0 ? in0 : in1;
                args.mOutputs[c][j] = delayed(c, in[j]) * f;
            }
        }
    }
    // A reduction this small moves the gain by less than a float's step around 1: it is over.
    for (uint32_t c = 0; c < 2; ++c)
    {
        // Covers both channels, including one that had no detector in this block, whose leftover
        // reduction would otherwise stay as it is unless already tiny.
        if (mSmoother0.mState[c] < kSettledReductionDb)
            mSmoother0.mState[c] = 0.0f;
        SettleToZero(mSmoother1.mState[c]);
    }
    mLookaheadSettled = false;
    // The scan is made only after a silent block without reduction, so playing audio does not pay
    // for it.
    if (la > 0 && mSmoother0.mState[0] == 0.0f && mSmoother0.mState[1] == 0.0f && BlockPeak(in0, n) == 0.0f &&
        BlockPeak(in1, n) == 0.0f)
    {
        mLookaheadSettled = true;
        // Covers each tap a delay of la can still bring out, and ends at the first one not at
        // rest. The second gain line counts only when two detectors ran.
        for (int32_t k = 1; k <= la + 1 && mLookaheadSettled; ++k)
            mLookaheadSettled = mLines[0].Tap(k) == 0.0f && mLines[1].Tap(k) == 0.0f &&
                                (D < 1 || mLines[2].Tap(k) == 1.0f) && (D < 2 || mLines[3].Tap(k) == 1.0f);
    }
    // The meter shows the larger reduction at the block's end, not its peak within the block.
    float E = 0.0f;
    for (uint32_t c = 0; c < D; ++c)
        E = std::max(E, mSmoother0.mState[c]);
    SetParameterPlainValue(kOutGainReduction, MeterValue(E));
}

// A lookahead that is off needs no look at its lines, as they are then neither read nor written.
bool Compressor::RestsInSilence() const
{
    return mSmoother0.mState[0] == 0.0f && mSmoother0.mState[1] == 0.0f && mSmoother1.mState[0] == 0.0f &&
           mSmoother1.mState[1] == 0.0f && (mLookahead == 0 || mLookaheadSettled) &&
           SmootherSetUp::AtRest(mInGainSmoother) &&
           SmootherSetUp::AtRest(mOutGainSmoother) && SmootherSetUp::AtRest(mRatioSmoother) &&
           SmootherSetUp::AtRest(mThresholdSmoother) && SmootherSetUp::AtRest(mWetSmoother);
}

} // namespace Corvane::dsp
