/*
 * Shows one named child in a viewport and lets the user scroll and zoom it. The child's own bounds
 * hold the state: its negative position is the scroll offset and its size is the zoom, so the zoom
 * methods work by setting bounds. UpdateAfterChildrenLoading must move the child into the viewport
 * first; until then most operations do nothing. Visible area reports from the viewport then move
 * the headers, record the scroll proportion, signal scrolling and announce the window.
 * UpdateLayout uses the recorded proportion to restore the place after a resize.
 */
#include "jucecorvanelib/src/widgets/ZoomableComponent.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"

#include <climits>
#include <cmath>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;
using Node = rapidxml::xml_node<char>;

namespace
{
constexpr juce::uint32 kThumbColour = 0xFF6B6B6Fu;
constexpr juce::uint32 kTrackColour = 0x00FFFFFFu;
// Pixels at the top and bottom of the container in which a dragged child starts automatic
// scrolling.
constexpr int kEdgeZone = 10;
constexpr int kAutoScrollStep = 10;
// The first step waits this long, so a drag that merely crosses the edge does not scroll; later
// steps follow at the tick interval, at best 10 pixels per 20 ms or 500 pixels a second.
constexpr int kAutoScrollDelayMs = 500;
constexpr int kAutoScrollTickMs = 20;

// Rounds halves to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int Nearest(double inValue)
{
    return int(std::nearbyint(inValue));
}
} // namespace

// ---- creation -------------------------------------------------------------------------------------

ZoomableComponent* ZoomableComponent::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const auto& constants = ioShared.mDoubleConstants;
    const std::string attached = ioShared.ResolveText(
        XMLUtils::AttributeText(XMLUtils::GetRequiredAttribute("attached_comp", inNode, style, inName)));
    if (!XMLUtils::GetResolvedStringAttribute(ioShared, "controller_comp", inNode, style, "").empty())
        throw CException("Zoomable " + inName + " uses deprecated attribute controller_comp",
                         "widgets/ZoomableComponent", __LINE__);
    const bool zooming = XMLUtils::GetBoolAttribute("zooming", inNode, style, true, constants);
    const bool stretch = XMLUtils::GetBoolAttribute("stretch-width", inNode, style, false, constants);
    const bool adaptHeight = XMLUtils::GetBoolAttribute("adapt-to-children-height", inNode, style, false, constants);
    // AdaptToChildren changes one dimension only, so asking for both is refused here.
    if (adaptHeight && XMLUtils::GetBoolAttribute("adapt-to-children-width", inNode, style, false, constants))
        throw CException(inName + " : A zoomable comp can't adapt to children both width and height.", __FILE__,
                         __LINE__);
    // The unique_ptr frees the component if ReadAttributes throws; on success the caller takes
    // ownership.
    auto zoomable = std::make_unique<ZoomableComponent>(
        inName, attached, zooming, stretch, XMLUtils::GetBoolAttribute("button-combos", inNode, style, true, constants),
        XMLUtils::GetBoolAttribute("use-keyboard", inNode, style, true, constants));
    zoomable->ReadAttributes(inNode, style, ioShared);
    return zoomable.release();
}

