// The ADSR editor's feedback display in a built view on the private X server: its three kinds
// (smooth scanner, hard scanner, vertical bar) drawn by the root view's OpenGL pass on Mesa's
// software OpenGL through the "common/FunctionTracer" program, against the same view painted
// without OpenGL; and the display following the engine's stage and position as they change.
#include "jucecorvanelib/src/widgets/ADSREnvelope.h"
#include "tests/builder/ViewTestSupport.h"
#include "tests/common/LogCapture.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace std::chrono_literals;
using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::TestEditor;
using Corvane::Test::TestParam;
using Corvane::Test::UiSession;

namespace
{

// These two ids are both the keys under which Open stores the parameters and the ids Play passes
// to ParameterValueChanged, so a change here reaches both places.
constexpr uint32_t kPhase = 5;
constexpr uint32_t kPosition = 6;

// Builds one element of fixed size and look. inAttributes goes in last, just before the tag
// closes, so it must be complete name="value" pairs. The param names have to match those Open
// registers; the titles give each parameter its role in the envelope.
std::string Envelope(const char* inTitle, int inY, const char* inAttributes)
{
    return std::string(R"(<adsrenvelope title=")") + inTitle + R"(" x="20" y=")" + std::to_string(inY) +
           R"(" w="360" h="80" point-size="14" line-thickness="3" bg-color="FF1E2127" fg-color="FF4FC3F7"
             feedback-color="FFFFB300" grid-color="40FFFFFF" horizontal-grid="16" vertical-grid="4"
             fake-decay-release-curve="-4" pt-color="FFFFFFFF" )" +
           inAttributes + R"(>
      <multiple_params param="Attack" title="attack"/><multiple_params param="Decay" title="decay"/>
      <multiple_params param="Sustain" title="sustain"/><multiple_params param="Release" title="release"/>
      <multiple_params param="Phase" title="feedback_current_phase"/>
      <multiple_params param="Position" title="feedback_phase_position"/>
    </adsrenvelope>)";
}

// The three envelopes are bound to the same six parameters, so they differ only in their feedback.
// At 80 high and starting at 10, 105 and 200, they leave 15 pixels between them and never overlap.
// Play and the test look them up by these titles.
const std::string kDocument = R"(<gui><components x="0" y="0" w="PW" h="PH">)" +
                              Envelope("Smooth", 10, R"(feedback-type="smooth-scanner")") +
                              Envelope("Hard", 105, R"(feedback-type="hard-scanner" feedback-width="40")") +
                              Envelope("Bar", 200, R"(feedback-type="vertical-bar" draw-glow="false")") +
                              "</components></gui>";

