// The lo-fi effect's screen as the builder creates it, over the effect's input and output streams
// on the private X server: the Nyquist marker at half the sampling frequency, the filters' cutoffs
// up to four octaves around it, the display mode and its return from idle, the order and strength
// of the two curves in each mode, the drag across and up the screen, its refusals, and a picture.
#include "jucecorvanelib/src/widgets/filterScreen/LoFiFilterScreen.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/uitest/Pictures.h"
#include "vodizivudo/src/CorvaneProcessor/FeedbackStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace Corvane::JuceCorvaneLib;
using namespace std::chrono_literals;
using Corvane::Test::UiSession;
using Corvane::VodizivUdo::FeedbackStream;

namespace
{

using Corvane::Test::AddressOf;

class LoFiScreens : public Corvane::Test::BuilderTest
{
protected:
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }
    LoFiScreens()
    {
        mInput.SetSampleRate(48000.0f);
        mOutput.SetSampleRate(48000.0f);
        mParams[1] = {"In", {}, 0, 0.0f, AddressOf(mInput)};
        mParams[2] = {"Out", {}, 0, 0.0f, AddressOf(mOutput)};
        mParams[3] = {"Rate", {}, 0, 16000.0f / 44100.0f, {}, 0.0f, 44100.0f};
        mParams[4] = {"RateCont", {}, 0, 0.5f, {}};
        mParams[5] = {"Jitter", {}, 0, 0.2f, {}};
        mParams[6] = {"PreOn", {}, 0, 1.0f, {}};
        mParams[7] = {"PreFreq", {}, 0, 0.5f, {}};
        mParams[8] = {"PostOn", {}, 0, 1.0f, {}};
        mParams[9] = {"PostFreq", {}, 0, 0.625f, {}};
    }
    static std::string Element(const std::vector<std::string>& inSkipped = {}, const std::string& inAttributes = {})
    {
        std::string params;
        for (const auto& [title, name] : std::vector<std::pair<std::string, std::string>>{
                 {"audio-input", "In"}, {"audio-output", "Out"}, {"freq", "Rate"}, {"freq-cont", "RateCont"},
                 {"jitter", "Jitter"}, {"pre-filter-on", "PreOn"}, {"pre-filter-freq", "PreFreq"},
                 {"post-filter-on", "PostOn"}, {"post-filter-freq", "PostFreq"}})
            if (std::find(inSkipped.begin(), inSkipped.end(), title) == inSkipped.end())
                params += R"(<multiple_params title=")" + title + R"(" param=")" + name + R"("/>)";
        return R"(<filterscreen_lofi title="LoFi" x="0" y="0" w="400" h="160" bg-color="FF15181E" min-frequency="20"
                   max-frequency="20000" spectrum-color-1="FF5C6BC0" spectrum-color-2="FF26A69A" nyquist-color="FFFF7043"
                   filter-curve-color="FFFFD54F" display-amplitude-labels="0" )" +
               inAttributes + ">" + params + "</filterscreen_lofi>";
    }
    LoFiFilterScreen& Screen() { return dynamic_cast<LoFiFilterScreen&>(*Find("LoFi")); }
    float Value(uint32_t inId) { return mBuilder->mParams[inId].mValue; }

    FeedbackStream mInput, mOutput;
};

TEST_F(LoFiScreens, TheMarkerAndTheFiltersStandWhereTheEffectSays)
{
    ASSERT_TRUE(Build(R"(<gui><components x="0" y="0" w="PW" h="PH">)" + Element() + "</components></gui>")) << Error();
    ShowOnScreen();
    LoFiFilterScreen& screen = Screen();
    ASSERT_TRUE(UiSession::RunUntil([&] { return screen.MarkerX().has_value(); }, 10s));
    // A sampling frequency of 16000 Hz: the marker at 8000 Hz.
    EXPECT_NEAR(screen.GetNyquist(), 8000.0f, 0.01f);
    EXPECT_TRUE(screen.IsPreOn());
    // The pre filter at the Nyquist frequency, the post filter an octave above; the ends of the range.
    EXPECT_NEAR(screen.CutoffOf(screen.GetPreOffset()), 8000.0f, 0.01f);
    EXPECT_NEAR(screen.CutoffOf(screen.GetPostOffset()), 16000.0f, 0.01f);
    EXPECT_NEAR(screen.CutoffOf(-4.0f), 500.0f, 0.01f);
    EXPECT_LE(screen.CutoffOf(4.0f), 20000.0f);
    // Far below its cutoff a curve lies at 0.9 of the height, at the cutoff at about half that.
    const auto curve = screen.FilterCurve(0.0f);
    ASSERT_FALSE(curve.empty());
    EXPECT_NEAR(curve.front().y, 0.9f * 160.0f, 0.5f);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(screen), "builder", "lofi-screen"));

    // "pre-filter" at once, "idle" 300 ms later (a "pre-filter" in between does not cancel it).
    const auto mode = [&](const std::string& inText) {
        boost::any_cast<std::function<void(const std::string&)>>(screen.FindSlot("SetDisplayMode")->value)(inText);
    };
    mode("pre-filter");
    EXPECT_EQ(screen.GetMode(), LoFiFilterScreen::kPreFilter);
    const auto idle = std::chrono::steady_clock::now();
    mode("idle");
    mode("pre-filter");
    mode("anything");
    EXPECT_EQ(screen.GetMode(), LoFiFilterScreen::kPreFilter);
    ASSERT_TRUE(UiSession::RunUntil([&] { return screen.GetMode() == LoFiFilterScreen::kNone; }, 5s));
    EXPECT_GE(std::chrono::steady_clock::now() - idle, 290ms);
}

