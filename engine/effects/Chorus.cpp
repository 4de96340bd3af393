#include "engine/effects/Chorus.h"
#include "engine/framework/SimdClones.h"

#include "engine/effects/ChorusTaps.h"
#include "engine/effects/SmootherSetUp.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Corvane::dsp {
namespace {

constexpr float kPi = 3.1415927f;

std::vector<ModuleParam> MakeParams()
{
    std::vector<ModuleParam> p;
    p.reserve(Chorus::kNumParams);
    p.push_back(MappedParam("DryWet", kMapLinear, 0.0f, 1.0f));
    p.push_back(MappedParam("Delay", kMapLinear, 0.6f, 20.0f));
    p.push_back(MappedParam("Depth", kMapLinear, 0.0f, 10.0f));
    p.push_back(MappedParam("Freq", kMapExponential, 0.1f, 5.0f, 1.0f));
    p.push_back(MappedParam("Feedback", kMapLinear, 0.0f, 0.9f));
    p.push_back(SteppedParam("FBPolarity", 2, 0.0f, 1.0f));
    p.push_back(SteppedParam("StereoMode", 2, 0.0f, 1.0f));
    p.push_back(SteppedParam("Voices", 3, 1.0f, 1.0f));
    p.push_back(SteppedParam("LFOShape", 2, 0.0f, 1.0f));
    p.push_back(SteppedParam("MidiSync", 2, 0.0f, 1.0f));
    p.push_back(SteppedParam("RateSyncedType", 3, 0.0f, 1.0f));
    p.push_back(SteppedParam("RateSynced", 9, 0.0f, 1.0f));
    p.push_back(MappedParam("LPFfc", kMapLinear, 20.0f, 20000.0f));
    p.push_back(MappedParam("HPFfc", kMapLinear, 20.0f, 10000.0f));
    p.push_back(SteppedParam("LPFOn", 2, 0.0f, 1.0f));
    p.push_back(SteppedParam("HPFOn", 2, 0.0f, 1.0f));
    return p;
}

} // namespace

Chorus::Chorus(const std::string& name)
    : EffectUnit(name, 5, 2, MakeParams())
{
    for (auto& lfo : mLfos)
    {
        lfo.SetParameterValue(LFO::kGateIn, 1.0f);
        lfo.SetParameterValue(LFO::kStereo, 0.0f);
        lfo.SetParameterValue(LFO::kControlRate, 1.0f);
    }
    SetParameterPlainValue(kDryWet, 0.5f);
    SetParameterPlainValue(kDelay, 5.0f);
    SetParameterPlainValue(kDepth, 2.2f);
    SetParameterPlainValue(kFreq, 0.99f);
    SetParameterPlainValue(kFeedback, 0.0f);
    SetParameterPlainValue(kVoices, 1.0f);
    SetParameterPlainValue(kLFOShape, 0.0f);
    SetParameterValue(kMidiSync, 0.0f);
    SetParameterValue(kFBPolarity, 0.0f);
    mMixSmoother.mTime = 0.01;
    mDelaySmoother.mTime = 0.2;
    mDepthSmoother.mTime = 0.2;
    mFeedbackSmoother.mTime = 0.01;
    mLpSmoother.mTime = 0.1f;
    mHpSmoother.mTime = 0.1f;
    for (auto& row : mLfoSmoothers)
        for (auto& s : row)
            s.mTime = 0.01;
}

void Chorus::Configure(uint32_t blockLength, float sampleRate)
{
    mSampleRate = sampleRate;
    mInvSampleRate = 1.0f / sampleRate;
    mSamplesPerMs = 0.001f * sampleRate;
    mBlockLength = blockLength;
    const float freqLow = ParamAt(kFreq).mStepLow, freqHigh = ParamAt(kFreq).mStepHigh;
    for (auto& lfo : mLfos)
    {
        lfo.SetUpAndReset(blockLength, sampleRate);
        lfo.mParams[LFO::kRateUnSynced].DeclareMapped(kMapExponential, false, freqLow, freqHigh, 1.0f, 0.5f);
        lfo.mChanged[LFO::kRateUnSynced] = 1;
        lfo.mAnyChanged = true;
        lfo.SetParameterPlainValue(LFO::kStereoSpread, 90.0f);
    }
    const float F = std::ceil((ParamAt(kDelay).mStepHigh + ParamAt(kDepth).mStepHigh) * mSamplesPerMs);
    const uint32_t I = uint32_t(std::ceil(0.005f * sampleRate));
    for (auto& channel : mLines)
        for (uint32_t v = 0; v < kMaxVoices; ++v)
            channel[v].Resize(uint32_t(F) + 5 + v * I);
    for (uint32_t v = 0; v < kMaxVoices; ++v)
        mOffsets[v] = v * I;
    mWork.Resize(12 * std::size_t(AlignedBuffer::Padded(blockLength)));
    mFeedbackHeld = mTapsHeld = false;
    SmootherSetUp::InterpLPF(mMixSmoother, 0.01, sampleRate, blockLength);
    SmootherSetUp::LPF(mDelaySmoother, 0.2, sampleRate);
    SmootherSetUp::LPF(mDepthSmoother, 0.2, sampleRate);
    SmootherSetUp::LPF(mFeedbackSmoother, 0.01, sampleRate);
    SmootherSetUp::SRL(mLpSmoother, 0.1f, sampleRate, 19980.0f, blockLength);
    SmootherSetUp::SRL(mHpSmoother, 0.1f, sampleRate, 9980.0f, blockLength);
    for (auto& row : mLfoSmoothers)
        for (auto& s : row)
            SmootherSetUp::InterpLPF(s, 0.01, sampleRate, blockLength);
}

