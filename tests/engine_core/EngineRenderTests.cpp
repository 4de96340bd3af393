// Rendering through the processor interface: preset loading bracket, display data packets,
// the real-time rule (no allocation in the per-block calls) and, when the synth is composed,
// the sound itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/common/AllocationCounter.h"
#include "tests/common/AudioTestUtils.h"
#include "tests/engine_core/EngineHost.h"

namespace Corvane::Test {
namespace {

using namespace Processor;

bool IsComposedForRender(const char* owner)
{
    const std::string missing = "," LUMO_ENGINE_MISSING_PARTS ",";
    return missing.find("," + std::string(owner) + ",") == std::string::npos;
}

class EngineRender : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mLibrary.IsLoaded()) << mLibrary.Error();
        mHost = std::make_unique<EngineHost>(mLibrary);
        ASSERT_TRUE(mHost->Initialize());
        mHost->SetUp(48000.0f);
    }

    EngineLibrary mLibrary;
    std::unique_ptr<EngineHost> mHost;
};

TEST_F(EngineRender, SilentWithoutNotes)
{
    mHost->LoadPreset({});
    mHost->RenderBlocks(50);
    EXPECT_EQ(Peak(mHost->Left()), 0.0);
    EXPECT_EQ(Peak(mHost->Right()), 0.0);
}

TEST_F(EngineRender, GuiVisibleMakesFeedbackPacketsAppearEvery32Blocks)
{
    mHost->LoadPreset({});
    mHost->mOutputData.clear();
    mHost->RenderBlocks(64);
    EXPECT_TRUE(mHost->mOutputData.empty()) << "no display data while the interface is hidden";

    mHost->SetParameter(EngineIndex::kGuiVisible, 1.0f);
    mHost->RenderBlocks(32);
    // Half a period in, the line pictures that are not blank (each once, in order); at its end
    // the six traces.
    const auto& data = mHost->mOutputData;
    size_t pictures = 0;
    while (pictures < data.size() && data[pictures].mIndex < 383u)
        ++pictures;
    EXPECT_GE(pictures, 1u) << "line 1's waveform";
    for (size_t k = 0; k < pictures; ++k)
    {
        EXPECT_TRUE(data[k].mIndex >= 375u && data[k].mIndex < 383u && (k == 0 || data[k].mIndex > data[k - 1].mIndex));
        EXPECT_EQ(data[k].mSize, 512u);
    }
    ASSERT_EQ(data.size(), pictures + 6u);
    for (uint32_t k = 0; k < 6; ++k)
    {
        SCOPED_TRACE(k);
        EXPECT_EQ(data[pictures + k].mIndex, 383u + k);
        EXPECT_EQ(data[pictures + k].mSize, 8u);
        ASSERT_EQ(mHost->mOutputDataBytes[pictures + k].size(), 8u);
    }
    // Unchanged pictures and traces are not sent again (the sources of the init preset rest).
    mHost->RenderBlocks(32);
    EXPECT_EQ(mHost->mOutputData.size(), pictures + 6u);
}

TEST_F(EngineRender, TheOutputStreamCarriesTheOutputWhileTheInterfaceShows)
{
    mHost->LoadPreset(InitPatch());
    mHost->mWithStream = true;
    mHost->Midi(0x90, 57, 100);
    mHost->RenderBlocks(20);
    const auto sounding = [](const std::vector<float>& inSamples) {
        return std::any_of(inSamples.begin(), inSamples.end(), [](float v) { return v != 0.0f; });
    };
    ASSERT_TRUE(sounding(mHost->Left()));
    EXPECT_FALSE(sounding(mHost->mStream)) << "nothing while the interface is hidden";

    mHost->SetParameter(EngineIndex::kGuiVisible, 1.0f);
    mHost->RenderBlock();
    mHost->ClearAudio();
    mHost->RenderBlocks(20);
    ASSERT_EQ(mHost->mStream.size(), mHost->Left().size());
    ASSERT_TRUE(sounding(mHost->mStream));
    for (size_t i = 0; i < mHost->mStream.size(); ++i)
        ASSERT_EQ(mHost->mStream[i], 0.5f * (mHost->Left()[i] + mHost->Right()[i])) << i;

    // Hidden again: the buffer the last shown block wrote is silent from the next block on,
    // and stays so (the host hands the same buffer every block).
    mHost->SetParameter(EngineIndex::kGuiVisible, 0.0f);
    mHost->ClearAudio();
    mHost->RenderBlocks(3);
    ASSERT_TRUE(sounding(mHost->Left()));
    EXPECT_FALSE(sounding(mHost->mStream)) << "the output of the last shown block is left in the stream";
}

