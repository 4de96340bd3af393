// The engine's speed, measured as a host runs it: the engine library through the processor
// interface at 48 kHz, 64-frame host blocks rebuffered into engine blocks, the init preset with
// both lines (sawtooth and square with some DCW) and a chorus in the rack, with 1, 8, 16 and 32
// held voices. Prints nanoseconds per voice-sample, voices per core and the cost of a host block
// at one voice (the fixed cost per block dominates it); with --baseline, another engine library
// (for instance one built from an earlier commit; given twice, two of them) runs the same work in
// the same rounds and the speed-ups are printed with their spread; with the product bundle built,
// its process at 32 voices runs beside the bare engine.
//
// Every measurement is thread CPU time, and the subjects take turns round after round, so what
// else the machine runs weighs on both sides of a ratio alike. The same library loaded from two
// files can run a few per cent apart (where its code lands in memory); --copies N loads each
// library from N copies of its file and takes the figures over all of them.

#include <time.h>
#include <xmmintrin.h>

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine_core/EngineHost.h"
#include "tests/engine_core/EnginePresets.h"

#ifdef LUMO_PRODUCT_BUNDLE
#include "jucecorvanelib/src/Preset/PresetArchive.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "tools/host/Vst3Module.h"
#endif

namespace Corvane::Test {
namespace {

constexpr float kSampleRate = 48000.0f;
constexpr int kHostBlock = 64;
constexpr int kVoiceCounts[] = {1, 8, 16, 32};
// Audio rendered after the notes start and before any timing: the patch's envelopes reach their
// sustain within about 1.2 s, so every round measures held voices (a shorter warm-up left the
// first round in the decays, which cost more and widened the spread).
constexpr float kWarmUpSeconds = 2.0f;
constexpr int kWarmUpHostBlocks = int(kWarmUpSeconds * kSampleRate) / kHostBlock;

double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct Options
{
    std::string engine = EngineLibraryPath();
    bool engineGiven = false; // --engine: the bundle's bare engine is that library too
    std::vector<std::string> baselines; // each run beside the engine, in the same rounds
    std::string bundle;
    int rounds = 7;
    int copies = 1; // files each library is loaded from
    int voices = 0; // one voice count only (a profile of it); 0: every count
    double seconds = 0.2; // thread CPU time of each subject in each round
    bool bundleWanted = true;
    bool bundleOnly = false; // the bundle and the bare engine at 32 voices, nothing else
    bool train = false; // the work alone, untimed (Train)
};

// The measured patch by parameter name: the init preset, both lines with a square on slot B and
// some DCW, a chorus in rack slot 1 at half mix.
NamedValues BenchmarkPatch(EngineHost& host, std::string* error)
{
    NamedValues values;
    if (!ReadPresetValues(InitPresetPath(), values, error))
        return {};
    using namespace EngineIndex;
    const std::pair<uint32_t, float> overrides[] = {
        {kLineMode, 0.5f}, // both lines
        {kLine1 + LineOffset::kWaveB, 0.15f},
        {kLine2 + LineOffset::kWaveB, 0.15f},
        {kLine1 + LineOffset::kDcwBase, 0.5f},
        {kLine2 + LineOffset::kDcwBase, 0.5f},
        {kFx1 + kFxModuleType, 0.35f}, // chorus
        {kFx1 + kFxDryWet, 0.5f},
        {kPolyVoices, 1.0f}, // 32 notes
    };
    for (const auto& [index, value] : overrides)
        values[EngineParameterName(host, index)] = value;
    // The CPU limiter fades voices when blocks take long (a busy machine, a profiler): off, so
    // every round plays the same voices.
    values["PolyMaxAllowedCPU"] = 0.0f;
    return values;
}

// Something that renders one 64-frame host block with a number of held voices.
class Subject
{
public:
    virtual ~Subject() = default;
    virtual void HostBlock() = 0;
    // The last block was not silent (a subject that lost its patch or notes would be).
    virtual bool Audible() const = 0;
};

// An engine library driven through the processor interface, rebuffered as the plug-in does.
class EngineSubject final : public Subject
{
public:
    // With transportPlaying the blocks carry a running transport, as the bundle's host gives its
    // engine (synced parts follow the song position instead of their own clocks).
    EngineSubject(EngineLibrary& library, const NamedValues& patch, int voices, bool transportPlaying = false)
        : mHost(library)
    {
        mHost.Initialize();
        mBlock = mHost.SetUp(kSampleRate);
        mHost.mKeepAudio = false;
        mHost.mTransportPlaying = transportPlaying;
        mHost.LoadPreset(EngineValues(mHost, patch));
        for (int v = 0; v < voices; ++v)
            mHost.Midi(0x90, uint8_t(36 + v), 100);
        for (int i = 0; i < kWarmUpHostBlocks; ++i)
            HostBlock();
    }

