#include "jucecorvanelib/src/PresetManager/PresetLoadEnds.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

namespace Corvane::JuceCorvaneLib
{
namespace
{

using namespace std::chrono_literals;

// A request ends once, whoever reports it later; a waiter on another thread wakes with the end,
// and with the closing's problem once the loads stop.
TEST(PresetLoadEnds, ARequestEndsOnceAndAWaiterWakesWithItsEndOrTheClosing)
{
    PresetLoadEnds ends;
    const uint64_t loaded = ends.NewTicket();
    const uint64_t waiting = ends.NewTicket();
    EXPECT_EQ(ends.GetLastTicket(), waiting);
    EXPECT_FALSE(ends.Wait(loaded, 0ms).has_value());

    auto waiter = std::async(std::launch::async, [&] { return ends.Wait(loaded, 60s); });
    ends.Report(loaded, {true, "Bell Tower", {}});
    ends.Report(loaded, {false, {}, "a newer load request replaced it"});
    ends.Report(0, {false, {}, "nobody waits for this one"});
    const auto end = waiter.get();
    ASSERT_TRUE(end.has_value());
    EXPECT_TRUE(end->loaded);
    EXPECT_EQ(end->presetName, "Bell Tower");

    auto closed = std::async(std::launch::async, [&] { return ends.Wait(waiting, 60s); });
    ends.Close("the preset loads were stopped");
    const auto stopped = closed.get();
    ASSERT_TRUE(stopped.has_value());
    EXPECT_FALSE(stopped->loaded);
    EXPECT_EQ(stopped->problem, "the preset loads were stopped");
    EXPECT_TRUE(ends.Wait(loaded, 0ms)->loaded);
}

// Only the newest ends are kept: a request whose end was dropped was replaced by the many after it.
TEST(PresetLoadEnds, AnEndDroppedForNewerOnesIsAReplacement)
{
    PresetLoadEnds ends;
    const uint64_t first = ends.NewTicket();
    ends.Report(first, {true, "First", {}});
    for (int i = 0; i < 64; ++i)
    {
        const uint64_t ticket = ends.NewTicket();
        ends.Report(ticket, {true, "Later", {}});
    }
    const auto end = ends.Wait(first, 0ms);
    ASSERT_TRUE(end.has_value());
    EXPECT_FALSE(end->loaded);
    EXPECT_EQ(end->problem, "newer load requests replaced it");
}

} // namespace
} // namespace Corvane::JuceCorvaneLib
