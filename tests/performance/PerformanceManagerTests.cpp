// The manager's queues, histories, aggregates and named data points, drained by its thread.
#include "PerformanceWait.h"

#include "vodizivudo/src/VST3/PerformanceManager.h"

#include <gtest/gtest.h>

#include <cstring>

using Corvane::VodizivUdo::PerformanceManagerImpl;
using Corvane::VodizivUdo::Performance::AudioProcessingStatistics;
using Corvane::VodizivUdo::Performance::RenderStatistics;
using PerformanceTest::Block;
using PerformanceTest::WaitFor;

// Pushes audio and render records into a manager and checks what can be read back: a history of
// recent blocks, the mean, minimum and maximum over it, and data points kept by name. Records wait
// in a queue until the background thread or a reader drains them, so most results are polled with
// WaitFor. Whether the thread is active or asleep and how often it has looked are static, shared
// by the whole process, so these tests need no other manager to be alive.
TEST(PerformanceManager, NamedDataPointsKeepTheLastValueUnitAndCount)
{
    PerformanceManagerImpl manager;
    manager.SetNamedDataPoint("Load", "ms", 3.0f);
    manager.SetNamedDataPoint("Load", "s", 4.0f);
    auto point = manager.GetNamedDataPoint("Load");
    ASSERT_TRUE(point);
    EXPECT_EQ(point->unit[0], 's');
    // The shorter unit must end the text itself: without the terminator the second letter of ms
    // would remain and read as ss.
    EXPECT_EQ(point->unit[1], '\0');
    EXPECT_EQ(point->count, 2);
    EXPECT_EQ(point->value, 4.0f);
    EXPECT_EQ(manager.GetValue("Load")->second, "s");
    // More calls than the counter can hold: it must stop at 65535, where a wrapping 16-bit count
    // would show 70000 - 65536 = 4464.
    for (int i = 0; i < 70000; ++i)
        manager.RecordValue("Many", "us/sample", 1.0f);
    EXPECT_EQ(manager.GetNamedDataPoint("Many")->count, 65535);
    // Only the first two characters of a unit are kept.
    EXPECT_EQ(manager.GetValue("Many")->second, "us");
    EXPECT_FALSE(manager.GetNamedDataPoint("Never"));
    manager.CleanNamedDataPoints();
    EXPECT_FALSE(manager.GetNamedDataPoint("Load"));
}

TEST(PerformanceManager, AudioHistoryHoldsOneSecondOfBlocks)
{
    PerformanceManagerImpl manager;
    ASSERT_TRUE(WaitFor([] { return PerformanceManagerImpl::IsActive(); }));
    ASSERT_TRUE(manager.PushAudioStatistics(Block(1.0f, 480)));
    // The capacity is the number of blocks in one second: 48000 / 480 = 100.
    ASSERT_TRUE(WaitFor([&] { return manager.GetAudioHistoryCapacity() == 100; }));
    for (int i = 0; i < 150; ++i)
    {
        // Tries again while the queue is full, since a failed push stores nothing; the wait ends
        // with the first push that succeeds.
        ASSERT_TRUE(WaitFor([&] { return manager.PushAudioStatistics(Block(float(i), 512, 44100.0f)); }));
    }
    AudioProcessingStatistics newest[10];
    // 44100 / 512 is 86.1, cut to 86 blocks. The return value is the number held, not the number
    // copied, and the copy runs from older to newer, so the last block, 149, is in newest[9].
    ASSERT_TRUE(WaitFor([&] { return manager.CopyAudioHistory(newest, 10) == 86 && newest[9].totalTime == 149.0f; }));
    EXPECT_EQ(manager.GetAudioHistoryCapacity(), 86u);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(newest[i].totalTime, float(140 + i));
    // Asking for none copies nothing and still tells how many are held.
    EXPECT_EQ(manager.CopyAudioHistory(newest, 0), 86u);
}

TEST(PerformanceManager, AggregatesOnceEnabled)
{
    PerformanceManagerImpl manager;
    for (float total : {1.0f, 2.0f, 6.0f})
        ASSERT_TRUE(manager.PushAudioStatistics(Block(total, 480)));
    AudioProcessingStatistics history[3];
    // Once all three are in the history, the zero mean below can only come from the statistics
    // being off, not from records still waiting.
    ASSERT_TRUE(WaitFor([&] { return manager.CopyAudioHistory(history, 3) == 3; }));
    EXPECT_EQ(manager.GetAudioStatistics().mean.totalTime, 0.0f);
    manager.EnableStatistics(true);
    // Nothing is pushed after enabling, so the blocks already held are counted: (1 + 2 + 6) / 3 =
    // 3.
    ASSERT_TRUE(WaitFor([&] { return manager.GetAudioStatistics().mean.totalTime == 3.0f; }));
    const auto aggregate = manager.GetAudioStatistics();
    EXPECT_EQ(aggregate.minimum.totalTime, 1.0f);
    EXPECT_EQ(aggregate.maximum.totalTime, 6.0f);
    // The blocks have 480 samples each, but the mean leaves this field at 0.
    EXPECT_EQ(aggregate.mean.numSamples, 0);
}

