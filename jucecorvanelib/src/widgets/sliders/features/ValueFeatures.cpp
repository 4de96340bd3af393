// The ghost, secondary-parameter, hide-on-default and varying-colour features.
#include "jucecorvanelib/src/widgets/sliders/features/ValueFeatures.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/widgets/sliders/features/DragFeatures.h"
#include "jucecorvanelib/src/widgets/sliders/features/FeatureSupport.h"

#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Node = rapidxml::xml_node<char>;
constexpr const char* kValueFeaturesSource = "src/widgets/sliders/features/ValueFeatures";
// Shift, ctrl or the right button.
constexpr int kSecondaryModifiers = 0x23;
} // namespace

// ---- ghost --------------------------------------------------------------------------------------------

void WithGhost::AddAttributesToMap(DeclarativeUI::AttributesMap& ioMap)
{
    DefFeatureMember(ioMap, "ghost-color", &WithGhost::mGhostColour, juce::Colour(0x3FFFFFFFu));
}

void WithGhost::SetAttributes(const Node* inNode, const std::string& /*inName*/, SShared& ioShared,
                              const SParameterAttribute& /*inParameters*/)
{
    mGhostColour = FeatureAttributes(inNode, ioShared).Colour("ghost-color", mGhostColour);
}

void WithGhost::PaintFeature(juce::Graphics& g)
{
    ISlider& slider = GetSlider();
    const float ghost = slider.mGhostValue;
    if (ghost < 0.0f)
        return;
    const float value = slider.GetPosition(-1);
    slider.PaintValueSpan(g, mGhostColour, slider.GetMidiTint(-1), false, value, ghost - value);
}

// ---- secondary parameter ------------------------------------------------------------------------------

void WithSecondaryParam::AddAttributesToMap(DeclarativeUI::AttributesMap& ioMap)
{
    DefFeatureMember(ioMap, "show-both-params", &WithSecondaryParam::mShowBothParams, false);
    DefFeatureMember(ioMap, "secondary-color", &WithSecondaryParam::mSecondaryColour, juce::Colour(0xFFFFFFFFu));
    DefFeatureMember(ioMap, "hide-secondary-tooltip", &WithSecondaryParam::mHideSecondaryTooltip, false);
}

void WithSecondaryParam::SetAttributes(const Node* inNode, const std::string& inName, SShared& ioShared,
                                       const SParameterAttribute& inParameters)
{
    // Keeps the index within the slider's parameters, not the id; the other methods turn it into
    // an id through ParamIdAt each time they need one. The check for -1 lets them rely on the
    // index having been found.
    mSecondaryIndex = FindParamTitle(inParameters, "secondary");
    if (mSecondaryIndex == -1)
        throw CException("(" + inName + ") WithSecondaryParam requires a multiple-param with title \"secondary\" ",
                         kValueFeaturesSource, __LINE__);
    const FeatureAttributes attributes(inNode, ioShared);
    mHideSecondaryTooltip = attributes.Flag("hide-secondary-tooltip", mHideSecondaryTooltip);
    mShowBothParams = attributes.Flag("show-both-params", mShowBothParams);
    mSecondaryColour = attributes.Colour("secondary-color", mSecondaryColour);
}

// The marker appears only when both parameters are shown. Otherwise HandleMouseAction switches the
// slider to painting the secondary parameter for the length of the gesture.
void WithSecondaryParam::PaintFeature(juce::Graphics& g)
{
    if (!mShowBothParams)
        return;
    ISlider& slider = GetSlider();
    const int32_t id = ParamIdAt(slider, mSecondaryIndex);
    slider.PaintValueMarker(g, mSecondaryColour, slider.GetMidiTint(id), id, slider.GetPosition(id));
}

