/*
 * Evaluates, edits and serialises a list of breakpoints, and maps screen pixels back to its unit
 * square. The work leans on mPoints being sorted by x: Insert, Move and Shift preserve that order,
 * and ValueAt uses it to pick the segment that ComputeCurveValue then shapes. Double and
 * DrawColumn place their new points through Insert. A segment's tension is stored in the point
 * where the segment starts, so code that reorders points must decide which tension goes where.
 */
#include "jucecorvanelib/src/widgets/FunctionPoints.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Shifting writes the lowest byte first whatever the host's byte order: 868 (0x364) becomes the
// hex bytes 64 03 00 00.
void PutUint32(uint8_t* outBytes, uint32_t inValue)
{
    for (int k = 0; k < 4; ++k)
        outBytes[k] = uint8_t(inValue >> (8 * k));
}

void PutFloat(uint8_t* outBytes, float inValue)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &inValue, sizeof(bits));
    PutUint32(outBytes, bits);
}

uint32_t GetUint32(const uint8_t* inBytes)
{
    // Each byte is widened before its shift: a plain uint8_t would be promoted to int, where a top
    // byte of 0x80 or more reaches the sign bit.
    return uint32_t(inBytes[0]) | uint32_t(inBytes[1]) << 8 | uint32_t(inBytes[2]) << 16 | uint32_t(inBytes[3]) << 24;
}

float GetFloat(const uint8_t* inBytes)
{
    const uint32_t bits = GetUint32(inBytes);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}
} // namespace

float ScreenProperty::FromPixelX(float inX) const
{
    const float area = mWidth - 2.0f * mMargin;
    // With width 220 and margin 10 the plot is 200 wide, so pixel 60 gives 50 / 200 = 0.25. A plot
    // without positive size yields 0 instead of a division by zero.
    return area > 0.0f ? std::clamp((inX - mMargin) / area, 0.0f, 1.0f) : 0.0f;
}

float ScreenProperty::FromPixelY(float inY) const
{
    const float area = mHeight - 2.0f * mMargin;
    return area > 0.0f ? std::clamp(1.0f - (inY - mMargin) / area, 0.0f, 1.0f) : 0.0f;
}

float FunctionPoints::ComputeCurveValue(float inX0, float inY0, float inX1, float inY1, float inX, float inTension,
                                        bool inCosine, float inMaxTension)
{
    if (inX0 == inX1)
        return inY0;
    const float t = (inX - inX0) / (inX1 - inX0);
    if (inCosine)
    {
        constexpr float kC = 0.28721693f;   // 1 / (e^1.5 - 1)
        const float k = inMaxTension;
        const float pi = 3.14159265f;
        if (inTension >= 0.0f)
        {
            // The exponent is 1 at zero tension, the plain raised cosine, and k + 1 at full
            // tension, because kC cancels e^1.5 - 1. A larger exponent holds the curve near inY0
            // for longer; the negative case below is its mirror and leaves inY0 early.
            const float p = k * kC * (std::exp(1.5f * inTension / k) - 1.0f) + 1.0f;
            return inY0 + (inY1 - inY0) * (0.5f - 0.5f * std::cos(pi * std::pow(t, p)));
        }
        const float p = k * kC * (std::exp(-1.5f * inTension / k) - 1.0f) + 1.0f;
        return inY0 + (inY1 - inY0) * (0.5f + 0.5f * std::cos(pi * std::pow(1.0f - t, p)));
    }
    if (inTension == 0.0f || std::isnan(inTension))
        return inY0 + (inX - inX0) * (inY1 - inY0) / (inX1 - inX0);
    // From 1000 on the segment is a step that holds inY0; from -1000 down it takes inY1 at once.
    // These bounds do not follow inMaxTension.
    if (inTension >= 1000.0f)
        return inY0;
    if (inTension <= -1000.0f)
        return inY1;
    const float a = std::abs(inTension);
    // expm1 keeps its precision at tiny tensions, where exp(-a) - 1 would lose digits. Going from
    // 0 to 1 at t = 0.5, tension 2 gives 1 - 0.632 / 0.865 = 0.27 and tension -2 gives 0.73.
    const float g = std::expm1(-a);
    const float value = inTension < 0.0f ? inY0 + (inY1 - inY0) * std::expm1(-a * t) / g
                                         : inY1 + (inY0 - inY1) * std::expm1(-a * (1.0f - t)) / g;
    return std::clamp(value, std::min(inY0, inY1), std::max(inY0, inY1));
}

