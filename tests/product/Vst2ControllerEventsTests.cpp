// The product's MIDI-mapping answer on the audio thread: the VST2 wrapper maps its host's
// controllers, channel pressure and pitch bend to parameters there, and a VST3 host may ask for
// the mapping there too. Neither waits for the module's message loop (a cycle holds it for its
// whole length; here another thread holds it throughout), takes a lock or allocates, with the
// MIDI log on or off; each event reaches the parameter the mapping names.

#include "ProductVst2InProcess.h"

#include "tests/common/AllocationCounter.h"
#include "tests/common/LockCounter.h"
#include "tests/common/LogCapture.h"
#include "tests/common/WaitFor.h"
#include "vodizivudo/src/CorvaneProcessor/ProcessDataManager.h"
#include "vodizivudo/src/VST3/sdk/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <optional>
#include <thread>

using Corvane::Host::MidiMessage;
using Corvane::VodizivUdo::MessageLoop;
using Corvane::VodizivUdo::MessageLoopScope;

namespace
{
constexpr double kRate = 48000.0;
constexpr int32_t kBlock = 256;
constexpr int16_t kController = 20;

// Who asks for the mapping on the audio thread.
enum class Asker
{
    kVst2Block,     // the VST2 wrapper, for the events of its host's block
    kMappingQuery,  // a VST3 host, through the controller's mapping interface
};

struct AudioThreadCase
{
    const char* mName;
    Asker mAsker;
    bool mMidiLog;
};

void PrintTo(const AudioThreadCase& inCase, std::ostream* outStream)
{
    *outStream << inCase.mName;
}

// What the audio thread's work cost it: counted on that thread.
struct AudioThreadCount
{
    size_t mAllocations = 0;
    size_t mLocks = 0;
};

// The work on an audio thread of its own while this thread holds the message loop; false when
// it did not end while the loop was held (it waited for it, and ends once it is let go).
bool RunWhileTheLoopIsHeld(const std::function<void()>& inWork, AudioThreadCount& outCount)
{
    std::atomic<bool> done{false};
    std::thread audio;
    bool ended = false;
    {
        const MessageLoopScope hold(MessageLoop::GetCurrent().get());
        audio = std::thread([&] {
            {
                const Corvane::Test::ScopedAllocationCounter allocations;
                const Corvane::Test::ScopedLockCounter locks;
                inWork();
                outCount.mLocks = locks.Count();
                outCount.mAllocations = allocations.Count();
            }
            done.store(true);
        });
        ended = Corvane::Test::WaitFor([&] { return done.load(); });
    }
    audio.join();
    return ended;
}
} // namespace

class ProductAudioThreadMapping : public ::testing::TestWithParam<AudioThreadCase>
{
};

TEST_P(ProductAudioThreadMapping, NeitherWaitsForTheMessageLoopNorLocksNorAllocates)
{
    const AudioThreadCase& c = GetParam();
    ProductTest::ProductVst2InProcess product(kRate, kBlock, true);
    ASSERT_TRUE(product.mPlugin);
    ASSERT_NE(MessageLoop::GetCurrent(), nullptr);
    Corvane::Lumo::LumoController& controller = *product.mController;
    uint32_t volume = 0;
    // What the mapping answers for a learned controller, channel pressure and pitch bend.
    struct Answer
    {
        int16_t mChannel;
        int16_t mNumber;
        Steinberg::Vst::ParamID mId = Steinberg::Vst::kNoParamId;
    };
    Answer answers[] = {{0, kController}, {0, 128}, {0, 129}, {3, kController}};
    {
        const MessageLoopScope hold(MessageLoop::GetCurrent().get());
        volume = controller.GetParamIdFromName("MasterVolume").value_or(0);
        ASSERT_TRUE(controller.AssignMidiController(volume, kController, 0, false));
        // Every move takes the parameter where the controller stands.
        controller.GetMidiConfigs().SetGlobalTakeoverMode(Corvane::JuceCorvaneLib::kTakeoverNone);
        for (Answer& a : answers)
            ASSERT_EQ(controller.getMidiControllerAssignment(0, a.mChannel, a.mNumber, a.mId), Steinberg::kResultOk);
    }
    std::optional<Corvane::Test::LogCapture> log;
    if (c.mMidiLog)
        log.emplace(std::vector<std::string>{"midi"}, "product-audio-thread-mapping", true);

    std::vector<float> left(kBlock), right(kBlock);
    float* outputs[] = {left.data(), right.data()};
    const std::vector<MidiMessage> block = {{0, {0x90, 60, 100}},  {40, {0xB0, uint8_t(kController), 30}},
                                            {60, {0xD0, 64, 0}},   {80, {0xA0, 60, 50}},
                                            {120, {0xB0, uint8_t(kController), 90}}, {200, {0xE0, 0x00, 0x60}}};
    AEffect* effect = product.mPlugin->GetEffect();
    const int32_t volumeIndex = product.mPlugin->FindParameter("MstVol");
    ASSERT_GE(volumeIndex, 0) << "no master volume among the VST2 parameters";
    const auto work = [&] {
        if (c.mAsker == Asker::kVst2Block)
        {
            EXPECT_TRUE(product.mPlugin->Process(block, {}, outputs, kBlock));
            // As a host that records automation reads it back on its audio thread.
            EXPECT_GE(effect->getParameter(effect, volumeIndex), 0.0f);
            return;
        }
        for (const Answer& a : answers)
        {
            Steinberg::Vst::ParamID id = Steinberg::Vst::kNoParamId;
            EXPECT_EQ(controller.getMidiControllerAssignment(0, a.mChannel, a.mNumber, id), Steinberg::kResultOk);
            EXPECT_EQ(id, a.mId) << a.mChannel << "/" << a.mNumber;
        }
    };
    // Whatever is set up on first use happens outside the count.
    work();
    AudioThreadCount count;
    EXPECT_TRUE(RunWhileTheLoopIsHeld(work, count)) << "the audio thread waited for the message loop";
    EXPECT_EQ(count.mAllocations, 0u);
    if (Corvane::Test::ScopedLockCounter::Available())
    {
        EXPECT_EQ(count.mLocks, 0u);
    }
    if (c.mAsker != Asker::kVst2Block)
        return;
    // The engine took each event's value from the block.
    const Corvane::VodizivUdo::ProcessDataManager* engineSide = controller.GetProcessDataManager();
    ASSERT_NE(engineSide, nullptr);
    EXPECT_NEAR(engineSide->GetCachedValue(volume), 90 / 127.0f, 1e-6f);
    EXPECT_NEAR(engineSide->GetCachedValue(answers[1].mId), 64 / 127.0f, 1e-6f);
    EXPECT_NEAR(engineSide->GetCachedValue(answers[2].mId), (0x60 << 7) / 16383.0f, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(
    Askers, ProductAudioThreadMapping,
    ::testing::Values(AudioThreadCase{"Vst2Block", Asker::kVst2Block, false},
                      AudioThreadCase{"Vst2BlockWithTheMidiLog", Asker::kVst2Block, true},
                      AudioThreadCase{"MappingQuery", Asker::kMappingQuery, false},
                      AudioThreadCase{"MappingQueryWithTheMidiLog", Asker::kMappingQuery, true}),
    [](const ::testing::TestParamInfo<AudioThreadCase>& inInfo) { return std::string(inInfo.param.mName); });
