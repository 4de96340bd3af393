#pragma once
// WithFader (feature set "fader"): a handle on the slider's travel at the value, drawn from the
// images "fader-image" (with "-hover" and "-disabled" variants) or as a rectangle, circle or
// moustache box with border, shadow, glow, value text and two arrow icons. It may restrict the
// slider's hit area to the handle ("enable-hit-test"), moves the value straight to a press beside
// the handle ("jump-to-mouse"), drags discrete parameters of vertical sliders at half a range per
// height, and lets the slider's popups follow the handle ("fader-tooltip-tracking").
// Threads: the message thread.

#include "jucecorvanelib/src/widgets/sliders/SliderComposer.h"

namespace Corvane::JuceCorvaneLib
{

class WithFader : public SliderFeature
{
public:
    enum SShape : int32_t
    {
        kRectangle = 0,
        kCircle = 1,
        kMoustacheBox = 2,
    };
    // "rectangle", "circle", "moustache-box"; CException "<name>: Fader shape <text> doesn't exist.".
    static SShape ParseShape(const std::string& inText, const std::string& inName);

    static void AddAttributesToMap(DeclarativeUI::AttributesMap& ioMap);
    // Reads and checks the attributes (images and their sizes, shape, colours, arrows) and
    // registers the colour and image slots; CException for inconsistent ones.
    void SetAttributes(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared,
                       const SParameterAttribute& inParameters);
    void PaintFeature(juce::Graphics& g);
    bool HitTest(int inX, int inY);
    bool HandleMouseAction(int32_t inKind, const juce::MouseEvent& inEvent, int32_t& ioParamId);
    float GetDragSensitivity(const juce::MouseEvent& inEvent, int32_t inParamId, float inPosition);
    juce::Point<int> GetFeaturePopupPosition() const override;

    // The handle at the painted value for a thickness along the travel.
    juce::Rectangle<float> GetHandleBounds(float inThickness) const;
    float PaintingThickness() const;
    float HitThickness() const;

    SShape mShape = kRectangle;
    float mSize = 0.0f;
    float mHoverSizeRatio = 1.0f;
    float mMoustacheBoxExternalSize = 0.0f;
    juce::Colour mColour{0x00000000u};
    juce::Colour mHoverColour{0x00000000u};
    juce::Colour mBorderColour{0x00000000u};
    juce::Colour mHoverBorderColour{0x00000000u};
    bool mGlow = false;
    float mGlowSize = 17.0f;
    float mCornersSize = 0.0f;
    int32_t mPaddingWidth = 0;
    int32_t mPaddingHeight = 0;
    juce::Colour mShadowColour{0xFF000000u};
    float mShadowSize = 0.0f;
    float mShadowX = 0.0f;
    float mShadowY = 0.0f;
    float mBorderThickness = 0.0f;
    float mHoverBorderThickness = 0.0f;
    bool mJumpToMouse = true;
    bool mWithText = false;
    bool mWithStaticText = false;
    bool mEnableHitTest = false;
    float mHitBoxExpand = 0.0f;
    int32_t mSavedDragReleasePos = 0;
    bool mForceDragReleasePos = false;
    bool mDisplayArrows = false;
    bool mDisplayArrowsHoverOnly = false;
    juce::Font mArrowsFont;
    float mArrowsSize = 15.0f;
    juce::Colour mArrowsColour{0xFFFFFFFFu};
    std::string mNextIcon;
    std::string mPrevIcon;
    float mArrowsSpacing = 0.0f;
    bool mTooltipTracking = false;

protected:
    // Whether hover colours apply: the slider hovered while not over another part of its view.
    bool HoverColouring() const;
    float ReferenceRatio() const;
    void DrawImage(juce::Graphics& g, const juce::Image& inImage, juce::Rectangle<float> inArea, bool inOverlay);
    void DrawShape(juce::Graphics& g, juce::Rectangle<float> inArea, juce::Colour inFill);
    void DrawArrows(juce::Graphics& g, juce::Rectangle<float> inArea);
    // Stores a fader image attribute; CException with the messages of the checks.
    void CheckFaderImage(const std::string& inImage);
    void CheckDependentImage(const char* inAttribute, const std::string& inImage, const std::string& inFaderImage);
};

} // namespace Corvane::JuceCorvaneLib
