// The zoomable view as the builder makes it: the scroll slots with the scrolling signal, zooming
// by its buttons around the pressed point, the container following its child's height, a header
// pinned over the horizontal scroll, the edge auto-scroll of a dragged child, the window that shows
// told to a time ruler connected both ways, and the refusals.
#include "jucecorvanelib/src/widgets/ZoomableComponent.h"

#include "jucecorvanelib/src/widgets/TimeRuler.h"

#include "jucecorvanelib/src/widgets/buttons/Button.h"
#include "tests/builder/BuilderTestSupport.h"

#include <boost/any.hpp>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::UiSession;
using DeclarativeUI::SmartComponent;

namespace
{

// Holds what the tests share: the build of a zoomable view, a listener for its scroll signal and a
// hand-made click. The signal's values collect in mScrolling in the order they arrive, so a test
// can check how many came as well as the last one.
class Zoomables : public Corvane::Test::BuilderTest
{
protected:
    // Splices the attributes into the zoomable's own tag and puts the children after Track. Unless
    // an attribute changes the view, Track is 1000x600 in a 400x200 window, which leaves 600
    // pixels to scroll across and 400 down. The result is laid out before it is returned, and is
    // null when the build fails or Zoom has another type.
    ZoomableComponent* BuildZoomable(const std::string& inAttributes, const std::string& inChildren = {})
    {
        const std::string text = R"(<gui><components x="0" y="0" w="PW" h="PH">
            <zoomablecomponent title="Zoom" x="0" y="0" w="400" h="200" attached_comp="Track" )" +
                                 inAttributes + R"(>
              <smartcomponent title="Track" x="0" y="0" w="1000" h="600" is-resizing="0" check-bounds="0"/>)" +
                                 inChildren + R"(
            </zoomablecomponent></components></gui>)";
        // A refused build gives null and leaves its message with the builder, which the callers
        // then print or compare.
        if (!Build(text))
            return nullptr;
        auto* zoomable = dynamic_cast<ZoomableComponent*>(Find("Zoom"));
        if (zoomable != nullptr)
            zoomable->UpdateLayout();
        return zoomable;
    }
    void Connect(ZoomableComponent& ioZoomable)
    {
        // The signal sits in a boost::any as a pointer, and any_cast matches the exact type:
        // another signature here throws bad_any_cast instead of converting. The slot casts in the
        // tests follow the same rule.
        boost::any_cast<DeclarativeUI::Signal<void(int)>*>(ioZoomable.FindSignal("IsScrolling")->value)
            ->connect([this](int inValue) { mScrolling.push_back(inValue); });
    }
    // Makes a single click without a drag: the press and the current position are the same point,
    // in the coordinates of inOn, which is both the event's component and its originator.
    static juce::MouseEvent ClickAt(SmartComponent& inOn, juce::Point<float> inDown)
    {
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), inDown, {}, 0.0f, 0.0f, 0.0f,
                                0.0f, 0.0f, &inOn, &inOn, juce::Time(), inDown, juce::Time(), 1, false);
    }
    std::vector<int> mScrolling;
};

TEST_F(Zoomables, TheScrollSlotsMoveTheViewAndTheSignalTellsTheScrollsEnd)
{
    ZoomableComponent* zoomable = BuildZoomable("");
    ASSERT_NE(zoomable, nullptr) << mBuilder->GetLastError();
    EXPECT_EQ(zoomable->GetViewport().getViewedComponent(), Find("Track"));
    Connect(*zoomable);
    // Both proportions lie outside 0 to 1 and are held to that range: 1.5 across ends at the far
    // right, -0.2 down stays at the top.
    boost::any_cast<std::function<void(double, double)>>(zoomable->FindSlot("ScrollToProportion")->value)(1.5, -0.2);
    const juce::Viewport& viewport = zoomable->GetViewport();
    // The view's extent is the viewport's whole width (its scrollbar included).
    EXPECT_EQ(viewport.getViewPosition().x, 1000 - 400);
    EXPECT_EQ(viewport.getViewPosition().y, 0);
    // The start of the scroll is told during the call, once, although both axes were given. The
    // end (0) arrives later, so the message loop has to run before it can be seen.
    EXPECT_EQ(mScrolling, std::vector<int>{1});
    ASSERT_TRUE(UiSession::RunUntil([&] { return mScrolling.size() == 2; }, 20s));
    EXPECT_EQ(mScrolling.back(), 0);
    boost::any_cast<std::function<void()>>(zoomable->FindSlot("ScrollToBottomRight")->value)();
    EXPECT_EQ(viewport.getViewPosition(), juce::Point<int>(1000 - 400, 600 - 200));
    boost::any_cast<std::function<void()>>(zoomable->FindSlot("ScrollToTopLeft")->value)();
    EXPECT_EQ(viewport.getViewPosition(), juce::Point<int>(0, 0));
}

