#pragma once
// Bounded text sink of every parameter-name query. The caller owns the storage; a name longer
// than the room left is truncated, and mRequiredSize still counts every character appended, so
// the caller can tell truncation from capacity. Threads: whichever thread owns the storage.

#include <cstdint>
#include <string_view>

namespace Corvane::dsp {

struct ParamNameBuffer
{
    // requiredStart: the caller's start value of the required size (often 1, the terminator).
    ParamNameBuffer(char* data, uint64_t capacity, uint64_t requiredStart = 1);

    void Append(std::string_view text);
    void AppendSeparator(); // "_"

    std::string_view View() const { return {mData, size_t(mLength)}; }
    bool Truncated() const { return mRequiredSize > mCapacity; }

    uint64_t mCapacity;
    char* mData;
    uint64_t mLength;
    uint64_t mRequiredSize;
};

} // namespace Corvane::dsp
