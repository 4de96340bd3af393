// The OpenGL fill and blur passes on Mesa's software OpenGL under the test's own X server, against
// the software painting path; and the look-and-feel's widgets in a real window.
#include "jucecorvanelib/src/DeclarativeUI/CorvaneContext.h"
#include "jucecorvanelib/src/graphics/OpenGLGraphicalUtility.h"
#include "jucecorvanelib/src/graphics/SoftwareBlur.h"

#include "tests/common/LogCapture.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/Pictures.h"
#include "tests/uitest/UiSession.h"

#include <atomic>

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::Test;
using namespace std::chrono_literals;
using namespace juce::gl;

namespace {

// Draws one scene twice, a star and a blurred square, through OpenGL in a real window and in
// software, and compares the two pictures. The constants and StarPoints feed both sides, so a
// change there moves both together; the square and the blending are written out on each side and
// have to be kept in step by hand. The OpenGL side runs in callbacks of the context that GLScene
// attaches, and the test waits on the frame counter before it captures the screen.
constexpr int kWidth = 200;
constexpr int kHeight = 120;
const juce::Colour kBackground(0xff1b1b20);
const juce::Colour kFill(0xff008ff7);
const juce::Rectangle<float> kBlurArea(110.0f, 20.0f, 80.0f, 80.0f);
constexpr float kSigma = 3.0f;

// A five-pointed star drawn in one stroke: its centre is covered twice.
std::vector<juce::Point<float>> StarPoints()
{
    std::vector<juce::Point<float>> points;
    for (int i = 0; i < 5; ++i)
    {
        // Starts at the top, as y grows downwards, and steps two fifths of a turn, so each line
        // skips a corner: i = 0 gives (55, 17) and i = 1, at 54 degrees, about (81.5, 98.4).
        const float angle = -juce::MathConstants<float>::halfPi + i * 2.0f * juce::MathConstants<float>::twoPi / 5.0f;
        points.emplace_back(55.0f + 45.0f * std::cos(angle), 62.0f + 45.0f * std::sin(angle));
    }
    return points;
}

// What the OpenGL passes draw, painted in software.
juce::Image SoftwarePicture()
{
    return RenderPainted(kWidth, kHeight, [](juce::Graphics& g) {
        g.fillAll(kBackground);
        juce::Path star;
        // Even-odd filling leaves the middle, which is covered twice, as a hole; the non-zero rule
        // would fill it.
        star.setUsingNonZeroWinding(false);
        const auto points = StarPoints();
        star.startNewSubPath(points[0]);
        for (size_t i = 1; i < points.size(); ++i)
            star.lineTo(points[i]);
        star.closeSubPath();
        g.setColour(kFill);
        g.fillPath(star);

        juce::Image glow(juce::Image::ARGB, static_cast<int>(kBlurArea.getWidth()),
                         static_cast<int>(kBlurArea.getHeight()), true, juce::SoftwareImageType());
        {
            juce::Graphics gg(glow);
            gg.setColour(juce::Colours::white);
            // The square is centred, 25 + 30 + 25 = 80, so the upward y axis of the OpenGL
            // callback gives the same picture. The margin is over eight sigma, which lets the blur
            // fade out before the edge.
            gg.fillRect(25, 25, 30, 30);
        }
        SoftwareGaussianBlur(glow, kSigma, 1.0f);
        g.drawImageAt(glow, static_cast<int>(kBlurArea.getX()), static_cast<int>(kBlurArea.getY()));
    }, kBackground);
}

class GLScene : public juce::Component, public juce::OpenGLRenderer
{
public:
    GLScene()
    {
        setSize(kWidth, kHeight);
        mOpenGL.setPixelFormat(juce::OpenGLPixelFormat(8, 8, 16, 8));
        mOpenGL.setRenderer(this);
        mOpenGL.setComponentPaintingEnabled(false);
        mOpenGL.setContinuousRepainting(true);
        // Comes last: the pixel format and the renderer have to be set before attaching, and the
        // callbacks can start from here on.
        mOpenGL.attachTo(*this);
    }
    // Detaching while the members are alive matters: it runs openGLContextClosing, which uses
    // mBlur and mContext, and both would be destroyed before mOpenGL.
    ~GLScene() override { mOpenGL.detach(); }

