/*
 * Reads the point style an owner shares with its points, and implements one such point: its mouse
 * handling, hover animation and painting. The point does not move itself during a drag; it works
 * out the centre the mouse asks for and passes it with its index to the owner, which decides what
 * to do. Entering and leaving start a timer that changes mDiameter step by step, and PaintContent
 * draws with that diameter. Sizes scale with the height over mReferenceSize, which therefore must
 * not be 0.
 */
#include "jucecorvanelib/src/widgets/DraggablePoint.h"

#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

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
    const auto number = [&](const char* inName, float inDefault) {
        return XMLUtils::GetBoundedFloatAttribute(ioShared, inName, inNode, style, inDefault);
    };
    const std::string shape = XMLUtils::GetStringAttribute("pt-shape", inNode, style, "circle");
    // Any other text leaves the shape as it was.
    if (shape == "circle")
        mPointStyle.mShape = 0;
    else if (shape == "square")
        mPointStyle.mShape = 1;
    // The first two colours default to what the style already holds, so values set before this
    // call survive when the attributes are absent.
    mPointStyle.mColour = colour("pt-color", mPointStyle.mColour);
    mPointStyle.mFillColour = colour("pt-fill-color", mPointStyle.mFillColour);
    mPointStyle.mFlatDesign = flag("flat-design");
    mPointStyle.mImageName = XMLUtils::GetResolvedStringAttribute(ioShared, "pt-img", inNode, style, "");
    mPointStyle.mFilled = flag("pt-fill");
    mPointStyle.mCircled = flag("circled-pt");
    // Fully transparent white marks a colour that was not given; PaintContent then uses the
    // point's own colour for the ring.
    mPointStyle.mCircleColour = colour("circled-pt-color", juce::Colour(0x00FFFFFFu));
    mPointStyle.mDisplayImage = flag("diplay-pt-img");
    mPointStyle.mDisplayOnHoverOnly = flag("display-pt-on-hover");
    mPointStyle.mShadow = flag("display-pt-shadow");
    mPointStyle.mShadowColour = colour("pt-shadow-color", juce::Colour(0xFF000000u));
    mPointStyle.mShadowSize = number("pt-shadow-size", 1.5f);
    mPointStyle.mShadowX = number("pt-shadow-x", 0.0f);
    mPointStyle.mShadowY = number("pt-shadow-y", 0.0f);
    mPointStyle.mBorderThickness = number("pt-border-thickness", 2.0f);
    // No dot is drawn by default: it needs both a size above 0 and a colour that is not fully
    // transparent.
    mPointStyle.mDotColour = colour("pt-dot-color", juce::Colour(0u));
    mPointStyle.mDotSize = number("pt-dot-size", 0.0f);
}

DraggablePoint::DraggablePoint(const std::string& inName, Owner* inOwner, int inIndex, juce::Point<int> inCentre,
                               int inReferenceSize)
    : SmartComponent(inName), mOwner(inOwner), mIndex(inIndex), mReferenceSize(inReferenceSize)
{
    // The size has to be set before the centre, as SetCentre derives the top left corner from the
    // width.
    setSize(inReferenceSize, inReferenceSize);
    SetCentre(inCentre);
    SetRepaintsOnMouseActivity(true);
    GetDrawable().SetTextDisplay(false);
    // Copies the owner's style as it is now; a later change of it reaches this point only through
    // SetStyle.
    if (mOwner != nullptr)
        SetStyle(mOwner->mPointStyle);
}

DraggablePoint::~DraggablePoint()
{
    stopTimer();
}

void DraggablePoint::SetStyle(const PointStyle& inStyle)
{
    mStyle = inStyle;
    if (!mStyle.mImageName.empty())
        SetImageAttribute("bg-image", mStyle.mImageName, true);
    repaint();
}

void DraggablePoint::SetFilled(bool inFilled)
{
    if (inFilled == mStyle.mFilled)
        return;
    mStyle.mFilled = inFilled;
    repaint();
}

void DraggablePoint::SetFillColour(juce::Colour inColour)
{
    if (inColour == mStyle.mFillColour)
        return;
    mStyle.mFillColour = inColour;
    repaint();
}

void DraggablePoint::SetCircled(bool inCircled)
{
    if (inCircled == mStyle.mCircled)
        return;
    mStyle.mCircled = inCircled;
    repaint();
}

void DraggablePoint::SetCentre(juce::Point<int> inCentre)
{
    // The width serves both axes because the point is square.
    setTopLeftPosition(inCentre.x - getWidth() / 2, inCentre.y - getWidth() / 2);
    // The position as a fraction of the parent is updated only when there is a parent with a size,
    // which also avoids a division by 0. A centre of 50 in a width of 200 gives 0.25.
    if (const auto* owner = getParentComponent(); owner != nullptr && owner->getWidth() > 0 && owner->getHeight() > 0)
        mNormalisedPosition = {float(inCentre.x) / float(owner->getWidth()), float(inCentre.y) / float(owner->getHeight())};
}

