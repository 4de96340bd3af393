// Direct tests of the engine core's own pieces: the CPU usage limiter's arithmetic, the
// microtuning client layer, the constant tables and the top module right after construction.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <cmath>
#include <vector>

#include "engine/core/CpuUsageLimiter.h"
#include "engine/core/Lumo.h"
#include "engine/core/LumoTables.h"
#include "engine/core/MtsEspClient.h"

namespace Corvane::Test {
namespace {

using engine::CpuUsageLimiter;

struct FakeVoices final : CpuUsageLimiter::Target
{
    uint32_t playing = 0;
    uint32_t fading = 0;
    uint32_t NumProcessedVoices() override { return playing; }
    uint32_t NumPlayingVoices() override { return playing; }
    uint32_t NumFadingVoices() override { return fading; }
    uint32_t NumExtraVoices() override { return 0; }
};

// One block as the engine measures it: the voices' rendering time, then the whole block.
void MeasureBlock(CpuUsageLimiter& limiter, int64_t voicesNs, int64_t blockNs)
{
    limiter.BeginBlock();
    limiter.EndMeasureWith(CpuUsageLimiter::kVoicesProcess, voicesNs);
    limiter.EndMeasureWith(CpuUsageLimiter::kFullProcess, blockNs);
}

TEST(CpuUsageLimiter, DisabledAtZeroLimit)
{
    FakeVoices voices;
    voices.playing = 5;
    CpuUsageLimiter limiter(&voices);
    limiter.SetLimitFromNormalized(0.0f);
    EXPECT_FALSE(limiter.IsEnabled());
    MeasureBlock(limiter, 1000000, 2000000);
    EXPECT_EQ(limiter.RawHistory(CpuUsageLimiter::kFullProcess).mCount, 0u);
    EXPECT_EQ(limiter.CheckNewVoice(false), 0);
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(limiter.CheckShedding());
}

TEST(CpuUsageLimiter, HistoriesKeepTheLastThree)
{
    CpuUsageLimiter::History h;
    EXPECT_EQ(h.Max(), 0);
    for (int64_t v : {5, 9, 2, 4})
        h.Add(v);
    EXPECT_EQ(h.mCount, 3u);
    EXPECT_EQ(h.Max(), 9); // 5 was dropped
    EXPECT_EQ(h.Newest(), 4);
    h.Add(1);
    EXPECT_EQ(h.Max(), 4); // 9 was dropped
}

TEST(CpuUsageLimiter, PredictsTheLoadOfOneMoreVoice)
{
    FakeVoices voices;
    voices.playing = 5;
    CpuUsageLimiter limiter(&voices);
    limiter.SetLimitFromNormalized(0.5f);
    limiter.SetLoadFactor(1e-6f); // 100000 ns = 10 % of a block

    EXPECT_EQ(limiter.CheckNewVoice(false), 2) << "voices play but no voice cost was measured";

    // 5 voices at 10 % each and a fixed cost of 10 %: one more voice predicts 70 %.
    MeasureBlock(limiter, 5 * 100000, 6 * 100000);
    EXPECT_EQ(limiter.VoiceCostHistory().Newest(), 100000);
    EXPECT_EQ(limiter.FixedCostHistory().Newest(), 100000);
    EXPECT_NE(limiter.CheckNewVoice(false), 0);

    voices.playing = 2; // 2 + 1 voices and the fixed cost: 40 % fits
    EXPECT_EQ(limiter.CheckNewVoice(false), 0);
    voices.playing = 0;
    EXPECT_EQ(limiter.CheckNewVoice(false), 0);
}

TEST(CpuUsageLimiter, ShedsOneVoicePerBlockFromTheSixthOverloadedBlock)
{
    FakeVoices voices;
    voices.playing = 1;
    CpuUsageLimiter limiter(&voices);
    limiter.SetLimitFromNormalized(0.5f);
    limiter.SetLoadFactor(1e-6f);

    struct Case { int64_t blockNs; bool overloaded; };
    // Load = (fixed + voice cost) x 1e-4 %: 52 % stays under 105 % of the limit, 53 % does not.
    for (const Case& c : {Case{520000, false}, Case{530000, true}})
    {
        SCOPED_TRACE(c.blockNs);
        MeasureBlock(limiter, 100000, c.blockNs);
        limiter.CheckShedding();
        EXPECT_EQ(limiter.OverloadCount(), c.overloaded ? 1u : 0u);
        MeasureBlock(limiter, 100000, 100000);
        limiter.CheckShedding();
    }

    int sheds = 0;
    for (int block = 1; block <= 7; ++block)
    {
        MeasureBlock(limiter, 100000, 600000);
        const bool shed = limiter.CheckShedding();
        sheds += shed ? 1 : 0;
        EXPECT_EQ(shed, block >= 6) << block;
    }
    EXPECT_EQ(sheds, 2);
    MeasureBlock(limiter, 100000, 200000);
    EXPECT_FALSE(limiter.CheckShedding());
    EXPECT_EQ(limiter.OverloadCount(), 0u);
}

// A stand-in for the client library: one master that filters note 61 and retunes by +0.5.
struct FakeMaster
{
    static inline int registered = 0;
    static inline bool hasMaster = true;
    static void Register() { ++registered; }
    static void Deregister() { --registered; }
    static bool HasMaster() { return hasMaster; }
    static bool Filter(char note, char) { return note == 61; }
    static double Retune(char, char) { return 0.5; }
};

TEST(MtsEspClient, AbsentLibraryMeansNoMasterAndNoFiltering)
{
    engine::MtsEspApi incomplete;
    engine::MtsEspClient client(incomplete);
    EXPECT_FALSE(client.IsLibraryLoaded());
    EXPECT_FALSE(client.HasMaster());
    EXPECT_FALSE(client.ShouldFilterNote(61, 0));
    EXPECT_EQ(client.RetuningInSemitones(60, 0), 0.0);
}

TEST(MtsEspClient, FakeMasterFiltersAndRetunesAndIsDeregistered)
{
    engine::MtsEspApi api;
    api.mRegisterClient = &FakeMaster::Register;
    api.mDeregisterClient = &FakeMaster::Deregister;
    api.mHasMaster = &FakeMaster::HasMaster;
    api.mShouldFilterNote = &FakeMaster::Filter;
    api.mRetuningInSemitones = &FakeMaster::Retune;
    {
        engine::MtsEspClient client(api);
        EXPECT_EQ(FakeMaster::registered, 1);
        EXPECT_TRUE(client.IsLibraryLoaded());
        EXPECT_TRUE(client.HasMaster());
        EXPECT_TRUE(client.ShouldFilterNote(61, 3));
        EXPECT_TRUE(client.ShouldFilterNote(61 + 128, 3)) << "the note is taken modulo 128";
        EXPECT_FALSE(client.ShouldFilterNote(60, 3));
        EXPECT_EQ(client.RetuningInSemitones(60, 0), 0.5);
    }
    EXPECT_EQ(FakeMaster::registered, 0);
}

TEST(LumoTables, SyncRatesAndTuning)
{
    Processor::SyncRateTable sync;
    EXPECT_EQ(sync.mLabels[3], "1/16D");
    EXPECT_EQ(sync.mFactors[3], 3.0f);
    EXPECT_EQ(sync.mLabels[14], "8/1");
    EXPECT_EQ(sync.mFactors[14], 0.03125f);
    EXPECT_EQ(sync.mFactors[7], 1.5f * sync.mFactors[5]) << "a triplet is 1.5 times its plain entry";

    Processor::TuningTable tuning;
    EXPECT_NEAR(tuning.mFrequencies[69], 440.0f, 1e-3f);
    EXPECT_FLOAT_EQ(tuning.mFrequencies[0], 8.175798915643707f);
    EXPECT_EQ(tuning.mName, "Standard 12-TET Tuning Table");
}

class LumoModule : public ::testing::Test
{
protected:
    std::unique_ptr<Processor::Lumo> mEngine = std::make_unique<Processor::Lumo>();
};

TEST_F(LumoModule, OwnParameterTableAfterConstruction)
{
    const auto& params = mEngine->OwnParameters();
    ASSERT_EQ(params.size(), 375u);
    EXPECT_EQ(params[0].Name(), "GUI Visible");
    EXPECT_EQ(params[1].Name(), "VST3_PitchBend");
    EXPECT_EQ(params[2].Name(), "VST3_CtrlModWheel");
    EXPECT_EQ(params.back().Name(), "MPE_Brightness_15");
}

TEST_F(LumoModule, SteppedRangesOfOwnParameters)
{
    struct Case { uint32_t index; float normalized; float plain; };
    const Case cases[] = {
        {11, 0.0f, -100.0f}, {11, 1.0f, 100.0f},  // MasterTuneCents: 201 values
        {24, 0.0f, -60.0f},  {24, 1.0f, 60.0f},   // Line2DetuneFine: 121 values
        {17, 0.0f, -2.0f},   {17, 1.0f, 2.0f},    // OctaveShift
        {18, 1.0f, 10.0f},   {16, 0.0f, 1.0f},    // PolyVoices, BendRange
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.index);
        mEngine->SetParameterValue(c.index, c.normalized);
        EXPECT_FLOAT_EQ(const_cast<dsp::ModuleParam&>(mEngine->OwnParameters()[c.index]).GetValue(), c.plain);
    }
}

TEST_F(LumoModule, MatrixMasksAfterConstruction)
{
    const auto& m = mEngine->Matrix();
    EXPECT_EQ(m.mGlobalSources, 0x007FEF00ull);
    EXPECT_EQ(m.mContinuousSources, 0x0E0600FFull);
    EXPECT_EQ(m.mGlobalDestinations, 0x03F81FFF3F061100ull);
    EXPECT_EQ(m.CurrentVoice(), 0);
}

// Every index reaches the declaration of the part that owns it: the value it converts is the
// value that part plays; data parameters and indices past the end have none.
TEST_F(LumoModule, EveryParameterIndexFindsItsDeclaration)
{
    struct Case { uint32_t index; float normalized; float plain; };
    const Case cases[] = {
        {10, 0.0f, -80.0f},      // MasterVolume, own
        {2165, 0.0f, -1.0f},     // first matrix amount
        {3789, 1.0f, 1.0f},      // first matrix switch
        {6180 + 19, 1.0f, 2000.0f}, // FX1 delay time as the slot re-ranges it
        {6180 + 4 * 168 + 1, 1.0f, 24.0f}, // "FX_BusA_OutGain", the rack's own
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.index);
        const dsp::ModuleParam* param = mEngine->FindParam(c.index);
        ASSERT_NE(param, nullptr);
        EXPECT_NEAR(param->ToPlain(c.normalized), c.plain, 1e-3f);
    }
    uint32_t declared = 0;
    for (uint32_t i = 0; i < Processor::Lumo::kParameterCount; ++i)
        declared += mEngine->FindParam(i) != nullptr ? 1 : 0;
    EXPECT_EQ(declared, Processor::Lumo::kParameterCount - 14u);
    EXPECT_EQ(mEngine->FindParam(375), nullptr);
    EXPECT_EQ(mEngine->FindParam(Processor::Lumo::kParameterCount), nullptr);
}

