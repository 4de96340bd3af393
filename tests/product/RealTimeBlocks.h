#pragma once
// Silent host blocks at real-time pace on a thread of their own, as a host's audio thread runs an
// instance with no note playing: one block of the given frames each block period, no MIDI, no
// parameter changes. It counts the thread CPU time spent inside the instance's process calls and
// the thread's own (the waits between blocks included), so a caller can read what the blocks cost
// over a window of its own.
// Threads: Start, Stop and the readings from the caller's thread; the blocks on the thread started.

#include "tools/host/PluginInstance.h"

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace ProductTest
{

class RealTimeBlocks
{
public:
    RealTimeBlocks(Corvane::Host::PluginInstance& ioPlugin, double inSampleRate, int inFrames);
    ~RealTimeBlocks() { Stop(); }
    RealTimeBlocks(const RealTimeBlocks&) = delete;
    RealTimeBlocks& operator=(const RealTimeBlocks&) = delete;

    // The name of the thread the blocks run on.
    static constexpr const char* kThreadName = "host audio";

    void Start();
    void Stop();

    struct Reading
    {
        int64_t mProcessNs = 0; // thread CPU time inside the process calls
        int64_t mThreadNs = 0;  // thread CPU time of the audio thread
        int64_t mBlocks = 0;
        bool mAudible = false;  // a block held a sample other than zero
    };
    Reading Read() const;

private:
    void Run();

    Corvane::Host::PluginInstance& mPlugin;
    const double mSampleRate;
    const int mFrames;
    std::atomic<bool> mStop{false};
    std::atomic<int64_t> mProcessNs{0}, mThreadNs{0}, mBlocks{0};
    std::atomic<bool> mAudible{false};
    std::thread mThread;
};

// The share of one core in per cent that silent blocks of the given frames would take at
// real-time pace, from rounds of back-to-back blocks on the calling thread: the median over the
// rounds of each round's thread CPU time per block (steadier than the paced thread on a loaded
// machine, where the waits' wake-ups are costly and the paced blocks run on cold caches).
double BackToBackShare(Corvane::Host::PluginInstance& ioPlugin, double inSampleRate, int inFrames, int inRounds = 7,
                       int inBlocksPerRound = 4000);

// The share of one core in per cent that the CPU time between two readings took over the wall time.
double CoreShare(int64_t inCpuNs, double inWallSeconds);

} // namespace ProductTest