void Chorus::Initialize(bool reset)
{
    for (auto& channel : mLines)
        for (auto& line : channel)
            line.Reset();
    for (int m = 0; m < 2; ++m)
        for (uint32_t v = 0; v < kMaxVoices; ++v)
            mLpState[m][v] = mHpState[m][v] = 0.0f;
    for (auto& lfo : mLfos)
        lfo.ResetWithFlag(reset);
    mMixSmoother.SetValue(Plain(kDryWet));
    const float D = DelaySamples();
    mDelaySmoother.SetValue(D);
    mDepthSmoother.SetValue(DepthSamples(D));
    mLpCutoff = Plain(kLPFfc);
    mHpCutoff = Plain(kHPFfc);
    mLpSmoother.SetValue(mLpCutoff);
    mHpSmoother.SetValue(mHpCutoff);
    mLp = OnePole::LowPass(mLpCutoff, mSampleRate);
    mHp = OnePole::HighPass(mHpCutoff, mSampleRate);
    mFeedbackSmoother.SetValue(Norm(kFBPolarity) < 0.5f ? Plain(kFeedback) : -Plain(kFeedback));
    mGainsCurrent = false;
    mFeedbackHeld = mTapsHeld = false;
    mTail.Reset();
}

// The settings changed since the last block.
void Chorus::ApplyChanges()
{
    bool retune = false;
    if (Changed(kDelay) || Changed(kDepth))
    {
        const float D = DelaySamples();
        const float P = DepthSamples(D);
        if (Changed(kDepth) || P != Plain(kDepth) * mSamplesPerMs)
            mDepthSmoother.SetTarget(P);
        if (Changed(kDelay))
            mDelaySmoother.SetTarget(D);
        retune = true;
    }
    if (Changed(kFreq))
    {
        mRate = Plain(kFreq);
        retune = true;
    }
    if (Changed(kVoices))
    {
        // The flanger declares more voice steps than there are voice slots; more voices than
        // slots would write past the line and LFO arrays.
        mVoices = std::clamp(uint32_t(Plain(kVoices)), 1u, kMaxVoices);
        mInvVoices = 1.0f / float(mVoices);
        mVoiceNorm = std::sqrt(mInvVoices);
        for (uint32_t v = 0; v < mVoices; ++v)
            mLfos[v].ResetWithFlag(false);
        retune = true;
    }
    if (retune)
        for (uint32_t v = 0; v < mVoices; ++v)
        {
            mLfos[v].SetParameterPlainValue(LFO::kRateUnSynced,
                                            std::clamp(mRate, ParamAt(kFreq).mStepLow, ParamAt(kFreq).mStepHigh));
            mLfos[v].SetParameterPlainValue(LFO::kPhaseInit, float(v) * 360.0f / float(mVoices));
        }
    if (Changed(kDryWet))
        mMixSmoother.SetTarget(Plain(kDryWet));
    if (Changed(kFBPolarity))
        mFeedbackSign = Norm(kFBPolarity) < 0.5f ? 1.0f : -1.0f;
    if (Changed(kStereoMode))
    {
        mStereo = Norm(kStereoMode) > 0.5f;
        for (auto& lfo : mLfos)
            lfo.SetParameterValue(LFO::kStereo, Norm(kStereoMode));
        mChannels = mStereo ? 2 : 1;
    }
    if (Changed(kLFOShape))
        for (auto& lfo : mLfos)
            lfo.SetParameterPlainValue(LFO::kWaveform, int(Plain(kLFOShape)) == 1 ? 1.0f : 0.0f);
    if (Changed(kLPFOn))
        mLpOn = Norm(kLPFOn) > 0.5f;
    if (Changed(kHPFOn))
        mHpOn = Norm(kHPFOn) > 0.5f;
    if (Changed(kLPFfc))
        mLpSmoother.SetTarget(Plain(kLPFfc));
    if (Changed(kHPFfc))
        mHpSmoother.SetTarget(Plain(kHPFfc));
    if (Changed(kMidiSync))
        for (auto& lfo : mLfos)
            lfo.SetParameterValue(LFO::kMidiSync, Norm(kMidiSync));
    if (Changed(kRateSynced))
        for (auto& lfo : mLfos)
            lfo.SetParameterPlainValue(LFO::kRateSynced, Plain(kRateSynced));
    if (Changed(kRateSyncedType))
        for (auto& lfo : mLfos)
            lfo.SetParameterValue(LFO::kRateSyncedType, Norm(kRateSyncedType));
}

void Chorus::PrepareBlock()
{
    if (mAnyChanged)
        ApplyChanges();
    if (mLpOn)
    {
        const float fc = mLpSmoother.NextValue();
        if (fc != mLpCutoff)
        {
            mLpCutoff = fc;
            mLp = OnePole::LowPass(fc, mSampleRate);
        }
    }
    if (mHpOn)
    {
        const float fc = mHpSmoother.NextValue();
        if (fc != mHpCutoff)
        {
            mHpCutoff = fc;
            mHp = OnePole::HighPass(fc, mSampleRate);
        }
    }
}

