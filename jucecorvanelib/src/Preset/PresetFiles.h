#pragma once

// Preset files on disk: write with a verification read, read with the file-system check and
// the upgrade, the presets folder and its folder of temporary files. Failures are logged
// and returned as false; any thread, one writer per file.

#include "jucecorvanelib/src/Preset/PresetData.h"

#include <string>

namespace Corvane::JuceCorvaneLib
{

enum ReadPresetFileOptions : int
{
    eReadPreset_CheckFileSystem = 1,
    eReadPreset_Upgrade = 2,
};

// The file is replaced through a temporary file, so a failed write keeps any earlier file; the
// missing parent folders are made. False with the reason in outReason (when given): the file
// named and the system's words ("Permission denied", "No space left on device").
bool WritePresetFile(const std::string& path, const PresetData& preset, std::string* outReason = nullptr);
bool ReadPresetFile(const std::string& path, PresetData& preset, int options);
std::string GetPresetsFolderPath();
bool RemoveTempPresetFolder();

} // namespace Corvane::JuceCorvaneLib
