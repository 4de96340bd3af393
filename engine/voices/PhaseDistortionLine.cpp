#include "engine/voices/PhaseDistortionLine.h"

#include <algorithm>
#include <cmath>

#include <xmmintrin.h>

#include "engine/voices/CurveTable.h"
#include "engine/voices/LineLanesKernel.h"
#include "engine/voices/PhaseDistortionWaveforms.h"

namespace Corvane::Lumo {

const double kNoteFrequencies[12] = {8.175798916, 8.661957218, 9.177023997, 9.722718241,
                                     10.30086115, 10.91338223, 11.56232571, 12.24985737,
                                     12.9782718,  13.75,       14.56761755, 15.43385316};

namespace {
// Allpass coefficients of the two-path half-band decimator.
constexpr float kDecimatorCoefficients[12] = {0.0366815031f, 0.136547625f, 0.274631768f, 0.423138618f,
                                              0.561098695f,  0.677540064f, 0.769741833f, 0.839889646f,
                                              0.89226079f,   0.931541979f, 0.962094545f, 0.987816393f};
} // namespace

LineOscillatorState::LineOscillatorState()
{
    std::copy(std::begin(kDecimatorCoefficients), std::end(kDecimatorCoefficients), coefficients);
}

void LineOscillatorState::Restart(float startPhase)
{
    phase = startPhase;
    dcInput = dcOutput = 0.0f;
    output1 = output2 = 0.0f;
    pendingWave2 = nullptr;
    current = 0;
    decimatorToggle = 0;
    decimatedOutput = 0.0f;
    decimatorInput[0] = decimatorInput[1] = 0.0f;
    for (int s = 0; s < 6; ++s)
        for (int p = 0; p < 2; ++p)
            sectionInputs[s][p] = sectionOutputs[s][p] = 0.0f;
}

PhaseDistortionLine::PhaseDistortionLine(const std::string& name, const float* table_, uint32_t size)
    : waveform1(WaveSawtooth), waveform2(WaveSawtooth), waveformBlock1(WaveformBlockFor(kSawtooth)),
      waveformBlock2(WaveformBlockFor(kSawtooth)), waveformBend1(WaveformBendFor(kSawtooth)),
      waveformBend2(WaveformBendFor(kSawtooth)), table(table_), tableSize(size), tableMask(size - 1),
      tableScale(float(size)), pairTable(table_, table_ + size), generatorA(name + "_WaveA"),
      generatorB(name + "_WaveB")
{
    pairTable.push_back(table_[0]);
    mInputList[0] = mProcessingBuffers;
    mInputList[1] = mProcessingBuffers + kProcessingBufferLength;
    mOutputList[0] = mProcessingBuffers + 2 * kProcessingBufferLength;
    mRecord.mInputs = mInputList;
    mRecord.mOutputs = mOutputList;
    mRecord.mNumInputs = 2;
    mRecord.mNumOutputs = 1;
    mRecord.mNumSamples = kProcessingBufferLength;
}

void PhaseDistortionLine::SetWaveform(int slot, int number)
{
    const int n = std::clamp(number, 0, 10);
    if (slot == 0) {
        waveformNumber1 = uint32_t(n);
        waveform1 = WaveformFor(n);
        waveformBlock1 = WaveformBlockFor(n);
        waveformBend1 = WaveformBendFor(n);
    } else {
        waveformNumber2 = uint32_t(n);
        waveform2 = WaveformFor(n);
        waveformBlock2 = WaveformBlockFor(n);
        waveformBend2 = WaveformBendFor(n);
    }
    dual = waveformNumber1 != waveformNumber2;
}

float PhaseDistortionLine::RunGenerator(int which, float phase, float morph)
{
    mInputList[0][0] = phase;
    mInputList[1][0] = morph;
    dsp::RunModule(Generator(which), mRecord);
    return mOutputList[0][0];
}

void PhaseDistortionLine::ComputeIncrement(LineOscillatorState& state, float k, bool oversample) const
{
    LineOscillatorState::IncrementInputs& last = state.incrementInputs;
    const float kc = (std::abs(k) + 127.0f - std::abs(k - 127.0f)) / 2.0f;
    // kc is 0..127 for any finite key, the whole key its floor.
    const int ii = dsp::TableIndex(kc, 127);
    const double f = double(kc) - double(ii);
    // Quadratic fit of 2^(f/12).
    const double p = 1.0 + f * 0.059463 * (0.0288755 * f + 0.9711245);
    const int octave = ii / 12;
    const int note = ii % 12;
    // 2^octave exactly, without a library call for the octaves a key can reach.
    const double power = octave >= 0 && octave < 31 ? double(1u << octave) : std::ldexp(1.0, octave);
    const double frequency = power * p * (oversample ? 0.5 : 1.0) * kNoteFrequencies[note];
    state.increment = float(double(state.frequencyRatio) * double(samplePeriod) * frequency);
    last = {k, state.frequencyRatio, samplePeriod, oversample, state.increment};
}

float PhaseDistortionLine::StepRaw(LineOscillatorState& state, float k, float x, float b)
{
    const bool oversample = dual && (waveformNumber1 == kDoubleSine || waveformNumber2 == kDoubleSine);
    if (callCounter == 0)
        UpdateIncrement(state, k, oversample);
    callCounter = (callCounter + 1) & 15;
    float y = Sample(state, k, x, b);
    if (oversample) {
        Decimate(state, y);
        const float y2 = Sample(state, k, x, b);
        Decimate(state, y2);
        y = state.decimatedOutput;
    }
    return y;
}

float PhaseDistortionLine::Step(LineOscillatorState& state, float k, float x, float b)
{
    float y = StepRaw(state, k, x, b);
    DcBlock(state, &y, 1);
    return y;
}

void PhaseDistortionLine::DcBlock(LineOscillatorState& state, float* io, int frames)
{
    float dcInput = state.dcInput;
    float dcOutput = state.dcOutput;
    for (int j = 0; j < frames; ++j) {
        const float y = io[j];
        dcOutput = 0.997f * dcOutput + y - dcInput;
        dcInput = y;
        io[j] = dcOutput;
    }
    state.dcInput = dcInput;
    state.dcOutput = dcOutput;
}

void PhaseDistortionLine::DcBlockPair(LineOscillatorState& a, float* ioA, LineOscillatorState& b, float* ioB,
                                      int frames)
{
    // Two independent recursions in one loop: each waits on its own previous output, so the
    // processor overlaps them.
    float inA = a.dcInput, outA = a.dcOutput;
    float inB = b.dcInput, outB = b.dcOutput;
    for (int j = 0; j < frames; ++j) {
        const float ya = ioA[j];
        const float yb = ioB[j];
        outA = 0.997f * outA + ya - inA;
        outB = 0.997f * outB + yb - inB;
        inA = ya;
        inB = yb;
        ioA[j] = outA;
        ioB[j] = outB;
    }
    a.dcInput = inA;
    a.dcOutput = outA;
    b.dcInput = inB;
    b.dcOutput = outB;
}

namespace {

// The DC blockers of 4 V lines, lane l of vector v being line 4 v + l: the same operations per
// lane as DcBlock, so every line gets the same samples. Four samples of four lines are loaded
// and stored at a time, transposed to and from one vector a sample.
template <int V>
void DcBlockVectors(LineOscillatorState* const* states, float* const* io, int frames)
{
    const __m128 pole = _mm_set1_ps(0.997f);
    __m128 in[V], out[V];
    for (int v = 0; v < V; ++v) {
        LineOscillatorState* const* s = states + 4 * v;
        in[v] = _mm_setr_ps(s[0]->dcInput, s[1]->dcInput, s[2]->dcInput, s[3]->dcInput);
        out[v] = _mm_setr_ps(s[0]->dcOutput, s[1]->dcOutput, s[2]->dcOutput, s[3]->dcOutput);
    }
    int j = 0;
    for (; j + 4 <= frames; j += 4) {
        __m128 r[V][4];
        for (int v = 0; v < V; ++v) {
            for (int l = 0; l < 4; ++l)
                r[v][l] = _mm_loadu_ps(io[4 * v + l] + j);
            _MM_TRANSPOSE4_PS(r[v][0], r[v][1], r[v][2], r[v][3]);
        }
        for (int s = 0; s < 4; ++s) {
            for (int v = 0; v < V; ++v) {
                out[v] = _mm_sub_ps(_mm_add_ps(_mm_mul_ps(pole, out[v]), r[v][s]), in[v]);
                in[v] = r[v][s];
                r[v][s] = out[v];
            }
        }
        for (int v = 0; v < V; ++v) {
            _MM_TRANSPOSE4_PS(r[v][0], r[v][1], r[v][2], r[v][3]);
            for (int l = 0; l < 4; ++l)
                _mm_storeu_ps(io[4 * v + l] + j, r[v][l]);
        }
    }
    for (; j < frames; ++j) {
        for (int v = 0; v < V; ++v) {
            float* const* p = io + 4 * v;
            const __m128 y = _mm_setr_ps(p[0][j], p[1][j], p[2][j], p[3][j]);
            out[v] = _mm_sub_ps(_mm_add_ps(_mm_mul_ps(pole, out[v]), y), in[v]);
            in[v] = y;
            alignas(16) float o[4];
            _mm_store_ps(o, out[v]);
            for (int l = 0; l < 4; ++l)
                p[l][j] = o[l];
        }
    }
    for (int v = 0; v < V; ++v) {
        alignas(16) float a[4], b[4];
        _mm_store_ps(a, in[v]);
        _mm_store_ps(b, out[v]);
        for (int l = 0; l < 4; ++l) {
            states[4 * v + l]->dcInput = a[l];
            states[4 * v + l]->dcOutput = b[l];
        }
    }
}

} // namespace

void PhaseDistortionLine::DcBlockLanes(LineOscillatorState* const* states, float* const* io, int lines, int frames)
{
    // Lanes past the last line run on silence and write to a sink.
    LineOscillatorState padState;
    alignas(16) float padIo[kLaneFrames] = {};
    constexpr int kLanes = 16;
    for (int c = 0; c < lines; c += kLanes) {
        const int n = std::min(kLanes, lines - c);
        const int used = (n + 3) & ~3;
        LineOscillatorState* s[kLanes];
        float* p[kLanes];
        for (int l = 0; l < used; ++l) {
            s[l] = l < n ? states[c + l] : &padState;
            p[l] = l < n ? io[c + l] : padIo;
        }
        switch (used / 4) {
        case 1: DcBlockVectors<1>(s, p, frames); break;
        case 2: DcBlockVectors<2>(s, p, frames); break;
        case 3: DcBlockVectors<3>(s, p, frames); break;
        default: DcBlockVectors<4>(s, p, frames); break;
        }
    }
}

namespace {
constexpr int kWalkFrames = 64; // the most frames of one phase walk
} // namespace

// The serial part of a run of single-rate table waveforms: the phase walk (WalkInStep) records
// what each sample's waveform reads, as Sample does (the phase before the step, and the shape
// before a wrap from the slot chosen after it; the shapes at the first sample of each stretch
// alone, the only ones read); Store stores the state, Waveforms computes the waveforms over the
// runs of samples playing the same slot.
struct PhaseDistortionLine::PhaseWalk
{
    PhaseWalk(PhaseDistortionLine& line_, LineOscillatorState& state_, const float* k_, const float* x_, float b_)
        : line(line_), state(state_), k(k_), x(x_), b(b_), counter(line_.callCounter), phase(state_.phase),
          increment(state_.increment), amount1(state_.amount1), amount2(state_.amount2), current(state_.current)
    {
        runStart[0] = 0;
        runSlot[0] = current;
        shapes[0] = Shape();
    }

