#pragma once
// CurveSlopeSlider, element "curveslopeslider": a parameter that bends a segment shown as the
// curve itself, one quadratic segment across a centred square, straight at the middle value and
// bending towards a corner at the ends. It rises from bottom-left to top-right ("rising", which
// also reverses the value's direction) or falls from top-left to bottom-right. Drags, the wheel
// and values are the slider's.
// Threads: the message thread.

#include "jucecorvanelib/src/widgets/sliders/ISlider.h"

namespace Corvane::JuceCorvaneLib
{

class CurveSlopeSlider : public ISlider
{
public:
    static constexpr const char* kViewName = "curveslopeslider";

    using ISlider::ISlider;

    void SetSpecificAttributes(const rapidxml::xml_node<char>* inNode, SShared& ioShared) override;
    const DeclarativeUI::AttributesMap& GetAttributesMap() const override;
    void UpdateAfterChildrenLoading() override;
    void enablementChanged() override;
    void PaintContent(juce::Graphics& g) override;

    // The curve in the component: start, control and end points.
    juce::Path GetCurve() const;

    bool mRising = true;
    float mMargin = 6.0f;
    float mCurveSize = 4.0f;
};

} // namespace Corvane::JuceCorvaneLib
