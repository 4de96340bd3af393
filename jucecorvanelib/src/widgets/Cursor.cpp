/*
 * Turns a stepped parameter into a bar on a track, and mouse drags back into steps. A parameter
 * change sets mValue, from which UpdateCursorPosition derives the bar, the overlay and the
 * handle's place; painting and hit testing read the resulting rectangles. Drags on the bar and
 * drags reported by the handle child both end in SetValueFromMouse, which writes the parameter and
 * leaves mValue to ParameterValueChanged. The geometry also depends on size, scale and margins, so
 * UpdateSizes runs again after a layout and after the children are loaded.
 */
#include "jucecorvanelib/src/widgets/Cursor.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

Cursor* Cursor::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared)
{
    const SParameterAttribute parameter = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    // The unique_ptr frees the cursor if SetAttributes throws on its margins; only a configured
    // cursor is released, and the caller then owns it.
    auto cursor = std::make_unique<Cursor>(inName, ioShared.mParamControllerGenerator, uint32_t(parameter.mParamId));
    cursor->SetAttributes(inNode, ioShared);
    return cursor.release();
}

Cursor::Cursor(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator, uint32_t inParamId)
    : SmartComponent(inName), IViewControlled(inGenerator, {inParamId}, this), ISmartComponentListener(inName)
{
}

// Each member is passed as its own default, so an absent attribute keeps the value set in the
// class.
void Cursor::SetAttributes(const rapidxml::xml_node<char>* inNode, SShared& ioShared)
{
    const rapidxml::xml_node<char>* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const auto flag = [&](const char* inName, bool inDefault) {
        return XMLUtils::GetBoolAttribute(inName, inNode, style, inDefault, ioShared.mDoubleConstants);
    };
    const auto number = [&](const char* inName, float inDefault) {
        return XMLUtils::GetBoundedFloatAttribute(ioShared, inName, inNode, style, inDefault);
    };
    const auto colour = [&](const char* inName, juce::Colour inDefault) {
        return AColour::GetOptionalColourAttribute(inName, inNode, style, ioShared).value_or(inDefault);
    };
    const std::string name = getName().toStdString();
    mHorizontal = flag("horizontal", mHorizontal);
    mMarginTop = number("margin-top", mMarginTop);
    mMarginBottom = number("margin-bottom", mMarginBottom);
    mMarginLeft = number("margin-left", mMarginLeft);
    mMarginRight = number("margin-right", mMarginRight);
    // A margin shortens the track along the drag axis, and UpdateCursorPosition reads just the
    // pair for that axis. A margin of 0 across it is accepted.
    if (mHorizontal && (mMarginTop > 0.0f || mMarginBottom > 0.0f))
        throw CException(name + ": you cannot use margin-top or margin-bottom attr if cursor drag direction is horizontal",
                         "SetAttributes", 264);
    if (!mHorizontal && (mMarginLeft > 0.0f || mMarginRight > 0.0f))
        throw CException(name + ": you cannot use margin-left or margin-right attr if cursor drag direction is vertical",
                         "SetAttributes", 269);
    mThickness = number("cursor-thickness", mThickness);
    mCursorColour = colour("cursor-color", mCursorColour);
    mCornerSize = number("cursor-corner-size", mCornerSize);
    mSelectorHoverOnly = flag("selector-hover-only", mSelectorHoverOnly);
    mSelectorClampToEdges = flag("selector-clamp-to-edges", mSelectorClampToEdges);
    mUpperOverlayColour = colour("upper-overlay-color", mUpperOverlayColour);
}

// A negative mCurrentParamIdx selects entry 0. The result is null when there is no such entry, so
// callers must test it.
DeclarativeUI::IParameterController* Cursor::Controller() const
{
    const size_t index = mCurrentParamIdx >= 0 ? size_t(mCurrentParamIdx) : 0;
    return index < GetEntries().size() ? GetParameterControllerAtIndex(index) : nullptr;
}

// Sets the extents that do not depend on the value: thickness 5 at scale 2 gives a bar 10 long on
// the track and as wide as the component across it. The position comes last because centring the
// bar needs its new size.
void Cursor::UpdateSizes()
{
    const float s = GetScale(), w = float(getWidth()), h = float(getHeight()), t = mThickness * s;
    if (mHorizontal)
    {
        mBar.setSize(t, h);
        mOverlay.setHeight(h);
    }
    else
    {
        mBar.setSize(w, t);
        mOverlay.setWidth(w);
    }
    UpdateCursorPosition();
}