    void HostBlock() override
    {
        mOwed += kHostBlock;
        while (mOwed > 0)
        {
            mHost.RenderBlock();
            mOwed -= int64_t(mBlock);
        }
    }

    bool Audible() const override
    {
        return std::any_of(mHost.BlockLeft().begin(), mHost.BlockLeft().end(), [](float x) { return x != 0.0f; });
    }

private:
    EngineHost mHost;
    uint32_t mBlock = 0;
    int64_t mOwed = 0;
};

#ifdef LUMO_PRODUCT_BUNDLE
// The product bundle as a VST3 host runs it: controller, mixer, rebufferizer and engine.
class BundleSubject final : public Subject
{
public:
    static std::unique_ptr<BundleSubject> Create(Host::Vst3Module& module, const NamedValues& patch, int voices,
                                                 std::string* error)
    {
        auto plugin = Host::Vst3Plugin::Create(module, nullptr, error);
        if (!plugin || !plugin->Prepare(double(kSampleRate), kHostBlock, error))
            return nullptr;
        JuceCorvaneLib::PresetData preset;
        preset.mValues = patch;
        std::ostringstream archive;
        JuceCorvaneLib::WritePresetArchive(archive, preset);
        const std::string text = archive.str();
        if (!plugin->SetState(std::vector<uint8_t>(text.begin(), text.end())))
        {
            *error = "the bundle refused the patch";
            return nullptr;
        }
        auto subject = std::unique_ptr<BundleSubject>(new BundleSubject(std::move(plugin)));
        for (int i = 0; i < 20; ++i)
            subject->Render({});
        std::vector<Host::MidiMessage> notes;
        for (int v = 0; v < voices; ++v)
            notes.push_back({0, {0x90, uint8_t(36 + v), 100}});
        subject->Render(notes);
        for (int i = 0; i < kWarmUpHostBlocks; ++i)
            subject->Render({});
        return subject;
    }

    void HostBlock() override { Render({}); }

    bool Audible() const override
    {
        return std::any_of(mLeft.begin(), mLeft.end(), [](float x) { return x != 0.0f; });
    }

private:
    explicit BundleSubject(std::unique_ptr<Host::Vst3Plugin> plugin) : mPlugin(std::move(plugin)) {}

    void Render(const std::vector<Host::MidiMessage>& midi)
    {
        // Hosts process with denormals flushed.
        const unsigned int saved = _mm_getcsr();
        _mm_setcsr(saved | 0x8040);
        float* outputs[2] = {mLeft.data(), mRight.data()};
        mPlugin->Process(midi, {}, outputs, kHostBlock);
        _mm_setcsr(saved);
    }

    std::unique_ptr<Host::Vst3Plugin> mPlugin;
    std::vector<float> mLeft = std::vector<float>(kHostBlock);
    std::vector<float> mRight = std::vector<float>(kHostBlock);
};
#endif

// Seconds of thread CPU time per host block, one value per round for each subject; the subjects
// take turns within each round.
std::vector<std::vector<double>> Measure(const std::vector<Subject*>& subjects, const Options& options)
{
    std::vector<std::vector<double>> perBlock(subjects.size());
    for (int round = 0; round < options.rounds; ++round)
    {
        for (size_t s = 0; s < subjects.size(); ++s)
        {
            Subject& subject = *subjects[s];
            for (int i = 0; i < 20; ++i)
                subject.HostBlock();
            int64_t blocks = 0;
            const double start = ThreadCpuSeconds();
            double elapsed = 0.0;
            while (elapsed < options.seconds)
            {
                for (int i = 0; i < 50; ++i)
                    subject.HostBlock();
                blocks += 50;
                elapsed = ThreadCpuSeconds() - start;
            }
            perBlock[s].push_back(elapsed / double(blocks));
        }
    }
    return perBlock;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0.0 : (n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]));
}

