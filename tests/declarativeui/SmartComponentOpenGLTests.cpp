// Smart components in a view that renders with OpenGL (Mesa's software OpenGL under the test's
// own X server): a component that draws with OpenGL gets its viewport and scissor from the pass,
// the view on screen matches the same view painted without OpenGL, and a picture of the view
// rendered from the message thread while the render thread runs shows the OpenGL layer.
#include "jucecorvanelib/src/DeclarativeUI/CorvaneContext.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/Pictures.h"
#include "tests/uitest/UiSession.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::DeclarativeUI;
using namespace Corvane::Test;
using namespace std::chrono_literals;
using namespace juce::gl;

namespace {

const juce::Colour kBackdrop(0xff1b1b20);
const juce::Colour kBarTop(0xff2e3440);
const juce::Colour kBarLevel(0xff00b37e);

// A level bar: drawn with OpenGL when its view renders with OpenGL, else painted in software.
class LevelBar : public SmartComponent
{
public:
    LevelBar() : SmartComponent("bar") { SetOpenGLRendered(true); }

    void RenderOpenGLWithinParentContext() override
    {
        glClearColor(kBarTop.getFloatRed(), kBarTop.getFloatGreen(), kBarTop.getFloatBlue(), 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, getWidth(), 0, getHeight(), -1, 1);
        glColor4f(kBarLevel.getFloatRed(), kBarLevel.getFloatGreen(), kBarLevel.getFloatBlue(), 1.0f);
        glBegin(GL_QUADS);
        glVertex2f(0.0f, 0.0f);
        glVertex2f(float(getWidth()), 0.0f);
        glVertex2f(float(getWidth()), float(getHeight()) * 0.6f);
        glVertex2f(0.0f, float(getHeight()) * 0.6f);
        glEnd();
    }
    void PaintContent(juce::Graphics& g) override
    {
        const CorvaneContext* context = GetDrawableContext();
        if (context != nullptr && context->mOpenGLContext != nullptr)
            return;   // drawn by the OpenGL pass
        g.fillAll(kBarTop);
        g.setColour(kBarLevel);
        g.fillRect(getLocalBounds().withTrimmedTop(juce::roundToInt(getHeight() * 0.4f)));
    }
};

// The view: its OpenGL pass renders the components; their software painting goes over it.
class View : public SmartComponent, public juce::OpenGLRenderer
{
public:
    explicit View(bool inOpenGL) : SmartComponent("view"), mUseOpenGL(inOpenGL)
    {
        setSize(220, 120);
        mContext.mRoot = this;
        // Named children, as the builder makes them.
        mBar.setBounds(20, 20, 30, 80);
        addAndMakeVisible(mBar);
        AddNamedChild(&mBar);
        mText.setBounds(70, 40, 130, 40);
        mText.GetDrawable().SetBackgroundColour(juce::Colour(0xff3b4252));
        mText.GetDrawable().SetRoundedCornersSize(8.0f);
        mText.GetDrawable().SetRoundedCorners(15);
        mText.GetDrawable().SetTextColour(juce::Colours::white);
        mText.SetText("-12.0 dB");
        addAndMakeVisible(mText);
        AddNamedChild(&mText);
        if (mUseOpenGL)
        {
            mOpenGL.setRenderer(this);
            mOpenGL.setComponentPaintingEnabled(true);
            mOpenGL.setContinuousRepainting(true);
            mContext.mOpenGLContext = &mOpenGL;
        }
        for (SmartComponent* c : {static_cast<SmartComponent*>(this), static_cast<SmartComponent*>(&mBar),
                                  &mText})
        {
            c->SetDrawableContext(&mContext);
            c->RegisterInContext();
        }
        if (mUseOpenGL)
            mOpenGL.attachTo(*this);
    }
    ~View() override
    {
        if (mUseOpenGL)
            mOpenGL.detach();
    }

