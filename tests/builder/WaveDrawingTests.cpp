// The waveform display and the wave drawer as the builder makes them from a test GUI document: the
// display's shapes, scale and phase from its two parameters; the drawer's sliders placed by their
// values, and a sweep across the row with the X server's pointer writing each slider it passes in
// one gesture, the command key keeping the first slider, a double click resetting.

#include "jucecorvanelib/src/widgets/WaveformDisplay.h"
#include "jucecorvanelib/src/widgets/ZefrinWaveDrawer.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>

using namespace std::chrono_literals;
using Corvane::JuceCorvaneLib::WaveformDisplay;
using Corvane::JuceCorvaneLib::ZefrinWaveDrawer;

namespace
{

class WaveDrawing : public Corvane::Test::BuilderTest
{
protected:
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }
    WaveDrawing()
    {
        mParams[0] = {"Shape", {}, 0, 0.0f};
        mParams[1] = {"Offset", {}, 0, 0.0f};
        for (uint32_t i = 0; i < 8; ++i)
            mParams[10 + i] = {"Bar" + std::to_string(i + 1), {}, 0, 0.5f};
    }
    // "slider.png" and its numbered images "slider1.png" ... (what "slider.png[n]" loads).
    void WriteSliderImages(int inCount)
    {
        for (int n = 0; n <= inCount; ++n)
        {
            juce::Image image(juce::Image::ARGB, 20, 20, true);
            juce::Graphics g(image);
            g.setColour(juce::Colour(0xFFEBCB8Bu));
            g.fillRoundedRectangle(2.0f, 2.0f, 16.0f, 16.0f, 4.0f);
            const juce::File file(Write("slider" + (n > 0 ? std::to_string(n) : std::string()) + ".png", ""));
            file.deleteFile();
            juce::FileOutputStream out(file);
            ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(image, out));
        }
    }
    bool BuildElements(const std::string& inElements)
    {
        return Build(R"(<gui><components x="0" y="0" w="PW" h="PH">)" + inElements + "</components></gui>");
    }
    static std::string DrawerParams(int inCount)
    {
        std::string params;
        for (int i = 1; i <= inCount; ++i)
            params += R"(<multiple_params param="Bar)" + std::to_string(i) + R"("/>)";
        return params;
    }
    float Value(uint32_t inId) { return mBuilder->mParams[inId].mValue; }
    template <class T>
    T& Widget(const char* inName)
    {
        return dynamic_cast<T&>(*Find(inName));
    }
};

} // namespace

