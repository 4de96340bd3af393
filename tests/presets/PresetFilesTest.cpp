// Preset files on disk and the file utilities: write and verification read, reading with
// the file-system check (never rewriting in place), side-car favourites, carried files,
// variation indexes, version texts and the file-level pack checks.

#include "PresetTestSupport.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/Preset/PresetArchive.h"
#include "jucecorvanelib/src/Preset/PresetFileUtils.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/Preset/ShippedPresets.h"

#include <atomic>
#include <thread>
#include <vector>

#include <sys/stat.h>

using namespace Corvane::JuceCorvaneLib;
using PresetTest::ReadFile;
using PresetTest::TempFolder;
using PresetTest::WriteFile;
namespace fs = std::filesystem;

namespace
{
// The variation index is left at its default. Instrument 37 has no variations, so reading such a
// preset does not require a "Variation" value.
PresetData MakePreset(const std::string& name, const std::string& bank)
{
    PresetData preset;
    preset.mId.mName = name;
    preset.mId.mBank = bank;
    preset.mId.mInstrument = 37;
    preset.mValues = {{"Cutoff", 0.25f}, {"Res", 0.75f}};
    preset.mDataValues = {{"Wave", "abc"}};
    return preset;
}

// Gives the archive text without going through WritePresetFile, so a test can place it under a
// path that disagrees with the stored id, or cut it short.
std::string Stored(PresetData preset)
{
    std::ostringstream out;
    WritePresetArchive(out, preset);
    return out.str();
}
} // namespace

TEST(PresetFiles, WriteCreatesFoldersAndReadsBack)
{
    TempFolder tmp;
    // None of these folders exists yet, so the write has to create the whole chain below the
    // temporary folder.
    const std::string path = tmp / "Lumo V/User/Bank/Pad";
    PresetData preset = MakePreset("Pad", "Bank");
    ASSERT_TRUE(WritePresetFile(path, preset));
    PresetData back;
    ASSERT_TRUE(ReadPresetFile(path, back, 0));
    EXPECT_TRUE(ArePresetsEqual(preset, back));
    EXPECT_EQ(back.mId.mVariationIndex, 0);   // -1 becomes 0 on read
    // Reading with flags changes nothing here, because the stored name and bank already match the
    // file and folder names.
    ASSERT_TRUE(ReadPresetFile(path, back, 3));
    EXPECT_EQ(back.mValues, preset.mValues);

    preset.mValues["Cutoff"] = 0.5f;
    ASSERT_TRUE(WritePresetFile(path, preset));   // over an existing file
    ASSERT_TRUE(ReadPresetFile(path, back, 0));
    EXPECT_EQ(back.mValues.at("Cutoff"), 0.5f);
    // Nothing but the preset is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp / "Lumo V/User/Bank"), fs::directory_iterator()), 1);
}

TEST(PresetFiles, WriteFailsWithoutPath)
{
    // An empty path gives no file to write to and has to be reported as a failure.
    EXPECT_FALSE(WritePresetFile("", MakePreset("a", "b")));
}

TEST(PresetFiles, AFailedWriteKeepsThePreviousFile)
{
    TempFolder tmp;
    const std::string path = tmp / "Bank/Pad";
    ASSERT_TRUE(WritePresetFile(path, MakePreset("Pad", "Bank")));
    const std::string before = ReadFile(path);
    // A folder where the temporary file would go makes the write fail before the rename.
    const std::string blocker = path + ".~" + std::to_string(::getpid()) + "." + std::to_string(::gettid()) + ".tmp";
    // The name must match the writer's temporary name exactly, process and thread id included. If
    // that scheme changes, nothing blocks the write any more and the next check fails.
    fs::create_directories(blocker);
    EXPECT_FALSE(WritePresetFile(path, MakePreset("Pad", "Other")));
    // The refused preset has another bank, so identical bytes show that the old file was neither
    // replaced nor partly overwritten.
    EXPECT_EQ(ReadFile(path), before);
}

