// Generator base: trigger spacing at free and synced rates, swing, restarts, one-shot,
// start phase, key tracking and control rate.
#include "engine/modulation/IGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Corvane::dsp;

namespace {

// Measures when cycles start and how phase moves, using a generator whose own output step does
// nothing but note how many samples it was asked for. RunFor drives it block by block and turns
// the trigger and phase buffers into absolute sample positions, which Spacings reduces to cycle
// lengths. The caller's clock runs on between calls, so positions stay comparable while settings
// change. The later tests run blocks directly to compare whole buffers, and the internal state of
// two generators, at control rate.
class ProbeGenerator : public IGenerator
{
public:
    ProbeGenerator() : IGenerator("Probe", 1, 0, {}) {}
    bool Generate(const ProcessArgs& args) override
    {
        mLastCount = args.mNumSamples;
        return true;
    }
    uint32_t mLastCount = 0;
};

// At this rate and 120 BPM one beat lasts 24000 samples, the base of the synced spacings below.
constexpr float kRate = 48000.0f;
constexpr uint32_t kBlock = 64;

struct Trace
{
    std::vector<uint64_t> triggers; // absolute sample positions of cycle starts
    std::vector<float> firstPhase;  // phase at each trigger
    // Phase of the last step evaluated in the run; stays 0 if no block was run.
    float lastPhase = 0.0f;
};

// Runs whole blocks, so 3000 samples become 47 blocks or 3008. The clock advances by that rounded
// length and is handed back to the caller, which lets a later run continue the same time line.
Trace RunFor(ProbeGenerator& g, uint64_t samples, uint64_t& clock, float tempo = 120.0f)
{
    Trace r;
    ProcessArgs args;
    args.mNumSamples = kBlock;
    args.mTempo = tempo;
    for (uint64_t done = 0; done < samples; done += kBlock)
    {
        RunModule(g, args);
        // At control rate this is 1, so just the first entry of a block is examined and triggers
        // land on multiples of 64. It has to be at least 1, or the index steps - 1 below would
        // wrap.
        const uint32_t steps = g.mLastCount;
        for (uint32_t i = 0; i < steps; ++i)
            if (g.mTriggerBuffer[i] > 0.5f)
            {
                r.triggers.push_back(clock + i);
                r.firstPhase.push_back(g.mPhaseBuffer[i]);
            }
        r.lastPhase = g.mPhaseBuffer[steps - 1];
        clock += kBlock;
    }
    return r;
}

// Gives one entry fewer than there are triggers: {0, 24000, 48000} becomes {24000, 24000}.
// Starting at 1 makes the result empty for no trigger or a single one.
std::vector<int64_t> Spacings(const std::vector<uint64_t>& t)
{
    std::vector<int64_t> s;
    for (size_t i = 1; i < t.size(); ++i)
        s.push_back(int64_t(t[i] - t[i - 1]));
    return s;
}

class GeneratorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The qualified name calls UnitModule's own version directly, without virtual dispatch.
        g.UnitModule::SetParameterPlainValue(IGenerator::kMode, 1.0f); // looping
        g.SetUpAndReset(kBlock, kRate);
    }
    // Leaves the sync switch as it is, so after Synced the generator would still follow the tempo.
    void FreeRate(float hz) { g.SetParameterPlainValue(IGenerator::kRateUnSynced, hz); }
    // The index picks a note length from the default list, where 0 is 8 whole notes and each step
    // halves it, so 5 is 1/4. Type 0 is straight, 1 triplet (2/3 of the length) and 2 dotted
    // (3/2).
    void Synced(float index, float type)
    {
        g.SetParameterValue(IGenerator::kMidiSync, 1.0f);
        g.SetParameterPlainValue(IGenerator::kRateSynced, index);
        g.SetParameterPlainValue(IGenerator::kRateSyncedType, type);
    }

    ProbeGenerator g;
    uint64_t clock = 0;
};