    // The increment is recomputed on every 16th call, from the key of that call's sample.
    void UpdateIncrement(int j)
    {
        line.UpdateIncrement(state, k[j], false);
        increment = state.increment;
    }

    float Shape() const { return current == 0 ? amount1 : amount2; }

    void Wrap(int j)
    {
        // Shape and key reach the waveform once per cycle, at the wrap.
        const float shape1 = amount1;
        const float shape2 = amount2;
        const float y = x[j] - dcwKeyFollowCurve.Lookup(k[j]) * b;
        amount1 = MapShapeAmount(int(line.waveformNumber1), y, k[j]);
        if (line.dual) {
            current = current == 0 ? 1 : 0;
            amount2 = MapShapeAmount(int(line.waveformNumber2), y, k[j]);
        } else {
            current = 0;
        }
        phase -= 1.0f;
        shapes[j] = current == 0 ? shape1 : shape2;
        shapes[j + 1] = Shape(); // a later wrap at j + 1 replaces it
        wrapAt[wraps++] = j;
        lastWrap = j;
        lastWrapShape2 = shape2;
        if (current != runSlot[runs - 1]) {
            runStart[runs] = j;
            runSlot[runs] = current;
            ++runs;
        }
    }

    // The state after the walk of frames samples.
    void Store(int frames)
    {
        runStart[runs] = frames;
        if (line.dual && frames > 0) { // what the per-sample path would hold for a later stale read
            const float lastShape2 = lastWrap == frames - 1 ? lastWrapShape2 : amount2;
            state.pendingWave2 = line.waveform2;
            state.pendingPhase2 = phases[frames - 1];
            state.pendingShape2 = lastShape2;
        }
        state.phase = phase;
        state.amount1 = amount1;
        state.amount2 = amount2;
        state.current = current;
        line.callCounter = counter;
    }

