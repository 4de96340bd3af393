// The EQ spectrum display as the builder creates it over named parameters (frequencies from 20 Hz
// to 20 kHz, gains of +-12 dB), on the private X server with the X server's pointer: its force-eq
// curve follows the sections' closed forms at their frequencies, a handle dragged is one gesture of
// its band's frequency and gain and selects the band, a double click gives the band its defaults
// back, the simple band's handles never pass each other, and bad elements are refused.

#include "jucecorvanelib/src/widgets/EQFrequencyDisplay.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"
#include "tests/uitest/UiSession.h"
#include "vodizivudo/src/CorvaneProcessor/FeedbackStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::UiSession;
using Corvane::VodizivUdo::FeedbackStream;
using namespace std::chrono_literals;

namespace
{

class EQSpectrumElements : public Corvane::Test::BuilderTest
{
protected:
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }

    EQSpectrumElements()
    {
        mStream.SetSampleRate(48000.0f);
        const void* address = &mStream;
        std::string bytes(8, '\0');
        std::memcpy(bytes.data(), &address, sizeof(address));
        mParams[0] = {"Stream", {}, 0, 0.0f, bytes};
        uint32_t id = 1;
        const auto add = [&](const std::string& inName, float inValue, float inMin, float inMax) {
            mParams[id++] = {inName, {}, 0, inValue, {}, inMin, inMax};
        };
        // Normalised values on linear ranges: the shelves at 200 Hz and 5 kHz, the bell at 1 kHz.
        const auto hz = [](float inHz) { return (inHz - 20.0f) / (20000.0f - 20.0f); };
        add("Low Shelf Frequency", hz(200.0f), 20.0f, 20000.0f);
        add("Low Shelf Gain", 1.0f, -12.0f, 12.0f);   // +12 dB
        add("Low Shelf Curve", 0.0f, 0.0f, 1.0f);
        add("Bell Frequency", hz(1000.0f), 20.0f, 20000.0f);
        add("Bell Gain", 0.5f, -12.0f, 12.0f);        // 0 dB
        add("Bell Q", 0.5f, 0.0f, 1.0f);
        add("High Shelf Frequency", hz(5000.0f), 20.0f, 20000.0f);
        add("High Shelf Gain", 0.5f, -12.0f, 12.0f);
        add("High Shelf Curve", 0.0f, 0.0f, 1.0f);
        add("Edited_Band", 0.0f, 0.0f, 1.0f);
        add("High Pass Frequency", hz(300.0f), 20.0f, 20000.0f);
        add("Low Pass Frequency", hz(3000.0f), 20.0f, 20000.0f);
    }
    static std::string Params(const std::vector<std::string>& inNames)
    {
        std::string text = R"(<multiple_params param="Stream" title="Spectrum Stream 1"/>)";
        for (const std::string& name : inNames)
            text += R"(<multiple_params param=")" + name + R"(" title=")" + name + R"("/>)";
        return text;
    }
    static std::vector<std::string> EqNames()
    {
        return {EQSpectrum::kEqNames.begin(), EQSpectrum::kEqNames.end()};
    }
    bool BuildOne(const std::string& inAttributes, const std::string& inParams)
    {
        if (!Build(R"(<gui><components x="0" y="0" w="PW" h="PH"><eq_spectrum title="EQ" x="0" y="0" w="400" h="200" )"
                   R"(nb-spectrum-streams="1" min-frequency="20" max-frequency="20000" )"
                   R"(bg-color="FF15181E" display-amplitude-labels="0" filter-color="FF46FFC6" )" +
                   inAttributes + ">" + inParams + "</eq_spectrum></components></gui>"))
            return false;
        mView->addToDesktop(0);
        mView->setTopLeftPosition(0, 0);
        mView->setVisible(true);
        return true;
    }
    EQSpectrum& Display() { return dynamic_cast<EQSpectrum&>(*Find("EQ")); }
    // The value the display's controllers wrote.
    float Value(uint32_t inId) const { return mBuilder->mParams.at(inId).mValue; }
    // The column whose band holds the frequency.
    size_t ColumnOf(float inFrequency)
    {
        const auto& edges = Display().GetAnalysis(0).GetBandEdges();
        size_t j = 0;
        while (j + 1 < edges.size() && !(edges[j] <= inFrequency && inFrequency < edges[j + 1]))
            ++j;
        return j;
    }
    static bool Mouse(const std::vector<std::string>& inArguments) { return Corvane::Test::XdoTool(inArguments); }
    static bool MoveTo(juce::Point<int> inAt) { return Mouse({"mousemove", std::to_string(inAt.x), std::to_string(inAt.y)}); }

