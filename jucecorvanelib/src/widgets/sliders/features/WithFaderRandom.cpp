// The random faders: the reachable range and the generated value, drawn over or as the fader, and
// the tooltip of the generated value.
#include "jucecorvanelib/src/widgets/sliders/features/WithFaderRandom.h"

#include "basictools/stlutils/StringUtils.h"
#include "jucecorvanelib/src/widgets/sliders/features/DragFeatures.h"
#include "jucecorvanelib/src/widgets/sliders/features/FeatureSupport.h"

#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Node = rapidxml::xml_node<char>;

// Zero means the parameter has no steps: no controller on the slider, none for this id, or a
// continuous one. FaderColour and GeneratedText check for at least 1 before calling StepOf.
int32_t StepCount(const ISlider& inSlider, int32_t inParamId)
{
    if (!inSlider.HasParameterController())
        return 0;
    const auto* controller = inSlider.GetParameterController(inParamId);
    return controller != nullptr && controller->IsDiscrete() ? controller->GetDiscreteValueCount() : 0;
}

// Cuts 0..1 into inCount equal bands and returns the zero-based band. With 5 steps, 0.5 gives 2,
// while 1.0 gives 5 and is clamped to 4. inCount must be at least 1, because std::clamp requires
// an upper bound not below the lower one.
int32_t StepOf(float inPosition, int32_t inCount)
{
    return std::clamp(int32_t(inPosition * float(inCount)), 0, inCount - 1);
}
} // namespace

// ---- random fader --------------------------------------------------------------------------------------

void WithFaderRandom::SetAttributes(const Node* inNode, const std::string& inName, SShared& ioShared,
                                    const SParameterAttribute& inParameters)
{
    // The base class goes first because the default of "rand-fader-color" below is derived from
    // mColour.
    WithFader::SetAttributes(inNode, inName, ioShared, inParameters);
    mRandAmountIndex = FindParamTitle(inParameters, "rand-amount");
    mDeviationIndex = FindParamTitle(inParameters, "deviation");
    mRandLockIndex = FindParamTitle(inParameters, "rand-lock");
    const FeatureAttributes attributes(inNode, ioShared);
    mRandColour = attributes.Colour("rand-color", mRandColour);
    // Without its own attribute the marker takes the fader's colour at alpha 0x4C, 76 of 255 or
    // about 30 percent.
    mRandFaderColour = attributes.Colour("rand-fader-color", mColour.withAlpha(juce::uint8(0x4C)));
    mRandAmount = attributes.Number("rand-default-value", mRandAmount);
    mTriangleRandom = attributes.Flag("triangle-random", mTriangleRandom);
    mShowRandomBackground = attributes.Flag("show-random-background", mShowRandomBackground);
    mScaledRandAmount = attributes.Flag("scaled-rand-amount", mScaledRandAmount);
    GetSlider().RegisterSlot<void(int)>("ShowRandomBackground", DeclarativeUI::SignatureIndexOf<void(int)>,
                                        [this](int inValue) {
                                            mShowRandomBackground = inValue > 0;
                                            GetSlider().repaint();
                                        });
}

// Caches the amount, deviation and lock that painting reads later; a change of another parameter
// returns without a repaint. The deviation position 0..1 is stretched to -1..1, so 0.5 becomes 0
// and 0.75 becomes 0.5. The lock counts as on above 0.5.
void WithFaderRandom::ParameterValueChanged(int32_t inParamId)
{
    ISlider& slider = GetSlider();
    if (inParamId == -1)
        return;
    // An index of -1 means the slider has no such parameter, so it is tested before the id is
    // looked up.
    if (mRandAmountIndex != -1 && inParamId == ParamIdAt(slider, mRandAmountIndex))
        mRandAmount = slider.GetPosition(inParamId);
    else if (mDeviationIndex != -1 && inParamId == ParamIdAt(slider, mDeviationIndex))
        mDeviation = 2.0f * slider.GetPosition(inParamId) - 1.0f;
    else if (mRandLockIndex != -1 && inParamId == ParamIdAt(slider, mRandLockIndex))
        mRandLock = slider.GetPosition(inParamId) > 0.5f;
    else
        return;
    slider.repaint();
}

// Turns a draw in -1..1 into an offset from inValue. The plain mode returns the draw unchanged and
// leaves scaling to GeneratedValue. The triangular mode inverts the cumulative distribution of a
// triangle that peaks at offset 0 and spans low to high, so for amounts up to 1 the result stays
// within 0..1.
float WithFaderRandom::Deviation(float inValue, float inAmount, float inDraw, bool inTriangle)
{
    if (!inTriangle)
        return inDraw;
    const float low = -inValue * inAmount;
    const float high = (1.0f - inValue) * inAmount;
    // An amount of 0 makes the span empty, and the division below would be by zero.
    if (high - low <= 0.0f)
        return 0.0f;
    // Maps the draw to a probability 0..1; f is the share of the distribution below offset 0. For
    // value 0.8 and amount 0.5, low is -0.4, high is 0.1 and f is 0.8, so a draw of 0 gives q =
    // 0.5 and an offset of about -0.084.
    const float q = inDraw * 0.5f + 0.5f;
    const float f = -low / (high - low);
    if (f > q)
        return low + std::sqrt(q * -low * (high - low));
    // Upper branch of the inverse; the first factor is 1 - q, so a draw of 1 lands exactly on
    // high.
    return high - std::sqrt((0.5f - inDraw * 0.5f) * high * (high - low));
}

