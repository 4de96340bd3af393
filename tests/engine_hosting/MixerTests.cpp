// The mixer driving the real engine in the manager's slots from VST3 host blocks.

#include "HostingTestUtils.h"
#include "TestController.h"
#include "tests/engine_core/EngineHost.h"
#include "vodizivudo/src/CorvaneProcessor/PlugInsMixer.h"
#include "vodizivudo/src/CorvaneProcessor/ProcessDataManager.h"
#include "vodizivudo/src/VST3/sdk/HostProcessing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#ifdef LUMO_ENGINE_LIBRARY

using namespace Corvane;
using namespace Corvane::VodizivUdo;
namespace Vst = Steinberg::Vst;

namespace
{

constexpr int32_t kLumo = 2;   // processor id of the engine in the test descriptors
// Frames compared per render; the last note event is at 8000, so the tail after it is covered too.
constexpr uint32_t kMixerTestsTotal = 12000;

struct Note
{
    uint32_t mFrame;
    bool mOn;
    uint8_t mPitch;
};

// Sorted by frame. 130 and 1001 are multiples of 13 and 4096 opens the second 4096-frame block, so
// events fall on block edges as well as inside blocks. Pitch 72 gets no note-off and still sounds
// at the end.
constexpr Note kMixerTestsNotes[] = {{130, true, 60}, {1001, true, 67}, {3000, false, 60}, {4096, true, 72}, {8000, false, 67}};
// Velocity 100 after the host's float travels through x 127 and truncation.
constexpr float kVelocity = 100.5f / 127.0f;

// A VST3 host block with two owned output channels and an event list.
class VstBlock
{
public:
    // mPointers is built from mChannels, which has to be declared before it. The bus and the
    // process data then point at members of this same object, so a block must stay where it was
    // built and not be copied.
    explicit VstBlock(uint32_t inMaxFrames)
        : mChannels(2, std::vector<float>(inMaxFrames, 0.0f))
        , mPointers{mChannels[0].data(), mChannels[1].data()}
    {
        mBus.numChannels = 2;
        mBus.channelBuffers32 = mPointers;
        mData.processMode = Vst::kRealtime;
        mData.numOutputs = 1;
        mData.outputs = &mBus;
        mData.inputEvents = &mEvents;
    }
    // Call once per block before adding notes: it drops the previous events and zeroes the outputs
    // over their full length. Other fields, such as an output event list set by a test, keep their
    // values.
    Vst::ProcessData& Begin(uint32_t inFrames)
    {
        for (auto& c : mChannels)
            std::fill(c.begin(), c.end(), 0.0f);
        mEvents.clear();
        mData.numSamples = static_cast<int32_t>(inFrames);
        return mData;
    }
    void AddNote(const Note& inNote, int32_t inOffset)
    {
        // Zero-initialised, so the channel is 0 and a note-off has velocity 0.
        Vst::Event e{};
        e.sampleOffset = inOffset;
        e.type = inNote.mOn ? Vst::Event::kNoteOnEvent : Vst::Event::kNoteOffEvent;
        if (inNote.mOn)
        {
            e.noteOn.pitch = inNote.mPitch;
            e.noteOn.velocity = kVelocity;
        }
        else
            e.noteOff.pitch = inNote.mPitch;
        mEvents.addEvent(e);
    }
    const float* Output(uint32_t inChannel) const { return mChannels[inChannel].data(); }
    Vst::ProcessData& Data() { return mData; }

private:
    std::vector<std::vector<float>> mChannels;
    float* mPointers[2];
    Vst::AudioBusBuffers mBus{};
    Vst::EventList mEvents{1024};
    Vst::ProcessData mData{};
};

// Wraps the patch values between preset-loading 1 and 0, so the engine receives them as one preset
// load. The setter decides where they go.
template <class Set>
void ApplyPatch(Set inSet)
{
    inSet(Test::EngineIndex::kPresetLoading, 1.0f);
    for (const auto& value : Test::InitPatch())
        inSet(value.first, value.second);
    inSet(Test::EngineIndex::kPresetLoading, 0.0f);
}

// Chosen over the template for a handler argument, because a plain function wins when both match
// equally; the lambda it passes on can only match the template.
void ApplyPatch(PlugInHandler& ioHandler)
{
    ApplyPatch([&ioHandler](uint32_t inIndex, float inValue) {
        ioHandler.SetParameterValueChecked(ParameterPacket{static_cast<int32_t>(inIndex), 0, inValue});
    });
}

// Manager with the engine in slot 0, process-data manager and mixer at 44.1 kHz.
struct MixerRig
{
    // The order matters: the factories must be loaded before slot 0 holds an engine, the mixer
    // needs the manager and the process data, and the patch comes last, once the sample rate is
    // set.
    MixerRig()
    {
        HostingTest::DeclareProcessors();
        EXPECT_TRUE(mManager.Init(nullptr, nullptr));
        mManager.LoadPlugInsFactories();   // false: two descriptors name no working engine
        mProcessData.SetUp(&mController, &mManager);
        mMixer = std::make_unique<PlugInsMixer>(mManager, mProcessData);
        mMixer->SetSampleRate(44100.0f, std::nullopt);
        ApplyPatch(*mManager.GetMainInstance(0).mHandler);
    }