// Nine lengths in three types give 27 entries, sorted from long to short across types. The list
// starts with the dotted 8, which is 12, then 8, the dotted 4, which is 6, and the triplet 8,
// which is 16/3. The last is the triplet 1/32, or 1/48.
TEST(GeneratorListsTest, DefaultAndAllTypesLists)
{
    ProbeGenerator g;
    EXPECT_EQ(g.mParams[IGenerator::kRateSynced].mStepCount, 9.0f);
    EXPECT_EQ(g.mParams[IGenerator::kAllRateSynced].mStepCount, 27.0f);
    ASSERT_EQ(g.AllTypesList().size(), 27u);
    EXPECT_FLOAT_EQ(g.AllTypesList().front(), 12.0f);
    EXPECT_FLOAT_EQ(g.AllTypesList()[3], 16.0f / 3.0f);
    EXPECT_FLOAT_EQ(g.AllTypesList().back(), 1.0f / 48.0f);
    EXPECT_FLOAT_EQ(IGenerator::DefaultSyncedList()[0], 8.0f);

    // Two lengths again give three entries apiece, 6 in all. The changed flag has to be raised
    // because the all-types parameter now covers a different set of choices.
    g.SetStepTables({0.5f, 0.25f}, {});
    EXPECT_EQ(g.mParams[IGenerator::kRateSynced].mStepCount, 2.0f);
    EXPECT_EQ(g.SyncedList(), (std::vector<float>{0.5f, 0.25f}));
    EXPECT_EQ(g.AllTypesList().size(), 6u);
    EXPECT_TRUE(g.IsParameterChanged(IGenerator::kAllRateSynced));
    // Generators share the process-wide lists: one's own lists reach no other.
    ProbeGenerator other;
    EXPECT_EQ(other.SyncedList(), IGenerator::DefaultSyncedList());
    EXPECT_EQ(other.AllTypesList().size(), 27u);
}

TEST_F(GeneratorTest, SyncedQuarterNoteAt120BpmWithItsTypes)
{
    // A straight beat is 24000 samples, the triplet 24000 * 2/3 = 16000 and the dotted one 24000 *
    // 3/2 = 36000.
    struct Case
    {
        float type;
        int64_t spacing;
    } cases[] = {{0, 24000}, {1, 16000}, {2, 36000}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        Synced(5, c.type); // 1/4 of a whole note = one beat
        const Trace r = RunFor(g, 160000, clock);
        ASSERT_GE(r.triggers.size(), 4u);
        for (int64_t s : Spacings(r.triggers))
            EXPECT_NEAR(s, c.spacing, 1);
        // Runs one block with sync off, so the next case switches sync on anew. A cycle that
        // spanned a change of type would fit neither expected spacing.
        g.SetParameterValue(IGenerator::kMidiSync, 0.0f);
        RunFor(g, kBlock, clock);
    }
}

TEST_F(GeneratorTest, FreeRateOneHertzAndSwing)
{
    FreeRate(1.0f);
    Trace r = RunFor(g, 200000, clock);
    ASSERT_GE(r.triggers.size(), 3u);
    for (int64_t s : Spacings(r.triggers))
        EXPECT_NEAR(s, 48000, 1);

    // Swing shares out the length of two cycles: 75 % of 96000 is 72000 for the first and 24000 is
    // left for the second. The average rate stays the same.
    g.SetParameterPlainValue(IGenerator::kSwing, 75.0f);
    g.SetParameterValue(IGenerator::kGateIn, 1.0f); // restart so the pairs start aligned
    r = RunFor(g, 400000, clock);
    const auto s = Spacings(r.triggers);
    ASSERT_GE(s.size(), 4u);
    for (size_t i = 0; i < s.size(); ++i)
        EXPECT_NEAR(s[i], i % 2 == 0 ? 72000 : 24000, 2) << i;
}

