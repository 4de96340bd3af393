/*
 * Runs the logger and the real-time thread marks from several threads at once. Each logger test
 * pairs threads that log in a loop with one thread that changes something under them: the
 * configuration, the user count or the attached sink. An atomic stop flag, set only after the last
 * change, ends the loops, so logging overlaps every change. Some failures would show as a crash or
 * a hang and not as a failed expectation.
 */
#include "LogTestSupport.h"

#include "basictools/RealTimeThread.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <regex>
#include <thread>
#include <vector>

namespace
{

// Each thread gets its own copy of the body and its index. All threads are joined before the
// return, so a body may capture the caller's locals by reference.
template <class Body>
void RunLogOnThreads(int count, Body body)
{
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i)
        threads.emplace_back(body, i);
    for (auto& t : threads)
        t.join();
}

// The mutex and the fields live in the object itself, so a write that arrives after its
// destruction would touch freed memory. The detaching test relies on this to expose a late writer.
class CountingOutput : public CLog::Output
{
public:
    void Write(const std::string& line) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        ++count;
        last = line;
    }
    std::mutex mMutex;
    int count = 0;
    std::string last;
};

} // namespace

TEST_F(LogFixture, ConcurrentStatementsWriteWholeLinesAndAddEachCategoryOnce)
{
    Configure("LogInRelease 1\nLogOutputColors 0\n");
    Take();
    constexpr int kThreads = 8;
    // Being constexpr, this can be read inside the lambda below without a capture.
    constexpr int kLines = 200;
    RunLogOnThreads(kThreads, [](int t) {
        for (int i = 0; i < kLines; ++i)
        {
            // All 8 threads start with cat0 and go on in the same order, so they compete to add
            // each new category; the map must still end with 10 entries.
            const std::string category = "cat" + std::to_string(i % 10);
            CLOG_WARNING(category, "thread ", t, " line ", i);
        }
    });
    const std::string output = Take();
    const std::regex line(R"(\| \d+ +\| T\d+ +\| cat\d {8}\| warning \| thread \d line \d+)");
    size_t count = 0;
    size_t start = 0;
    for (size_t end = output.find('\n'); end != std::string::npos; end = output.find('\n', start))
    {
        const std::string one = output.substr(start, end - start);
        EXPECT_TRUE(std::regex_match(one, line)) << one;
        ++count;
        start = end + 1;
    }
    // Nothing may follow the last line break. Together with the count of 8 * 200 = 1600 matching
    // lines, this shows that no line was lost, split or mixed with another.
    EXPECT_EQ(start, output.size());
    EXPECT_EQ(count, static_cast<size_t>(kThreads * kLines));
    EXPECT_EQ(CLog::GetInstance()->GetSettings().mCategories.size(), 10u);
}

TEST_F(LogFixture, ReconfiguringWhileOthersLogNeverWritesIntoAClosedFile)
{
    std::atomic<bool> stop{false};
    std::thread reader([&] {
        for (int round = 0; round < 20; ++round)
        {
            const std::string file = mDir / ("run" + std::to_string(round % 3) + ".log");
            // Even rounds send the output to a file and odd rounds back to standard output, so the
            // target changes each time while the others log. With three names in turn, round 6
            // opens run0.log again.
            Configure(round % 2 == 0 ? "OutputFile " + file + "\nExtendedFilename 0\n" : "LogInRelease 1\n");
            CLog::GetInstance()->SetCategoryLevel("level", 5, round % 7);
        }
        stop.store(true);
    });
    RunLogOnThreads(4, [&](int t) {
        while (!stop.load())
            CLOG_ERROR("busy", "from ", t);
    });
    reader.join();
    // Returns to the defaults once no thread logs any more, so the next check concerns the
    // standard output stream itself: switching files must not have left it unusable.
    Configure("# close\n");
    std::cout << "still writable" << std::endl;
    EXPECT_NE(Take().find("still writable\n"), std::string::npos);
}

TEST_F(LogFixture, LastReleaseWhileOthersLogLeavesAWorkingLogger)
{
    CLog::Acquire();
    Configure("LogInRelease 1\nLogOutputColors 0\n");
    std::atomic<bool> stop{false};
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // The release has to finish before the flag is set. A thread that leaves its loop then
        // finds the defaults restored, and its last statement must be dropped.
        CLog::Release();
        stop.store(true);
    });
    RunLogOnThreads(4, [&](int t) {
        while (!stop.load())
            CLOG_WARNING("late", "from ", t);
        CLOG_WARNING("late", "after release");
    });
    releaser.join();
    EXPECT_FALSE(CLog::GetInstance()->ShouldLog("late", 4, 6));
    EXPECT_EQ(Take().find("after release"), std::string::npos);
}

TEST_F(LogFixture, DetachingTheSinkWaitsForWritesInProgress)
{
    Configure("LogInRelease 1\n");
    std::atomic<bool> stop{false};
    // RunLogOnThreads blocks until its threads end, so it gets a thread of its own and this one
    // stays free to attach and detach sinks.
    std::thread writers([&] {
        RunLogOnThreads(3, [&](int) {
            while (!stop.load())
                CLOG_ERROR("sink", "line");
        });
    });
    for (int round = 0; round < 50; ++round)
    {
        auto sink = std::make_unique<CountingOutput>();
        CLog::GetInstance()->SetOutput(sink.get());
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        // This call may return only when no thread is still inside Write, because the sink is
        // destroyed right after it. The pause before it gives the writers time to get in.
        CLog::GetInstance()->SetOutput(nullptr);
        sink.reset();   // no writer may still be inside it
    }
    stop.store(true);
    writers.join();
    SUCCEED();
}

// A scope's end frees its slot for any other thread: threads that enter and leave scopes side by
// side each see only their own mark, and afterwards every slot can be taken at once.
TEST(RealTimeScope, ThreadsEnteringAndLeavingSideBySideSeeOnlyTheirOwnMarkAndFreeTheirSlots)
{
    std::atomic<int> wrong{0};
    RunLogOnThreads(8, [&](int) {
        for (int i = 0; i < 2000; ++i)
        {
            {
                const Corvane::RealTimeThreadScope realTime;
                // A second scope on the same thread must be accepted, and once both have ended the
                // thread must no longer be marked.
                const Corvane::RealTimeThreadScope nested;
                if (!Corvane::IsRealTimeThread())
                    wrong.fetch_add(1);
            }
            if (Corvane::IsRealTimeThread())
                wrong.fetch_add(1);
        }
    });
    EXPECT_EQ(wrong.load(), 0);

    constexpr int kAll = Corvane::RealTimeThreadScope::kMaxThreads;
    std::atomic<int> inside{0};
    std::atomic<int> marked{0};
    RunLogOnThreads(kAll, [&](int) {
        const Corvane::RealTimeThreadScope realTime;
        inside.fetch_add(1);
        // Without this wait an early thread could leave and pass its slot on, which would hide a
        // slot that the 16000 rounds above had failed to free.
        while (inside.load() < kAll)   // every thread holds its scope at once
            std::this_thread::yield();
        if (Corvane::IsRealTimeThread())
            marked.fetch_add(1);
    });
    EXPECT_EQ(marked.load(), kAll);
    EXPECT_FALSE(Corvane::IsRealTimeThread());
}
