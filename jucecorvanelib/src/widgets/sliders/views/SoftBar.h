#pragma once
// SoftBar, element "softbar": the flat bar slider. A rounded track (a fraction of the component,
// or the component less a margin), a bar growing with the value from one end (from the centre when
// bipolar), an optional centre line, the border and two shadows. Features draw spans, outlines,
// markers and highlighted regions on the track through the hooks of ISlider.
// Threads: the message thread.

#include "jucecorvanelib/src/graphics/ShadowEffect.h"
#include "jucecorvanelib/src/widgets/sliders/ISlider.h"

namespace Corvane::JuceCorvaneLib
{

class SoftBar : public ISlider
{
public:
    static constexpr const char* kViewName = "softbar";

    // Which pass of the painting a shadow belongs to.
    enum ShadowPosition : uint32_t
    {
        kShadowAll = 0,
        kShadowForeground = 1,   // the bar
        kShadowBackground = 2,   // the track
    };

    SoftBar(const std::string& inName, const ISliderAttribute& inAttributes,
            DeclarativeUI::IParameterControllerGenerator* inGenerator, const std::vector<uint32_t>& inParamIds);
    ~SoftBar() override;

    static ShadowPosition ParseShadowPosition(const std::string& inText, const std::string& inContext);

    void SetSpecificAttributes(const rapidxml::xml_node<char>* inNode, SShared& ioShared) override;
    const DeclarativeUI::AttributesMap& GetAttributesMap() const override;
    bool RegisterSlotImpl(const std::string& inName) override;
    // Resolves the inner sizes against the component's size.
    void UpdateAfterChildrenLoading() override;

    void mouseMove(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;
    bool IsBipolar() const override { return mBipolar; }
    bool HandleMouseAction(int32_t inKind, const juce::MouseEvent& inEvent, int32_t& ioParamId) override;
    bool IsMouseOverSlider() const override { return mHoverZone == 2; }

    void PaintContent(juce::Graphics& g) override;
    juce::Rectangle<float> GetThumbBounds(float inPosition, float inThumbSize) const override;
    void PaintValueSpan(juce::Graphics& g, juce::Colour inColour, juce::Colour inOverlay, bool inSymmetric,
                        float inStart, float inLength) override;
    void PaintRange(juce::Graphics& g, juce::Colour inColour, juce::Colour inOverlay, float inLow, float inHigh,
                    int32_t inFlags) override;
    void PaintValueMarker(juce::Graphics& g, juce::Colour inColour, juce::Colour inOverlay, int32_t inParamId,
                          float inPosition) override;
    void RepaintMarkerChange(float inOldPosition, float inNewPosition) override;
    void PaintHighlightedRegion(juce::Graphics& g, const HighlightedRegion& inRegion, juce::Colour inColour,
                                juce::Colour inOverlay, bool inFlag) override;
    void PaintValueRange(juce::Graphics& g, const ValueRangeRecord& inRecord, juce::Colour inColour,
                         juce::Colour inOverlay, int32_t inParamId) override;
    void RepaintValueRange(const ValueRangeRecord& inOld, const ValueRangeRecord& inNew) override;
    void PaintHighlightedRange(juce::Graphics& g, juce::Colour inColour, juce::Colour inOverlay,
                               bool inDisplayExtremities, bool inHover, float inStart, float inEnd) override;

    // The track: the inner sizes of the component, centred.
    juce::Rectangle<float> GetTrackBounds() const;
    // The part of the track between two positions (clamped), across the track.
    juce::Rectangle<float> GetTrackPart(float inFrom, float inTo) const;
    juce::Rectangle<float> GetMarkerBounds(float inPosition) const;
    float GetCornerSize() const;
    int32_t GetHoverZone() const { return mHoverZone; }

    int32_t mHoverZone = 0;   // 0 none, 1 the main bar or its handle, 2 another parameter's part
    float mInnerWidth = 1.0f;
    float mInnerHeight = 1.0f;
    float mSpanThickness = 1.0f;
    float mSpanGap = 0.0f;
    float mMarkerSize = 1.0f;
    float mMainParamHandleSize = 0.0f;
    bool mBipolar = false;
    bool mBipolarEqualThickness = false;
    bool mShowSpanOutline = false;
    bool mFullPosition = true;
    juce::Colour mBarHoverColour{kUnsetArgb};
    juce::Colour mCenterColour{kUnsetArgb};
    bool mInnerCenter = false;
    float mCenterThickness = 1.0f;
    juce::Colour mBorderHoverColour{kUnsetArgb};
    int32_t mHoverBehaviour = 0;
    bool mReverseBarDrawing = false;
    SShared* mShared = nullptr;
    InnerShadowEffect mInnerShadow;
    DropShadowEffect mDropShadow;
    ShadowPosition mInnerShadowPosition = kShadowAll;
    ShadowPosition mDropShadowPosition = kShadowAll;

protected:
    // Fills the rounded rectangle, then its shadows of that pass.
    void FillWithShadows(juce::Graphics& g, juce::Rectangle<float> inArea, ShadowPosition inPass);
    juce::Colour Combined(juce::Colour inColour, juce::Colour inOverlay) const
    {
        return inColour.overlaidWith(inOverlay);
    }
    // The inner sizes as fractions of the component (a margin or a pixel size resolved).
    float mResolvedWidth = 1.0f;
    float mResolvedHeight = 1.0f;
};

} // namespace Corvane::JuceCorvaneLib