    // A fresh instance of the engine, as slot 0's was made, for reference renders.
    ProcessorInstance MakeReference()
    {
        // Same processor id and same patch as slot 0, so both can be compared sample by sample.
        // The tests declare the result after the rig, which means it is destroyed before the
        // manager that made it.
        ProcessorInstance reference;
        EXPECT_TRUE(mManager.CreateInstanceInSlot(reference, kLumo, PlugInsManager::kProductInstrumentId, false));
        ApplyPatch(*reference.mHandler);
        return reference;
    }

    HostingTest::TestController mController;
    PlugInsManager mManager;
    ProcessDataManager mProcessData;
    // Declared after the manager and the process data, so it is destroyed before them.
    std::unique_ptr<PlugInsMixer> mMixer;
    // Passed to every Process call. Tests write its fade and swap fields to stage a transition,
    // and the mixer writes to it as well.
    EngineSwapState mSwap;
};

// The same notes through a handler directly, in host blocks of the given size.
std::vector<std::vector<float>> RenderReference(PlugInHandler& ioHandler, uint32_t inHostFrames, uint32_t inTotal)
{
    // The spare host block takes the overrun of the last one: 12000 frames in blocks of 13 need
    // 924 blocks, which is 12012 frames.
    std::vector<std::vector<float>> out(2, std::vector<float>(inTotal + inHostFrames, 0.0f));
    HostingTest::HostBlock block(2, inHostFrames);
    for (uint32_t start = 0; start < inTotal; start += inHostFrames)
    {
        block.Begin(inHostFrames);
        // Picks the notes that fall in this block and makes their frames relative to it. With
        // blocks of 44, the note at frame 130 lands in the block starting at 88, at offset 42.
        for (const Note& n : kMixerTestsNotes)
            if (n.mFrame >= start && n.mFrame < start + inHostFrames)
                block.AddMidi(n.mOn ? 0x90 : 0x80, n.mPitch, n.mOn ? 100 : 0, static_cast<int32_t>(n.mFrame - start));
        EXPECT_TRUE(ioHandler.Process(block.Data()));
        for (uint32_t c = 0; c < 2; ++c)
            std::copy_n(block.Output(c), inHostFrames, out[c].begin() + start);
    }
    return out;
}

// The same notes through the mixer.
std::vector<std::vector<float>> RenderMixer(MixerRig& ioRig, uint32_t inHostFrames, uint32_t inTotal)
{
    // Same size and same block walk as the reference render, so index t means the same frame in
    // both results.
    std::vector<std::vector<float>> out(2, std::vector<float>(inTotal + inHostFrames, 0.0f));
    VstBlock block(inHostFrames);
    for (uint32_t start = 0; start < inTotal; start += inHostFrames)
    {
        Vst::ProcessData& data = block.Begin(inHostFrames);
        for (const Note& n : kMixerTestsNotes)
            if (n.mFrame >= start && n.mFrame < start + inHostFrames)
                block.AddNote(n, static_cast<int32_t>(n.mFrame - start));
        EXPECT_TRUE(ioRig.mMixer->Process(data, ioRig.mSwap));
        for (uint32_t c = 0; c < 2; ++c)
            std::copy_n(block.Output(c), inHostFrames, out[c].begin() + start);
    }
    return out;
}

// Largest absolute sample; 0 for an empty vector.
float Peak(const std::vector<float>& inSamples)
{
    float peak = 0.0f;
    for (float v : inSamples)
        peak = std::max(peak, std::fabs(v));
    return peak;
}

class MixerHostBlocks : public ::testing::TestWithParam<uint32_t>
{
};

} // namespace

