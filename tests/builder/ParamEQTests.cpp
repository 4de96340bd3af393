// The parametric EQ editor: its band model and response against closed forms (the anchors of the
// frequency scale, the gain and Q tables, a band's exact level at its own frequency, the shelves'
// exact levels at 0 Hz and at half the rate), and the editor built from XML over fake parameters
// on the private X server: the points dragged through the window (frequency and gain as one edit
// gesture, Q with the right button, nothing for a shelf), a double click back to 0 dB, the
// selected band, the flat curve and its refusal of "freq-lines" 0. A picture looked at.
#include "jucecorvanelib/src/widgets/ParamEQEditor.h"
#include "tests/builder/CurveFixture.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace Corvane::JuceCorvaneLib;
namespace R = Corvane::JuceCorvaneLib::ParamEQResponse;

namespace
{

TEST(ParamEQResponse, TheScalesFollowTheirTables)
{
    const R::Limits none, band{100.0f, 1000.0f};
    struct Case
    {
        float mValue;
        R::Limits mLimits;
        float mHz;
    };
    for (const Case& c : {Case{0.0f, none, 20.0f}, Case{0.25f, none, 490.7435f}, Case{0.5f, none, 2018.0f},
                          Case{1.0f, none, 20000.0f}, Case{-0.1f, none, 20.0f},
                          Case{0.5f, band, 100.0f + 900.0f * 1998.0f / 19980.0f}})
    {
        EXPECT_NEAR(R::FrequencyOf(c.mValue, c.mLimits), c.mHz, 1e-3f) << c.mValue;
        if (c.mValue >= 0.0f)
            EXPECT_NEAR(R::ValueOfFrequency(c.mHz, c.mLimits), c.mValue, 1e-5f) << c.mValue;
    }
    // Gains: 0.5 is 0 dB, 0.6 is 2.8 (+8.94 dB); Q: 0.9 is 18, 1 is 20.
    EXPECT_FLOAT_EQ(R::LinearGainOf(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(R::LinearGainOf(0.6f), 2.8f);
    EXPECT_FLOAT_EQ(R::LinearGainOf(0.0f), 0.1f);
    EXPECT_FLOAT_EQ(R::LinearGainOf(1.0f), 10.0f);
    EXPECT_FLOAT_EQ(R::QOf(0.9f), 18.0f);
    EXPECT_FLOAT_EQ(R::QOf(1.0f), 20.0f);
    for (const auto& [value, text] : std::vector<std::pair<double, std::string>>{
             {12.0, "12"}, {142.3, "142.3"}, {1687.5, "1.6K"}, {20000.0, "20K"}})
        EXPECT_EQ(R::LabelOf(value), text);
    EXPECT_EQ(R::PixelOf(12.0, 400, 0), 0);
    EXPECT_EQ(R::PixelOf(19992.0, 400, 0), 400);
}

TEST(ParamEQResponse, EachBandReachesItsGainWhereItsClosedFormSays)
{
    struct Case
    {
        int mBand;
        float mFrequencyValue, mGainValue;
        double mProbeHz, mLevel;
    };
    const double nyquist = R::kSampleRate / 2.0;
    const Case cases[] = {
        {0, 0.2f, 1.0f, 0.0, 20.0},      {0, 0.2f, 1.0f, nyquist, 0.0},   {0, 0.2f, 0.0f, 0.0, -20.0},
        {4, 0.8f, 0.0f, nyquist, -20.0}, {4, 0.8f, 0.0f, 0.0, 0.0},       {4, 0.8f, 1.0f, nyquist, 20.0},
        {2, 0.5f, 1.0f, 2018.0, 20.0},   {3, 0.3f, 0.0f, 661.677, -20.0}, {1, 0.1f, 0.6f, 130.105, 8.9431},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.mBand) + " at " + std::to_string(c.mProbeHz));
        std::array<R::Section, R::kBands> sections{};
        std::array<bool, R::kBands> enabled{};
        const double gainDb = 20.0 * std::log10(double(R::LinearGainOf(c.mGainValue)));
        sections[size_t(c.mBand)] = R::SectionOf(c.mBand, R::FrequencyOf(c.mFrequencyValue, {}), gainDb, 4.0);
        enabled[size_t(c.mBand)] = true;
        EXPECT_NEAR(R::LevelAt(sections, enabled, c.mProbeHz), c.mLevel, 1e-3);
        // A flat band and a disabled one change nothing.
        sections[size_t(c.mBand)] = R::SectionOf(c.mBand, 1000.0, 0.0, 4.0);
        EXPECT_NEAR(R::LevelAt(sections, enabled, c.mProbeHz), 0.0, 1e-9);
        enabled[size_t(c.mBand)] = false;
        EXPECT_EQ(R::LevelAt(sections, enabled, c.mProbeHz), 0.0);
    }
}

class ParamEQEditor : public Corvane::Test::CurveTest
{
protected:
    std::string Element(const std::string& inFreqLines = "4")
    {
        const char* names[18] = {"LoF", "LoG", "LoOn", "P1F", "P1G", "P1Q", "P1On", "P2F", "P2G",
                                 "P2Q", "P2On", "P3F", "P3G", "P3Q", "P3On", "HiF", "HiG", "HiOn"};
        std::string params;
        int bands = 0;
        for (int i = 0; i < 18; ++i)
        {
            const std::string name = names[i];
            const bool enable = name.find("On") != std::string::npos;
            // The bands' frequencies apart: 130 Hz, 662 Hz, 2018 Hz, 5130 Hz, 12.7K.
            const bool frequency = name.back() == 'F';
            mIdAt[i] = Param(name, enable ? 1.0f : (frequency ? 0.1f + 0.2f * float(bands++) : 0.5f));
            params += R"(<multiple_params param=")" + name + R"("/>)";
        }
        mSelection = Param("Band", 0.0f, 5);
        params += R"(<multiple_params param="Band"/>)";
        return R"(<param-eq title="EQ" x="10" y="10" w="401" h="201" color="ffffb74d" point-size="12" dB-lines="2"
                            text-color="ff9aa0aa" freq-lines=")" +
               inFreqLines + R"(">)" + params + "</param-eq>";
    }
    ParamEQ& Editor() { return Get<ParamEQ>("EQ"); }
    juce::Point<float> PointAt(int inBand) { return At("EQ", Editor().GetPoint(inBand).GetCentre()); }
    uint32_t mIdAt[18] = {};
    uint32_t mSelection = 0;
};

