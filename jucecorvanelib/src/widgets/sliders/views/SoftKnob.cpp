// The soft knob's construction, its XML attributes with their checks, its run-time attribute table,
// its slots, and its mouse zones (centre and ring).
#include "jucecorvanelib/src/widgets/sliders/views/SoftKnob.h"

#include "basictools/CException.h"
#include "basictools/XMLUtils.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/AFont.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <utility>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Node = rapidxml::xml_node<char>;
constexpr const char* kSoftKnobSource = "jucecorvanelib/src/widgets/sliders/views/SoftKnob";
// Passed as the upper bound of the bounded float reads, so in practice it sets no upper limit.
// Tighter ranges, such as those of the background span, are checked by hand after the read.
constexpr float kSoftKnobMaxFloat = std::numeric_limits<float>::max();
const std::string kIconFontName = "Corvane.ttf";
// The icon font draws symbols only: centre texts are written in the text font by default.
const std::string kTextFontName = "Inter-Regular.ttf";

// Looks a font up by name and falls back to a default 14-point font when the lookup throws
// CException, so a wrong font name changes the look of the knob but does not stop it from loading.
// Other exception types still pass through.
juce::Font FontOrDefault(const std::string& inName)
{
    try
    {
        return AFont::GetInstance()->GetFont(inName);
    }
    catch (const CException&)
    {
        return juce::Font(14.0f);
    }
}
} // namespace

SoftKnob::SoftKnob(const std::string& inName, const ISliderAttribute& inAttributes,
                   DeclarativeUI::IParameterControllerGenerator* inGenerator, const std::vector<uint32_t>& inParamIds)
    : ISlider(inName, inAttributes, inGenerator, inParamIds)
{
}

SoftKnob::~SoftKnob() = default;

// Turns the attribute's words into the enum by exact, case-sensitive comparison. It serves both
// "center-shadow-position" and "center-position", from XML and from the run-time table. Any other
// text, the empty string included, throws a CException whose message starts with inContext.
SoftKnob::CenterShadowPosition SoftKnob::ParseCenterShadowPosition(const std::string& inText,
                                                                   const std::string& inContext)
{
    if (inText == "under-everything")
        return kUnderEverything;
    if (inText == "over-outlines")
        return kOverOutlines;
    if (inText == "over-outlines-ring")
        return kOverOutlinesRing;
    throw CException(inContext + ": unknown center-shadow-position : '" + inText + "'", kSoftKnobSource, __LINE__);
}

// Works like ParseCenterShadowPosition, for the inner and the drop shadow of the ring: an exact
// match or a CException, with no silent fallback.
SoftKnob::RingShadowPosition SoftKnob::ParseRingShadowPosition(const std::string& inText, const std::string& inContext)
{
    if (inText == "all")
        return kRingShadowAll;
    if (inText == "foreground")
        return kRingShadowForeground;
    if (inText == "background")
        return kRingShadowBackground;
    throw CException(inContext + ": unknown ring shadow position : '" + inText + "'", kSoftKnobSource, __LINE__);
}

// Derives mHasCenter from the three centre colours: one set colour is enough. The mouse code reads
// the flag to decide whether the zones matter, so it has to be refreshed after these colours are
// stored.
void SoftKnob::UpdateHasCenter()
{
    mHasCenter = !IsUnset(mCenterColour) || !IsUnset(mCenterHoverColour) || !IsUnset(mCenterValueColour);
}

// ---- XML -------------------------------------------------------------------------------------------------

