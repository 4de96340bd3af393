#include "ColdBlocks.h"

#include <sys/mman.h>
#include <xmmintrin.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace ProductTest
{
namespace
{

// Twice the first-level caches of the model (32 KB each): a sweep leaves nothing of a block in them.
constexpr size_t kSweepBytes = 64 * 1024;
constexpr size_t kLine = 64;

} // namespace

void ColdBlock(Corvane::Host::PluginInstance& ioPlugin, float* const* inOutputs, int inFrames)
{
    static const std::vector<Corvane::Host::MidiMessage> midi;
    static const std::vector<Corvane::Host::ParameterChange> changes;
    ioPlugin.Process(midi, changes, inOutputs, inFrames);
}

bool RunColdBlocks(Corvane::Host::PluginInstance& ioPlugin, int inFrames, int inBlocks)
{
    // Code that runs through every line of its sweep: a short jump at the start of each line to
    // the next one, a return in the last.
    void* code = mmap(nullptr, kSweepBytes, PROT_READ | PROT_WRITE | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (code == MAP_FAILED)
        return false;
    auto* bytes = static_cast<uint8_t*>(code);
    for (size_t at = 0; at + kLine < kSweepBytes; at += kLine)
    {
        bytes[at] = 0xEB;                    // jmp rel8
        bytes[at + 1] = uint8_t(kLine - 2);  // to the next line
    }
    bytes[kSweepBytes - kLine] = 0xC3;       // ret
    const auto sweepCode = reinterpret_cast<void (*)()>(code);
    std::vector<uint8_t> data(kSweepBytes);
    const unsigned int savedCsr = _mm_getcsr();
    _mm_setcsr(savedCsr | 0x8040);
    std::vector<float> left(static_cast<size_t>(inFrames)), right(static_cast<size_t>(inFrames));
    float* outputs[2] = {left.data(), right.data()};
    volatile uint8_t sink = 0;
    for (int k = 0; k < inBlocks; ++k)
    {
        sweepCode();
        uint8_t sum = 0;
        for (size_t at = 0; at < kSweepBytes; at += kLine)
            sum = uint8_t(sum + data[at]++);
        sink = sum;
        ColdBlock(ioPlugin, outputs, inFrames);
    }
    (void)sink;
    _mm_setcsr(savedCsr);
    munmap(code, kSweepBytes);
    return true;
}

} // namespace ProductTest
