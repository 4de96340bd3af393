// The simple slider's painting for its nine styles, its hit test and the fader cursor's place.
#include "jucecorvanelib/src/widgets/Slider.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Draws the slider by switching on mStyle in PaintContent, working from the displayed value and
// the current size. The knob goes to PaintStrip and the faders to PaintCursor, while the
// fader-and-bar styles paint the bar first and the cursor over it. Both helpers end in
// PaintFallbackBar when their image is not valid. GetCursorBounds alone turns a value into the
// cursor's place, for the value and the ghost alike. The code assigns no member, so mImageIndex,
// mGhostImageIndex and mGhostValue must be current before a repaint.
constexpr juce::uint32 kUnset = 0x00FFFFFFu;

// The ghost's colour: the foreground mixed a fifth towards black (bright colours) or white.
juce::Colour GhostColour(juce::Colour inForeground)
{
    const float r = inForeground.getFloatRed(), g = inForeground.getFloatGreen(), b = inForeground.getFloatBlue();
    // Weighted brightness: pure green gives sqrt(0.691) = 0.83 and is darkened, pure red gives
    // 0.49 and pure blue 0.26, so both are lightened.
    const bool bright = std::sqrt(0.241f * r * r + 0.691f * g * g + 0.068f * b * b) >= 0.5f;
    const juce::Colour towards = bright ? juce::Colours::black : juce::Colours::white;
    // The cast picks the byte overload of withAlpha; a float there would mean 0 to 1. The
    // foreground's own alpha is replaced.
    return inForeground.interpolatedWith(towards, 50.0f / 256.0f).withAlpha(juce::uint8(0x8E));
}
} // namespace

// The cursor fills the widget across its travel and keeps the image's proportions along it; the
// travel is the widget's length less the cursor's. Horizontal, 200 x 20 with a 30 x 60 image: c =
// 10, so value 0.5 gives x = 95. Vertical positions run downwards, so value 1 is at the top.
juce::Rectangle<int> Slider::GetCursorBounds(float inValue, const juce::Image& inCursor) const
{
    const int w = getWidth();
    const int h = getHeight();
    if (IsHorizontal())
    {
        const int c = inCursor.getHeight() > 0 ? inCursor.getWidth() * h / inCursor.getHeight() : 0;
        return {int(float(w - c) * inValue), 0, c, h};
    }
    const int d = inCursor.getWidth() > 0 ? int(float(inCursor.getHeight()) * float(w) / float(inCursor.getWidth())) : 0;
    const float y0 = (1.0f - inValue) * float(h - d);
    int g = 0;
    int left = 0;
    if (mShiftPx != 0)
    {
        // The shift is given in pixels of the loaded height and grows with the widget: 10 at load
        // height 100 becomes 20 at height 200. A positive shift moves the cursor right as the
        // value rises, a negative one left. The width loses the same g, so the cursor stays inside
        // the widget.
        g = std::abs(int(float(h) * float(mShiftPx) / float(std::max(1, mLoadHeight))));
        left = mShiftPx > 0 ? int(float(g) * inValue) : int(float(g) * (1.0f - inValue));
    }
    int y = int(y0);
    if (mCroppingMin != 0 || mCroppingMax != 0)
    {
        const float load = float(std::max(1, mLoadHeight));
        const float cm = float(h) * float(mCroppingMin) / load;
        const float cM = float(h) * float(mCroppingMax) / load;
        // Stretches the travel beyond both ends: value 1 gives -cm and value 0 gives h - d + cM.
        // With h = 100, d = 20, cm = 5 and cM = 10, y runs from -5 to 90.
        y = int(float(int(y0)) * ((cM + cm) / float(std::max(1, h - d)) + 1.0f) - cm);
    }
    return {left, y, w - g, d};
}

// Fills the span between mOrigin and the value, both as distances from the top: at height 100,
// origin 0.5 and value 0.75 it covers 25 to 50. A value on the origin still leaves a line one
// pixel high.
void Slider::PaintFallbackBar(juce::Graphics& g, float inValue)
{
    const int w = getWidth();
    const int h = getHeight();
    const int origin = int(float(h) * mOrigin);
    const int line = int(float(h) * (1.0f - inValue));
    const juce::Rectangle<int> bar(0, std::min(origin, line), w, std::max(1, std::abs(origin - line)));
    g.setColour(mDrawable.mBackground.GetColour());
    g.fillRect(bar);
    const juce::Colour foreground = mDrawable.mForeground.GetColour();
    if (foreground.getARGB() != kUnset)
    {
        // The gradient is strongest at the value's line and fades out towards the origin.
        if (mDrawable.mForeground.GetOwnGradient())
            g.setGradientFill(juce::ColourGradient(foreground, 0.0f, float(line), juce::Colour(kUnset), 0.0f,
                                                   float(origin), false));
        else
            g.setColour(foreground);
        g.fillRect(bar);
    }
    mDrawable.PaintStroke(g);
}