void SoftKnob::SetSpecificAttributes(const Node* inNode, SShared& ioShared)
{
    // Without a node nothing is read and all fields keep their values.
    if (inNode == nullptr)
        return;
    // The node named by "predefined-style" is handed to the lookups below together with the
    // element's own node, so an attribute may come from either of them.
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const auto& constants = ioShared.mDoubleConstants;
    // Built with an explicit length because rapidxml names need not end with a zero. The tag opens
    // the error messages, as in "softknob: bipolar and ...".
    const std::string tag(inNode->name(), inNode->name_size());
    const std::string name = GetTitle();
    // These helpers capture by reference and shorten the long list below. The default passed in
    // decides what an absent attribute means: the field's present value keeps it, another field's
    // value makes a fallback.
    const auto number = [&](const char* inName, float inDefault) {
        return XMLUtils::GetBoundedFloatAttribute(ioShared, inName, inNode, style, inDefault, kSoftKnobMaxFloat);
    };
    // Booleans that become false when absent, and those that keep their value.
    const auto flag = [&](const char* inName) { return XMLUtils::GetBoolAttribute(inName, inNode, style, false, constants); };
    const auto keep = [&](const char* inName, bool& ioValue) {
        ioValue = XMLUtils::GetBoolAttribute(inName, inNode, style, ioValue, constants);
    };
    // The lookup yields an empty optional when no colour is given, and only then is inDefault
    // taken.
    const auto colour = [&](const char* inName, juce::Colour inDefault) {
        return AColour::GetOptionalColourAttribute(inName, inNode, style, ioShared).value_or(inDefault);
    };
    const auto text = [&](const char* inName, std::string_view inDefault) {
        return XMLUtils::GetResolvedStringAttribute(ioShared, inName, inNode, style, inDefault);
    };
    // Throws after earlier fields were already stored, so a knob that fails a check is left partly
    // configured.
    const auto fail = [&](const std::string& inMessage) { throw CException(tag + inMessage, kSoftKnobSource, __LINE__); };

    // The order matters here: "left-angle" falls back to the angle just read, and "hover-radius"
    // to the radius. With only "angle" given as 2.0, both angles become 2.0. Reading a fallback
    // before its source would pick up the old value.
    mAngle = number("angle", mAngle);
    mLeftAngle = number("left-angle", mAngle);
    mRadius = number("radius", mRadius);
    mHoverRadius = number("hover-radius", mRadius);
    mRingThickness = number("ring-thickness", mRingThickness);

    mRingGradient.InitFromXML(inNode, style, ioShared, name, "ring-");
    keep("ring-gradient-fit", mRingGradientFit);
    mRingRoundedCorners = flag("ring-rounded-corners");
    mRingDiscrete = flag("ring-discrete");
    mRingDiscreteValueCount = XMLUtils::GetBoundedAttribute<int32_t>(
        "ring-discrete-nb-values", inNode, style, mRingDiscreteValueCount, constants, std::numeric_limits<int32_t>::max());
    mRingDiscreteDotSize = number("ring-discrete-values-radius", mRingDiscreteDotSize);
    mRingOutlineThickness = number("ring-outline-thickness", mRingOutlineThickness);
    mRingOutline3D = flag("ring-outline-3D");
    mRingOutlineColour = colour("ring-outline-color", mRingOutlineColour);
    mRingHoverColour = colour("ring-hover-color", mRingHoverColour);
    // Takes the ring thickness as read, which may still be 0 at this point. The size completion
    // further down then fills in both the normal and the hover pair.
    mHoverRingThickness = number("hover-ring-thickness", mRingThickness);
    mInnerRingThickness = number("inner-ring-thickness", mInnerRingThickness);
    mBipolar = flag("bipolar");
    mReverseRingDrawing = flag("reverse-ring-drawing");
    // The two modes exclude each other, and the check can only be made once both flags are read.
    if (mBipolar && mReverseRingDrawing)
        fail(": bipolar and reverse-ring-drawing can't be used at the same time.");

    mShowSpanOutline = flag("show-span-outline");
    mSpanGlow = number("span-glow", 0.0f);
    // The hover glow follows the normal glow unless it is given, so "span-glow" alone produces no
    // change on hover.
    mSpanHoverGlow = number("span-hover-glow", mSpanGlow);
    mValueMarkerWidth = number("value-marker-width", mValueMarkerWidth);
    keep("value-marker-rounded", mValueMarkerRounded);

    mBackgroundSpanMin = number("background-value-span-min", mBackgroundSpanMin);
    // The range is written as a negated condition so that NaN, for which each comparison is false,
    // is rejected too. 0 is accepted and 1 is not.
    if (!(mBackgroundSpanMin >= 0.0f && mBackgroundSpanMin < 1.0f))
        fail(": value of background-value-span-min should be in [0;1[");
    mBackgroundSpanMax = number("background-value-span-max", mBackgroundSpanMax);
    // The mirror of the check above: 1 is accepted and 0 is not.
    if (!(mBackgroundSpanMax > 0.0f && mBackgroundSpanMax <= 1.0f))
        fail(": value of background-value-span-max should be in ]0;1]");
    // Needed because both values can pass their own range and still give an empty or reversed
    // span: 0.5 and 0.5 fail here, 0.25 and 0.75 pass.
    if (!(mBackgroundSpanMin < mBackgroundSpanMax))
        fail(": value of background-value-span-min should be strictly less than value of background-value-span-max");
    // The 3D outline works with the full span only, so the values must be exactly 0 and 1. Exact
    // float comparison is enough, since any other value is refused.
    if (mRingOutline3D && (mBackgroundSpanMin != 0.0f || mBackgroundSpanMax != 1.0f))
        fail(": background-value-span-min and background-value-span-maxcan't be used with ring-outline-3D");

    mCenterColour = colour("center-color", mCenterColour);
    mCenterGradientEnabled = flag("center-gradient");
    mCenterGradient.InitFromXML(inNode, style, ioShared, name, "center-");
    // Falls back to the centre colour read above. The test that follows also covers a hover colour
    // that was given but counts as unset, so hovering does not make a coloured centre vanish.
    mCenterHoverColour = colour("center-hover-color", mCenterColour);
    if (IsUnset(mCenterHoverColour))
        mCenterHoverColour = mCenterColour;
    // Read before the minimum and maximum colours, which both fall back to it: with this attribute
    // alone, all three colours are the same.
    mCenterValueColour = colour("center-value-color", mCenterValueColour);
    mCenterValueMinColour = colour("center-value-min-color", mCenterValueColour);
    mCenterValueMaxColour = colour("center-value-max-color", mCenterValueColour);
    mCenterValueThickness = number("center-value-thickness", mCenterValueThickness);
    mCenterValueWidth = number("center-value-width", mCenterValueWidth);
    mCenterValueStart = number("center-value-start", mCenterValueStart);

    keep("center-text-display", mCenterTextDisplay);
    keep("center-text-display-value", mCenterTextDisplayValue);
    keep("center-text-value-unit-display", mCenterTextUnit);
    keep("center-text-value-display-mapping", mCenterTextValueMapping);
    keep("center-text-auto-rotate", mCenterTextAutoRotate);
    mCenterTextSize = number("center-text-size", mCenterTextSize);
    mCenterTextColour = colour("center-text-color", mCenterTextColour);
    mTextFont = FontOrDefault(text("center-text-font", kTextFontName));
    mCenterText = text("center-text", "");

    mCenterValueAsIcon = flag("center-value-display-as-icon");
    mCenterValueIconColour = colour("center-value-icon-color", mCenterValueIconColour);
    // The icon font is loaded whether or not the icon display is on, so switching
    // "center-value-display-as-icon" through the attribute table later finds the font in place.
    mIconFont = FontOrDefault(kIconFontName);
    mCenterValueIconText = text("center-value-icon-text", "\xEE\xA4\x93");
    mCenterValueIconSize = number("center-value-icon-size", mCenterValueIconSize);
    mCenterValueIconPosition = number("center-value-icon-position", mCenterValueIconPosition);
    mHitTestRadius = number("hittest-radius", mHitTestRadius);
    keep("rounded-center-value", mRoundedCenterValue);

    // Defaults to 0 rather than to the present value, and 0 here means "not given". The completion
    // below relies on that to tell a missing size from a chosen one.
    mCenterSize = number("center-size", 0.0f);
    mHoverCenterSize = number("hover-center-size", mCenterSize);
    // Has to follow the reading of the three centre colours, or the flag would describe the
    // previous ones.
    UpdateHasCenter();
    // A knob without a centre size fills its middle with its centre (0.94 of the radius in all).
    const auto sizes = [](float& ioRing, float& ioCenter) {
        // With both sizes at 0 the ring becomes 0.4 and the centre 0.94 - 0.4 = 0.54. With a ring
        // of 0.3 and no centre size, the centre becomes 0.64.
        if (ioCenter == 0.0f)
        {
            if (ioRing == 0.0f)
                ioRing = 0.4f;
            ioCenter = 0.94f - ioRing;
        }
        else if (ioRing == 0.0f)
            ioRing = 0.94f - ioCenter;
    };
    sizes(mRingThickness, mCenterSize);
    // The hover pair is completed on its own. With a hover centre of 0.6 and no thickness given
    // anywhere, the hover ring becomes 0.34 whatever the normal ring got.
    sizes(mHoverRingThickness, mHoverCenterSize);

    // Reads one outline group, whose attribute names all start with inPrefix. The two flags carry
    // the differences between the groups: whether the gradient is on by default, and whether the
    // hover colour falls back to the normal colour or to its own present value.
    const auto outline = [&](CenterOutline& ioOutline, const std::string& inPrefix, bool inGradientDefault,
                             bool inHoverDefaultsToColour) {
        // Returns a temporary string. Calling c_str() on it in an argument is valid because the
        // temporary lives until the end of the full expression; storing that pointer for later use
        // would leave it dangling.
        const auto at = [&](const char* inSuffix) { return inPrefix + inSuffix; };
        // The bare prefix is itself an attribute, the width: "center-outline" holds the width and
        // "center-outline-color" the colour.
        ioOutline.mWidth = number(inPrefix.c_str(), ioOutline.mWidth);
        ioOutline.mContrast = number(at("-contrast").c_str(), ioOutline.mContrast);
        ioOutline.mGradient = XMLUtils::GetBoolAttribute(at("-gradient"), inNode, style, inGradientDefault, constants);
        ioOutline.mFollowValue = flag(at("-gradient-follow-value").c_str());
        ioOutline.mGradientSize = number(at("-gradient-size").c_str(), ioOutline.mGradientSize);
        ioOutline.mGradientAngle = number(at("-gradient-angle").c_str(), ioOutline.mGradientAngle);
        ioOutline.mStartColour = colour(at("-gradient-start-color").c_str(), ioOutline.mStartColour);
        ioOutline.mEndColour = colour(at("-gradient-end-color").c_str(), ioOutline.mEndColour);
        ioOutline.mColour = colour(at("-color").c_str(), ioOutline.mColour);
        // Read after mColour, which serves as the default when inHoverDefaultsToColour is true.
        ioOutline.mHoverColour =
            colour(at("-hover-color").c_str(), inHoverDefaultsToColour ? ioOutline.mColour : ioOutline.mHoverColour);
    };
    outline(mCenterOutline, "center-outline", true, true);
    outline(mOuterOutline, "center-outer-outline", false, false);
    outline(mExtraOutline, "center-extra-outline", false, false);

    mCenterShadow = flag("center-shadow");
    // Follows "center-shadow" when absent, so the shadow does not come or go on hover unless asked
    // for.
    mCenterHoverShadow = XMLUtils::GetBoolAttribute("center-hover-shadow", inNode, style, mCenterShadow, constants);
    // Both positions have a fixed default text, so an absent attribute resets the position instead
    // of keeping the earlier one.
    mCenterShadowPosition = ParseCenterShadowPosition(text("center-shadow-position", "under-everything"), tag);
    mCenterPosition = ParseCenterShadowPosition(text("center-position", "over-outlines-ring"), tag);

    mShadowColour = colour("shadow-color", mShadowColour);
    mShadowOffsetXFactor = number("shadow-offset-x-factor", mShadowOffsetXFactor);
    mShadowOffsetYFactor = number("shadow-offset-y-factor", mShadowOffsetYFactor);
    mCenterShadowSize = number("center-shadow-size", mCenterShadowSize);
    mShadowHoverColour = colour("shadow-hover-color", mShadowColour);
    mBorderHoverColour = colour("border-hover-color", mBorderHoverColour);
    keep("hover-color-on-ring", mHoverColourOnRing);
    mMaxAngleColour = colour("max-angle-color", mMaxAngleColour);
    mBipolarSideOpacity = number("bipolar-side-opacity", mBipolarSideOpacity);

    mCenterNoise = flag("center-noise");
    // The texture and its alpha are read only with the noise on; otherwise their earlier values
    // stay.
    if (mCenterNoise)
    {
        // Looked up separately for the required-attribute check, because text() would turn a
        // missing attribute into an empty string and hide its absence.
        const auto* texture = XMLUtils::FindAttribute("center-noise-texture", inNode, style);
        XMLUtils::CheckRequiredAttribute(texture, kSoftKnobSource, __LINE__, "center-noise-texture", {});
        SetImageAttribute("center-noise-texture", text("center-noise-texture", ""), true);
        mCenterNoiseAlpha = number("center-noise-alpha", 1.0f);
    }
    mFeaturesInterceptCenter = flag("features-intercept-center");
    mRingInnerShadowPosition = ParseRingShadowPosition(text("ring-inner-shadow-position", "all"), tag);
    mRingDropShadowPosition = ParseRingShadowPosition(text("ring-drop-shadow-position", "all"), tag);
    ShadowEffect::ReadFromXML(mRingInnerShadow, inNode, style, ioShared, "ring-inner-");
    ShadowEffect::ReadFromXML(mRingDropShadow, inNode, style, ioShared, "ring-drop-");
    ShadowEffect::ReadFromXML(mCenterValueDropShadow, inNode, style, ioShared, "center-value-drop-");
}

