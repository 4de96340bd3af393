// The feedback tracer: its compressed history (runs of one slope up to 8 samples, a step starting a
// new point, the front cut as the window slides, a full flat history asking for no new frame), where
// the trace starts while the history fills, its byte data, its slots and grid; built from XML over a
// data parameter, painted without OpenGL and drawn by the view's OpenGL pass on Mesa's software
// OpenGL through the "common/FeedbackTracer" program. Pictures looked at.
#include "jucecorvanelib/src/widgets/FeedbackTracer.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/builder/ViewTestSupport.h"
#include "tests/common/LogCapture.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace Corvane::JuceCorvaneLib;
using namespace std::chrono_literals;
using Corvane::Test::UiSession;

namespace
{

std::unique_ptr<FeedbackTracer> Tracer(unsigned inHistory, int inWidth = 200, int inHeight = 100)
{
    auto tracer = std::make_unique<FeedbackTracer>("T", DeclarativeUI::IViewControlled::kNoParam, nullptr);
    tracer->mHistorySize = inHistory;
    tracer->mWidthRelative = false;
    tracer->setSize(inWidth, inHeight);
    return tracer;
}

TEST(FeedbackTracerHistory, SlopesCompressAndTheWindowSlides)
{
    // A constant block fills a history of 1000 with the start point and 125 points of run 8; the same
    // block again asks for no frame.
    auto flat = Tracer(1000);
    flat->Append(std::vector<float>(1000, 0.4f));
    ASSERT_EQ(flat->GetHistory().size(), 126u);
    EXPECT_EQ(flat->GetHistory().front().mRun, 0.0f);
    for (size_t i = 1; i < flat->GetHistory().size(); ++i)
        EXPECT_EQ(flat->GetHistory()[i].mRun, 8.0f) << i;
    EXPECT_EQ(flat->GetFrameRequests(), 1);
    flat->Append(std::vector<float>(1000, 0.4f));
    flat->Append(std::vector<float>(1000, 0.4f));
    EXPECT_EQ(flat->GetFrameRequests(), 1);
    flat->Append(std::vector<float>(1000, 0.6f));   // flat at another value: one frame
    EXPECT_EQ(flat->GetFrameRequests(), 2);
    EXPECT_EQ(flat->GetSampleCount(), 1000u);

    // A ramp extends points up to a run of 8; a step starts a new point at once.
    auto ramp = Tracer(100);
    std::vector<float> samples;
    for (int i = 0; i < 20; ++i)
        samples.push_back(0.01f * float(i));
    samples.push_back(0.9f);
    ramp->Append(samples);
    const auto& points = ramp->GetHistory();
    // The start, the first sample, the ramp's slope in 8 + 8 + 3 samples, the step.
    ASSERT_EQ(points.size(), 6u);
    EXPECT_EQ(points[2].mRun, 8.0f);
    EXPECT_FLOAT_EQ(points[2].mValue, 0.08f);
    EXPECT_EQ(points[3].mRun, 8.0f);
    EXPECT_EQ(points[4].mRun, 3.0f);
    EXPECT_FLOAT_EQ(points[4].mValue, 0.19f);
    EXPECT_EQ(points[5].mRun, 1.0f);
    EXPECT_FLOAT_EQ(points[5].mValue, 0.9f);

    // 50 samples of a history of 100 across 200 pixels: the trace starts at x = 100.
    auto half = Tracer(100);
    half->Append(std::vector<float>(50, 0.5f));
    ASSERT_GE(half->Vertices().size(), 2u);
    EXPECT_FLOAT_EQ(half->Vertices()[0], 100.0f);
    // 80 more: the window slides; the front is cut to keep 100 samples, the trace starts at 0.
    std::vector<float> rising;
    for (int i = 0; i < 80; ++i)
        rising.push_back(0.5f + 0.005f * float(i));
    half->Append(rising);
    EXPECT_EQ(half->GetSampleCount(), 100u);
    float run = 0.0f;
    for (const auto& point : half->GetHistory())
        run += point.mRun;
    EXPECT_FLOAT_EQ(run, 100.0f);   // each sample one step after the start
    EXPECT_FLOAT_EQ(half->Vertices()[0], 0.0f);
}

TEST(FeedbackTracerHistory, GridColumnsGroupAsTheirCountSays)
{
    struct Case
    {
        unsigned mColumns, mLine;
        float mAlpha;
    };
    for (const Case& c : {Case{8, 3, 1.0f}, Case{16, 4, 1.0f}, Case{16, 5, 0.35f}, Case{32, 4, 0.675f},
                          Case{32, 2, 0.35f}, Case{32, 8, 1.0f}, Case{12, 3, 1.0f}, Case{12, 4, 0.35f},
                          Case{24, 8, 1.0f}, Case{24, 9, 0.35f}})
        EXPECT_FLOAT_EQ(FeedbackTracer::GridLineAlpha(c.mLine, c.mColumns), c.mAlpha) << c.mColumns << " " << c.mLine;
}

class FeedbackTracers : public Corvane::Test::BuilderTest
{
protected:
    FeedbackTracers()
    {
        mParams[1] = {"Env", {}, 0, 0.0f, std::string(400 * sizeof(float), '\0')};
        mParams[2] = {"Bytes", {}, 0, 0.0f, std::string("\x00\x80\xff", 3)};
    }
    FeedbackTracer& Built(const std::string& inAttributes)
    {
        EXPECT_TRUE(Build(R"(<gui><components x="0" y="0" w="PW" h="PH"><feedbacktracer title="Trace" x="0" y="0"
            w="400" h="120" )" + inAttributes + "/></components></gui>"))
            << Error();
        return dynamic_cast<FeedbackTracer&>(*Find("Trace"));
    }
    // The engine reports a block through the data parameter.
    void Report(FeedbackTracer& ioTracer, uint32_t inId, const std::string& inBytes)
    {
        mBuilder->mParams[inId].mData = inBytes;
        ioTracer.ParameterValueChanged(int32_t(inId));
    }
    static std::string Floats(const std::vector<float>& inValues)
    {
        std::string bytes(inValues.size() * sizeof(float), '\0');
        std::memcpy(bytes.data(), inValues.data(), bytes.size());
        return bytes;
    }
    static void Call(FeedbackTracer& ioTracer, const char* inSlot, const std::string& inText)
    {
        ASSERT_TRUE(ioTracer.RegisterSlotImpl(inSlot));
        boost::any_cast<std::function<void(const std::string&)>>(ioTracer.FindSlot(inSlot)->value)(inText);
    }
    static void Call(FeedbackTracer& ioTracer, const char* inSlot, int inValue)
    {
        ASSERT_TRUE(ioTracer.RegisterSlotImpl(inSlot));
        boost::any_cast<std::function<void(int)>>(ioTracer.FindSlot(inSlot)->value)(inValue);
    }
};

TEST_F(FeedbackTracers, BytesSlotsAndTheirRefusal)
{
    FeedbackTracer& bytes = Built(R"(param="Bytes" feedback-data-type="byte" feedback-history-size="30")");
    Report(bytes, 2, std::string("\x00\xff\x80", 3));
    ASSERT_EQ(bytes.GetHistory().size(), 4u);
    EXPECT_FLOAT_EQ(bytes.GetHistory()[1].mValue, 0.0f);
    EXPECT_FLOAT_EQ(bytes.GetHistory()[2].mValue, 1.0f);
    EXPECT_NEAR(bytes.GetHistory()[3].mValue, 0.50196f, 1e-5f);

    // The history size defaults to the data size in bytes.
    FeedbackTracer& tracer = Built(R"(param="Env" horizontal-grid="16")");
    EXPECT_EQ(tracer.GetHistorySize(), 1600u);
    Call(tracer, "SetFeedbackColor", std::string("zz"));
    EXPECT_EQ(tracer.mFeedbackColour, juce::Colour(0x00FFFFFFu));
    Call(tracer, "SetFeedbackColor", std::string("80FF0000"));
    EXPECT_EQ(tracer.mFeedbackColour, juce::Colour(0x80FF0000u));
    for (const auto& [slot, value, bipolar] : std::vector<std::tuple<const char*, int, bool>>{
             {"SetBipolar", 2, true}, {"SetUnipolar", 1, false}, {"SetUnipolar", 0, true}, {"SetBipolar", 0, false}})
    {
        Call(tracer, slot, value);
        EXPECT_EQ(tracer.IsBipolar(), bipolar) << slot << " " << value;
    }
    // Switched off, the trace keeps nothing; back on, it starts from the next block.
    Report(tracer, 1, Floats(std::vector<float>(400, 0.25f)));
    EXPECT_EQ(tracer.GetSampleCount(), 400u);
    Call(tracer, "ShowFeedback", 0);
    EXPECT_TRUE(tracer.GetHistory().empty());
    Report(tracer, 1, Floats(std::vector<float>(400, 0.25f)));
    EXPECT_EQ(tracer.GetSampleCount(), 0u);
    Call(tracer, "ShowFeedback", 1);
    Report(tracer, 1, Floats(std::vector<float>(400, 0.25f)));
    EXPECT_EQ(tracer.GetSampleCount(), 400u);

    EXPECT_FALSE(Build(R"(<gui><components x="0" y="0" w="PW" h="PH"><feedbacktracer title="Trace" x="0" y="0"
        w="40" h="20" param="Env" feedback-data-type="double"/></components></gui>)"));
    EXPECT_NE(Error().find("Trace: feedback-data-type unknown: double"), std::string::npos) << Error();
}

// A view of an envelope's level falling and rising over four blocks: the software painting and the
// OpenGL pass of the same state.
class FeedbackTracerDisplay : public Corvane::Test::EditorPathsTest
{
protected:
    void SetUp() override
    {
        EditorPathsTest::SetUp();
        WriteGui(R"(<gui><components x="0" y="0" w="PW" h="PH" bg-color="FF15181E">
          <feedbacktracer title="Trace" x="20" y="20" w="360" h="120" param="Env" bg-color="FF1E2127"
            feedback-color="FF4FC3F7" grid-color="40FFFFFF" graduation-color="60FFFFFF" center-color="A0FFFFFF"
            horizontal-grid="16" vertical-grid="4" line-thickness="3" line-thickness-relative-to-width="0"
            glow-size="6" with-alpha="1" feedback-history-size="1600"/></components></gui>)");
    }
    Corvane::Test::TestEditor& Open(bool inOpenGL)
    {
        std::map<uint32_t, Corvane::Test::TestParam> params;
        params[1] = {"Env", {}, 0, 0.0f, std::string(400 * sizeof(float), '\0')};
        auto& editor = OpenEditor(params, inOpenGL, {30, 30});
        auto& tracer = dynamic_cast<FeedbackTracer&>(*editor.mTestBuilder->GetSharedComponent("Trace"));
        // Four blocks of a decaying and retriggered envelope.
        for (int block = 0; block < 4; ++block)
        {
            std::vector<float> values;
            for (int i = 0; i < 400; ++i)
            {
                const float t = float(block * 400 + i) / 800.0f;
                values.push_back(std::exp(-3.0f * (t - std::floor(t))) * 0.9f);
            }
            std::string bytes(values.size() * sizeof(float), '\0');
            std::memcpy(bytes.data(), values.data(), bytes.size());
            editor.mTestBuilder->mParams[1].mData = bytes;
            tracer.ParameterValueChanged(1);
        }
        return editor;
    }
};

TEST_F(FeedbackTracerDisplay, TheTraceDrawsWithAndWithoutOpenGL)
{
    Corvane::Test::LogCapture log({"gui"}, "feedback_tracer");
    auto& software = Open(false);
    ASSERT_TRUE(software.mTestBuilder->GetLastError().empty()) << software.mTestBuilder->GetLastError();
    const juce::Image painted = Corvane::Test::RenderComponent(software);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(painted, "builder", "feedback-tracer"));
    software.removeFromDesktop();

    auto& opengl = Open(true);
    const juce::Image screen = ScreenAfterFrame(opengl);
    EXPECT_FALSE(log.Contains("[CorvaneContext] Shader program")) << log.All();   // found and compiled
    EXPECT_FALSE(log.Contains("[OpenGL Error]")) << log.All();
    // The two paths draw the same trace: the line's pixels lie where the software painting has them.
    EXPECT_TRUE(Corvane::Test::PicturesMatch(screen, painted, "builder", "feedback-tracer-opengl", {48, 0.03}));
    opengl.removeFromDesktop();
}

} // namespace
