/*
 * Moves preset records between archives and disk and checks them against each other. Reading an id
 * takes the head of the archive, can bring name and bank in line with the file's place, then lays
 * the favourite flag of a factory preset's side-car file over the stored one. The variation
 * functions turn a preset's variation parameter into an index, store it for the whole preset or
 * one part, and compare stored with computed values. The pack checks add numbered messages to a
 * report and carry on, so one pass can collect several. No state is shared, and files are written
 * through WriteFileReplacing.
 */
#include "jucecorvanelib/src/Preset/PresetFileUtils.h"

#include "basictools/FileReplace.h"
#include "basictools/PathUtils.h"
#include "basictools/Resources.h"
#include "basictools/UserFolders.h"
#include "jucecorvanelib/src/Preset/PresetArchive.h"
#include "jucecorvanelib/src/Preset/PresetCategories.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/Preset/PresetLog.h"
#include "jucecorvanelib/src/Preset/PresetNameRules.h"
#include "jucecorvanelib/src/Preset/PresetTextArchive.h"
#include "jucecorvanelib/src/Preset/ShippedPresets.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace Corvane::JuceCorvaneLib
{

const char* const kReleaseVersion = "1.9.4.6366";

namespace
{
// The running product's kind; only kind 9 gives the default preset path a suffix.
constexpr int kRunningProductKind = 2;
constexpr std::size_t kExportChunk = 8192;

// Parts 1 and 2 keep their parameters under a prefix, so "X" of part 1 is looked up as "_Slot1_X";
// another part number means the whole preset and leaves the name as it is.
std::string VariationKey(const std::string& parameter, int part)
{
    if (part == 1)
        return "_Slot1_" + parameter;
    if (part == 2)
        return "_Slot2_" + parameter;
    return parameter;
}

// Follows the same part numbering as VariationKey; the two must agree, or a value would be scaled
// with another instrument's variation count.
int32_t PartInstrument(const PresetDataId& id, int part)
{
    return part == 1 ? id.mInstrumentPart1 : part == 2 ? id.mInstrumentPart2 : id.mInstrument;
}

// Reads a leading decimal integer: optional "-", digits up to the first non-digit.
int32_t LeadingInteger(const std::string& text)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && text[i] == '-')
    {
        negative = true;
        ++i;
    }
    int64_t value = 0;
    // Capping at INT32_MAX after each digit keeps the next multiplication within 64 bits, however
    // long the text is. "9.4.6366" gives 9, and text without a leading digit gives 0.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min<int64_t>(value * 10 + (text[i] - '0'), INT32_MAX);
    return static_cast<int32_t>(negative ? -value : value);
}
} // namespace

PresetData ReadPresetDataFromStream(std::istream& in)
{
    // A second stream over the same buffer starts with clear error flags and default formatting,
    // and leaves the caller's flags alone. The read position belongs to the buffer, so the
    // caller's stream still moves on.
    std::istream fresh(in.rdbuf());
    return ReadPresetArchive(fresh);
}

// Returns false instead of throwing. The id is assigned as soon as the head is read, so after a
// failure in a later step it may already hold the file's values.
bool ReadPresetId(const std::string& path, PresetDataId& id, int flags)
{
    try
    {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            throw std::runtime_error("could not open file");
        id = ReadPresetArchiveHead(in).mId;
        if ((flags & eReadId_CheckFileSystem) != 0)
            CheckPresetDataAgainstFileSystem(path, id);
        // The side-car is consulted only for presets whose stored factory flag is set; for others
        // the favourite flag in the archive itself counts.
        if (id.mIsFactory)
            ReadFavoriteSideCar(path, id);
        // Migration changes the id in memory only; a rewrite by the check above has already
        // happened and keeps the categories the file had.
        if ((flags & eReadId_MigrateCategories) != 0)
            MigratePresetCategories(id);
        return true;
    }
    catch (const std::exception& e)
    {
        PRESET_LOG_ERROR("preset", "ReadPresetId", "Invalid preset : could not read data \"", QuotePath(path),
                         "\" with error : ", e.what());
    }
    catch (...)
    {
        PRESET_LOG_ERROR("preset", "ReadPresetId", "Invalid preset : could not read data \"", QuotePath(path), "\"");
    }
    return false;
}

