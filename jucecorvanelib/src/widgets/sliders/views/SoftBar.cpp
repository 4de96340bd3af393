// The soft bar: its attributes, attribute table and slots, its hover zones, its painting and the
// drawing hooks features use.
#include "jucecorvanelib/src/widgets/sliders/views/SoftBar.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ShadowRasterisers.h"

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Node = rapidxml::xml_node<char>;
// Passed with __LINE__ to each CException thrown here, so the error names its place in the source.
constexpr const char* kSoftBarSource = "jucecorvanelib/src/widgets/sliders/views/SoftBar";
constexpr float kSoftBarMaxFloat = std::numeric_limits<float>::max();
constexpr int32_t kSoftBarMaxInt = std::numeric_limits<int32_t>::max();

juce::Colour WithAlphaTimes(juce::Colour inColour, float inFactor)
{
    return inColour.withAlpha(juce::uint8(std::min(255, juce::roundToInt(float(inColour.getAlpha()) * inFactor))));
}
} // namespace

// Everything goes to ISlider. The bar's own members keep their in-class initial values until
// SetSpecificAttributes reads the XML.
SoftBar::SoftBar(const std::string& inName, const ISliderAttribute& inAttributes,
                 DeclarativeUI::IParameterControllerGenerator* inGenerator, const std::vector<uint32_t>& inParamIds)
    : ISlider(inName, inAttributes, inGenerator, inParamIds)
{
}

SoftBar::~SoftBar() = default;

// The match is exact and case-sensitive, and any other text, the empty string included, throws.
// Both the XML reading and the attribute table's parser go through here, so the two accept the
// same words.
SoftBar::ShadowPosition SoftBar::ParseShadowPosition(const std::string& inText, const std::string& inContext)
{
    if (inText == "all")
        return kShadowAll;
    if (inText == "foreground")
        return kShadowForeground;
    if (inText == "background")
        return kShadowBackground;
    throw CException(inContext + ": unknown shadow position : '" + inText + "'", kSoftBarSource, __LINE__);
}

// ---- XML, table and slots ------------------------------------------------------------------------------

void SoftBar::SetSpecificAttributes(const Node* inNode, SShared& ioShared)
{
    // Without a node nothing is read, and mShared also keeps its previous value.
    if (inNode == nullptr)
        return;
    // The lookups below all receive both the element and this predefined style.
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const auto& constants = ioShared.mDoubleConstants;
    const auto integer = [&](const char* inName) {
        return XMLUtils::GetBoundedAttribute<int32_t>(inName, inNode, style, 0, constants, kSoftBarMaxInt);
    };
    const auto number = [&](const char* inName, float inDefault) {
        return XMLUtils::GetBoundedFloatAttribute(ioShared, inName, inNode, style, inDefault, kSoftBarMaxFloat);
    };
    const auto flag = [&](const char* inName, bool inDefault) {
        return XMLUtils::GetBoolAttribute(inName, inNode, style, inDefault, constants);
    };
    // The current member value is passed as the default, so an absent colour leaves the member as
    // it was.
    const auto colour = [&](const char* inName, juce::Colour inDefault) {
        return AColour::GetOptionalColourAttribute(inName, inNode, style, ioShared).value_or(inDefault);
    };
    // A size in pixels, or a margin (given as its negative), never both.
    const auto inner = [&](const char* inSize, const char* inMargin, float& ioValue) {
        const int32_t size = integer(inSize);
        const int32_t margin = integer(inMargin);
        // Zero stands for "not given" in both attributes, so the conflict is raised only when both
        // are non-zero, and when both are zero ioValue stays unchanged. For example inner-width 20
        // stores 20, while margin-width 10 stores -10; the sign is what UpdateAfterChildrenLoading
        // later uses to tell them apart.
        if (size != 0 && margin != 0)
            throw CException(std::string("Can't have both ") + inSize + " and " + inMargin + " for slider " +
                                 GetTitle(),
                             kSoftBarSource, __LINE__);
        if (size != 0)
            ioValue = float(size);
        else if (margin != 0)
            ioValue = -float(margin);
    };
    inner("inner-width", "margin-width", mInnerWidth);
    inner("inner-height", "margin-height", mInnerHeight);
    mMarkerSize = number("marker-size", mMarkerSize);
    mMainParamHandleSize = number("main-param-handle-size", mMainParamHandleSize);
    mSpanThickness = number("span-thickness", mSpanThickness);
    mSpanGap = number("span-gap", mSpanGap);
    mBipolar = flag("bipolar", false);
    mBipolarEqualThickness = flag("bipolar-equal-thickness", false);
    mFullPosition = flag("full-position", true);
    mInnerCenter = flag("inner-center", false);
    mCenterThickness = number("center-thickness", mCenterThickness);
    mBarHoverColour = colour("bar-hover-color", mBarHoverColour);
    mCenterColour = colour("center-color", mCenterColour);
    mBorderHoverColour = colour("border-hover-color", mBorderHoverColour);
    mHoverBehaviour = integer("hover-behavior");
    mReverseBarDrawing = flag("reverse-bar-drawing", false);
    // The name is built with its explicit length because rapidxml names need not be
    // null-terminated. It prefixes the message if a shadow position is unknown.
    const std::string context(inNode->name(), inNode->name_size());
    // A missing position resolves to "all", which draws the shadow in both passes of
    // FillWithShadows.
    const auto position = [&](const char* inName) {
        return ParseShadowPosition(XMLUtils::GetResolvedStringAttribute(ioShared, inName, inNode, style, "all"),
                                   context);
    };
    mInnerShadowPosition = position("bar-inner-shadow-position");
    mDropShadowPosition = position("bar-drop-shadow-position");
    ShadowEffect::ReadFromXML(mInnerShadow, inNode, style, ioShared, "bar-inner-");
    ShadowEffect::ReadFromXML(mDropShadow, inNode, style, ioShared, "bar-drop-");
    // Only the address is kept, for the gradient slot to use later, so the shared data must
    // outlive this bar or at least its last slot call.
    mShared = &ioShared;
}

