// The soft knob's painting: the layers in their order, the one arc routine every ring element goes
// through, the ring background, the centre with its outlines, text, value indicator and shadow,
// and the drawing and repaint hooks features use.
#include "jucecorvanelib/src/widgets/sliders/views/SoftKnob.h"

#include "jucecorvanelib/src/ALookAndFeel.h"
#include "jucecorvanelib/src/graphics/ShadowRasterisers.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr float kPi = juce::MathConstants<float>::pi;
constexpr float kTwoPi = juce::MathConstants<float>::twoPi;

// Dereferences the singleton without a check, so the look and feel must exist before any arc or
// line with a glow is painted.
BaseLookAndFeel& Look()
{
    return *ALookAndFeel::GetInstance();
}

// Sets a fill built from a gradient's colours (angular ones painted from an image).
void SetColourGradientFill(juce::Graphics& g, const juce::ColourGradient& inFill, bool inAngular,
                           juce::Rectangle<float> inArea)
{
    // Linear and radial gradients go straight to JUCE; only angular ones need the rendered image
    // below.
    if (!inAngular)
    {
        g.setGradientFill(inFill);
        return;
    }
    // Renders only the pixels that can show: the clip region cut with the area, grown by 64 so
    // that shapes reaching a little past the area still find their colours. The translation puts
    // the image's top left pixel back at the rectangle's corner; without it the gradient would be
    // shifted whenever the clip does not start at 0, 0.
    const auto pixels = g.getClipBounds().getIntersection(inArea.expanded(64.0f).getSmallestIntegerContainer());
    g.setFillType(juce::FillType(Gradient::RenderAngular(inFill, pixels),
                                 juce::AffineTransform::translation(float(pixels.getX()), float(pixels.getY()))));
}

// Scales the existing alpha instead of replacing it, so a translucent colour stays proportionally
// translucent: alpha 200 times 0.6 gives 120. The cap at 255 keeps a factor above 1 from wrapping
// the byte.
juce::Colour WithAlphaTimes(juce::Colour inColour, float inFactor)
{
    return inColour.withAlpha(juce::uint8(std::min(255, juce::roundToInt(float(inColour.getAlpha()) * inFactor))));
}
} // namespace

// ---- geometry ----------------------------------------------------------------------------------------------

float SoftKnob::GetHalfSize() const
{
    // A 101 x 80 knob gives min(50, 40) = 40. GetCentre halves in floats instead, so with odd
    // sizes the circle keeps half a pixel of distance to the edge.
    return float(std::min(getWidth() / 2, getHeight() / 2));
}

// Sine goes to x and negative cosine to y because y grows downwards: angle 0 is straight up, pi /
// 2 is to the right and negative angles lie on the left.
juce::Point<float> SoftKnob::PointAt(float inRadius, float inAngle) const
{
    const auto c = GetCentre();
    return {c.x + inRadius * std::sin(inAngle), c.y - inRadius * std::cos(inAngle)};
}

// Glow sizes are given for the reference height and grow with the component: glow 5 at height 120
// with reference 60 gives 10 pixels. Without a reference the height divides itself out and the
// glow is taken as pixels.
float SoftKnob::GlowRadius(float inGlow) const
{
    const float reference = mReferenceHeight > 0.0f ? mReferenceHeight : float(std::max(1, getHeight()));
    return float(getHeight()) * inGlow / reference;
}

// The overlay goes on first and the disable colour over it, so a disabled knob tints the overlay
// as well. An unset or transparent disable colour changes nothing.
juce::Colour SoftKnob::Combined(juce::Colour inColour, juce::Colour inOverlay) const
{
    juce::Colour colour = inColour.overlaidWith(inOverlay);
    if (!isEnabled() && mDisableColour.getAlpha() != 0 && !IsUnset(mDisableColour))
        colour = colour.overlaidWith(mDisableColour);
    return colour;
}

// DrawRingArc also compares its colour with this one to decide which ring shadows an arc receives.
juce::Colour SoftKnob::GetForegroundColour()
{
    return GetCurrentDrawable()->mForeground.GetColour();
}

juce::Colour SoftKnob::GetBackgroundColour()
{
    return GetCurrentDrawable()->mBackground.GetColour();
}

// Builds the tint for the whole ring: the MIDI overlay, laid over the hover background if there is
// one, with the disable colour last. Hover counts only for the whole-knob zone, or for the ring
// zone when mHoverColourOnRing allows it, so pointing at the centre leaves the ring untinted.
juce::Colour SoftKnob::GetOverlayColour(bool inHovered)
{
    const juce::Colour midi = GetActiveMidiOverlayColour();
    juce::Colour overlay = midi;
    if (isEnabled() && inHovered && (mMouseZone == 2 || (mMouseZone == 1 && mHoverColourOnRing)))
        if (const auto hover = mHoverLook.Read().mBackground.GetOwnColour())
            if (hover->getAlpha() != 0)
                overlay = midi.getAlpha() != 0 ? hover->overlaidWith(midi) : *hover;
    if (!isEnabled() && mDisableColour.getAlpha() != 0 && !IsUnset(mDisableColour))
        overlay = overlay.overlaidWith(mDisableColour);
    return overlay;
}

// ---- painting ----------------------------------------------------------------------------------------------

