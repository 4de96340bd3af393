#pragma once

// The sample references of presets checked against the component's factory samples and the
// installed ones, for the factory-bank import: missing factory samples are copied into the
// component, user samples that the factory holds are re-pointed, preview slots are emptied.
// Which parameters hold samples is read from "SamplesParameters.xml". Worker thread; touches
// only the preset given and files.

#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/Preset/PresetData.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

struct SampleParameterInfo
{
    std::string param;
    int32_t preview = 0;   // 1: a preview slot, emptied by the check
};

struct SampleHelper
{
    std::vector<SampleParameterInfo> samples;
    std::string folderName;
    std::vector<std::string> exportSubfolders;
    bool exportAll = false;
};

// Where the check reads and writes (tests point them at private folders).
struct SampleCheckFolders
{
    // The folder above the one holding the plug-in's executable: the description file and the
    // component folders lie below it.
    std::string binaryParent;
    // The folder above the resources folder: the installed samples lie below it.
    std::string resourcesParent;
    static SampleCheckFolders Defaults();
    std::string DescriptionFile() const;
};

// The instruments that use sample files.
bool InstrumentHasSamples(InstrumentId id);
// The sample parameters of the instrument; nothing without a description file or a node for it.
std::optional<SampleHelper> GetSampleHelper(InstrumentId id, const SampleCheckFolders& folders);
// The unresolved references as report lines ("\n" each), empty when all resolved.
std::string CheckPresetSamples(PresetData& preset, bool& changed, const SampleCheckFolders& folders);

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
