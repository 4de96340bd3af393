#pragma once
// HoverableSlider, element "hoverable_knob": a knob of the simple slider whose image strip swaps to
// "hover-image" while the mouse is over it (the normal strip drawn at the ratio of the two widths,
// centred), hit only inside the circle of "hit-radius" (a factor on the squared half width).
// Threads: the message thread.

#include "jucecorvanelib/src/widgets/Slider.h"

namespace Corvane::JuceCorvaneLib
{

class HoverableSlider : public Slider
{
public:
    // The element's creator; CException without "hover-image" or for strips that are not found.
    static HoverableSlider* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);

    using Slider::Slider;

    void mouseEnter(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;
    bool hitTest(int inX, int inY) override;
    void PaintContent(juce::Graphics& g) override;

    std::string mCurrentImageName = "image";
    float mHitRadius = 1.0f;
};

} // namespace Corvane::JuceCorvaneLib