namespace {

// Samples per stretch of the voice loop.
constexpr uint32_t kStretch = 64;

// One voice's line over a stretch: the all-pass read (read(j), at the tap of sample j; the input
// itself while the tap is closer than a sample), the loop filters, and the write of the input
// less the fed-back read; the reads go to out. Line is the line itself or, once every cell has
// been written, its cursor. The filters come by value, so the line's writes cannot be taken for
// changes of their coefficients.
// Without whole (nullptr) every tap is known to be a sample or more away.
template <bool kLowPass, bool kHighPass, class Line, class Read>
void RunLine(Line& line, Read&& read, const float* in, const float* feedback, const float* whole, const OnePole lp,
             float& lpState, const OnePole hp, float& hpState, float* out, uint32_t n)
{
    float ls = lpState, hs = hpState;
    for (uint32_t j = 0; j < n; ++j)
    {
        float y = whole != nullptr && whole[j] < 1.0f ? in[j] : read(j);
        if constexpr (kLowPass)
            y = lp.Run(y, ls);
        if constexpr (kHighPass)
            y = hp.Run(y, hs);
        line.Write(in[j] - feedback[j] * y);
        out[j] = y;
    }
    lpState = ls;
    hpState = hs;
}

template <class Line, class Read>
void RunLineWithFilters(bool lpOn, bool hpOn, Line& line, Read&& read, const float* in, const float* feedback,
                        const float* whole, const OnePole& lp, float& lpState, const OnePole& hp, float& hpState,
                        float* out, uint32_t n)
{
    if (lpOn && hpOn)
        RunLine<true, true>(line, read, in, feedback, whole, lp, lpState, hp, hpState, out, n);
    else if (lpOn)
        RunLine<true, false>(line, read, in, feedback, whole, lp, lpState, hp, hpState, out, n);
    else if (hpOn)
        RunLine<false, true>(line, read, in, feedback, whole, lp, lpState, hp, hpState, out, n);
    else
        RunLine<false, false>(line, read, in, feedback, whole, lp, lpState, hp, hpState, out, n);
}

// The lines of both channels of one voice over a stretch, side by side in one loop: each with
// the operations RunLine gives it (reads at cells from TapCells, every tap a sample or more
// away), so the processor overlaps the two recursions. The cursors run as copies of their own,
// which the line's writes cannot reach, so their positions and all-pass states stay in registers
// through the loop; the copies store them into the lines at the end (the cursors given are
// left behind).
// The arrays are RunVoices' per-channel ones, channel m's row at [m], so that one pointer reaches
// both channels' (and the registers hold both recursions' state, not two sets of pointers).
struct LineCells
{
    DelayLineBase<float>::Cursor* cursors; // two, copied, then stored into their lines
    const int32_t (*nearCells)[kStretch];
    const int32_t (*farCells)[kStretch];
    const float (*coefficient)[kStretch];
    float (*in)[kStretch]; // written by an input filter the pair runs (see RunLinePair), read otherwise
    float* lpState[2];
    float* hpState[2];
    float (*out)[Chorus::kMaxVoices][kStretch]; // the reads of channel m at out[m][voice]
    uint32_t voice;
};

// The input filter a line pair runs in its loop, over the channels' samples from left and right
// (no filter: biquad is null).
struct PairFilter
{
    StereoBiquad* biquad;
    const float* left;
    const float* right;
};

// With an input filter (the output converter's, handed to a chorus alone in the rack), both
// channels go through it sample by sample in the same loop, so that its recursion waits beside
// the lines': the filtered samples become the lines' inputs, written into a.in and b.in (the mix
// reads them after), and are not stored into the channels.
template <bool kLowPass, bool kHighPass, bool kFiltered>
[[gnu::always_inline]] inline void RunLinePair(const LineCells& c, const float* feedback,
                                               const OnePole lp, const OnePole hp, const PairFilter& filter,
                                               uint32_t n)
{
    // The two channels in lanes 0 and 1 of one vector (the high lanes carry zeros and are never
    // stored): each lane does its line's scalar operations in their order, so the samples are
    // the same, with half the arithmetic.
    DelayLineBase<float>::Cursor cursorA(c.cursors[0]), cursorB(c.cursors[1]);
    const float* cellsA = cursorA.Cells();
    const float* cellsB = cursorB.Cells();
    const auto pair = [](float a, float b) { return _mm_unpacklo_ps(_mm_set_ss(a), _mm_set_ss(b)); };
    const auto high = [](__m128 v) { return _mm_cvtss_f32(_mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1))); };
    __m128 state = pair(cursorA.AllpassState(), cursorB.AllpassState());
    __m128 ls = pair(*c.lpState[0], *c.lpState[1]);
    __m128 hs = pair(*c.hpState[0], *c.hpState[1]);
    const __m128 lpB0 = _mm_set1_ps(lp.b0), lpB1 = _mm_set1_ps(lp.b1), lpA1 = _mm_set1_ps(lp.a1);
    const __m128 hpB0 = _mm_set1_ps(hp.b0), hpB1 = _mm_set1_ps(hp.b1), hpA1 = _mm_set1_ps(hp.a1);
    StereoBiquad unused; // stepped by nothing without a filter
    StereoBiquad::Lanes lanes(kFiltered ? *filter.biquad : unused);
    // In stretches up to the next wrap of either line, whose writes need no position checks.
    for (uint32_t j = 0; j < n;)
    {
        const uint32_t from = j;
        const uint32_t end = std::min(n, from + uint32_t(std::min(cursorA.Room(), cursorB.Room())));
        float* const writeA = cursorA.WriteCells();
        float* const writeB = cursorB.WriteCells();
        for (; j < end; ++j)
        {
            __m128 x;
            if constexpr (kFiltered)
            {
                x = lanes.Step(filter.left + j, filter.right + j);
                _mm_store_ss(&c.in[0][j], x);
                c.in[1][j] = high(x);
            }
            else
                x = pair(c.in[0][j], c.in[1][j]);
            const __m128 nearer = pair(cellsA[c.nearCells[0][j]], cellsB[c.nearCells[1][j]]);
            const __m128 farther = pair(cellsA[c.farCells[0][j]], cellsB[c.farCells[1][j]]);
            const __m128 a = pair(c.coefficient[0][j], c.coefficient[1][j]);
            __m128 y = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(nearer, state), a), farther);
            state = y;
            if constexpr (kLowPass)
            {
                const __m128 v = _mm_add_ps(_mm_mul_ps(lpB0, y), ls);
                ls = _mm_sub_ps(_mm_mul_ps(lpB1, y), _mm_mul_ps(lpA1, v));
                y = v;
            }
            if constexpr (kHighPass)
            {
                const __m128 v = _mm_add_ps(_mm_mul_ps(hpB0, y), hs);
                hs = _mm_sub_ps(_mm_mul_ps(hpB1, y), _mm_mul_ps(hpA1, v));
                y = v;
            }
            const __m128 written = _mm_sub_ps(x, _mm_mul_ps(_mm_set1_ps(feedback[j]), y));
            _mm_store_ss(writeA + (j - from), written);
            writeB[j - from] = high(written);
            _mm_store_ss(&c.out[0][c.voice][j], y);
            c.out[1][c.voice][j] = high(y);
        }
        cursorA.Advance(int32_t(end - from));
        cursorB.Advance(int32_t(end - from));
    }
    alignas(16) float kept[3][4];
    _mm_store_ps(kept[0], state);
    _mm_store_ps(kept[1], ls);
    _mm_store_ps(kept[2], hs);
    cursorA.SetAllpassState(kept[0][0]);
    cursorB.SetAllpassState(kept[0][1]);
    cursorA.Store();
    cursorB.Store();
    *c.lpState[0] = kept[1][0];
    *c.lpState[1] = kept[1][1];
    *c.hpState[0] = kept[2][0];
    *c.hpState[1] = kept[2][1];
    if constexpr (kFiltered)
        lanes.Store();
}

