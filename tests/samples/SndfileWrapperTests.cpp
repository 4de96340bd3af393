// The sound-file binding: files written through the library's own write entry points are read
// back with their frame counts, rates and values exact; limits and failures as the callers see them.

#include "libsndfile/include/sndfile_wrapper.h"
#include "tests/common/LogCapture.h"
#include "tests/common/SoundFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>

namespace Corvane::Test
{
namespace
{
using namespace Sndfile;
namespace fs = std::filesystem;

class SndfileWrapperTest : public ::testing::Test
{
protected:
    SndfileWrapperTest()
    {
        mFolder = fs::path(LUMO_BINARY_DIR) / "test-samples" /
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(mFolder);
        fs::create_directories(mFolder);
    }
    ~SndfileWrapperTest() override { fs::remove_all(mFolder); }

    std::string Path(const std::string& inName) const { return (mFolder / inName).string(); }

    fs::path mFolder;
};

struct FileCase
{
    const char* mName;
    int32_t mFormat;
    int32_t mChannels;
    int32_t mRate;
    uint64_t mFrames;
};

TEST_F(SndfileWrapperTest, ReadsWavAndAiffFilesWithExactFramesRatesAndValues)
{
    const FileCase cases[] = {
        {"mono16.wav", kFormatWav | kFormatPcm16, 1, 44100, 12345},
        {"stereofloat.wav", kFormatWav | kFormatFloat, 2, 48000, 1025},
        {"stereo16.aiff", kFormatAiff | kFormatPcm16, 2, 22050, 5000},
        {"mono24.aiff", kFormatAiff | kFormatPcm24, 1, 96000, 511},
    };
    for (const FileCase& file : cases)
    {
        SCOPED_TRACE(file.mName);
        WriteSoundFile(Path(file.mName), file.mFormat, file.mChannels, file.mRate, file.mFrames);
        SndfileWrapper wrapper;
        ASSERT_TRUE(wrapper.open(Path(file.mName).c_str(), kReadMode));
        EXPECT_EQ(wrapper.mInfo.frames, sf_count_t(file.mFrames));
        EXPECT_EQ(wrapper.mInfo.samplerate, file.mRate);
        EXPECT_EQ(wrapper.mInfo.channels, file.mChannels);
        std::vector<float> first;
        std::vector<float> second;
        ASSERT_TRUE(ReadSampleChannels(wrapper, first, second, 0));
        ASSERT_EQ(first.size(), file.mFrames);
        EXPECT_EQ(second.size(), file.mChannels == 2 ? file.mFrames : 0u);
        for (uint64_t frame = 0; frame < file.mFrames; ++frame)
        {
            ASSERT_EQ(first[frame], SoundFileValue(frame, 0)) << "frame " << frame;
            if (file.mChannels == 2)
                ASSERT_EQ(second[frame], SoundFileValue(frame, 1)) << "frame " << frame;
        }
        wrapper.close();
        EXPECT_EQ(wrapper.mHandle, nullptr);
        EXPECT_EQ(wrapper.mInfo.frames, sf_count_t(file.mFrames));   // kept after closing
    }
}

TEST_F(SndfileWrapperTest, DurationLimitCutsTheReadAndOneVectorKeepsTheSecondChannel)
{
    WriteSoundFile(Path("ten.wav"), kFormatWav | kFormatPcm16, 2, 44100, 441000);
    SndfileWrapper wrapper;
    std::vector<float> first;
    std::vector<float> second;
    ASSERT_TRUE(wrapper.open(Path("ten.wav").c_str(), kReadMode));
    EXPECT_TRUE(ReadSampleChannels(wrapper, first, second, 1000));
    EXPECT_EQ(first.size(), 44100u);
    EXPECT_EQ(second.size(), 44100u);

    ASSERT_TRUE(wrapper.open(Path("ten.wav").c_str(), kReadMode));
    EXPECT_TRUE(ReadSampleChannels(wrapper, first, second, 0));
    EXPECT_EQ(first.size(), 441000u);

    std::vector<float> both;
    ASSERT_TRUE(wrapper.open(Path("ten.wav").c_str(), kReadMode));
    EXPECT_TRUE(ReadSampleChannels(wrapper, both, both, 0));
    ASSERT_EQ(both.size(), 441000u);
    EXPECT_EQ(both[3], SoundFileValue(3, 1));
    EXPECT_EQ(both[440999], SoundFileValue(440999, 1));
}

TEST_F(SndfileWrapperTest, ThreeChannelsAreRefusedWithoutTouchingTheVectors)
{
    WriteSoundFile(Path("three.wav"), kFormatWav | kFormatPcm16, 3, 44100, 100);
    SndfileWrapper wrapper;
    ASSERT_TRUE(wrapper.open(Path("three.wav").c_str(), kReadMode));
    std::vector<float> first{1.0f, 2.0f};
    std::vector<float> second{3.0f};
    EXPECT_FALSE(ReadSampleChannels(wrapper, first, second, 0));
    EXPECT_EQ(first, (std::vector<float>{1.0f, 2.0f}));
    EXPECT_EQ(second, std::vector<float>{3.0f});
}

TEST_F(SndfileWrapperTest, EmptyPathClosesAndMissingFileFailsWithTheLibrarysText)
{
    LogCapture log({"audio_engine"}, "samples-wrapper");
    WriteSoundFile(Path("a.wav"), kFormatWav | kFormatPcm16, 1, 32000, 64);
    SndfileWrapper wrapper;
    ASSERT_TRUE(wrapper.open(Path("a.wav").c_str(), kReadMode));
    EXPECT_TRUE(log.Contains("libsndfile: Opened sample file " + Path("a.wav")));
    EXPECT_TRUE(wrapper.open("", kReadMode));
    EXPECT_EQ(wrapper.mHandle, nullptr);
    EXPECT_EQ(wrapper.mInfo.frames, 64);
    EXPECT_EQ(wrapper.mInfo.samplerate, 32000);

    log.Clear();
    EXPECT_FALSE(wrapper.open(Path("missing.wav").c_str(), kReadMode));
    EXPECT_EQ(wrapper.mHandle, nullptr);
    const std::string reason = wrapper.strerror();
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(log.Count("libsndfile error: "), 1u) << log.All();
    EXPECT_TRUE(log.Contains("[open_impl] libsndfile error: " + reason)) << log.All();
}

TEST_F(SndfileWrapperTest, LibraryThatCannotBeLoadedOrLacksEntryPoints)
{
    try
    {
        SndfileLibrary library(Path("nothing.so"));
        FAIL() << "a missing library loaded";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_EQ(std::string(error.what()).rfind("ERROR : unable to load libsndfile at " + Path("nothing.so") + ": ", 0),
                  0u)
            << error.what();
    }
    // Another library of the system: loaded, but none of the entry points are there.
    SndfileLibrary other("libm.so.6");
    EXPECT_FALSE(other.sf_open);
    EXPECT_FALSE(other.sf_readf_float);
    SndfileWrapper wrapper;
    EXPECT_THROW(wrapper.open_impl("x.wav", kReadMode, nullptr, other.sf_open), std::bad_function_call);
    EXPECT_EQ(wrapper.mHandle, nullptr);
}

} // namespace
} // namespace Corvane::Test
