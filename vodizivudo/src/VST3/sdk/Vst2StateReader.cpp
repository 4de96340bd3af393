/*
 * Recognises a VST2 preset or bank by its magic numbers and copies out the opaque chunk.
 * TryReadVst2State() remembers the stream position, lets ReadContainer() parse field by field, and
 * goes back to that position if a step fails.
 */
#include "vodizivudo/src/VST3/sdk/Vst2StateReader.h"

namespace Steinberg::Vst {
namespace {

constexpr uint32 Tag(char a, char b, char c, char d)
{
    // Going through uint8 keeps a negative char from sign-extending over the other bytes; 'CcnK'
    // gives 0x43636E4B.
    return (uint32(uint8(a)) << 24) | (uint32(uint8(b)) << 16) | (uint32(uint8(c)) << 8) | uint32(uint8(d));
}

bool ReadBig(IBStream* s, uint32& value)
{
    uint8 b[4];
    int32 n = 0;
    if (s->read(b, 4, &n) != kResultOk || n != 4)
        return false;
    // The first byte is the highest: 00 00 01 02 gives 258.
    value = (uint32(b[0]) << 24) | (uint32(b[1]) << 16) | (uint32(b[2]) << 8) | uint32(b[3]);
    return true;
}

bool Skip(IBStream* s, int32 bytes)
{
    int64 result = 0;
    return s->seek(bytes, IBStream::kIBSeekCur, &result) == kResultOk;
}

bool ReadContainer(IBStream* s, Vst2State& state)
{
    uint32 chunkMagic = 0, byteSize = 0, fxMagic = 0, version = 0, fxId = 0, fxVersion = 0, count = 0;
    if (!ReadBig(s, chunkMagic) || chunkMagic != Tag('C', 'c', 'n', 'K') || !ReadBig(s, byteSize) || !ReadBig(s, fxMagic))
        return false;
    if (fxMagic != Tag('F', 'P', 'C', 'h') && fxMagic != Tag('F', 'B', 'C', 'h'))
        return false;
    state.isBank = fxMagic == Tag('F', 'B', 'C', 'h');
    if (!ReadBig(s, version) || !ReadBig(s, fxId) || !ReadBig(s, fxVersion) || !ReadBig(s, count))
        return false;
    if (!Skip(s, state.isBank ? 4 + 124 : 28))
        return false;
    uint32 size = 0;
    if (!ReadBig(s, size))
        return false;
    int64 here = 0, end = 0;
    s->tell(&here);
    if (s->seek(0, IBStream::kIBSeekEnd, &end) != kResultOk || s->seek(here, IBStream::kIBSeekSet) != kResultOk)
        return false;
    // The size is checked before resize(), so a false one cannot cause a huge allocation; int64
    // keeps large sizes positive.
    if (int64(size) > end - here)
        return false;
    state.pluginId = int32(fxId);
    state.pluginVersion = int32(fxVersion);
    state.chunk.resize(size);
    int32 n = 0;
    return size == 0 || (s->read(state.chunk.data(), int32(size), &n) == kResultOk && n == int32(size));
}

} // namespace

bool TryReadVst2State(IBStream* stream, Vst2State& state)
{
    if (!stream)
        return false;
    int64 start = 0;
    if (stream->tell(&start) != kResultOk)
        return false;
    // Parsing fills a local, so the caller's state is unchanged on failure.
    Vst2State read;
    if (ReadContainer(stream, read))
    {
        state = std::move(read);
        return true;
    }
    stream->seek(start, IBStream::kIBSeekSet);
    return false;
}

} // namespace Steinberg::Vst
