#pragma once
// A synthesis line: what every voice shares for one of the synth's two lines (cosine table, the
// two waveform slots, the two custom-curve generators, sample period, call counter). Each voice
// keeps one LineOscillatorState per line and calls Step once per output sample.
// Audio thread only; voices render one after another through the same line.

#include <cstdint>
#include <string>
#include <vector>

#include "processorsdk/tools/ProcessArgs.h"
#include "engine/framework/SimdClones.h"
#include "engine/voices/PhaseDistortionGenerator.h"

namespace Corvane::Lumo {

class PhaseDistortionLine;

// A waveform: one sample from the line, the phase and the shape parameter.
using WaveformFunction = float (*)(PhaseDistortionLine& line, float phase, float shape);
// The same waveform over a run at one shape: out[i] from phase[i].
using WaveformBlockFunction = void (*)(const PhaseDistortionLine& line, const float* phase, float shape, float* out,
                                       int n);

// The table positions of a table waveform's distorted phases over a run at one shape: the
// distorted phase of phase[i] times scale is index[i] + weight[i] (the samples are the negated
// table values interpolated there, as TableValueAt does).
using WaveformBendFunction = void (*)(const float* phase, float shape, float scale, int32_t* index, float* weight,
                                      int n);

struct LineOscillatorState
{
    LineOscillatorState();
    // Note start: phase set, DC blocker, outputs and decimator cleared, output 1 selected.
    void Restart(float startPhase);

    float phase = 0.0f;
    float increment = 0.0f;
    float frequencyRatio = 1.0f;
    // What the last increment was computed from: the same key, ratio, period and rate give it
    // again (a held pitch recomputes nothing).
    struct IncrementInputs
    {
        float key = 0.0f;
        float ratio = 0.0f;
        float period = 0.0f;
        bool oversample = false;
        float increment = -1.0f; // no increment computed yet
    } incrementInputs;
    float amount1 = 0.0f;
    float amount2 = 0.0f;
    float dcInput = 0.0f;
    float dcOutput = 0.0f;
    float output1 = 0.0f;
    float output2 = 0.0f;
    // A run leaves output 2 to be computed when read (by the per-sample path, after the dual flag
    // cleared): the waveform then in slot 2, with the phase and shape it would have read.
    WaveformFunction pendingWave2 = nullptr;
    float pendingPhase2 = 0.0f;
    float pendingShape2 = 0.0f;
    int current = 0; // 0: output 1, 1: output 2
    // The lanes' transfer parameters (BendParameters) of each slot at the shape it last had in a
    // lane block (LineLanes): the same waveform kind and shape bits give them again.
    struct LaneBend
    {
        int32_t kind = -1;
        uint32_t shapeBits = 0;
        float p[3] = {};
    } laneBends[2];
    // The shapes the lanes' last wrap mapped (MapShapeAmount), with what they came from: the same
    // key, DCW amount, key-follow depth and waveform numbers give them again (a held note's wraps).
    struct LaneShapes
    {
        uint32_t keyBits = 0;
        uint32_t dcwBits = 0;
        uint32_t followBits = 0;
        uint32_t number1 = ~0u; // none mapped yet
        uint32_t number2 = ~0u;
        bool dual = false;
        float amount1 = 0.0f;
        float amount2 = 0.0f;
    } laneShapes;
    int32_t decimatorToggle = 0;
    float decimatedOutput = 0.0f;
    float decimatorInput[2] = {};
    float coefficients[12];
    float sectionInputs[6][2] = {};
    float sectionOutputs[6][2] = {};
};

class PhaseDistortionLine
{
    friend class LineLanes;

public:
    static constexpr int kProcessingBufferLength = 44;

    PhaseDistortionLine(const std::string& name, const float* table, uint32_t size);

    PhaseDistortionLine(const PhaseDistortionLine&) = delete;
    PhaseDistortionLine& operator=(const PhaseDistortionLine&) = delete;

