/*
 * Checks the two singleton bases under concurrent use by counting constructions and destructions
 * in small test classes. CSingleton is tested for building one instance when many threads ask at
 * once, and for trying again after a constructor that throws. CRefCountedSingleton is tested for
 * living exactly as long as some Ref does. The counters run on through the whole process, so the
 * reference tests compare against values read at their start.
 */
#include "basictools/Singleton.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace
{

std::atomic<int> sPlainConstructions{0};

class PlainSingleton : public CSingleton<PlainSingleton>
{
public:
    PlainSingleton()
    {
        ++sPlainConstructions;
        // Widen the window in which a second thread could build another instance.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    virtual ~PlainSingleton() = default;
};

std::atomic<int> sCountedConstructions{0};
std::atomic<int> sCountedDestructions{0};

class CountedSingleton : public CRefCountedSingleton<CountedSingleton>
{
public:
    CountedSingleton() { ++sCountedConstructions; }
    virtual ~CountedSingleton() { ++sCountedDestructions; }
};

std::atomic<int> sFailuresLeft{1};

class FailingOnceSingleton : public CSingleton<FailingOnceSingleton>
{
public:
    FailingOnceSingleton()
    {
        // fetch_sub returns the value before the subtraction: the first construction sees 1 and
        // throws, the second sees 0 and succeeds.
        if (sFailuresLeft.fetch_sub(1) > 0)
            throw std::runtime_error("first construction fails");
    }
    virtual ~FailingOnceSingleton() = default;
};

template <class Body>
void RunOnThreads(int count, Body body)
{
    // Holds the threads back until all have been created, so that they enter the body as close
    // together as possible. The threads refer to this flag and to body, which is why they are
    // joined before the function returns.
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i)
        threads.emplace_back([&, i] {
            while (!go.load())
                std::this_thread::yield();
            body(i);
        });
    go.store(true);
    for (auto& t : threads)
        t.join();
}

} // namespace

TEST(Singleton, ConcurrentFirstCallsBuildOneInstance)
{
    std::vector<PlainSingleton*> seen(16, nullptr);
    // Each thread writes only its own slot, so the vector needs no lock.
    RunOnThreads(16, [&](int i) { seen[static_cast<size_t>(i)] = PlainSingleton::GetInstance(); });
    EXPECT_EQ(sPlainConstructions.load(), 1);
    for (PlainSingleton* p : seen)
        EXPECT_EQ(p, seen[0]);
    EXPECT_EQ(PlainSingleton::GetInstance(), seen[0]);
    EXPECT_NE(seen[0], nullptr);
}

TEST(Singleton, ThrowingConstructorLeavesNoInstanceAndTheNextCallRetries)
{
    EXPECT_THROW(FailingOnceSingleton::GetInstance(), std::runtime_error);
    EXPECT_NE(FailingOnceSingleton::GetInstance(), nullptr);
}

TEST(RefCountedSingleton, LastReferenceDestroysAndNextReferenceRebuilds)
{
    const int builtBefore = sCountedConstructions.load();
    const int destroyedBefore = sCountedDestructions.load();
    {
        CountedSingleton::Ref first;
        {
            CountedSingleton::Ref second;
            EXPECT_EQ(sCountedConstructions.load(), builtBefore + 1);
        }
        // The inner Ref is gone, but first still holds the instance, so nothing may be destroyed
        // yet.
        EXPECT_EQ(sCountedDestructions.load(), destroyedBefore);
    }
    EXPECT_EQ(sCountedDestructions.load(), destroyedBefore + 1);
    {
        CountedSingleton::Ref again;
        EXPECT_EQ(sCountedConstructions.load(), builtBefore + 2);
    }
    EXPECT_EQ(sCountedDestructions.load(), destroyedBefore + 2);
}

TEST(RefCountedSingleton, ConcurrentReferencesShareOneInstance)
{
    const int builtBefore = sCountedConstructions.load();
    std::atomic<int> mismatches{0};
    // Keeps the count above zero during the loops. Without it the instance could be destroyed and
    // rebuilt between two rounds, and comparing with expected would mean nothing. It is taken
    // after builtBefore, so it accounts for the one construction expected.
    CountedSingleton::Ref holder;
    CountedSingleton* expected = CountedSingleton::GetInstance();
    RunOnThreads(8, [&](int) {
        for (int i = 0; i < 200; ++i)
        {
            CountedSingleton::Ref ref;
            if (CountedSingleton::GetInstance() != expected)
                ++mismatches;
        }
    });
    EXPECT_EQ(mismatches.load(), 0);
    EXPECT_EQ(sCountedConstructions.load(), builtBefore + 1);
}

TEST(RefCountedSingleton, ConcurrentTakeAndReleaseNeverLeavesTwoInstances)
{
    const int destroyedBefore = sCountedDestructions.load();
    const int builtBefore = sCountedConstructions.load();
    // No outer Ref here, so the instance may be built and destroyed many times; how often depends
    // on timing, and only the balance is checked. GetInstance must not count as a reference, or
    // that balance would fail.
    RunOnThreads(8, [&](int) {
        for (int i = 0; i < 200; ++i)
        {
            CountedSingleton::Ref ref;
            EXPECT_NE(CountedSingleton::GetInstance(), nullptr);
        }
    });
    // Every instance built was destroyed again once the last reference went.
    EXPECT_EQ(sCountedConstructions.load() - builtBefore, sCountedDestructions.load() - destroyedBefore);
}
