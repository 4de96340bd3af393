#pragma once
// A growable in-memory IBStream (state blobs, preset chunks, messages).

#include "vodizivudo/src/VST3/sdk/FObject.h"

#include <string>
#include <vector>

namespace Steinberg {

// Not thread-safe: one thread uses a stream at a time.
class MemoryStream : public FObject, public IBStream
{
public:
    MemoryStream() = default;
    MemoryStream(const void* data, size_t size);

    tresult queryInterface(const TUID iid, void** obj) override;
    REFCOUNT_METHODS(FObject)

    tresult read(void* buffer, int32 numBytes, int32* numBytesRead = nullptr) override;
    tresult write(void* buffer, int32 numBytes, int32* numBytesWritten = nullptr) override;
    tresult seek(int64 pos, int32 mode, int64* result = nullptr) override;
    tresult tell(int64* pos) override;

    const std::vector<uint8>& getData() const { return mData; }
    std::string toString() const { return std::string(mData.begin(), mData.end()); }
    int64 getSize() const { return int64(mData.size()); }
    void clear();

private:
    std::vector<uint8> mData;
    int64 mCursor = 0;
};

} // namespace Steinberg
