/*
 * Covers the view with a dark mask that leaves holes over the parts a tutorial step points at,
 * outlines these holes and paints zone badges and tooltips. UpdateFocus is the centre: it gathers
 * rectangles from the focus components, the top-level components and the zones, then derives the
 * outline and the mask, which PaintContent merely draws. hitTest decides which zone is hovered and
 * calls UpdateFocus again when that changes. Zones and tooltips keep their unscaled bounds beside
 * scaled ones; the scaled ones also carry the scroll shift recorded in mAppliedScroll, so the two
 * must be reset together.
 */
#include "jucecorvanelib/src/Tutorials/TutoFocusComponent.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/AFont.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/UIStrings.h"
#include "jucecorvanelib/src/Tutorials/TutoTextStyles.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/ZoomableComponent.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using DeclarativeUI::SmartComponent;

juce::Rectangle<int> ToRect(const Tutorials::Bounds& inBounds)
{
    return {inBounds.x, inBounds.y, inBounds.w, inBounds.h};
}

Tutorials::Bounds ToBounds(const juce::Rectangle<int>& inRect)
{
    return {inRect.getX(), inRect.getY(), inRect.getWidth(), inRect.getHeight()};
}

// What is left of [inFrom, inTo) once the intervals are taken away.
std::vector<std::pair<int, int>> Subtract(int inFrom, int inTo, std::vector<std::pair<int, int>> inCovered)
{
    // Sorted by start, the intervals can be swept once, with everything before "at" already
    // settled. For [0, 100) less (20, 40) and (30, 60), the sweep keeps (0, 20), moves to 40, then
    // to 60, and ends with (60, 100).
    std::sort(inCovered.begin(), inCovered.end());
    std::vector<std::pair<int, int>> left;
    int at = inFrom;
    for (const auto& [from, to] : inCovered)
    {
        if (from > at)
            left.emplace_back(at, std::min(from, inTo));
        // An interval nested in an earlier one must not move the position back.
        at = std::max(at, to);
        if (at >= inTo)
            break;
    }
    if (at < inTo)
        left.emplace_back(at, inTo);
    return left;
}
} // namespace

// Builds the overlay from its XML node, with the predefined style as fallback. The unique_ptr
// frees it if one of the checks throws; on success the caller gets the raw pointer. A viewport
// name that isn't registered throws, while a component that is found but isn't a ZoomableComponent
// is passed over without an error.
TutoFocusComponent* TutoFocusComponent::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                               SShared& ioShared)
{
    const rapidxml::xml_node<char>* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    auto overlay = std::make_unique<TutoFocusComponent>(inName, ioShared);
    const std::string colour = XMLUtils::GetResolvedStringAttribute(ioShared, "focus-color", inNode, style, {});
    if (!colour.empty())
        overlay->mFocusColour = AColour::GetColourFromString(ioShared, colour);
    const std::string viewport = XMLUtils::GetResolvedStringAttribute(ioShared, "viewport", inNode, style, {});
    if (!viewport.empty())
    {
        const auto found = ioShared.mSharedComponents.find(viewport);
        if (found == ioShared.mSharedComponents.end() || found->second == nullptr)
            throw CException(inName + ": viewport comp " + viewport + " not found.", __FILE__, __LINE__);
        if (auto* zoomable = dynamic_cast<ZoomableComponent*>(found->second))
        {
            if (!DeclarativeUI::SignalConnector(*zoomable, *overlay).Connect("IsScrolling", "ViewportScrolled"))
                throw CException(inName + ": can't connect to signal IsScrolling of zoomable " + viewport, __FILE__,
                                 __LINE__);
            overlay->mViewport = zoomable;
        }
    }
    return overlay.release();
}