template <bool kFiltered>
[[gnu::always_inline]] inline void RunLinePairOf(bool lpOn, bool hpOn, const LineCells& c,
                                                 const float* feedback, const OnePole& lp, const OnePole& hp,
                                                 const PairFilter& filter, uint32_t n)
{
    if (lpOn && hpOn)
        RunLinePair<true, true, kFiltered>(c, feedback, lp, hp, filter, n);
    else if (lpOn)
        RunLinePair<true, false, kFiltered>(c, feedback, lp, hp, filter, n);
    else if (hpOn)
        RunLinePair<false, true, kFiltered>(c, feedback, lp, hp, filter, n);
    else
        RunLinePair<false, false, kFiltered>(c, feedback, lp, hp, filter, n);
}

// Out of line: the mono chorus's block stays as compact as it was without it.
// Built for SSE2 and AVX2: the same operations, the AVX2 form without the register copies of the
// two-operand instructions.
[[gnu::noinline]] LUMO_SIMD_CLONES void RunLinePairWithFilters(bool lpOn, bool hpOn, const LineCells& c,
                                                               const float* feedback, const OnePole& lp,
                                                               const OnePole& hp, const PairFilter& filter,
                                                               uint32_t n)
{
    if (filter.biquad != nullptr)
        RunLinePairOf<true>(lpOn, hpOn, c, feedback, lp, hp, filter, n);
    else
        RunLinePairOf<false>(lpOn, hpOn, c, feedback, lp, hp, filter, n);
}

// The dry and wet gains of a stretch and the voice count's normalisations.
struct VoiceMix
{
    const float* dry;
    const float* wet;
    float invVoices;
    float voiceNorm;
};

// One channel's output over a stretch: per voice the dry part plus its wet read, summed over the
// voices in order.
// With kScaled each output sample is the sum times gain, as a later pass over the output would
// scale it.
template <uint32_t kVoices, bool kScaled>
void MixVoicesOf(const VoiceMix& mix, const float* input, const float (*reads)[kStretch], float* out, uint32_t n,
                 float gain)
{
    for (uint32_t j = 0; j < n; ++j)
    {
        const float dryPart = mix.dry[j] * input[j] * mix.invVoices;
        float acc = 0.0f;
        for (uint32_t v = 0; v < kVoices; ++v)
            acc += dryPart + mix.wet[j] * reads[v][j] * mix.voiceNorm;
        out[j] = kScaled ? acc * gain : acc;
    }
}

// The mono chorus of one voice over a stretch: the line's input, the mean of the two channels,
// goes in as the line is read, then the reads come out mixed as MixVoicesOf sums one voice, into
// both outputs (out1 may be out0). The line's operations are RunLine's over a complete line with
// cells from TapCells, the mean StretchInputs', each in its order. With an input filter, the
// channels go through it first, sample by sample in the line's loop, so that its recursion and
// the line's wait side by side (the filtered samples are not stored).
template <bool kLowPass, bool kHighPass, bool kFiltered>
[[gnu::always_inline]] inline void MonoVoiceLoop(DelayLineBase<float>& line, const int32_t* nearCells,
                                                 const int32_t* farCells, const float* coefficient,
                                                 const float* in0, const float* in1, StereoBiquad* filter,
                                                 const float* feedback, const VoiceMix& mix, const OnePole lp,
                                                 float& lpState, const OnePole hp, float& hpState, float* out0,
                                                 float* out1, uint32_t n)
{
    DelayLineBase<float>::Cursor cursor(line);
    float ls = lpState, hs = hpState;
    StereoBiquad unused; // stepped by nothing without a filter
    StereoBiquad::Lanes lanes(kFiltered ? *filter : unused);
    alignas(16) float xs[kStretch], ys[kStretch];
    for (uint32_t j = 0; j < n; ++j)
    {
        float x;
        if constexpr (kFiltered)
        {
            const __m128 f = lanes.Step(in0 + j, in1 + j);
            x = (_mm_cvtss_f32(f) + _mm_cvtss_f32(_mm_shuffle_ps(f, f, _MM_SHUFFLE(1, 1, 1, 1)))) * 0.5f;
        }
        else
            x = (in0[j] + in1[j]) * 0.5f;
        float y = cursor.ReadAllpassCells(nearCells[j], farCells[j], coefficient[j]);
        if constexpr (kLowPass)
            y = lp.Run(y, ls);
        if constexpr (kHighPass)
            y = hp.Run(y, hs);
        cursor.Write(x - feedback[j] * y);
        xs[j] = x;
        ys[j] = y;
    }
    cursor.Store();
    lpState = ls;
    hpState = hs;
    if constexpr (kFiltered)
        lanes.Store();
    const float invVoices = mix.invVoices, voiceNorm = mix.voiceNorm;
    for (uint32_t j = 0; j < n; ++j)
    {
        float acc = 0.0f;
        acc += mix.dry[j] * xs[j] * invVoices + mix.wet[j] * ys[j] * voiceNorm;
        out0[j] = acc;
        out1[j] = acc;
    }
}