size_t FunctionPoints::Insert(bool inBefore, float inX, float inY, float inTension)
{
    const FunctionPoint point{std::clamp(inX, 0.0f, 1.0f), std::clamp(inY, 0.0f, 1.0f),
                              std::clamp(inTension, -mMaxTension, mMaxTension)};
    // With points at 0, 0.5, 0.5 and 1, a new point at 0.5 gets index 1 with inBefore and index 3
    // without.
    const auto place = std::find_if(mPoints.begin(), mPoints.end(), [&](const FunctionPoint& inOther) {
        return inBefore ? inOther.mX >= point.mX : inOther.mX > point.mX;
    });
    const auto index = size_t(place - mPoints.begin());
    mPoints.insert(place, point);
    return index;
}

void FunctionPoints::Move(size_t inIndex, float inX, float inY)
{
    if (inIndex >= mPoints.size())
        return;
    const size_t count = mPoints.size();
    float low = 0.0f, high = 1.0f;
    if (inIndex > 0)
        low = mPoints[inIndex - 1].mX;
    if (inIndex + 1 < count)
        high = mPoints[inIndex + 1].mX;
    // Equal bounds pin x while y stays free. A lone point is not treated as an edge and may move
    // over the whole width.
    if (!mCyclic && count > 1)
    {
        if (inIndex == 0)
            low = high = 0.0f;
        else if (inIndex + 1 == count)
            low = high = 1.0f;
    }
    FunctionPoint& point = mPoints[inIndex];
    point.mX = std::clamp(inX, low, high);
    point.mY = std::clamp(inY, 0.0f, 1.0f);
}

bool FunctionPoints::Delete(size_t inIndex)
{
    if (inIndex >= mPoints.size() || (!mCyclic && (inIndex == 0 || inIndex + 1 == mPoints.size())))
        return false;
    mPoints.erase(mPoints.begin() + long(inIndex));
    return true;
}

void FunctionPoints::SetDefault(float inLevel, bool inMidiCurve)
{
    mPoints.clear();
    if (mCyclic)
    {
        mPoints.push_back({0.5f, inMidiCurve ? 0.0f : inLevel, 0.0f});
        return;
    }
    mPoints.push_back({0.0f, inMidiCurve ? 0.0f : inLevel, 0.0f});
    mPoints.push_back({1.0f, inMidiCurve ? 1.0f : inLevel, 0.0f});
}

float FunctionPoints::ValueAt(float inX) const
{
    if (mPoints.empty())
        return 0.0f;
    const size_t count = mPoints.size();
    // The segment holding x: from the last point at or left of it, the first point one period
    // later after the last point (cyclic), the edge levels outside (non-cyclic).
    size_t from = count;
    // The scan keeps the last match, so at a vertical jump the level after the jump counts.
    for (size_t i = 0; i < count; ++i)
        if (mPoints[i].mX <= inX)
            from = i;
    if (from == count)
    {
        if (!mCyclic)
            return mPoints.front().mY;
        // The last point is taken a period back and its tension shapes the wrap. With points at
        // 0.25 and 0.75, x = 0.1 lies on the segment from -0.25 to 0.25, at t = 0.7.
        const FunctionPoint& last = mPoints.back();
        return ComputeCurveValue(last.mX - 1.0f, last.mY, mPoints.front().mX, mPoints.front().mY, inX, last.mTension,
                                 mCosine, mMaxTension);
    }
    const FunctionPoint& a = mPoints[from];
    if (from + 1 == count)
    {
        if (!mCyclic)
            return a.mY;
        return ComputeCurveValue(a.mX, a.mY, mPoints.front().mX + 1.0f, mPoints.front().mY, inX, a.mTension, mCosine,
                                 mMaxTension);
    }
    const FunctionPoint& b = mPoints[from + 1];
    return ComputeCurveValue(a.mX, a.mY, b.mX, b.mY, inX, a.mTension, mCosine, mMaxTension);
}

