/*
 * Gathers what a converter needs about one part of a preset and returns the converter's result.
 */
#include "jucecorvanelib/src/PresetManager/VersionnedPresetConverter.h"

#include "vodizivudo/src/Params/InstrumentParamDescArray.h"

namespace Corvane::JuceCorvaneLib
{

int RunVersionnedPresetConverter(VersionnedPresetConverter& converter, PresetData& preset, uint32_t slot,
                                 const VodizivUdo::InstrumentParamDescArray& tables, InstrumentId instrument)
{
    PresetConversionContext context;
    context.descriptorTables = &tables;
    context.descriptors = &tables.GetDescriptors(instrument);
    context.partPrefix = GetPartLabel(slot, kMultiInstrumentId).prefix;
    context.slot = slot;
    context.preset = &preset;
    // Slot 2 of a preset with two children gives mChildren[1]; slot 0, or a slot beyond the
    // children, gives the preset's own id.
    context.partId = slot == 0 || preset.mChildren.size() < slot ? &preset.mId : &preset.mChildren[slot - 1];
    return converter.Convert(context);
}

} // namespace Corvane::JuceCorvaneLib