void SoftKnob::PaintContent(juce::Graphics& g)
{
    // Each layer covers the ones before it, from the image through end stops, outlines, ring
    // background, border and value arc to the overlay. Moving a call changes what hides what; the
    // ring background, for example, must come before the value arc or it would cover the value.
    PaintBackgroundImage(g);
    const float t = GetRingThickness();
    if (mMaxAngleColour.getAlpha() != 0)
    {
        // The radius factor is the outer edge of a band and factor minus thickness its inner edge,
        // so this stop runs from 1.15 to 1.15 + 1.5 t outer radii, outside the ring. It shows only
        // if "radius" leaves room there. It takes the first 1.6 % of the sweep, and the next call
        // the last 1.6 %.
        DrawRingArc(g, mMaxAngleColour, true, false, 0.0f, 0.016f, 1.15f + 1.5f * t, 1.5f * t, 1.0f, 0.0f, nullptr,
                    false);
        DrawRingArc(g, mMaxAngleColour, true, false, 0.984f, 0.016f, 1.15f + 1.5f * t, 1.5f * t, 1.0f, 0.0f, nullptr,
                    false);
    }
    const bool hovered = IsHoveredOrDragged();
    const bool enabled = isEnabled();
    // Zone 1 is the ring, so the centre lights up for zone 0 and for zone 2, where the knob is not
    // split.
    const bool centreHovered = hovered && enabled && mMouseZone != 1;
    const juce::Colour centreColour = hovered ? mCenterHoverColour : mCenterColour;
    // Called once for each of the three layer values. The shadow precedes the disc, so when both
    // share a layer the disc covers its own shadow. A position that matches none of the three
    // would leave that element unpainted.
    const auto layer = [&](int32_t inPosition) {
        if (mCenterShadowPosition == inPosition)
            PaintCenterShadow(g, hovered, centreColour);
        if (mCenterPosition == inPosition)
            PaintCenter(g, centreHovered, enabled);
    };
    layer(kUnderEverything);
    PaintCenterOutlines(g);
    layer(kOverOutlines);
    PaintRingBackground(g);

    ADrawable* drawable = GetCurrentDrawable();
    if (drawable->GetBorderEnabled())
    {
        const float width = drawable->mBorder.GetLineWidth();
        // The hover border replaces the normal one rather than adding to it, and needs an active
        // knob with the pointer off the centre zone.
        if (hovered && IsActive() && mMouseZone != 0 && !IsUnset(mBorderHoverColour))
            DrawRingArc(g, mBorderHoverColour, false, true, 0.0f, 1.0f, 1.0f, t, width, 0.0f, nullptr, false);
        else if (drawable->mBorder.GetColour().getAlpha() != 0)
            DrawRingArc(g, drawable->mBorder.GetColour(), false, true, 0.0f, 1.0f, 1.0f, t, width, 0.0f, nullptr,
                        false);
    }

    // In the state without a value only this arc is left out; the layers before and after it are
    // still painted.
    if (mPaintingState != kPaintWithoutValue)
    {
        const float p = GetPaintedPosition();
        const juce::Colour colour = hovered && !IsUnset(mRingHoverColour) ? mRingHoverColour : GetForegroundColour();
        const Gradient* gradient = drawable->mForeground.GetGradientEnabled() ? &mRingGradient : nullptr;
        const float glow = hovered ? mSpanHoverGlow : mSpanGlow;
        // The span keeps its sign so that DrawRingArc knows which end is the anchor. For p = 0.3
        // the plain arc covers 0 to 0.3, the reversed one starts at 1 with span -0.7, and the
        // bipolar one starts at 0.5 with span -0.2. Reverse drawing wins if both flags are set.
        float start = 0.0f, span = p;
        if (mReverseRingDrawing)
            start = 1.0f, span = p - 1.0f;
        else if (mBipolar)
            start = 0.5f, span = p - 0.5f;
        DrawRingArc(g, colour, true, true, start, span, 1.0f, t, 1.0f, glow, gradient, mRingGradientFit);
    }

    // The tint covers the full sweep, value arc included. It is skipped when foreground and
    // background are both transparent, since it would otherwise make an invisible ring appear.
    const juce::Colour overlay = GetOverlayColour(hovered);
    if (overlay.getAlpha() != 0 && !IsUnset(overlay) &&
        (GetForegroundColour().getAlpha() != 0 || GetBackgroundColour().getAlpha() != 0))
        DrawRingArc(g, overlay, true, true, 0.0f, 1.0f, 1.0f, t, 1.0f, 0.0f, nullptr, false);
    layer(kOverOutlinesRing);
}

void SoftKnob::PaintBackgroundImage(juce::Graphics& g)
{
    // An invalid image paints nothing; a valid one is stretched to the bounds without keeping its
    // proportions.
    const juce::Image image = GetImageAttribute("bg-image");
    if (image.isValid())
        g.drawImage(image, getLocalBounds().toFloat());
}

// Lets a subclass reshape the bands DrawRingArc builds when corners are not rounded. The inner
// proportion is the hole's share of the outer radius: 0 gives a full pie, values near 1 a thin
// band.
void SoftKnob::BuildPieSegment(juce::Path& ioPath, float inX, float inY, float inWidth, float inHeight,
                               float inFromAngle, float inToAngle, float inInnerProportion)
{
    ioPath.addPieSegment(inX, inY, inWidth, inHeight, inFromAngle, inToAngle, inInnerProportion);
}

