// The product's VST2 module under a host that writes parameters from its audio thread as fast as
// it can: nothing is allocated, no mutex is taken, memory stays flat, and getParameter answers
// the last value written, before and after the controller has taken it; the dispatcher's opcodes
// a host may send from its audio thread take no lock either.

#include "HostThreads.h"

#include "tests/common/AllocationCounter.h"
#include "tests/common/LockCounter.h"
#include "tools/host/Vst2Plugin.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace ProductTest;

namespace
{
size_t ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * size_t(sysconf(_SC_PAGESIZE));
}
} // namespace

TEST(ProductVst2, AudioThreadParameterWritesAreLockFreeAndCoalesced)
{
    std::string error;
    auto plugin = Corvane::Host::Vst2Plugin::Load(ProductVst2Module(), &error);
    ASSERT_TRUE(plugin) << error;
    ASSERT_TRUE(plugin->Prepare(kThreadsRate, kThreadsBlock, &error)) << error;
    AEffect* effect = plugin->GetEffect();
    const int32_t index = plugin->FindParameter("MstVol");
    ASSERT_GE(index, 0) << "no master volume among the VST2 parameters";

    // A held note's level, rendered by the host's blocks.
    auto noteLevel = [&] {
        std::vector<float> left(kThreadsBlock), right(kThreadsBlock);
        float* outputs[] = {left.data(), right.data()};
        double sum = 0.0;
        for (int block = 0; block < 40; ++block)
        {
            std::vector<Corvane::Host::MidiMessage> midi;
            if (block == 0)
                midi.push_back({0, {0x90, 60, 100}});
            if (block == 30)
                midi.push_back({0, {0x80, 60, 0}});
            EXPECT_TRUE(plugin->Process(midi, {}, outputs, kThreadsBlock));
            for (float sample : left)
                sum += double(sample) * double(sample);
        }
        return std::sqrt(sum / (40.0 * kThreadsBlock));
    };
    const double loud = noteLevel();
    ASSERT_GT(loud, 1e-3);

    constexpr int kWrites = 10'000'000;
    const size_t residentBefore = ResidentBytes();
    float last = 0.f;
    size_t allocations = 0;
    size_t locks = 0;
    {
        const Corvane::Test::ScopedAllocationCounter allocationCounter;
        const Corvane::Test::ScopedLockCounter lockCounter;
        for (int i = 0; i < kWrites; ++i)
        {
            last = float((kWrites - 1 - i) % 1000) / 1000.f;   // ends with 0: silence
            effect->setParameter(effect, index, last);
        }
        locks = lockCounter.Count();
        allocations = allocationCounter.Count();
    }
    EXPECT_EQ(allocations, 0u);
    if (Corvane::Test::ScopedLockCounter::Available())
    {
        EXPECT_EQ(locks, 0u);
    }
    // Ten million writes kept anywhere would take 80 MB at least; the bound leaves room for what
    // the instance's own start-up (the preset database filled in the background) takes meanwhile,
    // which the sanitizer builds keep resident.
    EXPECT_LT(ResidentBytes(), residentBefore + (32u << 20)) << "memory grew with the writes";
    EXPECT_FLOAT_EQ(effect->getParameter(effect, index), last);

    // A main-thread opcode holds the message loop (any cycle under way has ended) and hands the
    // waiting value over: from then on getParameter answers the controller's value.
    char name[64] = {};
    effect->dispatcher(effect, effGetEffectName, 0, 0, name, 0.f);
    EXPECT_FLOAT_EQ(effect->getParameter(effect, index), last) << "the controller did not take the last write";
    EXPECT_LT(noteLevel(), loud * 0.1) << "the engine did not hear the last write";
    // What the blocks bring back to the controller leaves the host's value as it was.
    effect->dispatcher(effect, effGetEffectName, 0, 0, name, 0.f);
    EXPECT_FLOAT_EQ(effect->getParameter(effect, index), last);
}

// What a host may send from its audio thread takes no lock: a cycle of the message loop holds its
// lock for the cycle's whole length, and the audio thread would wait for it.
TEST(ProductVst2, AudioThreadOpcodesTakeNoLock)
{
    std::string error;
    auto plugin = Corvane::Host::Vst2Plugin::Load(ProductVst2Module(), &error);
    ASSERT_TRUE(plugin) << error;
    ASSERT_TRUE(plugin->Prepare(kThreadsRate, kThreadsBlock, &error)) << error;
    AEffect* effect = plugin->GetEffect();
    VstEvents events{};
    size_t locks = 0;
    {
        const Corvane::Test::ScopedLockCounter lockCounter;
        effect->dispatcher(effect, effProcessEvents, 0, 0, &events, 0.f);
        for (const int opcode : {Corvane::VodizivUdo::Vst2::kEffStartProcess, Corvane::VodizivUdo::Vst2::kEffGetTailSize,
                                 Corvane::VodizivUdo::Vst2::kEffStopProcess})
            effect->dispatcher(effect, opcode, 0, 0, nullptr, 0.f);
        locks = lockCounter.Count();
    }
    if (!Corvane::Test::ScopedLockCounter::Available())
        GTEST_SKIP() << "the lock counter is not available in this build";
    EXPECT_EQ(locks, 0u);
    // The others still hold the loop: the counter sees that lock.
    char name[64] = {};
    {
        const Corvane::Test::ScopedLockCounter lockCounter;
        effect->dispatcher(effect, effGetEffectName, 0, 0, name, 0.f);
        EXPECT_GT(lockCounter.Count(), 0u);
    }
}
