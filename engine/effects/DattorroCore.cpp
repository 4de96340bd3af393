/*
 * Runs a reverb tank: the input passes a predelay and four all-passes in series, then feeds two
 * halves that feed each other, each made of a modulated all-pass, a delay, a damping filter, a
 * second all-pass and another delay. Fourteen signed taps inside the tank form the left and right
 * outputs. Configure sizes the memory, Initialize clears it and settles the smoothers, and
 * PreProcess takes in changed settings before each Process. The lengths follow mSize, so each
 * change of it has to be followed by UpdateLengths. AtRest, SettleTail and AdvanceModulation tell
 * when the tank is idle and keep its sweeps moving over blocks that are not processed.
 */
#include "engine/effects/DattorroCore.h"

#include "engine/effects/SmootherSetUp.h"
#include "engine/framework/TableIndex.h"

#include <algorithm>
#include <cmath>

namespace Corvane::dsp {
namespace {

// The rate at which the lengths in kNominal and the positions in kTaps count samples.
constexpr float kReferenceRate = 29761.0f;
constexpr float kTwoPi = 6.2831855f;
// Indexed by Element, so the order has to match that enum.
constexpr float kNominal[DattorroCore::kNumElements] = {142, 407, 379, 277, 908, 4217, 2656, 3163, 672, 4453, 1800, 3720};

// One output tap: a place inside a line, scaled like the line's own length, and whether it is
// added or subtracted.
struct TapSpec
{
    DattorroCore::Element element;
    float position;
    float sign;
};
// Left output taps, then right.
constexpr TapSpec kTaps[14] = {
    {DattorroCore::kD4217, 266, 1},   {DattorroCore::kD4217, 2974, 1}, {DattorroCore::kAP2656, 1913, -1},
    {DattorroCore::kD3163, 1996, 1},  {DattorroCore::kD4453, 1990, -1}, {DattorroCore::kAP1800, 187, -1},
    {DattorroCore::kD3720, 1066, -1}, {DattorroCore::kD4453, 353, 1},  {DattorroCore::kD4453, 3627, 1},
    {DattorroCore::kAP1800, 1228, -1}, {DattorroCore::kD3720, 2673, 1}, {DattorroCore::kD4217, 2111, -1},
    {DattorroCore::kAP2656, 335, -1}, {DattorroCore::kD3163, 121, -1}};

bool IsAllpass(int e)
{
    return e == DattorroCore::kAP142 || e == DattorroCore::kAP407 || e == DattorroCore::kAP379 ||
           e == DattorroCore::kAP277 || e == DattorroCore::kAP908 || e == DattorroCore::kAP2656 ||
           e == DattorroCore::kAP672 || e == DattorroCore::kAP1800;
}

std::vector<ModuleParam> MakeDattorroParams()
{
    std::vector<ModuleParam> p;
    p.reserve(DattorroCore::kNumParams);
    p.push_back(MappedParam("Predelay", kMapExponential, 0.0f, 0.2f, 3.0f));
    p.push_back(PlainParam("E_Id1"));
    p.push_back(PlainParam("E_Id2"));
    p.push_back(MappedParam("Decay", kMapLinear, 0.0f, 0.925f));
    p.push_back(PlainParam("E_Dd1"));
    p.push_back(PlainParam("E_Dd2"));
    p.push_back(MappedParam("Damping", kMapLinear, 0.0f, 1.0f));
    p.push_back(PlainParam("E_Excursion"));
    p.push_back(PlainParam("E_MKFosc"));
    p.push_back(PlainParam("E_MDFosc"));
    p.push_back(MappedParam("E_Size", kMapLinear, 0.1f, 1.9f));
    p.push_back(PlainParam("SmoothTimeDelay"));
    p.push_back(SteppedParam("Freeze", 2, 0.0f, 1.0f));
    p.push_back(SteppedParam("InterpType", 5, 0.0f, 1.0f));
    return p;
}

} // namespace

DattorroCore::DattorroCore(const std::string& name)
    : EffectUnit(name, 6, 2, MakeDattorroParams())
{
    SetParameterPlainValue(kE_Id1, 0.75f);
    SetParameterPlainValue(kE_Id2, 0.625f);
    SetParameterPlainValue(kE_Dd1, 0.7f);
    SetParameterPlainValue(kE_Dd2, 0.5f);
    SetParameterPlainValue(kE_Excursion, 0.8f);
    SetParameterPlainValue(kE_MKFosc, 1.0f);
    SetParameterPlainValue(kE_MDFosc, 0.02f);
    SetParameterPlainValue(kSmoothTimeDelay, 0.5f);
    SetParameterValue(kPredelay, 0.0001f);
    SetParameterValue(kDecay, 0.5f);
    SetParameterValue(kDamping, 0.0005f);
    SetParameterPlainValue(kE_Size, 1.0f);
    mPredelaySmoother.mTime = 0.5;
    mDecaySmoother.mTime = 0.05;
    mSizeSmoother.mTime = 0.5;
    mExcursionSmoother.mTime = 0.05;
}

// Splits each scaled length and tap into whole samples and a fraction. At 48000 Hz and size 1, mK
// is about 1.6128, so the 142 line becomes 229 samples plus about 0.02.
void DattorroCore::UpdateLengths()
{
    const float s = mK * mSize;
    for (int e = 0; e < kNumElements; ++e)
    {
        float x = s * kNominal[e];
        // An all-pass needs at least one sample of delay, since it reads its line before writing
        // to it.
        if (IsAllpass(e))
            x = std::max(x, 1.0f);
        mLength[e] = uint32_t(x);
        mFraction[e] = x - std::trunc(x);
    }
    for (int t = 0; t < 14; ++t)
    {
        const float x = s * kTaps[t].position;
        mTapPos[t] = uint32_t(x);
        mTapFrac[t] = x - std::trunc(x);
    }
}

void DattorroCore::Configure(uint32_t blockLength, float sampleRate)
{
    // Very low rates, zero included, are replaced, which also keeps the later divisions by mFs
    // valid.
    mFs = sampleRate <= 10000.0f ? kReferenceRate : sampleRate;
    // The factor is 1 / 29761, so mK is the ratio of the running rate to the reference rate.
    mK = mFs * 3.360102e-5f;
    mBlockLength = blockLength;
    const float maxSize = ParamAt(kE_Size).mStepHigh;
    const uint32_t excursionRoom = 2 * uint32_t(0.001f * mFs * 1.0f);
    for (int e = 0; e < kNumElements; ++e)
    {
        // Allocated for the largest size, so a size sweep during playback never needs memory. At
        // 48000 Hz and size 1.9 the 4217 line gets 12922 + 5 cells.
        uint32_t len = uint32_t(kNominal[e] * mK * maxSize) + 5;
        // Only these two are read at a swept position and need room beyond their length: 96 cells
        // at 48000 Hz.
        if (e == kAP908 || e == kAP672)
            len += excursionRoom;
        mLines[e].Resize(len);
    }
    mPredelay.Resize(uint32_t(0.2f * mFs) + 5);
    SmootherSetUp::LPF(mPredelaySmoother, mPredelaySmoother.mTime, mFs);
    SmootherSetUp::LPF(mDecaySmoother, 0.05, mFs);
    SmootherSetUp::InterpLPF(mSizeSmoother, mSizeSmoother.mTime, mFs, blockLength);
    SmootherSetUp::InterpLPF(mExcursionSmoother, 0.05, mFs, blockLength);
    mWork.Resize(9 * std::size_t(AlignedBuffer::Padded(blockLength)));
}

void DattorroCore::Initialize(bool)
{
    for (auto& line : mLines)
        line.Reset();
    mPredelay.Reset();
    mDamp[0] = mDamp[1] = 0.0f;
    mPredelaySmoother.SetValue(Plain(kPredelay) * mFs);
    mDecaySmoother.SetValue(Plain(kDecay));
    mSizeSmoother.SetValue(Plain(kE_Size));
    mExcursionSmoother.SetValue(Plain(kE_Excursion) * 0.001f * mFs);
    // Makes the next PreProcess look at the excursion smoother again and pick up its value.
    mExcursionSettled = false;
    mPhase[0] = 0.0f;
    // The sweeps start one radian apart, so the two halves do not move in step.
    mPhase[1] = 1.0f;
    mSize = mSizeSmoother.NextValue();
    UpdateLengths();
    const uint32_t P = AlignedBuffer::Padded(mBlockLength);
    // Before Configure there is no work memory to clear. The offset blocks must start at zero
    // because a frozen Process reads their last values before it has computed any.
    if (mWork.Size() > 0)
    {
        std::fill(mWork.Block(2, P), mWork.Block(2, P) + mBlockLength, 0.0f);
        std::fill(mWork.Block(3, P), mWork.Block(3, P) + mBlockLength, 0.0f);
    }
}

bool DattorroCore::PreProcess(const ProcessArgs&)
{
    const uint32_t P = AlignedBuffer::Padded(mBlockLength);
    if (Changed(kFreeze))
        mFrozen = Norm(kFreeze) > 0.5f;
    if (Changed(kE_Excursion))
    {
        mExcursionSmoother.SetTarget(Plain(kE_Excursion) * 0.001f * mFs);
        mExcursion = float(mExcursionSmoother.mTarget);
        mExcursionSettled = false;
    }
    // While the excursion glides, Process reads it per sample from block 8. Once the smoother
    // rests, the single value mExcursion stands in for the block and the filling stops.
    if (!mExcursionSettled)
    {
        if (!SmootherSetUp::AtRest(mExcursionSmoother))
            mExcursionSmoother.FillBlock(mWork.Block(8, P), P);
        else
        {
            mExcursionSettled = true;
            mExcursion = mExcursionSmoother.NextValue();
        }
    }
    if (Changed(kE_MKFosc) || Changed(kE_MDFosc))
    {
        // In radians per sample: 1 Hz at 48000 Hz is about 0.000131. With kE_MDFosc at 0.02 the
        // second sweep runs at 0.98 of the first, so the two drift against each other.
        mPhaseInc[0] = Plain(kE_MKFosc) * kTwoPi / mFs;
        mPhaseInc[1] = (1.0f - Plain(kE_MDFosc)) * mPhaseInc[0];
    }
    if (Changed(kE_Id1))
        mCoef[kAP142] = mCoef[kAP407] = Plain(kE_Id1);
    if (Changed(kE_Id2))
        mCoef[kAP379] = mCoef[kAP277] = Plain(kE_Id2);
    // These two all-passes take the opposite sign to the others, while Allpass runs the same
    // formula for all of them.
    if (Changed(kE_Dd1))
        mCoef[kAP908] = mCoef[kAP672] = -Plain(kE_Dd1);
    if (Changed(kE_Dd2))
        mCoef[kAP2656] = mCoef[kAP1800] = Plain(kE_Dd2);
    if (Changed(kSmoothTimeDelay))
    {
        // The floor keeps a setting of zero from becoming a time constant of zero.
        const double t = std::max(double(Plain(kSmoothTimeDelay)), 1e-12);
        mPredelaySmoother.mTime = t;
        mPredelaySmoother.UpdateCoefficients();
        mSizeSmoother.mTime = t;
        mSizeSmoother.UpdateCoefficients();
    }
    return true;
}

// Position counts samples back from the newest, which is tap 1. Fractional reads blend two
// neighbours: 229.25 gives three quarters of tap 229 and one quarter of tap 230.
float DattorroCore::Read(Element e, float position, bool fractional) const
{
    const DelayLineBase<float>& line = mLines[e];
    const int32_t n = TableIndex(position, int(line.GetLength()));
    if (!fractional)
        return line.Tap(n);
    const float a = line.Tap(n);
    return a + (line.Tap(n + 1) - a) * (position - float(n));
}

// Below one sample there is no stored value to blend towards, so the newest one is used.
float DattorroCore::AllpassRead(Element e, float position, bool fractional) const
{
    if (std::trunc(position) < 1.0f)
        return mLines[e].Tap(1);
    return Read(e, position, fractional);
}

// Reads before it writes, so position n is exactly n samples old. With an empty line, g = 0.75 and
// x = 1, it stores 1 and returns 0.75; when that 1 comes back with x = 0, it returns 1 - 0.5625 =
// 0.4375.
float DattorroCore::Allpass(Element e, float x, float position, bool fractional)
{
    const float g = mCoef[e];
    const float z = AllpassRead(e, position, fractional);
    const float w = x - g * z;
    mLines[e].Write(w);
    return z + g * w;
}

void DattorroCore::Process(const ProcessArgs& args)
{
    const uint32_t n = args.mNumSamples;
    const uint32_t P = AlignedBuffer::Padded(mBlockLength);
    float* decay = mWork.Block(0, P);
    float* predelay = mWork.Block(1, P);
    float* off1 = mWork.Block(2, P);
    float* off2 = mWork.Block(3, P);
    float* silence = mWork.Block(6, P);
    float* predelayed = mWork.Block(7, P);
    const float* excursion = mWork.Block(8, P);

    if (mFrozen)
    {
        // Frozen, the sweep stands still at a whole sample: an offset of 12.4 left by the last
        // block becomes 12. The all-pass reads then hit stored samples, and no blending wears the
        // sound down on each round. The phases wait where they are.
        const float last1 = n > 0 ? std::round(off1[n - 1]) : 0.0f;
        const float last2 = n > 0 ? std::round(off2[n - 1]) : 0.0f;
        std::fill(off1, off1 + n, last1);
        std::fill(off2, off2 + n, last2);
    }
    else
    {
        for (uint32_t i = 0; i < n; ++i)
        {
            mPhase[0] += mPhaseInc[0];
            mPhase[1] += mPhaseInc[1];
            const float ex = mExcursionSettled ? mExcursion : excursion[i];
            off1[i] = std::sin(mPhase[0]) * ex;
            off2[i] = std::sin(mPhase[1]) * ex;
        }
        WrapPhases();
    }

    const float* input;
    float a;
    if (mFrozen)
    {
        // Only ever read here, this block has to stay silent, or a frozen tank would keep gaining
        // signal.
        input = silence;
        // Held sound needs a loop gain of 1 and no damping, hence this target and a = 0.
        mDecaySmoother.SetTarget(1.0f);
        mDecaySmoother.mThreshold = 1e-12;
        a = 0.0f;
    }
    else
    {
        input = args.mInputs[0];
        SmootherSetUp::Aim(mDecaySmoother, Modulated(args, kDecay, 1), JustReset());
        const float d = Modulated(args, kDamping, 4);
        // Adapts the damping to the rate. At mK = 1 a equals d; at mK = 2 a d of 0.5 becomes about
        // 0.667, as more samples pass in the same time.
        a = 1.0f - (1.0f - d) / ((1.0f - d) + d * mK);
    }
    SmootherSetUp::FillLPF(mDecaySmoother, decay, n);
    SmootherSetUp::Aim(mPredelaySmoother, Modulated(args, kPredelay, 3) * mFs, JustReset());
    SmootherSetUp::FillLPF(mPredelaySmoother, predelay, n);

    float sizeTarget = Modulated(args, kE_Size, 2);
    // The first sample of input 5 shifts the size for the whole block, a value of 1 by 0.1, and
    // the clamp keeps the result within what the lines were allocated for.
    if (args.mNumInputs >= 6 && HasInput(args, 5))
        sizeTarget = std::clamp(sizeTarget + 0.1f * args.mInputs[5][0], 0.1f, 1.9f);
    // After a reset the size jumps to its target, since gliding there would bend the pitch of the
    // first notes.
    if (JustReset())
    {
        mSizeSmoother.SetValue(sizeTarget);
        if (sizeTarget != mSize)
        {
            mSize = sizeTarget;
            UpdateLengths();
        }
    }
    else if (sizeTarget != float(mSizeSmoother.mRampValue))
        mSizeSmoother.SetTarget(sizeTarget);

    const int predelayLast = int(mPredelay.GetLength());
    // Both ends of the block are compared too, because the smoother may have come to rest only
    // during this block. A steady predelay is read at whole samples, without blending.
    if (SmootherSetUp::AtRest(mPredelaySmoother) && n > 0 && predelay[0] == predelay[n - 1])
    {
        const int32_t G = TableIndex(predelay[n - 1], predelayLast);
        for (uint32_t i = 0; i < n; ++i)
        {
            predelayed[i] = G < 1 ? input[i] : mPredelay.Tap(G);
            mPredelay.Write(input[i]);
        }
    }
    else
        for (uint32_t i = 0; i < n; ++i)
        {
            const float g = predelay[i];
            // The current input is not in the line yet, so a delay under one sample passes it
            // straight through.
            if (std::trunc(g) < 1.0f)
                predelayed[i] = input[i];
            else
            {
                const int32_t k = TableIndex(g, predelayLast);
                const float t0 = mPredelay.Tap(k);
                predelayed[i] = t0 + (mPredelay.Tap(k + 1) - t0) * (g - float(k));
            }
            mPredelay.Write(input[i]);
        }

    float* outL = args.mOutputs[0];
    float* outR = HasOutput(args, 1) ? args.mOutputs[1] : nullptr;
    for (uint32_t i = 0; i < n; ++i)
    {
        // Taken before the smoother steps, so the last step of a glide is still read with
        // fractions. At rest the fractions are dropped and each read costs one tap.
        bool gliding = !SmootherSetUp::AtRest(mSizeSmoother);
        if (gliding)
        {
            const float size = mSizeSmoother.NextValue();
            if (size != mSize)
            {
                mSize = size;
                UpdateLengths();
            }
        }
        auto pos = [&](Element e) { return float(mLength[e]) + (gliding ? mFraction[e] : 0.0f); };
        const float q = decay[i];

        float v = predelayed[i];
        for (Element e : {kAP142, kAP407, kAP379, kAP277})
            v = Allpass(e, v, pos(e), gliding);

        // Half 1.
        float u = q * Read(kD3720, pos(kD3720) - 1.0f, gliding) + v;
        // The sweep falls between samples, so this read blends even when the size is at rest.
        float y = Allpass(kAP908, u, pos(kAP908) + off1[i], true);
        // Read before the write below, so the delay is the full length.
        float o = Read(kD4217, pos(kD4217), gliding);
        mLines[kD4217].Write(y);
        // One-pole low-pass inside the loop: a = 0 lets o through unchanged, and larger values
        // darken the tail more on each round.
        mDamp[0] = a * mDamp[0] + (1.0f - a) * o;
        y = Allpass(kAP2656, mDamp[0], pos(kAP2656), gliding);
        mLines[kD3163].Write(y);
        // Read after this sample's write, whereas half 1 read kD3720 before half 2 writes it. The
        // halves therefore cannot change places without altering the delays.
        const float r = Read(kD3163, pos(kD3163) - 1.0f, gliding);

        // Half 2.
        u = q * r + v;
        y = Allpass(kAP672, u, pos(kAP672) + off2[i], true);
        o = Read(kD4453, pos(kD4453), gliding);
        mLines[kD4453].Write(y);
        mDamp[1] = a * mDamp[1] + (1.0f - a) * o;
        y = Allpass(kAP1800, mDamp[1], pos(kAP1800), gliding);
        mLines[kD3720].Write(y);

        float sum[2] = {0.0f, 0.0f};
        for (int t = 0; t < 14; ++t)
        {
            const float p = float(mTapPos[t]) + (gliding ? mTapFrac[t] : 0.0f);
            // t / 7 sends taps 0 to 6 to the left sum and 7 to 13 to the right. They are read
            // after all of this sample's writes.
            sum[t / 7] += kTaps[t].sign * Read(kTaps[t].element, p, gliding);
        }
        outL[i] = sum[0];
        if (outR)
            outR[i] = sum[1];
    }
}

// Keeps the phases small, as a growing float would lose the precision to add such small
// increments. The sine is the same after whole turns are removed.
void DattorroCore::WrapPhases()
{
    mPhase[0] = std::fmod(mPhase[0], kTwoPi);
    mPhase[1] = std::fmod(mPhase[1], kTwoPi);
}

// Stands in for Process on a block that is left out. It moves the phases even when frozen, where
// Process would hold them; AtRest is false in that state.
void DattorroCore::AdvanceModulation(uint32_t n)
{
    // Step by step, as Process moves them: the same phases to the last bit.
    for (uint32_t i = 0; i < n; ++i)
    {
        mPhase[0] += mPhaseInc[0];
        mPhase[1] += mPhaseInc[1];
    }
    WrapPhases();
}

// Checks everything before it clears anything, so a false result leaves the tail untouched. The
// level has to be above zero, as even an empty tank does not lie below zero.
bool DattorroCore::SettleTail(float level)
{
    if (std::fabs(mDamp[0]) >= level || std::fabs(mDamp[1]) >= level || mPredelay.Peak() >= level)
        return false;
    for (const auto& line : mLines)
        if (line.Peak() >= level)
            return false;
    for (auto& line : mLines)
        line.Reset();
    mPredelay.Reset();
    mDamp[0] = mDamp[1] = 0.0f;
    return true;
}

// Says nothing about sound still in the lines, which is SettleTail's part. A frozen tank does not
// count as resting, because it goes on sounding without input.
bool DattorroCore::AtRest() const
{
    return !mFrozen && SmootherSetUp::AtRest(mPredelaySmoother) && SmootherSetUp::AtRest(mDecaySmoother) &&
           SmootherSetUp::AtRest(mSizeSmoother) && SmootherSetUp::AtRest(mExcursionSmoother);
}

} // namespace Corvane::dsp
