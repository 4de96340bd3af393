// bench_editor: what the product's editor costs in a host. On a private X server without a window
// manager the headless host loads the bundle, prepares an instance and measures:
//  - the instance's CPU share at rest without an editor (the process's CPU time over a window),
//    first with no blocks running, then with silent blocks (48 kHz, 64 frames, no note, the init
//    patch) at real-time pace on an audio thread, which run from then on; the blocks' own cost is
//    the thread CPU time inside the process calls, and the small test synth's silent blocks are
//    measured the same way first, in the same run, for the host's share of it;
//  - for each opening: createView to the first complete paint (the first picture of the window
//    equal to the one it settles on), the CPU time the opening call itself took (createView and
//    attaching the view, which builds the interface; steadier than the paint's
//    time on a loaded machine), resident memory (the heap's free pages given back first)
//    and threads with the editor open, its CPU
//    share with the editor open and nothing moving (the silent blocks running beside it, their
//    own share apart), and memory and threads after closing.
//    Memory after closing also by kind: anonymous (the heap and other private memory) and the
//    pages of mapped files (the code the editor ran, clean and shared: the kernel takes them back
//    under pressure).
// Each share is also split by thread (the kernel's count of each thread's time on a core), and
// what the instance itself takes is given apart: its own threads (the host's run loop, where its
// message thread's work runs, among them) and its process calls, without the benchmark's main
// thread and the audio thread's own waking for each block, which are the host's.
// A fixed number of openings (the first and the reopenings apart). Figures go to standard output.

#include "ProcessThreads.h"
#include "ProductBundle.h"
#include "RealTimeBlocks.h"

#include "tests/uitest/Xvfb.h"
#include "tools/host/EditorWindow.h"

#include <malloc.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

const char* kUsage = "Usage: bench_editor [--openings N] [--idle-seconds S]\n"
                     "\n"
                     "Opens the product's editor N times (default 5) in the headless host on a private X\n"
                     "server and prints the time to its first complete paint, memory, threads and the\n"
                     "instance's CPU share at rest (measured over S seconds, default 5) with and without it,\n"
                     "silent blocks running at real-time pace beside it, and the test synth's silent blocks.\n";

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + 1e-6 * double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

// A field of /proc/self/status ("VmRSS" in kB, "Threads").
long StatusField(const std::string& inName)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, inName.size() + 1, inName + ":") == 0)
            return std::strtol(line.c_str() + inName.size() + 1, nullptr, 10);
    return -1;
}

// Resident memory in kB once the heap's free pages are given back: what the process uses, not the
// free space the allocator keeps (among it the screen captures this benchmark reads, 4 MB each).
struct Resident
{
    long mTotalKb = 0, mAnonymousKb = 0, mFileKb = 0;
};

Resident ResidentKb()
{
    malloc_trim(0);
    return {StatusField("VmRSS"), StatusField("RssAnon"), StatusField("RssFile")};
}

// The process's CPU time over the window, as a share of one core in per cent.
// CPU time of the calling thread in milliseconds.
double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return 1e3 * double(now.tv_sec) + 1e-6 * double(now.tv_nsec);
}

// The whole process's share over a window and, with blocks running, the share of their process
// calls and of the audio thread.
struct Shares
{
    double mProcess = 0, mBlocks = 0, mAudioThread = 0;
    bool mAudible = false;
    double mBackToBack = 0; // the silent blocks' share measured back to back
    // Per thread name; the benchmark's own (its main thread, and the audio thread but for the
    // process calls it makes) apart from what the instance takes: its threads and its process calls.
    std::vector<std::pair<std::string, double>> mThreads;
    double mInstance = 0;
};

