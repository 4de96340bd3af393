/*
 * Formats a failed condition with its source position into one log entry, then hands the bare
 * condition to the logger's exception path.
 */
#include "vodizivudo/src/VST3/ControllerDiagnostics.h"

#include "basictools/Log.h"

#include <sstream>
#include <string_view>

namespace Corvane::VodizivUdo
{

void ReportInternalAssert(CLog* inLog, const char* inCondition, size_t inConditionLength, int inLine,
                          const char* inFile)
{
    if (inLog == nullptr)
        return;
    static constexpr std::string_view kCategory = "internal";
    const std::string_view condition(inCondition, inConditionLength);
    inLog->Log(kCategory.data(), kCategory.size(), CLog::kError, "assert fail  => ", condition, "\n",
               "at file : ", inFile, ":", inLine, "\n");
    // Comes last because it may throw, and the log entry must be written by then.
    inLog->LogException(kCategory.data(), kCategory.size(), inCondition, inConditionLength);
}

} // namespace Corvane::VodizivUdo
