#pragma once
// SoftKnob, element "softknob": the vector-drawn rotary knob. A ring whose value span runs from
// the start angle ("left-angle" before 12 o'clock) to the end angle ("angle" after it), an optional
// centre disc with outlines, text, value indicator and shadows, end stops, glows and ring shadows.
// All ring and centre lengths are fractions of the outer radius (half the smaller side times
// "radius"); a position p lies at the angle (angle + left angle) x p - left angle, clockwise from
// 12 o'clock.
//
// A knob with a centre splits the mouse into a centre zone (the main parameter) and a ring zone
// (the parameter a feature picks); features draw spans, ranges, markers and highlighted regions
// on the ring through the hooks of ISlider.
// Threads: the message thread.

#include "jucecorvanelib/src/graphics/Gradient.h"
#include "jucecorvanelib/src/graphics/ShadowEffect.h"
#include "jucecorvanelib/src/widgets/sliders/ISlider.h"

#include <optional>

namespace Corvane::JuceCorvaneLib
{

class SoftKnob : public ISlider
{
public:
    static constexpr const char* kViewName = "softknob";

    // The layer of the centre disc and of its shadow.
    enum CenterShadowPosition : int32_t
    {
        kUnderEverything = 0,
        kOverOutlines = 1,
        kOverOutlinesRing = 2,
    };
    // Which ring arcs a ring shadow follows.
    enum RingShadowPosition : uint32_t
    {
        kRingShadowAll = 0,
        kRingShadowForeground = 1,   // arcs in the foreground colour
        kRingShadowBackground = 2,   // the other arcs
    };
    // Flags of PaintRange.
    static constexpr int32_t kRangeEndTicks = 1;
    static constexpr int32_t kRangeGlow = 2;

    SoftKnob(const std::string& inName, const ISliderAttribute& inAttributes,
             DeclarativeUI::IParameterControllerGenerator* inGenerator, const std::vector<uint32_t>& inParamIds);
    ~SoftKnob() override;

    static CenterShadowPosition ParseCenterShadowPosition(const std::string& inText, const std::string& inContext);
    static RingShadowPosition ParseRingShadowPosition(const std::string& inText, const std::string& inContext);

    // ---- attributes and slots --------------------------------------------------------------------
    void SetSpecificAttributes(const rapidxml::xml_node<char>* inNode, SShared& ioShared) override;
    const DeclarativeUI::AttributesMap& GetAttributesMap() const override;
    bool RegisterSlotImpl(const std::string& inName) override;

