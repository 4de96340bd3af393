// The older four-band EQ display of the "Ivoren" parts: its band model against closed forms (the
// frequency scale inside the displayed range and inside a band's own range, pixels and back, each
// band's exact level where its design says, flat and disabled bands) and the display built from
// XML over fake parameters on the private X server, driven with the X server's pointer: a handle
// dragged is one edit gesture of its band's parameters, the right button changes a peak's Q, the
// reach of a handle, a disabled band that cannot be picked, the flat curve, the element's
// refusals. A picture looked at.
#include "jucecorvanelib/src/widgets/ivoren1/DeprecatedParamEQ.h"
#include "tests/builder/CurveFixture.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"
#include "tests/uitest/PointerSeen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::UiSession;

namespace
{

TEST(LegacyParamEQBands, FrequenciesFollowTheAnchorsInsideTheDisplayedRangeAndBack)
{
    // The anchor index of a frequency.
    for (const auto& [hz, index] : std::vector<std::pair<int, int>>{
             {12, -1}, {20, 0}, {130, 0}, {131, 1}, {2017, 4}, {2018, 5}, {12761, 8}, {12762, 9}, {20000, 10}})
        EXPECT_EQ(DeprecatedParamEQBands::AnchorIndexOf(hz), index) << hz;

    DeprecatedParamEQBands bands;
    bands.SetBandRange(1, 100, 1000);
    struct Case
    {
        int mMin, mMax, mBand;
        float mValue;
        double mHz;
    };
    const Case cases[] = {
        {12, 20000, 0, 0.0f, 20.0},       {12, 20000, 0, 0.5f, 2018.0},  {12, 20000, 2, 1.0f, 20000.0},
        {12, 20000, 2, 0.25f, 490.7435},  {12, 20000, 3, -0.5f, 20.0},
        // Band 2's own range: 2018 Hz on the table's scale is 10 % of 100 .. 1000 Hz.
        {12, 20000, 1, 0.5f, 100.0 + 900.0 * 1998.0 / 19980.0},
        // From 20 Hz on the scale starts one anchor higher and has nine steps.
        {20, 20000, 0, 0.0f, 130.105},    {20, 20000, 0, 1.0f, 20000.0},     {20, 20000, 0, 1.0f / 9.0f, 319.81},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.mMin) + " band " + std::to_string(c.mBand) + " value " + std::to_string(c.mValue));
        bands.SetRange(c.mMin, c.mMax);
        EXPECT_NEAR(bands.FrequencyOf(c.mBand, c.mValue), c.mHz, 2e-3);
    }

    // Pixels: value 0.25 of band 2 on a plot from 35 of width 355, and back to its value.
    bands.SetRange(12, 20000);
    const double x = 35.0 + 355.0 * std::log(490.7435 / 12.0) / std::log(20000.0 / 12.0);
    EXPECT_EQ(bands.FrequencyToX(2, 0.25f, 35, 355), std::floor(x));
    for (const float value : {0.05f, 0.25f, 0.5f, 0.77f})
        EXPECT_NEAR(bands.XToFrequencyValue(2, bands.FrequencyToX(2, value, 35, 1000), 35, 1000), value, 4e-3f) << value;
    EXPECT_NEAR(bands.XToFrequencyValue(1, bands.FrequencyToX(1, 0.5f, 35, 1000), 35, 1000), 0.5f, 4e-3f);
    EXPECT_FLOAT_EQ(bands.XToFrequencyValue(0, 35 + 355, 35, 355), 1.0f);
    // From 20 Hz the plot's left edge is value 0.
    bands.SetRange(20, 20000);
    EXPECT_FLOAT_EQ(bands.XToFrequencyValue(0, 35, 35, 355), 0.0f);

    // Q: 0.9 is 18, 1 is 20; three decades need no correction.
    bands.SetRange(20, 20000);
    EXPECT_NEAR(bands.QOf(0.9f), 18.0, 1e-4);
    EXPECT_NEAR(bands.QOf(1.0f), 20.0, 1e-4);
}

