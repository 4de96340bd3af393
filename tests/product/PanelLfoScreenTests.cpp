// The LFO screen of the panel's modulation section over the product running as in a live host:
// it shows the cycle of the LFO its tab chooses, the engine's playing position moves its dot along
// that cycle (LFO 1, and LFO 2 once its tab is chosen), and a drag up or down over it steps
// through the waveforms with the X server's pointer, one undo step that the engine plays.

#include "BoundElements.h"
#include "PanelInProcess.h"

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/LfoShapeScreen.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

using Corvane::JuceCorvaneLib::LfoShapeScreen;
using Corvane::Test::UiSession;
using namespace std::chrono_literals;

namespace
{

constexpr int32_t kPanelLfoScreenTestsBlock = 256;
constexpr double kPanelLfoScreenTestsRate = 48000.0;

class PanelLfoScreen : public ProductTest::PanelInProcess
{
protected:
    PanelLfoScreen() : ProductTest::PanelInProcess(true) {}

    LfoShapeScreen& Screen() { return dynamic_cast<LfoShapeScreen&>(*Find("LFO Screen")); }
    // The normalised value of a plain one of the parameter (its curve as the panel's knob has it).
    float Normalised(const std::string& inKnob, const std::string& inParam, float inPlain)
    {
        auto& knob = dynamic_cast<Corvane::JuceCorvaneLib::DeclarativeUI::IViewControlled&>(*Find(inKnob));
        return knob.GetParameterController(int32_t(Id(inParam)))->ToNormalised(inPlain);
    }
    void PlaySeconds(double inSeconds, const std::vector<Corvane::Host::MidiMessage>& inMidi = {})
    {
        mProduct.Play(int(inSeconds * kPanelLfoScreenTestsRate / kPanelLfoScreenTestsBlock), kPanelLfoScreenTestsBlock, inMidi);
        UiSession::RunFor(50ms);
    }
    // Where the engine reports the LFO (parameters of the prefix "LFO1" or "LFO2"): the fraction of
    // its cycle and its output, -1..1.
    double Position(const std::string& inLfo) { return HostValue(inLfo + "_CurrentPhaseFeedback"); }
    double Output(const std::string& inLfo) { return 2.0 * HostValue(inLfo + "_CurrentValueLFeedback") - 1.0; }
    // The screen's dot is where the engine reports the LFO: at its position along the width and at
    // its output's height (the band from 10 % to 90 % of the height), on the curve drawn.
    void ExpectTheDotWhereTheEnginePlays(const std::string& inLfo)
    {
        LfoShapeScreen& screen = Screen();
        ASSERT_TRUE(UiSession::RunUntil([&] { return std::abs(screen.PlayedPosition() - Position(inLfo)) < 1e-6; }, 20s));
        const auto dot = screen.FeedbackDot();
        ASSERT_TRUE(dot.has_value());
        const float w = float(screen.getWidth()), h = float(screen.getHeight());
        EXPECT_NEAR(dot->first.x, float(Position(inLfo)) * w, 0.01f);
        EXPECT_NEAR(dot->first.y, h - ((float(Output(inLfo)) * 0.5f + 0.5f) * 0.8f * h + 0.1f * h), 1.5f)
            << "at " << Position(inLfo) << " the engine puts out " << Output(inLfo);
    }
};

} // namespace

