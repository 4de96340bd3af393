/*
 * Runs each channel through a chain of first-order all-pass stages, feeds the last stage back to
 * the input and mixes it with the dry signal. PreProcess turns changed parameters into mA0, the
 * stage count and the LFO settings; Process then fills gain and feedback curves, has RunSweep
 * write both channels' coefficient ramps into mWork, and runs the sample loop over mState.
 * Configure must come before Initialize, which derives mA0 from the new rate. Once a tail has died
 * under silence the states are cleared, and AdvanceRestingClocks keeps the sweep moving over
 * blocks left out.
 */
#include "engine/effects/Phaser.h"

#include "engine/effects/SmootherSetUp.h"
#include "engine/framework/TableIndex.h"

#include <algorithm>
#include <cmath>

namespace Corvane::dsp {
namespace {

// Gain of the all-pass signal by feedback in steps of 0.01, falling from 1.059 at 0 to 0.287 at
// 0.99. The last entry repeats the one before, so interpolation can read entry j + 1 up to the
// top.
constexpr float kCompensation[101] = {
    1.05925f, 1.05844f, 1.05763f, 1.05682f, 1.05601f, 1.05520f, 1.05439f, 1.05358f, 1.05277f, 1.05196f,
    1.05115f, 1.05035f, 1.04954f, 1.04874f, 1.04793f, 1.04713f, 1.04633f, 1.04552f, 1.04472f, 1.04392f,
    1.04312f, 1.04232f, 1.04152f, 1.04072f, 1.03992f, 1.03912f, 1.03648f, 1.03384f, 1.03121f, 1.02858f,
    1.02597f, 1.02336f, 1.02075f, 1.01815f, 1.01556f, 1.01298f, 1.01040f, 1.00783f, 1.00526f, 1.00271f,
    1.00015f, 0.99761f, 0.99507f, 0.99254f, 0.99001f, 0.98749f, 0.98498f, 0.98247f, 0.97997f, 0.97748f,
    0.97499f, 0.96924f, 0.96353f, 0.95786f, 0.95221f, 0.94660f, 0.94102f, 0.93548f, 0.92997f, 0.92449f,
    0.91904f, 0.91271f, 0.90643f, 0.90019f, 0.89399f, 0.88784f, 0.88173f, 0.87566f, 0.86963f, 0.86364f,
    0.85770f, 0.84853f, 0.83946f, 0.83049f, 0.82161f, 0.81283f, 0.80291f, 0.79311f, 0.78343f, 0.77387f,
    0.76442f, 0.75278f, 0.74131f, 0.72778f, 0.71231f, 0.69716f, 0.68444f, 0.67194f, 0.65564f, 0.63582f,
    0.61660f, 0.59452f, 0.57324f, 0.54639f, 0.52079f, 0.49166f, 0.45709f, 0.41687f, 0.36308f, 0.28730f,
    0.28730f};

} // namespace

Phaser::Phaser(const std::string& name)
    : EffectContainer<EffectLFO>(name, 6, 2)
{
    AddOwnParameter(MappedParam("Gain", kMapLinear, 0.0f, 1.0f));
    AddOwnParameter(MappedParam("Freq", kMapExponential, 30.0f, 15000.0f, 6.0f));
    AddOwnParameter(SteppedParam("NPoles", 6, 2.0f, 2.0f));
    AddOwnParameter(MappedParam("Feedback", kMapLinear, 0.0f, 0.99f));
    AddOwnParameter(MappedParam("LFOAmount", kMapExponential, 0.0f, 1.0f, 2.6f));
    AddOwnParameter(MappedParam("Stereo", kMapLinear, 0.0f, 180.0f));
    AddOwnParameter(SteppedParam("LFOWaveform", 6, 0.0f, 1.0f));
    Lfo().SetParameterValue(LFO::kStereo, 1.0f);
    // RunSweep reads just the first sample of each LFO output, so one value per block is enough.
    Lfo().SetParameterValue(LFO::kControlRate, 1.0f);
    Lfo().SetParameterPlainValue(LFO::kPhaseInit, 0.0f);
    DeclareMappedParameter(LFO::kRateUnSynced, kMapExponential, 0.1f, 10.0f, 6.0f);
    mGainSmoother.mTime = 0.01;
    mFeedbackSmoother.mTime = 0.01;
    for (auto& s : mCoefSmoother)
        s.mTime = 0.01f;
}

// Bilinear all-pass coefficient without pre-warping: near 1 for low frequencies, 0 at fs / pi and
// negative above. At 44.1 kHz, 100 Hz gives (88200 - 628.3) / (88200 + 628.3) = 0.98585.
float Phaser::Coefficient(float f) const
{
    const float w = 6.2831855f * f;
    return (mTwoFs - w) / (mTwoFs + w);
}

float Phaser::Compensation(float feedback)
{
    const float x = std::clamp(100.0f * feedback, 0.0f, 100.0f);
    // A feedback of 0.255 gives x = 25.5 and j = 25, halfway between 1.03912 and 1.03648: 1.0378.
    // j may be 99 at most, or j + 1 would run past the table.
    const int j = TableIndex(x, 99);
    return kCompensation[j] + (kCompensation[j + 1] - kCompensation[j]) * (x - float(j));
}

void Phaser::ClearStages()
{
    mState[0] = ChannelState{};
    mState[1] = ChannelState{};
}

void Phaser::Configure(uint32_t blockLength, float sampleRate)
{
    mSampleRate = sampleRate;
    mTwoFs = 2.0f * sampleRate;
    mBlockLength = blockLength;
    Lfo().SetUpAndReset(blockLength, sampleRate);
    mWork.Resize(8 * std::size_t(AlignedBuffer::Padded(blockLength)));
    for (auto& s : mCoefSmoother)
        SmootherSetUp::SRL(s, 0.01f, sampleRate, 1.0f);
    SmootherSetUp::InterpLPF(mGainSmoother, 0.01, sampleRate, blockLength);
    SmootherSetUp::InterpLPF(mFeedbackSmoother, 0.01, sampleRate, blockLength);
}

void Phaser::Initialize(bool)
{
    mFeedbackSmoother.SetValue(OwnPlain(kFeedback));
    mGainSmoother.SetValue(OwnPlain(kGain));
    mA0 = Coefficient(OwnPlain(kFreq));
    for (auto& s : mCoefSmoother)
        s.SetValue(mA0);
    ClearStages();
}

bool Phaser::PreProcess(const ProcessArgs&)
{
    if (OwnChanged(kFreq))
        mA0 = Coefficient(OwnPlain(kFreq));
    if (OwnChanged(kNPoles))
    {
        // The clamp keeps stage indexes inside ChannelState's arrays. The states are then cleared
        // because the feedback tap moves to another stage, and stages dropped from the chain would
        // keep stale values.
        mStages = std::clamp(int(OwnPlain(kNPoles)), 2, kMaxStages);
        ClearStages();
    }
    if (OwnChanged(kLFOAmount))
    {
        // An LFO output of 1 at full amount shifts the normalised frequency by 0.5. At amount 0
        // RunSweep skips the LFO altogether.
        mLfoAmount = 0.5f * OwnPlain(kLFOAmount);
        mLfoOn = mLfoAmount != 0.0f;
    }
    if (OwnChanged(kLFOWaveform))
    {
        const int w = int(OwnPlain(kLFOWaveform));
        if (w >= 0 && w <= 5)
            mWaveform = w;
    }
    // The LFO's spread and waveform are parameters of its own, which a preset load or a host state
    // writes too (files hold them at their defaults): they follow the phaser's at every block,
    // changed or not (a setter flags only a value that differs), so that a load that leaves the
    // phaser's settings as they were does not leave the LFO as the file says.
    Lfo().SetParameterPlainValue(LFO::kStereoSpread, OwnPlain(kStereo));
    Lfo().SetParameterPlainValue(LFO::kWaveform, float(mWaveform));
    return true;
}

void Phaser::Process(const ProcessArgs& args)
{
    const uint32_t n = args.mNumSamples;
    const uint32_t P = AlignedBuffer::Padded(mBlockLength);
    float* g = mWork.Block(0, P);
    float* norm = mWork.Block(1, P);
    float* fb = mWork.Block(2, P);
    float* comp = mWork.Block(3, P);
    float* coef[2] = {mWork.Block(4, P), mWork.Block(5, P)};

    const bool fresh = JustReset();
    SmootherSetUp::Aim(mGainSmoother, OwnModulated(args, kGain, 2), fresh);
    mGainSmoother.FillBlock(g, n);
    for (uint32_t i = 0; i < n; ++i)
        norm[i] = 1.0f / (1.0f + g[i]);
    SmootherSetUp::Aim(mFeedbackSmoother, OwnModulated(args, kFeedback, 4), fresh);
    mFeedbackSmoother.FillBlock(fb, n);
    for (uint32_t i = 0; i < n; ++i)
        comp[i] = Compensation(fb[i]);

    const bool offsetInput = args.mNumInputs > 5 && IsInputModulated(args, 5);
    float* lfoInput = HasInput(args, 3) ? args.mInputs[3] : nullptr;
    // Kept for RestsInSilence: AdvanceRestingClocks passes no modulation, so a sweep driven from
    // outside needs its blocks processed.
    mSweepModulated = offsetInput || IsInputModulated(args, 3);
    RunSweep(args, lfoInput, offsetInput ? args.mInputs[5] : nullptr, n);

    for (int c = 0; c < 2; ++c)
    {
        const float* in = args.mInputs[c];
        float* out = args.mOutputs[c];
        ChannelState& s = mState[c];
        const int last = mStages - 1;
        for (uint32_t i = 0; i < n; ++i)
        {
            const float x = in[i];
            const float a = coef[c][i];
            // The feedback takes the last stage's output of the previous sample, so the loop needs
            // no value that is not yet computed.
            const float u = x + fb[i] * s.prev[last];
            s.cur[0] = a * (s.prev[0] - u) + s.uPrev;
            s.uPrev = u;
            for (int k = 1; k < mStages; ++k)
            {
                // A stage needs its predecessor's new and old output, so prev[k - 1] may be
                // overwritten only after cur[k] is computed.
                s.cur[k] = a * (s.prev[k] - s.cur[k - 1]) + s.prev[k - 1];
                s.prev[k - 1] = s.cur[k - 1];
            }
            s.prev[last] = s.cur[last];
            out[i] = (x + g[i] * comp[i] * s.cur[last]) * norm[i];
        }
    }
    const bool silent = BlockPeak(args.mInputs[0], n) == 0.0f && BlockPeak(args.mInputs[1], n) == 0.0f;
    // Note counts quiet blocks and so has to run in every block, before the &&; StatePeak's scan
    // follows only when Note asks for it.
    if (mTail.Note(silent, std::max(BlockPeak(args.mOutputs[0], n), BlockPeak(args.mOutputs[1], n))) &&
        StatePeak() < TailWatch::kTailLevel)
    {
        ClearStages();
        mTail.SetSettled();
    }
}

void Phaser::RunSweep(const ProcessArgs& args, float* lfoInput, const float* offset, uint32_t n)
{
    const uint32_t P = AlignedBuffer::Padded(mBlockLength);
    float* coef[2] = {mWork.Block(4, P), mWork.Block(5, P)};
    float* lfoOut[2] = {mWork.Block(6, P), mWork.Block(7, P)};
    float off[2] = {0.0f, 0.0f};
    if (mLfoOn)
    {
        float* lfoIn[1] = {lfoInput};
        RunModule(Lfo(), WithChannels(args, lfoIn, 1, lfoOut, 2, n));
        off[0] = lfoOut[0][0] * mLfoAmount;
        off[1] = lfoOut[1][0] * mLfoAmount;
    }
    if (offset != nullptr)
    {
        off[0] += offset[0];
        off[1] += offset[0];
    }
    for (int c = 0; c < 2; ++c)
    {
        float target = mA0;
        if (mLfoOn || offset != nullptr)
        {
            // Offsets add up on the normalised scale, and the clamp keeps the swept frequency
            // within the parameter's range. This path replaces mA0 whenever the LFO or an offset
            // is active.
            const float x = std::clamp(OwnNorm(kFreq) + off[c], 0.0f, 1.0f);
            target = Coefficient(OwnParam(kFreq).ToPlain(x));
        }
        SmootherSetUp::Aim(mCoefSmoother[c], target, JustReset());
        mCoefSmoother[c].FillRamp(coef[c], n);
    }
}

float Phaser::StatePeak() const
{
    float peak = 0.0f;
    for (const ChannelState& s : mState)
    {
        peak = std::max(peak, std::fabs(s.uPrev));
        for (int k = 0; k < kMaxStages; ++k)
            peak = std::max({peak, std::fabs(s.prev[k]), std::fabs(s.cur[k])});
    }
    return peak;
}

bool Phaser::RestsInSilence()
{
    // The coefficient smoothers may still glide, as AdvanceRestingClocks moves them. Gain and
    // feedback advance only in Process and must have arrived.
    return mTail.Settled() && !mSweepModulated && SmootherSetUp::AtRest(mGainSmoother) &&
           SmootherSetUp::AtRest(mFeedbackSmoother);
}

void Phaser::AdvanceRestingClocks(const ProcessArgs& context)
{
    RunSweep(context, nullptr, nullptr, context.mNumSamples);
}

} // namespace Corvane::dsp
