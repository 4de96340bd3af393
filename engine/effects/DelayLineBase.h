#pragma once
// Ring-buffer delay line shared by every effect unit.
//
// A reset does not clear memory: it marks the whole ring as unwritten, and unwritten cells
// read as the fill value (0, or the reset's). That keeps Reset constant-time however long the line is, which
// matters because owners reset their lines from Initialize on the audio thread.
// Resize allocates and is called only from an owner's Configure; every other operation is
// real-time safe. Audio thread only (or the set-up thread while processing is stopped).
//
// The ring comes from calloc, which hands a long ring over as fresh pages the system zeroed
// (where the allocator can) instead of writing it: setting up an engine, every effect type of
// every slot holding its lines, touches none of them, and the pages of a type that never plays
// stay untouched (a line's pages come in as it is first written).

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

namespace Corvane::dsp {

// A value type without virtual members (owners hold their lines by value): with a vtable the
// sanitizer build checked the line's dynamic type in each of its calls, a hash and a table look-up
// per sample read and written; the factory bank's sound tests took 465 CPU-s with it, 419 without.
template <typename T>
class DelayLineBase
{
    static_assert(std::is_trivially_copyable_v<T>, "cells are zeroed bytes");

public:
    DelayLineBase() = default;

    void Resize(uint32_t length)
    {
        mStorage.reset();
        if (length > 0)
        {
            mStorage.reset(static_cast<T*>(std::calloc(length, sizeof(T))));
            if (!mStorage)
                throw std::bad_alloc();
        }
        mData = mStorage.get();
        mLength = length;
        mWritePos = 0;
        mAllpassState = T(0);
        mUnwrittenBegin = 0;
        mUnwrittenEnd = int32_t(length);
    }

    void Reset() { Reset(T(0)); }
    // A reset after which every cell reads `fill` (a line of gains at rest holds unity, not 0).
    void Reset(T fill)
    {
        mWritePos = 0;
        mAllpassState = T(0);
        mUnwrittenBegin = 0;
        mUnwrittenEnd = int32_t(mLength);
        mFill = fill;
    }

    uint32_t GetLength() const { return mLength; }

    // The largest magnitude a read can return now, the all-pass state's included: what the line
    // still holds.
    T Peak() const
    {
        T peak = std::fabs(mAllpassState);
        const bool window = mUnwrittenBegin < mUnwrittenEnd;
        if (window && std::fabs(mFill) > peak)
            peak = std::fabs(mFill);
        const int32_t end = int32_t(mLength);
        const auto scan = [&](int32_t from, int32_t to) {
            for (int32_t i = from; i < to; ++i)
                peak = std::fabs(mData[i]) > peak ? std::fabs(mData[i]) : peak;
        };
        scan(0, window ? mUnwrittenBegin : end);
        if (window)
            scan(mUnwrittenEnd, end);
        return peak;
    }

    void Write(T x)
    {
        mData[mWritePos] = x;
        if (mWritePos == mUnwrittenBegin && mWritePos < mUnwrittenEnd)
            mUnwrittenBegin = mWritePos + 1;
        if (++mWritePos >= int32_t(mLength))
            mWritePos -= int32_t(mLength);
    }

    // The sample written d writes ago (d = 1: the most recent one).
    T Tap(int32_t d) const { return ReadCell(CellIndex(d)); }

    // Replaces the sample written d writes ago. A cell inside the unwritten window becomes
    // written; the window keeps its larger side and the smaller side gets the fill value, so
    // no other cell changes what it reads.
    void OverwriteTap(int32_t d, T v)
    {
        const int32_t i = CellIndex(d);
        if (i >= mUnwrittenBegin && i < mUnwrittenEnd)
        {
            const int32_t below = i - mUnwrittenBegin;
            const int32_t above = mUnwrittenEnd - i - 1;
            if (below < above)
            {
                for (int32_t k = mUnwrittenBegin; k < i; ++k)
                    mData[k] = mFill;
                mUnwrittenBegin = i + 1;
            }
            else
            {
                for (int32_t k = i + 1; k < mUnwrittenEnd; ++k)
                    mData[k] = mFill;
                mUnwrittenEnd = i;
            }
        }
        mData[i] = v;
    }

    // 4-point, fifth-order (2nd-order-osculating) interpolation at delay d + x, x in 0..1.
    // Needs d >= 1 and d + 2 < length.
    T ReadInterpolated(int32_t d, T x) const
    {
        const T s0 = Tap(d - 1), s1 = Tap(d), s2 = Tap(d + 1), s3 = Tap(d + 2);
        const T c0 = s1;
        const T c1 = T(0.5) * (s2 - s0);
        const T c2 = T(0.5) * (s0 + s2) - s1;
        const T c3 = T(4.5) * (s2 - s1) - T(1.5) * (s3 - s0);
        const T c4 = T(2.5) * (s3 - s0) - T(7.5) * (s2 - s1);
        const T c5 = T(3) * (s2 - s1) + s0 - s3;
        return ((((c5 * x + c4) * x + c3) * x + c2) * x + c1) * x + c0;
    }

    // First-order all-pass fractional read at delay p >= 0; the state lives in the line, so a
    // line serves one all-pass read position per sample. Needs floor(p) + 1 < length.
    T ReadAllpass(T p)
    {
        const int32_t m = int32_t(std::floor(p));
        return ReadAllpass(m, AllpassCoefficient(p, m));
    }