TEST_P(MixerHostBlocks, SlotZeroSoundsAsTheEngineDrivenDirectly)
{
    const uint32_t H = GetParam();
    MixerRig rig;
    ProcessorInstance reference = rig.MakeReference();
    // Rendered through its own instance, so the engine in slot 0 is still in its starting state
    // when the mixer runs.
    const auto expected = RenderReference(*reference.mHandler, H, kMixerTestsTotal);
    // Two silent renders would also be equal, so the comparison counts only if the reference
    // sounds.
    ASSERT_GT(Peak(expected[0]), 1e-3f) << "the reference render is silent";

    // Allocation-free rendering is checked by the threaded test, where logging stays off.
    const auto actual = RenderMixer(rig, H, kMixerTestsTotal);
    // Exact equality: with no fade running, the mixer must not alter a single sample. The frames
    // beyond the total are left out.
    for (uint32_t c = 0; c < 2; ++c)
        for (uint32_t t = 0; t < kMixerTestsTotal; ++t)
            ASSERT_EQ(actual[c][t], expected[c][t]) << "channel " << c << " frame " << t;
}

// Covers single frames, a size that does not divide the engine's 44-frame block, that block
// itself, and the largest host block the mixer accepts.
INSTANTIATE_TEST_SUITE_P(Sizes, MixerHostBlocks, ::testing::Values(1u, 13u, 44u, 4096u));

TEST(PlugInsMixer, AppliesTheFadeGainWithinTheBlockAndSilencesAZeroGain)
{
    constexpr uint32_t kFrames = 512;
    struct Case
    {
        float mGain;
        int32_t mPhase;
    };
    // Phase 1 is checked against the fast step and phase 2 against the slow one; the last case
    // starts at zero gain.
    for (const Case c : {Case{1.0f, 1}, Case{0.5f, 2}, Case{0.0f, 1}})
    {
        SCOPED_TRACE(c.mGain);
        MixerRig rig;
        ProcessorInstance reference = rig.MakeReference();
        const auto expected = RenderReference(*reference.mHandler, kFrames, 3 * kFrames);
        rig.mSwap.fadePhase[0] = c.mPhase;
        rig.mSwap.fadeLevel[0] = c.mGain;
        // At 200 / 44100 per frame a level of 1 reaches zero after about 221 frames, well inside
        // the 512. The slow step takes only about 0.006 off the level in a block.
        rig.mSwap.fastFadeStep = 200.0f / 44100.0f;
        rig.mSwap.slowFadeStep = 0.5f / 44100.0f;
        const auto actual = RenderMixer(rig, kFrames, 3 * kFrames);
        const float step = c.mPhase == 1 ? 200.0f / 44100.0f : 0.5f / 44100.0f;
        ASSERT_GT(Peak(expected[0]), 1e-3f);
        // Every block restarts the ramp: the controller lowers the level between blocks.
        for (uint32_t t = 0; t < 3 * kFrames; ++t)
        {
            const uint32_t j = t % kFrames;
            // The level falls linearly from the start of the block and is clamped to 0..1. For
            // gain 1 in phase 1, frame 100 gives 1 - 100 * 0.004535, or about 0.546.
            const float gain = c.mGain > 0.0f ? std::min(std::max(c.mGain - static_cast<float>(j) * step, 0.0f), 1.0f) : 0.0f;
            ASSERT_FLOAT_EQ(actual[0][t], expected[0][t] * gain) << "frame " << t;
        }
    }
}

