// The look-and-feel's widgets in a window of the test's own X server, and colours that follow
// the mouse.
#include "jucecorvanelib/src/ALookAndFeel.h"
#include "jucecorvanelib/src/graphics/ColourWithStates.h"

#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/graphics/WidgetPanel.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"
#include "tests/uitest/UiSession.h"

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::Test;
using namespace std::chrono_literals;

namespace {

// Puts components on the desktop of a real X server and checks there that a panel of widgets looks
// as it does rendered off screen, and that a ColourWithStates follows the pointer and its owner's
// enabled state. Both tests go through Show first, since a capture or a pointer move means
// something only once the window is up and painted.
class WidgetWindows : public DisplayTest
{
protected:
    void SetUp() override { UseBuiltContent(); }

    static void Show(juce::Component& ioComponent, juce::Point<int> inPosition)
    {
        ioComponent.setTopLeftPosition(inPosition);
        ioComponent.addToDesktop(0);
        ioComponent.setVisible(true);
        ASSERT_TRUE(UiSession::RunUntil([&] { return ioComponent.isShowing(); }, 5000ms));
        UiSession::RunFor(300ms);
        // Repaints are queued, so this paints what is still pending; the run after it leaves time
        // for the result to reach the screen before a capture.
        ioComponent.getPeer()->performAnyPendingRepaintsNow();
        UiSession::RunFor(100ms);
    }
};

} // namespace

TEST_F(WidgetWindows, WidgetsInAWindowLookAsTheirOffscreenPicture)
{
    BaseLookAndFeel lookAndFeel("window");
    lookAndFeel.ApplyCustomizableColours();
    // Declared after the look-and-feel it is given, so the panel is destroyed first.
    WidgetPanel panel(lookAndFeel, 300, 150);
    panel.AddComboSliderScrollbar();
    Show(panel, {60, 60});
    const auto onScreen = CaptureScreen(panel.getScreenBounds());
    EXPECT_TRUE(PicturesMatch(onScreen, RenderComponent(panel), "graphics", "widgets-window", {16, 0.01}));
    EXPECT_TRUE(MatchesPicture(onScreen, "graphics", "combo-slider-scrollbar", {16, 0.01}));
}

TEST_F(WidgetWindows, AColourWithStatesFollowsTheMouseAndTheEnabledState)
{
    juce::Component owner;
    owner.setSize(80, 40);
    Show(owner, {400, 300});
    // The three colours differ only in their last digit, enough to tell which state answered.
    ColourWithStates colour(juce::Colour(0xff000001));
    colour.mHover = juce::Colour(0xff000002);
    colour.mOwner = &owner;

    // JUCE asks the X server where the pointer is: the real pointer moves.
    const auto moveTo = [](juce::Point<int> inScreen) {
        return XdoTool({"mousemove", "--sync", std::to_string(inScreen.x), std::to_string(inScreen.y)});
    };
    // The pointer may start anywhere, so it is first moved off the owner, which begins at (400,
    // 300).
    ASSERT_TRUE(moveTo({200, 200}));   // outside
    EXPECT_EQ(colour.GetColour().getARGB(), 0xff000001u);
    ASSERT_TRUE(moveTo(owner.getScreenBounds().getCentre()));
    EXPECT_TRUE(UiSession::RunUntil([&] { return colour.GetColour().getARGB() == 0xff000002u; }, 20000ms));
    owner.setEnabled(false);   // disabled and hovered, without a disabled colour
    EXPECT_EQ(colour.GetColour().getARGB(), 0xff000002u);
    // The pointer is still over the owner: once set, the disabled colour wins over the hover
    // colour.
    colour.mDisabled = juce::Colour(0xff000003);
    EXPECT_EQ(colour.GetColour().getARGB(), 0xff000003u);
}