ZoomableComponent::ZoomableComponent(const std::string& inName, std::string inAttachedName, bool inZooming,
                                     bool inStretchWidth, bool inButtonCombos, bool inUseKeyboard)
    : SmartComponent(inName), ISmartComponentListener(inName + "_Listener"), mViewport(inName + "Viewport"),
      mAttachedName(std::move(inAttachedName)), mZooming(inZooming), mStretchWidth(inStretchWidth),
      mButtonCombos(inButtonCombos)
{
    // The proportion and the headers are brought up to date before the window is announced, so a
    // receiver of ZoomChanged finds them current.
    mViewport.mOnVisibleAreaChanged = [this](const juce::Rectangle<int>& inArea) {
        OnVisibleAreaChanged(inArea);
        AnnounceWindow();
    };
    mViewport.setWantsKeyboardFocus(inUseKeyboard);
    SetScrollbarColour(juce::Colour(kThumbColour));
    SetScrollbarBackgroundColour(juce::Colour(kTrackColour));
    RegisterSignal("IsScrolling", DeclarativeUI::SignatureIndexOf<void(int)>, &mIsScrolling);
    RegisterSlot<void(int)>("ChildDraggedY", DeclarativeUI::SignatureIndexOf<void(int)>,
                            [this](int inY) { OnChildDraggedY(inY); });
    RegisterSlot<void()>("ScrollToTopLeft", DeclarativeUI::SignatureIndexOf<void()>, [this] {
        if (mViewport.getViewedComponent() != nullptr)
            ScrollTo({0, 0});
    });
    RegisterSlot<void()>("ScrollToBottomRight", DeclarativeUI::SignatureIndexOf<void()>, [this] {
        // The target is the content size less the viewport size; content smaller than the viewport
        // gives 0 instead of a negative position.
        if (const juce::Component* content = mViewport.getViewedComponent())
            ScrollTo({std::max(0, content->getWidth() - mViewport.getWidth()),
                      std::max(0, content->getHeight() - mViewport.getHeight())});
    });
    RegisterSlot<void(double, double)>("ScrollToProportion", DeclarativeUI::SignatureIndexOf<void(double, double)>,
                                       [this](double inX, double inY) { ScrollToProportion(inX, inY); });
    RegisterSlot<void(double)>("ZoomToFit", DeclarativeUI::SignatureIndexOf<void(double)>,
                               [this](double inPart) { ZoomToFit(inPart); });
    RegisterSignal("ZoomChanged", DeclarativeUI::SignatureIndexOf<void(double, double)>, &mZoomChanged);
    RegisterSlot<void(double, double)>("NewZoom", DeclarativeUI::SignatureIndexOf<void(double, double)>,
                                       [this](double inVisible, double inStart) { NewZoom(inVisible, inStart); });
}

ZoomableComponent::~ZoomableComponent()
{
    stopTimer(kScrollEndTimer);
    stopTimer(kAutoScrollTimer);
    // The casts give the list a single element type. A pointer is null here if its component was
    // not found or has already been destroyed.
    for (SmartComponent* listened : {static_cast<SmartComponent*>(mZoomIn), static_cast<SmartComponent*>(mZoomOut), mAttached})
        if (listened != nullptr)
            listened->RemoveListener(this);
    // Cleared before the child is detached, since detaching can change the visible area and would
    // call back into an object being destroyed.
    mViewport.mOnVisibleAreaChanged = nullptr;
    // The attached component belongs to the tree of named children, not to the viewport.
    mViewport.setViewedComponent(nullptr, false);
    DisconnectIncoming();
}

// Forgets a component that is going away, so that later layout, zoom and destructor code meets
// null instead of a dead object. The tests are independent because nothing here rules out one
// component in two roles.
void ZoomableComponent::onSmartComponentDestroyed(SmartComponent* inComponent)
{
    if (inComponent == mAttached)
    {
        mViewport.setViewedComponent(nullptr, false);
        mAttached = nullptr;
    }
    if (inComponent == mZoomIn)
        mZoomIn = nullptr;
    if (inComponent == mZoomOut)
        mZoomOut = nullptr;
}