// ---- the attribute table ---------------------------------------------------------------------------

const DeclarativeUI::AttributesMap& SoftKnob::GetAttributesMap() const
{
    using Map = DeclarativeUI::AttributesMap;
    // Built once, at the first call, and then shared by all knobs of this class. The accessors
    // therefore receive the knob as an argument and must not capture this, which serves here only
    // to reach the table of ISlider that this one extends.
    static const Map table = [this] {
        Map map("softknob", ISlider::GetAttributesMap());
        // The centre colours decide whether a centre is drawn; they store without a repaint.
        const auto centreColour = [&map](const char* inName, juce::Colour SoftKnob::*inMember) {
            map.DefAccessors(
                inName, [inMember](const SoftKnob& k) { return k.*inMember; },
                [inMember](SoftKnob& k, juce::Colour c) {
                    k.*inMember = c;
                    // Each store can make the centre appear or disappear: setting just
                    // "center-hover-color" on a knob whose three centre colours are unset turns
                    // mHasCenter on.
                    k.UpdateHasCenter();
                },
                juce::Colour(kUnsetArgb));
        };
        // Registers the ten entries of one outline group under its prefix. inGroup selects the
        // outline within the knob and inField the field within the outline, so the three groups
        // share the same code.
        const auto outline = [&map](const std::string& inPrefix, CenterOutline SoftKnob::*inGroup, bool inGradient) {
            const auto member = [&](const std::string& inName, auto CenterOutline::*inField, auto inDefault) {
                // The two member pointers are captured by value because the accessors live on in
                // the static table, long after this helper has returned.
                map.DefAccessors(
                    inName, [inGroup, inField](const SoftKnob& k) { return (k.*inGroup).*inField; },
                    [inGroup, inField](SoftKnob& k, std::remove_reference_t<decltype(CenterOutline().*inField)> v) {
                        auto& field = (k.*inGroup).*inField;
                        // Chosen at compile time from the field's type: colours are compared by
                        // their ARGB value, other fields with their own operator. An equal value
                        // returns early, so OnAttributeMemberChanged is called only for a real
                        // change.
                        if constexpr (std::is_same_v<std::decay_t<decltype(field)>, juce::Colour>)
                        {
                            if (field.getARGB() == v.getARGB())
                                return;
                        }
                        else if (!(field != v))
                            return;
                        field = v;
                        k.OnAttributeMemberChanged();
                    },
                    DeclarativeUI::AttributeDetail::MakeValue(inDefault));
            };
            member(inPrefix, &CenterOutline::mWidth, 0.0f);
            member(inPrefix + "-contrast", &CenterOutline::mContrast, 0.1f);
            member(inPrefix + "-gradient", &CenterOutline::mGradient, inGradient);
            member(inPrefix + "-gradient-follow-value", &CenterOutline::mFollowValue, false);
            member(inPrefix + "-gradient-size", &CenterOutline::mGradientSize, 1.0f);
            member(inPrefix + "-gradient-angle", &CenterOutline::mGradientAngle, 0.0f);
            member(inPrefix + "-gradient-start-color", &CenterOutline::mStartColour, juce::Colour(kUnsetArgb));
            member(inPrefix + "-gradient-end-color", &CenterOutline::mEndColour, juce::Colour(kUnsetArgb));
            member(inPrefix + "-color", &CenterOutline::mColour, juce::Colour(kUnsetArgb));
            member(inPrefix + "-hover-color", &CenterOutline::mHoverColour, juce::Colour(kUnsetArgb));
        };
        const juce::Colour unset(kUnsetArgb);
        // Each entry binds one member. The fallbacks between attributes, such as "left-angle"
        // taking its value from "angle", belong to SetSpecificAttributes and are not part of these
        // entries.
        map.DefReadWrite("angle", &SoftKnob::mAngle, 2.670354f)
            .DefReadWrite("radius", &SoftKnob::mRadius, 1.0f)
            .DefReadWrite("ring-thickness", &SoftKnob::mRingThickness, 0.4f)
            .DefReadWrite("ring-rounded-corners", &SoftKnob::mRingRoundedCorners, false)
            .DefReadWrite("ring-discrete", &SoftKnob::mRingDiscrete, false)
            .DefReadWrite("ring-discrete-nb-values", &SoftKnob::mRingDiscreteValueCount, 0)
            .DefReadWrite("ring-discrete-values-radius", &SoftKnob::mRingDiscreteDotSize, 10.0f)
            .DefReadWrite("ring-outline-thickness", &SoftKnob::mRingOutlineThickness, 0.0f)
            .DefReadWrite("ring-outline-3D", &SoftKnob::mRingOutline3D, false)
            .DefReadWrite("ring-outline-color", &SoftKnob::mRingOutlineColour, juce::Colour(0xFF808080u))
            .DefReadWrite("inner-ring-thickness", &SoftKnob::mInnerRingThickness, 0.133f)
            .DefReadWrite("show-span-outline", &SoftKnob::mShowSpanOutline, false)
            .DefReadWrite("span-glow", &SoftKnob::mSpanGlow, 0.0f)
            .DefReadWrite("span-hover-glow", &SoftKnob::mSpanHoverGlow, 0.0f)
            .DefReadWrite("value-marker-width", &SoftKnob::mValueMarkerWidth, 0.03f)
            .DefReadWrite("value-marker-rounded", &SoftKnob::mValueMarkerRounded, false)
            .DefReadWrite("bipolar", &SoftKnob::mBipolar, false)
            .DefReadWrite("center-size", &SoftKnob::mCenterSize, 0.0f);
        // These three go through centreColour because they are the ones UpdateHasCenter looks at.
        // A further colour that decides about the centre would have to be registered this way as
        // well.
        centreColour("center-color", &SoftKnob::mCenterColour);
        centreColour("center-hover-color", &SoftKnob::mCenterHoverColour);
        centreColour("center-value-color", &SoftKnob::mCenterValueColour);
        // The minimum and maximum value colours use the plain form: they have no say in whether
        // the knob has a centre.
        map.DefReadWrite("center-value-min-color", &SoftKnob::mCenterValueMinColour, unset)
            .DefReadWrite("center-gradient", &SoftKnob::mCenterGradientEnabled, false)
            .DefReadWrite("center-value-max-color", &SoftKnob::mCenterValueMaxColour, unset)
            .DefReadWrite("center-value-thickness", &SoftKnob::mCenterValueThickness, 0.2f)
            .DefReadWrite("center-value-width", &SoftKnob::mCenterValueWidth, 0.6f)
            .DefReadWrite("center-value-start", &SoftKnob::mCenterValueStart, 0.0f)
            .DefReadWrite("center-value-display-as-icon", &SoftKnob::mCenterValueAsIcon, false)
            .DefReadWrite("center-value-icon-text", &SoftKnob::mCenterValueIconText, "")
            .DefReadWrite("center-value-icon-color", &SoftKnob::mCenterValueIconColour, unset)
            .DefReadWrite("center-value-icon-position", &SoftKnob::mCenterValueIconPosition, 1.0f)
            .DefReadWrite("center-text-display", &SoftKnob::mCenterTextDisplay, false)
            .DefReadWrite("center-text-display-value", &SoftKnob::mCenterTextDisplayValue, false)
            .DefReadWrite("center-text-value-unit-display", &SoftKnob::mCenterTextUnit, false)
            .DefReadWrite("center-text-value-display-mapping", &SoftKnob::mCenterTextValueMapping, true)
            .DefReadWrite("center-text-auto-rotate", &SoftKnob::mCenterTextAutoRotate, false)
            .DefReadWrite("center-text", &SoftKnob::mCenterText, "")
            .DefReadWrite("center-text-size", &SoftKnob::mCenterTextSize, 20.0f)
            .DefReadWrite("center-text-color", &SoftKnob::mCenterTextColour, juce::Colour(0xFFFFFFFFu))
            .DefReadWrite("rounded-center-value", &SoftKnob::mRoundedCenterValue, false)
            .DefReadWrite("center-shadow", &SoftKnob::mCenterShadow, false)
            .DefReadWrite("center-hover-shadow", &SoftKnob::mCenterHoverShadow, false)
            .DefReadWrite("center-shadow-position", &SoftKnob::mCenterShadowPosition, 0)
            .DefReadWrite("center-position", &SoftKnob::mCenterPosition, 2);
        // The positions are stored as integers, while their text form is words. The parser lets
        // the table accept the same words as the XML, with the same CException for unknown ones.
        const auto centreParser = Map::WrapParser([](const std::string& inText, const std::string& inContext) {
            return int32_t(ParseCenterShadowPosition(inText, inContext));
        });
        map.FindOrAdd("center-shadow-position").mParser = centreParser;
        map.FindOrAdd("center-position").mParser = centreParser;
        outline("center-outline", &SoftKnob::mCenterOutline, true);
        outline("center-outer-outline", &SoftKnob::mOuterOutline, false);
        outline("center-extra-outline", &SoftKnob::mExtraOutline, false);
        map.DefReadWrite("border-hover-color", &SoftKnob::mBorderHoverColour, unset)
            .DefReadWrite("hover-color-on-ring", &SoftKnob::mHoverColourOnRing, true)
            .DefReadWrite("max-angle-color", &SoftKnob::mMaxAngleColour, unset)
            .DefReadWrite("bipolar-side-opacity", &SoftKnob::mBipolarSideOpacity, 1.0f)
            .DefReadWrite("shadow-color", &SoftKnob::mShadowColour, juce::Colour(0x90000000u))
            .DefReadWrite("shadow-offset-x-factor", &SoftKnob::mShadowOffsetXFactor, 4.0f)
            .DefReadWrite("shadow-offset-y-factor", &SoftKnob::mShadowOffsetYFactor, 4.0f)
            .DefReadWrite("shadow-hover-color", &SoftKnob::mShadowHoverColour, juce::Colour(0x90000000u))
            .DefReadWrite("ring-inner-shadow-position", &SoftKnob::mRingInnerShadowPosition, 0u)
            .DefReadWrite("ring-drop-shadow-position", &SoftKnob::mRingDropShadowPosition, 0u);
        // The same arrangement for the ring shadows, with unsigned values to match their entries'
        // defaults.
        const auto ringParser = Map::WrapParser([](const std::string& inText, const std::string& inContext) {
            return uint32_t(ParseRingShadowPosition(inText, inContext));
        });
        map.FindOrAdd("ring-inner-shadow-position").mParser = ringParser;
        map.FindOrAdd("ring-drop-shadow-position").mParser = ringParser;
        // The ring gradient's setters repaint first: the new gradient shows at the next paint.
        Gradient::AddAttributesToMap<SoftKnob>(
            map,
            [](SoftKnob& k) -> Gradient& {
                // Only the accessor that hands out a mutable gradient asks for a repaint; the
                // const one below has no side effect.
                k.RepaintPaintedBounds();
                return k.mRingGradient;
            },
            [](const SoftKnob& k) -> const Gradient& { return k.mRingGradient; }, "ring-");
        return map;
    }();
    return table;
}

