#pragma once
// The loop of a loopable multi-point envelope: a loop start point and a loop end point (the
// envelope's sustain point), kept valid while pins are dragged, points are added and removed and
// the two index parameters change from elsewhere. "support empty loop" lets the end sit on the
// start point; "loop on last point" lets the end sit on the last point.
//
// The model decides; its caller writes the parameters and places the pins it is told to (the
// Effects record of each operation).
// Threads: the editor's (message) thread.

#include <cstdint>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class EnvelopeLoop
{
public:
    // What an operation asks of the editor, in the order it lists them.
    struct Effects
    {
        bool mWriteStart = false;     // write the loop start parameter with the start index
        bool mWriteSustain = false;   // write the sustain parameter with mSustainValue
        int32_t mSustainValue = 0;
        bool mPlaceStart = false;
        bool mPlaceEnd = false;
        bool mClamped = false;        // a sustain value out of range was pulled back (logged)
    };

    EnvelopeLoop(bool inSupportEmptyLoop, bool inLoopOnLastPoint)
        : mSupportEmptyLoop(inSupportEmptyLoop), mLoopOnLastPoint(inLoopOnLastPoint)
    {
    }

    // The point nearest to x among the centres (the lower index on a tie; 0 for fewer than two).
    static int32_t NearestPoint(int32_t inX, const std::vector<int32_t>& inCentres);

    // A pin (0 start, 1 end) dragged over the point nearest to it.
    Effects DragPin(int32_t inKind, int32_t inNearest, int32_t inActiveCount);
    // Makes the point the sustain point (a double click while the loop is hidden, or the sustain
    // parameter); an index outside the valid range changes nothing and returns false.
    bool SetLoopEnd(int32_t inIndex, int32_t inActiveCount, Effects& ioEffects, bool inWrite);
    // The two index parameters as read now (their step indices).
    Effects SustainChanged(int32_t inSustain, int32_t inLoopStart, int32_t inActiveCount);
    Effects LoopStartChanged(int32_t inLoopStart, int32_t inSustain, int32_t inActiveCount);
    // A point was inserted at r, or the point at index removed (active count already changed).
    Effects PointAdded(int32_t inIndex);
    Effects PointRemoved(int32_t inIndex, int32_t inNewActiveCount);

    int32_t mStart = 0;
    int32_t mEnd = 1;
    bool mShown = false;
    const bool mSupportEmptyLoop;
    const bool mLoopOnLastPoint;

private:
    int32_t Empty() const { return mSupportEmptyLoop ? 1 : 0; }
    int32_t OnLast() const { return mLoopOnLastPoint ? 1 : 0; }
};

} // namespace Corvane::JuceCorvaneLib