// Redirects a gesture by rewriting ioParamId and returns false on every path, so it never reports
// the event as handled. A gesture on anything but the slider's first parameter is left alone.
bool WithSecondaryParam::HandleMouseAction(int32_t inKind, const juce::MouseEvent& inEvent, int32_t& ioParamId)
{
    ISlider& slider = GetSlider();
    if (ioParamId != ParamIdAt(slider, 0))
        return false;
    const bool modified = (inEvent.mods.getRawFlags() & kSecondaryModifiers) != 0;
    if (inKind == ISlider::kRelease)
    {
        // Undoes the switch made by the press. The flag must be read before it is cleared below,
        // or the slider would go on painting the secondary parameter.
        if (mSecondaryActive && !mShowBothParams)
            slider.SetParamIdxToPaint(0);
        mSecondaryActive = false;
    }
    if (inKind == ISlider::kPress && modified)
    {
        // Latches the choice for the whole gesture: later drag events go to the secondary
        // parameter even if shift or ctrl has been let go.
        mSecondaryActive = true;
        if (!mShowBothParams)
            slider.SetParamIdxToPaint(mSecondaryIndex);
    }
    // By now a release has cleared the latch, so for a release the modifiers held at that moment
    // decide. A double click with modifiers is redirected even when the latch is not set.
    if (mSecondaryActive || ((inKind == ISlider::kRelease || inKind == ISlider::kDoubleClick) && modified))
        ioParamId = ParamIdAt(slider, mSecondaryIndex);
    return false;
}

// Gives the slider's own sensitivity for the secondary parameter unless ctrl is down. Without
// this, shift, which selects that parameter, would be handled like any other drag, through
// kAttributeSensitivity.
float WithSecondaryParam::GetDragSensitivity(const juce::MouseEvent& inEvent, int32_t inParamId, float /*inPosition*/)
{
    if (inParamId == ParamIdAt(GetSlider(), mSecondaryIndex) && !inEvent.mods.isCtrlDown())
        return GetSlider().mSensitivity;
    return ISlider::kAttributeSensitivity;
}

void WithSecondaryParam::GetParamsToDisplay(std::vector<DeclarativeUI::ParamDisplayInfo>& ioInfos)
{
    if (mHideSecondaryTooltip)
        return;
    ISlider& slider = GetSlider();
    const int32_t id = ParamIdAt(slider, mSecondaryIndex);
    // The last argument tells whether a gesture is editing the secondary parameter at the moment,
    // as latched by HandleMouseAction.
    ioInfos.push_back(MakeDisplayEntry(slider, id, slider.GetParamValueText(id), slider.mTooltipColour,
                                       mSecondaryActive));
}

// Only the marker drawn by PaintFeature depends on this value, so there is nothing to repaint when
// it is not shown.
void WithSecondaryParam::ParameterValueChanged(int32_t inParamId)
{
    ISlider& slider = GetSlider();
    if (!mShowBothParams || inParamId != ParamIdAt(slider, mSecondaryIndex))
        return;
    const float value = slider.GetPosition(inParamId);
    if (value == mLastSecondaryValue)
        return;
    // Needs the old position as well as the new one, so mLastSecondaryValue may be updated only
    // afterwards. Its initial -1 differs from any position of 0 or more, so the first such change
    // is not skipped.
    slider.RepaintMarkerChange(mLastSecondaryValue, value);
    mLastSecondaryValue = value;
}

// ---- hide on default ----------------------------------------------------------------------------------

void WithHideOnDefaultValue::AddAttributesToMap(DeclarativeUI::AttributesMap& ioMap)
{
    // The spelling of the attribute is part of the XML and has to match the one read in
    // SetAttributes.
    DefFeatureMember(ioMap, "hidding-color", &WithHideOnDefaultValue::mHiddingColor, juce::Colour(0xFF555555u));
}

void WithHideOnDefaultValue::SetAttributes(const Node* inNode, const std::string& /*inName*/, SShared& ioShared,
                                           const SParameterAttribute& /*inParameters*/)
{
    const FeatureAttributes attributes(inNode, ioShared);
    mHiddingColor = attributes.Colour("hidding-color", mHiddingColor);
    mHideComponentMode = attributes.Flag("hide-component-mode", false);
}