class EnvelopeFeedbackDisplay : public Corvane::Test::DisplayTest
{
protected:
    void SetUp() override
    {
        Corvane::Test::UseBuiltContent();
        // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer
        // to a literal.
        char pattern[] = "/tmp/envelope-feedback-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        mFolder = pattern;
        // The temporary stream is closed at the end of this statement, so the document is complete
        // on disk before Open hands its path to an editor.
        std::ofstream(mFolder + "/gui.xml") << kDocument;
    }
    void TearDown() override
    {
        // The editors go first, while the folder their document came from still exists; a failure
        // to remove the folder is ignored and does not fail the test.
        mEditors.clear();
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }
    // The editor, on the desktop when it renders with OpenGL; the engine plays the decay's middle.
    TestEditor& Open(bool inOpenGL)
    {
        std::map<uint32_t, TestParam> params;
        params[1] = {"Attack", {}, 0, 0.2f};
        params[2] = {"Decay", {}, 0, 0.35f};
        params[3] = {"Sustain", {}, 0, 0.55f};
        params[4] = {"Release", {}, 0, 0.4f};
        // The index counts from 0 in the list of names: 2 is Decay, and the position of 0.5 below
        // is its middle.
        params[kPhase] = {"Phase", {"Idle", "Attack", "Decay", "Sustain", "Release", "End"}, 2};
        params[kPosition] = {"Position", {}, 0, 0.5f};
        // Each editor is held by pointer, so the reference returned for the first one stays valid
        // when a second Open makes the vector grow.
        mEditors.push_back(std::make_unique<TestEditor>(mFolder + "/gui.xml", nullptr, params));
        TestEditor& editor = *mEditors.back();
        if (inOpenGL)
        {
            editor.setTopLeftPosition(30, 30);
            editor.addToDesktop(0);
            editor.setVisible(true);
            // Comes last because the context needs the native window that addToDesktop creates.
            editor.mView->CreateOpenGLContext();
        }
        return editor;
    }
    // The engine moves on: every envelope of the editor hears of it.
    static void Play(TestEditor& ioEditor, int32_t inPhase, float inPosition)
    {
        // Writing the fake parameters notifies nobody, hence the explicit calls below. Both values
        // are set before the first call, so no envelope sees the new stage with the old position:
        // Play(editor, 4, 0.6f) is Release at 0.6 for all three.
        ioEditor.mTestBuilder->mParams[kPhase].mIndex = inPhase;
        ioEditor.mTestBuilder->mParams[kPosition].mValue = inPosition;
        for (const char* name : {"Smooth", "Hard", "Bar"})
        {
            auto* envelope = dynamic_cast<ADSREnvelope*>(ioEditor.mTestBuilder->GetSharedComponent(name));
            ASSERT_NE(envelope, nullptr) << name;
            envelope->ParameterValueChanged(int32_t(kPhase));
            envelope->ParameterValueChanged(int32_t(kPosition));
        }
    }
    // The screen once the OpenGL pass has drawn a frame asked for now.
    static juce::Image ScreenAfterFrames(TestEditor& inEditor)
    {
        // Read before the repaint is requested; read afterwards, it could already include the new
        // frame, and the wait would then need yet another one.
        const int64_t frames = inEditor.mView->GetFrameCount();
        if (juce::OpenGLContext* context = inEditor.mView->GetDrawingState().mOpenGLContext)
            context->triggerRepaint();
        // EXPECT rather than ASSERT, because a function that returns an image cannot use ASSERT's
        // plain return.
        EXPECT_TRUE(UiSession::RunUntil([&] { return inEditor.mView->GetFrameCount() > frames; }, 20000ms))
            << "no OpenGL frames: is Mesa's GLX installed? context " << inEditor.mView->HasOpenGLContext();
        UiSession::RunFor(200ms);
        return Corvane::Test::CaptureScreen(inEditor.getScreenBounds());
    }

    std::string mFolder;
    std::vector<std::unique_ptr<TestEditor>> mEditors;
};

} // namespace

TEST_F(EnvelopeFeedbackDisplay, OpenGLDrawsWhatTheSoftwarePathPaintsAndFollowsTheEngine)
{
    // Starts before any editor is opened, so messages written while the context and its shader are
    // set up are caught too.
    Corvane::Test::LogCapture log({"gui"}, "envelope_feedback");
    TestEditor& software = Open(false);
    ASSERT_TRUE(software.mTestBuilder->GetLastError().empty()) << software.mTestBuilder->GetLastError();
    // True even though this editor has no context: the answer tells how the widget is meant to be
    // drawn, not which path is in use.
    for (const char* name : {"Smooth", "Hard", "Bar"})
        EXPECT_TRUE(software.mTestBuilder->GetSharedComponent(name)->IsOpenGLRendered()) << name;
    // Serves twice: checked against the stored picture, then used as the reference for the OpenGL
    // screen, so both paths are tied to one image.
    const juce::Image decay = Corvane::Test::RenderComponent(software);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(decay, "builder", "adsr-feedback-decay"));

    TestEditor& opengl = Open(true);
    const juce::Image onScreen = ScreenAfterFrames(opengl);
    EXPECT_FALSE(log.Contains("[CorvaneContext] Shader program")) << log.All();   // found and compiled
    EXPECT_FALSE(log.Contains("[OpenGL Error]")) << log.All();
    EXPECT_TRUE(Corvane::Test::PicturesMatch(onScreen, decay, "builder", "adsr-feedback-decay-opengl", {24, 0.01}));

    // The release plays: the scanners and the bar move right, on both paths alike.
    Play(software, 4, 0.6f);
    Play(opengl, 4, 0.6f);
    const juce::Image release = Corvane::Test::RenderComponent(software);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(release, "builder", "adsr-feedback-release"));
    const juce::Image moved = ScreenAfterFrames(opengl);
    // Compares the screen with its own earlier capture, so a display that stayed at the decay is
    // caught here by itself, apart from the tolerance of the picture match below.
    EXPECT_GT(Corvane::Test::ComparePictures(moved, onScreen, 24).mDifferingPixels, 500);
    EXPECT_TRUE(Corvane::Test::PicturesMatch(moved, release, "builder", "adsr-feedback-release-opengl", {24, 0.01}));
    // Only the window goes here, while the log is still capturing; the editor itself lives in
    // mEditors until TearDown.
    opengl.removeFromDesktop();
}
