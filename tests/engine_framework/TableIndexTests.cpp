// Table indices formed from any float: inside the table whatever the position holds, and the
// plain truncation for every position inside it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/framework/TableIndex.h"

using namespace Corvane::dsp;

TEST(TableIndex, EveryFloatLandsInsideTheTable)
{
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case { float x; int last; int expected; };
    const Case cases[] = {
        {0.0f, 99, 0},        {0.999f, 99, 0},       {41.7f, 99, 41},       {99.0f, 99, 99},
        {99.99f, 99, 99},     {-0.0f, 99, 0},        {-0.5f, 99, 0},        {-1e30f, 99, 0},
        {1e30f, 99, 99},      {kInf, 99, 99},        {-kInf, 99, 0},        {std::nanf(""), 99, 0},
        {-std::nanf(""), 14, 0}, {3e9f, kLargestTableIndex, kLargestTableIndex}, {16777215.0f, kLargestTableIndex, kLargestTableIndex},
        {511.9f, 511, 511},   {0.5f, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TableIndex(c.x, c.last), c.expected) << c.x << " in 0.." << c.last;
}