void ZoomableComponent::ReadAttributes(const Node* inNode, const Node* inStyle, SShared& ioShared)
{
    const auto& constants = ioShared.mDoubleConstants;
    const auto flag = [&](const char* inName, bool inDefault) {
        return XMLUtils::GetBoolAttribute(inName, inNode, inStyle, inDefault, constants);
    };
    // Read before the scrollbar setup, which uses it to decide on horizontal scrolling without a
    // bar.
    mScrollXOnDrag = flag("scroll-x-on-drag", true);
    // The attribute holds either a direction or a boolean. "vertical" or "horizontal" keeps that
    // bar alone, another non-empty text is read as a flag for both, and a missing attribute shows
    // both.
    const std::string shown = XMLUtils::GetResolvedStringAttribute(ioShared, "show-scrollbar", inNode, inStyle, "");
    bool vertical = true;
    bool horizontal = true;
    if (shown == "vertical")
        horizontal = false;
    else if (shown == "horizontal")
        vertical = false;
    else if (!shown.empty())
        vertical = horizontal = flag("show-scrollbar", true);
    const bool withoutBar = flag("scroll-without-bar", true);
    mViewport.setScrollBarsShown(vertical, horizontal, withoutBar, withoutBar && mScrollXOnDrag);
    mViewport.getVerticalScrollBar().setAutoHide(flag("v-scrollbar-autohide", true));
    mViewport.getHorizontalScrollBar().setAutoHide(flag("h-scrollbar-autohide", true));
    // A width of 0, also the default, leaves the thickness as it is.
    if (const int width = XMLUtils::GetBoundedAttribute<int32_t>("scrollbar-width", inNode, inStyle, 0, constants, INT_MAX);
        width > 0)
        SetScrollbarWidth(width);
    mAdaptHeight = flag("adapt-to-children-height", false);
    mMaxHeight = XMLUtils::GetBoundedAttribute<int32_t>("max-height", inNode, inStyle, 0, constants, INT_MAX);
    mAdaptWidth = flag("adapt-to-children-width", false);
    mMaxWidth = XMLUtils::GetBoundedAttribute<int32_t>("max-width", inNode, inStyle, 0, constants, INT_MAX);
    if (const auto thumb = AColour::GetOptionalColourAttribute("scrollbar-color", inNode, inStyle, ioShared))
        SetScrollbarColour(*thumb);
    if (const auto track = AColour::GetOptionalColourAttribute("scrollbar-bg-color", inNode, inStyle, ioShared))
        SetScrollbarBackgroundColour(*track);
    mDefaultScroll.x = XMLUtils::GetBoundedAttribute<int32_t>("default-scroll-x", inNode, inStyle, 0, constants, INT_MAX);
    mDefaultScroll.y = XMLUtils::GetBoundedAttribute<int32_t>("default-scroll-y", inNode, inStyle, 0, constants, INT_MAX);
    mForceScrollToEnd = flag("force-scroll-to-end", false);
    mResizeOnlyOnScaleChange = flag("resize-comp-only-on-scale-factor-changed", false);
}

// ---- scrollbars -----------------------------------------------------------------------------------

void ZoomableComponent::SetScrollbarWidth(int inPixels)
{
    mViewport.setScrollBarThickness(inPixels);
    const float scale = GetScale();
    // Kept in unscaled units, because UpdateLayout multiplies by the scale again. 12 pixels at
    // scale 1.5 are stored as 8 and become 16 at scale 2. A scale of zero or less counts as 1.
    mScrollbarWidth = double(inPixels) / double(scale > 0.0f ? scale : 1.0f);
}

void ZoomableComponent::SetScrollbarColour(juce::Colour inColour)
{
    // Stored on this component for the getter and on both bars for their painting, so the three
    // must be set together.
    setColour(juce::ScrollBar::thumbColourId, inColour);
    mViewport.getVerticalScrollBar().setColour(juce::ScrollBar::thumbColourId, inColour);
    mViewport.getHorizontalScrollBar().setColour(juce::ScrollBar::thumbColourId, inColour);
}

juce::Colour ZoomableComponent::GetScrollbarColour() const
{
    return findColour(juce::ScrollBar::thumbColourId);
}

void ZoomableComponent::SetScrollbarBackgroundColour(juce::Colour inColour)
{
    setColour(juce::ScrollBar::backgroundColourId, inColour);
    mViewport.getVerticalScrollBar().setColour(juce::ScrollBar::backgroundColourId, inColour);
    mViewport.getHorizontalScrollBar().setColour(juce::ScrollBar::backgroundColourId, inColour);
}

juce::Colour ZoomableComponent::GetScrollbarBackgroundColour() const
{
    return findColour(juce::ScrollBar::backgroundColourId);
}

