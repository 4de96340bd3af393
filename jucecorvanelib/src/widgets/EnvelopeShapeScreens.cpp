/*
 * Draws a one-line curve of an envelope shape with a fading fill, and edits a parameter by
 * vertical dragging. The base class caches the shape code and the shape parameter in
 * ParameterValueChanged and repaints; painting then samples ShapeValue per pixel column in Curve
 * and turns the samples into a path in CurvePath. The two derived screens supply only the formulas
 * and, through Band, the vertical strip in which the values 0 to 1 are drawn.
 */
#include "jucecorvanelib/src/widgets/EnvelopeShapeScreens.h"

#include "basictools/CException.h"
#include "basictools/stlutils/StringUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Positions in mParamIds. They follow the order of the attribute names listed in ReadParams, so
// the two must be changed together.
enum Param
{
    kType,
    kParam,
    kParamCont
};
} // namespace

// ---- the shared part ----------------------------------------------------------------------------

DeclarativeUI::ParamListDescription EnvelopeShapeScreen::ReadParams(const rapidxml::xml_node<char>* inNode,
                                                                   const std::string& inName, SShared& ioShared)
{
    return ParametersAttributes::ReadParamListDescription(inNode, inName, ioShared,
                                                         {"env-type", "env-param", "env-param-cont"});
}

EnvelopeShapeScreen::EnvelopeShapeScreen(const std::string& inName, DeclarativeUI::ParamListDescription inParams,
                                         size_t inShapes)
    : OpenGLRenderedSmartComponent(inName), IViewControlledWithParamList(this, std::move(inParams), 3),
      mShapeCount(inShapes)
{
    // Until a shape order is read, step n of the type parameter shows shape code n.
    for (size_t code = 0; code < inShapes; ++code)
        mOrder.push_back(int32_t(code));
}

// Replaces the mapping from type step to shape code: "2,0,1" makes step 0 show code 2. A missing
// attribute keeps the existing mapping. Empty pieces are dropped before counting, and the list may
// be shorter than the number of shapes but not longer.
void EnvelopeShapeScreen::ReadShapeOrder(const rapidxml::xml_node<char>* inNode, SShared& ioShared,
                                         const std::string& inPrefix)
{
    const auto* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    if (XMLUtils::FindAttribute("shape-order", inNode, style) == nullptr)
        return;
    std::vector<std::string> parts;
    SplitString(XMLUtils::GetResolvedStringAttribute(ioShared, "shape-order", inNode, style, {}), parts, ",");
    parts.erase(std::remove(parts.begin(), parts.end(), std::string()), parts.end());
    if (parts.empty() || parts.size() > mShapeCount)
        throw CException(inPrefix + " should declare at most " + std::to_string(mShapeCount) +
                             " shape indexes separated by ',' in the shape-order attribute",
                         "Create", __LINE__);
    mOrder.clear();
    for (const std::string& part : parts)
        mOrder.push_back(std::atoi(part.c_str()));
    // The shape code may have been looked up in the old order, so the bound parameters are run
    // through again; -1 marks an unbound one.
    for (const int32_t id : mParamIds)
        if (id != -1)
            ParameterValueChanged(id);
}

void EnvelopeShapeScreen::UpdateLayout()
{
    OpenGLRenderedSmartComponent::UpdateLayout();
    repaint();
}

// Keeps mValue and mCode in step with their parameters and repaints only on a real change. The
// parameter edited by dragging is not cached here, so a drag alters the curve only through a
// change of the shape parameter.
void EnvelopeShapeScreen::ParameterValueChanged(int32_t inParamId)
{
    const DeclarativeUI::IParameterController* controller = GetParameterController(inParamId);
    if (controller == nullptr)
        return;
    if (inParamId == mParamIds[kParam])
    {
        if (controller->GetValue() == mValue)
            return;
        mValue = controller->GetValue();
    }
    else if (inParamId == mParamIds[kType])
    {
        const int32_t count = controller->GetDiscreteValueCount();
        // Turns the normalised value into a step: with 5 discrete values, 0.5 gives lround(0.5 *
        // 4) = 2. One value or fewer gives step 0.
        const auto step = size_t(count > 1 ? std::lround(std::clamp(controller->GetValue(), 0.0f, 1.0f) * float(count - 1)) : 0);
        // A step beyond the shape order leaves the shape as it is.
        if (step >= mOrder.size() || mOrder[step] == mCode)
            return;
        mCode = mOrder[step];
    }
    else
        return;
    repaint();
}

