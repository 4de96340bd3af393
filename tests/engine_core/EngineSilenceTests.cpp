// The silent-block shortcut: a performance with a long silence in it renders, sample for sample,
// what the same performance renders with the shortcut off, and the shortcut did take the silent
// blocks (or, where something still sounds or runs, none of them). The engine is linked into this
// program, so the tests read how many blocks took it; the fixed wall clock seeds both engines'
// random generators alike.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Lumo.h"
#include "engine/core/LumoProcessorFactory.h"
#include "processorsdk/tools/DsplibProcessor.h"
#include "tests/common/LockCounter.h"
#include "tests/engine_core/EngineHost.h"
#include "tests/engine_core/EnginePresets.h"

namespace Corvane::Test {
namespace {

// The performance, in engine blocks of 48 frames at 48 kHz: a chord, released, a silence of
// four seconds, then a note held over the last half second.
constexpr int kReleaseBlock = 20;
constexpr int kSecondNoteBlock = 4000;
constexpr int kSecondNoteBlocks = 500;

struct Case
{
    const char* name;
    NamedValues values;     // over the init preset
    bool editorShown;       // "GUI Visible" on: the generators run for the editor's pictures
    bool transport;         // the host's transport runs
    bool shortcutExpected;  // whether the silence takes the shortcut at all
    bool touched = false;   // a setting and a bend arrive in the silence (each ends the shortcut)
    const char* preset = nullptr; // a factory preset instead of the init preset
    int secondNoteBlock = kSecondNoteBlock; // a longer silence for tails that take their time
};

struct Render
{
    std::vector<float> left, right;
    uint64_t shortcutBlocks = 0;
    size_t allocations = 0;
    size_t locks = 0;
    std::string error;
};

Processor::Lumo& EngineOf(EngineHost& host)
{
    return static_cast<Processor::DsplibProcessor<Processor::Lumo, true>*>(host.Processor())->GetEngine();
}

Render RenderCase(const Case& c, bool shortcut)
{
    Render r;
    EngineLibrary library(new Processor::LumoProcessorFactory);
    EngineHost host(library);
    if (!host.Initialize())
    {
        r.error = "Initialize failed";
        return r;
    }
    host.SetUp(48000.0f);
    EngineOf(host).SetSilenceShortcut(shortcut);
    NamedValues values;
    if (!ReadPresetValues(c.preset ? FactoryBankFolder() + "/" + c.preset : InitPresetPath(), values, &r.error))
        return r;
    for (const auto& [name, value] : c.values)
        values[name] = value;
    values["PolyMaxAllowedCPU"] = 0.0f; // the CPU limiter measures time: off, so renders repeat
    size_t unknown = 0;
    const auto& names = library.ParameterNames();
    host.LoadPreset(EngineValues(names, values, &unknown));
    if (unknown != 0)
    {
        r.error = "a value names no parameter";
        return r;
    }
    host.SetParameter(EngineIndex::kGuiVisible, c.editorShown ? 1.0f : 0.0f);
    host.mTransportPlaying = c.transport;
    host.mCountAllocations = true;
    const uint8_t chord[] = {48, 55, 64};
    for (int block = 0; block < c.secondNoteBlock + kSecondNoteBlocks; ++block)
    {
        for (uint8_t note : chord)
            if (block == 0)
                host.Midi(0x90, note, 100);
            else if (block == kReleaseBlock)
                host.Midi(0x80, note, 0);
        if (block == c.secondNoteBlock)
            host.Midi(0x90, 60, 110);
        if (c.touched && block == 1500)
            host.SetParameter(EngineIndex::kMasterVolume, MasterVolumeNormalized(-6.0f));
        if (c.touched && block == 2500)
            host.Midi(0xE0, 0, 80);
        // The locks the silence's blocks take (the host's own calls take none).
        std::optional<ScopedLockCounter> locks;
        if (block >= 1000 && block < c.secondNoteBlock && ScopedLockCounter::Available())
            locks.emplace();
        host.RenderBlock();
        if (locks)
            r.locks += locks->Count();
    }
    r.left = host.Left();
    r.right = host.Right();
    r.shortcutBlocks = EngineOf(host).ShortcutBlocks();
    r.allocations = host.mAllocationsInProcess;
    return r;
}

const Case kCases[] = {
    {"init", {}, false, false, true},
    {"editor shown", {}, true, false, true},
    {"free vibrato with a delay", {{"VibratoDepth", 0.4f}, {"VibratoRate", 0.3f}, {"VibratoDelay", 0.2f}}, false, false,
     true},
    {"vibrato locked to the song, transport running",
     {{"VibratoDepth", 0.4f}, {"VibratoRateMode", 1.0f}, {"VibratoWave", 0.5f}}, true, true, true},
    {"noise between the lines",
     {{"LineMode", 2.0f / 3.0f}, {"ModMode", 1.0f}, {"NoiseGenerator_NoiseLevel", 0.3f}}, false, false, true},
    {"a setting and a bend in the silence", {{"VibratoDepth", 0.4f}}, true, false, true, true},
    {"a chorus in the rack", {{"FX1_ModuleType", 0.35f}, {"FX1_Dry_Wet", 0.5f}}, false, false, true},
    {"a chorus locked to the song, transport running",
     {{"FX1_ModuleType", 0.35f}, {"FX1_Dry_Wet", 0.5f}, {"FX1_Chorus_MidiSync", 1.0f}}, false, true, true},
    // Effects whose tails die away: once settled, they rest through the silence.
    {"a compressor as the gain stage", {}, false, false, true, false, "Rubber Sub"},
    {"a limiter looking ahead", {}, false, false, true, false, "Round Kick"},
    // A plate's tail and echoes fall to -180 dB in six to nine seconds.
    {"a reverb's tail", {}, false, false, true, false, "Soft Whistle", 12000},
    {"echoes", {}, false, false, true, false, "Glass Lead", 12000},
    // With the voices' noise, which the voice the matrix follows runs on in the silence.
    {"a plate, a filter and noise", {}, false, false, true, false, "Reed Pipe", 12000},
    {"a chorus, its sweeps running on", {}, false, false, true, false, "Square Strings", 12000},
    {"a flanger", {}, false, false, true, false, "Flanged Poly", 12000},
    {"a phaser", {}, false, false, true, false, "Phaser Strings", 12000},
    {"an overdrive", {}, false, false, true, false, "Screamer", 12000},
};

TEST(EngineSilence, NoteAfterSilenceSoundsAsWithoutTheShortcut)
{
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        const Render on = RenderCase(c, true);
        const Render off = RenderCase(c, false);
        ASSERT_EQ(on.error, "");
        ASSERT_EQ(off.error, "");
        ASSERT_EQ(on.left.size(), off.left.size());
        EXPECT_EQ(off.shortcutBlocks, 0u);
        if (c.shortcutExpected)
            // A good part of the four seconds' blocks, after the release tail and the wait for
            // the silence to settle (twice more where a setting and a bend interrupt it).
            EXPECT_GT(on.shortcutBlocks, uint64_t(kSecondNoteBlock / 3));
        else
            EXPECT_EQ(on.shortcutBlocks, 0u);
        EXPECT_EQ(on.allocations, 0u);
        EXPECT_EQ(on.locks, 0u);
        // The second note sounds (the comparison would pass over two silent renders).
        const size_t second = size_t(c.secondNoteBlock) * 48;
        EXPECT_TRUE(std::any_of(on.left.begin() + long(second), on.left.end(), [](float x) { return x != 0.0f; }));
        size_t differing = 0;
        for (size_t i = 0; i < on.left.size(); ++i)
            differing += on.left[i] != off.left[i] || on.right[i] != off.right[i];
        EXPECT_EQ(differing, 0u) << "samples differ";
    }
}

// With the editor shown, a settled silence draws no picture and sends nothing (no picture, no trace,
// no value: the host's drain has nothing to wake for); a setting written draws the pictures once
// more and sends the one it changed, after which still full blocks draw nothing either; the first
// note after the rest sends its values at once.
TEST(EngineSilence, AnEditorIsDrawnAndSentOnlyWhatChanged)
{
    EngineLibrary library(new Processor::LumoProcessorFactory);
    EngineHost host(library);
    ASSERT_TRUE(host.Initialize());
    host.SetUp(48000.0f);
    host.LoadPreset(InitPatch());
    host.SetParameter(EngineIndex::kGuiVisible, 1.0f);
    host.mWithStream = true;
    Processor::Lumo& engine = EngineOf(host);
    // Blocks up to the shortcut's, then a whole bank of the traces (32 blocks) and more.
    const auto settle = [&] {
        const uint64_t before = engine.ShortcutBlocks();
        for (int b = 0; b < 4000 && engine.ShortcutBlocks() < before + 64; ++b)
            host.RenderBlock();
        return engine.ShortcutBlocks() >= before + 64;
    };
    host.Midi(0x90, 60, 100);
    host.RenderBlocks(20);
    host.Midi(0x80, 60, 0);
    ASSERT_TRUE(settle());
    const auto sentValues = [&](int inBlocks) {
        size_t values = 0;
        for (int b = 0; b < inBlocks; ++b)
        {
            host.RenderBlock();
            values += host.mOutputParameters.size();
        }
        return values;
    };
    uint64_t draws = engine.LinePictureDraws();
    host.mOutputData.clear();
    host.mOutputDataBytes.clear();
    host.ClearAudio();
    EXPECT_EQ(sentValues(2000), 0u);
    // Its output stream is silence, as its output (left as the adapter cleared it).
    EXPECT_TRUE(std::all_of(host.mStream.begin(), host.mStream.end(), [](float x) { return x == 0.0f; }));
    EXPECT_EQ(host.mStream.size(), host.Left().size());
    EXPECT_EQ(engine.LinePictureDraws(), draws) << "the still pictures were drawn again";
    EXPECT_TRUE(host.mOutputData.empty()) << host.mOutputData.size() << " pictures or traces sent, the first "
                                          << (host.mOutputData.empty() ? 0u : host.mOutputData[0].mIndex);

    // Line 1's DCW: its pictures, once; the silence settles again and nothing more is drawn.
    host.SetParameter(EngineIndex::kLine1 + EngineIndex::LineOffset::kDcwBase, 0.8f);
    host.RenderBlocks(32);
    EXPECT_EQ(engine.LinePictureDraws(), draws + 1);
    ASSERT_FALSE(host.mOutputData.empty());
    EXPECT_EQ(host.mOutputData[0].mIndex, 375u) << "line 1's first waveform";
    std::vector<uint8_t> shown(512);
    int32_t size = 512;
    ASSERT_TRUE(host.Processor()->GetParameterData(375, shown.data(), &size));
    EXPECT_EQ(host.mOutputDataBytes[0], shown);
    ASSERT_TRUE(settle());
    EXPECT_EQ(engine.LinePictureDraws(), draws + 1) << "full blocks drew the same pictures again";

    // The note: its envelopes' stages sent within four blocks (the pictures of the init sound do
    // not move with it).
    host.Midi(0x90, 64, 100);
    EXPECT_GT(sentValues(4), 0u);
}

// Whether the editor shows is no setting of the sound: an editor opened over a resting engine (or
// closed, or opened again) keeps it resting, the very next block takes the shortcut, and within one
// period of the traces (32 blocks) after an opening the editor is sent its pictures and traces;
// then nothing more is sent.
// (Counted as a written setting, each opening ran half a second of full blocks, over which the
// free LFOs' pictures moved: a reopened editor settled on its picture only then.)
TEST(EngineSilence, AnEditorShownOverARestingEngineGetsItsPicturesFromTheNextRestingBlock)
{
    EngineLibrary library(new Processor::LumoProcessorFactory);
    EngineHost host(library);
    ASSERT_TRUE(host.Initialize());
    host.SetUp(48000.0f);
    host.LoadPreset(InitPatch());
    host.mWithStream = true;
    Processor::Lumo& engine = EngineOf(host);
    host.Midi(0x90, 60, 100);
    host.RenderBlocks(20);
    host.Midi(0x80, 60, 0);
    const uint64_t start = engine.ShortcutBlocks();
    for (int b = 0; b < 4000 && engine.ShortcutBlocks() < start + 64; ++b)
        host.RenderBlock();
    ASSERT_GE(engine.ShortcutBlocks(), start + 64) << "the silence never settled";
    for (const float shown : {1.0f, 0.0f, 1.0f})
    {
        SCOPED_TRACE(shown > 0.5f ? "shown" : "hidden");
        host.mOutputData.clear();
        const uint64_t before = engine.ShortcutBlocks();
        host.SetParameter(EngineIndex::kGuiVisible, shown);
        host.RenderBlock();
        EXPECT_EQ(engine.ShortcutBlocks(), before + 1) << "the block after the change ran in full";
        host.RenderBlocks(31);
        EXPECT_EQ(engine.ShortcutBlocks(), before + 32);
        EXPECT_EQ(host.mOutputData.empty(), shown < 0.5f) << host.mOutputData.size() << " pictures or traces sent";
        host.mOutputData.clear();
        host.RenderBlocks(100);
        EXPECT_EQ(engine.ShortcutBlocks(), before + 132);
        EXPECT_TRUE(host.mOutputData.empty()) << "a still editor was sent " << host.mOutputData.size() << " more";
    }
}

} // namespace
} // namespace Corvane::Test