TEST_F(EngineRender, NoFeedbackBeforeTheFirstPresetLoad)
{
    mHost->SetParameter(EngineIndex::kGuiVisible, 1.0f);
    mHost->RenderBlocks(64);
    EXPECT_TRUE(mHost->mOutputData.empty());
}

TEST_F(EngineRender, PerBlockCallsAllocateNothingAfterWarmUp)
{
    {
        ScopedAllocationCounter probe;
        std::vector<int> v(3);
        ASSERT_GT(probe.Count(), 0u) << "allocation counting is not active in this executable";
    }
    // The CPU limiter measures too (limit 50 %), and the GUI is open.
    mHost->LoadPreset(InitPatch({{9, 0.5f}}));
    mHost->SetParameter(EngineIndex::kGuiVisible, 1.0f);
    mHost->mWithStream = true;
    mHost->RenderBlocks(40);

    mHost->mCountAllocations = true;
    for (int cycle = 0; cycle < 8; ++cycle)
    {
        mHost->Midi(0x90, uint8_t(48 + cycle), 100);
        mHost->SetParameter(EngineIndex::kMasterVolume, 0.5f + 0.05f * cycle);
        mHost->RenderBlocks(20);
        mHost->Midi(0x80, uint8_t(48 + cycle), 0);
        mHost->RenderBlocks(20);
    }
    mHost->mCountAllocations = false;
    EXPECT_EQ(mHost->mAllocationsInProcess, 0u);
    // The blocks counted reported the LFOs' positions, as the interface shows.
    const auto names = mHost->ParameterNames();
    const auto lfo = std::find_if(names.begin(), names.end(),
                                  [](const auto& inName) { return inName.first == "LFO1_CurrentPhaseFeedback"; });
    ASSERT_NE(lfo, names.end());
    bool reported = false;
    for (int block = 0; block < 4 && !reported; ++block)
    {
        mHost->RenderBlock();
        for (const OutputParameter& p : mHost->mOutputParameters)
            reported = reported || p.mIndex == lfo->second;
    }
    EXPECT_TRUE(reported);
}

TEST_F(EngineRender, NoteRendersAtItsPitch)
{
    if (!IsComposedForRender("voices"))
        GTEST_SKIP() << "the synth is not composed in this build: " << LUMO_ENGINE_MISSING_PARTS;
    mHost->LoadPreset(InitPatch());
    mHost->Midi(0x90, 69, 100);
    mHost->RenderBlocks(400);
    const std::vector<float> tail(mHost->Left().begin() + 4800, mHost->Left().end());
    EXPECT_GT(Rms(tail), 1e-3);
    EXPECT_NEAR(FrequencyByZeroCrossings(tail, 48000.0), 440.0, 1.0);
    std::string error;
    WriteWav(TestAudioPath("engine_core_a4"), AudioBuffer{1, 48000, mHost->Left()}, &error);
}

std::vector<float> Window(const std::vector<float>& v, double fromSeconds, double toSeconds)
{
    const size_t a = std::min(v.size(), size_t(fromSeconds * 48000.0));
    const size_t b = std::min(v.size(), size_t(toSeconds * 48000.0));
    return std::vector<float>(v.begin() + long(a), v.begin() + long(b));
}

// Renders note 57 (220 Hz) for `holdSeconds`, then its release for `tailSeconds`.
void PlayNote(EngineHost& host, double holdSeconds, double tailSeconds)
{
    host.ClearAudio();
    host.Midi(0x90, 57, 110);
    host.RenderBlocks(uint32_t(holdSeconds * 1000.0));
    host.Midi(0x80, 57, 0);
    host.RenderBlocks(uint32_t(tailSeconds * 1000.0));
}