TutoFocusComponent::TutoFocusComponent(const std::string& inName, SShared& ioShared)
    : OpenGLRenderedSmartComponent(inName), ISmartComponentListener(inName + "_Listener"), mShared(ioShared)
{
    // Registered in the constructor because Create connects the viewport's signal to this slot
    // right afterwards. The value sent is ignored: UpdateFocus reads the scroll position from the
    // viewport itself.
    RegisterSlot("ViewportScrolled", DeclarativeUI::e_void_int, std::function<void(int)>([this](int) { UpdateFocus(); }));
}

// Stops listening to the components still held. Those destroyed earlier were already taken out by
// onSmartComponentDestroyed, so no dead pointer is used here.
TutoFocusComponent::~TutoFocusComponent()
{
    cancelPendingUpdate();
    for (SmartComponent* component : mFocusComponents)
        component->RemoveListener(this);
    for (SmartComponent* component : mTopLevelComponents)
        component->RemoveListener(this);
    if (mSidePanel != nullptr)
        mSidePanel->RemoveListener(this);
    if (mKeyboard != nullptr)
        mKeyboard->RemoveListener(this);
}

void TutoFocusComponent::UpdateAfterChildrenLoading()
{
    const auto shared = [this](const char* inName) -> SmartComponent* {
        const auto found = mShared.mSharedComponents.find(inName);
        return found == mShared.mSharedComponents.end() ? nullptr : found->second;
    };
    mSidePanel = shared("SidePanel Tabs Container");
    if (mSidePanel != nullptr)
        mSidePanel->AddListener(this);
    mKeyboard = shared("Keyboard");
    if (mKeyboard != nullptr)
    {
        mKeyboard->AddListener(this);
        // Kept so that visibilityChanged can give the keyboard its own colour back when the
        // overlay is hidden.
        mKeyboardColour = mKeyboard->GetDrawable().mBackground.GetColour();
    }
    mFont = AFont::GetInstance()->GetFont(kFontInterRegular);
    // The strongest channel decides the text colour: 255, 200, 0 gives 1.0 and black text, 200,
    // 100, 50 gives about 0.78 and white text.
    const float brightness = float(std::max({mFocusColour.getRed(), mFocusColour.getGreen(), mFocusColour.getBlue()})) / 255.0f;
    mTextColour = brightness > 0.9f ? juce::Colours::black : juce::Colours::white;
}

// Rounds outwards, the top left down and the bottom right up, so the result covers the whole
// scaled area. With scale 1.5, x 3 and width 5 become x 4 (from 4.5) and right edge 12, hence
// width 8.
Tutorials::Bounds TutoFocusComponent::Scaled(const Tutorials::Bounds& inBounds) const
{
    const float s = mLastScale;
    const int x = int(std::floor(float(inBounds.x) * s));
    const int y = int(std::floor(float(inBounds.y) * s));
    const int right = int(std::ceil(float(inBounds.x + inBounds.w) * s));
    const int bottom = int(std::ceil(float(inBounds.y + inBounds.h) * s));
    return {x, y, right - x, bottom - y};
}

void TutoFocusComponent::UpdateScale()
{
    const float scale = GetScale();
    // Stopping here matters beyond speed: scaledBounds also hold scroll shifts and tooltip
    // positions worked out since, and scaling again from the unscaled bounds would lose them.
    if (scale == mLastScale)
        return;
    mLastScale = scale;
    for (auto& zone : mZones)
        zone.scaledBounds = Scaled(zone.bounds);
    for (auto& [id, list] : mTooltips)
        for (auto& tooltip : list)
            tooltip.scaledBounds = Scaled(tooltip.bounds);
}

juce::Component* TutoFocusComponent::FindByName(const std::string& inName) const
{
    const auto root = mShared.mSharedComponents.find(std::string(UIStrings::kRootView));
    if (root == mShared.mSharedComponents.end() || root->second == nullptr)
        return nullptr;
    return root->second->FindChild(inName, true);
}