TEST(PlugInsMixer, FeedbackStreamsGetTheEngineSamplesOfTheBlocksWhileTheyHaveAReader)
{
    // Two rigs play the same note: in the first every stream has a reader from the start, in the
    // second all but the last get theirs after some blocks, and the last none.
    constexpr uint32_t kHost = 64;
    constexpr uint32_t kBlocks = 40;
    constexpr uint32_t kLate = 15;
    MixerRig early, late;
    // The last stream is kept without a reader in the second rig, so at least one other stream is
    // needed for the comparison.
    const uint32_t streams = early.mManager.GetMainInstance(0).mHandler->GetInfo().mFeedbackStreamNumber;
    ASSERT_GT(streams, 1u);
    for (MixerRig* rig : {&early, &late})
    {
        // The engine fills its streams while its editor is shown.
        rig->mManager.GetMainInstance(0).mHandler->SetParameterValueChecked(
            ParameterPacket{static_cast<int32_t>(Corvane::Test::EngineIndex::kGuiVisible), 0, 1.0f});
        rig->mProcessData.ResizeFeedbackStreams(0, streams);
        for (uint32_t s = 0; s < streams; ++s)
            rig->mProcessData.SetFeedbackSampleRate(0, s, 44100.0f);
    }
    // Added before the first block, so these readers are owed every sample from frame 0.
    for (uint32_t s = 0; s < streams; ++s)
        early.mProcessData.Queues(0).mFeedback[s].AddReader();
    VstBlock earlyBlock(kHost), lateBlock(kHost);
    for (uint32_t i = 0; i < kBlocks; ++i)
    {
        if (i == kLate)
            for (uint32_t s = 0; s + 1 < streams; ++s)
                late.mProcessData.Queues(0).mFeedback[s].AddReader();
        for (auto [rig, block] : {std::pair{&early, &earlyBlock}, std::pair{&late, &lateBlock}})
        {
            Vst::ProcessData& data = block->Begin(kHost);
            // Both rigs get the same single note at frame 0, which keeps their engines in step for
            // the comparison.
            if (i == 0)
                block->AddNote(Note{0, true, 60}, 0);
            EXPECT_TRUE(rig->mMixer->Process(data, rig->mSwap));
        }
    }
    float sounding = 0.0f;
    for (uint32_t s = 0; s < streams; ++s)
    {
        SCOPED_TRACE(s);
        // One element more than the expected maximum, so a stream holding too many samples shows
        // up as a larger count instead of being cut to the right one.
        std::vector<float> all(kBlocks * kHost + 1), fromLate(kBlocks * kHost + 1);
        ASSERT_EQ(early.mProcessData.ReadFeedback(0, s, all.data(), all.size()), kBlocks * kHost);
        const size_t got = late.mProcessData.ReadFeedback(0, s, fromLate.data(), fromLate.size());
        if (s + 1 == streams)
        {
            EXPECT_EQ(got, 0u);
            continue;
        }
        // 25 blocks of 64 frames, 1600 samples, which must match the early stream from sample 960
        // on.
        ASSERT_EQ(got, (kBlocks - kLate) * kHost);
        for (size_t t = 0; t < got; ++t)
            ASSERT_EQ(fromLate[t], all[kLate * kHost + t]) << "sample " << t;
        sounding = std::max(sounding, Peak(std::vector<float>(fromLate.begin(), fromLate.begin() + got)));
    }
    // Guards against streams that agree only because they are all zero.
    EXPECT_GT(sounding, 0.0f) << "no stream carries anything";
}

TEST(PlugInsMixer, RefusesHostBlocksAboveFourThousandNinetySixFrames)
{
    HostingTest::LogCapture log;
    MixerRig rig;
    // Sized for the refused call, so both calls get buffers long enough for their frame count.
    VstBlock block(4097);
    EXPECT_TRUE(rig.mMixer->Process(block.Begin(4096), rig.mSwap));
    EXPECT_FALSE(rig.mMixer->Process(block.Begin(4097), rig.mSwap));
    EXPECT_TRUE(log.Contains("PlugInsMixer : the requested buffer period is too high : 4097")) << log.All();
}

