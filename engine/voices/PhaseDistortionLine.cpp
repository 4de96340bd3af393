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
    : waveform1(WaveSawtooth), waveform2(WaveSawtooth), table(table_), tableSize(size), tableMask(size - 1),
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
    } else {
        waveformNumber2 = uint32_t(n);
        waveform2 = WaveformFor(n);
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

float PhaseDistortionLine::Step(LineOscillatorState& state, float k, float x, float b)
{
    const bool oversample = dual && (waveformNumber1 == kDoubleSine || waveformNumber2 == kDoubleSine);
    if (callCounter == 0) {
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
