// Voice pool and note handling, with voices that record what the pool asks of them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/voices/MidiSynth.h"

using namespace Corvane::Lumo;

namespace {

class RecordingVoice : public MidiSynth::Voice
{
public:
    bool IsActive() override { return mActive; }
    bool IsReleasing() override { return mReleasing; }
    void NoteOn(bool retrigger, double velocity) override
    {
        mActive = true;
        mReleasing = false;
        mLastRetrigger = retrigger;
        mLastVelocity = velocity;
        ++mNoteOns;
    }
    void NoteOff() override
    {
        mReleasing = true;
        ++mNoteOffs;
    }
    void Stop(bool fast) override
    {
        mActive = fast; // a fast stop keeps sounding briefly
        mStops += fast ? 100 : 1;
    }
    void Render(float**, float** outputs, int, int, int offset, double, int frames) override
    {
        for (int i = 0; i < frames; ++i)
            outputs[0][offset + i] += 1.0f;
        ++mRenders;
    }
    void SetSampleRate(double) override {}

    bool mActive = false;
    bool mReleasing = false;
    bool mLastRetrigger = false;
    double mLastVelocity = 0.0;
    int mNoteOns = 0;
    int mNoteOffs = 0;
    int mStops = 0;
    int mRenders = 0;
};

class VoicePool : public testing::Test
{
protected:
    void Build(int voices, int unison = 1, int subBlock = 16)
    {
        synth = std::make_unique<MidiSynth>(subBlock, unison);
        for (int i = 0; i < voices; ++i)
            synth->AddVoice(std::make_unique<RecordingVoice>());
        synth->numVoices = voices;
        synth->SetSampleRate(64, 48000.0);
    }
    RecordingVoice& V(int i) { return *static_cast<RecordingVoice*>(synth->VoiceAt(i)); }
    void Push(int offset, uint8_t status, uint8_t d1, uint8_t d2) { synth->eventQueue.Push({offset, status, d1, d2, 0}); }
    bool Block(int frames = 64)
    {
        float* outs[2] = {left, right};
        return synth->Process(nullptr, outs, 0, 2, frames);
    }
    std::vector<int> VoicesWithNote(int note)
    {
        std::vector<int> r;
        for (int i = 0; i < synth->VoiceCount(); ++i)
            if (V(i).note == note)
                r.push_back(i);
        return r;
    }

    std::unique_ptr<MidiSynth> synth;
    float left[256] = {};
    float right[256] = {};
};

} // namespace

TEST_F(VoicePool, SilentBlockReturnsTrueAndKeepsCounter)
{
    Build(4);
    left[3] = 5.0f;
    EXPECT_TRUE(Block());
    EXPECT_EQ(left[3], 0.0f);
    EXPECT_EQ(synth->sampleCounter, 0);
}

TEST_F(VoicePool, EventsOrderedByOffsetAndAppliedAtChunkBoundaries)
{
    Build(4, 1, 16);
    Push(20, 0x90, 60, 100); // inside the second chunk: applied at frame 32
    Push(0, 0x90, 62, 100);
    Push(20, 0x90, 64, 100); // same offset as the first: after it
    Push(100, 0x90, 65, 100); // beyond the block: next block
    EXPECT_FALSE(Block(64));
    EXPECT_EQ(V(0).note, 62);
    EXPECT_EQ(V(1).note, 60);
    EXPECT_EQ(V(2).note, 64);
    EXPECT_EQ(V(3).note, -1);
    EXPECT_EQ(V(1).startTime, 32);
    EXPECT_EQ(V(2).startTime, 32);
    EXPECT_EQ(synth->eventQueue.PendingCount(), 1);
    EXPECT_EQ(synth->eventQueue.Next().offset, 36);
    Block(64);
    EXPECT_EQ(V(3).note, 65);
    EXPECT_EQ(V(3).startTime, 64 + 48); // offset 36 lies in the chunk starting at 48
}

TEST_F(VoicePool, RendersEverySoundingVoiceFromTheChunkOfItsNote)
{
    // Each sounding voice adds 1 per frame: the outputs count the voices rendered. Pools up to
    // the largest, whose last voice is slot 63.
    for (const int voices : {4, 32, 64}) {
        SCOPED_TRACE(voices);
        Build(voices, 1, 16);
        Push(0, 0x90, 20, 100);
        for (int n = 1; n < voices; ++n)
            Push(20, 0x90, uint8_t(20 + n), 100); // applied at frame 32
        Block(64);
        EXPECT_EQ(left[31], 1.0f);
        EXPECT_EQ(left[32], float(voices));
        EXPECT_EQ(left[63], float(voices));
        Push(40, 0x90, 100, 100); // one more: steals voice 0 from frame 48, still every voice
        Block(64);
        EXPECT_EQ(left[47], float(voices));
        EXPECT_EQ(V(0).note, 100);
        EXPECT_EQ(left[63], float(voices));
        EXPECT_EQ(synth->activeVoiceMask, voices == 64 ? ~uint64_t(0) : (uint64_t(1) << voices) - 1);
    }
}

