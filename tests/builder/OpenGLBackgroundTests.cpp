// The view's OpenGL background named by the components element's "opengl-bg", on the private X
// server with Mesa's software OpenGL: a picture of the view lays what the background draws under
// the software painting; a name that is missing, or names a component that draws no background,
// gives none, and the view forgets a background whose component went.
#include "jucecorvanelib/src/DeclarativeUI/IOpenGLBackground.h"
#include "tests/builder/ViewTestSupport.h"
#include "tests/common/LogCapture.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>

using namespace std::chrono_literals;
using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::Test;

namespace
{

// Draws with OpenGL: fills the view's area with one colour, and tells the size it was given.
struct Backdrop : DeclarativeUI::SmartComponent, IOpenGLBackground
{
    explicit Backdrop(const std::string& inName) : SmartComponent(inName) { SetOpenGLRendered(true); }
    void RenderOpenGLBackground(int inWidth, int inHeight) override
    {
        using namespace juce::gl;
        glClearColor(0x2Bu / 255.0f, 0x80u / 255.0f, 0x4Cu / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        mSize = inWidth * 10000 + inHeight;
        ++mCalls;
    }
    std::atomic<int> mSize{0};
    std::atomic<int> mCalls{0};
};

DeclarativeUI::SmartComponent* MakeBackdrop(const rapidxml::xml_node<char>& inNode, const std::string& inTitle)
{
    return std::string(inNode.name()) == "backdrop" ? new Backdrop(inTitle) : nullptr;
}

// The components element's attributes, then what it holds: the backdrop, a card drawn with
// OpenGL and a panel the toolkit paints.
std::string Document(const std::string& inRootAttributes, const std::string& inStyles = {})
{
    return R"(<gui><predefined-styles>)" + inStyles + R"(</predefined-styles>
      <components x="0" y="0" w="PW" h="PH" )" + inRootAttributes + R"(>
        <backdrop title="Backdrop" x="0" y="0" w="PW" h="PH"/>
        <opengl-smartcomponent title="Card" x="40" y="30" w="160" h="100" bg-color="FF2E3440"
            rounded-corners-size="10"/>
        <smartcomponent title="Panel" x="220" y="60" w="140" h="80" bg-color="FFBF616A" text="software"
            text-color="FFFFFFFF" text-fontsize="18"/>
      </components></gui>)";
}

class OpenGLBackground : public DisplayTest
{
protected:
    void SetUp() override
    {
        UseBuiltContent();
        char pattern[] = "/tmp/opengl-background-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        mFolder = pattern;
    }
    void TearDown() override
    {
        mEditors.clear();
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }
    TestEditor& Open(const std::string& inDocument, bool inOpenGL)
    {
        const std::string path = mFolder + "/gui" + std::to_string(mEditors.size()) + ".xml";
        std::ofstream(path) << inDocument;
        mEditors.push_back(std::make_unique<TestEditor>(path, nullptr, std::map<uint32_t, TestParam>{}, &MakeBackdrop));
        TestEditor& editor = *mEditors.back();
        EXPECT_TRUE(editor.mTestBuilder->GetLastError().empty()) << editor.mTestBuilder->GetLastError();
        if (inOpenGL)
        {
            editor.setTopLeftPosition(30, 30);
            editor.addToDesktop(0);
            editor.setVisible(true);
            editor.mView->CreateOpenGLContext();
            const int64_t frames = editor.mView->GetFrameCount();
            if (juce::OpenGLContext* context = editor.mView->GetDrawingState().mOpenGLContext)
                context->triggerRepaint();
            EXPECT_TRUE(UiSession::RunUntil([&] { return editor.mView->GetFrameCount() > frames; }, 20000ms))
                << "no OpenGL frames: is Mesa's GLX installed?";
        }
        return editor;
    }
    static Backdrop* BackdropOf(TestEditor& inEditor)
    {
        return dynamic_cast<Backdrop*>(inEditor.mTestBuilder->GetSharedComponent("Backdrop"));
    }

    std::string mFolder;
    std::vector<std::unique_ptr<TestEditor>> mEditors;
};

} // namespace