    void PaintContent(juce::Graphics& g) override
    {
        if (!mUseOpenGL)
            g.fillAll(kBackdrop);   // the OpenGL pass clears to it
    }
    void newOpenGLContextCreated() override { OpenGLContextCreated(); }
    void openGLContextClosing() override
    {
        OpenGLContextClosing();
        mContext.ReleasePrograms();
    }
    void renderOpenGL() override
    {
        const std::lock_guard<std::mutex> lock(mContext.mRenderLock);
        mContext.mRenderScale = float(mOpenGL.getRenderingScale());
        mContext.mTransform = {};
        glDisable(GL_SCISSOR_TEST);
        glClearColor(kBackdrop.getFloatRed(), kBackdrop.getFloatGreen(), kBackdrop.getFloatBlue(), 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        mContext.PushClipViewport(getLocalBounds());
        mContext.SetComponentViewport();
        RenderOpenGLChildren({0, 0});
        mContext.PopClipViewport();
        glDisable(GL_SCISSOR_TEST);
        ++mFrames;
    }

    bool mUseOpenGL;
    juce::OpenGLContext mOpenGL;
    CorvaneContext mContext;
    LevelBar& mBar = *new LevelBar();
    SmartComponent& mText = *new SmartComponent("level");
    std::atomic<int> mFrames{0};
};

class SmartComponentOpenGL : public DisplayTest
{
protected:
    void SetUp() override { UseBuiltContent(); }
};

} // namespace

TEST_F(SmartComponentOpenGL, TheOpenGLPassDrawsWhatTheSoftwarePathPaints)
{
    View software(false);
    const juce::Image painted = RenderComponent(software);

    View view(true);
    view.setTopLeftPosition(40, 40);
    view.addToDesktop(0);
    view.setVisible(true);
    ASSERT_TRUE(UiSession::RunUntil([&] { return view.mFrames.load() >= 5; }, 20000ms))
        << "no OpenGL frames: is Mesa's GLX installed?";
    UiSession::RunFor(200ms);
    const juce::Image screen = CaptureScreen(view.getScreenBounds());
    EXPECT_TRUE(PicturesMatch(screen, painted, "declarativeui", "opengl-view"));
    EXPECT_TRUE(MatchesPicture(screen, "declarativeui", "opengl-view"));

    // A picture of the view made on the message thread while the render thread runs.
    const juce::Image picture = view.RenderToCachedImage();
    ASSERT_TRUE(picture.isValid());
    EXPECT_EQ(picture.getPixelAt(35, 90), kBarLevel);
    EXPECT_EQ(picture.getPixelAt(35, 25), kBarTop);
    // The picture has no backdrop of its own.
    const juce::Image composed = RenderPainted(picture.getWidth(), picture.getHeight(),
                                               [&](juce::Graphics& g) { g.drawImageAt(picture, 0, 0); }, kBackdrop);
    EXPECT_TRUE(PicturesMatch(composed, painted, "declarativeui", "opengl-view-picture"));
    view.removeFromDesktop();
}

TEST_F(SmartComponentOpenGL, ClipViewportsNestAndEmptyOnesSkipTheirComponents)
{
    CorvaneContext context(nullptr, 2.0f);
    context.PushClipViewport({10, 10, 50, 30});
    EXPECT_EQ(context.GetTopScissor(), juce::Rectangle<int>(20, 20, 100, 60));
    context.PushClipViewport({40, 20, 50, 30});
    EXPECT_EQ(context.GetTopScissor(), juce::Rectangle<int>(80, 40, 40, 40));
    context.PushClipViewport({200, 200, 5, 5});
    EXPECT_TRUE(context.GetTopScissor().isEmpty());
    EXPECT_EQ(context.GetTopScissor(), juce::Rectangle<int>());
    context.PopClipViewport();
    context.PopClipViewport();
    context.PopClipViewport();
    EXPECT_FALSE(context.HasClipViewport());
}
