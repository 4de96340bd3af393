/*
 * Filters one or two channels block by block through first-order sections, a chain of
 * state-variable stages or a comb, as the mode number decides. PreProcess has to run before
 * Process on a block: it settles mode and fade, moves the smoothers and leaves coefficients and
 * per-sample ramps in members that the Run methods read. ModeSetUp is the one place that switches
 * structure: at a reset, at once when the mode fade is off, or between fade-out and fade-in.
 * Process then applies the fade, and NoteTail clears states that have rung out. SetModeList must
 * precede Configure, which allocates comb lines from the list.
 */
#include "engine/effects/MultiModeFilter.h"

#include "engine/effects/OnePole.h"
#include "engine/effects/SmootherSetUp.h"
#include "engine/framework/TableIndex.h"

#include <algorithm>
#include <cmath>

namespace Corvane::dsp {
namespace {

constexpr float kMultiModeFilterPi = 3.14159274f;
constexpr float kQPoints[6] = {0.5f, 1.25f, 2.5f, 5.0f, 10.0f, 15.0f};
// dB of gain compensation at kQPoints, per stage count.
constexpr float kLowHighComp[3][6] = {{0, -1, -2, -3, -5, -6}, {0, -1.5f, -3, -11, -22, -28}, {0, -3, -10, -22, -36, -48}};
constexpr float kBandComp[3][6] = {{6, 4, 2, -2, -6, -8}, {12, 6, 0, -12, -22, -24}, {20, 10, -3, -18, -36, -48}};
// Entry i holds the dB value for Q = (i + 1) / 2, so the table runs from 0.5 to 15.5. The last
// entry is the upper neighbour when BassGainDb interpolates from index 29.
constexpr float kBassTable[31] = {-31.0f,       -23.7272701f, -16.4545498f, -14.0286503f, -12.8144703f, -11.6002903f,
                                  -10.3861103f, -9.67724037f, -9.20398045f, -8.73071003f, -8.2574501f,  -7.86912012f,
                                  -7.5820899f,  -7.29506016f, -7.00803995f, -6.72101021f, -6.43397999f, -6.14695978f,
                                  -6, -6, -6, -6, -6, -6, -6, -6, -6, -6, -6, -6, -6};

std::vector<ModuleParam> MakeMultiModeFilterParams()
{
    // The push order has to follow the Param enum, because mParams and the Plain and Modulated
    // calls are indexed with those constants.
    std::vector<ModuleParam> p;
    p.reserve(MultiModeFilter::kNumParams);
    p.push_back(PlainParam("Stereo"));
    p.push_back(SteppedParam("Mode", MultiModeFilter::kNumModes, 0.0f, 1.0f));
    p.push_back(MappedParam("Freq", kMapExponential, 20.0f, 20000.0f, 6.0f));
    p.push_back(MappedParam("CombFreq", kMapExponential, 20.0f, 2000.0f, 6.0f));
    p.push_back(MappedParam("Q", kMapExponential, 0.5f, 15.0f, 5.0f));
    p.push_back(MappedParam("Gain", kMapLinear, -15.0f, 15.0f));
    p.push_back(PlainParam("FMAmount"));
    p.push_back(PlainParam("ConfBypassOnOpen"));
    p.push_back(PlainParam("ConfFadeOnModeChange"));
    p.push_back(PlainParam("ConfGainCompensationOn"));
    p.push_back(PlainParam("BassComp"));
    p.push_back(SteppedParam("ConfFMAudioRate", 2, 0.0f, 1.0f));
    return p;
}

// The odd saturation of the bass-compensated SVF (a tanh approximation).
inline float Saturate(float t)
{
    const float u = std::fabs(t);
    // Neighbouring pieces agree at their borders, about 0.7616 at 1 and about 0.9640 at 2, so the
    // curve has no step there. The last piece tends to 1, which keeps the integrator states
    // bounded.
    if (u <= 1.0f)
        return t * (1.0f - 0.135191873f * u - 0.103213973f * u * u);
    const float s = t < 0.0f ? -1.0f : 1.0f;
    if (u <= 2.0f)
        return s * (((0.085758321f * u - 0.560574174f) * u + 1.28384781f) * u - 0.0474377386f);
    return s * (u - 1.50915778f) / (u - 1.49084222f);
}

float InterpolateDb(const float* row, float q)
{
    // Segment 4, from 10 to 15, is what remains when q exceeds the upper ends of the first four
    // segments.
    int seg = 4;
    for (int i = 0; i < 4; ++i)
        if (q <= kQPoints[i + 1])
        {
            seg = i;
            break;
        }
    // With q = 2 the segment is 1 (1.25 to 2.5) and t = 0.75 / 1.25 = 0.6; the first row of
    // kLowHighComp then gives -1 + (-1) * 0.6 = -1.6 dB.
    const float t = (q - kQPoints[seg]) / (kQPoints[seg + 1] - kQPoints[seg]);
    return row[seg] + (row[seg + 1] - row[seg]) * t;
}

} // namespace

// Input indices as the methods use them: 0 and 1 audio, 2 the FM signal, 3 cutoff or comb
// frequency, 4 Q or comb feedback, 5 bell gain, 6 FM amount.
MultiModeFilter::MultiModeFilter()
    : EffectUnit("MultiModeFilter", 7, 2, MakeMultiModeFilterParams())
{
    // A step of -1 marks a mode that the list does not hold; GetModeStep hands it to callers, who
    // must not use it as a parameter value.
    std::fill(std::begin(mModeStep), std::end(mModeStep), -1.0f);
    SetParameterPlainValue(kMode, 1.0f);
    SetParameterPlainValue(kFreq, 20000.0f);
    SetParameterPlainValue(kCombFreq, 2000.0f);
    SetParameterPlainValue(kQ, 0.70710677f);
    SetParameterPlainValue(kGain, 0.0f);
    SetParameterPlainValue(kConfGainCompensationOn, 1.0f);
    mCutoffSmoother.mTime = 0.004;
    mBellSmoother.mTime = 0.004;
    mQSmoother.mTime = 0.1;
    mCombSmoother.mTime = 0.03f;
    mCompSmoother.mTime = 0.01;
    mBassSmoother.mTime = 0.01;
}

void MultiModeFilter::SetModeList(const std::vector<int>& modes)
{
    // Configure allocates the comb lines only if the list names a comb mode, so a later list could
    // select a comb without memory behind it.
    if (mConfigured)
        return;
    mModeList = modes;
    std::fill(std::begin(mModeStep), std::end(mModeStep), -1.0f);
    // Builds the reverse of the list, from mode number to list position. With the list {1, 2, 3,
    // 5}, mode 5 gets step 3. Numbers outside the mode range get no step, and of duplicates the
    // last position wins.
    for (size_t i = 0; i < mModeList.size(); ++i)
        if (mModeList[i] >= 0 && mModeList[i] < kNumModes)
            mModeStep[mModeList[i]] = float(i);
    mParams[kMode].DeclareStepped(uint32_t(mModeList.size()), 0.0f, 1.0f);
}

void MultiModeFilter::Configure(uint32_t blockLength, float sampleRate)
{
    mSampleRate = sampleRate;
    mInvSampleRate = 1.0f / sampleRate;
    mBlockLength = blockLength;
    // Turns a change over a whole block into a per-sample increment; a block length of zero must
    // not reach the division.
    mInvBlock = blockLength > 0 ? 1.0f / float(blockLength) : 1.0f;
    const uint32_t P = AlignedBuffer::Padded(blockLength);
    for (AlignedBuffer* b : {&mCombDelay, &mOutGain, &mBassGain, &mFmCutoff})
        b->Resize(P);
    // The longest delay belongs to the lowest comb frequency, 20 Hz: at 44100 Hz that is 2205
    // samples, and the line gets 2210.
    if (mModeStep[kCombFeedback] >= 0.0f || mModeStep[kCombFeedForward] >= 0.0f)
        for (auto& line : mComb)
            line.Resize(uint32_t(std::floor(sampleRate / 20.0f)) + 5);
    mFreqLow = mParams[kFreq].mStepLow;
    mFreqHigh = mParams[kFreq].mStepHigh;
    // The index of the last sample in a 25-block fade: with 64 samples a block, 24 * 64 + 63 =
    // 1599.
    mFadeSpan = 25.0f * float(blockLength) - 1.0f;
    mFadeStep = 1.0f / mFadeSpan;
    SmootherSetUp::LPF(mCutoffSmoother, 0.004, sampleRate, blockLength);
    SmootherSetUp::LPF(mBellSmoother, 0.004, sampleRate, blockLength);
    SmootherSetUp::LPF(mQSmoother, 0.1, sampleRate, blockLength);
    // The last argument is the whole travel of the delay, from 2000 Hz to 20 Hz: 2205 - 22.05 =
    // 2182.95 samples at 44100 Hz.
    SmootherSetUp::SRL(mCombSmoother, 0.03f, sampleRate, sampleRate / 20.0f - sampleRate / 2000.0f);
    SmootherSetUp::InterpLPF(mCompSmoother, 0.01, sampleRate, blockLength);
    SmootherSetUp::InterpLPF(mBassSmoother, 0.01, sampleRate, blockLength);
    mConfigured = true;
    mFmAudioRequested = Plain(kConfFMAudioRate) > 0.5f;
}

void MultiModeFilter::Initialize(bool)
{
    mGainCompensation = Plain(kConfGainCompensationOn) > 0.5f;
    mFade = Fade::Idle;
    // Zero in the idle state makes the next PreProcess compare the selected mode with the running
    // one.
    mFadeCounter = 0;
    mTail.Reset();
}

int MultiModeFilter::SelectedMode()
{
    // Without a list the mode parameter has nothing to index, so the current mode stays.
    if (mModeList.empty())
        return mMode;
    const size_t i = size_t(TableIndex(Plain(kMode), int(mModeList.size()) - 1));
    return mModeList[i];
}

bool MultiModeFilter::Input3Connected(const ProcessArgs& args) const
{
    return args.mNumInputs >= 4 && IsInputModulated(args, 3);
}

float MultiModeFilter::ModulatedCombFeedback(const ProcessArgs& args)
{
    // The comb takes its feedback from the normalized Q parameter, not from the Q value itself.
    // The modulation input is added once per block, from its first sample, and the sum is held to
    // 0..1.
    float v = Norm(kQ);
    if (args.mNumInputs > 4 && IsInputModulated(args, 4))
        v += args.mInputs[4][0];
    return std::clamp(v, 0.0f, 1.0f);
}

// Clears the states of the current structure only. ModeSetUp therefore calls it after choosing the
// new structure, which removes whatever that structure kept from its last use.
void MultiModeFilter::ClearStates()
{
    switch (mStructure)
    {
    case Structure::FirstOrder:
        for (auto& f : mFo)
            f.s[0] = f.s[1] = 0.0f;
        break;
    case Structure::Svf:
        for (int s = 0; s < 3; ++s)
            mIc1[s][0] = mIc1[s][1] = mIc2[s][0] = mIc2[s][1] = 0.0f;
        break;
    case Structure::Comb:
        for (auto& line : mComb)
            line.Reset();
        break;
    }
}

// The order matters: structure and stage count come from the mode, the coefficients need mQ, mK,
// mCutoff and mBellGain, and ResetSmoothers needs the comb feedback that UpdateCoefficients
// derives, because the compensation depends on it.
void MultiModeFilter::ModeSetUp(const ProcessArgs& args)
{
    mTail.Reset();
    mMode = SelectedMode();
    mBassRequested = Plain(kBassComp) > 0.5f;
    const int m = mMode;
    // Bass compensation applies to the low-pass, high-pass and band-pass SVF modes; in other modes
    // the request is remembered but has no effect on the signal path.
    mBassActive = mBassRequested && ((m >= 1 && m <= 3) || (m >= 5 && m <= 7) || (m >= 9 && m <= 11));
    mBassInputGain = m == 9 ? 2.0f : (m == 10 ? 4.0f : (m == 11 ? 10.0f : 1.0f));
    if (m == kLowPass6 || m == kHighPass6 || m == kBandPass6x2)
    {
        mStructure = Structure::FirstOrder;
        mStages = 1;
    }
    else if (m == kCombFeedback || m == kCombFeedForward)
    {
        mStructure = Structure::Comb;
        mStages = 1;
    }
    else
    {
        mStructure = Structure::Svf;
        // First mode of each three-stage group: 1 low-pass, 5 high-pass, 9 band-pass, 12 all-pass,
        // 15 notch.
        const int first = m >= 15 ? 15 : (m >= 12 ? 12 : (m >= 9 ? 9 : (m >= 5 ? 5 : 1)));
        // Mode 7 belongs to the group starting at 5 and gets 7 - 5 + 1 = 3 stages. The bell needs
        // its own case: 18 - 15 + 1 would give 4, more than the three stages of state.
        mStages = m == kBell ? 1 : m - first + 1;
    }
    mQ = Modulated(args, kQ, 4);
    mK = 1.0f / mQ;
    mRawCombFeedback = ModulatedCombFeedback(args);
    mCutoff = Modulated(args, kFreq, 3);
    mBellGain = DbToGain(Modulated(args, kGain, 5));
    // Makes the new mode's values the ramp targets. When PreProcess updates the coefficients again
    // in the same block, the ramp starts from these targets and not from those of the former mode.
    UpdateCoefficients();
    ResetSmoothers(args);
    ClearStates();
    if (mStructure == Structure::Comb)
    {
        const float d = mSampleRate / Modulated(args, kCombFreq, 3);
        mCombSmoother.SetValue(d);
    }
}

// Puts the smoothers straight on their values so that a new mode does not start with a glide from
// the old one. The bell smoother holds dB, and the conversion to gain follows after smoothing.
void MultiModeFilter::ResetSmoothers(const ProcessArgs& args)
{
    mCutoffSmoother.SetValue(mCutoff);
    mQSmoother.SetValue(mQ);
    mBellSmoother.SetValue(Modulated(args, kGain, 5));
    mCombSmoother.SetValue(mSampleRate / Modulated(args, kCombFreq, 3));
    mCompSmoother.SetValue(CompensationValue());
    if (mBassActive)
        mBassSmoother.SetValue(DbToGain(BassGainDb(mQ)));
}

void MultiModeFilter::ComputeSvfTargets(float cutoff, float& a1, float& a2, float& a3) const
{
    // The tangent prewarps the cutoff and grows without bound towards half the sample rate. At a
    // quarter of the sample rate g = 1; with mK = 1.4142 all three coefficients are 1 / 3.4142 =
    // 0.2929. mK has to be current before the call.
    const float g = std::tan(kMultiModeFilterPi * cutoff * mInvSampleRate);
    a1 = 1.0f / (1.0f + g * (g + mK));
    a2 = g * a1;
    a3 = g * a2;
}

void MultiModeFilter::UpdateCoefficients()
{
    const float fs = mSampleRate;
    const int m = mMode;
    switch (mStructure)
    {
    case Structure::Comb:
        // The factor keeps the loop gain below 1 even at full feedback, so the comb's ringing
        // decays.
        mCombFeedback = 0.99f * mRawCombFeedback;
        break;
    case Structure::FirstOrder:
    {
        auto assign = [](FirstOrder& f, const OnePole& p) {
            f.b0 = p.b0;
            f.b1 = p.b1;
            f.a1 = p.a1;
        };
        if (m == kLowPass6 || m == kBandPass6x2)
            assign(mFo[0], OnePole::LowPass(mCutoff, fs));
        if (m == kHighPass6)
            assign(mFo[0], OnePole::HighPass(mCutoff, fs));
        if (m == kBandPass6x2)
        {
            // The band-pass's high-pass section feeds back half as much as mode 4's.
            assign(mFo[1], OnePole::HighPass(mCutoff, fs));
            mFo[1].a1 *= 0.5f;
        }
        break;
    }
    case Structure::Svf:
    {
        float a1, a2, a3;
        ComputeSvfTargets(mCutoff, a1, a2, a3);
        // A stage's output is m0 * input + m1 * band-pass + m2 * low-pass. The high-pass, for
        // example, is the input less mK times the band-pass less the low-pass. A bell at 0 dB has
        // a gain of 1, hence m1 = 0, and passes its input unchanged.
        float m0 = 0, m1 = 0, m2 = 0;
        if (m >= 1 && m <= 3)
            m2 = 1.0f;
        else if (m >= 5 && m <= 7)
        {
            m0 = 1.0f;
            m1 = -mK;
            m2 = -1.0f;
        }
        else if (m >= 9 && m <= 11)
            m1 = 1.0f;
        else if (m >= 12 && m <= 14)
        {
            m0 = 1.0f;
            m1 = -2.0f * mK;
        }
        else if (m >= 15 && m <= 17)
        {
            m0 = 1.0f;
            m1 = -mK;
        }
        else if (m == kBell)
        {
            m0 = 1.0f;
            m1 = (mBellGain - 1.0f) * mK;
        }
        // The block starts at the previous targets and moves to the new ones in equal steps, which
        // avoids a jump in the coefficients. For a1 going from 0.5 to 0.6 over 64 samples the step
        // is 0.1 / 64.
        mA1 = mTa1;
        mA2 = mTa2;
        mA3 = mTa3;
        mM1 = mTm1;
        mIa1 = (a1 - mTa1) * mInvBlock;
        mIa2 = (a2 - mTa2) * mInvBlock;
        mIa3 = (a3 - mTa3) * mInvBlock;
        mIm1 = (m1 - mTm1) * mInvBlock;
        mTa1 = a1;
        mTa2 = a2;
        mTa3 = a3;
        mTm1 = m1;
        // These two depend on the mode alone and need no ramp; m1 also follows Q or the bell gain.
        mM0 = m0;
        mM2 = m2;
        break;
    }
    }
}

float MultiModeFilter::CompensationValue() const
{
    const int m = mMode;
    if (m == kCombFeedback)
    {
        if (!mGainCompensation)
            return 1.0f;
        // The polynomial lowers the output as the feedback rises: about 1.001 at 0, 0.858 at 0.5
        // and 0.219 at 0.99.
        const float f = mCombFeedback;
        return 1.00085998f - 0.543855429f * f + 1.29622102f * f * f - 1.56046796f * f * f * f;
    }
    if (!mGainCompensation || mStructure == Structure::FirstOrder || (m >= 12 && m <= 18) || m == kCombFeedForward ||
        mBassRequested)
        return 1.0f;
    const int row = std::clamp(mStages, 1, 3) - 1;
    float dB = 0.0f;
    if ((m >= 1 && m <= 3) || (m >= 5 && m <= 7))
        dB = InterpolateDb(kLowHighComp[row], mQ);
    else if (m >= 9 && m <= 11)
        dB = InterpolateDb(kBandComp[row], mQ);
    return DbToGain(dB);
}

float MultiModeFilter::BassGainDb(float q)
{
    // A step of 0.5 in Q is one table entry: Q = 1.25 gives x = 1.5, halfway between -23.73 and
    // -16.45, about -20.09 dB. The upper limit of 29 leaves entry i + 1 inside the table.
    const float x = std::clamp(2.0f * q - 1.0f, 0.0f, 29.0f);
    const int i = TableIndex(x, 29);
    return kBassTable[i] + (kBassTable[i + 1] - kBassTable[i]) * (x - float(i));
}

bool MultiModeFilter::PreProcess(const ProcessArgs& args)
{
    if (Changed(kConfBypassOnOpen))
        mBypassEnabled = Plain(kConfBypassOnOpen) > 0.5f;
    if (Changed(kConfGainCompensationOn))
        mGainCompensation = Plain(kConfGainCompensationOn) > 0.5f;
    if (Changed(kConfFadeOnModeChange))
        mFadeEnabled = Plain(kConfFadeOnModeChange) > 0.5f;
    if (Changed(kStereo))
        mStereo = Plain(kStereo) > 0.5f;

    if (JustReset())
        ModeSetUp(args);
    else
    {
        const bool modeRequest = Changed(kMode);
        const bool bassRequest = Changed(kBassComp);
        // The second condition is the first block after a fade-out, where the output has reached
        // zero and the structure can change unheard.
        if ((!mFadeEnabled && modeRequest) || (mFade == Fade::In && mFadeCounter == 0))
            ModeSetUp(args);
        if (mFade == Fade::Idle)
        {
            // A request made during a fade does not restart it. The counter is 0 in the first idle
            // block after a fade, and the comparisons then catch a mode or bass setting that
            // changed meanwhile. A bass change fades even when the mode fade is off.
            const bool start = (mFadeEnabled && modeRequest) || (mFadeCounter == 0 && SelectedMode() != mMode) ||
                               bassRequest || (mFadeCounter == 0 && (Plain(kBassComp) > 0.5f) != mBassRequested);
            if (start)
            {
                mFade = Fade::Out;
                mFadeCounter = 0;
            }
        }
    }

    if (Changed(kConfFMAudioRate))
        mFmAudioRequested = Plain(kConfFMAudioRate) > 0.5f;

    const uint32_t n = args.mNumSamples;
    mFmAudioActive = false;
    if (mStructure == Structure::Comb)
    {
        // The glide runs on the delay in samples, not on the frequency: 1000 Hz at 44100 Hz is
        // 44.1 samples. FillRamp writes one delay per sample for RunComb.
        mCombSmoother.SetTarget(mSampleRate / Modulated(args, kCombFreq, 3));
        mCombSmoother.FillRamp(mCombDelay.Data(), n);
        mRawCombFeedback = ModulatedCombFeedback(args);
        UpdateCoefficients();
    }
    else
    {
        mFmAmount = Modulated(args, kFMAmount, 6);
        const bool fm = mFmAmount > 0.0f && HasInput(args, 2);
        float target = Modulated(args, kFreq, 3);
        // Block-rate FM reads the first sample of the input. The exponent counts octaves: an
        // amount of 0.1 with an input of 1 doubles 1000 Hz to 2000 Hz, while 1 and 1 ask for ten
        // octaves and meet the upper limit.
        if (!mFmAudioRequested && fm)
            target = std::clamp(target * std::exp2(10.0f * mFmAmount * args.mInputs[2][0]), mFreqLow, mFreqHigh);
        mCutoffSmoother.SetTarget(target);
        mCutoff = mCutoffSmoother.NextValue();
        if (mStructure == Structure::Svf)
        {
            mQSmoother.SetTarget(Modulated(args, kQ, 4));
            mQ = mQSmoother.NextValue();
            mK = 1.0f / mQ;
            if (mMode == kBell)
            {
                mBellSmoother.SetTarget(Modulated(args, kGain, 5));
                mBellGain = DbToGain(mBellSmoother.NextValue());
            }
        }
        if (fm && mFmAudioRequested)
        {
            // Tells RunSvf to derive its coefficients from the per-sample cutoffs filled in here
            // instead of following the block ramp.
            mFmAudioActive = true;
            float* fc = mFmCutoff.Data();
            const float* src = args.mInputs[2];
            for (uint32_t i = 0; i < n; ++i)
                fc[i] = std::clamp(mCutoff * std::exp2(10.0f * mFmAmount * src[i]), mFreqLow, mFreqHigh);
        }
        else
            UpdateCoefficients();
    }

    // Has to follow the updates above, since the factor depends on this block's mQ or
    // mCombFeedback.
    mCompSmoother.SetTarget(CompensationValue());
    mCompSmoother.FillBlock(mOutGain.Data(), n);

    if (mBypassEnabled)
    {
        // The comparison is exact, so a low-pass still gliding at 19999 Hz keeps filtering. A
        // modulated cutoff input also rules the bypass out.
        const bool open = !Input3Connected(args) && (((mMode >= 0 && mMode <= 3) && mCutoff == 20000.0f) ||
                                                     ((mMode >= 4 && mMode <= 7) && mCutoff == 20.0f));
        // Process leaves the states untouched while bypassed; without clearing, the filter would
        // resume with ringing from before the bypass.
        if (mBypassedOpen && !open)
            ClearStates();
        mBypassedOpen = open;
    }
    else if (mBypassedOpen)
    {
        ClearStates();
        mBypassedOpen = false;
    }

    if (mBassActive)
    {
        mBassSmoother.SetTarget(DbToGain(BassGainDb(mQ)));
        mBassSmoother.FillBlock(mBassGain.Data(), n);
    }
    return true;
}

void MultiModeFilter::RunFirstOrder(const ProcessArgs& args, uint32_t channels, uint32_t n)
{
    for (uint32_t c = 0; c < channels; ++c)
    {
        const float* in = args.mInputs[c];
        float* out = args.mOutputs[c];
        FirstOrder& f = mFo[0];
        for (uint32_t i = 0; i < n; ++i)
        {
            const float x = in[i];
            // One state per channel carries b1 * x - a1 * y over to the next sample. The input is
            // read before the output is written, so a channel can be processed in place.
            const float y = f.b0 * x + f.s[c];
            f.s[c] = f.b1 * x - f.a1 * y;
            out[i] = y;
        }
        if (mMode == kBandPass6x2)
        {
            // The second section works in place on the first one's output, doubled, to turn the
            // low-pass into a band-pass.
            FirstOrder& h = mFo[1];
            for (uint32_t i = 0; i < n; ++i)
            {
                const float x = 2.0f * out[i];
                const float z = h.b0 * x + h.s[c];
                h.s[c] = h.b1 * x - h.a1 * z;
                out[i] = z;
            }
        }
    }
}

void MultiModeFilter::RunSvf(const ProcessArgs& args, uint32_t channels, uint32_t n)
{
    const float* gain = mOutGain.Data();
    const float* bass = mBassGain.Data();
    const float* fmCut = mFmCutoff.Data();
    const float* in[2] = {args.mInputs[0], channels > 1 ? args.mInputs[1] : nullptr};
    float* out[2] = {args.mOutputs[0], channels > 1 ? args.mOutputs[1] : nullptr};
    for (uint32_t i = 0; i < n; ++i)
    {
        if (mFmAudioActive)
        {
            float a1, a2, a3;
            ComputeSvfTargets(fmCut[i], a1, a2, a3);
            mA1 = mTa1 + (a1 - mTa1) * mInvBlock;
            mA2 = mTa2 + (a2 - mTa2) * mInvBlock;
            mA3 = mTa3 + (a3 - mTa3) * mInvBlock;
            mTa1 = a1;
            mTa2 = a2;
            mTa3 = a3;
        }
        else
        {
            // Advanced once per sample, outside the channel loop, so that both channels use the
            // same coefficients.
            mA1 += mIa1;
            mA2 += mIa2;
            mA3 += mIa3;
            mM1 += mIm1;
        }
        for (uint32_t c = 0; c < channels; ++c)
        {
            float w = in[c][i];
            // Scales the signal before the saturating states; the bass part is divided out after
            // the last stage, while mBassInputGain stays in the output.
            if (mBassActive)
                w *= mBassInputGain * bass[i];
            for (int s = 0; s < mStages; ++s)
            {
                float& ic1 = mIc1[s][c];
                float& ic2 = mIc2[s][c];
                // Solves the trapezoidal stage without a delay in its loop. From zero states, with
                // w = 1 and all three coefficients 0.2929, bp and lp are 0.2929 and both states
                // become 0.5858. The stage output in w then feeds the next stage.
                const float e = w - ic2;
                const float bp = mA1 * ic1 + mA2 * e;
                const float lp = ic2 + mA2 * ic1 + mA3 * e;
                if (mBassActive)
                {
                    ic1 = Saturate(2.0f * bp - ic1);
                    ic2 = Saturate(2.0f * lp - ic2);
                }
                else
                {
                    ic1 = 2.0f * bp - ic1;
                    ic2 = 2.0f * lp - ic2;
                }
                w = mM0 * w + mM1 * bp + mM2 * lp;
            }
            w *= gain[i];
            if (mBassActive)
                w /= bass[i];
            out[c][i] = w;
        }
    }
    if (!mFmAudioActive)
    {
        // Land exactly on the block targets whatever the rounding of the increments.
        mA1 = mTa1;
        mA2 = mTa2;
        mA3 = mTa3;
        mM1 = mTm1;
    }
}

void MultiModeFilter::RunComb(const ProcessArgs& args, uint32_t channels, uint32_t n)
{
    const float* delay = mCombDelay.Data();
    const float* gain = mOutGain.Data();
    const float f = mCombFeedback;
    for (uint32_t c = 0; c < channels; ++c)
    {
        const float* in = args.mInputs[c];
        float* out = args.mOutputs[c];
        DelayLineBase<float>& line = mComb[c];
        const int last = int(line.GetLength());
        for (uint32_t i = 0; i < n; ++i)
        {
            const float x = in[i];
            // The delayed sample is read before the write because the feedback comb needs it to
            // form what it stores. That comb stores y without the output gain, so compensation
            // does not alter the loop; the feed-forward comb stores the plain input.
            const float t = line.Tap(TableIndex(delay[i], last));
            if (mMode == kCombFeedback)
            {
                const float y = x + f * t;
                line.Write(y);
                out[i] = y * gain[i];
            }
            else
            {
                line.Write(x);
                out[i] = x + f * t;
            }
        }
    }
}

void MultiModeFilter::Process(const ProcessArgs& args)
{
    const uint32_t n = args.mNumSamples;
    // Two channels need the stereo setting as well as a second input and output; otherwise only
    // channel 0 is processed.
    const uint32_t channels = (mStereo && HasInput(args, 1) && HasOutput(args, 1)) ? 2 : 1;
    if (mBypassedOpen)
    {
        // In-place buffers already hold the result, and std::copy must not be given a destination
        // inside its source range.
        for (uint32_t c = 0; c < channels; ++c)
            if (args.mOutputs[c] != args.mInputs[c])
                std::copy(args.mInputs[c], args.mInputs[c] + n, args.mOutputs[c]);
        return;
    }
    switch (mStructure)
    {
    case Structure::FirstOrder:
        RunFirstOrder(args, channels, n);
        break;
    case Structure::Svf:
        RunSvf(args, channels, n);
        break;
    case Structure::Comb:
        RunComb(args, channels, n);
        break;
    }
    const bool wasIdle = mFade == Fade::Idle;
    if (!wasIdle)
    {
        // The ramp runs over 25 blocks; position k of 25N - 1 gives k / (25N - 1), computed by
        // division so that the ends are exactly 0 and 1.
        const float span = mFadeSpan;
        // Samples faded in earlier blocks. With 64 samples a block, sample 10 of the third block
        // has k = 138, and a fade-out scales it by 1461 / 1599 = 0.914.
        const float base = float(mFadeCounter) * float(n);
        for (uint32_t c = 0; c < channels; ++c)
        {
            float* out = args.mOutputs[c];
            for (uint32_t i = 0; i < n; ++i)
            {
                const float k = float(i) + base;
                out[i] *= mFade == Fade::Out ? std::max(0.0f, (span - k) / span) : std::min(1.0f, k / span);
            }
        }
        // After 25 blocks a fade-out hands over to a fade-in with the counter at 0, the pair that
        // makes PreProcess call ModeSetUp.
        if (++mFadeCounter == 25)
        {
            mFadeCounter = 0;
            mFade = mFade == Fade::Out ? Fade::In : Fade::Idle;
        }
    }
    // Uses the state from before the fade step: the block that ends a fade-in leaves 0, so the
    // next PreProcess makes its comparison, and the idle block after it sets 1 to end that check.
    if (wasIdle)
        mFadeCounter = 1;
    NoteTail(args, channels, n);
}

void MultiModeFilter::NoteTail(const ProcessArgs& args, uint32_t channels, uint32_t n)
{
    bool silent = true;
    float peak = 0.0f;
    for (uint32_t c = 0; c < channels; ++c)
    {
        // The input has to be exactly zero on the processed channels; quiet input does not count
        // as silence.
        silent = silent && BlockPeak(args.mInputs[c], n) == 0.0f;
        peak = std::max(peak, BlockPeak(args.mOutputs[c], n));
    }
    // The output can be quiet while the states still hold energy, during a fade for instance, so
    // the states must be below the tail level too before they are cleared.
    if (!mTail.Note(silent, peak) || StatePeak() >= TailWatch::kTailLevel)
        return;
    ClearStates();
    mTail.SetSettled();
}

float MultiModeFilter::StatePeak() const
{
    float peak = 0.0f;
    const auto take = [&peak](float v) { peak = std::max(peak, std::fabs(v)); };
    switch (mStructure)
    {
    case Structure::FirstOrder:
        for (const auto& f : mFo)
            take(f.s[0]), take(f.s[1]);
        break;
    case Structure::Svf:
        // Covers all stages and both channels, including those the current mode leaves idle.
        for (int s = 0; s < 3; ++s)
            for (int c = 0; c < 2; ++c)
                take(mIc1[s][c]), take(mIc2[s][c]);
        break;
    case Structure::Comb:
        for (const auto& line : mComb)
            take(line.Peak());
        break;
    }
    return peak;
}

bool MultiModeFilter::RestsInSilence()
{
    // The fade and the smoothers advance only as blocks are run, so a settled tail alone is not
    // enough to rest.
    return (mTail.Settled() || mBypassedOpen) && mFade == Fade::Idle && SmootherSetUp::AtRest(mCutoffSmoother) &&
           SmootherSetUp::AtRest(mBellSmoother) && SmootherSetUp::AtRest(mQSmoother) &&
           SmootherSetUp::AtRest(mCombSmoother) && SmootherSetUp::AtRest(mCompSmoother) &&
           SmootherSetUp::AtRest(mBassSmoother);
}

} // namespace Corvane::dsp
