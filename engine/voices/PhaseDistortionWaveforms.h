#pragma once
// The ten phase-distortion waveforms: a phase in [0, 1) bent by a transfer into phi', the sample
// being -cos(2 pi phi') read from the line's cosine table. Branch-light: called once or twice per
// sample for every voice and line.

#include <cstdint>

#include "engine/framework/TableIndex.h"
#include "engine/voices/PhaseDistortionLine.h"

namespace Corvane::Lumo {

enum WaveformNumber : int
{
    kSawtooth = 0,
    kSquare = 1,
    kPulse = 2,
    kDoubleSine = 3,
    kSawPulse = 4,
    kResonance1 = 5,
    kResonance2 = 6,
    kResonance3 = 7,
    kCustomA = 8,
    kCustomB = 9,
    kUnmappedSawtooth = 10,
};

// Interpolated table value at phase u, not negated (wraps periodically by masking).
inline float TableValueAt(const float* table, float scale, uint32_t mask, float u)
{
    const float v = u * scale;
    const int i = dsp::TableIndex(v, dsp::kLargestTableIndex);
    const float a = table[uint32_t(i) & mask];
    const float b = table[uint32_t(i + 1) & mask];
    return a + (v - float(i)) * (b - a);
}

// Interpolated table read of a distorted phase, negated (wraps periodically by masking).
float TableRead(const PhaseDistortionLine& line, float distortedPhase);

// The transfer of the sawtooth with knee k (already clamped).
float SawTransfer(float phase, float knee);

float WaveSawtooth(PhaseDistortionLine& line, float phase, float s);
float WaveSquare(PhaseDistortionLine& line, float phase, float s);
float WavePulse(PhaseDistortionLine& line, float phase, float s);
float WaveDoubleSine(PhaseDistortionLine& line, float phase, float s);
float WaveSawPulse(PhaseDistortionLine& line, float phase, float s);
float WaveResonance1(PhaseDistortionLine& line, float phase, float s);
float WaveResonance2(PhaseDistortionLine& line, float phase, float s);
float WaveResonance3(PhaseDistortionLine& line, float phase, float s);
float WaveCustomA(PhaseDistortionLine& line, float phase, float s);
float WaveCustomB(PhaseDistortionLine& line, float phase, float s);

// Function of a waveform number; 10 and above give the sawtooth.
WaveformFunction WaveformFor(int number);
// Run form of the same waveform (same values); nullptr for the custom waveforms.
WaveformBlockFunction WaveformBlockFor(int number);
// Its table positions over a run at one shape for the table waveforms (the run form's samples
// are the negated table values interpolated there); nullptr for the others.
WaveformBendFunction WaveformBendFor(int number);

// What table waveform number's transfer computes from shape s alone (the run forms compute it
// once a run), for the lanes of LineLanes: sawtooth and double sine k, h, r; square d, top;
// pulse half, r; saw-pulse w. Numbers past 4 give the sawtooth's.
void BendParameters(int number, float s, float* p);

// Shape parameter of waveform number for DCW amount y (after key follow) at key k.
float MapShapeAmount(int number, float y, float k);

// 128-point display tables of the waveform in the slot, for DCW amount a; the phase table is
// written only for the custom waveforms, and numbers above 9 leave both untouched.
void RenderWaveformDisplay(PhaseDistortionLine& line, int slot, float* wave, float* phase, float a);

} // namespace Corvane::Lumo
