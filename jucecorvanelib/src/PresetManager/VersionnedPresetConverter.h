#pragma once

// The hook through which a product converts the values of presets saved by older versions of
// its instruments. This product keeps the base class, which changes nothing. Runs on the
// thread that loads the preset.

#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/Preset/PresetData.h"

#include <cstdint>
#include <string>

namespace Corvane::VodizivUdo
{
class InstrumentParamDescArray;
class ParameterDescriptors;
} // namespace Corvane::VodizivUdo

namespace Corvane::JuceCorvaneLib
{

struct PresetConversionContext
{
    const VodizivUdo::InstrumentParamDescArray* descriptorTables = nullptr;
    const VodizivUdo::ParameterDescriptors* descriptors = nullptr;   // of the preset's instrument
    std::string partPrefix;                                           // empty for slot 0
    uint32_t slot = 0;
    PresetData* preset = nullptr;
    const PresetDataId* partId = nullptr;
};

class VersionnedPresetConverter
{
public:
    virtual ~VersionnedPresetConverter() = default;
    virtual int Convert(const PresetConversionContext& context) { return 0; }
};

// Builds the context of one part and runs the converter. Throws std::out_of_range for an
// instrument without descriptors.
int RunVersionnedPresetConverter(VersionnedPresetConverter& converter, PresetData& preset, uint32_t slot,
                                 const VodizivUdo::InstrumentParamDescArray& tables, InstrumentId instrument);

} // namespace Corvane::JuceCorvaneLib
