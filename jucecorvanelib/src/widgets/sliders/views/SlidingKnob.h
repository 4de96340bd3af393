#pragma once
// SlidingKnob, element "slidingknob": the knob drawn as a ring track in the background colour and
// a thumb of "thumb-angle" radians in the foreground colour sliding along it with the value,
// placed at the value by "thumb-position" ("standard": from the start at 0 to the end at 1,
// "centered", "left" or "right" of the value). It cannot be bipolar. Hit test, mouse and drags are
// the soft knob's.
// Threads: the message thread.

#include "jucecorvanelib/src/widgets/sliders/views/SoftKnob.h"

namespace Corvane::JuceCorvaneLib
{

class SlidingKnob : public SoftKnob
{
public:
    static constexpr const char* kViewName = "slidingknob";

    enum ThumbPosition : int32_t
    {
        kStandard = 0,
        kCentered = 1,
        kLeft = 2,
        kRight = 3,
    };
    // CException "<context>: thumb-position unknown: '<text>'.".
    static ThumbPosition ParseThumbPosition(const std::string& inText, const std::string& inContext);

    using SoftKnob::SoftKnob;

    // CException for a bipolar knob or an unknown thumb position.
    void SetSpecificAttributes(const rapidxml::xml_node<char>* inNode, SShared& ioShared) override;
    const DeclarativeUI::AttributesMap& GetAttributesMap() const override;
    void PaintContent(juce::Graphics& g) override;

    // The thumb's start and length (positions along the sweep) at a value.
    std::pair<float, float> GetThumb(float inValue) const;

    float mThumbAngle = 0.15707964f;
    ThumbPosition mThumbPosition = kStandard;
};

} // namespace Corvane::JuceCorvaneLib
