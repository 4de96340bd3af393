/*
 * Turns bound filter parameters into a response curve and paints it in software. A parameter
 * change that alters the curve, or a new layout, marks the curve as stale and asks for a repaint;
 * the computation itself waits until GetValues is next called, from painting or from the OpenGL
 * layer. Subclasses supply the response, while the frequencies, the caching, the dB scale and the
 * mapping from value to pixel height stay here. The frequencies depend on the component's width,
 * so they have to be rebuilt before the values are computed. Mouse drags go to mDrag, which asks
 * this class which parameter belongs to each axis.
 */
#include "jucecorvanelib/src/widgets/filterScreen/IFilterScreen.h"

#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/SoftwareBlur.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

using Node = rapidxml::xml_node<char>;

namespace
{
// The order has to match BaseParam, since IdAt(kCutoff) and the like look a parameter up by its
// position in this list; a screen's own names follow from index 4.
const std::vector<std::string> kBaseNames = {"Cutoff", "Cutoff_Cont", "Resonance", "Resonance_Cont"};
// Transparent white stands for "no alpha colour set": GetFillColour then falls back to the curve's
// colour. The member starts with the same value.
constexpr juce::uint32 kNoColour = 0x00FFFFFFu;

// 20 .. 20000 Hz along an exponential curve of 6.
float DefaultCutoff(float inPosition)
{
    // 0.0024849116 is 1 / (e^6 - 1), which brings the exponential to 0..1. Position 0.5 gives (e^3
    // - 1) * 0.0024849 = 0.0474, so about 968 Hz.
    return 20.0f + 19980.0f * (std::exp(6.0f * inPosition) - 1.0f) * 0.0024849116f;
}

// The text is hexadecimal ARGB, read up to the first character that is no hex digit: "80FF0000" is
// half-transparent red, while "FF0000" has no alpha digits and so an alpha of 0. Longer numbers
// keep their low 32 bits.
juce::Colour SlotColour(const std::string& inText)
{
    try
    {
        size_t used = 0;
        const unsigned long long value = std::stoull(inText, &used, 16);
        return juce::Colour(juce::uint32(value & 0xFFFFFFFFull));
    }
    catch (const std::exception&)
    {
        // stoull throws on text that starts with no hex number and on one too large for its type;
        // both end as the unset colour, so no exception leaves the slot.
        return juce::Colour(kNoColour);
    }
}
} // namespace

float IFilterScreen::Range::ToNormalized(float inValue) const
{
    // An empty range would divide by zero below. The clamp also needs mMin to be no greater than
    // mMax. On -80..60, a value of 0 gives 80 / 140 = 0.571.
    if (mMax == mMin)
        return 0.0f;
    return (std::clamp(inValue, mMin, mMax) - mMin) / (mMax - mMin);
}

DeclarativeUI::ParamListDescription IFilterScreen::ReadParams(const Node* inNode, const std::string& inName,
                                                             SShared& ioShared, std::vector<std::string> inOwnNames)
{
    std::vector<std::string> names = kBaseNames;
    names.insert(names.end(), inOwnNames.begin(), inOwnNames.end());
    return ParametersAttributes::ReadParamListDescription(inNode, inName, ioShared, std::move(names));
}

IFilterScreen::IFilterScreen(const std::string& inName, DeclarativeUI::ParamListDescription inParams)
    : OpenGLRenderedSmartComponent(inName),
      IViewControlledWithParamList(this, inParams, uint32_t(inParams.mSupportedNames.size()))
{
    using Text = const std::string&;
    // A new colour changes no value of the curve, but Recompute is also what asks for a new
    // picture, and the fill is part of that.
    RegisterSlot<void(Text)>("SetAlphaColor", DeclarativeUI::SignatureIndexOf<void(Text)>, [this](Text inText) {
        mAlphaColour = SlotColour(inText);
        Recompute();
    });
}

