// Played notes shown as note-display parameters, the MIDI output manager's audio-side queues
// and wake, and the on-screen keyboard's notes pushed from the message thread.

#include "HostingTestUtils.h"
#include "ServiceDoubles.h"
#include "TestController.h"
#include "vodizivudo/src/CorvaneProcessor/PlugInHandler.h"
#include "vodizivudo/src/CorvaneProcessor/ProcessDataManager.h"

#include <gtest/gtest.h>

#include <set>

using namespace Corvane::VodizivUdo;
using Corvane::Processor::CorvaneMIDIPacket;
using Corvane::Processor::OutputParameter;

namespace
{

// Feeds MIDI events and output parameters into a process-data record, runs the manager's
// audio-side tear-down on it, and checks two results: the entries in the slot's output queue for
// the display, and what reaches the MIDI output double. The controller double supplies each slot's
// first display id and instrument, and the manager must be set up with it before a test runs. The
// last test takes the opposite direction, where a key pressed on screen lands in the slots' note
// queues.
constexpr uint32_t kSlot1First = 1000000;   // slot 1's first note-display id

class NoteDisplayFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A display id is the first id plus the note number, so note 60 is 60 on slot 0 and
        // 1000060 on slot 1. The last two slots have no note display.
        mController.mNoteDisplayFirst = {0u, kSlot1First, std::nullopt, std::nullopt};
        mController.mInstruments = {37, 37, 0, 0};
        mController.mOutput = &mOutput;
        mManager.SetUp(&mController, &mController);
        mManager.InitSlot(1);
    }

    void AddInput(uint8_t inStatus, uint8_t inNote, uint8_t inVelocity)
    {
        auto& d = mRecord.Data();
        // The count is both the write position and the length the tear-down sees, so events keep
        // the order in which they were added. The closing 3 is the byte count of a complete note
        // message.
        d.mMidiEvents[d.mNumMidiEvents++] = CorvaneMIDIPacket{{inStatus, inNote, inVelocity}, 0, 0, 3};
    }

    std::vector<ProcessDataManager::ParamOutputEntry> Drain(uint32_t inSlot)
    {
        std::vector<ProcessDataManager::ParamOutputEntry> out;
        ProcessDataManager::ParamOutputEntry entry{};
        while (mManager.Queues(inSlot).mParamOutputQueue.Pop(entry))
            out.push_back(entry);
        return out;
    }

    HostingTest::TestController mController;
    HostingTest::TestMidiOutput mOutput;
    ProcessDataManager mManager;
    ProcessDataWithBuffers mRecord;
    PlugInHandler mHandler{"none", 37, nullptr, nullptr};
};

} // namespace

TEST_F(NoteDisplayFixture, ANoteOfSlotOneShowsOnItsOwnAndOnSlotZerosKeyboard)
{
    // Velocity 127 becomes 127 / 127 = 1.0 in both entries. The slot's own id comes first and the
    // copy for slot 0 second; the copy is not sent to the MIDI output as a second parameter.
    AddInput(0x90, 60, 127);
    ASSERT_TRUE(mManager.TearDownCorvaneProcessData(1, mRecord, mHandler, true));
    const auto shown = Drain(1);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].mParamId, static_cast<int32_t>(kSlot1First + 60));
    EXPECT_EQ(shown[1].mParamId, 60);
    EXPECT_EQ(shown[0].mValue, 1.0f);
    EXPECT_EQ(shown[1].mValue, 1.0f);

    // Mode 1 also plays the note on the hardware; the sender thread is woken once.
    ASSERT_EQ(mOutput.mNotes.size(), 1u);
    EXPECT_EQ(mOutput.mNotes[0].mNote, 60);
    EXPECT_EQ(mOutput.mNotes[0].mVelocity, 127);
    EXPECT_TRUE(mOutput.mNotes[0].mOn);
    EXPECT_EQ(mOutput.mNotes[0].mSlot, 1u);
    ASSERT_EQ(mOutput.mParams.size(), 1u);
    EXPECT_EQ(mOutput.mParams[0].mParamId, static_cast<int32_t>(kSlot1First + 60));
    EXPECT_EQ(mOutput.mWakes, 1);
}

// The note-display parameters of a product are internal ones: their ids have the top bit set.
TEST_F(NoteDisplayFixture, InternalNoteDisplayParametersShowTheNotesToo)
{
    // Read as a signed 32-bit id this value is negative, so a sign test for a missing display
    // would lose it. The expectations cast back to unsigned before comparing.
    constexpr uint32_t kInternalFirst = 0x80000000u + 7000u;
    mController.mNoteDisplayFirst[0] = kInternalFirst;
    // The fixture's manager was set up while slot 0 still began at id 0, so a fresh one is set up
    // after the change.
    ProcessDataManager manager;
    manager.SetUp(&mController, &mController);
    AddInput(0x90, 0, 64);
    AddInput(0x90, 69, 127);
    ASSERT_TRUE(manager.TearDownCorvaneProcessData(0, mRecord, mHandler, true));
    std::vector<ProcessDataManager::ParamOutputEntry> shown;
    ProcessDataManager::ParamOutputEntry entry{};
    while (manager.Queues(0).mParamOutputQueue.Pop(entry))
        shown.push_back(entry);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(uint32_t(shown[0].mParamId), kInternalFirst);
    EXPECT_NEAR(shown[0].mValue, 64.0f / 127.0f, 1e-6f);
    EXPECT_EQ(uint32_t(shown[1].mParamId), kInternalFirst + 69);
    EXPECT_EQ(shown[1].mValue, 1.0f);
}