void CheckPresetDataAgainstFileSystem(const std::string& path, PresetDataId& id)
{
    const fs::path file(path);
    const std::string name = file.filename().string();
    const std::string bank = file.has_parent_path() ? file.parent_path().filename().string() : std::string();
    // A playlist preset keeps its stored bank wherever the file lies, so only its name is
    // compared. The name is the full file name, extension included.
    if (id.mName == name && (id.mPlaylistPreset != 0 || id.mBank == bank))
        return;

    // The caller may have read just the head, and a rewrite needs values and children too, so the
    // whole preset is loaded again. The inner block closes the input before the file is replaced.
    PresetData preset;
    {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            throw TextArchiveError("input stream error");
        preset = ReadPresetDataFromStream(in);
    }
    preset.mId.mName = name;
    if (id.mPlaylistPreset == 0)
        preset.mId.mBank = bank;

    PresetLog("preset", 2, "save preset to file : ", QuotePath(path));
    try
    {
        WriteFileReplacing(path, [&preset](std::ostream& out) { WritePresetArchive(out, preset); });
    }
    catch (const std::exception&)
    {
        PRESET_LOG_ERROR("preset", "CheckPresetDataAgainstFileSystem",
                         "could not reopen preset for save for error checking permissions: ", QuotePath(path));
        // Passing the error on skips the assignments below, so the id takes the new name and bank
        // only once the file holds them.
        throw;
    }
    id.mName = preset.mId.mName;
    id.mBank = preset.mId.mBank;
}

std::string GetFavoriteSideCarPath(const std::string& presetPath)
{
    // G/F1/F2/B/N -> G/FactoryEdit/F1/F2/B'/N.info
    const fs::path n = fs::path(presetPath).filename();
    const fs::path bDir = fs::path(presetPath).parent_path();
    const fs::path f2Dir = bDir.parent_path();
    const fs::path f1Dir = f2Dir.parent_path();
    fs::path g = f1Dir.parent_path();
    // A shipped preset is never written beside: its side-car lies in the user's presets root.
    const std::string shipped = GetShippedPresetsFolderPath();
    // The comparison goes by the folder itself rather than its spelling. If it fails, for instance
    // because a folder does not exist, it counts as no match and the side-car stays under the
    // preset's own root.
    std::error_code error;
    if (!shipped.empty() && fs::equivalent(g, shipped, error))
        g = GetPresetsFolderPath();
    std::string bank = bDir.filename().string();
    // Both banks use one side-car folder: G/F1/F2/Vintage Factory/Lead leads to
    // G/FactoryEdit/F1/F2/Factory/Lead.info. Reading and writing both go through this function, so
    // a change here would lose sight of favourites already saved.
    if (bank == "Vintage Factory")
        bank = "Factory";
    return (g / "FactoryEdit" / f1Dir.filename() / f2Dir.filename() / bank / n).string() + ".info";
}

void ReadFavoriteSideCar(const std::string& presetPath, PresetDataId& id)
{
    std::ifstream in(GetFavoriteSideCarPath(presetPath), std::ios::binary);
    // No side-car means the user never changed the flag, so the value from the preset archive
    // stands.
    if (!in)
        return;
    id.mIsFavorite = ReadFactoryModifiedArchive(in).mIsFavorite;
}

// Failure to make the folder comes out as an exception, not as false; a normal return is true.
bool WriteFavoriteSideCar(const std::string& presetPath, const PresetDataId& id)
{
    const std::string sideCar = GetFavoriteSideCarPath(presetPath);
    const fs::path folder = fs::path(sideCar).parent_path();
    std::error_code error;
    if (!fs::exists(folder, error))
        fs::create_directories(folder);
    const PresetDataFactoryModified record{id.mIsFavorite};
    WriteFileReplacing(sideCar, [&record](std::ostream& out) { WriteFactoryModifiedArchive(out, record); });
    return true;
}

