// The engine as a host drives it: parameter changes and notes through the processor interface,
// rendered in blocks of 1 to 64 frames at one of the supported rates. Every rendered sample must
// be finite; a NaN or an infinity is reported as a crash.
//
// Input: the first byte chooses the rate; then records, by the low two bits of their first byte:
//   0  a parameter change: index (2 bytes, little-endian, modulo the count), value (2 bytes, / 65535)
//   1  a note on: note, velocity (1 to 127)
//   2  a note off: note
//   3  a block of 1 + (first byte >> 2) frames (at most the engine's block)

#include "FuzzTargets.h"

#include "tests/common/HostAutomation.h"
#include "tests/engine_core/EngineHost.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

namespace Corvane::Fuzz
{

namespace
{
constexpr int kMostBlocks = 512;

std::string& EngineLibraryToRender()
{
    static std::string path = Test::EngineLibraryPath();
    return path;
}

struct Reader
{
    const uint8_t* mData;
    size_t mSize;
    size_t mAt = 0;

    bool Empty() const { return mAt >= mSize; }
    uint8_t Byte() { return mAt < mSize ? mData[mAt++] : 0; }
    uint16_t Word() { return uint16_t(Byte() | Byte() << 8); }
};

void RenderChecked(Test::EngineHost& ioHost, uint32_t inFrames)
{
    ioHost.RenderFrames(inFrames);
    for (uint32_t i = 0; i < std::min(inFrames, ioHost.BlockSize()); ++i)
        if (!std::isfinite(ioHost.BlockLeft()[i]) || !std::isfinite(ioHost.BlockRight()[i]))
        {
            std::fprintf(stderr, "engine_automation: sample %u of a block of %u frames is %g %g\n", i, inFrames,
                         double(ioHost.BlockLeft()[i]), double(ioHost.BlockRight()[i]));
            std::abort();
        }
}
} // namespace

void UseEngineLibrary(const char* inPath)
{
    EngineLibraryToRender() = inPath;
}

int EngineAutomation(const uint8_t* inData, size_t inSize)
{
    static Test::EngineLibrary library(EngineLibraryToRender());
    if (!library.IsLoaded())
    {
        std::fprintf(stderr, "engine_automation: %s\n", library.Error().c_str());
        std::abort();
    }
    Reader in{inData, inSize};
    Test::EngineHost host(library);
    if (!host.Initialize())
        std::abort();
    const uint32_t block = host.SetUp(float(Test::kSupportedRates[in.Byte() % std::size(Test::kSupportedRates)]));
    host.mKeepAudio = false;
    host.LoadPreset(Test::InitPatch());
    const uint32_t count = host.Processor()->GetParameterCount();
    for (int blocks = 0; !in.Empty() && blocks < kMostBlocks;)
    {
        const uint8_t op = in.Byte();
        switch (op & 3)
        {
        case 0:
        {
            const uint32_t index = in.Word() % count;
            host.SetParameter(index, float(in.Word()) / 65535.0f);
            break;
        }
        case 1:
        {
            const uint8_t note = in.Byte() & 0x7F;
            host.Midi(0x90, note, uint8_t(1 + in.Byte() % 127));
            break;
        }
        case 2: host.Midi(0x80, in.Byte() & 0x7F, 0); break;
        default:
            RenderChecked(host, std::min<uint32_t>(1u + (op >> 2), block));
            ++blocks;
            break;
        }
    }
    RenderChecked(host, block);
    return 0;
}

} // namespace Corvane::Fuzz
