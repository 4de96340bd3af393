// The stream feedback tracer and the envelope follower's display over streams written as the
// engine's side writes them, on the private X server: they read only while they show, take whole
// pixel columns (the rest waits), place an audio envelope and a value line as the values say
// (inverted, clamped), scroll the older columns, hide a stream on request, interpolate a short
// history with the 5th-order polynomial, draw the threshold line where its dB value puts it, refuse
// bad elements, and draw alike with and without OpenGL (pictures looked at).
#include "jucecorvanelib/src/widgets/StreamFeedbackTracer.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/builder/ViewTestSupport.h"
#include "tests/common/LogCapture.h"
#include "tests/uitest/Pictures.h"
#include "vodizivudo/src/CorvaneProcessor/FeedbackStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace Corvane::JuceCorvaneLib;
using namespace std::chrono_literals;
using Corvane::Test::UiSession;
using Corvane::VodizivUdo::FeedbackStream;

namespace
{
constexpr float kStreamFeedbackTracerTestsRate = 1000.0f;

using Corvane::Test::AddressOf;

TEST(StreamFeedbackGeometry, TheInterpolationPassesThroughItsPointsAndKeepsLines)
{
    for (const float x : {0.0f, 0.25f, 0.5f, 1.0f})
        EXPECT_NEAR(StreamFeedbackTracer::Interpolate(-1.0f, 0.0f, 1.0f, 2.0f, x), x, 1e-6f) << x;
    EXPECT_FLOAT_EQ(StreamFeedbackTracer::Interpolate(0.3f, 0.8f, -0.2f, 0.5f, 0.0f), 0.8f);
    EXPECT_FLOAT_EQ(StreamFeedbackTracer::Interpolate(0.3f, 0.8f, -0.2f, 0.5f, 1.0f), -0.2f);
}

class StreamTracers : public Corvane::Test::BuilderTest
{
protected:
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }
    StreamTracers()
    {
        mAudio.SetSampleRate(kStreamFeedbackTracerTestsRate);
        mValue.SetSampleRate(kStreamFeedbackTracerTestsRate);
        mParams[1] = {"Audio", {}, 0, 0.0f, AddressOf(mAudio)};
        mParams[2] = {"Level", {}, 0, 0.0f, AddressOf(mValue)};
        mParams[3] = {"Plain", {}, 0, 0.5f, {}};
        mParams[4] = {"Threshold", {}, 0, 0.0f, {}, -60.0f, 0.0f};
    }
    bool BuildOne(const std::string& inElement)
    {
        if (!Build(R"(<gui><components x="0" y="0" w="PW" h="PH">)" + inElement + "</components></gui>"))
            return false;
        ShowOnScreen();
        return true;
    }
    static std::string Tracer(const std::string& inAttributes)
    {
        return R"(<streamfeedbacktracer title="Tracer" x="0" y="0" w="400" h="100" nb-audio-streams="1" nb-val-streams="1"
                    nb-seconds-shown="0.8" y-relative-padding="0" )" +
               inAttributes + R"(><multiple_params title="AudioStream0" param="Audio"/>
                    <multiple_params title="ValStream0" param="Level"/></streamfeedbacktracer>)";
    }
    // What the engine's side writes: n values of each stream.
    void Write(size_t inCount, const std::function<float(size_t)>& inAudio, float inLevel)
    {
        std::vector<float> audio, level(inCount, inLevel);
        for (size_t i = 0; i < inCount; ++i)
            audio.push_back(inAudio(i));
        mAudio.Write(audio.data(), audio.size());
        mValue.Write(level.data(), level.size());
    }

    FeedbackStream mAudio;
    FeedbackStream mValue;
};

