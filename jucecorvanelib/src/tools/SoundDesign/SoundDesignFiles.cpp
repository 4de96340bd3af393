/*
 * Supplies the export and import code with text clean-up, file name checks, preset paths and an
 * instrument test, none of which keeps state.
 */
#include "jucecorvanelib/src/tools/SoundDesign/SoundDesignFiles.h"

#include "jucecorvanelib/src/Preset/InstrumentTable.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

std::string CsvText(std::string text)
{
    std::replace(text.begin(), text.end(), ';', '.');
    return text;
}

bool IsFileNamePart(const std::string& name)
{
    // The explicit length 3 keeps the NUL in the search set; a plain C string would end before it.
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

std::string RelativePresetPath(const PresetDataId& id)
{
    return GetPresetPath(id, GetInstrumentName(ToInstrumentId(id.mInstrument), true), id.mIsFactory);
}

bool IsEffectKey(int32_t key)
{
    const InstrumentInfo* info = GetInstrumentInfo(ToInstrumentId(key));
    // A key without a table entry counts as no effect.
    return info != nullptr && info->kind == 9;
}

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