TEST_F(LumoModule, MasterVolumeGainReachedThroughTheSmoother)
{
    // Parameter 10: -80..24 dB; normalized 0 is -80 dB, a gain of 0.0001.
    mEngine->SetParameterValue(10, 0.0f);
    mEngine->Configure(48, 48000.0f);
    mEngine->Initialize(false);
    EXPECT_NEAR(const_cast<dsp::ModuleParam&>(mEngine->OwnParameters()[10]).GetValue(), -80.0f, 1e-3f);
}

} // namespace
} // namespace Corvane::Test

namespace Corvane::Test {
namespace {

// A configured engine whose own parameters are set by plain choice values.
class LumoEffects : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mEngine->Configure(48, 48000.0f);
        mEngine->Initialize(true);
    }
    // Normalized value that selects value `choice` of a stepped parameter with `count` values.
    static float Choice(int choice, int count) { return (float(choice) + 0.5f) / float(count); }
    void Set(uint32_t index, float normalized) { EXPECT_TRUE(mEngine->SetParameterValue(index, normalized)); }
    // One 48-sample block with the given MIDI messages, as the adapter runs it.
    void Block(std::initializer_list<std::array<uint8_t, 3>> midi = {})
    {
        mIn.Clear();
        mOut.Clear();
        for (const auto& m : midi)
            mIn.PushMidi(m[0], m[1], m[2]);
        float* outputs[2] = {mLeft, mRight};
        dsp::ProcessArgs args;
        args.mOutputs = outputs;
        args.mNumOutputs = 2;
        args.mNumSamples = 48;
        args.mTempo = 120.0f;
        args.mInputEvents = &mIn;
        args.mOutputEvents = &mOut;
        mEngine->Process(args);
    }
    const ::Corvane::Lumo::MidiEvent& LastSynthEvent()
    {
        auto& q = mEngine->Synth().eventQueue;
        return q.events[q.writeCount - 1];
    }