TEST_F(OpenGLBackground, APictureOfTheViewShowsTheBackgroundUnderTheSoftwarePainting)
{
    LogCapture log({"gui"}, "opengl_background");
    TestEditor& editor = Open(Document(R"(opengl-bg="Backdrop")"), true);
    Backdrop* backdrop = BackdropOf(editor);
    ASSERT_NE(backdrop, nullptr);
    ASSERT_EQ(editor.mView->GetOpenGLBackground(), backdrop);

    const juce::Image picture = editor.mView->RenderToCachedImage();
    ASSERT_TRUE(picture.isValid());
    EXPECT_EQ(backdrop->mCalls, 1) << "drawn for the picture only";
    EXPECT_EQ(backdrop->mSize, 400 * 10000 + 300);
    // Where nothing is painted the background shows; the card and the panel lie over it.
    EXPECT_EQ(picture.getPixelAt(10, 10), juce::Colour(0xFF2B804Cu));
    EXPECT_EQ(picture.getPixelAt(390, 290), juce::Colour(0xFF2B804Cu));
    EXPECT_EQ(picture.getPixelAt(120, 80), juce::Colour(0xFF2E3440u));
    EXPECT_EQ(picture.getPixelAt(225, 65), juce::Colour(0xFFBF616Au));
    EXPECT_TRUE(MatchesPicture(picture, "builder", "opengl-background"));
    EXPECT_FALSE(log.Contains("[OpenGL Error]")) << log.All();

    // Without a background nothing of it shows. One OpenGL view at a time: the toolkit renders
    // every context of the process on one thread, and a picture waits for that thread while the
    // other view's frame may wait for the message thread.
    mEditors.clear();
    TestEditor& plain = Open(Document(""), true);
    EXPECT_EQ(plain.mView->GetOpenGLBackground(), nullptr);
    const juce::Image without = plain.mView->RenderToCachedImage();
    EXPECT_NE(without.getPixelAt(10, 10), juce::Colour(0xFF2B804Cu));
    EXPECT_EQ(without.getPixelAt(120, 80), juce::Colour(0xFF2E3440u));
    EXPECT_EQ(BackdropOf(plain)->mCalls, 0);
}

TEST_F(OpenGLBackground, OnlyAComponentThatDrawsABackgroundBecomesIt)
{
    struct Case
    {
        const char* mRootAttributes;
        const char* mStyles;
        const char* mExpected;   // the component that becomes the background, or none
    };
    for (const Case& c : {Case{R"(opengl-bg="Backdrop")", "", "Backdrop"},
                          Case{R"(predefined-style="Root")", R"(<predefined-style title="Root" opengl-bg="Backdrop"/>)",
                               "Backdrop"},
                          Case{R"(opengl-bg="Panel")", "", nullptr}, Case{R"(opengl-bg="Missing")", "", nullptr},
                          Case{"", "", nullptr}})
    {
        SCOPED_TRACE(std::string(c.mRootAttributes) + c.mStyles);
        TestEditor& editor = Open(Document(c.mRootAttributes, c.mStyles), false);
        IOpenGLBackground* expected = c.mExpected != nullptr ? BackdropOf(editor) : nullptr;
        EXPECT_EQ(editor.mView->GetOpenGLBackground(), expected);
    }

    // The view forgets a background whose component went.
    TestEditor& editor = Open(Document(R"(opengl-bg="Backdrop")"), false);
    ASSERT_NE(editor.mView->GetOpenGLBackground(), nullptr);
    editor.mTestBuilder->GetShared().mSharedComponents.erase("Backdrop");
    editor.mView->ReleaseNamedChild("Backdrop").reset();
    EXPECT_EQ(editor.mView->GetOpenGLBackground(), nullptr);
}

// The toolkit renders the OpenGL contexts of the process on one thread. While another view keeps
// that thread waiting for the message thread (its components repaint all the time), a picture of
// this view gives up on its OpenGL layers after a while instead of waiting for ever, and gets them
// again once the other view is quiet.
TEST_F(OpenGLBackground, APictureDoesNotWaitForEverOnAnotherViewsFrames)
{
    LogCapture log({"gui"}, "opengl_background_busy");
    TestEditor& busy = Open(Document(""), true);
    TestEditor& pictured = Open(Document(R"(opengl-bg="Backdrop")"), true);
    struct Repainter : juce::Timer
    {
        void timerCallback() override { mPanel->SetText("busy " + std::to_string(++mCount)); }
        DeclarativeUI::SmartComponent* mPanel = nullptr;
        int mCount = 0;
    } repainter;
    repainter.mPanel = busy.mTestBuilder->GetSharedComponent("Panel");
    repainter.startTimerHz(200);
    UiSession::RunUntil([&] { return repainter.mCount > 20; }, 5000ms);

    const auto start = std::chrono::steady_clock::now();
    const juce::Image picture = pictured.mView->RenderToCachedImage();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    ASSERT_TRUE(picture.isValid());
    EXPECT_EQ(picture.getPixelAt(225, 65), juce::Colour(0xFFBF616Au)) << "the software painting is there";

    repainter.stopTimer();
    UiSession::RunFor(200ms);
    juce::Image quiet;
    ASSERT_TRUE(UiSession::RunUntil(
        [&] {
            quiet = pictured.mView->RenderToCachedImage();
            return quiet.isValid() && quiet.getPixelAt(10, 10) == juce::Colour(0xFF2B804Cu);
        },
        20000ms))
        << log.All();
    EXPECT_EQ(quiet.getPixelAt(225, 65), juce::Colour(0xFFBF616Au));
}
