/*
 * Turns mouse gestures on the handle into a bend value and paints the handle as a disc between two
 * arrows. Press, drag and release go to the base class first and then to the owner with the
 * segment's index; mouseDrag itself leaves mBend alone, which changes when BendFromDrag is called.
 * A double click sets mBend here, then has the owner reset, update and notify, in that order. The
 * owner is used without a null check, so it must outlive the segment.
 */
#include "jucecorvanelib/src/widgets/BendableSegment.h"

#include "jucecorvanelib/src/widgets/EnvelopeCurves.h"

#include <cmath>

namespace Corvane::JuceCorvaneLib
{

BendableSegment::BendableSegment(const std::string& inName, Owner* inOwner, int inIndex)
    : SmartComponent(inName), mOwner(inOwner), mIndex(inIndex)
{
    setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
    setBounds(0, 0, 26, 38);
}

void BendableSegment::BendFromDrag(bool inFine, float inOffset)
{
    // Whether the stage falls or rises on screen decides the sign of the bend, since y grows
    // downwards: a smaller y at the left point means it starts above.
    const bool startAbove = mOwner->GetSegmentPointY(mIndex) < mOwner->GetSegmentPointY(mIndex + 1);
    mBend = EnvelopeCurves::BendFromDrag(mBend, mLastDragOffset, inOffset, inFine, startAbove, mOwner->GetMaxBend());
    // The offset counts from the press, so the last one is kept to bend by the difference alone;
    // switching to fine in mid-drag then causes no jump.
    mLastDragOffset = inOffset;
}

void BendableSegment::mouseEnter(const juce::MouseEvent&)
{
    repaint();
}

void BendableSegment::mouseExit(const juce::MouseEvent&)
{
    repaint();
}

void BendableSegment::mouseDown(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDown(inEvent);
    // The pointer hides while the handle is dragged and the screen's edges do not stop the drag.
    juce::MouseInputSource source = inEvent.source;
    source.enableUnboundedMouseMovement(true, false);
    mLastDragOffset = float(std::lround(inEvent.position.y - inEvent.mouseDownPosition.y));
    mOwner->OnSegmentMouseDown(*this, mIndex, inEvent.position.roundToInt(), inEvent);
}

void BendableSegment::mouseDrag(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDrag(inEvent);
    mOwner->OnSegmentDragged(*this, mIndex, inEvent.position.roundToInt(), inEvent);
}

void BendableSegment::mouseUp(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseUp(inEvent);
    // The pointer shows again on the handle.
    juce::MouseInputSource source = inEvent.source;
    if (source.isUnboundedMouseMovementEnabled())
    {
        source.enableUnboundedMouseMovement(false, false);
        source.setScreenPosition(localPointToGlobal(getLocalBounds().getCentre()).toFloat());
    }
    mOwner->OnSegmentMouseUp(*this, mIndex, inEvent.position.roundToInt(), inEvent);
}

void BendableSegment::mouseDoubleClick(const juce::MouseEvent&)
{
    const float maxBend = mOwner->GetMaxBend();
    // Gives 0 for a limit of 0 or more; std::clamp needs the lower bound not above the upper, so
    // the limit must not be negative.
    mBend = std::clamp(0.0f, -maxBend, maxBend);
    mOwner->OnSegmentBendReset(mIndex);
    mOwner->UpdateSegment(mIndex);
    mOwner->NotifySegmentChanged(mIndex, true);
}

void BendableSegment::PaintContent(juce::Graphics& g)
{
    const float w = float(getWidth());
    const float h = float(getHeight());
    // Shrinks a channel's distance to 255 by 1.4: 0 becomes 255 - 182 = 73, and 255 stays 255.
    const auto brighten = [](juce::uint8 inChannel) { return juce::uint8(255 - int((255 - inChannel) / 1.4)); };
    const juce::Colour bright(brighten(mColour.getRed()), brighten(mColour.getGreen()), brighten(mColour.getBlue()),
                              mColour.getAlpha());
    const float disc = 0.28846154f * w;
    g.setColour(bright);
    g.fillEllipse(juce::Rectangle<float>(disc, disc).withCentre({w / 2.0f, h / 2.0f}));
    if (mArrowsOnHoverOnly && !isMouseOver(false))
        return;
    // At the initial width of 26 the disc is 7.5 wide, the arrows start 7 from the centre and are
    // 5.85 long.
    const float cx = w / 2.0f, cy = h / 2.0f, gap = 0.26923078f * w, tip = 0.225f * w;
    juce::Path arrows;
    arrows.addTriangle(cx, cy + gap + tip, 0.375f * w, cy + gap, 0.625f * w, cy + gap);
    arrows.addTriangle(cx, cy - gap - tip, 0.375f * w, cy - gap, 0.625f * w, cy - gap);
    g.setColour(mColour);
    g.fillPath(arrows);
}

} // namespace Corvane::JuceCorvaneLib