void IFilterScreen::ReadFilterScreenAttributes(const Node* inNode, SShared& ioShared)
{
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const auto& constants = ioShared.mDoubleConstants;
    mDrawShadows = XMLUtils::GetBoolAttribute("draw-shadows", inNode, style, mDrawShadows, constants);
    mDrawGlow = XMLUtils::GetBoolAttribute("draw-glow", inNode, style, mDrawGlow, constants);
    const auto min = float(XMLUtils::GetBoundedAttribute<double>("dB-scale-min", inNode, style, -80.0, constants, DBL_MAX));
    const auto max = float(XMLUtils::GetBoundedAttribute<double>("dB-scale-max", inNode, style, 60.0, constants, DBL_MAX));
    // The pair is taken only when it is in order; otherwise the scale keeps its earlier limits, so
    // ToNormalized always gets a range it can clamp to.
    if (min < max)
        mDbScale = {min, max};
    mAdaptiveYAxis = XMLUtils::GetBoolAttribute("adaptative-y-axis", inNode, style, mAdaptiveYAxis, constants);
    // The configured top becomes the floor for the adaptive top: GetValues may raise the scale
    // above it but does not go below it.
    if (mAdaptiveYAxis)
        mAdaptiveTop = mDbScale.mMax;
    mMinFrequency = float(XMLUtils::GetBoundedAttribute<double>("freq-min", inNode, style, 20.0, constants, DBL_MAX));
    mMaxFrequency = float(XMLUtils::GetBoundedAttribute<double>("freq-max", inNode, style, 20000.0, constants, DBL_MAX));
    mDefaultCutoffMapping = XMLUtils::GetBoolAttribute("default-cutoff-mapping", inNode, style, false, constants);
    mLineThickness = float(XMLUtils::GetBoundedAttribute<double>("line-thickness", inNode, style, mLineThickness,
                                                                 constants, DBL_MAX));
    mPrettyAlpha = float(XMLUtils::GetBoundedAttribute<double>("pretty-alpha-amount", inNode, style, mPrettyAlpha,
                                                               constants, DBL_MAX));
    if (const auto colour = AColour::GetOptionalColourAttribute("alpha-color", inNode, style, ioShared))
        mAlphaColour = *colour;
    // The frequency limits were just read, so the axis is rebuilt before any parameter handler can
    // ask for values.
    RebuildFrequencies();
    // The values the screen opens with, through the curves just chosen.
    for (const int32_t id : std::vector<int32_t>(mParamIds))
        if (id != -1)
            ParameterValueChanged(id);
}

int32_t IFilterScreen::IdAt(size_t inIndex) const
{
    return inIndex < mParamIds.size() ? mParamIds[inIndex] : -1;
}

float IFilterScreen::NormalisedValue(int32_t inParamId) const
{
    const DeclarativeUI::IParameterController* controller = GetParameterController(inParamId);
    return controller != nullptr ? controller->GetValue() : 0.0f;
}

int32_t IFilterScreen::StepIndex(int32_t inParamId) const
{
    const DeclarativeUI::IParameterController* controller = GetParameterController(inParamId);
    if (controller == nullptr)
        return 0;
    const int32_t count = controller->GetDiscreteValueCount();
    // Rounds to the nearest of count steps spread over 0..1: with 4 steps, 0.66 * 3 = 1.98 gives
    // step 2. A parameter with one step or none has index 0, as has one without a controller.
    return count > 1 ? int32_t(std::lround(std::clamp(controller->GetValue(), 0.0f, 1.0f) * float(count - 1))) : 0;
}

float IFilterScreen::PlainValue(int32_t inParamId, float inNormalised) const
{
    const DeclarativeUI::IParameterController* controller = GetParameterController(inParamId);
    // Without a controller there is no value curve, so the input comes back as it is, not clamped.
    return controller != nullptr ? controller->ToPlain(std::clamp(inNormalised, 0.0f, 1.0f)) : inNormalised;
}

void IFilterScreen::Recompute()
{
    mRecompute = true;
    repaint();
}

void IFilterScreen::UpdateAfterChildrenLoading()
{
    // Passing these two through the handler again is cheap: it marks the curve as stale only if
    // the plain value differs from the one already held.
    for (const size_t index : {size_t(kCutoff), size_t(kResonance)})
        if (IdAt(index) != -1)
            ParameterValueChanged(IdAt(index));
}

