#include "jucecorvanelib/src/widgets/DraggablePoint.h"

#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

void DraggablePoint::Owner::ReadDraggablePointStyle(const rapidxml::xml_node<char>* inNode, SShared& ioShared)
{
    const auto* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const auto colour = [&](const char* inName, juce::Colour inDefault) {
        return AColour::GetOptionalColourAttribute(inName, inNode, style, ioShared).value_or(inDefault);
    };
    const auto flag = [&](const char* inName) {
        return XMLUtils::GetBoolAttribute(inName, inNode, style, false, ioShared.mDoubleConstants);
    };
    const std::string shape = XMLUtils::GetStringAttribute("pt-shape", inNode, style, "circle");
    if (shape == "circle")
        mPointStyle.mShape = 0;
    else if (shape == "square")
        mPointStyle.mShape = 1;
    mPointStyle.mColour = colour("pt-color", mPointStyle.mColour);
    mPointStyle.mFillColour = colour("pt-fill-color", mPointStyle.mFillColour);
    mPointStyle.mFlatDesign = flag("flat-design");
    mPointStyle.mFilled = flag("pt-fill");
    mPointStyle.mBorderThickness =
        XMLUtils::GetBoundedFloatAttribute(ioShared, "pt-border-thickness", inNode, style, 2.0f);
    mPointStyle.mDotColour = colour("pt-dot-color", juce::Colour(0u));
    mPointStyle.mDotSize = XMLUtils::GetBoundedFloatAttribute(ioShared, "pt-dot-size", inNode, style, 0.0f);
}

DraggablePoint::DraggablePoint(const std::string& inName, Owner* inOwner, int inIndex, juce::Point<int> inCentre,
                               int inReferenceSize)
    : SmartComponent(inName), mOwner(inOwner), mIndex(inIndex), mReferenceSize(inReferenceSize)
{
    setSize(inReferenceSize, inReferenceSize);
    SetCentre(inCentre);
    SetRepaintsOnMouseActivity(true);
    if (mOwner != nullptr)
        mStyle = mOwner->mPointStyle;
}

void DraggablePoint::SetStyle(const PointStyle& inStyle)
{
    mStyle = inStyle;
    repaint();
}

void DraggablePoint::SetSelected(bool inSelected)
{
    if (inSelected == mSelected)
        return;
    mSelected = inSelected;
    repaint();
}

void DraggablePoint::SetCentre(juce::Point<int> inCentre)
{
    setTopLeftPosition(inCentre.x - getWidth() / 2, inCentre.y - getWidth() / 2);
    if (const auto* owner = getParentComponent(); owner != nullptr && owner->getWidth() > 0 && owner->getHeight() > 0)
        mNormalisedPosition = {float(inCentre.x) / float(owner->getWidth()), float(inCentre.y) / float(owner->getHeight())};
}

juce::Point<int> DraggablePoint::Clamped(juce::Point<int> inCentre) const
{
    const auto* owner = getParentComponent();
    if (owner == nullptr)
        return inCentre;
    return {std::max(0, std::min(inCentre.x, owner->getWidth())), std::max(0, std::min(inCentre.y, owner->getHeight()))};
}

juce::Point<int> DraggablePoint::DraggedCentre(juce::Point<int> inPressCentre, juce::Point<float> inTravel, bool inFine,
                                               int inOwnerWidth, int inOwnerHeight)
{
    const float factor = inFine ? 0.25f : 1.0f;
    // Halves round to even, as the travel is rounded before it is scaled.
    const auto offset = [factor](float inTravelAxis) { return int(std::nearbyint(inTravelAxis) * factor); };
    const int x = inPressCentre.x + offset(inTravel.x);
    const int y = inPressCentre.y + offset(inTravel.y);
    return {std::max(0, std::min(x, inOwnerWidth)), std::max(0, std::min(y, inOwnerHeight))};
}

void DraggablePoint::mouseDown(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDown(inEvent);
    mPressCentre = GetCentre();
    if (mOwner != nullptr)
        mOwner->OnPointMouseDown(*this, mIndex, Clamped(mPressCentre), inEvent);
}