TEST(LegacyParamEQBands, EachBandReachesItsGainWhereItsDesignSays)
{
    const double nyquist = ParamEQResponse::kSampleRate / 2.0;
    struct Case
    {
        int mBand;
        float mFrequencyValue, mGainValue;
        double mProbeHz, mLevel;
    };
    // Value 0.6 is a linear gain of 2.8, +8.943 dB.
    const Case cases[] = {
        {0, 0.2f, 1.0f, 0.0, 20.0},       {0, 0.2f, 1.0f, nyquist, 0.0},    {0, 0.2f, 0.0f, 0.0, -20.0},
        {3, 0.8f, 0.0f, nyquist, -20.0},  {3, 0.8f, 0.0f, 0.0, 0.0},        {3, 0.8f, 1.0f, nyquist, 20.0},
        {1, 0.5f, 1.0f, 2018.0, 20.0},    {2, 0.3f, 0.0f, 661.677, -20.0},  {1, 0.1f, 0.6f, 130.105, 8.9431},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("band " + std::to_string(c.mBand) + " at " + std::to_string(c.mProbeHz));
        DeprecatedParamEQBands bands;
        bands.mFrequency.fill(0.5f);
        bands.mGain.fill(0.5f);
        bands.mQ.fill(0.4f);
        bands.mEnabled.fill(1);
        bands.mFrequency[size_t(c.mBand)] = c.mFrequencyValue;
        bands.mGain[size_t(c.mBand)] = c.mGainValue;
        bands.UpdateSections();
        EXPECT_NEAR(20.0 * std::log10(bands.GetMagnitude(c.mProbeHz)), c.mLevel, 1e-3);
        // Off, the band changes nothing, whatever its gain.
        bands.mEnabled[size_t(c.mBand)] = 0;
        EXPECT_NEAR(bands.GetMagnitude(c.mProbeHz), 1.0, 1e-12);
        // At gain 0.5 every band is flat, whatever its frequency and Q.
        bands.mEnabled[size_t(c.mBand)] = 1;
        bands.mGain[size_t(c.mBand)] = 0.5f;
        bands.UpdateSections();
        for (const double hz : {20.0, 700.0, 15000.0})
            EXPECT_NEAR(bands.GetMagnitude(hz), 1.0, 1e-12) << hz;
    }
}

// The display of 400 x 200 (the grid's margins: 35 left, 10 right, 5 top, 14 bottom) in a part of
// the "Ivoren" instrument. Bands 1..4 at frequency values 0.1, 0.3, 0.6, 0.9, all at 0 dB.
class LegacyParamEQ : public Corvane::Test::CurveTest
{
protected:
    std::string Element(const std::string& inAttributes = R"(color="ffffb74d" fg-color="b064b5f6")", int inParams = 14)
    {
        const char* names[14] = {"F1", "G1", "On1", "F2", "G2", "Q2", "On2", "F3", "G3", "Q3", "On3", "F4", "G4", "On4"};
        const float frequencies[4] = {0.1f, 0.3f, 0.6f, 0.9f};
        std::string params;
        for (int i = 0; i < inParams; ++i)
        {
            const std::string name = names[i];
            const float value =
                name[0] == 'F' ? frequencies[name[1] - '1'] : (name[0] == 'O' ? 1.0f : 0.5f);
            mId[name] = Param(name, value);
            params += R"(<multiple_params param=")" + name + R"("/>)";
        }
        return R"(<smartcomponent title="Back" x="0" y="0" w="420" h="220" bg-color="ff1b1e24"><param-eq title="EQ" x="10" y="10" w="400" h="200" )" +
               inAttributes + ">" + params + "</param-eq></smartcomponent>";
    }
    bool BuildEQ(const std::string& inElement) { return BuildCurves(inElement, {}, 1, "Ivoren"); }
    DeprecatedParamEQ& EQ() { return Get<DeprecatedParamEQ>("EQ"); }
    float Value(const char* inName) { return mBank.mValues[mId[inName]]; }
    juce::Point<int> Screen(juce::Point<int> inLocal) { return EQ().localPointToGlobal(inLocal); }
    // Presses the button on the display's point and waits until the press arrived.
    void PressAt(juce::Point<int> inLocal, int inButton = 1)
    {
        ASSERT_TRUE(mPointer.MoveTo(Screen(inLocal)));
        ASSERT_TRUE(mPointer.Press(inButton));
        ASSERT_TRUE(UiSession::RunUntil([] { return juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown(); }));
    }
    void DragTo(juce::Point<int> inLocal, int inButton = 1)
    {
        const juce::Point<int> from = EQ().getLocalPoint(nullptr, juce::Desktop::getMousePosition());
        for (int step = 1; step <= 5; ++step)
            ASSERT_TRUE(mPointer.MoveTo(Screen(from + (inLocal - from) * step / 5)));
        ASSERT_TRUE(mPointer.Release(std::chrono::seconds(10), inButton));
    }
    static int Count(const std::vector<std::string>& inJournal, const std::string& inEntry)
    {
        return int(std::count(inJournal.begin(), inJournal.end(), inEntry));
    }
    std::string Id(const char* inName) { return std::to_string(mId[inName]); }
    std::map<std::string, uint32_t> mId;
    Corvane::Test::PointerSeen mPointer;
};