TEST_F(VoicePool, ActiveMaskFollowsTailsEndingAndFewerVoices)
{
    Build(4);
    for (int n = 0; n < 4; ++n)
        Push(0, 0x90, uint8_t(60 + n), 100);
    Block();
    EXPECT_EQ(synth->activeVoiceMask, 0b1111u);
    V(1).mActive = false; // its release ended
    Block();
    EXPECT_EQ(synth->activeVoiceMask, 0b1101u);
    EXPECT_EQ(left[0], 3.0f);
    // Fewer voices in use, as after a voice-count change: every voice stopped, none counts.
    synth->StopAllVoices();
    synth->numVoices = 2;
    Block();
    EXPECT_EQ(synth->activeVoiceMask, 0u);
    EXPECT_FALSE(synth->anyVoiceActive);
    Push(0, 0x90, 70, 100);
    Block();
    EXPECT_EQ(synth->activeVoiceMask, 0b1u);
}

TEST_F(VoicePool, VelocityAndNoteOffByZeroVelocity)
{
    Build(4);
    struct Case { uint8_t data2; double velocity; };
    const Case cases[] = {{1, 1.0 / 127}, {64, 64.0 / 127}, {127, 1.0}};
    for (const auto& c : cases) {
        Push(0, 0x90, 70, c.data2);
        Block();
        EXPECT_DOUBLE_EQ(V(0).mLastVelocity, c.velocity);
        Push(0, 0x90, 70, 0); // velocity 0 releases
        Block();
        EXPECT_EQ(V(0).note, -1);
        EXPECT_EQ(V(0).previousNote, 70);
        V(0).mActive = false;
    }
    EXPECT_NEAR(1.0 / 127, 0.007874015748031496, 1e-18);
}

TEST_F(VoicePool, StealsOldestVoiceLowestIndexFirst)
{
    Build(32, 1, 16);
    // Voices 0..15 start at frame 0, 16..31 a chunk later.
    for (int n = 0; n < 16; ++n)
        Push(0, 0x90, uint8_t(30 + n), 100);
    for (int n = 16; n < 32; ++n)
        Push(16, 0x90, uint8_t(30 + n), 100);
    Block(32);
    Push(0, 0x90, 90, 100); // 33rd note
    Block(32);
    EXPECT_EQ(V(0).note, 90);
    EXPECT_TRUE(V(0).mLastRetrigger); // taken over while sounding
    Push(0, 0x90, 91, 100);
    Block(32);
    EXPECT_EQ(V(1).note, 91);
}

