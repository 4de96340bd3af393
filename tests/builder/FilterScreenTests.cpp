// The filter-response and effect screens as the builder creates them: the multimode filter's
// modes, families and slopes, the phaser's notches, the scales and attributes every screen reads,
// the drag that is one edit per parameter it moves, one after the other, the distortion's drive and the reverb's box,
// the refusals, and their picture (painted by the toolkit, as without OpenGL).
#include "jucecorvanelib/src/widgets/DistortionScreen.h"
#include "jucecorvanelib/src/widgets/GLAnimatedImage.h"
#include "jucecorvanelib/src/widgets/ReverbScreen.h"
#include "jucecorvanelib/src/widgets/filterScreen/MultiModeBiquadScreen.h"
#include "jucecorvanelib/src/widgets/filterScreen/PhaserFilterScreen.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace Corvane::JuceCorvaneLib;

namespace
{

// P0 cutoff, P1 cutoff drag, P2 resonance, P3 resonance drag (continuous); P4 a mode of 17 steps,
// P5 a family of 5, P6 a slope of 3, P7 an order of 6.
class FilterScreens : public Corvane::Test::BuilderTest
{
protected:
    FilterScreens()
    {
        for (uint32_t id = 0; id < 4; ++id)
            mParams[id] = {"P" + std::to_string(id), {}, 0, 0.5f};
        const auto steps = [](size_t inCount) { return std::vector<std::string>(inCount, "s"); };
        mParams[4] = {"P4", steps(17), 1};
        mParams[5] = {"P5", steps(5), 0};
        mParams[6] = {"P6", steps(3), 0};
        mParams[7] = {"P7", steps(6), 0};
    }
    static std::string Params(const std::vector<std::pair<int, std::string>>& inTitles)
    {
        std::string nodes;
        for (const auto& [id, title] : inTitles)
            nodes += R"(<multiple_params param="P)" + std::to_string(id) + R"(" title=")" + title + R"("/>)";
        return nodes;
    }
    static std::string Base() { return Params({{0, "Cutoff"}, {1, "Cutoff_Cont"}, {2, "Resonance"}, {3, "Resonance_Cont"}}); }
    bool BuildOne(const std::string& inElement)
    {
        return Build(R"(<gui><components x="0" y="0" w="PW" h="PH">)" + inElement + "</components></gui>");
    }
    template <class T>
    T& Screen(const std::string& inName = "S")
    {
        return dynamic_cast<T&>(*Find(inName));
    }
    void Set(const std::string& inName, uint32_t inId, float inValue)
    {
        dynamic_cast<DeclarativeUI::IViewControlled&>(*Find(inName)).GetParameterController(int32_t(inId))->SetValue(true, inValue);
    }
    // The value nearest the frequency, and the largest and smallest values.
    static float At(IFilterScreen& ioScreen, float inFrequency)
    {
        const auto& f = ioScreen.GetFrequencies();
        size_t best = 0;
        for (size_t i = 1; i < f.size(); ++i)
            if (std::abs(std::log(f[i] / inFrequency)) < std::abs(std::log(f[best] / inFrequency)))
                best = i;
        return ioScreen.GetValues()[best];
    }
    static float Max(IFilterScreen& ioScreen)
    {
        const auto& v = ioScreen.GetValues();
        return *std::max_element(v.begin(), v.end());
    }
    static float Min(IFilterScreen& ioScreen)
    {
        const auto& v = ioScreen.GetValues();
        return *std::min_element(v.begin(), v.end());
    }
    static juce::MouseEvent Event(juce::Component& inComponent, int inX, int inY)
    {
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {float(inX), float(inY)}, {}, 1.0f,
                                0.0f, 0.0f, 0.0f, 0.0f, &inComponent, &inComponent, juce::Time(), {100.0f, 30.0f},
                                juce::Time(), 1, true);
    }
    // The default cutoff curve at position 0.5.
    static constexpr float kCutoff = 967.6f;
};