// The table is built once, on the first call, and then shared by all bars. It must therefore hold
// member pointers and defaults only, never values taken from the instance that happened to build
// it; this is captured just to reach the base class table.
const DeclarativeUI::AttributesMap& SoftBar::GetAttributesMap() const
{
    using Map = DeclarativeUI::AttributesMap;
    static const Map table = [this] {
        // The base table is passed in as the parent, through a qualified call that does not
        // dispatch back to this override.
        Map map("softbar", ISlider::GetAttributesMap());
        const juce::Colour unset(kUnsetArgb);
        map.DefReadWrite("inner-width", &SoftBar::mInnerWidth, 1.0f)
            .DefReadWrite("inner-height", &SoftBar::mInnerHeight, 1.0f)
            .DefReadWrite("bipolar", &SoftBar::mBipolar, false)
            .DefReadWrite("bipolar-equal-thickness", &SoftBar::mBipolarEqualThickness, false)
            .DefReadWrite("bar-hover-color", &SoftBar::mBarHoverColour, unset)
            .DefReadWrite("center-color", &SoftBar::mCenterColour, unset)
            .DefReadWrite("inner-center", &SoftBar::mInnerCenter, false)
            .DefReadWrite("center-thickness", &SoftBar::mCenterThickness, 1.0f)
            .DefReadWrite("full-position", &SoftBar::mFullPosition, true)
            .DefReadWrite("span-thickness", &SoftBar::mSpanThickness, 1.0f)
            .DefReadWrite("border-hover-color", &SoftBar::mBorderHoverColour, unset)
            .DefReadWrite("hover-behavior", &SoftBar::mHoverBehaviour, 0)
            .DefReadWrite("reverse-bar-drawing", &SoftBar::mReverseBarDrawing, false)
            .DefReadWrite("bar-inner-shadow-position", &SoftBar::mInnerShadowPosition, 0u)
            .DefReadWrite("bar-drop-shadow-position", &SoftBar::mDropShadowPosition, 0u);
        // The two positions are stored as numbers but written as words, so they get a parser that
        // turns text such as "foreground" into its enum value. It is attached after the entries
        // above have been defined.
        const auto parser = Map::WrapParser([](const std::string& inText, const std::string& inContext) {
            return uint32_t(ParseShadowPosition(inText, inContext));
        });
        map.FindOrAdd("bar-inner-shadow-position").mParser = parser;
        map.FindOrAdd("bar-drop-shadow-position").mParser = parser;
        ShadowEffect::AddAttributesToMapImpl(map, &SoftBar::mDropShadow, "bar-drop-");
        ShadowEffect::AddAttributesToMapImpl(map, &SoftBar::mInnerShadow, "bar-inner-");
        return map;
    }();
    return table;
}

