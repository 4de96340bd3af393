// The controller's share of a message loop cycle on a clock the test moves: the engine's output
// values are drained every 20 ms while blocks come and no more once they stop, and a delayed task
// runs at its time; each cycle answers when the next is due, which is what the loop sets its timer
// to.

#include "ProductInProcess.h"

#include "vodizivudo/src/VST3/sdk/MessageLoop.h"

#include <gtest/gtest.h>

using Corvane::VodizivUdo::MessageLoop;
using namespace ProductTest;
using namespace std::chrono_literals;

namespace
{

MessageLoop::TimePoint gNow{std::chrono::hours(1)};
MessageLoop::TimePoint TestNow()
{
    return gNow;
}

class MessageCycleTiming : public ::testing::Test
{
protected:
    void SetUp() override { MessageLoop::SetClockForTesting(&TestNow); }
    void TearDown() override { MessageLoop::SetClockForTesting(nullptr); }

    void Block(ProductInProcess& ioProduct)
    {
        std::vector<float> left(256), right(256);
        float* outputs[] = {left.data(), right.data()};
        ASSERT_TRUE(ioProduct.mPlugin->Process({}, {}, outputs, 256));
    }
};

} // namespace

TEST_F(MessageCycleTiming, DrainsEvery20msWhileBlocksComeAndRunsADelayedTaskAtItsTime)
{
    ProductInProcess product(48000.0, 256);
    ASSERT_TRUE(product.mPlugin);
    Corvane::Lumo::LumoController& controller = *product.mController;
    // What the start-up left to do runs first; then, with no block, only the slow periodic checks
    // (the preset browser's, every few seconds) are due.
    MessageLoop::TimePoint idle = controller.RunMessageLoopCycle();
    for (int i = 0; i < 200 && idle < gNow + 1s; ++i)
    {
        gNow = std::max(gNow + 1ms, idle);
        idle = controller.RunMessageLoopCycle();
    }
    ASSERT_GE(idle, gNow + 1s) << "a timer runs more than once a second with no block and nothing posted";

    // Blocks come: the drain runs at once and then every 20 ms, not before.
    Block(product);
    const MessageLoop::TimePoint drained = gNow;
    EXPECT_EQ(controller.RunMessageLoopCycle(), drained + 20ms);
    gNow += 19ms;
    Block(product);
    EXPECT_EQ(controller.RunMessageLoopCycle(), drained + 20ms) << "drained before its time";
    gNow += 1ms;
    EXPECT_EQ(controller.RunMessageLoopCycle(), drained + 40ms) << "not drained at its time";
    // The blocks stop: the next drain finds none since the one before and stops the timer.
    gNow += 20ms;
    EXPECT_EQ(controller.RunMessageLoopCycle(), idle) << "the drain goes on without blocks";

    bool ran = false;
    controller.PostDelayedTask(50ms, [&] { ran = true; });
    EXPECT_EQ(controller.RunMessageLoopCycle(), gNow + 50ms);
    gNow += 49ms;
    controller.RunMessageLoopCycle();
    EXPECT_FALSE(ran) << "the task ran before its time";
    gNow += 1ms;
    EXPECT_EQ(controller.RunMessageLoopCycle(), idle);
    EXPECT_TRUE(ran) << "the task did not run at its time";
}
