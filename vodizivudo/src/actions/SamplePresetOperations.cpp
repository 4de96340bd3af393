// The preset operations of the samples: the files a preset's samples take along when it leaves
// (export, hardware) and where the files that come with an imported preset go, the preset's
// references rewritten to where the files lie. Message thread.

#include "vodizivudo/src/actions/SampleExportHelper.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/Preset/AudioSample.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/PresetBrowser/PathSafety.h"
#include "vodizivudo/src/actions/SampleFolders.h"

#include <boost/filesystem/path.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace Corvane::VodizivUdo
{

namespace
{
namespace fs = std::filesystem;
using JuceCorvaneLib::AudioSample;

// Each slot's key in the preset and its stored text; slots the preset lacks are left out.
template <class Visit>
void ForEachSampleSlot(JuceCorvaneLib::PresetData& ioPreset, const SampleExportHelper& inHelper,
                       const std::string& inPrefix, Visit inVisit)
{
    for (size_t k = 0; k < inHelper.sampleParamNames.size(); ++k)
    {
        const std::string key = inPrefix + inHelper.sampleParamNames[k];
        const auto found = ioPreset.mDataValues.find(key);
        if (found == ioPreset.mDataValues.end())
            continue;
        // The data is handed over by reference so that the visitor can overwrite the slot. The
        // text comes from a separate deserialised sample that lives until the call returns, so it
        // stays valid after such a write.
        inVisit(k, found->second, AudioSample::Deserialize(found->second).GetText());
    }
}

// The last argument is the folder index. SamplesManager::Create registers the instrument's samples
// folder first, as index 0, so the text has to be relative to that folder.
void StoreReference(std::string& outData, const std::string& inText)
{
    outData = AudioSample::Serialize(AudioSample(inText, 0, 0));
}

// The list may be shorter than the slots. An empty name drops out when joined: "User", "" and
// "Bank" give "User/Bank".
std::string SubfolderOf(const SampleExportHelper& inHelper, size_t inSlot)
{
    return inSlot < inHelper.exportSubfolders.size() ? inHelper.exportSubfolders[inSlot] : std::string();
}

// The comparison includes the dot and is case sensitive, so an entry ".wav" does not cover
// "kick.WAV".
bool HasIgnoredExtension(const SampleExportHelper& inHelper, const std::string& inText)
{
    const std::string extension = fs::path(inText).extension().string();
    return std::find(inHelper.ignoreExportExtensions.begin(), inHelper.ignoreExportExtensions.end(), extension) !=
           inHelper.ignoreExportExtensions.end();
}

// dir/name.wav and k give dir/name_k.wav.
std::string MakeNumberedPath(const std::string& inPath, int inNumber)
{
    // Only the last extension is split off: "a.b.wav" with 1 gives "a.b_1.wav". Without a parent
    // folder the result is a bare file name.
    const fs::path path(inPath);
    const std::string numbered = path.stem().string() + "_" + std::to_string(inNumber) + path.extension().string();
    return (path.parent_path() / numbered).string();
}

bool FileContentEquals(const fs::path& inPath, const std::string& inContents)
{
    std::error_code error;
    // Comparing sizes first avoids reading a file that cannot match. The error is tested last
    // because file_size sets it.
    if (!fs::is_regular_file(inPath, error) || fs::file_size(inPath, error) != inContents.size() || error)
        return false;
    std::ifstream stream(inPath, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    return bytes == inContents;
}

// A text joined below the samples folder must stay inside it: not absolute, no "..".
bool IsSafeRelative(const std::string& inText)
{
    const fs::path path(inText);
    if (path.has_root_path())
        return false;
    // Whole elements are compared, so a name like "kick..old.wav" passes. An empty text has no
    // elements and passes too, which lets a slot without a subfolder through.
    return std::none_of(path.begin(), path.end(), [](const fs::path& inElement) { return inElement == ".."; });
}

// Where an imported file would be written, when that place lies inside the samples folder.
bool IsSafeDestination(const std::string& inSamplesFolder, const fs::path& inDestination)
{
    return JuceCorvaneLib::IsInsideFolder(boost::filesystem::path(inSamplesFolder),
                                          boost::filesystem::path(inDestination.string()));
}
} // namespace

// Appends a source and an archive path per exported sample and rewrites the preset's reference to
// the archive path, so the caller's preset is changed. A skipped slot keeps its reference and adds
// no file.
void CollectExportSamples(JuceCorvaneLib::PresetData& ioPreset, std::vector<ExportedSampleFile>& ioFiles,
                          const SampleExportHelper& inHelper, const std::string& inPrefix, bool inPackExemption)
{
    const std::string& pack = ioPreset.mId.mBank;
    ForEachSampleSlot(ioPreset, inHelper, inPrefix, [&](size_t inSlot, std::string& ioData, const std::string& inText) {
        const bool ownPack = inText.find("Factory/" + pack) != std::string::npos;
        // The exemption lifts both the extension and the folder filter, either for samples of the
        // preset's own factory pack or for the whole instrument when fullInAppExport is set.
        const bool exempt = inPackExemption && (ownPack || inHelper.fullInAppExport);
        if (inText.empty() || (HasIgnoredExtension(inHelper, inText) && !exempt))
            return;
        ExportedSampleFile file;
        // A full path is used as it stands: the folder filter does not apply to it and baseFolder
        // is not set.
        if (fs::path(inText).has_root_directory())
            file.sourcePath = inText;
        else
        {
            const bool ignoredFolder =
                std::any_of(inHelper.ignoreExportFolders.begin(), inHelper.ignoreExportFolders.end(),
                            [&](const std::string& inFolder) { return inText.find(inFolder) != std::string::npos; });
            if (ignoredFolder && !exempt)
                return;
            file.sourcePath = (fs::path(inHelper.samplesFolder) / inText).string();
            file.baseFolder = inHelper.samplesFolder;
        }
        // Taking the first element needs a non-empty text, which the test at the top ensures.
        // Outside "Factory" the original folders are dropped: "Kits/kick.wav" with subfolder
        // "Drums" and pack "Bank" becomes "User/Drums/Bank/kick.wav".
        if (*fs::path(inText).begin() == "Factory")
            file.relativePath = inText;
        else
            file.relativePath =
                (fs::path("User") / SubfolderOf(inHelper, inSlot) / pack / fs::path(inText).filename()).string();
        StoreReference(ioData, file.relativePath);
        ioFiles.push_back(std::move(file));
    });
}

// Matches each slot's reference to an archive entry and decides where that entry goes. Afterwards
// a handled entry either holds the path to write to, below the samples folder, or has been erased
// because nothing is to be written. Entries that no slot refers to stay as they were.
void RelocateImportedSamples(JuceCorvaneLib::PresetData& ioPreset, ImportedSampleFiles& ioFiles,
                             const SampleExportHelper& inHelper, const std::string& inPrefix)
{
    const fs::path samples(inHelper.samplesFolder);
    const std::string& pack = ioPreset.mId.mBank;
    ForEachSampleSlot(ioPreset, inHelper, inPrefix, [&](size_t inSlot, std::string& ioData, const std::string& inText) {
        // Both sides are normalised, so "a/./b.wav" in the preset finds "a/b.wav" in the archive.
        const std::string wanted = NormalizeFolderPath(inText);
        if (wanted.empty())
            return;
        const auto pair = std::find_if(ioFiles.begin(), ioFiles.end(), [&](const auto& inFile) {
            return NormalizePathLexically(inFile.first) == wanted;
        });
        if (pair == ioFiles.end())
            return;
        // An archive whose entry or pack name would lead out of the samples folder is refused.
        const std::string subfolder = SubfolderOf(inHelper, inSlot);
        // The pack and the subfolder are tested as well because they become elements of the
        // relocated path below. The test has to come before the first use of the joined path.
        if (!IsSafeRelative(pair->first) || !IsSafeRelative(pack) || !IsSafeRelative(subfolder) ||
            !IsSafeDestination(inHelper.samplesFolder, samples / pair->first))
        {
            CLOG_ERROR("preset", "[Samples] Refused sample file of the archive: ", pair->first);
            ioFiles.erase(pair);
            return;
        }
        fs::path destination = samples / pair->first;
        // Nothing lies at the archive's own path yet. Factory files go there unchanged; others
        // move to the folder of their slot and pack, unless they are already there.
        if (!PathExists(destination))
        {
            const fs::path archived(pair->first);
            if (*archived.begin() == "Factory")
            {
                pair->first = destination.string();
                return;
            }
            const fs::path relocated =
                fs::path(ioPreset.mId.mIsFactory ? "Factory" : "User") / subfolder / pack / archived.filename();
            if (relocated == archived)
            {
                pair->first = destination.string();
                return;
            }
            // The reference is changed before the new place is examined, because it names that
            // place whether the file is written now or already exists.
            StoreReference(ioData, relocated.string());
            destination = samples / relocated;
            if (!PathExists(destination))
            {
                pair->first = destination.string();
                return;
            }
            // The relocated place is taken. The entry stays relative here because the numbering
            // below derives both the reference and the final path from it.
            pair->first = relocated.string();
        }
        std::error_code error;
        if (fs::is_regular_file(destination, error))
        {
            // For equal contents or one of these extensions the file on disk is kept, even if its
            // contents differ, and the archive's copy is dropped. The reference already names that
            // file.
            const std::string extension = destination.extension().string();
            if (FileContentEquals(destination, pair->second) || extension == ".wav" || extension == ".vexa" ||
                extension == ".vexx" || extension == ".sfz")
            {
                ioFiles.erase(pair);
                return;
            }
        }
        int number = 1;
        // Stops at the first number whose place is free or already holds the same bytes. If
        // "kick.aif" and "kick_1.aif" exist with other contents and "kick_2.aif" is free, the
        // number is 2.
        for (;; ++number)
        {
            const fs::path candidate = MakeNumberedPath(destination.string(), number);
            if (!PathExists(candidate) || FileContentEquals(candidate, pair->second))
                break;
        }
        const fs::path candidate = MakeNumberedPath(destination.string(), number);
        // The reference must be stored while the path is still relative; the samples folder is put
        // in front only afterwards.
        pair->first = MakeNumberedPath(pair->first, number);
        StoreReference(ioData, pair->first);
        // Asking again tells which condition ended the loop: a free place gets the file, an equal
        // file makes the entry superfluous.
        if (!PathExists(candidate))
            pair->first = (samples / pair->first).string();
        else
            ioFiles.erase(pair);
    });
}

// Differs from the export in that relative texts keep their path and reference, slot subfolders
// are not used and there is no exemption from the ignored extensions.
void CollectHardwareSamples(JuceCorvaneLib::PresetData& ioPreset, std::vector<ExportedSampleFile>& ioFiles,
                            const SampleExportHelper& inHelper, const std::string& inPrefix)
{
    // This overload of canonical throws when the folder does not exist, so the samples folder must
    // be there even for a preset without samples.
    const std::string root = fs::canonical(inHelper.samplesFolder).string();
    const std::string& pack = ioPreset.mId.mBank;
    ForEachSampleSlot(ioPreset, inHelper, inPrefix, [&](size_t, std::string& ioData, const std::string& inText) {
        if (inText.empty() || HasIgnoredExtension(inHelper, inText))
            return;
        ExportedSampleFile file;
        if (fs::path(inText).has_root_directory())
        {
            file.sourcePath = inText;
            // The reference follows the file: "/home/kick.wav" in pack "Bank" becomes
            // "User/Bank/kick.wav".
            file.relativePath = (fs::path("User") / pack / fs::path(inText).filename()).string();
            StoreReference(ioData, file.relativePath);
        }
        else
        {
            file.sourcePath = (fs::path(root) / inText).string();
            file.relativePath = inText;
        }
        file.baseFolder = root;
        // Slots that share a sample add it once. The list is not cleared first, so files from
        // earlier calls count as well.
        if (std::find(ioFiles.begin(), ioFiles.end(), file) == ioFiles.end())
            ioFiles.push_back(std::move(file));
    });
}

} // namespace Corvane::VodizivUdo
