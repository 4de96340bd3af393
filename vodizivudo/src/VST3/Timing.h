#pragma once
// Measures how long a scope takes and logs one line when it ends:
// label + " : " + elapsed + " " + unit.
// Threads: an instance belongs to one thread.

#include <cstdint>
#include <string>
#include <string_view>

namespace Corvane
{

class CTiming
{
public:
    // inMilliseconds false gives microseconds.
    CTiming(std::string inLabel, int32_t inLevel, bool inMilliseconds, std::string_view inCategory = "timing");
    virtual ~CTiming();
    CTiming(const CTiming&) = delete;
    CTiming& operator=(const CTiming&) = delete;

    virtual const char* GetUnitText() const { return mMilliseconds ? "ms" : "micros"; }
    // Elapsed time in the timer's unit (integer division, the fraction dropped).
    int64_t ElapsedInUnit() const;
    static std::string FormatLine(const std::string& inLabel, int64_t inElapsed, const char* inUnit);

protected:
    static int64_t Now();

    std::string mLabel;
    std::string mCategory;
    int32_t mLevel;
    bool mMilliseconds;
    int64_t mStart;
    int64_t mStop = 0;   // 0 = not stopped
};

} // namespace Corvane
