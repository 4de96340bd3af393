#pragma once
// The lines of several voices rendered side by side: each line a lane of a vector register (four
// with SSE2, eight with AVX2, chosen when the library loads), the phase walk, the transfer, the
// table read and the DC blocker of every lane in one pass over the samples. A lane gets the
// samples and state its line's own Render gives (PhaseDistortionLine::Render, called for the
// lanes in their order): the same operations per lane, the lines' shared call counter taken up
// in that order. Audio thread only; allocates nothing.

#include "engine/voices/PhaseDistortionLine.h"

namespace Corvane::Lumo {

// One line of one voice over a chunk: its key k[j], DCW amount x[j] and key-follow depth b in,
// DC-blocked samples out.
struct LineLane
{
    PhaseDistortionLine* line = nullptr;
    LineOscillatorState* state = nullptr;
    const float* k = nullptr;
    const float* x = nullptr;
    float b = 0.0f;
    float* out = nullptr;
    // Every k[j] of the chunk is the same value (a one-value chunk): one increment check does.
    bool oneKey = false;
};

class LineLanes
{
public:
    static constexpr int kMaxFrames = 64;

    // The line plays table waveforms at one rate from this state (no oversampled pair, no custom
    // curve or resonance, no stale second output): what the lanes compute.
    static bool Fits(const PhaseDistortionLine& line, const LineOscillatorState& state);
    // line.Render of every lane in order, over frames (at most kMaxFrames) samples; every lane Fits.
    static void Render(const LineLane* lanes, int n, int frames);
};

} // namespace Corvane::Lumo
