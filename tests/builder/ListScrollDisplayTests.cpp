// A dynamic list taller than the zoomable view that shows it, on the private X server with the X
// server's own wheel: turning it down scrolls the list by steps until its end shows and no further,
// turning it up scrolls back to its start, and the view tells that it scrolls.
#include "jucecorvanelib/src/widgets/DynaList.h"
#include "jucecorvanelib/src/widgets/ZoomableComponent.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/uitest/Input.h"

#include <boost/any.hpp>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::UiSession;

namespace
{

class ListScroll : public Corvane::Test::BuilderTest
{
public:
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }

protected:
    ~ListScroll() override { juce::Desktop::setMousePosition(mPointer); }

    // Turns the X server's wheel over the view's middle (button 4 up, 5 down).
    void Turn(bool inDown, int inClicks)
    {
        const juce::Point<int> centre = Find("Zoom")->getScreenBounds().getCentre();
        ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(centre.x), std::to_string(centre.y)}));
        ASSERT_TRUE(Corvane::Test::XdoTool(
            {"click", "--repeat", std::to_string(inClicks), "--delay", "30", inDown ? "5" : "4"}));
    }

    const juce::Point<int> mPointer = juce::Desktop::getMousePosition();
};

TEST_F(ListScroll, TheWheelScrollsAListTallerThanItsViewBetweenItsEnds)
{
    ASSERT_TRUE(Build(R"(<gui><components x="0" y="0" w="PW" h="PH">
        <zoomablecomponent title="Zoom" x="0" y="0" w="300" h="200" attached_comp="List">
          <dynalist title="List" x="0" y="0" w="300" h="20" template-comp="Row" initial-nb-elem="30">
            <smartcomponent title="Row" x="0" y="0" w="300" h="20" bg-color="FF336699" check-bounds="0"/>
          </dynalist>
        </zoomablecomponent></components></gui>)"))
        << mBuilder->GetLastError();
    auto* zoomable = dynamic_cast<ZoomableComponent*>(Find("Zoom"));
    auto* list = dynamic_cast<DynaList*>(Find("List"));
    ASSERT_NE(zoomable, nullptr);
    ASSERT_NE(list, nullptr);
    zoomable->UpdateLayout();
    ASSERT_EQ(list->getHeight(), 600);
    std::vector<int> scrolling;
    boost::any_cast<DeclarativeUI::Signal<void(int)>*>(zoomable->FindSignal("IsScrolling")->value)
        ->connect([&](int inValue) { scrolling.push_back(inValue); });
    mView->setTopLeftPosition(40, 40);
    mView->addToDesktop(0);
    mView->setVisible(true);
    UiSession::RunFor(200ms);

    const juce::Viewport& viewport = zoomable->GetViewport();
    ASSERT_EQ(viewport.getViewPositionY(), 0);
    Turn(true, 1);
    ASSERT_TRUE(UiSession::RunUntil([&] { return viewport.getViewPositionY() > 0; }, 20s));
    const int step = viewport.getViewPositionY();
    EXPECT_LT(step, 400);
    ASSERT_FALSE(scrolling.empty());
    EXPECT_EQ(scrolling.front(), 1);

    // Far enough down the list's end shows at the view's bottom (over its scrollbar), and stays there.
    const int end = 600 - viewport.getViewHeight();
    EXPECT_GE(end, 600 - 200);
    Turn(true, 60);
    ASSERT_TRUE(UiSession::RunUntil([&] { return viewport.getViewPositionY() == end; }, 20s))
        << viewport.getViewPositionY();
    Turn(true, 2);
    UiSession::RunFor(200ms);
    EXPECT_EQ(viewport.getViewPositionY(), end);

    Turn(false, 60);
    ASSERT_TRUE(UiSession::RunUntil([&] { return viewport.getViewPositionY() == 0; }, 20s))
        << viewport.getViewPositionY();
    ASSERT_TRUE(UiSession::RunUntil([&] { return scrolling.back() == 0; }, 20s));
}

} // namespace
