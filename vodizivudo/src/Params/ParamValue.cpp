/*
 * Stores a parameter value as a float, as a short run of inline bytes or as an owned heap buffer.
 * The three share one storage area and mKind tells which is in use, so each setter frees a heap
 * buffer before overwriting its pointer. Copies go through the same setters, which gives each
 * value its own buffer.
 */
#include "vodizivudo/src/Params/ParamValue.h"

#include "vodizivudo/src/Params/ParamsLog.h"
#include "vodizivudo/src/Params/StoredNormalized.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Corvane::VodizivUdo
{

ParamValue::ParamValue() noexcept : mKind(kFloat), mStorage{}, mSize(4)
{
    mStorage.mFloat = 0.0f;
}

ParamValue::ParamValue(float inValue) noexcept : mKind(kFloat), mStorage{}, mSize(4)
{
    mStorage.mFloat = inValue;
}

// The default constructor runs first because the assignment reads mKind to decide whether there is
// a buffer to free.
ParamValue::ParamValue(const ParamValue& inOther) : ParamValue()
{
    *this = inOther;
}

ParamValue& ParamValue::operator=(const ParamValue& inOther)
{
    if (this == &inOther)
        return *this;
    if (inOther.IsFloat())
        SetFloat(inOther.mStorage.mFloat);
    else
        SetData(inOther.GetData(), inOther.mSize);
    return *this;
}

ParamValue::~ParamValue()
{
    FreeHeap();
}

// Leaves mKind unchanged, so a caller that keeps using the value must set the new kind itself.
void ParamValue::FreeHeap() noexcept
{
    if (mKind == kHeapData)
    {
        delete[] mStorage.mHeap.mData;
        mStorage.mHeap.mData = nullptr;
        mStorage.mHeap.mCapacity = 0;
    }
}

void ParamValue::SetFloat(float inValue) noexcept
{
    mSize = 4;
    FreeHeap();
    // Clears the whole area, so no bytes of an earlier value remain behind the float.
    std::memset(mStorage.mBytes, 0, sizeof(mStorage.mBytes));
    mStorage.mFloat = inValue;
    mKind = kFloat;
}

void ParamValue::SetData(const void* inBytes, uint64_t inLength)
{
    if (inLength <= kInlineCapacity)
    {
        // The source may be our own inline bytes: copy them out before clearing.
        uint8_t copy[kInlineCapacity] = {};
        if (inBytes != nullptr && inLength > 0)
            std::memcpy(copy, inBytes, inLength);
        FreeHeap();
        std::memset(mStorage.mBytes, 0, sizeof(mStorage.mBytes));
        mKind = kInlineData;
        std::memcpy(mStorage.mBytes, copy, inLength);
        mSize = inLength;
        return;
    }

    // Grow when too small, shrink when more than twice the need, otherwise reuse: same-sized
    // stores (display buffers refreshed every block) never allocate.
    if (mKind != kHeapData)
    {
        // Allocated before any member changes: if new throws, the old value is still whole.
        auto* buffer = new uint8_t[inLength];
        if (inBytes != nullptr)
            std::memcpy(buffer, inBytes, inLength);
        else
            std::memset(buffer, 0, inLength);
        mStorage.mHeap.mData = buffer;
        mStorage.mHeap.mCapacity = inLength;
        mKind = kHeapData;
        mSize = inLength;
        return;
    }

    // With a capacity of 100, lengths 50 to 100 reuse the buffer, 101 grows it and 49 replaces it
    // with a smaller one.
    if (mStorage.mHeap.mCapacity < inLength || mStorage.mHeap.mCapacity > 2 * inLength)
    {
        auto* buffer = new uint8_t[inLength]();
        if (inBytes != nullptr)
            std::memcpy(buffer, inBytes, inLength);
        // Freed only after the copy, since the source may lie inside the old buffer.
        delete[] mStorage.mHeap.mData;
        mStorage.mHeap.mData = buffer;
        mStorage.mHeap.mCapacity = inLength;
    }
    else if (inBytes != mStorage.mHeap.mData)
    {
        // memmove, because the source may overlap our own buffer. A null source stores zeros.
        if (inBytes != nullptr)
            std::memmove(mStorage.mHeap.mData, inBytes, inLength);
        else
            std::memset(mStorage.mHeap.mData, 0, inLength);
    }
    mSize = inLength;
}

const uint8_t* ParamValue::GetData() const noexcept
{
    switch (mKind)
    {
    case kHeapData: return mStorage.mHeap.mData;
    case kInlineData:
    // A float can be read as raw bytes too, matching its mSize of 4.
    case kFloat: return mStorage.mBytes;
    }
    return nullptr;
}

uint8_t* ParamValue::GetData() noexcept
{
    return const_cast<uint8_t*>(static_cast<const ParamValue*>(this)->GetData());
}

float ParamValue::GetFloat(const ParamValue* inValue)
{
    // A null pointer and a value holding data are treated alike: both log and give 0.
    if (inValue != nullptr && inValue->mKind == kFloat)
        return inValue->mStorage.mFloat;
    PARAMS_LOG("internal", 4, "GetFloat called on a ParamValue containing data.");
    return 0.0f;
}

bool ParamValue::operator==(const ParamValue& inOther) const noexcept
{
    // A float never equals data, even with identical bytes. Floats compare as numbers, so NaN
    // differs from itself.
    if (IsFloat() != inOther.IsFloat())
        return false;
    if (IsFloat())
        return mStorage.mFloat == inOther.mStorage.mFloat;
    if (mSize != inOther.mSize)
        return false;
    // Two empty data values are equal without a look at their bytes.
    return mSize == 0 || std::memcmp(GetData(), inOther.GetData(), mSize) == 0;
}

bool ParamValue::operator==(float inValue) const noexcept
{
    return IsFloat() && mStorage.mFloat == inValue;
}

bool ParamValue::operator!=(float inValue) const noexcept
{
    return !IsFloat() || mStorage.mFloat != inValue;
}

float StoredNormalized(float inStored, float inFallback) noexcept
{
    // Finiteness is tested first because clamp would let NaN through. 1.3 becomes 1.0, while NaN
    // or infinity gives the fallback, which is returned unclamped.
    return std::isfinite(inStored) ? std::clamp(inStored, 0.0f, 1.0f) : inFallback;
}

} // namespace Corvane::VodizivUdo
