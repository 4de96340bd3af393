/*
 * Lets the user draw, move, resize, number and delete rectangles over a view, and paints them with
 * a shade around them. A press picks a drag mode through HitTest, drags change the selected zone
 * by the movement since the last event, and the release either ends that or creates a zone from
 * the two end points. Mouse positions are in overlay coordinates while zones are in content
 * coordinates, so hit tests, creation and painting each bring in GetScroll. mDragMode,
 * mLastDragOffset and mNewZoneStart carry the gesture from press to release.
 */
#include "jucecorvanelib/src/Tutorials/TutoZoneSelection.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/ZoomableComponent.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// In display pixels, not multiplied by the view's scale, so an edge is equally easy to grab at
// each zoom.
constexpr int kTolerance = 5;
const juce::Colour kShade = juce::Colour(0xff000000).withAlpha(125.0f / 255.0f);
const juce::Colour kRed{0xffff0000};

// Converting a double outside the range of int is undefined behaviour, so the value is clamped
// first.
int Saturate(double inValue)
{
    return int(std::clamp<double>(inValue, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

juce::Rectangle<int> Rect(const Tutorials::Bounds& inBounds)
{
    return {inBounds.x, inBounds.y, inBounds.w, inBounds.h};
}

juce::MouseCursor CursorOf(TutoZoneSelection::ZoneDragMode inMode)
{
    using Mode = TutoZoneSelection::ZoneDragMode;
    switch (inMode)
    {
    case Mode::Move: return juce::MouseCursor::DraggingHandCursor;
    case Mode::RightEdge: return juce::MouseCursor::RightEdgeResizeCursor;
    case Mode::BottomEdge: return juce::MouseCursor::BottomEdgeResizeCursor;
    case Mode::TopEdge: return juce::MouseCursor::TopEdgeResizeCursor;
    case Mode::LeftEdge: return juce::MouseCursor::LeftEdgeResizeCursor;
    case Mode::None: break;
    }
    return juce::MouseCursor::NormalCursor;
}
} // namespace

TutoZoneSelection* TutoZoneSelection::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                             SShared& ioShared)
{
    const rapidxml::xml_node<char>* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    auto overlay = std::make_unique<TutoZoneSelection>(inName);
    // Without a viewport name the layer works on its own: GetScroll gives 0 and the shade covers
    // the layer's own bounds.
    const std::string viewport = XMLUtils::GetResolvedStringAttribute(ioShared, "viewport", inNode, style, {});
    if (viewport.empty())
        return overlay.release();
    // The viewport must already be registered when this node is built, so its element has to come
    // earlier.
    const auto found = ioShared.mSharedComponents.find(viewport);
    if (found == ioShared.mSharedComponents.end())
        throw CException(inName + ": viewport comp " + viewport + " not found.", __FILE__, __LINE__);
    if (auto* zoomable = dynamic_cast<ZoomableComponent*>(found->second))
    {
        // The connection is made before the pointer is stored; if it fails, the exception leaves
        // and the unique_ptr deletes the overlay.
        if (!DeclarativeUI::SignalConnector(*zoomable, *overlay).Connect("IsScrolling", "ViewportScrolled"))
            throw CException(inName + ": can't connect to signal IsScrolling of zoomable " + zoomable->getName().toStdString(),
                             __FILE__, __LINE__);
        overlay->mViewport = zoomable;
    }
    else
        CLOG_WARNING("common", "The main viewport of this plugin is not a zoomable component.");
    return overlay.release();
}

TutoZoneSelection::TutoZoneSelection(const std::string& inName)
    : OpenGLRenderedSmartComponent(inName), ISmartComponentListener(inName)
{
    // The handler does nothing with the value: GetScroll asks the viewport afresh each time, so
    // there is no stored scroll position to update.
    RegisterSlot("ViewportScrolled", DeclarativeUI::e_void_int, std::function<void(int)>([](int) {}));
}

// Rounds the edges, not the size, so the result covers the scaled rectangle. For {3, 3, 5, 5} at
// 1.5 the edges are 4.5 and 12, giving left 4, right 12 and a width of 8, where rounding the width
// of 7.5 by itself would not account for the moved left edge.
Tutorials::Bounds TutoZoneSelection::ScaleBounds(const Tutorials::Bounds& inBounds, float inScale)
{
    const float x = float(inBounds.x) * inScale, y = float(inBounds.y) * inScale;
    const float w = float(inBounds.w) * inScale, h = float(inBounds.h) * inScale;
    const int left = Saturate(std::floor(x)), top = Saturate(std::floor(y));
    const int right = Saturate(std::ceil(x + w)), bottom = Saturate(std::ceil(y + h));
    // Subtracting as doubles avoids an int overflow when both edges were saturated at opposite
    // ends.
    return {left, top, Saturate(double(right) - left), Saturate(double(bottom) - top)};
}

// Several areas can hold the same point, so the order of the tests decides. The interior comes
// first and spans the full width, leaving out only 5 pixels at the top and bottom. For a zone
// {100, 100, 50, 50} without scroll, (120, 120) is Move, (97, 120) is LeftEdge and (120, 102) is
// TopEdge.
TutoZoneSelection::ZoneDragMode TutoZoneSelection::HitTest(const TutoZone& inZone, juce::Point<int> inPoint,
                                                           int inScroll, bool inTopBeforeLeft)
{
    const auto& r = inZone.scaledBounds;
    const int y = r.y - inScroll, px = inPoint.x, py = inPoint.y;
    // Half-open range: the lower limit belongs to it, the upper one does not.
    const auto within = [](int v, int from, int below) { return v >= from && v < below; };
    const bool interior = within(px, r.x, r.x + r.w) && within(py, y + kTolerance, y + r.h - kTolerance);
    const bool right = within(px, r.x + r.w - kTolerance, r.x + r.w + kTolerance) && within(py, y, y + r.h);
    const bool bottom = within(px, r.x, r.x + r.w) && within(py, y + r.h - kTolerance, y + r.h + kTolerance);
    const bool top = within(px, r.x, r.x + r.w) && within(py, y - kTolerance, y + kTolerance);
    const bool left = within(px, r.x - kTolerance, r.x + kTolerance) && within(py, y, y + r.h);
    if (interior)
        return ZoneDragMode::Move;
    if (right)
        return ZoneDragMode::RightEdge;
    if (bottom)
        return ZoneDragMode::BottomEdge;
    // The flag matters only where the top and left bands overlap, the 5 by 5 pixels inside the top
    // left corner. At (102, 102) in the zone above, true gives TopEdge and false gives LeftEdge.
    if (inTopBeforeLeft ? top : left)
        return inTopBeforeLeft ? ZoneDragMode::TopEdge : ZoneDragMode::LeftEdge;
    if (inTopBeforeLeft ? left : top)
        return inTopBeforeLeft ? ZoneDragMode::LeftEdge : ZoneDragMode::TopEdge;
    return ZoneDragMode::None;
}

juce::Component* TutoZoneSelection::GetAttachedChild() const
{
    return mViewport == nullptr ? nullptr : mViewport->GetAttached();
}

int TutoZoneSelection::GetScroll() const
{
    // Covers a missing viewport as well, because GetAttachedChild returns null for it, so
    // mViewport can be used below.
    if (GetAttachedChild() == nullptr)
        return 0;
    return mViewport->GetViewport().getViewArea().getY();
}

// The first zone in list order that holds the point sets the cursor. When none does, the last miss
// has left the normal cursor in place.
void TutoZoneSelection::mouseMove(const juce::MouseEvent& inEvent)
{
    if (mZones.empty())
        return;
    const int s = GetScroll();
    for (const TutoZone& zone : mZones)
    {
        const ZoneDragMode mode = HitTest(zone, inEvent.getPosition(), s, false);
        setMouseCursor(CursorOf(mode));
        if (mode != ZoneDragMode::None)
            return;
    }
}

void TutoZoneSelection::mouseDown(const juce::MouseEvent& inEvent)
{
    const juce::Point<int> press = inEvent.getPosition();
    if (inEvent.mods.isRightButtonDown())
    {
        // Clears the mode so that moving the mouse after a right press does not drag a zone.
        mDragMode = ZoneDragMode::None;
        OfferZoneMenu(0, press);
        return;
    }
    const int s = GetScroll();
    for (size_t index = 0; index < mZones.size(); ++index)
    {
        // Each miss writes None, so after the loop the mode is None exactly when no zone was hit;
        // mouseUp relies on that to create a zone.
        mDragMode = HitTest(mZones[index], press, s, true);
        if (mDragMode == ZoneDragMode::None)
            continue;
        setMouseCursor(CursorOf(mDragMode));
        mSelectedZone = index;
        repaint();
        return;
    }
    // Kept in overlay coordinates; the scroll position is added when the button is released.
    mNewZoneStart = press;
}

void TutoZoneSelection::OfferZoneMenu(size_t inFirst, juce::Point<int> inPress)
{
    const int s = GetScroll();
    size_t index = inFirst;
    // Only a hit on the interior counts, so a right press on an edge band goes past that zone.
    while (index < mZones.size() && HitTest(mZones[index], inPress, s, true) != ZoneDragMode::Move)
        ++index;
    if (index >= mZones.size())
    {
        mNewZoneStart = inPress;
        return;
    }
    // Result codes: 0 is a dismissed menu, 1 deletes, 2 clears the id, and 3 to 11 stand for the
    // ids 1 to 9.
    juce::PopupMenu ids;
    ids.addItem(2, "None");
    for (int id = 1; id <= 9; ++id)
        ids.addItem(id + 2, juce::String(id));
    juce::PopupMenu menu;
    menu.addItem(1, "Delete");
    menu.addSubMenu("Zone ID", ids);
    // The menu runs without a modal loop: its choice comes back here, unless the layer has gone.
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetScreenArea(
                           juce::Rectangle<int>(localPointToGlobal(inPress), localPointToGlobal(inPress)).expanded(1)),
                       [this, alive = std::weak_ptr<bool>(mAlive), index, inPress](int inResult) {
                           // The layer may be destroyed while the menu is open. Its mAlive then
                           // goes too and the weak pointer expires, so this test must come before
                           // any use of a member.
                           if (alive.expired())
                               return;
                           if (inResult == 0)
                           {
                               OfferZoneMenu(index + 1, inPress);
                               return;
                           }
                           // mZones is public and may have been replaced while the menu was open,
                           // so the index is checked again.
                           if (index >= mZones.size())
                               return;
                           // The offset of 2 undoes the one used when the menu was filled: result
                           // 5 gives the id "3".
                           if (inResult == 1)
                               mZones.erase(mZones.begin() + std::ptrdiff_t(index));
                           else
                               mZones[index].id = inResult == 2 ? std::string() : std::to_string(inResult - 2);
                           repaint();
                       });
}