// Two writers of one preset at once (two instances saving one name): each write takes place and
// is said to, whichever of the two the file holds afterwards; the reason of one that does not.
TEST(PresetFiles, TwoWritersOfOnePresetAtOnceEachSucceedAndAFailureSaysWhy)
{
    TempFolder tmp;
    const std::string path = tmp / "Bank/Pad";
    const PresetData presets[] = {MakePreset("Pad", "Bank"), MakePreset("Pad", "Other")};
    // Both threads add to this counter. The threads only count, and the check is made once both
    // have been joined.
    std::atomic<int> failures{0};
    std::vector<std::thread> writers;
    // The lambda captures a reference to an element of the presets array, not to a loop-local
    // copy, so it stays valid for as long as the threads run.
    for (const PresetData& preset : presets)
        writers.emplace_back([&path, &preset, &failures] {
            // Each thread writes 300 times, 600 writes in all, which makes overlapping writes
            // likely. A single pair could easily run one after the other.
            for (int n = 0; n < 300; ++n)
                failures += WritePresetFile(path, preset) ? 0 : 1;
        });
    for (std::thread& writer : writers)
        writer.join();
    EXPECT_EQ(failures.load(), 0);
    PresetData back;
    ASSERT_TRUE(ReadPresetFile(path, back, 0));
    // Which rename comes last is not fixed, so either preset is accepted, but the file has to be
    // readable as one of them.
    EXPECT_TRUE(ArePresetsEqual(back, presets[0]) || ArePresetsEqual(back, presets[1]));

    std::string reason;
    // "Pad" is a regular file here and cannot serve as a folder, so the path cannot be created.
    // The reason has to carry the system's own error text.
    EXPECT_FALSE(WritePresetFile(tmp / "Bank/Pad/below a file", presets[0], &reason));
    EXPECT_NE(reason.find("Not a directory"), std::string::npos) << reason;
}

TEST(PresetFiles, ReadOfMissingOrDamagedFiles)
{
    TempFolder tmp;
    PresetData preset = MakePreset("Keep", "Me");
    EXPECT_FALSE(ReadPresetFile(tmp / "missing", preset, 3));
    // A failed read of a missing file leaves the caller's preset as it was.
    EXPECT_EQ(preset.mId.mName, "Keep");

    const std::string golden = Stored(MakePreset("Pad", "Bank"));
    // Cut to half its length, the archive starts correctly and then runs out, so the error shows
    // up in the middle of reading.
    WriteFile(tmp.Path() / "Bank/Pad", golden.substr(0, golden.size() / 2));
    EXPECT_FALSE(ReadPresetFile(tmp / "Bank/Pad", preset, 3));

    // The signature at the start is the usual one, but a good beginning is not enough: the rest
    // must be acceptable too, or the read fails.
    WriteFile(tmp.Path() / "Bank/High", "22 serialization::archive 10 0 10 0 7 4 High\n");
    EXPECT_FALSE(ReadPresetFile(tmp / "Bank/High", preset, 3));
}

TEST(PresetFiles, FileSystemCheckRewritesOnceThroughATemporaryFile)
{
    TempFolder tmp;
    const std::string path = tmp / "Bank/Pad";
    // Name and bank in the archive both disagree with the location. The file-system check takes
    // the location as the truth: file name for the name, folder for the bank.
    WriteFile(path, Stored(MakePreset("Other Name", "Other Bank")));
    struct stat before{};
    ::stat(path.c_str(), &before);

    PresetData preset;
    ASSERT_TRUE(ReadPresetFile(path, preset, 1));
    EXPECT_EQ(preset.mId.mName, "Pad");
    EXPECT_EQ(preset.mId.mBank, "Bank");
    struct stat after{};
    ::stat(path.c_str(), &after);
    // Replacing a file by a rename gives the path a new inode. The old file still exists while the
    // temporary one is written, so the two numbers cannot be the same by chance.
    EXPECT_NE(before.st_ino, after.st_ino) << "the file was rewritten in place";

    // The stored id now agrees with the location: a second read leaves the file alone.
    ASSERT_TRUE(ReadPresetFile(path, preset, 1));
    struct stat again{};
    ::stat(path.c_str(), &again);
    // An unchanged inode shows that the second read did not replace the file. Without this rule,
    // each read with the check would write to disk.
    EXPECT_EQ(after.st_ino, again.st_ino);
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp / "Bank"), fs::directory_iterator()), 1);
}

TEST(PresetFiles, PlaylistPresetKeepsItsBank)
{
    TempFolder tmp;
    PresetData stored = MakePreset("Pad", "Original");
    // This mark exempts the preset from the bank correction. Otherwise the check would turn
    // "Original" into "Folder".
    stored.mId.mPlaylistPreset = 2;
    WriteFile(tmp.Path() / "Folder/Pad", Stored(stored));
    PresetDataId id;
    ASSERT_TRUE(ReadPresetId(tmp / "Folder/Pad", id, eReadId_CheckFileSystem));
    EXPECT_EQ(id.mBank, "Original");
}

