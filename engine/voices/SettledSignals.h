#pragma once
// The synth's block signals once they settle: a one-pole smoothing run that stops when its value
// no longer moves, and remembers what it settled for so that a later block with the same value
// and inputs is not stepped at all; and a row that remembers being filled with one value, so that
// filling it with that value again is left out; and what the matrix rows a voice binds come from,
// so that a block with the same layout keeps them bound. Audio thread only.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace Corvane::Lumo {

// Bit patterns: equal patterns give equal steps (and tell signed zeros apart).
inline uint32_t ValueBits(float x)
{
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}
inline uint64_t InputBits(double x)
{
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

class SmoothingMemo
{
public:
    using Inputs = std::array<uint64_t, 3>;

    // Steps y = step(y) up to frames times, emit(i, y) after step i; stops after a step that left
    // y unchanged (each later one would too) and returns the samples emitted before it (frames
    // when y never settled). The settling step is not emitted: the caller fills from there.
    // inputs: everything step reads besides y. A step that gave back y's own bits is remembered:
    // the same y and inputs would give those bits again, so the next run with them returns 0
    // without stepping.
    template <class Step, class Emit>
    int Run(float& y, int frames, const Inputs& inputs, Step&& step, Emit&& emit)
    {
        if (frames <= 0)
            return 0;
        if (mSettled && ValueBits(y) == mValue && Same(inputs))
            return 0;
        return Walk(y, frames, inputs, step, emit);
    }

    // The last run settled with a step that gave back its value's bits: the same value and
    // inputs again return 0 without stepping.
    bool Settled() const { return mSettled; }
    // Forgets what the last run settled for (the next one steps).
    void Forget() { mSettled = false; }

private:
    // The steps themselves, out of line: a block whose signal settled earlier does not carry
    // their code.
    template <class Step, class Emit>
    [[gnu::noinline]] int Walk(float& y, int frames, const Inputs& inputs, Step& step, Emit& emit)
    {
        mSettled = false;
        for (int i = 0; i < frames; ++i) {
            const float next = step(y);
            const bool settled = next == y;
            const bool same = ValueBits(next) == ValueBits(y);
            y = next;
            if (settled) {
                mSettled = same;
                mValue = ValueBits(y);
                mInputs = inputs;
                return i;
            }
            emit(i, y);
        }
        return frames;
    }

    // Word by word: the array's own comparison calls memcmp.
    bool Same(const Inputs& inputs) const
    {
        return inputs[0] == mInputs[0] && inputs[1] == mInputs[1] && inputs[2] == mInputs[2];
    }

    bool mSettled = false;
    uint32_t mValue = 0;
    Inputs mInputs = {};
};

// A row of the block set-up and what it is known to hold: one value over its first samples.
class FilledRow
{
public:
    FilledRow() = default;
    explicit FilledRow(float* data) : mData(data) {}

    float* Data() const { return mData; }
    // Samples [from, to) take value, those before from having been written one by one (when
    // from is 0, left out if the row holds value there already).
    void Fill(float value, int from, int to)
    {
        if (from == 0 && to <= mFrames && ValueBits(value) == mBits)
            return;
        Write(value, from, to);
    }
    // The row holds one value over its first frames samples (from a fill from 0).
    bool Constant(int frames) const { return frames <= mFrames; }
    // The row holds value over its first frames samples (from a fill from 0).
    bool Holds(float value, int frames) const { return frames <= mFrames && ValueBits(value) == mBits; }
    // Samples written one by one: nothing is known of the row any more.
    void Forget() { mFrames = 0; }

private:
    [[gnu::noinline]] void Write(float value, int from, int to)
    {
        if (from < to)
            std::fill(mData + from, mData + to, value);
        if (from == 0) {
            mBits = ValueBits(value);
            mFrames = to;
        } else {
            mFrames = 0;
        }
    }

    float* mData = nullptr;
    uint32_t mBits = 0;
    int mFrames = 0;
};

// What the synth's row accessors give besides the voice and the row's number: the matrix, where
// its rows lie and how long they are, the fed and the shared destinations, the block's frames,
// the synth's own zero and scratch rows. Equal layouts give equal rows.
struct RowLayout
{
    const void* matrix = nullptr;
    const float* stores[4] = {};
    const float* own[2] = {};
    uint64_t fed = 0;
    uint64_t sharedDestinations = 0;
    uint32_t matrixLength = 0;
    int frames = -1;

    bool Same(const RowLayout& o) const
    {
        return matrix == o.matrix && stores[0] == o.stores[0] && stores[1] == o.stores[1] &&
               stores[2] == o.stores[2] && stores[3] == o.stores[3] && own[0] == o.own[0] && own[1] == o.own[1] &&
               fed == o.fed && sharedDestinations == o.sharedDestinations && matrixLength == o.matrixLength &&
               frames == o.frames;
    }
};

} // namespace Corvane::Lumo