void TutoFocusComponent::SetZones(const Zones& inZones)
{
    mLastScale = GetScale();
    mZones = inZones;
    for (auto& zone : mZones)
    {
        zone.scaledBounds = Scaled(zone.bounds);
        // A zone without a parent name is tied to the viewport, but PlaceZones skips it by that
        // empty name and UpdateFocus scrolls it instead. A name that isn't found gives null, and
        // PlaceZones leaves that zone where its scaled bounds put it.
        zone.parentComponent = zone.parent.empty() ? static_cast<juce::Component*>(mViewport) : FindByName(zone.parent);
    }
    // The bounds just computed hold no scroll shift, so UpdateFocus has to apply the full current
    // scroll and not a difference.
    mAppliedScroll = 0;
    UpdateFocus();
}

// Scales the tooltips with the last known scale and doesn't refresh the overlay; the mask and the
// positions follow with the next UpdateFocus.
void TutoFocusComponent::SetTooltips(const Tooltips& inTooltips)
{
    mTooltips = inTooltips;
    for (auto& [id, list] : mTooltips)
        for (auto& tooltip : list)
            tooltip.scaledBounds = Scaled(tooltip.bounds);
}

void TutoFocusComponent::SetFocusComponents(const std::set<SmartComponent*>& inComponents)
{
    // The old components are released before the set is replaced, since afterwards nothing here
    // would know them. The new pointers must not be null.
    for (SmartComponent* component : mFocusComponents)
        component->RemoveListener(this);
    mFocusComponents = inComponents;
    for (SmartComponent* component : mFocusComponents)
        component->AddListener(this);
    UpdateFocus();
}

void TutoFocusComponent::AddTopLevelComponent(SmartComponent* inComponent)
{
    inComponent->AddListener(this);
    mTopLevelComponents.insert(inComponent);
}

// Keeps a rectangle about 4 pixels off the overlay's borders, which leaves room for the 3 pixel
// outline. In an overlay of 100 by 200, {0, 0, 100, 50} gets dx and dy 4, so 96 by 46; 0 + 96
// reaches 100 - 4, so the width loses 4 more and the result is {4, 4, 92, 46}. Sizes that would
// turn negative become 0, and AddFocusRect drops them.
juce::Rectangle<int> TutoFocusComponent::InsetAtEdges(juce::Rectangle<int> inRect, int inWidth, int inHeight)
{
    const int x = inRect.getX(), y = inRect.getY();
    const int dx = x < 5 ? 4 - x : 0;
    const int dy = y < 5 ? 4 - y : 0;
    int w = inRect.getWidth() - dx;
    int h = inRect.getHeight() - dy;
    if (x + w >= inWidth - 4)
        w -= 4;
    if (y + h >= inHeight - 4)
        h -= 4;
    return {x + dx, y + dy, std::max(w, 0), std::max(h, 0)};
}

void TutoFocusComponent::AddFocusRect(juce::Rectangle<int> inRect)
{
    if (inRect.getWidth() <= 0 || inRect.getHeight() <= 0)
        return;
    const juce::Rectangle<int> inset = InsetAtEdges(inRect, getWidth(), getHeight());
    if (!inset.isEmpty())
        mFocusRects.add(inset);
}

