#pragma once
// The byte ring that carries engine output messages from the audio thread to the message
// thread beside the message output queue: blocks are taken by the producer and released by the
// consumer in queue order.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace Corvane::VodizivUdo
{

class MessageRing
{
public:
    static constexpr std::size_t kWrapLimit = 32768;
    static constexpr std::size_t kMaxBlock = 8192;
    static constexpr std::size_t kBytes = kWrapLimit + kMaxBlock + 1;

    MessageRing();

    // Audio thread: a block of inSize bytes (at most kMaxBlock), or null when there is no room.
    uint8_t* Allocate(std::size_t inSize);
    // Message thread, in queue order. Throws std::logic_error "double free" for a block that
    // does not start at the read offset.
    void Release(const uint8_t* inBlock, std::size_t inSize);
    // Message thread: whether the block starts where the next release must start.
    bool IsNext(const uint8_t* inBlock) const;
    bool Contains(const void* inBlock) const;

private:
    std::size_t NextStart() const;

    std::unique_ptr<uint8_t[]> mBytes;
    std::size_t mWrite = 0;                 // audio thread only
    alignas(64) std::atomic<std::size_t> mRead{0};
};

} // namespace Corvane::VodizivUdo
