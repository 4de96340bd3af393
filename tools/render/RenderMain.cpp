// lumo-render: renders a MIDI file (or the built-in demo phrase) through a plug-in bundle, the way a
// host would, into a WAV file. A test tool: it drives the plug-in through the headless host.

#include "tests/common/AudioTestUtils.h"
#include "tools/host/StandaloneHost.h"
#include "tools/host/Vst2Plugin.h"
#include "tools/host/Vst3Module.h"
#include "tools/render/MidiFile.h"
#include "tools/render/Renderer.h"

#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <sys/stat.h>

namespace {

struct Options
{
    std::string plugin;
    std::string midi;
    std::string preset;
    std::string savedState;   // empty: the state is not saved
    std::string output = "build/demo.wav";
    bool vst2 = false;
    double consoleSeconds = 0.0;   // 0: no console
    Corvane::Render::RenderSettings settings;
};

// The defaults named here are plain text. The output path is set in Options, so a change there
// must be repeated here.
const char* kUsage =
    "Usage: lumo-render [options] [MIDI-FILE [PRESET]]\n"
    "\n"
    "Renders a Standard MIDI File, or the built-in demo phrase when none is given, through a plug-in\n"
    "loaded as a host loads it, and writes a 32-bit float WAV file.\n"
    "\n"
    "Options:\n"
    "  -p, --plugin PATH   .vst3 bundle (or, with --vst2, the VST2 module .so); default: the\n"
    "                      \"Lumo V.vst3\" bundle beside this tool's build output, else the test\n"
    "                      synth bundle \"Lumo Test Synth.vst3\"\n"
    "  -m, --midi FILE     MIDI file to render (same as the first positional argument)\n"
    "      --preset FILE   plug-in state to restore before rendering (the bytes the plug-in's\n"
    "                      getState writes; same as the second positional argument)\n"
    "      --save-state FILE  write the plug-in's state after the render into FILE, as a host\n"
    "                      saves its project\n"
    "  -o, --output FILE   WAV file to write (default: build/demo.wav)\n"
    "  -r, --rate HZ       sample rate (default: 44100)\n"
    "  -b, --block N       largest block size (default: 512)\n"
    "  -t, --tail SECONDS  time rendered after the last MIDI event (default: 2)\n"
    "      --vst2          load the module through its VST2 entry VSTPluginMain\n"
    "      --console SECONDS  play as the stand-alone application for that long instead of\n"
    "                      rendering a MIDI file: the blocks go in real time, the plug-in's remote\n"
    "                      console listens (lumo-console sends it commands; its notes play) and\n"
    "                      what it played is written to the WAV file; a console that cannot\n"
    "                      listen (another user's holds its name, its folder is missing) is an\n"
    "                      error that says why, one that waits for another console of yours\n"
    "                      to end is said\n"
    "  -h, --help          show this text\n"
    "\n"
    "Exit status: 0 when the WAV file was written, 1 on any error (a message says why).\n";

bool Exists(const std::string& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0;
}

// readlink writes no terminating zero, so the string is built from the returned length. Without a
// usable link the current folder stands in.
std::string ToolFolder()
{
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (n <= 0)
        return ".";
    std::string path(buffer, size_t(n));
    return path.substr(0, path.find_last_of('/'));
}

// The first name that exists wins. A tool in /x/build/bin looks for /x/build/bin/../vst3/Lumo
// V.vst3, and realpath shortens that to /x/build/vst3/Lumo V.vst3. An empty result means none was
// found, which main reports.
std::string DefaultPlugin(bool vst2)
{
    const std::string out = ToolFolder() + "/..";
    for (const char* name : {"Lumo V", "Lumo Test Synth"})
    {
        const std::string path = vst2 ? out + "/vst/" + name + ".so" : out + "/vst3/" + name + ".vst3";
        if (Exists(path))
        {
            char resolved[PATH_MAX];
            return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
        }
    }
    return {};
}

// The whole text has to be a number: for "512x" strtod stops at the x and the result is false.
// "nan" and "inf" do get through, so the callers' range checks must be written so that these fail
// them, as number >= low && number <= high does.
bool ParseNumber(const std::string& text, double& value)
{
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && end && *end == 0;
}

// Returns 0 to go on, otherwise the exit status (help: 0 printed, error: 1).
int ParseArguments(int argc, char** argv, Options& o, bool& done)
{
    using Setter = std::function<bool(const std::string&)>;
    // One row of the option table, keyed by the long name. An empty shortName means there is no
    // short form; set returns false to refuse the value.
    struct Spec
    {
        const char* shortName;
        bool takesValue;
        Setter set;
    };
    // Scratch shared by the numeric setters. Each assigns its option only after the range check:
    // --rate 4000 fails number >= 8000, so sampleRate keeps its default and the loop reports a bad
    // value. The comma expression turns a successful assignment into true, even for a value of 0
    // such as --tail 0.
    double number = 0;
    const std::map<std::string, Spec> table = {
        {"--plugin", {"-p", true, [&](const std::string& v) { o.plugin = v; return true; }}},
        {"--midi", {"-m", true, [&](const std::string& v) { o.midi = v; return true; }}},
        {"--preset", {"", true, [&](const std::string& v) { o.preset = v; return true; }}},
        {"--save-state", {"", true, [&](const std::string& v) { o.savedState = v; return true; }}},
        {"--output", {"-o", true, [&](const std::string& v) { o.output = v; return true; }}},
        {"--rate", {"-r", true, [&](const std::string& v) { return ParseNumber(v, number) && number >= 8000 && number <= 384000 && (o.settings.sampleRate = number, true); }}},
        {"--block", {"-b", true, [&](const std::string& v) { return ParseNumber(v, number) && number >= 1 && number <= 8192 && (o.settings.blockSize = int(number), true); }}},
        {"--tail", {"-t", true, [&](const std::string& v) { return ParseNumber(v, number) && number >= 0 && number <= 600 && (o.settings.tailSeconds = number, true); }}},
        {"--vst2", {"", false, [&](const std::string&) { o.vst2 = true; return true; }}},
        {"--console", {"", true, [&](const std::string& v) { return ParseNumber(v, number) && number > 0 && number <= 600 && (o.consoleSeconds = number, true); }}},
        {"--help", {"-h", false, [&](const std::string&) { std::fputs(kUsage, stdout); done = true; return true; }}},
    };
    std::vector<std::string> positional;
    // Stops as soon as --help has been handled, so arguments after it are not looked at, while an
    // error before it still ends the run with 1.
    for (int i = 1; i < argc && !done; ++i)
    {
        const std::string arg = argv[i];
        auto it = table.find(arg);
        // Long names are found by key, short ones by a search through the rows. The test for a
        // non-empty shortName keeps an empty argument from matching a row without a short form; it
        // is taken as positional instead.
        if (it == table.end())
            it = std::find_if(table.begin(), table.end(), [&](const auto& e) { return arg == e.second.shortName && *e.second.shortName; });
        if (it == table.end())
        {
            if (!arg.empty() && arg[0] == '-')
            {
                std::fprintf(stderr, "lumo-render: unknown option %s (see --help)\n", arg.c_str());
                return 1;
            }
            positional.push_back(arg);
            continue;
        }
        std::string value;
        if (it->second.takesValue)
        {
            if (i + 1 >= argc)
            {
                std::fprintf(stderr, "lumo-render: %s needs a value\n", arg.c_str());
                return 1;
            }
            // Takes the next argument as it is, even one that starts with a dash: --tail -1
            // reaches the setter and is refused there by its range.
            value = argv[++i];
        }
        if (!it->second.set(value))
        {
            std::fprintf(stderr, "lumo-render: bad value '%s' for %s\n", value.c_str(), arg.c_str());
            return 1;
        }
    }
    if (positional.size() > 2)
    {
        std::fprintf(stderr, "lumo-render: too many arguments (see --help)\n");
        return 1;
    }
    // A named option wins over its positional twin. The places are fixed: the second positional is
    // the preset even when --midi was given.
    if (positional.size() > 0 && o.midi.empty())
        o.midi = positional[0];
    if (positional.size() > 1 && o.preset.empty())
        o.preset = positional[1];
    return 0;
}

int Error(const std::string& text)
{
    std::fprintf(stderr, "lumo-render: %s\n", text.c_str());
    return 1;
}

} // namespace

