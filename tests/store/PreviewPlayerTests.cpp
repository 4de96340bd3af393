// The preview stream player over sound files of the test's folder (file URLs).

#include "PresetDbTestUtils.h"

#include "tests/common/LogCapture.h"
#include "tests/store/PreviewSoundFiles.h"
#include "vodizivudo/src/VST3/PreviewStreamPlayer.h"

#include <gtest/gtest.h>

#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
using VodizivUdo::PreviewStreamPlayer;

// The fades are counted in blocks, so the player is prepared with this size and each render uses
// it.
constexpr int kBlock = 64;

// Each channel holds one constant level, so once the fade-in is over a sample can be compared
// directly with the number given here. The result is passed to SetUrl() as it is.
std::string WriteLevels(const TempFolder& folder, const std::string& name, float left, float right)
{
    return Corvane::Test::WriteLevelsFile(folder.File(name), left, right);
}

// The channel pointers refer to this object's own vectors, so they must be declared after them.
// Pass it by reference: a copy would still point to the first object's samples.
struct Output
{
    std::vector<float> left = std::vector<float>(kBlock, 0.0f);
    std::vector<float> right = std::vector<float>(kBlock, 0.0f);
    float* channels[2] = {left.data(), right.data()};
};

class PreviewPlayerTest : public ::testing::Test
{
protected:
    // The player accepts only addresses that contain the test folder's path. The check reads the
    // folder member, which is therefore declared before the player and outlives it.
    PreviewPlayerTest() : player([this](const std::string& url) { return url.find(folder.Path().string()) != std::string::npos; })
    {
        player.Prepare(kBlock);
    }
    // One block of stereo (or mono) output; whether the player played in it.
    bool Render(Output& out, int channels = 2)
    {
        // Cleared first, so a block in which nothing plays reads as zeros and not as the block
        // before it.
        std::fill(out.left.begin(), out.left.end(), 0.0f);
        std::fill(out.right.begin(), out.right.end(), 0.0f);
        return player.RenderPreview(out.channels, channels, kBlock);
    }
    TempFolder folder;
    PreviewStreamPlayer player;
};

TEST_F(PreviewPlayerTest, APreviewFadesInPlaysAndFadesOutThenIsReleased)
{
    player.SetUrl(WriteLevels(folder, "levels.wav", 0.5f, 0.25f));
    player.Open(true);
    Output out;
    EXPECT_TRUE(Render(out));
    EXPECT_GT(out.left[0], 0.0f);
    EXPECT_LT(out.left[0], 0.1f) << "the first block is near the start of the fade";
    for (int i = 0; i < 30; ++i)
        Render(out);
    EXPECT_FLOAT_EQ(out.left[10], 0.5f);
    EXPECT_FLOAT_EQ(out.right[10], 0.25f);
    Render(out, 1);
    // (0.5 + 0.25) * 0.5 = 0.375.
    EXPECT_FLOAT_EQ(out.left[10], 0.375f) << "a mono output sums both channels at half gain";

    player.Open(false);
    int blocks = 0;
    // Only blocks that played are counted: 24 return true and the 25th ends the loop, leaving its
    // cleared samples in the output. The limit of 100 keeps a fade that never ends from hanging
    // the test.
    while (Render(out) && ++blocks < 100)
    {
    }
    EXPECT_EQ(blocks, 24) << "the fade-out lasts 24 blocks";
    EXPECT_FLOAT_EQ(out.left[10], 0.0f);
    // Rendering ends the sound but does not release the source; this call does.
    EXPECT_FALSE(player.ServicePreviewTimer()) << "the finished source is released and the timer may stop";
    EXPECT_FALSE(player.HasActiveSource());
    EXPECT_FALSE(Render(out));
}

TEST_F(PreviewPlayerTest, RefusedOrUnreadableStreamsNeverPlay)
{
    Corvane::Test::LogCapture log({"web"}, "preview_player_refused", true);
    const juce::File text(folder.File("notes.txt"));
    text.replaceWithText("not audio");
    // An AIFF header the toolkit's reader opens but would decode forever: a frame of 52226
    // channels, larger than the reader's buffer (an input the fuzzing found).
    const juce::File huge(folder.File("channels.aiff"));
    const juce::String found = juce::String(LUMO_SOURCE_DIR) + "/tests/fuzz/regressions/store_preview/aiff-frame-larger-than-the-readers-buffer";
    ASSERT_TRUE(juce::File(found).copyFileTo(huge));
    TempFolder other;
    const std::string outside = WriteLevels(other, "outside.wav", 0.5f, 0.5f);
    // The first and last addresses lie in the folder and fail when read; the two between them are
    // refused by the address alone, before anything is opened.
    const struct
    {
        std::string url;
        const char* message;
    } cases[] = {
        {"file://" + text.getFullPathName().toStdString(), "Cannot read audio stream from url"},
        {outside, "Refused audio stream url"},
        {"http://127.0.0.1:9/none.mp3", "Refused audio stream url"},
        {"file://" + huge.getFullPathName().toStdString(), "Cannot read audio stream from url"},
    };
    for (const auto& c : cases)
    {
        // Each case has to log its own message, not pass on the one before.
        log.Clear();
        player.SetUrl(c.url);
        player.Open(true);
        Output out;
        EXPECT_FALSE(Render(out)) << c.url;
        EXPECT_TRUE(log.Contains(c.message)) << c.url << "\n" << log.All();
    }
}

TEST_F(PreviewPlayerTest, ANewUrlWhilePlayingReplacesThePreviewAndTheSameUrlChangesNothing)
{
    const std::string first = WriteLevels(folder, "first.wav", 0.5f, 0.5f);
    player.SetUrl(first);
    player.Open(true);
    Output out;
    for (int i = 0; i < 30; ++i)
        Render(out);
    player.SetUrl(first);
    Render(out);
    // A restart would be back in the fade-in and well below 0.5.
    EXPECT_FLOAT_EQ(out.left[10], 0.5f) << "the same URL does not restart the stream";
    // No second Open() is needed: the player is still open and goes over to the new address by
    // itself.
    player.SetUrl(WriteLevels(folder, "second.wav", 0.125f, 0.125f));
    for (int i = 0; i < 30; ++i)
        Render(out);
    EXPECT_FLOAT_EQ(out.left[10], 0.125f);
    EXPECT_TRUE(player.ServicePreviewTimer()) << "the replaced source is released, the new one plays on";
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