TEST_F(LoFiScreens, ADragMovesTheRateAcrossAndTheJitterUp)
{
    ASSERT_TRUE(Build(R"(<gui><components x="0" y="0" w="PW" h="PH">)" + Element() + "</components></gui>")) << Error();
    ShowOnScreen();
    const juce::Component& screen = Screen();
    // Past the dead zone, then 75 pixels to the right: a tenth of the range.
    const auto across = PointerGesture({screen.localPointToGlobal(juce::Point<int>(100, 80)),
                                        screen.localPointToGlobal(juce::Point<int>(120, 80)),
                                        screen.localPointToGlobal(juce::Point<int>(195, 80))});
    EXPECT_NEAR(Value(4), 0.6f, 0.003f);
    EXPECT_FLOAT_EQ(Value(5), 0.2f);
    const auto up = PointerGesture({screen.localPointToGlobal(juce::Point<int>(200, 120)),
                                    screen.localPointToGlobal(juce::Point<int>(200, 100)),
                                    screen.localPointToGlobal(juce::Point<int>(200, 25))});
    EXPECT_NEAR(Value(5), 0.3f, 0.006f);
    EXPECT_NEAR(Value(4), 0.6f, 0.003f);
}

TEST_F(LoFiScreens, AMissingParameterIsRefusedButAFilterTheEffectLacksIsLeftOut)
{
    for (const std::vector<std::string>& titles : std::vector<std::vector<std::string>>{
             {"jitter"}, {"audio-output"}, {"freq-cont"}, {"post-filter-freq"}, {"pre-filter-on"}})
    {
        EXPECT_FALSE(Build(R"(<gui><components x="0" y="0" w="PW" h="PH">)" + Element(titles) + "</components></gui>"));
        EXPECT_NE(Error().find(titles.front() + " param not defined"), std::string::npos) << Error();
    }
    // Without a post filter, and the rate a factor dividing 44100 Hz: 6 gives 7350 Hz.
    mParams[3] = {"Rate", {}, 0, 5.0f / 79.0f, {}, 1.0f, 80.0f};
    ASSERT_TRUE(Build(R"(<gui><components x="0" y="0" w="PW" h="PH">)" +
                      Element({"post-filter-on", "post-filter-freq"}, R"(freq-divides="44100")") + "</components></gui>"))
        << Error();
    EXPECT_NEAR(Screen().GetNyquist(), 3675.0f, 0.5f);
    EXPECT_TRUE(Screen().IsPreOn());
    EXPECT_FALSE(Screen().IsPostOn());
    // A drag across still moves the rate.
    ShowOnScreen();
    const juce::Component& screen = Screen();
    PointerGesture({screen.localPointToGlobal(juce::Point<int>(100, 80)), screen.localPointToGlobal(juce::Point<int>(120, 80)),
                    screen.localPointToGlobal(juce::Point<int>(195, 80))});
    EXPECT_NEAR(Value(4), 0.6f, 0.003f);

    // One parameter for the rate and its drag (a reducer's factor): its changes move the marker.
    std::string element = Element({"post-filter-on", "post-filter-freq"}, R"(freq-divides="44100")");
    const std::string cont = R"(title="freq-cont" param="RateCont")";
    element.replace(element.find(cont), cont.size(), R"(title="freq-cont" param="Rate")");
    ASSERT_TRUE(Build(R"(<gui><components x="0" y="0" w="PW" h="PH">)" + element + "</components></gui>")) << Error();
    Screen().GetParameterController(3)->SetValue(true, 20.0f / 79.0f);
    EXPECT_NEAR(Screen().GetNyquist(), 1050.0f, 0.5f);
}

} // namespace