struct Spread
{
    double median, low, high;
};

Spread SpreadOf(const std::vector<double>& v)
{
    return {Median(v), *std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end())};
}

// a[i] / b[i] of the same round.
std::vector<double> Ratios(const std::vector<double>& a, const std::vector<double>& b)
{
    std::vector<double> r;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        r.push_back(a[i] / b[i]);
    return r;
}

std::string CpuName()
{
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("model name", 0) == 0)
        {
            const size_t colon = line.find(':');
            return colon == std::string::npos ? line : line.substr(colon + 2);
        }
    return "unknown processor";
}

void PrintMachine(const Options& options)
{
    __builtin_cpu_init();
    std::printf("machine: %s, %u hardware threads, AVX2 %s\n", CpuName().c_str(),
                std::thread::hardware_concurrency(), __builtin_cpu_supports("avx2") ? "yes" : "no");
    std::printf("work: 48 kHz, %d-frame host blocks, init preset with both lines (saw + square), chorus in "
                "rack slot 1\n",
                kHostBlock);
    std::printf("timing: thread CPU time, %d rounds of %.2f s per subject, subjects in turn; figures are the "
                "median over rounds [lowest .. highest]",
                options.rounds, options.seconds);
    if (options.copies > 1)
        std::printf(", each library loaded from %d copies of its file (the rounds of every copy)", options.copies);
    std::printf("\n\n");
}

double NsPerVoiceSample(double secondsPerBlock, int voices)
{
    return secondsPerBlock * 1e9 / (double(kHostBlock) * voices);
}

// A library loaded from count files: the file itself for one, else copies of it in a temporary
// folder that goes with this.
class LibraryCopies
{
public:
    LibraryCopies(const std::string& path, int count)
    {
        if (count <= 1)
        {
            mLibraries.push_back(std::make_unique<EngineLibrary>(path));
            return;
        }
        std::string folder = (std::filesystem::temp_directory_path() / "bench-engine-XXXXXX").string();
        if (mkdtemp(folder.data()) == nullptr)
        {
            mError = "cannot make a folder for the copies of " + path;
            return;
        }
        mFolder = folder;
        for (int i = 0; i < count; ++i)
        {
            const std::filesystem::path copy = mFolder / ("copy-" + std::to_string(i) + ".so");
            std::error_code failed;
            std::filesystem::copy_file(path, copy, failed);
            if (failed)
            {
                mError = "cannot copy " + path + ": " + failed.message();
                return;
            }
            mLibraries.push_back(std::make_unique<EngineLibrary>(copy.string()));
        }
    }
    ~LibraryCopies()
    {
        mLibraries.clear();
        if (!mFolder.empty())
        {
            std::error_code ignored;
            std::filesystem::remove_all(mFolder, ignored);
        }
    }

    // Empty when every copy loaded.
    std::string Error() const
    {
        if (!mError.empty() || mLibraries.empty())
            return mError.empty() ? "nothing loaded" : mError;
        for (const auto& library : mLibraries)
            if (!library->IsLoaded())
                return library->Error();
        return {};
    }
    size_t Count() const { return mLibraries.size(); }
    EngineLibrary& operator[](size_t i) { return *mLibraries[i]; }

private:
    std::filesystem::path mFolder;
    std::vector<std::unique_ptr<EngineLibrary>> mLibraries;
    std::string mError;
};

