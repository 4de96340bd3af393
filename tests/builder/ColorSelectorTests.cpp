// The designer's colour window of a view on the private X server: built from "color_selector"
// with one red entry, every picked colour written to color.txt on the desktop with "ColorChanged",
// and the entries stepped by the keys held down.
#include "jucecorvanelib/src/UIBuilder/ColorSelector.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <boost/any.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace std::chrono_literals;
using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::UiSession;

namespace
{

class ColorSelectorTest : public Corvane::Test::BuilderTest
{
public:
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }

protected:
    // The desktop of a home of the test's own.
    ColorSelectorTest()
    {
        Corvane::Test::UseBuiltContent();
        if (const char* home = std::getenv("HOME"))
            mHome = home;
        setenv("HOME", mFolder.c_str(), 1);
        std::filesystem::create_directories(mFolder + "/Desktop");
    }
    ~ColorSelectorTest() override
    {
        setenv("HOME", mHome.c_str(), 1);
        juce::Desktop::setMousePosition(mPointer);
    }

    static std::string ReadColours()
    {
        std::ifstream file(ColorSelector::GetColoursFilePath());
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::string mHome;
    const juce::Point<int> mPointer = juce::Desktop::getMousePosition();
};

TEST_F(ColorSelectorTest, PickedColoursAreWrittenAndAnnounced)
{
    ASSERT_TRUE(Build(R"(<gui><sharedcomponents><color_selector/></sharedcomponents>
        <components x="0" y="0" w="PW" h="PH"/></gui>)"))
        << mBuilder->GetLastError();
    ColorSelector* selector = mBuilder->GetColorSelector();
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->getName(), "Color Selector : MyColor");
    EXPECT_EQ(selector->GetPicker().getCurrentColour(), juce::Colour(0xFFFF0000));
    EXPECT_EQ(selector->getWidth(), 400);
    UiSession::RunFor(100ms);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(*selector), "builder", "color-selector"));

    int changes = 0;
    boost::any_cast<DeclarativeUI::Signal<void()>*>(selector->FindSignal("ColorChanged")->value)->connect([&] {
        ++changes;
    });
    selector->GetPicker().setCurrentColour(juce::Colour(0xFF0000FF));
    ASSERT_TRUE(UiSession::RunUntil([&] { return changes == 1; }, 20000ms));
    EXPECT_EQ(ReadColours(), "MyColor : ff0000ff\n");
    // The same colour again: no notification, no write.
    std::filesystem::remove(ColorSelector::GetColoursFilePath());
    selector->SelectEntry(0);
    UiSession::RunFor(100ms);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(std::filesystem::exists(ColorSelector::GetColoursFilePath()));

    // Closing hides the window, which the builder keeps.
    selector->closeButtonPressed();
    EXPECT_FALSE(selector->isVisible());
    EXPECT_EQ(mBuilder->GetColorSelector(), selector);
}

TEST_F(ColorSelectorTest, HeldKeysStepThroughTheEntries)
{
    ColorSelector selector;
    selector.SetEntries({{juce::Colour(0xFFFF0000), "Red"}, {juce::Colour(0xFF00FF00), "Green"},
                         {juce::Colour(0xFF0000FF), "Blue"}},
                        0);
    selector.setBounds(40, 40, 400, 200);
    selector.setVisible(true);
    selector.toFront(true);
    UiSession::RunFor(200ms);
    const auto centre = selector.getScreenBounds().getCentre();
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(centre.x), std::to_string(centre.y)}));
    selector.grabKeyboardFocus();
    UiSession::RunFor(100ms);

    // Backspace held: back from the first entry to the last.
    ASSERT_TRUE(Corvane::Test::XdoTool({"key", "BackSpace"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return selector.GetCurrentIndex() == 2; }, 20000ms));
    EXPECT_EQ(selector.getName(), "Color Selector : Blue");
    // Space held: forward, from the last entry to the first.
    ASSERT_TRUE(Corvane::Test::XdoTool({"key", "space"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return selector.GetCurrentIndex() == 0; }, 20000ms));
    // Another key alone changes nothing but is taken.
    EXPECT_TRUE(selector.keyPressed(juce::KeyPress('a')));
    EXPECT_EQ(selector.GetCurrentIndex(), 0);
}

} // namespace
