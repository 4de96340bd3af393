// Bank archives: export then import, carried files and bank images, and hostile archives
// that try to write outside their folders.

#include "PresetTestSupport.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/Preset/PresetArchive.h"
#include "jucecorvanelib/src/Preset/PresetBankArchive.h"
#include "ziptool/src/ZipFile.h"

using namespace Corvane::JuceCorvaneLib;
using PresetTest::ReadFile;
using PresetTest::TempFolder;
using PresetTest::WriteFile;
namespace fs = std::filesystem;

namespace
{
// The values are ones the import test looks for again: the type text Pad has to arrive as mType,
// and Cutoff as 0.25.
PresetData MakeBankPreset(const std::string& name, const std::string& bank, int32_t instrument = 37)
{
    PresetData preset;
    preset.mId.mName = name;
    preset.mId.mBank = bank;
    preset.mId.mInstrument = instrument;
    preset.mId.mTypeText = "Pad";
    preset.mValues = {{"Cutoff", 0.25f}};
    return preset;
}

struct BankFolders
{
    explicit BankFolders(const TempFolder& tmp)
    {
        // Both folders exist before any import, so a test that finds no file in them knows that
        // nothing was written, not that the folder was missing.
        fs::create_directories(tmp.Path() / "images");
        fs::create_directories(tmp.Path() / "user");
        // The folders are passed as functions. Each captures its own copy of the path, so none of
        // them refers to the TempFolder.
        folders.bankImageFolder = [path = tmp / "images"] { return path; };
        folders.carriedFilesRoot = [path = tmp / "user"] { return path; };
    }
    BankArchiveFolders folders;
};

// One archive member is the preset's text followed, in the same stream, by the list of carried
// files if there are any. Without files nothing is appended, not even an empty list.
std::string Entry(PresetData preset, const std::vector<FileToImport>& files = {})
{
    std::ostringstream out;
    WritePresetArchive(out, preset);
    if (!files.empty())
        WriteFilesArchive(out, files);
    return out.str();
}

// Writes member names just as given, so tests can build archives that Export would not produce.
// ASSERT_TRUE needs a function returning void, and a failure leaves this helper but not the
// calling test.
void WriteZip(const fs::path& path, const std::vector<std::pair<std::string, std::string>>& members)
{
    ZipFile zip;
    for (const auto& [name, contents] : members)
    {
        std::istringstream in(contents);
        ASSERT_TRUE(zip.AddFile(name, in));
    }
    // The stream is closed when the function returns, so the archive is complete on disk before a
    // caller imports it.
    std::ofstream out(path, std::ios::binary);
    zip.Write(out);
}

// Lists regular files only and does not descend into symbolic links to folders, which is the
// iterator's default. Sorting is needed because the order of directory entries is not specified.
std::vector<std::string> FilesBelow(const fs::path& root)
{
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files.push_back(fs::relative(entry.path(), root).string());
    std::sort(files.begin(), files.end());
    return files;
}
} // namespace

