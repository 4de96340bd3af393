/*
 * Turns vertical pointer movement into value changes and paints the value as a bar. A press copies
 * GetValue into mValue and notes the pointer's height; each drag event adds the movement since the
 * last one and passes the result to SetValue. Painting asks GetValue again, so the bar shows what
 * the derived class holds.
 */
#include "jucecorvanelib/src/widgets/sliders/IUncontrolledSlider.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

void IUncontrolledSlider::mouseDown(const juce::MouseEvent& inEvent)
{
    mDragging = true;
    mValue = GetValue();
    mLastScreenY = localPointToGlobal(inEvent.getPosition()).y;
}

void IUncontrolledSlider::mouseDrag(const juce::MouseEvent& inEvent)
{
    if (!mDragging)
        return;
    const int y = localPointToGlobal(inEvent.getPosition()).y;
    // Screen y grows downwards, hence the negative factor: 20 pixels up add 0.2.
    mValue += float(y - mLastScreenY) * -0.01f;
    mLastScreenY = y;
    // Overshoot is dropped at once, so a reversal at an end acts immediately.
    mValue = std::clamp(mValue, mBipolar ? -1.0f : 0.0f, 1.0f);
    SetValue(mValue);
    repaint();
}

void IUncontrolledSlider::mouseUp(const juce::MouseEvent& /*inEvent*/)
{
    mDragging = false;
    mValue = GetValue();
}

juce::Rectangle<float> IUncontrolledSlider::GetBarBounds(float inValue) const
{
    const auto width = float(getWidth());
    const auto height = float(getHeight());
    const float g = std::abs(inValue);
    if (mVertical)
    {
        // At height 100, 0.5 fills y 25 to 50 and -0.5 fills 50 to 75.
        if (mBipolar)
            return {0.0f, height * 0.5f - (inValue > 0.0f ? height * 0.5f * g : 0.0f), width, height * 0.5f * g};
        return {0.0f, height - g * height, width, g * height};
    }
    if (mBipolar)
    {
        const float w = width * 0.5f * g;
        return {width * 0.5f - (inValue <= 0.0f ? w : 0.0f), 0.0f, w, height};
    }
    return {0.0f, 0.0f, g * width, height};
}

void IUncontrolledSlider::PaintContent(juce::Graphics& g)
{
    SmartComponent::PaintContent(g);
    g.setColour(mFillColour);
    g.fillRect(GetBarBounds(GetValue()));
    mDrawable.PaintStroke(g);
    mDrawable.PaintText(g);
}

} // namespace Corvane::JuceCorvaneLib