// Turns positions into angles, prepares the fill, then takes one of three routes: dots for a
// discrete ring, a pie band, or a thick stroke with round caps. The two continuous routes then add
// the ring shadows and, for wrapping values, draw what sticks out of 0..1 at the other end by
// calling this method again.
void SoftKnob::DrawRingArc(juce::Graphics& g, juce::Colour inColour, bool inFill, bool inClamp, float inStart,
                           float inSpan, float inRadiusFactor, float inThickness, float inStrokeWidth, float inGlow,
                           const Gradient* inGradient, bool inFollowValue)
{
    if (inRadiusFactor <= 0.0f || inColour.getAlpha() == 0)
        return;
    // Sorts the ends so that a <= b whatever the span's sign: start 0.5 with span -0.2 gives a =
    // 0.3 and b = 0.5. The gradient code further down still uses the unsorted start and span.
    const float a = inStart + std::min(inSpan, 0.0f);
    const float b = a + std::abs(inSpan);
    float from = AngleOf(a);
    float to = AngleOf(b);
    if (inClamp)
        from = ClampAngle(from), to = ClampAngle(to);
    const float radius = HoverDependent(mRadius, mHoverRadius);
    const float r = inRadiusFactor * radius * GetHalfSize();
    // With both angles at pi and a wrapping value the ring's ends meet at 6 o'clock. The angles
    // are then left unclamped even if clamping was asked for, so an arc can run across the joint
    // in one piece.
    const bool fullTurn =
        std::abs(mAngle - kPi) < 0.001f && std::abs(mLeftAngle - kPi) < 0.001f && mValueWrap;
    if (fullTurn)
        from = AngleOf(a), to = AngleOf(b);
    // An arc without length has nothing to draw, for instance one clamped away entirely. A
    // discrete ring carries on, because at value 0 it still shows its first dot.
    if (!mRingDiscrete && from == to)
        return;
    const auto c = GetCentre();
    const juce::Rectangle<float> bounds = getLocalBounds().toFloat();

    // The fill: the colour, or the gradient (aligned with the arc when it follows the value).
    const bool useGradient = inGradient != nullptr;
    juce::ColourGradient fill;
    if (useGradient)
    {
        fill = inGradient->CreateColourGradient(bounds, inColour);
        if (inFollowValue)
        {
            // Turns the gradient so it begins at the arc's start and squeezes its stops into the
            // arc's share of a full turn. For a quarter-turn arc the scale is 0.25, so the stop at
            // 1.0 moves to 0.25 and the last colour appears exactly at the arc's end.
            if (inGradient->mType == Gradient::Type::Angular)
            {
                fill.point1 = c;
                fill.point2 = PointAt(r, from);
                const double scale = double(std::abs(to - from) / kTwoPi);
                // Copying first keeps the two points and the gradient's kind; only the stops are
                // rebuilt.
                juce::ColourGradient scaled = fill;
                scaled.clearColours();
                for (int i = 0; i < fill.getNumColours(); ++i)
                    scaled.addColour(fill.getColourPosition(i) * scale, fill.getColour(i));
                // The turn beyond the arc keeps the last colour.
                if (fill.getNumColours() > 0)
                    scaled.addColour(1.0, fill.getColour(fill.getNumColours() - 1));
                fill = scaled;
            }
            else
            {
                // Runs from the anchor to the moving end, not from the lower to the higher
                // position. A bipolar value below the middle therefore still starts with the first
                // colour at 0.5.
                fill.point1 = PointAt(r, AngleOf(inStart));
                fill.point2 = PointAt(r, AngleOf(inStart + inSpan));
            }
        }
    }
    const bool angular = useGradient && inGradient->mType == Gradient::Type::Angular;
    // Called after any glow and directly before each shape, so the fill a glow call leaves behind
    // does not matter.
    const auto setFill = [&] {
        if (useGradient)
            SetColourGradientFill(g, fill, angular, bounds);
        else
            g.setColour(inColour);
    };

    if (mRingDiscrete)
    {
        // An attribute count of 0 means the painted parameter's controller supplies it. Five
        // values give a step of 0.25 and one value a step of 1. If the count stays 0, the step
        // becomes -1 and the loop draws no dots.
        int32_t count = mRingDiscreteValueCount;
        if (count == 0)
            if (const auto* controller = ControllerOf(GetPaintedParamId()))
                count = controller->GetDiscreteValueCount();
        const float step = count - 1 == 0 ? 1.0f : 1.0f / float(count - 1);
        const float reference = mReferenceHeight > 0.0f ? mReferenceHeight : float(std::max(1, getHeight()));
        // Dot sizes follow the component's height like glows do: size 10 at height 120 with
        // reference 60 gives 20 pixels.
        const float d = float(getHeight()) * mRingDiscreteDotSize / reference;
        juce::Path dots;
        // Dots are laid from position 0 up to the arc's upper end: with step 0.25 and an end at
        // 0.5 they sit at 0, 0.25 and 0.5. The small tolerance keeps rounding from dropping the
        // last one, and the limit on i bounds the work for parameters with huge counts.
        for (int i = 0; step > 0.0f && float(i) * step <= a + std::abs(inSpan) + 1e-6f && i <= 4096; ++i)
        {
            const auto at = PointAt(r, AngleOf(float(i) * step));
            dots.addEllipse(at.x - d * 0.5f, at.y - d * 0.5f, d, d);
        }
        if (!dots.isEmpty())
        {
            setFill();
            g.fillPath(dots);
        }
        // Leaves before the shadows and the wrapping, so dots get neither.
        return;
    }

    // The middle of the band, factor minus half the thickness in outer radii: factor 1 and
    // thickness 0.4 give 0.8. This arc is the base of the shadows and, with rounded corners, of
    // the ring itself.
    const float centreRadius = r * (1.0f - inThickness / (2.0f * inRadiusFactor));
    juce::Path shadowPath;
    shadowPath.addCentredArc(c.x, c.y, centreRadius, centreRadius, 0.0f, from, to, true);
    const float bandWidth = r * inThickness;
    const float glowRadius = GlowRadius(inGlow);
    if (!mRingRoundedCorners)
    {
        juce::Path path;
        // Pie segments want the inner radius relative to their own outer one, hence the division
        // by the factor: thickness 0.4 at factor 1 gives 0.6.
        BuildPieSegment(path, c.x - r, c.y - r, 2.0f * r, 2.0f * r, from, to, 1.0f - inThickness / inRadiusFactor);
        if (inFill)
        {
            // The glow goes underneath and takes the plain colour, even when the band itself is
            // filled with a gradient.
            if (inGlow > 0.0f)
                Look().FillPathWithGlow(g, path, inColour, glowRadius);
            setFill();
            g.fillPath(path);
        }
        else
        {
            if (inGlow > 0.0f)
                Look().StrokePathWithGlow(g, path, inColour, inStrokeWidth, glowRadius);
            setFill();
            g.strokePath(path, juce::PathStrokeType(inStrokeWidth));
        }
    }
    else
    {
        // Round caps reach half the band width past each end angle, so a rounded arc looks longer
        // than a flat one of the same span.
        const juce::PathStrokeType stroke(bandWidth, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded);
        if (inGlow > 0.0f)
            Look().StrokePathTypeWithGlow(g, shadowPath, inColour, stroke, glowRadius);
        setFill();
        g.strokePath(shadowPath, stroke);
    }
    // Arcs carry no role of their own; colour equality decides. Any arc drawn in exactly the
    // foreground colour gets the foreground shadows, and every other arc counts as background.
    const bool foreground = inColour == GetForegroundColour();
    const auto admits = [foreground](RingShadowPosition inPosition) {
        return inPosition == kRingShadowAll || (inPosition == kRingShadowForeground && foreground) ||
               (inPosition == kRingShadowBackground && !foreground);
    };
    if (mRingInnerShadow.mEnabled && admits(mRingInnerShadowPosition))
        DrawArcShadow(bandWidth, g, mRingInnerShadow, shadowPath, mRingRoundedCorners);
    if (mRingDropShadow.mEnabled && admits(mRingDropShadowPosition))
        DrawArcShadow(bandWidth, g, mRingDropShadow, shadowPath, mRingRoundedCorners);

    // Redraws the part beyond one end at the other: an arc from 0.9 to 1.1 adds one from 0 to 0.1,
    // and one starting at -0.1 adds 0.9 to 1. These pieces have no glow. A full turn skips this
    // because its unclamped angles already cross the joint.
    if (mValueWrap && !fullTurn)
    {
        if (a + std::abs(inSpan) > 1.0f)
            DrawRingArc(g, inColour, inFill, inClamp, 0.0f, a + std::abs(inSpan) - 1.0f, inRadiusFactor, inThickness,
                        1.0f, 0.0f, inGradient, inFollowValue);
        if (a < 0.0f)
            DrawRingArc(g, inColour, inFill, inClamp, a + 1.0f, -a, inRadiusFactor, inThickness, 1.0f, 0.0f,
                        inGradient, inFollowValue);
    }
}

