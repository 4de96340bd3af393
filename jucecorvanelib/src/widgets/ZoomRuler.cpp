/*
 * Maps a window of 0..1 over a range of user units to ticks and labels, and lets the mouse move
 * that window. The mouse handlers and slots change the window's start and end, and PaintContent
 * derives the whole scale from them at the next repaint. mouseDown has to come before mouseDrag,
 * because it sets the zoom anchor and the last pointer position from which each drag step is
 * measured. Window changes made here go out through Emit or Reset.
 */
#include "jucecorvanelib/src/widgets/ZoomRuler.h"

#include "jucecorvanelib/src/widgets/RulerLabel.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
struct ScaleSteps
{
    float mUnits;   // how many units a label must cover
    // Tick distance in user units. The fractional steps are exact in binary, so adding them
    // repeatedly does not drift at ordinary values and PaintContent can compare an fmod result
    // with zero.
    float mTick;
    float mLabel;
};
// The first row whose units cover a label's width sets the steps.
constexpr ScaleSteps kZoomRulerSteps[] = {
    {0.25f, 0.125f, 0.25f}, {0.5f, 0.25f, 0.5f}, {1.0f, 0.5f, 1.0f},      {2.0f, 1.0f, 5.0f},
    {10.0f, 5.0f, 10.0f},   {20.0f, 10.0f, 20.0f}, {40.0f, 20.0f, 100.0f}, {200.0f, 100.0f, 500.0f},
    {1000.0f, 500.0f, 1000.0f}, {2000.0f, 1000.0f, 1000.0f},
};

} // namespace

ZoomRuler* ZoomRuler::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared)
{
    const rapidxml::xml_node<char>* style = GetStyleNodeFromMap(inNode->first_attribute("predefined-style"), ioShared.mStyleNodes);
    // Held by a unique_ptr until the end, so an exception from reading an attribute frees the
    // ruler; the caller then takes ownership.
    auto ruler = std::make_unique<ZoomRuler>(inName);
    ruler->mMaxValue = float(XMLUtils::GetDoubleAttribute("max-value", inNode, style, ioShared.mDoubleConstants, 10.0,
                                                          std::numeric_limits<double>::max()));
    if (const auto* factorAttribute = XMLUtils::FindAttribute("max-zoom-factor", inNode, style))
    {
        const double factor = VodizivUdo::ArithmeticExpression::Evaluate(XMLUtils::AttributeText(factorAttribute),
                                                                          ioShared.mDoubleConstants);
        if (factor > std::numeric_limits<double>::max())
            throw CException("attribute max-zoom-factor too big: " + std::to_string(factor) + " (max " +
                                 std::to_string(std::numeric_limits<double>::max()) + ")",
                             __FILE__, __LINE__);
        // A factor of 4 gives 0.25, so a drag can zoom in to a quarter of the range. Zero, a
        // negative number or NaN gives 1.0, which leaves a drag no room to zoom in.
        ruler->mMinVisibleLength = factor > 0.0 ? 1.0 / factor : 1.0;
    }
    ruler->mDisplayMouse = XMLUtils::GetBoolAttribute("display-mouse", inNode, style, false, ioShared.mDoubleConstants);
    return ruler.release();
}

ZoomRuler::ZoomRuler(const std::string& inName) : SmartComponent(inName)
{
    setMouseCursor(juce::MouseCursor::DraggingHandCursor);
    RegisterSignal("ZoomChanged", DeclarativeUI::SignatureIndexOf<void(double, double)>, &mZoomChanged);
    RegisterSlot<void()>("ResetZoom", DeclarativeUI::SignatureIndexOf<void()>, [this] {
        Reset();
        repaint();
    });
    RegisterSlot<void(double, double)>("NewZoom", DeclarativeUI::SignatureIndexOf<void(double, double)>,
                                       [this](double inLength, double inStart) {
                                           mVisibleStart = inStart;
                                           mVisibleEnd = inStart + inLength;
                                           mZoomAnchor = 0.0;
                                           repaint();
                                       });
    RegisterSlot<void(double)>("SetMaxValue", DeclarativeUI::SignatureIndexOf<void(double)>, [this](double inValue) {
        mMaxValue = float(inValue);
        repaint();
    });
    RegisterSlot<void(int)>("SetMaxValueInt", DeclarativeUI::SignatureIndexOf<void(int)>, [this](int inValue) {
        mMaxValue = float(inValue);
        repaint();
    });
}

void ZoomRuler::Reset()
{
    mVisibleStart = 0.0;
    mVisibleEnd = 1.0;
    mZoomChanged(1.0, 0.0);
}

// Sends the length first, then the start, both rounded to float precision; the stored window keeps
// its full doubles.
void ZoomRuler::Emit()
{
    mZoomChanged(double(float(mVisibleEnd - mVisibleStart)), double(float(mVisibleStart)));
}

void ZoomRuler::mouseDown(const juce::MouseEvent& inEvent)
{
    const juce::Point<int> pressed = inEvent.getMouseDownPosition();
    // The anchor is the pressed place as a fraction of the width: x 100 in a 400 pixel strip gives
    // 0.25.
    mZoomAnchor = getWidth() > 0 ? double(pressed.x) / double(getWidth()) : 0.0;
    mLastMouse = pressed;
    if (!mDisplayMouse)
        juce::MouseInputSource(inEvent.source).enableUnboundedMouseMovement(true, false);
}

