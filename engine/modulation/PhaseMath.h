#pragma once
// Whole and fractional parts of the generators' phase sums. A phase walk spends almost all its
// steps in 0 .. 2, where the whole part is known without rounding, so these take that path first
// and give exactly what v - trunc(v) and trunc(a) != trunc(b) give for every input.

#include <cmath>
#include <cstdint>

namespace Corvane::dsp::PhaseMath {

// v less its whole part (rounded toward zero). 0 and negative zero take the rounding, which
// gives +0 for both.
inline double Frac(double v)
{
    if (v > 0.0 && v < 1.0)
        return v;
    if (v >= 1.0 && v < 2.0)
        return v - 1.0;
    return v - std::trunc(v);
}

inline float Frac(float v)
{
    if (v > 0.0f && v < 1.0f)
        return v;
    return v - std::trunc(v);
}

// Whether a and b have different whole parts (rounded toward zero); in the range of a 64-bit
// integer the conversion gives the whole part itself.
inline bool WholePartsDiffer(double a, double b)
{
    constexpr double kLimit = 4611686018427387904.0; // 2^62
    if (a > -kLimit && a < kLimit && b > -kLimit && b < kLimit)
        return int64_t(a) != int64_t(b);
    return std::trunc(a) != std::trunc(b);
}

} // namespace Corvane::dsp::PhaseMath
