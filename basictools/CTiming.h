#pragma once
// CTiming: a scope timer. When it goes it logs its label and the milliseconds since it was made,
// in its category and at its level.
// Threads: any (the logger's rules).

#include "basictools/Log.h"

#include <chrono>
#include <cstdint>
#include <string>

class CTiming
{
public:
    explicit CTiming(std::string inLabel, const char* inCategory = "timing", int32_t inLevel = CLog::kInfo)
        : mLabel(std::move(inLabel)), mCategory(inCategory), mLevel(inLevel), mStart(std::chrono::steady_clock::now())
    {
    }
    ~CTiming()
    {
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - mStart);
        CLOG(mCategory, mLevel, mLabel, " : ", elapsed.count(), " ms");
    }
    CTiming(const CTiming&) = delete;
    CTiming& operator=(const CTiming&) = delete;

private:
    std::string mLabel;
    const char* mCategory;
    int32_t mLevel;
    std::chrono::steady_clock::time_point mStart;
};