    std::unique_ptr<Processor::Lumo> mEngine = std::make_unique<Processor::Lumo>();
    Processor::EventQueue mIn{};
    Processor::EventQueue mOut{};
    alignas(16) float mLeft[48] = {};
    alignas(16) float mRight[48] = {};
};

// A value that is not a number never reaches the engine's state, whichever parameter it is sent
// to (a NaN modulation amount used to reach the voices' pan smoothing): it is refused, every value
// stays as it was and a note plays finite audio.
TEST_F(LumoEffects, NonFiniteValuesAreRefusedAtEveryParameter)
{
    std::vector<float> before(Processor::Lumo::kParameterCount);
    for (uint32_t i = 0; i < before.size(); ++i)
        before[i] = mEngine->GetParameterValue(i);
    for (float bad : {std::nanf(""), INFINITY, -INFINITY})
        for (uint32_t i = 0; i < before.size(); ++i)
            EXPECT_FALSE(mEngine->SetParameterValue(i, bad)) << i;
    size_t changed = 0;
    for (uint32_t i = 0; i < before.size(); ++i)
    {
        const float now = mEngine->GetParameterValue(i);
        changed += now == before[i] || (std::isnan(now) && std::isnan(before[i])) ? 0 : 1;
    }
    EXPECT_EQ(changed, 0u);
    Block({{0x90, 60, 100}});
    bool finite = true;
    for (int b = 0; b < 200; ++b)
    {
        Block();
        for (int k = 0; k < 48; ++k)
            finite = finite && std::isfinite(mLeft[k]) && std::isfinite(mRight[k]);
    }
    EXPECT_TRUE(finite);
}

