// Direct tests of the engine core's own pieces: the CPU usage limiter's arithmetic, the
// microtuning client layer, the constant tables and the top module right after construction.

#include <gtest/gtest.h>

#include <cmath>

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
    EXPECT_EQ(params[0].mName, "GUI Visible");
    EXPECT_EQ(params[1].mName, "VST3_PitchBend");
    EXPECT_EQ(params[2].mName, "VST3_CtrlModWheel");
    EXPECT_EQ(params.back().mName, "MPE_Brightness_15");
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