TEST_F(NoteDisplayFixture, NoteOffsShowZeroAndTheLastEventOfANoteWins)
{
    // Three events leave two entries: note 64 goes from 100 to 0 and is shown once with 0, and
    // note 67 shows 0 because its release velocity of 40 does not count.
    AddInput(0x90, 64, 100);
    AddInput(0x90, 64, 0);   // a note-on without velocity ends the note
    AddInput(0x80, 67, 40);
    ASSERT_TRUE(mManager.TearDownCorvaneProcessData(0, mRecord, mHandler, false));   // slot 0 always shows
    const auto shown = Drain(0);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].mParamId, 64);
    EXPECT_EQ(shown[0].mValue, 0.0f);
    EXPECT_EQ(shown[1].mParamId, 67);
    EXPECT_EQ(shown[1].mValue, 0.0f);
}

TEST_F(NoteDisplayFixture, AnInactiveMidiOutputGetsNothingAndIsNotWoken)
{
    mOutput.mActive = false;
    AddInput(0x90, 60, 90);
    // Polyphonic aftertouch for the same key adds no display entry of its own, so one entry is
    // expected below.
    AddInput(0xA0, 60, 64);
    ASSERT_TRUE(mManager.TearDownCorvaneProcessData(0, mRecord, mHandler, true));
    EXPECT_TRUE(mOutput.mNotes.empty());
    EXPECT_TRUE(mOutput.mParams.empty());
    EXPECT_EQ(mOutput.mWakes, 0);
    EXPECT_EQ(Drain(0).size(), 1u);   // the display itself does not depend on the hardware
}

TEST_F(NoteDisplayFixture, RealtimeMidiOutputValuesAlsoGoToTheMidiOutput)
{
    mOutput.mMode = IAudioMidiOutput::kModeAllNotesOffOnInit;
    mController.mDescriptors[3].mFlags |= kFlagRealtimeMidi;
    auto& d = mRecord.Data();
    // The test flags just parameter 3 as realtime, so one of the two values goes to the MIDI
    // output. Its third field, 17, arrives there as the offset.
    d.mOutputParameters[d.mNumOutputParameters++] = OutputParameter{3, 0.5f, 17};
    d.mOutputParameters[d.mNumOutputParameters++] = OutputParameter{4, 0.5f, 0};
    ASSERT_TRUE(mManager.TearDownCorvaneProcessData(0, mRecord, mHandler, true));
    ASSERT_EQ(mOutput.mParams.size(), 1u);
    EXPECT_EQ(mOutput.mParams[0].mParamId, 3);
    EXPECT_EQ(mOutput.mParams[0].mOffset, 17);
    EXPECT_EQ(mOutput.mParams[0].mValue, 0.5f);
    EXPECT_EQ(mOutput.mWakes, 1);
}

TEST_F(NoteDisplayFixture, InitialisingSlotZeroSendsAllNotesOffInModeTwoEvenWithoutAnInstrument)
{
    struct Case
    {
        int32_t mMode;
        bool mActive;
        int32_t mInstrument;
        int mExpected;
    };
    for (const Case& c : {Case{2, true, 37, 1}, Case{2, true, 0, 1}, Case{1, true, 37, 0}, Case{2, false, 37, 0}})
    {
        // The trace number encodes the failing case: mode 2, active and no instrument gives 2 *
        // 100 + 10 + 0 = 210.
        SCOPED_TRACE(c.mMode * 100 + c.mActive * 10 + (c.mInstrument != 0));
        mOutput.mAllNotesOff = 0;
        mOutput.mMode = c.mMode;
        mOutput.mActive = c.mActive;
        mController.mInstruments[0] = c.mInstrument;
        mManager.InitSlot(0);
        EXPECT_EQ(mOutput.mAllNotesOff, c.mExpected);
    }
}

TEST_F(NoteDisplayFixture, OnScreenKeysBecomeNotesOnEverySlotForSlotZero)
{
    mController.mDescriptors[60].mTransmission = kNotTransmitted;
    struct Case
    {
        float mValue;
        uint8_t mStatus, mVelocity;
    };
    // Key value 0.5 scales to 63.5 and is cut to velocity 63. Value 0 becomes a note-off, status
    // 0x80, rather than a note-on with velocity 0.
    for (const Case& c : {Case{0.5f, 0x90, 63}, Case{0.0f, 0x80, 0}})
    {
        SCOPED_TRACE(c.mValue);
        ASSERT_TRUE(mManager.PushParamDataToProcessorFromUIThread(60, &c.mValue, sizeof(c.mValue)));
        for (uint32_t slot = 0; slot < ProcessDataManager::kSlotCount; ++slot)
        {
            CorvaneMIDIPacket note{};
            // Taking the one note from each slot leaves the queues empty for the next case, whose
            // note would otherwise come out second.
            ASSERT_TRUE(mManager.Queues(slot).mUINoteQueue.Pop(note)) << slot;
            EXPECT_EQ(note.mBytes[0], c.mStatus);
            EXPECT_EQ(note.mBytes[1], 60);
            EXPECT_EQ(note.mBytes[2], c.mVelocity);
            EXPECT_EQ(note.mByteCount, 3u);
        }
    }
}
