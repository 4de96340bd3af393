// The zip archive tool: exact layout, read-back, archives checked by independent tools
// (unzip, python's zipfile) and written by zip, and hostile archives.

#include "basictools/CException.h"
#include "ziptool/src/Crc32.h"
#include "ziptool/src/ZipFile.h"
#include "ziptool/src/ZipMembers.h"

#include <Poco/DeflatingStream.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace Corvane::JuceCorvaneLib;
namespace fs = std::filesystem;

namespace
{
// Reads four bytes, lowest first, so 50 4B 05 06 gives 0x06054B50. Each byte goes through uint8_t
// because a plain char may be signed and would smear its sign over the higher bits; the top byte
// is widened to uint32_t before the shift by 24, which could otherwise reach an int's sign bit.
// Nothing checks the range: at + 3 must lie inside the string.
uint32_t U32At(const std::string& bytes, std::size_t at)
{
    return static_cast<uint8_t>(bytes[at]) | (static_cast<uint8_t>(bytes[at + 1]) << 8) |
           (static_cast<uint8_t>(bytes[at + 2]) << 16) | (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24);
}

uint16_t U16At(const std::string& bytes, std::size_t at)
{
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | (static_cast<uint8_t>(bytes[at + 1]) << 8));
}

// Appends the low byte first, the byte order of zip fields, whatever the byte order of the machine
// running the test.
void Put16(std::string& s, uint16_t v)
{
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}

// Low half first, so together with Put16 the value 0x04034B50 is appended as 50 4B 03 04, the "PK"
// mark that opens a local header.
void Put32(std::string& s, uint32_t v)
{
    Put16(s, static_cast<uint16_t>(v & 0xFFFF));
    Put16(s, static_cast<uint16_t>(v >> 16));
}

std::string Write(const ZipFile& zip)
{
    std::ostringstream out;
    zip.Write(out);
    return out.str();
}

// Lets whatever ZipFile::Read throws pass to the caller, which the test of malformed archives
// relies on.
ZipFile Read(const std::string& bytes)
{
    std::istringstream in(bytes);
    ZipFile zip;
    zip.Read(in);
    return zip;
}

