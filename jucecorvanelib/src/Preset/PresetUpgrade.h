#pragma once

// Upgrade of a preset right after it is read: rescales, renames, defaults and removes
// entries and re-points macro mappings, by instrument and by the version that saved it.
// In memory only; the version texts stay as read, so the same bytes always upgrade from the
// same starting point. Runs on its caller's thread on a record that the caller owns.

#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/Preset/PresetData.h"

#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

bool UpdatePresetData(PresetData& preset);
// Throws std::out_of_range for a slot past the last child, and for a part of instrument 25
// without its "Algorithm" value.
void UpdatePresetSlot(PresetData& preset, uint32_t slot);

bool IsVersionLowerOrEqual(const std::string& version, std::size_t length, const std::string& threshold);
bool IsVersionLower(const std::string& version, std::size_t length, const std::string& threshold,
                    std::size_t thresholdLength);

// The entries of one part: the preset and its part prefix.
using PresetPartContext = std::pair<PresetData*, std::string>;

void RetargetMacroMappings(const PresetPartContext& context, const std::string& macroName,
                           const std::vector<uint32_t>& oldReferences, int32_t newBase);
void ShiftMacroMappings(const PresetPartContext& context, const std::string& macroName,
                        const std::vector<uint32_t>& thresholds, const std::vector<uint32_t>& increments);

// Fixed value rules for factory presets of fourteen instruments.
void ApplyFactoryPresetFixes(PresetData& preset, InstrumentId partInstrument);

} // namespace Corvane::JuceCorvaneLib