// Compares exactly, without a tolerance: a value of 0.5001 with a default of 0.5 does not count. A
// slider without a parameter controller is never at its default, so it is neither covered nor made
// transparent.
bool WithHideOnDefaultValue::IsAtDefault() const
{
    const ISlider& slider = GetSlider();
    const int32_t id = slider.GetPaintedParamId();
    if (!slider.HasParameterController())
        return false;
    const auto* controller = slider.GetParameterController(id);
    const float value = controller->GetValue();
    return value == controller->GetDefaultValue();
}

// Acts only in hide-component mode, while PaintFeature acts only outside it, so a slider is either
// made transparent or covered, not both.
void WithHideOnDefaultValue::ParameterValueChanged(int32_t /*inParamId*/)
{
    if (!mHideComponentMode)
        return;
    ISlider& slider = GetSlider();
    const float alpha = IsAtDefault() ? 0.0f : 1.0f;
    if (slider.getAlpha() != alpha)
        slider.setAlpha(alpha);
}

void WithHideOnDefaultValue::PaintFeature(juce::Graphics& g)
{
    if (mHideComponentMode)
        return;
    ISlider& slider = GetSlider();
    // True when a child of the slider has the keyboard focus but the slider itself has not: the
    // first call counts children, the second does not.
    const bool focusInside = slider.hasKeyboardFocus(true) && !slider.hasKeyboardFocus(false);
    // The cover would hide what the user is working on, so it is left out while the mouse button
    // is down on the slider or a child has the focus, even at the default value.
    if (!IsAtDefault() || slider.isMouseButtonDown() || focusInside)
        return;
    auto* drawable = slider.GetCurrentDrawable();
    float border = drawable->GetBorderEnabled() ? drawable->mBorder.GetThickness() : 0.0f;
    // A thin border still insets the cover by at least 0.1, while a disabled or zero border leaves
    // it at full size.
    if (border > 0.0f)
        border = std::max(border, 0.1f);
    const float corner = drawable->GetRoundedCornersSize();
    // Shrinks the cover by the border thickness on each side, so the border stays visible around
    // it. The drawable's corner size is used so that the cover follows a rounded background.
    const auto area = slider.getLocalBounds().toFloat().reduced(border);
    g.setColour(mHiddingColor);
    if (corner > 0.0f)
        g.fillRoundedRectangle(area, corner);
    else
        g.fillRect(area);
}

// ---- varying colour -----------------------------------------------------------------------------------

void WithVaryingColor::AddAttributesToMap(DeclarativeUI::AttributesMap& ioMap)
{
    DefFeatureMember(ioMap, "min-alpha", &WithVaryingColor::mMinAlpha, 0.5f);
    DefFeatureMember(ioMap, "max-alpha", &WithVaryingColor::mMaxAlpha, 1.0f);
    DefFeatureMember(ioMap, "alpha-origin", &WithVaryingColor::mAlphaOrigin, 0.5f);
    DefFeatureMember(ioMap, "positive-color", &WithVaryingColor::mPositiveColor, juce::Colour(0x00FFFFFFu));
    DefFeatureMember(ioMap, "neutral-color", &WithVaryingColor::mNeutralColor, juce::Colour(0x00FFFFFFu));
    DefFeatureMember(ioMap, "negative-color", &WithVaryingColor::mNegativeColor, juce::Colour(0x00FFFFFFu));
}