template <bool kFiltered>
[[gnu::always_inline]] inline void RunMonoVoiceLoop(bool lpOn, bool hpOn, DelayLineBase<float>& line,
                                                    const int32_t* nearCells, const int32_t* farCells,
                                                    const float* coefficient, const float* in0, const float* in1,
                                                    StereoBiquad* filter, const float* feedback, const VoiceMix& mix,
                                                    const OnePole& lp, float& lpState, const OnePole& hp,
                                                    float& hpState, float* out0, float* out1, uint32_t n)
{
    if (lpOn && hpOn)
        MonoVoiceLoop<true, true, kFiltered>(line, nearCells, farCells, coefficient, in0, in1, filter, feedback, mix,
                                             lp, lpState, hp, hpState, out0, out1, n);
    else if (lpOn)
        MonoVoiceLoop<true, false, kFiltered>(line, nearCells, farCells, coefficient, in0, in1, filter, feedback, mix,
                                              lp, lpState, hp, hpState, out0, out1, n);
    else if (hpOn)
        MonoVoiceLoop<false, true, kFiltered>(line, nearCells, farCells, coefficient, in0, in1, filter, feedback, mix,
                                              lp, lpState, hp, hpState, out0, out1, n);
    else
        MonoVoiceLoop<false, false, kFiltered>(line, nearCells, farCells, coefficient, in0, in1, filter, feedback,
                                               mix, lp, lpState, hp, hpState, out0, out1, n);
}

[[gnu::noinline]] LUMO_SIMD_CLONES void RunMonoVoiceWithFilters(bool lpOn, bool hpOn, DelayLineBase<float>& line,
                                               const int32_t* nearCells, const int32_t* farCells,
                                               const float* coefficient, const float* in0, const float* in1,
                                               StereoBiquad* filter, const float* feedback, const VoiceMix& mix,
                                               const OnePole& lp, float& lpState, const OnePole& hp,
                                               float& hpState, float* out0, float* out1, uint32_t n)
{
    if (filter != nullptr)
        RunMonoVoiceLoop<true>(lpOn, hpOn, line, nearCells, farCells, coefficient, in0, in1, filter, feedback, mix,
                               lp, lpState, hp, hpState, out0, out1, n);
    else
        RunMonoVoiceLoop<false>(lpOn, hpOn, line, nearCells, farCells, coefficient, in0, in1, filter, feedback, mix,
                                lp, lpState, hp, hpState, out0, out1, n);
}

// Each depth kept below its delay, so that no tap reaches the cell being written.
void LimitDepths(float* __restrict depth, const float* __restrict delay, uint32_t n)
{
    uint32_t i = 0;
#if defined(__SSE2__)
    // Four at a time, both values computed and the one chosen selected: the same comparison and
    // subtraction per sample.
    const __m128 one = _mm_set1_ps(1.0f);
    for (; i + 4 <= n; i += 4)
    {
        const __m128 d = _mm_loadu_ps(depth + i);
        const __m128 l = _mm_loadu_ps(delay + i);
        const __m128 over = _mm_cmpge_ps(d, l);
        _mm_storeu_ps(depth + i, _mm_or_ps(_mm_and_ps(over, _mm_sub_ps(l, one)), _mm_andnot_ps(over, d)));
    }
#endif
    for (; i < n; ++i)
        depth[i] = depth[i] >= delay[i] ? delay[i] - 1.0f : depth[i];
}

// The lines' inputs over a stretch: each channel's own in stereo, the mean of the two in mono
// (where the second channel's is not read). The inputs may be one buffer; only input is written.
void StretchInputs(bool stereo, const float* __restrict in0, const float* __restrict in1,
                   float (*__restrict input)[kStretch], uint32_t len)
{
    if (stereo)
        for (uint32_t j = 0; j < len; ++j)
        {
            input[0][j] = in0[j];
            input[1][j] = in1[j];
        }
    else
        for (uint32_t j = 0; j < len; ++j)
            input[0][j] = (in0[j] + in1[j]) * 0.5f;
}

// Both channels of a stereo chorus over a stretch in one loop: each channel's samples as
// MixVoicesOf gives them, the gains read once for the two.
template <uint32_t kVoices, bool kScaled>
void MixVoicePairOf(const VoiceMix& mix, const float (*input)[kStretch], const float (*reads)[Chorus::kMaxVoices][kStretch],
                    float* __restrict out0, float* __restrict out1, uint32_t n, float gain)
{
    for (uint32_t j = 0; j < n; ++j)
    {
        const float dry = mix.dry[j], wet = mix.wet[j];
        const float dryPart0 = dry * input[0][j] * mix.invVoices;
        const float dryPart1 = dry * input[1][j] * mix.invVoices;
        float acc0 = 0.0f, acc1 = 0.0f;
        for (uint32_t v = 0; v < kVoices; ++v)
        {
            acc0 += dryPart0 + wet * reads[0][v][j] * mix.voiceNorm;
            acc1 += dryPart1 + wet * reads[1][v][j] * mix.voiceNorm;
        }
        out0[j] = kScaled ? acc0 * gain : acc0;
        out1[j] = kScaled ? acc1 * gain : acc1;
    }
}