    FeedbackStream mStream;
};

} // namespace

TEST_F(EQSpectrumElements, TheEqualiserCurveAndItsHandles)
{
    ASSERT_TRUE(BuildOne(R"(filter-curve-type="force-eq" edited-band-param="1")", Params(EqNames()) +
                         R"(<multiple_params param="Edited_Band" title="Edited_Band"/>)"))
        << Error();
    EQSpectrum& eq = Display();
    ASSERT_EQ(eq.GetMode(), EQSpectrum::kForceEq);
    ASSERT_TRUE(UiSession::RunUntil([&] { return eq.GetCurve(0).size() == 400u; }, 5s));
    // The low shelf of +12 dB with its corner on a column's frequency: the corner reads half its
    // gain, far below it nearly all of it, far above it nothing.
    const auto& edges = eq.GetAnalysis(0).GetBandEdges();
    size_t corner = 0;
    while (corner + 1 < edges.size() && edges[corner] <= 150.0f)
        ++corner;
    ASSERT_GT(edges[corner], 150.0f);
    eq.GetParameterController(1)->SetValue(true, (edges[corner] - 20.0f) / 19980.0f);
    ASSERT_TRUE(UiSession::RunUntil([&] { return std::fabs(eq.GetCurve(0)[corner] - 6.0f) < 0.01f; }, 5s))
        << eq.GetCurve(0)[corner];
    const std::vector<float>& curve = eq.GetCurve(0);
    // The first column, near 20 Hz on the logarithmic axis, almost three octaves below the corner.
    EXPECT_NEAR(edges[0], 20.0f, 0.5f);
    EXPECT_NEAR(curve[0], 12.0f, 0.5f);
    EXPECT_NEAR(curve[ColumnOf(15000.0f)], 0.0f, 0.05f);

    // The handles: the low shelf at its frequency and at the top (+12 dB is its highest gain), the
    // bell in the middle of the height.
    const float h = float(eq.getHeight());
    EXPECT_NEAR(eq.GetHandlePosition(0).y, 0.0f, 0.5f);
    EXPECT_NEAR(eq.GetHandlePosition(1).y, h / 2.0f, 0.5f);
    EXPECT_NEAR(eq.GetHandlePosition(0).x, float(corner), 2.0f);
    EXPECT_EQ(eq.GetSelectedHandle(), 0);
    // The curve over the grid, its three handles (the low shelf's selected), the dB labels.
    UiSession::RunFor(200ms);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(eq), "builder", "eq-display-force-eq"));

    // A drag of the bell's handle 60 px right and 50 px up: one gesture of its frequency and gain.
    mBuilder->mJournal.clear();
    const juce::Point<int> bell = eq.GetHandlePosition(1).roundToInt() + eq.getScreenPosition();
    ASSERT_TRUE(MoveTo(bell));
    ASSERT_TRUE(Mouse({"mousedown", "1"}));
    for (int step = 1; step <= 5; ++step)
        ASSERT_TRUE(MoveTo(bell + juce::Point<int>(12 * step, -10 * step)));
    ASSERT_TRUE(Mouse({"mouseup", "1"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return !mBuilder->mJournal.empty() && mBuilder->mJournal.back().rfind("end", 0) == 0; }, 5s));
    const auto& journal = mBuilder->mJournal;
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "begin Bell Frequency"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "begin Bell Gain"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "end Bell Frequency"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "end Bell Gain"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Edited_Band 0.5"), 1);
    EXPECT_EQ(eq.GetSelectedHandle(), 1);
    EXPECT_NEAR(Value(5), 0.5f + 50.0f / h, 0.02f);                       // the gain, 50 px up
    EXPECT_NEAR(Value(4) * 19980.0f + 20.0f, edges[size_t(bell.x - eq.getScreenX() + 60)], 60.0f);
    // The bell's curve follows at the next tick.
    ASSERT_TRUE(UiSession::RunUntil([&] { return eq.GetCurve(0)[ColumnOf(Value(4) * 19980.0f + 20.0f)] > 2.0f; }, 5s));

    // A double click on it gives its frequency and gain their defaults (0 here), each one step.
    mBuilder->mJournal.clear();
    ASSERT_TRUE(MoveTo(eq.GetHandlePosition(1).roundToInt() + eq.getScreenPosition()));
    ASSERT_TRUE(Mouse({"click", "--repeat", "2", "--delay", "80", "1"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return Value(5) == 0.0f && Value(4) == 0.0f; }, 5s));
}

