#pragma once
// The key colours of NKS keyboards: which keys play, the split zones and the keys outside the
// instrument, computed from the keyboard parameters of slot 0 and sent one key at a time.
// Threads: the message thread (the caller's).

#include <cstdint>
#include <functional>
#include <optional>

namespace Corvane::VodizivUdo
{

// Colour indices of the host's palette.
namespace NKSKeyColour
{
constexpr uint8_t kLowerZone = 1, kUpperZone = 6, kThirdZone = 10, kPlayable = 16, kOutside = 17;
}

// The ids of the keyboard parameters; empty for those the instrument lacks.
struct NKSKeyParamIds
{
    std::optional<uint32_t> mNoteColor1;   // the first of 128 per-key colours
    std::optional<uint32_t> mFirstPlayableNote;
    std::optional<uint32_t> mSplitMode;
    std::optional<uint32_t> mSplitPoint;
    std::optional<uint32_t> mBass;
    std::optional<uint32_t> mGreyKeys;
    std::optional<uint32_t> mLowerSplit;
    std::optional<uint32_t> mUpperSplit;
    std::optional<uint32_t> mMidiMode;
};

// A parameter's value (0 for a data value) and the number of its value names.
struct NKSKeyParamValue
{
    float mValue = 0.0f;
    bool mIsData = false;
    uint32_t mValueNameCount = 0;
};

using NKSKeyParamReader = std::function<NKSKeyParamValue(uint32_t inId)>;
using NKSKeySender = std::function<void(uint8_t inKey, uint8_t inColour)>;

// The colours that a change of the parameter changes (inId -1: all keys), in sending order.
void ComputeNKSKeyColours(const NKSKeyParamIds& inIds, const NKSKeyParamReader& inRead, int64_t inId,
                          const NKSKeySender& inSend);

} // namespace Corvane::VodizivUdo
