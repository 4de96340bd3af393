#include "BenchInstance.h"

#include "ColdBlocks.h"
#include "ProcessThreads.h"
#include "RealTimeBlocks.h"

#include "tools/host/EditorWindow.h"

#include <malloc.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace ProductTest
{
namespace
{

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr double kBlockRate = 48000.0;
constexpr int kBlockFrames = 64;
// The toolkit's timer thread, by the name it gives it.
constexpr const char* kToolkitTimerThread = "JUCE Timer";
// The headless host's run loop, which plays the host's main thread.
constexpr const char* kHostLoopThread = "host run loop";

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

// CPU time of the calling thread in milliseconds.
double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return 1e3 * double(now.tv_sec) + 1e-6 * double(now.tv_nsec);
}

// The main thread's name (the process's), whose time is the benchmark's own.
std::string MainThreadName()
{
    std::ifstream comm("/proc/self/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

double Named(const std::vector<std::pair<std::string, double>>& inRates, const std::string& inName)
{
    for (const auto& [name, rate] : inRates)
        if (name == inName)
            return rate;
    return 0.0;
}

// The whole process's share over a window, per thread name, the instance's own and, with blocks
// running, the share of their process calls.
struct Shares
{
    double mProcess = 0, mBlocks = 0, mInstance = 0;
    bool mAudible = false;
    std::vector<std::pair<std::string, double>> mThreads, mWakeups;
};

Shares MeasureShares(double inSeconds, const RealTimeBlocks* inBlocks)
{
    const double cpu = CpuSeconds();
    const RealTimeBlocks::Reading before = inBlocks ? inBlocks->Read() : RealTimeBlocks::Reading{};
    const ThreadTimes threadsBefore = ReadThreadTimes();
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(inSeconds));
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const ThreadTimes threadsAfter = ReadThreadTimes();
    Shares shares;
    shares.mProcess = 100.0 * (CpuSeconds() - cpu) / wall;
    shares.mThreads = ThreadShares(threadsBefore, threadsAfter, wall);
    shares.mWakeups = ThreadWakeups(threadsBefore, threadsAfter, wall);
    for (const auto& [name, share] : shares.mThreads)
        if (name != MainThreadName() && name != RealTimeBlocks::kThreadName)
            shares.mInstance += share;
    if (inBlocks != nullptr)
    {
        const RealTimeBlocks::Reading after = inBlocks->Read();
        shares.mBlocks = CoreShare(after.mProcessNs - before.mProcessNs, wall);
        shares.mAudible = after.mAudible;
        shares.mInstance += shares.mBlocks;
    }
    return shares;
}

// The X errors the plug-in's connection met: a host keeps a handler of its own that lets them pass
// (the toolkit installs none in a plug-in, and Xlib's default one ends the process).
int gXErrors = 0;

int CountXError(Display*, XErrorEvent*)
{
    ++gXErrors;
    return 0;
}

void Print(const std::string& inName, double inValue)
{
    std::printf("= %s %.4f\n", inName.c_str(), inValue);
}

// The editor's share figures, under a prefix.
void PrintEditorShares(const std::string& inPrefix, const Shares& inShares, bool inBlocks)
{
    Print(inPrefix + ".instance", inShares.mInstance);
    if (inBlocks)
        Print(inPrefix + ".process", inShares.mBlocks);
    Print(inPrefix + ".loop", Named(inShares.mThreads, kHostLoopThread));
    Print(inPrefix + ".loop.wakeups", Named(inShares.mWakeups, kHostLoopThread));
    Print(inPrefix + ".timer", Named(inShares.mThreads, kToolkitTimerThread));
    Print(inPrefix + ".timer.wakeups", Named(inShares.mWakeups, kToolkitTimerThread));
}

// Opens and waits until the picture settles (unchanged for a second); the time from the opening to
// the first picture equal to the one it settled on, and the opening call's CPU time.
bool OpenAndSettle(Corvane::Host::EditorWindow& ioEditor, double& outFirstPaintMs, double& outOpenCpuMs)
{
    std::string error;
    const auto opened = Clock::now();
    const double openCpu = ThreadCpuMs();
    if (!ioEditor.Open(error))
    {
        std::fprintf(stderr, "bench_editor: %s\n", error.c_str());
        return false;
    }
    outOpenCpuMs = ThreadCpuMs() - openCpu;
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
    outFirstPaintMs = std::chrono::duration<double, std::milli>(first->first - opened).count();
    return true;
}

// The openings for their first paint, memory and threads, each line for the reader.
bool MeasureOpenings(Corvane::Host::EditorWindow& ioEditor, int inOpenings)
{
    const Resident before = ResidentKb();
    const long threadsBefore = StatusField("Threads");
    const auto mb = [](long inKb) { return double(inKb) / 1024.0; };
    for (int k = 1; k <= inOpenings; ++k)
    {
        double firstPaintMs = 0, openCpuMs = 0;
        if (!OpenAndSettle(ioEditor, firstPaintMs, openCpuMs))
            return false;
        const Resident open = ResidentKb();
        const long threadsOpen = StatusField("Threads");
        ioEditor.Close();
        // What the closing lets go of goes in the next cycles.
        std::this_thread::sleep_for(1s);
        const Resident closed = ResidentKb();
        std::printf("  opening %d: first complete paint %.0f ms (opening call %.0f ms of CPU); open: +%.1f MB, "
                    "%+ld threads; closed: %+.1f MB (anonymous %+.1f, mapped files %+.1f), %+ld threads\n",
                    k, firstPaintMs, openCpuMs, mb(open.mTotalKb - before.mTotalKb), threadsOpen - threadsBefore,
                    mb(closed.mTotalKb - before.mTotalKb), mb(closed.mAnonymousKb - before.mAnonymousKb),
                    mb(closed.mFileKb - before.mFileKb), StatusField("Threads") - threadsBefore);
    }
    return true;
}

// The figures are out; the teardown is not measured. The headless host's loop runs on a thread of
// its own, where a toolkit's handlers, ended by a closing or a teardown on this thread, could still
// be called (a host's loop runs on the thread that ends them): the process ends with its editor
// open.
[[noreturn]] void Finish(int inStatus, const std::string& inBundle)
{
    if (gXErrors != 0)
        std::printf("  %s: %d X errors let pass\n", inBundle.c_str(), gXErrors);
    std::fflush(stdout);
    std::_Exit(inStatus);
}

// Silent blocks to let the silence settle (the product's engine waits half a second, its blocks
// rest after a second more), then the cold ones, with the editor open and still when there is one.
int PlayColdBlocks(Corvane::Host::Vst3Plugin& ioPlugin, Corvane::Host::HostRunLoop& ioRunLoop,
                  const BenchInstanceOptions& inOptions)
{
    const auto settle = [&] {
        std::vector<float> left(kBlockFrames), right(kBlockFrames);
        float* outputs[2] = {left.data(), right.data()};
        for (int k = 0; k < int(3 * kBlockRate / kBlockFrames); ++k)
            ioPlugin.Process({}, {}, outputs, kBlockFrames);
    };
    settle();
    std::unique_ptr<Corvane::Host::EditorWindow> editor;
    if (inOptions.mHasEditor)
    {
        Display* display = XOpenDisplay(nullptr);
        if (display == nullptr)
        {
            std::fprintf(stderr, "bench_editor: no X display\n");
            Finish(1, inOptions.mBundle);
        }
        editor = std::make_unique<Corvane::Host::EditorWindow>(display, ioPlugin, ioRunLoop);
        double firstPaintMs = 0, openCpuMs = 0;
        if (!OpenAndSettle(*editor, firstPaintMs, openCpuMs))
            Finish(1, inOptions.mBundle);
        settle();
    }
    if (!ProductTest::RunColdBlocks(ioPlugin, kBlockFrames, inOptions.mColdBlocks))
    {
        std::fprintf(stderr, "bench_editor: no code to fill the caches with\n");
        Finish(1, inOptions.mBundle);
    }
    Finish(0, inOptions.mBundle);
}

} // namespace

int RunBenchInstance(const BenchInstanceOptions& inOptions)
{
    std::string error;
    XSetErrorHandler(&CountXError);
    std::unique_ptr<Corvane::Host::Vst3Module> module = Corvane::Host::Vst3Module::Load(inOptions.mBundle, &error);
    Steinberg::IPtr<Corvane::Host::HostRunLoop> runLoop = Steinberg::owned(new Corvane::Host::HostRunLoop());
    std::unique_ptr<Corvane::Host::Vst3Plugin> plugin =
        module ? Corvane::Host::Vst3Plugin::Create(*module, nullptr, &error, "Lumo Editor Benchmark", runLoop.get())
               : nullptr;
    // As a live host processes (offline, the product draws no pictures for its editor).
    if (plugin)
        plugin->SetRealtime(true);
    if (!plugin || !plugin->Prepare(kBlockRate, 256, &error))
    {
        std::fprintf(stderr, "bench_editor: %s: %s\n", inOptions.mBundle.c_str(), error.c_str());
        return 2;
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(inOptions.mSettleSeconds));
    if (inOptions.mColdBlocks > 0)
        return PlayColdBlocks(*plugin, *runLoop, inOptions);
    const double window = inOptions.mWindowSeconds;
    Print("rest.instance", MeasureShares(window, nullptr).mInstance);
    Print("b2b", BackToBackShare(*plugin, kBlockRate, kBlockFrames));
    RealTimeBlocks blocks(*plugin, kBlockRate, kBlockFrames);
    blocks.Start();
    std::this_thread::sleep_for(500ms);
    const Shares closed = MeasureShares(window, &blocks);
    Print("blocks.process", closed.mBlocks);
    Print("blocks.instance", closed.mInstance);
    const auto audible = [&](bool inAudible) {
        if (inAudible)
            std::fprintf(stderr, "bench_editor: the silent blocks were not silent\n");
        return inAudible ? 1 : 0;
    };
    if (!inOptions.mHasEditor)
        Finish(audible(closed.mAudible), inOptions.mBundle);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
    {
        std::fprintf(stderr, "bench_editor: no X display\n");
        Finish(1, inOptions.mBundle);
    }
    Corvane::Host::EditorWindow editor(display, *plugin, *runLoop);
    double firstPaintMs = 0, openCpuMs = 0;
    if (!MeasureOpenings(editor, inOptions.mOpenings) || !OpenAndSettle(editor, firstPaintMs, openCpuMs))
        Finish(1, inOptions.mBundle);
    const Shares still = MeasureShares(window, &blocks);
    PrintEditorShares("still", still, true);
    blocks.Stop();
    std::this_thread::sleep_for(500ms);
    PrintEditorShares("quiet", MeasureShares(window, nullptr), false);
    Finish(audible(closed.mAudible || still.mAudible), inOptions.mBundle);
}

} // namespace ProductTest
