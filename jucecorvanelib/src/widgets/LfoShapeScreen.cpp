#include "jucecorvanelib/src/widgets/LfoShapeScreen.h"

#include "basictools/CException.h"
#include "basictools/stlutils/StringUtils.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Corvane::JuceCorvaneLib
{

using Node = rapidxml::xml_node<char>;

namespace
{
constexpr int32_t kSine = 0;
constexpr int32_t kTriangle = 1;
constexpr int32_t kSquare = 2;
constexpr int32_t kSampleAndHold = 3;
constexpr int32_t kSaw = 4;

bool IsSmooth(int32_t inShape)
{
    return inShape == kSine || inShape == kTriangle;
}

float ShapeSample(int32_t inShape, float inPosition)
{
    switch (inShape)
    {
    case kSine: return std::sin(inPosition * 6.2831855f - 1.5707964f);
    case kTriangle: return inPosition > 0.5f ? 3.0f - 4.0f * inPosition : 4.0f * inPosition - 1.0f;
    case kSquare:
    case kSampleAndHold: return inPosition <= 0.5f ? 1.0f : -1.0f;
    case kSaw: return 1.0f - 2.0f * inPosition;
    default: return 2.0f * inPosition - 1.0f;
    }
}
} // namespace

LfoShapeScreen* LfoShapeScreen::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    const SParameterAttribute parameters = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    return new LfoShapeScreen(inName, ioShared.mParamControllerGenerator, parameters.mParamIds,
                              parameters.mParamNames);
}

LfoShapeScreen::LfoShapeScreen(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                               std::vector<uint32_t> inParamIds, const std::vector<std::string>& inTitles)
    : OpenGLRenderedSmartComponent(inName), IViewControlled(inGenerator, inParamIds, this)
{
    if (inParamIds.size() > kRoleCount)
        throw CException("[LfoShapeScreen] Too many parameters.", __FILE__, __LINE__);
    mRoleIds.fill(kNoParam);
    for (size_t i = 0; i < inTitles.size() && i < inParamIds.size(); ++i)
        for (size_t role = 0; role < kRoleCount; ++role)
            if (inTitles[i] == kRoleNames[role])
                mRoleIds[role] = inParamIds[i];
    const auto showFade = [this](bool inShown) {
        mFadeShown = inShown;
        repaint();
    };
    RegisterSlot<void()>("DisplayFadeCurve", DeclarativeUI::SignatureIndexOf<void()>, [showFade] { showFade(true); });
    RegisterSlot<void()>("HideFadeCurve", DeclarativeUI::SignatureIndexOf<void()>, [showFade] { showFade(false); });
}

void LfoShapeScreen::InitSpecificFromXML(const Node* inNode, const Node* inStyle, SShared& ioShared)
{
    mUnipolar = XMLUtils::GetBoolAttribute("unipolar", inNode, inStyle, false, ioShared.mDoubleConstants);
    if (const auto colour = AColour::GetOptionalColourAttribute("fade-color", inNode, inStyle, ioShared))
        mFadeColour = *colour;
    if (XMLUtils::FindAttribute("waveforms", inNode, inStyle) == nullptr)
        return;
    std::vector<std::string> names;
    SplitString(XMLUtils::GetResolvedStringAttribute(ioShared, "waveforms", inNode, inStyle, {}), names, ",");
    std::vector<int32_t> order;
    for (const std::string& name : names)
    {
        const auto found = std::find_if(kShapeNames.begin(), kShapeNames.end(),
                                        [&](const char* inShape) { return name == inShape; });
        if (found == kShapeNames.end())
            throw CException(getName().toStdString() + ": waveforms: '" + name + "' not found.", __FILE__, __LINE__);
        order.push_back(int32_t(found - kShapeNames.begin()));
    }
    // A list of commas alone names nothing to draw.
    if (order.empty())
        throw CException(getName().toStdString() + ": waveforms: no shape given.", __FILE__, __LINE__);
    mShapeOrder = std::move(order);
}

void LfoShapeScreen::UpdateLayout()
{
    const int width = std::max(getWidth(), 0);
    const float step = width > 0 ? 1.0f / float(width) : 0.0f;
    for (size_t shape = 0; shape < mTables.size(); ++shape)
    {
        std::vector<float>& table = mTables[shape];
        table.resize(size_t(width));
        float position = 0.0f;
        for (float& sample : table)
        {
            sample = ShapeSample(int32_t(shape), position);
            position = std::min(position + step, 1.0f);
        }
    }
    mCurve.assign(size_t(width), 0.0f);
    RebuildCurve();
    OpenGLRenderedSmartComponent::UpdateLayout();
    repaint();
}

float LfoShapeScreen::ValueOf(Role inRole) const
{
    return GetParameterController(int32_t(mRoleIds[size_t(inRole)]))->GetValue();
}

