// The tutorial editor's zone layer built from a GUI document and driven with the X server's
// pointer: zones drawn, moved and resized by real drags, also over scrolled content, the rounding
// of new zones at other scales, the areas a pointer hits, the creation's refusals, and a picture.

#include "jucecorvanelib/src/Tutorials/TutoZoneSelection.h"
#include "jucecorvanelib/src/widgets/ZoomableComponent.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/common/LogCapture.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::UiSession;
using Bounds = Tutorials::Bounds;
using Mode = TutoZoneSelection::ZoneDragMode;

namespace
{
class TutorialZoneSelection : public Corvane::Test::BuilderTest
{
public:
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }

protected:
    void Show(const std::string& inLayer, const std::string& inBefore = {})
    {
        ASSERT_TRUE(Build(R"(<rootnode><components x="0" y="0" w="400" h="300" bg-color="FF3A6EA5">)" + inBefore +
                          inLayer + "</components></rootnode>"))
            << Error();
        ShowOnScreen();
    }
    TutoZoneSelection& Zones() const { return dynamic_cast<TutoZoneSelection&>(*Find("Zones")); }
    void Drag(juce::Point<int> inFrom, juce::Point<int> inTo) { PointerGesture(DragPoints(Zones(), inFrom, inTo)); }
    Bounds Rect(size_t inIndex) const { return Zones().mZones.at(inIndex).scaledBounds; }

    const std::string kLayer = R"(<tuto_zones_selection title="Zones" x="0" y="0" w="400" h="300"/>)";
};

TutoZone ZoneAt(Bounds inRect)
{
    TutoZone zone;
    zone.scaledBounds = inRect;
    return zone;
}
} // namespace

TEST_F(TutorialZoneSelection, DragsDrawMoveAndResizeZones)
{
    Show(kLayer);
    // A click draws nothing; a drag draws a zone at scale 1 in the layer's coordinates.
    Drag({30, 30}, {30, 30});
    EXPECT_TRUE(Zones().mZones.empty());
    Drag({10, 50}, {60, 90});
    ASSERT_EQ(Zones().mZones.size(), 1u);
    EXPECT_EQ(Zones().mZones[0].bounds, (Bounds{10, 50, 50, 40}));
    EXPECT_EQ(Rect(0), (Bounds{10, 50, 50, 40}));
    // Inside it moves; the design rectangle stays what the file said.
    Drag({30, 70}, {130, 60});
    EXPECT_EQ(Rect(0), (Bounds{110, 40, 50, 40}));
    EXPECT_EQ(Zones().mZones[0].bounds, (Bounds{10, 50, 50, 40}));
    // The right edge dragged past the left one makes the width negative.
    Drag({160, 60}, {90, 60});
    EXPECT_EQ(Rect(0), (Bounds{110, 40, -20, 40}));
    Zones().mZones[0].scaledBounds = {110, 40, 50, 40};
    // The top edge dragged below the bottom keeps the height at 0 and follows the pointer.
    Drag({130, 40}, {130, 100});
    EXPECT_EQ(Rect(0), (Bounds{110, 100, 50, 0}));
    // A vertical drag makes a zone of width 0.
    Drag({300, 100}, {300, 150});
    ASSERT_EQ(Zones().mZones.size(), 2u);
    EXPECT_EQ(Rect(1), (Bounds{300, 100, 0, 50}));
    EXPECT_EQ(Zones().GetDragMode(), Mode::None);
}

TEST_F(TutorialZoneSelection, ZonesStayOnTheScrolledContent)
{
    Show(R"(<tuto_zones_selection title="Zones" x="0" y="0" w="400" h="300" viewport="Main"/>)",
         R"(<zoomablecomponent title="Main" x="0" y="0" w="400" h="300" attached_comp="Content" zooming="0">
              <smartcomponent title="Content" x="0" y="0" w="400" h="900" bg-color="FF556677" check-bounds="0"/>
            </zoomablecomponent>)");
    auto& main = dynamic_cast<ZoomableComponent&>(*Find("Main"));
    main.GetViewport().setViewPosition(0, 120);
    ASSERT_EQ(Zones().GetScroll(), 120);
    Drag({10, 50}, {60, 90});
    ASSERT_EQ(Zones().mZones.size(), 1u);
    EXPECT_EQ(Rect(0), (Bounds{10, 170, 50, 40}));
    // Shown at layer y 50: a press there moves it.
    Drag({30, 70}, {40, 70});
    EXPECT_EQ(Rect(0), (Bounds{20, 170, 50, 40}));
}

