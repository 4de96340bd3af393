#pragma once

// Moving a whole preset between the single and multi layouts: a single into a part of a
// two-part preset, a part back out as a single, a part emptied, and the parts of a
// multi-timbral instrument renamed. A refused call logs and leaves the preset unchanged.

#include "jucecorvanelib/src/Preset/PresetData.h"

#include <cstdint>

namespace Corvane::JuceCorvaneLib
{

bool ConvertPresetToOrviskSlot(PresetData& preset, uint32_t slot, int32_t mode);
bool RemoveSlot(PresetData& preset, uint32_t slot);
bool ConvertOrviskSlotToPluginSingle(PresetData& preset, uint32_t slot, bool keepNames);
void ConvertPresetChildXToChildY(PresetData& preset, int32_t from, int32_t to);

// Number of parts of a whole preset of this instrument (0 when it has none).
std::size_t GetMultiPartCount(int32_t instrument);

// For a multi container: the part fields of the id from its children.
void RefreshPartInstruments(PresetData& preset);

} // namespace Corvane::JuceCorvaneLib