TEST_F(WaveDrawing, TheDisplayDrawsTheShapeAndPhaseItsParametersChoose)
{
    const struct
    {
        int32_t shape;
        bool centred;
        int at;
        float sample;
    } samples[] = {
        {WaveformDisplay::kRisingSaw, true, 0, 0.0f},     // centred: the saw crosses zero at the left edge
        {WaveformDisplay::kRisingSaw, false, 0, -1.0f},
        {WaveformDisplay::kTriangle, true, 25, 0.0f},
        {WaveformDisplay::kTriangle, true, 50, 1.0f},
        {WaveformDisplay::kFallingSaw, true, 25, -0.5f},
        {WaveformDisplay::kSquare, true, 49, 1.0f},
        {WaveformDisplay::kSquare, false, 49, -1.0f},
    };
    for (const auto& c : samples)
    {
        SCOPED_TRACE(std::to_string(c.shape) + " at " + std::to_string(c.at));
        EXPECT_NEAR(WaveformDisplay::Samples(c.shape, 0.0f, c.centred, 100)[size_t(c.at)], c.sample, 1e-5f);
    }
    // Not centred, the sine first goes up on screen (its samples are negative, positive ones lie low).
    EXPECT_LT(WaveformDisplay::Samples(WaveformDisplay::kSine, 0.0f, false, 100)[10], 0.0f);
    EXPECT_NEAR(WaveformDisplay::Samples(WaveformDisplay::kSine, 0.25f, true, 100)[0], 1.0f, 1e-5f);
    EXPECT_TRUE(WaveformDisplay::Samples(5, 0.0f, true, 100).empty());
    // The square fills the band 5 pixels inside both edges.
    EXPECT_EQ(WaveformDisplay::SampleY(-1.0f, 1.0f, 110), 5);
    EXPECT_EQ(WaveformDisplay::SampleY(1.0f, 1.0f, 110), 105);

    ASSERT_FALSE(BuildElements(R"(<waveformdisplay title="D" x="0" y="0" w="10" h="10">
        <multiple_params param="Shape" title="WaveForm"/><multiple_params param="Offset"/></waveformdisplay>)"));
    EXPECT_NE(Error().find("The lists of param id and param name must have the same size"), std::string::npos) << Error();

    ASSERT_TRUE(BuildElements(R"(<smartcomponent title="Back" x="0" y="0" w="PW" h="PH" bg-color="FF1B1B20"/>
        <waveformdisplay title="Triangle" x="20" y="20" w="170" h="110" wave-color="FF88C0D0" axis-color="FF4C566A">
          <multiple_params param="Shape" title="WaveForm"/><multiple_params param="Offset" title="Phase"/></waveformdisplay>
        <waveformdisplay title="Sine" x="210" y="20" w="170" h="110" centered="0" axis-color="FF4C566A">
          <multiple_params param="Shape" title="WaveForm"/><multiple_params param="Offset" title="Phase"/></waveformdisplay>)"))
        << mBuilder->GetLastError();
    auto& triangle = Widget<WaveformDisplay>("Triangle");
    mBuilder->mParams[0].mValue = 0.25f;   // trunc(0.25 x 4): the triangle
    mBuilder->mParams[1].mValue = 0.125f;
    triangle.ParameterValueChanged(0);
    triangle.ParameterValueChanged(1);
    EXPECT_EQ(triangle.mWaveform, WaveformDisplay::kTriangle);
    EXPECT_EQ(triangle.mPhase, 0.125f);
    mBuilder->mParams[0].mValue = 1.0f;
    triangle.ParameterValueChanged(0);
    EXPECT_EQ(triangle.mWaveform, WaveformDisplay::kSquare);
    mBuilder->mParams[0].mValue = 0.25f;
    triangle.ParameterValueChanged(0);
    ShowOnScreen();
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(*mView), "builder", "waveform-displays"));
}

