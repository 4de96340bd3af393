// The image text slider: its attributes, the value written into its digit slots and the row of
// digit images.
#include "jucecorvanelib/src/widgets/sliders/views/ImageTextSlider.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/widgets/sliders/features/FeatureSupport.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Writes the painted parameter's value as a row of strip frames, one per slot. A value change only
// asks for a repaint; PaintContent then calls ComputeDigits, which rounds the value to the slots
// and returns the frames and the place of the decimal point. ParameterValueChanged calls ISlider
// directly, because ImageSlider's version skips the repaint when its single frame number stays the
// same. The strip is loaded without a frame count, hover strip or marker.
constexpr const char* kImageTextSliderSource = "src/widgets/sliders/views/ImageTextSlider";

std::string SixDecimals(double inValue)
{
    // Room for the largest double: 309 digits, a sign, the point, 6 decimals and the terminator
    // make 318 characters.
    char text[400];
    std::snprintf(text, sizeof text, "%.6f", inValue);
    return text;
}
} // namespace

void ImageTextSlider::SetSpecificAttributes(const rapidxml::xml_node<char>* inNode, SShared& ioShared)
{
    const FeatureAttributes attributes(inNode, ioShared);
    const std::string name = GetTitle();
    if (!attributes.Has("image"))
        XMLUtils::CheckRequiredAttribute(nullptr, kImageTextSliderSource, __LINE__, "image", name);
    const std::string image = attributes.Text("image");
    if (!SetImageAttributeFromPath("image", image))
        throw CException("Can't find image strip " + image + " for slider " + name, kImageTextSliderSource, __LINE__);
    mHorizontalSpacing = attributes.Number("image-horizontal-spacing", 0.85f);
    mNbDigits = attributes.Bounded<size_t>("nb-digits", 3);
    mSignedDigits = attributes.Flag("signed-digits", true);
    mDisplayZeroWithMinusSign = attributes.Flag("display-zero-with-minus-sign", true);
    mFloatPrecision = attributes.Bounded<int32_t>("float-precision", 0);
}

void ImageTextSlider::UpdateAfterChildrenLoading()
{
    ImageSlider::UpdateAfterChildrenLoading();
    UpdateResizeCursor();
    int width = 0;
    int height = 0;
    // The ratio is taken at load, so digits keep their share of the height on a resize: a frame 40
    // high in a height of 80 gives 0.5, and at 160 the digits are 80 high.
    if (GetStripImageSizeAttribute("image", int(mMinusFrame), width, height) && getHeight() > 0)
        mDigitHeightRatio = float(height) / float(getHeight());
}

void ImageTextSlider::enablementChanged()
{
    UpdateResizeCursor();
    ISlider::enablementChanged();
    repaint();
}

void ImageTextSlider::ParameterValueChanged(int32_t inParamId)
{
    ISlider::ParameterValueChanged(inParamId);
    if (inParamId == GetPaintedParamId())
        RepaintPaintedBounds();
}