TEST_F(GeneratorTest, SyncedSwingAlternatesLongAndShortCycles)
{
    Synced(5, 0);
    g.SetParameterPlainValue(IGenerator::kSwing, 75.0f);
    // No gate is needed to line up the pairs here, as the generator is fresh and begins with the
    // long cycle. Two beats of 24000 are split into 36000 and 12000.
    const Trace r = RunFor(g, 200000, clock);
    const auto s = Spacings(r.triggers);
    ASSERT_GE(s.size(), 4u);
    for (size_t i = 0; i < s.size(); ++i)
        EXPECT_NEAR(s[i], i % 2 == 0 ? 36000 : 12000, 2) << i;
}

// The start phase is given in degrees, so 90 is a quarter cycle. The restart has to fall on the
// first sample of the block that sees the gate.
TEST_F(GeneratorTest, RestartStartsACycleAtTheStartPhase)
{
    FreeRate(3.0f);
    g.SetParameterPlainValue(IGenerator::kPhaseInit, 90.0f);
    // Stops well inside the first cycle, which lasts 16000 samples at 3 Hz, so the trigger found
    // later comes from the gate and not from a normal wrap.
    RunFor(g, 3000, clock);
    g.SetParameterValue(IGenerator::kGateIn, 1.0f);
    // Copied before the run, because RunFor moves the clock on.
    const uint64_t restartAt = clock;
    const Trace r = RunFor(g, kBlock, clock);
    ASSERT_FALSE(r.triggers.empty());
    EXPECT_EQ(r.triggers[0], restartAt);
    EXPECT_NEAR(r.firstPhase[0], 0.25f, 1e-6);
}

// One cycle at 10 Hz takes 4800 samples, so the run is ten cycles long and would show ten triggers
// if it looped. After its cycle the phase stays just below 1 instead of wrapping to 0, which would
// read as the start of the curve.
TEST_F(GeneratorTest, OneShotGivesOneTriggerPerGateAndParks)
{
    g.SetParameterPlainValue(IGenerator::kMode, 0.0f);
    FreeRate(10.0f);
    g.SetParameterValue(IGenerator::kGateIn, 1.0f);
    Trace r = RunFor(g, 48000, clock);
    EXPECT_EQ(r.triggers.size(), 1u);
    EXPECT_TRUE(g.mIsDone);
    EXPECT_GT(r.lastPhase, 0.9999f);

    g.SetParameterValue(IGenerator::kGateIn, 0.3f); // stays at or below 0.5: nothing
    r = RunFor(g, 4800, clock);
    EXPECT_TRUE(r.triggers.empty());
    // A restart needs the gate to rise through 0.5. The 0.3 before it counts as low and so makes
    // this a new rise.
    g.SetParameterValue(IGenerator::kGateIn, 0.9f);
    r = RunFor(g, 48000, clock);
    EXPECT_EQ(r.triggers.size(), 1u);
}

// A change of start phase moves the running phase by the difference, 0.25, and does not restart
// the cycle. The rest of the expected value is the block's normal advance, 0.5 * 64 / 48000.
TEST_F(GeneratorTest, ChangingThePhaseInitShiftsTheRunningPhase)
{
    FreeRate(0.5f);
    Trace r = RunFor(g, 6400, clock);
    const float before = r.lastPhase;
    g.SetParameterPlainValue(IGenerator::kPhaseInit, 90.0f);
    r = RunFor(g, kBlock, clock);
    EXPECT_TRUE(r.triggers.empty());
    EXPECT_NEAR(r.lastPhase, before + 0.25f + 0.5f * kBlock / kRate, 1e-5);
}

// A key-tracking setting and the trigger spacing it gives, in samples.
struct KeyTrackingCase
{
    bool synced;
    float amount, freq;
    double spacing;
};