// Returns true once a slot of that name has been registered; names not known here are passed on to
// ISlider. A subclass that overrides this should end the same way, or the slots below it are lost.
bool SoftBar::RegisterSlotImpl(const std::string& inName)
{
    using DeclarativeUI::SignatureIndexOf;
    using Text = const std::string&;
    // Shared by the plain colour slots. The name is used only during registration, while the
    // stored callback captures this and the member pointer by value, because it runs long after
    // this function has returned.
    const auto colourSlot = [this, &inName](juce::Colour SoftBar::*inMember) {
        RegisterSlot<void(Text)>(inName, SignatureIndexOf<void(Text)>, [this, inMember](Text inText) {
            this->*inMember = AColour::ParseSlotColour(inText);
            RepaintPaintedBounds();
        });
        return true;
    };
    if (inName == "ShowSpanOutline")
    {
        // Any non-zero value turns the outline on. It is drawn by PaintValueSpan, so it shows only
        // where a span is painted.
        RegisterSlot<void(int)>(inName, SignatureIndexOf<void(int)>, [this](int inValue) {
            mShowSpanOutline = inValue != 0;
            RepaintPaintedBounds();
        });
        return true;
    }
    if (inName == "SetBorderHoverColor")
        return colourSlot(&SoftBar::mBorderHoverColour);
    if (inName == "SetCenterColor")
        return colourSlot(&SoftBar::mCenterColour);
    if (inName == "SetForegroundGradientColor")
    {
        // The text is parsed into a local list first and moved into the drawable only on success.
        // Malformed text is logged and leaves the old gradient in place, with no repaint and no
        // exception reaching the caller of the slot.
        RegisterSlot<void(Text)>(inName, SignatureIndexOf<void(Text)>, [this](Text inText) {
            std::vector<Gradient::ColorStop> stops;
            try
            {
                stops = Gradient::ReadGradientColors(inText, mShared);
            }
            catch (const std::exception& e)
            {
                CLOG("gui", CLog::kError, "Error on parsing gradient color ", inText, " : ", e.what());
                return;
            }
            // The bar's own gradient, copied from the nearest ancestor's when it has none yet.
            mDrawable.mForeground.GetOwnGradientForWrite().mColors = std::move(stops);
            RepaintPaintedBounds();
        });
        return true;
    }
    return ISlider::RegisterSlotImpl(inName);
}

// Turns the stored sizes into fractions of the component. With a width of 100, a size of 20
// becomes 0.2, and a margin of 10, stored as -10, becomes (100 - 10) / 100 = 0.9. Must run once
// the component has its size, as GetTrackBounds and all the geometry built on it read only the
// resolved values.
void SoftBar::UpdateAfterChildrenLoading()
{
    ISlider::UpdateAfterChildrenLoading();
    const auto resolve = [](float inValue, float inSize) {
        // With no size there is nothing to divide by, so the raw value is kept.
        if (inSize <= 0.0f)
            return inValue;
        if (inValue < 0.0f)
            return (inSize + inValue) / inSize;
        if (inValue > 1.0f)
            return inValue / inSize;
        // Values from 0 to 1 already are fractions. A size of exactly 1 therefore means the full
        // component, not one pixel.
        return inValue;
    };
    mResolvedWidth = resolve(mInnerWidth, float(getWidth()));
    mResolvedHeight = resolve(mInnerHeight, float(getHeight()));
}

// ---- geometry ----------------------------------------------------------------------------------------------

juce::Rectangle<float> SoftBar::GetTrackBounds() const
{
    // The fractions are applied to the current size, so the track scales with the component: 0.2
    // resolved at a width of 100 gives 40 pixels at 200. What is left over is split evenly, so a
    // margin is the total of both sides: 0.9 of 100 pixels starts at 5 and ends at 95.
    const auto width = float(getWidth());
    const auto height = float(getHeight());
    const float wi = width * mResolvedWidth;
    const float hi = height * mResolvedHeight;
    return {(width - wi) * 0.5f, (height - hi) * 0.5f, wi, hi};
}

// One radius serves the track, bar, border and spans; the thinner marker and highlight shapes
// limit it to half their shorter side.
float SoftBar::GetCornerSize() const
{
    return mDrawable.GetRoundedCornersSize();
}