void SoftKnob::DrawArcShadow(float inWidth, juce::Graphics& g, const ShadowEffect& inEffect, const juce::Path& inPath,
                             bool inRounded)
{
    const float scale = GetScale();
    // The scaled radius is truncated, so a radius of 3 at scale 0.3 becomes 0 and no shadow is
    // drawn; juce::DropShadow expects a positive radius.
    const int radius = int(inEffect.mRadius * scale);
    if (!inEffect.mEnabled || inEffect.mColour.getAlpha() == 0 || radius < 1)
        return;
    // The path passed in is only a centre line. The shadow needs the outline of the painted band,
    // so width and caps here must match those of the stroke the shadow belongs to.
    juce::Path stroked;
    juce::PathStrokeType(inWidth, juce::PathStrokeType::mitered,
                         inRounded ? juce::PathStrokeType::rounded : juce::PathStrokeType::butt)
        .createStrokedPath(stroked, inPath);
    const juce::DropShadow shadow(inEffect.mColour, radius,
                                  {juce::roundToInt(float(inEffect.mOffset.x) * scale),
                                   juce::roundToInt(float(inEffect.mOffset.y) * scale)});
    DrawShadowForPath(shadow, g, stroked, inEffect.mInner);
}

void SoftKnob::PaintRingBackground(juce::Graphics& g)
{
    const float t = GetRingThickness();
    const float span = mBackgroundSpanMax - mBackgroundSpanMin;
    const float o = mRingOutlineThickness;
    // Outlines come from painting wider bands first and letting the ring background cover their
    // middle. With t = 0.4 and o = 0.02 the flat bands cover 0.58 to 1 and 0.62 to 1.02; the
    // background over 0.6 to 1 leaves a rim of 0.02 on each side. A translucent background lets
    // the outline colour show through.
    if (o > 0.0f)
    {
        if (!mRingOutline3D)
        {
            DrawRingArc(g, mRingOutlineColour, true, true, mBackgroundSpanMin, span, 1.0f, t + o, 1.0f, 0.0f, nullptr,
                        false);
            DrawRingArc(g, mRingOutlineColour, true, true, mBackgroundSpanMin, span, 1.0f + o, t, 1.0f, 0.0f, nullptr,
                        false);
        }
        else
        {
            // An angular gradient counted from 6 o'clock: light at the ends and the middle, clear
            // between them.
            Gradient shade;
            shade.mType = Gradient::Type::Angular;
            shade.mDirection = {0.5f, 0.5f, 0.5f, 1.0f};
            const juce::Colour c = mRingOutlineColour;
            // Angles become fractions of a turn, and the added 0.5 moves the zero from 12 to 6
            // o'clock. The default angle 2.670354 is 0.425 of a turn, so with the full span the
            // ends land at 0.075 and 0.925 and the inner stops at 0.2875, 0.5 and 0.7125.
            const float a0 = ClampAngle(AngleOf(mBackgroundSpanMin)) / kTwoPi;
            const float a1 = ClampAngle(AngleOf(mBackgroundSpanMax)) / kTwoPi;
            const float d = a1 - a0;
            shade.mColors = {{0.0f, c},
                             {a0 + 0.5f, c},
                             {a0 + 0.25f * d + 0.5f, juce::Colour()},
                             {a0 + 0.5f * d + 0.5f, c},
                             {a0 + 0.75f * d + 0.5f, juce::Colour()},
                             {a1 + 0.5f, c},
                             {1.0f, c}};
            DrawRingArc(g, c, true, true, mBackgroundSpanMin, 0.75f * span, 1.0f, t + o, 1.0f, 0.0f, &shade, false);
            DrawRingArc(g, c, true, true, mBackgroundSpanMin + 0.75f * span, 0.25f * span, 1.0f + o, t + o, 1.0f, 0.0f,
                        &shade, false);
        }
    }
    // Has to be last, since it hides all of the outline bands except their rims.
    DrawRingArc(g, GetBackgroundColour(), true, true, mBackgroundSpanMin, span, 1.0f, t, 1.0f, 0.0f, nullptr, false);
}

// ---- the centre ----------------------------------------------------------------------------------------------

