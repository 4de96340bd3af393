// The one JUCE library links and its non-GUI pieces work without a display.
#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>
#include <juce_audio_formats/juce_audio_formats.h>
#include <gtest/gtest.h>

// Draws a red 4 x 4 image in memory, encodes it as PNG and decodes it again, checking a pixel
// before and after, without window or file.
TEST(JuceLibrary, CoreAndGraphicsWorkHeadless)
{
    juce::String s("Lumo");
    EXPECT_EQ(s + " V", juce::String("Lumo V"));

    juce::Image img(juce::Image::ARGB, 4, 4, true);
    {
        juce::Graphics g(img);
        g.fillAll(juce::Colours::red);
    }
    EXPECT_EQ(img.getPixelAt(1, 1), juce::Colours::red);

    juce::PNGImageFormat png;
    juce::MemoryOutputStream out;
    ASSERT_TRUE(png.writeImageToStream(img, out));
    // With false the stream reads out's buffer in place, so out must outlive in.
    juce::MemoryInputStream in(out.getData(), out.getDataSize(), false);
    auto back = png.decodeImage(in);
    ASSERT_TRUE(back.isValid());
    EXPECT_EQ(back.getPixelAt(3, 3), juce::Colours::red);
}