// Takes one sample per pixel column, both edges included, hence w + 1 values. Columns in the side
// margins stay 0, so the curve starts and ends on its baseline. At width 206 and scale 1 the
// margin is 3, and column 103 is evaluated at t = 100 / 200 = 0.5.
std::vector<float> EnvelopeShapeScreen::Curve() const
{
    const int w = getWidth();
    const float margin = std::max(3.0f * GetScale(), 1.0f);
    const float width = float(w) - 2.0f * margin;
    std::vector<float> values(size_t(std::max(w + 1, 0)), 0.0f);
    for (int i = 0; i <= w; ++i)
        if (width > 0.0f && float(i) >= margin && float(i) <= margin + width)
            values[size_t(i)] = ShapeValue(mCode, (float(i) - margin) / width, float(i), width);
    return values;
}

juce::Path EnvelopeShapeScreen::CurvePath(const std::vector<float>& inValues) const
{
    const float h = float(getHeight());
    float bottom = 0.0f, height = 0.0f;
    Band(h, bottom, height);
    // Heights from the bottom edge.
    juce::Path curve;
    for (size_t i = 0; i < inValues.size(); ++i)
    {
        // Pixel rows grow downwards, so the height is taken from h. With h = 100, a bottom of 10
        // and a height of 80, the value 1 lands on row 10 and the value 0 on row 90.
        const juce::Point<float> at(float(i), h - (inValues[i] * height + bottom));
        if (i == 0)
            curve.startNewSubPath(at);
        else
            curve.lineTo(at);
    }
    return curve;
}

void EnvelopeShapeScreen::PaintContent(juce::Graphics& g)
{
    // Only the shape: its colour is the drawable's background colour. In the texture the area is
    // filled with OpenGL, and the line drawn over it.
    const std::vector<float> values = Curve();
    if (values.size() < 2 || IsPaintingTexture())
        return;
    const float h = float(getHeight());
    float bottom = 0.0f, height = 0.0f;
    Band(h, bottom, height);
    const juce::Path curve = CurvePath(values);
    juce::Path area(curve);
    // The last sample already lies on the baseline, so this edge runs back along it and closes the
    // area under the curve.
    area.lineTo(0.0f, h - bottom);
    area.closeSubPath();
    const juce::Colour colour = GetCurrentDrawable()->mBackground.GetColour();
    // The fill fades from FillAlpha() at the level of value 1 to fully transparent at the
    // baseline.
    g.setGradientFill(juce::ColourGradient(colour.withAlpha(FillAlpha()), 0.0f, h - (bottom + height),
                                           colour.withAlpha(0.0f), 0.0f, h - bottom, false));
    g.fillPath(area);
    PaintOverOpenGL(g);
}