// The measured patch by the names of engine's parameters; empty, with the reason printed, where it
// cannot be read.
NamedValues PatchOf(EngineLibrary& engine)
{
    std::string error;
    NamedValues patch;
    {
        EngineHost names(engine);
        names.Initialize();
        patch = BenchmarkPatch(names, &error);
    }
    if (patch.empty())
        std::fprintf(stderr, "%s\n", error.c_str());
    return patch;
}

int Run(const Options& options)
{
    PrintMachine(options);
    LibraryCopies engines(options.engine, options.copies);
    if (const std::string error = engines.Error(); !error.empty())
    {
        std::fprintf(stderr, "cannot load %s: %s\n", options.engine.c_str(), error.c_str());
        return 1;
    }
    std::vector<std::unique_ptr<LibraryCopies>> baselines;
    for (const std::string& path : options.baselines)
    {
        baselines.push_back(std::make_unique<LibraryCopies>(path, options.copies));
        if (const std::string error = baselines.back()->Error(); !error.empty())
        {
            std::fprintf(stderr, "cannot load %s: %s\n", path.c_str(), error.c_str());
            return 1;
        }
    }
    EngineLibrary& engine = engines[0];
    const size_t baseCount = baselines.size();
    std::printf("engine:   %s\n", options.engine.c_str());
    for (size_t k = 0; k < baseCount; ++k)
        std::printf("baseline%s: %s\n", baseCount > 1 ? std::to_string(k + 1).c_str() : "",
                    options.baselines[k].c_str());

    const NamedValues patch = PatchOf(engine);
    if (patch.empty())
        return 1;
    std::string error;

    std::printf("\n%6s  %-30s  %-14s", "voices", "ns per voice-sample", "voices/core");
    for (size_t k = 0; k < baseCount; ++k)
    {
        const std::string which = baseCount > 1 ? std::to_string(k + 1) : std::string();
        std::printf("  %-30s  %-30s", ("baseline" + which + " ns per voice-sample").c_str(),
                    ("speed-up (baseline" + which + " / engine)").c_str());
    }
    std::printf("\n");
    std::vector<double> oneVoice;
    std::vector<std::vector<double>> oneVoiceBaseline(baseCount), oneVoiceRatios(baseCount);
    for (int voices : kVoiceCounts)
    {
        if (options.bundleOnly || (options.voices != 0 && voices != options.voices))
            continue;
        // Per copy the engine and the baseline side by side; the figures over every copy's rounds.
        std::vector<std::unique_ptr<EngineSubject>> owned;
        std::vector<Subject*> subjects;
        for (size_t c = 0; c < engines.Count(); ++c)
        {
            owned.push_back(std::make_unique<EngineSubject>(engines[c], patch, voices));
            for (const auto& b : baselines)
                owned.push_back(std::make_unique<EngineSubject>((*b)[c], patch, voices));
        }
        for (const auto& subject : owned)
            subjects.push_back(subject.get());
        const auto measured = Measure(subjects, options);
        const size_t stride = 1 + baseCount;
        std::vector<std::vector<double>> perBlock(stride), ratios(baseCount);
        for (size_t c = 0; c < engines.Count(); ++c)
        {
            const auto& e = measured[c * stride];
            perBlock[0].insert(perBlock[0].end(), e.begin(), e.end());
            for (size_t k = 0; k < baseCount; ++k)
            {
                const auto& b = measured[c * stride + 1 + k];
                perBlock[1 + k].insert(perBlock[1 + k].end(), b.begin(), b.end());
                const auto r = Ratios(b, e);
                ratios[k].insert(ratios[k].end(), r.begin(), r.end());
            }
        }
        const Spread ns = SpreadOf(perBlock[0]);
        char text[64];
        std::snprintf(text, sizeof(text), "%.2f [%.2f .. %.2f]", NsPerVoiceSample(ns.median, voices),
                      NsPerVoiceSample(ns.low, voices), NsPerVoiceSample(ns.high, voices));
        std::printf("%6d  %-30s  %-14.0f", voices, text, 1e9 / (NsPerVoiceSample(ns.median, voices) * kSampleRate));
        for (size_t k = 0; k < baseCount; ++k)
        {
            const Spread b = SpreadOf(perBlock[1 + k]);
            const Spread r = SpreadOf(ratios[k]);
            std::snprintf(text, sizeof(text), "%.2f [%.2f .. %.2f]", NsPerVoiceSample(b.median, voices),
                          NsPerVoiceSample(b.low, voices), NsPerVoiceSample(b.high, voices));
            char ratio[64];
            std::snprintf(ratio, sizeof(ratio), "%.2fx [%.2f .. %.2f]", r.median, r.low, r.high);
            std::printf("  %-30s  %-30s", text, ratio);
        }
        std::printf("\n");
        if (voices == 1)
        {
            oneVoice = perBlock[0];
            for (size_t k = 0; k < baseCount; ++k)
            {
                oneVoiceBaseline[k] = perBlock[1 + k];
                for (double r : ratios[k])
                    oneVoiceRatios[k].push_back(1.0 / r);
            }
        }
    }

    if (!oneVoice.empty())
    {
        const Spread block = SpreadOf(oneVoice);
        std::printf("\nhost block at 1 voice (fixed cost per block and one voice): %.2f us [%.2f .. %.2f]",
                    block.median * 1e6, block.low * 1e6, block.high * 1e6);
        for (size_t k = 0; k < baseCount; ++k)
        {
            const Spread b = SpreadOf(oneVoiceBaseline[k]);
            const Spread r = SpreadOf(oneVoiceRatios[k]);
            const std::string which = baseCount > 1 ? std::to_string(k + 1) : std::string();
            std::printf(", baseline%s %.2f us, engine / baseline%s %.3f [%.3f .. %.3f]", which.c_str(), b.median * 1e6,
                        which.c_str(), r.median, r.low, r.high);
        }
        std::printf("\n");
    }

#ifdef LUMO_PRODUCT_BUNDLE
    if (options.bundleWanted && (options.voices == 0 || options.bundleOnly))
    {
        auto module = Host::Vst3Module::Load(options.bundle, &error);
        std::unique_ptr<BundleSubject> bundle;
        if (module)
            bundle = BundleSubject::Create(*module, patch, 32, &error);
        if (!bundle)
        {
            std::printf("product bundle: not measured (%s)\n", error.c_str());
            return 0;
        }
        // The bare engine is the bundle's own library file unless --engine names one: the same code
        // at the same place in memory for both (two copies of one file differ by a few per cent
        // where their pages land, more than what is measured here).
        const std::string ownEngine =
            (std::filesystem::path(options.bundle) / "Contents" / "Resources" / "libLumoProcessor.so").string();
        std::optional<EngineLibrary> bundleEngine;
        if (!options.engineGiven && std::filesystem::exists(ownEngine))
            bundleEngine.emplace(ownEngine);
        EngineLibrary& bareLibrary = bundleEngine && bundleEngine->IsLoaded() ? *bundleEngine : engine;
        std::printf("bare engine beside the bundle: %s\n",
                    &bareLibrary == &engine ? options.engine.c_str() : ownEngine.c_str());
        // The bundle's host plays: the bare engine gets the same transport, so both render the same work.
        EngineSubject bare(bareLibrary, patch, 32, true);
        const auto perBlock = Measure({bundle.get(), &bare}, options);
        const Spread b = SpreadOf(perBlock[0]);
        const Spread e = SpreadOf(perBlock[1]);
        const Spread r = SpreadOf(Ratios(perBlock[0], perBlock[1]));
        std::printf("product bundle process at 32 voices: %.2f ns per voice-sample, bare engine %.2f: bundle / "
                    "engine %.3f [%.3f .. %.3f]%s\n",
                    NsPerVoiceSample(b.median, 32), NsPerVoiceSample(e.median, 32), r.median, r.low, r.high,
                    bundle->Audible() && bare.Audible() ? "" : " (one of them is silent: not the same work)");
    }
#endif
    return 0;
}