TEST_F(ParamEQEditor, PointsEditFrequencyGainAndQAsOneGestureAndTheCurveFollows)
{
    ASSERT_TRUE(BuildCurves(Element())) << Error();
    auto& eq = Editor();
    // Every band at 0 dB: the curve is the flat 0 dB row, each point half way up at its frequency.
    EXPECT_EQ(eq.GetCurvePath().getBounds().getHeight(), 0.0f);
    EXPECT_FLOAT_EQ(eq.GetCurvePath().getBounds().getY(), eq.RowOf(0.0));
    EXPECT_EQ(eq.GetPoint(2).GetCentre(), juce::Point<int>(R::PixelOf(2018.0, 400, 0), 100 + 1));

    // Peak 2 dragged up 50 pixels and left 40: its frequency and gain, one gesture of both.
    TakeJournal();
    const juce::Point<float> from = PointAt(2);
    Corvane::Test::MouseDrag(*mView, from, from + juce::Point<float>(-40.0f, -50.0f));
    const juce::Point<int> centre = eq.GetPoint(2).GetCentre();
    EXPECT_EQ(centre.y, 51);
    EXPECT_NEAR(mBank.mValues[mIdAt[8]], 0.75f, 0.006f);
    EXPECT_NEAR(R::FrequencyOf(mBank.mValues[mIdAt[7]], {}), R::FrequencyOfPixel(centre.x, 400, 0), 40.0);
    // The press selects the band (written without a gesture), then the gesture of the two.
    auto journal = TakeJournal();
    ASSERT_GE(journal.size(), 5u);
    EXPECT_EQ(journal.front(), "set " + std::to_string(mSelection));
    EXPECT_EQ(journal[1], "begin " + std::to_string(mIdAt[7]));
    EXPECT_EQ(journal[3], "begin " + std::to_string(mIdAt[8]));
    EXPECT_EQ(journal.back(), "end " + std::to_string(mIdAt[8]));
    EXPECT_FLOAT_EQ(mBank.mValues[mSelection], 0.5f);
    // The curve rises to about +10 dB there.
    EXPECT_NEAR(eq.LevelAt(R::FrequencyOf(mBank.mValues[mIdAt[7]], {})),
                20.0 * std::log10(R::LinearGainOf(mBank.mValues[mIdAt[8]])), 1e-3);
    EXPECT_LT(eq.GetCurvePath().getBounds().getY(), eq.RowOf(9.0));
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(eq), "builder", "curves-eq"));

    // With the right button a peak's vertical travel changes its Q only: 20 pixels down of 200.
    const float q = mBank.mValues[mIdAt[9]];
    const float gain = mBank.mValues[mIdAt[8]];
    Corvane::Test::MouseClick(*mView, PointAt(2));   // selects; no drag, no write
    TakeJournal();
    RightDrag(PointAt(2), 20.0f, 1);
    EXPECT_NEAR(mBank.mValues[mIdAt[9]], std::clamp(q - 0.1f, 0.0f, 1.0f), 1e-6f);
    EXPECT_FLOAT_EQ(mBank.mValues[mIdAt[8]], gain);
    journal = TakeJournal();
    const auto firstBegin = std::find_if(journal.begin(), journal.end(),
                                         [](const std::string& inEntry) { return inEntry.rfind("begin", 0) == 0; });
    ASSERT_NE(firstBegin, journal.end());
    EXPECT_EQ(*firstBegin, "begin " + std::to_string(mIdAt[9]));
    EXPECT_EQ(std::count_if(journal.begin(), journal.end(),
                            [](const std::string& inEntry) { return inEntry.rfind("begin", 0) == 0; }),
              1);
    EXPECT_EQ(journal.back(), "end " + std::to_string(mIdAt[9]));

    // A double click puts the band back to 0 dB.
    DoubleClick(PointAt(2));
    EXPECT_FLOAT_EQ(mBank.mValues[mIdAt[8]], 0.5f);

    // The host selects band 4; a disabled band hides its point.
    mBank.HostSets(eq, mSelection, 1.0f);
    EXPECT_EQ(eq.GetSelectedBand(), 4);
    mBank.HostSets(eq, mIdAt[17], 0.0f);
    EXPECT_FALSE(eq.GetPoint(4).isVisible());
}

TEST_F(ParamEQEditor, FreqLinesBelowOneRefuseTheEditor)
{
    EXPECT_FALSE(BuildCurves(Element("0")));
    EXPECT_NE(Error().find("mNumGridLines must be greater than 0. ParamEQEditor"), std::string::npos) << Error();
}

} // namespace
