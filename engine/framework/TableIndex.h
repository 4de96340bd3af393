#pragma once
// The index of a table entry (or a delay-line cell) at a computed position. Converting a NaN, an
// infinity or a value beyond the range of int to an integer is undefined, and a NaN passes
// std::clamp unchanged: every read of a table at a position computed from signals or settings
// forms its index here, so whatever the position holds the index lands inside the table.
// Header only; safe on the audio thread. The two comparisons vectorise (max and min of packed
// floats), so the loops that use it stay vectorised.

namespace Corvane::dsp {

// x truncated toward zero (as int(x) does) after it is held to [0, last]; NaN gives 0.
// last must be exact as a float (below 2^24).
inline int TableIndex(float x, int last)
{
    const float upper = float(last);
    const float low = x > 0.0f ? x : 0.0f; // a NaN fails the comparison
    return int(low < upper ? low : upper);
}

// The last for a ring that wraps its index itself (a masked table, a delay line): the index keeps
// its value wherever a valid position puts it, and the reader wraps it.
constexpr int kLargestTableIndex = (1 << 24) - 1;

} // namespace Corvane::dsp
