// Arpeggiator: pattern orders, octaves, hold, gate, probability, chords, pass-through and
// scale quantisation.
#include "engine/modulation/ArpSeq.h"

#include "processorsdk/EventQueue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <vector>

using namespace Corvane;
using namespace Corvane::engine;
using namespace Corvane::engine::ArpParam;

namespace {

// At a step every 4800 samples, one step lasts 75 of these blocks; the block counts in the tests
// build on that.
constexpr uint32_t kArpeggiatorTestsBlock = 64;
constexpr uint8_t C4 = 60, E4 = 64, G4 = 67, C5 = 72, E5 = 76;

struct Event
{
    uint8_t status, note, velocity;
    bool operator==(const Event& o) const { return status == o.status && note == o.note && velocity == o.velocity; }
};

class ArpTest : public ::testing::Test
{
protected:
    // Tests that go through several cases call this again by hand to start each case from the same
    // settings. The arpeggiator is switched on last, as a mode of 1; a test of the pass-through
    // sets it back to 0.
    void SetUp() override
    {
        arp.ApplyProductSettings();
        arp.SetParameterPlainValue(dsp::IGenerator::kRateUnSynced, 10.0f); // a step every 4800 samples
        arp.SetUpAndReset(kArpeggiatorTestsBlock, 48000.0f);
        in.Init();
        out.Init();
        Own(ArpSeqMode, 1.0f);
    }
    // Takes the value in the parameter's own units, such as a mode number or a count, while
    // OwnNorm takes it normalised from 0 to 1. Both count j from the first parameter that belongs
    // to the arpeggiator itself.
    void Own(uint32_t j, float plain) { arp.SetParameterPlainValue(ArpSeq<1u>::kOwnBase + j, plain); }
    void OwnNorm(uint32_t j, float n) { arp.SetParameterValue(ArpSeq<1u>::kOwnBase + j, n); }

    dsp::ProcessArgs Args(uint8_t playing = 0)
    {
        dsp::ProcessArgs args;
        args.mNumSamples = kArpeggiatorTestsBlock;
        args.mTempo = 120.0f;
        args.mPlaying = playing;
        args.mInputEvents = &in;
        args.mOutputEvents = &out;
        return args;
    }
    // One block with the given input events; returns what the arpeggiator emitted.
    std::vector<Event> Block(const std::vector<Event>& events = {}, uint8_t playing = 0)
    {
        // Both queues are emptied first, so a key press is handed over once and the result holds
        // only what this block emitted.
        in.Clear();
        out.Clear();
        for (const auto& e : events)
            in.PushMidi(e.status, e.note, e.velocity);
        const dsp::ProcessArgs args = Args(playing);
        // As the engine runs it: a block that would change nothing is left out.
        if (!arp.CanLeaveOutBlock(args))
            dsp::RunModule(arp, args);
        std::vector<Event> result;
        for (uint32_t i = 0; i < out.mCount; ++i)
            result.push_back({out.mEvents[i].mBytes[0], out.mEvents[i].mBytes[1], out.mEvents[i].mBytes[2]});
        return result;
    }
    // Runs until count note-ons came out (or a time limit) and returns their notes.
    std::vector<uint8_t> NoteOns(size_t count, const std::vector<Event>& first = {}, std::vector<Event>* all = nullptr)
    {
        std::vector<uint8_t> notes;
        // The limit of 4000 blocks is about 53 steps, so a test that expects silence waits that
        // long. The events in first go into the first block only, and the keys stay held after it.
        // The result can be longer than count, because a block is always read to its end.
        for (int b = 0; b < 4000 && notes.size() < count; ++b)
            for (const auto& e : Block(b == 0 ? first : std::vector<Event>{}))
            {
                if (all != nullptr)
                    all->push_back(e);
                if ((e.status & 0xF0) == 0x90 && e.velocity > 0)
                    notes.push_back(e.note);
            }
        return notes;
    }
    static Event On(uint8_t n, uint8_t v = 100) { return {0x90, n, v}; }
    static Event Off(uint8_t n) { return {0x80, n, 0}; }

