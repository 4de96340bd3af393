// MIDI of a block: channel selection, the mixer's hand-over states, parked and on-screen notes.

#include "TestController.h"
#include "vodizivudo/src/CorvaneProcessor/PlugInHandler.h"
#include "vodizivudo/src/CorvaneProcessor/ProcessDataManager.h"

#include <gtest/gtest.h>

using namespace Corvane::VodizivUdo;
using Corvane::Processor::CorvaneMIDIPacket;

namespace
{

// Builds a three-byte message; the sample offset is the frame within the block.
CorvaneMIDIPacket Midi(uint8_t inStatus, uint8_t inNote, uint8_t inVelocity, int32_t inOffset)
{
    return CorvaneMIDIPacket{{inStatus, inNote, inVelocity}, 0, inOffset, 3};
}

class MidiFixture : public ::testing::Test
{
protected:
    // The one test controller fills both roles that SetUp asks for.
    void SetUp() override { mManager.SetUp(&mController, &mController); }

    // Sends one block's host events through slot 0 and returns how many reach the record. The
    // lists are cleared first, so the count covers this call alone. The state goes by reference
    // because the manager may advance it.
    uint32_t Run(const std::vector<CorvaneMIDIPacket>& inHost, int32_t& ioState, uint32_t inChannel = 0)
    {
        mRecord.ClearLists();
        mManager.SetUpMidi(mRecord, 0, mHandler, ioState, inHost.data(), static_cast<uint32_t>(inHost.size()), inChannel);
        return mRecord.Data().mNumMidiEvents;
    }

    HostingTest::TestController mController;
    ProcessDataManager mManager;
    ProcessDataWithBuffers mRecord;
    PlugInHandler mHandler{"none", 37, nullptr, nullptr};
};

} // namespace

TEST_F(MidiFixture, TheSelectedChannelFiltersHostNotes)
{
    struct Case
    {
        uint32_t mSelected;
        uint32_t mPassed;
    };
    // Status 0x92 is a note-on on the third channel, so selection 3 passes it, 2 drops it and 0
    // lets it through.
    for (const Case& c : {Case{3, 1}, Case{2, 0}, Case{0, 1}})
    {
        SCOPED_TRACE(c.mSelected);
        int32_t state = 0;
        EXPECT_EQ(Run({Midi(0x92, 60, 100, 5)}, state, c.mSelected), c.mPassed);
    }
}

TEST_F(MidiFixture, HandOverParksTheFirstNoteOnAndReplaysItAtFrameZero)
{
    int32_t state = 1;
    // The note-off passes at once, which gives the count of 1, while both note-ons are parked and
    // the state moves from 1 to 2.
    EXPECT_EQ(Run({Midi(0x80, 50, 0, 1), Midi(0x90, 60, 100, 7), Midi(0x90, 62, 100, 9)}, state), 1u);
    EXPECT_EQ(state, 2);
    EXPECT_EQ(mManager.Queues(0).mParkedMidiQueue.Size(), 2u);

    state = 0;   // the mixer lets the slot play
    // No host events come in, so the two events are the parked note-ons, and the first has lost
    // its offset of 7.
    ASSERT_EQ(Run({}, state), 2u);
    EXPECT_EQ(mRecord.Data().mMidiEvents[0].mBytes[1], 60);
    EXPECT_EQ(mRecord.Data().mMidiEvents[0].mSampleOffset, 0);
    EXPECT_EQ(mRecord.Data().mMidiEvents[1].mBytes[1], 62);
    EXPECT_TRUE(mManager.IsNoteHeld(0, 60));
    EXPECT_TRUE(mManager.IsNoteHeld(0, 62));
    EXPECT_EQ(mManager.GetHeldNoteCount(0), 2u);

    state = 4;   // note-offs only
    // Velocity 0 makes the second note-on a note-off, so it passes while 64 is kept from the
    // engine. Held notes are tracked all the same: 60 and 62 become 62 and 64.
    EXPECT_EQ(Run({Midi(0x90, 64, 100, 0), Midi(0x90, 60, 0, 3)}, state), 1u);
    EXPECT_EQ(mRecord.Data().mMidiEvents[0].mBytes[1], 60);
    EXPECT_EQ(mManager.GetHeldNoteCount(0), 2u);   // 64 on, 60 off
}

TEST_F(MidiFixture, OnScreenNotesEnterTheBlockBeforeHostNotes)
{
    ASSERT_TRUE(mManager.Queues(0).mUINoteQueue.Push(Midi(0x90, 48, 90, 0)));
    int32_t state = 0;
    ASSERT_EQ(Run({Midi(0x90, 72, 100, 11)}, state), 2u);
    EXPECT_EQ(mRecord.Data().mMidiEvents[0].mBytes[1], 48);
    EXPECT_EQ(mRecord.Data().mMidiEvents[1].mSampleOffset, 11);
}