// With full-position the base class places the thumb. Otherwise the thumb travels the track length
// less its own size, so it stays inside the track at both ends. Vertical positions run upwards
// while y runs downwards: in a track 100 high starting at y 0, a thumb of 10 at position 0.25 lies
// at 90 * 0.75 = 67.5.
juce::Rectangle<float> SoftBar::GetThumbBounds(float inPosition, float inThumbSize) const
{
    if (mFullPosition)
        return ISlider::GetThumbBounds(inPosition, inThumbSize);
    const auto track = GetTrackBounds();
    if (mDragDirection == kHorizontal)
        return {track.getX() + (track.getWidth() - inThumbSize) * inPosition, track.getY(), inThumbSize,
                track.getHeight()};
    return {track.getX(), track.getY() + (track.getHeight() - inThumbSize) * (1.0f - inPosition), track.getWidth(),
            inThumbSize};
}

// The ends may come in either order and outside 0 to 1; they are sorted and clamped first, so the
// part never leaves the track and a span wholly outside it has zero length. In a vertical track
// 200 high starting at y 0, positions 0.25 to 0.75 give y = 200 - 150 = 50 and a height of 100.
juce::Rectangle<float> SoftBar::GetTrackPart(float inFrom, float inTo) const
{
    const auto track = GetTrackBounds();
    const float from = std::clamp(std::min(inFrom, inTo), 0.0f, 1.0f);
    const float to = std::clamp(std::max(inFrom, inTo), 0.0f, 1.0f);
    if (mDragDirection == kHorizontal)
        return {track.getX() + track.getWidth() * from, track.getY(), track.getWidth() * (to - from),
                track.getHeight()};
    return {track.getX(), track.getBottom() - track.getHeight() * to, track.getWidth(), track.getHeight() * (to - from)};
}

// The marker is kept whole inside the track, so its travel is the track length less its size. On a
// track 100 wide, a marker of 4 at position 0.25 starts at 96 * 0.25 = 24, and its centre is 26,
// not the 25 where GetTrackPart would put that position.
juce::Rectangle<float> SoftBar::GetMarkerBounds(float inPosition) const
{
    const auto track = GetTrackBounds();
    const float size = mMarkerSize * GetScale();
    const float position = std::clamp(inPosition, 0.0f, 1.0f);
    if (mDragDirection == kHorizontal)
        return {track.getX() + (track.getWidth() - size) * position, track.getY(), size, track.getHeight()};
    return {track.getX(), track.getY() + (track.getHeight() - size) * (1.0f - position), track.getWidth(), size};
}

// ---- mouse -----------------------------------------------------------------------------------------------------

bool SoftBar::HandleMouseAction(int32_t /*inKind*/, const juce::MouseEvent& /*inEvent*/, int32_t& ioParamId)
{
    if (mHoverZone == 1)
        ioParamId = GetCurrentParamId();
    return false;
}

// Finds the hover zone by asking HandleMouseAction which parameter the position addresses. If that
// is still the main one, the zone is 1 inside the track and 0 outside. If it is another, the zone
// is 2, unless the mouse is on the main parameter's handle, which takes precedence when it has a
// size.
void SoftBar::mouseMove(const juce::MouseEvent& inEvent)
{
    ISlider::mouseMove(inEvent);
    const int32_t main = GetCurrentParamId();
    const int32_t saved = mHoverZone;
    // The zone is cleared during the query because HandleMouseAction answers with the current
    // parameter when it is 1, so the previous hover would influence the result. The saved value is
    // put back afterwards, since the comparison further down needs it to detect a change.
    mHoverZone = 0;
    int32_t addressed = main;
    HandleMouseAction(kMove, inEvent, addressed);
    mHoverZone = saved;
    int32_t zone = 0;
    // The track is widened to whole pixels first, so the pixels its fractional edges only partly
    // cover count as hovered too.
    if (addressed == main)
        zone = GetTrackBounds().getSmallestIntegerContainer().toFloat().contains(inEvent.position) ? 1 : 0;
    else if (mMainParamHandleSize <= 0.0f)
        zone = 2;
    else if (GetThumbBounds(GetPaintedPosition(), mMainParamHandleSize * GetScale()).contains(inEvent.position))
    {
        zone = 1;
        // Set before the early return below, so the main parameter is selected on every move over
        // its handle, even when the zone has not changed.
        mMouseParamId = main;
    }
    else
        zone = 2;
    // The cursor and the repaint depend on the zone, so moves within one zone cost neither.
    if (zone == mHoverZone)
        return;
    mHoverZone = zone;
    // The resize cursor follows the drag direction and appears only over another parameter's part
    // of an enabled slider; the main bar keeps the normal cursor.
    if (zone == 2 && isEnabled())
        setMouseCursor(mDragDirection == kHorizontal ? juce::MouseCursor::LeftRightResizeCursor
                                                     : juce::MouseCursor::UpDownResizeCursor);
    else
        setMouseCursor(juce::MouseCursor::NormalCursor);
    RepaintPaintedBounds();
}

