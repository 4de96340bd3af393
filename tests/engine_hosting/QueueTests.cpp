// The process-data manager's queues: user-interface pushes, the audio side's tear-down, and the
// message thread's bounded drain.

#include "HostingTestUtils.h"
#include "TestController.h"
#include "vodizivudo/src/CorvaneProcessor/PlugInHandler.h"
#include "vodizivudo/src/CorvaneProcessor/ProcessDataManager.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Corvane::VodizivUdo;
using Corvane::Processor::OutputParameter;
using Corvane::Processor::ParameterDataPacket;

namespace
{

// Drives the process-data manager from both of its sides without an audio device. Engine results
// put into a record move through the tear-down into the slot's output queues, and the timer
// callback hands them to the controller double in limited portions. User-interface pushes go the
// other way into the input queues, or straight to the controller while nothing is processing.
// Further tests cover the parts beneath: the message ring, the empty entries of a fresh record,
// and the feedback stream, which takes no samples while it has no reader.
class ManagerFixture : public ::testing::Test
{
protected:
    void SetUp() override { mManager.SetUp(&mController, &mController); }

    void AddOutputs(uint32_t inCount)
    {
        auto& d = mRecord.Data();
        // Indices cycle through 0 to 63, so 1200 outputs repeat them many times; repeats are not
        // merged, and each entry counts as one delivered value. Writing continues at the current
        // count, which the tear-down sets back to 0.
        for (uint32_t i = 0; i < inCount; ++i)
            d.mOutputParameters[d.mNumOutputParameters++] = OutputParameter{i % 64, 0.25f, 0};
    }

    HostingTest::TestController mController;
    ProcessDataManager mManager;
    ProcessDataWithBuffers mRecord;
    PlugInHandler mHandler{"none", 37, nullptr, nullptr};   // all parameters continuous
};

} // namespace

TEST_F(ManagerFixture, TimerDeliversOutputParametersWithEngineOriginInBoundedTicks)
{
    AddOutputs(1200);
    ASSERT_TRUE(mManager.TearDownCorvaneProcessData(0, mRecord, mHandler, true));
    EXPECT_EQ(mRecord.Data().mNumOutputParameters, 0u);
    // A tick delivers at most 514 values: 514, then 1028, then the remaining 172 make 1200, and
    // the fourth tick finds nothing left. The refresh still happens on each of the four ticks.
    const size_t expected[] = {514, 1028, 1200, 1200};
    for (size_t tick = 0; tick < 4; ++tick)
    {
        mManager.TimerCallback();
        EXPECT_EQ(mController.mFloatsDelivered, expected[tick]) << "tick " << tick;
    }
    EXPECT_EQ(mController.mLastOrigin, kOriginEngine);
    EXPECT_EQ(mController.mLastValue, 0.25f);
    EXPECT_EQ(mController.mRefreshes, 4u);
}

TEST_F(ManagerFixture, AFullOutputQueueStopsOutputParametersUntilTheTimerHasDrained)
{
    HostingTest::LogCapture log;
    // These values use up the queue's room, so the next 10 raise the overflow flag. The tear-down
    // still returns true, so a full queue does not count as a failure.
    AddOutputs(4096);
    ASSERT_TRUE(mManager.TearDownCorvaneProcessData(0, mRecord, mHandler, true));
    AddOutputs(10);
    ASSERT_TRUE(mManager.TearDownCorvaneProcessData(0, mRecord, mHandler, true));
    EXPECT_TRUE(log.Contains("No more space available in the parameter output queue"));
    EXPECT_TRUE(mManager.Queues(0).mParamOutputOverflow.load());

    mManager.TimerCallback();   // 514 out, flag cleared
    EXPECT_FALSE(mManager.Queues(0).mParamOutputOverflow.load());
    // The check is relative to this size, so it does not depend on how many of the earlier values
    // were accepted.
    const size_t before = mManager.Queues(0).mParamOutputQueue.Size();
    AddOutputs(10);
    ASSERT_TRUE(mManager.TearDownCorvaneProcessData(0, mRecord, mHandler, true));
    EXPECT_EQ(mManager.Queues(0).mParamOutputQueue.Size(), before + 10);
}