// Fits the vertical position and height of records with a named parent to what that parent shows,
// and moves their tooltips along. It changes placedBounds in place, so the caller must set them
// afresh before a call. inFollowScroll is for bounds in content coordinates; those taken from live
// components already include the scroll.
void TutoFocusComponent::PlaceZones(Zones& ioRecords, bool inFollowScroll)
{
    juce::Component* overlayParent = getParentComponent();
    for (auto& record : ioRecords)
    {
        if (record.parent.empty() || record.parentComponent == nullptr || overlayParent == nullptr)
            continue;
        const juce::Component* parent = record.parentComponent;
        Tutorials::Bounds& placed = record.placedBounds;
        int bottom = 0;
        if (auto* zoomable = dynamic_cast<ZoomableComponent*>(record.parentComponent))
        {
            const juce::Component* content = zoomable->GetViewport().getViewedComponent();
            // The content's y is 0 at the top and negative once scrolled, so adding it moves a
            // zone up with the content.
            const int c = content != nullptr ? content->getY() : 0;
            if (inFollowScroll)
                placed.y += c;
            const juce::Component* zoomableParent = zoomable->getParentComponent();
            const auto inOverlay = [&](juce::Point<int> inPoint) {
                return zoomableParent != nullptr ? getLocalPoint(zoomableParent, inPoint) : inPoint;
            };
            if (content != nullptr)
            {
                const int py = content->getLocalPoint(overlayParent, juce::Point<int>(placed.x, placed.y)).getY();
                // Above the visible part: only what shows of it stays.
                if (py + c < 0)
                {
                    // Say the viewport starts at y 50, c is -100, and a zone is placed at 30 with
                    // height 60. Its top is at 80 in the content, and 80 - 100 is below 0. The
                    // zone then starts at 50 and loses 20, leaving height 40. A zone entirely
                    // above ends with no positive height and is dropped by AddFocusRect.
                    placed.y = inOverlay(zoomable->getPosition()).getY();
                    placed.h += py - std::abs(c);
                }
            }
            bottom = inOverlay(juce::Point<int>(zoomable->getX(), zoomable->getBottom())).getY();
        }
        else
        {
            // For other parents the position is derived anew from the parent's top, so the zone
            // follows when the parent moves: top 200, scale 1.5 and offsetY 10 give 215.
            placed.y = getLocalPoint(parent, juce::Point<int>()).getY() + int(std::lround(mLastScale * float(record.offsetY)));
            bottom = getLocalPoint(parent, juce::Point<int>(0, parent->getHeight())).getY();
        }
        // Cuts what hangs below the parent; a zone wholly below it gets height 0.
        if (placed.y + placed.h > bottom)
            placed.h = std::max(bottom - placed.y, 0);
        if (record.id.empty())
            continue;
        const auto tips = mTooltips.find(record.id);
        if (tips == mTooltips.end())
            continue;
        const int half = int(mTitleHeight * 0.5f);
        for (auto& tooltip : tips->second)
        {
            // The parent name also marks the tooltip as placed here, which keeps UpdateFocus from
            // shifting it by the scroll a second time.
            tooltip.parent = record.parent;
            if (tooltip.hasNoCoords)
            {
                // Goes above the zone with a gap of half a badge, or below when that would leave
                // the overlay. With zone y 30 and height 50, tooltip height 34 and half 20, y is
                // -24, so it moves to 30 + 20 + 50 = 100. hitTest uses the same rule.
                tooltip.scaledBounds.y = placed.y - (tooltip.scaledBounds.h + half);
                if (tooltip.scaledBounds.y < 0)
                    tooltip.scaledBounds.y = placed.y + half + placed.h;
                continue;
            }
            // A tooltip that starts at or above the zone's top keeps its distance to that top; one
            // that starts lower keeps its distance to the bottom, even if the zone was cut. At
            // scale 1, with zone y 100 and height 50 and tooltip y 160, d is -60. If the height is
            // cut to 30, the result is 100 - 20 + 60 = 140, still 10 below the zone.
            const int d = int(std::lround(mLastScale * float(record.bounds.y - tooltip.bounds.y)));
            tooltip.scaledBounds.y = d >= 0 ? placed.y - d : placed.y + (placed.h - record.scaledBounds.h) - d;
        }
    }
}

