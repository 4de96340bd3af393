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
    std::sort(inCovered.begin(), inCovered.end());
    std::vector<std::pair<int, int>> left;
    int at = inFrom;
    for (const auto& [from, to] : inCovered)
    {
        if (from > at)
            left.emplace_back(at, std::min(from, inTo));
        at = std::max(at, to);
        if (at >= inTo)
            break;
    }
    if (at < inTo)
        left.emplace_back(at, inTo);
    return left;
}
} // namespace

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
    RegisterSlot("ViewportScrolled", DeclarativeUI::e_void_int, std::function<void(int)>([this](int) { UpdateFocus(); }));
}

TutoFocusComponent::~TutoFocusComponent()
{
    cancelPendingUpdate();
    for (SmartComponent* component : mFocusComponents)
        component->RemoveListener(this);
    for (SmartComponent* component : mTopLevelComponents)
        component->RemoveListener(this);
}

void TutoFocusComponent::UpdateAfterChildrenLoading()
{
    mFont = AFont::GetInstance()->GetFont(kFontInterRegular);
    const float brightness = float(std::max({mFocusColour.getRed(), mFocusColour.getGreen(), mFocusColour.getBlue()})) / 255.0f;
    mTextColour = brightness > 0.9f ? juce::Colours::black : juce::Colours::white;
}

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
        zone.parentComponent = zone.parent.empty() ? static_cast<juce::Component*>(mViewport) : FindByName(zone.parent);
    }
    mAppliedScroll = 0;
    UpdateFocus();
}

void TutoFocusComponent::SetTooltips(const Tooltips& inTooltips)
{
    mTooltips = inTooltips;
    for (auto& [id, list] : mTooltips)
        for (auto& tooltip : list)
            tooltip.scaledBounds = Scaled(tooltip.bounds);
}