    ArpSeq<1u> arp{12345u};
    Processor::EventQueue in;
    Processor::EventQueue out;
};

TEST_F(ArpTest, FreshModuleEmitsNothing)
{
    // More than two and a half steps go by without a key, so a step that fires on an empty pool
    // would show up.
    for (int b = 0; b < 200; ++b)
        EXPECT_TRUE(Block().empty());
}

TEST_F(ArpTest, PatternOrdersFromKeysPressedGCE)
{
    // With G, C, E pressed in that order, mode 0 keeps the order of the presses and 1 reverses it,
    // 2 rises and 3 falls. Mode 4 goes up and down without repeating the end notes, and 5 repeats
    // them.
    struct Case
    {
        float mode;
        std::vector<uint8_t> notes;
    } cases[] = {
        {2, {C4, E4, G4, C4, E4, G4}},
        {0, {G4, C4, E4, G4, C4, E4}},
        {1, {E4, C4, G4, E4, C4, G4}},
        {3, {G4, E4, C4, G4, E4, C4}},
        {4, {C4, E4, G4, E4, C4, E4, G4}},
        {5, {C4, E4, G4, G4, E4, C4, C4, E4}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mode);
        // The module object lives on from case to case, so initialising it and running an empty
        // block clears the keys and the pattern of the case before.
        SetUp();
        arp.Initialize(true);
        Block();
        Own(ArpMode, c.mode);
        EXPECT_EQ(NoteOns(c.notes.size(), {On(G4), On(C4), On(E4)}), c.notes);
    }
}

TEST_F(ArpTest, FirstNoteComesInThePressBlock)
{
    // The first step starts with the press itself instead of at the end of a running period of
    // 4800 samples.
    const auto events = Block({On(C4)});
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0], On(C4));
}

TEST_F(ArpTest, RandomOrderDrawsFromThePool)
{
    // The 40 steps take about 3000 blocks and so fit in the limit of NoteOns. Only membership in
    // the pool is checked, not how evenly the notes come.
    Own(ArpMode, 6);
    for (uint8_t n : NoteOns(40, {On(C4), On(E4), On(G4)}))
        EXPECT_TRUE(n == C4 || n == E4 || n == G4);
}

TEST_F(ArpTest, SwitchingOnWithHeldKeysStartsAfterThePoolCount)
{
    Own(ArpSeqMode, 0.0f);
    // A block has to run for the switch to take effect before the keys arrive.
    Block();
    const auto pass = Block({On(C4), On(E4), On(G4)});
    EXPECT_EQ(pass.size(), 3u); // passed through while off
    Own(ArpMode, 5);
    Own(ArpSeqMode, 1.0f);
    std::vector<Event> all;
    const auto notes = NoteOns(3, {}, &all);
    // The sounding keys get their note-offs first; the pattern position starts at 2.
    EXPECT_EQ(all[0], Off(C4));
    // In mode 5 the order is C E G G E C. The position moves on from 2 before the first note, so
    // the phrase plays indices 3, 4 and 5.
    EXPECT_EQ(notes, (std::vector<uint8_t>{G4, E4, C4}));
}

TEST_F(ArpTest, BackwardPlaybackStartsFromTheWrappedPosition)
{
    Own(ArpMode, 2);
    Own(PlaybackMode, 1);
    // The order is C E G and the position steps back before each note: index 1 first, then 0, then
    // round to 2.
    EXPECT_EQ(NoteOns(6, {On(C4), On(E4), On(G4)}), (std::vector<uint8_t>{E4, C4, G4, E4, C4, G4}));
}

TEST_F(ArpTest, OctaveRepeatExpandsThePool)
{
    Own(ArpMode, 2);
    Own(OctaveRepeat, 2);
    // The second octave is appended to the pool as a whole, 12 semitones up, so the order is C4 E4
    // C5 E5 and not C4 C5 E4 E5.
    EXPECT_EQ(NoteOns(6, {On(C4), On(E4)}), (std::vector<uint8_t>{C4, E4, C5, E5, C4, E4}));
}

TEST_F(ArpTest, DividersOfPatternAndTriggerLanes)
{
    Own(ArpMode, 2);
    // With the divider at 2 the pattern moves on at every second step while the trigger still
    // fires at each one, hence each note twice.
    Own(ClockDivider1, 2);
    EXPECT_EQ(NoteOns(6, {On(C4), On(E4), On(G4)}), (std::vector<uint8_t>{C4, C4, E4, E4, G4, G4}));
}

