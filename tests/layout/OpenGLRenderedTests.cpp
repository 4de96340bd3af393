// The OpenGL-rendered component built from XML, on the private X server with Mesa's software
// OpenGL: its texture shows what the software path paints, in its place between what lies below
// it and what lies above it, it is painted again only when the component or a child asks for a
// repaint (not when something over it changes), and a new context paints it anew.
#include "jucecorvanelib/src/widgets/OpenGLRenderedSmartComponent.h"
#include "tests/builder/ViewTestSupport.h"
#include "tests/common/LogCapture.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace std::chrono_literals;
using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::Test;

namespace
{

const char* const kDocument = R"(<gui><components x="0" y="0" w="PW" h="PH">
  <smartcomponent title="Backdrop" x="0" y="0" w="PW" h="PH" bg-color="FF1B1B20"/>
  <opengl-smartcomponent title="Card" x="40" y="30" w="240" h="150" bg-color="FF2E3440"
      rounded-corners-size="12" border="1" border-color="FF88C0D0">
    <smartcomponent title="Caption" x="12" y="12" w="216" h="40" bg-color="FF3B4252" rounded-corners-size="6"
        text="Cutoff 1.2 kHz" text-color="FFFFFFFF" text-fontsize="18"/>
    <smartcomponent title="Level" x="12" y="70" w="150" h="24" bg-color="FF00B37E"/>
    <smartcomponent title="Mark" x="170" y="66" w="32" h="32" bg-color="80EBCB8B" rounded-corners-size="16"/>
  </opengl-smartcomponent>
  <smartcomponent title="Over" x="220" y="150" w="120" h="60" bg-color="C0BF616A" rounded-corners-size="8"
      text="over" text-color="FFFFFFFF"/>
</components></gui>)";

class OpenGLRendered : public DisplayTest
{
protected:
    void SetUp() override
    {
        UseBuiltContent();
        char pattern[] = "/tmp/opengl-rendered-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        mFolder = pattern;
        std::ofstream(mFolder + "/gui.xml") << kDocument;
    }
    void TearDown() override
    {
        mEditors.clear();
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }
    TestEditor& Open(bool inOpenGL)
    {
        mEditors.push_back(std::make_unique<TestEditor>(mFolder + "/gui.xml"));
        TestEditor& editor = *mEditors.back();
        EXPECT_TRUE(editor.mTestBuilder->GetLastError().empty()) << editor.mTestBuilder->GetLastError();
        if (inOpenGL)
        {
            editor.setTopLeftPosition(30, 30);
            editor.addToDesktop(0);
            editor.setVisible(true);
            editor.mView->CreateOpenGLContext();
        }
        return editor;
    }
    static OpenGLRenderedSmartComponent* Card(TestEditor& inEditor)
    {
        return dynamic_cast<OpenGLRenderedSmartComponent*>(inEditor.mTestBuilder->GetSharedComponent("Card"));
    }
    // Waits for a frame rendered after this call began.
    static bool NextFrame(TestEditor& inEditor)
    {
        const int64_t frames = inEditor.mView->GetFrameCount();
        if (juce::OpenGLContext* context = inEditor.mView->GetDrawingState().mOpenGLContext)
            context->triggerRepaint();
        return UiSession::RunUntil([&] { return inEditor.mView->GetFrameCount() > frames; }, 20000ms);
    }
    // The screen once it shows the expected picture (or the last capture when it never does).
    static juce::Image ScreenShowing(TestEditor& inEditor, const juce::Image& inExpected)
    {
        juce::Image screen;
        UiSession::RunUntil(
            [&] {
                screen = CaptureScreen(inEditor.getScreenBounds());
                return ComparePictures(screen, inExpected, 24).mShare < 0.01;
            },
            20000ms);
        return screen;
    }

    std::string mFolder;
    std::vector<std::unique_ptr<TestEditor>> mEditors;
};

} // namespace

