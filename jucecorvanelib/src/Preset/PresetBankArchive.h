#pragma once

// Bank archives: a list of presets leaves as one zip archive (one member per preset, its
// carried files inside the member, plus the bank image) and comes back the same way.
// Both run synchronously on the calling thread.

#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/Preset/PresetNameRules.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

using ImportHandler = std::function<void(PresetData&, std::vector<FileToImport>&)>;
using ExportHandler = std::function<void(PresetData&, std::vector<FileToExport>&)>;

// Where an import or export finds and puts its files.
struct BankArchiveFolders
{
    // Folder of the bank images; may throw when it cannot be found.
    std::function<std::string()> bankImageFolder;
    // Carried files are written below this folder and never outside it.
    std::function<std::string()> carriedFilesRoot;

    // The shared folder's "/images/norl8_images/packs", and the user data folder that holds
    // the presets folder.
    static BankArchiveFolders Defaults();
};

extern const char* const kTemporaryBankImageName;   // "__Bank_Image"
constexpr uint64_t kMaxBankContentBytes = 1024ull << 20;

// Reads the archive's presets (appended to `presets`) and writes their carried files.
// Presets whose files cannot be written, or whose bank or preset name the name rule refuses
// (DescribeImportedPresetRefusal says why), are reported in failedIds; the others are read. Throws CException for a
// malformed zip structure. An archive whose entries would leave their folder, are no regular
// files or hold more than kMaxBankContentBytes is refused whole before anything is written:
// false, with the reason for the user in outRefusal when given.
bool Import(const std::string& archivePath, std::vector<PresetData>& presets, std::vector<PresetDataId>& failedIds,
            const ImportHandler& handler, const BankArchiveFolders& folders = BankArchiveFolders::Defaults(),
            std::string* outRefusal = nullptr);

// Why Import left out a preset of failedIds, for the user: the name rule broken, or its carried
// files, after its name as ShownName gives it.
std::string DescribeLeftOutPreset(const PresetDataId& id);

// Writes the presets into one archive at the target path. Nothing at the target is removed
// unless the new archive is complete.
std::pair<bool, std::string> Export(const std::string& targetPath, std::vector<PresetData>& presets,
                                    const ExportHandler& handler,
                                    const BankArchiveFolders& folders = BankArchiveFolders::Defaults());

// "Bass_12" -> "Bass"; "Bass_", "Bass_1a" unchanged; "_7" -> "".
std::string StripIndexSuffix(const std::string& name);

// A name that can stand as one file or folder name: not empty, no separator, not "." or "..".
bool IsSinglePathComponent(const std::string& name);

} // namespace Corvane::JuceCorvaneLib
