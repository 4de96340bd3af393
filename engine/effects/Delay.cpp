/*
 * Produces echoes by reading two ring lines behind the current sample, filtering what comes out
 * and feeding it back. Configure sizes the lines and the work buffer and Initialize empties the
 * lines; both must come before Process. PreProcess runs ahead of each Process, which relies on the
 * tempo, modes and ranges it stores. Process first fills per-sample curves for delay, width and
 * mix in the work buffer, then runs one loop that reads the lines before writing them. Afterwards
 * it watches for silence, and SettleTail empties the lines once the echoes have faded, which
 * RestsInSilence requires.
 */
#include "engine/effects/Delay.h"

#include "engine/effects/SmootherSetUp.h"
#include "engine/framework/TableIndex.h"

#include <algorithm>
#include <cmath>

namespace Corvane::dsp {

const std::array<float, 9> kDelayNoteTable = {1.0f / 32, 1.0f / 16, 1.0f / 8, 1.0f / 4, 1.0f / 2, 1.0f, 2.0f, 4.0f, 8.0f};

namespace {

// The entries must stay in the order of Delay::Param, because the rest of the class finds a
// parameter by its enum value.
std::vector<ModuleParam> MakeDelayParams()
{
    std::vector<ModuleParam> p;
    p.reserve(Delay::kNumParams);
    p.push_back(MappedParam("DelayTimeMs", kMapExponential, 2.0f, 2000.0f, 3.0f));
    p.push_back(MappedParam("Feedback", kMapLinear, 0.0f, 1.0f));
    p.push_back(MappedParam("Wet", kMapLinear, 0.0f, 1.0f));
    p.push_back(MappedParam("HPFreq", kMapExponential, 20.0f, 10000.0f, 6.0f));
    p.push_back(MappedParam("LPFreq", kMapExponential, 250.0f, 20000.0f, 6.0f));
    p.push_back(MappedParam("StereoWidth", kMapLinear, 0.0f, 0.2f));
    p.push_back(MappedParam("StereoWidthPP", kMapLinear, 0.0f, 1.0f));
    p.push_back(SteppedParam("StereoMode", 2, 0.0f, 1.0f));
    p.push_back(SteppedParam("MidiSync", 2, 0.0f, 1.0f));
    p.push_back(SteppedParam("RateSyncedType", 3, 0.0f, 1.0f));
    p.push_back(SteppedParam("DelayTimeSynced", uint32_t(kDelayNoteTable.size()), 0.0f, 1.0f));
    p.push_back(MappedParam("DelayFineMs", kMapBipolarPolynomial, -50.0f, 50.0f, 3.0f));
    p.push_back(MappedParam("VibratoMaxAmount", kMapLinear, 0.0f, 100.0f));
    return p;
}

constexpr float kDelayTwoPi = 6.2831855f;

struct Range
{
    float lo, hi;
};

} // namespace

// sign +1: high-pass, -1: low-pass (the two differ only in the numerator).
Biquad Biquad::Design(float fc, float fs, float sign)
{
    const float w0 = kDelayTwoPi * fc / fs;
    const float cw = std::cos(w0);
    const float alpha = std::sin(w0) * 0.70710355f; // this single-precision constant, not 1/sqrt(2)
    const float k = 1.0f / (1.0f + alpha);
    Biquad q;
    // Dividing by 1 + alpha is folded into k. For sign +1 the three numerator terms sum to zero,
    // so a constant input is removed; for sign -1 they sum to 2(1 - cw)k, the same as the
    // denominator, so a constant passes at gain 1.
    q.b0 = q.b2 = (1.0f + sign * cw) * k * 0.5f;
    q.b1 = -sign * (1.0f + sign * cw) * k;
    q.a1 = -2.0f * cw * k;
    q.a2 = (1.0f - alpha) * k;
    return q;
}

// Process reads inputs 0 and 1 as audio and inputs 2 to 9 as modulation.
Delay::Delay(const std::string& name)
    : EffectUnit(name, 10, 2, MakeDelayParams())
    , mNotes(kDelayNoteTable)
{
    SetParameterPlainValue(kDelayFineMs, 0.0f);
    SetParameterPlainValue(kVibratoMaxAmount, 100.0f);
    mDelaySmoother.mTime = 0.2;
    mWidthSmoother.mTime = 0.2;
    mWetSmoother.mTime = 0.002;
    mSeparationSmoother.mTime = 0.002;
    mHpSmoother.mTime = 0.004f;
    mLpSmoother.mTime = 0.004f;
}

void Delay::Configure(uint32_t blockLength, float sampleRate)
{
    mSampleRate = sampleRate;
    mSamplesPerMs = sampleRate / 1000.0f;
    mInvSampleRate = 1.0f / sampleRate;
    mBlockLength = blockLength;
    const float maxMs = ParamAt(kDelayTimeMs).mStepHigh;
    // The lines hold at least 4 seconds even though the free time ends at 2000 ms, because
    // SyncedDelaySamples can return up to 4 seconds.
    const float maxSeconds = maxMs < 4000.0f ? 4.0f : maxMs / 1000.0f;
    mMaxDelay = int(maxSeconds * sampleRate);
    // The 5 spare cells keep the interpolated read at the longest delay in range: it reaches two
    // taps further back and needs d + 2 < length. At 48000 Hz the delay ends at 192000 and the
    // line has 192005 cells.
    mLineA.Resize(uint32_t(mMaxDelay + 5));
    const float widthMax = ParamAt(kStereoWidth).mStepHigh;
    // The right line is read at (1 + width) times the left delay, so it must be longer by the
    // largest width, here 1.2 times.
    mLineB.Resize(uint32_t(int(maxSeconds * sampleRate * (1.0f + widthMax)) + 5));
    SmootherSetUp::LPF(mDelaySmoother, 0.2, sampleRate);
    SmootherSetUp::LPF(mWidthSmoother, 0.2, sampleRate);
    SmootherSetUp::InterpLPF(mWetSmoother, 0.002, sampleRate, blockLength);
    SmootherSetUp::InterpLPF(mSeparationSmoother, 0.002, sampleRate, blockLength);
    const Range lp = {ParamAt(kLPFreq).mStepLow, ParamAt(kLPFreq).mStepHigh};
    const Range hp = {ParamAt(kHPFreq).mStepLow, ParamAt(kHPFreq).mStepHigh};
    SmootherSetUp::SRL(mLpSmoother, 0.004f, sampleRate, lp.hi - lp.lo, blockLength);
    SmootherSetUp::SRL(mHpSmoother, 0.004f, sampleRate, hp.hi - hp.lo, blockLength);
    mWork.Resize(5 * std::size_t(AlignedBuffer::Padded(blockLength)));
    mHp = Biquad::HighPass(mHpCutoff, sampleRate);
    mLp = Biquad::LowPass(mLpCutoff, sampleRate);
    mMinDelay = int(mSamplesPerMs * ParamAt(kDelayTimeMs).mStepLow);
    // A floor of 2 makes the nearest tap of the interpolated read, d - 1, the latest write; at a
    // delay of 1 it would hit the cell about to be overwritten, which holds the oldest sample.
    if (mMinDelay < 3)
        mMinDelay = 2;
}

void Delay::Initialize(bool)
{
    mLineA.Reset();
    mLineB.Reset();
    mWidthSmoother.SetValue(Plain(kStereoWidth));
    // Doubled because Process works with a mix of 0..2.
    mWetSmoother.SetValue(2.0f * Plain(kWet));
    mLpSmoother.SetValue(Plain(kLPFreq));
    mHpSmoother.SetValue(Plain(kHPFreq));
    for (int c = 0; c < 2; ++c)
        mHpState[c] = mLpState[c] = FilterState{};
    mTail.Reset();
}

float Delay::SyncedDelaySamples(int index, float tempo) const
{
    index = std::clamp(index, 0, int(mNotes.size()) - 1);
    // A whole note lasts 240 / tempo seconds: at tempo 120, index 3 (a quarter) gives 0.25 * 2 =
    // 0.5 s, 0.75 s for type 2 and about 0.333 s for type 1.
    float t = mNotes[size_t(index)] * 240.0f / tempo;
    if (mSyncedType == 2)
        t *= 1.5f;
    else if (mSyncedType == 1)
        t *= 0.6666667f;
    if (t > 4.0f)
    {
        // Too long for the line, so the longest table note strictly under 4 s replaces it; F is
        // 240 with the type's factor included. At tempo 120 and type 0, index 8 asks for 16 s and
        // gets the whole note's 2 s, as two whole notes last exactly 4 s.
        const float F = mSyncedType == 1 ? 160.0f : (mSyncedType == 2 ? 360.0f : 240.0f);
        float best = 0.0f;
        for (float note : mNotes)
        {
            const float v = note * F / tempo;
            if (v < 4.0f && v > best)
                best = v;
        }
        t = best;
    }
    // The floor also covers the case where no note fits and best stayed 0.
    return std::max(t, 0.0001f) * mSampleRate;
}

bool Delay::PreProcess(const ProcessArgs& args)
{
    mTempo = args.mTempo;
    if (Changed(kStereoMode))
        mPingPong = Norm(kStereoMode) >= 0.5f;
    // This designs for the new target, but Process redesigns before filtering if its smoothed
    // cutoff differs, so a glide is still heard as one.
    if (Changed(kHPFreq))
    {
        mHpCutoff = Plain(kHPFreq);
        mHp = Biquad::HighPass(mHpCutoff, mSampleRate);
    }
    if (Changed(kLPFreq))
    {
        mLpCutoff = Plain(kLPFreq);
        mLp = Biquad::LowPass(mLpCutoff, mSampleRate);
    }
    if (Changed(kMidiSync))
        mSynced = Norm(kMidiSync) >= 0.5f;
    if (Changed(kRateSyncedType))
        mSyncedType = int(Plain(kRateSyncedType));
    if (Changed(kVibratoMaxAmount))
        mVibratoRange = Plain(kVibratoMaxAmount);
    return true;
}

void Delay::Process(const ProcessArgs& args)
{
    const uint32_t n = args.mNumSamples;
    const uint32_t P = AlignedBuffer::Padded(mBlockLength);
    float* Z = mWork.Block(0, P);
    float* W = mWork.Block(1, P);
    float* wet = mWork.Block(2, P);
    float* dry = mWork.Block(3, P);
    float* PP = mWork.Block(4, P);
    const bool fresh = JustReset();

    float d = mSynced ? SyncedDelaySamples(TableIndex(Modulated(args, kDelayTimeSynced, 3), int(mNotes.size()) - 1), mTempo)
                      : Modulated(args, kDelayTimeMs, 3) * mSamplesPerMs;
    d += Modulated(args, kDelayFineMs, 8) * mSamplesPerMs;
    const bool vibrato = args.mNumInputs > 9 && IsInputModulated(args, 9);
    if (vibrato)
        d += mVibratoRange * mSamplesPerMs * args.mInputs[9][0];
    // Clamped after all offsets are added, as they can push the sum out of range: at 48000 Hz, 2
    // ms with -50 ms fine gives 96 - 2400 samples, which becomes 96.
    d = std::clamp(d, float(mMinDelay), float(mMaxDelay));
    SmootherSetUp::Aim(mDelaySmoother, d, fresh);
    SmootherSetUp::FillLPF(mDelaySmoother, Z, n);

    const bool widthMod = IsInputModulated(args, 7);
    if (!mPingPong)
    {
        SmootherSetUp::Aim(mWidthSmoother, Modulated(args, kStereoWidth, 7), fresh);
        SmootherSetUp::FillLPF(mWidthSmoother, W, n);
    }
    else
    {
        // Zero width makes both lines read at the same delay, so the ping-pong echoes stay evenly
        // spaced.
        std::fill(W, W + n, 0.0f);
        SmootherSetUp::Aim(mSeparationSmoother, Modulated(args, kStereoWidthPP, 7), fresh);
        mSeparationSmoother.FillBlock(PP, n);
    }
    // A moving delay needs the fractional read, or the position would jump by whole samples. At
    // rest the cheaper Tap serves and the fraction is dropped.
    const bool interpolate = !SmootherSetUp::AtRest(mDelaySmoother) ||
                             (!mPingPong && !SmootherSetUp::AtRest(mWidthSmoother)) || vibrato ||
                             (args.mNumInputs > 3 && IsInputModulated(args, 3)) || (!mPingPong && widthMod);

    SmootherSetUp::Aim(mWetSmoother, 2.0f * Modulated(args, kWet, 2), fresh);
    mWetSmoother.FillBlock(wet, n);
    for (uint32_t i = 0; i < n; ++i)
    {
        const float v = wet[i];
        // Both gains are 1 at the middle setting. Wet 0.25 gives v = 0.5, so dry 1 and wet 0.5;
        // wet 0.75 gives v = 1.5, so dry 0.5 and wet 1.
        dry[i] = std::clamp(2.0f - v, 0.0f, 1.0f);
        wet[i] = std::clamp(v, 0.0f, 1.0f);
    }
    const float g = Modulated(args, kFeedback, 4);

    SmootherSetUp::Aim(mHpSmoother, Modulated(args, kHPFreq, 5), fresh);
    // The cutoff advances once per block, so the coefficients are constant within the loop below.
    const float hp = mHpSmoother.NextValue();
    if (hp != mHpCutoff)
    {
        mHpCutoff = hp;
        mHp = Biquad::HighPass(hp, mSampleRate);
    }
    SmootherSetUp::Aim(mLpSmoother, Modulated(args, kLPFreq, 6), fresh);
    const float lp = mLpSmoother.NextValue();
    if (lp != mLpCutoff)
    {
        mLpCutoff = lp;
        mLp = Biquad::LowPass(lp, mSampleRate);
    }

    const float* inL = args.mInputs[0];
    const float* inR = HasInput(args, 1) ? args.mInputs[1] : nullptr;
    float* outL = args.mOutputs[0];
    float* outR = HasOutput(args, 1) ? args.mOutputs[1] : nullptr;
    const int lastA = int(mLineA.GetLength()), lastB = int(mLineB.GetLength());
    for (uint32_t i = 0; i < n; ++i)
    {
        const float xL = inL[i];
        const float xR = inR ? inR[i] : 0.0f;
        const float z = Z[i];
        const int zi = TableIndex(z, lastA);
        const float yL = interpolate ? mLineA.ReadInterpolated(zi, z - float(zi)) : mLineA.Tap(zi);
        float yR = 0.0f;
        if (inR)
        {
            const float p = (1.0f + W[i]) * z;
            const int pi = TableIndex(p, lastB);
            yR = interpolate ? mLineB.ReadInterpolated(pi, p - float(pi)) : mLineB.Tap(pi);
        }
        const float eL = mLpState[0].Run(mLp, mHpState[0].Run(mHp, yL));
        const float eR = mLpState[1].Run(mLp, mHpState[1].Run(mHp, yR));
        float oL, oR;
        if (!mPingPong)
        {
            mLineA.Write(xL + g * eL);
            mLineB.Write(xR + g * eR);
            oL = eL;
            oR = eR;
        }
        else
        {
            // Line A feeds B and B feeds A, so an impulse sounds left after one delay, right after
            // two, and left again after three, scaled by g. The feedback uses the unfiltered yR
            // because eL was filtered on its way into B, so a round trip passes the filters once.
            mLineB.Write(eL);
            mLineA.Write((xL + xR) * 0.5f + g * yR);
            // Separation 1 keeps the sides apart; 0 sends the same average to both.
            const float mid = (eL + yR) * 0.5f;
            oL = eL * PP[i] + mid * (1.0f - PP[i]);
            oR = yR * PP[i] + mid * (1.0f - PP[i]);
        }
        outL[i] = xL * dry[i] + oL * wet[i];
        if (outR)
            outR[i] = xR * dry[i] + oR * wet[i];
    }
    const bool silent = BlockPeak(inL, n) == 0.0f && BlockPeak(inR, n) == 0.0f;
    if (mTail.Note(silent, std::max(BlockPeak(outL, n), BlockPeak(outR, n))))
        SettleTail();
}

// A quiet output is not proof enough, since a line may still hold an echo that is not yet due.
// Peak therefore scans what the lines hold, a cost that grows with their length, and one value at
// or above the level leaves everything untouched.
void Delay::SettleTail()
{
    const float level = TailWatch::kTailLevel;
    if (mLineA.Peak() >= level || mLineB.Peak() >= level)
        return;
    for (const FilterState* f : {&mHpState[0], &mHpState[1], &mLpState[0], &mLpState[1]})
        if (std::max({std::fabs(f->x1), std::fabs(f->x2), std::fabs(f->y1), std::fabs(f->y2)}) >= level)
            return;
    mLineA.Reset();
    mLineB.Reset();
    for (FilterState* f : {&mHpState[0], &mHpState[1], &mLpState[0], &mLpState[1]})
        *f = FilterState{};
    mTail.SetSettled();
}

bool Delay::RestsInSilence()
{
    // Settled lines are not enough: a smoother still gliding would change state in the next block
    // even with silent input.
    return mTail.Settled() && !mSynced && SmootherSetUp::AtRest(mDelaySmoother) &&
           SmootherSetUp::AtRest(mWidthSmoother) && SmootherSetUp::AtRest(mWetSmoother) &&
           SmootherSetUp::AtRest(mSeparationSmoother) && SmootherSetUp::AtRest(mHpSmoother) &&
           SmootherSetUp::AtRest(mLpSmoother);
}

} // namespace Corvane::dsp