TEST_F(ArpTest, ZeroProbabilityOrStepOffNeverPlays)
{
    for (uint32_t param : {uint32_t(TrigProba1), uint32_t(OnOff1)})
    {
        SCOPED_TRACE(param);
        SetUp();
        OwnNorm(param, 0.0f);
        // NoteOns asks for one note and runs to its limit when none comes, so this covers dozens
        // of steps.
        EXPECT_TRUE(NoteOns(1, {On(C4)}).empty());
    }
}

TEST_F(ArpTest, ProbabilityHalfPlaysAboutHalfTheSteps)
{
    OwnNorm(TrigProba1, 0.5f);
    int played = 0;
    const int steps = 200; // 75 blocks of 64 samples per step
    for (int b = 0; b < 75 * steps; ++b)
        for (const auto& e : Block(b == 0 ? std::vector<Event>{On(C4)} : std::vector<Event>{}))
            if ((e.status & 0xF0) == 0x90)
                ++played;
    // Over 200 steps at one half, the share has a standard deviation of about 0.035, so 0.12
    // allows a little more than three of them.
    EXPECT_NEAR(double(played) / steps, 0.5, 0.12);
}

TEST_F(ArpTest, TiedRepeatsExtendInsteadOfRestarting)
{
    Own(PlayMode, 1);
    OwnNorm(GateLength1, 1.0f);
    std::vector<Event> all;
    // Five note-ons are asked for but only one comes, so the run goes on to the block limit. Over
    // all those steps the repeated C4 must neither start again nor be released.
    NoteOns(5, {On(C4)}, &all);
    size_t ons = 0, offs = 0;
    for (const auto& e : all)
    {
        ons += (e.status & 0xF0) == 0x90 ? 1 : 0;
        offs += (e.status & 0xF0) == 0x80 ? 1 : 0;
    }
    EXPECT_EQ(ons, 1u);
    EXPECT_EQ(offs, 0u);
}

TEST_F(ArpTest, FullGateEndsAroundTheNextNoteByPlayMode)
{
    // With the gate at full length, play mode 0 releases the old note just before the new one
    // starts, while mode 2 releases it just after, so that the two overlap.
    struct Case
    {
        float playMode;
        bool offBeforeNextOn;
    } cases[] = {{0, true}, {2, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.playMode);
        SetUp();
        Own(ArpMode, 2);
        Own(PlayMode, c.playMode);
        OwnNorm(GateLength1, 1.0f);
        EXPECT_FLOAT_EQ(arp.Plain(GateLength1), 1.0f);
        std::vector<Event> all;
        NoteOns(2, {On(C4), On(E4)}, &all);
        // NoteOns stops after the block in which the second note-on appeared, so the last two
        // events show how the notes meet.
        std::vector<Event> tail(all.end() - 2, all.end());
        if (c.offBeforeNextOn)
        {
            EXPECT_EQ(tail, (std::vector<Event>{Off(C4), On(E4)}));
        }
        else
        {
            const auto second = std::find(all.begin(), all.end(), On(E4));
            ASSERT_NE(second, all.end());
            // The first note's off comes after the second note's on, in the same block.
            EXPECT_NE(std::find(second, all.end(), Off(C4)), all.end());
        }
    }
}

TEST_F(ArpTest, RepeatCyclesStopsThePhrase)
{
    Own(RepeatCycles, 3); // 3 cycles
    std::vector<Event> all;
    // With one key held, a cycle is a single note, so 3 cycles give 3 notes. Asking for 10 lets
    // the run go on to the limit and shows that nothing follows.
    const auto notes = NoteOns(10, {On(C4)}, &all);
    EXPECT_EQ(notes.size(), 3u);
}

TEST_F(ArpTest, HoldKeepsThePatternUntilANewKey)
{
    Own(ArpMode, 2);
    OwnNorm(Hold, 1.0f);
    NoteOns(2, {On(C4), On(E4)});
    // Both keys are released, so from here on only the hold keeps the pattern going.
    Block({Off(C4), Off(E4)});
    EXPECT_EQ(NoteOns(3), (std::vector<uint8_t>{C4, E4, C4})); // the latched pattern goes on
    const auto latched = NoteOns(4);
    EXPECT_EQ(latched.size(), 4u);
    for (uint8_t n : latched)
        EXPECT_TRUE(n == C4 || n == E4);
    // No key is down any more when G arrives, so it replaces the latched notes instead of joining
    // them.
    const auto replaced = NoteOns(4, {On(G4)});
    for (uint8_t n : replaced)
        EXPECT_EQ(n, G4);
}