TEST_F(ManagerFixture, EngineMessagesTravelInTheRingOrOnTheHeapOrAreDroppedWhenAllowed)
{
    // With the ring empty, size alone decides: 16 bytes fit a ring block, while 9000 do not and go
    // to the heap. The 9000 bytes of parameter 5 are dropped because its descriptor permits loss,
    // which leaves 2 of the 3 messages in the queue.
    std::vector<uint8_t> small(16, 1), large(9000, 2), lossy(9000, 3);
    mController.mDescriptors[5].mCanLoseMessageFromProcessor = true;
    ParameterDataPacket messages[] = {
        {1, 0, small.size(), small.data()}, {2, 0, large.size(), large.data()}, {5, 0, lossy.size(), lossy.data()}};
    mRecord.Data().mOutputData = messages;
    mRecord.Data().mNumOutputData = 3;
    ASSERT_TRUE(mManager.TearDownCorvaneProcessData(0, mRecord, mHandler, true));
    EXPECT_EQ(mManager.Queues(0).mMessageOutputQueue.Size(), 2u);
    mManager.TimerCallback();
    EXPECT_EQ(mController.mDataDelivered, 2u);
    EXPECT_EQ(mController.mLastDataSize, 9000u);
    EXPECT_TRUE(mManager.Queues(0).mMessageOutputQueue.Empty());
}

TEST(MessageRing, BlocksAreReleasedInOrderAndTheRingWraps)
{
    MessageRing ring;
    uint8_t* a = ring.Allocate(100);
    uint8_t* b = ring.Allocate(200);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Blocks must be released in the order they were allocated. Releasing b first throws and
    // changes nothing, so the sequence a, b still works right after it.
    EXPECT_THROW(ring.Release(b, 200), std::logic_error);
    ring.Release(a, 100);
    ring.Release(b, 200);
    EXPECT_EQ(ring.Allocate(MessageRing::kMaxBlock + 1), nullptr);

    // Fill past the wrap limit, release all, and the next block starts at the beginning again.
    std::vector<std::pair<uint8_t*, size_t>> taken;
    // Allocation returns null once no further block fits, which ends the loop; the limit of 11
    // blocks stops it if that does not happen.
    while (uint8_t* block = ring.Allocate(8000))
    {
        taken.emplace_back(block, 8000);
        if (taken.size() > 10)
            break;
    }
    ASSERT_GE(taken.size(), 4u);
    for (auto& t : taken)
        ring.Release(t.first, t.second);
    uint8_t* wrapped = ring.Allocate(64);
    ASSERT_NE(wrapped, nullptr);
    // a was the first block of a new ring, so its address marks the beginning.
    EXPECT_EQ(wrapped, a);
    ring.Release(wrapped, 64);
}

TEST_F(ManagerFixture, UserInterfacePushesAreQueuedWhileProcessingAndSetDirectlyOtherwise)
{
    HostingTest::LogCapture log;
    const float value = 0.75f;
    EXPECT_TRUE(mManager.PushParamDataToProcessorFromUIThread(3, &value, sizeof(value)));
    EXPECT_EQ(mManager.Queues(0).mParamInputQueue.Size(), 1u);

    // The slot comes from the id's millions: 5000001 falls in slot 5, which is out of range, so
    // the push is refused and logged.
    EXPECT_FALSE(mManager.PushParamDataToProcessorFromUIThread(5000001, &value, sizeof(value)));
    EXPECT_TRUE(log.Contains("out of range param id 5000001"));
    EXPECT_TRUE(log.Contains("slot_id = 5"));

    std::vector<uint8_t> blob(20, 7), tooLarge(100, 7);
    // The queue holds its own copy of the 20 bytes, which has to be freed later; the 100 bytes
    // below are refused and never queued.
    EXPECT_TRUE(mManager.PushParamDataToProcessorFromUIThread(HostingTest::TestController::kDataParamId, blob.data(), blob.size()));
    EXPECT_EQ(mManager.Queues(0).mMessageInputQueue.Size(), 1u);
    EXPECT_FALSE(mManager.PushParamDataToProcessorFromUIThread(HostingTest::TestController::kDataParamId, tooLarge.data(),
                                                               tooLarge.size()));
    EXPECT_TRUE(log.Contains("message and data size are not coherent for param Blob"));
    const uint16_t shortValue = 1;   // a float parameter never reads past a shorter value
    EXPECT_FALSE(mManager.PushParamDataToProcessorFromUIThread(3, &shortValue, sizeof(shortValue)));
    EXPECT_TRUE(log.Contains("message and data size are not coherent for param Param3"));
    EXPECT_EQ(mManager.Queues(0).mParamInputQueue.Size(), 1u);

    // With processing stopped, values go directly to the controller instead of waiting for an
    // audio callback to take them. The value queued earlier stays where it is, which keeps the
    // size at 1.
    mController.mProcessing = false;
    EXPECT_TRUE(mManager.PushParamDataToProcessorFromUIThread(4, &value, sizeof(value)));
    EXPECT_TRUE(mManager.PushParamDataToProcessorFromUIThread(HostingTest::TestController::kDataParamId, blob.data(), blob.size()));
    EXPECT_EQ(mController.mDirectValues, 1u);
    EXPECT_EQ(mController.mDirectData, 1u);
    EXPECT_EQ(mManager.Queues(0).mParamInputQueue.Size(), 1u);
    mManager.FreeOutputData(0, true);   // frees the queued data block
    EXPECT_TRUE(mManager.Queues(0).mMessageInputQueue.Empty());
}

