#pragma once
// The records the tests push; they wait (WaitFor) for the managers' thread where it drains the
// queues (readers drain them too).

#include "vodizivudo/src/VST3/PerformanceStatistics.h"

#include "tests/common/WaitFor.h"

namespace PerformanceTest
{

using Corvane::Test::WaitFor;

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