void EnvelopeShapeScreen::PaintOverOpenGL(juce::Graphics& g)
{
    const std::vector<float> values = Curve();
    if (values.size() < 2)
        return;
    g.setColour(GetCurrentDrawable()->mBackground.GetColour());
    g.strokePath(CurvePath(values), juce::PathStrokeType(3.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void EnvelopeShapeScreen::mouseDown(const juce::MouseEvent& inEvent)
{
    mReferenceY = inEvent.getPosition().y;
    juce::MouseInputSource source = inEvent.source;
    // Lets the drag continue past the screen edge; mouseUp switches it off again.
    source.enableUnboundedMouseMovement(true, false);
}

void EnvelopeShapeScreen::mouseDrag(const juce::MouseEvent& inEvent)
{
    const int32_t id = mParamIds[kParamCont];
    DeclarativeUI::IParameterController* controller = id != -1 ? GetParameterController(id) : nullptr;
    const int y = inEvent.getPosition().y;
    // Each pixel is worth 1/600 of the range, and upward movement is positive: 60 pixels up add
    // 0.1. The reference row moves along with every event, so after hitting 0 or 1 the value
    // reacts at once when the direction turns.
    const float delta = float(mReferenceY - y) * 0.0016666667f;
    mReferenceY = y;
    if (controller == nullptr || delta == 0.0f)
        return;
    // The gesture opens on the first real movement, so a plain click leaves no empty edit behind.
    if (!mEditing)
    {
        controller->BeginGesture();
        mEditing = true;
    }
    SetParamValue(id, false, std::clamp(controller->GetValue() + delta, 0.0f, 1.0f));
}

void EnvelopeShapeScreen::mouseUp(const juce::MouseEvent& inEvent)
{
    // mEditing is set only after a controller was found, which is why the lookup is not tested
    // again.
    if (mEditing)
        GetParameterController(mParamIds[kParamCont])->EndGesture();
    mEditing = false;
    juce::MouseInputSource source = inEvent.source;
    if (source.isUnboundedMouseMovementEnabled())
    {
        source.enableUnboundedMouseMovement(false, false);
        // Unbounded movement can carry the pointer far away, so it is returned to where the press
        // began.
        source.setScreenPosition(localPointToGlobal(inEvent.mouseDownPosition));
    }
}

// ---- the grain's window -------------------------------------------------------------------------

GrainShapeScreen* GrainShapeScreen::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                           SShared& ioShared)
{
    auto screen = std::make_unique<GrainShapeScreen>(inName, ReadParams(inNode, inName, ioShared));
    screen->ReadShapeOrder(inNode, ioShared, "[GrainShapeScreen] grainshapescreen");
    return screen.release();
}

// The count matches codes 0 to 8 of ShapeValue and limits the length of a shape order.
GrainShapeScreen::GrainShapeScreen(const std::string& inName, DeclarativeUI::ParamListDescription inParams)
    : EnvelopeShapeScreen(inName, std::move(inParams), 9)
{
}

void GrainShapeScreen::Band(float inHeight, float& outBottom, float& outHeight) const
{
    // The windowed sinc dips below zero: it is drawn higher.
    outBottom = (GetShapeCode() == 4 ? 0.2f : 0.1f) * inHeight;
    outHeight = (GetShapeCode() == 4 ? 0.7f : 0.8f) * inHeight;
}

float GrainShapeScreen::ShapeValue(int32_t inCode, float t, float /*inX*/, float /*inWidth*/) const
{
    const float p = mValue;
    // Keeps q at 0.001 or more, so that e, a divisor below, is never zero.
    const float q = 0.999f * p + 0.001f;
    const float e = std::exp(10.0f * q) - 1.0f;
    switch (inCode)
    {
    case 0:
    {
        // A triangle peaking at c, which stays within 0.001..0.999 so that neither slope divides
        // by zero. With p = 0.5 the peak is at 0.5, and t = 0.25 gives 0.5.
        const float c = 0.998f * p + 0.001f;
        return t <= c ? t / c : (t - 1.0f) / (c - 1.0f);
    }
    case 1:
    case 2:
    {
        // A plateau with ramps of length p / 2 at both ends, straight for code 1 and sine-shaped
        // for code 2. With p = 0.5, t = 0.1 on the straight ramp gives 0.1 / 0.25 = 0.4. At p = 0
        // there is no ramp, and the early return avoids dividing by zero.
        const float r = p / 2.0f;
        const float edge = std::min(t, 1.0f - t);
        if (edge >= r || r <= 0.0f)
            return 1.0f;
        return inCode == 1 ? edge / r : std::sin(edge * 6.2831855f / p + 4.712389f) * 0.5f + 0.5f;
    }
    // A bell centred on 0.5 whose spread is q / 4: at p = 1, t = 0.25 gives exp(-0.5), about 0.61.
    case 3: return std::exp(-0.5f * (t - 0.5f) * (t - 0.5f) / ((q / 4.0f) * (q / 4.0f)));
    case 4:
    {
        // At the centre b is 0 and the quotient below would be 0 / 0; its limit is 1. The factor w
        // fades the first and last tenth to zero.
        if (t == 0.5f)
            return 1.0f;
        const float a = 28.274334f * p + 3.1415927f;
        const float b = a * (t - 0.5f);
        float w = 1.0f;
        if (t < 0.1f)
            w = std::sin(t * 31.415928f + 4.712389f) * 0.5f + 0.5f;
        else if (1.0f - t < 0.1f)
            w = std::sin((1.0f - t) * 31.415928f + 4.712389f) * 0.5f + 0.5f;
        return std::sin(b + 31.415928f) * w / b;
    }
    case 5: return (std::exp(10.0f * q * t) - 1.0f) / e;
    case 6: return (std::exp(10.0f * q * (1.0f - t)) - 1.0f) / e;
    case 7:
        if (t < 0.25f)
            return 4.0f * t;
        // Meets the straight rise at t = 0.25, where the exponent is 10 * q and the quotient is 1,
        // then falls to 0 at t = 1. Code 8 is the mirror image.
        return t >= 1.0f ? 0.0f : (std::exp(10.0f * q * 1.3333334f * (1.0f - t)) - 1.0f) / e;
    case 8:
    {
        const float u = 1.0f - t;
        if (u < 0.25f)
            return 4.0f * u;
        return u >= 1.0f ? 0.0f : (std::exp(13.333334f * q * t) - 1.0f) / e;
    }
    default: return 0.0f;
    }
}

// ---- the trance gate's step ---------------------------------------------------------------------

TranceGateShapeScreen* TranceGateShapeScreen::Create(const rapidxml::xml_node<char>* inNode,
                                                     const std::string& inName, SShared& ioShared)
{
    auto screen = std::make_unique<TranceGateShapeScreen>(inName, ReadParams(inNode, inName, ioShared));
    screen->ReadShapeOrder(inNode, ioShared, "[TranceGateShapeScreen] TranceGateShapeScreen");
    return screen.release();
}

TranceGateShapeScreen::TranceGateShapeScreen(const std::string& inName, DeclarativeUI::ParamListDescription inParams)
    : EnvelopeShapeScreen(inName, std::move(inParams), 5)
{
}

// The same strip serves all five shapes, since their values stay within 0..1.
void TranceGateShapeScreen::Band(float inHeight, float& outBottom, float& outHeight) const
{
    outBottom = 0.1f * inHeight;
    outHeight = inHeight - 2.0f * outBottom;
}

float TranceGateShapeScreen::ShapeValue(int32_t inCode, float t, float inX, float inWidth) const
{
    const float p = mValue;
    const float q = 0.99f * p + 0.001f;
    // k sets the bend of codes 1 and 2 and runs from about 7 down to about -7. At 0 their quotient
    // would be 0 / 0, so they use the straight line it tends to. At p = 0, code 2 is still only
    // about 0.03 at t = 0.5.
    const float k = 7.0f - 14.0f * q;
    switch (inCode)
    {
    case 0: return t < q ? t / q : (t - 1.0f) / (q - 1.0f);
    case 1: return k == 0.0f ? 1.0f - t : (std::exp(k * (1.0f - t)) - 1.0f) / (std::exp(k) - 1.0f);
    case 2: return k == 0.0f ? t : (std::exp(k * t) - 1.0f) / (std::exp(k) - 1.0f);
    case 3:
    {
        // Ramp length at both ends: 0.5 at p = 0, which makes a triangle, down to 0.1 at p = 1,
        // with a plateau of 1 between the ramps.
        const double d = 0.5 - 0.4 * double(p);
        if (double(t) < d)
            return float(double(t) / d);
        if (double(1.0f - t) < d)
            return float(double(1.0f - t) / d);
        return 1.0f;
    }
    // A pulse that compares the pixel column itself with a share of the width: p = 0.4 gives 0.4,
    // hence 80 pixels for a width of 200.
    case 4: return inX < (0.75f * p + 0.1f) * inWidth ? 1.0f : 0.0f;
    default: return 0.0f;
    }
}

} // namespace Corvane::JuceCorvaneLib