// Rebuilds the holes, the outline and the mask from the current geometry, and does nothing while
// the overlay is hidden. The order counts: the scale comes before anything is placed, the outline
// before the side panel's hole is added, and the mask after all holes are known.
void TutoFocusComponent::UpdateFocus()
{
    if (!isVisible())
        return;
    UpdateScale();
    mTitleHeight = 40.0f * mLastScale;
    mTextHeight = 34.0f * mLastScale;
    mFocusRects.clear();
    Zones pieces;
    for (SmartComponent* component : mFocusComponents)
    {
        if (!component->isVisible() || !component->isShowing())
            continue;
        const std::string name = component->getName().toStdString();
        auto container = mContainerByName.find(name);
        // A component name without an entry is assigned to the viewport, so its hole is clipped to
        // the visible part. If there is no viewport, the hole isn't clipped.
        if (container == mContainerByName.end())
            container = mContainerByName.emplace(name, mViewport).first;
        Tutorials::Zone piece;
        piece.bounds = piece.scaledBounds = piece.placedBounds =
            ToBounds(getLocalArea(component, component->getLocalBounds()));
        if (container->second != nullptr)
        {
            piece.parent = container->second->getName().toStdString();
            piece.parentComponent = container->second;
        }
        pieces.push_back(std::move(piece));
    }
    // These bounds were just read from the components on screen, so the scroll must not be added
    // again.
    PlaceZones(pieces, false);
    for (const auto& piece : pieces)
        AddFocusRect(ToRect(piece.placedBounds));
    mLockHover = false;
    for (SmartComponent* component : mTopLevelComponents)
        if (component->isVisible() && component->isShowing())
        {
            AddFocusRect(getLocalArea(component, component->getLocalBounds()));
            // A visible top-level component keeps the tooltips shown and pins the hovered zone:
            // hitTest then won't switch to another zone.
            mShowTooltips = mLockHover = true;
        }
    // PlaceZones adds the scroll to the placed position, so without this reset the shift would
    // grow with each update.
    for (auto& zone : mZones)
        zone.placedBounds = zone.scaledBounds;
    PlaceZones(mZones, true);
    const int scroll = mViewport != nullptr ? mViewport->GetViewport().getViewPositionY() : 0;
    for (auto& zone : mZones)
        if (zone.parent.empty())
        {
            // Zones without a parent move by the change since the last update: from scroll 100 to
            // 130 they go up by 30. The tooltips below follow the same rule unless PlaceZones has
            // placed them.
            zone.scaledBounds.y += mAppliedScroll - scroll;
            zone.placedBounds = zone.scaledBounds;
        }
    for (auto& [id, list] : mTooltips)
        for (auto& tooltip : list)
            if (tooltip.parent.empty())
                tooltip.scaledBounds.y += mAppliedScroll - scroll;
    for (const auto& zone : mZones)
        AddFocusRect(ToRect(zone.placedBounds));
    // Merges adjoining rectangles where possible, which leaves fewer inner edges for TraceOutline
    // to cancel.
    mFocusRects.consolidate();
    mOutline = TraceOutline(mFocusRects);
    mOutlinePath = RoundedOutline(mOutline);
    // The side panel stays usable, without an outline.
    if (mSidePanel != nullptr && mSidePanel->isShowing())
        mFocusRects.add(getLocalArea(mSidePanel, mSidePanel->getLocalBounds()));
    mDarkRects.clear();
    if (getWidth() > 0 && getHeight() > 0)
        mDarkRects.add(getLocalBounds());
    mDarkRects.subtract(mFocusRects);
    // Tooltips of the hovered zone are cut out of the mask but not added to mFocusRects, so being
    // under a tooltip doesn't by itself let a click through.
    if (mShowTooltips)
        if (const auto found = mTooltips.find(mHoveredZone); found != mTooltips.end())
            for (const auto& tooltip : found->second)
                mDarkRects.subtract(ToRect(tooltip.scaledBounds));
    // Stored after zones and tooltips have moved, so that the next update applies just the
    // difference.
    mAppliedScroll = scroll;
    repaint();
}

