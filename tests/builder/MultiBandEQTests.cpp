// The multi-band equaliser: its axis and the bands' magnitudes against their closed forms, and the
// widget built from XML over fake parameters on the private X server: the summed curve of active
// bands, the Scale parameter, the points dragged through the window (frequency and gain as one
// gesture, Q with the right button and the wheel, nothing for a band without Q), a double click
// back to 0 dB, the selected band, the colour slots, its refusals, and a picture looked at.
#include "jucecorvanelib/src/widgets/MultiBandEQ.h"
#include "tests/builder/CurveFixture.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Corvane::JuceCorvaneLib;
using Band = MultiBandEQBand;

namespace
{

TEST(MultiBandEQAxis, ColumnsAndGridFollowTheLogarithmicAxis)
{
    const std::vector<float> columns = MultiBandEQ::ColumnFrequencies(201);
    EXPECT_FLOAT_EQ(columns[0], 10.0f);
    EXPECT_NEAR(columns[100], std::pow(10.0f, 1.0f + 3.4771213f / 2.0f), 0.05f);
    EXPECT_FLOAT_EQ(columns[200], 30000.0f);
    EXPECT_FLOAT_EQ(MultiBandEQ::RowOf(15.0f, 201), 0.0f);
    EXPECT_FLOAT_EQ(MultiBandEQ::RowOf(-15.0f, 201), 200.0f);
    EXPECT_FLOAT_EQ(MultiBandEQ::RowOf(0.0f, 201), 100.0f);
}

TEST(MultiBandEQAxis, BandsReachTheirGainsWhereTheAnalogueProtoypesDo)
{
    struct Case
    {
        Band::Type mType;
        float mProbe;   // Hz, the band at 1 kHz
        float mGain, mQ;
        float mDb;
    };
    for (const Case& c : {Case{Band::Peak, 1000.0f, 6.0f, 0.7f, 6.0f}, Case{Band::Peak, 1000.0f, -9.0f, 2.0f, -9.0f},
                          Case{Band::Peak, 10.0f, 6.0f, 0.7f, 0.0f}, Case{Band::LowShelf, 10.0f, 6.0f, 0.7f, 6.0f},
                          Case{Band::LowShelf, 30000.0f, 6.0f, 0.7f, 0.0f}, Case{Band::LowShelf, 1000.0f, 6.0f, 0.7f, 3.0f},
                          Case{Band::HiShelf, 30000.0f, -12.0f, 0.7f, -12.0f}, Case{Band::HiShelf, 10.0f, -12.0f, 0.7f, 0.0f},
                          Case{Band::HiShelf, 1000.0f, -12.0f, 1.5f, -6.0f}})
    {
        SCOPED_TRACE(std::to_string(int(c.mType)) + " at " + std::to_string(c.mProbe));
        EXPECT_NEAR(20.0f * std::log10(Band::Magnitude(c.mType, c.mProbe, 1000.0f, c.mGain, c.mQ)), c.mDb, 0.01f);
        // A band at 0 dB is flat for every type and Q.
        EXPECT_NEAR(Band::Magnitude(c.mType, c.mProbe, 1000.0f, 0.0f, c.mQ), 1.0f, 1e-6f);
    }
}

class MultiBandEQWidget : public Corvane::Test::CurveTest
{
protected:
    // Three bands with the built-in mappings: a low shelf at 100 Hz, a peak at 1 kHz, a peak at 1 kHz
    // without Q (Freq and Gain only), and the EditedBand and Scale parameters.
    std::string Element(const std::string& inExtraBand = {}, int inEditedValues = 3)
    {
        mLowF = Param("LoF", n(100.0f));
        mLowG = Param("LoG", 0.5f);
        mLowQ = Param("LoQ", 0.0f);
        mPeakF = Param("PkF", n(1000.0f));
        mPeakG = Param("PkG", 0.7f);   // +6 dB
        mPeakQ = Param("PkQ", (0.7f - 0.1f) / 1.9f);
        mPeakOn = Param("PkOn", 1.0f);
        mPlainF = Param("P2F", n(1000.0f));
        mPlainG = Param("P2G", 0.7f);
        mEdited = Param("Band", 0.0f, inEditedValues);
        mScale = Param("Scale", 1.0f);
        const std::string defaults = R"( default-freq-mapping="1" default-gain-mapping="1" default-q-mapping="1">)";
        return R"(<multibandeq title="EQ" x="10" y="10" w="401" h="201" bg-color="ff1c1f26" fg-color="ff6ee7ff"
                    grid-color="ff3a4250" pretty-alpha-amount="0.5" pt-color="ffffffff" pt-fill-color="ff6ee7ff">
                  <multiple_params title="EditedBand" param="Band"/><multiple_params title="Scale" param="Scale"/>
                  <band type="LowShelf")" +
               defaults +
               R"(<multiple_params title="Freq" param="LoF"/><multiple_params title="Gain" param="LoG"/>
                    <multiple_params title="Q" param="LoQ"/></band>
                  <band type="Peak")" +
               defaults +
               R"(<multiple_params title="Freq" param="PkF"/><multiple_params title="Gain" param="PkG"/>
                    <multiple_params title="Q" param="PkQ"/><multiple_params title="Active" param="PkOn"/></band>
                  <band type="Peak")" +
               defaults + R"(<multiple_params title="Freq" param="P2F"/><multiple_params title="Gain" param="P2G"/></band>)" +
               inExtraBand + "</multibandeq>";
    }
    // The normalised frequency of the built-in curve: (e^(6 n) - 1) / (e^6 - 1) over 20..20000 Hz.
    static float n(float inHz) { return std::log1p((inHz - 20.0f) / 19980.0f * (std::exp(6.0f) - 1.0f)) / 6.0f; }
    MultiBandEQ& Eq() { return Get<MultiBandEQ>("EQ"); }
    juce::Point<float> PointAt(size_t inBand) { return At("EQ", Eq().GetPoint(inBand).getBounds().getCentre()); }
    // The curve's row at the column nearest the frequency.
    float CurveAt(float inHz)
    {
        const auto& columns = Eq().GetColumns();
        size_t best = 0;
        for (size_t i = 0; i < columns.size(); ++i)
            if (std::abs(std::log(columns[i] / inHz)) < std::abs(std::log(columns[best] / inHz)))
                best = i;
        return Eq().GetCurve()[best];
    }
    uint32_t mLowF = 0, mLowG = 0, mLowQ = 0, mPeakF = 0, mPeakG = 0, mPeakQ = 0, mPeakOn = 0, mPlainF = 0, mPlainG = 0;
    uint32_t mEdited = 0, mScale = 0;
};