    // The same in two steps, for owners that compute the coefficients of a block ahead:
    // m = int32_t(std::floor(p)), a = AllpassCoefficient(p, m).
    static T AllpassCoefficient(T p, int32_t m)
    {
        const T f = p - T(m);
        return (T(1) - f) / (T(1) + f);
    }
    T ReadAllpass(int32_t m, T a)
    {
        const T y = (Tap(m) - mAllpassState) * a + Tap(m + 1);
        mAllpassState = y;
        return y;
    }

    // Every cell has been written since the last reset: no read falls in the unwritten window.
    bool Complete() const { return mUnwrittenBegin >= mUnwrittenEnd; }

    // The all-pass reads and writes of a complete line (Complete()) for a stretch of samples,
    // giving what ReadAllpass and Write give without the unwritten window's checks; the position
    // and the all-pass state live in the cursor until Store puts them back.
    class Cursor
    {
    public:
        explicit Cursor(DelayLineBase& line)
            : mLine(line), mData(line.mData), mLength(int32_t(line.mLength)), mWritePos(line.mWritePos),
              mAllpassState(line.mAllpassState)
        {
        }

        T ReadAllpass(int32_t m, T a)
        {
            const T y = (mData[Cell(m)] - mAllpassState) * a + mData[Cell(m + 1)];
            mAllpassState = y;
            return y;
        }

        // The cells of the reads at taps m[j] over the next n samples: the m[j]-th (near) and
        // the (m[j] + 1)-th (far) write behind the position of the j-th write from here, computed
        // ahead so that the reads inside a recursion do no index arithmetic. Returns false, with
        // the cells unspecified, when a tap lies outside 1 (the last write) .. length - 2 or n
        // exceeds the length; ReadAllpass then reads those samples one at a time. With first,
        // only the samples from first on (the earlier ones computed elsewhere).
        bool TapCells(const int32_t* m, int32_t* nearCells, int32_t* farCells, uint32_t n, uint32_t first = 0) const
        {
            const int32_t len = mLength;
            if (n > uint32_t(len) || len < 3)
                return false;
            const uint32_t span = uint32_t(len - 3);
            uint32_t outside = 0;
            for (uint32_t j = first; j < n; ++j)
            {
                const int32_t d = m[j];
                outside |= uint32_t(d) - 1u > span ? 1u : 0u;
                int32_t w = mWritePos + int32_t(j);
                w = w >= len ? w - len : w;
                // Unsigned, so a tap outside the range (refused above) cannot overflow.
                int32_t i = int32_t(uint32_t(w) - uint32_t(d));
                i = i < 0 ? i + len : i;
                int32_t k = i - 1;
                k = k < 0 ? k + len : k;
                nearCells[j] = i;
                farCells[j] = k;
            }
            return outside == 0;
        }

        // The cell the next write goes to, and the ring's length.
        int32_t Position() const { return mWritePos; }
        int32_t Length() const { return mLength; }

        // ReadAllpass at cells from TapCells.
        T ReadAllpassCells(int32_t nearCell, int32_t farCell, T a)
        {
            const T y = (mData[nearCell] - mAllpassState) * a + mData[farCell];
            mAllpassState = y;
            return y;
        }

        void Write(T x)
        {
            mData[mWritePos] = x;
            if (++mWritePos >= mLength)
                mWritePos -= mLength;
        }

        // The ring's cells and the all-pass state, for an owner that runs the reads of two
        // cursors side by side in vector lanes (with ReadAllpassCells' operations per lane).
        const T* Cells() const { return mData; }
        T AllpassState() const { return mAllpassState; }
        void SetAllpassState(T y) { mAllpassState = y; }
        // Writes for such an owner: Room() writes go to WriteCells()[0 ..] before the ring wraps;
        // Advance(k) moves past k of them (k <= Room()).
        int32_t Room() const { return mLength - mWritePos; }
        T* WriteCells() const { return mData + mWritePos; }
        void Advance(int32_t k)
        {
            mWritePos += k;
            if (mWritePos >= mLength)
                mWritePos -= mLength;
        }

        void Store()
        {
            mLine.mWritePos = mWritePos;
            mLine.mAllpassState = mAllpassState;
        }

    private:
        int32_t Cell(int32_t d) const
        {
            int64_t i = int64_t(mWritePos) - int64_t(d);
            if (i < 0)
                i += mLength;
            if (i < 0 || i >= mLength)
                return mLine.CellIndexAt(mWritePos, d);
            return int32_t(i);
        }

        DelayLineBase& mLine;
        T* mData;
        int32_t mLength;
        int32_t mWritePos;
        T mAllpassState;
    };

private:
    int32_t CellIndex(int32_t d) const { return CellIndexAt(mWritePos, d); }

    int32_t CellIndexAt(int32_t writePos, int32_t d) const
    {
        // Owners read within one ring length; the division is only for delays outside it.
        const int64_t len = int64_t(mLength);
        int64_t i = int64_t(writePos) - int64_t(d);
        if (i < 0)
            i += len;
        if (i < 0 || i >= len)
        {
            i %= len;
            if (i < 0)
                i += len;
        }
        return int32_t(i);
    }

    T ReadCell(int32_t i) const
    {
        if (i >= mUnwrittenBegin && i < mUnwrittenEnd)
            return mFill;
        return mData[i];
    }

    struct Free
    {
        void operator()(T* p) const { std::free(p); }
    };
    std::unique_ptr<T, Free> mStorage;
    T* mData = nullptr;
    uint32_t mLength = 0;
    int32_t mWritePos = 0;
    T mAllpassState = T(0);
    int32_t mUnwrittenBegin = 0;
    int32_t mUnwrittenEnd = 0;
    T mFill = T(0);
};

} // namespace Corvane::dsp