TEST_F(StreamTracers, WholeColumnsArriveAndTheGeometryFollowsTheValues)
{
    ASSERT_TRUE(BuildOne(Tracer(R"(ValStream0-invert="1" x-grid-lines="0.2,,0.6" y-grid-lines="0.5")"))) << Error();
    auto& tracer = dynamic_cast<StreamFeedbackTracer&>(*Find("Tracer"));
    ASSERT_TRUE(UiSession::RunUntil([&] { return mAudio.HasReaders() && mValue.HasReaders(); }, 10s));
    EXPECT_EQ(tracer.GetRate(), kStreamFeedbackTracerTestsRate);
    EXPECT_EQ(tracer.GetStream(0).mHistory.size(), 800u);   // 0.8 s of 1000 values a second
    EXPECT_EQ(tracer.GetXGrid(), (std::vector<float>{0.2f, 0.6f}));

    // 201 values: 100 columns of 2 values, the last value waits for its column.
    tracer.stopTimer();
    Write(201, [](size_t i) { return i % 2 == 0 ? 0.5f : -0.5f; }, 0.3f);
    tracer.PullStreamData();
    EXPECT_EQ(tracer.GetStream(0).mWaiting.size(), 1u);
    EXPECT_FLOAT_EQ(tracer.GetStream(0).mHistory.back(), -0.5f);
    const auto& audio = tracer.GetStream(0).mPoints;
    const auto& level = tracer.GetStream(1).mPoints;
    const float u = tracer.GetUsableHeight();
    ASSERT_EQ(audio.size(), 800u);
    ASSERT_EQ(level.size(), 400u);
    // The new columns at the right: the envelope from the base line up to 0.5, the line at the
    // inverted 0.3; the older columns at the defaults (0).
    EXPECT_FLOAT_EQ(audio[399].y, 0.5f * u);
    EXPECT_FLOAT_EQ(audio[400].y, std::min(0.0f, 0.5f * u - 2.0f));
    EXPECT_FLOAT_EQ(level[399].y, 0.7f * u);
    EXPECT_FLOAT_EQ(level[300].y, 0.7f * u);
    EXPECT_FLOAT_EQ(level[299].y, 0.0f);
    EXPECT_EQ(tracer.GetPendingColumns(), 0u);

    // 100 more columns scroll the first ones left.
    Write(200, [](size_t) { return 1.5f; }, 0.9f);
    tracer.PullStreamData();
    EXPECT_FLOAT_EQ(level[200].y, 0.7f * u);
    EXPECT_FLOAT_EQ(level[199].y, 0.0f);
    EXPECT_NEAR(level[399].y, 0.1f * u, 1e-4f);
    EXPECT_FLOAT_EQ(audio[399].y, u);   // clamped to 1
    EXPECT_FLOAT_EQ(level[250].x, 250.0f);

    // "ShowStream" hides a stream (an index out of range changes nothing); hidden, the view stops
    // reading, and shown again its histories start afresh.
    const auto call = [&](int inStream, int inValue) {
        boost::any_cast<std::function<void(int, int)>>(tracer.FindSlot("ShowStream")->value)(inStream, inValue);
    };
    call(5, 0);
    call(1, 0);
    EXPECT_TRUE(tracer.GetStream(0).mShown);
    EXPECT_FALSE(tracer.GetStream(1).mShown);
    tracer.startTimer(StreamFeedbackTracer::kIdlePeriodMs);
    tracer.setVisible(false);
    EXPECT_FALSE(mAudio.HasReaders());
    // Hidden, its ticks stop at the next one (no wake-ups while nobody sees it); shown, they go on.
    ASSERT_TRUE(UiSession::RunUntil([&] { return !tracer.isTimerRunning(); }, 5s));
    tracer.setVisible(true);
    EXPECT_TRUE(mAudio.HasReaders());
    EXPECT_TRUE(tracer.isTimerRunning());
    EXPECT_FLOAT_EQ(tracer.GetStream(1).mHistory.back(), 0.0f);
}

