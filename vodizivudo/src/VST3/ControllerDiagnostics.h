#pragma once
// Small helpers of the controller's diagnostics: short source names in log lines and the report
// of an internal assertion. Any thread.

#include <cstddef>
#include <string>

class CLog;

namespace Corvane::VodizivUdo
{

// The part of the path after the last character that is one of the separators; the whole path
// when none occurs or the separator set is empty.
std::string GetFileNameFromPath(const std::string& inPath, const std::string& inSeparators);

// Logs "assert fail  => <condition>\nat file : <file>:<line>\n" under "internal" at error level,
// then lets the logger decide: with "internal" at level 5 it throws std::logic_error (condition).
// A null logger reports nothing.
void ReportInternalAssert(CLog* inLog, const char* inCondition, size_t inConditionLength, int inLine,
                          const char* inFile);

} // namespace Corvane::VodizivUdo