    // k: pitch in semitones as a note number; x: DCW amount; b: DCW key-follow depth.
    float Step(LineOscillatorState& state, float k, float x, float b);
    // Step without the DC blocker: the waveform's value (decimated when oversampled).
    float StepRaw(LineOscillatorState& state, float k, float x, float b);
    // frames calls of Step with k[j] and x[j], written to out[j], the waveforms computed a run
    // of samples at a time and the DC blocker running beside the waveforms of later samples.
    void Render(LineOscillatorState& state, const float* k, const float* x, float b, float* out, int frames);
    // The same without the DC blocker, which DcBlock or DcBlockPair applies afterwards.
    void RenderRaw(LineOscillatorState& state, const float* k, const float* x, float b, float* out, int frames);
    // RenderRaw of two lines over the same frames, their phase walks in step.
    static void RenderRawPair(PhaseDistortionLine& line1, LineOscillatorState& state1, const float* k1,
                              const float* x1, float b1, float* out1, PhaseDistortionLine& line2,
                              LineOscillatorState& state2, const float* k2, const float* x2, float b2, float* out2,
                              int frames);
    // Render of two lines over the same frames: RenderRawPair and then DcBlockPair.
    static void RenderPair(PhaseDistortionLine& line1, LineOscillatorState& state1, const float* k1, const float* x1,
                           float b1, float* out1, PhaseDistortionLine& line2, LineOscillatorState& state2,
                           const float* k2, const float* x2, float b2, float* out2, int frames);
    // The DC blocker of a line's output in place; the pair form runs two lines' blockers at once.
    static void DcBlock(LineOscillatorState& state, float* io, int frames);
    static void DcBlockPair(LineOscillatorState& a, float* ioA, LineOscillatorState& b, float* ioB, int frames);
    // The DC blockers of any number of lines (of any voices) over the same frames, at most
    // kLaneFrames: io[c] in place with states[c], four lines a vector and up to sixteen in step.
    static constexpr int kLaneFrames = 64;
    static void DcBlockLanes(LineOscillatorState* const* states, float* const* io, int lines, int frames);
    float Sample(LineOscillatorState& state, float k, float x, float b);
    void Decimate(LineOscillatorState& state, float subSample);

    // Selects waveform number (clamped to 0..10) for slot 0 or 1 and updates the dual flag.
    void SetWaveform(int slot, int number);
    void SetSamplePeriod(float period) { samplePeriod = period; }

    // Runs one custom-curve generator for one sample: phi' of phase and morph.
    float RunGenerator(int which, float phase, float morph);

    Processor::PhaseDistortionGenerator& Generator(int which) { return which == 0 ? generatorA : generatorB; }

    uint32_t callCounter = 0;
    WaveformFunction waveform1;
    WaveformFunction waveform2;
    // nullptr for the waveforms computed only per sample (the custom ones).
    WaveformBlockFunction waveformBlock1;
    WaveformBlockFunction waveformBlock2;
    // nullptr for the waveforms that are not a table read at a distorted phase.
    WaveformBendFunction waveformBend1;
    WaveformBendFunction waveformBend2;
    bool dual = false;
    uint32_t waveformNumber1 = 0;
    uint32_t waveformNumber2 = 0;
    const float* table;
    uint32_t tableSize;
    uint32_t tableMask;
    float tableScale;
    // The table with its first entry again after the last: entry i and the one after it
    // (i + 1 masked) are neighbours for every i up to the mask, read as one pair.
    std::vector<float> pairTable;
    float samplePeriod = 1.0f / 44100.0f;

    // Recomputes the phase increment from key k (every 16th call); the check whether it changed
    // inline, the computation (ComputeIncrement) out of line.
    void UpdateIncrement(LineOscillatorState& state, float k, bool oversample) const;
    // The increment holds for key k: it was computed from k and the state's ratio, this period
    // and rate, so UpdateIncrement would leave it.
    bool IncrementHolds(const LineOscillatorState& state, float k, bool oversample) const;

private:
    static constexpr int kRun = 64;

    void ComputeIncrement(LineOscillatorState& state, float k, bool oversample) const;
public:
    struct PhaseWalk; // defined and used in the implementation only

private:
    // Render (blocked) or RenderRaw, and the same of a pair; built for SSE2 and AVX2 (the same
    // operations).
    LUMO_SIMD_CLONES void RenderLine(LineOscillatorState& state, const float* k, const float* x, float b, float* out,
                                     int frames, bool blocked);
    LUMO_SIMD_CLONES static void RenderLinePair(PhaseDistortionLine& line1, LineOscillatorState& state1, const float* k1,
                               const float* x1, float b1, float* out1, PhaseDistortionLine& line2,
                               LineOscillatorState& state2, const float* k2, const float* x2, float b2, float* out2,
                               int frames, bool blocked);
    // The oversampled pair, the custom curves or a stale second output: computed per sample.
    bool UsesPerSamplePath(const LineOscillatorState& state) const;

    alignas(16) float mProcessingBuffers[3 * kProcessingBufferLength] = {};
    float* mInputList[2];
    float* mOutputList[1];
    dsp::ProcessArgs mRecord;

public:
    Processor::PhaseDistortionGenerator generatorA;
    Processor::PhaseDistortionGenerator generatorB;
};

// Equal-tempered frequencies of notes 0..11 (A = 440 Hz).
extern const double kNoteFrequencies[12];

inline bool PhaseDistortionLine::IncrementHolds(const LineOscillatorState& state, float k, bool oversample) const
{
    const LineOscillatorState::IncrementInputs& last = state.incrementInputs;
    return k == last.key && state.frequencyRatio == last.ratio && samplePeriod == last.period &&
           oversample == last.oversample && state.increment == last.increment;
}

inline void PhaseDistortionLine::UpdateIncrement(LineOscillatorState& state, float k, bool oversample) const
{
    if (!IncrementHolds(state, k, oversample))
        ComputeIncrement(state, k, oversample);
}

} // namespace Corvane::Lumo
