// What the audio thread may call allocates nothing: log statements while logging is off, and
// while it is on on a thread marked as real-time (dropped, counted and reported later, without a
// lock), singleton access, value-mapping records and curves, and the performance logger's timing.

#include "LogTestSupport.h"
#include "tests/common/AllocationCounter.h"
#include "tests/common/LockCounter.h"

#include "basictools/Log.h"
#include "basictools/PerfLogger.h"
#include "basictools/RealTimeThread.h"
#include "basictools/Resources.h"
#include "basictools/math/mapping/PotardMappingFactory.h"

#include <gtest/gtest.h>

#include <cmath>

using Corvane::Test::ScopedAllocationCounter;
using namespace Corvane::MappingTools;
using Corvane::PerfLogger;

TEST(RealTime, LogStatementsWhileLoggingIsOff)
{
    CLog* log = CLog::GetInstance();
    // Asserted because the loop below is only meaningful while this module's logging is off.
    ASSERT_FALSE(log->ShouldLog("audio_engine", 12, 6));
    // Too long for a string's inline storage, so any copy made by a log statement would allocate
    // and be counted. It is built before the counter starts.
    const std::string text(100, 'x');
    ScopedAllocationCounter counter;
    for (int i = 0; i < 100; ++i)
    {
        CLOG_ERROR("audio_engine", "block ", i, " failed: ", text, ' ', 0.5);
        log->LogException("audio_engine", 12, "cond", 4);
    }
    EXPECT_EQ(counter.Count(), 0u);
}

// Gives these tests their own suite name while keeping the fixture's Configure and Take.
class RealTimeLog : public LogFixture
{
};

TEST_F(RealTimeLog, StatementsOnTheAudioThreadAreDroppedAndReportedByTheNextLine)
{
    Configure("LogInRelease 1\nLogOutputColors 0\nmidi debug\n");
    Take();   // the configuration's own report
    {
        const Corvane::RealTimeThreadScope realTime;
        // A second mark on the same thread checks that nested scopes unwind: once both are gone
        // the thread must count as ordinary again.
        const Corvane::RealTimeThreadScope nested;
        Corvane::Test::ScopedLockCounter locks;
        ScopedAllocationCounter allocations;
        for (int i = 0; i < 3; ++i)
            CLOG("midi", 2, "note on ", i, " velocity ", 0.5);
        EXPECT_EQ(allocations.Count(), 0u);
        // Where locks cannot be counted, only the allocation check applies.
        if (Corvane::Test::ScopedLockCounter::Available())
        {
            EXPECT_EQ(locks.Count(), 0u);
        }
        EXPECT_TRUE(Corvane::IsRealTimeThread());
    }
    EXPECT_FALSE(Corvane::IsRealTimeThread());
    EXPECT_EQ(Take(), "");
    EXPECT_EQ(Corvane::DroppedRealTimeLogCount(), 3u);

    // The first statement from an unmarked thread also carries the report of the three dropped
    // ones and sets the count back to zero.
    CLOG("midi", 2, "off the audio thread");
    const std::string text = Take();
    EXPECT_NE(text.find("off the audio thread"), std::string::npos) << text;
    EXPECT_NE(text.find("3 log statements of the audio thread dropped"), std::string::npos) << text;
    EXPECT_EQ(Corvane::DroppedRealTimeLogCount(), 0u);
}

TEST(RealTime, SingletonAccessAfterCreation)
{
    // Creating the instance may allocate, so it happens before counting starts.
    Corvane::Resources::GetInstance();
    ScopedAllocationCounter counter;
    for (int i = 0; i < 100; ++i)
    {
        EXPECT_NE(CLog::GetInstance(), nullptr);
        EXPECT_NE(Corvane::Resources::GetInstance(), nullptr);
    }
    EXPECT_EQ(counter.Count(), 0u);
}

TEST(RealTime, MappingRecordsAndCurves)
{
    // One record for each type from 0 to 16, built ahead of the counter because only copying,
    // moving and evaluating them must be free of allocation.
    MappingVariant records[17];
    for (int type = 0; type <= 16; ++type)
        CreatePotardMapping(records[type], static_cast<PotardMappingType>(type), -1, 1.0f, 100.0f, 2.0f, 13.0f);
    alignas(16) float block[64];
    ScopedAllocationCounter counter;
    float sum = 0.0f;
    for (const MappingVariant& record : records)
    {
        MappingVariant copy(record);
        MappingVariant assigned;
        assigned = copy;
        MappingVariant moved;
        moved = std::move(copy);
        // Adding the results up keeps the calls from being optimised away and lets one final check
        // catch an infinity or NaN from any curve.
        sum += assigned.ToPlain(0.3f) + moved.ToNormalized(assigned.ToPlain(0.7f));
        // A ramp from 0 to 1 covers the whole normalized range; entry 17 starts as 17/63, about
        // 0.27.
        for (int i = 0; i < 64; ++i)
            block[i] = static_cast<float>(i) / 63.0f;
        assigned.mapping->MapBlock(block, 64);
        sum += block[17];
    }
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_TRUE(std::isfinite(sum));
}

TEST(RealTime, PerformanceTimingOnTheMeasuringThread)
{
    // Registration and the budget belong to set-up, so they come before the counter. The loop then
    // nests the timing of column 1 inside that of column 0.
    auto point = PerfLogger::Register({"process", "voices"}, 1);
    point->Columns()[1].budget = 1000;
    ScopedAllocationCounter counter;
    for (int i = 0; i < 100; ++i)
    {
        point->Start(0);
        point->Start(1);
        point->Stop(1);
        point->Stop(0);
        point->AddMeasure(0, 1234);
    }
    EXPECT_EQ(counter.Count(), 0u);
}
