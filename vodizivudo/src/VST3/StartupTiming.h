#pragma once
// Start-up milestones: seconds from the bundle's load to a moment of the start-up, kept in the
// performance record.
// Threads: message thread (the record takes its own lock).

#include "vodizivudo/src/VST3/PerformanceManager.h"

#include <chrono>
#include <string>

namespace Corvane::VodizivUdo
{

// The first user-interface message run after the first controller was built.
inline constexpr const char* kBootFirstMessage = "Boot first message";

// Records the milestone as (inNow - bundle load time) in seconds, unit "s".
void RecordStartupMilestone(IPerformanceManager& ioRecord, const std::string& inName,
                            std::chrono::steady_clock::time_point inNow);

} // namespace Corvane::VodizivUdo