const DeclarativeUI::AttributesMap& ZoomableComponent::GetAttributesMap() const
{
    using Z = ZoomableComponent;
    // Members written directly repaint only when the value changes.
    const auto member = [](bool Z::*inMember) {
        // Captures the member pointer by value, so the setter stays valid after the outer lambda
        // has returned.
        return [inMember](Z& z, bool inValue) {
            if (z.*inMember != inValue)
            {
                z.*inMember = inValue;
                z.repaint();
            }
        };
    };
    // Built once, at the first call, and shared by all instances. The accessors therefore take the
    // object as an argument and must not capture this.
    static const DeclarativeUI::AttributesMap table =
        DeclarativeUI::AttributesMap("zoomablecomponent", SmartComponent::GetAttributesMap())
            .DefAccessors(
                "scrollbar-width", [](const Z& z) { return z.GetScrollbarWidth(); },
                [](Z& z, int inValue) { z.SetScrollbarWidth(inValue); }, 5)
            .DefAccessors(
                "scrollbar-color", [](const Z& z) { return z.GetScrollbarColour(); },
                [](Z& z, juce::Colour inValue) { z.SetScrollbarColour(inValue); }, juce::Colour(kThumbColour))
            .DefAccessors(
                "scrollbar-bg-color", [](const Z& z) { return z.GetScrollbarBackgroundColour(); },
                [](Z& z, juce::Colour inValue) { z.SetScrollbarBackgroundColour(inValue); }, juce::Colour(kTrackColour))
            .DefAccessors(
                "zooming", [](const Z& z) { return z.mZooming; }, member(&Z::mZooming), true)
            .DefAccessors(
                "stretch-width", [](const Z& z) { return z.mStretchWidth; }, member(&Z::mStretchWidth), false)
            .DefAccessors(
                "adapt-to-children-height", [](const Z& z) { return z.GetAdaptToChildrenHeight(); },
                [](Z& z, bool inValue) { z.SetAdaptToChildrenHeight(inValue); }, false)
            .DefAccessors(
                "adapt-to-children-width", [](const Z& z) { return z.GetAdaptToChildrenWidth(); },
                [](Z& z, bool inValue) { z.SetAdaptToChildrenWidth(inValue); }, false)
            .DefAccessors(
                "scroll-x-on-drag", [](const Z& z) { return z.mScrollXOnDrag; }, member(&Z::mScrollXOnDrag), true);
    return table;
}

// ---- building and layout --------------------------------------------------------------------------

void ZoomableComponent::UpdateAfterChildrenLoading()
{
    mAttached = FindChild(mAttachedName, false);
    if (mAttached == nullptr)
        throw CException("ZoomableComponent " + GetTitle() + " : undefined attached_comp " + mAttachedName,
                         "UpdateAfterChildrenLoading", __LINE__);
    // Taken before the removal, so that the viewport gets the child's old place in the drawing
    // order among its siblings.
    const int index = getIndexOfChildComponent(mAttached);
    removeChildComponent(mAttached);
    mViewport.setViewedComponent(mAttached, false);
    // The container follows the attached component's size changes.
    mAttached->AddListener(this);
    mViewport.setVisible(true);
    addChildComponent(mViewport, index);
    // The zoom buttons are optional: a missing child, or one that is not a Button, is passed over.
    // Those found go in front of the viewport, which would otherwise be able to cover them.
    for (auto [name, button] : {std::pair{"h_zoom_in", &mZoomIn}, std::pair{"h_zoom_out", &mZoomOut}})
        if (auto* found = dynamic_cast<Button*>(FindChild(name, false)))
        {
            *button = found;
            found->toFront(false);
            found->AddListener(this);
        }
}

void ZoomableComponent::InitAfterAllGUILoaded(SShared& /*ioShared*/)
{
    // The viewport limits the position to the content, so a default scroll beyond the end stops at
    // the end.
    if (mViewport.getViewedComponent() != nullptr)
        mViewport.setViewPosition(mDefaultScroll);
}

// Turns the stored proportion back into pixels for the present sizes. The proportion is zero or
// negative for scrolled content, hence the minus signs: -0.5 with content 1000 wide in a viewport
// of 400 gives 600 * 0.5 = 300.
void ZoomableComponent::RestoreScroll()
{
    const juce::Component* content = mViewport.getViewedComponent();
    if (content == nullptr)
        return;
    // When the end is forced, the container's size serves as an oversized factor: the product lies
    // at or past the end and the viewport cuts it back.
    const double fx = mForceScrollToEnd ? double(getWidth()) : -double(mScrollProportion.x);
    const double fy = mForceScrollToEnd ? double(getHeight()) : -double(mScrollProportion.y);
    const int x = std::max(0, Nearest(double(content->getWidth() - mViewport.getWidth()) * fx));
    const int y = std::max(0, Nearest(double(content->getHeight() - mViewport.getHeight()) * fy));
    ScrollTo({x, y});
}

