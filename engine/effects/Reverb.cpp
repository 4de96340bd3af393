/*
 * Band-limits each input channel, feeds their mean to the core and mixes the core's two outputs
 * with the unfiltered input. PreProcess has to run before Process: it steps mGain and redesigns
 * mLp and mHp when a cutoff may have moved. Process then ramps the wet angle and stereo width per
 * sample and passes the core's outputs to NoteTail, which clears the filter states once the tail
 * is over, so that RestsInSilence can turn true.
 */
#include "engine/effects/Reverb.h"

#include "engine/effects/SmootherSetUp.h"

#include <algorithm>
#include <cmath>

namespace Corvane::dsp {
namespace {

constexpr float kHalfPi = 1.5707964f;
// 0.6 x 10^(-7/20): the fixed gain of the wet signal.
constexpr float kWetGain = 0.26801017f;
} // namespace

Reverb::Reverb(const std::string& name)
    : EffectContainer<ReverbCore>(name, 11, 2)
{
    AddOwnParameter(MappedParam("LPBandWith", kMapExponential, 100.0f, 20000.0f, 6.0f));
    AddOwnParameter(MappedParam("HPBandWith", kMapExponential, 30.0f, 10000.0f, 6.0f));
    AddOwnParameter(MappedParam("Wet", kMapLinear, 0.0f, 1.0f));
    AddOwnParameter(MappedParam("OutputGain", kMapLinear, -20.0f, 20.0f));
    AddOwnParameter(MappedParam("MSMix", kMapLinear, 0.0f, 0.5f));
    SetParameterPlainValue(OwnIndex(kOutputGain), 0.0f);
    SetParameterValue(OwnIndex(kLPBandWith), 0.9995f);
    SetParameterValue(OwnIndex(kHPBandWith), 0.0005f);
    SetParameterValue(OwnIndex(kWet), 0.5f);
    SetParameterPlainValue(OwnIndex(kMSMix), 0.5f);
    mWetSmoother.mTime = 0.002;
    mStereoSmoother.mTime = 0.002;
    mGainSmoother.mTime = 0.002;
}

void Reverb::UpdateFilters()
{
    mLp = OnePole::LowPass(mLpCutoff, mFs);
    mHp = OnePole::HighPass(mHpCutoff, mFs);
}

void Reverb::Configure(uint32_t blockLength, float sampleRate)
{
    mFs = sampleRate <= 0.0f ? 29761.0f : sampleRate;
    mBlockLength = blockLength;
    SmootherSetUp::InterpLPF(mWetSmoother, 0.002, mFs, blockLength);
    SmootherSetUp::InterpLPF(mStereoSmoother, 0.002, mFs, blockLength);
    // Steps once per block, in PreProcess, hence the block length as its step; the other two
    // smoothers fill per-sample ramps.
    SmootherSetUp::LPF(mGainSmoother, 0.002, mFs, blockLength);
    mWork.Resize(7 * std::size_t(AlignedBuffer::Padded(blockLength)));
    // Until PreProcess has read them both cutoffs are 0, for which the low-pass design would
    // multiply 0 by infinity and yield NaN. Once read, they need a new design for the new rate.
    if (mCutoffRead)
        UpdateFilters();
}

void Reverb::Initialize(bool)
{
    mLpState[0] = mLpState[1] = mHpState[0] = mHpState[1] = 0.0f;
    mTail.Reset();
    mGainSmoother.SetValue(OwnPlain(kOutputGain));
    mGain = DbToGain(OwnPlain(kOutputGain));
    // Makes the next PreProcess read both cutoffs even if no parameter is flagged as changed.
    mLpModulatedBefore = mHpModulatedBefore = true;
}

bool Reverb::PreProcess(const ProcessArgs& args)
{
    if (OwnChanged(kOutputGain))
        mGainSmoother.SetTarget(OwnPlain(kOutputGain));
    const double before = mGainSmoother.mCurrent;
    const float dB = mGainSmoother.NextValue();
    // The gain glides in dB and is converted only when the smoother has moved; mGain then holds
    // for the whole block.
    if (mGainSmoother.mCurrent != before)
        mGain = DbToGain(dB);

    const bool lpMod = args.mNumInputs >= 4 && HasInput(args, 3);
    const bool hpMod = args.mNumInputs >= 5 && HasInput(args, 4);
    // The first block after a modulation input goes away still refreshes, or the filter would stay
    // at the last modulated cutoff.
    const bool lpRefresh = lpMod || mLpModulatedBefore || OwnChanged(kLPBandWith);
    const bool hpRefresh = hpMod || mHpModulatedBefore || OwnChanged(kHPBandWith);
    if (lpRefresh || hpRefresh)
    {
        mLpCutoff = OwnModulated(args, kLPBandWith, 3);
        mHpCutoff = OwnModulated(args, kHPBandWith, 4);
        mCutoffRead = true;
        UpdateFilters();
    }
    mLpModulatedBefore = lpMod;
    mHpModulatedBefore = hpMod;
    return true;
}

void Reverb::Process(const ProcessArgs& args)
{
    const uint32_t n = args.mNumSamples;
    const uint32_t P = AlignedBuffer::Padded(mBlockLength);
    float* angle = mWork.Block(0, P);
    float* mono = mWork.Block(1, P);
    float* coreL = mWork.Block(4, P);
    float* coreR = mWork.Block(5, P);
    float* stereo = mWork.Block(6, P);
    const float* inL = args.mInputs[0];
    const float* inR = args.mInputs[1];

    for (uint32_t i = 0; i < n; ++i)
    {
        const float l = mHp.Run(mLp.Run(inL[i], mLpState[0]), mHpState[0]);
        const float r = mHp.Run(mLp.Run(inR[i], mLpState[1]), mHpState[1]);
        mono[i] = (l + r) * 0.5f;
    }

    float* coreInputs[6] = {mono};
    // Core inputs 1 to 5 take this effect's inputs 5 to 9; inputs 2 to 4 and 10 modulate the wet
    // share, the cutoffs and the stereo width.
    for (uint32_t k = 1; k < 6; ++k)
        coreInputs[k] = HasInput(args, 4 + k) ? args.mInputs[4 + k] : nullptr;
    float* coreOutputs[2] = {coreL, coreR};
    ProcessArgs coreArgs = args;
    coreArgs.mInputs = coreInputs;
    coreArgs.mNumInputs = 6;
    coreArgs.mOutputs = coreOutputs;
    coreArgs.mNumOutputs = 2;
    RunModule(Core(), coreArgs);

    const bool fresh = JustReset();
    SmootherSetUp::Aim(mWetSmoother, OwnModulated(args, kWet, 2) * kHalfPi, fresh);
    mWetSmoother.FillBlock(angle, n);
    // An MSMix of 0.5 gives m = 0, so each side hears its own core output; 0 gives m = 1 and the
    // same wet sum on both sides.
    SmootherSetUp::Aim(mStereoSmoother, 1.0f - 2.0f * OwnModulated(args, kMSMix, 10), fresh);
    mStereoSmoother.FillBlock(stereo, n);

    float* outL = args.mOutputs[0];
    float* outR = args.mOutputs[1];
    for (uint32_t i = 0; i < n; ++i)
    {
        // A Wet of 0.5 is an angle of pi / 4: dry gain 0.7071, wet gain 0.7071 x 0.26801 = 0.1895.
        const float c = std::cos(angle[i]);
        const float s = std::sin(angle[i]) * kWetGain;
        const float m = stereo[i];
        const float wl = coreL[i], wr = coreR[i];
        outL[i] = mGain * (c * inL[i] + s * (wl + m * wr));
        outR[i] = mGain * (c * inR[i] + s * (wr + m * wl));
    }
    // The core's outputs are judged before the wet gain, so a Wet of 0 cannot make a ringing core
    // look silent.
    NoteTail(inL, inR, coreL, coreR, n);
}

void Reverb::NoteTail(const float* inL, const float* inR, const float* outL, const float* outR, uint32_t n)
{
    const bool silent = BlockPeak(inL, n) == 0.0f && BlockPeak(inR, n) == 0.0f;
    if (!mTail.Note(silent, std::max(BlockPeak(outL, n), BlockPeak(outR, n))) ||
        !Core().SettleTail(TailWatch::kTailLevel))
        return;
    mLpState[0] = mLpState[1] = mHpState[0] = mHpState[1] = 0.0f;
    mTail.SetSettled();
}

bool Reverb::RestsInSilence()
{
    // The smoothers step only in PreProcess and Process, so a glide would stand still through
    // blocks left out.
    return mTail.Settled() && Core().AtRest() && SmootherSetUp::AtRest(mWetSmoother) &&
           SmootherSetUp::AtRest(mStereoSmoother) && SmootherSetUp::AtRest(mGainSmoother);
}

} // namespace Corvane::dsp
