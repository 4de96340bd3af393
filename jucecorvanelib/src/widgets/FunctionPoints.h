#pragma once
// FunctionPoints: the breakpoint function of the function editor on the unit square. Points are
// ordered by x (equal x makes a vertical jump); each joins the next through a segment whose
// curvature is its tension (0 straight, within the maximum tension). A cyclic function wraps from
// its last point to the first one a period later; a non-cyclic one keeps its first point at x = 0
// and its last at x = 1. The block form is the function data parameter's layout: a little-endian
// uint32 point count, then 72 entries of three float32 (x, y, bend), bend = (1000 + tension) / 2000
// (0.5 straight), 868 bytes in all, unused entries zero.
// Threads: message thread.

#include <array>
#include <cstdint>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct FunctionPoint
{
    float mX = 0.0f;
    float mY = 0.0f;
    float mTension = 0.0f;
};

// The pixel area of a function: the plot is the area minus the margin on every side.
struct ScreenProperty
{
    float mWidth = 0.0f;
    float mHeight = 0.0f;
    float mMargin = 0.0f;

    float ToPixelX(float inX) const { return mMargin + inX * (mWidth - 2.0f * mMargin); }
    float ToPixelY(float inY) const { return mMargin + (1.0f - inY) * (mHeight - 2.0f * mMargin); }
    // Clamped to 0..1.
    float FromPixelX(float inX) const;
    float FromPixelY(float inY) const;
};

class FunctionPoints
{
public:
    static constexpr size_t kBlockEntries = 72;
    static constexpr size_t kBlockSize = 4 + 12 * kBlockEntries;   // 868
    static constexpr float kTensionRange = 1000.0f;
    using Block = std::array<uint8_t, kBlockSize>;

    // The value at x of the segment from (x0, y0) to (x1, y1): exponential, or with inCosine the
    // raised-cosine family; works on pixels and on normalised values alike.
    static float ComputeCurveValue(float inX0, float inY0, float inX1, float inY1, float inX, float inTension,
                                   bool inCosine, float inMaxTension);
    static float BendOf(float inTension) { return (kTensionRange + inTension) / (2.0f * kTensionRange); }
    static float TensionOf(float inBend) { return (2.0f * inBend - 1.0f) * kTensionRange; }

    // The place of a new point: after the points at or left of x, or with inBefore before the
    // points of equal x; the index inserted at. x and y are clamped to 0..1.
    size_t Insert(bool inBefore, float inX, float inY, float inTension);
    // The point moved within its bounds: between its neighbours, the edge points of a non-cyclic
    // function pinned to their edge.
    void Move(size_t inIndex, float inX, float inY);
    // False for an edge point of a non-cyclic function; the only point of a cyclic function gives
    // the default shape back.
    bool Delete(size_t inIndex);
    // One point in the middle at the level (cyclic), or the level from edge to edge (a rising
    // diagonal with inMidiCurve).
    void SetDefault(float inLevel, bool inMidiCurve);
    // The value of the function at x (0..1), following the segments' tensions.
    float ValueAt(float inX) const;

    // The function twice over the width (each point's x halved, a copy half a period later);
    // refused (false) when the points would exceed inLimit.
    bool Double(uint32_t inLimit);
    // Left and right exchanged: x becomes 1 - x, the order reversed, each segment's bend turned.
    void MirrorHorizontal();
    // Up and down exchanged: y becomes 1 - y; the tensions stay.
    void MirrorVertical();
    // Every point moved by inDelta (a fraction of the period) and wrapped into 0..1, the points
    // kept in order (those wrapped to the start before the others at equal x); the number of
    // points that wrapped past the end less those that wrapped past the start.
    int Shift(float inDelta);

    // The pencil's shapes over one grid column: a step at the level, a ramp up to it, a ramp
    // down from it.
    enum DrawShape
    {
        kStep = 1,
        kRampUp = 2,
        kRampDown = 3
    };
    // Column inColumn of inColumns drawn with the shape at inLevel: the old levels kept at the
    // column's edges, the points inside it replaced. The indices inserted (each counted in the
    // list as it then was) and the indices deleted afterwards, in order.
    struct Drawn
    {
        std::vector<size_t> mInserted;
        std::vector<size_t> mDeleted;
    };
    Drawn DrawColumn(int inColumn, int inColumns, float inLevel, int inShape);
    // The level at x by straight lines between the points (bends ignored), the last and first
    // points a period away beyond the ends.
    float LinearAt(float inX) const;

    // The first min(size, 868) bytes of the block form.
    std::vector<uint8_t> ToBlock(size_t inSize) const;
    // The points of a block as stored (at most 72 of them, no more than the bytes hold); the
    // count read.
    uint32_t FromBlock(const uint8_t* inData, size_t inSize);

    std::vector<FunctionPoint> mPoints;
    bool mCyclic = true;
    bool mCosine = false;
    float mMaxTension = 1000.0f;
};

} // namespace Corvane::JuceCorvaneLib