bool SoftKnob::RegisterSlotImpl(const std::string& inName)
{
    using DeclarativeUI::SignatureIndexOf;
    using Text = const std::string&;
    // Shared by the colour slots: the registered callback parses the text, stores the colour
    // through inStore and repaints. It copies inStore because it runs long after this method has
    // returned, whereas inName is needed only during registration and may be a reference.
    const auto colourSlot = [this, &inName](std::function<void(juce::Colour)> inStore) {
        RegisterSlot<void(Text)>(inName, SignatureIndexOf<void(Text)>, [this, inStore](Text inText) {
            inStore(AColour::ParseSlotColour(inText));
            RepaintPaintedBounds();
        });
        return true;
    };
    if (inName == "SetBorderHoverColor")
        return colourSlot([this](juce::Colour c) { mBorderHoverColour = c; });
    if (inName == "SetCenterValueColor")
        return colourSlot([this](juce::Colour c) { mCenterValueColour = mCenterValueMaxColour = mCenterValueMinColour = c; });
    if (inName == "SetCenterOuterOutlineColor")
        return colourSlot([this](juce::Colour c) { mOuterOutline.mColour = c; });
    if (inName == "SetCenterOuterOutlineHoverColor")
        return colourSlot([this](juce::Colour c) { mOuterOutline.mHoverColour = c; });
    if (inName == "SetCenterTextColor")
        return colourSlot([this](juce::Colour c) { mCenterTextColour = c; });
    if (inName == "SetRingHoverColor")
        return colourSlot([this](juce::Colour c) { mRingHoverColour = c; });
    if (inName == "ShowSpanOutline")
    {
        RegisterSlot<void(int)>(inName, SignatureIndexOf<void(int)>, [this](int inValue) {
            // Any value other than 0 shows the outline, negative ones included.
            mShowSpanOutline = inValue != 0;
            RepaintPaintedBounds();
        });
        return true;
    }
    if (inName == "SetCenterText")
    {
        RegisterSlot<void(Text)>(inName, SignatureIndexOf<void(Text)>, [this](Text inText) {
            mCenterText = inText;
            RepaintPaintedBounds();
        });
        return true;
    }
    // Names not matched above go to the base class, whose result tells the caller whether the slot
    // exists.
    return ISlider::RegisterSlotImpl(inName);
}

