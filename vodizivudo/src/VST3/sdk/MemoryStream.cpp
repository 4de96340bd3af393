/*
 * Keeps a growing byte buffer with one cursor that reads, writes and seeks share. Data just
 * written must be rewound with seek before it can be read back.
 */
#include "vodizivudo/src/VST3/sdk/MemoryStream.h"

#include <algorithm>

namespace Steinberg {

MemoryStream::MemoryStream(const void* data, size_t size)
    : mData(static_cast<const uint8*>(data), static_cast<const uint8*>(data) + size)
{
}

tresult MemoryStream::queryInterface(const TUID iid, void** obj)
{
    QUERY_INTERFACE(iid, obj, IBStream::iid, IBStream)
    return FObject::queryInterface(iid, obj);
}

tresult MemoryStream::read(void* buffer, int32 numBytes, int32* numBytesRead)
{
    // Reported as 0 first, so a rejected call leaves a defined count.
    if (numBytesRead)
        *numBytesRead = 0;
    if (numBytes < 0 || (numBytes > 0 && !buffer))
        return kInvalidArgument;
    // seek may leave the cursor past the end: size 10 and cursor 15 give -5, raised to 0. A short
    // read still returns kResultOk, so callers must check the count.
    const int64 available = std::max<int64>(0, int64(mData.size()) - mCursor);
    const int32 n = int32(std::min<int64>(numBytes, available));
    if (n > 0)
        std::memcpy(buffer, mData.data() + mCursor, size_t(n));
    mCursor += n;
    if (numBytesRead)
        *numBytesRead = n;
    return kResultOk;
}

tresult MemoryStream::write(void* buffer, int32 numBytes, int32* numBytesWritten)
{
    if (numBytesWritten)
        *numBytesWritten = 0;
    if (numBytes < 0 || (numBytes > 0 && !buffer))
        return kInvalidArgument;
    const size_t end = size_t(mCursor) + size_t(numBytes);
    // Grows only, and fills gaps with zeros: size 4, cursor 10 and 2 bytes give size 12 with bytes
    // 4 to 9 zero.
    if (end > mData.size())
        mData.resize(end);
    if (numBytes > 0)
        std::memcpy(mData.data() + mCursor, buffer, size_t(numBytes));
    mCursor = int64(end);
    if (numBytesWritten)
        *numBytesWritten = numBytes;
    return kResultOk;
}

tresult MemoryStream::seek(int64 pos, int32 mode, int64* result)
{
    int64 target = 0;
    switch (mode)
    {
    case kIBSeekSet: target = pos; break;
    case kIBSeekCur: target = mCursor + pos; break;
    case kIBSeekEnd: target = int64(mData.size()) + pos; break;
    default: return kInvalidArgument;
    }
    // Checked before mCursor is set, so a refused seek leaves the position as it was.
    if (target < 0)
        return kInvalidArgument;
    mCursor = target;
    if (result)
        *result = mCursor;
    return kResultOk;
}

tresult MemoryStream::tell(int64* pos)
{
    if (!pos)
        return kInvalidArgument;
    *pos = mCursor;
    return kResultOk;
}

void MemoryStream::clear()
{
    mData.clear();
    mCursor = 0;
}

} // namespace Steinberg