TEST_F(OpenGLRendered, TheTextureShowsTheSoftwarePictureAndIsPaintedOnlyWhenInvalidated)
{
    LogCapture log({"gui"}, "opengl_rendered");
    TestEditor& software = Open(false);
    ASSERT_NE(Card(software), nullptr);
    EXPECT_EQ(Card(software)->GetCachedTexture(), nullptr);   // no context: painted by the toolkit
    const juce::Image painted = RenderComponent(software);
    EXPECT_TRUE(MatchesPicture(painted, "layout", "opengl-rendered"));

    TestEditor& opengl = Open(true);
    OpenGLRenderedSmartComponent* card = Card(opengl);
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(UiSession::RunUntil([&] { return card->GetTextureUpdateCount() > 0; }, 20000ms))
        << "no texture painted: is Mesa's GLX installed? context " << opengl.mView->HasOpenGLContext();
    ASSERT_NE(card->GetCachedTexture(), nullptr);
    EXPECT_EQ(card->GetCachedTexture()->GetTextureSize(), juce::Rectangle<int>(240, 150));
    const juce::Image screen = ScreenShowing(opengl, painted);
    EXPECT_TRUE(PicturesMatch(screen, painted, "layout", "opengl-rendered-screen", {24, 0.01}));
    EXPECT_FALSE(log.Contains("[OpenGL Error]")) << log.All();

    // Frames without a repaint draw the texture as it is.
    const int64_t updates = card->GetTextureUpdateCount();
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(NextFrame(opengl));
    EXPECT_EQ(card->GetTextureUpdateCount(), updates);
    // What lies over the component changes: the texture is drawn again as it is.
    for (TestEditor* editor : {&software, &opengl})
        editor->mTestBuilder->GetSharedComponent("Over")->SetText("moved over");
    const juce::Image over = RenderComponent(software);
    EXPECT_TRUE(PicturesMatch(ScreenShowing(opengl, over), over, "layout", "opengl-rendered-over", {24, 0.01}));
    EXPECT_EQ(card->GetTextureUpdateCount(), updates);

    // A child's repaint: one more painting, and the screen follows the software path.
    for (TestEditor* editor : {&software, &opengl})
        editor->mTestBuilder->GetSharedComponent("Caption")->SetText("Cutoff 3.4 kHz");
    ASSERT_TRUE(UiSession::RunUntil([&] { return card->GetTextureUpdateCount() > updates; }, 20000ms));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(NextFrame(opengl));
    EXPECT_EQ(card->GetTextureUpdateCount(), updates + 1);
    const juce::Image changed = RenderComponent(software);
    EXPECT_GT(ComparePictures(changed, over, 24).mDifferingPixels, 50);
    EXPECT_TRUE(PicturesMatch(ScreenShowing(opengl, changed), changed, "layout", "opengl-rendered-changed", {24, 0.01}));

    // A picture of the view made on the message thread shows the component as software painting.
    const juce::Image picture = opengl.mView->RenderToCachedImage();
    EXPECT_TRUE(PicturesMatch(picture, changed, "layout", "opengl-rendered-picture"));
    opengl.removeFromDesktop();
}

TEST_F(OpenGLRendered, ANewContextPaintsTheWholeComponentAgain)
{
    TestEditor& software = Open(false);
    const juce::Image painted = RenderComponent(software);
    TestEditor& opengl = Open(true);
    OpenGLRenderedSmartComponent* card = Card(opengl);
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(UiSession::RunUntil([&] { return card->GetTextureUpdateCount() > 0; }, 20000ms));

    opengl.mView->DeleteOpenGLContext();
    EXPECT_EQ(card->GetCachedTexture(), nullptr);
    // Without a context the toolkit paints it again.
    EXPECT_TRUE(PicturesMatch(RenderComponent(opengl), painted, "layout", "opengl-rendered-closed"));

    const int64_t updates = card->GetTextureUpdateCount();
    opengl.mView->CreateOpenGLContext();
    ASSERT_TRUE(UiSession::RunUntil([&] { return card->GetTextureUpdateCount() > updates; }, 20000ms));
    ASSERT_NE(card->GetCachedTexture(), nullptr);
    EXPECT_TRUE(card->GetCachedTexture()->GetDirtyRegion().isEmpty());
    EXPECT_TRUE(PicturesMatch(ScreenShowing(opengl, painted), painted, "layout", "opengl-rendered-reopened", {24, 0.01}));

    // Of no width it has nothing to paint.
    card->setSize(0, 150);
    EXPECT_TRUE(card->GetCachedTexture()->GetDirtyRegion().isEmpty());
    const int64_t before = card->GetTextureUpdateCount();
    ASSERT_TRUE(NextFrame(opengl));
    ASSERT_TRUE(NextFrame(opengl));
    EXPECT_EQ(card->GetTextureUpdateCount(), before);
    opengl.removeFromDesktop();
}
