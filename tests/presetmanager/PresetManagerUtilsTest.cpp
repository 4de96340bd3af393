/*
 * Exercises three small helpers: loading an XML file into a holder, packing a text and two numbers
 * into a fixed-size record, and wording the log message about a parameter's data size. The XML
 * tests write their input into a scratch directory that the fixture makes before a test and
 * deletes after it. One of them passes the same holder through several loads to see when its
 * document survives. The record and message tests need no files and compare results directly.
 */
#include "jucecorvanelib/src/PresetManager/ParsedXmlFile.h"
#include "jucecorvanelib/src/PresetManager/PresetManagerLog.h"
#include "jucecorvanelib/src/PresetManager/SampleNameRecord.h"

#include "basictools/CException.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace Corvane::JuceCorvaneLib
{
namespace
{

namespace fs = std::filesystem;

class ParsedXmlFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run side by side from deleting each other's
        // files. Tests within one process reuse the path in turn.
        mDir = fs::temp_directory_path() / ("presetmgr_xml_" + std::to_string(::getpid()));
        fs::create_directories(mDir);
    }
    void TearDown() override { fs::remove_all(mDir); }

    std::string Write(const std::string& name, const std::string& text)
    {
        const fs::path path = mDir / name;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the caller loads the path.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    fs::path mDir;
};

TEST_F(ParsedXmlFileTest, RootIsTheElementAfterTheDeclaration)
{
    const std::string path = Write("a.xml", "<?xml version=\"1.0\"?>\n<rootnode a=\"1\"><child/></rootnode>");
    for (bool full : {false, true})
    {
        SCOPED_TRACE(full);
        ParsedXmlFilePtr holder;
        ASSERT_TRUE(LoadParsedXmlFile(path, holder, full));
        ASSERT_NE(holder->mRoot, nullptr);
        EXPECT_STREQ(holder->mRoot->name(), "rootnode");
        ASSERT_NE(holder->mRoot->first_node("child"), nullptr);
        ReleaseParsedXmlFile(holder);
        EXPECT_EQ(holder, nullptr);
    }
}

TEST_F(ParsedXmlFileTest, EmptyOrMissingFileKeepsTheHeldDocument)
{
    ParsedXmlFilePtr holder;
    ASSERT_TRUE(LoadParsedXmlFile(Write("a.xml", "<first/>"), holder, false));
    // The raw address is kept to prove identity: a failed load must leave the same object in the
    // holder, not an equal copy.
    const ParsedXmlFile* held = holder.get();
    EXPECT_FALSE(LoadParsedXmlFile(Write("empty.xml", ""), holder, false));
    EXPECT_FALSE(LoadParsedXmlFile((mDir / "absent.xml").string(), holder, false));
    EXPECT_EQ(holder.get(), held);
    EXPECT_STREQ(holder->mRoot->name(), "first");

    // Malformed text is reported by an exception, where an empty or missing file gives false. The
    // holder must survive both.
    try
    {
        LoadParsedXmlFile(Write("bad.xml", "<open><unclosed></open>"), holder, false);
        FAIL() << "no exception";
    }
    catch (const CException& e)
    {
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix and leaves the rest of the message open.
        EXPECT_EQ(std::string(e.what()).rfind("Failed to parse file: ", 0), 0u) << e.what();
    }
    EXPECT_EQ(holder.get(), held);
}

TEST(SampleNameRecord, KeepsAtMost255BytesAndAZero)
{
    // The sizes surround the limit: 255 bytes fit whole, 256 is the first size to be cut and loses
    // one byte. The closing zero then sits at index 255.
    const struct { std::size_t size; uint32_t length; } cases[] = {{0, 0}, {10, 10}, {255, 255}, {256, 255}, {300, 255}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.size);
        const SampleNameRecord record(std::string(c.size, 'n'), 7, -3);
        EXPECT_EQ(record.mLength, c.length);
        EXPECT_EQ(record.mText[c.length], '\0');
        EXPECT_EQ(std::string(record.mText), std::string(c.length, 'n'));
        EXPECT_EQ(record.mReserved, 0);
        EXPECT_EQ(record.mFirst, 7);
        EXPECT_EQ(record.mSecond, -3);
    }
    const SampleNameRecord empty;
    EXPECT_EQ(empty.mLength, 0u);
    EXPECT_EQ(empty.mFirst, -1);
    EXPECT_EQ(empty.mSecond, -1);
}

TEST(PresetManagerLog, DataSizeMessages)
{
    EXPECT_EQ(DataSizeMessage(true, "ARP", "Pad", "Factory", "16", "32"),
              "Data size too big for parameter ARP in preset: Pad, in bank: Factory, expected:16, received: 32");
    EXPECT_EQ(DataSizeMessage(false, "ARP", "Pad", "User", "16", "8"),
              "Unexpected data size for parameter ARP in preset: Pad, in bank: User, expected:16, received: 8");
}

} // namespace
} // namespace Corvane::JuceCorvaneLib
