// Drawables painted by a component in a window of the test's own X server look as offscreen.
#include "tests/graphics/DrawableSheets.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/Pictures.h"
#include "tests/uitest/UiSession.h"

using namespace Corvane::Test;
using namespace std::chrono_literals;

namespace {

class SheetComponent : public juce::Component
{
public:
    // The sheet must arrive with its cells added, since the window's size is taken here from the
    // row count and isn't updated later.
    explicit SheetComponent(std::unique_ptr<DrawableGrid> inSheet) : mSheet(std::move(inSheet))
    {
        // Paint fills the whole bounds first, as an opaque component must, because JUCE draws
        // nothing behind it.
        setOpaque(true);
        setSize(mSheet->Width(), mSheet->Height());
    }
    void paint(juce::Graphics& g) override { mSheet->Paint(g); }

private:
    std::unique_ptr<DrawableGrid> mSheet;
};

class DrawableWindows : public DisplayTest
{
protected:
    void SetUp() override { UseBuiltContent(); }

    static juce::Image ShowAndCapture(juce::Component& ioComponent, juce::Point<int> inPosition)
    {
        ioComponent.setTopLeftPosition(inPosition);
        ioComponent.addToDesktop(0);
        ioComponent.setVisible(true);
        EXPECT_TRUE(UiSession::RunUntil([&] { return ioComponent.isShowing(); }, 5000ms));
        UiSession::RunFor(300ms);
        // Repaints are queued, so they are forced out before the capture and the X server then
        // gets 100 ms to show them.
        ioComponent.getPeer()->performAnyPendingRepaintsNow();
        UiSession::RunFor(100ms);
        return CaptureScreen(ioComponent.getScreenBounds());
    }
};

} // namespace

TEST_F(DrawableWindows, GradientsAndTextsInAWindowLookAsTheirOffscreenPictures)
{
    SheetComponent gradients(MakeGradientSheet());
    EXPECT_TRUE(MatchesPicture(ShowAndCapture(gradients, {40, 40}), "graphics", "drawable-gradients", {16, 0.01}));
    SheetComponent texts(MakeTextSheet());
    // The gradient window is 4 x 90 by 2 x 60 and ends at y 160. It is still on the desktop, so
    // this one starts at 200 to avoid covering it.
    EXPECT_TRUE(MatchesPicture(ShowAndCapture(texts, {40, 200}), "graphics", "drawable-texts", {16, 0.01}));
}
