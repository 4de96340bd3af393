#pragma once
// Which parameters of a preset hold samples and where such samples go: the export description
// of one instrument, read from a live samples manager or from the instrument's actions
// document. The controller hands it to the preset sample operations when a preset is exported,
// imported or sent to a hardware device.
//
// The reading of actions documents and the preset operations come from the library that builds
// the samples rules: it installs them in SampleExportOperations; an operation that is not
// installed is not available (the reader gives nothing, the preset operations leave the preset
// as it is).
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "basictools/xml_tools.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
class PresetData;
}

namespace Corvane::VodizivUdo
{

struct SampleExportHelper
{
    std::vector<std::string> sampleParamNames;
    std::vector<std::string> processorParamNames;   // paired with the sample parameters by position
    std::vector<std::string> ignoreExportExtensions;
    std::vector<std::string> ignoreExportFolders;
    std::vector<std::string> exportSubfolders;       // per sample parameter, empty when none
    std::string samplesFolder;
    bool fullInAppExport = false;
};

// The preset operations take the preset, an object of the caller passed through unchanged (the
// list of files of the operation), the description, a name prefix and, for the first two, a flag.
struct SampleExportOperations
{
    // Document path, its "rootnode", a build context, the instrument id; nothing when the
    // document describes no samples. May throw.
    std::function<std::optional<SampleExportHelper>(const std::string&, rapidxml::xml_node<char>&,
                                                    JuceCorvaneLib::SShared&, int32_t)>
        mReadFromXML;
    std::function<void(JuceCorvaneLib::PresetData&, void*, const SampleExportHelper&, const std::string&, bool)>
        mProcessPresetSamplePaths;
    std::function<void(JuceCorvaneLib::PresetData&, void*, const SampleExportHelper&, const std::string&, bool)>
        mProcessPresetSampleFiles;
    std::function<void(JuceCorvaneLib::PresetData&, void*, const SampleExportHelper&, const std::string&)>
        mPrepareToSendToHardware;
};
SampleExportOperations& GetSampleExportOperations();

} // namespace Corvane::VodizivUdo
