#pragma once
// Zero-filled, 16-byte aligned float storage for the effect units' per-block work areas.
// Resize allocates and is called only from Configure (set-up thread, processing stopped);
// Data() is read on the audio thread.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace Corvane::dsp {

class AlignedBuffer
{
public:
    AlignedBuffer() = default;
    ~AlignedBuffer() { std::free(mData); }
    AlignedBuffer(const AlignedBuffer&) = delete;
    AlignedBuffer& operator=(const AlignedBuffer&) = delete;

    // The smallest multiple of 4 not below n.
    static uint32_t Padded(uint32_t n) { return (n + 3u) & ~3u; }

    void Resize(std::size_t count)
    {
        if (count != mCount)
        {
            std::free(mData);
            mData = nullptr;
            mCount = 0;
            if (count > 0)
            {
                const std::size_t bytes = ((count * sizeof(float) + 15) / 16) * 16;
                mData = static_cast<float*>(std::aligned_alloc(16, bytes));
                mCount = count;
            }
        }
        if (mData)
            std::memset(mData, 0, mCount * sizeof(float));
    }

    float* Data() { return mData; }
    const float* Data() const { return mData; }
    float* Block(uint32_t index, uint32_t blockLength) { return mData + std::size_t(index) * blockLength; }
    std::size_t Size() const { return mCount; }

private:
    float* mData = nullptr;
    std::size_t mCount = 0;
};

} // namespace Corvane::dsp
