#pragma once

// Log lines of the preset manager unit (category "preset" unless the caller gives one).

#include "jucecorvanelib/src/Preset/PresetDataId.h"

#include <string>

namespace Corvane::JuceCorvaneLib
{

// A stored data parameter longer (error) or shorter (warning) than the parameter's data size.
std::string DataSizeMessage(bool tooBig, const std::string& key, const std::string& presetName,
                            const std::string& bank, const std::string& expected, const std::string& received);
void LogDataSizeMismatch(bool tooBig, const std::string& key, const std::string& presetName, const std::string& bank,
                         const std::string& expected, const std::string& received);

void LogWithPresetId(const char* category, int level, const std::string& text, const PresetDataId& id);
void LogWithText(const char* category, int level, const std::string& text, const std::string& more);

} // namespace Corvane::JuceCorvaneLib