float WithFaderRandom::GeneratedValue(bool inScaled) const
{
    const float value = GetSlider().GetPaintedPosition();
    float deviation = Deviation(value, mRandAmount, mDeviation, mTriangleRandom);
    // The triangular draw already spans the amount.
    if (inScaled && !mTriangleRandom)
        deviation *= mRandAmount;
    // The plain draw can leave the range: value 0.7 with deviation 0.5 gives 1.2 unscaled, clamped
    // to 1, but 0.8 when scaled by an amount of 0.2.
    return std::clamp(value + deviation, 0.0f, 1.0f);
}

// Snaps to one of n positions spread evenly from 0 to 1, both ends included. With n = 5, 0.3 falls
// in step 1 and becomes 0.25. Continuous parameters pass through unchanged.
float WithFaderRandom::Quantised(float inPosition) const
{
    const ISlider& slider = GetSlider();
    const auto* controller = slider.HasParameterController() ? slider.GetParameterController(slider.GetPaintedParamId())
                                                             : nullptr;
    if (controller == nullptr || !controller->IsDiscrete())
        return inPosition;
    const int32_t n = controller->GetDiscreteValueCount();
    // A single step would otherwise divide by n - 1 = 0.
    if (n <= 1)
        return 0.0f;
    return float(std::max(0, std::min(n - 1, int32_t(inPosition * float(n))))) / float(n - 1);
}

// mSize applies at the reference height and grows with the slider: 20 at reference 200 becomes 30
// at height 300. Without a reference the slider's own height is used, at least 1 to avoid dividing
// by zero.
float WithFaderRandom::Thickness() const
{
    const ISlider& slider = GetSlider();
    const float reference = slider.mReferenceHeight > 0.0f ? slider.mReferenceHeight : float(std::max(1, slider.getHeight()));
    return float(slider.getHeight()) * mSize / reference;
}

void WithFaderRandom::PaintFeature(juce::Graphics& g)
{
    ISlider& slider = GetSlider();
    // A fully zero mRandColour hides the marker as well as the range, although the marker is
    // filled with mRandFaderColour.
    if (mRandColour.getARGB() != 0 && mRandAmount > 0.0f && !mRandLock)
    {
        const float value = slider.GetPaintedPosition();
        const float t = Thickness();
        if (mShowRandomBackground)
        {
            // The range ends are clamped to the travel: value 0.9 with amount 0.3 covers 0.6 to
            // 1.0.
            const auto low = slider.GetThumbBounds(std::clamp(value - mRandAmount, 0.0f, 1.0f), t);
            const auto high = slider.GetThumbBounds(std::clamp(value + mRandAmount, 0.0f, 1.0f), t);
            g.setColour(mRandColour);
            g.fillRect(juce::Rectangle<float>(low.getX(), high.getY(), low.getWidth(), low.getBottom() - high.getY()));
        }
        const auto marker = slider.GetThumbBounds(Quantised(GeneratedValue(mScaledRandAmount)), t);
        const bool horizontal = slider.mDragDirection == ISliderAttribute::kHorizontal;
        g.setColour(mRandFaderColour);
        // The marker is a 2 pixel line across the travel, centred where a handle at the generated
        // value would be.
        g.fillRect(horizontal ? marker.withSizeKeepingCentre(2.0f, marker.getHeight())
                              : marker.withSizeKeepingCentre(marker.getWidth(), 2.0f));
    }
    // The fader is painted last so that it lies over the range and the marker.
    WithFader::PaintFeature(g);
}

// ---- random fader with its tooltip ---------------------------------------------------------------------

void WithFaderRandomAndTooltip::SetAttributes(const Node* inNode, const std::string& inName, SShared& ioShared,
                                              const SParameterAttribute& inParameters)
{
    const auto& constants = ioShared.mDoubleConstants;
    mIsOctave = XMLUtils::GetBoolAttribute("is-octave", inNode, nullptr, mIsOctave, constants);
    WithFaderRandom::SetAttributes(inNode, inName, ioShared, inParameters);
    if (const auto* colours = inNode->first_attribute("discrete-colors"))
    {
        std::vector<std::string> items;
        SplitString(XMLUtils::AttributeText(colours), items, ",");
        // A given list replaces the previous colours; entry k belongs to step k.
        mDiscreteColours.clear();
        for (const std::string& item : items)
            mDiscreteColours.push_back(AColour::GetColourFromString(ioShared, item));
    }
    mOffColour = AColour::GetOptionalColourAttribute("off-color", inNode, nullptr, ioShared).value_or(mOffColour);
    ISlider& slider = GetSlider();
    if (mDeviationIndex >= 0)
        slider.RegisterSlot<void()>("ResetDeviation", DeclarativeUI::SignatureIndexOf<void()>, [this] {
            // Position 0.5 is read back as deviation 0 by ParameterValueChanged.
            WriteAsEdit(GetSlider(), ParamIdAt(GetSlider(), mDeviationIndex), 0.5f);
        });
    if (mOffColour.getARGB() != ISlider::kUnsetArgb)
        slider.RegisterSlot<void(int)>("SetOff", DeclarativeUI::SignatureIndexOf<void(int)>,
                                       [this](int inValue) { mIsOff = inValue == 1; });
}

