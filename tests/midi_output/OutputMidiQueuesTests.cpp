// What engine hosting queues on the audio thread for the hardware: the note words and All Notes
// Off as they reach the port through the sender thread, rings of 512 that drop and count when
// full, no wake-up lost, no allocation and no lock on the audio side, and a manager destroyed with
// entries queued.

#include "MidiOutputDoubles.h"
#include "tests/common/AllocationCounter.h"
#include "tests/common/LockCounter.h"
#include "tests/common/LogCapture.h"

#include <gtest/gtest.h>

#include <thread>

using namespace Corvane::VodizivUdo;
using namespace MidiOutputTest;

namespace
{
class Queues : public ::testing::Test
{
protected:
    // A manager whose current controller forwards in that mode, its port open.
    std::unique_ptr<OutputMidiManager> Make(const char* inForward)
    {
        auto manager = std::make_unique<OutputMidiManager>(nullptr, std::make_unique<RecordingFactory>(mRecord));
        mRecord.mDevices = {"Pipit"};
        EXPECT_TRUE(manager->LoadMIDIControllersFile(mFolder.Write(
            "main.xml", std::string("<defaultcontroller name=\"Pipit\"/><controller name=\"Pipit\" midiname=\"Pipit\" "
                                    "midiforward=\"") + inForward + "\"/>")));
        EXPECT_NE(manager->GetCurrentOutputPort(), nullptr);
        return manager;
    }
    // Waits (a bounded while) until the port received that many messages.
    std::vector<Bytes> WaitForSent(size_t inCount)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (mRecord.Sent().size() < inCount && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        return mRecord.Sent();
    }

    Folder mFolder;
    PortRecord mRecord;
};
} // namespace

TEST_F(Queues, NoteWordsAndAllNotesOffReachThePort)
{
    auto manager = Make("all");
    EXPECT_TRUE(manager->IsActive());
    EXPECT_EQ(manager->GetMode(), IAudioMidiOutput::kModePlayNotes);
    EXPECT_TRUE(manager->PushNote(60, 127, true, 1, 9));
    EXPECT_TRUE(manager->PushNote(60, 0, false, 1, 9));
    EXPECT_TRUE(manager->PushNote(200, 255, true, 1, 0));   // data bytes kept to 7 bits
    EXPECT_TRUE(manager->HasQueuedData());
    manager->WakeSender();
    EXPECT_EQ(WaitForSent(3), (std::vector<Bytes>{{0x99, 0x3C, 0x7F}, {0x89, 0x3C, 0x00}, {0x90, 0x48, 0x7F}}));
    // All Notes Off belongs to the parts mode only.
    manager->SendAllNotesOff();
    EXPECT_FALSE(manager->HasQueuedData());

    mRecord.Clear();
    manager = Make("parts");
    mRecord.Clear();
    // In the parts mode a note goes out on its part's channel.
    EXPECT_TRUE(manager->PushNote(64, 100, true, 2, 9));
    manager->WakeSender();
    EXPECT_EQ(WaitForSent(1), (std::vector<Bytes>{{0x91, 0x40, 100}}));
    mRecord.Clear();
    manager->SendAllNotesOff();
    EXPECT_EQ(WaitForSent(2), (std::vector<Bytes>{{0xB0, 123, 0}, {0xB1, 123, 0}}));
}

// The sender sleeps until woken, with no poll to rescue a lost wake-up: a note pushed and woken
// at any moment, also while the sender is still busy with the one before, goes out.
TEST_F(Queues, EveryWakeUpReachesTheSenderHoweverItFalls)
{
    auto manager = Make("all");
    mRecord.Clear();
    for (int round = 0; round < 5000; ++round)
    {
        // The second wake falls before, during or after the sender's pass for the first.
        for (const uint8_t note : {uint8_t(60), uint8_t(61)})
        {
            ASSERT_TRUE(manager->PushNote(note, 1, true, 1, 0));
            manager->WakeSender();
        }
        ASSERT_EQ(WaitForSent(2).size(), 2u) << "round " << round;
        mRecord.Clear();
    }
}

TEST_F(Queues, AFullRingDropsAndCountsUntilTheSenderEmptiesIt)
{
    Corvane::Test::LogCapture log({"parameters"}, "midi-output-queues");
    auto manager = Make("all");
    for (size_t i = 0; i < OutputMidiManager::kQueueCapacity; ++i)
    {
        ASSERT_TRUE(manager->PushNote(uint8_t(i % 128), 100, true, 1, 0)) << i;
        ASSERT_TRUE(manager->PushParameter(MidiOutputParamEntry{int32_t(i), 0, 0.5f, 0})) << i;
    }
    EXPECT_FALSE(manager->PushNote(1, 100, true, 1, 0));
    EXPECT_FALSE(manager->PushParameter(MidiOutputParamEntry{1, 0, 0.5f, 0}));
    EXPECT_EQ(manager->GetDroppedNoteCount(), 1u);
    EXPECT_EQ(manager->GetDroppedPacketCount(), 1u);

    manager->WakeSender();
    EXPECT_EQ(WaitForSent(OutputMidiManager::kQueueCapacity).size(), OutputMidiManager::kQueueCapacity);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((manager->HasQueuedData() || !log.Contains("entries dropped")) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_TRUE(log.Contains("No more space available in the midi notes outputqueue: 2 entries dropped")) << log.All();
    EXPECT_TRUE(manager->PushNote(1, 100, true, 1, 0));
}

TEST_F(Queues, TheAudioSideAllocatesNothingAndTakesNoLock)
{
    auto manager = Make("all");
    IAudioMidiOutput& audio = *manager->GetAudioMidiOutput();
    size_t allocations = 0;
    size_t locks = 0;
    std::thread audioThread([&] {
        Corvane::Test::ScopedAllocationCounter allocationCounter;
        Corvane::Test::ScopedLockCounter lockCounter;
        for (int block = 0; block < 64; ++block)
        {
            if (audio.IsActive() && audio.GetMode() == IAudioMidiOutput::kModePlayNotes)
            {
                audio.PushNote(uint8_t(block), 90, true, 1, 0);
                audio.PushParameter(MidiOutputParamEntry{block, 0, 0.7f, 0});
                audio.PushNote(uint8_t(block), 0, false, 1, 0);
            }
            if (audio.HasQueuedData())
                audio.WakeSender();
        }
        allocations = allocationCounter.Count();
        locks = lockCounter.Count();
    });
    audioThread.join();
    EXPECT_EQ(allocations, 0u);
    if (Corvane::Test::ScopedLockCounter::Available())
        EXPECT_EQ(locks, 0u);
    EXPECT_EQ(WaitForSent(128).size(), 128u);
}

TEST_F(Queues, DestroyingTheManagerSendsWhatIsQueuedAndEnds)
{
    auto manager = Make("all");
    for (uint8_t note = 0; note < 10; ++note)
        manager->PushNote(note, 64, true, 1, 0);
    manager.reset();
    EXPECT_EQ(mRecord.Sent().size(), 10u);
    EXPECT_EQ(mRecord.mClosed, 1);
}