TEST(PresetFiles, ReadIdRenamesToTheFileName)
{
    TempFolder tmp;
    WriteFile(tmp.Path() / "Bank/New Name", Stored(MakePreset("Old", "Bank")));
    PresetDataId id;
    // Although just the id is asked for, the corrected name is also written back to the file, as
    // the reads below show.
    ASSERT_TRUE(ReadPresetId(tmp / "Bank/New Name", id, eReadId_CheckFileSystem));
    EXPECT_EQ(id.mName, "New Name");
    PresetData back;
    // Read with 0, so without the file-system check: the new name can come only from the file
    // itself. The values must have survived the rewriting too.
    ASSERT_TRUE(ReadPresetFile(tmp / "Bank/New Name", back, 0));
    EXPECT_EQ(back.mId.mName, "New Name");
    EXPECT_EQ(back.mValues.at("Res"), 0.75f);
    EXPECT_FALSE(ReadPresetId(tmp / "Bank/missing", id, 0));
}

TEST(PresetFiles, FactoryFavouriteLivesInTheSideCar)
{
    TempFolder tmp;
    const std::string path = tmp / "Lumo V/Factory/Vintage Factory/Bright Bell";
    // The side-car lies in a separate "FactoryEdit" tree beside the instrument folder. The bank
    // folder "Vintage Factory" appears there as "Factory", and ".info" is added to the file name.
    EXPECT_EQ(GetFavoriteSideCarPath(path), tmp / "FactoryEdit/Lumo V/Factory/Factory/Bright Bell.info");
    PresetData preset = MakePreset("Bright Bell", "Vintage Factory");
    preset.mId.mIsFactory = true;
    WriteFile(path, Stored(preset));

    PresetDataId id;
    ASSERT_TRUE(ReadPresetId(path, id, 0));
    // No side-car exists yet, which reads as not being a favourite rather than as an error.
    EXPECT_FALSE(id.mIsFavorite);
    id.mIsFavorite = true;
    ASSERT_TRUE(WriteFavoriteSideCar(path, id));
    // The exact text is compared, so a change of the side-car format shows here.
    EXPECT_EQ(ReadFile(GetFavoriteSideCarPath(path)), "22 serialization::archive 10 0 7 1\n");
    PresetData back;
    ASSERT_TRUE(ReadPresetFile(path, back, 0));
    // The preset file has not been written since it was placed, so the mark must have been taken
    // from the side-car.
    EXPECT_TRUE(back.mId.mIsFavorite);
}

TEST(PresetFiles, CarriedFilesAreReadInChunks)
{
    TempFolder tmp;
    // 20000 bytes of i * 7 cut to one byte run through all 256 byte values, zeros and line ends
    // included, so content treated as text would come back changed.
    std::string big(20000, '\0');
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7);
    WriteFile(tmp.Path() / "big.wav", big);
    std::ostringstream out;
    // The missing source is skipped without spoiling the stream, so one of the two files arrives,
    // under its archive path and not its path on disk.
    AddFilesToStream(out, {{tmp / "missing.wav", "x/missing.wav", ""}, {tmp / "big.wav", "Samples/big.wav", ""}});
    std::istringstream in(out.str());
    std::vector<FileToImport> files;
    ASSERT_TRUE(ReadFilesFromStream(in, files));
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].mPath, "Samples/big.wav");
    EXPECT_EQ(files[0].mContent, big);

    std::ostringstream none;
    AddFilesToStream(none, {{tmp / "missing.wav", "a", ""}});
    // When no source can be read, nothing is written at all, not even an archive header.
    EXPECT_TRUE(none.str().empty());
    std::istringstream garbage("not an archive");
    EXPECT_FALSE(ReadFilesFromStream(garbage, files));
}

