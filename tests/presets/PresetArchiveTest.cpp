// Stored form of preset records: the worked example byte for byte, an independent read-back
// with the serialization library's own reader, every readable class version, and the
// errors of versions above the newest.

#include "jucecorvanelib/src/Preset/PresetArchive.h"
#include "jucecorvanelib/src/Preset/PresetTextArchive.h"

#include <boost/archive/text_iarchive.hpp>
#include <boost/serialization/map.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/utility.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/version.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <vector>

using namespace Corvane::JuceCorvaneLib;

namespace
{
// Reads in binary so that no line ending is translated, which the byte comparison with the golden
// file relies on. A file that cannot be opened gives an empty string instead of an error, so a
// missing golden file shows up as a failed comparison.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Golden(const char* name)
{
    return ReadFile(std::string(LUMO_SOURCE_DIR) + "/tests/presets/data/" + name);
}

// Takes its preset by value because WritePresetArchive changes the record it is given: values that
// are not finite become 0 in it. The caller's preset keeps its contents; a test that wants to see
// the change calls the writer itself.
std::string Store(PresetData preset)
{
    std::ostringstream out;
    WritePresetArchive(out, preset);
    return out.str();
}

// Lets the reader's exceptions through, so a test can wrap the call in EXPECT_THROW or a try
// block.
PresetData Load(const std::string& text)
{
    std::istringstream in(text);
    return ReadPresetArchive(in);
}

// A text token as the archive holds it: its length, one blank, its bytes.
std::string T(const std::string& text) { return std::to_string(text.size()) + " " + text; }
} // namespace

// Every member left at its default is part of the comparison too, so a changed default in
// PresetData fails here just as a changed token order does.
TEST(PresetArchive, WorkedExampleMatchesGoldenFile)
{
    PresetData preset;
    preset.mId.mName = "Init";
    preset.mId.mBank = "User";
    preset.mId.mInstrument = 60;
    preset.mValues["Cutoff"] = 0.5f;
    EXPECT_EQ(Store(preset), Golden("worked_example.preset"));
}

TEST(PresetArchive, FloatsUseEightSignificantDigits)
{
    PresetData preset;
    // 1e-05f is 9.99999974e-06: eight significant digits keep its float value exact.
    preset.mValues = {{"a", 0.5f}, {"b", 0.3f}, {"c", 1e-05f}, {"d", 1.0f}, {"e", -0.25f}, {"f", 123456789.0f}};
    // Map entries come out in key order, so the expected text can list a to f in one run. Each
    // entry is the key's length, the key and the number: 0.3f prints as 0.30000001 and
    // 123456789.0f, whose nearest float is 123456792, as 1.2345679e+08.
    const std::string text = Store(preset);
    EXPECT_NE(text.find("1 a 0.5 1 b 0.30000001 1 c 9.9999997e-06 1 d 1 1 e -0.25 1 f 1.2345679e+08 "),
              std::string::npos)
        << text;
    // Exact equality, not a tolerance: the printed digits of each of these values must lead back
    // to the very same float.
    const PresetData back = Load(text);
    for (const auto& [key, value] : preset.mValues)
        EXPECT_EQ(back.mValues.at(key), value) << key;
    // The shorter spelling 1e-05 must be read as well, and give the float that the literal 1e-05f
    // names. An empty text is a length of 0, a blank and no bytes; with the separator after it,
    // that makes the double blanks in this string.
    EXPECT_EQ(Load("22 serialization::archive 10 0 7 0 7 0  0  0 0  7 Unknown 0 0 0 0 0 0 0  0 0  0 0 0 0 -1 0 0 "
                   "0  0 0 0 0 0 0 0 7 0 0 0 0 0 0 1 0 0 0 1 c 1e-05 0 0\n")
                  .mValues.at("c"),
              1e-05f);
}

// Independent reader: the serialization library's own text archive reading the same bytes.
namespace BoostMirror
{
struct Id
{
    std::string name, bank, soundDesigner, typeText, comment, instrumentVersion, extraText;
    // The variation starts at 0 here while a stored record without one holds -1, so the later
    // check for -1 proves that the token was read and not left at this default.
    int32_t instrument = 0, mode = 0, variation = 0;
    std::vector<std::string> textList;
    bool isFactory = false, isFavorite = false;
    uint64_t storedNumber = 0;
    // A text archive stores an unsigned char as a number, not as a raw character, so 200 is the
    // three digits 200 in the file.
    unsigned char b1 = 0, b2 = 0, b3 = 0;
    std::vector<int32_t> productIds;
    std::map<std::string, std::string> metadata;