void ZoomableComponent::UpdateLayout()
{
    const float scale = GetScale();
    // With mResizeOnlyOnScaleChange the base layout runs just when the scale differs from the last
    // one; the viewport below is still fitted each time.
    if (!mResizeOnlyOnScaleChange || scale != mLastScale)
        SmartComponent::UpdateLayout();
    mLastScale = scale;
    mViewport.setBounds(0, 0, getWidth(), getHeight());
    mViewport.setScrollBarThickness(int(double(scale) * mScrollbarWidth));
    RestoreScroll();
    if ((!mStretchWidth && !mAdaptHeight) || mAttached == nullptr)
        return;
    if (mStretchWidth && mAttached->getHeight() > 0)
    {
        const double ratio = double(mAttached->getWidth()) / double(mAttached->getHeight());
        // -1 means that no ratio has been seen. mLastAspectRatio holds the ratio left by our own
        // setSize, so a different value shows that the child was resized elsewhere and its new
        // ratio is adopted. Otherwise mAspectRatio stays, and truncation does not add up: 300 by
        // 200 gives 1.5, a width of 400 gives height 266 and a last ratio of about 1.504, yet the
        // next layout still divides by 1.5.
        if (mLastAspectRatio == -1.0 || mLastAspectRatio != ratio)
            mAspectRatio = mLastAspectRatio = ratio;
        const bool bothBars = mViewport.isVerticalScrollBarShown() && mViewport.isHorizontalScrollBarShown();
        const int width = getWidth() - (bothBars ? mViewport.getScrollBarThickness() : 0);
        int height = int(double(width) / mAspectRatio);
        // A difference of up to 2 pixels is taken as a full fit, so rounding does not leave a tiny
        // scroll range or gap.
        if (std::abs(height - getHeight()) <= 2)
            height = getHeight();
        mAttached->setSize(width, height);
        // The new size has moved the end of the content, so the first restore above no longer
        // points there.
        if (mForceScrollToEnd)
            RestoreScroll();
        // Must follow setSize, since the ratio to remember is that of the whole pixel size
        // actually reached.
        if (mAttached->getHeight() > 0)
            mLastAspectRatio = double(mAttached->getWidth()) / double(mAttached->getHeight());
    }
    AdaptToChildren();
}

// Takes the child's height, or else its width, up to the scaled maximum. A child 800 high with a
// maximum of 300 at scale 2 gives 600.
void ZoomableComponent::AdaptToChildren()
{
    if (mAttached == nullptr || (!mAdaptHeight && !mAdaptWidth))
        return;
    const float scale = GetScale();
    juce::Rectangle<int> bounds = getBounds();
    if (mAdaptHeight)
        bounds.setHeight(std::min(mAttached->getHeight(), int(scale * float(mMaxHeight))));
    else
        bounds.setWidth(std::min(mAttached->getWidth(), int(scale * float(mMaxWidth))));
    if (bounds == getBounds())
        return;
    setBounds(bounds);
    // The parent's next layout keeps the adapted size.
    RememberChildBounds();
}

// ---- scrolling ------------------------------------------------------------------------------------

void ZoomableComponent::ScrollTo(juce::Point<int> inPosition)
{
    mViewport.setViewPosition(inPosition);
}

// Takes each axis as a part of the scrollable distance, not of the content: 0.25 with content 1000
// wide in a viewport of 400 scrolls to 150, and 1 reaches the end. Values outside 0..1 are
// limited.
void ZoomableComponent::ScrollToProportion(double inX, double inY)
{
    const juce::Component* content = mViewport.getViewedComponent();
    if (content == nullptr)
        return;
    const double px = juce::jlimit(0.0, 1.0, inX);
    const double py = juce::jlimit(0.0, 1.0, inY);
    ScrollTo({std::max(0, Nearest(double(content->getWidth() - mViewport.getWidth()) * px)),
              std::max(0, Nearest(double(content->getHeight() - mViewport.getHeight()) * py))});
}