TEST(PlugInsMixer, ASlotHeldByAnotherThreadIsSkippedWithoutWaiting)
{
    MixerRig rig;
    VstBlock block(256);
    // Taken on this same thread, which is enough: the mixer only tries the lock, so it skips the
    // slot instead of blocking here.
    rig.mManager.AcquireMainLock(0);
    const auto start = std::chrono::steady_clock::now();
    // With slot 0 skipped there is no engine left to play, so Process reports false and the output
    // stays at the zeros Begin wrote.
    EXPECT_FALSE(rig.mMixer->Process(block.Begin(256), rig.mSwap));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    EXPECT_EQ(Peak(std::vector<float>(block.Output(0), block.Output(0) + 256)), 0.0f);
    rig.mManager.ReleaseMainLock(0);
    EXPECT_TRUE(rig.mMixer->Process(block.Begin(256), rig.mSwap));
    // A lock word of 0 shows that the mixer gave the lock back after rendering.
    EXPECT_EQ(rig.mManager.MainLockWord(0).load(), 0u);
}

TEST(PlugInsMixer, ReadsOutputValuesBackEveryThirtyMillisecondsAndPublishesTheLoadTwiceASecond)
{
    MixerRig rig;
    // 30 ms at 44100 Hz is 1323 frames.
    EXPECT_EQ(rig.mMixer->GetReadBackPeriod(), 1323);
    rig.mMixer->SetLoadParamId(4242);
    VstBlock block(441);
    auto& outputs = rig.mProcessData.Queues(0).mParamOutputQueue;
    ProcessDataManager::ParamOutputEntry entry{};
    int published = 0;
    // 50 blocks of 441 frames: 22050 frames, one publication at the last block.
    for (int b = 0; b < 50; ++b)
    {
        ASSERT_TRUE(rig.mMixer->Process(block.Begin(441), rig.mSwap));
        // Emptied after each block, so an entry can be tied to the block that published it.
        // Entries with other parameter ids are dropped.
        while (outputs.Pop(entry))
            if (entry.mParamId == 4242)
            {
                ++published;
                // Counting from 0, block 49 is the one that completes 22050 frames, half a second.
                EXPECT_EQ(b, 49);
                EXPECT_GT(entry.mValue, 0.0f);
            }
    }
    EXPECT_EQ(published, 1);
    EXPECT_GT(rig.mMixer->GetSmoothedLoad(), 0.0f);
}

TEST(PlugInsMixer, TheMeasuringPointBudgetsTheCallAndTheUnitsAtTheBlocksDuration)
{
    // In column order; needs at least kMeasureColumns entries, since the loop below indexes it up
    // to that count.
    const char* const names[] = {"process",    "slot0",     "slot1",       "slot2",      "slot0'",
                                 "slot1'",     "slot2'",    "audio wait",  "callback",   "slot1 wait",
                                 "slot2 wait", "slot1 sleep", "slot2 sleep"};
    for (uint32_t c = 0; c < PlugInsMixer::kMeasureColumns; ++c)
        EXPECT_STREQ(PlugInsMixer::GetMeasureColumnName(c), names[c]);

    MixerRig rig;
    VstBlock block(441);
    struct Case
    {
        uint32_t mFrames;
        int64_t mBudget;   // whole microseconds of the block, in nanoseconds
    };
    // 441 frames last exactly 10 ms. 100 frames last 2267.57 microseconds, cut to 2267. The first
    // size comes again to show that the budget follows each block.
    for (const Case& c : {Case{441, 10000000}, Case{100, 2267000}, Case{441, 10000000}})
    {
        SCOPED_TRACE(c.mFrames);
        ASSERT_TRUE(rig.mMixer->Process(block.Begin(c.mFrames), rig.mSwap));
        for (uint32_t column = 0; column < PlugInsMixer::kMeasureColumns; ++column)
            EXPECT_EQ(rig.mMixer->GetMeasureBudget(column), column < 8 ? c.mBudget : 0) << column;
    }
}

namespace
{
// A sink that is enabled but accepts no record, and counts what it was offered.
class RefusingStatistics : public IStatisticsSink
{
public:
    void Record(const std::string&, const std::string&, float) override {}
    bool IsEnabled() const override { return true; }
    bool PushBlockRecord(const MixerBlockStatistics& inRecord) override
    {
        ++mOffered;
        mLastFrames = inRecord.mFrames;
        return false;
    }
    int mOffered = 0;
    int32_t mLastFrames = 0;
};
} // namespace