TEST_F(ArpTest, ChordPlaysTheWholePool)
{
    OwnNorm(Chord1, 1.0f);
    // A single block is enough: a chord step starts every note of the pool at once, in rising
    // order.
    const auto events = Block({On(C4), On(E4), On(G4)});
    std::vector<uint8_t> ons;
    for (const auto& e : events)
        if ((e.status & 0xF0) == 0x90)
            ons.push_back(e.note);
    EXPECT_EQ(ons, (std::vector<uint8_t>{C4, E4, G4}));
}

TEST_F(ArpTest, OffPassesNotesThroughAndResendsHeldKeysWhenSwitchedOff)
{
    Own(ArpSeqMode, 0.0f);
    Block();
    // Only the note comes through; the controller message given in the same block is not passed
    // on.
    EXPECT_EQ(Block({On(C4, 90), {0xB0, 7, 100}}), (std::vector<Event>{On(C4, 90)}));
    // A note-on with velocity 0 is a release in MIDI, and it comes out as a proper note-off.
    EXPECT_EQ(Block({{0x90, C4, 0}}), (std::vector<Event>{Off(C4)}));

    Own(ArpSeqMode, 1.0f);
    Block({On(E4)});
    // The arpeggiator took E4 while it was on and the key is still down, so switching off has to
    // send its note-on again for the plain pass-through to sound.
    Own(ArpSeqMode, 0.0f);
    const auto events = Block();
    EXPECT_NE(std::find(events.begin(), events.end(), On(E4)), events.end());
}

TEST_F(ArpTest, SettledIdleBlocksStillFollowEveryChange)
{
    // Idle blocks that had nothing to write are left out until something changes: each change
    // below, made after such blocks, acts in the next block as it does in a busy one.
    struct Case
    {
        const char* name;
        std::function<void()> change;
        std::vector<Event> events;
        uint8_t playing;
        std::function<void(const std::vector<Event>&)> check;
    };
    const Case cases[] = {
        {"host write to an idle output", [this] { OwnNorm(GateClockOut, 1.0f); }, {}, 0,
         [this](const std::vector<Event>&) { EXPECT_EQ(arp.Plain(GateClockOut), 0.0f); }},
        // No changed flag, but the step's plain value would now convert from the normalised one.
        {"host write of the value a step holds", [this] { OwnNorm(CurrentStep1, arp.Norm(CurrentStep1)); }, {}, 0,
         [this](const std::vector<Event>&) { EXPECT_EQ(arp.Plain(CurrentStep1), -1.0f); }},
        {"key pressed", [] {}, {On(C4)}, 0,
         [](const std::vector<Event>& events) { EXPECT_EQ(events, (std::vector<Event>{On(C4)})); }},
        {"transport started", [] {}, {}, 1,
         [this](const std::vector<Event>&) { EXPECT_EQ(arp.mLastTransport, 1u); }},
        {"playback turned backward", [this] { Own(PlaybackMode, 1.0f); }, {}, 0,
         [this](const std::vector<Event>&) { EXPECT_EQ(arp.Plain(CurrentStep1), 0.0f); }},
    };
    // Each case first brings the module to rest, then makes its change and looks at the very next
    // block, passing in that case's events and transport state.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        for (int b = 0; b < 3; ++b)
            Block();
        // At rest the step stands at -1, before the first one. The case that turns playback
        // backward expects 0 instead, which is how its effect can be seen.
        EXPECT_EQ(arp.Plain(CurrentStep1), -1.0f);
        EXPECT_EQ(arp.Plain(GateClockOut), 0.0f);
        in.Clear();
        // This is the condition the cases depend on: if the idle block were not left out at this
        // point, the next one would run anyway and the check would prove nothing.
        EXPECT_TRUE(arp.CanLeaveOutBlock(Args()));
        c.change();
        c.check(Block(c.events, c.playing));
    }
}

TEST_F(ArpTest, InitializeWithKeysHeldFlushesEverything)
{
    Block({On(C4), On(E4)});
    // Initialising leaves the note-offs to the next block, which has the output queue to write
    // them to.
    arp.Initialize(false);
    const auto events = Block();
    EXPECT_NE(std::find(events.begin(), events.end(), Off(C4)), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), Off(E4)), events.end());
    EXPECT_TRUE(arp.mNotePool.Empty());
    EXPECT_TRUE(arp.mHeldKeys.Empty());
}