TEST_F(MultiBandEQWidget, ActiveBandsAddUpAndTheScaleLeavesThePointsWhereTheyAre)
{
    ASSERT_TRUE(BuildCurves(Element())) << Error();
    MultiBandEQ& eq = Eq();
    // The bands show their parameters' values from the start.
    EXPECT_NEAR(eq.GetBand(1).GetFrequency(), 1000.0f, 0.5f);
    EXPECT_NEAR(eq.GetBand(1).GetGain(), 6.0f, 1e-4f);
    EXPECT_NEAR(eq.GetBand(1).GetQ(), 0.7f, 1e-5f);
    EXPECT_FLOAT_EQ(eq.GetBand(2).GetQ(), 0.7f);   // no Q parameter
    // Two peaks of +6 dB at 1 kHz: +12 dB there; the grid's decades are major lines.
    EXPECT_NEAR(CurveAt(1000.0f), MultiBandEQ::RowOf(12.0f, 201), 0.3f);
    EXPECT_NEAR(CurveAt(10.0f), MultiBandEQ::RowOf(0.0f, 201), 0.1f);
    ASSERT_EQ(eq.GetMajorColumns().size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_GE(eq.GetColumns()[size_t(eq.GetMajorColumns()[i])], std::pow(10.0f, float(i + 2)));
    // A point sits at its band's frequency and gain.
    const auto centre = eq.GetPoint(1).getBounds().getCentre();
    EXPECT_NEAR(centre.y, MultiBandEQ::RowOf(6.0f, 201), 1.0f);
    EXPECT_NEAR(centre.x, 2.0f / 3.4771213f * 400.0f, 1.5f);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(eq), "builder", "multibandeq"));

    // Switched off, the first peak hides its point and leaves the curve.
    mBank.HostSets(eq.GetBand(1), mPeakOn, 0.2f);
    EXPECT_FALSE(eq.GetPoint(1).isVisible());
    EXPECT_NEAR(CurveAt(1000.0f), MultiBandEQ::RowOf(6.0f, 201), 0.3f);
    // Scale 0.5 halves the curve's distance from the middle; the points keep their heights.
    mBank.HostSets(eq, mScale, 0.5f);
    EXPECT_FLOAT_EQ(eq.GetScaleFactor(), 0.5f);
    EXPECT_NEAR(eq.GetPoint(2).getBounds().getCentre().y, MultiBandEQ::RowOf(6.0f, 201), 1.0f);
}