TEST_F(GeneratorTest, KeyTrackingScalesTheRate)
{
    // 523.2511 Hz is one octave above middle C, so full tracking doubles the rate. At 40 %, two
    // octaves count as 0.8, giving 48000 / 2^0.8, about 27569 samples. When synced, 0.8 is rounded
    // to one whole octave and halves the 24000 of a beat.
    const KeyTrackingCase cases[] = {
        {false, 100.0f, 523.2511f, 24000.0},
        {false, 40.0f, 1046.502f, 48000.0 / std::pow(2.0, 0.8)},
        {true, 40.0f, 1046.502f, 12000.0}, // synced rates move by whole octaves
    };
    // Per sample, and at control rate, where cycles start on block boundaries.
    for (const bool controlRate : {false, true})
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.spacing << (controlRate ? " at control rate" : ""));
        // A new generator per case, so these spacings hold no cycle begun under other settings.
        ProbeGenerator k;
        k.UnitModule::SetParameterPlainValue(IGenerator::kMode, 1.0f);
        k.SetParameterValue(IGenerator::kControlRate, controlRate ? 1.0f : 0.0f);
        k.SetUpAndReset(kBlock, kRate);
        if (c.synced)
        {
            k.SetParameterValue(IGenerator::kMidiSync, 1.0f);
            k.SetParameterPlainValue(IGenerator::kRateSynced, 5.0f);
        }
        else
            k.SetParameterPlainValue(IGenerator::kRateUnSynced, 1.0f);
        k.SetParameterValue(IGenerator::kKbTracking, 1.0f);
        k.SetParameterPlainValue(IGenerator::kKbTrackingAmount, c.amount);
        k.SetParameterPlainValue(IGenerator::kKbTrackingFreq, c.freq);
        uint64_t t = 0;
        const Trace r = RunFor(k, 150000, t);
        const auto s = Spacings(r.triggers);
        ASSERT_GE(s.size(), 2u);
        // At control rate a cycle start is seen at the next block boundary, so a spacing can be
        // off by up to a block of 64 samples.
        for (int64_t x : s)
            EXPECT_NEAR(double(x), c.spacing, controlRate ? double(kBlock) : 1.5);
    }
}

TEST_F(GeneratorTest, KeyTrackingFollowsEachChangeOfAmountNoteAndSync)
{
    // Neighbouring cases differ in a single setting after the second, to show that amount, note
    // and sync each bring the rate up to date. The synced case counts 0.4 octaves, which rounds to
    // 0 and leaves the beat at 24000. The unsynced case after it repeats the one before, so the
    // fractional factor has to come back.
    const KeyTrackingCase cases[] = {
        {false, 100.0f, 523.2511f, 24000.0},
        {false, 40.0f, 1046.502f, 48000.0 / std::pow(2.0, 0.8)},
        {false, 40.0f, 523.2511f, 48000.0 / std::pow(2.0, 0.4)},
        {true, 40.0f, 523.2511f, 24000.0},
        {false, 40.0f, 523.2511f, 48000.0 / std::pow(2.0, 0.4)},
        {false, 100.0f, 523.2511f, 24000.0},
    };
    // One generator through all cases: each block's rate follows the settings it runs with.
    g.SetParameterPlainValue(IGenerator::kRateUnSynced, 1.0f);
    g.SetParameterPlainValue(IGenerator::kRateSynced, 5.0f);
    g.SetParameterValue(IGenerator::kKbTracking, 1.0f);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.spacing);
        g.SetParameterValue(IGenerator::kMidiSync, c.synced ? 1.0f : 0.0f);
        g.SetParameterPlainValue(IGenerator::kKbTrackingAmount, c.amount);
        g.SetParameterPlainValue(IGenerator::kKbTrackingFreq, c.freq);
        const Trace r = RunFor(g, 200000, clock);
        const auto s = Spacings(r.triggers);
        ASSERT_GE(s.size(), 3u);
        for (size_t i = 1; i < s.size(); ++i) // the first spacing may span the change
            EXPECT_NEAR(double(s[i]), c.spacing, 1.5);
    }
}