TEST_F(LegacyParamEQ, AFlatEQDrawsTheMiddleLineAndItsHandlesWhereTheirValuesSay)
{
    ASSERT_TRUE(BuildEQ(Element())) << Error();
    DeprecatedParamEQ& eq = EQ();
    EXPECT_EQ(eq.PlotLeft(), 35);
    EXPECT_EQ(eq.PlotTop(), 5);
    EXPECT_EQ(eq.PlotWidth(), 355);
    EXPECT_EQ(eq.PlotHeight(), 181);
    // The curve is the straight line through the middle of the plot; the fill the strip between
    // it and the fill's baseline at half the plot's height.
    const juce::Rectangle<float> curve = eq.GetCurvePath().getBounds();
    EXPECT_FLOAT_EQ(curve.getHeight(), 0.0f);
    EXPECT_FLOAT_EQ(curve.getY(), 5.0f + 181.0f / 2.0f);
    EXPECT_EQ(curve.getX(), 35.0f);
    EXPECT_EQ(eq.GetFillPath().getBounds(), juce::Rectangle<float>(0.0f, 90.5f, 400.0f, 5.0f));
    // Band 2 at 661.677 Hz, half way up.
    const int x = int(std::floor(35.0 + 355.0 * std::log(661.677 / 12.0) / std::log(20000.0 / 12.0)));
    EXPECT_EQ(eq.HandleOf(1), juce::Point<int>(x, 95));
    EXPECT_NEAR(eq.RowOf(40.0), 5.0f, 1e-4f);
    EXPECT_NEAR(eq.RowOf(-60.0), 186.0f, 1e-4f);
}

TEST_F(LegacyParamEQ, AHandleDraggedWithThePointerIsOneGestureOfItsBand)
{
    ASSERT_TRUE(BuildEQ(Element())) << Error();
    DeprecatedParamEQ& eq = EQ();
    TakeJournal();
    // Band 2's handle pressed 3 pixels to its right, dragged 40 pixels up and 30 to the right.
    const juce::Point<int> handle = eq.HandleOf(1);
    PressAt(handle + juce::Point<int>(3, 0));
    EXPECT_EQ(eq.GetSelectedBand(), 2);
    DragTo(handle + juce::Point<int>(33, -40));
    EXPECT_EQ(eq.GetSelectedBand(), -1);
    EXPECT_NEAR(Value("G2"), 1.0f - float(95 - 40 - 5) / 181.0f, 1e-5f);
    EXPECT_NEAR(Value("F2"), eq.GetBands().XToFrequencyValue(1, handle.x + 33, 35, 355), 1e-6f);
    EXPECT_NEAR(eq.HandleOf(1).y, 55, 1);
    // One gesture of the band's frequency, gain and Q, opened at the press, closed at the release;
    // nothing of the other bands.
    const std::vector<std::string> journal = TakeJournal();
    ASSERT_GE(journal.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(journal.begin(), journal.begin() + 3),
              (std::vector<std::string>{"begin " + Id("F2"), "begin " + Id("G2"), "begin " + Id("Q2")}));
    EXPECT_EQ(std::vector<std::string>(journal.end() - 3, journal.end()),
              (std::vector<std::string>{"end " + Id("F2"), "end " + Id("G2"), "end " + Id("Q2")}));
    EXPECT_EQ(Kinds(journal)["begin"], 3);
    EXPECT_EQ(Count(journal, "set " + Id("Q2")), 0);
    EXPECT_EQ(Count(journal, "set " + Id("G1")) + Count(journal, "set " + Id("F3")), 0);
    // The curve now peaks at the band's gain on its frequency.
    const double hz = eq.GetBands().FrequencyOf(1, Value("F2"));
    EXPECT_NEAR(20.0 * std::log10(eq.GetBands().GetMagnitude(hz)),
                20.0 * std::log10(DeprecatedParamEQBands::LinearGainOf(Value("G2"))), 1e-3);
    EXPECT_LT(eq.GetCurvePath().getBounds().getY(), eq.RowOf(5.0));

    // The right button on a peak changes its Q only: 36 pixels down of 181 lower it by as much.
    const float q = Value("Q2"), gain = Value("G2"), frequency = Value("F2");
    PressAt(eq.HandleOf(1), 3);
    DragTo(eq.HandleOf(1) + juce::Point<int>(0, 36), 3);
    EXPECT_NEAR(Value("Q2"), q - 36.0f / 181.0f, 1e-5f);
    EXPECT_FLOAT_EQ(Value("G2"), gain);
    EXPECT_FLOAT_EQ(Value("F2"), frequency);
    // The right button on a shelf writes nothing.
    TakeJournal();
    PressAt(eq.HandleOf(0), 3);
    DragTo(eq.HandleOf(0) + juce::Point<int>(0, 30), 3);
    EXPECT_EQ(Kinds(TakeJournal())["set"], 0);
}