TEST_F(MultiBandEQWidget, PointsEditTheirBandThroughTheWindow)
{
    ASSERT_TRUE(BuildCurves(Element())) << Error();
    MultiBandEQ& eq = Eq();
    // The band without Q moves to 5 kHz, away from the other peak.
    mBank.HostSets(eq.GetBand(2), mPlainF, n(5000.0f));
    EXPECT_NEAR(eq.GetBand(2).GetFrequency(), 5000.0f, 1.0f);
    // The low shelf dragged above the top edge: +15 dB, its frequency a column's; one gesture of
    // both, after the press selected it.
    TakeJournal();
    const juce::Point<float> from = PointAt(0);
    Corvane::Test::MouseDrag(*mView, from, from + juce::Point<float>(60.0f, -300.0f));
    EXPECT_FLOAT_EQ(eq.GetBand(0).GetGain(), 15.0f);
    EXPECT_FLOAT_EQ(mBank.mValues[mLowG], 1.0f);
    const float frequency = eq.GetBand(0).GetFrequency();
    EXPECT_NE(std::find(eq.GetColumns().begin(), eq.GetColumns().end(), frequency), eq.GetColumns().end());
    EXPECT_GT(frequency, 150.0f);
    EXPECT_NEAR(eq.GetBand(0).GetMapping(Band::Freq).ToValue(mBank.mValues[mLowF]), frequency, 0.01f * frequency);
    auto kinds = Kinds(TakeJournal());
    EXPECT_EQ(kinds["begin"], 2);
    EXPECT_EQ(kinds["end"], 2);
    EXPECT_FLOAT_EQ(mBank.mValues[mEdited], 0.0f);
    EXPECT_TRUE(eq.GetPoint(0).GetStyle().mFilled);

    // The right button moves the second band's Q: 60 pixels down of 600 is 0.1 of its range.
    Corvane::Test::MouseClick(*mView, PointAt(1));
    EXPECT_NEAR(mBank.mValues[mEdited], 0.5f, 0.01f);
    EXPECT_TRUE(eq.GetPoint(1).GetStyle().mFilled);
    EXPECT_FALSE(eq.GetPoint(0).GetStyle().mFilled);
    const float q = mBank.mValues[mPeakQ];
    const float gain = mBank.mValues[mPeakG];
    TakeJournal();
    RightDrag(PointAt(1), 60.0f, 3);
    EXPECT_NEAR(mBank.mValues[mPeakQ], q + 0.1f, 1e-4f);
    EXPECT_NEAR(eq.GetBand(1).GetQ(), 0.1f + 1.9f * (q + 0.1f), 1e-4f);
    EXPECT_FLOAT_EQ(mBank.mValues[mPeakG], gain);
    kinds = Kinds(TakeJournal());
    EXPECT_EQ(kinds["begin"], 1);
    EXPECT_EQ(kinds["end"], 1);

    // The wheel too (a band of positive gain: up raises Q); the band without Q ignores both.
    const float before = mBank.mValues[mPeakQ];
    Corvane::Test::MouseWheel(*mView, PointAt(1), 0.05f);
    EXPECT_NEAR(mBank.mValues[mPeakQ], before + 0.05f, 1e-4f);
    TakeJournal();
    Corvane::Test::MouseWheel(*mView, PointAt(2), 0.05f);
    EXPECT_FLOAT_EQ(eq.GetBand(2).GetQ(), 0.7f);
    EXPECT_EQ(Kinds(TakeJournal())["begin"], 0);

    // A double click puts the gain back to 0 dB; the band of Freq and Gain writes Freq.
    DoubleClick(PointAt(2));
    EXPECT_FLOAT_EQ(mBank.mValues[mPlainG], 0.5f);
    EXPECT_FLOAT_EQ(eq.GetBand(2).GetGain(), 0.0f);
    EXPECT_EQ(eq.GetBand(2).GetRoleId(Band::FreqControl), int32_t(mPlainF));
}

