// The LFO shape screen as the builder creates it: parameter roles by title, its attributes and
// refusals, the cycle it draws for a shape, symmetry and phase, what it hands the curve program
// and where it shows the engine's playing position, and its picture.
#include "jucecorvanelib/src/widgets/LfoShapeScreen.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace Corvane::JuceCorvaneLib;

namespace
{

class LfoScreens : public Corvane::Test::BuilderTest
{
protected:
    LfoScreens()
    {
        for (uint32_t id = 0; id < 13; ++id)
            mParams[id] = {"P" + std::to_string(id), {}, 0, 0.0f};
    }
    // A screen of 100 x 60 bound to P<id> under each title, in order.
    bool BuildScreen(const std::vector<std::string>& inTitles, const std::string& inAttributes = {},
                     const std::string& inName = "L", const std::string& inPlace = R"(x="0" y="0")")
    {
        return Build(R"(<gui><components x="0" y="0" w="PW" h="PH">)" + Element(inTitles, inAttributes, inName, inPlace) +
                     "</components></gui>");
    }
    static std::string Element(const std::vector<std::string>& inTitles, const std::string& inAttributes,
                               const std::string& inName, const std::string& inPlace)
    {
        std::string element = R"(<lfoscreen title=")" + inName + R"(" )" + inPlace + R"( w="100" h="60" )" +
                              inAttributes + ">";
        for (size_t i = 0; i < inTitles.size(); ++i)
            element += R"(<multiple_params param="P)" + std::to_string(i) + R"(" title=")" + inTitles[i] + R"("/>)";
        return element + "</lfoscreen>";
    }
    // Titles of no role.
    static std::vector<std::string> Titles(size_t inCount)
    {
        std::vector<std::string> titles;
        for (size_t i = 0; i < inCount; ++i)
            titles.push_back("T" + std::to_string(i));
        return titles;
    }
    LfoShapeScreen& Screen(const std::string& inName = "L") { return dynamic_cast<LfoShapeScreen&>(*Find(inName)); }
    void Set(const std::string& inName, uint32_t inId, float inValue)
    {
        Screen(inName).GetParameterController(int32_t(inId))->SetValue(true, inValue);
    }
};

TEST_F(LfoScreens, TitlesGiveTheRolesAndBadListsAreRefused)
{
    ASSERT_TRUE(BuildScreen({"Rate", "Symmetry", "shape", "Phase", "Unipolar", "Shape"},
                            R"(waveforms=",Saw,,Ramp,Saw,")"))
        << mBuilder->GetLastError();
    LfoShapeScreen& screen = Screen();
    EXPECT_EQ(screen.GetRoleParam(LfoShapeScreen::kShape), 5u);   // titles match case and all
    EXPECT_EQ(screen.GetRoleParam(LfoShapeScreen::kSymmetry), 1u);
    EXPECT_EQ(screen.GetRoleParam(LfoShapeScreen::kPhase), 3u);
    EXPECT_EQ(screen.GetRoleParam(LfoShapeScreen::kUnipolar), 4u);
    EXPECT_EQ(screen.GetRoleParam(LfoShapeScreen::kFade), DeclarativeUI::IViewControlled::kNoParam);
    EXPECT_EQ(screen.GetShapeOrder(), (std::vector<int32_t>{4, 5, 4}));
    EXPECT_FALSE(screen.IsUnipolar());
    Set("L", 4, 1.0f);
    EXPECT_TRUE(screen.IsUnipolar());

    ASSERT_TRUE(BuildScreen(Titles(12), R"(unipolar="true")")) << mBuilder->GetLastError();
    EXPECT_TRUE(Screen().IsUnipolar());
    EXPECT_EQ(Screen().GetShapeOrder(), (std::vector<int32_t>{0, 1, 2, 3}));

    const struct
    {
        size_t params;
        const char* attributes;
        const char* error;
    } refusals[] = {
        {13, "", "[LfoShapeScreen] Too many parameters."},
        {1, R"(waveforms="Sine,Cosine")", "L: waveforms: 'Cosine' not found."},
        {1, R"(waveforms="Sine, Saw")", "L: waveforms: ' Saw' not found."},
        {1, R"(waveforms=",,")", "L: waveforms: no shape given."},
        {1, R"(feedback-type="sweep")", "L: feedback-type: 'sweep' unknown."},
    };
    for (const auto& refusal : refusals)
    {
        EXPECT_FALSE(BuildScreen(Titles(refusal.params), refusal.attributes));
        EXPECT_EQ(Error(), refusal.error) << refusal.attributes;
    }
}

TEST_F(LfoScreens, TheCycleFollowsShapeSymmetryAndPhase)
{
    // Shape 0 a square, 0.5 a sine, 0.75 halfway from the sine to the triangle.
    ASSERT_TRUE(BuildScreen({"Shape", "Symmetry", "Phase"}, R"(waveforms="Square,Sine,Triangle")"))
        << mBuilder->GetLastError();
    const float pi = 3.14159265f;
    const struct
    {
        float shape, symmetry, phase;
        std::vector<std::pair<size_t, float>> samples;
    } cases[] = {
        // A sine starts its cycle at zero, rising.
        {0.5f, 0.5f, 0.0f, {{0, 0.0f}, {12, std::sin(2 * pi * 0.12f)}, {25, 1.0f}, {75, -1.0f}}},
        {0.5f, 0.5f, 0.25f, {{0, 1.0f}, {50, -1.0f}}},
        // The sine rises twice as fast before the symmetry point, then falls over the rest.
        {0.5f, 0.25f, 0.0f, {{0, 0.0f}, {6, std::sin(2 * pi * 0.12f)}, {50, 0.0f}, {87, -1.0f}}},
        {0.75f, 0.5f, 0.0f, {{12, 0.5f * (std::sin(2 * pi * 0.12f) + 0.48f)}, {25, 1.0f}, {75, -1.0f}}},
        // The square is high up to the symmetry point.
        {0.0f, 0.25f, 0.0f, {{10, 1.0f}, {24, 1.0f}, {40, -1.0f}, {90, -1.0f}}},
        {0.0f, 0.5f, 0.5f, {{10, -1.0f}, {60, 1.0f}}},
    };
    for (const auto& c : cases)
    {
        Set("L", 0, c.shape);
        Set("L", 1, c.symmetry);
        Set("L", 2, c.phase);
        ASSERT_EQ(Screen().GetCurve().size(), 100u);
        for (const auto& [index, value] : c.samples)
            EXPECT_NEAR(Screen().GetCurve()[index], value, 2e-3)
                << "shape " << c.shape << " symmetry " << c.symmetry << " phase " << c.phase << " at " << index;
    }
    // A new width draws the cycle over it.
    Screen().setSize(40, 60);
    EXPECT_EQ(Screen().GetCurve().size(), 40u);
    EXPECT_NEAR(Screen().GetCurve()[20], 1.0f, 1e-6f);
}

TEST_F(LfoScreens, TheFadeOverlayShowsByItsSlotsAndFollowsTheFadeWhileItsSettingShows)
{
    // Setting (P2) at its third step, the fade's.
    mParams[2] = {"P2", {"Smooth", "Key Track", "Fade"}, 2};
    mParams[1].mValue = 0.5f;
    ASSERT_TRUE(BuildScreen({"Shape", "Fade", "Setting"}, R"(fade-color="40FFFFFF")")) << mBuilder->GetLastError();
    const auto call = [&](const char* inSlot) {
        const auto* slot = Screen().FindSlot(inSlot);
        ASSERT_NE(slot, nullptr) << inSlot;
        boost::any_cast<std::function<void()>>(slot->value)();
    };
    EXPECT_EQ(Screen().GetSettingIndex(), 2);
    EXPECT_FLOAT_EQ(Screen().GetSettingValue(2), 0.5f);   // as the screen opens
    EXPECT_FALSE(Screen().FadeOverlay().has_value());
    call("DisplayFadeCurve");
    Set("L", 1, 0.25f);
    ASSERT_TRUE(Screen().FadeOverlay().has_value());
    // A ramp from the bottom left corner to a quarter of the top edge; the rest of the screen.
    const juce::Path overlay = *Screen().FadeOverlay();
    EXPECT_FALSE(overlay.contains(10.0f, 30.0f));
    EXPECT_TRUE(overlay.contains(20.0f, 30.0f));
    EXPECT_TRUE(overlay.contains(90.0f, 5.0f));
    EXPECT_EQ(overlay.getBounds(), juce::Rectangle<float>(0.0f, 0.0f, 100.0f, 60.0f));
    // Another setting shown: the fade counts with its default (0), and its changes are left.
    Set("L", 2, 0.0f);
    EXPECT_EQ(Screen().GetSettingIndex(), 0);
    EXPECT_EQ(Screen().GetSettingValue(2), 0.0f);
    Set("L", 1, 0.75f);
    EXPECT_EQ(Screen().GetSettingValue(2), 0.0f);
    EXPECT_EQ(Screen().FadeOverlay()->getBounds(), juce::Rectangle<float>(0.0f, 0.0f, 100.0f, 60.0f));
    EXPECT_TRUE(Screen().FadeOverlay()->contains(2.0f, 5.0f));
    call("HideFadeCurve");
    EXPECT_FALSE(Screen().FadeOverlay().has_value());
}

TEST_F(LfoScreens, TheSmoothingShownLagsTheCycleAndTheKeyTrackingChangesNothing)
{
    // Smooth (P1) in plain units 0..2, key tracking (P2), Setting (P3) at the smoothing's step.
    mParams[1].mMax = 2.0f;
    mParams[3] = {"P3", {"Smooth", "Key Track", "Fade"}, 0};
    ASSERT_TRUE(BuildScreen({"Shape", "Smooth", "KeyTrack", "Setting"}, R"(waveforms="Square")"))
        << mBuilder->GetLastError();
    const std::vector<float> square = Screen().GetCurve();
    ASSERT_EQ(square.size(), 100u);
    EXPECT_EQ(square[10], 1.0f);
    // Smooth 0.5 normalised, 1 plain: a one-pole from 0 with a = 1 - e^(-1 / (0.5 x 100)).
    Set("L", 1, 0.5f);
    const float a = 1.0f - std::exp(-1.0f / 50.0f);
    float y = 0.0f;
    std::vector<float> expected;
    for (const float sample : square)
        expected.push_back(y += (sample - y) * a);
    for (const size_t i : {0u, 10u, 49u, 50u, 99u})
        EXPECT_NEAR(Screen().GetCurve()[i], expected[i], 1e-4f) << i;
    EXPECT_NEAR(Screen().GetCurve()[0], a, 1e-6f);
    // Key tracking is kept and draws nothing.
    const std::vector<float> smoothed = Screen().GetCurve();
    Set("L", 2, 1.0f);
    EXPECT_EQ(Screen().GetCurve(), smoothed);
    // With the key tracking's step shown the smoothing counts with its default: the plain square.
    Set("L", 3, 0.5f);
    EXPECT_EQ(Screen().GetSettingIndex(), 1);
    EXPECT_EQ(Screen().GetCurve(), square);
    Set("L", 1, 1.0f);
    EXPECT_EQ(Screen().GetCurve(), square);
    // Its step again: its current value.
    Set("L", 3, 0.0f);
    EXPECT_LT(Screen().GetCurve()[10], 0.5f);
}

TEST_F(LfoScreens, TheTraceAndTheDotShowWhereTheEnginePlays)
{
    const std::vector<std::string> titles = {"Shape", "Phase", "PhaseFeedback", "ValueFeedback"};
    // A scanner behind the played position, shifted by the phase and wrapped into the cycle.
    ASSERT_TRUE(BuildScreen(titles, R"(feedback-type="hard-scanner" feedback-width="20" feedback-color="FFFF0000")"))
        << mBuilder->GetLastError();
    Set("L", 1, 0.3f);
    Set("L", 2, 0.2f);
    FunctionTrace trace = Screen().BuildFunctionTrace();
    EXPECT_EQ(trace.mPointCount, 100);
    EXPECT_EQ(trace.mVertices.size(), 2u * 100u + 128u);   // room for the program's last strip
    EXPECT_TRUE(trace.mLooped);
    EXPECT_TRUE(trace.mBipolar);
    EXPECT_EQ(trace.mFeedbackType, FunctionTrace::kHardScanner);
    EXPECT_TRUE(trace.mCurveFeedback && trace.mFillFeedback);
    EXPECT_FLOAT_EQ(trace.mFeedbackX0, 90.0f);
    EXPECT_FLOAT_EQ(trace.mFeedbackX1, 90.0f);
    EXPECT_FLOAT_EQ(trace.mFeedbackWidth, 20.0f);
    EXPECT_EQ(trace.mFeedbackColour, juce::Colour(0xFFFF0000));
    EXPECT_FLOAT_EQ(trace.mThickness, 3.0f);
    EXPECT_FLOAT_EQ(trace.mGlowSize, 6.0f);
    EXPECT_FLOAT_EQ(trace.mMarginBottom, 6.0f);
    EXPECT_FALSE(Screen().FeedbackDot().has_value());

    // The default: a dot on the curve, unipolar without glow; the trace shows no feedback.
    ASSERT_TRUE(BuildScreen(titles, R"(waveforms="Ramp" unipolar="1" draw-glow="0")")) << mBuilder->GetLastError();
    EXPECT_FALSE(Screen().FeedbackDot().has_value());   // the engine plays nothing
    Set("L", 2, 0.25f);
    trace = Screen().BuildFunctionTrace();
    EXPECT_FALSE(trace.mBipolar);
    EXPECT_FALSE(trace.mCurveFeedback || trace.mFillFeedback);
    EXPECT_FLOAT_EQ(trace.mGlowSize, 0.0f);
    EXPECT_FLOAT_EQ(trace.mFeedbackWidth, 25.0f);   // a quarter of the width
    auto dot = Screen().FeedbackDot();
    ASSERT_TRUE(dot.has_value());
    EXPECT_FLOAT_EQ(dot->first.x, 25.0f);
    // On the ramp a quarter in: -0.5, so a quarter up the band of 10 % to 90 % of the height.
    EXPECT_NEAR(dot->first.y, 60.0f - (0.25f * 0.8f * 60.0f + 6.0f), 0.5f);
    EXPECT_FLOAT_EQ(dot->second, 0.04f * 60.0f);   // 8 % of the height across

    // A sample-and-hold cycle: the dot at the engine's value; without "draw-snh" no curve.
    ASSERT_TRUE(BuildScreen(titles, R"(waveforms="SampleAndHold" draw-snh="0")")) << mBuilder->GetLastError();
    EXPECT_FALSE(Screen().TracesCurve());
    Set("L", 2, 0.5f);
    Set("L", 3, 0.75f);
    dot = Screen().FeedbackDot();
    ASSERT_TRUE(dot.has_value());
    EXPECT_FLOAT_EQ(dot->first.x, 50.0f);
    EXPECT_FLOAT_EQ(dot->first.y, 60.0f - (0.5f * 0.8f * 60.0f + 60.0f) / 2.0f);
}

// With the X server's pointer.
class LfoScreenDrags : public LfoScreens
{
protected:
    static void SetUpTestSuite() { Corvane::Test::UiSession::StartWithDisplay(); }
};

TEST_F(LfoScreenDrags, ADragChoosesItsDirectionAndStepsAShapeOfAFewValuesAsOneUndoStep)
{
    // ShapeEdit a choice of six shapes (at the last), SymmetryEdit continuous.
    mParams[0] = {"P0", {"a", "b", "c", "d", "e", "f"}, 5};
    mParams[1] = {"P1", {}, 0, 0.5f};
    mWithUndo = true;
    ASSERT_TRUE(BuildScreen({"ShapeEdit", "SymmetryEdit"})) << mBuilder->GetLastError();
    ShowOnScreen();
    LfoShapeScreen& screen = Screen();
    const juce::Point<int> centre(50, 30);
    using Journal = std::vector<std::string>;

    // Within the 16 pixels that choose a direction, and back: nothing is edited.
    EXPECT_EQ(PointerGesture(DragPoints(screen, centre, centre + juce::Point<int>(0, 10))), Journal{});
    EXPECT_EQ(PointerGesture({screen.localPointToGlobal(centre), screen.localPointToGlobal(centre + juce::Point<int>(10, 0)),
                              screen.localPointToGlobal(centre)}),
              Journal{});

    // 250 pixels down in moves of about 31: the first chooses the direction, the other 219
    // pixels (over 600 for the range, 120 a step) take the shape two steps down, one step at a
    // time, in one edit and one undo step.
    EXPECT_EQ(PointerGesture(DragPoints(screen, centre, centre + juce::Point<int>(0, 250))),
              (Journal{"undo begin Screen drag", "begin P0", "P0 4", "P0 3", "end P0", "undo end"}));
    EXPECT_FLOAT_EQ(screen.GetParameterController(0)->GetValue(), 0.6f);

    // 150 pixels to the right: the symmetry moves by 132 / 600 after the first move (18).
    const Journal journal = PointerGesture(DragPoints(screen, centre, centre + juce::Point<int>(150, 0)));
    ASSERT_GE(journal.size(), 4u);
    EXPECT_EQ(journal[0], "undo begin Screen drag");
    EXPECT_EQ(journal[1], "begin P1");
    EXPECT_EQ(journal.back(), "undo end");
    EXPECT_NEAR(screen.GetParameterController(1)->GetValue(), 0.5f + 132.0f / 600.0f, 2.0f / 600.0f);
    EXPECT_FLOAT_EQ(screen.GetParameterController(0)->GetValue(), 0.6f);

    // Disabled, it edits nothing.
    screen.setEnabled(false);
    EXPECT_EQ(PointerGesture(DragPoints(screen, centre, centre + juce::Point<int>(0, 250))), Journal{});
}

TEST_F(LfoScreens, Picture)
{
    const std::string look = R"(bg-color="#1c2026" fg-color="#4fc3f7" border-color="#808890" )";
    ASSERT_TRUE(Build(R"(<gui><components x="0" y="0" w="PW" h="PH">)" +
                      Element({"Shape", "Symmetry"}, look, "A", R"(x="10" y="10")") +
                      Element({"Shape", "Symmetry", "Phase"}, look + R"(waveforms="Saw,Square" unipolar="1")", "B",
                              R"(x="120" y="10")") +
                      "</components></gui>"))
        << mBuilder->GetLastError();
    Set("A", 0, 1.0f / 6.0f);   // halfway from the sine to the triangle
    Set("A", 1, 0.35f);
    Set("B", 0, 1.0f);
    Set("B", 1, 0.3f);
    Set("B", 2, 0.1f);
    juce::Image picture = Corvane::Test::RenderComponent(*mView).getClippedImage({0, 0, 230, 80});
    EXPECT_TRUE(Corvane::Test::MatchesPicture(picture, "builder", "lfo-screens"));
}

} // namespace