// A source selector's choice reaches the voices after a preset load. A preset stores the selected
// source's route as a route of its own, at the 0 a host knows (the selector sets it inside the
// engine), and loads it after the selectors, in index order as a host does. Each case takes its
// chain to the fine tune (100 cents at 1) and plays a low, a middle and a high C, each on a fresh
// instance:
// - combinator 1, the mod wheel times the key (note / 60 - 1), at full: the low C 40 cents down,
//   middle C as it is, the high C 40 cents up;
// - the sample-and-hold without its white noise, taking LFO 1 (a square at its slowest rate: 1
//   for 50 s from its start) at each key, at half: each C 50 cents up.
TEST_F(EngineRender, SelectorsTakeTheirSelectedSourcesInEachVoiceAfterALoad)
{
    if (!IsComposedForRender("voices"))
        GTEST_SKIP() << "the synth is not composed in this build";
    // The combinators' 26 choices: none, then the matrix sources in order.
    const auto choice = [](int item) { return float(item) / 25.0f; };
    struct Case
    {
        const char* name;
        std::vector<std::pair<const char*, float>> values;
        double cents[3];
    };
    const Case cases[] = {
        {"combinator",
         {{"VST3_CtrlModWheel", 1.0f},
          {"Combinate1_Source", choice(14)}, // the mod wheel
          {"Combinate1_Mod", choice(24)},    // the key
          {"Combinate1_Operation", 0.5f},    // Multiply
          {"Combinate1_Amount", 1.0f},
          {"Modulations_ControlDst45_ControlSrc6_Amount", 0.5f},
          {"Modulations_ControlDst46_ControlSrc16_Amount", 0.5f},
          {"Modulations_ControlDst2_ControlSrc13_Amount", 1.0f}},
         {-40.0, 0.0, 40.0}},
        {"sample-and-hold",
         {{"SampleAndHold_Source", 3.0f / 15.0f}, // LFO 1
          {"SampleAndHold_KeyRetrig", 1.0f},
          {"SampleAndHold_UseWhiteNoise", 0.0f},
          {"LFO1_Waveform", 0.8f}, // Square
          {"LFO1_RateUnSynced", 0.0f},
          {"Modulations_ControlDst44_ControlSrc10_Amount", 0.5f},
          {"Modulations_ControlDst2_ControlSrc12_Amount", 0.75f}},
         {50.0, 50.0, 50.0}},
        // Key retrigger off: the S&H takes LFO 1 at its clock's cycle starts (13 Hz), though the
        // preset stores UseClock at 0 after the retrigger.
        {"sample-and-hold on its clock",
         {{"SampleAndHold_Source", 3.0f / 15.0f},
          {"SampleAndHold_UseWhiteNoise", 0.0f},
          {"SampleAndHold_RateUnSynced", 0.8f},
          {"LFO1_Waveform", 0.8f},
          {"LFO1_RateUnSynced", 0.0f},
          {"Modulations_ControlDst44_ControlSrc10_Amount", 0.5f},
          {"Modulations_ControlDst2_ControlSrc12_Amount", 0.75f}},
         {50.0, 50.0, 50.0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mHost = std::make_unique<EngineHost>(mLibrary);
        ASSERT_TRUE(mHost->Initialize());
        mHost->SetUp(48000.0f);
        std::map<std::string, uint32_t> index;
        for (const auto& [name, i] : mHost->ParameterNames())
            index[name] = i;
        std::vector<std::pair<uint32_t, float>> values;
        for (const auto& [name, value] : c.values)
            values.emplace_back(index.at(name), value);
        values = InitPatch(values);
        std::sort(values.begin(), values.end());
        mHost->LoadPreset(values);
        for (size_t k = 0; k < 3; ++k)
        {
            const int note = 36 + 24 * int(k);
            SCOPED_TRACE(note);
            mHost->ClearAudio();
            mHost->Midi(0x90, uint8_t(note), 100);
            mHost->RenderBlocks(500);
            mHost->Midi(0x80, uint8_t(note), 0);
            mHost->RenderBlocks(500);
            const double expected = 440.0 * std::pow(2.0, (double(note) - 69.0 + c.cents[k] / 100.0) / 12.0);
            const double measured = FrequencyByZeroCrossings(Window(mHost->Left(), 0.1, 0.5), 48000.0);
            EXPECT_NEAR(1200.0 * std::log2(measured / expected), 0.0, 3.0) << measured << " Hz";
        }
    }
}

TEST_F(EngineRender, RendersTheSameWithoutFlushToZero)
{
    if (!IsComposedForRender("voices"))
        GTEST_SKIP() << "the synth is not composed in this build";
    mHost->mFlushDenormals = false;
    mHost->LoadPreset(InitPatch({{EngineIndex::kFx1 + EngineIndex::kFxModuleType, 0.15f},
                                 {EngineIndex::kFx1 + EngineIndex::kFxDryWet, 0.5f}}));
    PlayNote(*mHost, 0.3, 2.0);
    const auto& out = mHost->Left();
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float x) { return std::isfinite(x); }));
    const std::vector<float> held(out.begin() + 4800, out.begin() + 14400);
    EXPECT_NEAR(FrequencyByZeroCrossings(held, 48000.0), 220.0, 1.0);
}