TEST(PresetFiles, VariationIndexFromTheVariationParameter)
{
    // Instrument 26 has four variations selected by "Variation".
    const struct
    {
        float value;
        // The results fit four equal ranges: 0.26 * 4 = 1.04 gives 1 and 0.99 * 4 = 3.96 gives 3.
        // The value 1.0 would give 4 and is held at 3, and a negative value is held at 0.
        int32_t index;
    } cases[] = {{1.0f, 3}, {0.5f, 2}, {0.0f, 0}, {0.99f, 3}, {-0.5f, 0}, {0.26f, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        PresetData preset;
        preset.mId.mInstrument = 26;
        preset.mValues["Variation"] = c.value;
        ASSERT_TRUE(UpdateVariationIndex(preset, 0));
        EXPECT_EQ(preset.mId.mVariationIndex, c.index);
        EXPECT_TRUE(CheckVariationIndex(preset, 0));
    }
    PresetData multi;
    multi.mId.mInstrument = 60;
    multi.mId.mInstrumentPart2 = 26;
    multi.mChildren.resize(2);
    // For a part, the parameter is looked up under the slot prefix. The index found, 0.5 * 4 = 2,
    // goes both to the part's field in the id and to the part's child, and the two must agree.
    multi.mValues["_Slot2_Variation"] = 0.5f;
    ASSERT_TRUE(UpdateVariationIndex(multi, 2));
    EXPECT_EQ(multi.mId.mPart2VariationIndex, 2);
    EXPECT_EQ(multi.mChildren[1].mVariationIndex, 2);
    PresetData missing;
    missing.mId.mInstrument = 26;
    // An instrument with variations needs the parameter, so its absence is a failure. An
    // instrument without variations has nothing to derive and succeeds with the same empty values.
    EXPECT_FALSE(UpdateVariationIndex(missing, 0));
    missing.mId.mInstrument = 37;   // no variations
    EXPECT_TRUE(UpdateVariationIndex(missing, 0));
    // -1 is a valid index for an instrument without variations and for 37 that is the case. For 26
    // the valid range is 0 to 3, so both -1 and 4 are refused.
    EXPECT_TRUE(IsVariationIndexAvailable(37, -1));
    EXPECT_FALSE(IsVariationIndexAvailable(26, -1));
    EXPECT_FALSE(IsVariationIndexAvailable(26, 4));
}

TEST(PresetFiles, ReadDerivesTheVariation)
{
    TempFolder tmp;
    PresetData preset = MakePreset("Voice", "Bank");
    preset.mId.mInstrument = 26;
    preset.mValues["Variation"] = 0.75f;
    WriteFile(tmp.Path() / "Bank/Voice", Stored(preset));
    PresetData back;
    ASSERT_TRUE(ReadPresetFile(tmp / "Bank/Voice", back, 0));
    // The index is derived while reading, even with no flags set: 0.75 * 4 = 3. The stored id was
    // never given that index.
    EXPECT_EQ(back.mId.mVariationIndex, 3);
}

TEST(PresetFiles, VersionStrings)
{
    const struct
    {
        const char* text;
        int32_t major, minor;
    } cases[] = {{"1.9.4.6366", 1, 9}, {"0.0", 0, 0}, {"ab.cd", 0, 0}, {"12", 0, 0}, {"", 0, 0}, {"-2.x", -2, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParsePresetVersionString(c.text), std::make_pair(c.major, c.minor));
    }
    PresetDataId id;
    id.mIsFactory = true;
    // Instrument 37 is not a multi, so the id stays untouched even though the last argument asks
    // for the last version.
    StampMultiPresetVersion(37, id, true);
    EXPECT_TRUE(id.mQvoVersionLast.empty());
    // The same id is stamped twice, and the order matters: the call with false must set the first
    // version and leave the last one empty, and the call with true then fills it.
    StampMultiPresetVersion(60, id, false);
    EXPECT_EQ(id.mQvoVersionFirst, "1.9.4.6366");
    EXPECT_TRUE(id.mQvoVersionLast.empty());
    StampMultiPresetVersion(60, id, true);
    EXPECT_EQ(id.mQvoVersionLast, "1.9.4.6366");
}

TEST(PresetFiles, ArchiveHeaderCheck)
{
    TempFolder tmp;
    PresetValidationReport report;
    WriteFile(tmp.Path() / "good", Stored(MakePreset("a", "b")));
    EXPECT_EQ(IsPresetArchiveFile(report, tmp / "good"), 7);
    EXPECT_TRUE(report.Empty());
    WriteFile(tmp.Path() / "foreign", "PK\x03\x04 zip data");
    IsPresetArchiveFile(report, tmp / "foreign");
    // Finding 38 is reported for a file that exists but does not start like a preset archive, and
    // 34 for one that cannot be opened. The report is kept between the calls, so the counts are
    // per type.
    EXPECT_EQ(report.Count(38), 1u);
    IsPresetArchiveFile(report, tmp / "missing");
    EXPECT_EQ(report.Count(34), 1u);
}

TEST(PresetFiles, PresetNameChecks)
{
    const struct
    {
        const char* name;
        int32_t instrument;
        const char* fileName;
        // The length limit depends on the instrument: for 66, 13 characters pass and 14 give
        // finding 32, while for 37, 32 pass and 33 do not. An empty name or a leading space gives
        // 31.
        std::vector<int32_t> problems;
    } cases[] = {
        {"Thirteen Char", 66, "Thirteen Char", {}},
        {"Fourteen Chars", 66, "Fourteen Chars", {32}},
        {"Abcdefghijklmnopqrstuvwxyzabcdef", 37, "ok", {}},
        {"Abcdefghijklmnopqrstuvwxyzabcdefg", 37, "ok", {32}},
        {"", 37, "", {31}},
        {" Lead", 37, " Lead", {31}},
        {"Bass: Deep", 37, "Bass Deep", {30}},
        {"Bass (Deep) & [Dark] {x}", 37, "B\xc3\xa9", {30}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        PresetData preset;
        preset.mId.mName = c.name;
        preset.mId.mInstrument = c.instrument;
        PresetValidationReport report;
        CheckPresetName(preset, report, c.fileName, true);
        std::vector<int32_t> found;
        // Findings are grouped by type, so several of the same type appear here once.
        for (const auto& [type, findings] : report.mFindings)
            found.push_back(type);
        EXPECT_EQ(found, c.problems);
    }
    PresetData empty;
    PresetValidationReport report;
    CheckPresetName(empty, report, "", false);
    EXPECT_EQ(report.Messages(31).front(), "This  name cannot be empty.");
}

TEST(PresetFiles, FoldersUnderTheResources)
{
    TempFolder tmp;
    fs::create_directories(tmp.Path() / "Resources");
    // The resources object is shared by the whole process, so this setting stays in force after
    // the test until another one replaces it.
    Corvane::Resources::GetInstance()->SetResourcesFolder(tmp / "Resources");
    // The tmp folder is placed beside the resources folder, not inside it. The argument "_x"
    // leaves no trace in the result.
    EXPECT_EQ(GetDefaultPresetPath("_x"), tmp / "tmp/defaultpreset.pref");
    const std::string presets = GetPresetsFolderPath();
    EXPECT_EQ(presets, tmp / "preset");
    // Nothing above created this folder, so asking for its path has to create it.
    EXPECT_TRUE(fs::is_directory(presets));
    // Without a tmp folder there is nothing to remove and the call returns false. It returns true
    // once the folder exists and has been deleted.
    EXPECT_FALSE(RemoveTempPresetFolder());
    fs::create_directories(presets + "/tmp");
    EXPECT_TRUE(RemoveTempPresetFolder());
    EXPECT_FALSE(fs::exists(presets + "/tmp"));
}

// A bundle's content is never written: its presets are read where they were installed, and what
// the product writes goes to the user's XDG data folder.
TEST(PresetFiles, FoldersOfAnInstalledBundle)
{
    TempFolder tmp;
    const fs::path contents = fs::path(tmp / "Lumo V.vst3") / "Contents";
    const fs::path factory = contents / "preset" / "Lumo V" / "Factory" / "Lumo V Factory";
    fs::create_directories(contents / "Resources");
    WriteFile(factory / "Bell", "x");
    // Reached through a link, as a VST2 host reaches the bundle's module.
    const fs::path link = tmp / "resources";
    fs::create_directory_symlink(contents / "Resources", link);
    auto* resources = Corvane::Resources::GetInstance();
    const std::string data = resources->GetProgramDataFolder();
    // The link itself lies directly in the temporary folder. If it were not resolved, its parent
    // would not be "Contents", and the bundle's presets would not be found.
    for (const fs::path& folder : {contents / "Resources", link})
    {
        SCOPED_TRACE(folder);
        resources->SetResourcesFolder(folder);
        const std::string presets = GetPresetsFolderPath();
        EXPECT_EQ(presets, data + "/Corvane/Presets");
        EXPECT_TRUE(fs::is_directory(presets));
        EXPECT_EQ(GetShippedPresetsFolderPath(), (contents / "preset").string());
        EXPECT_EQ(GetDefaultPresetPath("_x"), data + "/Corvane/Lumo V/tmp/defaultpreset.pref");
        const std::string shipped = presets + "/Lumo V/Factory/Lumo V Factory/Bell";
        // The path in the user's folder names a preset that was never copied there, so it is
        // mapped to the same relative path inside the bundle. A path in the "User" branch has no
        // counterpart and comes back unchanged.
        EXPECT_EQ(FindShippedPresetFile(shipped), (factory / "Bell").string());
        EXPECT_EQ(FindShippedPresetFile(presets + "/Lumo V/User/Mine/Bell"), presets + "/Lumo V/User/Mine/Bell");
        // Favourites of a shipped preset are kept in the user's folder.
        EXPECT_EQ(GetFavoriteSideCarPath((factory / "Bell").string()), presets + "/FactoryEdit/Lumo V/Factory/Lumo V Factory/Bell.info");
    }
    // Resets the shared resources object, which would otherwise keep pointing into a folder that
    // is gone once the test ends.
    resources->SetResourcesFolder("");
    // The program data folder does not belong to the TempFolder, so what was created there has to
    // be removed separately.
    fs::remove_all(data + "/Corvane");
}
