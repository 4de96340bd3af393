// The sliding knob: its attributes, thumb and painting.
#include "jucecorvanelib/src/widgets/sliders/views/SlidingKnob.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/widgets/sliders/features/FeatureSupport.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Draws a knob as a ring with a thumb that moves along it. Loading lets SoftKnob read its
// attributes, refuses a bipolar knob, then reads the thumb's angle and placement. Painting asks
// GetThumb for the start and length as fractions of the sweep and passes them to DrawRingArc, so
// the thumb follows the knob's angles.
constexpr const char* kSlidingKnobSource = "src/widgets/sliders/views/SlidingKnob";
}

SlidingKnob::ThumbPosition SlidingKnob::ParseThumbPosition(const std::string& inText, const std::string& inContext)
{
    if (inText == "standard")
        return kStandard;
    if (inText == "centered")
        return kCentered;
    if (inText == "left")
        return kLeft;
    if (inText == "right")
        return kRight;
    // The words match exactly, so an empty text or another letter case ends here too.
    throw CException(inContext + ": thumb-position unknown: '" + inText + "'.", kSlidingKnobSource, __LINE__);
}

void SlidingKnob::SetSpecificAttributes(const rapidxml::xml_node<char>* inNode, SShared& ioShared)
{
    // The base call must come before the test of mBipolar, which is not set in this class.
    SoftKnob::SetSpecificAttributes(inNode, ioShared);
    if (mBipolar)
        throw CException(GetTitle() + ": SlidingKnob can't be bipolar.", kSlidingKnobSource, __LINE__);
    const FeatureAttributes attributes(inNode, ioShared);
    mThumbAngle = attributes.Number("thumb-angle", 0.15707964f);
    mThumbPosition = ParseThumbPosition(attributes.Text("thumb-position", "standard"), GetTitle());
}

const DeclarativeUI::AttributesMap& SlidingKnob::GetAttributesMap() const
{
    using Map = DeclarativeUI::AttributesMap;
    static const Map table = [this] {
        Map map("slidingknob", SoftKnob::GetAttributesMap());
        map.DefReadWrite("thumb-angle", &SlidingKnob::mThumbAngle, 0.15707964f)
            .DefReadWrite("thumb-position", &SlidingKnob::mThumbPosition, kStandard);
        // The attribute is written as a word, so the entry just defined gets the same parser as
        // loading, and unknown words fail the same way in both.
        map.FindOrAdd("thumb-position").mParser = Map::WrapParser(
            [](const std::string& inText, const std::string& inOwner) { return int32_t(ParseThumbPosition(inText, inOwner)); });
        return map;
    }();
    return table;
}

std::pair<float, float> SlidingKnob::GetThumb(float inValue) const
{
    const float length = mThumbAngle / (mAngle + mLeftAngle);
    switch (mThumbPosition)
    {
    case kCentered:
        return {inValue - 0.5f * length, length};
    case kLeft:
        return {inValue - length, length};
    case kRight:
        return {inValue, length};
    // Leaves the switch for the return below, which also covers a number outside the enum.
    case kStandard:
        break;
    }
    return {inValue - length * inValue, length};
}

void SlidingKnob::PaintContent(juce::Graphics& g)
{
    const float value = GetPaintedPosition();
    const float thickness = GetRingThickness();
    const auto* drawable = GetCurrentDrawable();
    DrawRingArc(g, drawable->mBackground.GetColour(), true, true, 0.0f, 1.0f, 1.0f, thickness, 1.0f, 0.0f, nullptr,
                false);
    const auto [start, length] = GetThumb(value);
    DrawRingArc(g, drawable->mForeground.GetColour(), true, true, start, length, 1.0f, thickness, 1.0f, 0.0f, nullptr,
                false);
    // Both overlays span the full ring and come after the thumb, so they tint track and thumb
    // alike.
    const juce::Colour overlay = GetActiveMidiOverlayColour();
    if (overlay.getAlpha() != 0)
        DrawRingArc(g, overlay, true, true, 0.0f, 1.0f, 1.0f, thickness, 1.0f, 0.0f, nullptr, false);
    if (!isEnabled() && !IsUnset(mDisableColour) && mDisableColour.getAlpha() != 0)
        DrawRingArc(g, mDisableColour, true, true, 0.0f, 1.0f, 1.0f, thickness, 1.0f, 0.0f, nullptr, false);
}

} // namespace Corvane::JuceCorvaneLib