TEST(PerformanceManager, AtRestTheThreadSleepsUntilARecordOrASettingWakesIt)
{
    PerformanceManagerImpl manager;
    ASSERT_TRUE(manager.PushAudioStatistics(Block(1.0f, 480)));
    ASSERT_TRUE(WaitFor([] { return PerformanceManagerImpl::IsAsleep(); }));
    ASSERT_TRUE(manager.PushAudioStatistics(Block(2.0f, 480)));
    AudioProcessingStatistics history[2];
    ASSERT_TRUE(WaitFor([&] { return manager.CopyAudioHistory(history, 2) == 2; }));
    // Must be asleep again here, so that the setting alone has to wake the thread for the mean of
    // 1.5.
    ASSERT_TRUE(WaitFor([] { return PerformanceManagerImpl::IsAsleep(); }));
    manager.EnableStatistics(true);
    ASSERT_TRUE(WaitFor([&] { return manager.GetAudioStatistics().mean.totalTime == 1.5f; }));
    ASSERT_TRUE(WaitFor([] { return PerformanceManagerImpl::IsAsleep(); }));
    RenderStatistics frame;
    frame.renderFrame = 4.0f;
    ASSERT_TRUE(manager.PushRenderStatistics(frame));
    ASSERT_TRUE(WaitFor([&] { return manager.GetRenderStatistics().mean.renderFrame == 4.0f; }));
}

// Blocks that nobody reads wake the thread once a quarter of the queue waits, not once a block:
// a reader drains what waits itself and sees every record pushed before it.
TEST(PerformanceManager, RecordsWakeTheThreadOnlyWhenAQuarterOfTheQueueWaits)
{
    PerformanceManagerImpl manager;
    constexpr size_t kQuarter = PerformanceManagerImpl::kQueueCapacity / 4;
    ASSERT_TRUE(WaitFor([] { return PerformanceManagerImpl::IsAsleep(); }));
    // Taken while the thread sleeps, so that looks from its start are not counted.
    const uint64_t looks = PerformanceManagerImpl::GetLookCount();
    AudioProcessingStatistics newest;
    for (int round = 0; round < 8; ++round)
    {
        // Pushes one record less than a quarter, just below the number that wakes the thread.
        // Eight such rounds exceed the whole queue, so the pushes only keep succeeding because the
        // read below empties it.
        for (size_t i = 0; i + 1 < kQuarter; ++i)
            ASSERT_TRUE(manager.PushAudioStatistics(Block(float(i), 64)));
        // 48000 / 64 = 750 blocks fill one second. The first round must already reach that, so a
        // quarter of the queue has to stay above 750.
        ASSERT_EQ(manager.CopyAudioHistory(&newest, 1), 750u);
        EXPECT_EQ(newest.totalTime, float(kQuarter - 2));
    }
    // One look at most: a wake posted before the first push may still be taken.
    EXPECT_LE(PerformanceManagerImpl::GetLookCount(), looks + 1);
    const uint64_t before = PerformanceManagerImpl::GetLookCount();
    // This time the full quarter is pushed and nothing reads, which leaves the draining to the
    // thread.
    for (size_t i = 0; i < kQuarter; ++i)
        ASSERT_TRUE(manager.PushAudioStatistics(Block(float(i), 64)));
    EXPECT_TRUE(WaitFor([&] { return PerformanceManagerImpl::GetLookCount() > before; }));
}

TEST(PerformanceManager, FirstFrameWithAGpuTimeIsTheFirstPaint)
{
    PerformanceManagerImpl manager;
    RenderStatistics frame;
    // A frame without a GPU time doesn't count as painted.
    manager.PushRenderStatistics(frame);
    EXPECT_FALSE(manager.GetNamedDataPoint("First onscreen paint"));
    frame.gpu = 0.5f;
    manager.PushRenderStatistics(frame);
    // A second frame with a GPU time must leave the point alone, hence the count of 1.
    manager.PushRenderStatistics(frame);
    const auto paint = manager.GetNamedDataPoint("First onscreen paint");
    ASSERT_TRUE(paint);
    EXPECT_EQ(paint->count, 1);
    EXPECT_GT(paint->value, 0.0f);
    EXPECT_EQ(paint->unit[0], 's');
}

TEST(PerformanceManager, TheThreadRunsWhileAManagerLives)
{
    {
        PerformanceManagerImpl manager;
        EXPECT_TRUE(WaitFor([] { return PerformanceManagerImpl::IsActive(); }));
    }
    // Checked without waiting: the thread must have ended by the time the last manager's
    // destructor returns.
    EXPECT_FALSE(PerformanceManagerImpl::IsActive());
    // A later manager has to start the thread anew.
    PerformanceManagerImpl again;
    EXPECT_TRUE(WaitFor([] { return PerformanceManagerImpl::IsActive(); }));
}