bool FunctionPoints::Double(uint32_t inLimit)
{
    const size_t count = mPoints.size();
    // Halving the limit avoids doubling the count, which could overflow; a limit of 7 admits 3
    // points.
    if (count == 0 || count > inLimit / 2)
        return false;
    for (FunctionPoint& point : mPoints)
        point.mX /= 2.0f;
    const float end = mPoints.back().mX;
    // Insert changes mPoints, so the loop runs over a copy. Points at 0 and 1 end up at 0, 0.5,
    // 0.5 and 1, the second half behind the first at equal x.
    const std::vector<FunctionPoint> first = mPoints;
    for (const FunctionPoint& point : first)
        Insert(false, std::max(point.mX + 0.5f, end), point.mY, point.mTension);
    return true;
}

void FunctionPoints::MirrorHorizontal()
{
    const size_t count = mPoints.size();
    if (count == 0)
        return;
    // Segment k of the mirrored list runs backwards along segment count - 2 - k of the old one
    // (the last one along the old wrap-around segment).
    std::vector<FunctionPoint> mirrored(count);
    for (size_t k = 0; k < count; ++k)
    {
        const FunctionPoint& from = mPoints[count - 1 - k];
        // The mirrored point starts the segment that used to end in it, so it takes its old left
        // neighbour's tension: with 3 points, from indices 1, 0 and 2. The sign flips because a
        // curve that lingers near its start lingers near its end when read backwards.
        const float tension = mPoints[(2 * count - 2 - k) % count].mTension;
        mirrored[k] = {1.0f - from.mX, from.mY, std::clamp(-tension, -mMaxTension, mMaxTension)};
    }
    mPoints = std::move(mirrored);
}

void FunctionPoints::MirrorVertical()
{
    // Tension bends a segment relative to its own end levels, so it holds for the flipped levels
    // too.
    for (FunctionPoint& point : mPoints)
        point.mY = 1.0f - point.mY;
}

int FunctionPoints::Shift(float inDelta)
{
    int wrapped = 0;
    std::vector<std::pair<FunctionPoint, bool>> shifted;
    for (FunctionPoint point : mPoints)
    {
        // One period at most is added or taken off, so inDelta has to lie within -1..1. A point
        // landing exactly on 1 stays there.
        point.mX += inDelta;
        bool toStart = false;
        if (point.mX > 1.0f)
        {
            point.mX -= 1.0f;
            ++wrapped;
            toStart = true;
        }
        else if (point.mX < 0.0f)
        {
            point.mX += 1.0f;
            --wrapped;
        }
        shifted.emplace_back(point, toStart);
    }
    // Points at 0 and 1 moved by 0.25 both land on 0.25; the one that passed the end sorts first,
    // as it came first across the wrap.
    std::stable_sort(shifted.begin(), shifted.end(), [](const auto& inA, const auto& inB) {
        return inA.first.mX < inB.first.mX || (inA.first.mX == inB.first.mX && inA.second && !inB.second);
    });
    for (size_t i = 0; i < shifted.size(); ++i)
        mPoints[i] = shifted[i].first;
    return wrapped;
}

float FunctionPoints::LinearAt(float inX) const
{
    if (mPoints.empty())
        return 0.0f;
    const size_t count = mPoints.size();
    // The points around x, the neighbours beyond the ends a period away.
    size_t after = 0;
    // Stops at the first point at or right of x, so at a jump the level before it is read, unlike
    // in ValueAt.
    while (after < count && mPoints[after].mX < inX)
        ++after;
    const FunctionPoint before = after == 0 ? FunctionPoint{mPoints.back().mX - 1.0f, mPoints.back().mY}
                                            : mPoints[after - 1];
    const FunctionPoint next = after == count ? FunctionPoint{mPoints.front().mX + 1.0f, mPoints.front().mY}
                                              : mPoints[after];
    // With points at 0 and 1, x = 0 finds the last point a period back at 0 as well; the first
    // point's level is returned instead of dividing by zero.
    if (next.mX == before.mX)
        return next.mY;
    return before.mY + (inX - before.mX) * (next.mY - before.mY) / (next.mX - before.mX);
}

