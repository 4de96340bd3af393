/*
 * Builds a knob from its XML node and draws it from one of two image strips, picked by a name that
 * the mouse handlers switch. Create loads both strips and fixes the size before it gives the
 * slider away. hitTest narrows the mouse area to a circle, which also governs when the enter and
 * exit handlers run. PaintContent looks the name up at each paint, so it must stay one of the two
 * attribute names set in Create.
 */
#include "jucecorvanelib/src/widgets/HoverableSlider.h"

#include "basictools/CException.h"
#include "basictools/XMLUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Node = rapidxml::xml_node<char>;
constexpr const char* kHoverableSliderSource = "jucecorvanelib/src/widgets/HoverableSlider";
} // namespace

HoverableSlider* HoverableSlider::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    const SParameterAttribute parameters = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    const SSliderAttribute record = ReadAttributes(inNode, ioShared);
    // The unique_ptr destroys the half-built slider when a later check throws; only the final
    // release passes ownership to the caller.
    auto slider = std::make_unique<HoverableSlider>(inName, record, ioShared.mParamControllerGenerator,
                                                    uint32_t(parameters.mParamId));
    if (!slider->SetImageAttributeFromPath("image", record.mImageName))
        throw CException("Can't find image strip " + record.mImageName + " for slider " + inName, kHoverableSliderSource, __LINE__);
    IViewControlled::ResetParamIds(inNode, inName, ioShared, parameters, *slider, false);
    slider->InitMidiAssignables(ioShared.mMidiAssignmentLookup);
    IViewControlled::RegisterParamTooltip(slider.get(), *slider, ioShared.mParamTooltipManager, parameters);
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const auto* hover = XMLUtils::FindAttribute("hover-image", inNode, style);
    XMLUtils::CheckRequiredAttribute(hover, kHoverableSliderSource, __LINE__, "hover-image", {});
    const std::string hoverImage = XMLUtils::GetResolvedStringAttribute(ioShared, "hover-image", inNode, style, "");
    if (!slider->SetImageAttributeFromPath("hover-image", hoverImage))
        throw CException("Can't find image strip " + hoverImage + " for slider " + inName, kHoverableSliderSource, __LINE__);
    if (const auto* radius = XMLUtils::FindAttribute("hit-radius", inNode, style))
    {
        // Zero, negative and NaN values fail the test and leave the factor at 1. Text that is no
        // number makes std::stof throw.
        const float value = std::stof(std::string(XMLUtils::AttributeText(radius)));
        if (value > 0.0f)
            slider->mHitRadius = value;
    }
    int hoverWidth = 0, hoverHeight = 0, width = 0, height = 0;
    const bool hasHover = slider->GetStripImageSizeAttribute("hover-image", 1, hoverWidth, hoverHeight);
    const bool hasImage = slider->GetStripImageSizeAttribute("image", 1, width, height);
    // The wider frame sets the size: widths of 40 and 50 choose "hover-image". So do equal widths,
    // or no size from either strip.
    slider->SetSizeFromImage(hasImage && (!hasHover || width > hoverWidth) ? "image" : "hover-image");
    return slider.release();
}

void HoverableSlider::mouseEnter(const juce::MouseEvent& /*inEvent*/)
{
    mCurrentImageName = "hover-image";
}

void HoverableSlider::mouseExit(const juce::MouseEvent& /*inEvent*/)
{
    mCurrentImageName = "image";
}

// The factor scales the squared radius, not the radius: at width 40 the limit is 400, and a factor
// of 0.25 makes it 100, a circle of radius 10. Points exactly on the circle miss. Inside it, the
// base class can still refuse the hit.
bool HoverableSlider::hitTest(int inX, int inY)
{
    const float half = float(getWidth()) * 0.5f;
    const float dx = float(inX) - half;
    const float dy = float(inY) - float(getHeight()) * 0.5f;
    if (dx * dx + dy * dy >= half * half * mHitRadius)
        return false;
    return Slider::hitTest(inX, inY);
}

void HoverableSlider::PaintContent(juce::Graphics& g)
{
    const juce::Image frame = GetImageFromStripAttribute(mCurrentImageName, mImageIndex);
    if (!frame.isValid())
        return;
    const auto w = float(getWidth());
    const auto h = float(getHeight());
    juce::Rectangle<float> area(0.0f, 0.0f, w, h);
    if (mCurrentImageName == "image")
    {
        // Keeps the knob from changing scale when the strips swap: with frames 40 and 50 wide, k
        // is 0.8 and the area starts at 0.1 of the width and spans 0.8 of it. The width ratio
        // serves both axes; without a usable hover frame k stays 1.
        const juce::Image hover = GetImageFromStripAttribute("hover-image", mImageIndex);
        const float k = hover.isValid() && hover.getWidth() > 0 ? float(frame.getWidth()) / float(hover.getWidth()) : 1.0f;
        area = {(0.5f - k / 2.0f) * w, (0.5f - k / 2.0f) * h, k * w, k * h};
    }
    // drawImage uses the context's current opacity, so it is reset first.
    g.setOpacity(1.0f);
    g.drawImage(frame, area);
    if (PaintMidiOverlay(g, -1))
        g.drawImage(frame, area, juce::RectanglePlacement::stretchToFit, true);
    // The last argument makes the frame's alpha a mask filled with the current colour, so this
    // tints only the knob's own pixels; a fully transparent foreground leaves them as they are.
    g.setColour(mDrawable.mForeground.GetColour());
    g.drawImage(frame, area, juce::RectanglePlacement::stretchToFit, true);
}

} // namespace Corvane::JuceCorvaneLib