void TutoZoneSelection::mouseDrag(const juce::MouseEvent& inEvent)
{
    // The index is checked as well because the zone list can be changed from outside during a
    // drag.
    if (!inEvent.mods.isLeftButtonDown() || mDragMode == ZoneDragMode::None || mSelectedZone >= mZones.size())
        return;
    // The offset counts from the press, so each case applies only the difference from the last one
    // handled. Offsets of 4 and then 10 move the zone by 4 and then by 6.
    const juce::Point<float> offset = inEvent.position - inEvent.mouseDownPosition;
    const int dx = juce::roundToInt(offset.x), dy = juce::roundToInt(offset.y);
    Tutorials::Bounds& r = mZones[mSelectedZone].scaledBounds;
    juce::Point<int>& last = mLastDragOffset;
    switch (mDragMode)
    {
    case ZoneDragMode::Move:
        r.x += dx - last.x;
        r.y += dy - last.y;
        last = {dx, dy};
        break;
    case ZoneDragMode::RightEdge:
        r.w += dx - last.x;
        last.x = dx;
        break;
    case ZoneDragMode::BottomEdge:
        r.h += dy - last.y;
        last.y = dy;
        break;
    case ZoneDragMode::TopEdge:
    {
        // Moving the top by d takes d off the height, which keeps the bottom in place: y 100 and
        // height 50 with d 10 become 110 and 40.
        const int d = dy - last.y;
        r.h = std::max(r.h - d, 0);
        r.y += d;
        last.y = dy;
        break;
    }
    case ZoneDragMode::LeftEdge:
    {
        const int d = dx - last.x;
        r.w = std::max(r.w - d, 0);
        r.x += d;
        last.x = dx;
        break;
    }
    case ZoneDragMode::None: break;
    }
    repaint();
}