    void newOpenGLContextCreated() override { mContext = std::make_unique<CorvaneContext>(&mOpenGL, 1.0f); }
    void openGLContextClosing() override
    {
        // Framebuffers and programs belong to the OpenGL context, so they are released here, while
        // it is still active.
        mBlur.ReleaseFramebuffers();
        mContext->ReleasePrograms();
    }
    void renderOpenGL() override
    {
        using G = OpenGLGraphicalUtility;
        const float scale = static_cast<float>(mOpenGL.getRenderingScale());
        glViewport(0, 0, juce::roundToInt(kWidth * scale), juce::roundToInt(kHeight * scale));
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Multiplies the current matrix, so without the glLoadIdentity before it the scale would
        // build up from frame to frame. Naming kHeight as the bottom makes y grow downwards, as in
        // the software picture.
        glOrtho(0, kWidth, kHeight, 0, -1, 1);
        // A scissor box left on would also limit the glClear below.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(kBackground.getFloatRed(), kBackground.getFloatGreen(), kBackground.getFloatBlue(), 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

        std::vector<float> fan;
        for (const auto& p : StarPoints())
            G::AppendPoint(fan, p);
        // The box encloses the star's circle: centre (55, 62) less the radius 45 gives (10, 17),
        // and twice the radius gives 90.
        G::FillPath(fan, {10.0f, 17.0f, 90.0f, 90.0f}, kFill, GL_TRIANGLE_FAN);

        mBlur.mSigma = kSigma;
        mBlur.Apply(mContext.get(), kBlurArea, [] {
            glOrtho(0, kBlurArea.getWidth(), 0, kBlurArea.getHeight(), -1, 1);
            G::FillRect(25.0f, 25.0f, 30.0f, 30.0f, 0xffffffff);
        });
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        G::CheckGLError(__FILE__, __LINE__);
        // Counted after the drawing, so a frame the test sees counted has issued all its commands.
        ++mFrames;
    }

    juce::OpenGLContext mOpenGL;
    std::unique_ptr<CorvaneContext> mContext;
    OpenGLGraphicalUtility::GaussianBlur mBlur;
    // Atomic because the context's render thread writes it while the test's thread reads it.
    std::atomic<int> mFrames{0};
};

class OpenGLPasses : public DisplayTest
{
protected:
    void SetUp() override { UseBuiltContent(); }
};

} // namespace

TEST_F(OpenGLPasses, FillAndBlurOnMesaMatchTheSoftwarePath)
{
    // Made before the scene, so it is in place when the context is created and its shaders are
    // compiled.
    LogCapture log({"gui"}, "opengl_passes");
    GLScene scene;
    scene.setTopLeftPosition(40, 40);
    scene.addToDesktop(0);
    scene.setVisible(true);
    ASSERT_TRUE(UiSession::RunUntil([&] { return scene.mFrames.load() >= 5; }, 20000ms))
        << "no OpenGL frames: is Mesa's GLX installed?";
    EXPECT_FALSE(log.Contains("[CorvaneContext] Shader program")) << log.All();   // found and compiled
    EXPECT_FALSE(log.Contains("[OpenGL Error]")) << log.All();
    EXPECT_EQ(scene.mBlur.GetFramebufferCreations(), 2);   // kept between frames of one size

    const auto onScreen = CaptureScreen(scene.getScreenBounds());
    const auto software = SoftwarePicture();
    EXPECT_TRUE(MatchesPicture(software, "graphics", "opengl-fill-blur"));
    EXPECT_TRUE(PicturesMatch(onScreen, software, "graphics", "opengl-vs-software", {24, 0.02}));
}