TEST_F(VoicePool, UnisonTakesSeveralVoicesButNeverStealsItsOwn)
{
    Build(4, 3, 16);
    Push(0, 0x90, 60, 100);
    Block(16);
    EXPECT_EQ(VoicesWithNote(60), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(V(2).unisonIndex, 2);
    // The next note finds one free voice; its other unison voices may only steal voices started
    // before this chunk (voices 0 and 1 of the first note).
    Push(0, 0x90, 62, 100);
    Block(16);
    EXPECT_EQ(VoicesWithNote(62), (std::vector<int>{0, 1, 3}));
    // Two notes in one chunk: the second finds only the one voice started before this chunk.
    Push(0, 0x90, 64, 100);
    Push(0, 0x90, 65, 100);
    Block(16);
    EXPECT_EQ(VoicesWithNote(64), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(VoicesWithNote(65), (std::vector<int>{3}));
}

TEST_F(VoicePool, SustainPedalHoldsAndReleasesOnlyUnheldNotes)
{
    Build(8);
    Push(0, 0x90, 60, 100);
    Push(0, 0x90, 64, 100);
    Push(0, 0xB0, 64, 127); // pedal down
    Push(0, 0x80, 60, 0);
    Block();
    EXPECT_EQ(V(0).mNoteOffs, 0);
    EXPECT_EQ(V(0).note, 60);
    EXPECT_EQ(synth->soundingNotes.size(), 2u);
    Push(0, 0xB0, 64, 63); // pedal up (below 64)
    Block();
    EXPECT_EQ(V(0).mNoteOffs, 1);
    EXPECT_EQ(V(0).note, -1);
    EXPECT_EQ(V(1).mNoteOffs, 0); // still held
    EXPECT_EQ(synth->soundingNotes.size(), 1u);
    EXPECT_FALSE(synth->sustainPedal);
}

TEST_F(VoicePool, ReleasedKeyHandsVoicesToMostRecentKeyWithoutVoice)
{
    Build(2);
    Push(0, 0x90, 60, 100);
    Push(0, 0x90, 62, 100);
    Block(16);
    Push(0, 0x90, 64, 100); // steals voice 0 (oldest)
    Block(16);
    Push(0, 0x90, 65, 90); // steals voice 1
    Block(16);
    // Held: 60, 62, 64, 65; voices play 64 and 65. Releasing 64 gives its voice to 62 (the most
    // recently pressed key without a voice).
    Push(0, 0x80, 64, 0);
    Block(16);
    EXPECT_EQ(V(0).note, 62);
    EXPECT_TRUE(synth->noteReassigned);
    // When every held key sounds, the released key's voices are released.
    Build(2);
    Push(0, 0x90, 60, 100);
    Push(0, 0x90, 62, 100);
    Block(16);
    Push(0, 0x80, 60, 0);
    Block(16);
    EXPECT_EQ(V(0).note, -1);
    EXPECT_EQ(V(0).mNoteOffs, 1);
}

TEST_F(VoicePool, MonoLegatoAndRetrigger)
{
    struct Case { int mode; int noteOnsAfterSecondKey; bool retrigger; };
    const Case cases[] = {{1, 1, false}, {2, 2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        Build(4);
        synth->SetPlayMode(c.mode);
        Push(0, 0x90, 60, 100);
        Block();
        Push(0, 0x90, 67, 100);
        Block();
        EXPECT_EQ(V(0).note, 67);
        EXPECT_DOUBLE_EQ(V(0).pitch, 67.0);
        EXPECT_EQ(V(0).mNoteOns, c.noteOnsAfterSecondKey);
        if (c.mode == 2) {
            EXPECT_TRUE(V(0).mLastRetrigger);
        }
        // Releasing the second key returns to the first, with its own velocity.
        Push(0, 0x80, 67, 0);
        Block();
        EXPECT_EQ(V(0).note, 60);
        Push(0, 0x80, 60, 0);
        Block();
        EXPECT_EQ(V(0).note, -1);
        EXPECT_EQ(V(0).mNoteOffs, 1);
        EXPECT_EQ(V(1).mNoteOns, 0); // one voice for unison 1
    }
}

TEST_F(VoicePool, PitchBendAndPressureModes)
{
    Build(4);
    struct Case { uint8_t d1, d2; double bend; };
    const Case cases[] = {{0, 64, 0.0}, {0, 0, -1.0}, {127, 127, 0.9998779296875}};
    for (const auto& c : cases) {
        Push(0, 0xE0, c.d1, c.d2);
        Block();
        EXPECT_DOUBLE_EQ(synth->pitchBend, c.bend);
    }
    Push(0, 0x90, 60, 100);
    Block();
    Push(0, 0xA0, 60, 127); // poly pressure ignored in channel-pressure mode
    Block();
    EXPECT_EQ(V(0).pressure, 0.0);
    Push(0, 0xD0, 127, 0);
    Block();
    EXPECT_EQ(V(0).pressure, 1.0);
    EXPECT_EQ(V(3).pressure, 1.0); // every voice, whatever its channel
    synth->SetPressureMode(1);
    Push(0, 0xD0, 0, 0); // channel pressure now ignored
    Push(0, 0xA0, 60, 0);
    Block();
    EXPECT_EQ(V(0).pressure, 0.0);
    EXPECT_EQ(V(3).pressure, 1.0);
}

TEST_F(VoicePool, AllNotesOffControllerEmptiesListsAndFastStops)
{
    Build(4);
    const int stopsBefore = V(0).mStops; // set-up stops every voice once
    Push(0, 0x90, 60, 100);
    Push(0, 0xB0, 64, 127);
    Push(0, 0xB0, 123, 0);
    Block();
    EXPECT_TRUE(synth->heldNotes.empty());
    EXPECT_TRUE(synth->soundingNotes.empty());
    EXPECT_FALSE(synth->sustainPedal);
    EXPECT_EQ(V(0).mStops - stopsBefore, 100);
    EXPECT_EQ(V(0).note, -1);
    EXPECT_EQ(synth->fastReleaseMask & 1u, 1u);
}

TEST_F(VoicePool, FullQueueDropsInsteadOfGrowing)
{
    Build(4);
    const int capacity = synth->eventQueue.capacity;
    int accepted = 0;
    for (int i = 0; i < capacity + 10; ++i)
        accepted += synth->eventQueue.Push({i, 0xB0, 1, 0, 0}) ? 1 : 0;
    EXPECT_EQ(accepted, capacity);
    EXPECT_EQ(synth->eventQueue.capacity, capacity);
    EXPECT_EQ(synth->eventQueue.droppedEvents, 10u);
}