TEST_F(LumoEffects, PitchBendBecomesAMidiMessageForTheSynth)
{
    struct Case { float value; uint8_t lsb; uint8_t msb; };
    for (const Case& c : {Case{1.0f, 127, 127}, Case{0.0f, 0, 0}, Case{0.5f, 0, 64}})
    {
        SCOPED_TRACE(c.value);
        Set(1, c.value);
        const auto& e = LastSynthEvent();
        EXPECT_EQ(e.status, 0xE0);
        EXPECT_EQ(e.data1, c.lsb);
        EXPECT_EQ(e.data2, c.msb);
        EXPECT_EQ(e.offset, 0);
    }
}

TEST_F(LumoEffects, VoiceAllocationFromPolyphonyAndUnison)
{
    auto& synth = mEngine->Synth();
    Set(12, 0.0f);                 // PolyMode off
    Set(19, Choice(3, 8));         // UnisonVoices 4
    Set(18, 1.0f);                 // PolyVoices 10: 32 notes
    EXPECT_EQ(synth.pendingPlayMode, 0);
    EXPECT_EQ(synth.pendingVoiceCount, 32);
    EXPECT_EQ(synth.pendingUnisonVoices, 4);
    Set(12, 1.0f);
    Set(18, 0.0f);                 // PolyVoices 1: monophonic whatever PolyMode is
    EXPECT_EQ(synth.pendingPlayMode, 2);
    EXPECT_EQ(synth.pendingVoiceCount, 16);
    EXPECT_LT(synth.fadeIncrement, 0.0f) << "the change waits behind the output fade";
}

TEST_F(LumoEffects, LineWavesAndAmpEndStage)
{
    auto& synth = mEngine->Synth();
    Set(71, Choice(8, 9)); // Osc1_WaveA 8
    Set(72, Choice(8, 9)); // Osc1_WaveB 8 selects wave 9
    EXPECT_EQ(synth.settings.waveSelection[0][0], 8);
    EXPECT_EQ(synth.settings.waveSelection[0][1], 9);
    for (int i = 0; i < 2; ++i)
    {
        synth.fadeIncrement = 0.0f;
        Set(250, Choice(2, 7)); // Osc2_AMPEGEndStage, the same value twice
        EXPECT_LT(synth.fadeIncrement, 0.0f) << i;
    }
    EXPECT_EQ(synth.ampStageLimits[1], 3);
}

