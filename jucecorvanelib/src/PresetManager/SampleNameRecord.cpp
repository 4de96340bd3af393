/*
 * Copies a string into the fixed buffer; snprintf returns the uncut length, so mLength is capped:
 * 300 bytes of text store 255 bytes and give 255.
 */
#include "jucecorvanelib/src/PresetManager/SampleNameRecord.h"

#include <cstdio>
#include <cstring>

namespace Corvane::JuceCorvaneLib
{

SampleNameRecord::SampleNameRecord(const std::string& text, int32_t first, int32_t second)
    : mFirst(first), mSecond(second)
{
    std::memset(mText, 0, sizeof(mText));
    const int written = std::snprintf(mText, sizeof(mText), "%s", text.c_str());
    if (written < 0)
        mLength = 0;
    else
        mLength = static_cast<uint32_t>(written) < kTextSize - 1 ? static_cast<uint32_t>(written) : kTextSize - 1;
}

} // namespace Corvane::JuceCorvaneLib
