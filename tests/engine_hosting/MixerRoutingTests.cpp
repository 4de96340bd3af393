// The extra inputs of slot 0's engine: which mix buffer feeds each channel pair in the single
// and layered modes.

#include "vodizivudo/src/CorvaneProcessor/MixerInputRouting.h"

#include <gtest/gtest.h>

using namespace Corvane::VodizivUdo;

TEST(MixerInputRouting, SlotZeroHearsTheMixBuffersTheLayeredArrangementAsks)
{
    constexpr int32_t S = SlotZeroInputPairs::kSilent;
    // One arrangement and the buffers expected for it. In mPlay, 0 stands for the main unit, 1 for
    // the second and 2 for both; each expected array lists the sources of the first and second
    // channel pair.
    struct Case
    {
        const char* mName;
        int32_t mMode;
        int32_t mPlay[3];
        int32_t mMainUnit[2];
        int32_t mSecondUnit[2];
    };
    const Case cases[] = {
        {"single mode: buffers in order", 0, {2, 2, 0}, {0, 1}, {0, 1}},
        {"slot 0 alone, slot 1 both", 1, {0, 2, 0}, {0, S}, {0, S}},
        {"slot 0 alone, slot 2 both", 2, {1, 0, 2}, {S, 1}, {S, 1}},
        {"slot 0 alone, nobody both", 1, {0, 1, 0}, {0, 1}, {0, 1}},
        {"slot 0 both, slot 1 both", 1, {2, 2, 0}, {1, S}, {0, S}},
        {"slot 0 both, slot 2 both", 2, {2, 0, 2}, {S, 0}, {S, 1}},
        {"slot 0 both, slot 1 main", 1, {2, 0, 0}, {0, S}, {S, 1}},
        {"slot 0 both, slot 1 second", 2, {2, 1, 0}, {S, 1}, {0, S}},
    };
    // Each row is routed twice, once per unit. With slots 0 and 1 both at 2 in mode 1, for
    // example, the main unit gets buffer 1 and the second unit buffer 0, each with a silent second
    // pair.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        for (const bool second : {false, true})
        {
            const SlotZeroInputPairs pairs = RouteSlotZeroInputs(c.mMode, c.mPlay, second);
            const int32_t* expected = second ? c.mSecondUnit : c.mMainUnit;
            EXPECT_EQ(pairs.mPair[0], expected[0]) << (second ? "second unit" : "main unit");
            EXPECT_EQ(pairs.mPair[1], expected[1]) << (second ? "second unit" : "main unit");
        }
    }
}