TEST_F(ManagerFixture, AFullInputQueueRefusesTheValueAndNamesTheParameterInTheLog)
{
    HostingTest::LogCapture log;
    const float value = 0.5f;
    auto& values = mManager.Queues(0).mParamInputQueue;
    while (values.Size() < values.kCapacity)
        ASSERT_TRUE(mManager.PushParamDataToProcessorFromUIThread(3, &value, sizeof(value)));
    EXPECT_FALSE(mManager.PushParamDataToProcessorFromUIThread(3, &value, sizeof(value)));
    EXPECT_TRUE(log.Contains("Push failed in mParamInputQueue for param Param3"));
    ProcessDataManager::ParamInputEntry taken{};
    ASSERT_TRUE(values.Pop(taken));   // the audio side makes room
    EXPECT_TRUE(mManager.PushParamDataToProcessorFromUIThread(3, &value, sizeof(value)));

    // The refused data copy is freed at once (the sanitizer build reports it otherwise).
    const std::vector<uint8_t> blob(20, 7);
    auto& data = mManager.Queues(0).mMessageInputQueue;
    // Each accepted push holds a copy of the 20 bytes until FreeOutputData empties the queue at
    // the end.
    while (data.Size() < data.kCapacity)
        ASSERT_TRUE(mManager.PushParamDataToProcessorFromUIThread(HostingTest::TestController::kDataParamId, blob.data(),
                                                                  blob.size()));
    EXPECT_FALSE(mManager.PushParamDataToProcessorFromUIThread(HostingTest::TestController::kDataParamId, blob.data(),
                                                               blob.size()));
    EXPECT_TRUE(log.Contains("Push failed in mMessageInputQueue for param Blob"));
    mManager.FreeOutputData(0, true);
    EXPECT_TRUE(data.Empty());
}

// A fresh record's lists hold their empty entries from the first to the last.
TEST(ProcessDataWithBuffers, EveryEntryOfAFreshRecordIsEmpty)
{
    ProcessDataWithBuffers record;
    const auto& d = record.Data();
    // Mismatches are added up and checked once, so a bad record gives one failure rather than
    // thousands. An unused entry has id -1 or 0xFFFFFFFF, since index 0 can belong to a real
    // parameter and could not mark an empty place.
    int wrong = 0;
    for (uint32_t i = 0; i < ProcessDataWithBuffers::kMaxParameters; ++i)
        wrong += d.mParameterEvents[i].mId != -1 || d.mParameterEvents[i].mUnused != 0 ||
                 d.mParameterEvents[i].mValue != 0.0f;
    for (uint32_t i = 0; i < ProcessDataWithBuffers::kMaxDataParameters; ++i)
        wrong += d.mInputData[i].mIndex != 0xFFFFFFFFu || d.mInputData[i].mSize != 0 || d.mInputData[i].mData != nullptr;
    for (uint32_t i = 0; i < ProcessDataWithBuffers::kMaxOutputParameters; ++i)
        wrong += d.mOutputParameters[i].mIndex != 0xFFFFFFFFu || d.mOutputParameters[i].mValue != 0.0f ||
                 d.mOutputParameters[i].mExtra != 0;
    auto zeroMidi = [](const Corvane::Processor::CorvaneMIDIPacket& inPacket) {
        return inPacket.mBytes[0] == 0 && inPacket.mBytes[1] == 0 && inPacket.mBytes[2] == 0 &&
               inPacket.mSampleOffset == 0 && inPacket.mByteCount == 0;
    };
    for (uint32_t i = 0; i < ProcessDataWithBuffers::kMaxMidiEvents; ++i)
        wrong += !zeroMidi(d.mMidiEvents[i]);
    for (uint32_t i = 0; i < ProcessDataWithBuffers::kMaxMidiOutputEvents; ++i)
        wrong += !zeroMidi(d.mOutputMidiEvents[i]);
    for (uint32_t slot = 0; slot < ProcessDataWithBuffers::kMaxSlotMidiOutputs; ++slot)
    {
        EXPECT_EQ(d.mSlotMidiOutputs[slot]->mCount, 0u);
        for (uint32_t i = 0; i < ProcessDataWithBuffers::kMaxSlotMidiOutputEvents; ++i)
            wrong += !zeroMidi(d.mSlotMidiOutputs[slot]->mEvents[i]);
    }
    EXPECT_EQ(wrong, 0);
}