juce::Point<int> DraggablePoint::Clamped(juce::Point<int> inCentre) const
{
    const auto* owner = getParentComponent();
    if (owner == nullptr)
        return inCentre;
    // Both ends are allowed, so a centre may lie exactly on the parent's right or bottom edge.
    return {std::max(0, std::min(inCentre.x, owner->getWidth())), std::max(0, std::min(inCentre.y, owner->getHeight()))};
}

juce::Point<int> DraggablePoint::DraggedCentre(juce::Point<int> inPressCentre, juce::Point<float> inTravel, bool inFine,
                                               int inOwnerWidth, int inOwnerHeight)
{
    // Fine dragging moves a quarter of the travel, cut towards zero: a travel of 10.6 becomes 11,
    // then 2.75, then 2 pixels.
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
    // Kept unchanged through the drag: each drag event adds the whole travel to this centre, so
    // rounding does not add up from event to event.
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
    // Both positions are relative to the point, so the difference remains the travel since the
    // press even if the owner moves the point meanwhile.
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
    mGrowing = true;
    // A running timer is left alone, since starting it again would put off its next tick.
    if (!isTimerRunning())
        startTimer(20);
}

void DraggablePoint::mouseExit(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseExit(inEvent);
    if (mOwner != nullptr)
        mOwner->OnPointMouseExit(*this, mIndex, inEvent);
    mShrinking = true;
    if (!isTimerRunning())
        startTimer(20);
}

void DraggablePoint::timerCallback()
{
    const float scale = float(getHeight()) / float(mReferenceSize);
    const float normal = kNormalDiameter * scale;
    const float hovered = kHoveredDiameter * scale;
    bool done = true;
    // Growth goes before shrinking: if the mouse leaves while the point still grows, it first
    // reaches the full hover size and then shrinks, all on the same timer.
    if (mGrowing)
    {
        mDiameter += 1.0f;
        // The diameter changes by one pixel per tick, and a step beyond the limit is cut back to
        // it.
        done = mDiameter > hovered;
        if (done)
        {
            mDiameter = hovered;
            mGrowing = false;
        }
    }
    else if (mShrinking)
    {
        mDiameter -= 1.0f;
        if (mDiameter < normal)
        {
            mDiameter = normal;
            mShrinking = false;
        }
    }
    // A shrink still to come keeps the timer alive after the growth is done; otherwise the
    // animation would stop at the hover size.
    if (done && !mShrinking)
        stopTimer();
    repaint();
}

void DraggablePoint::mouseWheelMove(const juce::MouseEvent& inEvent, const juce::MouseWheelDetails& inWheel)
{
    // The wheel keeps scrolling or zooming the editor over its points.
    if (juce::Component* parent = getParentComponent())
        parent->mouseWheelMove(inEvent.getEventRelativeTo(parent), inWheel);
    if (mOwner != nullptr)
        mOwner->OnPointMouseWheel(*this, mIndex, inEvent, inWheel);
}

bool DraggablePoint::hitTest(int /*inX*/, int /*inY*/)
{
    // While false, the mouse goes through a disabled point to whatever lies beneath it.
    return isEnabled() || mReactToMouseWhenDisabled;
}

void DraggablePoint::UpdateLayout()
{
    SmartComponent::UpdateLayout();
    // Resizing sets the resting diameter directly: a height of twice the reference size gives
    // twice the normal diameter.
    mDiameter = float(getHeight()) * kNormalDiameter / float(mReferenceSize);
}