TEST_F(FilterScreens, TheMultimodeFilterDrawsItsModesFamiliesAndSlopes)
{
    ASSERT_TRUE(BuildOne(R"(<filterscreen_multimode title="S" x="0" y="0" w="300" h="60" default-cutoff-mapping="1">)" +
                         Base() + Params({{4, "Type"}, {5, "Family"}, {6, "Slope"}}) + "</filterscreen_multimode>"))
        << mBuilder->GetLastError();
    auto& screen = Screen<MultiModeBiquadScreen>();
    EXPECT_TRUE(screen.IsOpenGLRendered());
    EXPECT_NEAR(screen.GetCutoff(), kCutoff, 0.1f);
    ASSERT_EQ(screen.GetFrequencies().size(), 600u);
    EXPECT_FLOAT_EQ(screen.GetFrequencies().front(), 20.0f);
    EXPECT_LT(screen.GetFrequencies().back(), 20000.0f);

    const auto mode = [&](int inMode) { Set("S", 4, float(inMode) / 16.0f); };
    // A first-order low-pass: 3 dB down at the cutoff, whatever the resonance.
    mode(0);
    EXPECT_NEAR(At(screen, kCutoff), -3.0103f, 0.05f);
    mode(4);
    EXPECT_NEAR(At(screen, kCutoff), -3.0103f, 0.05f);
    // Two and three sections double and triple one section's decibels.
    Set("S", 2, 0.2f);
    mode(1);
    const std::vector<float> one = screen.GetValues();
    mode(2);
    const std::vector<float> two = screen.GetValues();
    mode(3);
    const std::vector<float> three = screen.GetValues();
    for (size_t i = 0; i < one.size(); i += 37)
    {
        EXPECT_NEAR(two[i], 2.0f * one[i], 1e-3f + 1e-4f * std::abs(one[i])) << i;
        EXPECT_NEAR(three[i], 3.0f * one[i], 1e-3f + 1e-4f * std::abs(one[i])) << i;
    }
    EXPECT_EQ(screen.GetFamily(), 0);
    EXPECT_EQ(screen.GetSlope(), 2);
    // A band-pass at the largest resonance peaks at 10 log10(15) dB; a notch sinks at the cutoff.
    Set("S", 2, 1.0f);
    mode(8);
    EXPECT_NEAR(screen.GetQ(), 15.0f, 1e-3f);
    EXPECT_NEAR(Max(screen), 11.76f, 0.2f);
    mode(11);
    EXPECT_LT(At(screen, kCutoff), -30.0f);
    // The family parameter overrides the mode's: a high-pass.
    Set("S", 5, 0.25f);
    EXPECT_EQ(screen.GetFamily(), 1);
    EXPECT_LT(At(screen, 30.0f), -50.0f);
    EXPECT_NEAR(At(screen, 18000.0f), 0.0f, 0.1f);
    // An all-pass is drawn as its phase: near 0 far below the cutoff.
    mode(14);
    (void)screen.GetValues();
    EXPECT_TRUE(screen.IsPhaseDisplay());
    EXPECT_NEAR(screen.GetValues().front(), 0.0f, 0.05f);
    EXPECT_LT(Min(screen), -2.5f);   // towards -pi just below the cutoff, +pi just above
    EXPECT_GT(Max(screen), 2.5f);

    // Refusals: a mode name of none, a title of no parameter.
    EXPECT_FALSE(BuildOne(R"(<filterscreen_multimode title="S" w="100" h="60" mode="eLP7">)" + Base() +
                          "</filterscreen_multimode>"));
    EXPECT_EQ(Error(), "Unknown filter mode eLP7");
    EXPECT_FALSE(BuildOne(R"(<filterscreen_multimode title="S" w="100" h="60">)" + Params({{4, "Mode"}}) +
                          "</filterscreen_multimode>"));
    EXPECT_EQ(Error(), "S : unsupported parameter Mode");
}

