// Preset files, bank archives and zip archives: what users exchange and download.

#include "FuzzSupport.h"
#include "FuzzTargets.h"

#include "jucecorvanelib/src/Preset/PresetBankArchive.h"
#include "jucecorvanelib/src/Preset/PresetFileUtils.h"
#include "jucecorvanelib/src/Preset/PresetUpgrade.h"
#include "ziptool/src/ZipFile.h"

#include <sstream>

namespace Corvane::Fuzz
{

// Offers the input to one of three readers: a preset is parsed and then upgraded, a bank archive
// is imported from a file, and a zip archive is read from memory. The bodies share no variables,
// and each turns a std::exception into a plain return of 0.
int PresetFile(const uint8_t* inData, size_t inSize)
{
    // Built with an explicit length, so zero bytes inside the input do not cut it short.
    std::istringstream in(std::string(reinterpret_cast<const char*>(inData), inSize));
    try
    {
        JuceCorvaneLib::PresetData preset = JuceCorvaneLib::ReadPresetDataFromStream(in);
        JuceCorvaneLib::UpdatePresetData(preset);
    }
    catch (const std::exception&)
    {
        // Refused: what the preset manager reports.
    }
    return 0;
}

int BankArchive(const uint8_t* inData, size_t inSize)
{
    const std::string path = WriteInputFile(inData, inSize, "bank.zip");
    JuceCorvaneLib::BankArchiveFolders folders;
    // Both folders lie under the scratch folder, keeping what is placed in them away from real
    // user folders.
    folders.bankImageFolder = [] { return ScratchFolder() + "/images"; };
    folders.carriedFilesRoot = [] { return ScratchFolder() + "/carried"; };
    std::vector<JuceCorvaneLib::PresetData> presets;
    std::vector<JuceCorvaneLib::PresetDataId> failed;
    try
    {
        // The callback does nothing: it neither changes a preset nor adds files to import.
        JuceCorvaneLib::Import(
            path, presets, failed, [](JuceCorvaneLib::PresetData&, std::vector<JuceCorvaneLib::FileToImport>&) {}, folders);
    }
    catch (const std::exception&)
    {
    }
    return 0;
}

int ZipArchive(const uint8_t* inData, size_t inSize)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(inData), inSize));
    try
    {
        JuceCorvaneLib::ZipFile archive;
        archive.Read(in);
    }
    catch (const std::exception&)
    {
    }
    return 0;
}

} // namespace Corvane::Fuzz
