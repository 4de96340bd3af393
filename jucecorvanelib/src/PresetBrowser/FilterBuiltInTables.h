#pragma once

// Built-in tables the filter controllers and the preset queries read: the display order of the
// preset types, the instruments the variation list leaves out, the instrument replacement map
// and the subtype lookup. Built at load; read-only afterwards (any thread).

#include "jucecorvanelib/src/Preset/InstrumentTable.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

const std::vector<std::string>& GetBuiltInTypeOrder();
const std::set<InstrumentId>& GetVariationLeftOutIds();
const std::map<InstrumentId, InstrumentId>& GetInstrumentReplacementMap();
// Decimal ids of the instruments of category 9 (effects), in table order.
std::vector<std::string> GetCategory9InstrumentKeys();
// The first type (in key order) of the instrument's subtype table that lists the subtype.
std::optional<std::string> GetTypeOfSubtype(InstrumentId id, const std::string& subtype);

} // namespace Corvane::JuceCorvaneLib