TEST_F(FilterScreens, ThePhaserDrawsOneNotchPerTwoStagesAndTheScalesFollowTheAttributes)
{
    ASSERT_TRUE(BuildOne(R"(<filterscreen_phaser title="S" x="0" y="0" w="300" h="60" default-cutoff-mapping="1"
                           dB-scale-min="-40" dB-scale-max="10" alpha-color="#8000ff00">)" +
                         Base() + Params({{7, "Order"}}) + "</filterscreen_phaser>"))
        << mBuilder->GetLastError();
    auto& screen = Screen<PhaserFilterScreen>();
    EXPECT_EQ(screen.GetDbScale().mMin, -40.0f);
    EXPECT_EQ(screen.GetDbScale().mMax, 10.0f);
    EXPECT_EQ(screen.GetAlphaColour(), juce::Colour(0x8000ff00u));
    // Order step 0: two stages, one notch at the cutoff; step 1: four stages, a notch on each side.
    EXPECT_EQ(screen.GetOrder(), 2);
    EXPECT_LT(At(screen, kCutoff), -25.0f);
    EXPECT_NEAR(Max(screen), 0.0206f, 0.01f);
    Set("S", 7, 0.2f);
    EXPECT_EQ(screen.GetOrder(), 4);
    EXPECT_NEAR(At(screen, kCutoff), 0.0206f, 0.05f);   // the peak between the two notches
    const auto& v = screen.GetValues();
    const size_t middle = v.size() / 2;
    EXPECT_LT(*std::min_element(v.begin(), v.begin() + long(middle)), -20.0f);
    EXPECT_LT(*std::min_element(v.begin() + long(middle), v.end()), -20.0f);
    // Heights: off the scale just outside the screen.
    EXPECT_EQ(screen.HeightOf(-41.0f, 60.0f), -10.0f);
    EXPECT_EQ(screen.HeightOf(11.0f, 60.0f), 70.0f);
    EXPECT_FLOAT_EQ(screen.HeightOf(0.0f, 60.0f), 48.0f);
}

TEST_F(FilterScreens, ADragChoosesADirectionAndIsOneEditOfEachParameterItMovesInTurn)
{
    ASSERT_TRUE(BuildOne(R"(<filterscreen_multimode title="S" x="0" y="0" w="200" h="60">)" + Base() +
                         "</filterscreen_multimode>"))
        << mBuilder->GetLastError();
    auto& screen = Screen<MultiModeBiquadScreen>();
    mBuilder->mJournal.clear();
    screen.mouseDown(Event(screen, 100, 30));
    screen.mouseDrag(Event(screen, 110, 35));   // inside the dead zone
    EXPECT_EQ(screen.GetDragAxis(), ScreenDrag::Axis::kNone);
    screen.mouseDrag(Event(screen, 120, 30));   // chooses the horizontal direction, no change yet
    EXPECT_EQ(screen.GetDragAxis(), ScreenDrag::Axis::kHorizontal);
    EXPECT_TRUE(mBuilder->mJournal.empty());
    screen.mouseDrag(Event(screen, 195, 31));
    EXPECT_NEAR(screen.GetParameterController(1)->GetValue(), 0.6f, 1e-5f);
    screen.mouseDrag(Event(screen, 196, 10));   // the vertical leads: the resonance's drag parameter
    EXPECT_EQ(screen.GetDragAxis(), ScreenDrag::Axis::kVertical);
    screen.mouseDrag(Event(screen, 196, -65));
    EXPECT_NEAR(screen.GetParameterController(3)->GetValue(), 0.5f + 96.0f / 750.0f, 1e-5f);
    screen.mouseUp(Event(screen, 196, -65));
    const auto& journal = mBuilder->mJournal;
    ASSERT_GE(journal.size(), 4u);
    EXPECT_EQ(journal.front(), "begin P1");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "begin P1"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "begin P3"), 1);
    // One edit after the other: the cutoff's ends before the resonance's begins.
    const auto at = [&](const char* inEntry) { return std::find(journal.begin(), journal.end(), inEntry) - journal.begin(); };
    EXPECT_LT(at("end P1"), at("begin P3"));
    EXPECT_EQ(journal.back(), "end P3");
    EXPECT_EQ(std::count_if(journal.begin(), journal.end(), [](const std::string& e) { return e.rfind("P0", 0) == 0; }), 0);
}