void Cursor::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    // The handle is optional, so mSelector may stay null and its users test for it. The lookup has
    // to wait until the children exist.
    mSelector = FindChild(getName().toStdString() + "_CursorSelector", false);
    if (mSelector != nullptr)
    {
        mSelector->AddListener(this);
        if (mSelectorHoverOnly)
            mSelector->Close();
    }
    UpdateSizes();
}

void Cursor::UpdateLayout()
{
    SmartComponent::UpdateLayout();
    UpdateSizes();
}

// Works on the scaled track from start to end. Vertical example at scale 1: height 200 and margins
// of 10 give start 10 and end 190; value 0.25 puts p at 0.75 * 180 + 10 = 145, and the overlay
// covers 145 to 190.
void Cursor::UpdateCursorPosition()
{
    const float s = GetScale(), w = float(getWidth()), h = float(getHeight());
    // Keeps an item of half-size inHalf inside the track: a bar 5 thick with p at 10 on a track
    // starting at 10 is centred at 12.5. On a track shorter than the item the start side wins, a
    // case std::clamp does not allow.
    const auto clamp = [this](float inP, float inStart, float inEnd, float inHalf) {
        if (!mSelectorClampToEdges)
            return inP;
        return inP < inStart + inHalf ? inStart + inHalf : std::min(inEnd - inHalf, inP);
    };
    if (mHorizontal)
    {
        const float start = s * mMarginLeft, end = w - s * mMarginRight, p = (end - start) * mValue + start;
        // The near edge is set first because the extent is measured from it; limiting it to end
        // keeps that extent from going negative.
        mOverlay.setX(std::min(end, p));
        mOverlay.setWidth(end - mOverlay.getX());
        mBar.setX(clamp(p, start, end, mBar.getWidth() / 2.0f) - mBar.getWidth() / 2.0f);
        if (mSelector != nullptr)
            mSelector->setCentrePosition(int(clamp(p, start, end, float(mSelector->getWidth()) * 0.5f)),
                                         mSelector->getY() + mSelector->getHeight() / 2);
    }
    else
    {
        // The value is inverted because y grows downwards: value 1 lies at start, value 0 at end.
        const float start = s * mMarginTop, end = h - s * mMarginBottom, p = (1.0f - mValue) * (end - start) + start;
        mOverlay.setY(std::min(end, p));
        mOverlay.setHeight(end - mOverlay.getY());
        mBar.setY(clamp(p, start, end, mBar.getHeight() / 2.0f) - mBar.getHeight() / 2.0f);
        if (mSelector != nullptr)
            mSelector->setCentrePosition(mSelector->getX() + mSelector->getWidth() / 2,
                                         int(clamp(p, start, end, float(mSelector->getHeight()) * 0.5f)));
    }
}

void Cursor::ParameterValueChanged(int32_t)
{
    const DeclarativeUI::IParameterController* controller = Controller();
    if (controller == nullptr)
        return;
    // The value is limited to 0..1 so the bar cannot leave the track. An unchanged value returns
    // below without a repaint.
    const float value = std::max(0.0f, std::min(controller->GetValue(), 1.0f));
    if (value == mValue)
        return;
    mValue = value;
    UpdateCursorPosition();
    repaint();
}

void Cursor::PaintContent(juce::Graphics& g)
{
    // The overlay goes first so that the bar stays visible on top of it.
    g.setColour(mUpperOverlayColour);
    g.fillRect(mOverlay);
    g.setColour(mCursorColour);
    if (mCornerSize > 0.0f)
        g.fillRoundedRectangle(mBar, mCornerSize * GetScale());
    else
        g.fillRect(mBar);
}

// JUCE asks this before giving the component the mouse, so presses elsewhere on the track are not
// taken. The area is the bar joined with the handle's bounds, including any gap between them. A
// closed handle counts too, since only its size is tested.
bool Cursor::hitTest(int inX, int inY)
{
    juce::Rectangle<float> area = mBar;
    if (mSelector != nullptr && mSelector->getWidth() > 0 && mSelector->getHeight() > 0)
    {
        const juce::Rectangle<float> selector = mSelector->getBounds().toFloat();
        area = mBar.getWidth() > 0.0f && mBar.getHeight() > 0.0f ? mBar.getUnion(selector) : selector;
    }
    if (area.getWidth() <= 0.0f || area.getHeight() <= 0.0f)
        area = mBar;
    const float x = float(inX), y = float(inY);
    return area.getX() <= x && x < area.getRight() && area.getY() <= y && y < area.getBottom();
}