// The frame shown comes from mImageIndex; inValue matters only to the fallback bar. The layers are
// ordered: frame, MIDI overlay, ghost, hover, foreground, disabled colour, so the disabled tint
// lies over all the others.
void Slider::PaintStrip(juce::Graphics& g, float inValue)
{
    const juce::Image frame = mNbImages >= 1 ? GetImageFromStripAttribute("image", mImageIndex) : GetImageAttribute("image");
    if (!frame.isValid())
    {
        PaintFallbackBar(g, inValue);
        return;
    }
    const auto area = getLocalBounds().toFloat();
    // JUCE draws images with the opacity of the current brush, so a translucent colour set earlier
    // would fade the frame.
    g.setOpacity(1.0f);
    g.drawImage(frame, area);
    // The last argument, true, fills the frame's alpha shape with the current brush instead of
    // drawing its pixels, so a tint follows the knob's outline.
    if (PaintMidiOverlay(g, -1))
        g.drawImage(frame, area, juce::RectanglePlacement::stretchToFit, true);
    // A negative mGhostValue, its initial state, means there is no ghost.
    if (mShowGhost && mGhostValue >= 0.0f)
        if (const juce::Image ghost = GetImageFromStripAttribute("image", mGhostImageIndex); ghost.isValid())
        {
            g.setColour(mDrawable.mBackground.GetColour().withAlpha(juce::uint8(0x80)));
            g.drawImage(ghost, area);
        }
    if (isEnabled() && isMouseOver(false))
        if (const auto hover = mHoverLook.Read().mBackground.GetOwnColour(); hover && hover->getAlpha() != 0)
        {
            g.setColour(*hover);
            g.drawImage(frame, area, juce::RectanglePlacement::stretchToFit, true);
        }
    const juce::Colour foreground = mDrawable.mForeground.GetColour();
    if (foreground.getAlpha() != 0)
    {
        g.setColour(foreground);
        g.drawImage(frame, area, juce::RectanglePlacement::stretchToFit, true);
    }
    if (!isEnabled() && mDisableColour.getAlpha() != 0)
    {
        g.setColour(mDisableColour);
        g.drawImage(frame, area, juce::RectanglePlacement::stretchToFit, true);
    }
}

void Slider::PaintCursor(juce::Graphics& g, float inValue)
{
    // The strip's frames fill the whole widget, so no cursor rectangle is worked out for them.
    if (mNbImages >= 1)
    {
        PaintStrip(g, inValue);
        return;
    }
    const juce::Image cursor = GetImageAttribute("image");
    if (!cursor.isValid())
    {
        PaintFallbackBar(g, inValue);
        return;
    }
    g.setOpacity(1.0f);
    g.drawImage(cursor, GetCursorBounds(inValue, cursor).toFloat());
    if (PaintMidiOverlay(g, -1))
        g.drawImage(cursor, GetCursorBounds(inValue, cursor).toFloat(), juce::RectanglePlacement::stretchToFit, true);
    // A ghost at the value's own place would only cover the cursor, so it is left out.
    if (mShowGhost && mGhostValue >= 0.0f && mGhostValue != inValue)
    {
        g.setColour(mDrawable.mBackground.GetColour().withAlpha(juce::uint8(0x80)));
        g.drawImage(cursor, GetCursorBounds(mGhostValue, cursor).toFloat());
    }
}