TEST_F(FilterScreens, TheDistortionFollowsItsDriveAndTheReverbItsSizeAndFill)
{
    ASSERT_TRUE(BuildOne(R"(<distortion-screen title="D" x="0" y="0" w="100" h="60" param="P0"/>
                           <reverb-screen title="R" x="0" y="0" w="100" h="60"><multiple_params param="P1"/><multiple_params param="P2"/></reverb-screen>
                           <glanimatedimage title="G" x="0" y="0" w="10" h="10"/>)"))
        << mBuilder->GetLastError();
    auto& distortion = Screen<DistortionScreen>("D");
    EXPECT_FLOAT_EQ(distortion.GetDrive(), 0.5f);
    Set("D", 0, 0.95f);
    EXPECT_FLOAT_EQ(distortion.GetDrive(), 0.95f);
    for (const auto& [value, drive] : std::vector<std::pair<float, float>>{
             {-0.1f, 1.0f}, {0.0f, 1.0f}, {0.5f, 2.6f}, {0.95f, 5.725f}, {1.0f, 6.0f}, {1.5f, 6.0f}})
        EXPECT_NEAR(DistortionScreen::DriveOf(value), drive, 1e-4f) << value;
    auto& reverb = Screen<ReverbScreen>("R");
    Set("R", 1, 0.25f);
    Set("R", 2, 1.0f);
    EXPECT_FLOAT_EQ(reverb.GetSize(), 0.25f);
    EXPECT_FLOAT_EQ(reverb.GetFill(), 1.0f);
    EXPECT_EQ(ReverbScreen::FillAlpha(0.0f), 0);
    EXPECT_EQ(ReverbScreen::FillAlpha(1.0f), 128);
    EXPECT_NE(dynamic_cast<GLAnimatedImage*>(Find("G")), nullptr);
}

TEST_F(FilterScreens, Picture)
{
    const std::string look = R"(bg-color="#1c2026" fg-color="#4fc3f7" border-color="#808890" )";
    ASSERT_TRUE(Build(R"(<gui><components x="0" y="0" w="PW" h="PH">)"
                      R"(<filterscreen_multimode title="M" x="10" y="10" w="150" h="70" default-cutoff-mapping="1" )" +
                      look + R"(line-thickness="2" draw-glow="1">)" + Base() +
                      Params({{4, "Type"}}) + "</filterscreen_multimode>" +
                      R"(<filterscreen_phaser title="P" x="170" y="10" w="150" h="70" default-cutoff-mapping="1" )" + look +
                      R"(line-thickness="2" dB-scale-min="-30" dB-scale-max="6" draw-shadows="1">)" + Base() +
                      Params({{7, "Order"}}) + "</filterscreen_phaser>" +
                      R"(<distortion-screen title="D" x="10" y="90" w="150" h="70" param="P0" )" + look + "/>" +
                      R"(<reverb-screen title="R" x="170" y="90" w="150" h="70" color="#4fc3f7" )" + look +
                      R"(><multiple_params param="P1"/><multiple_params param="P2"/></reverb-screen>)"
                      "</components></gui>"))
        << mBuilder->GetLastError();
    Set("M", 2, 0.6f);
    Set("P", 7, 0.4f);
    Set("D", 0, 0.7f);
    juce::Image picture = Corvane::Test::RenderComponent(*mView).getClippedImage({0, 0, 330, 170});
    EXPECT_TRUE(Corvane::Test::MatchesPicture(picture, "builder", "filter-screens"));
}

} // namespace