void LfoShapeScreen::ParameterValueChanged(int32_t /*inParamId*/)
{
    // Every shown role is read again: a change of any of them redraws the cycle.
    const float shape = mRoleIds[kShape] == kNoParam ? mShapePosition
                                                     : ValueOf(kShape) * float(mShapeOrder.size() - 1);
    const float symmetry = mRoleIds[kSymmetry] == kNoParam ? mSymmetry : ValueOf(kSymmetry);
    const float phase = mRoleIds[kPhase] == kNoParam ? mPhase : ValueOf(kPhase);
    const bool unipolar = mRoleIds[kUnipolar] == kNoParam ? mUnipolar : ValueOf(kUnipolar) > 0.0f;
    if (const float fade = mRoleIds[kFade] == kNoParam ? mFade : ValueOf(kFade); fade != mFade)
    {
        mFade = fade;
        if (mFadeShown)
            repaint();
    }
    if (shape == mShapePosition && symmetry == mSymmetry && phase == mPhase && unipolar == mUnipolar)
        return;
    mShapePosition = shape;
    mSymmetry = symmetry;
    mPhase = phase;
    mUnipolar = unipolar;
    RebuildCurve();
    repaint();
}

// The cycle morphed from shape A to shape B by the fraction of the shape position; the part before
// the symmetry point is stretched over the first half of the tables, the rest over the second.
void LfoShapeScreen::RebuildCurve()
{
    const size_t count = mCurve.size();
    if (count == 0)
        return;
    const size_t last = mShapeOrder.size() - 1;
    const size_t k = std::min(size_t(std::max(mShapePosition, 0.0f)), last);
    const int32_t shapeA = mShapeOrder[k];
    const int32_t shapeB = mShapeOrder[std::min(k + 1, last)];
    const float f = std::fmod(mShapePosition, 1.0f);
    const std::vector<float>& a = mTables[size_t(shapeA)];
    const std::vector<float>& b = mTables[size_t(shapeB)];

    const float n = float(count);
    const float s = mSymmetry * n;
    const float half = n / 2.0f;
    const float quarter = n / 4.0f;
    // Smooth shapes start a quarter cycle later, so that all of them start their cycle at zero.
    const float g = shapeA < shapeB ? ((1.0f - 2.0f * f) * quarter) / (1.0f - f) : 0.0f;
    float offset = 0.0f;
    if (IsSmooth(shapeA) && IsSmooth(shapeB))
        offset = quarter;
    else if (IsSmooth(shapeA) != IsSmooth(shapeB))
    {
        if (f >= 0.5f)
            offset = IsSmooth(shapeA) ? 0.0f : quarter;
        else
            offset = shapeA <= shapeB ? g : half * f;
    }
    for (size_t i = 0; i < count; ++i)
    {
        const float p = std::fmod(offset * 2.0f * s * (1.0f / n) + float(i) + mPhase * n, n);
        const float warped = p >= s ? (p - s) * (half / (n - s)) + half : p * half * (1.0f / s);
        const size_t whole = size_t(warped);
        const float t = warped - float(whole);
        const size_t i0 = whole % count;
        const size_t i1 = (whole + 1) % count;
        const float va = a[i1] * t + a[i0] * (1.0f - t);
        const float vb = b[i1] * t + b[i0] * (1.0f - t);
        mCurve[i] = (vb - va) * f + va;
    }
}

std::optional<juce::Path> LfoShapeScreen::FadeOverlay() const
{
    if (!mFadeShown)
        return std::nullopt;
    const float w = float(getWidth()), h = float(getHeight());
    juce::Path overlay;
    overlay.addQuadrilateral(0.0f, h, std::clamp(mFade, 0.0f, 1.0f) * w, 0.0f, w, 0.0f, w, h);
    return overlay;
}

void LfoShapeScreen::PaintContent(juce::Graphics& g)
{
    ADrawable& drawable = *GetCurrentDrawable();
    drawable.mBackground.FillShape(g, drawable.ComputeShape(std::nullopt));
    const float w = float(getWidth());
    const float h = float(getHeight());
    const float scale = GetScale();
    const float bandBottom = 0.1f * h;
    const float bandHeight = 0.8f * h;
    // Heights are measured upwards from the bottom edge.
    const float zero = mUnipolar ? h - (bandBottom - 3.0f * scale) : h / 2.0f;
    const juce::Colour border = drawable.mBorder.GetColour();
    g.setColour(border.withAlpha(juce::uint8(std::lround(border.getAlpha() * 0.8f))));
    g.fillRect(juce::Rectangle<float>(0.0f, zero - 0.5f * scale, w, scale));
    if (mCurve.empty())
        return;

    juce::Path curve;
    for (size_t i = 0; i < mCurve.size(); ++i)
    {
        const float y = h - ((mCurve[i] * 0.5f + 0.5f) * bandHeight + bandBottom);
        if (i == 0)
            curve.startNewSubPath(0.0f, y);
        else
            curve.lineTo(float(i), y);
    }
    juce::Path fill(curve);
    fill.lineTo(float(mCurve.size() - 1), zero);
    fill.lineTo(0.0f, zero);
    fill.closeSubPath();
    const juce::Colour colour = drawable.mForeground.GetColour();
    g.setColour(colour.withMultipliedAlpha(0.25f));
    g.fillPath(fill);
    g.setColour(colour);
    g.strokePath(curve, juce::PathStrokeType(2.0f * scale, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    if (const auto overlay = FadeOverlay())
    {
        g.setColour(mFadeColour);
        g.fillPath(*overlay);
    }
}

} // namespace Corvane::JuceCorvaneLib
