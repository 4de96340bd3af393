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
// One line of a pack's comments file, "<preset path under the root>;<comment>" (or "," as the
// separator; the comment may stand in double quotes): that preset's comment rewritten. Empty when
// done, else the message saying why not (no separator, a preset outside the root or unreadable, a
// failed write). Any thread (the preset files are its only state; CommentFiles.cpp).
std::string ImportCommentLine(const std::string& inRoot, const std::string& inLine);

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
