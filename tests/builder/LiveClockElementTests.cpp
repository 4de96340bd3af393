// The live clock ("liveclock") built from small documents over a test parameter: the angles it
// keeps (a wrap unwrapped, at most sixteen) and its hand and trail.

#include "BuilderTestSupport.h"

#include "jucecorvanelib/src/widgets/LiveClock.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Corvane::JuceCorvaneLib;

namespace
{

constexpr float kPi = juce::MathConstants<float>::pi;

class LiveClockElement : public Corvane::Test::BuilderTest
{
protected:
    LiveClockElement() { mParams[0] = {"Phase", {}, 0, 0.0f}; }
    LiveClock* BuildClock()
    {
        if (!Build(R"(<rootnode><components x="0" y="0" w="400" h="300"><liveclock title="Clock" x="10" y="10" w="60" h="60" param="Phase" )"
                   R"(bg-color="FF3A4150" fg-color="FF6FB7FF"/></components></rootnode>)"))
            return nullptr;
        return dynamic_cast<LiveClock*>(Find("Clock"));
    }
    void Send(LiveClock& ioClock, float inValue) { ioClock.GetParameterControllerAtIndex(0)->SetValue(true, inValue); }
};

} // namespace

TEST_F(LiveClockElement, KeepsTheLastSixteenAnglesUnwrappedNewestFirst)
{
    LiveClock* clock = BuildClock();
    ASSERT_NE(clock, nullptr) << Error();
    EXPECT_TRUE(clock->GetAngles().empty());
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(*clock), "builder", "live-clock-idle"));
    Send(*clock, 0.25f);
    ASSERT_EQ(clock->GetAngles().size(), 1u);
    EXPECT_NEAR(clock->GetAngles()[0], kPi / 2.0f, 1e-5f);
    // 0.9 then 0.1: the older angle goes down by a turn, so the slice runs through twelve o'clock.
    Send(*clock, 0.9f);
    Send(*clock, 0.1f);
    ASSERT_EQ(clock->GetAngles().size(), 3u);
    EXPECT_NEAR(clock->GetAngles()[0], 0.2f * kPi, 1e-5f);
    EXPECT_NEAR(clock->GetAngles()[1], -0.2f * kPi, 1e-5f);
    EXPECT_NEAR(clock->GetAngles()[2], 0.5f * kPi - 2.0f * kPi, 1e-5f);
    for (int i = 0; i < 20; ++i)
        Send(*clock, float(i) / 20.0f);
    EXPECT_EQ(clock->GetAngles().size(), LiveClock::kHistory);
    EXPECT_NEAR(clock->GetAngles()[0], 19.0f / 20.0f * 2.0f * kPi, 1e-5f);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(*clock), "builder", "live-clock-trail"));
}
