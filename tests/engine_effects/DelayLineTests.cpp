#include "engine/effects/ChorusTaps.h"
#include "engine/effects/DelayLineBase.h"

#include <gtest/gtest.h>

#include <cmath>

using Corvane::dsp::DelayLineBase;

TEST(DelayLineTest, UnwrittenCellsReadZeroAfterResizeAndReset)
{
    DelayLineBase<float> line;
    line.Resize(8);
    for (int d = 1; d <= 8; ++d)
        EXPECT_EQ(line.Tap(d), 0.0f);
    for (int i = 0; i < 20; ++i)
        line.Write(float(i + 1));
    line.Reset();
    for (int d = 1; d <= 8; ++d)
        EXPECT_EQ(line.Tap(d), 0.0f) << "d=" << d;
}

TEST(DelayLineTest, AResizedRingHoldsZeroCellsWhateverItHeldBefore)
{
    // Readers of a complete line take the cells as they are: a ring resized after use, shorter
    // or longer (a line of seconds comes from fresh pages), starts all zero.
    DelayLineBase<float> line;
    line.Resize(64);
    for (int i = 0; i < 64; ++i)
        line.Write(float(i + 1));
    for (uint32_t length : {32u, 64u, 48000u * 8u})
    {
        line.Resize(length);
        const float* cells = DelayLineBase<float>::Cursor(line).Cells();
        uint32_t nonZero = 0;
        for (uint32_t i = 0; i < length; ++i)
            nonZero += cells[i] != 0.0f ? 1u : 0u;
        EXPECT_EQ(nonZero, 0u) << "length " << length;
        EXPECT_EQ(line.Tap(1), 0.0f);
        for (uint32_t i = 0; i < length; ++i)
            line.Write(-1.0f);
    }
}

TEST(DelayLineTest, TapsAfterThreeWritesFollowTheRing)
{
    DelayLineBase<float> line;
    line.Resize(8);
    for (int i = 0; i < 8; ++i)
        line.Write(100.0f + float(i)); // memory holds older values
    line.Reset();
    line.Write(1.0f);
    line.Write(2.0f);
    line.Write(3.0f);
    EXPECT_EQ(line.Tap(1), 3.0f);
    EXPECT_EQ(line.Tap(3), 1.0f);
    EXPECT_EQ(line.Tap(4), 0.0f); // unwritten although memory holds 107
    EXPECT_EQ(line.Tap(11), 1.0f); // same cell as d = 3
}

TEST(DelayLineTest, NoCellUnwrittenOnceWrapped)
{
    DelayLineBase<float> line;
    line.Resize(5);
    for (int i = 0; i < 5; ++i)
        line.Write(7.0f);
    for (int d = 1; d <= 5; ++d)
        EXPECT_EQ(line.Tap(d), 7.0f);
}

TEST(DelayLineTest, InterpolatedReadHitsTapsAndKeepsConstants)
{
    DelayLineBase<float> line;
    line.Resize(16);
    for (int i = 0; i < 16; ++i)
        line.Write(float(i * i));
    EXPECT_EQ(line.ReadInterpolated(4, 0.0f), line.Tap(4));
    EXPECT_FLOAT_EQ(line.ReadInterpolated(4, 1.0f), line.Tap(5));
    DelayLineBase<float> flat;
    flat.Resize(16);
    for (int i = 0; i < 16; ++i)
        flat.Write(0.25f);
    for (float x : {0.0f, 0.3f, 0.5f, 0.9f})
        EXPECT_NEAR(flat.ReadInterpolated(3, x), 0.25f, 1e-6f);
}

