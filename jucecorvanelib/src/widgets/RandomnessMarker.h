#pragma once
// RandomnessMarker: the passive overlay a multi-point envelope editor centres on a point to show
// how far the point's position is randomised: two soft wedges either side of the point for each
// axis whose range exceeds the point. The editor sets every member and repaints it; it never takes
// a mouse click.
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

namespace Corvane::JuceCorvaneLib
{

class RandomnessMarker : public DeclarativeUI::SmartComponent
{
public:
    RandomnessMarker(const std::string& inName, int inIndex);

    void PaintContent(juce::Graphics& g) override;
    void UpdateLayout() override {}

    int mIndex;
    bool mHighlighted = false;
    juce::Colour mColour{0xFFFFFFFFu};
    int mDiameter = 0;              // pixels
    float mHorizontalAmount = 0.0f;   // fractions of the marker's width and height
    float mVerticalAmount = 0.0f;
};

} // namespace Corvane::JuceCorvaneLib