// Reverses UpdateCursorPosition and rounds to the nearest step. With 5 values on a vertical track
// from 10 to 190, y = 140 gives u = 50, r = round(50 * 4 / 180) = 1 and value 0.25.
void Cursor::SetValueFromMouse(juce::Point<float> inPosition)
{
    DeclarativeUI::IParameterController* controller = Controller();
    if (controller == nullptr)
        return;
    // Fewer than two values would make the divisor n - 1 zero or negative.
    const int n = controller->GetDiscreteValueCount();
    if (n < 2)
        return;
    const float s = GetScale(), w = float(getWidth()), h = float(getHeight());
    const float u = mHorizontal ? inPosition.x - s * mMarginLeft : (h - s * mMarginBottom) - inPosition.y;
    const float length = mHorizontal ? w - s * mMarginLeft - s * mMarginRight : h - s * mMarginTop - s * mMarginBottom;
    // A track without length takes no drag.
    if (length <= 0.0f)
        return;
    const float r = std::round(u * float(n - 1) / length);
    // The limit is applied while r is still a float, because an unbounded drag can run far past
    // either end of the track.
    const int k = r < 0.0f ? 0 : int(std::min(float(n - 1), r));
    const float value = float(k) / float(n - 1);
    // Moves within one step stop here, so they open no gesture; each change of step gets its own
    // begin and end.
    if (value == controller->GetValue())
        return;
    controller->BeginGesture();
    SetParamValue(-1, true, value);
    controller->EndGesture();
}

juce::MouseCursor Cursor::ResizeCursor() const
{
    return mHorizontal ? juce::MouseCursor::LeftRightResizeCursor : juce::MouseCursor::UpDownResizeCursor;
}

void Cursor::StartUnboundedDrag(const juce::MouseEvent& inEvent)
{
    // The copy is a light handle to the same pointer device. The second argument, false, hides the
    // pointer at once instead of when it leaves the screen.
    juce::MouseInputSource source = inEvent.source;
    source.enableUnboundedMouseMovement(true, false);
}

// Puts the pointer back on the bar's centre along the track and at the pressed coordinate across
// it. The position is set after unbounded movement ends, since leaving that mode can itself move
// the pointer.
void Cursor::EndDrag(const juce::MouseEvent& inEvent)
{
    const juce::Point<int> down = inEvent.getMouseDownScreenPosition();
    const juce::Point<float> centre = localPointToGlobal(mBar.getCentre());
    const juce::Point<int> at = mHorizontal ? juce::Point<int>(int(centre.x), down.y) : juce::Point<int>(down.x, int(centre.y));
    juce::MouseInputSource source = inEvent.source;
    source.enableUnboundedMouseMovement(false);
    source.setScreenPosition(at.toFloat());
}

void Cursor::mouseEnter(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseEnter(inEvent);
    setMouseCursor(ResizeCursor());
    if (mSelectorHoverOnly && mSelector != nullptr)
        mSelector->Open();
}

void Cursor::mouseExit(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseExit(inEvent);
    setMouseCursor(juce::MouseCursor::NormalCursor);
    // Moving from the bar onto the handle also counts as leaving the cursor; the hit test keeps
    // the handle open in that case.
    if (mSelector != nullptr && mSelectorHoverOnly && !hitTest(inEvent.x, inEvent.y))
        mSelector->Close();
}

void Cursor::mouseDown(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDown(inEvent);
    StartUnboundedDrag(inEvent);
}

void Cursor::mouseDrag(const juce::MouseEvent& inEvent)
{
    SetValueFromMouse(inEvent.position);
    SmartComponent::mouseDrag(inEvent);
}

void Cursor::mouseUp(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseUp(inEvent);
    EndDrag(inEvent);
}

void Cursor::onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&)
{
    if (inComponent == mSelector && mSelector != nullptr)
        mSelector->setMouseCursor(ResizeCursor());
}

void Cursor::onSmartComponentMouseExit(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    if (inComponent != mSelector || mSelector == nullptr)
        return;
    mSelector->setMouseCursor(juce::MouseCursor::NormalCursor);
    // The event arrives in the handle's coordinates, while hitTest expects the cursor's.
    const juce::MouseEvent here = inEvent.getEventRelativeTo(this);
    if (mSelectorHoverOnly && !hitTest(here.x, here.y))
        mSelector->Close();
}

void Cursor::onSmartComponentMouseDown(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    if (inComponent == mSelector && mSelector != nullptr)
        StartUnboundedDrag(inEvent);
}

void Cursor::onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    // Without the conversion the position would be relative to the handle, which itself moves with
    // the value.
    if (inComponent == mSelector && mSelector != nullptr)
        SetValueFromMouse(inEvent.getEventRelativeTo(this).position);
}

void Cursor::onSmartComponentMouseUp(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    if (inComponent == mSelector && mSelector != nullptr)
        EndDrag(inEvent.getEventRelativeTo(this));
}

} // namespace Corvane::JuceCorvaneLib