TEST_F(EngineRender, AmplitudeEnvelopeShapesTheNote)
{
    if (!IsComposedForRender("voices"))
        GTEST_SKIP() << "the synth is not composed in this build";
    using namespace EngineIndex;
    // Attack 0.2 s, release 0.1 s.
    mHost->LoadPreset(InitPatch({{kLine1 + LineOffset::kAmpAttack, EnvelopeTimeNormalized(0.2f)},
                                 {kLine1 + LineOffset::kAmpRelease, EnvelopeTimeNormalized(0.1f)}}));
    PlayNote(*mHost, 0.5, 0.5);
    const auto& out = mHost->Left();
    const double early = Rms(Window(out, 0.0, 0.02));
    const double held = Rms(Window(out, 0.3, 0.5));
    const double tail = Rms(Window(out, 0.8, 1.0));
    EXPECT_GT(held, 0.01);
    EXPECT_LT(early, 0.2 * held) << "the attack ramps up over 0.2 s";
    EXPECT_LT(tail, 0.01 * held) << "the release ends within 0.3 s of the note-off";
    EXPECT_GT(Rms(Window(out, 0.5, 0.55)), 0.05 * held) << "the release has not ended at once";
}

// Line 1's amplitude envelope in its multi-point mode plays its function: a straight rise from 0
// to the sustained level 1 over the first 1/120 of the curve (tensions 0; at their default of
// -1000 a segment is a step, which no rate can slow down), 1 s at the free rate of 1/120 cycle
// per second that a rate multiplier of 1 gives. The multiplier scales that rate for the notes it
// starts and for a note already rising; the function's own free rate changes a rising note, and
// the next note-on sets the multiplier's rate again.
TEST_F(EngineRender, MultiPointEnvelopeRisesAtItsRate)
{
    if (!IsComposedForRender("voices"))
        GTEST_SKIP() << "the synth is not composed in this build";
    using Values = std::vector<std::pair<const char*, float>>;
    struct Case
    {
        const char* name;
        Values beforeNote;  // with the preset
        Values whileRising; // 0.1 s after the note-on
        double levels[3];   // at 0.05, 0.15 and 0.3 s, relative to the sustained level
    };
    const double times[3] = {0.05, 0.15, 0.3};
    const Case cases[] = {
        {"multiplier 1", {}, {}, {0.05, 0.15, 0.3}},
        {"multiplier 10", {{"Osc1_AMPEGRateMult", 1.0f}}, {}, {0.5, 1.0, 1.0}},
        {"multiplier 0.1", {{"Osc1_AMPEGRateMult", 0.0f}}, {}, {0.005, 0.015, 0.03}},
        {"multiplier 10 while rising", {}, {{"Osc1_AMPEGRateMult", 1.0f}}, {0.05, 0.6, 1.0}},
        {"free rate 1/12 before the note", {{"Osc1_Function3_RateUnSynced", 1.0f}}, {}, {0.05, 0.15, 0.3}},
        {"free rate 1/12 while rising", {}, {{"Osc1_Function3_RateUnSynced", 1.0f}}, {0.05, 0.6, 1.0}},
    };
    const auto names = mHost->ParameterNames();
    auto index = [&](const std::string& name) {
        const auto found = std::find_if(names.begin(), names.end(), [&](const auto& n) { return n.first == name; });
        EXPECT_NE(found, names.end()) << name;
        return found != names.end() ? found->second : 0u;
    };
    // The rates at their defaults (multiplier 1, free rate 1/120), then the curve.
    const Values curve = {{"Osc1_AMPEGRateMult", 1.0f / 11.0f},
                          {"Osc1_Function3_RateUnSynced", 1.0f / 11.0f},
                          {"Osc1_AMPEGMode", 1.0f},
                          {"Osc1_Function3_LastActivePointIndex", 2.0f / 15.0f},
                          {"Osc1_Function3_SustainPoint", 1.0f / 15.0f},
                          {"Osc1_Function3_PointY0", 0.0f},
                          {"Osc1_Function3_PointX1", 1.0f / 120.0f},
                          {"Osc1_Function3_PointY1", 1.0f},
                          {"Osc1_Function3_PointX2", 2.0f / 120.0f},
                          {"Osc1_Function3_PointY2", 0.0f},
                          {"Osc1_Function3_Tension0", 0.5f},
                          {"Osc1_Function3_Tension1", 0.5f}};
    // The peak of one period of the note (220 Hz) around the time.
    auto level = [](const std::vector<float>& out, double at) { return Peak(Window(out, at - 0.0025, at + 0.0025)); };
    double sustained = 0.0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<uint32_t, float>> values;
        for (const Values* list : {&curve, &c.beforeNote})
            for (const auto& [name, value] : *list)
                values.emplace_back(index(name), value);
        mHost->LoadPreset(InitPatch(values));
        mHost->RenderBlocks(100); // the mode changes after the output's fade
        mHost->ClearAudio();
        mHost->Midi(0x90, 57, 110);
        mHost->RenderBlocks(100);
        for (const auto& [name, value] : c.whileRising)
            mHost->SetParameter(index(name), value);
        mHost->RenderBlocks(1200);
        mHost->Midi(0x80, 57, 0);
        mHost->RenderBlocks(100);
        const auto& out = mHost->Left();
        if (sustained == 0.0)
            sustained = level(out, 1.2);
        ASSERT_GT(sustained, 0.01);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(level(out, times[k]) / sustained, c.levels[k], 0.04) << "at " << times[k] << " s";
    }
}