// A temporary file of an interrupted save that a former scan listed as a preset never goes into
// an archive, and one that an archive of elsewhere carries is never imported.
TEST(BankArchive, TheTemporaryOfAnInterruptedSaveIsNeitherExportedNorImported)
{
    TempFolder tmp;
    BankFolders bank(tmp);
    std::vector<PresetData> presets = {MakeBankPreset("S06", "MyBank"), MakeBankPreset("S06.~1528.1537.tmp", "MyBank")};
    const std::string archive = tmp / "bank.zip";
    ASSERT_TRUE(Export(archive, presets, nullptr, bank.folders).first);
    ZipFile zip;
    {
        std::ifstream in(archive, std::ios::binary);
        zip.Read(in);
    }
    // The folder inside the archive is built from the bank name, the last part from the preset
    // name. The temporary's entry is missing, yet the export counts as a success.
    ASSERT_EQ(zip.mDirectory.size(), 1u);
    EXPECT_EQ(zip.mDirectory[0].fileName, "Lumo/User/MyBank/S06");
    // A bank of nothing else gives no archive, and says so.
    std::vector<PresetData> temporaries = {MakeBankPreset("S07.~1528.1537.tmp", "MyBank")};
    // The list is not empty here but becomes so once the temporaries are taken out, and it must
    // fail with the same message and without creating a file.
    EXPECT_EQ(Export(tmp / "none.zip", temporaries, nullptr, bank.folders),
              (std::pair<bool, std::string>{false, "Cannot export an empty preset list"}));
    EXPECT_FALSE(fs::exists(tmp.Path() / "none.zip"));

    // Composed by hand, since Export leaves such a name out.
    WriteZip(tmp.Path() / "carried.zip", {{"Lumo/User/MyBank/S06", Entry(MakeBankPreset("S06", "MyBank"))},
                                          {"Lumo/User/MyBank/S06.~1528.1537.tmp", Entry(MakeBankPreset("S06.~1528.1537.tmp", "MyBank"))}});
    std::vector<PresetData> imported;
    std::vector<PresetDataId> failed;
    ASSERT_TRUE(Import(tmp / "carried.zip", imported, failed, nullptr, bank.folders));
    ASSERT_EQ(imported.size(), 1u);
    EXPECT_EQ(imported[0].mId.mName, "S06");
}

// An archive of elsewhere brings names no save would give: each is left out with the rule it
// breaks, and the rest of the archive is read, a name of any length included.
TEST(BankArchive, NamesTheRuleRefusesAreLeftOutWithWhy)
{
    TempFolder tmp;
    BankFolders bank(tmp);
    const std::string control = "This preset name cannot hold a control character (a tab, a line break or another).";
    struct Case
    {
        std::string name;
        std::string bank;
        std::string why;
    };
    // The literal is split because a hex escape takes all hex digits that follow: "\x01b" would be
    // the single character 0x1B. In the message the byte appears as a backslash, an x and two
    // capital hex digits.
    const Case cases[] = {
        {"a\x01" "b", "Bank", "\"a\\x01b\": " + control},
        {"a\tb", "Bank", "\"a\\x09b\": " + control},
        {"a\x7f" "b", "Bank", "\"a\\x7Fb\": " + control},
        {"a\nb", "Bank", "\"a\\x0Ab\": " + control},
        {"CON", "Bank", "\"CON\": This preset name cannot be used because it's reserved by the system."},
        {"trail.", "Bank", "\"trail.\": This preset name cannot start or end with a dot."},
        {".hidden", "Bank", "\".hidden\": This preset name cannot start or end with a dot."},
        {"Keep.~99999.1.tmp", "Bank",
         "\"Keep.~99999.1.tmp\": This preset name cannot end like the program's temporary files (\".~<number>.<number>.tmp\")."},
        {"Sound", "Ba\tnk", "\"Ba\\x09nk\": This bank name cannot hold a control character (a tab, a line break or another)."},
        {"Sound", "aux", "\"aux\": This bank name cannot be used because it's reserved by the system."},
    };
    std::vector<std::pair<std::string, std::string>> members;
    // Import goes through the members in name order. Counting from 10 keeps the numbers at two
    // digits, so m10 to m19 sort like the cases and failed[i] belongs to cases[i]; the two good
    // presets sort behind them.
    for (size_t i = 0; i < std::size(cases); ++i)
        members.emplace_back("m" + std::to_string(10 + i), Entry(MakeBankPreset(cases[i].name, cases[i].bank)));
    const std::string longName(300, 'L');
    members.emplace_back("z1", Entry(MakeBankPreset("Fine", "Bank")));
    members.emplace_back("z2", Entry(MakeBankPreset(longName, "Bank")));
    WriteZip(tmp.Path() / "names.zip", members);

    std::vector<PresetData> presets;
    std::vector<PresetDataId> failed;
    // Names that are left out do not make the import fail; the caller learns of them from the
    // failed list.
    ASSERT_TRUE(Import(tmp / "names.zip", presets, failed, nullptr, bank.folders));
    ASSERT_EQ(presets.size(), 2u);
    EXPECT_EQ(presets[0].mId.mName, "Fine");
    EXPECT_EQ(presets[1].mId.mName, longName);
    ASSERT_EQ(failed.size(), std::size(cases));
    // The description quotes the name that broke the rule: the preset's for the first eight cases,
    // the bank's for the two where the preset is called Sound.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(DescribeLeftOutPreset(failed[i]), cases[i].why) << i;
}