TEST_F(EQSpectrumElements, TheSimpleBandsHandlesNeverPassEachOther)
{
    ASSERT_TRUE(BuildOne(R"(filter-curve-type="simple-hp-lp")", Params({"High Pass Frequency", "Low Pass Frequency"})))
        << Error();
    EQSpectrum& eq = Display();
    ASSERT_TRUE(UiSession::RunUntil([&] { return eq.isShowing(); }, 5s));
    const juce::Point<int> highPass = eq.GetHandlePosition(0).roundToInt() + eq.getScreenPosition();
    const juce::Point<int> lowPass = eq.GetHandlePosition(1).roundToInt() + eq.getScreenPosition();
    ASSERT_LT(highPass.x + 40, lowPass.x);
    // The high-pass dragged far past the low-pass stops at its frequency.
    ASSERT_TRUE(MoveTo(highPass));
    ASSERT_TRUE(Mouse({"mousedown", "1"}));
    for (int step = 1; step <= 6; ++step)
        ASSERT_TRUE(MoveTo(highPass + juce::Point<int>((lowPass.x - highPass.x + 80) * step / 6, 0)));
    ASSERT_TRUE(Mouse({"mouseup", "1"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return !mBuilder->mJournal.empty() && mBuilder->mJournal.back() == "end High Pass Frequency"; }, 5s));
    EXPECT_NEAR(Value(11), Value(12), 1e-4f);
    // The tooltip shows the frequency of the handle pressed last: the high-pass's.
    std::vector<DeclarativeUI::ParamDisplayInfo> infos;
    eq.GetParamsToDisplay(infos);
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].mParamId, 11);
    char expected[32];
    std::snprintf(expected, sizeof expected, "%.0f", double(20.0f + Value(11) * 19980.0f));
    EXPECT_EQ(infos[0].mText, expected);
}

TEST_F(EQSpectrumElements, AShownCurveFadesInOverItsTime)
{
    // A fade-in of 40 ms: 4 steps of the 10 ms pull, eased in.
    ASSERT_TRUE(BuildOne(R"(filter-curve-type="force-eq" fill-between-filters-fadein="40" pull-period-ms="10")",
                         Params(EqNames())))
        << Error();
    EQSpectrum& eq = Display();
    ASSERT_TRUE(UiSession::RunUntil([&] { return eq.GetCurve(0).size() == 400u; }, 5s));
    const auto display = [&](int inShow) {
        ASSERT_TRUE(eq.RegisterSlotImpl("DisplayFilter") || eq.FindSlot("DisplayFilter") != nullptr);
        boost::any_cast<std::function<void(int, int)>>(eq.FindSlot("DisplayFilter")->value)(1, inShow);
    };
    // Hidden at once, transparent; shown again, it fades in over 5 drawings to its colour.
    display(0);
    EXPECT_FALSE(eq.GetCurveFade(0).IsRunning());
    EXPECT_EQ(eq.GetCurveFade(0).mCurrent.getAlpha(), 0);
    display(1);
    ASSERT_TRUE(eq.GetCurveFade(0).IsRunning());
    std::vector<int> alphas;
    for (int drawing = 0; drawing < 5; ++drawing)
    {
        (void)Corvane::Test::RenderComponent(eq);
        alphas.push_back(eq.GetCurveFade(0).mCurrent.getAlpha());
    }
    // Eased in (t squared): 0, 1/16, 1/4, 9/16 of the way, then the colour itself.
    const std::vector<int> expected = {0, 16, 64, 143, 255};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(alphas[i], expected[i], 1) << i;
    EXPECT_FALSE(eq.GetCurveFade(0).IsRunning());
    EXPECT_EQ(eq.GetCurveFade(0).mCurrent, juce::Colour(0xFF46FFC6));   // the document's filter colour
    // Shown while shown: nothing starts.
    display(1);
    EXPECT_FALSE(eq.GetCurveFade(0).IsRunning());
}

TEST_F(EQSpectrumElements, BadElementsAreRefused)
{
    struct Case
    {
        std::string mAttributes;
        std::string mParams;
        std::string mError;
    };
    const Case cases[] = {
        {R"(filter-curve-type="force-eq")", Params({"Low Shelf Frequency", "Low Shelf Gain"}),
         "EQ: not enough spectrum stream + force EQ parameters provided."},
        {R"(filter-curve-type="simple-hp-lp")", Params({"High Pass Frequency", "Bell Gain"}),
         "EQ: unknown parameter for simple-hp-lp mode."},
        {"", Params({}), "EQ: Attribute (filter-curve-type) required not defined"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mError);
        EXPECT_FALSE(BuildOne(c.mAttributes, c.mParams));
        EXPECT_EQ(Error(), c.mError);
    }
}
