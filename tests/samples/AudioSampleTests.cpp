// The sample reference's archive bytes, as every writer and reader of a sample parameter keeps
// them, and its reading of damaged archives.

#include "jucecorvanelib/src/Preset/AudioSample.h"
#include "tests/common/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace Corvane::Test
{
namespace
{
using JuceCorvaneLib::AudioSample;

// An archive opens with 29 bytes: size byte 1 and length 22 (0x16), the 22 characters of the
// signature, then version 10 as 0x01 0x0A and three zeros. The explicit length 5 keeps those
// zeros, where a plain literal would end at the first.
const std::string kHeader = std::string("\x01\x16", 2) + "serialization::archive" + std::string("\x01\x0A\x00\x00\x00", 5);

std::string Bytes(std::initializer_list<int> inBytes)
{
    std::string out;
    for (const int byte : inBytes)
        out.push_back(char(byte));
    return out;
}

TEST(AudioSampleArchive, WritesTheRecordByteForByte)
{
    const AudioSample abc("abc", 0, 2);
    const std::string archive = AudioSample::Serialize(abc);
    ASSERT_EQ(archive.size(), 290u);
    EXPECT_EQ(archive.substr(0, 29), kHeader);
    EXPECT_EQ(archive.substr(29, 256), "abc" + std::string(253, '\0'));
    // Length 3, kind 0 and root 2 follow the text. Each is a size byte and its value, and zero is
    // the size byte alone.
    EXPECT_EQ(archive.substr(285), Bytes({0x01, 0x03, 0x00, 0x01, 0x02}));
    EXPECT_EQ(AudioSample::Deserialize(archive), abc);

    const std::string empty = AudioSample::Serialize(AudioSample());
    EXPECT_EQ(empty.size(), 290u);
    EXPECT_EQ(empty.substr(285), Bytes({0x00, 0xFF, 0x01, 0xFF, 0x01}));

    // Integers by their magnitude's bytes, the size byte negated for negative values.
    const std::pair<int32_t, std::string> integers[] = {
        {7, Bytes({0x01, 0x07})},          {255, Bytes({0x01, 0xFF})},         {300, Bytes({0x02, 0x2C, 0x01})},
        {-1, Bytes({0xFF, 0x01})},         {-300, Bytes({0xFE, 0x2C, 0x01})}, {0, Bytes({0x00})},
    };
    for (const auto& [value, encoded] : integers)
    {
        SCOPED_TRACE(value);
        const std::string written = AudioSample::Serialize(AudioSample("", value, 0));
        // The empty text's length takes one byte at 285, so the kind starts at 286.
        EXPECT_EQ(written.substr(286, encoded.size()), encoded);
        EXPECT_EQ(AudioSample::Deserialize(written).kind, value);
    }

    // The text field has 256 bytes, so 300 characters are cut to 255 and a terminator still fits.
    const AudioSample longText(std::string(300, 'x'), 0, -1);
    EXPECT_EQ(longText.length, 255u);
    EXPECT_EQ(longText.GetText(), std::string(255, 'x'));
}

TEST(AudioSampleArchive, DamagedArchivesGiveWhatWasReadAndAreLogged)
{
    LogCapture log({"parameters"}, "samples-archive");
    EXPECT_EQ(AudioSample::Deserialize(""), AudioSample());
    EXPECT_EQ(AudioSample::Deserialize(std::string("\0abc", 4)), AudioSample());
    EXPECT_TRUE(log.All().empty());

    const std::string archive = AudioSample::Serialize(AudioSample("some/where.wav", 0, 1));
    // The cut falls 100 bytes into the text field. The text survives while the fields after it
    // keep their defaults, so GetText cannot depend on the length, which is 0 here.
    const AudioSample cut = AudioSample::Deserialize(archive.substr(0, 29 + 100));
    EXPECT_EQ(cut.GetText(), "some/where.wav");
    EXPECT_EQ(cut.length, 0u);
    EXPECT_EQ(cut.kind, -1);
    EXPECT_EQ(cut.rootIndex, -1);
    EXPECT_TRUE(log.Contains("[AudioSample]: Unable to deserialize audio sample data, boost exception: input stream error"))
        << log.All();

    // Bytes 24 and 25 are the version, changed from 10 to 11. The second case gives the kind five
    // value bytes, more than an int32_t holds, and the third alters the signature's last letter.
    const std::pair<std::string, const char*> refused[] = {
        {archive.substr(0, 24) + Bytes({0x01, 0x0B}) + archive.substr(26), "unsupported version"},
        {archive.substr(0, 285) + Bytes({0x01, 0x0E, 0x05, 1, 2, 3, 4, 5, 0x00}), "integer cannot be represented"},
        {Bytes({0x01, 0x16}) + "serialization::archivX" + archive.substr(24), "invalid signature"},
    };
    for (const auto& [bytes, error] : refused)
    {
        log.Clear();
        AudioSample::Deserialize(bytes);
        EXPECT_TRUE(log.Contains(error)) << error << "\n" << log.All();
    }
    // The older version 9 is still read.
    EXPECT_EQ(AudioSample::Deserialize(archive.substr(0, 24) + Bytes({0x01, 0x09}) + archive.substr(26)).GetText(),
              "some/where.wav");
}

} // namespace
} // namespace Corvane::Test
