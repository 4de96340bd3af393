// The VST2 path: the test synth module loaded through VSTPluginMain and driven through its
// dispatcher, with the layer's wrapper between the VST2 host and the VST3 component.

#include "tests/common/AudioTestUtils.h"
#include "tests/plugin_platform/TestBundle.h"
#include "tools/host/Vst2Plugin.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

using Corvane::Host::Vst2Plugin;

namespace {

// VST2 indices of the test synth's parameters (the order of the controller's list).
constexpr int kProgramIndex = 0, kGainIndex = 1, kWaveformIndex = 2, kWrapperIndex = 4;

// Every test here gets a newly loaded plug-in, so parameter changes in one do not carry over into
// another. A failed load is fatal in SetUp, and GoogleTest then skips the test body, which would
// otherwise use a null effect.
struct Vst2Synth : testing::Test
{
    void SetUp() override
    {
        std::string error;
        plugin = Vst2Plugin::Load(Corvane::Test::TestSynthModule(), &error);
        ASSERT_TRUE(plugin) << error;
        effect = plugin->GetEffect();
    }
    std::unique_ptr<Vst2Plugin> plugin;
    // Borrowed from the plug-in above and usable only while that is loaded.
    AEffect* effect = nullptr;
};

TEST_F(Vst2Synth, DescribesItselfToTheHost)
{
    EXPECT_EQ(effect->magic, kEffectMagic);
    EXPECT_EQ(effect->uniqueID, CCONST('L', 't', 'S', 'y'));
    EXPECT_TRUE(effect->flags & effFlagsIsSynth);
    EXPECT_TRUE(effect->flags & effFlagsCanReplacing);
    EXPECT_TRUE(effect->flags & effFlagsProgramChunks);
    EXPECT_TRUE(effect->flags & effFlagsHasEditor);
    EXPECT_EQ(effect->numInputs, 0);
    EXPECT_EQ(effect->numOutputs, 2);
    EXPECT_EQ(effect->numParams, 5);
    EXPECT_EQ(effect->numPrograms, 3);
    EXPECT_EQ(plugin->GetString(effGetEffectName, 0, 64), "Lumo Test Synth");
    EXPECT_EQ(plugin->GetString(effGetVendorString, 0, 64), "Corvane Tests");
    EXPECT_EQ(plugin->Dispatch(effGetPlugCategory), kPlugCategSynth);
    EXPECT_EQ(plugin->Dispatch(effGetVstVersion), kVstVersion);
    EXPECT_EQ(plugin->Dispatch(effGetVendorVersion), 0x010000);
    // Arrays rather than literals, because the dispatcher takes a pointer to non-const data. The
    // answers below are 1 for yes, -1 for no and 0 for a question the plug-in does not know.
    char midi[] = "receiveVstMidiEvent", send[] = "sendVstEvents", other[] = "bypass";
    EXPECT_EQ(plugin->Dispatch(effCanDo, 0, 0, midi), 1);
    EXPECT_EQ(plugin->Dispatch(effCanDo, 0, 0, send), -1);
    EXPECT_EQ(plugin->Dispatch(effCanDo, 0, 0, other), 0);
    // Program indices start at 0, so 2 is the last of the three programs.
    EXPECT_EQ(plugin->GetString(effGetProgramNameIndexed, 2, 24), "Quiet");
}

TEST_F(Vst2Synth, ParametersThroughTheDispatcher)
{
    EXPECT_EQ(plugin->GetString(effGetParamName, kGainIndex, 8), "Gain");
    EXPECT_EQ(plugin->GetString(effGetParamLabel, kGainIndex, 8), "dB");
    EXPECT_EQ(plugin->GetString(effGetParamDisplay, kGainIndex, 8), "-6.0000");
    // The gain runs linearly in dB from -60 at 0 to 0 at 1, so -6 dB is (-6 + 60) / 60 = 0.9.
    EXPECT_NEAR(effect->getParameter(effect, kGainIndex), 0.9, 1e-6);
    effect->setParameter(effect, kWaveformIndex, 1.f);
    EXPECT_EQ(effect->getParameter(effect, kWaveformIndex), 1.f);
    EXPECT_EQ(plugin->GetString(effGetParamDisplay, kWaveformIndex, 8), "Square");
    // Out-of-range indices are ignored.
    effect->setParameter(effect, 99, 1.f);
    // Reads 0 although 1 was just written to the same index.
    EXPECT_EQ(effect->getParameter(effect, 99), 0.f);
    EXPECT_EQ(plugin->GetString(effGetParamName, 99, 8), "");
    // The component saw the wrapper as its host application "VST2 Wrapper".
    EXPECT_EQ(effect->getParameter(effect, kWrapperIndex), 1.f);
    EXPECT_EQ(plugin->Dispatch(effCanBeAutomated, kGainIndex), 1);
    EXPECT_EQ(plugin->Dispatch(effCanBeAutomated, kWrapperIndex), 0);
    char text[] = "-30";
    // Text is converted by the same scale as above: (-30 + 60) / 60 = 0.5.
    EXPECT_EQ(plugin->Dispatch(effString2Parameter, kGainIndex, 0, text), 1);
    EXPECT_NEAR(effect->getParameter(effect, kGainIndex), 0.5, 1e-6);
    plugin->Dispatch(effSetProgram, 0, 2);
    EXPECT_EQ(plugin->Dispatch(effGetProgram), 2);
    // Choosing a program also moves the program parameter: index 2 of 0 to 2 is 1.0 normalized.
    EXPECT_EQ(effect->getParameter(effect, kProgramIndex), 1.f);
}

TEST_F(Vst2Synth, ProcessesNotesAndKeepsItsChunk)
{
    const double rate = 44100.0;
    std::string error;
    ASSERT_TRUE(plugin->Prepare(rate, 256, &error)) << error;
    std::vector<float> left, l(256), r(256);
    float* out[2] = {l.data(), r.data()};
    for (int block = 0; block < 40; ++block)
    {
        std::vector<Corvane::Host::MidiMessage> midi;
        // The note starts 10 samples into the first block and is never released, so it sounds
        // through all 40 blocks.
        if (block == 0)
            midi.push_back({10, {0x90, 69, 127}});
        ASSERT_TRUE(plugin->Process(midi, {}, out, 256));
        // The block buffers are overwritten by each call, so the left channel is gathered here,
        // 10240 samples in all.
        left.insert(left.end(), l.begin(), l.end());
    }
    for (int s = 0; s < 10; ++s)
        ASSERT_EQ(left[size_t(s)], 0.f);
    const std::vector<float> sounding(left.begin() + 10, left.end());
    EXPECT_NEAR(Corvane::Test::FrequencyByZeroCrossings(sounding, rate), 440.0, 0.5);
    // Full velocity leaves the default gain of -6 dB as the only scaling, a peak of about 0.501.
    EXPECT_NEAR(Corvane::Test::Peak(sounding), std::pow(10.0, -6.0 / 20.0), 1e-3);

    // A block longer than the prepared size is split by the wrapper, events keep their offsets.
    plugin->Unprepare();
    ASSERT_TRUE(plugin->Prepare(rate, 1024, &error));
    // Sent after Prepare, so the wrapper is told 100 samples while the calls below still pass
    // 1024. Pieces of 100 would make eleven, the last with 24 samples.
    plugin->Dispatch(effSetBlockSize, 0, 100);
    std::vector<float> bl(1024), br(1024);
    float* big[2] = {bl.data(), br.data()};
    ASSERT_TRUE(plugin->Process({{300, {0x90, 69, 127}}}, {}, big, 1024));
    for (int s = 0; s < 300; ++s)
        ASSERT_EQ(bl[size_t(s)], 0.f) << s;
    // A loose bound under the expected 0.5: this checks that the note starts at its offset, not
    // its exact level.
    EXPECT_GT(Corvane::Test::Peak({bl.begin() + 300, bl.end()}), 0.4);

    // Controller 7 reaches the gain through the plug-in's MIDI mapping: value 0 is -60 dB.
    ASSERT_TRUE(plugin->Process({{0, {0xB3, 7, 0}}}, {}, big, 1024));
    // -60 dB is a factor of 0.001. The note from the call before is still held, so a peak can be
    // measured without a new one.
    EXPECT_NEAR(Corvane::Test::Peak(bl), 1e-3, 1e-4);
    ASSERT_TRUE(plugin->Process({{0, {0xB3, 1, 127}}}, {}, big, 1024)); // an unmapped controller changes nothing
    EXPECT_NEAR(Corvane::Test::Peak(bl), 1e-3, 1e-4);
    // At offset 550 the full level comes back in the piece that holds sample 550, not before.
    ASSERT_TRUE(plugin->Process({{550, {0xB3, 7, 127}}}, {}, big, 1024));
    // Sample 550 lies in the piece from 500 to 599. The checks stop at 500 and resume at 600,
    // leaving out the piece in which the level changes.
    EXPECT_NEAR(Corvane::Test::Peak({bl.begin(), bl.begin() + 500}), 1e-3, 1e-4);
    EXPECT_NEAR(Corvane::Test::Peak({bl.begin() + 600, bl.end()}), 1.0, 1e-3);

    effect->setParameter(effect, kGainIndex, 0.25f);
    std::vector<uint8_t> chunk;
    ASSERT_TRUE(plugin->GetState(chunk));
    // Moves the gain away from the saved value, so that reading 0.25 afterwards proves the chunk
    // restored it.
    effect->setParameter(effect, kGainIndex, 1.f);
    ASSERT_TRUE(plugin->SetState(chunk));
    EXPECT_NEAR(effect->getParameter(effect, kGainIndex), 0.25, 1e-6);
    // A chunk that is not a saved state has to be reported as refused.
    EXPECT_FALSE(plugin->SetState({1, 2, 3}));
    plugin->Unprepare();
}

// Automation from the host's thread while the audio thread processes: the values reach the
// processor through the wrapper's ring, and the last one wins.
TEST_F(Vst2Synth, ParameterValuesFromAnotherThreadReachTheProcessor)
{
    std::string error;
    ASSERT_TRUE(plugin->Prepare(44100.0, 64, &error)) << error;
    std::vector<float> l(64), r(64);
    float* out[2] = {l.data(), r.data()};
    std::atomic<bool> done{false};
    std::thread automation([&] {
        // Alternates between 0 and 1, the two ends of the gain range, so a stale value left in
        // force would show clearly in the level.
        for (int i = 0; i <= 2000; ++i)
            effect->setParameter(effect, kGainIndex, float(i % 2));
        effect->setParameter(effect, kGainIndex, 0.f); // -60 dB
        // Set after the last parameter write, so once the loop below sees it, no more values are
        // coming.
        done = true;
    });
    // This thread plays the audio thread. The held note gives the final gain something to act on.
    ASSERT_TRUE(plugin->Process({{0, {0x90, 69, 127}}}, {}, out, 64));
    while (!done)
        ASSERT_TRUE(plugin->Process({}, {}, out, 64));
    automation.join();
    for (int i = 0; i < 20; ++i) // drain what is still queued
        ASSERT_TRUE(plugin->Process({}, {}, out, 64));
    // The buffer holds just the last block. Its 64 samples span more than half of the roughly
    // 100-sample period of 440 Hz, enough to contain a peak.
    EXPECT_NEAR(Corvane::Test::Peak(l), 1e-3, 1e-4);
    plugin->Unprepare();
}

TEST_F(Vst2Synth, EditorThroughTheDispatcher)
{
    // The plug-in fills in this pointer, and the rectangle it refers to belongs to the plug-in, so
    // nothing is freed here.
    ERect* rect = nullptr;
    ASSERT_EQ(plugin->Dispatch(effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right - rect->left, 400);
    EXPECT_EQ(rect->bottom - rect->top, 300);
    // The address of this local is passed as the parent window handle.
    int window = 0;
    EXPECT_EQ(plugin->Dispatch(effEditOpen, 0, 0, &window), 1);
    plugin->Dispatch(effEditIdle);
    plugin->Dispatch(effEditClose);
    EXPECT_EQ(plugin->Dispatch(effEditOpen, 0, 0, &window), 1); // a closed editor opens again
    plugin->Dispatch(effEditClose);
}

// Loads the module directly instead of using the fixture, so that the test can supply its own host
// callback.
TEST(Vst2Entry, NoEffectForAHostWithoutVersion)
{
    void* handle = dlopen(Corvane::Test::TestSynthModule().c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr);
    auto main = reinterpret_cast<AEffect* (*)(audioMasterCallback)>(dlsym(handle, "VSTPluginMain"));
    ASSERT_NE(main, nullptr);
    // The callback answers 0 to every request, including the one for the host's VST version, and
    // the entry point must then return no effect. A lambda without captures converts to the plain
    // function pointer it expects.
    EXPECT_EQ(main([](AEffect*, int, int, VstIntPtr, void*, float) -> VstIntPtr { return 0; }), nullptr);
    dlclose(handle);
}

} // namespace
