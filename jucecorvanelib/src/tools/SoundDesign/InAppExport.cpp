// A pack prepared for distribution inside the product: its preset files and samples in a dated
// folder, the bank archive, the recommendation data set, and the folder compressed into a zip.

#include "jucecorvanelib/src/tools/SoundDesign/SoundDesignerModeController.h"

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/Preset/PresetBankArchive.h"
#include "jucecorvanelib/src/Preset/PresetConversions.h"
#include "jucecorvanelib/src/Preset/PresetFileUtils.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/tools/SoundDesign/SoundDesignFiles.h"

#include <Poco/Path.h>
#include <Poco/Zip/Compress.h>
#include <nlohmann/json.hpp>

#include <ctime>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

namespace
{
// No feature extraction exists in this product: the data set stays empty, and its generation's
// failure does not stop an export.
constexpr bool kHasFeatureExtractor = false;

// The name has minute resolution in local time, so two exports of one pack started within the same
// minute share a folder. The existence tests before each copy then keep the files already there.
std::string DatedFolderName()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The pattern yields 14 characters for a four-digit year, so 32 bytes leave ample room for the
    // terminator.
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d_%Hh%M", &local);
    return text;
}

// Sums the findings of all kinds. The export compares two such totals, so the value matters only
// as a difference: 5 before and 7 after means this run added 2.
std::size_t CountFindings(const PresetCheckResultContainer& container)
{
    std::size_t count = 0;
    for (const auto& [kind, list] : container.mFindings)
        count += list.size();
    return count;
}
} // namespace