TEST_F(ArpTest, ProductGateRangeAndOneValueLanes)
{
    // The gate's lower end is 0.06 and not 0, so even the shortest setting still lets a note
    // sound.
    OwnNorm(GateLength1, 0.0f);
    EXPECT_FLOAT_EQ(arp.Plain(GateLength1), 0.06f);
    OwnNorm(GateLength1, 1.0f);
    EXPECT_FLOAT_EQ(arp.Plain(GateLength1), 1.0f);
    // A parameter with a single value (lane length 1, position 0) reads back as normalized 0.
    EXPECT_EQ(arp.GetParameterValue(ArpSeq<1u>::kOwnBase + SeqLength1), 0.0f);
    EXPECT_EQ(arp.GetParameterValue(ArpSeq<1u>::kOwnBase + CurrentStep1), 0.0f);
    char buf[64];
    dsp::ParamNameBuffer b(buf, sizeof buf);
    arp.GetParameterName(ArpSeq<1u>::kOwnBase + Random1Amount, b);
    EXPECT_EQ(std::string(b.View()), "ArpSeq_Random1_Amount");
}

TEST_F(ArpTest, TriangularDeviationAtTheTopOnlyGoesDown)
{
    Own(RandomizeMode, 1);
    // At the top of the octave range there is no room above, so a deviation drawn upward must not
    // come out as positive.
    OwnNorm(Octave1, 1.0f);
    Block();
    for (int i = 0; i < 50; ++i)
    {
        OwnNorm(Generate1 + 1, float(i % 2)); // any change regenerates the octave lane
        Block();
        const float dev = arp.Plain(OctaveDev1);
        EXPECT_LE(dev, 0.0f);
        EXPECT_GE(dev, -1.0f);
    }
}

TEST_F(ArpTest, RandomizeDrawsDeviationsAndApplyCommitsOrClearsThem)
{
    Block();
    OwnNorm(Randomize, 1.0f);
    Block();
    // A single draw may well be 0, so only one of the four deviations has to differ from it.
    bool anyDeviation = false;
    for (uint32_t dev : {OctaveDev1, VelocityDev1, GateLengthDev1, SlideDev1})
    {
        const float d = arp.Plain(dev);
        EXPECT_GE(d, -1.0f);
        EXPECT_LE(d, 1.0f);
        anyDeviation = anyDeviation || d != 0.0f;
    }
    EXPECT_TRUE(anyDeviation);

    // With the column locked, Apply clears the deviations and keeps the programmed values.
    OwnNorm(ColumnLocked1, 1.0f);
    OwnNorm(Random1Amount + 2, 1.0f); // velocity lane amount
    Block();
    // Read after the lane's amount was raised and before Apply, so that a commit of the deviation
    // into the programmed value would show as a difference.
    const float velocity = arp.Plain(Velocity1);
    OwnNorm(Apply, 1.0f);
    Block();
    EXPECT_EQ(arp.Plain(Velocity1), velocity);
    for (uint32_t dev : {OctaveDev1, VelocityDev1, GateLengthDev1, SlideDev1})
        EXPECT_EQ(arp.Plain(dev), 0.0f);
}

TEST_F(ArpTest, WithoutSpreadThePitchDrawReturnsTheProgrammedClass)
{
    Own(Pitch1, 5);
    Block();
    // Starting at 1 makes the first write 0.5 and not 0; after that the value flips on every pass,
    // so each block sees a change.
    for (int i = 1; i < 20; ++i)
    {
        OwnNorm(Generate1, float(i % 2) * 0.5f); // any change draws a new pitch
        Block();
        EXPECT_EQ(arp.mPitchGen, 5.0f);
    }
}

