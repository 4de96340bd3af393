// Reading SysEx dump files: single patches of each size, banks of 16, 32 and 64 patches, banks
// whose size matches no exact size, malformed files, and the patch names.

#include "SysexDumps.h"

#include "lumo/src/controller/LumoSysexConvertor.h"

#include <boost/filesystem/path.hpp>
#include <gtest/gtest.h>

#include <filesystem>

using Corvane::Lumo::LumoSysexConvertor;
using namespace ProductTest;

namespace
{

std::vector<SysexPatch> NamedPatches(size_t inCount, const std::string& inPrefix)
{
    std::vector<SysexPatch> patches(inCount);
    for (size_t i = 0; i < inCount; ++i)
        patches[i].SetName(inPrefix + std::to_string(i)).SetData(5, uint8_t(i));
    return patches;
}

struct FileCase
{
    const char* mLabel;
    std::vector<uint8_t> mBytes;
    int32_t mPatches;
    std::vector<std::string> mNames;   // names of the first patches
    const char* mErrorPart;            // a part of GetLastError, empty when there is none
};

std::vector<FileCase> FileCases()
{
    std::vector<uint8_t> arbitrary(296, 0x55);   // no 0xF0, no 0xF7: a single patch is not tested
    std::vector<uint8_t> foreignBank = MakeBank(NamedPatches(16, "X"), 264, 4224);
    foreignBank[1] = 0x43;
    std::vector<uint8_t> bank16Odd = MakeBank(NamedPatches(16, "A"), 264, 5000, 0xEE);
    bank16Odd[6] = 0x20;
    std::vector<uint8_t> bank64Short = MakeBank(NamedPatches(16, "B"), 296, 5000, 0xEE);   // byte 6 is 0x00
    std::vector<uint8_t> bank16Short = MakeBank(NamedPatches(16, "C"), 264, 4210);
    bank16Short[6] = 0x20;
    std::vector<uint8_t> bank64Tail = MakeBank(NamedPatches(64, "P"), 296, 18944);
    const std::vector<uint8_t> tail = MakeBank(NamedPatches(11, "TAIL"), 296, 3072);
    bank64Tail.insert(bank64Tail.end(), tail.begin(), tail.end());
    std::vector<uint8_t> bank7C = MakeBank(NamedPatches(32, "Q"), 264, 8448);
    bank7C[4] = 0x7C;

    return {
        {"single 296 of any content", arbitrary, 1, {}, ""},
        {"single 296 named", SysexPatch().SetName("BRASS 1").Bytes(296), 1, {"BRASS 1"}, ""},
        {"single 264 has no name", SysexPatch().SetName("BRASS 1").Bytes(264), 1, {""}, ""},
        {"single 263 keeps the default name", SysexPatch().Bytes(263), 1, {"default"}, ""},
        {"bank of 16", MakeBank(NamedPatches(16, "A"), 264, 4224), 16, {"", ""}, ""},
        {"bank of 32", MakeBank(NamedPatches(32, "A"), 264, 8448), 32, {"", ""}, ""},
        {"bank of 32 marked 0x7C", bank7C, 32, {""}, ""},
        {"bank of 64", MakeBank(NamedPatches(64, "P"), 296, 18944), 64, {"P0", "P1", "P2"}, ""},
        {"bank of 22016 bytes uses its first 18944", bank64Tail, 64, {"P0"}, ""},
        {"bank of 16 marked by byte 6 with extra bytes", bank16Odd, 16, {"", ""}, ""},
        // Banks whose size matches no exact size and holds fewer bytes than their kind's records:
        // only the complete records are read.
        {"bank of 64 kind cut short", bank64Short, 16, {"B0", "B1"}, "holds 16 complete patches of the 64"},
        {"bank of 16 kind cut short", bank16Short, 15, {""}, "holds 15 complete patches of the 16"},
        {"bank size without the maker's header", foreignBank, 0, {}, "4224 bytes"},
        {"empty file", {}, 0, {}, "0 bytes"},
        {"size of no patch", std::vector<uint8_t>(295, 0xF0), 0, {}, "295 bytes"},
        {"larger than any bank", MakeBank(NamedPatches(64, "P"), 296, 22017), 0, {}, "22017 bytes"},
    };
}

} // namespace