float WithFaderRandomAndTooltip::FaderPosition() const
{
    if (mRandLock)
        return GetSlider().GetPaintedPosition();
    const float generated = GeneratedValue(true);
    // Octave mode has five stops from -2 to 2, and the cast truncates towards zero: 0.9 gives 1.6,
    // then 1, then position 0.75. Everything strictly between 0.25 and 0.75 lands on 0.5.
    if (mIsOctave)
        return float(int32_t(generated * 4.0f - 2.0f) + 2) * 0.25f;
    return Quantised(generated);
}

// The first match wins: off colour, step colour, hover colour, base colour. Steps beyond the end
// of the colour list fall through to the last two.
juce::Colour WithFaderRandomAndTooltip::FaderColour(float inPosition) const
{
    if (mIsOff)
        return mOffColour;
    const ISlider& slider = GetSlider();
    const int32_t n = StepCount(slider, slider.GetPaintedParamId());
    if (n >= 1)
    {
        const auto k = size_t(StepOf(inPosition, n));
        if (k < mDiscreteColours.size())
            return mDiscreteColours[k];
    }
    if (slider.IsHoveredOrDragged() && !slider.IsMouseOverSlider() && mHoverColour.getARGB() != 0)
        return mHoverColour;
    return mColour;
}

// Neither base class's painting is called, so the handle itself sits at the generated value
// instead of a marker beside it.
void WithFaderRandomAndTooltip::PaintFeature(juce::Graphics& g)
{
    ISlider& slider = GetSlider();
    const float position = FaderPosition();
    const float t = Thickness() * (slider.IsHoveredOrDragged() ? mHoverSizeRatio : 1.0f);
    const auto bounds = slider.GetThumbBounds(position, t);
    const juce::Colour colour = FaderColour(position);
    DrawShape(g, bounds, colour);
    // Adds a rectangular tint over the handle's bounds at alpha 0x33, 51 of 255 or 20 percent.
    g.setColour(colour.withAlpha(juce::uint8(0x33)));
    g.fillRect(bounds);
}

// Returns an empty string when locked or when the generated value matches the set one.
std::string WithFaderRandomAndTooltip::GeneratedText() const
{
    if (mRandLock)
        return {};
    const ISlider& slider = GetSlider();
    const float generated = GeneratedValue(true);
    const float value = slider.GetPaintedPosition();
    const int32_t n = StepCount(slider, slider.GetPaintedParamId());
    if (n >= 1)
    {
        int32_t number = 0;
        int32_t position = 0;
        if (mIsOctave)
        {
            // Same truncation as in FaderPosition; adding 2 turns -2..2 into the step index 0..4
            // compared below.
            number = int32_t(generated * 4.0f - 2.0f);
            position = number + 2;
        }
        else
        {
            position = StepOf(generated, n);
            // Steps are shown counting from 1: with 5 steps, 0.9 is step 4 and reads "Generated:
            // 5".
            number = position + 1;
        }
        if (position == StepOf(value, n))
            return {};
        return "Generated: " + std::to_string(number) + " / Initial: @";
    }
    // Continuous values within one hundredth of the range count as equal.
    if (std::abs(generated - value) <= 0.01f)
        return {};
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", double(slider.GetMappingFor(-1).ToPlain(generated)));
    return std::string("Generated: ") + text + " / Initial: @";
}

bool WithFaderRandomAndTooltip::HandleMouseAction(int32_t inKind, const juce::MouseEvent& inEvent, int32_t& ioParamId)
{
    ISlider& slider = GetSlider();
    // Pressing, dragging or releasing on the painted parameter puts the deviation back to its
    // midpoint. The id is checked before the base class receives ioParamId by reference and may
    // change it.
    if ((inKind == ISlider::kPress || inKind == ISlider::kRelease || inKind == ISlider::kDrag) && mDeviationIndex >= 0 &&
        ioParamId == slider.GetPaintedParamId())
        WriteAsEdit(slider, ParamIdAt(slider, mDeviationIndex), 0.5f);
    // Refreshed on every action kind, before the base class handles it.
    slider.mStandardTooltip = GeneratedText();
    return WithFader::HandleMouseAction(inKind, inEvent, ioParamId);
}

} // namespace Corvane::JuceCorvaneLib
