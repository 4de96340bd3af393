/*
 * Turns a change of one keyboard parameter into key colours, handed to the caller's sender one key
 * at a time. A chain of blocks tests the changed id; the first that matches answers and returns,
 * so their order decides which rule serves inId -1. Values are read through the callback when a
 * block needs them, and nothing is kept between calls. Some blocks send a background first and
 * zones over it, so the last colour sent to a key has to win.
 */
#include "vodizivudo/src/VST3/NKSKeyColours.h"

#include <algorithm>
#include <cmath>

namespace Corvane::VodizivUdo
{

namespace
{
using namespace NKSKeyColour;

// Compares in 64 bits, so inId -1 equals no id, not even 0xFFFFFFFF.
bool Is(const std::optional<uint32_t>& inParam, int64_t inId) { return inParam && int64_t(*inParam) == inId; }

// Halves away from zero.
int32_t Nearest(float inValue) { return int32_t(std::lround(inValue)); }
} // namespace

void ComputeNKSKeyColours(const NKSKeyParamIds& inIds, const NKSKeyParamReader& inRead, int64_t inId,
                          const NKSKeySender& inSend)
{
    auto send = [&](int32_t inFirst, int32_t inLast, uint8_t inColour) {
        // Holds the range to keys 0 to 127; one that ends before it starts sends nothing, which
        // the zones below rely on.
        for (int32_t key = std::max(inFirst, 0); key <= std::min(inLast, 127); ++key)
            inSend(uint8_t(key), inColour);
    };
    auto value = [&](const std::optional<uint32_t>& inParam) { return inParam ? inRead(*inParam).mValue : 0.0f; };

    // The keys below the first playable note.
    if (inIds.mFirstPlayableNote && (inId == -1 || Is(inIds.mFirstPlayableNote, inId)))
    {
        const NKSKeyParamValue first = inRead(*inIds.mFirstPlayableNote);
        if (first.mValueNameCount > 0)
        {
            const int64_t count = first.mValueNameCount;
            // With 128 names, 0.5 gives step 64 and colours keys 0 to 63; 1.0 gives 128, held at
            // 127.
            const int64_t step = std::clamp<int64_t>(int64_t(first.mValue * float(count)), 0, count - 1);
            send(0, int32_t(step) - 1, kOutside);
        }
        return;
    }
    // One key's own colour.
    if (inIds.mNoteColor1 && inId >= int64_t(*inIds.mNoteColor1) && inId < int64_t(*inIds.mNoteColor1) + 128)
    {
        inSend(uint8_t(inId - int64_t(*inIds.mNoteColor1)), uint8_t(int32_t(inRead(uint32_t(inId)).mValue)));
        return;
    }
    // The split of the keyboard in two zones.
    if (Is(inIds.mSplitPoint, inId) || inId == -1 || Is(inIds.mSplitMode, inId))
    {
        if (!inIds.mSplitPoint || value(inIds.mSplitMode) == 0.0f)
        {
            send(0, 127, kPlayable);
            return;
        }
        // 0.5 gives 64: key 64 goes out as lower zone, then again as upper. 1.0 gives 128, past
        // the last key, so no upper zone is sent.
        const int32_t split = int32_t(value(inIds.mSplitPoint) * 128.0f);
        send(0, std::min(split, 127), kLowerZone);
        if (split <= 127)
            send(split, 127, kUpperZone);
        return;
    }
    // The bass zone of the 88 keys.
    if (Is(inIds.mBass, inId) || Is(inIds.mGreyKeys, inId))
    {
        send(0, 20, kOutside);
        const bool bassIsData = inIds.mBass && inRead(*inIds.mBass).mIsData;
        if (!bassIsData && value(inIds.mBass) != 0.0f)
        {
            const int32_t upper = value(inIds.mGreyKeys) != 0.0f ? 60 : 48;
            send(21, upper - 1, kLowerZone);
            send(upper, 108, kUpperZone);
        }
        else
            send(21, 108, kPlayable);
        send(109, 127, kOutside);
        return;
    }
    // The zones of the MIDI modes over the 49 keys from C2.
    if (!inIds.mMidiMode || !inIds.mLowerSplit || !inIds.mUpperSplit ||
        !(Is(inIds.mMidiMode, inId) || Is(inIds.mLowerSplit, inId) || Is(inIds.mUpperSplit, inId)))
        return;
    const int32_t mode = Nearest(value(inIds.mMidiMode) * 4.0f);
    if (mode == 1)
    {
        send(0, 127, kOutside);
        // 0.5 gives 64.5, rounded to 65, less one: key 64. Zero would give -1 and is raised to 36.
        const int32_t lower = std::max(Nearest(value(inIds.mLowerSplit) * 129.0f) - 1, 36);
        const int32_t upper = std::max(Nearest(value(inIds.mUpperSplit) * 129.0f) - 1, 36);
        // Splits at keys 48 and 72 give 36 to 47, 48 to 71 and 72 to 84; an upper split of 85 or
        // more leaves the last zone empty.
        send(36, std::min(lower, 49) - 1, kThirdZone);
        send(lower, std::min(upper, 85) - 1, kLowerZone);
        send(std::min(upper, 85), 84, kUpperZone);
        return;
    }
    // Outside mode 1 the split values play no part, so a change of either sends nothing.
    if (!Is(inIds.mMidiMode, inId))
        return;
    send(0, 127, kOutside);
    switch (mode)
    {
    case 2: send(36, 48, kThirdZone); break;
    case 3: send(36, 84, kLowerZone); break;
    case 0:
    case 4: send(36, 84, kUpperZone); break;
    default: send(0, 127, kPlayable); break;
    }
}

} // namespace Corvane::VodizivUdo