void TutoFocusComponent::SetFocusComponents(const std::set<SmartComponent*>& inComponents)
{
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

void TutoFocusComponent::PlaceZones()
{
    for (auto& zone : mZones)
    {
        zone.placedBounds = zone.scaledBounds;
        if (zone.parent.empty() || zone.parentComponent == nullptr || getParentComponent() == nullptr)
            continue;
        // Placed below the parent's top by the zone's offset, cut at the parent's bottom.
        const juce::Component* parent = zone.parentComponent;
        const int top = getLocalPoint(parent, juce::Point<int>()).getY();
        const int bottom = getLocalPoint(parent, juce::Point<int>(0, parent->getHeight())).getY();
        zone.placedBounds.y = top + int(std::lround(mLastScale * float(zone.offsetY)));
        if (zone.placedBounds.y + zone.placedBounds.h > bottom)
            zone.placedBounds.h = std::max(bottom - zone.placedBounds.y, 0);
    }
}

void TutoFocusComponent::UpdateFocus()
{
    if (!isVisible())
        return;
    UpdateScale();
    mTitleHeight = 40.0f * mLastScale;
    mTextHeight = 34.0f * mLastScale;
    mFocusRects.clear();
    for (SmartComponent* component : mFocusComponents)
        if (component->isVisible() && component->isShowing())
            AddFocusRect(getLocalArea(component, component->getLocalBounds()));
    mLockHover = false;
    for (SmartComponent* component : mTopLevelComponents)
        if (component->isVisible() && component->isShowing())
        {
            AddFocusRect(getLocalArea(component, component->getLocalBounds()));
            mShowTooltips = mLockHover = true;
        }
    PlaceZones();
    const int scroll = mViewport != nullptr ? mViewport->GetViewport().getViewPositionY() : 0;
    for (auto& zone : mZones)
        if (zone.parent.empty())
        {
            zone.scaledBounds.y += mAppliedScroll - scroll;
            zone.placedBounds = zone.scaledBounds;
        }
    for (auto& [id, list] : mTooltips)
        for (auto& tooltip : list)
            if (tooltip.parent.empty())
                tooltip.scaledBounds.y += mAppliedScroll - scroll;
    for (const auto& zone : mZones)
        AddFocusRect(ToRect(zone.placedBounds));
    mFocusRects.consolidate();
    mOutline = TraceOutline(mFocusRects);
    mDarkRects.clear();
    if (getWidth() > 0 && getHeight() > 0)
        mDarkRects.add(getLocalBounds());
    mDarkRects.subtract(mFocusRects);
    if (mShowTooltips)
        if (const auto found = mTooltips.find(mHoveredZone); found != mTooltips.end())
            for (const auto& tooltip : found->second)
                mDarkRects.subtract(ToRect(tooltip.scaledBounds));
    mAppliedScroll = scroll;
    repaint();
}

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

void TutoFocusComponent::PaintContent(juce::Graphics& g)
{
    g.setColour(mMaskColour);
    g.fillRectList(mDarkRects);
    g.setColour(mFocusColour);
    for (const juce::Line<float>& line : mOutline)
    {
        // Square ends, so that the sides of a corner meet.
        const bool horizontal = line.getStartY() == line.getEndY();
        const float x0 = std::min(line.getStartX(), line.getEndX()), x1 = std::max(line.getStartX(), line.getEndX());
        const float y0 = std::min(line.getStartY(), line.getEndY()), y1 = std::max(line.getStartY(), line.getEndY());
        if (horizontal)
            g.fillRect(juce::Rectangle<float>(x0 - 1.5f, y0 - 1.5f, x1 - x0 + 3.0f, 3.0f));
        else
            g.fillRect(juce::Rectangle<float>(x0 - 1.5f, y0 - 1.5f, 3.0f, y1 - y0 + 3.0f));
    }
    g.setFont(mFont.withHeight(mTitleHeight));
    for (const auto& zone : mZones)
    {
        if (zone.id.empty() || zone.placedBounds.h <= int(mTitleHeight) || (mLockHover && zone.id != mHoveredZone))
            continue;
        const juce::Rectangle<float> badge(float(zone.placedBounds.x - 3), float(zone.placedBounds.y - 3), mTitleHeight,
                                           mTitleHeight);
        g.setColour(mFocusColour);
        g.fillRoundedRectangle(badge, 4.0f);
        g.setColour(mTextColour);
        g.drawFittedText(juce::String::fromUTF8(zone.id.c_str()), badge.toNearestInt(), juce::Justification::centred, 1);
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
        g.drawFittedText(juce::String::fromUTF8(tooltip.text.c_str()), area, juce::Justification::centred, 5);
    }
}

void TutoFocusComponent::UpdateLayout()
{
    OpenGLRenderedSmartComponent::UpdateLayout();
    mAppliedScroll = 0;
    UpdateScale();
    triggerAsyncUpdate();
}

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
        found = true;
        if (mLockHover && zone.id != mHoveredZone)
            continue;
        candidate = zone.id;
        const juce::Font font = mFont.withHeight(mTextHeight);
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
    if (!((found && mShowTooltips && candidate == mHoveredZone) || (!found && !mShowTooltips)))
    {
        mShowTooltips = found;
        mHoveredZone = candidate;
        UpdateFocus();
    }
    if (mFocusRects.containsPoint(juce::Point<int>(inX, inY)))
        return false;
    if (mViewport != nullptr)
    {
        juce::ScrollBar& bar = mViewport->GetViewport().getVerticalScrollBar();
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
            content->mouseWheelMove(inEvent.getEventRelativeTo(content), inWheel);
            return;
        }
    OpenGLRenderedSmartComponent::mouseWheelMove(inEvent, inWheel);
}

void TutoFocusComponent::visibilityChanged()
{
    OpenGLRenderedSmartComponent::visibilityChanged();
    mAppliedScroll = 0;
}

bool TutoFocusComponent::onSmartComponentVisibilityChanged(SmartComponent*, bool)
{
    // Asked before the change: the geometry follows once it is made.
    triggerAsyncUpdate();
    return true;
}

void TutoFocusComponent::onSmartComponentDestroyed(SmartComponent* inComponent)
{
    mFocusComponents.erase(inComponent);
    mTopLevelComponents.erase(inComponent);
}

} // namespace Corvane::JuceCorvaneLib