TEST_F(LumoEffects, SourceSelectorsMoveTheirMatrixCell)
{
    const auto& m = mEngine->Matrix();
    EXPECT_EQ(m.Amount(51, 26), 1.0f) << "the default choice, 0 (Line 1 Out), holds its route from the set-up on";
    Set(39, Choice(1, 16)); // SampleAndHold_Source 1: source 27
    EXPECT_EQ(m.Amount(51, 26), 0.0f);
    EXPECT_EQ(m.Amount(51, 27), 1.0f);
    Set(39, Choice(15, 16)); // 15: source 22
    EXPECT_EQ(m.Amount(51, 27), 0.0f);
    EXPECT_EQ(m.Amount(51, 22), 1.0f);

    // Combinate1 modulated by Combinate3 while Combinate3 reads Combinate1: both per voice.
    Set(43, Choice(23, 26));
    Set(46, Choice(21, 26));
    EXPECT_FALSE(m.IsSourceGlobal(20));
    EXPECT_FALSE(m.IsSourceGlobal(22));
    EXPECT_TRUE(m.IsSourceGlobal(21));
    EXPECT_EQ(m.Amount(53, 22), 1.0f);
    EXPECT_EQ(m.Amount(56, 20), 1.0f);

    // The selected source's route stays the selector's when it is written as a route (a preset
    // stores it at 0, as a host knows it); another source's route into the same row is any route.
    // Each selector in turn: Combinate3_Mod (source 20, then none) and the sample-and-hold's
    // (source 22, then choice 3: LFO 1, source 17).
    struct Case { uint32_t selector; uint32_t row; uint32_t selected; float other; };
    for (const Case& c : {Case{46, 56, 20, Choice(0, 26)}, Case{39, 51, 22, Choice(3, 16)}})
    {
        SCOPED_TRACE(c.selector);
        const uint32_t routes = 2165 + c.row * 28;
        Set(routes + c.selected, 0.5f);
        Set(routes + 5, 0.75f);
        EXPECT_EQ(m.Amount(c.row, c.selected), 1.0f);
        EXPECT_EQ(m.Amount(c.row, 5), 0.5f);
        Set(c.selector, c.other);
        Set(routes + c.selected, 0.75f);
        EXPECT_EQ(m.Amount(c.row, c.selected), 0.5f) << "no longer selected";
    }
    EXPECT_EQ(m.Amount(51, 17), 1.0f) << "LFO 1 selected";

    // A value under the first source's step selects none: it routes nothing (not the last source
    // into the row before).
    Set(42, 0.02f);
    EXPECT_EQ(m.Amount(51, 27), 0.0f);
}

TEST_F(LumoEffects, MacrosWriteTheirSharedSourceOnlyWhenChanged)
{
    auto& m = const_cast<dsp::LumoModulations&>(mEngine->Matrix());
    Set(32, 0.75f); // Macro2 at plain 50
    EXPECT_FLOAT_EQ(m.GetGlobalSourceBuffer(9).data[0], 0.5f);
    EXPECT_TRUE((m.mChangedSources >> 9) & 1u);
    m.mChangedSources = 0;
    Set(32, 0.75f);
    EXPECT_FALSE((m.mChangedSources >> 9) & 1u);
}

TEST_F(LumoEffects, ArpModeChoiceAndMpeOff)
{
    Set(49, Choice(1, 6)); // ArpSeq_ArpModeInternal 1 -> ArpMode 2
    EXPECT_FLOAT_EQ(mEngine->Sequencer().Plain(1), 2.0f);
    Set(330, 1.0f); // MPE_PitchBend_3 without MPE: stored only
    EXPECT_EQ(mEngine->Synth().channelPitchOffsets[3], 0.0f);
    EXPECT_EQ(mEngine->GetParameterValue(330), 1.0f);
}

TEST_F(LumoEffects, LfoAmplitudeFollowsTheAmountsIntoItsRow)
{
    // Amounts are -1..1 over normalized 0..1; destination 26 is LFO1's amplitude row.
    const uint32_t row = 2165 + 26 * 28;
    Set(row + 0, 0.875f); // +0.75
    Set(row + 1, 0.875f); // +0.75: sum 1.5
    EXPECT_EQ(mEngine->Lfo(0).GetParameterValue(dsp::LFO::kAmp), 0.0f);
    Set(row + 0, 0.25f); // -0.5
    Set(row + 1, 0.5f);  //  0: sum -0.5
    EXPECT_EQ(mEngine->Lfo(0).GetParameterValue(dsp::LFO::kAmp), 1.0f);
}

