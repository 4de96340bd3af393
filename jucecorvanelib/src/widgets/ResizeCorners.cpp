/*
 * Lets the user resize a component by dragging a small corner inside it. A press stores the
 * parent's bounds and works out the limits in screen pixels, each drag event adds the whole mouse
 * offset to those stored bounds, and ResizeLimits::Apply turns the wish into a permitted size. The
 * parent's resize callback then puts the corner back in place. The scale corner freezes its parent
 * from press to release and ends by choosing a resolution, while the free corner leaves the parent
 * at the size reached.
 */
#include "jucecorvanelib/src/widgets/ResizeCorners.h"

#include "basictools/CTiming.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/IToggleState.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

#include <cmath>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

using Node = rapidxml::xml_node<char>;

// The side that asks for the larger shape leads. With a ratio of 2 and a current size of 800x400,
// a target of 900x400 is wider than before, so the width leads and gives 900x450; 800x500 is
// narrower, so the height leads and gives 1000x500. Shrinking one side alone, as in 700x400,
// leaves 800x400.
juce::Rectangle<int> ResizeLimits::Apply(juce::Rectangle<int> inTarget, juce::Rectangle<int> inCurrent) const
{
    int w = std::clamp(inTarget.getWidth(), mMinWidth, mMaxWidth);
    int h = std::clamp(inTarget.getHeight(), mMinHeight, mMaxHeight);
    const double r = mAspectRatio;
    if (w > 0 && h > 0 && r > 0.0)
    {
        if (inCurrent.getHeight() > 0 &&
            std::abs(double(inCurrent.getWidth()) / double(inCurrent.getHeight())) > std::abs(double(w) / double(h)))
        {
            w = int(double(h) * r);
            // The derived width broke its own limits, so the roles swap: the width is clamped and
            // the height follows from it, rounded to the nearest pixel.
            if (w < mMinWidth || w > mMaxWidth)
            {
                w = std::clamp(w, mMinWidth, mMaxWidth);
                h = int(double(w) / r + 0.5);
            }
        }
        else
        {
            h = int(double(w) / r);
            if (h > mMaxHeight || h < mMinHeight)
            {
                h = std::clamp(h, mMinHeight, mMaxHeight);
                w = int(r * double(h) + 0.5);
            }
        }
    }
    return {inTarget.getX(), inTarget.getY(), w, h};
}

// Takes the lowest bottom over all displays, not that of the component's own display. With a
// bottom at 1040 and a top edge at 200, 840 pixels remain.
int AvailableHeightBelow(const juce::Component& inComponent)
{
    int bottom = std::numeric_limits<int>::min();
    for (const auto& display : juce::Desktop::getInstance().getDisplays().displays)
        bottom = std::max(bottom, display.userArea.getBottom());
    return bottom - inComponent.getScreenY();
}

CornerComponent::CornerComponent(const std::string& inName)
    : SmartComponent(inName), ISmartComponentListener(inName + "_Listener")
{
}

CornerComponent::~CornerComponent()
{
    if (mAttachedTo != nullptr)
        mAttachedTo->RemoveListener(this);
}

DeclarativeUI::SmartComponent* CornerComponent::SmartParent() const
{
    return dynamic_cast<DeclarativeUI::SmartComponent*>(getParentComponent());
}

// Adds the listener once even when called again for the same parent. A former parent needs no
// RemoveListener here, because parentHierarchyChanged has dropped it already.
void CornerComponent::UpdateAfterChildrenLoading()
{
    if (auto* parent = SmartParent(); parent != nullptr && parent != mAttachedTo)
    {
        parent->AddListener(this);
        mAttachedTo = parent;
    }
}

void CornerComponent::parentHierarchyChanged()
{
    SmartComponent::parentHierarchyChanged();
    // JUCE also calls this when an ancestor further up changes, so the link is cut just when the
    // direct parent is another one.
    if (mAttachedTo != nullptr && getParentComponent() != mAttachedTo)
    {
        mAttachedTo->RemoveListener(this);
        mAttachedTo = nullptr;
    }
}

void CornerComponent::onSmartComponentResized(DeclarativeUI::SmartComponent* inParent)
{
    if (inParent == getParentComponent())
        setBounds(inParent->getWidth() - getWidth(), inParent->getHeight() - getHeight(), getWidth(), getHeight());
}

// The current bounds are read at this moment, so during a drag Apply compares with the result of
// the previous event, not with the press.
void CornerComponent::ApplyToParent(juce::Rectangle<int> inTarget)
{
    if (auto* parent = SmartParent())
        parent->setBounds(mLimits.Apply(inTarget, parent->getBounds()));
}

// ---- the scale corner -------------------------------------------------------------------------