std::string DescribePresetData(const PresetData& preset)
{
    std::string text = preset.mId.ToString();
    for (const auto& child : preset.mChildren)
        text += "\n Single - " + child.ToString();
    return text;
}

// Files that cannot be opened or read are logged and left out, and the rest still go into the
// export. With nothing left, not a byte is written, so a reader must not expect a files archive in
// that case.
void AddFilesToStream(std::ostream& out, const std::vector<FileToExport>& files)
{
    if (files.empty())
        return;
    // Contents are gathered in memory first because the archive is written in one call, and by
    // then it must be known which files could be read.
    std::vector<FileToImport> carried;
    for (const auto& file : files)
    {
        std::error_code error;
        if (!fs::exists(file.mSourcePath, error))
            PRESET_LOG_ERROR("preset", "AddFilesToStream", "Couldn't find file to export: ", file.mSourcePath);
        std::ifstream in(file.mSourcePath, std::ios::binary);
        if (!in)
            continue;
        try
        {
            in.seekg(0, std::ios::end);
            // A failed position query gives -1, which is raised to 0 so that the conversion to an
            // unsigned size cannot turn it into a huge number.
            const auto size = static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0));
            in.seekg(0, std::ios::beg);
            std::string content;
            content.reserve(size);
            char chunk[kExportChunk];
            while (content.size() < size && in)
            {
                // The last chunk is cut to what remains: 20000 bytes are read as 8192, 8192 and
                // 3616.
                const std::size_t want = std::min(kExportChunk, size - content.size());
                in.read(chunk, static_cast<std::streamsize>(want));
                // A short read, as when the file shrinks meanwhile, drops the whole file instead
                // of exporting a truncated one.
                if (static_cast<std::size_t>(in.gcount()) != want)
                    throw std::runtime_error("Failed to read file.");
                content.append(chunk, want);
            }
            carried.push_back({file.mTargetName, std::move(content)});
        }
        catch (const std::exception&)
        {
            PRESET_LOG_ERROR("preset", "AddFilesToStream", "Failed to read file for export: ", file.mSourcePath);
        }
    }
    if (!carried.empty())
        WriteFilesArchive(out, carried);
}

// The list is replaced only when the whole archive was read; on failure the caller's list stays as
// it was.
bool ReadFilesFromStream(std::istream& in, std::vector<FileToImport>& files)
{
    try
    {
        files = ReadFilesArchive(in);
        return true;
    }
    catch (const std::exception& e)
    {
        PRESET_LOG_ERROR("preset", "ReadFilesFromStream",
                         "Failed to read bank image in imported archive. With error : ", e.what());
    }
    return false;
}

// The first version is set once, and only for factory presets, so later calls keep it; the last
// version is overwritten whenever the caller asks for it.
void StampMultiPresetVersion(InstrumentId instrument, PresetDataId& id, bool alsoLast)
{
    if (instrument != kMultiInstrumentId)
        return;
    if (id.mIsFactory && id.mQvoVersionFirst.empty())
        id.mQvoVersionFirst = kReleaseVersion;
    if (alsoLast)
        id.mQvoVersionLast = kReleaseVersion;
}

int32_t ComputeVariationIndex(std::size_t variationCount, float value)
{
    if (variationCount == 0 || !std::isfinite(value))
        return 0;
    const double scaled = static_cast<double>(variationCount) * static_cast<double>(value);
    // Bounded before the cast because converting a double outside the integer's range is
    // undefined, and a finite float can be far larger than that range.
    int64_t index = static_cast<int64_t>(std::max(std::min(scaled, 1e9), -1e9));   // toward zero
    index = std::min<int64_t>(index, static_cast<int64_t>(variationCount) - 1);
    return index < 0 ? 0 : static_cast<int32_t>(index);
}