template <bool kScaled>
[[gnu::always_inline]] inline void MixVoicePairScaled(uint32_t voices, const VoiceMix& mix,
                                                      const float (*input)[kStretch],
                                                      const float (*reads)[Chorus::kMaxVoices][kStretch],
                                                      float* out0, float* out1, uint32_t n, float gain)
{
    if (voices == 1)
        MixVoicePairOf<1, kScaled>(mix, input, reads, out0, out1, n, gain);
    else if (voices == 2)
        MixVoicePairOf<2, kScaled>(mix, input, reads, out0, out1, n, gain);
    else
        MixVoicePairOf<3, kScaled>(mix, input, reads, out0, out1, n, gain);
}

// The outputs of both channels times *gain where it is given.
LUMO_SIMD_CLONES void MixVoicePair(uint32_t voices, const VoiceMix& mix, const float (*input)[kStretch],
                                   const float (*reads)[Chorus::kMaxVoices][kStretch], float* out0, float* out1,
                                   uint32_t n, const float* gain)
{
    if (gain != nullptr)
        MixVoicePairScaled<true>(voices, mix, input, reads, out0, out1, n, *gain);
    else
        MixVoicePairScaled<false>(voices, mix, input, reads, out0, out1, n, 1.0f);
}

template <bool kScaled>
[[gnu::always_inline]] inline void MixVoicesScaled(uint32_t voices, const VoiceMix& mix, const float* input,
                                                   const float (*reads)[kStretch], float* out, uint32_t n, float gain)
{
    if (voices == 1)
        MixVoicesOf<1, kScaled>(mix, input, reads, out, n, gain);
    else if (voices == 2)
        MixVoicesOf<2, kScaled>(mix, input, reads, out, n, gain);
    else
        MixVoicesOf<3, kScaled>(mix, input, reads, out, n, gain);
}

// The outputs times *gain where it is given.
LUMO_SIMD_CLONES void MixVoices(uint32_t voices, const VoiceMix& mix, const float* input,
                                const float (*reads)[kStretch], float* out, uint32_t n, const float* gain)
{
    if (gain != nullptr)
        MixVoicesScaled<true>(voices, mix, input, reads, out, n, *gain);
    else
        MixVoicesScaled<false>(voices, mix, input, reads, out, n, 1.0f);
}

} // namespace

void Chorus::Process(const ProcessArgs& args)
{
    const uint32_t n = args.mNumSamples;
    const uint32_t P = AlignedBuffer::Padded(mBlockLength);
    float* mix = mWork.Block(6, P);
    float* delay = mWork.Block(7, P);
    float* depth = mWork.Block(8, P);
    float* dry = mWork.Block(9, P);
    float* wet = mWork.Block(10, P);
    float* feedback = mWork.Block(11, P);

    if (__builtin_expect(JustReset(), false))
        StartSmoothersAtTargets(args);
    mMixSmoother.SetTarget(Modulated(args, kDryWet, 2));
    // Gains follow the mix while it moves in this block or moved in the previous one; only they
    // read the mix (a fill at rest leaves the smoother as it is).
    const bool mixMoving = !SmootherSetUp::AtRest(mMixSmoother);
    const bool gainsDue = mixMoving || mMixMovedBefore || !mGainsCurrent;
    if (gainsDue)
        mMixSmoother.FillBlock(mix, n);
    mFeedbackSmoother.SetTarget(Modulated(args, kFeedback, 4) * mFeedbackSign);
    // The feedback, delay and depth blocks keep their values between blocks: once their smoothers
    // rest, a fill over the whole block length holds their targets (the depths limited), and the
    // blocks after it leave them as they are until a smoother moves or is set.
    const bool feedbackRests = SmootherSetUp::AtRest(mFeedbackSmoother);
    if (!(feedbackRests && mFeedbackHeld))
    {
        SmootherSetUp::FillLPF(mFeedbackSmoother, feedback, feedbackRests ? P : n);
        mFeedbackHeld = feedbackRests;
    }
    const bool tapsRest = SmootherSetUp::AtRest(mDelaySmoother) && SmootherSetUp::AtRest(mDepthSmoother);
    if (!(tapsRest && mTapsHeld))
    {
        const uint32_t count = tapsRest ? P : n;
        SmootherSetUp::FillLPF(mDelaySmoother, delay, count);
        SmootherSetUp::FillLPF(mDepthSmoother, depth, count);
        LimitDepths(depth, delay, count);
        mTapsHeld = tapsRest;
    }

    mSweepsModulated = IsInputModulated(args, 3);
    RunSweeps(args, mSweepsModulated ? args.mInputs[3] : nullptr, n);
    if (gainsDue)
        for (uint32_t i = 0; i < n; ++i)
        {
            dry[i] = std::cos(mix[i] * kPi * 0.5f);
            wet[i] = std::sin(mix[i] * kPi * 0.5f);
        }
    mGainsCurrent = true;
    mMixMovedBefore = mixMoving;

    float* in0 = args.mInputs[0];
    float* in1 = HasInput(args, 1) ? args.mInputs[1] : in0;
    float* out0 = args.mOutputs[0];
    float* out1 = HasOutput(args, 1) ? args.mOutputs[1] : nullptr;
    const bool monoVoice = !mStereo && mVoices == 1;
    StereoBiquad* filter = mInputFilter;
    mInputFilter = nullptr;
    // Only the mix of every voice's lines scales its outputs.
    const float* gain = monoVoice ? nullptr : mOutputGain;
    mScaledOutputs = gain != nullptr;
    for (uint32_t start = 0; start < n; start += kStretch)
    {
        const uint32_t len = std::min(kStretch, n - start);
        if (monoVoice && RunMonoVoice(in0, in1, filter, out0, out1, start, len))
            continue;
        RunVoices(in0, in1, filter, out0, out1, start, len, gain);
    }
    NoteTail(in0, in1, out0, out1, n);
}