TEST_F(TutorialZoneSelection, NewZonesAreRoundedToWholeDesignUnits)
{
    struct Case
    {
        float mScale;
        Bounds mDragged, mDesign, mShown;
    };
    for (const Case& c : {Case{2.0f, {101, 41, 199, 99}, {50, 20, 100, 50}, {100, 40, 200, 100}},
                          Case{1.5f, {10, 10, 15, 16}, {6, 6, 11, 12}, {9, 9, 17, 18}},
                          Case{1.5f, {15, 15, 15, 15}, {10, 10, 10, 10}, {15, 15, 15, 15}}})
    {
        SCOPED_TRACE(c.mScale);
        const Bounds design = TutoZoneSelection::ScaleBounds(c.mDragged, 1.0f / c.mScale);
        EXPECT_EQ(design, c.mDesign);
        EXPECT_EQ(TutoZoneSelection::ScaleBounds(design, c.mScale), c.mShown);
    }
}

TEST_F(TutorialZoneSelection, ThePointerHitsTheInteriorOrAnEdge)
{
    const TutoZone zone = ZoneAt({100, 100, 50, 40});
    struct Case
    {
        juce::Point<int> mAt;
        Mode mHover, mPress;
    };
    for (const Case& c : {Case{{120, 120}, Mode::Move, Mode::Move}, Case{{152, 120}, Mode::RightEdge, Mode::RightEdge},
                          Case{{120, 143}, Mode::BottomEdge, Mode::BottomEdge},
                          // The 5 x 5 pixels inside the top-left corner.
                          Case{{102, 102}, Mode::LeftEdge, Mode::TopEdge}, Case{{96, 120}, Mode::LeftEdge, Mode::LeftEdge},
                          Case{{120, 96}, Mode::TopEdge, Mode::TopEdge}, Case{{160, 160}, Mode::None, Mode::None}})
    {
        SCOPED_TRACE(c.mAt.toString());
        EXPECT_EQ(TutoZoneSelection::HitTest(zone, c.mAt, 0, false), c.mHover);
        EXPECT_EQ(TutoZoneSelection::HitTest(zone, c.mAt, 0, true), c.mPress);
    }
    // A zone 10 pixels high has no interior; scrolled content moves what is hit.
    EXPECT_EQ(TutoZoneSelection::HitTest(ZoneAt({100, 100, 50, 10}), {120, 105}, 0, true), Mode::BottomEdge);
    EXPECT_EQ(TutoZoneSelection::HitTest(zone, {120, 20}, 100, true), Mode::Move);
}

TEST_F(TutorialZoneSelection, TheViewportMustBeBuiltBefore)
{
    EXPECT_FALSE(Build(R"(<rootnode><components x="0" y="0" w="400" h="300">
        <tuto_zones_selection title="Zones" x="0" y="0" w="400" h="300" viewport="Later"/>
        <zoomablecomponent title="Later" x="0" y="0" w="10" h="10" attached_comp="C"><smartcomponent title="C" x="0" y="0" w="10" h="10"/></zoomablecomponent>
      </components></rootnode>)"));
    EXPECT_NE(Error().find("Zones: viewport comp Later not found."), std::string::npos) << Error();
    Corvane::Test::LogCapture log({"common"}, "tutorial-zone-selection");
    ASSERT_TRUE(Build(R"(<rootnode><components x="0" y="0" w="400" h="300">
        <button title="Play" x="0" y="0" w="10" h="10"/>
        <tuto_zones_selection title="Zones" x="0" y="0" w="400" h="300" viewport="Play"/>
      </components></rootnode>)"))
        << Error();
    EXPECT_TRUE(log.Contains("The main viewport of this plugin is not a zoomable component.")) << log.All();
    EXPECT_EQ(Zones().GetScroll(), 0);
}

TEST_F(TutorialZoneSelection, TheLayerShadesAllButTheZonesAndBadgesTheirIds)
{
    Show(kLayer, R"(<button title="Play" x="40" y="40" w="120" h="60" bg-color="FFE0A030" text="Play" text-color="FF000000"/>)");
    Zones().mZones = {ZoneAt({30, 30, 140, 80}), ZoneAt({220, 150, 120, 100})};
    Zones().mZones[1].id = "3";
    Zones().repaint();
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(*mView), "tutorials", "zone-layer"));
}