void SoftKnob::PaintCenter(juce::Graphics& g, bool inCenterHovered, bool inEnabled)
{
    // A knob that is both disabled and inactive gets the unset colour in place of the MIDI
    // overlay.
    const juce::Colour overlay = !inEnabled && !IsActive() ? juce::Colour(kUnsetArgb) : GetMidiOverlayColour();
    juce::Colour colour = inCenterHovered ? mCenterHoverColour : mCenterColour;
    bool drawDisc = true;
    if (colour.getAlpha() == 0)
    {
        // A transparent centre colour hides the disc unless its gradient has at least one visible
        // stop. In that case the overlay serves as the gradient's base colour.
        const bool visibleStop = std::any_of(mCenterGradient.mColors.begin(), mCenterGradient.mColors.end(),
                                             [](const Gradient::ColorStop& s) { return s.colour.getAlpha() != 0; });
        drawDisc = mCenterGradientEnabled && visibleStop;
        colour = overlay;
    }
    else
        colour = Combined(colour, overlay);
    if (drawDisc)
    {
        // The centre size is a fraction of the outer radius: half size 50, radius 0.8 and centre
        // size 0.5 give 20 pixels.
        const float rc = GetHalfSize() * HoverDependent(mRadius, mHoverRadius) * GetCenterSize();
        const auto c = GetCentre();
        const juce::Rectangle<float> square(c.x - rc, c.y - rc, 2.0f * rc, 2.0f * rc);
        juce::Path disc;
        disc.addEllipse(square);
        if (mCenterGradientEnabled)
            mCenterGradient.SetFill(g, square, colour);
        else
            g.setColour(colour);
        g.fillPath(disc);
        if (mCenterNoise)
        {
            const juce::Image noise = GetImageAttribute("center-noise-texture");
            if (noise.isValid())
            {
                // Confines the clip to the disc and the opacity to the noise; without the saved
                // state both would carry over to the outline, text and value drawn next.
                juce::Graphics::ScopedSaveState state(g);
                g.reduceClipRegion(disc);
                g.setOpacity(mCenterNoiseAlpha);
                g.setTiledImageFill(noise, 0, 0, mCenterNoiseAlpha);
                g.fillRect(square);
            }
        }
        if (mCenterOutline.mWidth > 0.0f)
            PaintCenterOutline(g, mCenterOutline, mCenterOutline.mWidth, colour, inCenterHovered);
    }
    // Text and value indicator do not depend on the disc and appear even when it is hidden.
    PaintCenterText(g);
    PaintCenterValue(g, overlay);
}

void SoftKnob::PaintCenterOutline(juce::Graphics& g, const CenterOutline& inOutline, float inWidth,
                                  juce::Colour inDiscColour, bool inHovered)
{
    const float rc = GetHalfSize() * HoverDependent(mRadius, mHoverRadius) * GetCenterSize();
    const auto c = GetCentre();
    if (!inOutline.mGradient)
        g.setColour(inHovered ? inOutline.mHoverColour : inOutline.mColour);
    else
    {
        // Unset gradient colours are derived from the disc: the light one shrinks the distance to
        // white by k, the dark one shrinks the channel itself. With contrast 0.1 a channel of 128
        // becomes 139 and 116. Alpha is kept.
        const float k = 1.0f + inOutline.mContrast;
        const auto channel = [](float inValue) { return juce::uint8(juce::jlimit(0.0f, 255.0f, inValue)); };
        juce::Colour start = inOutline.mStartColour;
        juce::Colour end = inOutline.mEndColour;
        if (IsUnset(start))
            start = juce::Colour(channel(255.0f - (255.0f - inDiscColour.getRed()) / k),
                                 channel(255.0f - (255.0f - inDiscColour.getGreen()) / k),
                                 channel(255.0f - (255.0f - inDiscColour.getBlue()) / k), inDiscColour.getAlpha());
        if (IsUnset(end))
            end = juce::Colour(channel(inDiscColour.getRed() / k), channel(inDiscColour.getGreen() / k),
                               channel(inDiscColour.getBlue() / k), inDiscColour.getAlpha());
        // Without following the value the gradient is tied to the middle of the sweep, which is 12
        // o'clock when both angles are equal.
        const float direction = inOutline.mFollowValue ? ClampAngle(AngleOf(GetPaintedPosition())) : ClampAngle(AngleOf(0.5f));
        const float phi = inOutline.mGradientAngle * kPi + direction;
        // The light colour sits at phi and the dark one diametrically opposite, so turning phi
        // moves the highlight around the rim.
        g.setGradientFill(juce::ColourGradient(end, PointAt(rc, phi + kPi), start, PointAt(rc, phi), false));
    }
    // The width is a fraction of the disc radius and the stroke straddles the disc's edge: radius
    // 20 and width 0.1 give 2 pixels, one of them outside.
    g.drawEllipse(c.x - rc, c.y - rc, 2.0f * rc, 2.0f * rc, inWidth * rc);
}

// Strokes share one circle, so widths are summed and the widest is drawn first. With 0.1 for the
// centre outline and 0.05 for each of the others, the strokes are 0.2 and 0.15 wide, and each
// leaves a rim around the next. PaintCenter adds the innermost one later, together with the disc.
void SoftKnob::PaintCenterOutlines(juce::Graphics& g)
{
    const bool hovered = IsHoveredOrDragged();
    const juce::Colour disc = hovered ? mCenterHoverColour : mCenterColour;
    const float outline = mCenterOutline.mWidth;
    const float outer = mOuterOutline.mWidth;
    if (mExtraOutline.mWidth > 0.0f)
        PaintCenterOutline(g, mExtraOutline, mExtraOutline.mWidth + outer + outline, disc, hovered);
    if (outer > 0.0f)
        PaintCenterOutline(g, mOuterOutline, outer + outline, disc, hovered);
}

void SoftKnob::PaintCenterShadow(juce::Graphics& g, bool inHovered, juce::Colour /*inColour*/)
{
    if (!(mCenterShadow || (inHovered && mCenterHoverShadow)))
        return;
    const float scale = GetScale();
    const int dx = juce::roundToInt(mShadowOffsetXFactor * scale);
    const int dy = juce::roundToInt(mShadowOffsetYFactor * scale);
    // Without an explicit size the blur is the mean of the two scaled offsets, 4 for the defaults
    // at scale 1, and at least 1 so that zero or negative offsets still give a usable radius.
    const int radius = mCenterShadowSize > 0.0f ? int(mCenterShadowSize * scale) : std::max(1, (dx + dy) / 2);
    const float rc = GetHalfSize() * HoverDependent(mRadius, mHoverRadius) * GetCenterSize();
    const auto c = GetCentre();
    juce::Path disc;
    disc.addEllipse(c.x - rc, c.y - rc, 2.0f * rc, 2.0f * rc);
    juce::DropShadow(inHovered ? mShadowHoverColour : mShadowColour, radius, {dx, dy}).drawForPath(g, disc);
}

