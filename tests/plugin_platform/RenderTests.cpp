// The MIDI file reader and the lumo-render command, run as a user runs it.

#include "tests/common/AudioTestUtils.h"
#include "tests/plugin_platform/TestBundle.h"
#include "tools/host/Vst3Module.h"
#include "tools/render/MidiFile.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fcntl.h>
#include <fstream>

// Builds small MIDI files in memory and checks the parser on them, then runs the command as a
// separate process and measures the audio it writes. Chunk, Header and Concat assemble the bytes,
// and TwoTrackFile feeds both the parser tests and the first render test. RunTool hands back the
// exit status and the printed text; the render tests then read the WAV files and compare length,
// pitch and level with values worked out from the notes and the gain. The environment declared
// here is passed on to the spawned tool.
extern char** environ;

namespace {

using Corvane::Render::MidiSequence;
using Corvane::Render::ParseMidiFile;
using Bytes = std::vector<uint8_t>;

// Takes exactly four characters of the tag, so the string's terminator stays out of the file.
Bytes Chunk(const char* tag, const Bytes& body)
{
    Bytes out(tag, tag + 4);
    const auto n = uint32_t(body.size());
    // The length goes out high byte first, the cast keeping the low eight bits of each shift: a
    // body of 6 bytes gives 00 00 00 06.
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(uint8_t(n >> s));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Each field is split high byte first, so a division of 96 becomes 00 60 and 0xE728 becomes E7 28.
Bytes Header(uint16_t format, uint16_t tracks, uint16_t division)
{
    return Chunk("MThd", {uint8_t(format >> 8), uint8_t(format), uint8_t(tracks >> 8), uint8_t(tracks), uint8_t(division >> 8), uint8_t(division)});
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Format 1, 96 ticks per quarter: track 0 sets 60 BPM at tick 0; track 1 plays A4 at tick 96
// (1 s) with running status for its release at tick 192 (2 s), then a sysex.
Bytes TwoTrackFile()
{
    // The tempo bytes 0F 42 40 are 1,000,000 microseconds per quarter, so 96 ticks last one
    // second.
    const Bytes tempo = Chunk("MTrk", {0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40, 0x00, 0xFF, 0x2F, 0x00});
    // Both deltas are 0x60, or 96 ticks. The second note event leaves out its status byte and has
    // velocity 0, which MIDI treats as a release.
    const Bytes notes = Chunk("MTrk", {0x60, 0x90, 69, 100, 0x60, 69, 0x00, 0x00, 0xF0, 0x02, 0x7E, 0xF7, 0x00, 0xFF, 0x2F, 0x00});
    return Concat({Header(1, 2, 96), tempo, notes});
}

TEST(MidiFileReader, TempoMapRunningStatusAndSysex)
{
    MidiSequence seq;
    std::string error;
    ASSERT_TRUE(ParseMidiFile(TwoTrackFile(), seq, &error)) << error;
    // The tempo, sysex and end-of-track events leave no entry in the list; the two note messages
    // remain.
    ASSERT_EQ(seq.events.size(), 2u);
    EXPECT_DOUBLE_EQ(seq.events[0].seconds, 1.0);
    EXPECT_EQ(seq.events[0].bytes[0], 0x90);
    EXPECT_EQ(seq.events[0].bytes[2], 100);
    EXPECT_DOUBLE_EQ(seq.events[1].seconds, 2.0);
    EXPECT_EQ(seq.events[1].bytes[0], 0x90); // running status
    EXPECT_EQ(seq.events[1].bytes[2], 0);
    // The length ends at the release on tick 192, as the events after it have a delta of 0.
    EXPECT_DOUBLE_EQ(seq.lengthSeconds, 2.0);

    // Without a tempo event 120 BPM applies; SMPTE division 25 fps x 40 ticks = 1 ms per tick.
    ASSERT_TRUE(ParseMidiFile(Concat({Header(0, 1, 96), Chunk("MTrk", {0x60, 0xC0, 5})}), seq, &error)) << error;
    ASSERT_EQ(seq.events.size(), 1u);
    // At 120 BPM a quarter lasts 0.5 s, and the delta 0x60 is one quarter of 96 ticks. This track
    // has no end-of-track event and is still accepted.
    EXPECT_DOUBLE_EQ(seq.events[0].seconds, 0.5);
    // The high division byte 0xE7 is -25 as a signed byte, meaning 25 frames per second, and 0x28
    // is 40 ticks per frame. The delta 81 48 carries seven bits per byte: 1 * 128 + 72 = 200
    // ticks.
    ASSERT_TRUE(ParseMidiFile(Concat({Header(0, 1, 0xE728), Chunk("MTrk", {0x81, 0x48, 0x80, 60, 0})}), seq, &error)) << error;
    EXPECT_NEAR(seq.events[0].seconds, 0.2, 1e-12); // 200 ticks
}

TEST(MidiFileReader, MalformedFilesAreRefusedWithAReason)
{
    // Dropping the last 5 bytes leaves the second track with 11 of the 16 bytes its header
    // announces.
    const Bytes good = TwoTrackFile();
    // Each entry breaks one rule. The overlong delta needs a fifth byte where four are the limit;
    // the meta event claims 64 bytes with one left; a sysex cancels running status, so the data
    // after it has none. In the last case 95 8C 60 decodes to 21 * 16384 + 12 * 128 + 96 = 345696
    // ticks, or 1800.5 s.
    struct Case
    {
        const char* what;
        Bytes data;
    } cases[] = {
        {"empty", {}},
        {"not a MIDI file", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96}},
        {"cut inside a track", Bytes(good.begin(), good.end() - 5)},
        {"missing track", Concat({Header(1, 3, 96), Chunk("MTrk", {0x00, 0xFF, 0x2F, 0x00})})},
        {"data without status", Concat({Header(0, 1, 96), Chunk("MTrk", {0x00, 0x40, 0x40})})},
        {"running status after sysex", Concat({Header(0, 1, 96), Chunk("MTrk", {0x00, 0x90, 60, 1, 0x00, 0xF0, 0x01, 0xF7, 0x00, 60, 0})})},
        {"overlong delta", Concat({Header(0, 1, 96), Chunk("MTrk", {0xFF, 0xFF, 0xFF, 0xFF, 0x7F})})},
        {"meta past its track", Concat({Header(0, 1, 96), Chunk("MTrk", {0x00, 0xFF, 0x01, 0x40, 'a'})})},
        {"zero division", Concat({Header(0, 1, 0), Chunk("MTrk", {})})},
        // 25 fps with 0 ticks per frame: infinite times.
        {"SMPTE division of 0 ticks", Concat({Header(0, 1, 0xE700), Chunk("MTrk", {0x00, 0x90, 60, 100})})},
        // One delta of 2^28 - 1 ticks at 120 BPM: about 16 days of audio.
        {"huge delta time", Concat({Header(0, 1, 96), Chunk("MTrk", {0xFF, 0xFF, 0xFF, 0x7F, 0x90, 60, 100})})},
        // Just over 1800 s: 3601 quarters at 120 BPM of 96 ticks.
        {"longer than 1800 s", Concat({Header(0, 1, 96), Chunk("MTrk", {0x95, 0x8C, 0x60, 0x90, 60, 100})})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        MidiSequence seq;
        // A fresh string per case, so that a reason left by an earlier case cannot satisfy the
        // check below.
        std::string error;
        EXPECT_FALSE(ParseMidiFile(c.data, seq, &error));
        EXPECT_FALSE(error.empty());
    }
}

struct ToolRun
{
    // Stays -1 when the tool could not be spawned or was ended by a signal, which keeps both apart
    // from its own exit codes.
    int status = -1;
    std::string output;
};

// Runs the tool without a shell, capturing its standard output and error.
ToolRun RunTool(std::vector<std::string> args)
{
    // One log per run: CTest runs the tests of this file in parallel processes.
    static int runs = 0;
    const std::string log = Corvane::Test::TestAudioPath("lumo-render-log-" + std::to_string(getpid()) + "-" + std::to_string(++runs)) + ".txt";
    // The program's path becomes argument 0. It has to be inserted before the pointers are
    // collected, since inserting moves the strings they point into.
    args.insert(args.begin(), LUMO_RENDER_TOOL);
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    // The argument array must end with a null pointer.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in this order in the child: standard output is opened on the log first, then
    // standard error is made a duplicate of it. Both share one file position, so neither
    // overwrites the other's text.
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    ToolRun run;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0)
    {
        int status = 0;
        // Waiting for the exit also means the log is complete when it is read below.
        waitpid(pid, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream in(log);
    run.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::remove(log.c_str());
    return run;
}

TEST(RenderCommand, RendersAMidiFileThroughTheBundle)
{
    const std::string midi = Corvane::Test::TestAudioPath("render-input") + ".mid";
    const std::string wav = Corvane::Test::TestAudioPath("render-output");
    {
        const Bytes data = TwoTrackFile();
        // The temporary stream closes at the end of the statement, so the file is fully written
        // before the tool opens it.
        std::ofstream(midi, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    }
    const ToolRun run = RunTool({"--plugin", Corvane::Test::TestSynthBundle(), "-o", wav, "--tail", "0.5", midi});
    ASSERT_EQ(run.status, 0) << run.output;
    Corvane::Test::AudioBuffer audio;
    std::string error;
    ASSERT_TRUE(Corvane::Test::ReadWav(wav, audio, &error)) << error;
    EXPECT_EQ(audio.channels, 2);
    EXPECT_EQ(audio.sampleRate, 44100);
    // Two seconds up to the last event plus the 0.5 s tail: 110250 frames.
    EXPECT_EQ(audio.Frames(), size_t(2.5 * 44100));
    const auto left = audio.Channel(0);
    EXPECT_EQ(Corvane::Test::Peak({left.begin(), left.begin() + 44000}), 0.0); // silent before 1 s
    // The second between the note's start at frame 44100 and its release at frame 88200.
    const std::vector<float> note(left.begin() + 44100, left.begin() + 88200);
    EXPECT_NEAR(Corvane::Test::FrequencyByZeroCrossings(note, 44100), 440.0, 0.5);
    // The default gain of -6 dB is a factor of about 0.501; velocity 100 scales it by 100/127 to
    // about 0.395.
    EXPECT_NEAR(Corvane::Test::Peak(note), std::pow(10.0, -6.0 / 20.0) * 100.0 / 127.0, 1e-3);
}

TEST(RenderCommand, DemoPhrasePresetAndErrors)
{
    // A preset is the plug-in's saved state: here with the gain at -60 dB.
    std::string error;
    auto module = Corvane::Host::Vst3Module::Load(Corvane::Test::TestSynthBundle(), &error);
    ASSERT_TRUE(module) << error;
    auto plugin = Corvane::Host::Vst3Plugin::Create(*module, nullptr, &error);
    ASSERT_TRUE(plugin) << error;
    plugin->GetController()->setParamNormalized(100, 0.0);
    std::vector<uint8_t> state;
    ASSERT_TRUE(plugin->GetState(state));
    // The instance goes before the module, whose code it still runs while being destroyed.
    plugin.reset();
    module.reset();
    const std::string preset = Corvane::Test::TestAudioPath("render-preset") + ".state";
    std::ofstream(preset, std::ios::binary).write(reinterpret_cast<const char*>(state.data()), std::streamsize(state.size()));

    const std::string loud = Corvane::Test::TestAudioPath("render-demo"), quiet = Corvane::Test::TestAudioPath("render-demo-preset");
    // With no MIDI file among the arguments the tool renders its demo phrase.
    ASSERT_EQ(RunTool({"-p", Corvane::Test::TestSynthBundle(), "-o", loud}).status, 0);
    ASSERT_EQ(RunTool({"-p", Corvane::Test::TestSynthBundle(), "-o", quiet, "--preset", preset}).status, 0);
    Corvane::Test::AudioBuffer a, b;
    ASSERT_TRUE(Corvane::Test::ReadWav(loud, a, &error)) << error;
    ASSERT_TRUE(Corvane::Test::ReadWav(quiet, b, &error)) << error;
    ASSERT_EQ(a.Frames(), b.Frames());
    // Rules out a silent render, for which the ratio below would mean nothing.
    EXPECT_GT(Corvane::Test::Rms(a.interleaved), 0.05);
    // The preset lowers the gain from -6 dB to -60 dB, a change of -54 dB or a factor of about
    // 0.002.
    EXPECT_NEAR(Corvane::Test::Rms(b.interleaved) / Corvane::Test::Rms(a.interleaved), std::pow(10.0, -54.0 / 20.0), 1e-4);

    // Through the VST2 entry the same phrase renders the same audio.
    const std::string viaVst2 = Corvane::Test::TestAudioPath("render-demo-vst2");
    ASSERT_EQ(RunTool({"--vst2", "-p", Corvane::Test::TestSynthBundle(), "-o", viaVst2}).status, 0);
    Corvane::Test::AudioBuffer c;
    ASSERT_TRUE(Corvane::Test::ReadWav(viaVst2, c, &error)) << error;
    ASSERT_EQ(c.Frames(), a.Frames());
    for (size_t i = 0; i < a.interleaved.size(); ++i)
        ASSERT_NEAR(c.interleaved[i], a.interleaved[i], 1e-6) << i;

    const std::string junk = Corvane::Test::TestAudioPath("render-junk") + ".state";
    std::ofstream(junk) << "junk";

    const ToolRun help = RunTool({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("Usage: lumo-render"), std::string::npos);
    // Each command line fails for a different reason, and the message tells which check stopped
    // it.
    struct Case
    {
        std::vector<std::string> args;
        const char* message;
    } failures[] = {
        {{"--bogus"}, "unknown option"},
        {{"--rate", "abc"}, "bad value"},
        {{"--output"}, "needs a value"},
        {{"-p", "/nonexistent/X.vst3"}, "cannot load"},
        {{"-p", Corvane::Test::TestSynthBundle(), "/nonexistent.mid"}, "cannot open MIDI file"},
        {{"-p", Corvane::Test::TestSynthBundle(), "--preset", junk}, "refused the preset"},
    };
    for (const Case& f : failures)
    {
        SCOPED_TRACE(f.message);
        const ToolRun run = RunTool(f.args);
        // Exactly 1 is the tool's own refusal; a crash would show as -1 from RunTool.
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.output.find(f.message), std::string::npos) << run.output;
    }
}

} // namespace