// Resets the zone and the cursor that mouseMove left behind. Without this the hover colours would
// stay on, as no further move arrives once the mouse has gone.
void SoftBar::mouseExit(const juce::MouseEvent& inEvent)
{
    ISlider::mouseExit(inEvent);
    mHoverZone = 0;
    setMouseCursor(juce::MouseCursor::NormalCursor);
    RepaintPaintedBounds();
}

// ---- painting --------------------------------------------------------------------------------------------------

void SoftBar::FillWithShadows(juce::Graphics& g, juce::Rectangle<float> inArea, ShadowPosition inPass)
{
    const float corner = GetCornerSize();
    g.fillRoundedRectangle(inArea, corner);
    const float scale = GetScale();
    // The two effects have different types, so both are cast to the common base for the braced
    // list to have one element type. The inner shadow is drawn first.
    for (const ShadowEffect* effect : {static_cast<const ShadowEffect*>(&mInnerShadow),
                                       static_cast<const ShadowEffect*>(&mDropShadow)})
    {
        const ShadowPosition position = effect == &mInnerShadow ? mInnerShadowPosition : mDropShadowPosition;
        // The scaled radius is truncated, so a radius of 1 at a scale of 0.5 becomes 0 and the
        // shadow is skipped.
        const int radius = int(effect->mRadius * scale);
        // A shadow set to "all" passes in every call, once for the track and once for the bar; the
        // others pass only in their own pass.
        if (!effect->mEnabled || radius <= 0 || (position != kShadowAll && position != inPass))
            continue;
        juce::Path outline;
        outline.addRoundedRectangle(inArea, corner);
        const juce::DropShadow shadow(effect->mColour, radius,
                                      {juce::roundToInt(float(effect->mOffset.x) * scale),
                                       juce::roundToInt(float(effect->mOffset.y) * scale)});
        DrawShadowForPath(shadow, g, outline, effect->mInner);
    }
}

