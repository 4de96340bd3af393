// The soft image knob: its images and their places, the tinted background and the centre.
#include "jucecorvanelib/src/widgets/sliders/views/SoftImageKnob.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/widgets/sliders/features/FeatureSupport.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Passed to the exceptions thrown when an image cannot be set.
constexpr const char* kSoftImageKnobSource = "src/widgets/sliders/views/SoftImageKnob";
}

void SoftImageKnob::SetSpecificAttributes(const rapidxml::xml_node<char>* inNode, SShared& ioShared)
{
    // The base class reads its attributes first; what follows adds the image slots, the images and
    // the centre rectangle.
    SoftKnob::SetSpecificAttributes(inNode, ioShared);
    using DeclarativeUI::SignatureIndexOf;
    // The callbacks only store the colour and repaint; PaintBackgroundImage reads it on the next
    // paint.
    RegisterSlot<void(const std::string&)>("SetBgImageColor", SignatureIndexOf<void(const std::string&)>,
                                           [this](const std::string& inText) {
                                               mBgImageColor = AColour::ParseSlotColour(inText);
                                               RepaintPaintedBounds();
                                           });
    RegisterSlot<void(const std::string&)>("SetSpanHoverImageColor", SignatureIndexOf<void(const std::string&)>,
                                           [this](const std::string& inText) {
                                               mSpanHoverImageColor = AColour::ParseSlotColour(inText);
                                               // The span image is drawn only while the mouse zone
                                               // is 1, so in other zones the new colour waits for
                                               // the next paint that shows it.
                                               if (GetMouseZone() == 1)
                                                   RepaintPaintedBounds();
                                           });
    const FeatureAttributes attributes(inNode, ioShared);
    const std::string name = GetTitle();
    mBgImageColor = attributes.Colour("bg-image-color", mBgImageColor);
    const std::string center = attributes.Text("center-image");
    // The image is optional, but one that is named and cannot be set is an error that stops
    // loading.
    if (!center.empty() && !SetImageAttribute("center-image", center, false))
        throw CException("Can't find center-image " + center + " for component " + name, kSoftImageKnobSource, __LINE__);
    const std::string hover = attributes.Text("center-hover-image");
    // Without a hover image of its own, the centre keeps its normal image while hovered. The
    // result is not checked because the same text has just been accepted for center-image.
    if (hover.empty() && !center.empty())
        SetImageAttribute("center-hover-image", center, false);
    else if (!SetImageAttribute("center-hover-image", hover, false))
        throw CException("Can't find center-hover-image " + hover + " for component " + name, kSoftImageKnobSource, __LINE__);
    const std::string span = attributes.Text("span-hover-image");
    if (!span.empty() && !SetImageAttribute("span-hover-image", span, false))
        throw CException("Can't find span-hover-image " + span + " for component " + name, kSoftImageKnobSource, __LINE__);
    // One attribute with this prefix, on the element or its style, switches the whole rectangle to
    // fractions. The pixel attributes are then not read, and missing fractions default to the full
    // knob.
    mCenterImageRelative = XMLUtils::HasPrefixedAttribute("center-image-relative-", inNode, attributes.GetStyle());
    if (mCenterImageRelative)
    {
        mCenterImageX = attributes.Number("center-image-relative-x", 0.0f);
        mCenterImageY = attributes.Number("center-image-relative-y", 0.0f);
        mCenterImageW = attributes.Number("center-image-relative-w", 1.0f);
        mCenterImageH = attributes.Number("center-image-relative-h", 1.0f);
    }
    else
    {
        mCenterImageX = attributes.Number("center-image-x", 0.0f);
        mCenterImageY = attributes.Number("center-image-y", 0.0f);
        // A negative size marks "use the image's own size", which UpdateAfterChildrenLoading fills
        // in once the image can be measured.
        mCenterImageW = attributes.Number("center-image-w", -1.0f);
        mCenterImageH = attributes.Number("center-image-h", -1.0f);
    }
    mSpanHoverImageColor = attributes.Colour("span-hover-image-color", mSpanHoverImageColor);
}

// Built on the first call and shared by all knobs of this class, so nothing in it may depend on
// the instance that built it.
const DeclarativeUI::AttributesMap& SoftImageKnob::GetAttributesMap() const
{
    using Map = DeclarativeUI::AttributesMap;
    static const Map table = [this] {
        Map map("softimageknob", SoftKnob::GetAttributesMap());
        map.DefImage("center-image").DefImage("center-hover-image").DefImage("span-hover-image");
        map.DefReadWrite("bg-image-color", &SoftImageKnob::mBgImageColor, juce::Colour(kUnsetArgb))
            .DefReadWrite("span-hover-image-color", &SoftImageKnob::mSpanHoverImageColor, juce::Colour(kUnsetArgb));
        // The loop shares one pair of accessors among the four pixel attributes. The member
        // pointer is copied by an init-capture, as a structured binding cannot be captured
        // directly in C++17 and the accessors outlive the loop.
        for (const auto& [name, member, fallback] :
             {std::tuple{"center-image-x", &SoftImageKnob::mCenterImageX, 0.0f},
              std::tuple{"center-image-y", &SoftImageKnob::mCenterImageY, 0.0f},
              std::tuple{"center-image-w", &SoftImageKnob::mCenterImageW, -1.0f},
              std::tuple{"center-image-h", &SoftImageKnob::mCenterImageH, -1.0f}})
            map.DefAccessors(
                name, [member = member](const SoftImageKnob& inKnob) { return inKnob.*member; },
                [member = member](SoftImageKnob& ioKnob, float inValue) { ioKnob.*member = inValue; }, fallback);
        return map;
    }();
    return table;
}