// Returns the parts of the rectangles' edges that no neighbour touches. The rectangles must not
// overlap, as neighbours are found by equal edge coordinates. With {0, 0, 100, 50} above {0, 50,
// 40, 50}, the upper one's bottom edge keeps 40 to 100 and the lower one's top edge vanishes.
std::vector<juce::Line<float>> TutoFocusComponent::TraceOutline(const juce::RectangleList<int>& inRects)
{
    std::vector<juce::Line<float>> lines;
    for (const juce::Rectangle<int>& r : inRects)
    {
        std::vector<std::pair<int, int>> above, below, left, right;
        for (const juce::Rectangle<int>& n : inRects)
        {
            if (n == r)
                continue;
            // Strict comparisons: rectangles that meet only at a corner share no edge and cancel
            // nothing.
            const bool overlapsX = n.getX() < r.getRight() && n.getRight() > r.getX();
            const bool overlapsY = n.getY() < r.getBottom() && n.getBottom() > r.getY();
            if (overlapsX && n.getBottom() == r.getY())
                above.emplace_back(n.getX(), n.getRight());
            if (overlapsX && n.getY() == r.getBottom())
                below.emplace_back(n.getX(), n.getRight());
            if (overlapsY && n.getRight() == r.getX())
                left.emplace_back(n.getY(), n.getBottom());
            if (overlapsY && n.getX() == r.getRight())
                right.emplace_back(n.getY(), n.getBottom());
        }
        const auto fx = [](int v) { return float(v); };
        for (const auto& [a, b] : Subtract(r.getX(), r.getRight(), above))
            lines.emplace_back(fx(a), fx(r.getY()), fx(b), fx(r.getY()));
        for (const auto& [a, b] : Subtract(r.getX(), r.getRight(), below))
            lines.emplace_back(fx(a), fx(r.getBottom()), fx(b), fx(r.getBottom()));
        for (const auto& [a, b] : Subtract(r.getY(), r.getBottom(), left))
            lines.emplace_back(fx(r.getX()), fx(a), fx(r.getX()), fx(b));
        for (const auto& [a, b] : Subtract(r.getY(), r.getBottom(), right))
            lines.emplace_back(fx(r.getRight()), fx(a), fx(r.getRight()), fx(b));
    }
    return lines;
}

// Chains the loose edge pieces into closed loops, one subpath for each separate area or hole, then
// rounds the corners. Points are compared exactly, which works because TraceOutline makes them
// from whole numbers.
juce::Path TutoFocusComponent::RoundedOutline(const std::vector<juce::Line<float>>& inLines)
{
    juce::Path path;
    std::vector<bool> used(inLines.size(), false);
    for (size_t first = 0; first < inLines.size(); ++first)
    {
        if (used[first])
            continue;
        used[first] = true;
        std::vector<juce::Point<float>> corners{inLines[first].getStart(), inLines[first].getEnd()};
        const juce::Point<float> start = corners.front();
        // Ends when the chain is back at its start or when no unused piece continues it.
        for (bool extended = true; extended && corners.back() != start;)
        {
            extended = false;
            for (size_t next = 0; next < inLines.size() && !extended; ++next)
            {
                if (used[next])
                    continue;
                const juce::Line<float>& line = inLines[next];
                if (line.getStart() != corners.back() && line.getEnd() != corners.back())
                    continue;
                used[next] = true;
                extended = true;
                // A piece may be stored in either direction, so the end that doesn't touch the
                // chain is the next point.
                const juce::Point<float> far = line.getStart() == corners.back() ? line.getEnd() : line.getStart();
                // Pieces of one straight edge make no corner.
                const juce::Point<float> before = corners[corners.size() - 2];
                const juce::Point<float> at = corners.back();
                // From (40, 50) over (60, 50) to (100, 50) the middle point is replaced; kept, it
                // would count as a corner.
                if ((before.x == at.x && at.x == far.x) || (before.y == at.y && at.y == far.y))
                    corners.back() = far;
                else
                    corners.push_back(far);
            }
        }
        // The last point repeats the first, and closeSubPath draws that final edge.
        if (corners.back() == start)
            corners.pop_back();
        if (corners.size() > 2)
        {
            const juce::Point<float> last = corners.back(), second = corners[1];
            const juce::Point<float> origin = corners.front();
            // The start may lie in the middle of an edge.
            if ((last.x == origin.x && origin.x == second.x) || (last.y == origin.y && origin.y == second.y))
                corners.erase(corners.begin());
        }
        // Fewer than three corners enclose no area.
        if (corners.size() < 3)
            continue;
        path.startNewSubPath(corners.front());
        for (size_t i = 1; i < corners.size(); ++i)
            path.lineTo(corners[i]);
        path.closeSubPath();
    }
    return path.createPathWithRoundedCorners(5.0f);
}