void TutoZoneSelection::mouseUp(const juce::MouseEvent& inEvent)
{
    if (!inEvent.mods.isLeftButtonDown())
        return;
    const juce::Point<int> release = inEvent.getPosition();
    // A click without movement creates nothing, since start and release are then equal.
    if (mDragMode == ZoneDragMode::None && mNewZoneStart && *mNewZoneStart != release)
    {
        const int s = GetScroll();
        // Both points go into content coordinates with the scroll position at release. With a
        // scroll of 200, a drag from (10, 20) to (60, 50) gives {10, 220, 50, 30}; min and abs
        // allow a drag in any direction.
        const juce::Point<int> a = *mNewZoneStart + juce::Point<int>(0, s), b = release + juce::Point<int>(0, s);
        const Tutorials::Bounds dragged{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(a.x - b.x), std::abs(a.y - b.y)};
        const float g = GetScale();
        TutoZone zone;
        // Guards the division; without a positive scale the design rectangle keeps its default.
        if (g > 0.0f)
            zone.bounds = ScaleBounds(dragged, 1.0f / g);
        // Derived from the rounded design rectangle so that the two match. At scale 2 a dragged
        // {11, 10, 5, 4} becomes the design {5, 5, 3, 2} and is shown as {10, 10, 6, 4}.
        zone.scaledBounds = ScaleBounds(zone.bounds, g);
        mZones.push_back(std::move(zone));
        mNewZoneStart.reset();
    }
    mDragMode = ZoneDragMode::None;
    // The next drag measures from its own press, so a leftover offset would make the zone jump at
    // its first movement.
    mLastDragOffset = {};
    setMouseCursor(juce::MouseCursor::NormalCursor);
    repaint();
}