// The first block after a reset or a preset load starts the mix and the feedback at their
// modulated targets (Initialize set them at the plain ones): a glide would play the settings
// before at the first note struck with the load.
[[gnu::noinline]] void Chorus::StartSmoothersAtTargets(const ProcessArgs& args)
{
    mMixSmoother.SetValue(Modulated(args, kDryWet, 2));
    mFeedbackSmoother.SetValue(Modulated(args, kFeedback, 4) * mFeedbackSign);
}

void Chorus::RunSweeps(const ProcessArgs& args, float* lfoInput, uint32_t n)
{
    const uint32_t P = AlignedBuffer::Padded(mBlockLength);
    float* lfoInputs[2] = {lfoInput, nullptr};
    for (uint32_t v = 0; v < mVoices; ++v)
    {
        float* outs[2] = {mWork.Block(v, P), mWork.Block(3 + v, P)};
        const ProcessArgs lfoArgs = WithChannels(args, lfoInputs, 2, outs, 2, n);
        if (!mLfos[v].RunQuickBlock(lfoArgs))
            RunModule(mLfos[v], lfoArgs);
    }
    for (uint32_t m = 0; m < 2; ++m)
        for (uint32_t v = 0; v < mVoices; ++v)
        {
            float* block = mWork.Block(3 * m + v, P);
            SmootherInterpLPF& s = mLfoSmoothers[m][v];
            if (JustReset())
                s.SetValue(block[0]);
            s.SetTarget(block[0]);
            // In mono the second channel's sweeps are not read; their smoothers still move on.
            if (m < mChannels)
                s.FillBlock(block, n);
            else
                s.Advance(n);
        }
}

void Chorus::NoteTail(const float* in0, const float* in1, const float* out0, const float* out1, uint32_t n)
{
    const bool silent = BlockPeak(in0, n) == 0.0f && BlockPeak(in1, n) == 0.0f;
    if (!mTail.Note(silent, std::max(BlockPeak(out0, n), BlockPeak(out1, n))))
        return;
    const float level = TailWatch::kTailLevel;
    for (uint32_t m = 0; m < 2; ++m)
        for (uint32_t v = 0; v < kMaxVoices; ++v)
            if (mLines[m][v].Peak() >= level || std::fabs(mLpState[m][v]) >= level ||
                std::fabs(mHpState[m][v]) >= level)
                return;
    for (auto& channel : mLines)
        for (auto& line : channel)
            line.Reset();
    for (uint32_t m = 0; m < 2; ++m)
        for (uint32_t v = 0; v < kMaxVoices; ++v)
            mLpState[m][v] = mHpState[m][v] = 0.0f;
    mTail.SetSettled();
}

bool Chorus::RestsInSilence()
{
    return mTail.Settled() && !mSweepsModulated && SmootherSetUp::AtRest(mMixSmoother) &&
           SmootherSetUp::AtRest(mDelaySmoother) && SmootherSetUp::AtRest(mDepthSmoother) &&
           SmootherSetUp::AtRest(mFeedbackSmoother) && SmootherSetUp::AtRest(mLpSmoother) &&
           SmootherSetUp::AtRest(mHpSmoother) && mInputFilter == nullptr;
}

void Chorus::AdvanceRestingClocks(const ProcessArgs& context)
{
    RunSweeps(context, nullptr, context.mNumSamples);
}

bool Chorus::RunMonoVoice(const float* in0, const float* in1, StereoBiquad* filter, float* out0, float* out1,
                          uint32_t start, uint32_t len)
{
    // Its line and the mix in one loop, when the line is complete and every tap a sample or more
    // away; false leaves the stretch to RunVoices.
    DelayLineBase<float>& line = mLines[0][0];
    if (!line.Complete())
        return false;
    const uint32_t P = AlignedBuffer::Padded(mBlockLength);
    alignas(32) float whole[kStretch], coefficient[kStretch];
    alignas(32) int32_t cell[kStretch], nearCells[kStretch], farCells[kStretch];
    const TapSweep taps{float(mOffsets[0]), mWork.Block(7, P) + start, mWork.Block(8, P) + start,
                        mWork.Block(0, P) + start};
    if (!TapReads(taps, DelayLineBase<float>::Cursor(line), nearCells, farCells, coefficient, whole, cell, len))
        return false;
    const VoiceMix mix{mWork.Block(9, P) + start, mWork.Block(10, P) + start, mInvVoices, mVoiceNorm};
    RunMonoVoiceWithFilters(mLpOn, mHpOn, line, nearCells, farCells, coefficient, in0 + start, in1 + start, filter,
                            mWork.Block(11, P) + start, mix, mLp, mLpState[0][0], mHp, mHpState[0][0], out0 + start,
                            (out1 != nullptr ? out1 : out0) + start, len);
    return true;
}