// Copies the preset files and their samples first, then builds the bank archive, the
// recommendation data and the zip from the same dated folder. A preset that cannot be used becomes
// a finding and is skipped; a missing sample file ends the whole export.
void SoundDesignerModeController::ExportPackToInAppFormat()
{
    SetMessage("Exporting to In App", eMessage_Warning);
    const std::vector<PresetDataId> presets = GetPresets();
    std::vector<PresetData> exported;
    const std::string folder = ResolveExportFolder();
    // The pack name becomes part of folder and file names, so it is checked before any folder is
    // created for it.
    if (!IsFileNamePart(mPackName))
    {
        SetMessage("Invalid pack name " + mPackName, eMessage_Error);
        return;
    }
    // Only this run's findings fail it; those of an earlier validation stay for the pages.
    const std::size_t findingsBefore = CountFindings(mErrors);
    const std::string packFolder = folder + "/" + mPackName + "_InApp";
    fs::create_directories(packFolder);
    const std::string root = packFolder + "/" + DatedFolderName();
    fs::create_directory(root);
    PresetBrowserController& browser = GetBrowser();
    const double n = double(presets.size());
    for (const PresetDataId& id : presets)
    {
        if (IsCancelRequested())
            return;
        const std::string path = browser.GetPresetPath(id, true);
        // Built with an empty root, so the findings show a short path; the real one goes into
        // their filePath.
        const std::string relative = GetPresetPath(id, "", id.mIsFactory);
        PresetData preset;
        if (!ReadPresetFile(path, preset, eReadPreset_Upgrade))
        {
            AddValidationMessage(mErrors, 43, relative).filePath = path;
            continue;
        }
        // Converted before the target folder and the sample owner are chosen, since both are taken
        // from preset.mId and not from the listed id.
        if (preset.mId.mInstrument == 60 && preset.mId.mMode == eMode_Single)
            ConvertOrviskSlotToPluginSingle(preset, 1, false);
        const int version = IsPresetArchiveFile(mErrors, path);
        // For versions 8 and 9 the source file itself is rewritten from the upgraded data. This
        // must precede the copy below, which takes the file from disk and not the preset in
        // memory.
        if ((version == 8 || version == 9) && !WritePresetFile(path, preset))
        {
            AddValidationMessage(mErrors, 43, relative + " - write failed").filePath = path;
            continue;
        }
        // The name is used as the file name under the presets folder, so it must not lead to
        // another folder.
        if (!IsSinglePathComponent(preset.mId.mName))
        {
            AddValidationMessage(mErrors, 43, relative + " - invalid name").filePath = path;
            continue;
        }
        exported.push_back(preset);
        const InstrumentInfo* info = GetInstrumentInfo(ToInstrumentId(preset.mId.mInstrument));
        const fs::path presetsFolder = fs::path(root) / "presets" / (info != nullptr ? info->slug : "");
        fs::create_directories(presetsFolder);
        const fs::path target = presetsFolder / preset.mId.mName;
        // copy_file without options throws when the target exists. With the test, the first preset
        // of a given instrument and name stays in the folder.
        if (!fs::exists(target))
            fs::copy_file(path, target);
        std::vector<FileToExport> files;
        mPresetManager->CollectAdditionalFiles(preset, files, true);
        for (const FileToExport& file : files)
        {
            // The owning instrument is looked up from the file stem of this field; 0 means no
            // match, and the sample then goes to the folder of the preset's own instrument.
            InstrumentId owner = GetInstrumentIdFromName(fs::path(file.mUnused).stem().string());
            if (owner == 0)
                owner = ToInstrumentId(preset.mId.mInstrument);
            const InstrumentInfo* ownerInfo = GetInstrumentInfo(owner);
            const fs::path samples = fs::path(root) / "samples" / (ownerInfo != nullptr ? ownerInfo->slug : "");
            fs::create_directories(samples);
            if (!fs::exists(file.mSourcePath))
            {
                mProgress = 1.0;
                SetMessage("Error ! The sample " + file.mSourcePath + " doesn't exist", eMessage_Error);
                return;
            }
            const fs::path destination = samples / fs::path(file.mSourcePath).filename();
            // Samples are stored by file name alone within an instrument's folder, so one used by
            // several presets is copied once.
            if (!fs::exists(destination))
                fs::copy_file(file.mSourcePath, destination);
        }
        // The preset loop accounts for half of the progress: with 10 presets each adds 0.05.
        // Skipped presets add nothing, which is why a fixed value is set before the compression.
        AddProgress(0.5 / n);
    }
    const std::string extension = browser.GetBankExtension();
    SetMessage("Exporting to " + extension + "... (may take some time)", eMessage_Warning);
    // Taken before the bank is exported; the outcome of that step counts separately through
    // bankExported.
    const bool hadErrors = CountFindings(mErrors) > findingsBefore;
    const bool bankExported = mPresetManager->Export(root + "/" + mPackName + "." + extension, exported).first;
    AddProgress(0.25);
    if (IsCancelRequested())
    {
        mProgress = 1.0;
        SetMessage("...", eMessage_Warning);
        return;
    }
    // The folder must exist before the generation runs, because opening an output stream does not
    // create directories.
    fs::create_directories(root + "/recommendation");
    // The generation is the left operand, so it always runs and writes its files; with the
    // constant false its result cannot end the export.
    if (!GenerateRecommendationData(root, false, false, true, true) && kHasFeatureExtractor)
    {
        SetMessage("Error - Recommendation generation failed", eMessage_Error);
        return;
    }
    SetMessage("Compressing to zip... (may take some time)", eMessage_Warning);
    mProgress = 0.8;
    {
        // The zip lies beside the dated folder, not inside it, so it does not try to pack itself.
        // close() writes the archive's directory, and the end of the block then closes the stream
        // before success is reported. The last argument of addRecursive leaves the root folder
        // itself out of the entry names.
        std::ofstream out(root + ".zip", std::ios::binary | std::ios::trunc);
        Poco::Zip::Compress compress(out, true, false);
        compress.addRecursive(Poco::Path::forDirectory(root), Poco::Zip::ZipCommon::CM_DEFLATE,
                              Poco::Zip::ZipCommon::CL_MAXIMUM, true);
        compress.close();
    }
    mProgress = 1.0;
    // A cancel seen here changes only the message, as the zip has already been written.
    if (IsCancelRequested())
        SetMessage("Cancelling...", eMessage_Warning);
    else if (hadErrors || !bankExported)
        SetMessage("Error " + mPackName + " : Check _CONVERSION_INVALID.txt", eMessage_Error);
    else
        SetMessage("Successfully exported " + mPackName + " to InApp", eMessage_Success);
}

