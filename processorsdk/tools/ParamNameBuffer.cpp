/*
 * Builds a name in the caller's storage and keeps it terminated after each write, while the
 * required size grows by the full length of each piece, stored or not.
 */
#include "processorsdk/tools/ParamNameBuffer.h"

#include <algorithm>
#include <cstring>

namespace Corvane::dsp {

ParamNameBuffer::ParamNameBuffer(char* data, uint64_t capacity, uint64_t requiredStart)
    : mCapacity(capacity), mData(data), mLength(0), mRequiredSize(requiredStart)
{
    if (mData != nullptr && mCapacity > 0)
        mData[0] = '\0';
}

void ParamNameBuffer::Append(std::string_view text)
{
    mRequiredSize += text.size();
    // A zero-capacity or missing buffer cannot even hold the terminator: count only.
    if (mData == nullptr || mCapacity == 0 || mLength + 1 > mCapacity)
        return;
    // One byte is held back for the terminator: with capacity 4, "abcdef" into an empty buffer
    // finds room for 3, keeps "abc" and raises the required size from 1 to 7.
    const uint64_t room = mCapacity - mLength - 1;
    const uint64_t n = std::min<uint64_t>(text.size(), room);
    std::memcpy(mData + mLength, text.data(), size_t(n));
    mLength += n;
    mData[mLength] = '\0';
}

void ParamNameBuffer::AppendSeparator()
{
    if (mData != nullptr && mCapacity > 0 && mCapacity != mLength + 1 && mLength + 1 < mCapacity) {
        mData[mLength] = '_';
        mLength += 1;
        mData[mLength] = '\0';
    }
    mRequiredSize += 1;
}

} // namespace Corvane::dsp