TEST_F(EngineRender, ReverbInTheRackKeepsSoundingAfterTheVoiceEnds)
{
    if (!IsComposedForRender("voices"))
        GTEST_SKIP() << "the synth is not composed in this build";
    using namespace EngineIndex;
    mHost->LoadPreset(InitPatch());
    PlayNote(*mHost, 0.3, 0.7);
    const double dryTail = Rms(Window(mHost->Left(), 0.6, 1.0));
    const double dryHeld = Rms(Window(mHost->Left(), 0.1, 0.3));

    // Reverb with a long decay, a mid size and an open low-pass (slot indices 4, 11, 14).
    mHost->LoadPreset(InitPatch({{kFx1 + kFxModuleType, 0.15f},
                                 {kFx1 + kFxDryWet, 1.0f},
                                 {kFx1 + 4, 0.7f},
                                 {kFx1 + 11, 0.5f},
                                 {kFx1 + 14, 1.0f}}));
    PlayNote(*mHost, 0.3, 0.7);
    const double wetTail = Rms(Window(mHost->Left(), 0.6, 1.0));
    EXPECT_GT(dryHeld, 0.01);
    EXPECT_LT(dryTail, 1e-4);
    EXPECT_GT(wetTail, 100.0 * std::max(dryTail, 1e-7)) << "the reverb tail outlasts the voice";
}

TEST_F(EngineRender, MasterVolumeScalesTheOutput)
{
    if (!IsComposedForRender("voices"))
        GTEST_SKIP() << "the synth is not composed in this build";
    using namespace EngineIndex;
    mHost->LoadPreset(InitPatch());
    PlayNote(*mHost, 0.4, 0.0);
    const double full = Rms(Window(mHost->Left(), 0.2, 0.4));
    mHost->LoadPreset(InitPatch({{kMasterVolume, MasterVolumeNormalized(-12.0f)}}));
    PlayNote(*mHost, 0.4, 0.0);
    const double quieter = Rms(Window(mHost->Left(), 0.2, 0.4));
    EXPECT_NEAR(quieter / full, std::pow(10.0, -12.0 / 20.0), 0.02);
}

TEST_F(EngineRender, WaveformDisplaysAreDrawnWhileTheInterfaceIsOpen)
{
    if (!IsComposedForRender("voices"))
        GTEST_SKIP() << "the synth is not composed in this build";
    using namespace EngineIndex;
    auto display = [&](uint32_t index) {
        std::vector<float> v(128, -9.0f);
        int32_t size = 512;
        EXPECT_TRUE(mHost->Processor()->GetParameterData(index, v.data(), &size));
        return v;
    };
    mHost->LoadPreset(InitPatch({{kLineMode, 0.8f}})); // line 2 plays line 1's waveforms
    EXPECT_EQ(Peak(display(375)), 0.0) << "nothing is drawn while the interface is hidden";
    mHost->SetParameter(kGuiVisible, 1.0f);
    mHost->RenderBlocks(2);
    const auto wave = display(375);
    EXPECT_GT(Peak(wave), 0.1);
    EXPECT_EQ(display(377), wave) << "with line mode 3 line 2 shows line 1's waveform";
}