// Host blocks played at each voice count after the warm-up by Train, half of them with the
// transport stopped and half with it running (as a host that plays gives it: synced parts follow
// the song position): the profile's counts are mostly this work's, beside the reference test's
// renders that the profile also records.
constexpr int kTrainingHostBlocks = 40000;

// The measured work alone: the engine at every voice count for a fixed number of host blocks,
// nothing timed or printed. The engine's profile is recorded from this run
// (cmake/LumoEngineProfile.cmake), so its counts repeat from run to run.
int Train(const Options& options)
{
    EngineLibrary engine(options.engine);
    if (!engine.IsLoaded())
    {
        std::fprintf(stderr, "cannot load %s: %s\n", options.engine.c_str(), engine.Error().c_str());
        return 1;
    }
    const NamedValues patch = PatchOf(engine);
    if (patch.empty())
        return 1;
    for (int voices : kVoiceCounts)
        for (bool transportPlaying : {false, true})
        {
            if (options.voices != 0 && voices != options.voices)
                continue;
            EngineSubject subject(engine, patch, voices, transportPlaying);
            for (int i = 0; i < kTrainingHostBlocks / 2; ++i)
                subject.HostBlock();
            if (!subject.Audible())
            {
                std::fprintf(stderr, "the work at %d voices%s is silent\n", voices,
                             transportPlaying ? " (transport running)" : "");
                return 1;
            }
        }
    return 0;
}

