// The other filter-response screens as the builder creates them, by their curves' marks: the comb's
// peaks and dips forward and through feedback, the cluster's filters spread around the cutoff, the
// formant's vowel peaks, the state-variable filter's morph, the surgical filter's edges and the
// resonant filter's damping; their own slots and drag parameters. The grain and trance-gate shape
// screens: their shapes, shape order and drag.
#include "jucecorvanelib/src/widgets/filterScreen/ClusterFilterScreen.h"
#include "jucecorvanelib/src/widgets/filterScreen/CombFilterScreen.h"
#include "jucecorvanelib/src/widgets/filterScreen/FormantFilterScreen.h"
#include "jucecorvanelib/src/widgets/filterScreen/SurgeonFilterScreen.h"
#include "jucecorvanelib/src/widgets/filterScreen/TessavarFilterScreen.h"
#include "jucecorvanelib/src/widgets/filterScreen/VantrelFilterScreen.h"
#include "jucecorvanelib/src/widgets/EnvelopeShapeScreens.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/uitest/Pictures.h"

#include <boost/any.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace Corvane::JuceCorvaneLib;

namespace
{

// P0 .. P3 the base's (continuous, 0.5), P4 .. P8 the screen's own: P4 continuous, P5 continuous,
// P6 of 7 steps, P7 of 5 steps, P8 of 4 steps.
class FilterScreenKinds : public Corvane::Test::BuilderTest
{
protected:
    FilterScreenKinds()
    {
        for (uint32_t id = 0; id < 6; ++id)
            mParams[id] = {"P" + std::to_string(id), {}, 0, 0.5f};
        mParams[6] = {"P6", std::vector<std::string>(7, "s"), 0};
        mParams[7] = {"P7", std::vector<std::string>(5, "s"), 0};
        mParams[8] = {"P8", std::vector<std::string>(4, "s"), 0};
    }
    // A screen 300 px wide at the default cutoff curve (967.6 Hz at 0.5) with the titles on P0, P1 ...
    bool BuildScreen(const std::string& inTag, const std::vector<std::pair<int, std::string>>& inTitles,
                     const std::string& inAttributes = {})
    {
        std::string xml = R"(<gui><components x="0" y="0" w="PW" h="PH"><)" + inTag +
                          R"( title="S" x="0" y="0" w="300" h="60" default-cutoff-mapping="1" )" + inAttributes + ">";
        for (const auto& [id, title] : inTitles)
            xml += R"(<multiple_params param="P)" + std::to_string(id) + R"(" title=")" + title + R"("/>)";
        return Build(xml + "</" + inTag + "></components></gui>");
    }
    IFilterScreen& Screen() { return dynamic_cast<IFilterScreen&>(*Find("S")); }
    void Set(uint32_t inId, float inValue) { Screen().GetParameterController(int32_t(inId))->SetValue(true, inValue); }
    float At(float inFrequency)
    {
        const auto& f = Screen().GetFrequencies();
        size_t best = 0;
        for (size_t i = 1; i < f.size(); ++i)
            if (std::abs(std::log(f[i] / inFrequency)) < std::abs(std::log(f[best] / inFrequency)))
                best = i;
        return Screen().GetValues()[best];
    }
    float Max()
    {
        const auto& v = Screen().GetValues();
        return *std::max_element(v.begin(), v.end());
    }
    float Min()
    {
        const auto& v = Screen().GetValues();
        return *std::min_element(v.begin(), v.end());
    }
    void CallSlot(const std::string& inName, const std::string& inText)
    {
        const auto* slot = Screen().FindSlot(inName);
        ASSERT_NE(slot, nullptr) << inName;
        boost::any_cast<std::function<void(const std::string&)>>(slot->value)(inText);
    }
    static constexpr float kCutoff = 967.6f;
    const std::vector<std::pair<int, std::string>> mBase = {{0, "Cutoff"}, {1, "Cutoff_Cont"}, {2, "Resonance"}, {3, "Resonance_Cont"}};
    std::vector<std::pair<int, std::string>> With(std::vector<std::pair<int, std::string>> inOwn)
    {
        auto all = mBase;
        all.insert(all.end(), inOwn.begin(), inOwn.end());
        return all;
    }
};

TEST_F(FilterScreenKinds, TheCombPeaksAtTheMultiplesOfItsFrequency)
{
    // P4 the frequency (plain as its position here: 0.5 Hz, so 20 Hz, the first point, is a
    // multiple of it), P5 the gain.
    ASSERT_TRUE(BuildScreen("filterscreen_comb", With({{4, "Freq"}, {5, "Gain"}, {7, "FeedFwd"}}), R"(with-q="1")"))
        << mBuilder->GetLastError();
    auto& comb = dynamic_cast<CombFilterScreen&>(Screen());
    EXPECT_FLOAT_EQ(comb.GetGain(), 0.99f * 0.5f);
    Set(5, 0.0f);
    EXPECT_NEAR(Max(), 0.0f, 1e-4f);   // no gain: flat
    EXPECT_NEAR(Min(), 0.0f, 1e-4f);
    // Through feedback at the largest gain: +40 dB at the multiples of the frequency.
    Set(5, 1.0f);
    EXPECT_NEAR(Screen().GetValues().front(), 40.0f, 0.5f);
    EXPECT_FALSE(comb.IsFeedForward());
    Set(7, 0.25f);   // step 1: forward, +5.98 dB
    EXPECT_TRUE(comb.IsFeedForward());
    EXPECT_NEAR(Screen().GetValues().front(), 20.0f * std::log10(1.99f), 0.05f);
}

TEST_F(FilterScreenKinds, TheCombOfADelayLineReadsItsTimeAndPercentAndTurnsWithItsPolarity)
{
    // P4 the delay time (0.5 ms here: peaks at the multiples of 2 kHz), P5 the gain in percent
    // (0.5 %), P7 the polarity (step 1 negative).
    ASSERT_TRUE(BuildScreen("filterscreen_comb", With({{4, "Freq"}, {5, "Gain"}, {7, "Polarity"}}),
                            R"(freq-unit="ms" gain-unit="percent")"))
        << mBuilder->GetLastError();
    auto& comb = dynamic_cast<CombFilterScreen&>(Screen());
    EXPECT_FLOAT_EQ(comb.GetFrequency(), 2000.0f);
    EXPECT_FLOAT_EQ(comb.GetGain(), 0.005f);
    Set(4, 0.25f);
    EXPECT_FLOAT_EQ(comb.GetFrequency(), 4000.0f);
    Set(4, 0.0f);   // no time: no peak within hearing
    EXPECT_GT(comb.GetFrequency(), 20000.0f);
    Set(4, 0.25f);
    // A gain of 1 % would draw nothing to see: the comb's shape by its sign at 4 kHz and 2 kHz.
    const auto peakAt = [&](float inFrequency) { return At(inFrequency) > 0.0f; };
    EXPECT_TRUE(peakAt(4000.0f));
    EXPECT_FALSE(peakAt(2000.0f));
    Set(7, 0.25f);
    EXPECT_FLOAT_EQ(comb.GetGain(), -0.005f);
    EXPECT_FALSE(peakAt(4000.0f));
    EXPECT_TRUE(peakAt(2000.0f));
}

TEST_F(FilterScreenKinds, TheClusterSpreadsItsFiltersAndChoosesItsScale)
{
    ASSERT_TRUE(BuildScreen("filterscreen_cluster", With({{4, "Spread"}}))) << mBuilder->GetLastError();
    auto& cluster = dynamic_cast<ClusterFilterScreen&>(Screen());
    // Without a mode parameter: one notch at the cutoff, the slot chooses the kind.
    EXPECT_EQ(cluster.GetMode(), 6);
    EXPECT_LT(At(kCutoff), -40.0f);
    EXPECT_EQ(Screen().GetDbScale().mMin, -60.0f);
    Set(2, 1.0f);   // Q 8
    CallSlot("SetMode", "eBP12");
    EXPECT_NEAR(Max(), 10.0f * std::log10(8.0f), 0.2f);
    CallSlot("SetMode", "eBP24");
    EXPECT_NEAR(Max(), 20.0f * std::log10(8.0f), 0.4f);
    EXPECT_EQ(Screen().GetDbScale().mMax, 20.0f);
    CallSlot("SetMode", "eNothing");
    EXPECT_EQ(cluster.GetMode(), 3);
    CallSlot("SetMode", "ePeak9");
    EXPECT_NEAR(Max(), 1.909f, 0.05f);
    EXPECT_NEAR(At(20.0f), 0.0f, 0.01f);
    // The centres of five filters spread fully around 1 kHz.
    for (const auto& [filter, centre] : std::vector<std::pair<int, float>>{{0, 200.0f}, {1, 447.2f}, {2, 1000.0f},
                                                                            {3, 2236.1f}, {4, 5000.0f}})
        EXPECT_NEAR(ClusterFilterScreen::Centre(1000.0f, 5, filter, 1.0f), centre, 0.2f) << filter;
    EXPECT_FLOAT_EQ(ClusterFilterScreen::Centre(30.0f, 2, 0, 1.0f), 20.0f);
}

TEST_F(FilterScreenKinds, TheFormantPeaksAtItsVowelsFormants)
{
    // The shift and Q factors read through their (here plain) curves: 1 each.
    mParams[4].mValue = 1.0f;
    mParams[5].mValue = 1.0f;
    ASSERT_TRUE(BuildScreen("filterscreen_formant", With({{4, "FreqShift"}, {5, "Q"}, {7, "Vowel"}})))
        << mBuilder->GetLastError();
    auto& formant = dynamic_cast<FormantFilterScreen&>(Screen());
    EXPECT_FLOAT_EQ(formant.GetVowel(), 0.0f);
    // Vowel 0: the first formant at 650 Hz lifts the curve a little above +15 dB.
    EXPECT_GT(At(650.0f), 15.0f);
    EXPECT_LT(At(650.0f), 17.0f);
    EXPECT_GT(At(650.0f), At(500.0f) + 3.0f);
    Set(7, 0.5f);   // step 2: vowel position 2
    EXPECT_FLOAT_EQ(formant.GetVowel(), 2.0f);
    EXPECT_GT(At(290.0f), At(400.0f) + 3.0f);
}

TEST_F(FilterScreenKinds, TheStateVariableFilterMorphsAndTheSlotTakesItsModes)
{
    ASSERT_TRUE(BuildScreen("filterscreen_tessavar", mBase)) << mBuilder->GetLastError();
    auto& svf = dynamic_cast<TessavarFilterScreen&>(Screen());
    Set(2, 0.0f);   // Q 0.5: a low-pass 6 dB down at the cutoff
    EXPECT_NEAR(At(kCutoff), -6.02f, 0.1f);
    CallSlot("SetMode", "notch");
    EXPECT_FLOAT_EQ(svf.GetMorph(), 0.5f);
    EXPECT_NEAR(At(20.0f), -6.02f, 0.05f);
    CallSlot("SetMode", "xyz");   // no mode: the notch stays
    EXPECT_FLOAT_EQ(svf.GetMorph(), 0.5f);
    CallSlot("SetMode", "bp");
    EXPECT_TRUE(svf.IsBandPass());
    // With a mode parameter there is no slot, and the value morphs.
    ASSERT_TRUE(BuildScreen("filterscreen_tessavar", With({{4, "Mode"}}))) << mBuilder->GetLastError();
    EXPECT_EQ(Screen().FindSlot("SetMode"), nullptr);
    const struct
    {
        float mValue;
        bool mBandPass;
        float mMorph;
    } modes[] = {{0.174f, true, 0.0f}, {0.175f, false, 0.0f}, {0.5875f, false, 0.5f}, {1.0f, false, 1.0f}};
    for (const auto& m : modes)
    {
        Set(4, m.mValue);
        auto& screen = dynamic_cast<TessavarFilterScreen&>(Screen());
        EXPECT_EQ(screen.IsBandPass(), m.mBandPass) << m.mValue;
        EXPECT_NEAR(screen.GetMorph(), m.mMorph, 1e-5f) << m.mValue;
    }
}

TEST_F(FilterScreenKinds, TheSurgicalFilterCutsSteeplyAndItsWidthFollowsItsMode)
{
    ASSERT_TRUE(BuildScreen("filterscreen_surgeon", With({{8, "Mode"}, {4, "Width"}, {5, "Width_Cont"}})))
        << mBuilder->GetLastError();
    auto& surgeon = dynamic_cast<SurgeonFilterScreen&>(Screen());
    EXPECT_NEAR(At(kCutoff), -30.1f, 0.6f);   // the low-pass's corner
    EXPECT_LT(At(2.0f * kCutoff), -110.0f);   // an octave beyond it
    Set(4, 1.0f);
    Set(8, 2.0f / 3.0f);   // notch: width 50, edges an octave each side
    EXPECT_FLOAT_EQ(surgeon.GetWidth(), 50.0f);
    EXPECT_LT(At(kCutoff), -100.0f);
    EXPECT_NEAR(At(20.0f), 0.0f, 0.01f);
    Set(8, 1.0f);   // band-pass: the same position reads 200
    EXPECT_FLOAT_EQ(surgeon.GetWidth(), 200.0f);
    EXPECT_NEAR(At(kCutoff), 0.0f, 0.01f);
}

TEST_F(FilterScreenKinds, TheResonantFilterLosesItsDampingWithTheResonance)
{
    ASSERT_TRUE(BuildScreen("filterscreen_vantrel", With({{7, "Type"}}))) << mBuilder->GetLastError();
    auto& vantrel = dynamic_cast<VantrelFilterScreen&>(Screen());
    Set(7, 0.25f);   // step 1: the low-pass
    EXPECT_EQ(vantrel.GetType(), 1);
    Set(2, 0.0f);   // Q 0.1: damping 1.95
    EXPECT_NEAR(At(kCutoff), 10.0f * std::log10(1.0f / 1.95f), 0.05f);
    Set(2, 1.0f);   // Q 15: no damping, an unbounded peak
    EXPECT_GT(Max(), 20.0f);
    Set(7, 0.0f);   // the high-pass tends to 0 dB far above
    EXPECT_NEAR(At(19000.0f), 0.0f, 0.2f);
    Set(7, 0.5f);   // another type: nothing
    EXPECT_TRUE(std::isinf(Max()) || Max() < -1e30f);
}

TEST_F(FilterScreenKinds, TheGrainAndTranceGateScreensDrawTheirShapesAndADragIsOneEdit)
{
    const auto build = [&](const std::string& inTag, const std::string& inOrder) {
        return Build(R"(<gui><components x="0" y="0" w="PW" h="PH"><)" + inTag +
                     R"( title="S" x="0" y="0" w="100" h="60" )" + inOrder +
                     R"(><multiple_params param="P7" title="env-type"/><multiple_params param="P4" title="env-param"/>)"
                     R"(<multiple_params param="P5" title="env-param-cont"/></)" + inTag + "></components></gui>");
    };
    ASSERT_TRUE(build("grainshapescreen", R"(shape-order="0,1,3,4,7")")) << mBuilder->GetLastError();
    auto& grain = dynamic_cast<GrainShapeScreen&>(*Find("S"));
    EXPECT_EQ(grain.GetShapeOrder(), (std::vector<int32_t>{0, 1, 3, 4, 7}));
    // The columns 3 .. 97 draw t = 0 .. 1 (a margin of 3 each side).
    const auto at = [&](int inColumn) { return grain.Curve()[size_t(inColumn)]; };
    EXPECT_NEAR(at(50), 1.0f, 1e-5f);   // the triangle's apex at the middle for 0.5
    EXPECT_NEAR(at(26), 0.4894f, 1e-3f);
    EXPECT_EQ(at(1), 0.0f);
    grain.GetParameterController(7)->SetValue(true, 0.25f);   // step 1: the trapezoid, ramps of a quarter
    EXPECT_EQ(grain.GetShapeCode(), 1);
    EXPECT_NEAR(at(50), 1.0f, 1e-5f);
    EXPECT_NEAR(at(12), (9.0f / 94.0f) / 0.25f, 1e-4f);
    grain.GetParameterController(4)->SetValue(true, 0.0f);   // no ramps: a rectangle
    EXPECT_NEAR(at(4), 1.0f, 1e-5f);

    // A drag of 60 pixels upwards adds 0.1 to the dragged parameter, one edit.
    mBuilder->mJournal.clear();
    const auto event = [&](int inY) {
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {50.0f, float(inY)}, {}, 1.0f, 0.0f,
                                0.0f, 0.0f, 0.0f, &grain, &grain, juce::Time(), {50.0f, 40.0f}, juce::Time(), 1, true);
    };
    grain.mouseDown(event(40));
    grain.mouseDrag(event(10));
    grain.mouseDrag(event(-20));
    grain.mouseUp(event(-20));
    EXPECT_NEAR(grain.GetParameterController(5)->GetValue(), 0.6f, 1e-5f);
    ASSERT_GE(mBuilder->mJournal.size(), 3u);
    EXPECT_EQ(mBuilder->mJournal.front(), "begin P5");
    EXPECT_EQ(mBuilder->mJournal.back(), "end P5");