// The LFO screens follow the engine: while the interface shows, every fourth block reports where
// each LFO is in its cycle and what it puts out (a global LFO always, one running per voice while
// the display voice plays); nothing while the interface is hidden.
TEST_F(EngineRender, BothLfosReportWhereTheyPlayEveryFourthBlockWhileTheInterfaceShows)
{
    if (!IsComposedForRender("voices"))
        GTEST_SKIP() << "the synth is not composed in this build";
    std::map<std::string, uint32_t> index;
    for (const auto& [name, i] : mHost->ParameterNames())
        index[name] = i;
    const uint32_t phase[2] = {index.at("LFO1_CurrentPhaseFeedback"), index.at("LFO2_CurrentPhaseFeedback")};
    const uint32_t value[2] = {index.at("LFO1_CurrentValueLFeedback"), index.at("LFO2_CurrentValueLFeedback")};
    // LFO 1 a sine, LFO 2 a rising ramp running per voice, both a few cycles a second; LFO 2 takes
    // a little of the fine tune (the voices run their LFOs only where the matrix takes them).
    mHost->LoadPreset(InitPatch({{index.at("LFO1_RateUnSynced"), 0.35f},
                                 {index.at("LFO2_RateUnSynced"), 0.35f},
                                 {index.at("LFO2_Waveform"), 0.6f},
                                 {index.at("LFO2_MonoPoly"), 1.0f},
                                 {index.at("Modulations_ControlDst2_ControlSrc11_Amount"), 0.55f}}));
    // The values each block reported.
    const auto record = [&](int inBlocks) {
        std::vector<std::map<uint32_t, float>> blocks;
        for (int b = 0; b < inBlocks; ++b)
        {
            mHost->RenderBlock();
            auto& reported = blocks.emplace_back();
            for (const OutputParameter& p : mHost->mOutputParameters)
                reported[p.mIndex] = p.mValue;
        }
        return blocks;
    };
    const auto reports = [](const std::vector<std::map<uint32_t, float>>& inBlocks, uint32_t inIndex) {
        std::vector<std::pair<size_t, float>> found;
        for (size_t b = 0; b < inBlocks.size(); ++b)
            if (const auto at = inBlocks[b].find(inIndex); at != inBlocks[b].end())
                found.emplace_back(b, at->second);
        return found;
    };
    const auto hidden = record(16);
    for (const uint32_t i : {phase[0], phase[1], value[0], value[1]})
        EXPECT_TRUE(reports(hidden, i).empty()) << "while the interface is hidden, " << i;

    mHost->SetParameter(EngineIndex::kGuiVisible, 1.0f);
    auto blocks = record(64);
    // Its position from the second report on (the first is where it starts, 0, as when idle).
    const auto positions = reports(blocks, phase[0]);
    ASSERT_GE(positions.size(), 14u);
    float step = 0.0f;
    for (size_t k = 0; k < positions.size(); ++k)
    {
        SCOPED_TRACE(k);
        const auto [block, p] = positions[k];
        // On the sine at the position reported, its -1..1 shown as 0..1.
        ASSERT_EQ(blocks[block].count(value[0]), 1u);
        EXPECT_NEAR(blocks[block].at(value[0]), 0.5f + 0.5f * std::sin(6.2831855f * p), 1e-3f);
        if (k == 0)
            continue;
        EXPECT_EQ(block - positions[k - 1].first, 4u);
        const float moved = std::fmod(p - positions[k - 1].second + 1.0f, 1.0f);
        if (k == 1)
            step = moved;
        EXPECT_NEAR(moved, step, 1e-4f) << "an even pace";
    }
    EXPECT_GT(step, 0.001f);
    EXPECT_TRUE(reports(blocks, phase[1]).empty()) << "no voice plays LFO 2";

    // A note: the display voice's LFO 2 reports its ramp.
    mHost->Midi(0x90, 60, 100);
    blocks = record(32);
    const auto ramp = reports(blocks, phase[1]);
    const auto rampValues = reports(blocks, value[1]);
    ASSERT_GE(ramp.size(), 7u);
    ASSERT_EQ(rampValues.size(), ramp.size());
    for (size_t k = 0; k < ramp.size(); ++k)
        EXPECT_NEAR(rampValues[k].second, ramp[k].second, 1e-3f) << k;   // the ramp's 2p - 1 shown as 0..1
    EXPECT_EQ(reports(blocks, phase[0]).size(), 8u) << "LFO 1 goes on";
}

