#include "engine/voices/PhaseDistortionLine.h"

#include <algorithm>
#include <cmath>

#include "engine/voices/CurveTable.h"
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
      waveformBlock2(WaveformBlockFor(kSawtooth)), table(table_), tableSize(size), tableMask(size - 1),
      tableScale(float(size)), generatorA(name + "_WaveA"), generatorB(name + "_WaveB")
{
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
    } else {
        waveformNumber2 = uint32_t(n);
        waveform2 = WaveformFor(n);
        waveformBlock2 = WaveformBlockFor(n);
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

void PhaseDistortionLine::UpdateIncrement(LineOscillatorState& state, float k, bool oversample) const
{
    const float kc = (std::abs(k) + 127.0f - std::abs(k - 127.0f)) / 2.0f;
    const double e = kc;
    const double i = std::floor(e);
    const double f = e - i;
    // Quadratic fit of 2^(f/12).
    const double p = 1.0 + f * 0.059463 * (0.0288755 * f + 0.9711245);
    const int ii = int(i);
    const int octave = ii / 12;
    const int note = ii % 12;
    const double frequency = std::ldexp(1.0, octave) * p * (oversample ? 0.5 : 1.0) * kNoteFrequencies[note];
    state.increment = float(double(state.frequencyRatio) * double(samplePeriod) * frequency);
}

float PhaseDistortionLine::Step(LineOscillatorState& state, float k, float x, float b)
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
    const float out = 0.997f * state.dcOutput + y - state.dcInput;
    state.dcOutput = out;
    state.dcInput = y;
    return out;
}

void PhaseDistortionLine::Render(LineOscillatorState& state, const float* k, const float* x, float b, float* out,
                                 int frames)
{
    const bool oversample = dual && (waveformNumber1 == kDoubleSine || waveformNumber2 == kDoubleSine);
    // The oversampled pair, the custom curves and a stale second output (the dual flag cleared
    // while output 2 plays, until the next wrap) keep the per-sample path.
    const bool perSample = oversample || !waveformBlock1 || (dual && !waveformBlock2) || (!dual && state.current != 0);
    if (perSample) {
        for (int j = 0; j < frames; ++j)
            out[j] = Step(state, k[j], x[j], b);
        return;
    }
    for (int done = 0; done < frames; done += kRun) {
        const int n = std::min(kRun, frames - done);
        RenderRun(state, k + done, x + done, b, out + done, n);
    }
}

void PhaseDistortionLine::RenderRun(LineOscillatorState& state, const float* k, const float* x, float b, float* out,
                                    int frames)
{
    alignas(16) float phases[kRun];
    alignas(16) float shapes[kRun];
    alignas(16) float values[kRun];
    // Runs of samples playing the same slot: a new one starts at each switch.
    int runStart[kRun + 2];
    int runSlot[kRun + 1];
    int runs;

    // The phase walk is serial; it records what each sample's waveform reads, as Sample does:
    // the phase before the step and the shape before a wrap, from the slot chosen after it. The
    // increment is recomputed on every 16th call, so the walk goes in stretches up to the next
    // recomputation, with the wraps (once per cycle) handled inside.
    uint32_t counter = callCounter;
    float phase = state.phase;
    float amount1 = state.amount1;
    float amount2 = state.amount2;
    int current = state.current;
    int lastWrap = -1;
    float lastWrapShape2 = 0.0f;
    runStart[0] = 0;
    runSlot[0] = current;
    runs = 1;
    for (int j = 0; j < frames;) {
        if (counter == 0)
            UpdateIncrement(state, k[j], false);
        const float increment = state.increment;
        const int end = std::min(frames, j + int(16 - counter));
        counter = (counter + uint32_t(end - j)) & 15;
        float shape = current == 0 ? amount1 : amount2;
        for (; j < end; ++j) {
            phases[j] = phase;
            shapes[j] = shape;
            phase += increment;
            if (phase > 1.0f) {
                // Shape and key reach the waveform once per cycle, at the wrap.
                const float shape1 = amount1;
                const float shape2 = amount2;
                const float y = x[j] - dcwKeyFollowCurve.Lookup(k[j]) * b;
                amount1 = MapShapeAmount(int(waveformNumber1), y, k[j]);
                if (dual) {
                    current = current == 0 ? 1 : 0;
                    amount2 = MapShapeAmount(int(waveformNumber2), y, k[j]);
                } else {
                    current = 0;
                }
                phase -= 1.0f;
                shapes[j] = current == 0 ? shape1 : shape2;
                lastWrap = j;
                lastWrapShape2 = shape2;
                if (current != runSlot[runs - 1]) {
                    runStart[runs] = j;
                    runSlot[runs] = current;
                    ++runs;
                }
                shape = current == 0 ? amount1 : amount2;
            }
        }
    }
    runStart[runs] = frames;
    if (dual && frames > 0) { // what the per-sample path would hold for a later stale read
        const float lastShape2 = lastWrap == frames - 1 ? lastWrapShape2 : amount2;
        state.output2 = waveform2(*this, phases[frames - 1], lastShape2);
    }
    state.phase = phase;
    state.amount1 = amount1;
    state.amount2 = amount2;
    state.current = current;
    callCounter = counter;

    for (int r = 0; r < runs; ++r) {
        const WaveformBlockFunction f = runSlot[r] == 0 ? waveformBlock1 : waveformBlock2;
        f(*this, phases + runStart[r], shapes + runStart[r], values + runStart[r], runStart[r + 1] - runStart[r]);
    }

    float dcInput = state.dcInput;
    float dcOutput = state.dcOutput;
    for (int j = 0; j < frames; ++j) {
        const float y = values[j];
        dcOutput = 0.997f * dcOutput + y - dcInput;
        dcInput = y;
        out[j] = dcOutput;
    }
    state.dcInput = dcInput;
    state.dcOutput = dcOutput;
}

float PhaseDistortionLine::Sample(LineOscillatorState& state, float k, float x, float b)
{
    state.output1 = waveform1(*this, state.phase, state.amount1);
    if (dual)
        state.output2 = waveform2(*this, state.phase, state.amount2);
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
    return state.current == 0 ? state.output1 : state.output2;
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