// Walks the chosen presets, notes each as a failure, and writes the data set and the text report
// into the recommendation folder, which the caller must have created.
bool SoundDesignerModeController::GenerateRecommendationData(const std::string& folder, bool allFactoryPresets,
                                                             bool checkOnly, bool writeDataSet, bool completionRequired)
{
    // Stays empty when the instrument is unknown or of kind 9, when the result list is in use, or
    // when no pack is named; the rest of the method then runs with n equal to 0.
    std::vector<PresetDataId> presets;
    if (allFactoryPresets)
    {
        const InstrumentInfo* info = GetInstrumentInfo(ToInstrumentId(mInstrumentKey));
        if (info == nullptr || info->kind != 9)
            presets = GetAllPresets();
    }
    else if (!mUseResultList && !mPackName.empty())
        presets = GetPresets();
    nlohmann::json dataSet;
    std::vector<std::string> failures;
    const std::size_t n = presets.size();
    std::size_t walked = 0;
    bool completed = false;
    // The first cancel test comes before any preset, the later ones after each, so the message
    // gives the exact number handled.
    if (n != 0 && IsCancelRequested())
    {
        mProgress = 1.0;
        SetMessage("Generation cancelled, done 0/" + std::to_string(n), eMessage_Warning);
    }
    else
        for (const PresetDataId& id : presets)
        {
            ++walked;
            mProgress = double(walked) / double(n);
            SetMessage("Generating " + id.mBank + "/" + id.mName + " - " + std::to_string(walked) + " / " +
                           std::to_string(n),
                       eMessage_Warning);
            // Without a feature extractor no entry is produced.
            failures.push_back(id.mBank + "/" + id.mName + " - " + GetInstrumentName(ToInstrumentId(id.mInstrument), true) +
                               " - Path : " +
                               GetPresetPath(id, GetInstrumentName(ToInstrumentId(id.mInstrument), true), id.mIsFactory));
            // The last preset completes the run before a cancel is looked at. With no presets the
            // loop does not run and completed stays false.
            if (walked == n)
                completed = true;
            else if (IsCancelRequested())
            {
                mProgress = 1.0;
                SetMessage("Generation cancelled, done " + std::to_string(walked) + "/" + std::to_string(n),
                           eMessage_Warning);
                break;
            }
        }
    const std::string recommendation = folder + "/recommendation";
    if (writeDataSet)
    {
        // Nothing is added to dataSet, so the file holds the JSON text null.
        std::ofstream out(recommendation + "/dataset_mfcc.json", std::ios::binary | std::ios::trunc);
        if (out.is_open())
            out << dataSet.dump(4);
    }
    // A cancelled or empty run writes no report, so an existing one is kept.
    if (completed && IsFileNamePart(mPackName))
    {
        std::ofstream out(recommendation + "/" + mPackName + (checkOnly ? "_CHECKED" : "_GENERATED") + ".txt",
                          std::ios::binary | std::ios::trunc);
        for (const std::string& line : failures)
            out << line << "\n";
    }
    if (checkOnly)
    {
        if (failures.empty())
            SetMessage("OK", eMessage_Success);
        else
            SetMessage("Failed to generate " + std::to_string(failures.size()) + " files", eMessage_Warning);
    }
    else
        SetMessage("Generated " + std::to_string(walked) + " / " + std::to_string(n) + " files", eMessage_Success);
    // With completionRequired an empty list returns false; without it, a run that handled no
    // preset returns true.
    return (completed || !completionRequired) && failures.empty();
}

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