// ---- mouse -------------------------------------------------------------------------------------------------

bool SoftKnob::hitTest(int inX, int inY)
{
    // The base test comes first, so a point it refuses stays refused whatever the radius.
    if (!SmartComponent::hitTest(inX, inY))
        return false;
    // A radius of 0 or less switches the circular test off, and the base test alone decides.
    if (mHitTestRadius <= 0.0f)
        return true;
    const float width = float(getWidth());
    const float height = float(getHeight());
    // The distance is rounded down, which makes the edge slightly generous. In a 100 by 80 knob
    // with a radius factor of 0.5 the limit is 40 * 0.5 = 20: a point 20.5 pixels from the middle
    // counts as 20 and hits, one at 21 misses.
    const float distance = std::floor(std::hypot(float(inX) - width * 0.5f, float(inY) - height * 0.5f));
    return distance <= std::min(width * 0.5f, height * 0.5f) * mHitTestRadius;
}

bool SoftKnob::HandleMouseAction(int32_t /*inKind*/, const juce::MouseEvent& /*inEvent*/, int32_t& ioParamId)
{
    // Zone 0 is the centre, 1 the ring and 2 neither. Over the centre the action is redirected to
    // the knob's current parameter; in the other zones ioParamId stays as the caller set it.
    if (mHasCenter && mMouseZone == 0)
        ioParamId = GetCurrentParamId();
    return false;
}