TEST_F(LegacyParamEQ, AHandleIsPickedWithinItsReachAndNotWhenItsBandIsOff)
{
    ASSERT_TRUE(BuildEQ(Element())) << Error();
    DeprecatedParamEQ& eq = EQ();
    const juce::Point<int> handle = eq.HandleOf(2);
    struct Case
    {
        const char* mWhat;
        int mOffset;
        float mOn;
        int mPicked;
    };
    // A squared distance of 16 is within the reach of a 10 pixels dot (30), 36 is not.
    for (const Case& c : {Case{"4 pixels away", 4, 1.0f, 3}, Case{"6 pixels away", 6, 1.0f, -1},
                          Case{"on a band that is off", 0, 0.0f, -1}})
    {
        SCOPED_TRACE(c.mWhat);
        // The band where it was before the last case's press moved it.
        mBank.HostSets(eq, mId["F3"], 0.6f);
        mBank.HostSets(eq, mId["G3"], 0.5f);
        mBank.HostSets(eq, mId["On3"], c.mOn);
        ASSERT_EQ(eq.HandleOf(2), handle);
        TakeJournal();
        PressAt(handle + juce::Point<int>(c.mOffset, 0));
        EXPECT_EQ(eq.GetSelectedBand(), c.mPicked);
        ASSERT_TRUE(mPointer.Release());
        EXPECT_EQ(Kinds(TakeJournal())["begin"], c.mPicked == -1 ? 0 : 3);
    }
}

TEST_F(LegacyParamEQ, ShapedBandsLookAsAMusicianExpects)
{
    ASSERT_TRUE(BuildEQ(Element(R"(color="ffffb74d" fg-color="b064b5f6" draw-glow="1")"))) << Error();
    DeprecatedParamEQ& eq = EQ();
    for (const auto& [name, value] : std::vector<std::pair<const char*, float>>{
             {"G1", 0.65f}, {"G2", 0.3f}, {"Q2", 0.2f}, {"G3", 0.8f}, {"Q3", 0.5f}, {"G4", 0.4f}, {"On4", 1.0f}})
        mBank.HostSets(eq, mId[name], value);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(*Find("Back")), "builder", "legacy-param-eq"));
    // Band 4 off: its handle and its cut leave the picture.
    mBank.HostSets(eq, mId["On4"], 0.0f);
    EXPECT_NEAR(eq.GetBands().GetMagnitude(18000.0), 1.0, 0.05);
}

TEST_F(LegacyParamEQ, ItsElementRefusesWhatCannotWork)
{
    struct Row
    {
        const char* mAttributes;
        int mParams;
        const char* mError;
    };
    for (const Row& row : std::vector<Row>{
             {R"(min-freq="20")", 14, "\"min-freq\" and \"max-freq\" go together"},
             {R"(max-freq="18000")", 14, "\"min-freq\" and \"max-freq\" go together"},
             {R"(min-freq="0" max-freq="18000")", 14, "the range needs 0 < \"min-freq\" < \"max-freq\""},
             {R"(min-freq="500" max-freq="500")", 14, "the range needs 0 < \"min-freq\" < \"max-freq\""},
             {R"(pin-image="nowhere.png")", 14, "Can't find image nowhere.png for param-eq "},
             {"", 13, "needs 14 parameters"},
         })
    {
        SCOPED_TRACE(row.mAttributes);
        mIds.clear();
        mId.clear();
        EXPECT_FALSE(BuildEQ(Element(row.mAttributes, row.mParams)));
        EXPECT_NE(Error().find(row.mError), std::string::npos) << Error();
    }
}

} // namespace
