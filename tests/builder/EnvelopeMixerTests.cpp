// The envelope editor and the envelope mixer built from XML over fake parameters on the private X
// server: a point dragged through the window changes its time and level (or its two mixing
// coordinates and the four weights) as one edit gesture of them, a press far from every point
// grabs nothing, the end level stays with "y5-locked", the mixer's diamond mapping and its
// highlight slots, the refusals; the modulation curve's handles, the vocal
// filter's dot held inside its disc. Pictures looked at.
#include "jucecorvanelib/src/widgets/EnvelopeEditor.h"
#include "jucecorvanelib/src/widgets/EnvelopeMixer.h"
#include "jucecorvanelib/src/widgets/ModulationCurve.h"
#include "jucecorvanelib/src/widgets/VocalFilterComponentXY.h"
#include "tests/builder/CurveFixture.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <boost/any.hpp>

#include <array>
#include <cmath>

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::DeclarativeUI;

namespace
{

class Envelopes : public Corvane::Test::CurveTest
{
protected:
    std::string Params(const std::vector<std::pair<std::string, float>>& inParams)
    {
        std::string text;
        for (const auto& [name, value] : inParams)
        {
            mId[name] = Param(name, value);
            text += R"(<multiple_params param=")" + name + R"("/>)";
        }
        return text;
    }
    std::map<std::string, uint32_t> mId;
};

TEST_F(Envelopes, AnEnvelopePointDragIsOneGestureOfItsTimeAndLevel)
{
    const std::string params = Params({{"L0", 0.0f}, {"T1", 1.0f}, {"L1", 1.0f}, {"T2", 1.0f}, {"L2", 0.5f},
                                       {"T3", 1.0f}, {"L3", 0.6f}, {"T4", 1.0f}, {"L5", 0.0f}, {"T4b", 0.5f},
                                       {"Mode", 0.0f}});
    ASSERT_TRUE(BuildCurves(R"(<envelopeeditor title="Env" x="10" y="10" w="430" h="107" line-color="ff4fc3f7"
                                               y5-locked="true">)" +
                            params + "</envelopeeditor>"))
        << Error();
    auto& env = Get<EnvelopeEditor>("Env");
    // Every time 1: the end point at 4.2, inside the window that ends at 4.24.
    EXPECT_EQ(env.PointOf(EnvelopeEditor::kP5), juce::Point<float>(4.2f, 0.0f));
    EXPECT_EQ(env.PixelOf({0.0f, 1.0f}), juce::Point<int>(5, 3));
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(env), "builder", "curves-envelope"));

    // P1 dragged 43 pixels left (0.43 of its time) and 20 down.
    TakeJournal();
    const juce::Point<int> p1 = env.PixelOf(env.PointOf(EnvelopeEditor::kP1));
    Corvane::Test::MouseDrag(*mView, At("Env", p1), At("Env", p1 + juce::Point<int>(-43, 20)));
    EXPECT_NEAR(mBank.mValues[mId["T1"]], 1.0f - 4.29f * 43.0f / 430.0f, 1e-4f);
    EXPECT_NEAR(mBank.mValues[mId["L1"]], 1.0f - 1.06f * 20.0f / 107.0f, 1e-4f);
    const auto journal = TakeJournal();
    const std::string t1 = std::to_string(mId["T1"]), l1 = std::to_string(mId["L1"]);
    ASSERT_GE(journal.size(), 4u);
    EXPECT_EQ(journal[0], "begin " + t1);
    EXPECT_EQ(journal[1], "begin " + l1);
    EXPECT_EQ(journal[journal.size() - 2], "end " + t1);
    EXPECT_EQ(journal.back(), "end " + l1);

    // The end point with "y5-locked" moves only along the time axis; far from every point nothing.
    const juce::Point<int> p5 = env.PixelOf(env.PointOf(EnvelopeEditor::kP5));
    Corvane::Test::MouseDrag(*mView, At("Env", p5), At("Env", p5 + juce::Point<int>(-10, -40)));
    EXPECT_EQ(mBank.mValues[mId["L5"]], 0.0f);
    EXPECT_LT(mBank.mValues[mId["T4"]], 1.0f);
    TakeJournal();
    Corvane::Test::MouseClick(*mView, At("Env", {215, 20}));
    EXPECT_TRUE(TakeJournal().empty());
    EXPECT_EQ(env.GetGrabbed(), EnvelopeEditor::kNone);
}

