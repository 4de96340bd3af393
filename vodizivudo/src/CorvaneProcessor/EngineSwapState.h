#pragma once
// The controller's engine-swap bookkeeping, handed to the mixer with every host block.
//
// The controller owns it and fills the mode, the steps and the transported fields before the
// mixer runs; the mixer reads the phases and levels, advances them when it starts a crossfade
// and reports which slots are still loading. Touched only by the audio thread (plain fields).
//
// How the mixer reads it:
// - `mode`: 0 single engine per slot, 1 and 2 the two layered crossfade variants;
// - `swapPhase[s]`: which instance of slot s plays: 0 the active one, 1 only the standby (the
//   active one is being prepared), 2 both;
// - `fadePhase[s]` and `fadeLevel[s]`: the slot's gain fade (0 none, 1 with `fastFadeStep`,
//   2 with `slowFadeStep` per frame); the controller lowers the level between blocks;
// - `reservedFlag`: the slot-2 unit may run on the mixer's worker thread;
// - `managerFlag`: a slot counts as ready only once its engine has finished loading;
// - `heldNotes` and `heldNoteCount`: notes still held in the retiring instance of slot 0;
// - `restartCounter`: a pending fade request (1), cleared whenever a fade starts;
// - `hostKind`: 4 keeps the output-value read-back running during offline processing;
// - `activeFlags[s]`: set by the mixer while slot s's engine is still loading.

#include <cstdint>

namespace Corvane::VodizivUdo
{

struct EngineSwapState
{
    static constexpr uint32_t kSlots = 3;

    int32_t mode = 0;
    int32_t swapPhase[kSlots] = {0, 0, 0};
    int32_t fadePhase[kSlots] = {0, 0, 0};
    uint8_t swappedThisBlock[kSlots] = {0, 0, 0};
    uint8_t fadeFinished = 0;
    float fadeLevel[kSlots] = {0.0f, 0.0f, 0.0f};
    float fastFadeStep = 200.0f / 44100.0f;
    float slowFadeStep = 0.5f / 44100.0f;
    uint8_t activeFlags[kSlots] = {0, 0, 0};
    int32_t hostKind = 0;
    uint8_t reservedFlag = 0;
    uint8_t managerFlag = 0;
    // Held-note set of slot 0 (bit note % 64 of word note / 64) and its count.
    uint64_t heldNotes[2] = {0, 0};
    uint32_t heldNoteCount = 0;
    int32_t restartCounter = 0;
};

} // namespace Corvane::VodizivUdo