TEST(ProcessDataManagerSetUp, RefusesPushesBeforeSetUpAndReportsASecondSetUp)
{
    HostingTest::LogCapture log;
    HostingTest::TestController controller;
    ProcessDataManager manager;
    const float value = 0.5f;
    // Before SetUp the manager has no processor to ask, so the push returns false and logs the
    // reason.
    EXPECT_FALSE(manager.PushParamDataToProcessorFromUIThread(1, &value, sizeof(value)));
    EXPECT_TRUE(log.Contains("you need to call setup first to use the base processor ptr"));
    manager.SetUp(&controller, &controller);
    manager.SetUp(&controller, &controller);
    EXPECT_TRUE(log.Contains("second call to this function processDataManager::SetUp should not happen"));
}

TEST(FeedbackStream, RingIsSizedFromTheSampleRateAndKeepsOrder)
{
    FeedbackStream stream;
    // Without a reader a write takes nothing, so the sizes checked below need one first.
    stream.AddReader();
    EXPECT_EQ(stream.Write(nullptr, 0), 0u);
    stream.SetSampleRate(48000.0f);
    // The capacity is a fifth of a second plus one sample: 48000 / 5 + 1 = 9601. A rate of 0
    // therefore still leaves 1.
    EXPECT_EQ(stream.GetCapacity(), 9601u);
    std::vector<float> in(10000), out(10000);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = static_cast<float>(i);
    // A write is cut to the free room, so 9601 of 10000 samples fit. After 100 are read, 100 of
    // the next 150 fit.
    EXPECT_EQ(stream.Write(in.data(), in.size()), 9601u);
    EXPECT_EQ(stream.Read(out.data(), 100), 100u);
    EXPECT_EQ(out[99], 99.0f);
    EXPECT_EQ(stream.Write(in.data(), 150), 100u);
    stream.SetSampleRate(0.0f);
    EXPECT_EQ(stream.GetCapacity(), 1u);
}

TEST(FeedbackStream, NothingIsWrittenWhileNoOneReads)
{
    FeedbackStream stream;
    // The slot's count of read streams: the stream is in it while it has any reader.
    std::atomic<uint32_t> streamsRead{0};
    // The counter follows the stream's change between no reader and some reader, so two readers of
    // one stream add 1 rather than 2.
    stream.CountReadersIn(&streamsRead);
    stream.SetSampleRate(1000.0f);
    const std::vector<float> in = {1.0f, 2.0f, 3.0f};
    std::vector<float> out(8);
    EXPECT_EQ(stream.Write(in.data(), in.size()), 0u);
    // Two views read; the stream stops only when both have gone.
    stream.AddReader();
    stream.AddReader();
    EXPECT_EQ(streamsRead.load(), 1u);
    EXPECT_EQ(stream.Write(in.data(), in.size()), 3u);
    stream.RemoveReader();
    EXPECT_EQ(streamsRead.load(), 1u);
    EXPECT_EQ(stream.Write(in.data(), 1), 1u);
    stream.RemoveReader();
    stream.RemoveReader();   // one too many leaves the count at 0
    EXPECT_FALSE(stream.HasReaders());
    EXPECT_EQ(streamsRead.load(), 0u);
    EXPECT_EQ(stream.Write(in.data(), in.size()), 0u);
    // A new reader starts from what is written after it came, not from what an earlier one left.
    stream.AddReader();
    EXPECT_EQ(streamsRead.load(), 1u);
    // Four samples were written earlier and not read, 3 and then 1, yet the new reader gets none
    // of them. The single sample written next is in[2] = 3.0.
    EXPECT_EQ(stream.Read(out.data(), out.size()), 0u);
    EXPECT_EQ(stream.Write(in.data() + 2, 1), 1u);
    ASSERT_EQ(stream.Read(out.data(), out.size()), 1u);
    EXPECT_EQ(out[0], 3.0f);
}
