/*
 * Passes mouse gestures on one end of a loop to an owner, and reads and draws the look shared by
 * both ends. A press records where the pin stands, and each later drag is measured from that
 * record, so a drag means something only after a press. The pin does not move itself here.
 * Painting takes its geometry from the two pins' current bounds, so they have to be placed first.
 */
#include "jucecorvanelib/src/widgets/LooperPin.h"

#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

LooperPin::LooperPin(const std::string& inName, int inKind, Owner* inOwner)
    : SmartComponent(inName), mKind(inKind), mOwner(inOwner)
{
}

void LooperPin::mouseDown(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDown(inEvent);
    mPressPosition = getPosition();
    mOwner->OnPinPressed(mKind);
}

void LooperPin::mouseDrag(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDrag(inEvent);
    // Travel is counted from the press, not from the previous drag, so it is added to the press
    // position; adding it to the current position would count earlier movement twice. Pressed at x
    // 100 and pulled 12.6 pixels right, the pin is reported at 113.
    const int dx = int(std::lround(inEvent.position.x - inEvent.mouseDownPosition.x));
    const int dy = int(std::lround(inEvent.position.y - inEvent.mouseDownPosition.y));
    mOwner->OnPinDragged(mKind, mPressPosition + juce::Point<int>(dx, dy));
}

void LooperPin::mouseUp(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseUp(inEvent);
    mOwner->OnPinReleased(mKind);
}

void LooperPinAttributes::ReadAttributes(const rapidxml::xml_node<char>* inNode, SShared& ioShared)
{
    const auto* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    mPinSize = XMLUtils::GetBoundedFloatAttribute(ioShared, "pin-size", inNode, style, mPinSize);
    mPinColour = AColour::GetOptionalColourAttribute("pin-color", inNode, style, ioShared).value_or(mPinColour);
    mLoopColour = AColour::GetOptionalColourAttribute("loop-color", inNode, style, ioShared).value_or(mLoopColour);
    mSupportEmptyLoop =
        XMLUtils::GetBoolAttribute("support-empty-loop", inNode, style, mSupportEmptyLoop, ioShared.mDoubleConstants);
    mLoopOnLastPoint =
        XMLUtils::GetBoolAttribute("loop-on-last-point", inNode, style, mLoopOnLastPoint, ioShared.mDoubleConstants);
    mPinLineSize = XMLUtils::GetBoundedFloatAttribute(ioShared, "pin-line-size", inNode, style, mPinLineSize);
}

void LooperPinAttributes::PaintLoop(juce::Graphics& g, const LooperPin& inStart, const LooperPin& inEnd, int inHeight,
                                    int inTop) const
{
    const float sx = float(inStart.getX());
    const float w = float(inStart.getWidth());
    const int h = inStart.getHeight();
    // The loop ends at the end pin's right side but never left of the start: with start x 50, end
    // x 20 and width 10, 30 becomes 50 and the band has no width.
    const float right = std::max(float(inEnd.getX()) + w, sx);
    const float top = float(inTop);
    const float bottom = top + float(h / 2) + float(inHeight);
    g.setColour(mLoopColour);
    g.fillRect(juce::Rectangle<float>(sx, top + float(h / 2), right - sx, float(inHeight)));
    g.setColour(mPinColour);
    g.drawLine(sx, top, sx, bottom, mPinLineSize);
    g.drawLine(right, top, right, bottom, mPinLineSize);
    juce::Path flags;
    flags.addTriangle(sx, top, sx + w, top + float(h) / 2.0f, sx, top + float(h));
    flags.addTriangle(right, top, right, top + float(h), right - w, top + float(h) / 2.0f);
    g.fillPath(flags);
}

} // namespace Corvane::JuceCorvaneLib