TEST_F(LumoEffects, ActivationThresholdAndOutputStageBypass)
{
    const uint32_t activation = 2165 + 1624 + 5; // destination 0, source 5
    Set(activation, 0.5f);
    EXPECT_EQ(mEngine->GetParameterValue(activation), 0.0f);
    Set(activation, 0.51f);
    EXPECT_EQ(mEngine->GetParameterValue(activation), 1.0f);

    Set(5849, 1.0f);
    for (uint32_t k = 0; k < 3; ++k)
        EXPECT_EQ(mEngine->OutputStage(k).GetParameterValue(0), 1.0f) << k;
    EXPECT_EQ(mEngine->GetParameterValue(5849), 1.0f);
}

TEST_F(LumoEffects, ConfigureSizesPoolsAndBindings)
{
    struct Case { uint32_t block; size_t pool; size_t scratch; };
    for (const Case& c : {Case{44, 352, 264}, Case{45, 384, 288}, Case{44, 352, 264}})
    {
        SCOPED_TRACE(c.block);
        mEngine->Configure(c.block, 44100.0f);
        EXPECT_EQ(mEngine->EffectPoolSize(), c.pool);
        EXPECT_EQ(mEngine->ScratchSize(), c.scratch);
    }
    EXPECT_EQ(mEngine->InputBindings(2).size(), 4u);
    EXPECT_EQ(mEngine->InputBindings(2)[2], nullptr);
    EXPECT_EQ(mEngine->InputBindings(2)[3], nullptr);
    EXPECT_EQ(mEngine->InputBindings(7).size(), 2u);
    EXPECT_EQ(mEngine->InputBindings(7)[1], nullptr);
    EXPECT_TRUE(mEngine->InputBindings(3).empty());
}

TEST_F(LumoEffects, InitializeStartsTheMasterVolumeAtItsGain)
{
    Set(10, 0.0f); // -80 dB
    mEngine->Initialize(false);
    EXPECT_NEAR(mEngine->MasterGain(), 0.0001, 1e-7);
}

} // namespace
} // namespace Corvane::Test

namespace Corvane::Test {
namespace {

TEST_F(LumoEffects, MpeChannelValuesReachTheVoicesOfTheirChannel)
{
    // Both the line-1 amplitude envelope and a note are needed for a voice to start.
    Set(71 + 6, 1.0f);
    Set(323, 1.0f);        // MPE_Enabled
    Set(6, 0.2f);          // VST3_AfterTouch
    Set(343 + 2, 0.3f);    // MPE_Aftertouch_2
    Set(359 + 2, 0.4f);    // MPE_Brightness_2
    Set(325, 0.1f);        // MPE_GlobalBrightness

    Block({{0x92, 60, 100}}); // channel 2
    Block();

    const auto& list = mEngine->Synth().channelVoices[2];
    ASSERT_FALSE(list.empty());
    auto& m = const_cast<dsp::LumoModulations&>(mEngine->Matrix());
    for (int32_t v : list)
    {
        SCOPED_TRACE(v);
        EXPECT_NEAR(m.GetVoiceSourceBuffer(uint32_t(v), 15).data[0], 0.5f, 1e-6f);
        EXPECT_NEAR(m.GetVoiceSourceBuffer(uint32_t(v), 24).data[0], 0.5f, 1e-6f);
    }
}

} // namespace
} // namespace Corvane::Test

namespace Corvane::Test {
namespace {

// With a limit far below any voice's cost, each new note takes the place of the oldest voice,
// and shedding fades what stays above the limit.
TEST_F(LumoEffects, ATinyCpuLimitStealsVoicesForNewNotes)
{
    Set(71 + 6, 1.0f);     // Osc1_AMPEGLevel
    Set(71 + 18, 0.5f);    // ADSR amplitude envelope
    Set(71 + 38, 1.0f);    // full sustain
    Set(18, 1.0f);         // 32 notes
    Set(8, 1.0f);
    Set(8, 0.0f);
    Set(9, 0.0001f);       // PolyMaxAllowedCPU 0.01 %
    ASSERT_TRUE(mEngine->Limiter().IsEnabled());

    uint32_t most = 0;
    for (int note = 0; note < 12; ++note)
        for (int block = 0; block < 3; ++block)
        {
            if (block == 0)
                Block({{0x90, uint8_t(48 + note), 100}});
            else
                Block();
            most = std::max(most, mEngine->NumPlayingVoices() - mEngine->NumFadingVoices());
        }
    EXPECT_LE(most, 2u);
}

} // namespace
} // namespace Corvane::Test

