/*
 * Maps a curve name to an index and evaluates the curve of that index as a closed formula. The
 * case numbers in ApplyEasing are positions in kEasingNames, so the table and the switch must
 * change together. The bounce curves share one helper, from which the mirrored and two-sided
 * variants are built.
 */
#include "jucecorvanelib/src/graphics/Easing.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr float kPi = 3.14159265358979323846f;

// Four parabolas that meet at the value 1, at p = 4/11, 8/11 and 9/10. Between the first two
// joints the curve dips to 0.7 at p = 6/11.
float BounceOut(float p)
{
    if (double(p) < 4.0 / 11.0)
        return 121.0f * p * p / 16.0f;
    if (double(p) < 8.0 / 11.0)
        return 363.0f / 40.0f * p * p - 99.0f / 10.0f * p + 17.0f / 5.0f;
    if (double(p) < 9.0 / 10.0)
        return 4356.0f / 361.0f * p * p - 35442.0f / 1805.0f * p + 16061.0f / 1805.0f;
    return 54.0f / 5.0f * p * p - 513.0f / 25.0f * p + 268.0f / 25.0f;
}

float BounceIn(float p)
{
    // Turns the curve by half a revolution: the progress is reversed and so is the result, which
    // keeps 0 at 0 and 1 at 1.
    return 1.0f - BounceOut(1.0f - p);
}
} // namespace

int32_t GetEasingTypeFromName(std::string_view inName)
{
    const auto found = std::find(kEasingNames.begin(), kEasingNames.end(), inName);
    // An unknown name gives the same 0 as "Linear", so callers cannot tell the two apart.
    return found == kEasingNames.end() ? 0 : int32_t(found - kEasingNames.begin());
}

// The progress is not clamped: at 1.1, case 16 takes the root of -0.21 and returns NaN.
float ApplyEasing(int32_t inType, float p)
{
    switch (inType)
    {
    case 1: return p * p;
    case 2: return -(p * (p - 2.0f));
    // Both halves give 0.5 at p = 0.5, so the curve has no jump there.
    case 3: return p < 0.5f ? 2.0f * p * p : -2.0f * p * p + 4.0f * p - 1.0f;
    case 4: return p * p * p;
    case 5: { const float f = p - 1.0f; return f * f * f + 1.0f; }
    case 6:
        if (p < 0.5f)
            return 4.0f * p * p * p;
        else
        {
            const float f = 2.0f * p - 2.0f;
            return 0.5f * f * f * f + 1.0f;
        }
    case 7: return p * p * p * p;
    // The factor 1 - p equals -f, which makes the product a negated fourth power: p = 0.5 gives 1
    // - 0.0625 = 0.9375.
    case 8: { const float f = p - 1.0f; return f * f * f * (1.0f - p) + 1.0f; }
    case 9:
        if (p < 0.5f)
            return 8.0f * p * p * p * p;
        else
        {
            const float f = p - 1.0f;
            return -8.0f * f * f * f * f + 1.0f;
        }
    case 10: return p * p * p * p * p;
    case 11: { const float f = p - 1.0f; return f * f * f * f * f + 1.0f; }
    case 12:
        if (p < 0.5f)
            return 16.0f * p * p * p * p * p;
        else
        {
            const float f = 2.0f * p - 2.0f;
            return 0.5f * f * f * f * f * f + 1.0f;
        }
    case 13: return std::sin((p - 1.0f) * kPi / 2.0f) + 1.0f;
    case 14: return std::sin(p * kPi / 2.0f);
    case 15: return 0.5f * (1.0f - std::cos(p * kPi));
    case 16: return 1.0f - std::sqrt(1.0f - p * p);
    case 17: return std::sqrt((2.0f - p) * p);
    case 18:
        return p < 0.5f ? 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * p * p))
                        : 0.5f * (std::sqrt(-(2.0f * p - 3.0f) * (2.0f * p - 1.0f)) + 1.0f);
    // The power alone would give about 0.001 at p = 0, so the end point is returned exactly.
    case 19: return p == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (p - 1.0f));
    case 20: return p == 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * p);
    case 21:
        if (p == 0.0f || p == 1.0f)
            return p;
        return p < 0.5f ? 0.5f * std::pow(2.0f, 20.0f * p - 10.0f) : -0.5f * std::pow(2.0f, -20.0f * p + 10.0f) + 1.0f;
    case 22: return std::sin(13.0f * kPi / 2.0f * p) * std::pow(2.0f, 10.0f * (p - 1.0f));
    case 23: return std::sin(-13.0f * kPi / 2.0f * (p + 1.0f)) * std::pow(2.0f, -10.0f * p) + 1.0f;
    case 24:
        return p < 0.5f ? 0.5f * std::sin(13.0f * kPi / 2.0f * (2.0f * p)) * std::pow(2.0f, 10.0f * (2.0f * p - 1.0f))
                        : 0.5f * (std::sin(-13.0f * kPi / 2.0f * (2.0f * p)) * std::pow(2.0f, -10.0f * (2.0f * p - 1.0f)) +
                                  2.0f);
    case 25: return p * p * p - p * std::sin(p * kPi) / 6.0f;
    case 26: { const float f = 1.0f - p; return 1.0f - (f * f * f - f * std::sin(f * kPi) / 6.0f); }
    // The result can leave the range 0 to 1: p = 0.25 gives f = 0.5 and returns -0.1875.
    case 27:
        if (p < 0.5f)
        {
            const float f = 2.0f * p;
            return 0.5f * (f * f * f - f * std::sin(f * kPi));
        }
        else
        {
            const float f = 2.0f - 2.0f * p;
            return 0.5f * (1.0f - (f * f * f - f * std::sin(f * kPi))) + 0.5f;
        }
    case 28: return BounceIn(p);
    case 29: return BounceOut(p);
    case 30: return p < 0.5f ? 0.5f * BounceIn(2.0f * p) : 0.5f * BounceOut(2.0f * p - 1.0f) + 0.5f;
    default: return p;
    }
}

} // namespace Corvane::JuceCorvaneLib