// Spaces the frequencies evenly in log10. Both limits have to be positive, and the lower one no
// greater than the upper, for the logarithms and the clamp to be defined. A component without
// width gets an empty list, which GetValues and the painting accept.
void IFilterScreen::RebuildFrequencies()
{
    const size_t count = size_t(std::max(0, 2 * getWidth()));
    mFrequencies.resize(count);
    const float lowest = std::log10(mMinFrequency);
    const float decades = std::log10(mMaxFrequency) - lowest;
    const float step = count > 0 ? 1.0f / float(count) : 0.0f;
    for (size_t i = 0; i < count; ++i)
    {
        const float t = std::clamp(float(i) * step, 0.0f, 1.0f);
        // 3.321928 is log2(10), so exp2 yields a power of ten. At 20..20000 Hz and a width of 100
        // there are 200 points; point 100 has t = 0.5 and lies at 10^(1.301 + 1.5), about 632 Hz.
        // The clamp absorbs rounding at the ends.
        mFrequencies[i] = std::clamp(std::exp2((t * decades + lowest) * 3.321928f), mMinFrequency, mMaxFrequency);
    }
}

void IFilterScreen::UpdateLayout()
{
    // The base lays out first, then the axis follows the width, and last the cached values are
    // dropped, as their number belongs to the old width.
    OpenGLRenderedSmartComponent::UpdateLayout();
    RebuildFrequencies();
    Recompute();
}

// An id of -1 must not be passed in: IdAt gives -1 for an unbound role, which would then match.
// The callers in this class test for it.
void IFilterScreen::ParameterValueChanged(int32_t inParamId)
{
    const float v = NormalisedValue(inParamId);
    if (inParamId == IdAt(kCutoff))
    {
        // The cutoff's curve: the dragged parameter's, else the cutoff's own, or the default one.
        const int32_t curve = IdAt(kCutoffCont) != -1 ? IdAt(kCutoffCont) : IdAt(kCutoff);
        const float cutoff = mDefaultCutoffMapping ? DefaultCutoff(std::clamp(v, 0.0f, 1.0f)) : PlainValue(curve, v);
        if (cutoff != mCutoff)
        {
            mCutoff = cutoff;
            mRecompute = true;
        }
    }
    else if (inParamId == IdAt(kResonance))
    {
        const int32_t curve = IdAt(kResonanceCont) != -1 ? IdAt(kResonanceCont) : IdAt(kResonance);
        const float resonance = PlainValue(curve, v);
        // Stored before the comparison, so the position follows the parameter even where two
        // positions share one plain value.
        mResonancePosition = std::clamp(v, 0.0f, 1.0f);
        if (resonance != mResonance)
        {
            mResonance = resonance;
            // Only a resonance change lets an adaptive scale move; turning the cutoff leaves the
            // scale still.
            mRecomputeRange = true;
            // The flag stays set until GetValues runs, so several changes before the next painting
            // cost one computation.
            mRecompute = true;
        }
    }
    else if (inParamId == IdAt(kCutoffCont) || inParamId == IdAt(kResonanceCont))
        return;
    else
        OnFilterParameterChanged(inParamId, mRecompute);
    if (mRecompute)
        repaint();
}

// The returned reference is to the cache, whose contents are replaced by the next call that
// recomputes.
const std::vector<float>& IFilterScreen::GetValues()
{
    if (!mRecompute && mValuesValid)
        return mValues;
    mValues.assign(mFrequencies.size(), 0.0f);
    ComputeResponse(mFrequencies, mValues);
    if (mAdaptiveYAxis && mRecomputeRange && !mValues.empty())
    {
        // Leaves 3 dB of room above the peak: a peak of 70 dB with an adaptive top of 60 moves the
        // top to 73, while a peak of 40 keeps it at 60.
        const float top = std::max(*std::max_element(mValues.begin(), mValues.end()) + 3.0f, mAdaptiveTop);
        const float bottom = mDbScale.mMin;
        if (top > bottom && !(bottom == -80.0f && top == 60.0f))
            mDbScale = {bottom, top};
    }
    mRecomputeRange = false;
    mRecompute = false;
    mValuesValid = true;
    return mValues;
}

