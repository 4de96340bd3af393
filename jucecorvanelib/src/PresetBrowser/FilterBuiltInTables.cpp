/*
 * Fixed tables and lookups for the preset filter's types and instruments; the tables are built at
 * the first call and shared by reference afterwards.
 */
#include "jucecorvanelib/src/PresetBrowser/FilterBuiltInTables.h"

#include "jucecorvanelib/src/Preset/PresetCategories.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

const std::vector<std::string>& GetBuiltInTypeOrder()
{
    static const std::vector<std::string> order = {
        "Bass",  "Brass & Winds", "Keys",  "Lead",           "Pad",   "Drums",    "Sound Effects", "Sequence",
        "Strings", "Piano",       "Electric Piano", "Organ", "Vocal", "Template", "Custom",
    };
    return order;
}

const std::set<InstrumentId>& GetVariationLeftOutIds()
{
    static const std::set<InstrumentId> ids;
    return ids;
}

const std::map<InstrumentId, InstrumentId>& GetInstrumentReplacementMap()
{
    // A replacement can itself be a key: 16 gives 28, and 28 gives 73, so repeated lookups end
    // elsewhere than a single one.
    static const std::map<InstrumentId, InstrumentId> replacements = {
        {1, 60}, {18, 38}, {4, 72}, {7, 58}, {3, 94}, {8, 103}, {16, 28}, {28, 73}, {6, 68}, {17, 59}, {9, 88},
    };
    return replacements;
}

std::vector<std::string> GetCategory9InstrumentKeys()
{
    return GetEffectInstrumentIds();
}

std::optional<std::string> GetTypeOfSubtype(InstrumentId id, const std::string& subtype)
{
    // The range test runs first, so an id beyond the instruments skips IsEffectInstrument and uses
    // the ordinary map. The first type listing the subtype wins.
    const bool category9 = id < kInstrumentCount && IsEffectInstrument(id);
    for (const auto& [type, subtypes] : GetAllowedTypeMap(category9))
        if (std::find(subtypes.begin(), subtypes.end(), subtype) != subtypes.end())
            return type;
    return std::nullopt;
}

} // namespace Corvane::JuceCorvaneLib