// Draws in layers: mask, outline, badges, then tooltips on top. The geometry comes from
// UpdateFocus and hitTest; nothing is placed here.
void TutoFocusComponent::PaintContent(juce::Graphics& g)
{
    g.setColour(mMaskColour);
    g.fillRectList(mDarkRects);
    g.setColour(mFocusColour);
    g.strokePath(mOutlinePath, juce::PathStrokeType(3.0f));
    g.setFont(mFont.withHeight(mTitleHeight));
    for (const auto& zone : mZones)
    {
        // No badge for a zone without an id or one whose visible height is no more than a badge,
        // which includes zones scrolled away. While the hover is locked, just the hovered zone
        // keeps its badge.
        if (zone.id.empty() || zone.placedBounds.h <= int(mTitleHeight) || (mLockHover && zone.id != mHoveredZone))
            continue;
        const juce::Rectangle<float> badge(float(zone.placedBounds.x - 3), float(zone.placedBounds.y - 3), mTitleHeight,
                                           mTitleHeight);
        g.setColour(mFocusColour);
        g.fillRoundedRectangle(badge, 4.0f);
        g.setColour(mTextColour);
        g.drawFittedText(ToJuceString(zone.id), badge.toNearestInt(), juce::Justification::centred, 1);
    }
    if (!mShowTooltips)
        return;
    const auto found = mTooltips.find(mHoveredZone);
    if (found == mTooltips.end())
        return;
    g.setFont(mFont.withHeight(mTextHeight));
    for (const auto& tooltip : found->second)
    {
        const juce::Rectangle<int> area = ToRect(tooltip.scaledBounds);
        g.setColour(mFocusColour);
        g.fillRoundedRectangle(area.toFloat(), 4.0f);
        g.setColour(mTextColour);
        g.drawFittedText(ToJuceString(tooltip.text), area, juce::Justification::centred, 5);
    }
}

void TutoFocusComponent::UpdateLayout()
{
    OpenGLRenderedSmartComponent::UpdateLayout();
    mAppliedScroll = 0;
    UpdateScale();
    // Requests made before the message loop handles them are merged, so a burst of layout passes
    // costs one update.
    triggerAsyncUpdate();
}