void SoftKnob::PaintCenterText(juce::Graphics& g)
{
    if (!mCenterTextDisplay)
        return;
    // Keeps the rotation below from affecting the value indicator, which is painted next.
    juce::Graphics::ScopedSaveState state(g);
    juce::Font font = mTextFont;
    // A negative size selects the component's width as the font height; other sizes are scaled.
    font.setHeight(mCenterTextSize < 0.0f ? float(getWidth()) : mCenterTextSize * GetScale());
    g.setFont(font);
    g.setColour(mCenterTextColour);
    const std::string text = mCenterTextDisplayValue
                                 ? GetDisplayText(GetPaintedParamId(), mCenterTextValueMapping, mCenterTextUnit, 1)
                                 : mCenterText;
    if (mCenterTextAutoRotate)
    {
        const auto c = GetCentre();
        // Turns the text about the knob's centre with the value. It is upright where the angle is
        // 0, which is the middle position when both angles are equal.
        g.addTransform(juce::AffineTransform::rotation(AngleOf(GetPaintedPosition()), c.x, c.y));
    }
    g.drawText(ToJuceString(text), getLocalBounds(), juce::Justification::centred, false);
}

void SoftKnob::PaintCenterValue(juce::Graphics& g, juce::Colour inOverlay)
{
    // An unset value colour switches the whole indicator off, the icon form included.
    if (IsUnset(mCenterValueColour))
        return;
    const float p = GetPaintedPosition();
    const float rv = GetCenterSize() * 1.05f * GetHalfSize() * HoverDependent(mRadius, mHoverRadius);
    const float theta = AngleOf(p);
    // The base colour belongs to the middle position and blends towards the minimum or maximum
    // colour: p = 0.25 is an even mix with the minimum colour, p = 1 is the maximum colour alone.
    juce::Colour colour = p < 0.5f ? mCenterValueColour.interpolatedWith(mCenterValueMinColour, 1.0f - 2.0f * p)
                                   : mCenterValueColour.interpolatedWith(mCenterValueMaxColour, 2.0f * p - 1.0f);
    colour = Combined(colour, inOverlay);
    if (!mCenterValueAsIcon)
    {
        juce::Path line;
        // Start and width count inwards from a rim 5 % outside the disc. The defaults 0 and 0.6
        // draw from rv to 0.4 rv.
        line.startNewSubPath(PointAt((1.0f - mCenterValueStart) * rv, theta));
        line.lineTo(PointAt((1.0f - (mCenterValueStart + mCenterValueWidth)) * rv, theta));
        g.setColour(colour);
        g.strokePath(line, juce::PathStrokeType(mCenterValueThickness * rv, juce::PathStrokeType::mitered,
                                                mRoundedCenterValue ? juce::PathStrokeType::rounded
                                                                    : juce::PathStrokeType::butt));
        if (mCenterValueDropShadow.mEnabled)
            DrawArcShadow(rv * mCenterValueThickness, g, mCenterValueDropShadow, line, mRoundedCenterValue);
        return;
    }
    juce::Graphics::ScopedSaveState state(g);
    juce::Font font = mIconFont;
    font.setHeight(mCenterValueIconSize < 0.0f ? float(getWidth()) : mCenterValueIconSize * GetScale());
    g.setFont(font);
    g.setColour(mCenterValueIconColour);
    const auto at = PointAt(rv * mCenterValueIconPosition, theta);
    const float size = font.getHeight();
    // Rotates the icon about its own middle, so its top points away from the knob's centre.
    g.addTransform(juce::AffineTransform::rotation(ClampAngle(theta), at.x, at.y));
    g.drawText(ToJuceString(mCenterValueIconText),
               juce::Rectangle<float>(at.x - size * 0.5f, at.y - size * 0.5f, size, size), juce::Justification::centred,
               false);
}

// ---- hooks of the features -----------------------------------------------------------------------------------

juce::Rectangle<float> SoftKnob::GetThumbBounds(float inPosition, float inThumbSize) const
{
    // Clamping keeps the thumb within the sweep for positions outside 0..1.
    const auto at = PointAt(0.8f * GetOuterRadius(), AngleOf(std::clamp(inPosition, 0.0f, 1.0f)));
    return {at.x - inThumbSize * 0.5f, at.y - inThumbSize * 0.5f, inThumbSize, inThumbSize};
}

// Both angles are clamped, so arcs that run past an end are cut there. A radius of 0 or less
// yields an empty path, which PaintValueMarker tests for.
juce::Path SoftKnob::CenterLineArc(float inFromAngle, float inToAngle) const
{
    juce::Path path;
    const float radius = (1.0f - GetRingThickness() * 0.5f) * GetOuterRadius();
    if (radius <= 0.0f)
        return path;
    const auto c = GetCentre();
    path.addCentredArc(c.x, c.y, radius, radius, 0.0f, ClampAngle(inFromAngle), ClampAngle(inToAngle), true);
    return path;
}

void SoftKnob::StrokeCenterLine(juce::Graphics& g, juce::Colour inColour, float inFrom, float inTo, float inGlow)
{
    juce::Path path = CenterLineArc(AngleOf(inFrom), AngleOf(inTo));
    if (inGlow <= 0.0f)
    {
        g.setColour(inColour);
        g.strokePath(path, juce::PathStrokeType(1.0f));
        return;
    }
    Look().StrokePathWithGlow(g, path, inColour, 1.0f, GlowRadius(inGlow));
}