    // f(slot, from, to) for the stretches of the frames playing one slot at one shape: the runs,
    // split after each wrap in them (a run's shape changes there, the wrap's sample keeping the
    // one before).
    template <class F>
    void ForEachStretch(F&& f) const
    {
        int w = 0;
        for (int r = 0; r < runs; ++r) {
            const int end = runStart[r + 1];
            for (int from = runStart[r]; from < end;) {
                while (w < wraps && wrapAt[w] < from)
                    ++w;
                const int to = w < wraps ? std::min(end, wrapAt[w] + 1) : end;
                f(runSlot[r], from, to);
                from = to;
            }
        }
    }

    // The waveforms of the frames (after Store), by the stretches at one slot and shape.
    void Waveforms(float* out) const
    {
        ForEachStretch([&](int slot, int from, int to) {
            const WaveformBlockFunction f = slot == 0 ? line.waveformBlock1 : line.waveformBlock2;
            f(line, phases + from, shapes[from], out + from, to - from);
        });
    }

    // Every run plays a table waveform (after Store).
    bool AllTables() const
    {
        for (int r = 0; r < runs; ++r)
            if (!(runSlot[r] == 0 ? line.waveformBend1 : line.waveformBend2))
                return false;
        return true;
    }

    // The table positions of the frames' distorted phases, when AllTables, by the stretches at
    // one slot and shape.
    void Bend(int32_t* index, float* weight) const
    {
        ForEachStretch([&](int slot, int from, int to) {
            const WaveformBendFunction f = slot == 0 ? line.waveformBend1 : line.waveformBend2;
            f(phases + from, shapes[from], line.tableScale, index + from, weight + from, to - from);
        });
    }

