#pragma once

// Classification of presets: type, subtype and characteristics, with the allowed values for
// instruments and for effect plug-ins, and the migration from the older free type text and
// flat tag list. Tables are fixed and read-only; any thread.

#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/Preset/PresetDataId.h"

#include <map>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

using AllowedTypeMap = std::map<std::string, std::vector<std::string>>;
using AllowedCharacteristicMap = std::map<std::string, std::vector<std::string>>;

const AllowedTypeMap& GetAllowedTypeMap(bool effect);
const AllowedCharacteristicMap& GetAllowedCharacteristicMap(bool effect);
// Whether an id uses the effect tables (its instrument is an effect plug-in).
bool IsEffectPresetId(const PresetDataId& id);

// Variation names of instruments whose presets derive a subtype from their variation.
const std::map<InstrumentId, std::vector<std::string>>& GetVariationNameTable();

// Derives type, subtype and characteristics from the older fields. Throws std::out_of_range
// for a variation index past the end of its instrument's variation names.
void MigratePresetCategories(PresetDataId& id);
bool FilterCharacteristics(PresetDataId& id);
bool FixTypeFromSubtype(PresetDataId& id);

} // namespace Corvane::JuceCorvaneLib
