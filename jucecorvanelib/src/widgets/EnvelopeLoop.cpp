/*
 * Index arithmetic for a loop whose two ends sit on envelope points. Operations adjust mStart and
 * mEnd, which persist between calls, and report in an Effects record what must be written or
 * placed. The largest valid end is the active count minus 2, plus OnLast(); the smallest gap
 * between the ends is 1 minus Empty().
 */
#include "jucecorvanelib/src/widgets/EnvelopeLoop.h"

#include <algorithm>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

int32_t EnvelopeLoop::NearestPoint(int32_t inX, const std::vector<int32_t>& inCentres)
{
    if (inCentres.size() < 2)
        return 0;
    int32_t best = 0;
    int64_t bestDistance = std::llabs(int64_t(inX) - inCentres[0]);
    for (size_t i = 1; i < inCentres.size(); ++i)
        if (const int64_t distance = std::llabs(int64_t(inX) - inCentres[i]); distance < bestDistance)
        {
            best = int32_t(i);
            bestDistance = distance;
        }
    return best;
}

// The dragged pin is clamped against the other one, which stays put. The flags are set even when
// the clamp leaves the index unchanged, so that the caller can put back a pin dragged too far.
EnvelopeLoop::Effects EnvelopeLoop::DragPin(int32_t inKind, int32_t inNearest, int32_t inActiveCount)
{
    Effects effects;
    if (inNearest == (inKind == 0 ? mStart : mEnd))
        return effects;
    if (inKind == 1)
    {
        mEnd = std::min(std::max(inNearest, mStart + 1 - Empty()), inActiveCount - 2 + OnLast());
        effects.mWriteSustain = true;
        effects.mSustainValue = mEnd;
        effects.mPlaceEnd = true;
    }
    else
    {
        mStart = std::min(inNearest, mEnd - 1 + Empty());
        effects.mWriteStart = true;
        effects.mPlaceStart = true;
    }
    return effects;
}

// The start gives way to the new end: in a loop 3..4, an inIndex of 2 moves the start to 1.
// ioEffects is added to, not reset, and gets no place flag.
bool EnvelopeLoop::SetLoopEnd(int32_t inIndex, int32_t inActiveCount, Effects& ioEffects, bool inWrite)
{
    const int32_t last = inActiveCount - 2 + OnLast();
    if (inIndex < 1 || inIndex > last)
        return false;
    if (mStart >= inIndex)
    {
        mStart = inIndex - 1;
        ioEffects.mWriteStart = true;
    }
    mEnd = inIndex;
    if (inWrite)
    {
        ioEffects.mWriteSustain = true;
        ioEffects.mSustainValue = mEnd;
    }
    return true;
}

EnvelopeLoop::Effects EnvelopeLoop::SustainChanged(int32_t inSustain, int32_t inLoopStart, int32_t inActiveCount)
{
    Effects effects;
    mStart = inLoopStart;
    const int32_t s = inSustain;
    if (!mShown)
    {
        // Without mLoopOnLastPoint a hidden loop may not end on the last point: with 5 points, a
        // sustain of 4 becomes 3 and is written back.
        const bool pullBack = s == inActiveCount - 1 && !mLoopOnLastPoint;
        SetLoopEnd(s - (pullBack ? 1 : 0), inActiveCount, effects, pullBack);
        return effects;
    }
    if (s == mEnd)
        return effects;
    if (s > mStart)
    {
        if (s < inActiveCount - 1 + OnLast())
            mEnd = s;
        else
        {
            mEnd = inActiveCount - 2 + OnLast();
            effects.mWriteSustain = true;
            effects.mSustainValue = mEnd;
            effects.mClamped = true;
        }
    }
    else if (mStart > 0 || mSupportEmptyLoop)
    {
        // The end has reached or passed the start, which follows it: sustain 2 against start 3
        // gives 1..2, or 2..2 with empty loops.
        mEnd = s;
        mStart = s - 1 + Empty();
        effects.mWriteStart = true;
        effects.mPlaceStart = true;
    }
    else
    {
        mEnd = 1;
        effects.mWriteSustain = true;
        effects.mSustainValue = 1;
    }
    effects.mPlaceEnd = true;
    return effects;
}

EnvelopeLoop::Effects EnvelopeLoop::LoopStartChanged(int32_t inLoopStart, int32_t inSustain, int32_t inActiveCount)
{
    Effects effects;
    const int32_t t = inLoopStart;
    const int32_t e = inSustain;
    mEnd = e;
    if (t == mStart)
        return effects;
    const int32_t limit = inActiveCount - 1 + OnLast();
    const bool before = t < e || (t == e && mSupportEmptyLoop);
    if (e < limit)
    {
        mStart = t;
        if (!before)
        {
            // The start has caught up with the end and pushes it on: start 2 with sustain 1 gives
            // end 3, or 2 with empty loops.
            mEnd = t + 1 - Empty();
            effects.mWriteSustain = true;
            effects.mSustainValue = mEnd;
            effects.mPlaceEnd = true;
        }
    }
    else
    {
        mStart = e - 1 + Empty();
        effects.mWriteStart = true;
    }
    effects.mPlaceStart = true;
    return effects;
}

EnvelopeLoop::Effects EnvelopeLoop::PointAdded(int32_t inIndex)
{
    Effects effects;
    if (inIndex < 0)
        return effects;
    if (inIndex <= mEnd)
    {
        ++mEnd;
        effects.mWriteSustain = true;
        effects.mSustainValue = mEnd;
        effects.mPlaceEnd = true;
    }
    if (inIndex <= mStart)
    {
        ++mStart;
        effects.mWriteStart = true;
        effects.mPlaceStart = true;
    }
    return effects;
}

EnvelopeLoop::Effects EnvelopeLoop::PointRemoved(int32_t inIndex, int32_t inNewActiveCount)
{
    Effects effects;
    if (inIndex <= 0)
        return effects;
    if (mStart >= inIndex)
    {
        --mStart;
        effects.mWriteStart = true;
        effects.mPlaceStart = true;
    }
    if (mEnd < inIndex)
        return effects;
    // Tested after the start has moved. Removing point 1 from a loop 1..3 gives 0..2, while
    // removing 3 from 2..3 keeps the end at 3, now the following point.
    if (mEnd - 1 != mStart)
    {
        --mEnd;
        effects.mWriteSustain = true;
        effects.mSustainValue = mEnd;
        effects.mPlaceEnd = true;
    }
    else if (mEnd == inNewActiveCount - 1)
    {
        if (mShown)
        {
            // That following point is the last one, so the whole loop steps back: with 4 points
            // left, 2..3 becomes 1..2.
            mStart = mEnd - 2;
            mEnd = mEnd - 1;
            effects.mPlaceStart = effects.mPlaceEnd = true;
            effects.mWriteSustain = true;
            effects.mSustainValue = mEnd;
        }
        effects.mWriteStart = true;
    }
    return effects;
}

} // namespace Corvane::JuceCorvaneLib
