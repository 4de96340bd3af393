/*
 * Evaluates three curves from constant tables. The two time curves answer the ends directly and
 * pass what lies between to a shared interpolation or its inverse search, which leave the range
 * checks to them. The meter curve runs the other way round: its Unmap evaluates the segment
 * formulas, while its Map inverts them through the points where the segments join.
 */
#include "basictools/math/mapping/TimeMappings.h"

#include <cmath>
#include <cstddef>

namespace Corvane::MappingTools
{

const std::array<float, 21> EnveloppeTimeMapping::kTable = {
    0.0f,        0.00027507564f, 0.0010502888f, 0.0021755984f, 0.0035509765f, 0.005501513f, 0.008077221f,
    0.01192828f, 0.017554827f,   0.025682062f,  0.037835404f,  0.049538624f,  0.07797144f,  0.09225037f,
    0.1501913f,  0.19727924f,    0.29808196f,   0.37982947f,   0.5333717f,    0.6857886f,   1.0f,
};

const std::array<float, 10> MixerTimeMapping::kTable = {
    0.0f,        0.0014065391f, 0.0041949414f, 0.008587291f, 0.019222703f,
    0.03842073f, 0.09179519f,   0.28584823f,   0.55262184f,  1.0f,
};

namespace
{

template <size_t N>
float Interpolate(const std::array<float, N>& table, float x)
{
    // x must lie in 0..1 with 1 left out, since i + 1 is read. With 21 entries, x 0.975 gives t
    // 19.5, halfway between entries 19 and 20.
    const float t = static_cast<float>(N - 1) * x;
    const size_t i = static_cast<size_t>(t);
    return table[i] + (table[i + 1] - table[i]) * (t - static_cast<float>(i));
}

template <size_t N>
float Locate(const std::array<float, N>& table, float y, float step)
{
    size_t i = 0;
    // The limit N - 2 keeps i + 1 inside the table. With 21 entries, y 0.6857886 stops at i 18
    // with fraction 1, giving 19 * 0.05 = 0.95.
    while (i < N - 2 && !(y <= table[i + 1]))
        ++i;
    return (static_cast<float>(i) + (y - table[i]) / (table[i + 1] - table[i])) * step;
}

} // namespace

float EnveloppeTimeMapping::Map(float x) const
{
    if (x >= 1.0f)
        return 1.0f;
    if (!(x > 0.0f))   // also NaN
        return 0.0f;
    return Interpolate(kTable, x);
}

float EnveloppeTimeMapping::Unmap(float y) const
{
    if (y >= 1.0f)
        return 1.0f;
    if (!(y > 0.0f))
        return 0.0f;
    return Locate(kTable, y, 0.05f);
}

float MixerTimeMapping::Map(float x) const
{
    if (x >= 1.0f)
        return 1.0f;
    // The negation sends NaN to 0 too, before Interpolate would convert it to an index.
    if (!(x >= 0.0f))
        return 0.0f;
    return Interpolate(kTable, x);
}

float MixerTimeMapping::Unmap(float y) const
{
    if (y >= 1.0f)
        return 1.0f;
    if (!(y >= 0.0f))
        return 0.0f;
    return Locate(kTable, y, 0.11111111f);
}

namespace
{

struct MeterSegment
{
    float bound;   // applies while 10^(-3x) is above this
    float offset;
    float slope;
};

// Ordered by falling bound, as Unmap takes the first match. Neighbours meet: at x 1/3 both 1 -
// 1.5x and 0.9 - 1.2x give 0.5. A change here needs the matching points in kMeterPoints.
const std::array<MeterSegment, 6> kMeterSegments = {{
    {0.1f, 1.0f, 1.5f},
    {0.031622775f, 0.9f, 1.2f},
    {0.01f, 0.75f, 0.90000004f},
    {0.0031622776f, 0.45f, 0.45000002f},
    {0.001f, 0.2f, 0.15f},
    {0.00031622776f, 0.35f, 0.3f},
}};

// Points of the meter curve (level, position), for its inverse.
const std::array<std::array<float, 2>, 7> kMeterPoints = {{
    {0.0f, 0.0f},
    {1.0f / 3.0f, 0.5f},
    {0.5f, 0.7f},
    {2.0f / 3.0f, 0.85f},
    {5.0f / 6.0f, 0.925f},
    {1.0f, 0.95f},
    {7.0f / 6.0f, 1.0f},
}};

} // namespace

float VuMeterMapping::Unmap(float x) const
{
    const float a = exp2f(-9.965784f * x);
    // Stays 0 once x is past the last bound, so the result is then 1.
    float b = 0.0f;
    for (const MeterSegment& segment : kMeterSegments)
    {
        if (a > segment.bound)
        {
            b = segment.offset - segment.slope * x;
            break;
        }
    }
    return 1.0f - b;
}

float VuMeterMapping::Map(float position) const
{
    if (!(position > 0.0f))
        return 0.0f;
    if (position >= 1.0f)
        return 1.0f;
    for (size_t i = 1; i < kMeterPoints.size(); ++i)
    {
        const auto& low = kMeterPoints[i - 1];
        const auto& high = kMeterPoints[i];
        if (position <= high[1])
        {
            // Position 0.6 gives 1/3 + 1/6 * 0.5, about 0.417. Positions above 0.95 reach levels
            // over 1, which are cut to 1.
            const float level = low[0] + (high[0] - low[0]) * (position - low[1]) / (high[1] - low[1]);
            return level < 1.0f ? level : 1.0f;
        }
    }
    return 1.0f;
}

} // namespace Corvane::MappingTools