TEST(PlugInsMixer, AStatisticsSinkThatRefusesRecordsIsReportedOnce)
{
    HostingTest::LogCapture log;
    MixerRig rig;
    RefusingStatistics statistics;
    rig.mMixer->SetStatisticsSink(&statistics);
    VstBlock block(64);
    for (int b = 0; b < 5; ++b)
        rig.mMixer->Process(block.Begin(64), rig.mSwap);
    // The mixer keeps offering a record for each block after a refusal; only the log line is
    // limited to one.
    EXPECT_EQ(statistics.mOffered, 5);
    EXPECT_EQ(statistics.mLastFrames, 64);
    EXPECT_EQ(log.Count("PlugInsMixer: Statistics queue is full."), 1u) << log.All();
}

TEST(PlugInsMixer, SlotsOneAndTwoRenderOnTheAudioThreadOrOnTheWorker)
{
    for (const bool parallel : {false, true})
    {
        SCOPED_TRACE(parallel);
        MixerRig rig;
        ASSERT_EQ(rig.mManager.GetSlotCount(), 3u);
        ASSERT_TRUE(rig.mManager.PutProcessorInstanceInSlot(1, kLumo, PlugInsManager::kProductInstrumentId));
        ASSERT_TRUE(rig.mManager.PutProcessorInstanceInSlot(2, kLumo, PlugInsManager::kProductInstrumentId));
        // The only setting that differs between the two passes; threads are started in both.
        rig.mSwap.reservedFlag = parallel ? 1 : 0;
        rig.mMixer->StartThreads(true);
        VstBlock block(440);
        for (int b = 0; b < 10; ++b)
            ASSERT_TRUE(rig.mMixer->Process(block.Begin(440), rig.mSwap));
        // 440 frames are ten engine blocks of 44. The count belongs to the latest Process call, so
        // it stays at 10 after ten host blocks.
        for (uint32_t s = 0; s < 3; ++s)
            EXPECT_EQ(rig.mManager.GetMainInstance(s).mHandler->GetRebufferizer().GetBlocksThisCall(), 10u) << "slot " << s;
        // Threads are stopped before the lock words are read, so no worker can still be holding a
        // slot.
        rig.mMixer->StartThreads(false);
        for (uint32_t s = 0; s < 3; ++s)
            EXPECT_EQ(rig.mManager.MainLockWord(s).load(), 0u);
    }
}

namespace
{
// Slot 0's second instance, patched as the main one is; null when it cannot be made.
PlugInHandler* AddSecondInstanceOfSlotZero(MixerRig& ioRig)
{
    // This form takes the instance itself instead of a slot number. The slot keeps ownership; the
    // returned pointer is valid only until the instance is released.
    if (!ioRig.mManager.PutProcessorInstanceInSlot(ioRig.mManager.GetSecondInstance(0), kLumo,
                                                   PlugInsManager::kProductInstrumentId))
        return nullptr;
    PlugInHandler* second = ioRig.mManager.GetSecondInstance(0).mHandler.get();
    ApplyPatch(*second);
    return second;
}
} // namespace

TEST(PlugInsMixer, BothInstancesOfSlotZeroPlayDuringATransitionAndTheSecondAloneAfterThePromotion)
{
    MixerRig rig;
    ASSERT_NE(AddSecondInstanceOfSlotZero(rig), nullptr);
    VstBlock block(440);
    PlugInHandler& main = *rig.mManager.GetMainInstance(0).mHandler;
    PlugInHandler& second = *rig.mManager.GetSecondInstance(0).mHandler;

    // Phase 2 renders both instances in the same call, ten engine blocks each.
    rig.mSwap.swapPhase[0] = 2;
    ASSERT_TRUE(rig.mMixer->Process(block.Begin(440), rig.mSwap));
    EXPECT_EQ(main.GetRebufferizer().GetBlocksThisCall(), 10u);
    EXPECT_EQ(second.GetRebufferizer().GetBlocksThisCall(), 10u);

    // Only the second instance plays: the main one is prepared but not rendered.
    rig.mSwap.swapPhase[0] = 1;
    ASSERT_TRUE(rig.mMixer->Process(block.Begin(440), rig.mSwap));
    EXPECT_EQ(second.GetRebufferizer().GetBlocksThisCall(), 10u);
    EXPECT_EQ(rig.mManager.SecondLockWord(0).load(), 0u);

    // The second instance leaves for the cache (the main processor's instances are always kept).
    rig.mManager.ReleaseSecondInstance(0);
    EXPECT_EQ(rig.mManager.GetSecondInstance(0).mHandler, nullptr);
    EXPECT_EQ(rig.mManager.GetCache().Count(kLumo), 1u);
    // Without a second instance nothing plays and the fade of slot 0 starts.
    EXPECT_FALSE(rig.mMixer->Process(block.Begin(440), rig.mSwap));
    // Written by Process itself. swapPhase[0] is still 1, which asks for the second instance
    // alone, and that one has gone.
    EXPECT_EQ(rig.mSwap.fadePhase[0], 1);
    EXPECT_EQ(rig.mSwap.fadeLevel[0], 1.0f);
}