TEST_F(EngineRender, FilterSlotShowsItsFrequencyControl)
{
    using namespace EngineIndex;
    mHost->LoadPreset(InitPatch({{kFx1 + kFxModuleType, 0.65f}, // multimode filter
                                 {kFx1 + 98 + 14, 0.3f}}));     // its cut-off control
    mHost->SetParameter(kGuiVisible, 1.0f);
    mHost->RenderBlocks(2);
    float shown = -1.0f;
    ASSERT_TRUE(mHost->Processor()->GetParameterValue(67, &shown)); // "FX1_ModParamDisplay"
    EXPECT_FLOAT_EQ(shown, 0.3f);
}

} // namespace
} // namespace Corvane::Test

#include <dlfcn.h>
#include <stdlib.h>

namespace Corvane::Test {
namespace {

// The microtuning layer with a fake master library in place of the client library.
class EngineWithTuningMaster : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!IsComposedForRender("voices"))
            GTEST_SKIP() << "the synth is not composed in this build";
        ASSERT_TRUE(mLibrary.IsLoaded()) << mLibrary.Error();
        setenv("LUMO_MTS_ESP_LIBRARY", LUMO_FAKE_MTS_LIBRARY, 1);
        mHost = std::make_unique<EngineHost>(mLibrary);
        unsetenv("LUMO_MTS_ESP_LIBRARY");
        ASSERT_TRUE(mHost->Initialize());
        mHost->SetUp(48000.0f);
        mHost->LoadPreset(InitPatch());
        mFake = dlopen(LUMO_FAKE_MTS_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
    }
    void TearDown() override
    {
        if (mFake != nullptr)
            dlclose(mFake);
    }
    int Clients()
    {
        auto f = reinterpret_cast<int (*)()>(dlsym(mFake, "FakeMts_Clients"));
        return f != nullptr ? f() : -1;
    }

    EngineLibrary mLibrary;
    std::unique_ptr<EngineHost> mHost;
    void* mFake = nullptr;
};

TEST_F(EngineWithTuningMaster, ReportsTheMasterAndRegistersOnce)
{
    ASSERT_NE(mFake, nullptr) << "the engine did not load the client library";
    EXPECT_EQ(Clients(), 1);
    float hasMaster = 0.0f;
    ASSERT_TRUE(mHost->Processor()->GetParameterValue(321, &hasMaster)); // "MTS_HasMaster"
    EXPECT_EQ(hasMaster, 1.0f);
    mHost.reset();
    EXPECT_EQ(Clients(), 0) << "the engine deregisters when destroyed";
}

TEST_F(EngineWithTuningMaster, FilteredNotesAreDroppedAndOthersRetuned)
{
    mHost->Midi(0x90, 61, 100);
    mHost->RenderBlocks(200);
    EXPECT_EQ(Peak(mHost->Left()), 0.0) << "the master filters note 61";

    mHost->ClearAudio();
    mHost->Midi(0x90, 69, 100);
    mHost->RenderBlocks(400);
    const std::vector<float> tail(mHost->Left().begin() + 4800, mHost->Left().end());
    EXPECT_NEAR(FrequencyByZeroCrossings(tail, 48000.0), 440.0 * std::pow(2.0, 1.0 / 12.0), 1.0);
}

TEST(EngineWithoutTuningMaster, ReportsNoMaster)
{
    EngineLibrary library;
    ASSERT_TRUE(library.IsLoaded()) << library.Error();
    EngineHost host(library);
    ASSERT_TRUE(host.Initialize());
    host.SetUp(48000.0f);
    host.RenderBlock();
    float hasMaster = -1.0f;
    ASSERT_TRUE(host.Processor()->GetParameterValue(321, &hasMaster));
    EXPECT_EQ(hasMaster, 0.0f);
}

} // namespace
} // namespace Corvane::Test