// Paints from back to front: track, bar, centre line, border, MIDI overlay and disabled tint. The
// order matters, since each layer covers the ones before it.
void SoftBar::PaintContent(juce::Graphics& g)
{
    // A negative painted position is drawn as 0, which would otherwise give the bar a negative
    // length.
    const float p = std::max(GetPaintedPosition(), 0.0f);
    // The behaviour picks what counts as hovered for the bar: 0 the main zone, 1 another
    // parameter's zone, and any other value the whole slider while hovered or dragged.
    const bool hovered = mHoverBehaviour == 0 ? mHoverZone == 1
                         : mHoverBehaviour == 1 ? mHoverZone == 2
                                                : IsHoveredOrDragged();
    const auto track = GetTrackBounds();
    const float corner = GetCornerSize();
    ADrawable& drawable = *GetCurrentDrawable();
    // This is optional: without a hover background of its own, the normal background is used while
    // hovered as well.
    const auto hoverBackground = mHoverLook.Read().mBackground.GetOwnColour();
    const juce::Colour background = drawable.mBackground.GetColour();

    g.setColour(hovered && hoverBackground ? *hoverBackground : background);
    FillWithShadows(g, track, kShadowBackground);
    if (track.getWidth() > 0.0f && track.getHeight() > 0.0f)
    {
        g.setColour(mHoverZone == 2 && hoverBackground ? *hoverBackground : background);
        g.fillRoundedRectangle(track, corner);
    }

    const juce::Colour foreground = drawable.mForeground.GetColour();
    const juce::Colour bar = hovered && !IsUnset(mBarHoverColour) ? mBarHoverColour : foreground;
    // A configured gradient wins; otherwise a linear one is built from the bar colour. Either is
    // laid over the full track rather than the bar, so the colour at a given point does not shift
    // as the value changes.
    const auto& ownGradient = drawable.mForeground.GetOwnGradient();
    if (ownGradient || drawable.mForeground.GetGradientEnabled())
        drawable.mForeground.GetGradient().SetFill(g, track, bar);
    else
    {
        juce::ColourGradient fill;
        if (mDragDirection == kHorizontal)
            fill = juce::ColourGradient(bar, track.getX(), track.getCentreY(), juce::Colour(kUnsetArgb), track.getRight(),
                                        track.getCentreY(), false);
        else
            fill = juce::ColourGradient(bar, track.getCentreX(), track.getBottom(), foreground.withAlpha(juce::uint8(0x33)),
                                        track.getCentreX(), track.getY(), false);
        // Only the end points are swapped, so the bar colour starts from the opposite end, where a
        // reversed bar also begins.
        if (mReverseBarDrawing)
            std::swap(fill.point1, fill.point2);
        g.setGradientFill(fill);
    }

    // In this state the bar alone is left out; the track, centre line, border and overlays are
    // still painted.
    if (mPaintingState != kPaintWithoutValue)
    {
        juce::Rectangle<float> area;
        const float width = float(getWidth());
        const float height = float(getHeight());
        if (mDragDirection == kHorizontal)
        {
            // With a track 200 wide filling the component, a bipolar value of 0.25 gives a = 50
            // and a bar from 50 to 100, ending at the centre; 0.75 gives 100 to 150. The
            // component's centre can be used because the track is centred in it. Otherwise 0.25
            // fills the left 50 pixels, or, when reversed, the 150 from the value to the right
            // end. Bipolar takes precedence over reversed.
            if (mBipolar)
            {
                const float a = std::abs(p - 0.5f) * track.getWidth();
                area = {width * 0.5f - (p <= 0.5f ? a : 0.0f), track.getY(), a, track.getHeight()};
            }
            else if (mReverseBarDrawing)
                area = {track.getX() + p * track.getWidth(), track.getY(), track.getRight() - track.getX() - p * track.getWidth(),
                        track.getHeight()};
            else
                area = {track.getX(), track.getY(), p * track.getWidth(), track.getHeight()};
        }
        else
        {
            // As in the horizontal case but with y running downwards, so a bipolar value below 0.5
            // starts at the centre and extends down, and one above it starts b higher up.
            // Reversed, the bar hangs from the top down to the value.
            if (mBipolar)
            {
                const float b = std::abs(p - 0.5f) * track.getHeight();
                area = {track.getX(), height * 0.5f - (p <= 0.5f ? 0.0f : b), track.getWidth(), b};
            }
            else if (mReverseBarDrawing)
                area = {track.getX(), track.getY(), track.getWidth(), track.getHeight() - p * track.getHeight()};
            else
                area = {track.getX(), track.getBottom() - p * track.getHeight(), track.getWidth(), p * track.getHeight()};
        }
        // A bar of no length, as at 0 or at the bipolar centre, is skipped together with its
        // shadows.
        if (!area.isEmpty())
            FillWithShadows(g, area, kShadowForeground);
    }

    // The line is centred on the component. It spans the whole component across the track, or only
    // the track with inner-center.
    if (mCenterColour.getAlpha() != 0)
    {
        const float t = mCenterThickness * GetScale();
        g.setColour(mCenterColour);
        if (mDragDirection == kHorizontal)
            g.fillRoundedRectangle(float(getWidth()) * 0.5f - t * 0.5f, mInnerCenter ? track.getY() : 0.0f, t,
                                   mInnerCenter ? track.getHeight() : float(getHeight()), corner);
        else
            g.fillRoundedRectangle(mInnerCenter ? track.getX() : 0.0f, float(getHeight()) * 0.5f - t * 0.5f,
                                   mInnerCenter ? track.getWidth() : float(getWidth()), t, corner);
    }

    const float stroke = drawable.mBorder.GetLineWidth();
    if (drawable.GetBorderEnabled() && stroke > 0.0f)
    {
        // The hover border follows the main zone directly, whatever hover-behavior says.
        g.setColour(mHoverZone == 1 && !IsUnset(mBorderHoverColour) ? mBorderHoverColour : drawable.mBorder.GetColour());
        g.drawRoundedRectangle(track, corner, stroke);
    }
    // The track is filled with the paint left in g, and only when PaintMidiOverlay returns true.
    if (isEnabled() && PaintMidiOverlay(g))
        g.fillRoundedRectangle(track, corner);
    // The tint needs a colour that is both set and not fully transparent, and it covers everything
    // painted before it.
    if (!isEnabled() && mDisableColour.getAlpha() != 0 && !IsUnset(mDisableColour))
    {
        g.setColour(mDisableColour);
        g.fillRoundedRectangle(track, corner);
    }
}

// ---- hooks ---------------------------------------------------------------------------------------------------

