// The animated image of a test GUI document on the private X server, drawn through the view's
// OpenGL context (Mesa's software OpenGL): each frame handed to it shows in its place, each
// distinct frame is uploaded once however often it comes back, a frame given with the clear
// request leaves only itself in the cache, a null image shows nothing, and the closing context
// frees every texture.

#include "jucecorvanelib/src/widgets/GLAnimatedImage.h"
#include "tests/builder/ViewTestSupport.h"
#include "tests/common/LogCapture.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

namespace Corvane::Test
{
namespace
{
using JuceCorvaneLib::GLAnimatedImage;

const char* const kDocument = R"(<gui><components x="0" y="0" w="PW" h="PH">
  <glanimatedimage title="Anim" x="40" y="30" w="120" h="60"/>
</components></gui>)";

class AnimatedImages : public EditorPathsTest
{
protected:
    // A frame: its top half in one colour, its bottom half in another.
    static juce::Image Frame(juce::Colour inTop, juce::Colour inBottom)
    {
        juce::Image frame(juce::Image::ARGB, 120, 60, true);
        juce::Graphics g(frame);
        g.setColour(inTop);
        g.fillRect(0, 0, 120, 30);
        g.setColour(inBottom);
        g.fillRect(0, 30, 120, 30);
        return frame;
    }
    // The colours shown in the image's upper and lower halves, in the middle of each.
    static std::pair<juce::Colour, juce::Colour> Shown(TestEditor& inEditor)
    {
        const juce::Image screen = ScreenAfterFrame(inEditor);
        return {screen.getPixelAt(100, 45), screen.getPixelAt(100, 75)};
    }
};

TEST_F(AnimatedImages, EachFrameShowsAndIsUploadedOnce)
{
    LogCapture log({"gui"}, "animated_image");
    WriteGui(kDocument);
    TestEditor& editor = OpenEditor({}, true, {40, 40});
    ASSERT_TRUE(editor.mTestBuilder->GetLastError().empty()) << editor.mTestBuilder->GetLastError();
    auto& image = dynamic_cast<GLAnimatedImage&>(*editor.mTestBuilder->GetSharedComponent("Anim"));
    const juce::Colour red(0xFFE03020), blue(0xFF2040E0), green(0xFF20C040), white(0xFFFFFFFF);
    const juce::Image a = Frame(red, blue), b = Frame(green, white), c = Frame(blue, red);

    // Nothing to show: the view's background, and no texture.
    auto [top, bottom] = Shown(editor);
    const juce::Colour background = top;
    EXPECT_EQ(bottom, background) << bottom.toString();
    for (const juce::Colour colour : {red, blue, green, white})
        EXPECT_NE(background, colour);
    EXPECT_EQ(image.GetTextureUploadCount(), 0);

    // A, B, A: each shows upright where the image stands; A's second showing finds its texture.
    const struct
    {
        const juce::Image& mFrame;
        juce::Colour mTop, mBottom;
        int64_t mUploads;
    } frames[] = {{a, red, blue, 1}, {b, green, white, 2}, {a, red, blue, 2}};
    for (const auto& f : frames)
    {
        image.SetImage(f.mFrame, false);
        std::tie(top, bottom) = Shown(editor);
        EXPECT_EQ(top, f.mTop) << top.toString();
        EXPECT_EQ(bottom, f.mBottom) << bottom.toString();
        EXPECT_EQ(image.GetTextureUploadCount(), f.mUploads);
    }
    EXPECT_EQ(image.GetPreparedFrameCount(), 2u);
    EXPECT_TRUE(MatchesPicture(ScreenAfterFrame(editor).getClippedImage({20, 10, 160, 100}), "builder", "animated-image"));

    // C given with the clear request: the cache holds C alone.
    image.SetImage(c, true);
    std::tie(top, bottom) = Shown(editor);
    EXPECT_EQ(top, blue) << top.toString();
    EXPECT_EQ(image.GetPreparedFrameCount(), 1u);
    EXPECT_EQ(image.GetTextureUploadCount(), 3);

    // A null image shows nothing and makes no texture.
    image.SetImage(juce::Image(), false);
    std::tie(top, bottom) = Shown(editor);
    EXPECT_EQ(top, background) << top.toString();
    EXPECT_EQ(image.GetTextureUploadCount(), 3);
    EXPECT_FALSE(log.Contains("[OpenGL Error]")) << log.All();

    // The context closing frees every texture.
    editor.removeFromDesktop();
    UiSession::RunUntil([&] { return image.GetPreparedFrameCount() == 0; }, std::chrono::seconds(10));
    EXPECT_EQ(image.GetPreparedFrameCount(), 0u);
}

} // namespace
} // namespace Corvane::Test