void ZoomableComponent::OnVisibleAreaChanged(const juce::Rectangle<int>& inArea)
{
    // Headers are moved before the early return below, so they follow each report.
    for (ZoomableHeader* header : mHeaders)
        header->OnVisibleAreaChanged();
    if (inArea.getWidth() == getWidth() && inArea.getHeight() == getHeight())
        return;
    if (mAttached != nullptr)
    {
        const int spanX = mAttached->getWidth() - mViewport.getWidth();
        const int spanY = mAttached->getHeight() - mViewport.getHeight();
        // The child's position is zero or negative when scrolled, and so is the proportion: x -300
        // with a span of 600 gives -0.5, which RestoreScroll negates. A span of zero gives 0 and
        // avoids the division.
        mScrollProportion = {spanX != 0 ? float(mAttached->getX()) / float(spanX) : 0.0f,
                             spanY != 0 ? float(mAttached->getY()) / float(spanY) : 0.0f};
    }
    // Each change starts the wait anew, so the end of scrolling is signalled only after a pause of
    // kScrollEndMs. The value 1 goes out on each such change, not just the first.
    startTimer(kScrollEndTimer, kScrollEndMs);
    mIsScrolling(1);
    mScrolling = true;
}

void ZoomableComponent::OnChildDraggedY(int inY)
{
    // With a height of 200, positions up to 9 start scrolling up and positions from 191 start
    // scrolling down. The sign of mAutoScrollStep carries the direction to the timer.
    if (inY <= kEdgeZone - 1 && mAutoScrollStep == 0)
    {
        mAutoScrollStep = -kAutoScrollStep;
        startTimer(kAutoScrollTimer, kAutoScrollDelayMs);
    }
    else if (inY > getHeight() - kEdgeZone && mAutoScrollStep == 0)
    {
        mAutoScrollStep = kAutoScrollStep;
        startTimer(kAutoScrollTimer, kAutoScrollDelayMs);
    }
    else if (mAutoScrollStep != 0)
    {
        mAutoScrollStep = 0;
        stopTimer(kAutoScrollTimer);
    }
}

void ZoomableComponent::timerCallback(int inTimerId)
{
    if (inTimerId == kScrollEndTimer)
    {
        // mScrolling makes the closing 0 go out once for each run of scroll changes.
        if (mScrolling)
        {
            mIsScrolling(0);
            mScrolling = false;
            stopTimer(kScrollEndTimer);
        }
        return;
    }
    // Stopped and started again to change from the long first delay to the short tick. The restart
    // depends on the view having moved, so scrolling ends by itself at the border of the content.
    stopTimer(kAutoScrollTimer);
    const juce::Point<int> before = mViewport.getViewPosition();
    ScrollTo(before + juce::Point<int>(0, mAutoScrollStep));
    if (mViewport.getViewPosition() != before)
        startTimer(kAutoScrollTimer, kAutoScrollTickMs);
}

// ---- zooming --------------------------------------------------------------------------------------

void ZoomableComponent::Zoom(float inFactor, int inAnchorX)
{
    if (mAttached == nullptr)
        return;
    const int anchor = inAnchorX - mAttached->getX();
    const int x = mAttached->getX() - int(float(anchor) * (inFactor - 1.0f));
    const int width = std::max(getWidth(), int(float(mAttached->getWidth()) * inFactor));
    mAttached->setBounds(x, mAttached->getY(), width, mAttached->getHeight());
}

void ZoomableComponent::ZoomToFit(double inPart)
{
    if (mAttached == nullptr)
        return;
    // Nothing to fit (or a length past the end): the whole child shows again.
    const double part = inPart > 0.0 && inPart < 1.0 ? std::max(inPart, kSmallestFitPart) : 1.0;
    // A part of 0.25 in a container 400 wide makes the child 1600 wide, so its first quarter fills
    // the view.
    const int width = std::max(getWidth(), Nearest(double(getWidth()) / part));
    mAttached->setBounds(0, mAttached->getY(), width, mAttached->getHeight());
    ScrollTo({0, mViewport.getViewPosition().y});
}