bool SoftKnob::FeaturesMayHandleMouse() const
{
    // Features are kept away from the mouse in one case only: the knob has a centre, the mouse is
    // over it, and "features-intercept-center" is off.
    return mFeaturesInterceptCenter || !mHasCenter || mMouseZone != 0;
}

bool SoftKnob::IsMouseOverSlider() const
{
    return mMouseZone == 1 && IsActive();
}

void SoftKnob::mouseMove(const juce::MouseEvent& inEvent)
{
    ISlider::mouseMove(inEvent);
    // Without a centre there are no zones to tell apart, and mMouseZone is left alone.
    if (!mHasCenter)
        return;
    const int32_t main = GetCurrentParamId();
    const int32_t saved = mMouseZone;
    // The query below must run with a neutral zone: with a leftover 0, HandleMouseAction would
    // force the current parameter and the answer would depend on the previous position. The real
    // zone is put back straight after, so the comparison further down still sees the old one.
    mMouseZone = 2;
    int32_t chosen = main;
    HandleMouseAction(kMove, inEvent, chosen);
    mMouseZone = saved;
    int32_t zone = 2;
    // An unchanged parameter means that the query chose nothing else, and the zone stays 2.
    if (chosen == main)
        mMouseParamId = main;
    else
    {
        const float half = GetHalfSize();
        const float radius = HoverDependent(mRadius, mHoverRadius);
        const float centre = half * radius * GetCenterSize();
        const float ringInner = half * radius * (1.0f - GetRingThickness());
        const auto c = GetCentre();
        const float distance = std::hypot(inEvent.position.x - c.x, inEvent.position.y - c.y);
        // The arguments are arranged so that the angle is 0 straight up and grows clockwise,
        // reaching about 1.57 to the right and being negative on the left.
        const float angle = std::atan2(inEvent.position.x - c.x, c.y - inEvent.position.y);
        // The border lies midway between the centre's edge and the ring's inner edge. With a half
        // size of 100, a radius of 1, a centre of 0.5 and a ring of 0.4, the edges are at 50 and
        // 60 and the border at 55. The extra 0.1 radian lets the ring be caught slightly past its
        // ends; the gap beyond counts as centre.
        if (distance >= (centre + ringInner) * 0.5f && std::abs(angle) <= mAngle + 0.1f)
        {
            zone = 1;
            mMouseParamId = chosen;
        }
        else
        {
            zone = 0;
            mMouseParamId = main;
        }
    }
    // Avoids a repaint for each mouse move. mMouseParamId has been updated by now, so it stays
    // current even when the zone does not change.
    if (zone == mMouseZone)
        return;
    mMouseZone = zone;
    setMouseCursor(zone == 1 && IsActive() ? juce::MouseCursor::UpDownResizeCursor : juce::MouseCursor::ParentCursor);
    RepaintPaintedBounds();
}

void SoftKnob::mouseEnter(const juce::MouseEvent& inEvent)
{
    if (!IsActive())
        return;
    ISlider::mouseEnter(inEvent);
    // Repaints only if hovering changes one of the compared colours or shadows, or if a ring hover
    // colour is set.
    if (mHasCenter && (mCenterColour != mCenterHoverColour || mCenterShadow != mCenterHoverShadow ||
                       mShadowColour != mShadowHoverColour || !IsUnset(mRingHoverColour)))
        RepaintPaintedBounds();
}

void SoftKnob::mouseExit(const juce::MouseEvent& inEvent)
{
    if (!IsActive())
        return;
    ISlider::mouseExit(inEvent);
    if (!mHasCenter)
        return;
    // Leaving resets the zone to neither; otherwise IsMouseOverSlider would go on reporting the
    // ring after the mouse has gone.
    mMouseZone = 2;
    setMouseCursor(juce::MouseCursor::ParentCursor);
    RepaintPaintedBounds();
}

} // namespace Corvane::JuceCorvaneLib
