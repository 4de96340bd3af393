// The cursor's handle with "selector-hover-only" under the private X server's pointer: hidden
// until the pointer comes over the bar (the rest of the track does not take it), shown on the bar
// while it stays there, also over the handle itself, hidden again when the pointer leaves.

#include "BuilderTestSupport.h"

#include "jucecorvanelib/src/widgets/Cursor.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::UiSession;
using namespace std::chrono_literals;

namespace
{

class CursorHover : public Corvane::Test::BuilderTest
{
protected:
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }
    CursorHover() { mParams[0] = {"Steps", {"1", "2", "3", "4", "5"}, 2}; }
    static bool MoveTo(juce::Point<int> inScreen)
    {
        return Corvane::Test::XdoTool({"mousemove", std::to_string(inScreen.x), std::to_string(inScreen.y)});
    }
};

} // namespace

TEST_F(CursorHover, TheHandleShowsWhileThePointerIsOverTheCursor)
{
    ASSERT_TRUE(Build(R"(<rootnode><components x="0" y="0" w="400" h="300" bg-color="FF15171C">)"
                      R"(<cursor title="C" x="40" y="40" w="40" h="160" param="Steps" selector-hover-only="1" cursor-color="FF6FB7FF" )"
                      R"(bg-color="FF232733" upper-overlay-color="40000000">)"
                      R"(<smartcomponent title="C_CursorSelector" x="0" y="0" w="40" h="14" bg-color="FFE6E9EF" rounded-corners-size="4"/>)"
                      R"(</cursor></components></rootnode>)"))
        << Error();
    auto* cursor = dynamic_cast<Cursor*>(Find("C"));
    ASSERT_NE(cursor, nullptr);
    ASSERT_NE(cursor->GetSelector(), nullptr);
    // The middle step.
    cursor->GetParameterControllerAtIndex(0)->SetValue(true, 0.5f);
    ShowOnScreen();
    ASSERT_TRUE(MoveTo(mView->getScreenBounds().getTopLeft() + juce::Point<int>(300, 250)));
    UiSession::RunFor(100ms);
    EXPECT_FALSE(cursor->GetSelector()->isVisible());

    // Over the track away from the bar: nothing takes the pointer there.
    ASSERT_TRUE(MoveTo(cursor->getScreenBounds().getCentre() + juce::Point<int>(0, 50)));
    UiSession::RunFor(100ms);
    EXPECT_FALSE(cursor->GetSelector()->isVisible());
    // Over the bar: the handle appears, centred on it (the middle step).
    ASSERT_TRUE(MoveTo(cursor->localPointToGlobal(cursor->GetBar().getCentre().toInt())));
    ASSERT_TRUE(UiSession::RunUntil([&] { return cursor->GetSelector()->isVisible(); }, 20s));
    EXPECT_EQ(cursor->GetSelector()->getBounds().getCentreY(), 80);
    const juce::Rectangle<int> area = cursor->getScreenBounds();
    juce::Image shown;
    ASSERT_TRUE(UiSession::RunUntil(
        [&] {
            shown = Corvane::Test::CaptureScreen(area);
            return shown.getPixelAt(20, 76) == juce::Colour(0xFFE6E9EF);
        },
        20s));
    EXPECT_TRUE(Corvane::Test::MatchesPicture(shown, "builder", "cursor-handle-hovered"));
    // Over the handle itself it stays.
    ASSERT_TRUE(MoveTo(cursor->GetSelector()->getScreenBounds().getCentre()));
    UiSession::RunFor(100ms);
    EXPECT_TRUE(cursor->GetSelector()->isVisible());
    // Away: hidden again.
    ASSERT_TRUE(MoveTo(mView->getScreenBounds().getTopLeft() + juce::Point<int>(300, 250)));
    ASSERT_TRUE(UiSession::RunUntil([&] { return !cursor->GetSelector()->isVisible(); }, 20s));
}
