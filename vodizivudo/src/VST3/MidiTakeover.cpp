/*
 * Decides for each incoming controller value whether the parameter follows it, waits or moves part
 * of the way. Apply replaces the Global mode, picks the record of the bank, channel and
 * controller, and hands it to Takeover, which updates it for the next message. Once a record is
 * marked as picked up, the parameter follows directly until its value differs from the one last
 * set here. The comparison is exact, so callers must pass the parameter's value back unrounded.
 */
#include "vodizivudo/src/VST3/MidiTakeover.h"

#include "basictools/Log.h"
#include "vodizivudo/src/VST3/MidiAssignmentInfo.h"

#include <algorithm>
#include <cmath>

namespace Corvane::VodizivUdo
{

namespace
{
constexpr float kPickUpDistance = 1.0f / 128.0f;
constexpr float kSmallestCatchUpStep = 1.0f / 64.0f;
constexpr float kDamping = 0.8f;

// A sign-and-magnitude step (bit 6 the sign) as an offset value centred on 64/127.
float LegacyRelativeValue(float inControllerValue)
{
    // A controller value of n/127 gives n again here. Steps of 1 and 65 then become 65/127 and
    // 63/127, one above and one below the centre.
    const int32_t v = std::clamp(int32_t(inControllerValue * 128.0f), 0, 127);
    if (v <= 63)
        return float(v + 64) / 127.0f;
    if (v == 64)
        return 64.0f / 127.0f;
    return float(128 - v) / 127.0f;
}

bool Follow(MidiTakeoverState& ioState, float& ioParamValue, float inValue)
{
    ioParamValue = inValue;
    ioState.mLastParamValue = inValue;
    ioState.mLastControllerValue = inValue;
    return true;
}

// Remembers the position without moving the parameter; the next message needs it to see direction
// and crossing.
bool Track(MidiTakeoverState& ioState, float inParamValue, float inControllerValue)
{
    ioState.mLastParamValue = inParamValue;
    ioState.mLastControllerValue = inControllerValue;
    return false;
}

bool PickUp(MidiTakeoverState& ioState, float& ioParamValue, float inControllerValue)
{
    ioState.mPickedUp = 1;
    return Follow(ioState, ioParamValue, inControllerValue);
}
} // namespace

bool Takeover(MidiTakeoverState& ioState, int32_t inMode, float& ioParamValue, float inControllerValue)
{
    const float x = inControllerValue;
    if (inMode == MidiTakeoverMode::kLegacyRelative)
    {
        ioParamValue = LegacyRelativeValue(x);
        return true;
    }
    const float saved = ioParamValue;
    // The reset also forgets the controller's position, so unless the value is already close, the
    // next message in hook or scale mode only records where the controller is.
    if (ioState.mPickedUp != 0 && ioParamValue != ioState.mLastParamValue)
        ioState = MidiTakeoverState{};   // something else moved the parameter meanwhile
    if (inMode == MidiTakeoverMode::kNone || inMode == MidiTakeoverMode::kKnob || ioState.mPickedUp != 0)
        return Follow(ioState, ioParamValue, x);
    const float p = ioParamValue;
    // Close enough counts as caught even when no earlier position is known.
    if (std::fabs(x - p) <= kPickUpDistance)
        return PickUp(ioState, ioParamValue, x);
    const float h = ioState.mLastControllerValue;
    if (x == h)
        return Track(ioState, p, x);
    if (inMode == MidiTakeoverMode::kHook)
    {
        // A positive product means the old and new positions lie on the same side of the
        // parameter. With p = 0.5, going from 0.25 to 0.75 gives a negative one, so the parameter
        // is picked up and set to 0.75.
        if (h < 0.0f || (h - p) * (x - p) > 0.0f)
            return Track(ioState, p, x);
        return PickUp(ioState, ioParamValue, x);
    }
    if (inMode != MidiTakeoverMode::kScale)
        return Track(ioState, p, x);   // not a mode of its own: nothing moves
    if (h < 0.0f)
        return Track(ioState, p, x);
    const float d = x - h;
    // Room left in the direction of movement, for the parameter and for the controller; their
    // ratio scales the step.
    const float roomParam = d > 0.0f ? 1.0f - p : p;
    const float roomController = d > 0.0f ? 1.0f - x : x;
    float step = 0.0f;
    // At the end of its travel the controller has no room left; the step stays 0 instead of
    // dividing by zero.
    if (roomController != 0.0f)
    {
        // With p = 0.2 and the controller going from 0.5 to 0.6, the rooms are 0.8 and 0.4, so the
        // parameter moves 0.2 to 0.4 and gains on the controller. With less room than the
        // controller it moves more slowly, damped, and lets the controller come closer.
        if (roomParam > roomController)
            step = std::copysign(std::max(roomParam * std::fabs(d) / roomController, kSmallestCatchUpStep), d);
        else
            step = d * kDamping * roomParam / roomController;
    }
    const float v = std::clamp(p + step, 0.0f, 1.0f);
    ioParamValue = v;
    // While the controller is still on the same side of the old and the new value, they have not
    // met and the record stays not picked up. Otherwise the parameter takes the controller's
    // position.
    if ((x - v) * (x - saved) > 0.0f)
    {
        ioState.mLastParamValue = v;
        ioState.mLastControllerValue = x;
        return true;
    }
    return PickUp(ioState, ioParamValue, x);
}

void MidiTakeoverMemory::SetGlobalMode(int32_t inMode)
{
    // Refusing kGlobal here lets Apply resolve the mode with a single substitution.
    if (inMode == MidiTakeoverMode::kNone || inMode == MidiTakeoverMode::kHook || inMode == MidiTakeoverMode::kScale)
        mGlobalMode = inMode;
}

bool MidiTakeoverMemory::Apply(size_t inBank, int32_t inController, int32_t inChannel, int32_t inMode,
                               float& ioParamValue, float inControllerValue)
{
    const int32_t mode = inMode == MidiTakeoverMode::kGlobal ? mGlobalMode : inMode;
    if (mode == MidiTakeoverMode::kLegacyRelative)
    {
        // This mode keeps no history, so a throwaway record serves and the range check is not
        // needed.
        MidiTakeoverState unused;
        return Takeover(unused, mode, ioParamValue, inControllerValue);
    }
    if (!IsValid(inBank, inController, inChannel))
    {
        CLOG("internal", 4, "assert fail  => inMidiCC < kNbControllersPerChannel && channel < kNbChannels\nat file : ",
             __FILE__, ":", __LINE__, "\nout of range controller index ", inController, " chan ", inChannel);
        return false;
    }
    return Takeover(At(inBank, inController, inChannel), mode, ioParamValue, inControllerValue);
}

// Writes both banks without a lock, so neither bank's thread may be inside Apply meanwhile.
void MidiTakeoverMemory::Reset()
{
    for (auto& bank : mStates)
        bank.fill(MidiTakeoverState{});
}

void MidiTakeoverMemory::ResetController(int32_t inController, int32_t inChannel)
{
    for (size_t bank = 0; bank < kBanks; ++bank)
        if (IsValid(bank, inController, inChannel))
            At(bank, inController, inChannel) = MidiTakeoverState{};
}

bool MidiTakeoverMemory::IsValid(size_t inBank, int32_t inController, int32_t inChannel)
{
    return inBank < kBanks && inController >= 0 && inController < kControllersPerChannel && inChannel >= 0 &&
           inChannel < kChannels;
}

const MidiTakeoverState* MidiTakeoverMemory::Find(size_t inBank, int32_t inController, int32_t inChannel) const
{
    if (!IsValid(inBank, inController, inChannel))
        return nullptr;
    // The same layout as At: channel 2, controller 7 is record 267. The pointer refers to the live
    // record, not a copy.
    return &mStates[inBank][size_t(inChannel) * kControllersPerChannel + size_t(inController)];
}

} // namespace Corvane::VodizivUdo
