#pragma once

// Variations of instruments laid end to end in a combined list (the user-interface builder's
// variation count, the controller's slot set-up). Pure functions over read-only data; any thread.

#include "jucecorvanelib/src/Preset/InstrumentTable.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct VariationInfo
{
    std::string parameterName;
    std::vector<std::string> variationNames;
    // When false the instrument counts as one entry whatever its list holds.
    bool listVariations = false;
};

using VariationInfoMap = std::map<InstrumentId, VariationInfo>;

struct VariationRef
{
    int32_t index = 0;
    std::string name;
};

// The product's variation entries (none of them lists its variations separately).
const VariationInfoMap& GetInstrumentVariations();

// The ids are decimal texts as the system writes them; a text that is no number throws
// std::invalid_argument or std::out_of_range. Duplicates count once.
int GetVariationsCount(const std::vector<std::string>& ids);
int GetVariationsCount(const std::vector<std::string>& ids, const VariationInfoMap& variations);

VariationRef GetVariationIndexAndName(const std::vector<std::string>& ids, InstrumentId id, int variation);
VariationRef GetVariationIndexAndName(const std::vector<std::string>& ids, InstrumentId id, int variation,
                                      const VariationInfoMap& variations);

} // namespace Corvane::JuceCorvaneLib