float IFilterScreen::HeightOf(float inValue, float inHeight) const
{
    const Range scale = mPhaseDisplay ? kPhaseScale : mDbScale;
    // Comparisons with NaN are false, so without its own test it would pass through the clamp into
    // the path. Values off the scale go 10 px outside the screen, so the curve leaves the picture
    // instead of running along its edge.
    if (std::isnan(inValue) || inValue < scale.mMin)
        return -10.0f;
    if (inValue > scale.mMax)
        return inHeight + 10.0f;
    return scale.ToNormalized(inValue) * inHeight;
}

juce::Colour IFilterScreen::GetFillColour()
{
    const juce::Colour line = GetCurrentDrawable()->mForeground.GetColour();
    return mAlphaColour.getARGB() != kNoColour ? mAlphaColour : line;
}

float IFilterScreen::GetFillAlpha() const
{
    // A whole number of 255ths, as an 8-bit channel holds it.
    return float(std::lround(std::clamp(mPrettyAlpha, 0.0f, 1.0f) * 255.0f)) / 255.0f;
}

juce::Path IFilterScreen::CurvePath()
{
    const std::vector<float>& values = GetValues();
    const float h = float(getHeight());
    // Two points per pixel; heights from the bottom edge.
    juce::Path curve;
    for (size_t i = 0; i < values.size(); ++i)
    {
        const juce::Point<float> at(float(i) * 0.5f, h - HeightOf(values[i], h));
        if (i == 0)
            curve.startNewSubPath(at);
        else
            curve.lineTo(at);
    }
    return curve;
}

void IFilterScreen::PaintContent(juce::Graphics& g)
{
    ADrawable& drawable = *GetCurrentDrawable();
    drawable.mBackground.FillShape(g, drawable.ComputeShape(std::nullopt));
    const float h = float(getHeight());
    // Computing the curve may move an adaptive scale.
    const std::vector<float>& values = GetValues();

    // The 0 dB line.
    const juce::Colour border = drawable.mBorder.GetColour();
    const float zero = h - mDbScale.ToNormalized(0.0f) * h;
    // The alpha is given as an 8-bit value: an opaque border gives 204. ToNormalized clamps, so a
    // scale without 0 dB puts the line at its nearer edge.
    g.setColour(border.withAlpha(juce::uint8(std::min(255L, std::lround(border.getAlpha() * 0.8f)))));
    g.fillRect(juce::Rectangle<float>(0.0f, zero, float(getWidth()), 1.0f));
    // In the texture the fill is drawn with OpenGL, and the curve over it.
    if (IsPaintingTexture() || values.size() < 2)
        return;

    const juce::Path curve = CurvePath();
    juce::Path area(curve);
    // Values below the scale lie at h + 10, so the area closes further down, at h + 20, and its
    // outline does not cross itself there.
    area.lineTo(float(values.size() - 1) * 0.5f, h + 20.0f);
    area.lineTo(0.0f, h + 20.0f);
    area.closeSubPath();
    {
        // The fill fades from the top of the screen down to 15 % of its height; nothing below.
        juce::Graphics::ScopedSaveState state(g);
        // The saved state ends with this block; without it the curve and shadows painted next
        // would be cut off at 85 % of the height too.
        g.reduceClipRegion(juce::Rectangle<int>(0, 0, getWidth(), int(std::ceil(0.85f * h))));
        const juce::Colour fill = GetFillColour();
        g.setGradientFill(juce::ColourGradient(fill.withAlpha(GetFillAlpha()), 0.0f, 0.0f, fill.withAlpha(0.0f), 0.0f,
                                               0.85f * h, false));
        g.fillPath(area);
    }
    PaintCurve(g, curve, true);
}

void IFilterScreen::PaintOverOpenGL(juce::Graphics& g)
{
    // The glow is left out here because RenderOpenGLIntoTexture has already drawn it under the
    // curve.
    if (GetValues().size() >= 2)
        PaintCurve(g, CurvePath(), false);
}

