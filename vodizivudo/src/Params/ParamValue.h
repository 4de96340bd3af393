#pragma once
// A parameter's value on the plug-in side: a float, or a block of bytes.
// Floats and blocks of up to 16 bytes live inside the object, so copying them never allocates.
// Not shared between threads: producers copy values into queues and messages.

#include <cstddef>
#include <cstdint>

namespace Corvane::VodizivUdo
{

class ParamValue
{
public:
    enum Kind : int32_t
    {
        kFloat = 1,
        kHeapData = 2,
        kInlineData = 3,
    };

    static constexpr uint64_t kInlineCapacity = 16;

    ParamValue() noexcept;
    ParamValue(const ParamValue& inOther);
    ParamValue& operator=(const ParamValue& inOther);
    ~ParamValue();

    explicit ParamValue(float inValue) noexcept;

    void SetFloat(float inValue) noexcept;
    // A null inBytes stores inLength zero bytes.
    void SetData(const void* inBytes, uint64_t inLength);

    bool IsFloat() const noexcept { return mKind == kFloat; }
    Kind GetKind() const noexcept { return mKind; }
    const uint8_t* GetData() const noexcept;
    uint8_t* GetData() noexcept;
    uint64_t GetSize() const noexcept { return mSize; }
    // Bytes allocated on the heap; 0 unless the value holds heap data.
    uint64_t GetCapacity() const noexcept { return mKind == kHeapData ? mStorage.mHeap.mCapacity : 0; }

    // Logs and answers 0 for a null pointer or a data value.
    static float GetFloat(const ParamValue* inValue);
    float GetFloat() const { return GetFloat(this); }

    bool operator==(const ParamValue& inOther) const noexcept;
    bool operator!=(const ParamValue& inOther) const noexcept { return !(*this == inOther); }
    bool operator==(float inValue) const noexcept;
    bool operator!=(float inValue) const noexcept;

private:
    void FreeHeap() noexcept;

    Kind mKind;
    union Storage
    {
        float mFloat;
        uint8_t mBytes[kInlineCapacity];
        struct
        {
            uint8_t* mData;
            uint64_t mCapacity;
        } mHeap;
    } mStorage;
    uint64_t mSize;
};

} // namespace Corvane::VodizivUdo