TEST(SysexFile, LoadsSinglePatchesAndBanks)
{
    LumoSysexConvertor convertor;
    int n = 0;
    for (const FileCase& c : FileCases())
    {
        SCOPED_TRACE(c.mLabel);
        const std::string path = WriteDump("case" + std::to_string(n++) + ".syx", c.mBytes);
        EXPECT_EQ(convertor.Load(path), c.mPatches > 0);
        ASSERT_EQ(convertor.GetPatchCount(), c.mPatches);
        for (size_t i = 0; i < c.mNames.size(); ++i)
            EXPECT_EQ(convertor.GetPatchName(uint32_t(i)), c.mNames[i]) << "patch " << i;
        if (c.mErrorPart[0] == '\0')
            EXPECT_EQ(convertor.GetLastError(), "");
        else
            EXPECT_NE(convertor.GetLastError().find(c.mErrorPart), std::string::npos) << convertor.GetLastError();
    }
}

TEST(SysexFile, BankPatchesKeepTheirOrderAndData)
{
    LumoSysexConvertor convertor;
    const auto patches = NamedPatches(64, "P");
    ASSERT_TRUE(convertor.Load(WriteDump("bank64.syx", MakeBank(patches, 296, 18944))));
    EXPECT_EQ(convertor.GetPatchName(63), "P63");
    // Data byte 5 is the vibrato delay: patch i holds i, so its value is i / 99.
    EXPECT_NEAR(convertor.Convert(63)[6].second, 63.0 / 99, 1e-6);
    EXPECT_EQ(convertor.Convert(63)[6].first, "VibratoDelay");
}

TEST(SysexFile, EveryLoadReplacesThePreviousPatches)
{
    LumoSysexConvertor convertor;
    ASSERT_TRUE(convertor.Load(WriteDump("bank.syx", MakeBank(NamedPatches(64, "P"), 296, 18944))));
    ASSERT_TRUE(convertor.Load(WriteDump("single.syx", SysexPatch().SetName("ONE").Bytes())));
    EXPECT_EQ(convertor.GetPatchCount(), 1);
    EXPECT_EQ(convertor.GetPatchName(0), "ONE");
    EXPECT_FALSE(convertor.Load(DumpFolder() + "/missing.syx"));
    EXPECT_EQ(convertor.GetPatchCount(), 0);
    EXPECT_NE(convertor.GetLastError().find("not found"), std::string::npos);
    EXPECT_FALSE(convertor.Load(DumpFolder() + "/missing-folder/x.syx"));
    EXPECT_FALSE(convertor.Load(DumpFolder()));   // a folder is no dump
    EXPECT_EQ(convertor.GetPatchCount(), 0);
}

TEST(SysexFile, NamesKeepSingleSpacesOnly)
{
    struct NameCase
    {
        std::string mStored;
        std::string mName;
    };
    const NameCase cases[] = {
        {"SOFT PAD", "SOFT PAD"},          // trailing spaces go
        {"AB  CD", "ABCD"},                // a run of spaces goes entirely
        {" A", " A"},                      // one leading space before a letter stays
        {"  A", "A"},
        {"x-y./z_09", "x-y./z_09"},
        {"ABC\x01XYZ", "ABC"},             // a character outside the set ends the name
        {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNO"},   // 15 characters are used
        {"", ""},
    };
    LumoSysexConvertor convertor;
    for (const NameCase& c : cases)
    {
        SCOPED_TRACE(c.mStored);
        ASSERT_TRUE(convertor.Load(WriteDump("name.syx", SysexPatch().SetName(c.mStored).Bytes())));
        EXPECT_EQ(convertor.GetPatchName(0), c.mName);
    }
}