TEST_F(Zoomables, TheButtonsZoomAroundThePressNeverNarrowerThanTheView)
{
    ZoomableComponent* zoomable = BuildZoomable("", R"(
        <button title="h_zoom_in" x="0" y="0" w="20" h="20"/><button title="h_zoom_out" x="20" y="0" w="20" h="20"/>)");
    ASSERT_NE(zoomable, nullptr) << mBuilder->GetLastError();
    SmartComponent* track = Find("Track");
    // One step in widens the child by a tenth, 1000 to 1100. The content under the press moves
    // from 100 to 110, so the child shifts by 100 - 110 = -10 to keep it under the pointer.
    zoomable->onSmartComponentClicked(Find("h_zoom_in"), ClickAt(*zoomable, {100.0f, 5.0f}));
    EXPECT_EQ(track->getWidth(), 1100);
    EXPECT_EQ(track->getX(), -10);
    // Thirty steps are far more than it takes to get from 1100 down to 400, so the loop ends with
    // steps that must leave the width at the view's own.
    for (int i = 0; i < 30; ++i)
        zoomable->onSmartComponentClicked(Find("h_zoom_out"), ClickAt(*zoomable, {100.0f, 5.0f}));
    EXPECT_EQ(track->getWidth(), 400);
    // Other clicks are not zooms.
    zoomable->onSmartComponentClicked(track, ClickAt(*zoomable, {100.0f, 5.0f}));
    EXPECT_EQ(track->getWidth(), 400);
}

TEST_F(Zoomables, TheContainerFollowsItsChildsHeightWithinItsCap)
{
    // Track is 600 high, so the cap of 250 decides and replaces the declared height of 200.
    ZoomableComponent* capped = BuildZoomable(R"(adapt-to-children-height="1" max-height="250")");
    ASSERT_NE(capped, nullptr) << mBuilder->GetLastError();
    EXPECT_EQ(capped->getHeight(), 250);
    // A resize of the child is enough for the container to follow: no layout call stands between
    // the two lines. 120 is below the cap and is taken as it is.
    Find("Track")->setSize(1000, 120);
    EXPECT_EQ(capped->getHeight(), 120);
    // Without a cap the height is 0.
    ZoomableComponent* uncapped = BuildZoomable(R"(adapt-to-children-height="1")");
    ASSERT_NE(uncapped, nullptr);
    EXPECT_EQ(uncapped->getHeight(), 0);
}

TEST_F(Zoomables, AHeaderStaysOnItsEdgeWhileTheViewScrolls)
{
    ZoomableComponent* zoomable = BuildZoomable(
        "", R"(<zoomableheader title="Columns" x="0" y="0" w="1000" h="20" fixed-edge="top" check-bounds="0"/>)");
    ASSERT_NE(zoomable, nullptr) << mBuilder->GetLastError();
    auto* header = dynamic_cast<ZoomableHeader*>(Find("Columns"));
    ASSERT_NE(header, nullptr);
    // The header hangs on the viewport itself and not on the scrolled content, so a scroll does
    // not carry it along and its position has to be set.
    EXPECT_EQ(header->getParentComponent(), &zoomable->GetViewport());
    zoomable->ScrollTo({150, 80});
    // With the top edge fixed, the header takes the horizontal scroll (-150) so its columns stay
    // in line, and ignores the vertical 80.
    EXPECT_EQ(header->getPosition(), juce::Point<int>(-150, 0));
}