TEST_F(GeneratorTest, ControlRateBlocksLeaveWholeRateAndTriggerRows)
{
    // The rate row is read over the whole block by others and the trigger row by the
    // arpeggiator: at control rate each block still holds its rate in every entry and a
    // trigger only in the first, however block lengths, rates and modulation change.
    g.SetParameterValue(IGenerator::kControlRate, 1.0f);
    const auto linear = Corvane::MappingTools::PotardMappingType::Linear;
    // A linear range up to 1000 Hz takes in the rates used below, which give cycles only a few
    // blocks long.
    g.mParams[IGenerator::kRateUnSynced].DeclareMapped(linear, false, 0.0f, 1000.0f, 1.0f, 0.0f);
    // The float before the input's first sample marks it as connected, and the four floats in
    // front also keep that sample on a 16-byte boundary. The ramp gives each sample a different
    // offset, so per-sample and per-block modulation cannot be mixed up.
    alignas(16) float row[4 + kBlock] = {};
    row[3] = 1.0f; // connected
    for (uint32_t i = 0; i < kBlock; ++i)
        row[4 + i] = 0.0005f * float(i);
    float* inputs[1] = {row + 4};
    struct Case
    {
        uint32_t n;
        float hz;
        int32_t modMode; // 0 none, 1 per sample, 2 once per block
    } cases[] = {{64, 150.0f, 0}, {32, 250.0f, 0}, {64, 250.0f, 0}, {64, 250.0f, 2}, {64, 250.0f, 1},
                 {64, 250.0f, 0}, {48, 300.0f, 2}, {64, 300.0f, 0}, {16, 150.0f, 0}, {64, 150.0f, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.n << " " << c.hz << " " << c.modMode);
        FreeRate(c.hz);
        g.mRateModMode = c.modMode;
        ProcessArgs args;
        args.mNumSamples = c.n;
        args.mTempo = 120.0f;
        args.mInputs = inputs;
        args.mNumInputs = 1;
        alignas(16) float expected[kBlock];
        g.mParams[IGenerator::kRateUnSynced].GetModulatedBlock(args, 0, expected);
        // Only per-sample modulation keeps the full row computed above. Once per block, the first
        // value holds throughout, and without modulation it is the set rate.
        if (c.modMode != 1)
            std::fill(expected, expected + kBlock, c.modMode == 2 ? expected[0] : c.hz);
        // Removed after the expected row has been computed, so the unmodulated cases run with no
        // input at all.
        if (c.modMode == 0)
            args.mNumInputs = 0;
        int triggered = 0;
        bool last = false;
        for (int b = 0; b < 80; ++b)
        {
            RunModule(g, args);
            for (uint32_t i = 0; i < c.n; ++i)
                ASSERT_EQ(g.mRateBuffer[i], expected[i]) << b << " " << i;
            for (uint32_t i = 1; i < c.n; ++i)
                ASSERT_EQ(g.mTriggerBuffer[i], 0.0f) << b << " " << i;
            const bool t = g.mTriggerBuffer[0] > 0.5f;
            // The shortest unmodulated cycle, at 300 Hz, is 160 samples or 2.5 blocks of 64, so
            // two triggers in a row would mean that one cycle start was counted twice.
            EXPECT_FALSE(t && last) << b; // cycles last several blocks
            last = t;
            triggered += t ? 1 : 0;
        }
        if (c.modMode == 0) // a cycle start each 48000 / hz samples
            EXPECT_NEAR(double(triggered), 80.0 * c.n * c.hz / kRate, 1.0);
        else
            EXPECT_GE(triggered, 2);
    }
}

TEST_F(GeneratorTest, ControlRateEvaluatesOncePerBlock)
{
    g.SetParameterValue(IGenerator::kControlRate, 1.0f);
    FreeRate(100.0f);
    uint64_t triggers = 0;
    ProcessArgs args;
    args.mNumSamples = kBlock;
    args.mTempo = 120.0f;
    for (int b = 0; b < 100; ++b)
    {
        RunModule(g, args);
        EXPECT_EQ(g.mLastCount, 1u);
        for (uint32_t i = 1; i < kBlock; ++i)
            ASSERT_EQ(g.mTriggerBuffer[i], 0.0f);
        triggers += g.mTriggerBuffer[0] > 0.5f ? 1 : 0;
    }
    // 100 blocks of 64 samples at 100 Hz: 6400 / 480 cycles, one evaluation per block.
    EXPECT_NEAR(double(triggers), 6400.0 / 480.0, 1.0);
}