// Hands back AddFile's own result, which is false when the archive already holds the name.
bool Add(ZipFile& zip, const std::string& name, const std::string& contents)
{
    std::istringstream in(contents);
    return zip.AddFile(name, in);
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream closes when the function returns, so the bytes are out of its buffer before an
// external tool opens the file.
void WriteFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Returns the raw status of std::system, not a plain exit code, so callers should only compare it
// with 0, which means the command succeeded.
int RunShell(const std::string& command)
{
    return std::system(command.c_str());
}

// Hand-built archive pieces, for inputs the tool itself never writes.
std::string LocalHeader(const std::string& name, const std::string& data, uint32_t declaredSize, const std::string& extra = "")
{
    // The fixed part is 30 bytes, followed by name, extra field and data. The checksum is taken
    // from the real data while both size fields hold declaredSize, so a test can declare a length
    // the data does not have.
    std::string s;
    Put32(s, 0x04034B50);
    Put16(s, 20);
    Put16(s, 0);
    Put16(s, 0);
    Put16(s, 0);
    Put16(s, 0);
    Put32(s, ComputeCrc32(data.data(), data.size()));
    Put32(s, declaredSize);
    Put32(s, declaredSize);
    Put16(s, static_cast<uint16_t>(name.size()));
    Put16(s, static_cast<uint16_t>(extra.size()));
    return s + name + extra + data;
}

// Builds a directory entry of 46 fixed bytes plus the name. The data serves only for its checksum
// and is not stored here; offset says where the member's local header starts, counted from the
// start of the archive.
std::string CentralHeader(const std::string& name, const std::string& data, uint32_t declaredSize, uint32_t offset)
{
    std::string s;
    Put32(s, 0x02014B50);
    Put16(s, 20);
    Put16(s, 20);
    Put16(s, 0);
    Put16(s, 0);
    Put16(s, 0);
    Put16(s, 0);
    Put32(s, ComputeCrc32(data.data(), data.size()));
    Put32(s, declaredSize);
    Put32(s, declaredSize);
    Put16(s, static_cast<uint16_t>(name.size()));
    Put16(s, 0);
    Put16(s, 0);
    Put16(s, 0);
    Put16(s, 0);
    Put32(s, 0);
    Put32(s, offset);
    return s + name;
}

// Gives 22 bytes, closed by a zero comment length. Each disk number and count is a separate
// argument so that a test can make them contradict one another.
std::string EndRecord(uint16_t thisDisk, uint16_t startDisk, uint16_t onDisk, uint16_t total, uint32_t size, uint32_t offset)
{
    std::string s;
    Put32(s, 0x06054B50);
    Put16(s, thisDisk);
    Put16(s, startDisk);
    Put16(s, onDisk);
    Put16(s, total);
    Put32(s, size);
    Put32(s, offset);
    Put16(s, 0);
    return s;
}

// The local header stands at offset 0, so the directory starts at local.size(), which already
// includes any extra field.
std::string OneMemberArchive(const std::string& name, const std::string& data, const std::string& extra = "")
{
    const std::string local = LocalHeader(name, data, static_cast<uint32_t>(data.size()), extra);
    const std::string central = CentralHeader(name, data, static_cast<uint32_t>(data.size()), 0);
    return local + central +
           EndRecord(0, 0, 1, 1, static_cast<uint32_t>(central.size()), static_cast<uint32_t>(local.size()));
}

// Owns a scratch folder for the length of one test. It must be created while a test is running,
// since the path takes the current test's name.
class TempFolder
{
public:
    TempFolder()
    {
        // Process id and test name together keep test programs running at the same time out of
        // each other's folders.
        mPath = fs::temp_directory_path() / ("lumo-zip-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id and test name may have left behind.
        fs::remove_all(mPath);
        fs::create_directories(mPath);
    }
    ~TempFolder() { fs::remove_all(mPath); }
    const fs::path& Path() const { return mPath; }

private:
    fs::path mPath;
};
} // namespace

TEST(Crc32, KnownValues)
{
    // 0xCBF43926 is the standard check value of CRC-32 for the digits 1 to 9.
    EXPECT_EQ(ComputeCrc32("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(ComputeCrc32("", 0), 0u);
}

TEST(ZipFile, EmptyArchiveIsTheEndRecordAlone)
{
    const std::string bytes = Write(ZipFile{});
    ASSERT_EQ(bytes.size(), 22u);
    EXPECT_EQ(U32At(bytes, 0), 0x06054B50u);
    // Offsets 8 and 10 hold the entry counts for this disk and in total, 12 the directory's size
    // and 16 its offset.
    EXPECT_EQ(U16At(bytes, 8), 0);
    EXPECT_EQ(U16At(bytes, 10), 0);
    EXPECT_EQ(U32At(bytes, 12), 0u);
    EXPECT_EQ(U32At(bytes, 16), 0u);
}

TEST(ZipFile, OffsetsAndLayout)
{
    ZipFile zip;
    ASSERT_TRUE(Add(zip, "a", "xyz"));
    ASSERT_TRUE(Add(zip, "bc", "12345"));
    // Offsets are already set when a member is added, before anything is written. The first member
    // takes 30 + 1 + 3 = 34 bytes, so the second starts at 34; that one takes 30 + 2 + 5 = 37,
    // which puts the directory at 71.
    EXPECT_EQ(zip.mDirectory[0].localHeaderOffset, 0u);
    EXPECT_EQ(zip.mDirectory[1].localHeaderOffset, 34u);
    const std::string bytes = Write(zip);
    // The end record is the last 22 bytes, as the archive carries no comment.
    const std::size_t end = bytes.size() - 22;
    EXPECT_EQ(U32At(bytes, end + 16), 71u);                 // central directory offset
    EXPECT_EQ(U32At(bytes, end + 12), 46u + 1 + 46 + 2);    // its size
    EXPECT_EQ(U32At(bytes, 71), 0x02014B50u);
    // The checksum sits at byte 14 of a local header, after the signature and five 16-bit fields.
    EXPECT_EQ(U32At(bytes, 14), ComputeCrc32("xyz", 3));
    EXPECT_EQ(U16At(bytes, 28), 0);                          // no local extra field
}

TEST(ZipFile, AddingANameTwiceIsRefused)
{
    ZipFile zip;
    ASSERT_TRUE(Add(zip, "a", "1"));
    EXPECT_FALSE(Add(zip, "a", "2"));
    // The refused call must leave both the contents and the directory as they were.
    EXPECT_EQ(zip.mFiles.at("a"), "1");
    EXPECT_EQ(zip.mDirectory.size(), 1u);
}

TEST(ZipFile, EmptySourceGivesAnEmptyMember)
{
    ZipFile zip;
    ASSERT_TRUE(Add(zip, "e", ""));
    EXPECT_EQ(zip.mDirectory[0].crc32, 0u);
    EXPECT_EQ(zip.mDirectory[0].compressedSize, 0u);
}

TEST(ZipFile, AddTakesTheWholeStreamWhateverItsPosition)
{
    std::istringstream in("abcdef");
    // Leaves the stream at "def"; the member must still be the whole text, so AddFile cannot
    // simply read on from the current position.
    in.ignore(3);
    ZipFile zip;
    ASSERT_TRUE(zip.AddFile("f", in));
    EXPECT_EQ(zip.mFiles.at("f"), "abcdef");
}

TEST(ZipFile, WriteThenReadGivesTheSameArchive)
{
    ZipFile zip;
    // The explicit length of 9 keeps the zero byte and what follows it; built from the literal
    // alone, the string would end at "with".
    ASSERT_TRUE(Add(zip, "Synth/User/Bank/Pad", std::string("with\0zero", 9)));
    // 70000 does not fit in 16 bits, so a length cut to that width anywhere on the way would show.
    ASSERT_TRUE(Add(zip, "Bank.png", std::string(70000, 'x')));
    const ZipFile back = Read(Write(zip));
    EXPECT_EQ(back.mFiles, zip.mFiles);
    ASSERT_EQ(back.mDirectory.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(back.mDirectory[i].fileName, zip.mDirectory[i].fileName);
        EXPECT_EQ(back.mDirectory[i].crc32, zip.mDirectory[i].crc32);
        EXPECT_EQ(back.mDirectory[i].localHeaderOffset, zip.mDirectory[i].localHeaderOffset);
        EXPECT_EQ(back.mDirectory[i].lastModDate, zip.mDirectory[i].lastModDate);
    }
}

TEST(ZipFile, NotAnArchiveReadsAsEmpty)
{
    // Nothing at all, fewer bytes than a signature, and 24 bytes, which is longer than an end
    // record but holds no signature. Unlike the malformed archives, these give an empty result and
    // no exception.
    for (const std::string& bytes : {std::string(), std::string("PK"), std::string("hello world, no zip here")})
    {
        const ZipFile zip = Read(bytes);
        EXPECT_TRUE(zip.mFiles.empty());
        EXPECT_TRUE(zip.mDirectory.empty());
    }
}

TEST(ZipFile, LocalExtraFieldsAreWalkedAndDropped)
{
    // The 12 extra bytes lie between name and data, so a reader that ignored their length would
    // return "EXTRA-FIELD!" bytes as contents.
    const ZipFile zip = Read(OneMemberArchive("n", "data", "EXTRA-FIELD!"));
    EXPECT_EQ(zip.mFiles.at("n"), "data");
}

// Starts from one sound member and spoils one thing per case, expecting a CException whose text
// begins as given.
TEST(ZipFile, MalformedArchivesThrow)
{
    const std::string data = "data";
    const std::string local = LocalHeader("n", data, 4);
    const std::string central = CentralHeader("n", data, 4, 0);
    // With these pieces the directory is 46 + 1 = 47 bytes long and starts at 30 + 1 + 4 = 35.
    const auto size = static_cast<uint32_t>(central.size());
    const auto offset = static_cast<uint32_t>(local.size());
    struct Case
    {
        const char* what;
        std::string bytes;
        // Compared as a prefix, so a text may stop before a number that varies. Rewording a
        // message in the reader means changing it here as well.
        std::string messageStart;
    };
    // Where two entries are promised and one exists, the reader meets the end record in place of
    // the second: 101010256 is 0x06054B50 in decimal. A local offset of 5 points into the middle
    // of a header. The checksum of "datb" differs from the directory's checksum of "data".
    const Case cases[] = {
        {"no end record", local + central, "incorrect file format, signature of end dir central in zip file is 0"},
        {"disk 1", local + central + EndRecord(1, 0, 1, 1, size, offset),
         "We dont support more than one disk, this disk id is 1the central dir records start on disk 0"},
        {"counts differ", local + central + EndRecord(0, 0, 1, 2, size, offset),
         "We dont support more than one disk, this disk id is "},
        {"more entries than headers", local + central + EndRecord(0, 0, 2, 2, size, offset),
         "incorrect file format, signature of dir central in zip file is 101010256"},
        {"local header disagrees", LocalHeader("n", "datb", 4) + central + EndRecord(0, 0, 1, 1, size, offset),
         "incorrect local header always"},
        {"bad local offset", local + CentralHeader("n", data, 4, 5) + EndRecord(0, 0, 1, 1, size, offset),
         "incorrect file format, signature of local header in zip file is "},
        {"declared size past the end", LocalHeader("n", data, 0x7FFFFFF0u), "incorrect file format"},
        {"central offset past the end", local + CentralHeader("n", data, 4, 0x7FFFFFF0u) + EndRecord(0, 0, 1, 1, size, offset),
         "incorrect file format"},
        // Two directory entries for one member: each would copy it (thousands of them ask for gigabytes).
        {"members overlap", local + central + central + EndRecord(0, 0, 2, 2, 2 * size, offset),
         "incorrect file format, member n overlaps another member or the directory"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        try
        {
            Read(c.bytes);
            // Reached only when Read returned. The failure is not fatal, so the remaining cases
            // still run.
            ADD_FAILURE() << "no exception";
        }
        catch (const Corvane::CException& e)
        {
            // rfind with position 0 tries a match at the very start only, which makes this a
            // prefix test.
            EXPECT_EQ(std::string(e.what()).rfind(c.messageStart, 0), 0u) << e.what();
        }
    }
}

TEST(ZipFile, DisagreeingDirectoryOffsetOnlyLogs)
{
    const std::string data = "data";
    const std::string local = LocalHeader("n", data, 4);
    const std::string central = CentralHeader("n", data, 4, 0);
    // The directory really starts at 35 while the end record claims 999; the member is read all
    // the same.
    const ZipFile zip = Read(local + central + EndRecord(0, 0, 1, 1, static_cast<uint32_t>(central.size()), 999));
    EXPECT_EQ(zip.mFiles.at("n"), "data");
}

TEST(ZipFile, NameTwiceInTheDirectoryKeepsTheFirstContents)
{
    const std::string a = LocalHeader("n", "one", 3);
    const std::string b = LocalHeader("n", "two", 3);
    // The first member takes 30 + 1 + 3 = 34 bytes, so the second entry points at 34. The members
    // do not overlap, and only the name is shared.
    const std::string central = CentralHeader("n", "one", 3, 0) + CentralHeader("n", "two", 3, static_cast<uint32_t>(a.size()));
    const ZipFile zip = Read(a + b + central +
                             EndRecord(0, 0, 2, 2, static_cast<uint32_t>(central.size()), static_cast<uint32_t>(a.size() + b.size())));
    // mDirectory keeps both entries while mFiles, keyed by name, has room for one, so the two can
    // differ in size after a read.
    EXPECT_EQ(zip.mDirectory.size(), 2u);
    EXPECT_EQ(zip.mFiles.at("n"), "one");
}

TEST(ZipFile, WriteOfAnEntryWithoutContentsThrows)
{
    ZipFile zip;
    ASSERT_TRUE(Add(zip, "a", "1"));
    // Leaves a directory entry with nothing behind it. Code that changes these public members must
    // keep them in step, or Write throws.
    zip.mFiles.clear();
    std::ostringstream out;
    EXPECT_THROW(zip.Write(out), Corvane::CException);
}

TEST(ZipFile, ArchivesPassUnzipAndPythonZipfile)
{
    TempFolder tmp;
    ZipFile zip;
    ASSERT_TRUE(Add(zip, "Synth/User/My Bank/Pad", "preset text\n"));
    // Bytes above 0x7F check that contents pass through unchanged as binary data.
    ASSERT_TRUE(Add(zip, "My Bank.png", std::string(5000, '\x89')));
    ASSERT_TRUE(Add(zip, "empty", ""));
    const fs::path archive = tmp.Path() / "bank.zip";
    WriteFile(archive, Write(zip));

    // The -t option makes unzip check each member against its checksum without extracting; the
    // quotes keep a path with spaces in one piece.
    EXPECT_EQ(RunShell("unzip -tq '" + archive.string() + "' > /dev/null"), 0);
    // testzip returns None when every checksum fits, and the namelist comparison also fixes the
    // order to that of the Add calls. A failed assert ends python with a nonzero status.
    const std::string script =
        "import sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "assert z.testzip() is None\n"
        "assert z.namelist() == ['Synth/User/My Bank/Pad', 'My Bank.png', 'empty'], z.namelist()\n"
        "assert z.read('Synth/User/My Bank/Pad') == b'preset text\\n'\n"
        "assert len(z.read('My Bank.png')) == 5000\n";
    // Run from a file, the script's own quotes need no escaping for the shell.
    WriteFile(tmp.Path() / "check.py", script);
    EXPECT_EQ(RunShell("python3 '" + (tmp.Path() / "check.py").string() + "' '" + archive.string() + "'"), 0);
}

TEST(ZipFile, ReadsArchivesWrittenByZip)
{
    TempFolder tmp;
    fs::create_directories(tmp.Path() / "in" / "sub");
    WriteFile(tmp.Path() / "in" / "a.txt", "alpha");
    WriteFile(tmp.Path() / "in" / "sub" / "b.bin", std::string(3000, 'b'));
    // Zipping from inside the folder makes the names relative, such as "sub/b.bin", and writing to
    // the parent keeps the archives out of the tree being packed.
    const std::string cd = "cd '" + (tmp.Path() / "in").string() + "' && ";
    // -0 stores and -9 deflates. The commands are joined by &&, so a failure of any one gives a
    // nonzero status and the test stops before reading the archives.
    ASSERT_EQ(RunShell(cd + "zip -q -0 -r ../stored.zip . && zip -q -9 -r ../deflated.zip ."), 0);

    const ZipFile stored = Read(ReadFile(tmp.Path() / "stored.zip"));
    EXPECT_EQ(stored.mFiles.at("a.txt"), "alpha");
    EXPECT_EQ(stored.mFiles.at("sub/b.bin"), std::string(3000, 'b'));

    // A deflated member comes back as its compressed bytes.
    const ZipFile deflated = Read(ReadFile(tmp.Path() / "deflated.zip"));
    // Checked first because at() would throw on a missing name.
    ASSERT_EQ(deflated.mFiles.count("sub/b.bin"), 1u);
    EXPECT_LT(deflated.mFiles.at("sub/b.bin").size(), 3000u);
    for (const auto& entry : deflated.mDirectory)
    {
        if (entry.fileName == "sub/b.bin")
        {
            // 8 is the zip method number for deflate, and 0 means stored.
            EXPECT_EQ(entry.compressionMethod, 8);
        }
    }
}

// A member's content as it is written to disk: stored or inflated, and refused when it does not
// match what the directory declares.
TEST(ZipMembers, ContentIsCheckedAgainstTheDirectory)
{
    const std::string text(100000, 'a');
    std::ostringstream packed;
    {
        // Raw deflate data, as a zip member holds it.
        Poco::DeflatingOutputStream deflating(packed, -15, 6);
        deflating << text;
        // Writes out the final deflate block; without it packed would hold an unfinished stream.
        deflating.close();
    }
    // Taken over the unpacked text, as zip checksums are, so it serves the stored and the deflated
    // cases alike.
    const uint32_t crc = ComputeCrc32(text.data(), text.size());
    struct Case
    {
        const char* what;
        uint16_t method;
        std::string raw;
        uint32_t size;
        uint32_t crc;
        const char* error;   // "" when read
    };
    // The same 100000 letters are declared as 1000 and as 100001 bytes, so the size must match
    // exactly in both directions. crc ^ 1u differs in a single bit. A first byte of 0xff names a
    // reserved deflate block type, so inflating fails at once, and the error must quote the
    // member's name.
    const Case cases[] = {
        {"stored", 0, text, uint32_t(text.size()), crc, ""},
        {"deflated", 8, packed.str(), uint32_t(text.size()), crc, ""},
        {"deflated, declared smaller (a bomb)", 8, packed.str(), 1000, crc, "does not unpack to its size"},
        {"deflated, declared larger", 8, packed.str(), uint32_t(text.size()) + 1, crc, "does not unpack to its size"},
        {"stored, another CRC", 0, text, uint32_t(text.size()), crc ^ 1u, "is damaged"},
        {"deflated, not deflate data", 8, std::string(64, '\xff'), 64, crc, "\"m\""},
    };
    for (const Case& c : cases)
    {
        ZipFile zip;
        ZipDirectoryEntry entry;
        // The entry is passed straight to ReadArchiveMember and not put into mDirectory; the name
        // alone ties it to its bytes in mFiles.
        entry.fileName = "m";
        entry.compressionMethod = c.method;
        entry.uncompressedSize = c.size;
        entry.crc32 = c.crc;
        zip.mFiles["m"] = c.raw;
        std::string content, error;
        const bool read = ReadArchiveMember(zip, entry, content, error);
        // An empty expected error stands for success, so one field decides both the result and the
        // text to look for.
        EXPECT_EQ(read, std::string(c.error).empty()) << c.what << ": " << error;
        if (read)
            EXPECT_EQ(content, text) << c.what;
        else
            EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
        // The inflater stops one read past the declared size.
        EXPECT_LE(content.size(), size_t(c.size) + 65536) << c.what;
    }
    // An entry whose name has no bytes in mFiles gives false and a message, whereas ZipFile::Write
    // throws in that situation.
    ZipFile empty;
    ZipDirectoryEntry missing;
    missing.fileName = "gone";
    std::string content, error;
    EXPECT_FALSE(ReadArchiveMember(empty, missing, content, error));
    EXPECT_NE(error.find("has no content"), std::string::npos) << error;
}
