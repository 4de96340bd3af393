// What a VST2 host's blocks whose MIDI carries controllers, channel pressure and pitch bend cost
// the audio thread, through the product's VST2 module (this build's, or the module given): a
// held note, then blocks of 256 frames at 48 kHz, each with eight such events (the modulation
// wheel, expression, a controller the instrument leaves to MIDI learn, channel pressure and pitch
// bend). Prints the median, fastest and slowest block in the calling thread's CPU time, and the
// peak of the left channel. Each block runs in EventBlock, for valgrind's
// --toggle-collect=*EventBlock* to count it alone.
//
//   bench_vst2_events [blocks [module]]     (default 2000 blocks)

#include "ProductBundle.h"

#include "tools/host/Vst2Plugin.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <time.h>

namespace
{
constexpr double kRate = 48000.0;
constexpr int32_t kBlock = 256;
constexpr const char* kUsage =
    "usage: bench_vst2_events [blocks [module]]\n"
    "  the audio thread's CPU time of VST2 blocks with controller, channel pressure and pitch bend\n"
    "  events (default 2000 blocks, this build's VST2 module)\n";

double ThreadCpuMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) * 1e-3;
}

__attribute__((noinline)) bool EventBlock(Corvane::Host::Vst2Plugin& ioPlugin,
                                          const std::vector<Corvane::Host::MidiMessage>& inMidi, float* const* outOutputs)
{
    return ioPlugin.Process(inMidi, {}, outOutputs, kBlock);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))
    {
        std::printf("%s", kUsage);
        return 0;
    }
    char* end = nullptr;
    const long blocks = argc > 1 ? std::strtol(argv[1], &end, 10) : 2000;
    if (argc > 3 || (argc > 1 && (end == argv[1] || *end != '\0')) || blocks < 1 || blocks > 10000000)
    {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }
    const std::string module = argc > 2 ? argv[2] : ProductTest::ProductVst2Module();
    std::string error;
    auto plugin = Corvane::Host::Vst2Plugin::Load(module, &error);
    if (!plugin || !plugin->Prepare(kRate, kBlock, &error))
    {
        std::fprintf(stderr, "%s: %s\n", module.c_str(), error.c_str());
        return 1;
    }
    std::vector<float> left(kBlock), right(kBlock);
    float* outputs[] = {left.data(), right.data()};
    // A held note, so that the engine renders every block.
    plugin->Process({{0, {0x90, 60, 100}}}, {}, outputs, kBlock);
    std::vector<Corvane::Host::MidiMessage> midi;
    const auto fill = [&](long inBlock) {
        const auto step = uint8_t(inBlock % 128);
        midi = {{10, {0xB0, 1, step}},       {40, {0xB0, 11, uint8_t(127 - step)}}, {70, {0xB0, 20, step}},
                {100, {0xD0, step, 0}},      {130, {0xE0, step, 0x40}},             {160, {0xB0, 1, uint8_t(step / 2)}},
                {190, {0xD0, uint8_t(step / 2), 0}}, {220, {0xE0, 0x00, step}}};
    };
    // What is set up on first use is left out.
    for (long i = 0; i < 50; ++i)
    {
        fill(i);
        EventBlock(*plugin, midi, outputs);
    }
    std::vector<double> times;
    times.reserve(size_t(blocks));
    float peak = 0.0f;
    for (long i = 0; i < blocks; ++i)
    {
        fill(i);
        const double start = ThreadCpuMicroseconds();
        if (!EventBlock(*plugin, midi, outputs))
        {
            std::fprintf(stderr, "block %ld not processed\n", i);
            return 1;
        }
        times.push_back(ThreadCpuMicroseconds() - start);
        for (const float sample : left)
            peak = std::max(peak, std::fabs(sample));
    }
    std::sort(times.begin(), times.end());
    std::printf("%ld blocks of %d frames, 8 controller events each: median %.1f us, fastest %.1f, slowest %.1f "
                "(thread CPU time); peak %.3f\n",
                blocks, kBlock, times[times.size() / 2], times.front(), times.back(), double(peak));
    return 0;
}