    template <class A>
    void serialize(A& ar, unsigned)
    {
        // The archive holds no member names, so this order is the format: moving or leaving out
        // one member shifts every token after it. It must follow the order in which the id is
        // written.
        ar& name& bank& instrument& soundDesigner& typeText& textList& isFactory& isFavorite& comment& storedNumber&
            instrumentVersion& b1& b2& b3& mode& variation& productIds& extraText& metadata;
    }
};

struct Preset
{
    Id id;
    std::vector<Id> children;
    std::vector<std::vector<Id>> subLists;
    std::map<std::string, float> values;
    std::map<std::string, std::string> data;

    template <class A>
    void serialize(A& ar, unsigned)
    {
        ar& id& children& subLists& values& data;
    }
};
} // namespace BoostMirror

// The library refuses an archive whose class version is above the one declared here, and without
// these lines it would take 0 for both classes. The macros specialise library templates, so they
// stand outside any namespace and before the first use of the reader below.
BOOST_CLASS_VERSION(BoostMirror::Id, 7)
BOOST_CLASS_VERSION(BoostMirror::Preset, 7)
// The product-id list is stored without class information.
BOOST_CLASS_IMPLEMENTATION(std::vector<int32_t>, boost::serialization::object_serializable)

TEST(PresetArchive, LibraryReaderReadsWhatWeWrite)
{
    PresetData preset;
    preset.mId.mName = "Warm Pad";
    preset.mId.mBank = "My Bank";
    preset.mId.mInstrument = 37;
    // The line break and the double blank test the length prefix: the reader takes the announced
    // number of bytes and must not split the text at white space.
    preset.mId.mComment = "Two lines\nwith  spaces";
    preset.mId.mTextList = {"Dark", "Soft"};
    preset.mId.mProductIds = {3, -4};
    preset.mId.mType = "Pad";
    preset.mId.mInstrumentPart1 = 12;
    preset.mId.mCharacteristics = {{"Styles", {"Warm", "Dark"}}, {"Genres", {}}};
    // A value above 127 shows that the byte is stored unsigned; as a signed char it would come
    // back as -56.
    preset.mId.mByte2 = 200;
    PresetDataId child;
    child.mName = "Part";
    // The two equal children follow one another with the class information given once in front of
    // them. If the writer repeated it for the second child, the library's reader would take those
    // tokens for the child's name.
    preset.mChildren = {child, child};
    preset.mChildrenSubLists = {{child}, {}};
    preset.mValues = {{"Cutoff", 0.3f}, {"Res", 1.0f}};
    // The length 5 is needed because the text holds a zero byte; built from the literal alone, the
    // string would end after the a.
    preset.mDataValues = {{"Blob", std::string("a\0b c", 5)}};

    std::istringstream in(Store(preset));
    boost::archive::text_iarchive ar(in);
    BoostMirror::Preset mirror;
    ar >> mirror;

    EXPECT_EQ(mirror.id.name, "Warm Pad");
    EXPECT_EQ(mirror.id.bank, "My Bank");
    EXPECT_EQ(mirror.id.instrument, 37);
    EXPECT_EQ(mirror.id.comment, "Two lines\nwith  spaces");
    EXPECT_EQ(mirror.id.textList, (std::vector<std::string>{"Dark", "Soft"}));
    EXPECT_EQ(mirror.id.productIds, (std::vector<int32_t>{3, -4}));
    EXPECT_EQ(mirror.id.b2, 200);
    EXPECT_EQ(mirror.id.variation, -1);
    // The mirror has no members of its own for the type, the parts and the characteristics: they
    // travel as texts in the metadata map, the part number 12 as "12". Since at() throws on a
    // missing key, the empty InstVersionPart1 is proven to be stored and not merely absent.
    EXPECT_EQ(mirror.id.metadata.at("Type"), "Pad");
    EXPECT_EQ(mirror.id.metadata.at("InstrumentPart1"), "12");
    EXPECT_EQ(mirror.id.metadata.at("InstVersionPart1"), "");
    // Genres comes before Styles because the map sorts its kinds, and its empty list still leaves
    // the comma behind the name.
    EXPECT_EQ(mirror.id.metadata.at("Characteristics"), "Genres,;Styles,Warm|Dark;");
    ASSERT_EQ(mirror.children.size(), 2u);
    EXPECT_EQ(mirror.children[1].name, "Part");
    ASSERT_EQ(mirror.subLists.size(), 2u);
    EXPECT_EQ(mirror.subLists[0].size(), 1u);
    EXPECT_FLOAT_EQ(mirror.values.at("Cutoff"), 0.3f);
    EXPECT_EQ(mirror.data.at("Blob"), std::string("a\0b c", 5));
}