    // ---- mouse -------------------------------------------------------------------------------------
    bool hitTest(int inX, int inY) override;
    void mouseMove(const juce::MouseEvent& inEvent) override;
    void mouseEnter(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;
    bool IsBipolar() const override { return mBipolar; }
    bool HandleMouseAction(int32_t inKind, const juce::MouseEvent& inEvent, int32_t& ioParamId) override;
    bool FeaturesMayHandleMouse() const override;
    bool IsMouseOverSlider() const override;

    // ---- painting ------------------------------------------------------------------------------------
    void PaintContent(juce::Graphics& g) override;
    juce::Rectangle<float> GetThumbBounds(float inPosition, float inThumbSize) const override;
    void PaintValueSpan(juce::Graphics& g, juce::Colour inColour, juce::Colour inOverlay, bool inSymmetric,
                        float inStart, float inLength) override;
    void PaintRange(juce::Graphics& g, juce::Colour inColour, juce::Colour inOverlay, float inLow, float inHigh,
                    int32_t inFlags) override;
    void PaintValueMarker(juce::Graphics& g, juce::Colour inColour, juce::Colour inOverlay, int32_t inParamId,
                          float inPosition) override;
    void RepaintMarkerChange(float inOldPosition, float inNewPosition) override;
    void RepaintRanges(PositionRange inFirst, PositionRange inSecond) override;
    void PaintHighlightedRegion(juce::Graphics& g, const HighlightedRegion& inRegion, juce::Colour inColour,
                                juce::Colour inOverlay, bool inFlag) override;
    void PaintValueRange(juce::Graphics& g, const ValueRangeRecord& inRecord, juce::Colour inColour,
                         juce::Colour inOverlay, int32_t inParamId) override;
    void RepaintValueRange(const ValueRangeRecord& inOld, const ValueRangeRecord& inNew) override;
    void PaintHighlightedRange(juce::Graphics& g, juce::Colour inColour, juce::Colour inOverlay,
                               bool inDisplayExtremities, bool inHover, float inStart, float inEnd) override;

    virtual void PaintBackgroundImage(juce::Graphics& g);
    virtual void PaintCenter(juce::Graphics& g, bool inCenterHovered, bool inEnabled);
    virtual void PaintCenterText(juce::Graphics& g);
    virtual void PaintCenterOutlines(juce::Graphics& g);
    virtual void PaintCenterShadow(juce::Graphics& g, bool inHovered, juce::Colour inColour);
    virtual void BuildPieSegment(juce::Path& ioPath, float inX, float inY, float inWidth, float inHeight,
                                 float inFromAngle, float inToAngle, float inInnerProportion);
    virtual void PaintRingBackground(juce::Graphics& g);

    // One arc of the ring from start over span (positions): filled as a band of the thickness
    // (fraction of the outer radius) at the radius factor, or stroked; clamped to the knob's
    // angles; with a glow, a gradient (aligned with the arc when following the value).
    void DrawRingArc(juce::Graphics& g, juce::Colour inColour, bool inFill, bool inClamp, float inStart, float inSpan,
                     float inRadiusFactor, float inThickness, float inStrokeWidth, float inGlow,
                     const Gradient* inGradient, bool inFollowValue);

    // ---- geometry ----------------------------------------------------------------------------------
    // min(width / 2, height / 2), each halved in integers.
    float GetHalfSize() const;
    juce::Point<float> GetCentre() const { return {float(getWidth()) * 0.5f, float(getHeight()) * 0.5f}; }
    float AngleOf(float inPosition) const { return (mAngle + mLeftAngle) * inPosition - mLeftAngle; }
    float ClampAngle(float inAngle) const { return std::clamp(inAngle, -mLeftAngle, mAngle); }
    juce::Point<float> PointAt(float inRadius, float inAngle) const;
    float GetOuterRadius() const { return GetHalfSize() * HoverDependent(mRadius, mHoverRadius); }
    float GetRingThickness() const { return HoverDependent(mRingThickness, mHoverRingThickness); }
    float GetCenterSize() const { return HoverDependent(mCenterSize, mHoverCenterSize); }
    juce::Rectangle<float> GetRangeBounds(float inLow, float inHigh) const;
    bool HasCenter() const { return mHasCenter; }
    int32_t GetMouseZone() const { return mMouseZone; }
    void UpdateHasCenter();

    // ---- members (attributes of the element) ------------------------------------------------------
    float mAngle = 2.670354f;
    float mLeftAngle = 2.670354f;
    float mRadius = 1.0f;
    float mHoverRadius = 1.0f;
    float mRingThickness = 0.4f;
    Gradient mRingGradient;
    bool mRingGradientFit = true;
    bool mRingRoundedCorners = false;
    float mRingOutlineThickness = 0.0f;
    bool mRingOutline3D = false;
    juce::Colour mRingOutlineColour{0xFF808080u};
    bool mRingDiscrete = false;
    int32_t mRingDiscreteValueCount = 0;
    float mRingDiscreteDotSize = 10.0f;
    float mHoverRingThickness = 0.4f;
    float mInnerRingThickness = 0.133f;
    bool mBipolar = false;
    bool mReverseRingDrawing = false;
    bool mHoverColourOnRing = true;
    bool mHasCenter = false;
    bool mShowSpanOutline = false;
    float mSpanGlow = 0.0f;
    float mSpanHoverGlow = 0.0f;
    float mValueMarkerWidth = 0.03f;
    bool mValueMarkerRounded = false;
    float mBackgroundSpanMin = 0.0f;
    float mBackgroundSpanMax = 1.0f;
    float mShadowOffsetXFactor = 4.0f;
    float mShadowOffsetYFactor = 4.0f;
    float mCenterShadowSize = 0.0f;
    bool mCenterGradientEnabled = false;
    Gradient mCenterGradient;
    bool mCenterShadow = false;
    bool mCenterHoverShadow = false;
    int32_t mCenterShadowPosition = kUnderEverything;
    int32_t mCenterPosition = kOverOutlinesRing;
    juce::Colour mRingHoverColour{kUnsetArgb};

    // One outline of the centre disc (the centre outline, the outer and the extra one).
    struct CenterOutline
    {
        float mWidth = 0.0f;
        float mContrast = 0.1f;
        bool mGradient = false;
        float mGradientAngle = 0.0f;   // in units of pi
        bool mFollowValue = false;
        float mGradientSize = 1.0f;
        juce::Colour mStartColour{kUnsetArgb};
        juce::Colour mEndColour{kUnsetArgb};
        juce::Colour mColour{kUnsetArgb};
        juce::Colour mHoverColour{kUnsetArgb};
    };
    CenterOutline mCenterOutline{0.0f, 0.1f, true};
    CenterOutline mOuterOutline;
    CenterOutline mExtraOutline;

    float mHitTestRadius = 0.0f;
    bool mFeaturesInterceptCenter = false;
    int32_t mMouseZone = 2;   // 0 centre, 1 ring, 2 the whole knob
    float mCenterSize = 0.0f;
    float mHoverCenterSize = 0.0f;
    juce::Colour mCenterColour{kUnsetArgb};
    juce::Colour mCenterHoverColour{kUnsetArgb};
    juce::Colour mCenterValueColour{kUnsetArgb};
    juce::Colour mCenterValueMinColour{kUnsetArgb};
    juce::Colour mCenterValueMaxColour{kUnsetArgb};
    juce::Colour mMaxAngleColour{kUnsetArgb};
    float mBipolarSideOpacity = 1.0f;
    juce::Colour mShadowColour{0x90000000u};
    juce::Colour mShadowHoverColour{0x90000000u};
    float mCenterValueThickness = 0.2f;
    float mCenterValueWidth = 0.6f;
    float mCenterValueStart = 0.0f;
    bool mCenterValueAsIcon = false;
    juce::Font mIconFont;
    std::string mCenterValueIconText;
    juce::Colour mCenterValueIconColour{kUnsetArgb};
    float mCenterValueIconSize = 20.0f;
    float mCenterValueIconPosition = 1.0f;
    bool mCenterTextDisplay = false;
    bool mCenterTextDisplayValue = false;
    bool mCenterTextUnit = false;
    bool mCenterTextValueMapping = true;
    bool mCenterTextAutoRotate = false;
    std::string mCenterText;
    juce::Colour mCenterTextColour{0xFFFFFFFFu};
    juce::Font mTextFont;
    float mCenterTextSize = 20.0f;
    bool mRoundedCenterValue = false;
    bool mCenterNoise = false;
    float mCenterNoiseAlpha = 1.0f;
    juce::Colour mBorderHoverColour{kUnsetArgb};
    InnerShadowEffect mRingInnerShadow;
    DropShadowEffect mRingDropShadow;
    DropShadowEffect mCenterValueDropShadow;
    RingShadowPosition mRingInnerShadowPosition = kRingShadowAll;
    RingShadowPosition mRingDropShadowPosition = kRingShadowAll;

protected:
    void PaintCenterOutline(juce::Graphics& g, const CenterOutline& inOutline, float inWidth, juce::Colour inDiscColour,
                            bool inHovered);
    void PaintCenterValue(juce::Graphics& g, juce::Colour inOverlay);
    void DrawArcShadow(float inWidth, juce::Graphics& g, const ShadowEffect& inEffect, const juce::Path& inPath,
                       bool inRounded);
    // The centre line of the ring between two angles, at the outer radius factor.
    juce::Path CenterLineArc(float inFromAngle, float inToAngle) const;
    void StrokeCenterLine(juce::Graphics& g, juce::Colour inColour, float inFrom, float inTo, float inGlow);
    juce::Path MarkerPath(float inPosition) const;
    juce::Colour Combined(juce::Colour inColour, juce::Colour inOverlay) const;
    juce::Colour GetForegroundColour();
    juce::Colour GetBackgroundColour();
    juce::Colour GetOverlayColour(bool inHovered);
    float GlowRadius(float inGlow) const;
    void RepaintClipped(juce::Rectangle<float> inArea);
};

} // namespace Corvane::JuceCorvaneLib