TEST_F(Zoomables, ADraggedChildAtTheTopEdgeScrollsUpUntilTheTop)
{
    ZoomableComponent* zoomable = BuildZoomable("");
    ASSERT_NE(zoomable, nullptr) << mBuilder->GetLastError();
    zoomable->ScrollTo({0, 45});
    // A position of 5 lies close enough to the top edge to start the auto-scroll. The view is
    // still at 45 after 300 ms, so the scroll begins after a delay and not with the drag itself.
    boost::any_cast<std::function<void(int)>>(zoomable->FindSlot("ChildDraggedY")->value)(5);
    UiSession::RunFor(300ms);
    EXPECT_EQ(zoomable->GetViewport().getViewPosition().y, 45);
    // Ten pixels a tick until the top, where it stops by itself.
    ASSERT_TRUE(UiSession::RunUntil([&] { return !zoomable->isTimerRunning(ZoomableComponent::kAutoScrollTimer); }, 20s));
    EXPECT_EQ(zoomable->GetViewport().getViewPosition().y, 0);
}

TEST_F(Zoomables, ATimeRulerConnectedBothWaysShowsTheWindowOfTheChildAndMovesIt)
{
    // Track is as wide as the view, so the whole child shows at first. The two connections form a
    // loop, Zoom to Ruler and back, which works because a window taken through NewZoom is not sent
    // on again.
    ASSERT_TRUE(Build(R"(<gui><components x="0" y="0" w="PW" h="PH">
            <zoomablecomponent title="Zoom" x="0" y="0" w="400" h="100" attached_comp="Track" zooming="0" scroll-x-on-drag="0" show-scrollbar="0">
              <smartcomponent title="Track" x="0" y="0" w="400" h="100" is-resizing="0" check-bounds="0"/>
            </zoomablecomponent>
            <smartcomponent title="Axis" x="0" y="100" w="400" h="16">
              <timeruler title="Ruler" x="0" y="0" w="400" h="16" max_time="120" ruler_height="16"/>
            </smartcomponent></components><actions>
            <connect src="Zoom" signal="ZoomChanged" dest="Ruler" slot="NewZoom"/>
            <connect src="Ruler" signal="ZoomChanged" dest="Zoom" slot="NewZoom"/></actions></gui>)"))
        << mBuilder->GetLastError();
    auto* zoomable = dynamic_cast<ZoomableComponent*>(Find("Zoom"));
    auto* ruler = dynamic_cast<TimeRuler*>(Find("Ruler"));
    ASSERT_TRUE(zoomable != nullptr && ruler != nullptr);
    zoomable->UpdateLayout();
    // Each entry is the visible part of the child and where it starts, both as fractions of the
    // child's width.
    std::vector<std::pair<double, double>> told;
    boost::any_cast<DeclarativeUI::Signal<void(double, double)>*>(zoomable->FindSignal("ZoomChanged")->value)
        ->connect([&](double inVisible, double inStart) { told.emplace_back(inVisible, inStart); });
    SmartComponent* track = Find("Track");
    const auto call = [&](const char* inSlot, double inA, double inB) {
        boost::any_cast<std::function<void(double, double)>>(zoomable->FindSlot(inSlot)->value)(inA, inB);
    };

    // Whatever moves the child, the ruler shows the same part of its axis: a fit, a scroll, the
    // narrowest fit (a 256th: as far as the ruler zooms).
    const struct
    {
        // The moves build on each other. Fitting a quarter gives 400 / 0.25 = 1600; the scroll to
        // the end needs that width and gives 400 - 1600 = -1200, told as 0.25 and 0.75. The last
        // fit would be 400000 wide, is held at 400 * 256 = 102400, and starts from 0 again.
        const char* mWhat;
        std::function<void()> mMove;
        int mWidth, mX;
    } moves[] = {
        {"a fit to a quarter", [&] { zoomable->ZoomToFit(0.25); }, 1600, 0},
        {"a scroll to the end", [&] { zoomable->ScrollToProportion(1.0, 0.0); }, 1600, -1200},
        {"a fit to less than a 256th", [&] { zoomable->ZoomToFit(0.001); }, 400 * 256, 0},
    };
    for (const auto& move : moves)
    {
        SCOPED_TRACE(move.mWhat);
        move.mMove();
        EXPECT_EQ(track->getWidth(), move.mWidth);
        EXPECT_EQ(track->getX(), move.mX);
        EXPECT_EQ(ruler->getWidth(), track->getWidth());
        EXPECT_EQ(ruler->getX(), track->getX());
        ASSERT_FALSE(told.empty());
        EXPECT_DOUBLE_EQ(told.back().first, 400.0 / move.mWidth);
        EXPECT_DOUBLE_EQ(told.back().second, -double(move.mX) / move.mWidth);
    }

    // The ruler's own change moves the child; the window it takes is not told back.
    const size_t count = told.size();
    // A zoom of 2 on the ruler makes the child 2 * 400 = 800 wide through the connection back,
    // while the count of told windows stays as it was.
    ruler->ResetZoomTo(2.0f);
    EXPECT_EQ(track->getWidth(), 800);
    EXPECT_EQ(track->getX(), 0);
    EXPECT_EQ(told.size(), count);
    // Half the child visible keeps the width at 400 / 0.5 = 800, and a start of a quarter puts it
    // at -0.25 * 800 = -200.
    call("NewZoom", 0.5, 0.25);
    EXPECT_EQ(track->getX(), -200);
    // No window, a window wider than the child: nothing, or the whole child.
    call("NewZoom", 0.0, 0.0);
    EXPECT_EQ(track->getWidth(), 800);
    // A visible part of 3 is held to 1, so the child is 400 wide again and the asked start of 0.5
    // has no room left and becomes 0.
    call("NewZoom", 3.0, 0.5);
    EXPECT_EQ(track->getWidth(), 400);
    EXPECT_EQ(track->getX(), 0);
    EXPECT_EQ(told.size(), count);
}

TEST_F(Zoomables, BadDeclarationsAreRefused)
{
    struct Case
    {
        std::string mAttributes;
        std::string mChildren;
        std::string mError;
    };
    // Each case changes one thing in a declaration that otherwise builds, and the message is
    // compared in full. "Top" is refused because the edge names are case-sensitive.
    const Case cases[] = {
        {R"(controller_comp="Other")", "", "Zoomable Zoom uses deprecated attribute controller_comp"},
        {R"(adapt-to-children-height="1" adapt-to-children-width="1")", "",
         "Zoom : A zoomable comp can't adapt to children both width and height."},
        {"", R"(<zoomableheader title="H" x="0" y="0" w="10" h="10"/>)",
         "H : A zoomable header must have fixed-edge attribute."},
        {"", R"(<zoomableheader title="H" x="0" y="0" w="10" h="10" fixed-edge="Top"/>)",
         R"(H : zoomable header fixed-edge attribute should be one of "top", "bottom", "left", "right".)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mError);
        EXPECT_EQ(BuildZoomable(c.mAttributes, c.mChildren), nullptr);
        EXPECT_EQ(Error(), c.mError);
    }
    EXPECT_FALSE(Build(R"(<gui><components x="0" y="0" w="PW" h="PH"><zoomablecomponent title="Zoom" x="0" y="0"
        w="10" h="10" attached_comp="Nothing"/></components></gui>)"));
    EXPECT_EQ(Error(), "ZoomableComponent Zoom : undefined attached_comp Nothing");
    // Adapting to the width alone builds, so the refusal above concerns the two attributes
    // together.
    ASSERT_NE(BuildZoomable(R"(adapt-to-children-width="1")"), nullptr);
}

} // namespace