// A bank name longer than a bank's is cut by characters, never inside one, and a cut that leaves
// a space or a dot at its end loses it; a bank name that is no UTF-8 text is left out with why.
TEST(BankArchive, LongBankNamesAreCutByCharactersAndNamesOfNoTextAreLeftOut)
{
    TempFolder tmp;
    BankFolders bank(tmp);
    // Each é is two bytes in UTF-8. The loop puts 14 into e14 and the other 16 into e30, which
    // then becomes 30 characters in 60 bytes. Its first 48 bytes are 24 characters, the longest
    // bank name kept.
    std::string e14, e30, e24;
    for (int i = 0; i < 30; ++i)
        (i < 14 ? e14 : e30) += "\xC3\xA9";
    e30 = e14 + e30;
    e24 = e30.substr(0, 48);
    // The first two names are 28 and 29 bytes long but just 14 and 15 characters, so they stay
    // whole. "Twenty Three Characters xyz" is cut after the blank, its 24th character, and loses
    // that blank. Behind 22 x the cut leaves a dot and a blank, and both go.
    const struct
    {
        std::string bank;
        std::string imported;
    } cases[] = {
        {e14, e14},
        {"a" + e14, "a" + e14},
        {e30, e24},
        {"Twenty Three Characters xyz", "Twenty Three Characters"},
        {std::string(22, 'x') + ". yy", std::string(22, 'x')},
    };
    std::vector<std::pair<std::string, std::string>> members;
    for (size_t i = 0; i < std::size(cases); ++i)
        members.emplace_back("m" + std::to_string(10 + i), Entry(MakeBankPreset("P" + std::to_string(i), cases[i].bank)));
    // 0xC3 opens a two-byte character, but the n after it is no continuation byte, so the name is
    // not UTF-8.
    members.emplace_back("z1", Entry(MakeBankPreset("Q", "Ba\xC3nk")));
    WriteZip(tmp.Path() / "banks.zip", members);

    std::vector<PresetData> presets;
    std::vector<PresetDataId> failed;
    ASSERT_TRUE(Import(tmp / "banks.zip", presets, failed, nullptr, bank.folders));
    ASSERT_EQ(presets.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(presets[i].mId.mBank, cases[i].imported) << i;
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(DescribeLeftOutPreset(failed[0]), "\"Ba\\xC3nk\": This bank name cannot hold bytes that are not UTF-8 text.");
}

TEST(BankArchive, ExportThenImport)
{
    TempFolder tmp;
    BankFolders bank(tmp);
    // The image is found by the bank's name and travels in the archive as MyBank.png.
    WriteFile(tmp.Path() / "images/MyBank.png", "\x89PNG image bytes");
    WriteFile(tmp.Path() / "sample.wav", "RIFF sample");

    PresetData factory = MakeBankPreset("Bell", "MyBank");
    factory.mId.mIsFactory = true;
    std::vector<PresetData> presets = {MakeBankPreset("Pad", "MyBank"), factory, MakeBankPreset("Pad", "MyBank")};
    const std::string archive = tmp / "bank.zip";
    // The handler is asked about each preset and may add files to its member: first the file to
    // read, then the path it gets below the carried-files root on import.
    const auto handler = [&tmp](PresetData& preset, std::vector<FileToExport>& files) {
        if (preset.mId.mName == "Bell")
            files.push_back({tmp / "sample.wav", "Samples/Bells/sample.wav", ""});
    };
    const auto result = Export(archive, presets, handler, bank.folders);
    ASSERT_TRUE(result.first) << result.second;

    ZipFile zip;
    {
        std::ifstream in(archive, std::ios::binary);
        zip.Read(in);
    }
    std::vector<std::string> names;
    for (const auto& entry : zip.mDirectory)
        names.push_back(entry.fileName);
    // The duplicate Pad is left out; the image comes last.
    EXPECT_EQ(names, (std::vector<std::string>{"Lumo/User/MyBank/Pad", "Lumo/User/MyBank/Bell", "MyBank.png"}));
    // Has a second ZIP implementation check the archive, with the checksums of its members. It
    // needs an unzip program on the machine.
    EXPECT_EQ(std::system(("unzip -tq '" + archive + "' > /dev/null").c_str()), 0);

    // The list starts with an entry to show that Import appends to it and does not replace what is
    // there.
    std::vector<PresetData> imported = {MakeBankPreset("Already", "There")};
    std::vector<PresetDataId> failed;
    ASSERT_TRUE(Import(archive, imported, failed, nullptr, bank.folders));
    EXPECT_TRUE(failed.empty());
    ASSERT_EQ(imported.size(), 3u);
    EXPECT_EQ(imported[0].mId.mName, "Already");
    const PresetData& bell = imported[1];   // members come back in name order
    EXPECT_EQ(bell.mId.mName, "Bell");
    // A factory preset that went through an archive is a user preset afterwards. Its origin is
    // kept in separate members: the original factory flag, the pack name and the preset name.
    EXPECT_FALSE(bell.mId.mIsFactory);
    EXPECT_TRUE(bell.mId.mIsOriginalFactory);
    EXPECT_EQ(bell.mId.mOriginalPackName, "MyBank");
    EXPECT_EQ(bell.mId.mOriginalPresetName, "Bell");
    EXPECT_EQ(bell.mId.mType, "Pad");   // categories migrated
    EXPECT_EQ(imported[2].mValues.at("Cutoff"), 0.25f);
    EXPECT_EQ(ReadFile(tmp.Path() / "user/Samples/Bells/sample.wav"), "RIFF sample");
    // The image lands under a fixed temporary name and not under MyBank.png.
    EXPECT_EQ(ReadFile(tmp.Path() / "images" / kTemporaryBankImageName), "\x89PNG image bytes");
}

TEST(BankArchive, ExportErrorsKeepThePreviousFile)
{
    TempFolder tmp;
    BankFolders bank(tmp);
    const std::string target = tmp / "bank.zip";
    WriteFile(target, "previous");
    std::vector<PresetData> none;
    const auto empty = Export(target, none, nullptr, bank.folders);
    EXPECT_FALSE(empty.first);
    EXPECT_EQ(empty.second, "Cannot export an empty preset list");
    EXPECT_EQ(ReadFile(target), "previous");

    std::vector<PresetData> presets = {MakeBankPreset("Pad", "Bank")};
    // The export does not create missing folders; it reports the failure through the first member
    // of its result instead of throwing.
    const auto unwritable = Export(tmp / "no/such/folder/bank.zip", presets, nullptr, bank.folders);
    EXPECT_FALSE(unwritable.first);

    const auto replaced = Export(target, presets, nullptr, bank.folders);
    EXPECT_TRUE(replaced.first);
    EXPECT_NE(ReadFile(target), "previous");
}

TEST(BankArchive, ExportOfAPresetPlayerSingleUsesItsPart)
{
    TempFolder tmp;
    BankFolders bank(tmp);
    // A single of instrument 60 wraps the real sound in its first part. The export turns it into a
    // preset of that part's instrument, 12.
    PresetData single;
    single.mId.mInstrument = 60;
    single.mId.mMode = eMode_Single;
    single.mId.mName = "Outer";
    PresetDataId part;
    part.mName = "Inner";
    part.mBank = "Bank";
    part.mInstrument = 12;
    single.mChildren = {part, PresetDataId()};
    single.mValues = {{"_Slot1_Level", 0.5f}, {"Global", 1.0f}};
    std::vector<PresetData> presets = {single};
    ASSERT_TRUE(Export(tmp / "a.zip", presets, nullptr, bank.folders).first);
    // The change shows in the caller's list, because Export works on the presets it is given.
    // Values of the first slot lose their _Slot1_ prefix, and a value without it, such as Global,
    // is dropped.
    EXPECT_EQ(presets[0].mId.mInstrument, 12);
    EXPECT_EQ(presets[0].mValues, (std::map<std::string, float>{{"Level", 0.5f}}));
}

TEST(BankArchive, ImportOfOddMembers)
{
    TempFolder tmp;
    BankFolders bank(tmp);
    PresetData longBank = MakeBankPreset("  Lead  ", "  A bank name of thirty chars  ");
    const std::string archive = tmp / "odd.zip";
    WriteZip(archive, {{"a", Entry(longBank)},
                       {"b", Entry(MakeBankPreset("", "Bank"))},
                       {"c.txt", "just some text"},
                       {"d", Entry(MakeBankPreset("Carried", "Bank"), {{"noparent.wav", "x"}})}});
    std::vector<PresetData> presets;
    std::vector<PresetDataId> failed;
    // A member that is no preset makes the result false but does not stop the import: d comes
    // after c.txt in name order and is still read. A caller must therefore look at the list even
    // when the result is false.
    EXPECT_FALSE(Import(archive, presets, failed, nullptr, bank.folders));   // the text member
    ASSERT_EQ(presets.size(), 2u);
    EXPECT_EQ(presets[0].mId.mName, "Lead");
    // Blanks at both ends go first and the cut to 24 characters comes after, so the leading blanks
    // do not use up any of the 24.
    EXPECT_EQ(presets[0].mId.mBank, "A bank name of thirty ch");
    EXPECT_EQ(presets[1].mId.mName, "Carried");   // its file has no folder: logged, preset kept
    // The preset without a name is missing from both lists: it is skipped without being reported.
    EXPECT_TRUE(failed.empty());
    EXPECT_FALSE(fs::exists(tmp.Path() / "user/noparent.wav"));
}

TEST(BankArchive, ImportOfImageOnlyAndOfNonZipFiles)
{
    TempFolder tmp;
    BankFolders bank(tmp);
    std::ostringstream image;
    // A member may hold just a list of files with no preset in front. Of the two images in it, the
    // second is the one that ends up in the folder.
    WriteFilesArchive(image, {{"first.png", "one"}, {"Bank.png", "two"}});
    WriteZip(tmp.Path() / "image.zip", {{"Bank.png", image.str()}});
    std::vector<PresetData> presets;
    std::vector<PresetDataId> failed;
    EXPECT_TRUE(Import(tmp / "image.zip", presets, failed, nullptr, bank.folders));
    EXPECT_TRUE(presets.empty());
    EXPECT_EQ(ReadFile(tmp.Path() / "images" / kTemporaryBankImageName), "two");

    WriteFile(tmp.Path() / "plain.zip", "not a zip at all");
    // A file without any ZIP content counts as an archive with no members and gives true, while a
    // path that does not exist or names a folder gives false.
    EXPECT_TRUE(Import(tmp / "plain.zip", presets, failed, nullptr, bank.folders));
    EXPECT_TRUE(presets.empty());
    EXPECT_FALSE(Import(tmp / "missing.zip", presets, failed, nullptr, bank.folders));
    EXPECT_FALSE(Import(tmp.Path().string(), presets, failed, nullptr, bank.folders));
}

TEST(BankArchive, AFailedImportLeavesNoBankImage)
{
    TempFolder tmp;
    BankFolders bank(tmp);
    WriteFile(tmp.Path() / "images" / kTemporaryBankImageName, "stale image of an older import");
    std::ostringstream image;
    WriteFilesArchive(image, {{"Bank.png", "new"}});
    // Capital B sorts before small b, so the image has already been read when the broken member
    // fails. The import has to remove it again, together with the stale one from before.
    WriteZip(tmp.Path() / "bad.zip", {{"Bank.png", image.str()}, {"broken", "22 serialization::archive 10 0 7"}});
    std::vector<PresetData> presets;
    std::vector<PresetDataId> failed;
    EXPECT_FALSE(Import(tmp / "bad.zip", presets, failed, nullptr, bank.folders));
    EXPECT_FALSE(fs::exists(tmp.Path() / "images" / kTemporaryBankImageName));

    // A successful import without image does not pick up an image left by someone else.
    WriteFile(tmp.Path() / "images" / kTemporaryBankImageName, "stale");
    // Here the import succeeds but brings no image, so the old file must go as well; otherwise it
    // could be taken for the image of this bank.
    WriteZip(tmp.Path() / "good.zip", {{"p", Entry(MakeBankPreset("Pad", "Bank"))}});
    EXPECT_TRUE(Import(tmp / "good.zip", presets, failed, nullptr, bank.folders));
    EXPECT_FALSE(fs::exists(tmp.Path() / "images" / kTemporaryBankImageName));
}

TEST(BankArchive, HostileArchivesWriteNothingOutside)
{
    TempFolder tmp;
    BankFolders bank(tmp);
    // The link inside the user folder points to its parent, so a file written through user/escape
    // would appear directly in the temporary folder, where the listing at the end finds it.
    fs::create_symlink(tmp.Path(), tmp.Path() / "user/escape");
    struct Case
    {
        const char* what;
        PresetData preset;
        std::string carriedPath;
    };
    // The first four presets have good names and fail for the path of their file; the last two
    // have good paths and fail for their names. Each is a member of its own, so one refusal must
    // not affect the next.
    const Case cases[] = {
        {"absolute carried path", MakeBankPreset("A", "Bank"), (tmp / "outside.wav")},
        {"dot-dot carried path", MakeBankPreset("B", "Bank"), "Samples/../../outside.wav"},
        {"backslash carried path", MakeBankPreset("C", "Bank"), "Samples/..\\..\\outside.wav"},
        {"through a symbolic link", MakeBankPreset("D", "Bank"), "escape/outside.wav"},
        {"bank with a separator", MakeBankPreset("E", "../../Bank"), "Samples/ok.wav"},
        {"preset name dot-dot", MakeBankPreset("..", "Bank"), "Samples/ok2.wav"},
    };
    std::vector<std::pair<std::string, std::string>> members;
    for (const auto& c : cases)
        members.emplace_back(c.what, Entry(c.preset, {{c.carriedPath, "payload"}}));
    members.emplace_back("fine", Entry(MakeBankPreset("Fine", "Bank"), {{"Samples/fine.wav", "ok"}}));
    WriteZip(tmp.Path() / "hostile.zip", members);

    std::vector<PresetData> presets;
    std::vector<PresetDataId> failed;
    Import(tmp / "hostile.zip", presets, failed, nullptr, bank.folders);
    ASSERT_EQ(presets.size(), 1u);
    EXPECT_EQ(presets[0].mId.mName, "Fine");
    EXPECT_EQ(failed.size(), std::size(cases));
    // Neither ok.wav nor ok2.wav is there: a preset refused for its name does not get its files
    // written either.
    EXPECT_EQ(FilesBelow(tmp.Path()), (std::vector<std::string>{"hostile.zip", "user/Samples/fine.wav"}));
}

TEST(BankArchive, ArchivesWithHostileEntriesAreRefusedWhole)
{
    TempFolder tmp;
    BankFolders bank(tmp);
    // The good member carries a file, so the listing at the end would also show it if the import
    // wrote anything before refusing the archive.
    const std::string good = Entry(MakeBankPreset("Pad", "Bank"), {{"Samples/pad.wav", "ok"}});
    struct Case
    {
        const char* what;
        std::string name;
        uint32_t mode;   // the entry's file type and permissions, 0: none recorded
        const char* reason;
    };
    const Case cases[] = {
        {"parent folder", "Lumo/User/../../../evil", 0, "would be written outside its folder"},
        {"absolute path", "/tmp/evil", 0, "would be written outside its folder"},
        {"back slash", "Lumo\\..\\evil", 0, "would be written outside its folder"},
        {"symbolic link", "Lumo/User/Bank/link", 0120777, "is no regular file"},
        {"device", "Lumo/User/Bank/dev", 0020644, "is no regular file"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const fs::path archive = tmp.Path() / "hostile.zip";
        {
            ZipFile zip;
            // Two streams with the same text, because adding an entry reads its stream to the end.
            std::istringstream first(good), second(good);
            ASSERT_TRUE(zip.AddFile("Lumo/User/Bank/Pad", first));
            ASSERT_TRUE(zip.AddFile(c.name, second));
            // Archives made on Unix keep the file type and permissions in the upper 16 bits of
            // this field. 0120777 is a symbolic link and 0020644 a character device. It has to be
            // set before Write puts the directory into the file.
            zip.mDirectory.back().externalAttributes = c.mode << 16;
            std::ofstream out(archive, std::ios::binary);
            zip.Write(out);
        }
        std::vector<PresetData> presets;
        std::vector<PresetDataId> failed;
        std::string refusal;
        EXPECT_FALSE(Import(archive.string(), presets, failed, nullptr, bank.folders, &refusal));
        EXPECT_NE(refusal.find(std::string("\"") + c.name + "\" " + c.reason), std::string::npos) << refusal;
        // Unlike a bad path in a carried-files list, which costs one preset, a bad entry name or
        // type refuses the whole archive, the good first entry included.
        EXPECT_TRUE(presets.empty());
        EXPECT_EQ(FilesBelow(tmp.Path()), (std::vector<std::string>{"hostile.zip"}));
    }
}

TEST(BankArchive, OversizedDeclaredSizesAreRefused)
{
    TempFolder tmp;
    BankFolders bank(tmp);
    // A member that declares far more data than the file holds.
    std::string bytes = ReadFile(tmp.Path());   // empty
    {
        ZipFile zip;
        std::istringstream in(Entry(MakeBankPreset("Pad", "Bank")));
        ASSERT_TRUE(zip.AddFile("p", in));
        std::ostringstream out;
        zip.Write(out);
        bytes = out.str();
    }
    const uint32_t huge = 0x7FFFFFF0u;
    // In a ZIP file the first entry's header starts at byte 0 and holds the compressed size in
    // bytes 18 to 21, lowest byte first. The loop writes F0 FF FF 7F there, a size of about two
    // gigabytes.
    for (int i = 0; i < 4; ++i)
        bytes[18 + i] = static_cast<char>((huge >> (8 * i)) & 0xFF);
    WriteFile(tmp.Path() / "big.zip", bytes);
    std::vector<PresetData> presets;
    std::vector<PresetDataId> failed;
    // A wrong size in the ZIP structure is thrown as an exception, while a wrong length in a
    // member's text, tested below, just makes the result false. Callers have to deal with both.
    EXPECT_THROW(Import(tmp / "big.zip", presets, failed, nullptr, bank.folders), Corvane::CException);
    EXPECT_TRUE(presets.empty());

    // A text inside a member that declares more bytes than the member holds.
    WriteZip(tmp.Path() / "text.zip", {{"p", "22 serialization::archive 10 0 7 0 7 4000000000 Pad"}});
    EXPECT_FALSE(Import(tmp / "text.zip", presets, failed, nullptr, bank.folders));
    EXPECT_TRUE(presets.empty());
}

TEST(BankArchive, IndexSuffixes)
{
    // A suffix is the last underscore with nothing but digits after it, at least one. "Bass_" and
    // "Bass_1a" therefore stay, "A_b_2" loses only its last part, and "_7" becomes empty, so a
    // caller can get an empty name back.
    const struct
    {
        const char* in;
        const char* out;
    } cases[] = {{"Bass_12", "Bass"}, {"Bass_", "Bass_"}, {"Bass_1a", "Bass_1a"}, {"_7", ""}, {"Pads_3", "Pads"},
                 {"A_b_2", "A_b"}, {"Plain", "Plain"}};
    for (const auto& c : cases)
        EXPECT_EQ(StripIndexSuffix(c.in), c.out) << c.in;
}