void Usage()
{
    std::printf("usage: bench_engine_core [--baseline PATH] [--engine PATH] [--bundle PATH | --no-bundle | --bundle-only]\n"
                "                         [--rounds N] [--seconds S] [--voices N] [--copies N] | --train\n"
                "  --baseline PATH  a second engine library (e.g. libLumoProcessor.so of an earlier build) run\n"
                "                   on the same work in the same rounds, for speed-up ratios (given twice: two\n"
                "                   libraries, each with its own ratios)\n"
                "  --engine PATH    the engine library measured (default: this build's); also the bare\n"
                "                   engine beside the bundle (default there: the bundle's own engine file)\n"
                "  --bundle PATH    the product bundle measured beside the bare engine (default: this build's)\n"
                "  --bundle-only    only the bundle beside the bare engine (for a profile of the two)\n"
                "  --rounds N       rounds (default 7); --seconds S: CPU time per subject and round (0.2)\n"
                "  --voices N       only that many voices (1, 8, 16 or 32), without the bundle: for a profile\n"
                "  --copies N       load each library from N copies of its file, the figures over all of them\n"
                "                   (where a library's code lands in memory moves it by a few per cent)\n"
                "  --train          only play the work at every voice count, a fixed number of blocks,\n"
                "                   untimed (the run the engine's profile is recorded from); with --voices\n"
                "                   that count only, for an instruction count of it\n");
}

} // namespace
} // namespace Corvane::Test

int main(int argc, char** argv)
{
    using namespace Corvane::Test;
    Options options;
#ifdef LUMO_PRODUCT_BUNDLE
    options.bundle = LUMO_PRODUCT_BUNDLE;
#endif
    for (int i = 1; i < argc; ++i)
    {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--baseline" && hasValue)
            options.baselines.push_back(argv[++i]);
        else if (a == "--engine" && hasValue)
            options.engine = argv[++i], options.engineGiven = true;
        else if (a == "--bundle" && hasValue)
            options.bundle = argv[++i];
        else if (a == "--no-bundle")
            options.bundleWanted = false;
        else if (a == "--bundle-only")
            options.bundleOnly = true;
        else if (a == "--train")
            options.train = true;
        else if (a == "--rounds" && hasValue)
            options.rounds = std::max(1, std::atoi(argv[++i]));
        else if (a == "--voices" && hasValue)
            options.voices = std::atoi(argv[++i]);
        else if (a == "--copies" && hasValue)
            options.copies = std::clamp(std::atoi(argv[++i]), 1, 64);
        else if (a == "--seconds" && hasValue)
            options.seconds = std::max(0.01, std::atof(argv[++i]));
        else
        {
            Usage();
            return a == "--help" ? 0 : 2;
        }
    }
    return options.train ? Train(options) : Run(options);
}
