/*
 * Carries a list of presets into one zip archive and back. Import checks the zip as a whole, then
 * takes its members one by one: preset text is parsed, its names are cleaned and checked, its
 * carried files are written below a root folder, and the migrated record joins a working copy that
 * replaces the caller's list at the end. Export goes the other way, adjusting the caller's records
 * in place, building the zip in memory and touching the target path last. Both depend on the same
 * member layout, preset first and carried files after it, and on the folder callbacks of
 * BankArchiveFolders.
 */
#include "jucecorvanelib/src/Preset/PresetBankArchive.h"

#include "basictools/CException.h"
#include "basictools/FileReplace.h"
#include "basictools/PathUtils.h"
#include "basictools/Resources.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/Preset/PresetArchive.h"
#include "jucecorvanelib/src/Preset/PresetCategories.h"
#include "jucecorvanelib/src/Preset/PresetConversions.h"
#include "jucecorvanelib/src/Preset/PresetFileUtils.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/Preset/PresetLog.h"
#include "jucecorvanelib/src/Preset/PresetStrings.h"
#include "ziptool/src/ZipEntryChecks.h"
#include "ziptool/src/ZipFile.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace Corvane::JuceCorvaneLib
{

// Import stores the image of a ".png" member under this one name, so a later image overwrites an
// earlier one. After an import that returns true the file stays there; a failed one removes it.
const char* const kTemporaryBankImageName = "__Bank_Image";

namespace
{
bool EndsWithPng(const std::string& name)
{
    // The comparison is case-sensitive: "Bank.PNG" does not match, and Import would parse such a
    // member as a preset.
    return name.size() >= 4 && name.compare(name.size() - 4, 4, ".png") == 0;
}

// A carried file's path: relative, made of plain names, and inside the root once resolved
// (symbolic links included).
bool ResolveCarriedPath(const std::string& root, const std::string& path, fs::path& resolved)
{
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos)
        return false;
    std::size_t start = 0;
    // The bound is <= so that a trailing slash is seen as an empty last part. For "a/" the first
    // pass takes "a" and sets start to 2, which equals the size; the second pass finds an empty
    // part and refuses the path.
    while (start <= path.size())
    {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    std::error_code error;
    // weakly_canonical resolves links in the part of the path that exists and accepts a tail that
    // does not, which is needed because the carried file is usually still to be created.
    const fs::path base = fs::weakly_canonical(fs::path(root), error);
    if (error)
        return false;
    const fs::path full = fs::weakly_canonical(base / path, error);
    if (error)
        return false;
    const auto baseText = base.string();
    const auto fullText = full.string();
    // A text prefix alone is not enough: with the base "/data/user", the path "/data/user2/x"
    // shares the prefix but has '2' where the separator must be. The size test comes first, so the
    // index baseText.size() is inside fullText. A base that ends in '/' already supplies the
    // separator.
    if (fullText.size() <= baseText.size() || fullText.compare(0, baseText.size(), baseText) != 0 ||
        (baseText.back() != '/' && fullText[baseText.size()] != '/'))
        return false;
    resolved = full;
    return true;
}

// Writes the carried files of one preset; false when one of them could not be written.
bool WriteCarriedFiles(const std::vector<FileToImport>& files, const std::string& root)
{
    // A refused or unopenable file does not end the loop; the files after it are still written. A
    // preset reported as failed can therefore leave some of its files on disk.
    bool ok = true;
    for (const auto& file : files)
    {
        // A path needs at least one folder: "kit/a.wav" has the parent "kit", while a bare "a.wav"
        // has none and is skipped.
        const fs::path parent = fs::path(file.mPath).parent_path();
        if (parent.empty())
        {
            PRESET_LOG_ERROR("preset", "operator()", "Additional file: ", file.mPath, " has an empty parent directory");
            continue;
        }
        fs::path target;
        if (!ResolveCarriedPath(root, file.mPath, target))
        {
            PRESET_LOG_ERROR("preset", "operator()", "Couldn't import additional file: ", file.mPath,
                             " is not a path inside ", root);
            ok = false;
            continue;
        }
        const fs::path folder = target.parent_path();
        // These filesystem calls take no error_code, so a system error throws. Import catches it
        // for the member being read and goes on with the next one.
        if (!fs::exists(folder))
        {
            if (!fs::create_directories(folder))
            {
                PRESET_LOG_ERROR("preset", "operator()", "Additional file: could not creat folder for : ", file.mPath);
                continue;
            }
        }
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        if (!out)
        {
            PRESET_LOG_ERROR("preset", "operator()", "Couldn't import additional file: ", file.mPath);
            ok = false;
            continue;
        }
        out.write(file.mContent.data(), static_cast<std::streamsize>(file.mContent.size()));
    }
    return ok;
}

void RemoveTemporaryBankImage(const BankArchiveFolders& folders)
{
    try
    {
        // With an error_code, remove does not throw and a missing file is no error; the try block
        // is there for bankImageFolder(), which may throw.
        std::error_code error;
        fs::remove(fs::path(folders.bankImageFolder()) / kTemporaryBankImageName, error);
    }
    catch (const std::exception&)
    {
        // No bank image folder: nothing can have been left there.
    }
}
} // namespace

BankArchiveFolders BankArchiveFolders::Defaults()
{
    // The folders are held as functions, so nothing is looked up until an import or export needs
    // it, and a lookup that throws does so at that point.
    BankArchiveFolders folders;
    folders.bankImageFolder = [] { return Resources::GetSharedFolder() + "/images/norl8_images/packs"; };
    folders.carriedFilesRoot = [] { return GetParentFolder(GetPresetsFolderPath()); };
    return folders;
}

bool IsSinglePathComponent(const std::string& name)
{
    // An embedded NUL is refused because system calls take the path as a C string and would stop
    // reading it there.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

std::string StripIndexSuffix(const std::string& name)
{
    const auto underscore = name.rfind('_');
    if (underscore == std::string::npos || underscore + 1 == name.size())
        return name;
    // Plain comparisons with '0' and '9' also hold for bytes outside ASCII, which isdigit may not
    // be given as negative char values. Just the last underscore counts: "Bass_1_12" becomes
    // "Bass_1".
    for (std::size_t i = underscore + 1; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9')
            return name;
    return name.substr(0, underscore);
}

// The result and failedIds report different things. A member that cannot be parsed turns the
// result false, while a preset left out for its names or carried files goes into failedIds and
// does not change the result. Readable presets are kept in both cases.
bool Import(const std::string& archivePath, std::vector<PresetData>& presets, std::vector<PresetDataId>& failedIds,
            const ImportHandler& handler, const BankArchiveFolders& folders, std::string* outRefusal)
{
    std::error_code error;
    if (!fs::is_regular_file(archivePath, error))
    {
        PRESET_LOG_ERROR("preset", "Import", "can only import regular files : ", archivePath);
        return false;
    }
    ZipFile zip;
    {
        // The block closes the archive file before any member is handled. No try surrounds the
        // read, so an exception for a malformed zip leaves Import with the caller's list
        // unchanged.
        std::ifstream in(archivePath, std::ios::binary);
        zip.Read(in);
    }
    // An archive from elsewhere is refused whole, before anything of it is written, when one of its
    // entries would not stay inside its folder or is no regular file.
    std::string refusal;
    if (!CheckArchiveEntries(zip, kMaxBankContentBytes, refusal))
    {
        PRESET_LOG_ERROR("preset", "Import", "Refused the archive ", archivePath, " : ", refusal);
        if (outRefusal != nullptr)
            *outRefusal = "The archive was refused: " + refusal + ".";
        return false;
    }

    // An image left by an earlier import that never finished belongs to no bank of this one.
    RemoveTemporaryBankImage(folders);

    // Work goes on in a copy, so an exception that leaves Import cannot leave the caller's list
    // half extended. A member yields at most one preset, hence the reserve: 10 presets and 5
    // members need room for 15 at most.
    std::vector<PresetData> working = presets;
    working.reserve(presets.size() + zip.mFiles.size());
    bool result = true;
    std::string carriedRoot;
    for (const auto& [member, contents] : zip.mFiles)
    {
        try
        {
            if (EndsWithPng(member))
            {
                std::istringstream in(contents);
                std::vector<FileToImport> files;
                // The image is not stored as bare PNG bytes but in the same file-list form as
                // carried files, as Export writes it. An empty list leaves no image behind.
                if (ReadFilesFromStream(in, files) && !files.empty())
                {
                    std::ofstream out(fs::path(folders.bankImageFolder()) / kTemporaryBankImageName,
                                      std::ios::binary | std::ios::trunc);
                    out.write(files.back().mContent.data(), static_cast<std::streamsize>(files.back().mContent.size()));
                }
                continue;
            }

            std::istringstream in(contents);
            PresetData preset = ReadPresetDataFromStream(in);
            auto& id = preset.mId;
            id.mPlaylistPreset = 0;
            // Trimming comes before the cut, so leading blanks do not use up the allowed length. A
            // name made of blanks becomes empty, and such a preset is dropped without an entry in
            // failedIds.
            id.mBank = TrimWhiteSpace(id.mBank);
            id.mName = TrimWhiteSpace(id.mName);
            id.mBank = CutNameToLength(id.mBank, kMaxBankNameLength);
            if (id.mBank.empty() || id.mName.empty())
                continue;
            // The names become a folder and a file: the rule of every name the user gives.
            if (const std::string refusal = DescribeImportedPresetRefusal(id.mBank, id.mName); !refusal.empty())
            {
                PRESET_LOG_ERROR("preset", "Import", "Left out ", ShownName(member), ": ", refusal);
                // The id is stored already trimmed and cut, so DescribeLeftOutPreset, run on it
                // later, finds the same refusal again.
                failedIds.push_back(id);
                continue;
            }

            std::vector<FileToImport> files;
            // Parsing may have reached the end of the text, and with eofbit set the position could
            // not be asked for. Fail and bad bits are kept, so a broken stream gives -1 and no
            // carried files are looked for.
            in.clear(in.rdstate() & ~std::ios::eofbit);
            const auto position = in.good() ? static_cast<std::streamoff>(in.tellg()) : std::streamoff(-1);
            // At least two bytes must remain: with 100 bytes, position 98 is read as a file list,
            // while position 99 leaves a single byte, which is ignored.
            if (position >= 0 && static_cast<std::size_t>(position) + 1 < contents.size())
            {
                std::istringstream rest(contents.substr(static_cast<std::size_t>(position)));
                if (!ReadFilesFromStream(rest, files))
                    result = false;
            }
            // The handler runs before anything is written, so its changes to the file list decide
            // what reaches the disk.
            if (handler)
                handler(preset, files);
            // The root is looked up once, at the first preset that carries files. Without files it
            // may stay empty, as WriteCarriedFiles then has nothing to resolve.
            if (!files.empty() && carriedRoot.empty())
                carriedRoot = folders.carriedFilesRoot();
            if (!WriteCarriedFiles(files, carriedRoot))
            {
                failedIds.push_back(preset.mId);
                continue;
            }
            MigratePresetCategories(preset.mId);
            working.push_back(std::move(preset));
        }
        catch (const std::exception& e)
        {
            PRESET_LOG_ERROR("preset", "Import", "Couldn't import file: ", member, " With error : ", e.what());
            result = false;
        }
        catch (...)
        {
            PRESET_LOG_ERROR("preset", "Import", "Couldn't import file: ", member);
            result = false;
        }
    }
    // After a member failed, the image is discarded although the presets that could be read are
    // still handed over below.
    if (!result)
        RemoveTemporaryBankImage(folders);
    presets = std::move(working);
    return result;
}

std::string DescribeLeftOutPreset(const PresetDataId& id)
{
    // Import puts an id into failedIds for two reasons, so when the name rule finds nothing wrong
    // the carried files must be the cause.
    const std::string refusal = DescribeImportedPresetRefusal(id.mBank, id.mName);
    return refusal.empty() ? ShownName(id.mName) + ": its carried files could not be written." : refusal;
}

// The caller's presets are changed, not copied: conversion, the factory fields and the rewriting
// done by WritePresetArchive remain in them afterwards, even when the export fails. On failure the
// second value is the message for the user.
std::pair<bool, std::string> Export(const std::string& targetPath, std::vector<PresetData>& presets,
                                    const ExportHandler& handler, const BankArchiveFolders& folders)
{
    if (presets.empty())
    {
        PRESET_LOG_ERROR("preset", "Export", "Cannot export an empty preset list", targetPath);
        return {false, "Cannot export an empty preset list"};
    }

    ZipFile zip;
    for (auto& preset : presets)
    {
        auto& id = preset.mId;
        if (IsInterruptedWriteFile(id.mName))
            continue;   // listed by a database of before such files were left out
        // Conversion comes before the member path and the stored text are made, so both describe
        // the converted record.
        if (id.mInstrument == 60 && id.mMode == eMode_Single)
            ConvertOrviskSlotToPluginSingle(preset, 1, false);
        // A factory preset leaves as a user preset that remembers its origin. Clearing mIsFactory
        // also means that a second export of the same list does not overwrite the remembered
        // names.
        if (id.mIsFactory)
        {
            id.mIsOriginalFactory = true;
            id.mOriginalPackName = id.mBank;
            id.mOriginalPresetName = id.mName;
            id.mIsFactory = false;
        }
        const std::string member = GetPresetPath(id, GetInstrumentBaseName(ToInstrumentId(id.mInstrument)), false);
        std::vector<FileToExport> files;
        // Called after the member path is fixed but before the record is written: changes to the
        // preset are stored, yet a new name would not move the member.
        if (handler)
            handler(preset, files);
        std::stringstream entry;
        WritePresetArchive(entry, preset);
        AddFilesToStream(entry, files);
        if (!zip.AddFile(member, entry))
        {
            // Two presets can give the same path. The first one stays and the later one is skipped
            // with a log entry; any other failure ends the export before the target is touched.
            if (zip.mFiles.count(member) != 0)
            {
                PresetLog("common", 3, "This file ", member, " is already in the ZipFile");
                continue;
            }
            PRESET_LOG_ERROR("preset", "Export", "Preset ", member, " could not be exported in the zip");
            return {false, "Cannot export preset " + member};
        }
    }

    // Only temporary files were listed: an archive of the bank's image alone holds no preset.
    if (zip.mFiles.empty())
    {
        PRESET_LOG_ERROR("preset", "Export", "Cannot export an empty preset list", targetPath);
        return {false, "Cannot export an empty preset list"};
    }

    // The archive is treated as one bank, so the first preset's bank names the image.
    const std::string imageMember = presets.front().mId.mBank + ".png";
    try
    {
        // The bank name becomes part of a path here; one with a separator could point outside the
        // image folder, so it goes without an image and the export continues.
        if (IsSinglePathComponent(presets.front().mId.mBank))
        {
            const fs::path image = fs::path(folders.bankImageFolder()) / imageMember;
            if (fs::exists(image))
            {
                std::stringstream entry;
                AddFilesToStream(entry, {{image.string(), imageMember, ""}});
                if (!zip.AddFile(imageMember, entry))
                    PRESET_LOG_ERROR("preset", "Export", "Bank image ", imageMember, " could not be exported in the zip");
            }
        }
    }
    catch (const std::exception& e)
    {
        PresetLog("preset", 0, "No bank image found in path : ", imageMember, ". error : ", e.what());
    }

    // The previous file is replaced only by a complete archive.
    std::error_code error;
    // exists follows links and is false for a link whose target is gone, so is_symlink is asked as
    // well.
    if (fs::exists(targetPath, error) || fs::is_symlink(targetPath, error))
    {
        if (fs::is_directory(targetPath, error) && !fs::is_symlink(targetPath, error))
        {
            // remove deletes a directory just when it is empty; a filled one gives an error and
            // ends the export. By now the zip is complete in memory.
            if (!fs::remove(targetPath, error))
            {
                PRESET_LOG_ERROR("preset", "Export", "Cannot replace ", targetPath, " : ", error.message());
                return {false, "Cannot write the archive " + targetPath + ": " + error.message()};
            }
        }
        // Logged without stopping: the write below still takes place.
        PRESET_LOG_ERROR("preset", "Export", "This file is already existing, delete it before exporting: ", targetPath);
    }
    try
    {
        WriteFileReplacing(targetPath, [&zip](std::ostream& out) { zip.Write(out); });
    }
    catch (const std::exception& e)
    {
        PRESET_LOG_ERROR("preset", "Export", "Cannot write the archive ", targetPath, " : ", e.what());
        return {false, UserMessageOf(e)};
    }
    return {true, ""};
}

} // namespace Corvane::JuceCorvaneLib
