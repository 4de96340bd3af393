#pragma once
// One plug-in's part of bench_editor, run in a process of its own (so that no two toolkits, their
// threads and their X connections, share one): it loads the bundle in the headless host, with the
// host's run loop, on the X server of DISPLAY, and prints each figure it measures as a line
// "= <name> <value>" for the calling benchmark to gather (and, with openings, lines about each
// opening for the reader). Shares are of one core in per cent over a window of the given length;
// "the instance's own" is its threads and its process calls, without the benchmark's main thread
// and the audio thread's own waking for each block, which are the host's.
//
// Figures, where the plug-in has them:
//   rest.instance               no editor, no blocks
//   b2b                         silent blocks back to back, as a share at real-time pace
//   blocks.process, .instance   silent blocks at real-time pace (48 kHz, 64 frames), no editor
//   still.instance, .process    the editor open and still beside the silent blocks
//   still.loop, .loop.wakeups   of it the host's run loop thread (the host's main thread here),
//                               its share and its wake-ups a second
//   still.timer, .timer.wakeups of it the toolkit's timer thread
//   quiet.instance, .loop, .loop.wakeups, .timer
//                               the editor open and still, no process calls
// With cold blocks it prints no figures: the cache model counts them.
// Threads: the calling (main) thread; the blocks run on an audio thread of their own.

#include <string>

namespace ProductTest
{

struct BenchInstanceOptions
{
    std::string mBundle;
    bool mHasEditor = true;
    double mSettleSeconds = 1.0; // the start-up's own work settles before any window
    double mWindowSeconds = 3.0;
    int mOpenings = 0;           // openings measured for their first paint, memory and threads first
    // Instead of the figures: this many silent blocks after settled silence, each on caches filled
    // with other code and data (ColdBlocks.h), with the editor open and still when it has one.
    int mColdBlocks = 0;
};

// 2 when the plug-in could not be loaded; otherwise ends the process once the figures are out,
// with 0 when every figure was measured, 1 when one failed (a message on standard error).
int RunBenchInstance(const BenchInstanceOptions& inOptions);

} // namespace ProductTest