ScaleCornerComponent* ScaleCornerComponent::Create(const Node* inNode, const std::string& inName, SShared& ioShared,
                                                   Resolutions inResolutions)
{
    auto corner = std::make_unique<ScaleCornerComponent>(inName, std::move(inResolutions));
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    corner->mMinScale = XMLUtils::GetBoundedAttribute<float>("min-scale", inNode, style, 0.25f,
                                                              ioShared.mDoubleConstants,
                                                              std::numeric_limits<float>::max());
    const juce::StringArray names = juce::StringArray::fromTokens(
        ToJuceString(XMLUtils::GetStringAttribute("resizers", inNode, nullptr, "")), ",", "");
    // The text is split at commas without trimming, so a blank after a comma stays part of the
    // name.
    for (const juce::String& name : names)
        if (name.isNotEmpty())
            corner->mResizerNames.push_back(name.toStdString());
    return corner.release();
}

ScaleCornerComponent::ScaleCornerComponent(const std::string& inName, Resolutions inResolutions)
    : CornerComponent(inName), mResolutions(std::move(inResolutions))
{
    setMouseCursor(juce::MouseCursor::BottomRightCornerResizeCursor);
}

// Widths 800, 1000 and 1200 over a base of 1000 lie 0.32, 0.12 and 0.08 from a scale of 1.12, so
// the index is 2. For an empty list the 0 is no valid index, so the caller has to check the list
// itself.
size_t ScaleCornerComponent::ClosestResolution(const std::vector<int>& inWidths, int inBaseWidth, double inScale)
{
    if (inWidths.empty() || inBaseWidth <= 0)
        return 0;
    size_t best = 0;
    double bestDistance = std::numeric_limits<double>::max();
    for (size_t i = 0; i < inWidths.size(); ++i)
    {
        const double distance = std::abs(double(inWidths[i]) / double(inBaseWidth) - inScale);
        if (distance < bestDistance)
        {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

void ScaleCornerComponent::UpdateAfterChildrenLoading()
{
    CornerComponent::UpdateAfterChildrenLoading();
    if (auto* parent = SmartParent())
        mBaseWidth = parent->getWidth();
}

void ScaleCornerComponent::InitAfterAllGUILoaded(SShared& ioShared)
{
    CornerComponent::InitAfterAllGUILoaded(ioShared);
    mResizers.clear();
    for (const std::string& name : mResizerNames)
        if (const auto found = ioShared.mSharedComponents.find(name); found != ioShared.mSharedComponents.end())
            if (auto* resizer = dynamic_cast<IWindowResizer*>(found->second))
                mResizers.push_back(resizer);
}

// Dividing by the scale brings the pressed size back to the design size. A 400x200 parent at scale
// 0.5 with a minimum scale of 0.25 gets a minimum width of 200 and a maximum height of 400. The
// maximum width is left alone, since the ratio ties it to the height.
void ScaleCornerComponent::mouseDown(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDown(inEvent);
    auto* parent = SmartParent();
    if (parent == nullptr)
        return;
    mPressBounds = parent->getBounds().toFloat();
    const float width = mPressBounds.getWidth();
    const float height = mPressBounds.getHeight();
    mLimits.mAspectRatio = height > 0.0f ? double(width / height) : 0.0;
    parent->SetFrozen(true);
    parent->repaint();
    const float scale = GetScale();
    const int available = AvailableHeightBelow(*parent);
    mLimits.mMinWidth = int(width * mMinScale / scale);
    // Both heights are capped by the same screen space, so a short screen does not push the
    // minimum above the maximum, which std::clamp in Apply forbids.
    mLimits.mMinHeight = std::min(int(height * mMinScale / scale), available);
    mLimits.mMaxHeight = std::min(int(height / scale), available);
}

void ScaleCornerComponent::mouseDrag(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDrag(inEvent);
    if (SmartParent() == nullptr)
        return;
    // On the screen: the corner itself moves with the parent's corner.
    const juce::Point<int> offset = inEvent.getScreenPosition() - inEvent.getMouseDownScreenPosition();
    ApplyToParent({0, 0, int(mPressBounds.getWidth()) + offset.x, int(mPressBounds.getHeight()) + offset.y});
}

// With a base of 1000, a resizer that is on and adds 200, and a parent 900 wide, the scale is 900
// / 1200 = 0.75. The resolutions are compared over the base alone, so a width of 750 would match.
void ScaleCornerComponent::mouseUp(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseUp(inEvent);
    auto* parent = SmartParent();
    if (parent == nullptr)
        return;
    // The base width with the widths that the resizers which are on add.
    double total = double(mBaseWidth);
    for (const IWindowResizer* resizer : mResizers)
        if (const auto* toggle = dynamic_cast<const IToggleState*>(resizer); toggle != nullptr && toggle->GetToggleState())
            total += double(resizer->GetAddedWidth());
    const double scale = total > 0.0 ? double(parent->getWidth()) / total : 1.0;
    const std::vector<int> widths = mResolutions.mWidths ? mResolutions.mWidths() : std::vector<int>();
    const size_t index = ClosestResolution(widths, mBaseWidth, scale);
    // While still frozen, the parent grows a little for the first resolution and shrinks for the
    // others, within the limits of the press: at ratio 2, 900x450 becomes 890x445. The index is
    // already found, so this does not affect the choice.
    const int delta = index > 0 ? -10 : 10;
    ApplyToParent({0, 0, parent->getWidth() + delta, parent->getHeight() + delta});
    parent->SetFrozen(false);
    if (mResolutions.mSelect && !widths.empty())
        mResolutions.mSelect(index);
    const CTiming timing("Reload Cache after ScaleCornerComponent change");
}

void ScaleCornerComponent::PaintContent(juce::Graphics& g)
{
    // The diagonals lie at a quarter, half and three quarters of the scaled declared width: for 16
    // pixels they meet the edges 4, 8 and 12 pixels from the corner, each with a light line one
    // pixel further in.
    const float size = GetScale() * float(mXmlBounds[2]);
    const float width = float(getWidth());
    const float height = float(getHeight());
    for (const float k : {0.25f, 0.5f, 0.75f})
    {
        g.setColour(juce::Colour(0xff555555));
        g.drawLine(width - k * size, height, width, height - k * size, 1.0f);
        g.setColour(juce::Colour(0xffd3d3d3));
        g.drawLine(width - k * size - 1.0f, height, width, height - k * size - 1.0f, 1.0f);
    }
}

// ---- the resizable corner ---------------------------------------------------------------------

ResizableCornerComponent* ResizableCornerComponent::Create(const Node* inNode, const std::string& inName,
                                                           SShared& ioShared)
{
    auto corner = std::make_unique<ResizableCornerComponent>(inName);
    const std::string mode = XMLUtils::GetResolvedStringAttribute(ioShared, "mode", inNode, nullptr, "");
    // Another mode text leaves all three flags off, which lets both sides move freely.
    corner->mKeepAspect = mode == "uniform";
    corner->mHeightOnly = mode == "vertical";
    corner->mWidthOnly = mode == "horizontal";
    const auto& constants = ioShared.mDoubleConstants;
    constexpr int most = std::numeric_limits<int>::max();
    corner->mMinWidth = XMLUtils::GetBoundedAttribute<int>("resize-min-width", inNode, nullptr, 0, constants, most);
    corner->mMinHeight = XMLUtils::GetBoundedAttribute<int>("resize-min-height", inNode, nullptr, 0, constants, most);
    corner->mMaxHeight =
        XMLUtils::GetBoundedAttribute<int>("resize-max-height", inNode, nullptr, 1073741823, constants, most);
    corner->mLimits.mMinWidth = corner->mMinWidth;
    corner->mLimits.mMinHeight = corner->mMinHeight;
    if (corner->mWidthOnly)
        corner->setMouseCursor(juce::MouseCursor::RightEdgeResizeCursor);
    else if (corner->mHeightOnly)
        corner->setMouseCursor(juce::MouseCursor::BottomEdgeResizeCursor);
    return corner.release();
}

void ResizableCornerComponent::mouseDown(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDown(inEvent);
    auto* parent = SmartParent();
    if (parent == nullptr)
        return;
    mPressBounds = parent->getBounds();
    // In the other modes the ratio stays 0, which makes Apply treat the two sides separately.
    if (mKeepAspect)
        mLimits.mAspectRatio =
            mPressBounds.getHeight() > 0 ? double(mPressBounds.getWidth()) / double(mPressBounds.getHeight()) : 0.0;
    const float scale = GetScale();
    const int available = AvailableHeightBelow(*parent);
    // Computed from the declared values on each press, so a changed scale takes effect and factors
    // do not pile up: 400 at scale 1.5 gives 600.
    mLimits.mMinWidth = int(scale * float(mMinWidth));
    mLimits.mMinHeight = std::min(int(scale * float(mMinHeight)), available);
    mLimits.mMaxHeight = std::min(int(scale * float(mMaxHeight)), available);
}

void ResizableCornerComponent::mouseDrag(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDrag(inEvent);
    if (SmartParent() == nullptr)
        return;
    // Starts from the press bounds because the offset is counted from the press too; added to the
    // current size, earlier movement would count again. In the one-way modes the other side keeps
    // its pressed length, though Apply still clamps it.
    juce::Rectangle<int> bounds = mPressBounds;
    // On the screen: the corner itself moves with the parent's corner.
    const juce::Point<int> offset = inEvent.getScreenPosition() - inEvent.getMouseDownScreenPosition();
    if (!mHeightOnly)
        bounds.setWidth(mPressBounds.getWidth() + offset.x);
    if (!mWidthOnly)
        bounds.setHeight(mPressBounds.getHeight() + offset.y);
    ApplyToParent(bounds);
}

void ResizableCornerComponent::mouseUp(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseUp(inEvent);
    if (SmartParent() == nullptr)
        return;
    const CTiming timing("Reload Cache after ResizableCornerComponent change");
}

void ResizableCornerComponent::PaintContent(juce::Graphics& g)
{
    getLookAndFeel().drawCornerResizer(g, getWidth(), getHeight(), isMouseOverOrDragging(), isMouseButtonDown());
}

} // namespace Corvane::JuceCorvaneLib
