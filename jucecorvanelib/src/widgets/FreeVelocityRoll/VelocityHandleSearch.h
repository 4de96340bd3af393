#pragma once
// The handle search of the free velocity roll: which note's velocity bar has its top under the
// mouse. The roll shows its notes as vertical bars whose height is the velocity; the handle is a
// band 5 % of the roll's height hanging from the top of a bar. The roll asks on every mouse move
// (to mark the hovered note) and on a press (to pick the note whose velocity is dragged).
// Threads: message thread. Changes nothing.

#include <algorithm>
#include <cstdint>

namespace Corvane::JuceCorvaneLib::Widgets
{

struct VelocityRollNote
{
    float mStart = 0.f;    // in steps
    float mLength = 0.f;   // in steps
    uint8_t mVelocity = 1;   // 1 to 127
    uint8_t mFlags = 0;      // bit 0: selected; bits 1 and 2: hovered
};

// The index of the note whose handle lies under (inX, inY), in the roll's pixels with y growing
// downward, -1 when none does. A selected note wins over the others; within each group the note
// that starts closest to the left of the mouse wins, the earlier one on a tie. The roll's width
// shows inTrackLength steps (at least 1).
inline int32_t FindVelocityHandle(float inWidth, float inHeight, int32_t inTrackLength,
                                  const VelocityRollNote* inNotes, uint32_t inCount, float inX, float inY)
{
    if (inCount == 0)
        return -1;
    const float stepWidth = inWidth / float(std::max(inTrackLength, 1));
    float bestDistance[2] = {float(inTrackLength + 1) * stepWidth, float(inTrackLength + 1) * stepWidth};
    int32_t bestIndex[2] = {-1, -1};   // [0] selected, [1] the others
    for (uint32_t i = 0; i < inCount; ++i)
    {
        const VelocityRollNote& note = inNotes[i];
        const float top = 0.95f * inHeight * (1.f - float(note.mVelocity - 1) / 127.f);
        const float left = note.mStart * stepWidth;
        const bool onHandle = top <= inY && inY <= top + 0.05f * inHeight;
        if (!onHandle || inX < left || inX >= (note.mStart + note.mLength) * stepWidth)
            continue;
        const int group = (note.mFlags & 1) != 0 ? 0 : 1;
        const float distance = inX - left;
        if (distance < bestDistance[group])
        {
            bestIndex[group] = int32_t(i);
            bestDistance[group] = distance;
        }
    }
    return bestIndex[0] != -1 ? bestIndex[0] : bestIndex[1];
}

} // namespace Corvane::JuceCorvaneLib::Widgets
