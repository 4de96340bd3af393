/*
 * Exercises LoadOnce, which runs a loader's Load for a path and remembers the outcome under that
 * path, not in the loader object. Loaders with a chosen result and a shared run counter show when
 * a task ran and when a remembered state was returned instead. Since states outlive the loaders,
 * each test uses paths of its own. The last test covers thread names, which are set and read back
 * on a short-lived thread.
 */
#include "basictools/MultiThreadLoader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <pthread.h>
#include <stdexcept>
#include <thread>
#include <vector>

using Corvane::MultiThreadLoader;

namespace
{

// The result given at construction picks the outcome: a negative one throws a standard exception,
// 99 throws a plain int, and other values are returned as the load state.
class CountingLoader : public MultiThreadLoader
{
public:
    CountingLoader(std::atomic<int>& runs, int result, int delayMs = 0)
        : mRuns(runs), mResult(result), mDelayMs(delayMs)
    {
    }
    int Load(const std::string& argument) override
    {
        // Counted before the delay and any throw, so failed runs count too.
        ++mRuns;
        seenPath = path;
        seenArgument = argument;
        std::this_thread::sleep_for(std::chrono::milliseconds(mDelayMs));
        if (mResult < 0)
            throw std::runtime_error("bad file");
        if (mResult == 99)
            throw 42;
        return mResult;
    }
    std::string seenPath;
    std::string seenArgument;

private:
    std::atomic<int>& mRuns;
    int mResult;
    int mDelayMs;
};

} // namespace

TEST(MultiThreadLoader, ConcurrentCallersForOnePathRunOneTask)
{
    std::atomic<int> runs{0};
    std::vector<int> states(8, -1);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < states.size(); ++i)
        threads.emplace_back([&, i] {
            // Each thread has its own loader, so only the shared path can hold the runs to one.
            // The 30 ms delay keeps the first task busy while the other callers arrive.
            CountingLoader loader(runs, MultiThreadLoader::kLoaded, 30);
            states[i] = loader.LoadOnce("/params/shared.xml", "arg");
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(runs.load(), 1);
    for (int state : states)
        EXPECT_EQ(state, MultiThreadLoader::kLoaded);
    EXPECT_EQ(MultiThreadLoader::GetLoadState("/params/shared.xml"), MultiThreadLoader::kLoaded);
}

TEST(MultiThreadLoader, TheTaskSeesItsPathAndArgument)
{
    std::atomic<int> runs{0};
    CountingLoader loader(runs, MultiThreadLoader::kLoaded);
    EXPECT_EQ(loader.LoadOnce("/params/own.xml", "the argument"), MultiThreadLoader::kLoaded);
    EXPECT_EQ(loader.seenPath, "/params/own.xml");
    EXPECT_EQ(loader.seenArgument, "the argument");
}

TEST(MultiThreadLoader, FailuresAreFinalAndZeroLeavesThePathOpen)
{
    std::atomic<int> runs{0};
    for (const char* path : {"/params/throws.xml", "/params/throws_other.xml"})
    {
        SCOPED_TRACE(path);
        CountingLoader failing(runs, std::string(path).find("other") != std::string::npos ? 99 : -1);
        EXPECT_EQ(failing.LoadOnce(path, ""), MultiThreadLoader::kFailed);
        // This loader would succeed, but the path has already failed, so its Load is not run and
        // the old failure comes back.
        CountingLoader later(runs, MultiThreadLoader::kLoaded);
        EXPECT_EQ(later.LoadOnce(path, ""), MultiThreadLoader::kFailed);
        EXPECT_EQ(MultiThreadLoader::GetLoadState(path), MultiThreadLoader::kFailed);
    }
    // One run for each of the two paths; the later loaders added none.
    EXPECT_EQ(runs.load(), 2);

    CountingLoader undecided(runs, MultiThreadLoader::kNotLoaded);
    EXPECT_EQ(undecided.LoadOnce("/params/open.xml", ""), MultiThreadLoader::kNotLoaded);
    CountingLoader next(runs, MultiThreadLoader::kLoaded);
    EXPECT_EQ(next.LoadOnce("/params/open.xml", ""), MultiThreadLoader::kLoaded);
    // The two failures above plus two runs for the open path: a kNotLoaded result does not settle
    // it, so the next caller loads again.
    EXPECT_EQ(runs.load(), 4);
    EXPECT_EQ(MultiThreadLoader::GetLoadState("/params/never.xml"), MultiThreadLoader::kNotLoaded);
}

TEST(MultiThreadLoader, DifferentPathsLoadInParallel)
{
    // Each task waits until the other has started: this only ends if both run at once.
    std::atomic<int> started{0};
    class RendezvousLoader : public MultiThreadLoader
    {
    public:
        explicit RendezvousLoader(std::atomic<int>& count) : mCount(count) {}
        int Load(const std::string&) override
        {
            ++mCount;
            // The deadline turns serial loading into a failed check instead of a hang: the first
            // task would time out at a count of 1 and return kFailed.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (mCount.load() < 2 && std::chrono::steady_clock::now() < deadline)
                std::this_thread::yield();
            return mCount.load() >= 2 ? kLoaded : kFailed;
        }

    private:
        std::atomic<int>& mCount;
    };
    int first = 0;
    int second = 0;
    std::thread a([&] { first = RendezvousLoader(started).LoadOnce("/params/a.xml", ""); });
    std::thread b([&] { second = RendezvousLoader(started).LoadOnce("/params/b.xml", ""); });
    a.join();
    b.join();
    EXPECT_EQ(first, MultiThreadLoader::kLoaded);
    EXPECT_EQ(second, MultiThreadLoader::kLoaded);
}

TEST(ThreadNames, NamesAndPrefixes)
{
    auto nameOf = [](const char* text, size_t length) {
        std::string result;
        std::thread worker([&] {
            Corvane::SetCurrentThreadName(text, length);
            char buffer[32] = {};
            pthread_getname_np(pthread_self(), buffer, sizeof(buffer));
            result = buffer;
        });
        // Joining first makes the worker's write to result visible before it is returned.
        worker.join();
        return result;
    };
    EXPECT_EQ(nameOf("PerfLogger", 10), "PerfLogger");
    EXPECT_EQ(nameOf("PerfLogger", 4), "Perf");
    // Linux thread names hold 15 bytes plus the terminator, so these 22 characters lose their last
    // 7.
    EXPECT_EQ(nameOf("PresetLoaderThreadName", 22), "PresetLoaderThr");
    // Never cut inside a character: "é" would straddle the 15-byte limit here.
    EXPECT_EQ(nameOf("abcdefghijklmn\xC3\xA9", 16), "abcdefghijklmn");
}
