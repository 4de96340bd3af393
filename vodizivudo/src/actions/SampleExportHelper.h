#pragma once
// Which parameters of a preset hold samples and where such samples go: the export description
// of one instrument, read from a live samples manager or from the instrument's actions
// document. The controller hands it to the preset sample operations when a preset is exported,
// imported or sent to a hardware device.
//
// The samples rules' library installs the reading of actions documents and the preset
// operations in SampleExportOperations; an operation that is not installed is not available
// (the reader gives nothing, the preset operations leave the preset as it is).
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "basictools/xml_tools.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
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

// A "samplesmanager" element as written: parameter names, extensions and export settings.
struct SamplesManagerElement
{
    std::vector<std::string> sampleParamNames;
    std::vector<std::string> processorParamNames;
    std::vector<std::string> extensions;
    std::vector<std::string> exportSubfolders;
    std::vector<std::string> ignoreExportExtensions;
    std::vector<std::string> ignoreExportFolders;
    bool fullInAppExport = false;
};
// Throws CException "[SAMPLES MANAGER] unknown tag name <name>" for a child other than "sample",
// and "[SAMPLES MANAGER] missing param id for sample and/or processor path <name>".
SamplesManagerElement ReadSamplesManagerElement(rapidxml::xml_node<char>& inNode, JuceCorvaneLib::SShared& ioShared);

// The export description an actions document gives (the last "samplesmanager" met, following
// "xmlfile_actions" references until one gives a description); none without one. May throw.
std::optional<SampleExportHelper> GetSampleExportHelperFromXML(const std::string& inPath,
                                                               rapidxml::xml_node<char>& inRoot,
                                                               JuceCorvaneLib::SShared& ioShared,
                                                               int32_t inInstrumentId);

// One file a preset's samples bring along: where it is, where it goes (relative to the receiving
// side's main samples folder, the text the preset now stores) and the samples folder it was
// taken from (empty for a file from outside it).
struct ExportedSampleFile
{
    std::string sourcePath;
    std::string relativePath;
    std::string baseFolder;
    bool operator==(const ExportedSampleFile& inOther) const
    {
        return sourcePath == inOther.sourcePath && relativePath == inOther.relativePath &&
               baseFolder == inOther.baseFolder;
    }
};
// Files taken out of an archive: their path in the archive, relative to a samples folder, and
// their bytes. After the import each names its full destination, or is gone when none is needed.
using ImportedSampleFiles = std::vector<std::pair<std::string, std::string>>;

// Export into a bank or pack archive: the files to put in, the references rewritten below the
// samples tree. With the pack exemption, samples of the preset's own pack are not ignored.
void CollectExportSamples(JuceCorvaneLib::PresetData& ioPreset, std::vector<ExportedSampleFile>& ioFiles,
                          const SampleExportHelper& inHelper, const std::string& inPrefix, bool inPackExemption);
// Import with the files of an archive: where each goes in the samples folder (a numbered name on
// a conflict, none when the file is already there), the references following. An archive path or
// pack name that would leave the samples folder is refused: its file is dropped, the reference kept.
void RelocateImportedSamples(JuceCorvaneLib::PresetData& ioPreset, ImportedSampleFiles& ioFiles,
                             const SampleExportHelper& inHelper, const std::string& inPrefix);
// Before sending to a hardware device: the files that go along (each once), references to files
// outside the samples folder rewritten below "User".
void CollectHardwareSamples(JuceCorvaneLib::PresetData& ioPreset, std::vector<ExportedSampleFile>& ioFiles,
                            const SampleExportHelper& inHelper, const std::string& inPrefix);

// The preset operations take the preset, the caller's list of files (ExportedSampleFile for
// export and hardware, ImportedSampleFiles for import), the description, a name prefix and, for
// the first two, a flag.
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
// Installed with the operations above.
SampleExportOperations& GetSampleExportOperations();

} // namespace Corvane::VodizivUdo
