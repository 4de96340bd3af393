#pragma once
// The report of an internal assertion of the controller (short source names in log lines come
// from GetFileNameFromPath of the path helpers). Any thread.

#include <cstddef>
#include <string>

class CLog;

namespace Corvane::VodizivUdo
{

// Logs "assert fail  => <condition>\nat file : <file>:<line>\n" under "internal" at error level,
// then lets the logger decide: with "internal" at level 5 it throws std::logic_error (condition).
// A null logger reports nothing.
void ReportInternalAssert(CLog* inLog, const char* inCondition, size_t inConditionLength, int inLine,
                          const char* inFile);

} // namespace Corvane::VodizivUdo