// For 5.26 with 3 signed slots, 2 are left for digits, one of them for a decimal. The value rounds
// to 5.3, the text becomes 53 and the frames are 12, 6, 4, with the point on boundary 2, between
// the 5 and the 3. For -5.26 the minus frame 11 takes the place of the blank.
ImageTextSlider::Digits ImageTextSlider::ComputeDigits() const
{
    Digits digits;
    const auto* controller = ControllerOf(GetPaintedParamId());
    if (controller == nullptr)
        return digits;
    // The slots left for digits.
    const auto slots = int64_t(mSignedDigits && mNbDigits > 0 ? mNbDigits - 1 : mNbDigits);
    const auto count = int64_t(std::min<size_t>(mNbDigits, size_t(std::numeric_limits<int64_t>::max())));
    std::string text;
    bool zero = false;
    bool point = false;
    int64_t pointSlot = 0;
    if (controller->IsDiscrete())
    {
        const auto& names = controller->GetValueNames();
        // A step without a name leaves the text empty, which returns no frames and paints nothing.
        const auto index = size_t(StepIndex(controller->GetValue(), controller->GetDiscreteValueCount()));
        text = index < names.size() ? names[index] : std::string();
        zero = text == "0";
    }
    else
    {
        double m = double(controller->GetMapping().ToPlain(controller->GetValue()));
        if (!mSignedDigits)
            m = std::abs(m);
        // Tested before rounding, so 0.001 that rounds to zero still shows zeros and not the lone
        // minus.
        zero = m == 0.0;
        const std::string first = SixDecimals(m);
        const size_t p = first.find('.');
        point = p != std::string::npos && p < mNbDigits;
        const int64_t integers = p == std::string::npos ? 1 : m < 0.0 ? int64_t(p) - 1 : int64_t(p);
        const int64_t decimals = mFloatPrecision >= 1 ? mFloatPrecision : slots - integers;
        const double scale = std::pow(10.0, double(decimals));
        const double rounded = std::round(m * scale) / scale;
        text = SixDecimals(rounded);
        if (point && p < text.size())
            text.erase(p, 1);
        const int64_t keep = integers + decimals + (rounded < 0.0 ? 1 : 0);
        // This holds for -0.0 too, so -0.04 rounded to one decimal gives 00 without a minus sign.
        if (rounded == 0.0)
            text = std::string(size_t(std::max<int64_t>(keep, 0)), '0');
        else
            text = text.substr(0, size_t(std::clamp<int64_t>(keep, 0, int64_t(text.size()))));
        point = point && integers < slots;
        // The row is right-aligned, so the boundary is counted back from its end by the number of
        // decimals.
        pointSlot = count - decimals;
    }
    if (text.empty() || count == 0)
        return digits;
    if (zero && mDisplayZeroWithMinusSign)
    {
        digits.mFrames.assign(size_t(count), mBlankFrame);
        digits.mFrames[size_t(count / 2)] = mMinusFrame;
        return digits;
    }
    else
    {
        const bool negative = mSignedDigits && text.front() == '-';
        std::vector<size_t> frames;
        if (negative)
            frames.push_back(mMinusFrame);
        // The sign is not counted against slots. Character '0' is code 48 and gives frame 1, '9'
        // gives frame 10.
        for (size_t i = negative ? 1 : 0; i < text.size() && int64_t(frames.size()) - (negative ? 1 : 0) < slots; ++i)
            frames.push_back(size_t(int(static_cast<unsigned char>(text[i])) - 47));
        if (int64_t(frames.size()) < count)
            frames.insert(frames.begin(), size_t(count) - frames.size(), mBlankFrame);
        digits.mFrames = std::move(frames);
    }
    if (point && pointSlot >= 0 && pointSlot < count)
        digits.mPointSlot = size_t(pointSlot);
    return digits;
}

void ImageTextSlider::PaintContent(juce::Graphics& g)
{
    const Digits digits = ComputeDigits();
    if (digits.mFrames.empty())
        return;
    const int width = getWidth();
    const int height = getHeight();
    const int origin = int(float(width) * 0.5f * (1.0f - mHorizontalSpacing));
    const int span = int(mHorizontalSpacing * float(width));
    const int digitHeight = int(mDigitHeightRatio * float(height));
    const int y = (height - digitHeight) / 2;
    const auto count = int64_t(digits.mFrames.size());
    g.setOpacity(1.0f);
    for (int64_t i = 0; i < count; ++i)
    {
        const juce::Image frame = GetImageFromStripAttribute("image", int(digits.mFrames[size_t(i)]));
        // x comes from the index, so a frame that can't be read leaves its slot empty and moves no
        // other digit.
        if (!frame.isValid())
            continue;
        const int digitWidth = int(float(digitHeight) * float(frame.getWidth()) / float(frame.getHeight()));
        // The last digit ends at origin + span: with a width of 200, a spacing of 0.75 and digits
        // 30 wide, three digits start at 25, 85 and 145. A single digit would divide by zero, so
        // it stays at origin.
        const int64_t x = count > 1 ? origin + i * (span - digitWidth) / (count - 1) : origin;
        g.drawImage(frame, int(x), y, digitWidth, digitHeight, 0, 0, frame.getWidth(), frame.getHeight());
    }
    if (!digits.mPointSlot)
        return;
    const juce::Image point = GetImageFromStripAttribute("image", int(mPointFrame));
    if (!point.isValid())
        return;
    const int pointWidth = int(float(digitHeight) * float(point.getWidth()) / float(point.getHeight()));
    // The point is centred on its boundary and takes no slot of its own.
    const int64_t x = origin + int64_t(span) * int64_t(*digits.mPointSlot) / count - pointWidth / 2;
    g.drawImage(point, int(x), y, pointWidth, digitHeight, 0, 0, point.getWidth(), point.getHeight());
}

} // namespace Corvane::JuceCorvaneLib