void ZoomRuler::mouseDrag(const juce::MouseEvent& inEvent)
{
    const juce::Point<int> now = inEvent.getPosition();
    const int dx = mLastMouse.x - now.x;
    const int dy = now.y - mLastMouse.y;
    mLastMouse = now;
    // Each step is judged by itself, so one drag can pan and zoom in turn; a tie counts as zoom.
    if (std::abs(dx) > std::abs(dy))
    {
        double shift = double(dx) * (mVisibleEnd - mVisibleStart) / double(std::max(1, getWidth()));
        // Limiting the shift, not the two ends, keeps the window's length at the borders. With
        // 0.25..0.75 in 400 pixels, 40 pixels to the left give 40 * 0.5 / 400 = 0.05, so
        // 0.30..0.80.
        shift = std::max(-mVisibleStart, std::min(1.0 - mVisibleEnd, shift));
        mVisibleStart += shift;
        mVisibleEnd += shift;
    }
    else
    {
        const double factor = 1.0 + 0.01 * double(dy);
        // A single step of 100 pixels or more upwards gives a factor of zero or less, which cannot
        // scale a length, so it is dropped.
        if (factor <= 0.0)
            return;
        const double a = mZoomAnchor;
        const double pivot = mVisibleStart + (mVisibleEnd - mVisibleStart) * a;
        // Both sides of the pivot shrink by the same factor, and their minimums add up to
        // mMinVisibleLength. For 0.25..0.75 pressed in the middle, 10 pixels down give the factor
        // 1.1 and sides of 0.25 / 1.1, about 0.227, so the window becomes about 0.273..0.727.
        const double left = std::max(a * mMinVisibleLength, (pivot - mVisibleStart) / factor);
        const double right = std::max((1.0 - a) * mMinVisibleLength, (mVisibleEnd - pivot) / factor);
        mVisibleStart = pivot - left > 0.0 ? pivot - left : 0.0;
        mVisibleEnd = pivot + right < 1.0 ? pivot + right : 1.0;
    }
    Emit();
    repaint();
}

void ZoomRuler::mouseUp(const juce::MouseEvent& inEvent)
{
    if (mDisplayMouse)
        return;
    // The pointer comes back where the drag began.
    juce::MouseInputSource source(inEvent.source);
    source.enableUnboundedMouseMovement(false);
    source.setScreenPosition(inEvent.mouseDownPosition.translated(float(getScreenX()), float(getScreenY())));
}

void ZoomRuler::mouseDoubleClick(const juce::MouseEvent&)
{
    Reset();
    repaint();
}

void ZoomRuler::UpdateAfterChildrenLoading()
{
    Reset();
    repaint();
}

// Publishes the window again once the whole GUI is loaded, so a receiver that missed the earlier
// Reset can still start from the same range.
void ZoomRuler::InitAfterAllGUILoaded(SShared&)
{
    Emit();
    repaint();
}

void ZoomRuler::UpdateLayout()
{
    SmartComponent::UpdateLayout();
    repaint();
}

void ZoomRuler::PaintContent(juce::Graphics& g)
{
    g.fillAll(mDrawable.mBackground.GetColour());
    // Either case would make the divisor of ppu zero.
    if (mMaxValue == 0.0f || mVisibleEnd == mVisibleStart)
        return;
    const juce::Font font = mDrawable.mText.GetFont();
    g.setColour(mDrawable.mForeground.GetColour());
    g.setFont(font);
    const float width = float(getWidth());
    const float ppu = width / float((mVisibleEnd - mVisibleStart) * double(mMaxValue));
    char widest[64];
    // The text of the largest value with six decimals, such as "10.250000", serves as the width
    // reserved for every label.
    std::snprintf(widest, sizeof widest, "%f", double(mMaxValue + 0.25f));
    const int lw = int(std::ceil(font.getStringWidthFloat(widest)));
    const int q = getHeight() / 4;
    // These steps stay in force when no row of the table is wide enough.
    ScaleSteps steps{0.0f, 1.0f, 1.0f};
    for (const ScaleSteps& row : kZoomRulerSteps)
        if (row.mUnits * ppu > float(lw))
        {
            steps = row;
            break;
        }
    const float a = mMaxValue * float(mVisibleStart);
    const float b = mMaxValue * float(mVisibleEnd);
    const int labelHeight = std::min(getHeight() - q, int(1.5f * font.getHeight()));
    for (float v = std::floor(a); v <= std::ceil(b); v += steps.mTick)
    {
        // The loop starts at or below a and may end above b, so ticks outside the window are
        // skipped here.
        if (v < a || v > b)
            continue;
        const int x = int((v - a) * ppu);
        // With 40 pixels per unit and labels 50 wide, the row for 2 units is chosen: ticks every
        // 1, which is 40 pixels and too narrow for a label each, so just multiples of 5 are
        // labelled.
        const bool labelled = steps.mTick * ppu >= float(lw) || std::fmod(v, steps.mLabel) == 0.0f;
        int length = int(0.6f * float(q));
        if (labelled)
        {
            g.drawFittedText(RulerLabel(v), x - lw / 2, q, lw, labelHeight, juce::Justification::centred, 1);
            length = q;
        }
        if (length > 0)
            g.fillRect(float(x), 0.0f, 1.0f, float(length));
    }
}

} // namespace Corvane::JuceCorvaneLib