// Besides telling JUCE whether the overlay takes the mouse at this point, it tracks the hover: it
// picks the zone under the pointer, sizes that zone's tooltips and refreshes the overlay if the
// state changed.
bool TutoFocusComponent::hitTest(int inX, int inY)
{
    std::string candidate = mHoveredZone;
    bool found = false;
    const int half = int(mTitleHeight * 0.5f);
    for (const auto& zone : mZones)
    {
        const auto tips = mTooltips.find(zone.id);
        if (tips == mTooltips.end() || !ToRect(zone.placedBounds).contains(inX, inY))
            continue;
        // Set before the lock is checked, so a pointer over another zone still counts as being
        // over one and the tooltips stay shown.
        found = true;
        if (mLockHover && zone.id != mHoveredZone)
            continue;
        // Where zones overlap, the last match in the list wins.
        candidate = zone.id;
        const juce::Font font = mFont.withHeight(mTextHeight);
        // Heights are fitted to the wrapped text before UpdateFocus runs below, so the opening cut
        // in the mask matches the painted box.
        for (auto& tooltip : tips->second)
        {
            if (tooltip.hasNoCoords)
            {
                const int h = int(Tutorials::WrappedTextHeight(tooltip.text, font, float(zone.scaledBounds.w),
                                                               juce::Justification::centred));
                int y = zone.placedBounds.y - h - half;
                if (y < 0)
                    y = zone.placedBounds.y + half + zone.placedBounds.h;
                tooltip.scaledBounds = {zone.scaledBounds.x, y, zone.scaledBounds.w, h};
            }
            else
                tooltip.scaledBounds.h = int(Tutorials::WrappedTextHeight(
                    tooltip.text, font, float(tooltip.scaledBounds.w), juce::Justification::centred));
        }
    }
    // The mouse asks often and UpdateFocus rebuilds everything, so it is skipped when nothing
    // changed: still over the hovered zone with tooltips shown, or outside all zones with none
    // shown.
    if (!((found && mShowTooltips && candidate == mHoveredZone) || (!found && !mShowTooltips)))
    {
        mShowTooltips = found;
        mHoveredZone = candidate;
        UpdateFocus();
    }
    // False lets the mouse reach the components under a hole, the side panel included; elsewhere
    // the mask holds it back.
    if (mFocusRects.containsPoint(juce::Point<int>(inX, inY)))
        return false;
    if (mViewport != nullptr)
    {
        juce::ScrollBar& bar = mViewport->GetViewport().getVerticalScrollBar();
        // The scroll bar stays usable even where the mask covers it.
        if (bar.isVisible() && getLocalArea(&bar, bar.getLocalBounds()).contains(inX, inY))
            return false;
    }
    return true;
}

void TutoFocusComponent::mouseWheelMove(const juce::MouseEvent& inEvent, const juce::MouseWheelDetails& inWheel)
{
    if (mViewport != nullptr)
        if (juce::Component* content = mViewport->GetViewport().getViewedComponent())
        {
            // The event is converted to the content's coordinates, so the view still scrolls when
            // the pointer is over the mask.
            content->mouseWheelMove(inEvent.getEventRelativeTo(content), inWheel);
            return;
        }
    OpenGLRenderedSmartComponent::mouseWheelMove(inEvent, inWheel);
}

void TutoFocusComponent::visibilityChanged()
{
    OpenGLRenderedSmartComponent::visibilityChanged();
    mAppliedScroll = 0;
    if (mKeyboard == nullptr)
        return;
    // The keyboard is darkened through its own fill (it draws over the overlay's mask).
    FilledDrawable& fill = mKeyboard->GetDrawable().mBackground;
    const juce::Colour wanted = isVisible() ? mMaskColour : mKeyboardColour;
    if (!fill.GetOwnColour().has_value() || *fill.GetOwnColour() != wanted)
        fill.SetColour(wanted);
}

void TutoFocusComponent::onSmartComponentResized(SmartComponent* inComponent)
{
    // Among the components listened to, just the side panel's size is followed here, since its
    // hole has to match it.
    if (inComponent != mSidePanel || mSidePanel == nullptr)
        return;
    mAppliedScroll = 0;
    UpdateScale();
    triggerAsyncUpdate();
}

bool TutoFocusComponent::onSmartComponentVisibilityChanged(SmartComponent*, bool)
{
    // Asked before the change: the geometry follows once it is made.
    triggerAsyncUpdate();
    return true;
}

void TutoFocusComponent::onSmartComponentDestroyed(SmartComponent* inComponent)
{
    // Forgets the component in each place that holds it as a listener target; otherwise
    // UpdateFocus or the destructor would use a dead pointer.
    mFocusComponents.erase(inComponent);
    mTopLevelComponents.erase(inComponent);
    if (inComponent == mSidePanel)
        mSidePanel = nullptr;
    if (inComponent == mKeyboard)
        mKeyboard = nullptr;
}

} // namespace Corvane::JuceCorvaneLib
