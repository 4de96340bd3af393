/*
 * Holds curves as tables of 128 values, filled by drawing straight lines between points and read
 * with linear interpolation. Points are added in ascending x, then Build writes the table and
 * Lookup reads it; points added after Build have no effect until it runs again. The constant
 * curves at the end are made this way from lists of values, a few corner points or a formula. They
 * are filled during static initialisation, so another file's static initialiser can't count on
 * them being ready.
 */
#include "engine/voices/CurveTable.h"

#include <cmath>

#include "engine/framework/TableIndex.h"
#include <initializer_list>
#include <utility>

namespace Corvane::Lumo {

// Needed before a table is filled a second time: AddPoint appends to the points already there, and
// Build leaves entries that no point covers as they were.
void CurveTable::Reset()
{
    for (auto& v : values)
        v = 0.0f;
    for (auto& p : points)
        p = {0, 0.0f};
    pointCount = 0;
}

// Points are kept in the order given and are not sorted, so the caller adds them by rising x.
// After 128 points further ones are dropped without notice.
void CurveTable::AddPoint(uint16_t x, float y)
{
    if (pointCount < 128)
        points[pointCount++] = {x, y};
}

// With no points the table is left unchanged. Entries before the first point and after the last
// are not written either, so a curve meant to cover the whole range needs points at 0 and 127.
void CurveTable::Build()
{
    for (uint16_t p = 0; p + 1 < pointCount; ++p) {
        const Point a = points[p];
        const Point b = points[p + 1];
        const int n = int(b.x) - int(a.x);
        // Two points at the same x would divide 0 by 0 below, and points going backwards have no
        // line to draw, so only the first of the pair is stored. The mask keeps its index in
        // 0..127.
        if (n <= 0) {
            values[a.x & 127] = a.y;
            continue;
        }
        // Both ends are included, so the last point is written too. Between {75, 700} and {85,
        // 1700}, entry 80 becomes 700 + 5 * 1000 / 10 = 1200. The second condition cuts a line
        // that runs past 127.
        for (int j = 0; j <= n && a.x + j < 128; ++j)
            values[a.x + j] = a.y + float(j) * (b.y - a.y) / float(n);
    }
    // A single point forms no pair, so the loop above never stores it.
    if (pointCount == 1)
        values[points[0].x & 127] = points[0].y;
}

float CurveTable::Lookup(float k) const
{
    // Written as a negated test so that NaN also ends here, together with 0 and negative input.
    if (!(k > 0.0f))
        return values[0];
    if (k >= 127.0f)
        return values[127];
    // The cap of 126 leaves room for reading entry i + 1. On glideTimeCurve, 80.5 lies halfway
    // between 1200 and 1300 and gives 1250.
    const int i = dsp::TableIndex(k, 126);
    const float f = k - float(i);
    const float a = values[i];
    return a + f * (values[i + 1] - a);
}

namespace {

// The values take x = 0, 1, 2 and so on. Neighbours are one apart, so Build stores them as they
// are, with nothing to interpolate.
CurveTable FromValues(std::initializer_list<float> ys)
{
    CurveTable t;
    uint16_t x = 0;
    for (float y : ys)
        t.AddPoint(x++, y);
    t.Build();
    return t;
}

CurveTable FromPoints(std::initializer_list<std::pair<int, float>> pts)
{
    CurveTable t;
    for (const auto& p : pts)
        t.AddPoint(uint16_t(p.first), p.second);
    t.Build();
    return t;
}

// Rises steeply at first, since the exponent is 0.2: entry 1 is already about 0.39. The formula
// stops at 109, about 0.998, and a straight line covers the rest up to 1 at 127.
CurveTable MakeVelocityCurve()
{
    CurveTable t;
    for (int x = 0; x <= 109; ++x)
        t.AddPoint(uint16_t(x), float(std::pow(double(x) / 110.0, 0.2)));
    t.AddPoint(127, 1.0f);
    t.Build();
    return t;
}

// Joined from pieces that together cover 0..127 in ascending order with 91 points, below the limit
// of AddPoint. Changing the length of one piece means moving the start of the next.
CurveTable MakeKeyFollowCurve()
{
    CurveTable t;
    const std::pair<int, float> head[] = {{0, 0.0f}, {11, 0.0f}, {12, 0.0125f}, {13, 0.008f}};
    for (const auto& p : head)
        t.AddPoint(uint16_t(p.first), p.second);
    for (int x = 14; x <= 20; ++x)
        t.AddPoint(uint16_t(x), 0.0079f);
    const std::pair<int, float> mid[] = {{21, 0.0078f}, {22, 0.0079f}, {23, 0.0079f}, {24, 0.008f}, {25, 0.008f}};
    for (const auto& p : mid)
        t.AddPoint(uint16_t(p.first), p.second);
    // These explicit zeros make the curve drop right after 25; without them a line would run from
    // 0.008 at 25 to 0.0314 at 46.
    for (int x = 26; x <= 45; ++x)
        t.AddPoint(uint16_t(x), 0.0f);
    const float rest[] = {0.0314f, 0.0315f, 0.039f, 0.0471f, 0.0478f, 0.0551f, 0.0627f, 0.0626f, 0.070201f,
                          0.078001f, 0.085301f, 0.0936f, 0.1019f, 0.1093f, 0.1172f, 0.1255f, 0.1333f, 0.1416f,
                          0.1487f, 0.1636f, 0.1718f, 0.1797f, 0.1945f, 0.2109f, 0.2186f, 0.2355f, 0.2482f,
                          0.263798f, 0.281798f, 0.293398f, 0.310899f, 0.327299f, 0.351197f, 0.374698f, 0.395298f,
                          0.418198f, 0.45f, 0.4611f, 0.485699f, 0.520902f, 0.55f, 0.59f, 0.62f, 0.66f, 0.69f,
                          0.705f, 0.735f, 0.82f, 0.85f, 0.86f, 0.86f, 0.9f, 0.95f, 1.0f};
    // The 54 values fill 46..99. The last one is 1, so the closing point at 127 keeps the curve
    // flat from there.
    int x = 46;
    for (float y : rest)
        t.AddPoint(uint16_t(x++), y);
    t.AddPoint(127, 1.0f);
    t.Build();
    return t;
}

CurveTable MakeDoubleSineLimitCurve()
{
    const float ys[] = {
        0.9961f, 0.996083f, 0.996067f, 0.99605f, 0.996033f, 0.996017f, 0.996f, 0.995983f, 0.995967f, 0.99595f,
        0.995933f, 0.995917f, 0.9959f, 0.995667f, 0.995433f, 0.9952f, 0.994967f, 0.994733f, 0.9945f, 0.994267f,
        0.994033f, 0.9938f, 0.993567f, 0.993333f, 0.9931f, 0.992508f, 0.991917f, 0.991325f, 0.990733f, 0.990142f,
        0.98955f, 0.988958f, 0.988367f, 0.987775f, 0.987183f, 0.986592f, 0.986f, 0.984875f, 0.98375f, 0.982625f,
        0.9815f, 0.980375f, 0.97925f, 0.978125f, 0.977f, 0.975875f, 0.97475f, 0.973625f, 0.9725f, 0.970792f,
        0.969083f, 0.967375f, 0.965667f, 0.963958f, 0.96225f, 0.960542f, 0.958833f, 0.957125f, 0.955417f, 0.953708f,
        0.943099f, 0.939865f, 0.936532f, 0.932599f, 0.928366f, 0.924232f, 0.919699f, 0.913765f, 0.910032f, 0.904799f,
        0.899665f, 0.894364f, 0.888099f, 0.8801f, 0.873699f, 0.865598f, 0.859199f, 0.850732f, 0.842599f, 0.832365f,
        0.822732f, 0.812698f, 0.801564f, 0.79103f, 0.778997f, 0.764498f, 0.7492f, 0.732201f, 0.708601f, 0.692803f,
        0.669003f, 0.655f, 0.64f, 0.61f, 0.59f, 0.57f, 0.5474f, 0.458333f, 0.416667f, 0.375f,
        0.333333f, 0.291667f, 0.25f, 0.208333f, 0.166667f, 0.125f, 0.083333f, 0.041667f};
    CurveTable t;
    int x = 0;
    for (float y : ys)
        t.AddPoint(uint16_t(x++), y);
    // The list fills 0..107 and the curve stays at 0.0001 from 108 on, so unlike dcwLimitCurve it
    // never reaches 0.
    t.AddPoint(108, 0.0001f);
    t.AddPoint(127, 0.0001f);
    t.Build();
    return t;
}

} // namespace

// Has 100 values, for 0..99; Build writes nothing above that. The values are not strictly falling,
// so the curve can't be inverted by a simple search.
const CurveTable vibratoRateCurve = FromValues({
    8405.873f, 4212.177f, 2833.0386f, 2087.891f, 1666.3718f, 1393.991f, 1196.5306f, 1039.161f, 925.7823f,
    833.87756f, 760.5669f, 697.0295f, 635.46484f, 599.29706f, 560.1814f, 512.2902f, 490.79364f, 451.678f,
    432.13153f, 419.4331f, 389.11563f, 376.41724f, 350.99774f, 339.27438f, 335.3288f, 314.30838f, 312.74377f,
    303.01587f, 300.839f, 292.0635f, 278.8889f, 277.5737f, 248.45805f, 231.33788f, 221.47392f, 205.37415f,
    199.79591f, 189.4331f, 182.53969f, 173.78685f, 171.5873f, 162.9932f, 157.55103f, 148.5941f, 148.11792f,
    138.93423f, 139.86395f, 130.20409f, 124.7619f, 113.922905f, 107.324265f, 106.394554f, 98.5941f, 99.0703f,
    89.38776f, 90.34013f, 84.21769f, 83.28798f, 83.03855f, 75.2381f, 71.70068f, 75.96372f, 73.605446f, 68.4127f,
    67.006805f, 58.276646f, 59.002266f, 58.049885f, 50.24943f, 49.31973f, 50.24943f, 50.498867f, 41.768707f,
    42.947845f, 41.29252f, 41.519276f, 42.471657f, 42.947845f, 42.01814f, 33.99093f, 33.038548f, 32.3356f,
    33.038548f, 32.3356f, 24.557823f, 24.78458f, 24.78458f, 25.963718f, 24.557823f, 24.78458f, 25.034014f,
    24.78458f, 25.26077f, 25.487528f, 25.736961f, 16.077097f, 15.0f, 13.67347f, 10.015873f, 8.0f});

// Also 100 values, for 0..99, and it dips in places, as from 125.79 to 122.3.
const CurveTable vibratoDelayCurve = FromValues({
    0, 10.48f, 17.47f, 24.46f, 27.95f, 34.94f, 55.91f, 59.4f, 62.9f, 66.39f, 76.87f, 83.86f, 94.35f, 108.32f,
    125.79f, 122.3f, 118.81f, 136.28f, 139.77f, 146.76f, 150.26f, 171.22f, 174.72f, 185.2f, 192.19f, 206.16f,
    216.65f, 216.65f, 227.13f, 223.64f, 237.61f, 237.61f, 255.08f, 269.06f, 293.52f, 300.51f, 324.97f, 345.94f,
    356.42f, 384.37f, 419.64f, 434.8f, 419.64f, 465.14f, 480.31f, 495.47f, 540.98f, 548.56f, 601.64f, 616.81f,
    639.56f, 669.9f, 753.32f, 745.74f, 753.32f, 821.57f, 851.91f, 889.83f, 904.99f, 965.66f, 1003.58f, 1033.92f,
    1056.67f, 1079.42f, 1117.34f, 1261.43f, 1299.35f, 1352.43f, 1420.68f, 1496.52f, 1542.02f, 1610.28f, 1655.78f,
    1731.62f, 1777.12f, 1860.54f, 1898.46f, 1959.13f, 2012.21f, 2103.22f, 2209.39f, 2338.31f, 2459.65f, 2618.91f,
    2740.25f, 2952.59f, 2982.93f, 3119.43f, 3263.52f, 3392.45f, 3513.79f, 3650.29f, 3855.05f, 4044.64f, 4150.82f,
    4264.57f, 4439.0f, 4689.26f, 4939.52f, 5197.37f});

// Three lines of growing slope: about 9.3 per step up to 75, then 100, then about 1164 up to 99,
// where the written range ends.
const CurveTable glideTimeCurve = FromPoints({{0, 0.0f}, {75, 700.0f}, {85, 1700.0f}, {99, 18000.0f}});

const CurveTable velocityCurve = MakeVelocityCurve();

// Between the corners the value is linear, so 90 gives 0.65, halfway between 0.8 and 0.5. From 108
// on it is 0.
const CurveTable dcwLimitCurve = FromPoints({{0, 0.9961f}, {12, 0.9959f}, {24, 0.9931f}, {36, 0.986f},
                                             {48, 0.9725f}, {60, 0.952f}, {72, 0.9f}, {84, 0.8f}, {96, 0.5f},
                                             {108, 0.0f}, {127, 0.0f}});

// Nearly flat up to 84, then it falls quickly: 90 gives 11, halfway between 15 and 7. It never
// goes below 1.
const CurveTable resonanceLimitCurve = FromPoints({{0, 16.0f}, {84, 15.0f}, {96, 7.0f}, {108, 2.0f}, {127, 1.0f}});

const CurveTable dcwKeyFollowCurve = MakeKeyFollowCurve();

const CurveTable doubleSineLimitCurve = MakeDoubleSineLimitCurve();

} // namespace Corvane::Lumo
