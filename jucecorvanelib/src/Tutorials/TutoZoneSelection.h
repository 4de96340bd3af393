#pragma once
// TutoZoneSelection ("tuto_zones_selection"): the layer in which a tutorial author draws the zones
// of a step. A left drag outside the zones draws a new one; a drag inside a zone moves it and a
// drag on one of its edges (5 pixels either side) moves that edge; a right click inside a zone
// offers "Delete" and its id ("None", "1" to "9"). Outside the zones the layer is shaded, each
// zone is framed in red and a zone with an id carries a red badge showing it.
//
// Zones hold their design rectangle (bounds, unscaled units as the tutorial files write them) and
// their display rectangle (scaledBounds: at the view's scale, in the content's coordinates). With
// "viewport" (a zoomable component built before this one) the zones stay on the scrolled content:
// they are shown moved up by its vertical scroll position and the wheel goes to the content.
// The layer tells nobody of a change: its users read and replace mZones.
// Slot "ViewportScrolled" (int, ignored). Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/Tutorials/TutorialRecords.h"
#include "jucecorvanelib/src/widgets/OpenGLRenderedSmartComponent.h"

#include <optional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class ZoomableComponent;
struct SShared;

using TutoZone = Tutorials::Zone;

class TutoZoneSelection : public OpenGLRenderedSmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    enum class ZoneDragMode
    {
        None = 0,
        Move = 1,
        RightEdge = 2,
        BottomEdge = 3,
        TopEdge = 4,
        LeftEdge = 5,
    };

    // CException for a "viewport" not built yet, or whose scrolling cannot be followed; a viewport
    // that is no zoomable component is logged and left out.
    static TutoZoneSelection* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                     SShared& ioShared);
    explicit TutoZoneSelection(const std::string& inName);

    // The smallest integer rectangle holding the rectangle times the scale (single precision).
    static Tutorials::Bounds ScaleBounds(const Tutorials::Bounds& inBounds, float inScale);
    // The zone's area under the point (overlay coordinates, s the scroll position), tested in the
    // given order; None when no area holds it.
    static ZoneDragMode HitTest(const TutoZone& inZone, juce::Point<int> inPoint, int inScroll, bool inTopBeforeLeft);

    // The vertical scroll position of the viewport's content; 0 without one.
    int GetScroll() const;
    ZoneDragMode GetDragMode() const { return mDragMode; }

    void mouseMove(const juce::MouseEvent& inEvent) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void mouseWheelMove(const juce::MouseEvent& inEvent, const juce::MouseWheelDetails& inWheel) override;
    void PaintContent(juce::Graphics& g) override;

    std::vector<TutoZone> mZones;

private:
    juce::Component* GetAttachedChild() const;
    // The menu of the first zone from inFirst whose interior holds the press; dismissing it goes on
    // with the next zone, and a press no zone takes starts a new zone.
    void OfferZoneMenu(size_t inFirst, juce::Point<int> inPress);

    ZoomableComponent* mViewport = nullptr;
    std::optional<juce::Point<int>> mNewZoneStart;
    juce::Point<int> mLastDragOffset;
    size_t mSelectedZone = 0;
    ZoneDragMode mDragMode = ZoneDragMode::None;
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

} // namespace Corvane::JuceCorvaneLib