void TutoZoneSelection::mouseWheelMove(const juce::MouseEvent& inEvent, const juce::MouseWheelDetails& inWheel)
{
    if (juce::Component* child = GetAttachedChild())
    {
        // The event is translated, because the child expects positions relative to itself.
        child->mouseWheelMove(inEvent.getEventRelativeTo(child), inWheel);
        return;
    }
    juce::Component::mouseWheelMove(inEvent, inWheel);
}

void TutoZoneSelection::PaintContent(juce::Graphics& g)
{
    const int s = GetScroll();
    juce::RectangleList<int> shaded;
    // With a viewport that has nothing attached the list stays empty and no shade is drawn.
    if (mViewport != nullptr)
    {
        if (GetAttachedChild() != nullptr)
            shaded.add(mViewport->GetViewport().getViewArea());
    }
    else if (getWidth() > 0 && getHeight() > 0)
        shaded.add(getLocalBounds());
    // The subtraction happens in content coordinates, where both the view area and the zones lie;
    // the offset after it moves the remainder onto the overlay.
    for (const TutoZone& zone : mZones)
        shaded.subtract(Rect(zone.scaledBounds));
    shaded.offsetAll(0, -s);
    g.setColour(kShade);
    g.fillRectList(shaded);

    g.setColour(kRed);
    for (const TutoZone& zone : mZones)
    {
        const auto& r = zone.scaledBounds;
        const float x = float(r.x), y = float(r.y - s), right = float(r.x + r.w), bottom = float(r.y - s + r.h);
        for (const juce::Line<float>& side : {juce::Line<float>(x, y, right, y), juce::Line<float>(x, bottom, right, bottom),
                                              juce::Line<float>(x, y, x, bottom), juce::Line<float>(right, y, right, bottom)})
            g.drawLine(side, 3.0f);
    }

    // The badge is 40 units at scale 1, and its font height follows the same size. Badges are
    // drawn in a loop of their own so that they lie over the frames of all zones.
    const float b = 40.0f * GetScale();
    for (const TutoZone& zone : mZones)
    {
        if (zone.id.empty())
            continue;
        const auto& r = zone.scaledBounds;
        g.setColour(kRed);
        g.fillRect(juce::Rectangle<float>(float(r.x), float(r.y - s), b, b));
        g.setColour(juce::Colours::black);
        g.setFont(juce::Font(b));
        g.drawFittedText(ToJuceString(zone.id), juce::Rectangle<int>(r.x, r.y - s, int(b), int(b)),
                         juce::Justification::centred, 1, 0.0f);
    }
}

} // namespace Corvane::JuceCorvaneLib
