/*
 * Measures the CPU time a plug-in's Process takes, either on a thread paced like a live host's or
 * in rounds back to back on the caller's thread. Start launches Run, which updates the counters
 * after each block while Read loads them from another thread, and Stop ends it. The thread uses
 * the caller's plug-in, so that must outlive the run.
 */
#include "RealTimeBlocks.h"

#include <pthread.h>
#include <time.h>
#include <xmmintrin.h>

#include <algorithm>
#include <cerrno>

namespace ProductTest
{
namespace
{

// CPU time of the calling thread alone: sleeping does not count, and two readings compare only
// when taken on the same thread.
int64_t ThreadNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

int64_t MonotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

} // namespace

RealTimeBlocks::RealTimeBlocks(Corvane::Host::PluginInstance& ioPlugin, double inSampleRate, int inFrames)
    : mPlugin(ioPlugin), mSampleRate(inSampleRate), mFrames(inFrames)
{
}

void RealTimeBlocks::Start()
{
    if (mThread.joinable())
        return;
    mStop = false;
    mThread = std::thread([this] { Run(); });
}

void RealTimeBlocks::Stop()
{
    // Seen only at the top of the loop, so the join can wait for the current block and its sleep.
    mStop = true;
    if (mThread.joinable())
        mThread.join();
}

RealTimeBlocks::Reading RealTimeBlocks::Read() const
{
    return {mProcessNs.load(), mThreadNs.load(), mBlocks.load(), mAudible.load()};
}

void RealTimeBlocks::Run()
{
    pthread_setname_np(pthread_self(), kThreadName);
    // Hosts process with denormals flushed.
    _mm_setcsr(_mm_getcsr() | 0x8040);
    std::vector<float> left(static_cast<size_t>(mFrames)), right(static_cast<size_t>(mFrames));
    float* outputs[2] = {left.data(), right.data()};
    const std::vector<Corvane::Host::MidiMessage> midi;
    const std::vector<Corvane::Host::ParameterChange> changes;
    // One wake a block at an absolute deadline, as a host's audio thread waits for its device.
    const int64_t period = int64_t(1e9 * double(mFrames) / mSampleRate);
    const int64_t threadStart = ThreadNs();
    int64_t due = MonotonicNs();
    while (!mStop)
    {
        const int64_t before = ThreadNs();
        mPlugin.Process(midi, changes, outputs, mFrames);
        const int64_t after = ThreadNs();
        mProcessNs += after - before;
        // Also holds the loop's own work, such as the scan for sound below, so it exceeds the sum
        // of the Process times.
        mThreadNs = after - threadStart;
        ++mBlocks;
        if (std::any_of(left.begin(), left.end(), [](float x) { return x != 0.0f; }) ||
            std::any_of(right.begin(), right.end(), [](float x) { return x != 0.0f; }))
            mAudible = true;
        // Counted from the last deadline, not from now, so processing time does not stretch the
        // pace: 480 frames at 48000 Hz stay 10 ms apart.
        due += period;
        // Behind by more than a block (a loaded machine): the pace starts again from now.
        const int64_t now = MonotonicNs();
        if (due < now - period)
            due = now;
        const timespec deadline{time_t(due / 1000000000), long(due % 1000000000)};
        // A signal can end the sleep early; as the deadline is absolute, sleeping again adds no
        // delay.
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR)
        {
        }
    }
}

double BackToBackShare(Corvane::Host::PluginInstance& ioPlugin, double inSampleRate, int inFrames, int inRounds,
                       int inBlocksPerRound)
{
    // The flush mode belongs to the thread, here the caller's, so it is put back afterwards.
    const unsigned int saved = _mm_getcsr();
    _mm_setcsr(saved | 0x8040);
    std::vector<float> left(static_cast<size_t>(inFrames)), right(static_cast<size_t>(inFrames));
    float* outputs[2] = {left.data(), right.data()};
    const std::vector<Corvane::Host::MidiMessage> midi;
    const std::vector<Corvane::Host::ParameterChange> changes;
    std::vector<double> perBlock;
    for (int round = 0; round < inRounds; ++round)
    {
        const int64_t start = ThreadNs();
        for (int i = 0; i < inBlocksPerRound; ++i)
            ioPlugin.Process(midi, changes, outputs, inFrames);
        perBlock.push_back(double(ThreadNs() - start) / double(inBlocksPerRound));
    }
    _mm_setcsr(saved);
    std::sort(perBlock.begin(), perBlock.end());
    const double blockSeconds = double(inFrames) / inSampleRate;
    // The median keeps one disturbed round from moving the result; it needs at least one round. A
    // median of 1000000 ns for a 10 ms block gives 10 percent.
    return 100.0 * 1e-9 * perBlock[perBlock.size() / 2] / blockSeconds;
}

double CoreShare(int64_t inCpuNs, double inWallSeconds)
{
    return inWallSeconds > 0.0 ? 100.0 * 1e-9 * double(inCpuNs) / inWallSeconds : 0.0;
}

} // namespace ProductTest
