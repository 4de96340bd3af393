// Phase helpers: the fractional part and the whole-part comparison give, bit for bit, what the
// plain formulas give, at the edges of their short paths and over random values.
#include "engine/modulation/PhaseMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

using namespace Corvane::dsp;

namespace {

// Comparing bytes tells -0.0 from 0.0, which == would not. Two NaNs count as equal whatever their
// payload bits are.
template <typename T> bool SameBits(T a, T b)
{
    if (std::isnan(a) && std::isnan(b))
        return true;
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Gathers zeros of both signs, the smallest denormals, whole and half values, 2^62, values just
// beyond the signed 64-bit range (about 9.22e18), infinities and NaN.
std::vector<double> EdgeValues()
{
    const double inf = std::numeric_limits<double>::infinity();
    const double tiny = std::numeric_limits<double>::denorm_min();
    std::vector<double> v{0.0, -0.0, tiny, -tiny, 0.5, -0.5, 1.0, -1.0, 1.5, -1.5, 2.0, -2.0, 2.5, 1e300, -1e300,
                          4611686018427387904.0, -4611686018427387904.0, 9.3e18, -9.3e18, inf, -inf,
                          std::numeric_limits<double>::quiet_NaN()};
    // Adds the nearest doubles on each side of 1, 2 and 0, where a whole part changes or the sign
    // flips.
    for (double x : {1.0, 2.0, 0.0})
    {
        v.push_back(std::nextafter(x, -inf));
        v.push_back(std::nextafter(x, inf));
    }
    return v;
}

} // namespace

// The fraction keeps the sign of its input, so -1.5 gives -0.5. For an infinity the reference is
// inf - inf, a NaN, which SameBits accepts.
TEST(PhaseMathTest, FracMatchesValueLessWholePart)
{
    std::vector<double> values = EdgeValues();
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> phase(-3.0, 3.0);
    for (int i = 0; i < 100000; ++i)
    {
        values.push_back(phase(random));
        // Raw random bits reach all exponents, and so huge values, denormals and NaNs that the
        // uniform range would practically never produce. The fixed seed keeps a failure
        // repeatable.
        const uint64_t bits = random();
        double any;
        std::memcpy(&any, &bits, sizeof any);
        values.push_back(any);
    }
    for (double v : values)
    {
        ASSERT_TRUE(SameBits(PhaseMath::Frac(v), v - std::trunc(v))) << v;
        // The float overload is checked on its own rounded input: the double just below 1 becomes
        // 1.0f, whose fraction is 0.
        const float f = float(v);
        ASSERT_TRUE(SameBits(PhaseMath::Frac(f), f - std::trunc(f))) << f;
    }
}

// Truncation goes toward zero, so -0.5 and 0.5 share the whole part 0, while 0.99 and 1.01 differ.
// NaN differs from everything, itself included.
TEST(PhaseMathTest, WholePartsDifferMatchesTruncatedComparison)
{
    const std::vector<double> edges = EdgeValues();
    for (double a : edges)
        for (double b : edges)
            ASSERT_EQ(PhaseMath::WholePartsDiffer(a, b), std::trunc(a) != std::trunc(b)) << a << " " << b;
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> phase(-3.0, 3.0);
    // Steps of at most 0.01 imitate a slowly advancing phase: the whole part usually stays the
    // same and now and then changes.
    std::uniform_real_distribution<double> step(-0.01, 0.01);
    for (int i = 0; i < 100000; ++i)
    {
        const double a = phase(random);
        const double b = a + step(random);
        ASSERT_EQ(PhaseMath::WholePartsDiffer(a, b), std::trunc(a) != std::trunc(b)) << a << " " << b;
    }
}
