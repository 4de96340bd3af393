// The controller's share of a message loop cycle on a clock the test moves: the engine's output
// values are drained every 20 ms while blocks bring something and no more once they stop or bring
// nothing (silent blocks: only the processor load's value, twice a second), and a delayed task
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

    void Block(ProductInProcess& ioProduct, std::vector<Corvane::Host::MidiMessage> inMidi = {})
    {
        std::vector<float> left(256), right(256);
        float* outputs[] = {left.data(), right.data()};
        ASSERT_TRUE(ioProduct.mPlugin->Process(inMidi, {}, outputs, 256));
    }

    static Corvane::Host::MidiMessage Note(uint8_t inStatus, uint8_t inVelocity)
    {
        Corvane::Host::MidiMessage message;
        message.bytes[0] = inStatus;
        message.bytes[1] = 60;
        message.bytes[2] = inVelocity;
        return message;
    }

    // Cycles with nothing posted until only the slow periodic checks are due; their deadline.
    static MessageLoop::TimePoint Settle(Corvane::Lumo::LumoController& ioController)
    {
        MessageLoop::TimePoint idle = ioController.RunMessageLoopCycle();
        for (int i = 0; i < 200 && idle < gNow + 1s; ++i)
        {
            gNow = std::max(gNow + 1ms, idle);
            idle = ioController.RunMessageLoopCycle();
        }
        return idle;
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
    const MessageLoop::TimePoint idle = Settle(controller);
    ASSERT_GE(idle, gNow + 1s) << "a timer runs more than once a second with no block and nothing posted";

    // Blocks with notes come: the drain runs at once and then every 20 ms, not before.
    Block(product, {Note(0x90, 100)});
    const MessageLoop::TimePoint drained = gNow;
    EXPECT_EQ(controller.RunMessageLoopCycle(), drained + 20ms);
    gNow += 19ms;
    Block(product, {Note(0x80, 0)});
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

TEST_F(MessageCycleTiming, SilentBlocksLetTheDrainRestSaveForTheLoadValueAndANoteWakesIt)
{
    ProductInProcess product(48000.0, 256);
    ASSERT_TRUE(product.mPlugin);
    Corvane::Lumo::LumoController& controller = *product.mController;
    const MessageLoop::TimePoint idle = Settle(controller);
    ASSERT_GE(idle, gNow + 1s);

    // Silent blocks, one every 5 ms of the test's clock (256 frames are 5.3 ms): the first two
    // seconds settle the engine's silence, the third is counted. A cycle whose next deadline is
    // within the drain's 20 ms has the drain running.
    const auto silentSecond = [&] {
        int draining = 0;
        for (int i = 0; i < 200; ++i)
        {
            Block(product);
            gNow += 5ms;
            draining += controller.RunMessageLoopCycle() <= gNow + 20ms ? 1 : 0;
        }
        return draining;
    };
    const int settling = silentSecond() + silentSecond();
    EXPECT_GT(settling, 0);
    const int draining = silentSecond();
    // The processor load's value comes every half second and is delivered: a few cycles of drain
    // for each, where blocks that bring something keep it running in every cycle.
    EXPECT_GE(draining, 1) << "the processor load's value is no longer delivered";
    EXPECT_LE(draining, 30) << "the drain keeps running for silent blocks";

    // A note ends the rest at once: with silent blocks coming and the drain at rest, its block
    // wakes the drain, which runs at its next cycle.
    bool resting = false;
    for (int i = 0; i < 200 && !resting; ++i)
    {
        Block(product);
        gNow += 5ms;
        resting = controller.RunMessageLoopCycle() > gNow + 20ms;
    }
    ASSERT_TRUE(resting);
    gNow += 20ms;
    Block(product, {Note(0x90, 100)});
    EXPECT_EQ(controller.RunMessageLoopCycle(), gNow + 20ms) << "a block with a note did not wake the drain";
}