TEST(PresetArchive, RoundTripKeepsEveryStoredMember)
{
    PresetData preset;
    auto& id = preset.mId;
    id.mName = "N";
    id.mBank = "B";
    id.mInstrument = 60;
    id.mSoundDesigner = "SD";
    id.mTypeText = "Keys";
    id.mTextList = {"x"};
    id.mIsFactory = true;
    id.mIsFavorite = true;
    id.mComment = "";
    // The largest 64-bit value, 18446744073709551615, fails if the number passes through a signed
    // or a floating-point type on its way.
    id.mStoredNumber = std::numeric_limits<uint64_t>::max();
    id.mInstrumentVersion = "1.2";
    id.mVariationIndex = 2;
    id.mByte1 = 1;
    id.mByte2 = 2;
    id.mByte3 = 255;
    id.mMode = eMode_Multi;
    id.mProductIds = {7};
    id.mExtraText = "e";
    id.mMetadata["SampleDuration"] = "12";
    id.mPlaylistPreset = 3;
    id.mHardwareVersion = 4;
    id.mIsInitPreset = 0;
    id.mOriginalPackName = "OP";
    id.mOriginalPresetName = "ON";
    id.mIsOriginalFactory = true;
    // A part-1 instrument has to be set here, otherwise the writer drops mInstVersionPart1 and the
    // check for "a" further down would fail.
    id.mInstrumentPart1 = 26;
    id.mInstrumentPart2 = 5;
    id.mPart1VariationIndex = 1;
    id.mPart2VariationIndex = 0;
    id.mQvoVersionFirst = "1.0";
    id.mQvoVersionLast = "1.9";
    id.mInstVersionPart1 = "a";
    id.mInstVersionPart2 = "b";
    id.mArtist = "Art";
    id.mSubtype = "Sub";
    id.mType = "Type";
    id.mCharacteristics = {{"Styles", {"Dark"}}};
    preset.mChildren.resize(2);
    preset.mChildrenSubLists.resize(2);

    const PresetData read = Load(Store(preset));
    const auto& r = read.mId;
    EXPECT_TRUE(ArePresetsEqual(read, preset));
    // The members are also checked one by one, so that a failure names the member that was lost
    // and the test does not depend on which of them ArePresetsEqual compares.
    EXPECT_EQ(r.mTypeText, "Keys");
    EXPECT_EQ(r.mTextList, id.mTextList);
    EXPECT_EQ(r.mVariationIndex, 2);
    EXPECT_EQ(r.mProductIds, id.mProductIds);
    EXPECT_EQ(r.mExtraText, "e");
    EXPECT_EQ(r.mMetadata.at("SampleDuration"), "12");
    EXPECT_EQ(r.mPlaylistPreset, 3);
    EXPECT_EQ(r.mHardwareVersion, 4);
    EXPECT_EQ(r.mIsInitPreset, 0);
    EXPECT_EQ(r.mOriginalPackName, "OP");
    EXPECT_EQ(r.mOriginalPresetName, "ON");
    EXPECT_TRUE(r.mIsOriginalFactory);
    EXPECT_EQ(r.mInstrumentPart1, 26);
    EXPECT_EQ(r.mInstrumentPart2, 5);
    EXPECT_EQ(r.mPart1VariationIndex, 1);
    EXPECT_EQ(r.mPart2VariationIndex, 0);
    EXPECT_EQ(r.mQvoVersionFirst, "1.0");
    EXPECT_EQ(r.mQvoVersionLast, "1.9");
    EXPECT_EQ(r.mInstVersionPart1, "a");
    EXPECT_EQ(r.mInstVersionPart2, "b");
    EXPECT_EQ(r.mCharacteristics, id.mCharacteristics);
    EXPECT_EQ(read.mChildren.size(), 2u);
    EXPECT_EQ(read.mChildrenSubLists.size(), 2u);
}