TEST(DelayLineTest, AllpassReadIntegerPositionStillFiltersAndPassesConstant)
{
    DelayLineBase<float> line;
    line.Resize(16);
    for (int i = 0; i < 16; ++i)
        line.Write(float(i));
    // a = 1 at an integer position: tap(M) - state + tap(M + 1).
    const float first = line.ReadAllpass(2.0f);
    EXPECT_FLOAT_EQ(first, line.Tap(2) - 0.0f + line.Tap(3));
    const float second = line.ReadAllpass(2.0f);
    EXPECT_FLOAT_EQ(second, line.Tap(2) - first + line.Tap(3));

    DelayLineBase<float> flat;
    flat.Resize(16);
    float y = 0.0f;
    for (int i = 0; i < 400; ++i)
    {
        y = flat.ReadAllpass(3.4f);
        flat.Write(0.5f);
    }
    EXPECT_NEAR(y, 0.5f, 1e-4f);
}

TEST(DelayLineTest, OverwriteInsideUnwrittenWindowKeepsOtherCellsUnwritten)
{
    DelayLineBase<float> line;
    line.Resize(10);
    for (int i = 0; i < 10; ++i)
        line.Write(50.0f);
    line.Reset();
    line.Write(1.0f);
    line.Write(2.0f);
    // Cell of d = 5 lies in the unwritten window.
    line.OverwriteTap(5, 9.0f);
    EXPECT_EQ(line.Tap(5), 9.0f);
    for (int d : {3, 4, 6, 7, 8, 9, 10})
        EXPECT_EQ(line.Tap(d), 0.0f) << "d=" << d;
    EXPECT_EQ(line.Tap(1), 2.0f);
}

TEST(DelayLineTest, ACursorReadsAndWritesAsTheLineDoesOnceComplete)
{
    // Two copies of a line, one driven directly and one through cursors of a few samples each,
    // across the ring's end, with taps near, far, past the ring and at the ring's last cell.
    DelayLineBase<float> direct, viaCursor;
    direct.Resize(11);
    viaCursor.Resize(11);
    EXPECT_FALSE(direct.Complete());
    for (int i = 0; i < 11; ++i)
    {
        direct.Write(float(i % 4) - 1.5f);
        viaCursor.Write(float(i % 4) - 1.5f);
    }
    ASSERT_TRUE(direct.Complete());
    const int32_t taps[] = {1, 3, 9, 10, 14, 2, 5};
    int k = 0;
    for (int stretch = 0; stretch < 6; ++stretch)
    {
        DelayLineBase<float>::Cursor cursor(viaCursor);
        for (int j = 0; j < 5; ++j, ++k)
        {
            const int32_t m = taps[k % 7];
            const float a = 0.1f * float(k % 9) - 0.3f;
            const float y = direct.ReadAllpass(m, a);
            EXPECT_EQ(cursor.ReadAllpass(m, a), y) << "sample " << k;
            direct.Write(0.5f * y + float(k));
            cursor.Write(0.5f * y + float(k));
        }
        cursor.Store();
    }
    for (int d = 1; d <= 11; ++d)
        EXPECT_EQ(viaCursor.Tap(d), direct.Tap(d)) << "d=" << d;
}

TEST(DelayLineTest, TapCellsComputedAheadReadAsTheLineDoes)
{
    // Stretches of precomputed cells across the ring's end, with taps at 1, the last allowed
    // (length - 2) and between, read through the cells and directly; taps past length - 2, below
    // 1 or a stretch longer than the ring are refused.
    constexpr int32_t kLength = 11;
    DelayLineBase<float> direct, ahead;
    direct.Resize(kLength);
    ahead.Resize(kLength);
    for (int i = 0; i < kLength; ++i)
    {
        direct.Write(float(i) - 4.5f);
        ahead.Write(float(i) - 4.5f);
    }
    const int32_t taps[] = {1, 9, 3, 4, 9, 2, 7};
    int k = 0;
    for (int stretch = 0; stretch < 6; ++stretch)
    {
        DelayLineBase<float>::Cursor cursor(ahead);
        int32_t m[5], nearCells[5], farCells[5];
        for (int j = 0; j < 5; ++j)
            m[j] = taps[(k + j) % 7];
        ASSERT_TRUE(cursor.TapCells(m, nearCells, farCells, 5));
        for (int j = 0; j < 5; ++j, ++k)
        {
            const float a = 0.1f * float(k % 9) - 0.3f;
            const float y = direct.ReadAllpass(m[j], a);
            EXPECT_EQ(cursor.ReadAllpassCells(nearCells[j], farCells[j], a), y) << "sample " << k;
            direct.Write(0.25f * y + float(k));
            cursor.Write(0.25f * y + float(k));
        }
        cursor.Store();
    }
    DelayLineBase<float>::Cursor cursor(ahead);
    int32_t nearCells[kLength + 1], farCells[kLength + 1];
    for (const int32_t outside : {kLength - 1, 0, -1, kLength + 3})
    {
        const int32_t m[3] = {2, outside, 3};
        EXPECT_FALSE(cursor.TapCells(m, nearCells, farCells, 3)) << outside;
    }
    const int32_t many[kLength + 1] = {};
    EXPECT_FALSE(cursor.TapCells(many, nearCells, farCells, kLength + 1));
}

