#pragma once
// SoftImageKnob, element "softimageknob": the soft knob with its centre drawn from images
// ("center-image", "center-hover-image" while the centre is hovered, placed in pixels of the
// reference height or, with the "center-image-relative-" attributes, in fractions of the knob), the
// background image tinted by "bg-image-color", and "span-hover-image" over the knob while the mouse
// is over the ring. The slots "SetBgImageColor" and "SetSpanHoverImageColor" change the two tints.
// Threads: the message thread.

#include "jucecorvanelib/src/widgets/sliders/views/SoftKnob.h"

namespace Corvane::JuceCorvaneLib
{

class SoftImageKnob : public SoftKnob
{
public:
    static constexpr const char* kViewName = "softimageknob";

    using SoftKnob::SoftKnob;

    // CException for an image that cannot be found, and without any centre image.
    void SetSpecificAttributes(const rapidxml::xml_node<char>* inNode, SShared& ioShared) override;
    const DeclarativeUI::AttributesMap& GetAttributesMap() const override;
    void UpdateAfterChildrenLoading() override;
    void mouseEnter(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;
    void PaintBackgroundImage(juce::Graphics& g) override;
    void PaintCenter(juce::Graphics& g, bool inCenterHovered, bool inEnabled) override;

    // The centre image's area at the current height.
    juce::Rectangle<float> GetCenterImageArea() const;

    juce::Colour mBgImageColor{0x00FFFFFFu};
    juce::Colour mSpanHoverImageColor{0x00FFFFFFu};
    float mCenterImageX = 0.0f;
    float mCenterImageY = 0.0f;
    float mCenterImageW = 0.0f;
    float mCenterImageH = 0.0f;
    bool mCenterImageRelative = false;
};

} // namespace Corvane::JuceCorvaneLib
