#pragma once
// Waits for the managers' thread, which drains the queues once a millisecond.

#include "vodizivudo/src/VST3/PerformanceStatistics.h"

#include <chrono>
#include <thread>

namespace PerformanceTest
{

template <class Condition>
bool WaitFor(Condition inCondition)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!inCondition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

inline Corvane::VodizivUdo::Performance::AudioProcessingStatistics Block(float inTotal, uint16_t inSamples,
                                                                          float inRate = 48000.0f)
{
    Corvane::VodizivUdo::Performance::AudioProcessingStatistics block;
    block.totalTime = inTotal;
    block.numSamples = inSamples;
    block.sampleRate = inRate;
    return block;
}

} // namespace PerformanceTest
