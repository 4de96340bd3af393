#pragma once

// A fixed-size name record of the sample handling: at most 255 bytes of name, always followed
// by a zero byte, and two values.

#include <cstdint>
#include <string>

namespace Corvane::JuceCorvaneLib
{

struct SampleNameRecord
{
    static constexpr std::size_t kTextSize = 256;

    SampleNameRecord() : SampleNameRecord(std::string(), -1, -1) {}
    SampleNameRecord(const std::string& text, int32_t first, int32_t second);

    char mText[kTextSize];
    uint32_t mLength = 0;
    int32_t mReserved = 0;
    int32_t mFirst = 0;
    int32_t mSecond = 0;
};

} // namespace Corvane::JuceCorvaneLib
