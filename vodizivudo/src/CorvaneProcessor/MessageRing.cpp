/*
 * Hands out contiguous blocks from a fixed buffer by advancing a write offset, and frees them by
 * advancing a read offset. A block is not split at the end: once the write offset passes the wrap
 * limit, the next block starts at 0. Both sides apply that same limit, so the consumer finds the
 * wrap without being told.
 */
#include "vodizivudo/src/CorvaneProcessor/MessageRing.h"

#include <stdexcept>

namespace Corvane::VodizivUdo
{

MessageRing::MessageRing()
    : mBytes(std::make_unique<uint8_t[]>(kBytes))
{
}

uint8_t* MessageRing::Allocate(std::size_t inSize)
{
    if (inSize > kMaxBlock)
        return nullptr;
    const std::size_t read = mRead.load(std::memory_order_acquire);
    std::size_t start = 0;
    if (mWrite >= read)
    {
        // A block may start at the limit itself: 32768 plus the largest size, 8192, still fits in
        // the buffer.
        if (mWrite <= kWrapLimit)
        {
            start = mWrite;
            mWrite += inSize;
        }
        else if (read > inSize)
        {
            start = 0;
            mWrite = inSize;
        }
        else
            return nullptr;
    }
    else if (mWrite <= kWrapLimit && mWrite + inSize < read)
    {
        start = mWrite;
        mWrite += inSize;
    }
    else
        return nullptr;
    return mBytes.get() + start;
}

std::size_t MessageRing::NextStart() const
{
    const std::size_t read = mRead.load(std::memory_order_relaxed);
    return read > kWrapLimit ? 0 : read;
}

bool MessageRing::IsNext(const uint8_t* inBlock) const
{
    return inBlock == mBytes.get() + NextStart();
}

void MessageRing::Release(const uint8_t* inBlock, std::size_t inSize)
{
    // Blocks are released in the order they were taken: the next one starts at the read
    // offset, or at 0 once the producer has wrapped (read offset beyond the wrap limit).
    const std::size_t offset = static_cast<std::size_t>(inBlock - mBytes.get());
    if (offset != NextStart())
        throw std::logic_error("double free");
    // The size must be the one allocated, or the next block in order no longer matches.
    mRead.store(offset + inSize, std::memory_order_release);
}

bool MessageRing::Contains(const void* inBlock) const
{
    const auto* p = static_cast<const uint8_t*>(inBlock);
    return p >= mBytes.get() && p < mBytes.get() + kBytes;
}

} // namespace Corvane::VodizivUdo
