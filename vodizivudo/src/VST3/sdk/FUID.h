#pragma once
// 16-byte class and interface ids: creation, comparison and the 32-hex-digit text form.

#include "vodizivudo/src/VST3/sdk/FUnknown.h"

#include <string>

namespace Steinberg {

class FUID
{
public:
    FUID();
    explicit FUID(const TUID uid);
    FUID(uint32 l1, uint32 l2, uint32 l3, uint32 l4);
    // The four 32-bit words, most significant byte of each first.
    static FUID fromWords(uint32 l1, uint32 l2, uint32 l3, uint32 l4) { return FUID(l1, l2, l3, l4); }

    // A new random id (version-4 style random bytes).
    bool generate();
    bool isValid() const;

    // Text form: 32 capital hexadecimal digits, one pair per byte in byte order.
    std::string toString() const;
    // Reads the text form (case-insensitive); false, with the id unchanged, on anything else.
    bool fromString(const std::string& text);

    uint32 getLong1() const;
    uint32 getLong2() const;
    uint32 getLong3() const;
    uint32 getLong4() const;

    const TUID& toTUID() const { return mData; }
    void toTUID(TUID out) const;
    operator const uint8*() const { return mData; }

    bool operator==(const FUID& o) const;
    bool operator!=(const FUID& o) const { return !(*this == o); }
    bool operator<(const FUID& o) const;

private:
    TUID mData;
};

} // namespace Steinberg