std::string MixerElement(const std::string& inParams, const std::string& inAttributes = "compute-coeff=\"1\"")
{
    return R"(<envelopemixer title="Mix" x="10" y="10" w="201" h="201" line-color="ffb0b4bc" hl-line-color="ffff9f43" )" +
           inAttributes + ">" + inParams + "</envelopemixer>";
}

TEST_F(Envelopes, TheMixerMovesAPointOnItsDiamondAndWritesItsWeights)
{
    const std::string params =
        Params({{"X0", 0.0f}, {"Y0", 0.0f}, {"X1", 1.0f}, {"Y1", 0.0f}, {"X2", 1.0f}, {"Y2", 1.0f}, {"X3", 0.0f},
                {"Y3", 1.0f}, {"X4", 0.5f}, {"Y4", 0.5f}, {"W0", 0.0f}, {"W1", 0.0f}, {"W2", 0.0f}, {"W3", 0.0f}});
    ASSERT_TRUE(BuildCurves(MixerElement(params))) << Error();
    auto& mixer = Get<EnvelopeMixer>("Mix");
    // (0,0) left, (1,1) right, (1,0) top, (0,1) bottom of the diamond.
    for (const auto& [square, view] : std::vector<std::pair<juce::Point<float>, juce::Point<float>>>{
             {{0, 0}, {0, 0.5f}}, {{1, 1}, {1, 0.5f}}, {{1, 0}, {0.5f, 0}}, {{0, 1}, {0.5f, 1}}})
        EXPECT_EQ(EnvelopeMixer::ToView(square), view);

    // Point 4 at the centre dragged towards the top corner: X up, Y down, the weights sum to 1.
    TakeJournal();
    const juce::Point<int> centre = mixer.PixelOf(mixer.GetPoint(4));
    EXPECT_EQ(centre, juce::Point<int>(100, 100));
    Corvane::Test::MouseDrag(*mView, At("Mix", centre), At("Mix", centre + juce::Point<int>(0, -40)));
    const float x = mBank.mValues[mId["X4"]], y = mBank.mValues[mId["Y4"]];
    EXPECT_NEAR(x, 0.5f + 1.16f * 40.0f / 201.0f, 0.01f);
    EXPECT_NEAR(y, 0.5f - 1.16f * 40.0f / 201.0f, 0.01f);
    EXPECT_NEAR(mBank.mValues[mId["W0"]] + mBank.mValues[mId["W1"]] + mBank.mValues[mId["W2"]] + mBank.mValues[mId["W3"]],
                1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(mBank.mValues[mId["W1"]], x * (1 - y));
    const auto journal = TakeJournal();
    EXPECT_EQ(journal.front(), "begin " + std::to_string(mId["X4"]));
    EXPECT_EQ(journal.back(), "end " + std::to_string(mId["W3"]));

    // The highlight slots: the first highlighted segment shows.
    const auto call = [&](const std::string& inSlot) {
        const SignalInfo* info = mixer.FindSlot(inSlot);
        ASSERT_NE(info, nullptr) << inSlot;
        boost::any_cast<std::function<void()>>(info->value)();
    };
    call("segment-3-hl");
    call("segment-1-hl");
    EXPECT_EQ(mixer.GetHighlightedSegment(), 1);
    call("segment-1-no-hl");
    EXPECT_EQ(mixer.GetHighlightedSegment(), 3);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(mixer), "builder", "curves-mixer"));

    // A press farther than 0.114 from every point grabs nothing.
    TakeJournal();
    Corvane::Test::MouseClick(*mView, At("Mix", {60, 60}));
    EXPECT_TRUE(TakeJournal().empty());

    // A coordinate without its parameter refuses the mixer.
    mIds.clear();
    EXPECT_FALSE(BuildCurves(MixerElement(Params({{"X0", 0.0f}, {"Y0", 0.0f}, {"X1", 0.0f}}))));
    EXPECT_NE(Error().find("EnvelopeMixer::Create : unable to find parameter attached to Y1"), std::string::npos)
        << Error();
}