void SoftBar::PaintValueSpan(juce::Graphics& g, juce::Colour inColour, juce::Colour inOverlay, bool inSymmetric,
                             float inStart, float inLength)
{
    const auto track = GetTrackBounds();
    const float along = mDragDirection == kHorizontal ? track.getWidth() : track.getHeight();
    const float across = mDragDirection == kHorizontal ? track.getHeight() : track.getWidth();
    const float corner = GetCornerSize();
    g.setColour(Combined(inColour, inOverlay));
    const auto drawSpan = [&](float inSigned, float inThickness) {
        // Half the pixel gap as a fraction of the track, so the two halves of a symmetric span
        // leave the full gap between them. With a gap of 4 on a track 200 long at scale 1 this is
        // 0.01: a length of 0.25 starts 0.01 later and is 0.24 long, so its far end does not move.
        const float gap = along > 0.0f ? mSpanGap * 0.5f * GetScale() / along : 0.0f;
        // At least 0.01 of the track remains in the span's direction, so a gap longer than the
        // span cannot flip it or make it vanish.
        const float length = inSigned > 0.0f ? std::max(inSigned - gap, 0.01f) : std::min(inSigned + gap, -0.01f);
        const float start = inSigned > 0.0f ? inStart + gap : inStart - gap;
        auto part = GetTrackPart(start, start + length);
        const float thickness = inThickness * across;
        if (mDragDirection == kHorizontal)
            part = part.withSizeKeepingCentre(part.getWidth(), thickness);
        else
            part = part.withSizeKeepingCentre(thickness, part.getHeight());
        g.fillRoundedRectangle(part, corner);
    };
    // A zero length has no direction to draw in. It is shown as a marker instead, but only when no
    // gap is asked for.
    if (inLength != 0.0f)
    {
        drawSpan(inLength, mSpanThickness);
        if (inSymmetric)
            drawSpan(-inLength, mBipolarEqualThickness ? mSpanThickness : mSpanThickness * 0.5f);
    }
    else if (mSpanGap == 0.0f)
        PaintValueMarker(g, inColour, inOverlay, -1, inStart);
    // Draws a line one unit thick along the middle of the track on both sides of the span. It
    // covers only the first span's range, not its mirrored half, and uses the colour set above,
    // which the marker sets to the same value.
    if (mShowSpanOutline)
    {
        const float low = std::min(inStart, inStart + inLength);
        const float high = std::max(inStart, inStart + inLength);
        for (const auto& part : {GetTrackPart(0.0f, low), GetTrackPart(high, 1.0f)})
        {
            if (mDragDirection == kHorizontal)
                g.fillRect(part.withSizeKeepingCentre(part.getWidth(), 1.0f));
            else
                g.fillRect(part.withSizeKeepingCentre(1.0f, part.getHeight()));
        }
    }
}

void SoftBar::PaintRange(juce::Graphics& g, juce::Colour inColour, juce::Colour inOverlay, float inLow, float inHigh,
                         int32_t /*inFlags*/)
{
    const auto track = GetTrackBounds();
    // A range with its ends reversed is treated as empty rather than swapped, although
    // GetTrackPart would accept it.
    if (inLow > inHigh || track.isEmpty())
        return;
    juce::Colour colour = Combined(inColour, inOverlay);
    // PaintContent tints only what it paints itself, so the disabled colour is blended into the
    // outline here.
    if (!isEnabled() && !IsUnset(mDisableColour))
        colour = colour.overlaidWith(mDisableColour);
    g.setColour(colour);
    // The outline follows the border's thickness but never falls below 0.1, so it is still drawn
    // without a border.
    g.drawRect(GetTrackPart(inLow, inHigh), std::max(GetCurrentDrawable()->mBorder.GetThickness(), 0.1f));
}

void SoftBar::PaintValueMarker(juce::Graphics& g, juce::Colour inColour, juce::Colour inOverlay,
                               int32_t /*inParamId*/, float inPosition)
{
    // The position is clamped inside GetMarkerBounds, so a value outside 0 to 1 shows as a marker
    // at the nearest end.
    const auto marker = GetMarkerBounds(inPosition);
    g.setColour(Combined(inColour, inOverlay));
    g.fillRoundedRectangle(marker, std::min(std::min(marker.getWidth(), marker.getHeight()) * 0.5f, GetCornerSize()));
}

// Only the old and the new marker areas are invalidated. They come from the same GetMarkerBounds
// that PaintValueMarker draws with; if the two differed, traces of the old marker could remain.
void SoftBar::RepaintMarkerChange(float inOldPosition, float inNewPosition)
{
    for (const float position : {inOldPosition, inNewPosition})
    {
        // Rounded outwards so partly covered edge pixels are included, then limited to the
        // component.
        const auto area = GetMarkerBounds(position).getSmallestIntegerContainer().getIntersection(getLocalBounds());
        if (!area.isEmpty())
            repaint(area);
    }
}

