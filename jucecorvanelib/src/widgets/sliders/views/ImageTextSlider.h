#pragma once
// ImageTextSlider, element "imagetextslider": a parameter's value drawn as a row of digit images,
// one frame of the strip "image" per character (frames 1 to 10 the digits 0 to 9, 11 the minus
// sign, 12 the blank, 13 the decimal point). The row has "nb-digits" slots; the value is rounded
// to fit them ("float-precision" decimals, or as many as fit), right-aligned behind blanks, one
// slot kept for the sign unless "signed-digits" is off; a zero may show as a lone minus. A
// discrete parameter shows its value name with the same frames.
// Threads: the message thread.

#include "jucecorvanelib/src/widgets/sliders/views/ImageSlider.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class ImageTextSlider : public ImageSlider
{
public:
    static constexpr const char* kViewName = "imagetextslider";

    // The frames to draw, left to right, and the slot boundary the point stands on (none: no
    // point).
    struct Digits
    {
        std::vector<size_t> mFrames;
        std::optional<size_t> mPointSlot;
    };

    using ImageSlider::ImageSlider;

    // Reads the strip and the digit settings; CException for a missing or unknown strip and
    // numbers above their maximum.
    void SetSpecificAttributes(const rapidxml::xml_node<char>* inNode, SShared& ioShared) override;
    void UpdateAfterChildrenLoading() override;
    void enablementChanged() override;
    void ParameterValueChanged(int32_t inParamId) override;
    void PaintContent(juce::Graphics& g) override;

    // The painted parameter's value as frames.
    Digits ComputeDigits() const;

    float mDigitHeightRatio = 1.0f;
    float mHorizontalSpacing = 0.85f;
    bool mSignedDigits = true;
    bool mDisplayZeroWithMinusSign = true;
    int32_t mFloatPrecision = 0;
    size_t mNbDigits = 3;
    size_t mMinusFrame = 11;
    size_t mBlankFrame = 12;
    size_t mPointFrame = 13;
};

} // namespace Corvane::JuceCorvaneLib