FunctionPoints::Drawn FunctionPoints::DrawColumn(int inColumn, int inColumns, float inLevel, int inShape)
{
    Drawn drawn;
    const float a = float(inColumn) / float(inColumns);
    const float b = float(inColumn + 1) / float(inColumns);
    const float level = std::clamp(inLevel, 0.0f, 1.0f);
    const float startLevel = inShape == kRampUp ? 0.0f : level;
    const float endLevel = inShape == kRampDown ? 0.0f : level;
    if (mPoints.size() < 2)
    {
        const float outside = mPoints.empty() ? 0.0f : mPoints.front().mY;
        mPoints = {{a, outside, 0.0f}, {a, startLevel, 0.0f}, {b, endLevel, 0.0f}, {b, outside, 0.0f}};
        drawn.mInserted = {0, 1, 2, 3};
        return drawn;
    }
    struct Wanted
    {
        float mX, mY;
        bool mEnd;
    };
    std::vector<Wanted> wanted;
    const auto want = [&](Wanted inPoint) {
        for (const Wanted& other : wanted)
            if (other.mX == inPoint.mX && other.mY == inPoint.mY)
                return;
        wanted.push_back(inPoint);
    };
    // The old levels at the edges stay, the shape stands between them.
    want({a, LinearAt(a), false});
    want({b, LinearAt(b), true});
    want({a, startLevel, false});
    want({b, endLevel, true});
    // Start points go behind those already at a, end points before those at b. The old levels were
    // wanted first, so they end up outside the shape's own points.
    for (const Wanted& point : wanted)
    {
        const bool there = std::any_of(mPoints.begin(), mPoints.end(), [&](const FunctionPoint& inOther) {
            return std::abs(inOther.mX - point.mX) < 1e-6f && std::abs(inOther.mY - point.mY) < 1e-6f;
        });
        if (!there)
            drawn.mInserted.push_back(Insert(point.mEnd, point.mX, point.mY, 0.0f));
    }
    // Going backwards keeps the lower indices valid after each erase, so mDeleted is in descending
    // order. Points on the column's edges are spared.
    for (size_t i = mPoints.size(); i-- > 0;)
        if (mPoints[i].mX > a && mPoints[i].mX < b)
        {
            mPoints.erase(mPoints.begin() + long(i));
            drawn.mDeleted.push_back(i);
        }
    return drawn;
}

std::vector<uint8_t> FunctionPoints::ToBlock(size_t inSize) const
{
    Block block{};
    const size_t count = std::min(mPoints.size(), kBlockEntries);
    PutUint32(block.data(), uint32_t(count));
    for (size_t i = 0; i < count; ++i)
    {
        uint8_t* entry = block.data() + 4 + 12 * i;
        PutFloat(entry, mPoints[i].mX);
        PutFloat(entry + 4, mPoints[i].mY);
        PutFloat(entry + 8, BendOf(mPoints[i].mTension));
    }
    // A smaller inSize may cut the block off in the middle of an entry.
    return std::vector<uint8_t>(block.begin(), block.begin() + long(std::min(inSize, kBlockSize)));
}

uint32_t FunctionPoints::FromBlock(const uint8_t* inData, size_t inSize)
{
    mPoints.clear();
    if (inData == nullptr || inSize < 4)
        return 0;
    const uint32_t count = GetUint32(inData);
    // 100 bytes hold 8 whole entries, so a stored count of 10 yields 8 points while 10 is
    // returned. The size check above keeps inSize - 4 from wrapping around.
    const size_t stored = std::min<size_t>({count, kBlockEntries, (inSize - 4) / 12});
    for (size_t i = 0; i < stored; ++i)
    {
        const uint8_t* entry = inData + 4 + 12 * i;
        const float tension = std::clamp(TensionOf(GetFloat(entry + 8)), -mMaxTension, mMaxTension);
        mPoints.push_back({GetFloat(entry), GetFloat(entry + 4), tension});
    }
    return count;
}

} // namespace Corvane::JuceCorvaneLib