void DeriveVariationIndex(PresetData& preset)
{
    auto& id = preset.mId;
    // Set first so that each early return below leaves 0, not the -1 that stands for an index not
    // yet known.
    id.mVariationIndex = 0;
    const auto& table = GetInstrumentVariationTable();
    const auto entry = id.mInstrument < 0 ? table.end() : table.find(static_cast<InstrumentId>(id.mInstrument));
    if (entry == table.end())
        return;
    const auto value = preset.mValues.find(entry->second.first);
    if (value == preset.mValues.end())
        return;
    id.mVariationIndex = ComputeVariationIndex(entry->second.second.size(), value->second);
    // Instrument 7 has no separate source for its mode here: variation 0 makes it a single, any
    // other a multi.
    if (id.mInstrument == 7)
        id.mMode = id.mVariationIndex != 0 ? eMode_Multi : eMode_Single;
}

// False means the instrument has variations but the preset lacks the parameter, and the stored
// index is then untouched. An instrument without a table entry has nothing to update and counts as
// success. Unlike DeriveVariationIndex, this never changes the mode.
bool UpdateVariationIndex(PresetData& preset, int part)
{
    const auto& table = GetInstrumentVariationTable();
    const int32_t instrument = PartInstrument(preset.mId, part);
    const auto entry = table.find(ToInstrumentId(instrument));
    if (table.empty() || instrument < 0 || entry == table.end())
        return true;
    const auto value = preset.mValues.find(VariationKey(entry->second.first, part));
    if (value == preset.mValues.end())
        return false;
    const int32_t index = ComputeVariationIndex(entry->second.second.size(), value->second);
    if (part == 1)
    {
        preset.mId.mPart1VariationIndex = index;
        // The child's copy is kept equal to the part's index, since CheckVariationIndex compares
        // both for a multi with two filled parts.
        if (!preset.mChildren.empty())
            preset.mChildren[0].mVariationIndex = index;
    }
    else if (part == 2)
    {
        preset.mId.mPart2VariationIndex = index;
        if (preset.mChildren.size() >= 2)
            preset.mChildren[1].mVariationIndex = index;
    }
    else
    {
        preset.mId.mVariationIndex = index;
    }
    return true;
}

bool IsVariationIndexAvailable(InstrumentId instrument, int32_t index)
{
    const auto& table = GetInstrumentVariationTable();
    const auto entry = table.find(instrument);
    // Instruments missing from the table have no list to check against, so any index is accepted
    // for them.
    if (entry == table.end())
        return true;
    if (index == -1)
        return false;
    return index < static_cast<int32_t>(entry->second.second.size());
}

// Recomputes the index from the parameter and compares it with the stored one, changing nothing.
// Presets with no instrument in the asked part, or one without variations, pass.
bool CheckVariationIndex(const PresetData& preset, int part)
{
    const auto& table = GetInstrumentVariationTable();
    const auto& id = preset.mId;
    const int32_t instrument = PartInstrument(id, part);
    const auto entry = table.find(ToInstrumentId(instrument));
    if (table.empty() || instrument == 0 || instrument < 0 || entry == table.end())
        return true;
    const bool filledMulti = id.mMode == eMode_Multi && (id.mInstrument == 60 || id.mInstrument == 1);
    const auto value = preset.mValues.find(VariationKey(entry->second.first, part));
    if (value == preset.mValues.end())
    {
        // Only instrument 26 may lack its variation parameter. In a filled multi even that passes
        // only while a part is empty: parts 26 and 0 pass, parts 26 and 5 fail.
        if (instrument != 26)
            return false;
        if (filledMulti)
            return id.mInstrumentPart1 == 0 || id.mInstrumentPart2 == 0;
        return true;
    }
    const int32_t index = ComputeVariationIndex(entry->second.second.size(), value->second);
    const InstrumentId inst = ToInstrumentId(instrument);
    if (part == 0)
        return index == id.mVariationIndex && IsVariationIndexAvailable(inst, index);
    if (part == 1 || part == 2)
    {
        const int32_t stored = part == 1 ? id.mPart1VariationIndex : id.mPart2VariationIndex;
        if (index != stored || !IsVariationIndexAvailable(inst, index))
            return false;
        // Only with both parts filled must the child at position part - 1 exist and carry the same
        // index; with one part empty the children are not looked at.
        if (filledMulti && id.mInstrumentPart1 != 0 && id.mInstrumentPart2 != 0)
        {
            const std::size_t child = static_cast<std::size_t>(part - 1);
            return child < preset.mChildren.size() && preset.mChildren[child].mVariationIndex == index;
        }
        return true;
    }
    return true;
}