// The main thread's name (the process's), whose time is the benchmark's own.
std::string MainThreadName()
{
    std::ifstream comm("/proc/self/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

std::string ThreadList(const Shares& inShares)
{
    std::string list;
    char item[96];
    for (const auto& [name, share] : inShares.mThreads)
        if (share >= 0.005)
        {
            std::snprintf(item, sizeof(item), "%s%s %.3f", list.empty() ? "" : ", ", name.c_str(), share);
            list += item;
        }
    return list;
}

Shares MeasureShares(std::chrono::milliseconds inWindow, const ProductTest::RealTimeBlocks* inBlocks)
{
    const double cpu = CpuSeconds();
    const ProductTest::RealTimeBlocks::Reading before = inBlocks ? inBlocks->Read() : ProductTest::RealTimeBlocks::Reading{};
    const ProductTest::ThreadTimes threadsBefore = ProductTest::ReadThreadTimes();
    const auto start = Clock::now();
    std::this_thread::sleep_for(inWindow);
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    Shares shares;
    shares.mProcess = 100.0 * (CpuSeconds() - cpu) / wall;
    shares.mThreads = ProductTest::ThreadShares(threadsBefore, ProductTest::ReadThreadTimes(), wall);
    for (const auto& [name, share] : shares.mThreads)
        if (name != MainThreadName() && name != ProductTest::RealTimeBlocks::kThreadName)
            shares.mInstance += share;
    if (inBlocks != nullptr)
    {
        const ProductTest::RealTimeBlocks::Reading after = inBlocks->Read();
        shares.mBlocks = ProductTest::CoreShare(after.mProcessNs - before.mProcessNs, wall);
        shares.mAudioThread = ProductTest::CoreShare(after.mThreadNs - before.mThreadNs, wall);
        shares.mAudible = after.mAudible;
        shares.mInstance += shares.mBlocks;
    }
    return shares;
}

struct Opening
{
    double mFirstPaintMs = -1;
    double mOpenCpuMs = 0;
    Resident mRssOpen, mRssClosed;
    long mThreadsOpen = 0, mThreadsClosed = 0;
    Shares mCpuOpen;
};

constexpr double kBlockRate = 48000.0;
constexpr int kBlockFrames = 64;

// The test synth's silent blocks at real-time pace over the window.
bool MeasureTestSynth(std::chrono::milliseconds inWindow, Shares& outShares)
{
    std::string error;
    std::unique_ptr<Corvane::Host::Vst3Module> module = Corvane::Host::Vst3Module::Load(LUMO_TEST_SYNTH_BUNDLE, &error);
    std::unique_ptr<Corvane::Host::Vst3Plugin> plugin =
        module ? Corvane::Host::Vst3Plugin::Create(*module, nullptr, &error) : nullptr;
    if (!plugin || !plugin->Prepare(kBlockRate, kBlockFrames, &error))
    {
        std::fprintf(stderr, "bench_editor: the test synth: %s\n", error.c_str());
        return false;
    }
    const double backToBack = ProductTest::BackToBackShare(*plugin, kBlockRate, kBlockFrames);
    ProductTest::RealTimeBlocks blocks(*plugin, kBlockRate, kBlockFrames);
    blocks.Start();
    std::this_thread::sleep_for(500ms);
    outShares = MeasureShares(inWindow, &blocks);
    outShares.mBackToBack = backToBack;
    blocks.Stop();
    return true;
}

// Opens, waits until the picture settles (unchanged for a second), measures, closes.
bool Measure(Corvane::Host::EditorWindow& ioEditor, std::chrono::milliseconds inIdle,
             const ProductTest::RealTimeBlocks& inBlocks, Opening& outOpening)
{
    std::string error;
    const auto opened = Clock::now();
    const double openCpu = ThreadCpuMs();
    if (!ioEditor.Open(error))
    {
        std::fprintf(stderr, "bench_editor: %s\n", error.c_str());
        return false;
    }
    outOpening.mOpenCpuMs = ThreadCpuMs() - openCpu;
    // Each distinct picture by its hash: the benchmark keeps no pictures of its own.
    std::vector<std::pair<Clock::time_point, size_t>> frames;
    auto lastChange = Clock::now();
    while (Clock::now() - lastChange < 1s && Clock::now() - opened < 60s)
    {
        const std::vector<uint32_t> frame = ioEditor.Capture();
        const size_t hash = std::hash<std::string_view>()(
            std::string_view(reinterpret_cast<const char*>(frame.data()), frame.size() * sizeof(uint32_t)));
        if (frames.empty() || hash != frames.back().second)
        {
            lastChange = Clock::now();
            frames.emplace_back(lastChange, hash);
        }
        std::this_thread::sleep_for(2ms);
    }
    if (frames.empty() || !ioEditor.IsPainted())
    {
        std::fprintf(stderr, "bench_editor: the editor did not paint\n");
        return false;
    }
    const auto first = std::find_if(frames.begin(), frames.end(),
                                    [&](const auto& inFrame) { return inFrame.second == frames.back().second; });
    outOpening.mFirstPaintMs = std::chrono::duration<double, std::milli>(first->first - opened).count();
    outOpening.mRssOpen = ResidentKb();
    outOpening.mThreadsOpen = StatusField("Threads");
    outOpening.mCpuOpen = MeasureShares(inIdle, &inBlocks);
    ioEditor.Close();
    // What the closing lets go of goes in the next cycles.
    std::this_thread::sleep_for(1s);
    outOpening.mRssClosed = ResidentKb();
    outOpening.mThreadsClosed = StatusField("Threads");
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    int openings = 5;
    double idleSeconds = 5.0;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (argument == "--openings" && i + 1 < argc)
            openings = std::max(1, std::atoi(argv[++i]));
        else if (argument == "--idle-seconds" && i + 1 < argc)
            idleSeconds = std::max(0.5, std::atof(argv[++i]));
        else
        {
            std::fputs(kUsage, argument == "--help" ? stdout : stderr);
            return argument == "--help" ? 0 : 2;
        }
    }
    const auto idle = std::chrono::milliseconds(long(idleSeconds * 1000.0));

    Corvane::Test::XvfbServer server;
    std::string error;
    if (!server.Start(1280, 1024, error))
    {
        std::fprintf(stderr, "bench_editor: %s\n", error.c_str());
        return 2;
    }
    setenv("DISPLAY", server.GetDisplayName().c_str(), 1);
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("lumo-bench-editor-" + std::to_string(::getpid()));
    setenv("XDG_DATA_HOME", (data / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (data / "config").c_str(), 1);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return 2;

    int status = 0;
    Shares testSynth;
    if (!MeasureTestSynth(idle, testSynth))
        return 2;
    {
        std::unique_ptr<Corvane::Host::Vst3Module> module =
            Corvane::Host::Vst3Module::Load(ProductTest::ProductBundle(), &error);
        Steinberg::IPtr<Corvane::Host::HostRunLoop> runLoop = Steinberg::owned(new Corvane::Host::HostRunLoop());
        std::unique_ptr<Corvane::Host::Vst3Plugin> plugin =
            module ? Corvane::Host::Vst3Plugin::Create(*module, nullptr, &error, "Lumo Editor Benchmark", runLoop.get())
                   : nullptr;
        if (!plugin || !plugin->Prepare(48000.0, 256, &error))
        {
            std::fprintf(stderr, "bench_editor: %s\n", error.c_str());
            return 2;
        }
        // The start-up's work (the preset database filled in the background) settles first.
        std::this_thread::sleep_for(3s);
        const Resident rssClosed = ResidentKb();
        const long threadsClosed = StatusField("Threads");
        const Shares atRest = MeasureShares(idle, nullptr);
        const double backToBack = ProductTest::BackToBackShare(*plugin, kBlockRate, kBlockFrames);
        ProductTest::RealTimeBlocks blocks(*plugin, kBlockRate, kBlockFrames);
        blocks.Start();
        std::this_thread::sleep_for(500ms);
        const Shares closed = MeasureShares(idle, &blocks);

        std::vector<Opening> results(static_cast<size_t>(openings));
        {
            Corvane::Host::EditorWindow editor(display, *plugin, *runLoop);
            for (Opening& opening : results)
                if (!Measure(editor, idle, blocks, opening))
                {
                    status = 1;
                    break;
                }
        }
        const Shares after = MeasureShares(idle, &blocks);
        blocks.Stop();
        if (closed.mAudible || after.mAudible)
        {
            std::fprintf(stderr, "bench_editor: the silent blocks were not silent\n");
            status = 1;
        }
        std::printf("bench_editor: %d openings, CPU shares over %.1f s; blocks of %d frames at %.0f Hz at real-time pace\n",
                    openings, idleSeconds, kBlockFrames, kBlockRate);
        std::printf("  silent blocks back to back (median of rounds), as a share of a core at real-time pace: "
                    "test synth %.3f %%, instance %.3f %%\n", testSynth.mBackToBack, backToBack);
        std::printf("  test synth, silent blocks: process calls %.3f %%, audio thread %.3f %%, process %.3f %% of a core; "
                    "the instance's own %.3f %%\n    threads: %s\n",
                    testSynth.mBlocks, testSynth.mAudioThread, testSynth.mProcess, testSynth.mInstance,
                    ThreadList(testSynth).c_str());
        std::printf("  instance without editor, no blocks: %.1f MB resident, %ld threads, CPU %.3f %% of a core\n",
                    double(rssClosed.mTotalKb) / 1024.0, threadsClosed, atRest.mProcess);
        std::printf("  instance without editor, silent blocks: process calls %.3f %%, audio thread %.3f %%, "
                    "process %.3f %% of a core; the instance's own %.3f %%\n    threads: %s\n",
                    closed.mBlocks, closed.mAudioThread, closed.mProcess, closed.mInstance, ThreadList(closed).c_str());
        for (size_t k = 0; k < results.size() && status == 0; ++k)
        {
            const Opening& o = results[k];
            const auto mb = [](long inKb) { return double(inKb) / 1024.0; };
            std::printf("  opening %zu: first complete paint %.0f ms (opening call %.0f ms of CPU); open: +%.1f MB, "
                        "+%ld threads, CPU %.3f %% in all (the instance's own %.3f %%: process calls %.3f %% and its "
                        "threads; the audio thread's waits %.3f %%); closed: %+.1f MB (anonymous %+.1f, "
                        "mapped files %+.1f), %+ld threads\n    threads: %s\n",
                        k + 1, o.mFirstPaintMs, o.mOpenCpuMs, mb(o.mRssOpen.mTotalKb - rssClosed.mTotalKb), o.mThreadsOpen - threadsClosed,
                        o.mCpuOpen.mProcess, o.mCpuOpen.mInstance, o.mCpuOpen.mBlocks, o.mCpuOpen.mAudioThread - o.mCpuOpen.mBlocks,
                        mb(o.mRssClosed.mTotalKb - rssClosed.mTotalKb), mb(o.mRssClosed.mAnonymousKb - rssClosed.mAnonymousKb),
                        mb(o.mRssClosed.mFileKb - rssClosed.mFileKb), o.mThreadsClosed - threadsClosed, ThreadList(o.mCpuOpen).c_str());
        }
        std::printf("  instance after closing, silent blocks: process calls %.3f %%, process %.3f %% of a core; "
                    "the instance's own %.3f %%\n    threads: %s\n",
                    after.mBlocks, after.mProcess, after.mInstance, ThreadList(after).c_str());
        plugin.reset();
        runLoop->Stop();
    }
    XCloseDisplay(display);
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
    return status;
}