TEST(PresetArchive, StoringSanitisesTheRecord)
{
    PresetData preset;
    preset.mValues = {{"nan", std::nanf("")}, {"inf", std::numeric_limits<float>::infinity()}, {"ok", 0.75f}};
    preset.mId.mInstVersionPart1 = "lost";   // no part-1 instrument: not stored
    preset.mId.mMetadata["Tags"] = "old";
    std::ostringstream out;
    // Calls the writer directly instead of through Store, because the checks below look at the
    // caller's record after the write.
    WritePresetArchive(out, preset);
    const PresetData read = Load(out.str());
    // The replacement by 0 happens in the record in memory, not just in the text, so after a save
    // the program holds the same values as the file.
    EXPECT_EQ(preset.mValues.at("nan"), 0.0f);
    EXPECT_EQ(preset.mValues.at("inf"), 0.0f);
    EXPECT_EQ(read.mValues.at("nan"), 0.0f);
    EXPECT_EQ(read.mValues.at("ok"), 0.75f);
    EXPECT_EQ(read.mId.mInstVersionPart1, "");
    EXPECT_EQ(read.mId.mMetadata.count("Tags"), 0u);
}

TEST(PresetArchive, CharacteristicsEncoding)
{
    // Each kind is its name, a comma, its names joined by bars, and a closing semicolon.
    EXPECT_EQ(EncodeCharacteristics({{"Genres", {}}, {"Styles", {"A", "B"}}}), "Genres,;Styles,A|B;");
    // The decoder takes looser text than the encoder writes: empty sections at the start and
    // between kinds do no harm, what follows a second comma is dropped, and Genres without a comma
    // is a kind with no names.
    const auto decoded = DecodeCharacteristics(";Styles,A|B,ignored;;Genres;");
    EXPECT_EQ(decoded.at("Styles"), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(decoded.at("Genres").empty());
    // What is written reads back the same, a kind without names too.
    const std::map<std::string, std::vector<std::string>> written = {{"Genres", {}}, {"Styles", {"A", "B"}}};
    EXPECT_EQ(DecodeCharacteristics(EncodeCharacteristics(written)), written);
}

TEST(PresetArchive, ChildrenCarryNoClassInformation)
{
    PresetData preset;
    preset.mChildren.resize(2);
    preset.mChildren[0].mName = "A";
    preset.mChildren[1].mName = "B";
    const std::string text = Store(preset);
    // mChildren: class, count 2, item version 7, then two ids that start with their name and
    // whose text lists carry no class information either.
    EXPECT_NE(text.find(" 0 0 2 7 1 A 0  0 0  7 Unknown 0 0 0 0 0  0 0  0 0 0 0 -1 "), std::string::npos) << text;
    // The second child starts directly with its name. Behind Unknown stand five zeros: the text
    // list's count and item version, two flags and the length of the empty comment. The first id
    // of an archive has two more there, for the class of the list.
    EXPECT_NE(text.find(" 1 B 0  0 0  7 Unknown 0 0 0 0 0  0 0  0 0 0 0 -1 "), std::string::npos) << text;
}

// Part lists hold at most 256 ids: each costs about a kilobyte for a dozen bytes of file.
TEST(PresetArchive, LongPartListsAreRefused)
{
    PresetData preset;
    preset.mChildren.resize(256);
    // 256 is the last accepted count and 257 the first refused one, so the two checks pin the
    // limit from both sides.
    EXPECT_EQ(Load(Store(preset)).mChildren.size(), 256u);
    preset.mChildren.resize(257);
    EXPECT_THROW(Load(Store(preset)), TextArchiveError);
    // Emptied so that the second refusal can come from the sub-lists alone, which have the same
    // limit.
    preset.mChildren.clear();
    preset.mChildrenSubLists.resize(257);
    EXPECT_THROW(Load(Store(preset)), TextArchiveError);
}

// Archives of every readable class version, composed token by token from the stored layout.
namespace
{
// The preset and the ids inside it carry separate version numbers, so an old preset can hold ids
// of a newer layout, as the pair 0 and 2 does.
struct VersionCase
{
    uint32_t presetVersion;
    uint32_t idVersion;
};

// The first id of an archive carries the class information of its class and of the
// containers inside it; later ids carry none.
std::string ComposeId(uint32_t v, bool first)
{
    // The two zeros are the library's tracking flag and class version. They stand where a class
    // first occurs in the archive, so the same id composed as a child has to leave them out.
    const std::string info = first ? "0 0 " : "";
    std::string s = first ? "0 " + std::to_string(v) + " " : "";
    s += T("Name");
    // The oldest ids have neither bank nor instrument; the reader is expected to fill in the bank
    // "Factory" and to set the factory flag.
    if (v == 0)
        return s + " " + T("Designer") + " " + T("Lead") + " 1";
    s += " " + T("Bank") + " 22 " + T("Designer") + " " + T("Lead") + " " + info + "1 0 " + T("Tag") + " 1 1 " + T("Comment") +
         " 99 " + T("2.0");
    if (v == 1)
        return s;
    // The three bytes and the mode. Versions 2 and 3 have the same layout, so both end here.
    s += " 4 5 6 1";
    if (v <= 3)
        return s;
    s += " 3";
    if (v == 4)
        return s;
    // The product ids: count 2, item version 0, then 11 and 12. No class information precedes them
    // even in the first id, matching the exception made for this list in the mirror above.
    s += " 2 0 11 12 " + T("extra");
    if (v == 5)
        return s;
    // This version alone ends with a bare number, which the reader hands on as the metadata entry
    // SampleDuration.
    if (v == 6)
        return s + " 1234";
    // From version 7 on a map of texts closes the id: three entries, with the class information of
    // the entry type in front of the first one. The playlist number is the text "5" here, not a
    // number token.
    s += " " + info + "3 0 " + info + T("PlaylistPreset") + " " + T("5") + " " + T("Subtype") + " " + T("Sub") + " " + T("Type") +
         " " + T("Lead");
    if (v >= 8)
        s += " 0 0";   // the empty list of texts of these versions (its class already appeared)
    // Version 9 stores the playlist number once more as a token of its own. It differs from the 5
    // in the map so that the test can tell which of the two the reader keeps.
    if (v == 9)
        s += " 8";
    return s;
}

std::string ComposePreset(uint32_t pv, uint32_t iv)
{
    // 22 is the length of the signature that follows it, and 10 the library version. The 0 and the
    // preset version after them are the class information of the preset itself.
    std::string s = "22 serialization::archive 10 0 " + std::to_string(pv) + " ";
    // Presets of version 0 put these numbers in front of the id. The first three are expected in
    // mByte2, mByte1 and mByte3, in that order.
    if (pv == 0)
        s += "3 1 2 5 1 ";
    s += ComposeId(iv, true);
    // The list's class information, the count 1 and the version of its items, then the child
    // without class information of its own.
    s += " 0 0 1 " + std::to_string(iv) + " " + ComposeId(iv, false);   // one child
    if (pv >= 3)
        s += " 0 0 0 0";
    // Class information of the value map, count 1, item version 0 and class information of the
    // entry type, then the single entry.
    s += " 0 0 1 0 0 0 " + T("Vol") + " 0.25";
    // The text map and its entry class appeared already in an id of version 7 or later.
    s += std::string(iv >= 7 ? " " : " 0 0 ") + "2 0 " + (iv >= 7 ? "" : "0 0 ") + T("Lvl") + " " + T("0.75") + " " + T("Txt") + " " + T("abc");
    return s + "\n";
}
} // namespace

class PresetArchiveVersions : public ::testing::TestWithParam<VersionCase>
{
};

TEST_P(PresetArchiveVersions, ReadsEveryReadableVersion)
{
    const auto [pv, iv] = GetParam();
    const std::string text = ComposePreset(pv, iv);
    // Puts the composed archive into every failure message, since the parameter alone does not
    // show which token was misread.
    SCOPED_TRACE(text);
    const PresetData p = Load(text);
    const auto& id = p.mId;
    EXPECT_EQ(id.mName, "Name");
    EXPECT_EQ(id.mSoundDesigner, "Designer");
    EXPECT_EQ(id.mTypeText, "Lead");
    ASSERT_EQ(p.mChildren.size(), 1u);
    EXPECT_EQ(p.mChildren[0].mName, "Name");
    EXPECT_EQ(p.mValues.at("Vol"), 0.25f);
    // A version 0 preset stores numbers as texts among its data. "0.75" moves to the values and
    // must leave the data map, while "abc" is no number and stays where it was.
    if (pv == 0)
    {
        // Numeric data entries become values; the others stay data.
        EXPECT_EQ(p.mValues.at("Lvl"), 0.75f);
        EXPECT_EQ(p.mDataValues.count("Lvl"), 0u);
        EXPECT_EQ(id.mByte2, 3);
        EXPECT_EQ(id.mByte1, 1);
        EXPECT_EQ(id.mByte3, 2);
        EXPECT_EQ(id.mMode, eMode_Multi);
    }
    else
    {
        EXPECT_EQ(p.mDataValues.at("Lvl"), "0.75");
    }
    EXPECT_EQ(p.mDataValues.at("Txt"), "abc");
    if (iv == 0)
    {
        EXPECT_EQ(id.mBank, "Factory");
        EXPECT_TRUE(id.mIsFactory);
        // The checks below concern members that an id of version 0 does not store.
        return;
    }
    EXPECT_EQ(id.mBank, "Bank");
    EXPECT_EQ(id.mInstrument, 22);
    EXPECT_EQ(id.mTextList, std::vector<std::string>{"Tag"});
    EXPECT_TRUE(id.mIsFavorite);
    EXPECT_EQ(id.mComment, "Comment");
    EXPECT_EQ(id.mStoredNumber, 99u);
    EXPECT_EQ(id.mInstrumentVersion, "2.0");
    // Preset version 0 is left out because the numbers in front of its id win over those inside:
    // the pair 0 and 2 composes 4, 5 and 6 in the id, yet 1, 3 and 2 are expected.
    if (iv >= 2 && pv != 0)
    {
        EXPECT_EQ(id.mByte1, 4);
        EXPECT_EQ(id.mByte3, 6);
        EXPECT_EQ(id.mMode, 1);
    }
    // Ids older than the variation index read as -1, meaning none, and not as 0, which is an index
    // that can be stored.
    EXPECT_EQ(id.mVariationIndex, iv >= 4 ? 3 : -1);
    const std::vector<int32_t> productIds = iv >= 5 ? std::vector<int32_t>{11, 12} : std::vector<int32_t>{};
    EXPECT_EQ(id.mProductIds, productIds);
    EXPECT_EQ(id.mExtraText, iv >= 5 ? "extra" : "");
    if (iv == 6)
    {
        EXPECT_EQ(id.mMetadata.at("SampleDuration"), "1234");
    }
    EXPECT_EQ(id.mType, iv >= 7 ? "Lead" : "");
    EXPECT_EQ(id.mSubtype, iv >= 7 ? "Sub" : "");
    // Version 9 takes its own number 8 over the 5 in the metadata, versions 7 and 8 turn the text
    // "5" into a number, and older ids give 0.
    EXPECT_EQ(id.mPlaylistPreset, iv == 9 ? 8 : (iv >= 7 ? 5 : 0));
}

INSTANTIATE_TEST_SUITE_P(AllVersions, PresetArchiveVersions,
                         ::testing::Values(VersionCase{0, 0}, VersionCase{0, 2}, VersionCase{1, 1}, VersionCase{2, 2},
                                           VersionCase{3, 3}, VersionCase{4, 4}, VersionCase{5, 5}, VersionCase{6, 6},
                                           VersionCase{7, 7}, VersionCase{8, 8}, VersionCase{9, 9}));

TEST(PresetArchive, VersionsAboveNineAreRefused)
{
    struct Case
    {
        std::string text;
        std::string message;
    };
    // Both texts break off soon after the version that is too high. The reader has to judge the
    // version before it reads on, otherwise the early end would be reported as an archive error.
    const Case cases[] = {
        {"22 serialization::archive 10 0 10 0 7 4 Init\n", "PresetData version 10 is too high. Can't read preset."},
        {"22 serialization::archive 10 0 7 0 12 4 Init\n", "PresetDataId version 12 is too high. Can't read preset."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        // The archive error is caught first, because a std::runtime_error handler in front of it
        // would also take every type derived from that class and hide the difference.
        try
        {
            Load(c.text);
            ADD_FAILURE() << "no error";
        }
        catch (const TextArchiveError& e)
        {
            ADD_FAILURE() << "archive error instead of the version error: " << e.what();
        }
        catch (const std::runtime_error& e)
        {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

// Archives of library versions 4 to 9 have the layout of version 10 (item versions included):
// the same text under each of them reads as the same record.
TEST(PresetArchive, LibraryVersionsFourToNineReadAsTen)
{
    const std::string golden = Golden("worked_example.preset");
    const std::string header = "serialization::archive 10 ";
    // Without this stop, replace() would be called with npos as its position and end the test with
    // an exception.
    ASSERT_NE(golden.find(header), std::string::npos);
    const PresetData reference = Load(golden);
    for (int version = 4; version <= 9; ++version)
    {
        SCOPED_TRACE(version);
        std::string text = golden;
        // Only the version number changes. The signature keeps its 22 characters, so the length in
        // front of it still holds.
        text.replace(text.find(header), header.size(), "serialization::archive " + std::to_string(version) + " ");
        const PresetData read = Load(text);
        EXPECT_EQ(read.mId.mName, reference.mId.mName);
        EXPECT_EQ(read.mId.mBank, reference.mId.mBank);
        EXPECT_EQ(read.mValues, reference.mValues);
        EXPECT_EQ(read.mDataValues, reference.mDataValues);
        EXPECT_EQ(read.mChildren.size(), reference.mChildren.size());
    }
}

TEST(PresetArchive, MalformedInputIsAnArchiveError)
{
    const std::string golden = Golden("worked_example.preset");
    // The misspelt signature has the right length, so its characters have to be compared too.
    // Library version 11 is one above the newest accepted, and 6x0 must not pass as the number 6.
    const std::string cases[] = {
        "",
        "hello world",
        "22 serialization::archiv3 10",
        "22 serialization::archive 11 0 7",
        golden.substr(0, golden.size() / 2),
        "22 serialization::archive 10 0 7 0 7 99999999999 Init",   // length beyond the input
        "22 serialization::archive 10 0 7 0 7 4 Init 4 User 6x0",
    };
    for (const auto& text : cases)
    {
        SCOPED_TRACE(text);
        EXPECT_THROW(Load(text), TextArchiveError);
    }
}

TEST(PresetArchive, HeadReaderStopsAfterTheId)
{
    std::istringstream in(Golden("worked_example.preset") + "garbage that is never read");
    // The head reader leaves the values empty although the golden record holds one, and does not
    // stumble over what follows.
    const PresetDataParseHelper head = ReadPresetArchiveHead(in);
    EXPECT_EQ(head.mId.mName, "Init");
    EXPECT_EQ(head.mId.mInstrument, 60);
    EXPECT_TRUE(head.mValues.empty());
}

TEST(PresetArchive, SideCarAndFileLists)
{
    std::ostringstream side;
    WriteFactoryModifiedArchive(side, PresetDataFactoryModified{true});
    EXPECT_EQ(side.str(), "22 serialization::archive 10 0 7 1\n");

    std::ostringstream files;
    WriteFilesArchive(files, {{"a/b.wav", std::string("\0\n x", 4)}, {"c", ""}});
    // The expected text holds a zero byte, so its length comes from sizeof, less the closing zero
    // that the compiler adds. In it, 2 is the number of files and 4 the length of the first
    // content: a zero byte, a line break, a blank and an x. The empty content of c leaves "0 "
    // before the line end.
    static const char expected[] = "22 serialization::archive 10 0 0 2 1 0 1 7 a/b.wav 4 \0\n x 1 c 0 \n";
    EXPECT_EQ(files.str(), std::string(expected, sizeof(expected) - 1));
    std::istringstream in(files.str());
    const auto read = ReadFilesArchive(in);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].mContent, std::string("\0\n x", 4));
    EXPECT_EQ(read[1].mPath, "c");
}

TEST(PresetArchive, RepeatedMapKeyKeepsTheFirstValue)
{
    // After the id come an empty child list, empty sub-lists, two values under the same name and
    // an empty text map. The last needs just its count and item version, because an id of version
    // 7 has already introduced its class.
    const std::string text = "22 serialization::archive 10 0 7 " + ComposeId(7, true) +
                             " 0 0 0 7 0 0 0 0 0 0 2 0 0 0 1 a 0.25 1 a 0.5 0 0\n";
    EXPECT_EQ(Load(text).mValues.at("a"), 0.25f);
}

// A stored value that is not a number refuses the whole record (preset files, bank members and
// host states all read through here); finite values outside 0..1 are read as they are and
// brought into range where parameters take them.
TEST(PresetArchive, AValueThatIsNotANumberRefusesTheRecord)
{
    const struct
    {
        const char* text;
        bool refused;
    } cases[] = {{"nan", true}, {"-nan", true}, {"inf", true}, {"-inf", true}, {"1e30", false}, {"-7", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        // The entry before the refused one is a good number, so the throw shows that one bad value
        // costs the whole record and not just its own entry.
        const std::string text = "22 serialization::archive 10 0 7 " + ComposeId(7, true) +
                                 " 0 0 0 7 0 0 0 0 0 0 2 0 0 0 1 a 0.25 1 b " + c.text + " 0 0\n";
        if (!c.refused)
        {
            EXPECT_EQ(Load(text).mValues.at("b"), std::strtof(c.text, nullptr));
            continue;
        }
        try
        {
            Load(text);
            ADD_FAILURE() << "read";
        }
        catch (const TextArchiveError& e)
        {
            EXPECT_EQ(std::string(e.what()), "value of b is not a number");
        }
    }
}

// A record read into the value nodes of an earlier one (the plug-in state read again and again)
// is the record a fresh read gives, whatever the earlier one held; where the names come as they
// did, the earlier nodes carry the new values.
TEST(PresetArchive, ReadingIntoReusedValuesGivesTheFreshRecord)
{
    using Values = std::map<std::string, float>;
    // The pairs are a list and not a map, because some cases need names out of order or repeated,
    // which a map would sort or merge away.
    const auto archive = [](const std::vector<std::pair<std::string, std::string>>& pairs) {
        std::string text = "22 serialization::archive 10 0 7 " + ComposeId(7, true) + " 0 0 0 7 0 0 0 0 0 0 " +
                           std::to_string(pairs.size()) + " 0 0 0";
        for (const auto& [name, value] : pairs)
            text += " " + T(name) + " " + value;
        return text + " 0 0\n";
    };
    const struct
    {
        const char* what;
        std::vector<std::pair<std::string, std::string>> pairs;
        Values reused;
        // True where the first reused node must still carry its name after the read. False means
        // that the address is not checked, not that it has to differ.
        bool nodesKept;
    } cases[] = {
        {"the same names", {{"a", "0.25"}, {"b", "0.5"}, {"c", "1"}}, {{"a", 0.0f}, {"b", 0.0f}, {"c", 0.0f}}, true},
        {"nothing reused", {{"a", "0.25"}, {"b", "0.5"}}, {}, false},
        {"one name more", {{"a", "0.25"}, {"b", "0.5"}, {"c", "1"}}, {{"a", 0.0f}, {"b", 0.0f}}, true},
        {"one name fewer", {{"a", "0.25"}}, {{"a", 0.0f}, {"b", 0.0f}, {"c", 0.0f}}, true},
        {"another name within", {{"a", "0.25"}, {"bb", "0.5"}, {"c", "1"}}, {{"a", 0.0f}, {"b", 0.0f}, {"c", 0.0f}}, true},
        {"a name before all", {{"0", "0.75"}, {"a", "0.25"}}, {{"a", 0.0f}, {"b", 0.0f}}, false},
        {"a repeated name", {{"a", "0.25"}, {"b", "0.5"}, {"b", "0.75"}, {"c", "1"}},
         {{"a", 0.0f}, {"b", 0.0f}, {"c", 0.0f}}, true},
        {"out of order", {{"c", "1"}, {"a", "0.25"}, {"b", "0.5"}}, {{"c", 0.0f}, {"d", 0.0f}}, true},
        {"a long name", {{std::string(40, 'n'), "0.5"}, {std::string(41, 'n'), "0.25"}},
         {{std::string(40, 'n'), 0.0f}, {std::string(41, 'n'), 0.0f}}, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string text = archive(c.pairs);
        // A copy is handed over, so c.reused still has the first name for the lookup at the end.
        Values reused = c.reused;
        // Moving a std::map keeps its nodes where they are, so the address of a value tells
        // whether the reader kept the node or made a new one.
        const float* firstNode = reused.empty() ? nullptr : &reused.begin()->second;
        std::istringstream in(text);
        const PresetData read = ReadPresetArchive(in, std::move(reused));
        // A fresh read of the same text is the measure: no name of the reused map that the archive
        // lacks may remain, and a repeated name keeps its first value here too.
        EXPECT_EQ(read.mValues, Load(text).mValues);
        if (c.nodesKept)
            EXPECT_EQ(&read.mValues.at(c.reused.begin()->first), firstNode);
    }
}