    PhaseDistortionLine& line;
    LineOscillatorState& state;
    const float* k;
    const float* x;
    float b;
    uint32_t counter;
    float phase;
    float increment;
    float amount1;
    float amount2;
    int current;
    int lastWrap = -1;
    float lastWrapShape2 = 0.0f;
    static_assert(kRun == kWalkFrames);
    alignas(16) float phases[kRun];
    // The shape of each stretch's first sample (ForEachStretch): at 0, at a wrap and after it.
    alignas(16) float shapes[kRun + 1];
    // Runs of samples playing the same slot: a new one starts at each switch.
    int runStart[kRun + 2];
    int runSlot[kRun + 1];
    int runs = 1;
    // The samples where the phase wrapped.
    int wrapAt[kRun];
    int wraps = 0;
};

namespace {

// N walks over the same frames in step. The walks go in stretches up to the next increment
// recomputation of any of them, their phases in locals; a wrap (once per cycle) goes through
// the walk's state.
template <int N>
__attribute__((always_inline)) inline void WalkInStep(PhaseDistortionLine::PhaseWalk* const (&walks)[N], int frames)
{
    for (int j = 0; j < frames;) {
        int end = frames;
        for (auto* w : walks) {
            if (w->counter == 0)
                w->UpdateIncrement(j);
            end = std::min(end, j + int(16 - w->counter));
        }
        float phase[N], increment[N];
        for (int i = 0; i < N; ++i) {
            auto* w = walks[i];
            w->counter = (w->counter + uint32_t(end - j)) & 15;
            phase[i] = w->phase;
            increment[i] = w->increment;
        }
        for (; j < end; ++j) {
            for (int i = 0; i < N; ++i) {
                auto* w = walks[i];
                w->phases[j] = phase[i];
                phase[i] += increment[i];
                if (phase[i] > 1.0f) {
                    w->phase = phase[i];
                    w->Wrap(j);
                    phase[i] = w->phase;
                }
            }
        }
        for (int i = 0; i < N; ++i)
            walks[i]->phase = phase[i];
    }
}

// The samples of table waveforms at table positions index[i][j] + weight[i][j] (the waveforms'
// table reads and interpolation) and the lines' DC blockers in one loop: the blockers'
// recursions wait on each output, the table reads of the following samples run beside them.
template <int N>
__attribute__((always_inline)) inline void TableValuesBlocked(PhaseDistortionLine::PhaseWalk* const (&walks)[N],
                                                              const int32_t (*index)[kWalkFrames],
                                                              const float (*weight)[kWalkFrames],
                                                              float* const (&out)[N], int frames)
{
    using V = LaneKernel::V4;
    float in[N], dc[N];
    const float* pairs[N];
    const float* table[N];
    uint32_t mask[N];
    V::I maskV[N];
    for (int i = 0; i < N; ++i) {
        const PhaseDistortionLine& line = walks[i]->line;
        pairs[i] = line.pairTable.data();
        table[i] = line.table;
        mask[i] = line.tableMask;
        maskV[i] = V::Set1I(int32_t(mask[i]));
        in[i] = walks[i]->state.dcInput;
        dc[i] = walks[i]->state.dcOutput;
    }
    const V::F sign = V::Set1(-0.0f);
    // The samples four at a time (an entry and the next read as one pair of the line's pair
    // table) and their blockers in the same loop, so that the next four samples' reads run
    // while the blockers wait; the rest one by one.
    int j = 0;
    if constexpr (N == 2) {
        // Two lines: their blockers side by side in lanes 0 and 1 of one vector, each lane the
        // scalar blocker's operations in their order (the high lanes are never stored).
        const V::F pole = V::Set1(0.997f);
        V::F inPair = _mm_setr_ps(in[0], in[1], 0.0f, 0.0f);
        V::F dcPair = _mm_setr_ps(dc[0], dc[1], 0.0f, 0.0f);
        for (; j + 4 <= frames; j += 4) {
            V::F samples[2];
            for (int i = 0; i < 2; ++i) {
                alignas(16) int32_t cells[4];
                V::StoreI(cells,
                          V::AndI(_mm_loadu_si128(reinterpret_cast<const __m128i*>(index[i] + j)), maskV[i]));
                V::F low, high;
                V::Pairs(pairs[i], cells, low, high);
                const V::F w = _mm_loadu_ps(weight[i] + j);
                samples[i] = V::Xor(V::Add(low, V::Mul(w, V::Sub(high, low))), sign);
            }
            const V::F early = _mm_unpacklo_ps(samples[0], samples[1]); // line 0, 1 of samples 0 and 1
            const V::F late = _mm_unpackhi_ps(samples[0], samples[1]);  // samples 2 and 3
            const V::F y[4] = {early, _mm_movehl_ps(early, early), late, _mm_movehl_ps(late, late)};
            V::F o[4];
            for (int k = 0; k < 4; ++k) {
                dcPair = V::Sub(V::Add(V::Mul(pole, dcPair), y[k]), inPair);
                inPair = y[k];
                o[k] = dcPair;
            }
            const V::F first = _mm_unpacklo_ps(o[0], o[1]); // line 0 of samples 0 and 1, then line 1
            const V::F second = _mm_unpacklo_ps(o[2], o[3]);
            _mm_storeu_ps(out[0] + j, _mm_movelh_ps(first, second));
            _mm_storeu_ps(out[1] + j, _mm_movehl_ps(second, first));
        }
        alignas(16) float kept[2][4];
        V::Store(kept[0], inPair);
        V::Store(kept[1], dcPair);
        for (int i = 0; i < 2; ++i) {
            in[i] = kept[0][i];
            dc[i] = kept[1][i];
        }
    }
    for (; j + 4 <= frames; j += 4) {
        for (int i = 0; i < N; ++i) {
            alignas(16) int32_t cells[4];
            V::StoreI(cells, V::AndI(_mm_loadu_si128(reinterpret_cast<const __m128i*>(index[i] + j)), maskV[i]));
            V::F low, high;
            V::Pairs(pairs[i], cells, low, high);
            const V::F w = _mm_loadu_ps(weight[i] + j);
            alignas(16) float samples[4];
            V::Store(samples, V::Xor(V::Add(low, V::Mul(w, V::Sub(high, low))), sign));
            for (int k = 0; k < 4; ++k) {
                const float y = samples[k];
                dc[i] = 0.997f * dc[i] + y - in[i];
                in[i] = y;
                out[i][j + k] = dc[i];
            }
        }
    }
    for (; j < frames; ++j) {
        for (int i = 0; i < N; ++i) {
            const float a = table[i][uint32_t(index[i][j]) & mask[i]];
            const float b = table[i][uint32_t(index[i][j] + 1) & mask[i]];
            const float y = -(a + weight[i][j] * (b - a));
            dc[i] = 0.997f * dc[i] + y - in[i];
            in[i] = y;
            out[i][j] = dc[i];
        }
    }
    for (int i = 0; i < N; ++i) {
        walks[i]->state.dcInput = in[i];
        walks[i]->state.dcOutput = dc[i];
    }
}

// The walks' state stored and their waveforms computed (after their phase walks), blocked: and
// then the lines' DC blockers, for table waveforms in one loop with the table reads.
// Inlined into the renders, which are built for SSE2 and AVX2.
template <int N>
__attribute__((always_inline)) inline void FinishWalks(PhaseDistortionLine::PhaseWalk* const (&walks)[N],
                                                       float* const (&out)[N], int frames, bool blocked)
{
    bool tables = blocked;
    for (int i = 0; i < N; ++i) {
        walks[i]->Store(frames);
        tables = tables && walks[i]->AllTables();
    }
    if (tables) {
        alignas(16) int32_t index[N][kWalkFrames];
        alignas(16) float weight[N][kWalkFrames];
        for (int i = 0; i < N; ++i)
            walks[i]->Bend(index[i], weight[i]);
        TableValuesBlocked(walks, index, weight, out, frames);
        return;
    }
    for (int i = 0; i < N; ++i)
        walks[i]->Waveforms(out[i]);
    if (!blocked)
        return;
    if constexpr (N == 2)
        PhaseDistortionLine::DcBlockPair(walks[0]->state, out[0], walks[1]->state, out[1], frames);
    else
        PhaseDistortionLine::DcBlock(walks[0]->state, out[0], frames);
}

} // namespace

bool PhaseDistortionLine::UsesPerSamplePath(const LineOscillatorState& state) const
{
    // The oversampled pair, the custom curves and a stale second output (the dual flag cleared
    // while output 2 plays, until the next wrap) keep the per-sample path.
    const bool oversample = dual && (waveformNumber1 == kDoubleSine || waveformNumber2 == kDoubleSine);
    return oversample || !waveformBlock1 || (dual && !waveformBlock2) || (!dual && state.current != 0);
}

void PhaseDistortionLine::Render(LineOscillatorState& state, const float* k, const float* x, float b, float* out,
                                 int frames)
{
    RenderLine(state, k, x, b, out, frames, true);
}

void PhaseDistortionLine::RenderRaw(LineOscillatorState& state, const float* k, const float* x, float b, float* out,
                                    int frames)
{
    RenderLine(state, k, x, b, out, frames, false);
}

void PhaseDistortionLine::RenderLine(LineOscillatorState& state, const float* k, const float* x, float b, float* out,
                                     int frames, bool blocked)
{
    if (UsesPerSamplePath(state)) {
        for (int j = 0; j < frames; ++j)
            out[j] = StepRaw(state, k[j], x[j], b);
        if (blocked)
            DcBlock(state, out, frames);
        return;
    }
    for (int done = 0; done < frames; done += kRun) {
        const int n = std::min(kRun, frames - done);
        PhaseWalk walk(*this, state, k + done, x + done, b);
        PhaseWalk* const walks[1] = {&walk};
        WalkInStep(walks, n);
        float* const outs[1] = {out + done};
        FinishWalks(walks, outs, n, blocked);
    }
}

void PhaseDistortionLine::RenderPair(PhaseDistortionLine& line1, LineOscillatorState& state1, const float* k1,
                                     const float* x1, float b1, float* out1, PhaseDistortionLine& line2,
                                     LineOscillatorState& state2, const float* k2, const float* x2, float b2,
                                     float* out2, int frames)
{
    RenderLinePair(line1, state1, k1, x1, b1, out1, line2, state2, k2, x2, b2, out2, frames, true);
}

void PhaseDistortionLine::RenderRawPair(PhaseDistortionLine& line1, LineOscillatorState& state1, const float* k1,
                                        const float* x1, float b1, float* out1, PhaseDistortionLine& line2,
                                        LineOscillatorState& state2, const float* k2, const float* x2, float b2,
                                        float* out2, int frames)
{
    RenderLinePair(line1, state1, k1, x1, b1, out1, line2, state2, k2, x2, b2, out2, frames, false);
}

void PhaseDistortionLine::RenderLinePair(PhaseDistortionLine& line1, LineOscillatorState& state1, const float* k1,
                                         const float* x1, float b1, float* out1, PhaseDistortionLine& line2,
                                         LineOscillatorState& state2, const float* k2, const float* x2, float b2,
                                         float* out2, int frames, bool blocked)
{
    if (line1.UsesPerSamplePath(state1) || line2.UsesPerSamplePath(state2)) {
        line1.RenderRaw(state1, k1, x1, b1, out1, frames);
        line2.RenderRaw(state2, k2, x2, b2, out2, frames);
        if (blocked)
            DcBlockPair(state1, out1, state2, out2, frames);
        return;
    }
    // The two walks share nothing: in one loop the processor overlaps their serial additions.
    for (int done = 0; done < frames; done += kRun) {
        const int n = std::min(kRun, frames - done);
        PhaseWalk walk1(line1, state1, k1 + done, x1 + done, b1);
        PhaseWalk walk2(line2, state2, k2 + done, x2 + done, b2);
        PhaseWalk* const walks[2] = {&walk1, &walk2};
        WalkInStep(walks, n);
        float* const outs[2] = {out1 + done, out2 + done};
        FinishWalks(walks, outs, n, blocked);
    }
}

float PhaseDistortionLine::Sample(LineOscillatorState& state, float k, float x, float b)
{
    state.output1 = waveform1(*this, state.phase, state.amount1);
    if (dual) {
        state.output2 = waveform2(*this, state.phase, state.amount2);
        state.pendingWave2 = nullptr;
    }
    state.phase += state.increment;
    if (state.phase > 1.0f) {
        // Shape and key reach the waveform once per cycle, at the wrap.
        const float kf = dcwKeyFollowCurve.Lookup(k);
        const float y = x - kf * b;
        if (dual) {
            state.current = state.current == 0 ? 1 : 0;
            state.amount1 = MapShapeAmount(int(waveformNumber1), y, k);
            state.amount2 = MapShapeAmount(int(waveformNumber2), y, k);
        } else {
            state.amount1 = MapShapeAmount(int(waveformNumber1), y, k);
            state.current = 0;
        }
        state.phase -= 1.0f;
    }
    if (state.current == 0)
        return state.output1;
    if (state.pendingWave2) {
        state.output2 = state.pendingWave2(*this, state.pendingPhase2, state.pendingShape2);
        state.pendingWave2 = nullptr;
    }
    return state.output2;
}

void PhaseDistortionLine::Decimate(LineOscillatorState& state, float v)
{
    const int slot = state.decimatorToggle;
    state.decimatorInput[slot] = v;
    state.decimatorToggle = 1 - slot;
    if (slot == 0)
        return;
    // The two paths are independent chains: stepping them together lets both run at once.
    float in0 = state.decimatorInput[1];
    float in1 = state.decimatorInput[0];
    for (int s = 0; s < 6; ++s) {
        const float out0 = state.coefficients[2 * s] * (in0 - state.sectionOutputs[s][0]) + state.sectionInputs[s][0];
        const float out1 = state.coefficients[2 * s + 1] * (in1 - state.sectionOutputs[s][1]) + state.sectionInputs[s][1];
        state.sectionInputs[s][0] = in0;
        state.sectionInputs[s][1] = in1;
        state.sectionOutputs[s][0] = out0;
        state.sectionOutputs[s][1] = out1;
        in0 = out0;
        in1 = out1;
    }
    const float path[2] = {in0, in1};
    state.decimatedOutput = 0.5f * (path[0] + path[1]);
}

} // namespace Corvane::Lumo
