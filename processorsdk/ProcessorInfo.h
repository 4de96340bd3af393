#pragma once
// Information records that the engine reports and the host copies (and writes back) by byte
// layout. Info .. Info_V4 are plain records; Info_V5 adds a virtual destructor, so the fields of
// an Info_V5/Info_V6 object start at byte 8. The layout is shared by two separately built
// deliverables: never reorder or resize a field.

#include <cstddef>
#include <cstdint>

namespace Corvane::Processor {

struct Info
{
    uint32_t mParameterNumber = 0;
    uint32_t mOutputChannelNumber = 0;
    uint32_t mInputChannelNumber = 0;
};

struct Info_V2 : Info
{
    uint32_t mFeedbackStreamNumber = 0;
    uint32_t mBlockSize = 0;
    uint32_t mVersion = 0;
};

struct Info_V3 : Info_V2
{
};

struct Info_V4 : Info_V3
{
    uint32_t mSideChainChannelNumber = 0;
};

struct Info_V5 : Info_V4
{
    virtual ~Info_V5() = default;
    uint8_t mFlag = 0;
};

struct Info_V6 : Info_V5
{
    uint32_t mSlotMidiOutputNumber = 0;
    float mMinSampleRate = 0.0f;
    float mMaxSampleRate = 0.0f;
};

// Byte offsets of the fields, counted from the start of the Info fields.
namespace InfoOffset {
constexpr std::size_t kParameterNumber = 0;
constexpr std::size_t kOutputChannelNumber = 4;
constexpr std::size_t kInputChannelNumber = 8;
constexpr std::size_t kFeedbackStreamNumber = 12;
constexpr std::size_t kBlockSize = 16;
constexpr std::size_t kVersion = 20;
constexpr std::size_t kSideChainChannelNumber = 24;
constexpr std::size_t kFlag = 28;
constexpr std::size_t kSlotMidiOutputNumber = 32;
constexpr std::size_t kMinSampleRate = 36;
constexpr std::size_t kMaxSampleRate = 40;
} // namespace InfoOffset

// Where the Info fields start inside a polymorphic (V5/V6) record.
constexpr std::size_t kInfoFieldsOffsetInObject = 8;

inline Info* InfoFields(Info_V5* info)
{
    return static_cast<Info*>(info);
}

static_assert(sizeof(Info) == 12);
static_assert(sizeof(Info_V2) == 24);
static_assert(sizeof(Info_V3) == 24);
static_assert(sizeof(Info_V4) == 28);
static_assert(sizeof(Info_V5) == 40);
static_assert(sizeof(Info_V6) == 56);

} // namespace Corvane::Processor