// Brings the centre rectangle into pixels, whichever way it was given. The component must already
// have its size: at a width of 80, a relative x of 0.25 becomes 20.
void SoftImageKnob::UpdateAfterChildrenLoading()
{
    SoftKnob::UpdateAfterChildrenLoading();
    const juce::Image image = GetImageAttribute("center-image");
    // Without a centre image nothing is converted, and the relative flag stays set for a later
    // call.
    if (!image.isValid())
        return;
    if (mCenterImageRelative)
    {
        mCenterImageX *= float(getWidth());
        mCenterImageW *= float(getWidth());
        mCenterImageY *= float(getHeight());
        mCenterImageH *= float(getHeight());
        // Cleared so that a second call does not multiply the pixel values by the size again. Such
        // a call goes to the other branch, which replaces only negative sizes.
        mCenterImageRelative = false;
    }
    else
    {
        if (mCenterImageW < 0.0f)
            mCenterImageW = float(image.getWidth());
        if (mCenterImageH < 0.0f)
            mCenterImageH = float(image.getHeight());
    }
}

void SoftImageKnob::mouseEnter(const juce::MouseEvent& inEvent)
{
    // The base class updates its state first, so the repaint already reflects it and can swap the
    // hover images.
    SoftKnob::mouseEnter(inEvent);
    RepaintPaintedBounds();
}

void SoftImageKnob::mouseExit(const juce::MouseEvent& inEvent)
{
    SoftKnob::mouseExit(inEvent);
    RepaintPaintedBounds();
}

void SoftImageKnob::PaintBackgroundImage(juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    if (const juce::Image image = GetImageAttribute("bg-image"); image.isValid())
    {
        // JUCE draws images with the opacity of the current colour, so an opaque one is set before
        // each plain image.
        g.setColour(juce::Colours::white);
        g.drawImage(image, area);
        if (mBgImageColor.getAlpha() != 0)
        {
            g.setColour(mBgImageColor);
            // The last argument makes JUCE use the image's alpha as a mask filled with the current
            // colour. The tint therefore follows the image's shape and leaves its transparent
            // parts untouched.
            g.drawImage(image, area, juce::RectanglePlacement::stretchToFit, true);
        }
    }
    const juce::Image span = GetImageAttribute("span-hover-image");
    // The span image belongs to mouse zone 1 and is painted over the background and its tint.
    if (GetMouseZone() != 1 || !span.isValid())
        return;
    // An unset colour shows the image as it is, a visible one draws only its shape in that colour,
    // and a set but fully transparent one draws nothing.
    if (IsUnset(mSpanHoverImageColor))
    {
        g.setColour(juce::Colours::white);
        g.drawImage(span, area);
    }
    else if (mSpanHoverImageColor.getAlpha() != 0)
    {
        g.setColour(mSpanHoverImageColor);
        g.drawImage(span, area, juce::RectanglePlacement::stretchToFit, true);
    }
}

// One factor, taken from the height alone, scales all four values, so the image keeps its
// proportions. With a reference height of 100 and a height of 150, an x of 10 becomes 15. Without
// a reference height the values are used unscaled.
juce::Rectangle<float> SoftImageKnob::GetCenterImageArea() const
{
    const float s = mReferenceHeight > 0.0f ? float(getHeight()) / mReferenceHeight : 1.0f;
    return {mCenterImageX * s, mCenterImageY * s, mCenterImageW * s, mCenterImageH * s};
}

// Paints the image, then the text and the value over it. The text and value are painted even when
// there is no valid image.
void SoftImageKnob::PaintCenter(juce::Graphics& g, bool inCenterHovered, bool /*inEnabled*/)
{
    const juce::Colour overlay = GetActiveMidiOverlayColour();
    const juce::Image image = GetImageAttribute(inCenterHovered ? "center-hover-image" : "center-image");
    if (image.isValid())
    {
        g.setColour(juce::Colours::white);
        g.drawImage(image, GetCenterImageArea());
        // The MIDI overlay colours the image's shape through its alpha, in the same rectangle, and
        // is also handed to PaintCenterValue.
        if (overlay.getAlpha() != 0)
        {
            g.setColour(overlay);
            g.drawImage(image, GetCenterImageArea(), juce::RectanglePlacement::stretchToFit, true);
        }
    }
    PaintCenterText(g);
    PaintCenterValue(g, overlay);
}

} // namespace Corvane::JuceCorvaneLib