// Out of line, so that the block of the one-voice mono chorus stays compact.
[[gnu::noinline]] void Chorus::RunVoices(float* in0, float* in1, StereoBiquad* filter, float* out0, float* out1,
                                         uint32_t start, uint32_t len, const float* gain)
{
    const uint32_t P = AlignedBuffer::Padded(mBlockLength);
    const float* delay = mWork.Block(7, P);
    const float* depth = mWork.Block(8, P);
    const float* dry = mWork.Block(9, P);
    const float* wet = mWork.Block(10, P);
    const float* feedback = mWork.Block(11, P);
    // The taps' positions and allpass coefficients depend on the smoothed settings and the LFOs
    // only: computed for a stretch ahead, their divisions run side by side instead of inside
    // the lines' recursions. The lines do not depend on each other: each runs its stretch on its
    // own (in stereo a voice's two lines together), then the voices are summed in the same order
    // as ever.
    const uint32_t channels = mChannels, voices = mVoices;
    const bool stereo = mStereo;
    alignas(32) float whole[2][kStretch];
    alignas(32) int32_t cell[2][kStretch];
    alignas(32) float coefficient[2][kStretch];
    alignas(32) float input[2][kStretch];
    alignas(32) float reads[2][kMaxVoices][kStretch];
    alignas(32) int32_t nearCells[2][kStretch];
    alignas(32) int32_t farCells[2][kStretch];
    // The tap of voice v on channel m over the stretch from start.
    const auto sweepOf = [&](uint32_t m, uint32_t v, uint32_t start) {
        return TapSweep{float(mOffsets[v]), delay + start, depth + start, mWork.Block(3 * m + v, P) + start};
    };
    // One line over the stretch, at the taps of channel m.
    const auto runLine = [&](uint32_t m, uint32_t v, uint32_t start, uint32_t len) {
        DelayLineBase<float>& line = mLines[m][v];
        float& lpState = mLpState[m][v];
        float& hpState = mHpState[m][v];
        const int32_t* cells = cell[m];
        const float* coefficients = coefficient[m];
        const TapSweep taps = sweepOf(m, v, start);
        if (line.Complete())
        {
            DelayLineBase<float>::Cursor cursor(line);
            // Cells for taps of at least one sample only: none of the stretch reads the input.
            if (TapReads(taps, cursor, nearCells[m], farCells[m], coefficient[m], whole[m], cell[m], len))
                RunLineWithFilters(
                    mLpOn, mHpOn, cursor,
                    [&](uint32_t j) { return cursor.ReadAllpassCells(nearCells[m][j], farCells[m][j], coefficients[j]); },
                    input[m], feedback + start, nullptr, mLp, lpState, mHp, hpState, reads[m][v], len);
            else
            {
                TapPositions(taps, whole[m], cell[m], coefficient[m], len);
                RunLineWithFilters(
                    mLpOn, mHpOn, cursor, [&](uint32_t j) { return cursor.ReadAllpass(cells[j], coefficients[j]); },
                    input[m], feedback + start, whole[m], mLp, lpState, mHp, hpState, reads[m][v], len);
            }
            cursor.Store();
        }
        else
        {
            TapPositions(taps, whole[m], cell[m], coefficient[m], len);
            RunLineWithFilters(
                mLpOn, mHpOn, line, [&](uint32_t j) { return line.ReadAllpass(cells[j], coefficients[j]); }, input[m],
                feedback + start, whole[m], mLp, lpState, mHp, hpState, reads[m][v], len);
        }
    };
    // Both channels' lines of voice v together, when both are complete and every tap is a
    // sample or more away; false leaves them to runLine.
    const auto runLinePair = [&](uint32_t v, uint32_t start, uint32_t len, const PairFilter& pairFilter) {
        if (!mLines[0][v].Complete() || !mLines[1][v].Complete())
            return false;
        DelayLineBase<float>::Cursor cursors[2] = {DelayLineBase<float>::Cursor(mLines[0][v]),
                                                   DelayLineBase<float>::Cursor(mLines[1][v])};
        for (uint32_t m = 0; m < 2; ++m)
            if (!TapReads(sweepOf(m, v, start), cursors[m], nearCells[m], farCells[m], coefficient[m], whole[m],
                          cell[m], len))
                return false;
        const LineCells lines{cursors,
                              nearCells,
                              farCells,
                              coefficient,
                              input,
                              {&mLpState[0][v], &mLpState[1][v]},
                              {&mHpState[0][v], &mHpState[1][v]},
                              reads,
                              v};
        RunLinePairWithFilters(mLpOn, mHpOn, lines, feedback + start, mLp, mHp, pairFilter, len);
        return true;
    };
    // The input filter runs in the first voice's line pair where it can (each channel its own
    // input); otherwise over the stretch in place, before the inputs are taken.
    bool inputsTaken = false;
    const auto takeInputs = [&] {
        if (filter != nullptr)
            filter->Run(in0 + start, in1 + start, in0 + start, in1 + start, len);
        StretchInputs(stereo, in0 + start, in1 + start, input, len);
        inputsTaken = true;
    };
    if (filter == nullptr || !stereo || channels != 2 || in0 == in1)
        takeInputs();
    for (uint32_t v = 0; v < voices; ++v)
    {
        if (channels == 2 &&
            runLinePair(v, start, len,
                        inputsTaken ? PairFilter{nullptr, nullptr, nullptr}
                                    : PairFilter{filter, in0 + start, in1 + start}))
        {
            inputsTaken = true;
            continue;
        }
        if (!inputsTaken)
            takeInputs();
        for (uint32_t m = 0; m < channels; ++m)
            runLine(m, v, start, len);
    }
    const VoiceMix mixes{dry + start, wet + start, mInvVoices, mVoiceNorm};
    if (stereo && out1 != nullptr && out1 != out0)
    {
        MixVoicePair(voices, mixes, input, reads, out0 + start, out1 + start, len, gain);
        return;
    }
    MixVoices(voices, mixes, input[0], reads[0], out0 + start, len, gain);
    if (out1 != nullptr)
    {
        if (stereo)
            MixVoices(voices, mixes, input[1], reads[1], out1 + start, len, gain);
        else
            std::copy_n(out0 + start, len, out1 + start);
    }
}

} // namespace Corvane::dsp