// Checks the numbers in the order they depend on each other: min alpha within 0 to 1, max alpha
// from min alpha to 1, then the origin within 0 to 1. The conditions are written as negated ranges
// so that a NaN, for which every comparison is false, is rejected too.
void WithVaryingColor::SetAttributes(const Node* inNode, const std::string& inName, SShared& ioShared,
                                     const SParameterAttribute& /*inParameters*/)
{
    const FeatureAttributes attributes(inNode, ioShared);
    mMinAlpha = attributes.Number("min-alpha", 0.5f);
    if (!(mMinAlpha >= 0.0f && mMinAlpha <= 1.0f))
        throw CException("(" + inName + ") WithVaryingColor: Invalid min alpha", kValueFeaturesSource, __LINE__);
    mMaxAlpha = attributes.Number("max-alpha", 1.0f);
    if (!(mMaxAlpha >= mMinAlpha && mMaxAlpha <= 1.0f))
        throw CException("(" + inName + ") WithVaryingColor: Invalid max alpha", kValueFeaturesSource, __LINE__);
    mAlphaOrigin = attributes.Number("alpha-origin", 0.5f);
    if (!(mAlphaOrigin >= 0.0f && mAlphaOrigin <= 1.0f))
        throw CException("(" + inName + ") WithVaryingColor: Invalid alpha origin", kValueFeaturesSource, __LINE__);
    mPositiveColor = attributes.Colour("positive-color", mPositiveColor);
    mNeutralColor = attributes.Colour("neutral-color", mNeutralColor);
    mNegativeColor = attributes.Colour("negative-color", mNegativeColor);
    // The two differences add up to max minus min alpha, which the checks keep from being
    // negative, so the larger one is not negative either. It is 0 only when all three numbers are
    // equal, a case ColourAt handles. With 0.2, 0.9 and an origin of 0.5 it is 0.4.
    mAlphaRange = std::max(mMaxAlpha - mAlphaOrigin, mAlphaOrigin - mMinAlpha);
}

// Has two modes. If any of the three colours is not fully transparent, the result is blended from
// them and inCurrent is ignored; otherwise inCurrent keeps its red, green and blue and only gets a
// new alpha.
juce::Colour WithVaryingColor::ColourAt(float inPosition, juce::Colour inCurrent) const
{
    if (mPositiveColor.getAlpha() != 0 || mNeutralColor.getAlpha() != 0 || mNegativeColor.getAlpha() != 0)
    {
        const juce::Colour target = inPosition >= 0.5f ? mPositiveColor : mNegativeColor;
        // Distance from the middle, scaled to 0 at 0.5 and 1 at either end. At 0.75 it is 0.5, so
        // a neutral channel of 100 and a positive one of 200 give 150.
        const float e = std::abs(2.0f * inPosition - 1.0f);
        const auto channel = [e](juce::uint8 inNeutral, juce::uint8 inTarget) {
            return juce::uint8(float(inNeutral) * (1.0f - e) + float(inTarget) * e);
        };
        return juce::Colour(channel(mNeutralColor.getRed(), target.getRed()),
                            channel(mNeutralColor.getGreen(), target.getGreen()),
                            channel(mNeutralColor.getBlue(), target.getBlue()),
                            channel(mNeutralColor.getAlpha(), target.getAlpha()));
    }
    // With the default numbers, position 0.75 gives 0.25 / 0.5 = 0.5, then an alpha of 0.75,
    // stored as 191.
    float k = std::abs(inPosition - mAlphaOrigin) / mAlphaRange;
    // A range of 0 gives NaN at the origin itself and infinity elsewhere. NaN becomes 0
    // explicitly, since clamp would pass it through, and infinity is clamped to 1.
    k = std::isnan(k) ? 0.0f : std::clamp(k, 0.0f, 1.0f);
    const float a = mMinAlpha + (mMaxAlpha - mMinAlpha) * k;
    const juce::uint8 alpha = a <= 0.0f ? 0 : a >= 1.0f ? 255 : juce::uint8(std::lround(a * 255.0f));
    return inCurrent.withAlpha(alpha);
}

// Feeds the current fill back into ColourAt. This can be repeated without drift because withAlpha
// replaces the alpha instead of multiplying it.
void WithVaryingColor::ParameterValueChanged(int32_t inParamId)
{
    ISlider& slider = GetSlider();
    if (inParamId != slider.GetPaintedParamId())
        return;
    auto& fill = slider.GetCurrentDrawable()->mBackground;
    const juce::Colour colour = ColourAt(slider.GetPaintedPosition(), fill.GetColour());
    // The colour is also set when the background has no colour of its own yet, even if the one it
    // reports already equals the result.
    if (!fill.GetOwnColour().has_value() || *fill.GetOwnColour() != colour)
        fill.SetColour(colour);
    slider.repaint();
}

} // namespace Corvane::JuceCorvaneLib