std::string GetDefaultPresetPath(const std::string& suffix)
{
    std::string path = GetWritableFolderBeside() + "/tmp/defaultpreset";
    if (kRunningProductKind == 9)
        path += suffix;
    return path + ".pref";
}

// Only the first two numbers count: "1.9.4.6366" gives {1, 9}. Text without a dot gives {0, 0}
// silently, while a dotted text that yields two zeros is also logged.
std::pair<int32_t, int32_t> ParsePresetVersionString(const std::string& text)
{
    const auto dot = text.find('.');
    if (text.empty() || dot == std::string::npos)
        return {0, 0};
    const int32_t major = LeadingInteger(text.substr(0, dot));
    const int32_t minor = LeadingInteger(text.substr(dot + 1));
    if (major == 0 && minor == 0)
        PresetLog("preset", 3, "[operator()] Invalid version string : ", text);
    return {major, minor};
}

// Returns the digit that ends the archive header, or -1 when there is none or the file cannot be
// opened. Whether the rest of the header matched is told only through the report.
int IsPresetArchiveFile(PresetValidationReport& report, const std::string& path)
{
    static const std::string expected = "22 serialization::archive 10 0 5";
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        AddValidationMessage(report, 34, path);
        return -1;
    }
    std::string line;
    char c = 0;
    // Stops after 32 characters or at a line end, so a large file of another kind is not read
    // through.
    while (line.size() < 32 && in.get(c) && c != '\n')
        line.push_back(c);
    // The expected text has 32 characters and only the first 31 are compared; the last one, at
    // index 31, is the digit returned below and may differ.
    if (line.compare(0, 31, expected, 0, 31) != 0 || line.size() < 31)
        AddValidationMessage(report, 38, path + " : " + line);
    if (line.size() <= 31 || line[31] < '0' || line[31] > '9')
        return -1;
    return line[31] - '0';
}

void CheckPresetName(const PresetData& preset, PresetValidationReport& report, const std::string& fileName,
                     bool checkLength)
{
    const std::string& name = preset.mId.mName;
    if (checkLength)
    {
        // The length is counted in bytes, so a character stored as several UTF-8 bytes uses up
        // several of the 13 or 32.
        const std::size_t limit = preset.mId.mInstrument == 66 ? 13 : 32;
        if (name.size() > limit)
            AddValidationMessage(report, 32,
                                 name + " (" + std::to_string(limit) + " characters max for instrument " +
                                     GetInstrumentName(ToInstrumentId(preset.mId.mInstrument), true) + ")");
    }
    const int validity = CheckNameValidity(name);
    if (validity != 0)
        AddValidationMessage(report, 31, GetNameValidityMessage(validity, ""));

    static const std::string allowed =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._- (){}[]&'";
    // Works byte by byte, so any character outside ASCII is reported. The tags "[PDATA]" and
    // "[DISK]" below tell whether the stored name or the file name was at fault.
    auto invalid = [](const std::string& text) { return text.find_first_not_of(allowed) != std::string::npos; };
    if (!name.empty() && invalid(name))
        AddValidationMessage(report, 30, name + " - [PDATA]");
    if (!fileName.empty() && invalid(fileName))
        AddValidationMessage(report, 30, fileName + " - [DISK]");
}

} // namespace Corvane::JuceCorvaneLib