TEST_F(WaveDrawing, TheDrawersSlidersFollowTheirValuesAndASweepDrawsTheRowInOneGesture)
{
    WriteSliderImages(8);
    ASSERT_FALSE(BuildElements(R"(<zefrin-wavedrawer title="W" x="0" y="0" w="400" h="120" nb-sliders="8">)" +
                               DrawerParams(8) + "</zefrin-wavedrawer>"));
    EXPECT_NE(Error().find("Attribute (image) required not defined"), std::string::npos) << Error();
    ASSERT_FALSE(BuildElements(R"(<zefrin-wavedrawer title="W" x="0" y="0" w="400" h="120" nb-sliders="8" image="none.png">)" +
                               DrawerParams(8) + "</zefrin-wavedrawer>"));
    EXPECT_NE(Error().find("Can't find image none.png[1] for zefrin-wavedrawer W"), std::string::npos) << Error();

    ASSERT_TRUE(BuildElements(R"(<smartcomponent title="Back" x="0" y="0" w="PW" h="PH" bg-color="FF1B1B20"/>
        <zefrin-wavedrawer title="W" x="0" y="20" w="400" h="120" nb-sliders="8" image="slider.png">)" +
                              DrawerParams(8) + R"(</zefrin-wavedrawer>
        <zefrin-wavedrawer title="Inert" x="0" y="160" w="400" h="120" nb-sliders="4" image="slider.png">)" +
                              DrawerParams(3) + "</zefrin-wavedrawer>"))
        << mBuilder->GetLastError();
    auto& drawer = Widget<ZefrinWaveDrawer>("W");
    ASSERT_NE(drawer.GetSlider(7), nullptr);
    EXPECT_EQ(drawer.GetSlider(7)->GetTitle(), "WSlider8");
    EXPECT_EQ(drawer.GetSliderBaseX(7), 343);   // 7 x 0.98 x 400 / 8
    // At 1 the slider sits at the top and its base place; at 0 at the bottom, 1.5 % further right.
    for (const auto& [value, x, y] : {std::tuple{1.0f, 343, 0}, std::tuple{0.0f, 348, 100}})
    {
        mBuilder->mParams[17].mValue = value;
        drawer.ParameterValueChanged(17);
        EXPECT_EQ(drawer.GetSlider(7)->getPosition(), juce::Point<int>(x, y));
    }
    mBuilder->mParams[17].mValue = 0.5f;
    drawer.ParameterValueChanged(17);
    auto& inert = Widget<ZefrinWaveDrawer>("Inert");
    EXPECT_TRUE(inert.IsInert());
    EXPECT_EQ(inert.GetSlider(3)->getY(), 50);   // mid height, four sliders over three parameters
    ShowOnScreen();

    // A sweep from the first slider at three quarters to past the last one above the top edge:
    // every slider passed takes the pointer's height, all in one gesture of the eight.
    const std::vector<std::string> journal =
        PointerGesture(DragPoints(drawer, {5, 30}, {399, -30}));
    ASSERT_GE(journal.size(), 16u);
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ(journal[size_t(i)], "begin Bar" + std::to_string(i + 1));
        EXPECT_EQ(journal[journal.size() - 8 + size_t(i)], "end Bar" + std::to_string(i + 1));
    }
    EXPECT_NEAR(Value(10), 0.75f, 0.01f);
    for (uint32_t id = 11; id < 18; ++id)
        EXPECT_GE(Value(id), Value(id - 1)) << id;   // the sweep rises to the right
    EXPECT_GT(Value(12), Value(10) + 0.05f);
    EXPECT_EQ(Value(17), 1.0f);   // above the top edge
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(*mView), "builder", "wave-drawer"));

    // With the command key held the first slider touched takes every edit of the drag.
    const std::vector<float> before = {Value(11), Value(12)};
    ASSERT_TRUE(Corvane::Test::XdoTool({"keydown", "ctrl"}));
    PointerGesture(DragPoints(drawer, {5, 100}, {150, 60}));
    ASSERT_TRUE(Corvane::Test::XdoTool({"keyup", "ctrl"}));
    EXPECT_NEAR(Value(10), 0.5f, 0.01f);   // the last height, 60 of 120
    EXPECT_EQ((std::vector<float>{Value(11), Value(12)}), before);

    // The inert drawer takes no input.
    mBuilder->mJournal.clear();
    PointerGesture(DragPoints(inert, {5, 30}, {300, 30}));
    EXPECT_TRUE(mBuilder->mJournal.empty());

    // A double click resets the nearest slider, with shift all of them.
    const juce::Point<int> last = drawer.localPointToGlobal(juce::Point<int>(350, 60));
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(last.x), std::to_string(last.y)}));
    ASSERT_TRUE(Corvane::Test::XdoTool({"click", "--repeat", "2", "--delay", "60", "1"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return Value(17) == 0.0f; }, 5s));
    EXPECT_GT(Value(16), 0.0f);
    ASSERT_TRUE(Corvane::Test::XdoTool({"keydown", "shift"}));
    ASSERT_TRUE(Corvane::Test::XdoTool({"click", "--repeat", "2", "--delay", "60", "1"}));
    ASSERT_TRUE(Corvane::Test::XdoTool({"keyup", "shift"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return Value(10) == 0.0f; }, 5s));
    for (uint32_t id = 10; id < 18; ++id)
        EXPECT_EQ(Value(id), 0.0f) << id;
}