TEST(DelayLineTest, TapReadsGiveTheCellsOfTheTapPositions)
{
    // Stretches of 20 taps (eight at a time and a rest of four) from write positions across the
    // ring's end: the cells and coefficients straight from the sweep equal the positions' own run
    // through TapCells, and a tap outside 1 .. length - 2 in either part refuses the stretch.
    constexpr uint32_t kLength = 40, kN = 20;
    struct Case
    {
        float offset, delay, depth;
        int32_t outsideAt; // a sample whose tap is moved outside, or -1
        float outsidePosition;
    };
    const Case cases[] = {
        {0.0f, 20.0f, 18.5f, -1, 0.0f}, {7.0f, 12.25f, 4.0f, -1, 0.0f}, {0.0f, 3.0f, 1.9f, 5, 0.75f},
        {0.0f, 3.0f, 1.9f, 18, 0.25f},  {5.0f, 20.0f, 9.0f, 2, 39.5f},  {5.0f, 20.0f, 9.0f, 17, 39.0f},
    };
    DelayLineBase<float> line;
    line.Resize(kLength);
    int k = 0;
    for (const Case& c : cases)
        for (int start = 0; start < 4; ++start, ++k)
        {
            // Write positions 0, 13, 26 and 39 of the ring.
            for (int w = 0; w < 13; ++w)
                line.Write(float(k + w));
            float delay[kN], depth[kN], sweep[kN];
            for (uint32_t j = 0; j < kN; ++j)
            {
                delay[j] = c.delay + 0.01f * float(j);
                depth[j] = c.depth;
                sweep[j] = std::sin(0.7f * float(j + k));
            }
            if (c.outsideAt >= 0)
            {
                depth[c.outsideAt] = 1.0f;
                sweep[c.outsideAt] = c.outsidePosition - c.offset - delay[c.outsideAt];
            }
            const Corvane::dsp::TapSweep taps{c.offset, delay, depth, sweep};
            float whole[kN], coefficient[kN], wholeWork[kN], readCoefficient[kN];
            int32_t cell[kN], cellWork[kN], nearCells[kN], farCells[kN], readNear[kN], readFar[kN];
            DelayLineBase<float>::Cursor cursor(line);
            Corvane::dsp::TapPositions(taps, whole, cell, coefficient, kN);
            const bool expected = cursor.TapCells(cell, nearCells, farCells, kN);
            EXPECT_EQ(expected, c.outsideAt < 0) << k;
            ASSERT_EQ(Corvane::dsp::TapReads(taps, cursor, readNear, readFar, readCoefficient, wholeWork, cellWork, kN),
                      expected)
                << k;
            for (uint32_t j = 0; expected && j < kN; ++j)
            {
                EXPECT_EQ(readNear[j], nearCells[j]) << k << " " << j;
                EXPECT_EQ(readFar[j], farCells[j]) << k << " " << j;
                EXPECT_EQ(readCoefficient[j], coefficient[j]) << k << " " << j;
            }
        }
}