void ZoomableComponent::NewZoom(double inVisible, double inStart)
{
    if (mAttached == nullptr || !(inVisible > 0.0))
        return;
    // The bounds and scroll changes below can each make the viewport report an area and so reach
    // AnnounceWindow. The flag lets it record those windows without emitting them.
    mTakingWindow = true;
    const int width = std::max(getWidth(), Nearest(double(mViewport.getViewWidth()) / std::min(inVisible, 1.0)));
    mAttached->setBounds(0, mAttached->getY(), width, mAttached->getHeight());
    ScrollTo({std::max(0, Nearest(juce::jlimit(0.0, 1.0, inStart) * double(width))), mViewport.getViewPosition().y});
    mTakingWindow = false;
    // Emits only if the window reached differs from the last one recorded.
    AnnounceWindow();
}

// Derives the window from the child's bounds: 1600 wide at x -800 in a view of 400 gives the part
// 0.25 and the start 0.5. A child narrower than the view counts as wholly visible.
void ZoomableComponent::AnnounceWindow()
{
    if (mAttached == nullptr || mAttached->getWidth() <= 0)
        return;
    const double width = double(mAttached->getWidth());
    const juce::Point<double> window{std::min(1.0, double(mViewport.getViewWidth()) / width),
                                     juce::jlimit(0.0, 1.0, double(-mAttached->getX()) / width)};
    if (window == mAnnouncedWindow)
        return;
    // Recorded before the signal, so a receiver that answers with the same window meets the
    // equality test above and the exchange ends.
    mAnnouncedWindow = window;
    // A window taken from outside is not told back.
    if (!mTakingWindow)
        mZoomChanged(window.x, window.y);
}

void ZoomableComponent::onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    // The null test is needed because a missing button is null too and would otherwise match a
    // null sender.
    if (inComponent == nullptr || (inComponent != mZoomIn && inComponent != mZoomOut))
        return;
    // The event arrives in the button's coordinates, while Zoom expects the container's. One step
    // in and one out give 1.1 * 0.9 = 0.99, not exactly the old width.
    const juce::MouseEvent local = inEvent.getEventRelativeTo(this);
    Zoom(inComponent == mZoomIn ? 1.1f : 0.9f, Nearest(local.getMouseDownX()));
}

void ZoomableComponent::mouseDown(const juce::MouseEvent& inEvent)
{
    // Kept so that mouseUp can put the pointer back where the drag began.
    mMouseDownScreen = inEvent.source.getScreenPosition();
    mLastMouse = inEvent.getPosition();
    // With mButtonCombos the command key must be down at the press to start a zoom drag; without
    // it a press is enough while zooming is on.
    if (!mZooming || (mButtonCombos && !inEvent.mods.isCommandDown()))
        return;
    // Lets the drag go on past the screen's edge, with the pointer hidden meanwhile.
    inEvent.source.enableUnboundedMouseMovement(true, false);
    mZoomDragActive = true;
}

void ZoomableComponent::mouseDrag(const juce::MouseEvent& inEvent)
{
    if (mZoomDragActive && mAttached != nullptr)
    {
        const float dy = float(inEvent.y - mLastMouse.y);
        // Shift turns the drag into a vertical zoom. The step is divided by the child's own
        // height, so the child grows by about as many pixels as the pointer moves.
        if (mButtonCombos && inEvent.mods.isShiftDown())
        {
            const float d = mAttached->getHeight() > 0 ? dy / float(mAttached->getHeight()) : 0.0f;
            const int anchor = Nearest(inEvent.getMouseDownY());
            const int y = mAttached->getY() - int(d * float(anchor - mAttached->getY()));
            const int height = std::max(getHeight(), int((1.0f + d) * float(mAttached->getHeight())));
            mAttached->setBounds(mAttached->getX(), y, mAttached->getWidth(), height);
        }
        else
        {
            // Here the step is divided by the container's height. 20 pixels down in a container
            // 200 high give 0.1, so a child 1000 wide becomes 1100, and the pressed point stays in
            // place as in Zoom.
            const float d = getHeight() > 0 ? dy / float(getHeight()) : 0.0f;
            const int anchor = Nearest(inEvent.getMouseDownX());
            const int x = mAttached->getX() - int(d * float(anchor - mAttached->getX()));
            const int width = std::max(getWidth(), int((1.0f + d) * float(mAttached->getWidth())));
            mAttached->setBounds(x, mAttached->getY(), width, mAttached->getHeight());
        }
    }
    // With key combos a drag either zooms or scrolls; without them one drag does both.
    if (mScrollXOnDrag && !inEvent.mods.isShiftDown() && (!mButtonCombos || !mZoomDragActive))
    {
        // Read after the zoom step, which may have moved the view. The content follows the
        // pointer: from 120 to 110 with the view at 300 scrolls to 310.
        const juce::Point<int> view = mViewport.getViewPosition();
        ScrollTo({mLastMouse.x + view.x - inEvent.x, view.y});
    }
    mLastMouse = inEvent.getPosition();
}

