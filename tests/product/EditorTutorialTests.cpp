// A tour in the editor a host opens, closed with the editor halfway: the host's window keeps no
// part of it and the editor opened again shows the panel as it was, no tour running.

#include "EditorHost.h"
#include "TutorialPanelPoints.h"

#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace ProductTest;

namespace
{
// The mean brightness (0..255) of an area of a picture.
double Brightness(const juce::Image& inPicture, juce::Rectangle<int> inArea)
{
    double sum = 0.0;
    for (int y = inArea.getY(); y < inArea.getBottom(); ++y)
        for (int x = inArea.getX(); x < inArea.getRight(); ++x)
            sum += inPicture.getPixelAt(x, y).getBrightness() * 255.0;
    return sum / double(inArea.getWidth() * inArea.getHeight());
}
} // namespace

TEST_F(EditorHost, ClosingTheEditorHalfwayThroughATourLeavesNothingBehind)
{
    const juce::Rectangle<int> list = PanelBounds("Tutorials Panel");
    const juce::Rectangle<int> tour = PanelBounds("Tutorial_Main");
    const juce::Rectangle<int> arpeggiator = PanelBounds("Arpeggiator");
    ASSERT_FALSE(list.isEmpty() || tour.isEmpty() || arpeggiator.isEmpty());
    OpenEditor();
    const juce::Image panel = Screenshot();

    // The settings menu's last entries are Tutorials, Help and About: three steps up from the end.
    const juce::Point<int> settings = PanelBounds("Toolbar_Settings_Button").getCentre();
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(settings.x), std::to_string(settings.y)}));
    ASSERT_TRUE(Corvane::Test::XdoTool({"click", "1"}));
    SettledPictureChangedIn(panel, {0, 0, mSize.getWidth(), mSize.getHeight()});
    for (const char* key : {"Up", "Up", "Up", "Return"})
        ASSERT_TRUE(Corvane::Test::XdoTool({"key", key}));
    const juce::Image listed = SettledPictureChangedIn(panel, list);
    EXPECT_GT(Corvane::Test::ComparePictures(listed.getClippedImage(list), panel.getClippedImage(list), 16).mDifferingPixels,
              1000);

    // The first tour starts: its panel shows and the sections it does not name are darkened.
    const juce::Point<int> entry = ProductTest::kFirstTutorialEntry;
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(entry.x), std::to_string(entry.y)}));
    ASSERT_TRUE(Corvane::Test::XdoTool({"click", "1"}));
    const juce::Image touring = SettledPictureChangedIn(panel, tour);
    EXPECT_LT(Brightness(touring, arpeggiator), Brightness(panel, arpeggiator) * 0.8);

    // Closed halfway: the host's window holds nothing of the editor any more.
    mView->removed();
    EXPECT_EQ(mWindow->CountChildren(), 0);
    mView->setFrame(nullptr);
    mView = nullptr;
    mWindow.reset();

    // Opened again: the panel as it was, no overlay and no tour panel.
    OpenEditor();
    const juce::Image again = Screenshot();
    EXPECT_NEAR(Brightness(again, arpeggiator), Brightness(panel, arpeggiator), 2.0);
    EXPECT_LT(Corvane::Test::ComparePictures(again.getClippedImage(tour), panel.getClippedImage(tour), 16).mDifferingPixels,
              50);
}