void DraggablePoint::PaintContent(juce::Graphics& g)
{
    if (mStyle.mDisplayOnHoverOnly && !isMouseOver(false))
        return;
    const float scale = float(getHeight()) / float(mReferenceSize);
    const float d = mDiameter;
    const float b = mStyle.mBorderThickness * scale;
    const float width = float(getWidth());
    // Serves as the top offset too, which relies on the point being square.
    const float x0 = (width - d) / 2.0f;
    const juce::Point<float> centre = getLocalBounds().toFloat().getCentre();
    // Transparent white again means not set: a colour given to this point wins over the one of the
    // style.
    const juce::Colour colour = mPointColour.getARGB() == 0x00FFFFFFu ? mStyle.mColour : mPointColour;
    if (mStyle.mShadow && colour.getAlpha() != 0)
    {
        // Shadow offsets and size count in diameters, so the shadow grows with the point. With a
        // diameter of 10, an x offset of 0.5 moves it 5 pixels and a size of 1.5 lets it fade out
        // over 15.
        const juce::Point<float> middle{width / 2.0f + mStyle.mShadowX * d, float(getHeight()) / 2.0f + mStyle.mShadowY * d};
        g.setGradientFill(juce::ColourGradient(mStyle.mShadowColour, middle, mStyle.mShadowColour.withAlpha(uint8_t(0)),
                                               middle.translated(mStyle.mShadowSize * d, 0.0f), true));
        // The gradient fills just the component's bounds, so a larger shadow is cut off there.
        g.fillRect(getLocalBounds());
    }
    if (mSustainMark)
    {
        g.setColour(colour);
        // A vertical line one pixel wide over the full height, through the centre.
        g.fillRect(juce::Rectangle<float>(1.0f, float(getHeight())).withCentre(centre));
    }
    juce::Colour fill = mStyle.mFillColour.getARGB() == 0x00FFFFFFu ? colour : mStyle.mFillColour;
    // An unfilled point still gets a tint, about 60% opaque under the mouse and 30% otherwise. The
    // repaint on mouse activity, switched on in the constructor, keeps it current.
    if (!mStyle.mFilled)
        fill = fill.withAlpha(juce::uint8(isMouseOver(false) ? 0x99 : 0x4C));
    const juce::Rectangle<float> outer{x0, x0, d, d};
    // The circle's outline is centred on its edge, so the fill ends where the outline begins and a
    // translucent fill does not show through it. A diameter of 10 with a border of 2 leaves a fill
    // of 8.
    const juce::Rectangle<float> inner = mStyle.mFlatDesign ? outer : outer.reduced(b / 2.0f);
    const juce::Image image = GetImageAttribute("bg-image");
    if (mStyle.mShape == 1)
    {
        if (image.isValid())
            g.drawImage(image, outer.toType<int>().toFloat());
        else
        {
            g.setColour(colour);
            g.drawRect(outer, b);
            g.setColour(fill);
            g.fillRect(inner);
        }
    }
    else
    {
        // The circle needs the style's flag as well as a valid image, while the square above shows
        // its image whenever it is valid.
        if (mStyle.mDisplayImage && image.isValid())
        {
            // The picture covers the border as well: a diameter of 10 with a border of 2 gives a
            // disc of 14.
            const float disc = d + 2.0f * b;
            const float left = std::floor((width - disc) / 2.0f);
            // Restores the clip at the end of this block, so that the ring and the text are not
            // cut to the disc.
            const juce::Graphics::ScopedSaveState saved(g);
            juce::Path clip;
            clip.addEllipse(juce::Rectangle<float>(disc, disc).withCentre(centre));
            g.reduceClipRegion(clip);
            g.drawImage(image, {left, left, std::ceil(disc), std::ceil(disc)});
        }
        else
        {
            g.setColour(fill);
            g.fillEllipse(inner);
            if (mStyle.mDotSize > 0.0f && mStyle.mDotColour.getAlpha() != 0)
            {
                g.setColour(mStyle.mDotColour);
                g.fillEllipse(outer.withSizeKeepingCentre(d * mStyle.mDotSize, d * mStyle.mDotSize));
            }
            // Drawn after the fill and the dot, so the outline stays on top of both.
            g.setColour(colour);
            g.drawEllipse(outer, b);
        }
        if (mStyle.mCircled)
        {
            const juce::Colour ring = mStyle.mCircleColour.getARGB() == 0x00FFFFFFu ? colour : mStyle.mCircleColour;
            // Taken from the scale and not from mDiameter, so the ring keeps its size while the
            // point grows under the mouse.
            const float diameter = kRingDiameter * scale;
            // The ring has 60% of its colour's opacity: an alpha of 255 becomes 153.
            g.setColour(ring.withAlpha(juce::uint8(std::min(255, int(std::lround(ring.getAlpha() * 0.6))))));
            g.drawEllipse(juce::Rectangle<float>(diameter, diameter).withCentre(centre), b * 2.0f / 3.0f);
        }
    }
    // The constructor turns the text off, so it shows only on points where it has been turned on
    // since.
    if (!GetDrawable().GetTextDisplay())
        return;
    g.setColour(colour);
    // The text follows the animated diameter at 80% of it; the lower bound keeps the font height
    // above 0 when the point has no size.
    g.setFont(GetDrawable().mText.GetFont().withHeight(std::clamp(d * 0.8f, 0.1f, 10000.0f)));
    g.drawFittedText(ToJuceString(GetText()), getLocalBounds(), juce::Justification::centred, 1);
}

} // namespace Corvane::JuceCorvaneLib
