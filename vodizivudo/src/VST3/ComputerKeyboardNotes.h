#pragma once
// Notes played through slot 0's reserved keyboard-note parameters, the way an on-screen or
// computer keyboard plays them: the note reaches the engine through the parameter path.
// Message thread.

#include <cstdint>

namespace Corvane::VodizivUdo
{

class BaseController;

constexpr int32_t kKeyboardNoteCount = 128;
// Velocity 100 for a note on, 0 for its release.
constexpr float kKeyboardNoteOnValue = 100.0f / 127.0f;

// Nothing happens without the reserved "KeyboardNote1" parameter or for a note beyond them.
void SendComputerKeyboardNote(BaseController& ioController, int32_t inNote, bool inOn);

} // namespace Corvane::VodizivUdo