TEST_F(ArpTest, TheDrawnPitchStaysInTheUserScaleAndNeverTakesANoteWeightedToNothing)
{
    constexpr uint32_t kMajor = 0xAB5;   // C D E F G A B
    Own(PitchScale, 26.0f);              // the user scale
    Own(UserScale, float(kMajor));
    // Weights are written for all twelve semitones, though only the seven of the scale can be
    // drawn. D has 1 against 6 for the others, and the test expects the lightest note to drop out
    // altogether and not just to come up less often.
    for (uint32_t k = 0; k < 12; ++k)
        Own(UserScaleWeight1 + k, k == 2 ? 1.0f : 6.0f);   // D the lightest: never drawn
    Own(Spread, 0.6f);
    Block();
    std::set<int> drawn;
    for (int i = 1; i < 200; ++i)
    {
        OwnNorm(Generate1, float(i % 2));
        Block();
        const int pitch = int(arp.mPitchGen);
        EXPECT_TRUE((kMajor >> pitch) & 1u) << pitch;
        drawn.insert(pitch);
    }
    // Equality asks for more than the absence of D: each of the other six notes must turn up at
    // least once in the 199 draws.
    EXPECT_EQ(drawn, (std::set<int>{0, 4, 5, 7, 9, 11}));
}

// ---- scales ----

TEST(ScaleTableTest, QuantizationMaps)
{
    // A scale is a bit mask with bit 0 as the root. With the root alone every value has to land on
    // a multiple of 12; the modulo leaves open which octave it is.
    ScaleTable s;
    s.Build(0); // the root alone
    for (float x : {1.0f, 5.0f, 7.0f, 13.0f, 25.0f})
        EXPECT_EQ(std::fmod(s.Quantize(x), 12.0f), 0.0f) << x;
    EXPECT_EQ(s.noteCount, 1u);

    s.Build(661); // C major pentatonic: 0 2 4 7 9
    // Semitone 11 is two away from 9 and one from the next root. The map stores that root as 12
    // and not as 0, so the octave is carried along.
    EXPECT_EQ(s.quantizeMap[11], 12u); // up, one step away
    EXPECT_EQ(s.quantizeMap[1], 0u);   // a tie between 0 and 2 goes down
    EXPECT_EQ(s.noteCount, 5u);
    const uint32_t notes[5] = {0, 2, 4, 7, 9};
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(s.notes[i], notes[i]);
    // 13 is one octave plus semitone 1, which goes down to 0, giving 12 + 0.
    EXPECT_EQ(s.Quantize(13.0f), 12.0f);
    EXPECT_EQ(s.Quantize(-1.0f), 0.0f);  // semitone 11 of the octave below goes up to 12 - 12
    EXPECT_EQ(s.Quantize(-4.0f), -5.0f); // 8 of the octave below: 7
    // The plain version would go up to 12; the clamped one stays inside the octave and takes its
    // highest note.
    EXPECT_EQ(s.QuantizeClamped(11.0f), 9.0f);

    s.BuildDefaultDistribution();
    // The table is cumulative, so its first entry is the root's own share, 3/10 with five notes,
    // and the entry of the last note has to reach 1. With the seven notes of the major scale
    // below, the root's share drops to 3/11.
    EXPECT_FLOAT_EQ(s.cdf[0], 0.3f);
    EXPECT_FLOAT_EQ(s.cdf[4], 1.0f);
    s.Build(2741); // major, 7 notes
    s.BuildDefaultDistribution();
    EXPECT_FLOAT_EQ(s.cdf[0], 3.0f / 11.0f);
}

TEST(ArpOrderTest, PatternLengths)
{
    // Mode 5 plays the pool up and down with both ends repeated, so 3 notes give 6 and 128 give
    // 256. Mode 4 leaves the repeats out, 2 * 3 - 2 = 4; for a single note that formula would give
    // 0, and the length must still be 1. Modes 0 and 6 have the length of the pool.
    struct Case
    {
        uint32_t n;
        int32_t mode;
        uint32_t length;
    } cases[] = {{3, 0, 3}, {3, 4, 4}, {1, 4, 1}, {2, 4, 2}, {3, 5, 6}, {128, 5, 256}, {5, 6, 5}};
    for (const auto& c : cases)
    {
        ArpNoteList pool;
        for (uint32_t i = 0; i < c.n; ++i)
            pool.Append({uint8_t(i), 100, 0, 0, 0.0f});
        ArpOrder order;
        EXPECT_EQ(order.Build(pool, c.mode), c.length) << c.n << " " << c.mode;
        // In the random mode only the length returned by Build is checked, not the stored order.
        if (c.mode != 6)
        {
            EXPECT_EQ(order.Count(), c.length);
        }
    }
}

} // namespace
