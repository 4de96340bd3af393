#pragma once
// Silent host blocks, each after other code and data filled the caches, as a host's audio thread
// meets them after a sleep on a busy machine: under a cache model (valgrind's callgrind with
// --cache-sim=yes, collecting inside ColdBlock alone) the first-level misses per block are the
// lines of code and data one silent block touches, a figure no load moves.
// Threads: the caller's, which plays the host's audio thread.

#include "tools/host/PluginInstance.h"

namespace ProductTest
{

// Runs the blocks of the given frames; false when the caches cannot be filled with code.
bool RunColdBlocks(Corvane::Host::PluginInstance& ioPlugin, int inFrames, int inBlocks);

// One block; out of line, for the cache model to collect inside it alone.
[[gnu::noinline]] void ColdBlock(Corvane::Host::PluginInstance& ioPlugin, float* const* inOutputs, int inFrames);

} // namespace ProductTest