TEST_F(PanelLfoScreen, TheDotFollowsTheEngineOnTheCycleOfTheLfoShown)
{
    mProduct.mController->SetGuiVisible(true);
    LfoShapeScreen& screen = Screen();
    const struct
    {
        LfoShapeScreen::Role mRole;
        const char* mSuffix;
    } roles[] = {{LfoShapeScreen::kShape, "_Waveform"},
                 {LfoShapeScreen::kShapeEdit, "_Waveform"},
                 {LfoShapeScreen::kPhase, "_PhaseInit"},
                 {LfoShapeScreen::kUnipolar, "_Unipolar"},
                 {LfoShapeScreen::kPhaseFeedback, "_CurrentPhaseFeedback"},
                 {LfoShapeScreen::kValueFeedback, "_CurrentValueLFeedback"}};
    for (const auto& role : roles)
        EXPECT_EQ(screen.GetRoleParam(role.mRole), Id(std::string("LFO1") + role.mSuffix)) << role.mSuffix;
    EXPECT_EQ(screen.GetRoleParam(LfoShapeScreen::kSymmetryEdit), LfoShapeScreen::kNoParam);
    EXPECT_FALSE(screen.FeedbackDot().has_value()) << "the engine has played nothing yet";

    // LFO 1 a sine at 1 Hz: a quarter of a second moves the dot a quarter of the way along (to
    // within the four blocks between two reports), on the sine.
    HostSets("LFO1_RateUnSynced", Normalised("LFO Rate", "LFO1_RateUnSynced", 1.0f));
    PlaySeconds(0.1);
    ExpectTheDotWhereTheEnginePlays("LFO1");
    const double from = Position("LFO1");
    PlaySeconds(0.25);
    ExpectTheDotWhereTheEnginePlays("LFO1");
    EXPECT_NEAR(std::fmod(Position("LFO1") - from + 1.0, 1.0), 0.25, 4.0 * kPanelLfoScreenTestsBlock / kPanelLfoScreenTestsRate);
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", "600", "400"}));
    EXPECT_TRUE(Corvane::Test::MatchesPicture(SettledPicture(Find("LFO View")->getScreenBounds()), "product",
                                              "modulation-lfo-1-playing", {16, 0.01}));

    // The LFO 2 tab: the screen shows LFO 2, a square at 2 Hz shifted by a quarter cycle, drawn
    // above its zero line; its dot follows LFO 2.
    Click("LFO View 2 Tab");
    ASSERT_TRUE(UiSession::RunUntil([&] { return screen.GetRoleParam(LfoShapeScreen::kShape) == Id("LFO2_Waveform"); }, 20s));
    for (const auto& role : roles)
        EXPECT_EQ(screen.GetRoleParam(role.mRole), Id(std::string("LFO2") + role.mSuffix)) << role.mSuffix;
    HostSets("LFO2_RateUnSynced", Normalised("LFO Rate", "LFO2_RateUnSynced", 2.0f));
    HostSets("LFO2_Waveform", 0.8);
    HostSets("LFO2_PhaseInit", 0.25);
    HostSets("LFO2_Unipolar", 1.0);
    PlaySeconds(0.3);
    ASSERT_TRUE(UiSession::RunUntil([&] { return screen.IsUnipolar(); }, 20s));
    // The square's cycle drawn from a quarter in: high to a quarter of the width, low to three
    // quarters, high again.
    const std::vector<float>& curve = screen.GetCurve();
    ASSERT_FALSE(curve.empty());
    const size_t n = curve.size();
    EXPECT_GT(curve[n / 8], 0.9f);
    EXPECT_LT(curve[n / 2], -0.9f);
    EXPECT_GT(curve[7 * n / 8], 0.9f);
    // Its dot where the engine plays, x counted from the phase the screen starts at.
    ASSERT_TRUE(UiSession::RunUntil(
        [&] { return std::abs(screen.PlayedPosition() - std::fmod(Position("LFO2") - 0.25 + 1.0, 1.0)) < 1e-5; }, 20s));
    const auto dot = screen.FeedbackDot();
    ASSERT_TRUE(dot.has_value());
    const float h = float(screen.getHeight());
    const double played = std::fmod(Position("LFO2"), 1.0);
    const bool high = played < 0.5;
    EXPECT_NEAR(Output("LFO2"), high ? 1.0 : 0.0, 1e-3) << "unipolar";
    // Away from the square's edges (where the dot crosses between the two levels).
    if (std::abs(played - 0.5) > 0.02 && played > 0.02 && played < 0.98)
        EXPECT_NEAR(dot->first.y, high ? 0.1f * h : 0.9f * h, 1.5f) << played;
}

TEST_F(PanelLfoScreen, ADragUpStepsTheWaveformAsOneUndoStepTheEnginePlays)
{
    const auto historyOpens = ProductTest::UndoHistoryOpens();
    mProduct.mController->SetGuiVisible(true);
    HostSets("LFO1_RateUnSynced", Normalised("LFO Rate", "LFO1_RateUnSynced", 1.0f));
    PlaySeconds(0.1);
    std::this_thread::sleep_until(historyOpens);
    auto& undo = mProduct.mController->GetUndoSystem();
    const int stepsBefore = undo.GetTransactionCount();

    // 240 pixels up over the screen in moves of 30: the first chooses the direction, the other 210
    // (120 a waveform) take the sine on past the triangle to the falling saw.
    const juce::Point<int> centre = Find("LFO Screen")->getScreenBounds().getCentre();
    Drag(centre, centre - juce::Point<int>(0, 240));
    ASSERT_TRUE(UiSession::RunUntil([&] { return std::abs(HostValue("LFO1_Waveform") - 0.4) < 1e-6; }, 20s))
        << HostValue("LFO1_Waveform");
    ASSERT_TRUE(UiSession::RunUntil([&] { return undo.GetTransactionCount() > stepsBefore; }, 20s));
    UiSession::RunFor(300ms);
    EXPECT_EQ(undo.GetTransactionCount(), stepsBefore + 1);
    EXPECT_EQ(undo.GetTransactionName(undo.GetCurrentTransactionNumber()).rfind("LFO 1 Waveform", 0), 0u)
        << undo.GetTransactionName(undo.GetCurrentTransactionNumber());
    // The screen draws the falling saw, and the engine plays it.
    LfoShapeScreen& screen = Screen();
    const std::vector<float>& curve = screen.GetCurve();
    ASSERT_FALSE(curve.empty());
    EXPECT_NEAR(curve.front(), 1.0f, 0.05f);
    EXPECT_NEAR(curve[curve.size() / 2], 0.0f, 0.05f);
    PlaySeconds(0.2);
    ExpectTheDotWhereTheEnginePlays("LFO1");
    EXPECT_NEAR(Output("LFO1"), 1.0 - 2.0 * Position("LFO1"), 1e-3);

    // Undone: the sine again, on the screen and in the engine.
    ASSERT_TRUE(undo.Undo());
    ASSERT_TRUE(UiSession::RunUntil([&] { return HostValue("LFO1_Waveform") == 0.0; }, 20s));
    PlaySeconds(0.2);
    ExpectTheDotWhereTheEnginePlays("LFO1");
    EXPECT_NEAR(Output("LFO1"), std::sin(6.283185307 * Position("LFO1")), 1e-3);
}