TEST(PlugInsMixer, SendsSlotMidiToTheHostAsTheOutputSettingsSay)
{
    struct Case
    {
        int32_t mMode;
        int32_t mSource;
        int32_t mExpected;   // events the host receives for one note-on
    };
    // One note-on goes out in mode 1 with source 1 and in mode 2 with source 0. Sources 1 and 2 in
    // mode 2 send nothing, and neither do modes 0 and 3.
    for (const Case c : {Case{1, 1, 1}, Case{2, 0, 1}, Case{2, 1, 0}, Case{2, 2, 0}, Case{0, 0, 0}, Case{3, 0, 0}})
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mMode << " source " << c.mSource);
        MixerRig rig;
        ProcessDataManager::MidiOutSettings settings;
        settings.mMode = c.mMode;
        settings.mSource[0] = c.mSource;
        // The note enters on channel 0 and is expected back on channel 5, so the channel check
        // below cannot pass by accident.
        settings.mChannelOverride = 0x0100 | 5;
        rig.mProcessData.SetMidiOutSettings(settings);
        VstBlock block(64);
        Vst::EventList out(16);
        Vst::ProcessData& data = block.Begin(64);
        // Set after Begin and before Process, which writes the outgoing events to this list.
        data.outputEvents = &out;
        block.AddNote(Note{0, true, 64}, 7);
        ASSERT_TRUE(rig.mMixer->Process(data, rig.mSwap));
        ASSERT_EQ(out.getEventCount(), c.mExpected);
        if (c.mExpected == 1)
        {
            Vst::Event e{};
            ASSERT_EQ(out.getEvent(0, e), Steinberg::kResultOk);
            EXPECT_EQ(e.type, Vst::Event::kNoteOnEvent);
            EXPECT_EQ(e.sampleOffset, 7);
            EXPECT_EQ(e.noteOn.pitch, 64);
            EXPECT_EQ(e.noteOn.channel, 5);
            // The incoming velocity of 100.5 / 127 became the MIDI value 100 on the way, so 100 /
            // 127 comes back.
            EXPECT_FLOAT_EQ(e.noteOn.velocity, 100.0f / 127.0f);
        }
    }
}

TEST(PlugInsMixer, TheSecondInstanceOfSlotZeroStopsPlayingWhenTheTransitionEnds)
{
    MixerRig rig;
    PlugInHandler* const second = AddSecondInstanceOfSlotZero(rig);
    ASSERT_NE(second, nullptr);
    VstBlock block(440);

    rig.mSwap.swapPhase[0] = 2;
    ASSERT_TRUE(rig.mMixer->Process(block.Begin(440), rig.mSwap));
    ASSERT_EQ(second->GetRebufferizer().GetBlocksThisCall(), 10u);

    // The transition is over: only the main instance plays, and the second one is not touched
    // (its lock is not taken, so the message thread may be releasing it).
    rig.mSwap.swapPhase[0] = 0;
    // A shorter block on purpose: 96 frames hold only two whole engine blocks of 44, so a count
    // still at 10 proves that the second instance was not run.
    ASSERT_TRUE(rig.mMixer->Process(block.Begin(96), rig.mSwap));
    EXPECT_EQ(second->GetRebufferizer().GetBlocksThisCall(), 10u);
    EXPECT_EQ(rig.mManager.SecondLockWord(0).load(), 0u);
}

#endif
