// The joints of the voice with the modulation side: the multi-point envelope mode through the
// voice's modulator hooks, and the shared modulation envelopes through the matrix.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/framework/UnitModule.h"
#include "engine/modulation/LumoModulations.h"
#include "engine/voices/LumoSynth.h"

using namespace Corvane::Lumo;
namespace dsp = Corvane::dsp;

namespace {

// Stands in for a voice function generator: writes a constant into its output row.
class ConstantGenerator : public dsp::UnitModule
{
public:
    ConstantGenerator() : dsp::UnitModule("Fn", 1, 1, std::vector<std::string>{"Value"}) {}
    void Configure(uint32_t, float) override {}
    void Initialize(bool) override { ++mInitializes; }
    bool PreProcess(const dsp::ProcessArgs&) override { return true; }
    void Process(const dsp::ProcessArgs& args) override
    {
        for (uint32_t i = 0; i < args.mNumSamples; ++i)
            args.mOutputs[0][i] = mValue;
        // UpdateModulators in HookedVoice runs no generator, so this counts only the runs the
        // engine asks for itself.
        ++mRuns;
    }
    float mValue = 0.7f;
    int mRuns = 0;
    int mInitializes = 0;
};

// Overrides the modulator hooks to record what the voice asks of them. The two logs only grow, in
// call order, so a test reads front for the first request and back for the latest.
class HookedVoice : public LumoVoice
{
public:
    using LumoVoice::LumoVoice;
    void SetFunctionRate(int index, float multiplier) override { mRates.push_back({index, multiplier}); }
    bool SetModuleParameter(bool synced, int module, int param, float value) override
    {
        mParams.push_back({module, param, value});
        return true;
    }
    // Indexes without a check, so index must lie in 0 to 7. The synced flag is ignored: both
    // variants get the same generator.
    dsp::Module* GetFunctionGenerator(bool synced, int index) override { return &mGenerators[index]; }
    // One flag answers for every generator, so a test ends them all at once by setting mDone.
    bool IsFunctionDone(bool, int) override { return mDone; }
    bool UpdateModulators() override
    {
        ++mModulatorRuns;
        return true;
    }

    struct Rate { int index; float multiplier; };
    struct Param { int module, param; float value; };
    std::vector<Rate> mRates;
    std::vector<Param> mParams;
    ConstantGenerator mGenerators[8];
    bool mDone = false;
    int mModulatorRuns = 0;
};

struct HookHarness
{
    HookHarness()
    {
        tuning.assign(512, 440.0f);
        synth = std::make_unique<LumoSynth>(nullptr, nullptr, nullptr, tuning.data(), nullptr, 7);
        for (int i = 0; i < 32; ++i)
            synth->AddVoice(std::make_unique<HookedVoice>(*synth));
        synth->SetSampleRate(64, 48000.0);
        // Block length, sub-block size and matrix size are all 64, so one Block() is one sub-block
        // and the tests can expect exactly one generator run per call.
        synth->subBlockSize = 64;
        matrix.Configure(64, 48000.0f);
        // The synth keeps the address of the matrix member, so the harness must stay where it was
        // built.
        synth->modulations = &matrix;
    }
    // The unchecked cast holds because the constructor adds nothing but HookedVoice objects.
    HookedVoice& Voice(int i) { return *static_cast<HookedVoice*>(synth->VoiceAt(i)); }
    void Block()
    {
        float* outs[2] = {l, r};
        synth->Process(nullptr, outs, 0, 2, 64);
    }

    std::vector<float> tuning;
    std::unique_ptr<LumoSynth> synth;
    dsp::LumoModulations matrix;
    alignas(16) float l[64];
    alignas(16) float r[64];
};

} // namespace

TEST(ModulatorHooks, MultiPointAmplitudeEnvelopeRunsThroughTheVoiceGenerator)
{
    HookHarness h;
    h.synth->pendingEnvelopeModes[4] = kMultiPoint;
    h.synth->ApplySettingsNow();
    h.synth->envelopes[4].rateBase = 2.0f;
    // Note-on for key 60 at the full velocity of 127, which scales by 1: the generator's 0.7
    // therefore arrives unchanged in ampSmoothed.
    h.synth->eventQueue.Push({0, 0x90, 60, 127, 0});
    h.Block();
    HookedVoice& v = h.Voice(0);
    ASSERT_FALSE(v.mRates.empty());
    EXPECT_EQ(v.mRates[0].index, 4);
    // The envelope's rateBase of 2 reaches the generator as its rate multiplier.
    EXPECT_EQ(v.mRates[0].multiplier, 2.0f);
    ASSERT_FALSE(v.mParams.empty());
    EXPECT_EQ(v.mParams.back().module, 4); // gate "GateIn" (10) opened
    EXPECT_EQ(v.mParams.back().param, 10);
    EXPECT_EQ(v.mParams.back().value, 1.0f);
    EXPECT_EQ(v.mGenerators[4].mRuns, 1);
    EXPECT_EQ(v.mModulatorRuns, 1);
    // The envelope value is the generator's output (matrix source 4 of the voice) times velocity.
    EXPECT_NEAR(v.ampSmoothed[0], 0.7, 1e-6);
    EXPECT_NEAR(h.matrix.GetVoiceSourceBuffer(0, 4).data[10], 0.7f, 1e-6);

    h.synth->eventQueue.Push({0, 0x80, 60, 0, 0});
    h.Block();
    EXPECT_EQ(v.mParams.back().value, 0.0f); // gate closed
    // The release stage is entered while mDone is still false, so the voice lives on until the
    // generator reports its end.
    EXPECT_EQ(v.envelopeStates[4].stage, 4);
    // Done and silent: the envelope ends and the voice finishes.
    v.mDone = true;
    v.mGenerators[4].mValue = 0.0f;
    h.Block();
    h.Block();
    EXPECT_FALSE(v.IsActive());
    EXPECT_GE(v.mGenerators[0].mInitializes, 1); // function generators reset by FinishVoice
}

TEST(ModulatorHooks, SharedModulationEnvelopeWritesTheGlobalSource)
{
    HookHarness h;
    // Route source 6 (modulation envelope of line 1) to destination 9 with amount 0.5.
    h.matrix.SetParameterValue(9 * 28 + 6, 0.75f);
    h.matrix.SetSourceGlobal(6, true);
    ASSERT_NE(h.matrix.NonZero(6), 0u);
    EnvelopeDefinition& def = h.synth->envelopes[6];
    def.levels[0] = 1.0f;
    def.rates[0] = 1.0f / 32;
    // Sustaining at stage 0 holds the level once the ramp of 1/32 per sample has reached 1, after
    // 32 samples.
    def.sustainStage = 0;
    h.synth->settings.lines[0].modEnvDepth = 0.5f;
    h.synth->StartModEnvelopes();
    EXPECT_EQ(h.Voice(0).envelopeStates[6].stage, 0);
    // Called directly, without Block() or any note, so the source buffer holds the shared
    // envelope's output alone.
    h.synth->RenderGlobalModEnvelopes(64);
    const float* source = h.matrix.GetGlobalSourceBuffer(6).data;
    // Halfway up the ramp: 16/32 times the depth 0.5 is 0.25. Sample 63 lies well past the ramp
    // and shows the held level, 1 times 0.5.
    EXPECT_NEAR(source[16], 0.5f * 16.0f / 32.0f, 1e-6);
    EXPECT_NEAR(source[63], 0.5f, 1e-3);
    h.synth->ReleaseModEnvelopes();
    EXPECT_TRUE(h.Voice(0).envelopeStates[6].released);
}