namespace Corvane::Test {
namespace {

TEST_F(LumoEffects, FullOutputDataListDropsWhatDoesNotFit)
{
    Set(8, 1.0f);
    Set(8, 0.0f); // ready
    Set(0, 1.0f); // GUI visible
    auto& list = mEngine->GetOutputPacketManager();
    list.Clear();
    for (uint32_t k = 0; k < 5; ++k)
        ASSERT_TRUE(list.Push(9000 + k, 1, nullptr));

    const uint32_t bank = mEngine->DisplayBank();
    for (int block = 0; block < 32; ++block)
        Block();
    // The line pictures that are not blank, sent half a period before the traces, come first;
    // the traces take what room is left, in order.
    ASSERT_EQ(list.Count(), 10u);
    uint32_t k = 5;
    for (uint32_t picture = 375; k < 10 && list.Entries()[k].mIndex < 383u; ++k, ++picture)
        EXPECT_EQ(list.Entries()[k].mIndex, picture);
    EXPECT_GE(k, 6u) << "line 1's waveform";
    for (uint32_t trace = 383; k < 10; ++k, ++trace)
        EXPECT_EQ(list.Entries()[k].mIndex, trace);
    EXPECT_EQ(mEngine->DisplayBank(), (bank + 1) % 3);
    EXPECT_EQ(mEngine->DisplayCounter(), 0u);
}

TEST(LumoFeedback, FreshRecordsHoldTheCodedSilentSource)
{
    // b = trunc(v x 127.5 + 127.5): a silent source (0) codes as 127; a fresh engine's
    // records hold 8 equal bytes in each bank.
    auto engine = std::make_unique<Processor::Lumo>();
    for (uint32_t k = 0; k < 6; ++k)
    {
        const auto* bytes = static_cast<const uint8_t*>(engine->GetFeedbackData(k));
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(bytes[i], 127u) << k;
    }
}

} // namespace
} // namespace Corvane::Test

namespace Corvane::Test {
namespace {

// UseClock is the key retrigger's: from the set-up on (retrigger off, the clock samples), and
// through a write, as a preset's, which stores it at the 0 a host knows and loads it after.
TEST_F(LumoEffects, SampleAndHoldClockFollowsItsKeyRetrigger)
{
    const uint32_t useClock = 5850 + dsp::SampleAndHold::kUseClock;
    EXPECT_EQ(mEngine->GetParameterValue(useClock), 1.0f);
    for (const float retrigger : {0.0f, 1.0f})
    {
        Set(40, retrigger); // SampleAndHold_KeyRetrig
        for (const float written : {0.0f, 1.0f})
        {
            SCOPED_TRACE(testing::Message() << retrigger << " " << written);
            Set(useClock, written);
            EXPECT_EQ(mEngine->GetParameterValue(useClock), 1.0f - retrigger);
            mEngine->Initialize(false);
            EXPECT_EQ(mEngine->GetParameterValue(useClock), 1.0f - retrigger);
        }
    }
}

TEST_F(LumoEffects, KeyRetriggeredSampleAndHoldTriggersForOneBlock)
{
    Set(0, 1.0f);  // GUI visible: the sample-and-hold runs without routes
    Set(40, 1.0f); // SampleAndHold_KeyRetrig: the clock is off, notes trigger
    EXPECT_EQ(mEngine->GetParameterValue(5850 + dsp::SampleAndHold::kUseClock), 0.0f);
    Block({{0x90, 60, 100}});
    EXPECT_EQ(mEngine->GetParameterValue(5850 + dsp::IGenerator::kGateIn), 0.0f) << "the trigger lasts one block";
    // A note-off does not trigger.
    Block({{0x80, 60, 0}});
    EXPECT_EQ(mEngine->GetParameterValue(5850 + dsp::IGenerator::kGateIn), 0.0f);
}

} // namespace
} // namespace Corvane::Test
