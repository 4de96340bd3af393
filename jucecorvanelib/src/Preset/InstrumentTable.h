#pragma once

// The instrument table: every instrument and effect of the product family that a preset can
// name, by InstrumentId (0 to 104; 0 is none, 37 this product, 1, 50 and 60 multi-part
// kinds). Read-only after static initialisation; any thread.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

using InstrumentId = uint32_t;

constexpr InstrumentId kInstrumentCount = 105;
constexpr InstrumentId kOwnInstrumentId = 37;
constexpr InstrumentId kMultiInstrumentId = 60;

struct InstrumentInfo
{
    std::string name;
    uint32_t majorVersion = 0;
    std::string code;
    uint32_t kind = 0;
    std::string suffix;
    std::string slug;
};

struct PartLabel
{
    std::string prefix;
    std::string caption;
};

const InstrumentInfo* GetInstrumentInfo(InstrumentId id);   // null for 105 and more
std::string GetInstrumentName(InstrumentId id, bool withVersion);
InstrumentId GetInstrumentIdFromName(const std::string& name);
std::string GetInstrumentNameFromAlias(const std::string& alias);
std::string GetInstrumentBaseName(InstrumentId id);
uint32_t GetInstrumentMajorVersion(InstrumentId id);
bool IsEffectInstrument(InstrumentId id);
bool HasVersionlessName(InstrumentId id);
std::vector<std::string> GetEffectInstrumentIds();
PartLabel GetPartLabel(uint32_t partIndex, InstrumentId id);

// Signed instrument numbers as preset records store them; negatives have no row.
inline InstrumentId ToInstrumentId(int32_t stored) { return stored < 0 ? kInstrumentCount : static_cast<InstrumentId>(stored); }
inline bool IsMultiContainer(int32_t instrument) { return instrument == 1 || instrument == 50 || instrument == 60; }

// Default effect types of the preset player's two effect slots for a child instrument.
std::pair<int32_t, int32_t> GetDefaultFxSelectors(InstrumentId id);

// Variations: instrument -> (variation parameter name, variation names).
using InstrumentVariationMap = std::map<InstrumentId, std::pair<std::string, std::vector<std::string>>>;
const InstrumentVariationMap& GetInstrumentVariationTable();

} // namespace Corvane::JuceCorvaneLib
