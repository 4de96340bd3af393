#pragma once

// Reading and rewriting multi presets (the preset player's two-part presets): slot
// instruments and versions, replacing a slot with a single, macro and reserved entries,
// default effect selectors. In-memory only; a refused call leaves the preset unchanged.

#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/Preset/PresetData.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

InstrumentId GetSlotInstrument(const PresetData& preset, uint32_t slot);
std::vector<InstrumentId> GetSlotInstruments(const PresetData& preset);
std::string GetSlotVersion(const PresetData& preset, uint32_t slot);
std::array<int32_t, 3> GetSlotVersionNumbers(const PresetData& preset, int32_t slot);

bool ReplaceOrviskSlotWithPluginSingle(PresetData& multi, const PresetData& single, uint32_t slot);
bool EraseParamKeys(PresetData& preset, const std::vector<std::string>& valueKeys,
                    const std::vector<std::string>& dataKeys);
bool RemoveMacrosParameters(PresetData& preset, int32_t slot, bool keepAssigned, uint32_t macroIndex,
                            bool singleMacro);
int32_t GetMacroSlot(const PresetData& preset);
bool SetDefaultMacroNames(PresetData& preset, uint32_t macroIndex, bool singleMacro);
bool NormalizeMacroNames(PresetData& preset);
bool RemoveReservedStateEntries(PresetData& preset);
bool ApplyDefaultFxSelectors(PresetData& preset);

// The 32-bit parameter reference held in the first four bytes (little-endian) of a mapping
// entry; false when the text is shorter than four bytes.
bool ReadParamReference(const std::string& text, int32_t& reference);
std::string MakeParamReference(int32_t reference);

} // namespace Corvane::JuceCorvaneLib
