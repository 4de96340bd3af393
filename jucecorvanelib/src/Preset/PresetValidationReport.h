#pragma once

// Findings of a pack validation: problem number to the findings of that number, in the
// order they were added. A finding may keep a copy of the preset it is about.

#include "jucecorvanelib/src/Preset/PresetData.h"

#include <cstdint>
#include <list>
#include <map>
#include <string>

namespace Corvane::JuceCorvaneLib
{

struct PresetValidationFinding
{
    int32_t errorType = 0;
    std::string message;
    std::string path;
    std::string fullPath;
    // The file the preset was read from, when the finder knew it (a fix replaces that file).
    std::string filePath;
    bool hasPreset = false;
    PresetData preset;
};

struct PresetValidationReport
{
    std::map<int32_t, std::list<PresetValidationFinding>> mFindings;
    std::string mBaseFolder;

    bool Empty() const { return mFindings.empty(); }
    std::size_t Count(int32_t errorType) const;
    // Messages of one problem number, in order.
    std::list<std::string> Messages(int32_t errorType) const;
};

PresetValidationFinding& AddValidationEntry(PresetValidationReport& report, int32_t errorType,
                                            const std::string& message, const PresetData& preset);
PresetValidationFinding& AddValidationMessage(PresetValidationReport& report, int32_t errorType,
                                              const std::string& message);
// A finding fixed: the first finding of its number with its full path leaves the report (and the
// number with its last finding); the findings of the same preset under other numbers take its
// preset and its path. Paths are compared byte for byte.
void ResolveValidationEntry(PresetValidationReport& report, const PresetValidationFinding& finding);

// Label shown for a problem number; the empty text for a number without a label.
std::string GetValidationErrorLabel(int32_t errorType);

} // namespace Corvane::JuceCorvaneLib
