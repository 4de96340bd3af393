#pragma once
// The two level meters of the element factory, on IVuMeter:
//  - SoftVuMeter ("softvumeter"): a bar drawn with vector graphics, split into colour zones at
//    dB thresholds (its "optionalcolor" children, or its style's), a clipping colour over the
//    whole bar above the threshold of "optionalclippingcolor", an optional backlight stripe,
//    glow, gaps between zones and a peak cursor. Its children are configuration, not components.
//  - ImageVuMeter ("imagevumeter"): the "fg-image" revealed in proportion to the level, or one
//    image of a strip of "image-nb" per level step, with a peak marker from "peak-image" (an
//    image or a strip laid out along the meter).
// Threads: the message thread.

#include "jucecorvanelib/src/widgets/IVuMeter.h"
#include "jucecorvanelib/src/widgets/VuMeterImages.h"

#include <vector>

namespace Corvane::JuceCorvaneLib
{

class SoftVuMeter : public IVuMeter
{
public:
    struct ColourThreshold
    {
        float mThreshold = 0.0f;   // display position
        juce::Colour mColour;
        std::optional<juce::Colour> mGradientColour;
    };

    static SoftVuMeter* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    using IVuMeter::IVuMeter;

    // Also registers the slots "SetOptionalColorThresholdDB" and "SetOptionalColorThreshold"
    // (level, zone index).
    void SetAttributes(const rapidxml::xml_node<char>* inNode, SShared& ioShared) override;
    const DeclarativeUI::AttributesMap& GetAttributesMap() const override;
    void PaintContent(juce::Graphics& g) override;

    const std::vector<ColourThreshold>& GetZones() const { return mZones; }
    const std::optional<ColourThreshold>& GetClipping() const { return mClipping; }

    float mBacklight = 0.0f;
    float mGlow = 0.0f;
    float mGlowAlpha = 0.2f;
    float mSeparationThickness = 1.0f;

protected:
    bool NeedsRepaint(Which inWhich, float inOld, float inNew) const override;

private:
    void PaintZone(juce::Graphics& g, float inStart, float inEnd, bool inFirst, const ColourThreshold& inZone);

    std::vector<ColourThreshold> mZones;
    std::optional<ColourThreshold> mClipping;
};

class ImageVuMeter : public IVuMeter
{
public:
    using PeakImage = VuMeterImages::PeakImage;

    // A missing image throws CException "Can't find image[ strip] <path> for vumeter <name>".
    static ImageVuMeter* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    using IVuMeter::IVuMeter;

    void SetAttributes(const rapidxml::xml_node<char>* inNode, SShared& ioShared) override;
    void PaintContent(juce::Graphics& g) override;

    int32_t GetImageCount() const { return mImageCount; }
    int32_t GetImageIndex() const { return mImageIndex; }
    int32_t GetPeakImageIndex() const { return mPeakImageIndex; }
    const std::vector<PeakImage>& GetPeakImages() const { return mPeakImages; }

protected:
    bool NeedsRepaint(Which inWhich, float inOld, float inNew) const override;
    void OnLevelChanged() override;
    void OnPeakChanged() override;

private:
    int32_t mImageCount = 0;
    int32_t mImageIndex = 1;
    std::vector<PeakImage> mPeakImages;
    int32_t mPeakImageIndex = -1;
};

} // namespace Corvane::JuceCorvaneLib
