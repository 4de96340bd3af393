// A zoomable component built from XML scrolls by the X server's wheel (buttons 4 and 5) over its
// viewport on the private X server.
#include "jucecorvanelib/src/widgets/ZoomableComponent.h"

#include "tests/builder/BuilderTestSupport.h"
#include "tests/uitest/Input.h"

#include <gtest/gtest.h>

using namespace Corvane::Test;

namespace
{

// Drives the wheel from outside the process, so the event takes the whole path from the X server
// through the toolkit to the viewport inside the built component. Each injected input is followed
// by a wait for its effect before the next is sent, because the events arrive asynchronously.
class ViewportWheel : public BuilderTest
{
protected:
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }
};

} // namespace

TEST_F(ViewportWheel, TheRealWheelScrollsTheZoomableComponentsViewport)
{
    ASSERT_TRUE(Build(R"(<gui><components x="0" y="0" w="400" h="300">
        <zoomablecomponent title="Scroll" x="20" y="20" w="200" h="150" attached_comp="Body" zooming="0"
                           scroll-x-on-drag="0" use-keyboard="0" show-scrollbar="vertical">
          <smartcomponent title="Body" x="0" y="0" w="200" h="150" bg-color="FF336699"/>
        </zoomablecomponent></components></gui>)"))
        << Error();
    auto* zoomable = dynamic_cast<Corvane::JuceCorvaneLib::ZoomableComponent*>(Find("Scroll"));
    ASSERT_NE(zoomable, nullptr);
    // Taller than the view: the document's bounds check keeps children inside their parents.
    Find("Body")->setSize(200, 900);
    ShowOnScreen();
    ASSERT_TRUE(mView->isShowing());
    Corvane::JuceCorvaneLib::CorvaneViewport& viewport = zoomable->GetViewport();
    const juce::Point<int> centre = viewport.getScreenBounds().getCentre();
    ASSERT_TRUE(XdoTool({"mousemove", std::to_string(centre.x), std::to_string(centre.y)}));
    // The wheel goes to whatever lies under the pointer, so the click must wait for the move to
    // arrive. Passing true counts children too, as the body covers the viewport.
    ASSERT_TRUE(UiSession::RunUntil([&] { return viewport.isMouseOver(true); }));
    ASSERT_TRUE(XdoTool({"click", "5"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return viewport.getViewPositionY() > 0; })) << "a turn down scrolls down";
    const int down = viewport.getViewPositionY();
    EXPECT_EQ(viewport.getViewPositionX(), 0);
    ASSERT_TRUE(XdoTool({"click", "5"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return viewport.getViewPositionY() > down; }));
    ASSERT_TRUE(XdoTool({"click", "4"}));
    // Equality needs both downward steps unclamped: 900 of content in a component 150 high leaves
    // about 750 pixels of travel. A second step cut short at the end would make the turn up land
    // above the first position.
    ASSERT_TRUE(UiSession::RunUntil([&] { return viewport.getViewPositionY() == down; })) << "a turn up comes back";
    mView->removeFromDesktop();
}
