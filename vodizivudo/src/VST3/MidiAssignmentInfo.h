#pragma once
// The answer of a MIDI configuration for one incoming controller, and the takeover modes that
// say how a controller value reaches its parameter without a jump.

#include <cstdint>

namespace Corvane::VodizivUdo
{

namespace MidiTakeoverMode
{
constexpr int32_t kNone = 0, kHook = 1, kScale = 2, kLegacyRelative = 3, kKnob = 4, kGlobal = 5;
}

struct MidiCCAssignmentInfo
{
    int32_t mParamId = 0;
    bool mFound = false;
    float mMin = 0.0f;   // normalized target range
    float mMax = 1.0f;
    int32_t mTakeover = MidiTakeoverMode::kNone;
    bool mIsRelative = false;
    bool mIgnore = false;
    bool mOnlyIfChanged = false;
};

} // namespace Corvane::VodizivUdo