void SoftBar::PaintHighlightedRegion(juce::Graphics& g, const HighlightedRegion& inRegion, juce::Colour inColour,
                                     juce::Colour inOverlay, bool /*inFlag*/)
{
    // Reversed ends mean no region, and then the reference marker is left out as well.
    if (inRegion.mLow > inRegion.mHigh)
        return;
    const auto part = GetTrackPart(inRegion.mLow, inRegion.mHigh);
    const juce::Colour colour = Combined(inColour, inOverlay);
    const bool horizontal = mDragDirection == kHorizontal;
    // The fade runs from the low end to the high end, left to right or bottom to top, with
    // mStartAlpha at the low end and mEndAlpha at the high one.
    g.setGradientFill(juce::ColourGradient(WithAlphaTimes(colour, inRegion.mStartAlpha),
                                           horizontal ? part.getX() : part.getCentreX(),
                                           horizontal ? part.getCentreY() : part.getBottom(),
                                           WithAlphaTimes(colour, inRegion.mEndAlpha),
                                           horizontal ? part.getRight() : part.getCentreX(),
                                           horizontal ? part.getCentreY() : part.getY(), false));
    g.fillRoundedRectangle(part, std::min(std::min(part.getWidth(), part.getHeight()) * 0.5f, GetCornerSize()));
    // The reference is painted last, at the full colour, so it stays visible on top of the fade.
    PaintValueMarker(g, inColour, inOverlay, -1, inRegion.mReference);
}

} // namespace Corvane::JuceCorvaneLib

namespace Corvane::JuceCorvaneLib
{

void SoftBar::PaintValueRange(juce::Graphics& g, const ValueRangeRecord& inRecord, juce::Colour inColour,
                              juce::Colour inOverlay, int32_t /*inParamId*/)
{
    // Reversed limits mean there is no range to show, but the marker for the mean is still
    // painted. The band has half the alpha so that the marker stands out from it.
    if (inRecord.mMinimum <= inRecord.mMaximum)
    {
        g.setColour(Combined(inColour, inOverlay).withMultipliedAlpha(0.5f));
        g.fillRoundedRectangle(GetTrackPart(inRecord.mMinimum, inRecord.mMaximum), GetCornerSize());
    }
    PaintValueMarker(g, inColour, inOverlay, -1, inRecord.mMean);
}

void SoftBar::RepaintValueRange(const ValueRangeRecord& inOld, const ValueRangeRecord& inNew)
{
    // The old record is included to erase what it had painted, the new one to show its
    // replacement.
    for (const auto& record : {inOld, inNew})
    {
        // The mean is included in the extent, so the area is large enough even when it lies
        // outside the limits. The marker bounds are added because a marker has a width of its own
        // and can reach past the range.
        const float low = std::min({record.mMinimum, record.mMaximum, record.mMean});
        const float high = std::max({record.mMinimum, record.mMaximum, record.mMean});
        const auto area = GetTrackPart(std::clamp(low, 0.0f, 1.0f), std::clamp(high, 0.0f, 1.0f))
                              .getUnion(GetMarkerBounds(record.mMean))
                              .getSmallestIntegerContainer()
                              .getIntersection(getLocalBounds());
        if (!area.isEmpty())
            repaint(area);
    }
}

void SoftBar::PaintHighlightedRange(juce::Graphics& g, juce::Colour inColour, juce::Colour inOverlay,
                                    bool inDisplayExtremities, bool inHover, float inStart, float inEnd)
{
    if (inEnd < inStart)
        return;
    const juce::Colour colour = Combined(inColour, inOverlay);
    const auto part = GetTrackPart(inStart, inEnd);
    // Outside hover the band is drawn at 60 percent of its alpha.
    g.setColour(inHover ? colour : WithAlphaTimes(colour, 0.6f));
    g.fillRoundedRectangle(part, std::min(std::min(part.getWidth(), part.getHeight()) * 0.5f, GetCornerSize()));
    if (inDisplayExtremities)
        for (const float end : {inStart, inEnd})
            PaintValueMarker(g, colour.brighter(0.4f), juce::Colour(kUnsetArgb), -1, end);
}

} // namespace Corvane::JuceCorvaneLib