TEST_F(Envelopes, AModulationCurveHandleFollowsThePointerAsOneGesture)
{
    const std::string params = Params({{"Start", 0.2f}, {"BendX", 0.5f}, {"BendY", 0.8f}, {"End", 0.6f}});
    ASSERT_TRUE(BuildCurves(R"(<modulation-curve title="Mod" x="10" y="10" w="221" h="121" line-color="ff7ddc6f"
                                                arrow-color="ff9aa0aa" background-color="ff1e2127">)" +
                            params + "</modulation-curve>"))
        << Error();
    auto& curve = Get<ModulationCurve>("Mod");
    EXPECT_EQ(curve.PixelOf({0.0f, 0.0f}), juce::Point<int>(11, 110));
    EXPECT_EQ(curve.PixelOf({1.0f, 1.0f}), juce::Point<int>(211, 10));
    // The control point dragged beyond the top-left corner: bend position 0, bend level 1, one
    // gesture of both.
    TakeJournal();
    const juce::Point<int> bend = curve.PixelOf({0.5f, 0.8f});
    Corvane::Test::MouseDrag(*mView, At("Mod", bend), At("Mod", {-30, -30}));
    EXPECT_EQ(curve.GetValues(), (std::array<float, 4>{0.2f, 0.0f, 1.0f, 0.6f}));
    const auto journal = TakeJournal();
    EXPECT_EQ(journal.front(), "begin " + std::to_string(mId["BendX"]));
    EXPECT_EQ(journal[1], "begin " + std::to_string(mId["BendY"]));
    EXPECT_EQ(journal.back(), "end " + std::to_string(mId["BendY"]));
    // The start handle keeps x 0: a drag moves only its level, here to the top.
    const juce::Point<int> start = curve.PixelOf({0.0f, 0.2f});
    Corvane::Test::MouseDrag(*mView, At("Mod", start), At("Mod", start + juce::Point<int>(60, -150)));
    EXPECT_EQ(mBank.mValues[mId["Start"]], 1.0f);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(curve), "builder", "curves-modulation"));
    // Far from every handle a press grabs nothing.
    TakeJournal();
    Corvane::Test::MouseClick(*mView, At("Mod", curve.PixelOf({0.5f, 0.2f})));
    EXPECT_TRUE(TakeJournal().empty());
}

TEST_F(Envelopes, TheVocalFilterDotStaysInsideItsDiscAndStartsOffCentreOnce)
{
    const std::string params = Params({{"VX", 0.5f}, {"VY", 0.5f}});
    ASSERT_TRUE(BuildCurves(R"(<vocalfilter title="Vocal" x="10" y="10" w="200" h="200" fg-color="ff4fc3f7">)" + params +
                            "</vocalfilter>"))
        << Error();
    auto& vocal = Get<VocalFilterComponentXY>("Vocal");
    const SignalInfo* init = vocal.FindSlot("initcurrentxy");
    ASSERT_NE(init, nullptr);
    boost::any_cast<std::function<void()>>(init->value)();
    EXPECT_FLOAT_EQ(mBank.mValues[mId["VX"]], 0.6f);
    EXPECT_FLOAT_EQ(mBank.mValues[mId["VY"]], 0.4f);
    mBank.mValues[mId["VX"]] = 0.5f;
    boost::any_cast<std::function<void()>>(init->value)();   // the dot is no longer at the centre
    EXPECT_FLOAT_EQ(mBank.mValues[mId["VX"]], 0.5f);
    // Dragged to the corner: the dot stops on the circle of radius 100 around the centre.
    TakeJournal();
    Corvane::Test::MouseDrag(*mView, At("Vocal", {100, 100}), At("Vocal", {199, 0}));
    const float x = mBank.mValues[mId["VX"]], y = mBank.mValues[mId["VY"]];
    EXPECT_NEAR(std::hypot(x - 0.5f, y - 0.5f), 0.5f, 0.005f);
    EXPECT_LT(x, 1.0f);
    EXPECT_EQ(Kinds(TakeJournal())["begin"], 2);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(vocal), "builder", "curves-vocal"));
}

} // namespace
