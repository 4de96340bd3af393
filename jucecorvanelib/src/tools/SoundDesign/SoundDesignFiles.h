#pragma once

// Small helpers of the files the sound-design exports write. Pure functions; any thread.

#include "jucecorvanelib/src/Preset/PresetDataId.h"

#include <string>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

// A text field of the ";"-separated exports: every ";" becomes ".".
std::string CsvText(std::string text);
// Whether a name may start or end a file name of the export folder: no separator, no NUL.
bool IsFileNamePart(const std::string& name);
// Instrument name with version / Factory|User / bank / name, relative to the presets root.
std::string RelativePresetPath(const PresetDataId& id);
// Whether the instrument of a preset's key is an effect (kind 9 of the instrument table).
bool IsEffectKey(int32_t key);

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
