#pragma once
// The chorus's tap positions over a stretch of samples, computed ahead of its lines' recursions:
// per sample the position p = offset + delay + depth x sweep, its floor, the floor as an integer
// and the all-pass coefficient (DelayLineBase::AllpassCoefficient), or, for a complete line,
// straight away the cells its all-pass reads use. Eight samples at a time where the processor
// has AVX2, with the same values. Audio thread; nothing allocates.

#include "engine/effects/DelayLineBase.h"

#include <cstdint>

namespace Corvane::dsp {

// The settings and the sweep of one tap over a stretch.
struct TapSweep
{
    float offset;
    const float* delay;
    const float* depth;
    const float* sweep;
};

// whole[j] = floor(p), cell[j] = int32_t(whole[j]), coefficient[j] for the n samples.
void TapPositions(const TapSweep& taps, float* whole, int32_t* cell, float* coefficient, uint32_t n);

// The coefficients and, through cursor's TapCells, the near and far cells of the reads at floor(p)
// over the next n samples. False, with the cells and coefficients unspecified, where TapCells
// refuses them (a tap outside 1 .. length - 2, or n beyond the length); TapPositions then gives
// what the reads need one at a time. whole and cell are work space of n values. The cursor comes
// as a copy, so the caller's own stays in registers through its recursion.
bool TapReads(const TapSweep& taps, DelayLineBase<float>::Cursor cursor, int32_t* nearCells, int32_t* farCells,
              float* coefficient, float* whole, int32_t* cell, uint32_t n);

} // namespace Corvane::dsp
