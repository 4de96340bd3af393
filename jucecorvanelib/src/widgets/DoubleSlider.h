#pragma once
// DoubleSlider, elements "double_knob" and "double_fader": the simple slider bound to two
// parameters sharing one control. A plain drag edits the first, a drag with shift, ctrl or the
// right button the second (the first is current again after every release), and a double click
// resets both to their defaults.
// Threads: the message thread.

#include "jucecorvanelib/src/widgets/Slider.h"

namespace Corvane::JuceCorvaneLib
{

class DoubleSlider : public Slider
{
public:
    // The element's creator; CException for strips or images that are not found.
    static DoubleSlider* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);

    using Slider::Slider;

    // Makes the parameter at the index (0 or 1) current, its steps the slider's.
    void SelectParam(int32_t inIndex);

    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void mouseDoubleClick(const juce::MouseEvent& inEvent) override;
    float GetDragSensitivity(const juce::MouseEvent& inEvent) override;

private:
    void SelectByModifiers(const juce::MouseEvent& inEvent);
};

} // namespace Corvane::JuceCorvaneLib