void SoftKnob::PaintValueSpan(juce::Graphics& g, juce::Colour inColour, juce::Colour inOverlay, bool inSymmetric,
                              float inPosition, float inSpan)
{
    const float glow = mMouseZone == 1 && IsActive() ? mSpanHoverGlow : mSpanGlow;
    const float t = GetRingThickness();
    // Centres the inner band on the ring's middle line: with t = 0.4 and an inner thickness of
    // 0.133 it reaches from 0.7335 to 0.8665, around 0.8.
    const float factor = 1.0f - (t - mInnerRingThickness) * 0.5f;
    const juce::Colour colour = Combined(inColour, inOverlay);
    if (inSpan != 0.0f)
    {
        if (!inSymmetric)
            DrawRingArc(g, colour, true, true, inPosition, inSpan, factor, mInnerRingThickness, 1.0f, glow, nullptr,
                        false);
        else
        {
            // Leaves a gap on both sides of the position so the value stays readable between the
            // two halves. Position 0.5 with span 0.2 draws 0.5125 to 0.7 and, mirrored, 0.4875 to
            // 0.3. The minimum length of 0.01 keeps very small spans visible.
            constexpr float kGap = 0.0125f;
            const float start = inSpan > 0.0f ? inPosition + kGap : inPosition - kGap;
            const float span = inSpan > 0.0f ? std::max(inSpan - kGap, 0.01f) : std::min(inSpan + kGap, -0.01f);
            DrawRingArc(g, colour, true, true, start, span, factor, mInnerRingThickness, 1.0f, glow, nullptr, false);
            const float mirrored = inSpan > 0.0f ? inPosition - kGap : inPosition + kGap;
            DrawRingArc(g, WithAlphaTimes(colour, mBipolarSideOpacity), true, true, mirrored, -span, factor,
                        mInnerRingThickness, 1.0f, glow, nullptr, false);
        }
    }
    // Traces the rest of the ring's middle line, also for a zero span, leaving the same gap around
    // the position. The tests drop a side that would have no length.
    if (mShowSpanOutline)
    {
        if (inPosition > 0.0125f)
            StrokeCenterLine(g, colour, 0.0f, inPosition - 0.0125f, glow);
        if (inPosition < 0.9875f)
            StrokeCenterLine(g, colour, inPosition + 0.0125f, 1.0f, glow);
    }
}

void SoftKnob::PaintRange(juce::Graphics& g, juce::Colour inColour, juce::Colour inOverlay, float inLow, float inHigh,
                          int32_t inFlags)
{
    if (inHigh < inLow)
        return;
    const float t = GetRingThickness();
    const float radius = HoverDependent(mRadius, mHoverRadius);
    const juce::Colour colour = Combined(inColour, inOverlay);
    if ((inFlags & kRangeGlow) != 0)
    {
        // The glow spans from 1 - 2 t out to 1 + 2 t, but no further than 1 / radius, which is the
        // component's edge. With radius 0.8, t = 0.2 and half size 50 it runs from 0.6 to 1.25,
        // which makes 26 pixels.
        const float reach = std::min(1.0f / radius, 2.0f * t + 1.0f);
        const float factor = (1.0f - 2.0f * t + reach) * 0.5f;
        const float glowPixels = (reach - (1.0f - 2.0f * t)) * GetHalfSize() * radius;
        const float reference = mReferenceHeight > 0.0f ? mReferenceHeight : float(std::max(1, getHeight()));
        // Zero thickness makes the arc a mere line for the glow to spread from. GlowRadius
        // multiplies by height over reference, so the inverse is applied here to end up with
        // glowPixels.
        DrawRingArc(g, WithAlphaTimes(colour, 0.5f), true, true, inLow, inHigh - inLow, factor, 0.0f, 0.0f,
                    glowPixels * reference / float(std::max(1, getHeight())), nullptr, false);
    }
    // With a centre, the band takes half of the gap between ring and disc: t = 0.2 and centre size
    // 0.4 leave 0.4, so w is 0.2. Its outer edge at 0.98 - t keeps it just clear of the ring's
    // inner edge.
    const float w = mHasCenter ? 0.5f - (t + GetCenterSize()) * 0.5f : t * 0.5f;
    DrawRingArc(g, colour, true, true, inLow, inHigh - inLow, 0.98f - t, w, 1.0f, 0.0f, nullptr, false);
    // The ticks lie outside the ring, from 1.1 outer radii outwards, so they are drawn only when
    // the radius leaves space. They are unclamped to stay centred on their bounds even at 0 and 1.
    if ((inFlags & kRangeEndTicks) != 0 && radius < 1.0f)
    {
        DrawRingArc(g, colour, true, false, inLow - 0.01f, 0.02f, 1.1f + 1.5f * w, 1.5f * w, 1.0f, 0.0f, nullptr, false);
        DrawRingArc(g, colour, true, false, inHigh - 0.01f, 0.02f, 1.1f + 1.5f * w, 1.5f * w, 1.0f, 0.0f, nullptr,
                    false);
    }
}

// Centred on the position. At 0 or 1 the clamping in CenterLineArc cuts off the half that would
// pass the end.
juce::Path SoftKnob::MarkerPath(float inPosition) const
{
    const float half = mValueMarkerWidth * 0.5f;
    return CenterLineArc(AngleOf(inPosition - half), AngleOf(inPosition + half));
}

void SoftKnob::PaintValueMarker(juce::Graphics& g, juce::Colour inColour, juce::Colour inOverlay,
                                int32_t /*inParamId*/, float inPosition)
{
    const juce::Path path = MarkerPath(inPosition);
    if (path.isEmpty())
        return;
    g.setColour(Combined(inColour, inOverlay));
    // The marker is a very short arc stroked as wide as the ring is thick, which turns it into a
    // bar across the ring.
    g.strokePath(path, juce::PathStrokeType(GetOuterRadius() * GetRingThickness(),
                                            mValueMarkerRounded ? juce::PathStrokeType::curved
                                                                : juce::PathStrokeType::mitered,
                                            mValueMarkerRounded ? juce::PathStrokeType::rounded
                                                                : juce::PathStrokeType::butt));
}

void SoftKnob::RepaintClipped(juce::Rectangle<float> inArea)
{
    // Rounds outwards so that partly covered edge pixels are repainted too.
    const auto area = inArea.getSmallestIntegerContainer().getIntersection(getLocalBounds());
    if (!area.isEmpty())
        repaint(area);
}