void IFilterScreen::PaintGlow(juce::Graphics& g, const juce::Path& inCurve)
{
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // The image has physical pixels, so the glow stays sharp on scaled displays: 301 wide at 1.5
    // gives 451.5, rounded up to 452. The drawing transform and the sigma take the same factor.
    const int width = int(std::ceil(float(getWidth()) * scale));
    const int height = int(std::ceil(float(getHeight()) * scale));
    if (width <= 0 || height <= 0)
        return;
    juce::Image glow(juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    {
        // This context ends with the block, so the drawing is finished before the blur works on
        // the image's pixels.
        juce::Graphics inImage(glow);
        inImage.addTransform(juce::AffineTransform::scale(scale));
        inImage.setColour(GetCurrentDrawable()->mForeground.GetColour());
        inImage.strokePath(inCurve, juce::PathStrokeType(3.0f * mLineThickness, juce::PathStrokeType::curved,
                                                         juce::PathStrokeType::rounded));
    }
    SoftwareGaussianBlur(glow, kGlowSigma * scale, 1.0f);
    // The image at its own alpha, not the colour painted last.
    g.setOpacity(1.0f);
    g.drawImage(glow, juce::Rectangle<float>(0.0f, 0.0f, float(getWidth()), float(getHeight())));
}

void IFilterScreen::PaintCurve(juce::Graphics& g, const juce::Path& inCurve, bool inWithGlow)
{
    const float w = float(getWidth());
    const float h = float(getHeight());
    const juce::Colour line = GetCurrentDrawable()->mForeground.GetColour();
    // The order is the stacking: glow beneath, then the line, then the shadows, which darken the
    // curve near the edges as well.
    if (mDrawGlow && inWithGlow)
        PaintGlow(g, inCurve);
    g.setColour(line);
    g.strokePath(inCurve, juce::PathStrokeType(mLineThickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    if (mDrawShadows)
    {
        // Black at 0.6 along each edge to nothing inside: 60 px from the sides, 30 from the top and bottom.
        const juce::Colour dark = juce::Colours::black.withAlpha(0.6f);
        const auto band = [&](juce::Rectangle<float> inArea, juce::Point<float> inFrom, juce::Point<float> inTo) {
            g.setGradientFill(juce::ColourGradient(dark, inFrom, dark.withAlpha(0.0f), inTo, false));
            g.fillRect(inArea);
        };
        // Half the size is the limit, so opposite bands meet but do not overlap: a width of 100
        // gives sides of 50. In the corners a side band and a top or bottom band lie over each
        // other.
        const float side = std::min(60.0f, w / 2.0f), edge = std::min(30.0f, h / 2.0f);
        band({0.0f, 0.0f, side, h}, {0.0f, 0.0f}, {side, 0.0f});
        band({w - side, 0.0f, side, h}, {w, 0.0f}, {w - side, 0.0f});
        band({0.0f, 0.0f, w, edge}, {0.0f, 0.0f}, {0.0f, edge});
        band({0.0f, h - edge, w, edge}, {0.0f, h}, {0.0f, h - edge});
    }
}

void IFilterScreen::mouseDown(const juce::MouseEvent& inEvent)
{
    mDrag.Down(inEvent, mParameterControllerGenerator != nullptr ? mParameterControllerGenerator->GetUndoTransactions() : nullptr);
}

void IFilterScreen::mouseDrag(const juce::MouseEvent& inEvent)
{
    // The drag is applied first, so whoever the base call informs finds the new value.
    mDrag.Drag(inEvent, *this, DragParams());
    SmartComponent::mouseDrag(inEvent);
}

ScreenDrag::ParamOfAxis IFilterScreen::DragParams()
{
    // The ids are asked for at each call, so a screen may change what its axes move. The function
    // holds this pointer and must not outlive the screen.
    return [this](bool inHorizontal) { return inHorizontal ? GetHorizontalDragParamId() : GetVerticalDragParamId(); };
}

void IFilterScreen::GetParamsToDisplay(std::vector<DeclarativeUI::ParamDisplayInfo>& ioInfos)
{
    mDrag.ParamsToDisplay(*this, DragParams(), ioInfos);
}

void IFilterScreen::InitAfterAllGUILoaded(SShared& ioShared)
{
    OpenGLRenderedSmartComponent::InitAfterAllGUILoaded(ioShared);
    ScreenDrag::RegisterTooltip(*this, *this, ioShared);
}

void IFilterScreen::mouseUp(const juce::MouseEvent& inEvent)
{
    mDrag.Up(inEvent, *this, *this);
}

} // namespace Corvane::JuceCorvaneLib
