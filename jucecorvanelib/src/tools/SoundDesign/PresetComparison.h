#pragma once

// The comparison of presets side by side: one column per preset (or part of a multi), rows of
// information, metadata, parameters and data parameters, written as CSV by
// SoundDesignerModeController::ExportPresetParamsToCSV. Pure data; any thread.

#include "jucecorvanelib/src/Preset/PresetData.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
class IPresetManager;
}

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

using ComparisonCells = std::vector<std::optional<std::string>>;
using ComparisonKey = std::pair<std::string, std::string>;   // display name, internal name

struct PresetComparisonSection
{
    std::vector<std::string> mPresetNames;
    std::map<std::string, ComparisonCells> mInfo;
    std::map<std::string, ComparisonCells> mMetadata;
    std::map<ComparisonKey, ComparisonCells> mParameters;
    std::map<ComparisonKey, ComparisonCells> mDataParameters;
    std::map<ComparisonKey, ComparisonCells> mAddedParameters;
    std::map<ComparisonKey, ComparisonCells> mAddedDataParameters;
};

// Cell p of the row, the row cut or grown to p + 1 cells first.
void SetComparisonCell(ComparisonCells& cells, std::size_t position, std::string text);

// The column at position of the preset (or its part 1 or 2) in the section.
void FillComparisonSection(PresetComparisonSection& section, std::size_t position, const PresetData& preset,
                           bool isMulti, const PresetDataId& identity, int part, IPresetManager* manager);
// A data parameter's bytes as readable text: a mapped parameter's name, a sample reference, the
// text itself, or a hexadecimal dump.
std::string DataParameterValueText(IPresetManager* manager, const std::string& name, const std::string& bytes);
// Difference mode: rows equal in all presets go; with two presets rows only one has move to the
// "Added" tables.
void ReduceComparisonSection(PresetComparisonSection& section, std::size_t presetCount, bool twoPresets);
// The section as the file shows it (title line and its tables).
std::string WriteComparisonSection(const PresetComparisonSection& section, const std::string& title, bool twoPresets,
                                   bool difference);

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
