#pragma once
// ImageSlider, element "imageslider": a parameter shown as one frame of an image strip (the frame
// of the value drawn over the whole component), another strip while the mouse is over it
// ("hover-image"), a marker strip features draw secondary values with ("marker-image" at
// "marker-x", "marker-y", "marker-w", "marker-h" of the reference height), and a table that warps
// the value before the frame is chosen ("image-mapping-table"). Its hit test follows the opaque
// pixels of the frame shown.
// Threads: the message thread.

#include "basictools/math/mapping/TablePotardMapping.h"
#include "jucecorvanelib/src/widgets/sliders/ISlider.h"

#include <optional>

namespace Corvane::JuceCorvaneLib
{

class ImageSlider : public ISlider
{
public:
    static constexpr const char* kViewName = "imageslider";

    using ISlider::ISlider;

    // Reads the strips, their counts, the marker and the table; CException for a missing or
    // unknown strip, a count that cannot be found, or a table outside 0..1.
    void SetSpecificAttributes(const rapidxml::xml_node<char>* inNode, SShared& ioShared) override;
    const DeclarativeUI::AttributesMap& GetAttributesMap() const override;
    void mouseEnter(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;
    bool hitTest(int inX, int inY) override;
    void PaintContent(juce::Graphics& g) override;
    void SetSizeFromImage(const std::string& inImageAttribute) override;
    void ParameterValueChanged(int32_t inParamId) override;
    void SetParamIdxToPaint(int32_t inIndex) override;
    void PaintValueMarker(juce::Graphics& g, juce::Colour inColour, juce::Colour inOverlay, int32_t inParamId,
                          float inPosition) override;
    void RepaintMarkerChange(float inOldPosition, float inNewPosition) override;

    // The frame (from 1) of the painted parameter's value.
    int32_t FrameOfValue() const;
    juce::Rectangle<int> GetMarkerArea() const;

    int32_t mImageNb = 1;
    int32_t mCurrentImage = 0;
    bool mHasHoverImage = false;
    bool mIsMouseOver = false;
    int32_t mMarkerImageNb = 0;
    int32_t mMarkerX = 0;
    int32_t mMarkerY = 0;
    int32_t mMarkerW = 0;
    int32_t mMarkerH = 0;
    std::optional<MappingTools::TablePotardMapping> mImageMapping;
    std::vector<float> mTable;

protected:
    // The image stretched into the area with the tint, hover, foreground and disabled overlays.
    void DrawImageWithOverlays(juce::Graphics& g, const juce::Image& inImage, juce::Rectangle<int> inArea,
                               juce::Colour inTint);
    void ChooseFrame();
};

} // namespace Corvane::JuceCorvaneLib
