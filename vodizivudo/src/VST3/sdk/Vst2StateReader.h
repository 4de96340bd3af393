#pragma once
// Reads the opaque chunk out of a VST2 preset ("FPCh") or bank ("FBCh") container in a stream, as
// hosts hand over states saved by a VST2 version of a plug-in. Containers are big-endian:
//   'CcnK', byte size, magic, format version, plug-in id, plug-in version, count,
//   then a 28-byte program name (preset) or a current program and 124 reserved bytes (bank),
//   then the chunk size and the chunk.

#include "vodizivudo/src/VST3/sdk/FUnknown.h"

#include <vector>

namespace Steinberg::Vst {

struct Vst2State
{
    bool isBank = false;
    int32 pluginId = 0;       // the VST2 unique id in the container
    int32 pluginVersion = 0;
    std::vector<uint8> chunk; // the opaque chunk (may be empty)
};

// True when the stream holds an opaque-chunk container at its position; the stream is then left
// after the chunk. False otherwise, with the stream put back where it was. A chunk size that runs
// past the stream's end is not a container.
bool TryReadVst2State(IBStream* stream, Vst2State& state);

} // namespace Steinberg::Vst