void Slider::PaintContent(juce::Graphics& g)
{
    const float v = GetDisplayedValue();
    const int w = getWidth();
    const int h = getHeight();
    const juce::Colour background = mDrawable.mBackground.GetColour();
    const juce::Colour foreground = mDrawable.mForeground.GetColour();
    // Stays invalid for a strip of several frames, which makes the bar styles fill with the
    // foreground colour instead.
    const juce::Image single = mNbImages <= 1 ? GetImageAttribute("image") : juce::Image();
    switch (mStyle)
    {
    case kRotaryKnob:
        PaintStrip(g, v);
        break;
    case kVerticalFader:
    case kHorizontalFader:
        PaintCursor(g, v);
        break;
    case kVerticalBar:
    case kVerticalFaderAndBar:
    {
        // The narrowed bar is centred: width 30 with mInnerWidth 0.5 gives bw = 15 and left = 7.
        const int bw = mInnerWidth == 1.0f ? w : int(std::ceil(mInnerWidth * float(w)));
        const int left = (w - bw) / 2;
        g.setColour(background);
        g.fillRect(left, 0, bw, h);
        const int filled = int(float(h) * v);
        const juce::Rectangle<int> part(left, h - filled, bw, filled);
        if (mStyle == kVerticalBar && single.isValid())
        {
            g.drawImage(single, part.toFloat());
            if (PaintMidiOverlay(g, -1))
                g.drawImage(single, part.toFloat(), juce::RectanglePlacement::stretchToFit, true);
        }
        else
        {
            g.setColour(foreground);
            g.fillRect(part);
            if (PaintMidiOverlay(g, -1))
                g.fillRect(part);
            if (mStyle == kVerticalBar && mShowGhost && mGhostValue >= 0.0f && mGhostValue != v)
            {
                const int gh = int(float(h) * mGhostValue);
                g.setColour(GhostColour(foreground));
                // A ghost below the value is painted over the bar's lower part. One above it gets
                // only the band between: at height 100, value 0.3 and ghost 0.7 it covers y 30 to
                // 70, resting on the bar.
                if (v > mGhostValue)
                    g.fillRect(left, h - gh, bw, gh);
                else
                    g.fillRect(left, h - gh, bw, gh - filled);
            }
        }
        if (mStyle == kVerticalFaderAndBar)
            PaintCursor(g, v);
        break;
    }
    case kHorizontalBar:
    case kHorizontalFaderAndBar:
    {
        const int bh = int(std::ceil(mInnerWidth * float(h)));
        const int top = (h - bh) / 2;
        g.setColour(background);
        g.fillRect(0, top, w, bh);
        const int b = int(float(w) * v);
        if (mStyle == kHorizontalBar && single.isValid())
        {
            const juce::Rectangle<float> part(0.0f, float(top), float(b), float(bh));
            g.drawImage(single, part);
            if (PaintMidiOverlay(g, -1))
                g.drawImage(single, part, juce::RectanglePlacement::stretchToFit, true);
        }
        else
        {
            // The coloured bar starts at mOrigin, unlike the image bar above, which starts at the
            // left edge. With width 200, origin 0.5 and value 0.25 it covers x 50 to 100.
            const int origin = int(float(w) * mOrigin);
            const juce::Rectangle<int> part(std::min(origin, b), top, std::abs(origin - b), bh);
            g.setColour(foreground);
            g.fillRect(part);
            if (PaintMidiOverlay(g, -1))
                g.fillRect(part);
            if (mStyle == kHorizontalBar && mShowGhost && mGhostValue >= 0.0f && mGhostValue != v)
            {
                const int gx = int(float(w) * mGhostValue);
                const int length = std::abs(origin - b);
                g.setColour(GhostColour(foreground));
                if (gx < length)
                    g.fillRect(0, top, gx, bh);
                else
                    g.fillRect(length, top, gx - length, bh);
            }
        }
        if (mStyle == kHorizontalFaderAndBar)
            PaintCursor(g, v);
        break;
    }
    case kDraggableText:
    {
        mDrawable.FillShape(g, background);
        // While the editor is open it shows the text being typed, so the value is not painted
        // underneath.
        if (mTextEditor != nullptr && mTextEditor->isVisible())
            break;
        // Without steps the text is made from the value at each paint; with steps the component's
        // stored text is used.
        const std::string text = mNbSteps == -1 ? GetValueText(-1) : GetText();
        g.setColour(mDrawable.mText.GetColour());
        g.setFont(mDrawable.mText.GetFont());
        g.drawFittedText(ToJuceString(text), 0, 0, w, h,
                         juce::Justification(mDrawable.mText.GetJustification()), 1);
        if (PaintMidiOverlay(g, -1))
            g.fillRect(getLocalBounds());
        PaintDisabledOverlay(g);
        break;
    }
    case kDraggableIcon:
    {
        g.setColour(background);
        g.fillRect(getLocalBounds());
        const int e = int((1.0f - v) * float(h));
        const int o = int(float(h) * mOrigin);
        const int height = std::abs(o - e) < 2 ? 1 : std::abs(o - e);
        const int width = mInnerWidth == 1.0f ? w : int(std::ceil(mInnerWidth * float(w)));
        const int left = mInnerWidth == 1.0f ? 0 : width / 2;
        if (foreground.getARGB() != kUnset)
        {
            g.setColour(foreground);
            g.fillRect(left, std::min(e, o), width, height);
        }
        const juce::Font font = mDrawable.mText.GetFont();
        g.setColour(mDrawable.mText.GetColour());
        g.setFont(font);
        // The text is centred on the value's line e, so it travels with the value.
        g.drawText(ToJuceString(GetText()),
                   juce::Rectangle<int>(0, e - int(font.getHeight() * 0.5f), std::min(w, h), int(font.getHeight())),
                   juce::Justification(mDrawable.mText.GetJustification()), false);
        break;
    }
    }
}

// Lets presses through where the knob or vertical fader image is nearly transparent, by scaling
// the point to image pixels: x = 10 in a widget 50 wide is pixel 20 of an image 100 wide.
bool Slider::hitTest(int inX, int inY)
{
    // Relies on the order of Style: each style after kVerticalFader is hit over its whole area.
    if (mIgnoreAlphaInHitTest || mStyle > kVerticalFader)
        return true;
    const juce::Image frame = mNbImages >= 1 ? GetImageFromStripAttribute("image", mImageIndex) : GetImageAttribute("image");
    // The size tests also keep the divisions below from dividing by zero.
    if (!frame.isValid() || getWidth() <= 0 || getHeight() <= 0)
        return true;
    const int x = inX * frame.getWidth() / getWidth();
    const int y = inY * frame.getHeight() / getHeight();
    // Alpha is the top byte of the ARGB value, so this holds from alpha 0x40 (64 of 255) upwards,
    // whatever the colour.
    return frame.getPixelAt(x, y).getARGB() > 0x3FFFFFFFu;
}

} // namespace Corvane::JuceCorvaneLib
