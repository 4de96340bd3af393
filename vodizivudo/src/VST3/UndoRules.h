#pragma once
// Which parameter changes the undo history takes, by the change's source kind and the
// parameter's descriptor flags. Any thread; no state.

#include <cstdint>

namespace Corvane::VodizivUdo
{

// GUI, MIDI and hardware sources on parameters saved in presets or sample paths; the two history
// flags of the descriptor exclude a parameter from the GUI or from the other sources.
bool GroupsUndo(int32_t inSourceKind, uint64_t inFlags);

} // namespace Corvane::VodizivUdo
