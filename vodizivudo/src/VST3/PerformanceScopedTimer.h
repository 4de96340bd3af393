#pragma once
// A scoped timer for long controller operations: logs its time like every CTiming and, when a
// performance manager is given, records it there in whole milliseconds.
// Threads: an instance belongs to one thread; the performance manager takes records from any
// thread but the audio thread.

#include "vodizivudo/src/VST3/Timing.h"

#include <string>

namespace Corvane::VodizivUdo
{

class IPerformanceManager;

namespace Performance
{

class ScopedTimer : public CTiming
{
public:
    ScopedTimer(std::string inName, IPerformanceManager* inPerformanceManager, int32_t inLevel);
    ~ScopedTimer() override;

private:
    IPerformanceManager* mPerformanceManager;
};

} // namespace Performance
} // namespace Corvane::VodizivUdo
