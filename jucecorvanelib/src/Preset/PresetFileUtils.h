#pragma once

// Between the preset record and the file system: whole presets from streams, ids from
// files, the id brought in line with the file's name and folder, favourite side-car files,
// carried files of export entries, version stamps, variation indexes and the file checks of
// the pack validation. Stateless free functions; any thread.

#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/Preset/PresetValidationReport.h"

#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

enum ReadPresetIdFlags : int
{
    eReadId_CheckFileSystem = 1,
    eReadId_MigrateCategories = 2,
};

// Release version text stamped into preset-player presets.
extern const char* const kReleaseVersion;

PresetData ReadPresetDataFromStream(std::istream& in);
bool ReadPresetId(const std::string& path, PresetDataId& id, int flags);
// Rewrites the file (through a temporary file and a rename) when its stored name or bank
// disagrees with the file's name or folder. Errors propagate.
void CheckPresetDataAgainstFileSystem(const std::string& path, PresetDataId& id);

std::string GetFavoriteSideCarPath(const std::string& presetPath);
void ReadFavoriteSideCar(const std::string& presetPath, PresetDataId& id);
bool WriteFavoriteSideCar(const std::string& presetPath, const PresetDataId& id);

std::string DescribePresetData(const PresetData& preset);

void AddFilesToStream(std::ostream& out, const std::vector<FileToExport>& files);
bool ReadFilesFromStream(std::istream& in, std::vector<FileToImport>& files);

void StampMultiPresetVersion(InstrumentId instrument, PresetDataId& id, bool alsoLast);

bool UpdateVariationIndex(PresetData& preset, int part);
bool CheckVariationIndex(const PresetData& preset, int part);
bool IsVariationIndexAvailable(InstrumentId instrument, int32_t index);
// The variation index from the variation parameter (0 when the instrument has no variation
// or the preset no such value); instrument 7 also takes its mode from it.
void DeriveVariationIndex(PresetData& preset);
// Variation of an instrument from its variation parameter's value (0 when it has none).
int32_t ComputeVariationIndex(std::size_t variationCount, float value);

std::string GetDefaultPresetPath(const std::string& suffix);
std::pair<int32_t, int32_t> ParsePresetVersionString(const std::string& text);

int IsPresetArchiveFile(PresetValidationReport& report, const std::string& path);
void CheckPresetName(const PresetData& preset, PresetValidationReport& report, const std::string& fileName,
                     bool checkLength);

} // namespace Corvane::JuceCorvaneLib
