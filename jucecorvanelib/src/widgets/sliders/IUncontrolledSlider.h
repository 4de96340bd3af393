#pragma once
// IUncontrolledSlider: a small bar slider bound to no parameter. Its value is read and written
// through two operations of the derived class (where it lives is theirs); a vertical drag of
// 100 pixels covers the whole range, whatever the bar's orientation. Bipolar bars run from -1 to 1
// and grow from the middle.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

namespace Corvane::JuceCorvaneLib
{

class IUncontrolledSlider : public DeclarativeUI::SmartComponent
{
public:
    using SmartComponent::SmartComponent;

    virtual float GetValue() = 0;
    virtual void SetValue(float inValue) = 0;

    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void PaintContent(juce::Graphics& g) override;

    // The filled part of the bar for a value.
    juce::Rectangle<float> GetBarBounds(float inValue) const;

    bool mBipolar = false;
    bool mVertical = false;
    juce::Colour mFillColour;

protected:
    bool mDragging = false;
    float mValue = 0.0f;
    int mLastScreenY = 0;
};

} // namespace Corvane::JuceCorvaneLib
