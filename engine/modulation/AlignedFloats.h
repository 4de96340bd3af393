#pragma once
// A zero-filled, 16-byte aligned float array. Sized in Configure (set-up), never on the audio
// thread; its contents are plain data the audio thread reads and writes.

#include <cstddef>
#include <cstring>
#include <new>
#include <utility>

namespace Corvane::dsp {

class AlignedFloats
{
public:
    AlignedFloats() = default;
    explicit AlignedFloats(std::size_t n) { Resize(n); }
    ~AlignedFloats() { Free(); }
    AlignedFloats(const AlignedFloats&) = delete;
    AlignedFloats& operator=(const AlignedFloats&) = delete;
    AlignedFloats(AlignedFloats&& o) noexcept { Swap(o); }
    AlignedFloats& operator=(AlignedFloats&& o) noexcept
    {
        Swap(o);
        return *this;
    }

    // New storage of n floats, all zero (old contents are dropped). Throws std::bad_alloc.
    void Resize(std::size_t n)
    {
        float* p = n != 0 ? static_cast<float*>(::operator new[](n * sizeof(float), std::align_val_t(16))) : nullptr;
        if (p != nullptr)
            std::memset(p, 0, n * sizeof(float));
        Free();
        mData = p;
        mSize = n;
    }

    void Zero()
    {
        if (mData != nullptr)
            std::memset(mData, 0, mSize * sizeof(float));
    }

    float* Data() { return mData; }
    const float* Data() const { return mData; }
    std::size_t Size() const { return mSize; }
    bool Empty() const { return mSize == 0; }
    float& operator[](std::size_t i) { return mData[i]; }
    const float& operator[](std::size_t i) const { return mData[i]; }

    void Swap(AlignedFloats& o) noexcept
    {
        std::swap(mData, o.mData);
        std::swap(mSize, o.mSize);
    }

private:
    void Free()
    {
        if (mData != nullptr)
            ::operator delete[](mData, std::align_val_t(16));
        mData = nullptr;
        mSize = 0;
    }

    float* mData = nullptr;
    std::size_t mSize = 0;
};

} // namespace Corvane::dsp