void ZoomableComponent::mouseUp(const juce::MouseEvent& inEvent)
{
    if (mZoomDragActive)
    {
        inEvent.source.enableUnboundedMouseMovement(false, true);
        // A copy is needed because setScreenPosition cannot be called on the const event's source.
        juce::MouseInputSource source = inEvent.source;
        source.setScreenPosition(mMouseDownScreen);
        mZoomDragActive = false;
    }
    stopTimer(kAutoScrollTimer);
}

void ZoomableComponent::mouseDoubleClick(const juce::MouseEvent& inEvent)
{
    // Fits the child to the container in both directions, which undoes horizontal and vertical
    // zoom together.
    if (inEvent.mods.isCommandDown() && mZooming && mAttached != nullptr)
        mAttached->setBounds(0, 0, getWidth(), getHeight());
}

// ---- header ---------------------------------------------------------------------------------------

ZoomableHeader* ZoomableHeader::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    const auto* edgeAttribute = inNode->first_attribute("fixed-edge");
    if (edgeAttribute == nullptr)
        throw CException(inName + " : A zoomable header must have fixed-edge attribute.", __FILE__, __LINE__);
    const std::string edge = ioShared.ResolveText(XMLUtils::AttributeText(edgeAttribute));
    // 0 marks a text that names none of the four edges and leads to the exception below.
    const int code = edge == "top" ? kTop : edge == "bottom" ? kBottom : edge == "left" ? kLeft : edge == "right" ? kRight : 0;
    if (code == 0)
        throw CException(inName +
                             " : zoomable header fixed-edge attribute should be one of \"top\", \"bottom\", \"left\", "
                             "\"right\".",
                         __FILE__, __LINE__);
    return new ZoomableHeader(inName, code);
}

void ZoomableHeader::InitAfterAllGUILoaded(SShared& /*ioShared*/)
{
    // Has to be read before the header is moved into the viewport, which then becomes its parent.
    mContainer = dynamic_cast<ZoomableComponent*>(getParentComponent());
    if (mContainer == nullptr)
        throw std::runtime_error("Parent of ZoomableHeader should be a ZoomableComponent");
    const float scale = GetScale() > 0.0f ? GetScale() : 1.0f;
    // Stored without the scale, so that each placement can apply the current one: 300 by 30 at
    // scale 1.5 is kept as 200 by 20.
    mDesignBounds = (getBounds().toFloat() / scale).toNearestInt();
    setVisible(true);
    mContainer->GetViewport().addAndMakeVisible(this);
    // From here on the container's visible area reports reach this header; the call below places
    // it for the first time.
    mContainer->AddHeader(*this);
    OnVisibleAreaChanged();
}

// Moves the header with the content along its edge and holds it still across it. A top header
// starting at x 0 with the view scrolled to (150, 80) goes to x -150 and keeps its y; a left
// header would shift by -80 in y instead. Before initialization there is no container and nothing
// happens.
void ZoomableHeader::OnVisibleAreaChanged()
{
    if (mContainer == nullptr)
        return;
    const ZoomableComponent::Viewport& viewport = mContainer->GetViewport();
    const float s = GetScale();
    const int x0 = int(float(mDesignBounds.getX()) * s);
    const int y0 = int(float(mDesignBounds.getY()) * s);
    const juce::Point<int> view = viewport.getViewPosition();
    int x = x0;
    int y = y0;
    if (mEdge == kTop || mEdge == kBottom)
        x = x0 - view.x;
    else
        y = y0 - view.y;
    setBounds(x, y, int(float(mDesignBounds.getWidth()) * s), int(float(mDesignBounds.getHeight()) * s));
    // Keeps the header above the scrolled content, which shares the viewport with it.
    toFront(false);
}

} // namespace Corvane::JuceCorvaneLib