TEST_F(GeneratorTest, SongLockedModeFollowsTheSongPosition)
{
    g.SetParameterPlainValue(IGenerator::kMode, 2.0f);
    g.SetParameterValue(IGenerator::kSppHardFollow, 1.0f);
    Synced(5, 0); // one cycle per beat
    ProcessArgs args;
    args.mNumSamples = kBlock;
    args.mTempo = 120.0f;
    args.mPlaying = 1;
    args.mSongPosition = 2.5f;
    RunModule(g, args); // the transport start realigns to the song
    // One cycle per beat makes the phase the fractional part of the song position: 2.5 gives 0.5.
    EXPECT_NEAR(g.mPhaseBuffer[0], 0.5f, 1e-4);
    // Had the song simply played on, it would stand at 2.5 + 64 / 24000 here. The jump has to win
    // over the generator's own count, and from there the phase advances by 1 / 24000 per sample.
    args.mSongPosition = 10.25f; // a jump: the next step takes the new position's phase
    RunModule(g, args);
    EXPECT_NEAR(g.mPhaseBuffer[0], 0.25f, 1e-4);
    EXPECT_NEAR(g.mPhaseBuffer[kBlock - 1], 0.25f + (kBlock - 1) / 24000.0f, 1e-4);
}

TEST(GeneratorQuickStepTest, ControlRateFreeBlocksMatchTheGeneralBlock)
{
    // A control-rate free-running block that nothing restarts, moves or modulates takes a short
    // path. Key tracking at amount 0 (a factor of exactly 1) keeps the second generator on the
    // general path: both must leave the same state after every block, whatever each case
    // changes from its block 5 on.
    struct Case
    {
        const char* what;
        // A plain function pointer, so the lambdas can capture nothing and depend on the block
        // number alone. That makes the change identical for both generators.
        void (*change)(ProbeGenerator&, ProcessArgs&, int block);
    } cases[] = {
        {"nothing", [](ProbeGenerator&, ProcessArgs&, int) {}},
        {"one-shot", [](ProbeGenerator& g, ProcessArgs&, int b) {
             if (b == 5)
                 g.SetParameterPlainValue(IGenerator::kMode, 0.0f);
         }},
        {"transport", [](ProbeGenerator&, ProcessArgs& a, int b) {
             // Playback runs from block 5 to 39. The position stands at 2 first, drops to 1 at
             // block 20 and then moves 0.064 beats per block, far more than the 64 / 24000 that
             // the tempo gives, so the song and the generator's clock keep parting.
             a.mPlaying = b >= 5 && b < 40 ? 1 : 0;
             a.mSongPosition = b < 20 ? 2.0f : 1.0f + 0.064f * float(b - 20);
         }},
        {"synced", [](ProbeGenerator& g, ProcessArgs&, int b) {
             if (b == 5)
                 g.SetParameterValue(IGenerator::kMidiSync, 1.0f);
         }},
        {"rate", [](ProbeGenerator& g, ProcessArgs&, int b) {
             if (b % 7 == 5)
                 g.SetParameterPlainValue(IGenerator::kRateUnSynced, 20.0f + float(b));
         }},
        {"gate", [](ProbeGenerator& g, ProcessArgs&, int b) {
             // Raises the gate for one block in nine, which gives a restart and then a low gate
             // that allows the next one.
             if (b % 9 == 5)
                 g.SetParameterValue(IGenerator::kGateIn, 1.0f);
             else if (b % 9 == 6)
                 g.SetParameterValue(IGenerator::kGateIn, 0.0f);
         }},
        {"tempo", [](ProbeGenerator&, ProcessArgs& a, int b) { a.mTempo = b >= 5 ? 97.0f : 120.0f; }},
        {"length", [](ProbeGenerator& g, ProcessArgs& a, int b) {
             a.mNumSamples = b % 3 == 2 ? 16 : kBlock;
             // The full-length block that follows has to show the new rate beyond the first 16
             // entries too.
             if (b == 8) // in a short block
                 g.SetParameterPlainValue(IGenerator::kRateUnSynced, 61.0f);
         }},
        {"swing and start phase", [](ProbeGenerator& g, ProcessArgs&, int b) {
             if (b == 5)
                 g.SetParameterPlainValue(IGenerator::kSwing, 60.0f);
             if (b == 30)
                 g.SetParameterPlainValue(IGenerator::kPhaseInit, 45.0f);
         }},
        {"modulated rate", [](ProbeGenerator& g, ProcessArgs&, int b) { g.mRateModMode = b >= 5 ? 2 : 0; }},
    };
    alignas(16) float row[4 + kBlock] = {};
    row[3] = 1.0f; // connected
    std::fill(row + 4, row + 4 + kBlock, 0.01f);
    float* inputs[1] = {row + 4};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ProbeGenerator quick, general;
        for (ProbeGenerator* g : {&quick, &general})
        {
            g->UnitModule::SetParameterPlainValue(IGenerator::kMode, 1.0f);
            g->SetParameterValue(IGenerator::kControlRate, 1.0f);
            g->SetUpAndReset(kBlock, kRate);
            // At 37 Hz a cycle is about 1297 samples or 20 blocks, so the 60 blocks contain wraps
            // as well as plain steps.
            g->SetParameterPlainValue(IGenerator::kRateUnSynced, 37.0f);
        }
        general.SetParameterValue(IGenerator::kKbTracking, 1.0f);
        general.SetParameterPlainValue(IGenerator::kKbTrackingAmount, 0.0f);
        // One set each, because a change may write to the arguments as well as to the generator.
        ProcessArgs args[2];
        for (ProcessArgs& a : args)
        {
            a.mNumSamples = kBlock;
            a.mTempo = 120.0f;
            a.mInputs = inputs;
            a.mNumInputs = 1;
        }
        for (int b = 0; b < 60; ++b)
        {
            c.change(quick, args[0], b);
            c.change(general, args[1], b);
            RunModule(quick, args[0]);
            RunModule(general, args[1]);
            ASSERT_EQ(quick.mLastCount, general.mLastCount) << b;
            for (uint32_t i = 0; i < args[0].mNumSamples; ++i)
            {
                // Compared for exact equality, since even a rounding difference would add up over
                // many blocks. Triggers and rates are checked across the block, while phase and
                // cycle are checked at the one step that control rate evaluates.
                ASSERT_EQ(quick.mTriggerBuffer[i], general.mTriggerBuffer[i]) << b << " " << i;
                ASSERT_EQ(quick.mRateBuffer[i], general.mRateBuffer[i]) << b << " " << i;
            }
            ASSERT_EQ(quick.mPhaseBuffer[0], general.mPhaseBuffer[0]) << b;
            ASSERT_EQ(quick.mCycleBuffer[0], general.mCycleBuffer[0]) << b;
            // The inner clocks are compared as well, because a difference there may stay out of
            // the buffers until sync, transport or a restart makes use of it.
            ASSERT_EQ(quick.mFreePhase, general.mFreePhase) << b;
            ASSERT_EQ(quick.mClockBeat, general.mClockBeat) << b;
            ASSERT_EQ(quick.mSyncPhase, general.mSyncPhase) << b;
            ASSERT_EQ(quick.mAnchorBeat, general.mAnchorBeat) << b;
            ASSERT_EQ(quick.mLastPlaying, general.mLastPlaying) << b;
            ASSERT_EQ(quick.mIsDone, general.mIsDone) << b;
        }
    }
}

// Tempo and sample rate start at 1 instead of 0, which keeps a division by either of them finite
// before SetUpAndReset. A block of no samples has to pass through as well.
TEST(GeneratorSetupTest, UnconfiguredGeneratorDoesNotDivideByZero)
{
    ProbeGenerator g;
    EXPECT_EQ(g.mTempo, 1.0f);
    EXPECT_EQ(g.mSampleRate, 1.0f);
    ProcessArgs args;
    args.mNumSamples = 0;
    RunModule(g, args);
    EXPECT_EQ(g.mLastCount, 0u);
}

} // namespace
