#pragma once
// IFilterScreen: the base of the filter-response screens ("filterscreen_..."): the magnitude (or
// phase) response of a filter over a logarithmic frequency axis, two points per pixel, with the 0 dB
// line, a fill fading down from the top of the screen to 15 % of its height, an optional glow and
// inner shadows. Its parameters, by title: "Cutoff", "Cutoff_Cont", "Resonance", "Resonance_Cont"
// and then the screen's own; a horizontal drag moves "Cutoff_Cont", a vertical one
// "Resonance_Cont" (or the parameters a screen names instead), as one edit per parameter.
// The screen is an OpenGL-rendered component: what it paints is kept in a texture of the view's
// OpenGL pass and painted again only when a value or its size changed; in the texture the fill
// under the curve is drawn with OpenGL (through the stencil buffer) between the background and
// the curve, and so is the glow (the curve drawn three times as thick and blurred through two frame
// buffers). Without OpenGL the toolkit paints it all, alike (the glow blurred in software by the
// same kernel).
// Threads: the message thread (the texture is painted while the render thread holds it).

#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucecorvanelib/src/graphics/OpenGLGraphicalUtility.h"
#include "jucecorvanelib/src/widgets/OpenGLRenderedSmartComponent.h"
#include "jucecorvanelib/src/widgets/filterScreen/ScreenDrag.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class IFilterScreen : public OpenGLRenderedSmartComponent, public DeclarativeUI::IViewControlledWithParamList
{
public:
    enum BaseParam
    {
        kCutoff,
        kCutoffCont,
        kResonance,
        kResonanceCont,
        kBaseParamCount
    };
    // A value range of a scale.
    struct Range
    {
        float mMin, mMax;
        // The position of the value in the range, 0..1 (clamped).
        float ToNormalized(float inValue) const;
    };
    static constexpr Range kPhaseScale{-3.2986722f, 3.2986722f};
    // The glow's blur, in pixels of the component.
    static constexpr float kGlowSigma = 8.0f;

    // The parameters of the element's "param" and multiple-parameter nodes for the base's four names
    // followed by inOwnNames.
    static DeclarativeUI::ParamListDescription ReadParams(const rapidxml::xml_node<char>* inNode,
                                                          const std::string& inName, SShared& ioShared,
                                                          std::vector<std::string> inOwnNames);

    IFilterScreen(const std::string& inName, DeclarativeUI::ParamListDescription inParams);

    // The attributes every screen reads: "draw-shadows", "draw-glow", "dB-scale-min",
    // "dB-scale-max", "adaptative-y-axis", "freq-min", "freq-max", "default-cutoff-mapping",
    // "line-thickness", "pretty-alpha-amount", "alpha-color".
    void ReadFilterScreenAttributes(const rapidxml::xml_node<char>* inNode, SShared& ioShared);

    void UpdateAfterChildrenLoading() override;
    void UpdateLayout() override;
    void ParameterValueChanged(int32_t inParamId) override;
    void PaintContent(juce::Graphics& g) override;
    bool HasOpenGLLayer() const override { return true; }
    void RenderOpenGLIntoTexture(float inWidth, float inHeight) override;
    void PaintOverOpenGL(juce::Graphics& g) override;
    // Gives up the glow's frame buffers too (the context is current).
    void OpenGLContextClosing() override;
    // The fill's colour (the alpha colour, else the curve's) and its alpha at the top of the screen.
    juce::Colour GetFillColour();
    float GetFillAlpha() const;
    // The fill of the area under the curve, where the stencil lets it through: one quad from the
    // fill alpha along the top edge to nothing at 15 % of the height, in a projection of
    // inWidth x inHeight with y upwards (OpenGL render pass).
    static void DrawFill(juce::Colour inColour, float inAlpha, float inWidth, float inHeight);
    void mouseDown(const juce::MouseEvent& inEvent) override;
    // Also tells the listeners (the message bar follows the value).
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    // The parameters of the two directions; while dragged, the one the drag moves.
    void GetParamsToDisplay(std::vector<DeclarativeUI::ParamDisplayInfo>& ioInfos) override;
    // None: the bar names the values only (a screen has no current parameter of its own).
    void GetParamDescriptionsToDisplay(std::vector<DeclarativeUI::ParamDisplayInfo>& ioInfos) override { ioInfos.clear(); }
    void InitAfterAllGUILoaded(SShared& ioShared) override;

    const std::vector<float>& GetFrequencies() const { return mFrequencies; }
    // The curve's values (dB, or radians on the phase scale), computed again when something changed.
    const std::vector<float>& GetValues();
    float GetCutoff() const { return mCutoff; }
    float GetResonance() const { return mResonance; }
    Range GetDbScale() const { return mDbScale; }
    bool IsPhaseDisplay() const { return mPhaseDisplay; }
    bool DrawsGlow() const { return mDrawGlow; }
    // Frame buffers the glow's blur made since construction (kept while the size stays).
    int GetGlowFramebufferCreations() const { return mGlow.GetFramebufferCreations(); }
    bool NeedsRecompute() const { return mRecompute; }
    juce::Colour GetAlphaColour() const { return mAlphaColour; }
    ScreenDrag::Axis GetDragAxis() const { return mDrag.GetAxis(); }
    // The height of a value above the bottom edge: off the scale just outside the screen.
    float HeightOf(float inValue, float inHeight) const;

protected:
    // One value per frequency into the zero-filled values.
    virtual void ComputeResponse(const std::vector<float>& inFrequencies, std::vector<float>& ioValues) = 0;
    // A parameter of the screen's own (list index 4 on); sets ioRecompute when the curve changes.
    virtual void OnFilterParameterChanged(int32_t inParamId, bool& ioRecompute) = 0;
    virtual int32_t GetHorizontalDragParamId() { return IdAt(kCutoffCont); }
    virtual int32_t GetVerticalDragParamId() { return IdAt(kResonanceCont); }

    // The id of a list index, -1 when unbound or beyond the list.
    int32_t IdAt(size_t inIndex) const;
    float NormalisedValue(int32_t inParamId) const;
    int32_t StepIndex(int32_t inParamId) const;
    // The plain value of a normalised one through the parameter's value curve.
    float PlainValue(int32_t inParamId, float inNormalised) const;
    // Asks for a new curve and picture.
    void Recompute();
    // Registers "SetMode" (text) for a screen whose mode no parameter drives: the text names one
    // of inNames, whose index ioMode takes before inChanged runs. A name not listed, or the mode
    // shown, changes nothing. The names and the mode live as long as the screen.
    template <size_t N>
    void RegisterModeSlot(const std::array<const char*, N>& inNames, int32_t& ioMode, std::function<void()> inChanged)
    {
        using Text = const std::string&;
        RegisterSlot<void(Text)>("SetMode", DeclarativeUI::SignatureIndexOf<void(Text)>,
                                 [&inNames, &ioMode, inChanged](Text inText) {
                                     const auto found = std::find_if(inNames.begin(), inNames.end(),
                                                                     [&](const char* inName) { return inText == inName; });
                                     if (found == inNames.end() || int32_t(found - inNames.begin()) == ioMode)
                                         return;
                                     ioMode = int32_t(found - inNames.begin());
                                     inChanged();
                                 });
    }

    float mCutoff = 1.0f;
    float mResonance = 1.0f;
    float mResonancePosition = 1.0f;   // the resonance's normalised value
    bool mRecompute = false;
    bool mRecomputeRange = true;
    bool mAdaptiveYAxis = false;
    float mAdaptiveTop = 60.0f;
    bool mPhaseDisplay = false;
    Range mDbScale{-80.0f, 60.0f};

private:
    void RebuildFrequencies();
    juce::Path CurvePath();
    // The glow (unless the OpenGL layer drew it), the curve and the inner shadows over the fill.
    void PaintCurve(juce::Graphics& g, const juce::Path& inCurve, bool inWithGlow);
    // The glow in software: the thick curve blurred in an image at the painting's pixel scale.
    void PaintGlow(juce::Graphics& g, const juce::Path& inCurve);
    // The glow with OpenGL over the texture's fill (render pass, the texture's frame buffer bound).
    void DrawGlow(const std::vector<float>& inValues, float inWidth, float inHeight);

    std::vector<float> mFrequencies;
    std::vector<float> mValues;
    bool mValuesValid = false;
    juce::Colour mAlphaColour{0x00FFFFFFu};
    float mMinFrequency = 20.0f;
    float mMaxFrequency = 20000.0f;
    bool mDefaultCutoffMapping = false;
    bool mDrawShadows = false;
    bool mDrawGlow = false;
    float mLineThickness = 4.0f;
    float mPrettyAlpha = 0.4f;
    // The parameter a drag of each direction moves.
    ScreenDrag::ParamOfAxis DragParams();
    ScreenDrag mDrag;
    // Render thread only.
    OpenGLGraphicalUtility::GaussianBlur mGlow{kGlowSigma, 1.0f};
};

} // namespace Corvane::JuceCorvaneLib