// Everything that can fail without the plug-in (arguments, MIDI file, preset file) is dealt with
// before it is loaded. Then the plug-in gets its preset, the optional console is attached, the
// sequence is rendered, the state is saved, and the WAV file is written last. Each failure leaves
// with exit status 1 through Error.
int main(int argc, char** argv)
{
    Options o;
    bool done = false;
    if (const int status = ParseArguments(argc, argv, o, done); status != 0 || done)
        return status;
    if (o.plugin.empty())
        o.plugin = DefaultPlugin(o.vst2);
    if (o.plugin.empty())
        return Error("no plug-in found beside the tool; give one with --plugin");

    // The console is attached through the VST3 component, which a VST2 plug-in does not have, and
    // its notes take the place of a MIDI file.
    if (o.consoleSeconds > 0 && (o.vst2 || !o.midi.empty()))
        return Error("--console plays a VST3 bundle without a MIDI file");

    std::string error;
    // With a console the sequence stays empty, with length 0, so the playing time comes from the
    // tail alone, set below. Otherwise the demo phrase is the default, and reading a MIDI file
    // replaces it.
    Corvane::Render::MidiSequence sequence = o.consoleSeconds > 0 ? Corvane::Render::MidiSequence() : Corvane::Render::DemoPhrase();
    if (!o.midi.empty() && !Corvane::Render::ReadMidiFile(o.midi, sequence, &error))
        return Error(error);

    std::vector<uint8_t> preset;
    if (!o.preset.empty())
    {
        std::ifstream in(o.preset, std::ios::binary);
        if (!in)
            return Error("cannot open preset " + o.preset);
        preset.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The module must outlive every object it made: declared first, destroyed last.
    std::unique_ptr<Corvane::Host::Vst3Module> module;
    std::unique_ptr<Corvane::Host::PluginInstance> plugin;
    if (o.vst2)
        plugin = Corvane::Host::Vst2Plugin::Load(Corvane::Host::Vst3ModulePath(o.plugin), &error);
    else if ((module = Corvane::Host::Vst3Module::Load(o.plugin, &error)))
        plugin = Corvane::Host::Vst3Plugin::Create(*module, nullptr, &error);
    // One check covers both formats and both VST3 steps: when the module does not load, plugin is
    // still null and error holds the reason.
    if (!plugin)
        return Error(error);
    // The preset goes in before the first block is rendered. An empty one is not passed on.
    if (!preset.empty() && !plugin->SetState(preset))
        return Error("the plug-in refused the preset " + o.preset);

    // As the stand-alone application: the console's notes play in the live blocks.
    Corvane::Host::StandaloneHost standalone;
    // standalone is declared after plugin, so an early return from here on destroys it while the
    // plug-in still exists.
    if (o.consoleSeconds > 0)
    {
        auto* vst3 = dynamic_cast<Corvane::Host::Vst3Plugin*>(plugin.get());
        // The order matters: the cast must succeed before the component is asked for, and the
        // console is opened only once the host is attached.
        if (vst3 == nullptr || !standalone.Attach(vst3->GetComponent()) || !standalone.OpenRemoteConsole())
            return Error("the plug-in has no stand-alone connection for its console");
        std::string why;
        const int32_t console = standalone.GetConsoleState(why);
        // Only a console that cannot listen ends the run. One that waits for another still plays,
        // and the message below says why it does not listen yet.
        if (console == Corvane::Lumo::IStandaloneHostConnection::kConsoleCannotListen)
            return Error("the console cannot listen: " + why);
        // Replaces any --tail value: with an empty sequence, --console 10 gives a tail of 10 s.
        o.settings.tailSeconds = o.consoleSeconds;
        // The callback refers to standalone, so the settings must not be used for rendering once
        // it is gone.
        o.settings.liveMidi = [&standalone] { return standalone.TakeMidi(); };
        if (console == Corvane::Lumo::IStandaloneHostConnection::kConsoleWaits)
            std::printf("lumo-render: playing for %g s; the console does not listen yet: %s\n", o.consoleSeconds,
                        why.c_str());
        else
            std::printf("lumo-render: playing for %g s; the console listens (lumo-console sends it commands)\n",
                        o.consoleSeconds);
        // Output to a pipe or file is buffered; without the flush the message could appear only
        // after the playing is over.
        std::fflush(stdout);
    }

    Corvane::Render::RenderedAudio audio;
    if (!Corvane::Render::RenderSequence(*plugin, sequence, o.settings, audio, &error))
        return Error(error);
    // Runs without --console too. The connection is given up while the plug-in still exists,
    // before its state is read and it is destroyed.
    standalone.Detach();
    if (!o.savedState.empty())
    {
        std::vector<uint8_t> state;
        if (!plugin->GetState(state))
            return Error("the plug-in gave no state");
        std::ofstream out(o.savedState, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(state.data()), std::streamsize(state.size()));
        // Flushing here brings out write errors, such as a full disk, that would otherwise surface
        // only in the destructor, unreported. A file that could not be opened fails the same
        // check.
        if (!out.flush())
            return Error("cannot write the state into " + o.savedState);
    }
    // Ends the plug-in ahead of the WAV file; its module stays loaded until main returns. From
    // here on only the rendered audio is needed.
    plugin.reset();

    Corvane::Test::AudioBuffer buffer;
    buffer.channels = audio.channels;
    buffer.sampleRate = audio.sampleRate;
    // Moved, since a long render is large and audio is not used again.
    buffer.interleaved = std::move(audio.interleaved);
    if (!Corvane::Test::WriteWav(o.output, buffer, &error))
        return Error(error);
    std::printf("lumo-render: wrote %s (%zu frames, %d channels, %d Hz) from %s\n", o.output.c_str(), buffer.Frames(),
                buffer.channels, buffer.sampleRate, o.plugin.c_str());
    return 0;
}
