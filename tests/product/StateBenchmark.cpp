// How long the product bundle takes to restore its own state: two states it wrote, each with
// every automatable parameter moved off its default to other values, restored in turn on the
// host's main thread (as a host opening a session does), so that every restore changes every
// value; each is read back after its restore, which must give the restored bytes exactly. Prints the median, fastest and slowest setState and getState, in
// wall time and in the calling thread's CPU time (near the wall time of a quiet machine when
// others share this one), and the heap in use after a tenth of the restores and after the last:
// what an instance holds must not grow with the restores (30,000 in a validator's state test).
//
//   bench_state_restore [restores]     (default 50)

#include "HostThreads.h"
#include "tests/common/BenchmarkArguments.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

#include <malloc.h>
#include <time.h>

using namespace ProductTest;

namespace
{

struct Spread
{
    double median, fastest, slowest;
};

Spread SpreadOf(std::vector<double> inMilliseconds)
{
    std::sort(inMilliseconds.begin(), inMilliseconds.end());
    return {inMilliseconds[inMilliseconds.size() / 2], inMilliseconds.front(), inMilliseconds.back()};
}

double Milliseconds(std::chrono::steady_clock::duration inDuration)
{
    return std::chrono::duration<double, std::milli>(inDuration).count();
}

double ThreadCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) * 1e-6;
}

void Print(const char* inWhat, const Spread& inSpread)
{
    std::printf("%-14s median %8.3f ms  fastest %8.3f ms  slowest %8.3f ms\n", inWhat, inSpread.median, inSpread.fastest,
                inSpread.slowest);
}

} // namespace

int main(int argc, char** argv)
{
    const int restores = Corvane::Test::CountArgument(
        argc, argv, 50,
        "usage: bench_state_restore [restores]\n"
        "Restores two states of the product bundle in turn (50 times by default) and prints the median,\n"
        "fastest and slowest setState and getState, in wall time and in the thread's CPU time.\n");
    std::string error;
    auto module = Corvane::Host::Vst3Module::Load(ProductBundle(), &error);
    if (!module)
    {
        std::fprintf(stderr, "bench_state_restore: %s\n", error.c_str());
        return 1;
    }
    auto plugin = PreparedInstance(*module);
    if (!plugin)
    {
        std::fprintf(stderr, "bench_state_restore: no instance\n");
        return 1;
    }
    Steinberg::Vst::IEditController& controller = *plugin->GetController();
    // The state a session holds: what the instance writes once its values settled.
    auto settledState = [&](unsigned inSeed, std::vector<uint8_t>& outState) {
        std::mt19937 random(inSeed);
        for (Steinberg::int32 i = 0; i < controller.getParameterCount(); ++i)
        {
            Steinberg::Vst::ParameterInfo info{};
            if (controller.getParameterInfo(i, info) == Steinberg::kResultOk &&
                (info.flags & Steinberg::Vst::ParameterInfo::kCanAutomate) != 0 &&
                (info.flags & Steinberg::Vst::ParameterInfo::kIsReadOnly) == 0)
                controller.setParamNormalized(info.id, std::uniform_real_distribution<double>(0.0, 1.0)(random));
        }
        return plugin->GetState(outState) && plugin->SetState(outState) && plugin->GetState(outState);
    };
    std::vector<uint8_t> states[2], again;
    if (!settledState(7, states[0]) || !settledState(8, states[1]) || states[0] == states[1])
    {
        std::fprintf(stderr, "bench_state_restore: the states do not round-trip\n");
        return 1;
    }

    std::vector<double> sets, gets, setCpu, getCpu;
    // Made whole before: the heap figures are the instance's alone.
    for (std::vector<double>* times : {&sets, &gets, &setCpu, &getCpu})
        times->reserve(size_t(restores));
    size_t heapAtATenth = 0;
    for (int i = 0; i < restores; ++i)
    {
        if (i == restores / 10)
            heapAtATenth = mallinfo2().uordblks;
        const double cpu0 = ThreadCpuMilliseconds();
        const auto start = std::chrono::steady_clock::now();
        const std::vector<uint8_t>& state = states[i % 2];
        const bool restored = plugin->SetState(state);
        const auto set = std::chrono::steady_clock::now();
        const double cpu1 = ThreadCpuMilliseconds();
        const bool read = plugin->GetState(again);
        const auto got = std::chrono::steady_clock::now();
        const double cpu2 = ThreadCpuMilliseconds();
        if (!restored || !read || again != state)
        {
            std::fprintf(stderr, "bench_state_restore: restore %d did not give the same state back\n", i);
            return 1;
        }
        sets.push_back(Milliseconds(set - start));
        gets.push_back(Milliseconds(got - set));
        setCpu.push_back(cpu1 - cpu0);
        getCpu.push_back(cpu2 - cpu1);
    }
    std::printf("states of %zu and %zu bytes, %d restores in turn\n", states[0].size(), states[1].size(), restores);
    Print("setState", SpreadOf(sets));
    Print("setState cpu", SpreadOf(setCpu));
    Print("getState", SpreadOf(gets));
    Print("getState cpu", SpreadOf(getCpu));
    const size_t heapAtTheEnd = mallinfo2().uordblks;
    std::printf("heap in use     after %d restores %.1f MB, after %d %.1f MB (%+.1f MB)\n", restores / 10,
                double(heapAtATenth) / (1 << 20), restores, double(heapAtTheEnd) / (1 << 20),
                (double(heapAtTheEnd) - double(heapAtATenth)) / (1 << 20));
    return 0;
}