void DraggablePoint::mouseDrag(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDrag(inEvent);
    const auto* owner = getParentComponent();
    if (mOwner == nullptr || owner == nullptr)
        return;
    const juce::Point<float> travel = inEvent.position - inEvent.mouseDownPosition;
    mOwner->OnPointDragged(*this, mIndex,
                           DraggedCentre(mPressCentre, travel, inEvent.mods.isCtrlDown(), owner->getWidth(),
                                         owner->getHeight()),
                           inEvent);
}

void DraggablePoint::mouseUp(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseUp(inEvent);
    if (mOwner != nullptr)
        mOwner->OnPointMouseUp(*this, mIndex, Clamped(GetCentre()), inEvent);
}

void DraggablePoint::mouseDoubleClick(const juce::MouseEvent& inEvent)
{
    if (mOwner != nullptr)
        mOwner->OnPointDoubleClicked(*this, mIndex, inEvent);
}

void DraggablePoint::mouseEnter(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseEnter(inEvent);
    if (mOwner != nullptr)
        mOwner->OnPointMouseEnter(*this, mIndex, inEvent);
}

void DraggablePoint::mouseExit(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseExit(inEvent);
    if (mOwner != nullptr)
        mOwner->OnPointMouseExit(*this, mIndex, inEvent);
}

bool DraggablePoint::hitTest(int /*inX*/, int /*inY*/)
{
    return isEnabled() || mReactToMouseWhenDisabled;
}

void DraggablePoint::UpdateLayout()
{
    SmartComponent::UpdateLayout();
    mDiameter = float(getHeight()) * 10.400001f / float(mReferenceSize);
}

void DraggablePoint::PaintContent(juce::Graphics& g)
{
    const float scale = float(getHeight()) / float(mReferenceSize);
    const float hovered = 15.6f * scale;
    const float d = isMouseOver(false) ? hovered : mDiameter;
    const float b = mStyle.mBorderThickness * scale;
    const float x0 = (float(getWidth()) - d) / 2.0f;
    const juce::Colour colour = mPointColour.getARGB() == 0x00FFFFFFu ? mStyle.mColour : mPointColour;
    if (mSelected)
    {
        const float ring = 23.4f * scale;
        g.setColour(colour.withAlpha(juce::uint8(std::min(255, int(std::lround(colour.getAlpha() * 0.6))))));
        g.drawEllipse(juce::Rectangle<float>(ring, ring).withCentre(getLocalBounds().toFloat().getCentre()),
                      b * 2.0f / 3.0f);
    }
    if (mSustainMark)
    {
        g.setColour(colour);
        g.fillRect(juce::Rectangle<float>(1.0f, float(getHeight())).withCentre(getLocalBounds().toFloat().getCentre()));
    }
    juce::Colour fill = mStyle.mFillColour.getARGB() == 0x00FFFFFFu ? colour : mStyle.mFillColour;
    if (!mStyle.mFilled)
        fill = fill.withAlpha(juce::uint8(isMouseOver(false) ? 0x99 : 0x4C));
    const juce::Rectangle<float> outer{x0, x0, d, d};
    const juce::Rectangle<float> inner = mStyle.mFlatDesign ? outer : outer.reduced(b / 2.0f);
    g.setColour(fill);
    if (mStyle.mShape == 1)
    {
        g.fillRect(inner);
        g.setColour(colour);
        g.drawRect(outer, b);
        return;
    }
    g.fillEllipse(inner);
    if (mStyle.mDotSize > 0.0f && mStyle.mDotColour.getAlpha() != 0)
    {
        g.setColour(mStyle.mDotColour);
        g.fillEllipse(outer.withSizeKeepingCentre(d * mStyle.mDotSize, d * mStyle.mDotSize));
    }
    g.setColour(colour);
    g.drawEllipse(outer, b);
}

} // namespace Corvane::JuceCorvaneLib