    // The trance gate's gate is high left of (0.75 p + 0.1) of the drawing width from the left edge.
    ASSERT_TRUE(build("trancegateshapescreen", R"(shape-order="4")")) << mBuilder->GetLastError();
    auto& gate = dynamic_cast<TranceGateShapeScreen&>(*Find("S"));
    gate.GetParameterController(4)->SetValue(true, 0.0f);
    EXPECT_EQ(gate.GetShapeCode(), 4);
    EXPECT_EQ(gate.Curve()[5], 1.0f);
    EXPECT_EQ(gate.Curve()[12], 0.0f);

    EXPECT_FALSE(build("trancegateshapescreen", R"(shape-order="0,1,2,3,4,0")"));
    EXPECT_EQ(Error(), "[TranceGateShapeScreen] TranceGateShapeScreen should declare at most 5 shape indexes "
                       "separated by ',' in the shape-order attribute");
    EXPECT_FALSE(build("grainshapescreen", R"(shape-order=",,")"));
    EXPECT_EQ(Error(), "[GrainShapeScreen] grainshapescreen should declare at most 9 shape indexes separated by ',' "
                       "in the shape-order attribute");
}

TEST_F(FilterScreenKinds, Picture)
{
    mParams[4].mValue = 1.0f;
    mParams[5].mValue = 1.0f;
    mParams[2].mValue = 0.7f;
    const std::string look = R"(bg-color="#1c2026" fg-color="#4fc3f7" border-color="#808890" line-thickness="2" )";
    const auto screen = [&](const std::string& inTag, int inX, int inY, const std::string& inParams,
                            const std::string& inAttributes = {}) {
        return "<" + inTag + R"( title=")" + inTag + R"(" x=")" + std::to_string(inX) + R"(" y=")" + std::to_string(inY) +
               R"(" w="150" h="60" default-cutoff-mapping="1" )" + look + inAttributes + ">" + inParams + "</" + inTag + ">";
    };
    std::string base;
    for (const auto& [id, title] : mBase)
        base += R"(<multiple_params param="P)" + std::to_string(id) + R"(" title=")" + title + R"("/>)";
    const std::string shape = R"(<multiple_params param="P7" title="env-type"/><multiple_params param="P3" title="env-param"/>)";
    ASSERT_TRUE(Build(R"(<gui><components x="0" y="0" w="PW" h="PH">)" +
                      screen("filterscreen_comb", 0, 0, base + R"(<multiple_params param="P4" title="Freq"/><multiple_params param="P5" title="Gain"/>)",
                             R"(with-q="1" freq-min="0.2" freq-max="2.2" dB-scale-min="-10" dB-scale-max="44")") +
                      screen("filterscreen_cluster", 160, 0, base + R"(<multiple_params param="P5" title="Spread"/><multiple_params param="P7" title="NbFilters"/>)") +
                      screen("filterscreen_formant", 0, 70, base + R"(<multiple_params param="P4" title="FreqShift"/><multiple_params param="P5" title="Q"/>)") +
                      screen("filterscreen_tessavar", 160, 70, base) +
                      screen("filterscreen_surgeon", 0, 140, base + R"(<multiple_params param="P8" title="Mode"/><multiple_params param="P3" title="Width"/>)") +
                      screen("filterscreen_vantrel", 160, 140, base) +
                      screen("grainshapescreen", 0, 210, shape, R"(shape-order="3,4")") +
                      screen("trancegateshapescreen", 160, 210, shape, R"(shape-order="3,0")") +
                      "</components></gui>"))
        << mBuilder->GetLastError();
    // The comb.s frequency is its position here (1 Hz, on an axis of 0.2 .. 2.2 Hz); five filters
    // spread by half; the surgical band-pass.
    dynamic_cast<DeclarativeUI::IViewControlled&>(*Find("filterscreen_cluster")).GetParameterController(7)->SetValue(true, 1.0f);
    dynamic_cast<DeclarativeUI::IViewControlled&>(*Find("filterscreen_surgeon")).GetParameterController(8)->SetValue(true, 1.0f);
    juce::Image picture = Corvane::Test::RenderComponent(*mView).getClippedImage({0, 0, 310, 270});
    EXPECT_TRUE(Corvane::Test::MatchesPicture(picture, "builder", "filter-screen-kinds"));
}

} // namespace