TEST_F(MultiBandEQWidget, SlotsRecolourPointsAndArea)
{
    ASSERT_TRUE(BuildCurves(Element())) << Error();
    MultiBandEQ& eq = Eq();
    const auto call = [&](const char* inSlot, const std::string& inText) {
        ASSERT_TRUE(eq.RegisterSlotImpl(inSlot) || eq.FindSlot(inSlot) != nullptr);
        boost::any_cast<std::function<void(const std::string&)>>(eq.FindSlot(inSlot)->value)(inText);
    };
    call("SetPointsColor", "ff00ff00");
    EXPECT_EQ(eq.GetPoint(1).mPointColour, juce::Colour(0xff00ff00));
    call("SetAlphaColor", "8000ffff");
    EXPECT_EQ(eq.mAlphaColour, juce::Colour(0x8000ffff));
}

TEST_F(MultiBandEQWidget, MisdescribedBandsRefuseTheWidget)
{
    const auto band = [](const std::string& inType, const std::string& inParams) {
        return "<band " + inType + ">" + inParams + "</band>";
    };
    const std::string freq = R"(<multiple_params title="Freq" param="X1"/>)";
    const std::string gain = R"(<multiple_params title="Gain" param="X2"/>)";
    struct Case
    {
        std::string mBand;
        int mEditedValues;
        std::string mError;
    };
    const std::string many = freq + gain + R"(<multiple_params title="Q" param="X3"/><multiple_params title="Active" param="X4"/>
        <multiple_params title="FreqControl" param="X5"/><multiple_params title="Other" param="X6"/>)";
    for (const Case& c : {Case{band(R"(type="Notch")", freq + gain), 4, "[MultiBandEQ] Unknown band type : Notch."},
                          Case{band("", freq + gain), 4, "Attribute (type) required not defined"},
                          Case{band(R"(type="Peak")", many), 4, "[MultiBandEQ] Too many parameters for a band."},
                          Case{band(R"(type="Peak")", gain), 4, "[MultiBandEQ] Unable to find mandatory parameter(s) : Freq."},
                          Case{band(R"(type="Peak")", freq), 4, "[MultiBandEQ] Unable to find mandatory parameter(s) : Gain."},
                          Case{"", 4, "multibandeq EQ: the number of bands (3) must match the number of values in the EditedBand param (4)."}})
    {
        SCOPED_TRACE(c.mError);
        mIds.clear();
        for (int i = 1; i <= 6; ++i)
            Param("X" + std::to_string(i), 0.5f);
        EXPECT_FALSE(BuildCurves(Element(c.mBand, c.mEditedValues)));
        EXPECT_NE(Error().find(c.mError), std::string::npos) << Error();
    }
}

} // namespace