void SoftKnob::RepaintMarkerChange(float inOldPosition, float inNewPosition)
{
    // The marker's bounds cover only its centre line. A full ring thickness of margin takes in the
    // stroke's half width and any round caps.
    const float d = GetOuterRadius() * GetRingThickness();
    // Two separate repaints avoid invalidating everything between the old and the new position.
    for (const float position : {inOldPosition, inNewPosition})
        RepaintClipped(MarkerPath(position).getBounds().expanded(d));
}

juce::Rectangle<float> SoftKnob::GetRangeBounds(float inLow, float inHigh) const
{
    const float low = std::clamp(inLow, 0.0f, 1.0f);
    const float high = std::clamp(inHigh, 0.0f, 1.0f);
    const float radius = (1.0f - GetRingThickness() * 0.5f) * GetOuterRadius();
    juce::Rectangle<float> bounds(PointAt(radius, AngleOf(low)), PointAt(radius, AngleOf(high)));
    const float total = mAngle + mLeftAngle;
    // An arc bulges past the box of its end points where it crosses 9, 12 or 3 o'clock, so those
    // points are added when they lie inside the range. With the default angles they are at about
    // 0.206, 0.5 and 0.794.
    for (const float position : {(mLeftAngle - kPi * 0.5f) / total, 0.5f, (mLeftAngle + kPi * 0.5f) / total})
        if (position > low && position < high)
            bounds = bounds.getUnion(juce::Rectangle<float>(PointAt(radius, AngleOf(position)), PointAt(radius, AngleOf(position))));
    return bounds.expanded(GetRingThickness() * 0.5f * GetOuterRadius());
}

void SoftKnob::RepaintRanges(PositionRange inFirst, PositionRange inSecond)
{
    const auto first = GetRangeBounds(inFirst.mLow, inFirst.mHigh);
    const auto second = GetRangeBounds(inSecond.mLow, inSecond.mHigh);
    juce::Rectangle<float> area = first;
    // An empty rectangle is left out of the union, so a range without an area does not enlarge the
    // repaint.
    if (!first.isEmpty() && !second.isEmpty())
        area = first.getUnion(second);
    else if (first.isEmpty())
        area = second;
    RepaintClipped(area);
}

void SoftKnob::PaintHighlightedRegion(juce::Graphics& g, const HighlightedRegion& inRegion, juce::Colour inColour,
                                      juce::Colour inOverlay, bool /*inFlag*/)
{
    PaintValueMarker(g, inColour, inOverlay, -1, inRegion.mReference);
    // An inverted region has no arc, but its reference marker has already been drawn.
    if (inRegion.mLow > inRegion.mHigh)
        return;
    const float low = ClampAngle(AngleOf(inRegion.mLow));
    const float reference = ClampAngle(AngleOf(inRegion.mReference));
    const float high = ClampAngle(AngleOf(inRegion.mHigh));
    const juce::Colour colour = Combined(inColour, inOverlay);
    // Fades from the start alpha at the low end to the full colour at the reference and on to the
    // end alpha at the high end. Stops are fractions of a full turn from the low angle: with the
    // default angles, a region from 0.2 to 0.6 with reference 0.4 puts them at 0.17 and 0.34.
    juce::ColourGradient fill(WithAlphaTimes(colour, inRegion.mStartAlpha), GetCentre(),
                              WithAlphaTimes(colour, inRegion.mEndAlpha), PointAt(GetOuterRadius(), low), false);
    fill.addColour(double(std::clamp((reference - low) / kTwoPi, 0.0f, 1.0f)), colour);
    fill.addColour(double(std::clamp((high - low) / kTwoPi, 0.0f, 1.0f)), WithAlphaTimes(colour, inRegion.mEndAlpha));
    SetColourGradientFill(g, fill, true, getLocalBounds().toFloat());
    g.strokePath(CenterLineArc(low, high), juce::PathStrokeType(GetOuterRadius() * GetRingThickness()));
}

} // namespace Corvane::JuceCorvaneLib

namespace Corvane::JuceCorvaneLib
{

void SoftKnob::PaintValueRange(juce::Graphics& g, const ValueRangeRecord& inRecord, juce::Colour inColour,
                               juce::Colour inOverlay, int32_t /*inParamId*/)
{
    // The range is drawn at half alpha, without ticks or glow, so the marker for the mean stands
    // out in the full colour.
    PaintRange(g, inColour.withMultipliedAlpha(0.5f), inOverlay, inRecord.mMinimum, inRecord.mMaximum, 0);
    PaintValueMarker(g, inColour, inOverlay, -1, inRecord.mMean);
}

void SoftKnob::RepaintValueRange(const ValueRangeRecord& inOld, const ValueRangeRecord& inNew)
{
    // The mean is folded into both ranges because its marker may lie outside minimum and maximum
    // and would otherwise leave traces when it moves.
    RepaintRanges({std::min(inOld.mMinimum, inOld.mMean), std::max(inOld.mMaximum, inOld.mMean)},
                  {std::min(inNew.mMinimum, inNew.mMean), std::max(inNew.mMaximum, inNew.mMean)});
}

void SoftKnob::PaintHighlightedRange(juce::Graphics& g, juce::Colour inColour, juce::Colour inOverlay,
                                     bool inDisplayExtremities, bool inHover, float inStart, float inEnd)
{
    if (inEnd < inStart)
        return;
    const juce::Colour colour = Combined(inColour, inOverlay);
    // Without hover the range is dimmed to 60 % of its alpha.
    g.setColour(inHover ? colour : WithAlphaTimes(colour, 0.6f));
    g.strokePath(CenterLineArc(AngleOf(inStart), AngleOf(inEnd)),
                 juce::PathStrokeType(GetOuterRadius() * GetRingThickness()));
    if (inDisplayExtremities)
        for (const float end : {inStart, inEnd})
            PaintValueMarker(g, colour.brighter(0.4f), juce::Colour(kUnsetArgb), -1, end);
}

} // namespace Corvane::JuceCorvaneLib