TEST_F(StreamTracers, TheThresholdLineStandsAtItsLevel)
{
    ASSERT_TRUE(BuildOne(R"(<env-follower-visualizer title="Env" x="0" y="0" w="400" h="100" threshold-color="FFFFCC00">
        <multiple_params title="audio-in" param="Audio"/><multiple_params title="env-follower-out" param="Level"/>
        <multiple_params title="threshold" param="Threshold"/></env-follower-visualizer>)"))
        << Error();
    auto& env = dynamic_cast<EnvFollowerVisualizer&>(*Find("Env"));
    // -6 dB of the -60 .. 0 dB parameter: about half the height less the line.
    mBuilder->mParams[4].mValue = 0.9f;
    env.ParameterValueChanged(4);
    EXPECT_NEAR(env.GetThreshold(), 0.501187f, 1e-5f);
    EXPECT_NEAR(env.ThresholdLineY(), (100.0f - 2.0f) * 0.501187f, 1e-3f);
    auto display = boost::any_cast<std::function<void(int)>>(env.FindSlot("DisplayEnvFollowerThreshold")->value);
    display(-1);
    EXPECT_FALSE(env.DisplaysThreshold());
    display(1);
    EXPECT_TRUE(env.DisplaysThreshold());
}

TEST_F(StreamTracers, BadElementsAreRefused)
{
    const std::string stream = R"(<multiple_params title="AudioStream0" param="Audio"/>)";
    const auto element = [](const std::string& inAttributes, const std::string& inParams) {
        return R"(<streamfeedbacktracer title="T" x="0" y="0" w="100" h="50" )" + inAttributes + ">" + inParams +
               "</streamfeedbacktracer>";
    };
    for (const auto& [document, error] : std::vector<std::pair<std::string, std::string>>{
             {element("", ""), "T: You must specify at least one stream"},
             {element(R"(nb-audio-streams="1")", R"(<multiple_params title="AudioStream0" param="Plain"/>)"),
              "StreamFeedbackTracer : Plain param must be a stream data."},
             {element(R"(nb-audio-streams="1")", ""), "T: Missing required parameter AudioStream0."},
             {element(R"(nb-audio-streams="1" y-relative-padding="0.5")", stream),
              "y-relative-padding attribute's value must be 0 <= x < 0.5, but is 0.500000"},
             {element(R"(nb-val-streams="1" ValStream0-value-computing-type="avg")",
                      R"(<multiple_params title="ValStream0" param="Level"/>)"),
              "StreamFeedbackTracer: Attribute ValStream0-value-computing-type - value 'avg' not expected."},
             {element(R"(nb-audio-streams="1" x-grid-lines="0.5,two")", stream),
              "Cannot convert two to float in attribute x-grid-lines"}})
    {
        SCOPED_TRACE(error);
        EXPECT_FALSE(Build(R"(<gui><components x="0" y="0" w="PW" h="PH">)" + document + "</components></gui>"));
        EXPECT_NE(Error().find(error), std::string::npos) << Error();
    }
}

// The envelope follower of a plucked note: its audio, its follower's output and its threshold,
// painted without OpenGL and drawn by the OpenGL pass.
class EnvFollowerDisplay : public Corvane::Test::EditorPathsTest
{
protected:
    void SetUp() override
    {
        EditorPathsTest::SetUp();
        WriteGui(R"(<gui><components x="0" y="0" w="PW" h="PH" bg-color="FF15181E">
          <env-follower-visualizer title="Env" x="20" y="20" w="360" h="140" bg-color="FF1E2127" fg-color="FF39414D"
            bipolar="0" AudioStream0-color="FF7E57C2" AudioStream0-line-color="FFB39DDB" AudioStream0-line-thickness="1"
            ValStream0-color="FF4FC3F7" ValStream0-gradient="1" ValStream0-gradient-alpha="0.5"
            threshold-color="FFFFB300" grid-lines-color="30FFFFFF" x-grid-lines="1,2,3" y-grid-lines="0.25,0.5,0.75">
            <multiple_params title="audio-in" param="Audio"/><multiple_params title="env-follower-out" param="Level"/>
            <multiple_params title="threshold" param="Threshold"/></env-follower-visualizer></components></gui>)");
    }
    // The editor on the desktop, drawing with OpenGL or not, after 4 s of a note struck twice.
    Corvane::Test::TestEditor& Open(bool inOpenGL, FeedbackStream& ioAudio, FeedbackStream& ioLevel)
    {
        ioAudio.SetSampleRate(kStreamFeedbackTracerTestsRate);
        ioLevel.SetSampleRate(kStreamFeedbackTracerTestsRate);
        std::map<uint32_t, Corvane::Test::TestParam> params;
        params[1] = {"Audio", {}, 0, 0.0f, AddressOf(ioAudio)};
        params[2] = {"Level", {}, 0, 0.0f, AddressOf(ioLevel)};
        params[3] = {"Threshold", {}, 0, 0.85f, {}, -60.0f, 0.0f};
        auto& editor = OpenEditor(params, inOpenGL, {30, 30});
        auto& env = dynamic_cast<EnvFollowerVisualizer&>(*editor.mTestBuilder->GetSharedComponent("Env"));
        EXPECT_TRUE(UiSession::RunUntil([&] { return ioAudio.HasReaders() && ioLevel.HasReaders(); }, 10s));
        env.stopTimer();
        float follower = 0.0f;
        for (size_t block = 0; block < 20; ++block)
        {
            std::vector<float> audio, level;
            for (size_t i = 0; i < 200; ++i)
            {
                const size_t n = block * 200 + i;
                const float t = float(n % 2000) / kStreamFeedbackTracerTestsRate;   // struck at 0 s and at 2 s
                const float amplitude = 0.9f * std::exp(-2.5f * t);
                audio.push_back(amplitude * std::sin(float(n) * 0.7f) * (n % 7 == 0 ? 1.0f : 0.8f));
                follower = std::max(amplitude, follower * 0.995f);
                level.push_back(follower);
            }
            ioAudio.Write(audio.data(), audio.size());
            ioLevel.Write(level.data(), level.size());
            env.PullStreamData();
        }
        return editor;
    }

    FeedbackStream mSoftwareAudio, mSoftwareLevel, mGLAudio, mGLLevel;
};

TEST_F(EnvFollowerDisplay, DrawsAlikeWithAndWithoutOpenGL)
{
    Corvane::Test::LogCapture log({"gui"}, "env_follower");
    auto& software = Open(false, mSoftwareAudio, mSoftwareLevel);
    ASSERT_TRUE(software.mTestBuilder->GetLastError().empty()) << software.mTestBuilder->GetLastError();
    const juce::Image painted = Corvane::Test::RenderComponent(software);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(painted, "builder", "env-follower"));
    software.removeFromDesktop();

    auto& opengl = Open(true, mGLAudio, mGLLevel);
    const juce::Image screen = ScreenAfterFrame(opengl);
    EXPECT_FALSE(log.Contains("[OpenGL Error]")) << log.All();
    EXPECT_TRUE(Corvane::Test::PicturesMatch(screen, painted, "builder", "env-follower-opengl", {48, 0.03}));
    opengl.removeFromDesktop();
}

} // namespace
