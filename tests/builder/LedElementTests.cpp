// The lamp ("led") built from small documents over a test parameter: dark until the parameter
// first changes, the inner light at the value's opacity, the image form, and the value sent on.

#include "BuilderTestSupport.h"

#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/widgets/Led.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;

namespace
{

class LedElement : public Corvane::Test::BuilderTest
{
protected:
    LedElement() { mParams[0] = {"Level", {}, 0, 0.0f}; }
    Led* BuildLed(const std::string& inAttributes, const std::string& inStyles = {})
    {
        if (!Build("<rootnode><predefined-styles>" + inStyles +
                   R"(</predefined-styles><components x="0" y="0" w="400" h="300"><led title="L" x="10" y="10" w="20" h="40" param="Level" )" +
                   inAttributes + "/></components></rootnode>"))
            return nullptr;
        return dynamic_cast<Led*>(Find("L"));
    }
    void Send(Led& ioLed, float inValue) { ioLed.GetParameterControllerAtIndex(0)->SetValue(true, inValue); }
    void WritePicture(const std::string& inName, juce::Colour inColour)
    {
        juce::Image image(juce::Image::ARGB, 20, 40, true);
        image.clear(image.getBounds(), inColour);
        const juce::File file(Write(inName, ""));
        file.deleteFile();
        juce::FileOutputStream out(file);
        ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(image, out));
    }
    static int OpaquePixels(const juce::Image& inImage)
    {
        int count = 0;
        for (int y = 0; y < inImage.getHeight(); ++y)
            for (int x = 0; x < inImage.getWidth(); ++x)
                count += inImage.getPixelAt(x, y).getAlpha() > 0 ? 1 : 0;
        return count;
    }
};

class Values : public DeclarativeUI::Slots
{
public:
    Values()
    {
        RegisterSlot<void(double)>("Value", DeclarativeUI::e_void_double, [this](double inValue) { mHeard.push_back(inValue); });
    }
    std::vector<double> mHeard;
};

} // namespace

TEST_F(LedElement, DarkUntilTheFirstChangeThenLitAtTheValuesOpacity)
{
    Led* led = BuildLed(R"(bg-color="FF202020" fg-color="FF40FF40")");
    ASSERT_NE(led, nullptr) << Error();
    EXPECT_FALSE(led->HasReceivedValue());
    EXPECT_EQ(OpaquePixels(Corvane::Test::RenderComponent(*led)), 0);
    Values values;
    ASSERT_TRUE(DeclarativeUI::SignalConnector(*led, values).Connect("ParameterValueChanged", "Value"));

    Send(*led, 0.5f);
    EXPECT_TRUE(led->HasReceivedValue());
    EXPECT_EQ(values.mHeard, std::vector<double>{0.5});
    const juce::Image half = Corvane::Test::RenderComponent(*led);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(half, "builder", "led-half"));
    // The inner light of a 20 x 40 lamp spans (3, 3) to (17, 37): its centre is the foreground at
    // half opacity over the background, its corner only the background's ellipse edge.
    EXPECT_EQ(half.getPixelAt(10, 20), juce::Colour(0xFF202020).interpolatedWith(juce::Colour(0xFF40FF40), 128.0f / 255.0f));
    // Dark again at 0, never blank again.
    Send(*led, 0.0f);
    EXPECT_EQ(Corvane::Test::RenderComponent(*led).getPixelAt(10, 20), juce::Colour(0xFF202020));
    for (const auto& [value, alpha] : std::vector<std::pair<float, int>>{{0.5f, 128}, {-0.2f, 0}, {1.7f, 255}, {1.0f, 255}})
        EXPECT_EQ(int(Led::AlphaOf(value)), alpha) << value;
}

TEST_F(LedElement, AnImageOnTheElementIsDrawnAtTheValuesOpacity)
{
    WritePicture("lamp.png", juce::Colours::red);
    Led* led = BuildLed(R"(image="lamp.png")");
    ASSERT_NE(led, nullptr) << Error();
    Send(*led, 1.7f);
    EXPECT_EQ(Corvane::Test::RenderComponent(*led).getPixelAt(1, 1), juce::Colours::red);
    // Only on the element: the style's image is not used, and a missing one fails the element.
    led = BuildLed(R"(predefined-style="Lamp" bg-color="FF202020")", R"(<predefined-style title="Lamp" image="lamp.png"/>)");
    ASSERT_NE(led, nullptr) << Error();
    Send(*led, 1.0f);
    EXPECT_NE(Corvane::Test::RenderComponent(*led).getPixelAt(10, 20), juce::Colours::red);
    EXPECT_FALSE(BuildLed(R"(image="none.png")"));
    EXPECT_NE(Error().find("Can't find image none.png for Led L"), std::string::npos) << Error();
}
