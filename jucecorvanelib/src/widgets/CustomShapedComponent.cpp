/*
 * Builds a polygon or polyline from listed points and paints a component in that shape. Create
 * checks the points and options before handing the component over. UpdateAfterChildrenLoading
 * turns the points into an outline in unit coordinates, and UpdateLayout scales that to the pixel
 * outline which painting and both shape queries use. The two kinds of corner rounding enter at
 * different stages: cubic corners are part of the unit outline, while the toolkit's rounding is
 * applied to the scaled one.
 */
#include "jucecorvanelib/src/widgets/CustomShapedComponent.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <algorithm>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;

namespace
{
constexpr const char* kCustomShapedComponentSource = "jucecorvanelib/src/widgets/CustomShapedComponent";
// Control points at this share of the radius make a cubic close to a quarter circle.
constexpr float kCubicControl = 0.45f;
} // namespace

CustomShapedComponent* CustomShapedComponent::Create(const rapidxml::xml_node<char>* inNode,
                                                     const std::string& inName, SShared& ioShared)
{
    const auto* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    // Without the attribute the shape is closed, which raises the minimum below from two points to
    // three.
    const bool closed =
        XMLUtils::GetOptionalPrefixedBool(ioShared, "closed-shape", {}, inNode, style).value_or(true);
    std::vector<juce::Point<float>> points;
    ForEachChildNode(
        *inNode, ioShared, "point",
        [&](rapidxml::xml_node<char>& inPoint) {
            const auto coordinate = [&](std::string_view inAttribute) {
                return XMLUtils::GetRequiredBoundedAttribute<float>(inAttribute, &inPoint, nullptr,
                                                                    ioShared.mDoubleConstants,
                                                                    std::numeric_limits<float>::max(), {});
            };
            const float x = coordinate("x");
            points.push_back({x, coordinate("y")});
        },
        0);
    if (points.size() < 2 || (closed && points.size() < 3))
        throw CException("CustomShapedComponent " + inName +
                             " needs at least 2 points to be drawn, 3 points if closed",
                         kCustomShapedComponentSource, 295);

    // Held by a smart pointer because an invalid cap style below throws, which would otherwise
    // leak the component. Ownership passes to the caller with release at the end.
    auto component = std::make_unique<CustomShapedComponent>(inName, std::move(points), closed);
    // A closed outline has no ends, so its cap style is not even read and a wrong one goes
    // unnoticed.
    if (!closed)
    {
        const std::string cap = XMLUtils::GetResolvedStringAttribute(ioShared, "end-cap-style", inNode, style, {});
        if (cap.empty() || cap == "butt")
            component->mEndCapStyle = juce::PathStrokeType::butt;
        else if (cap == "square")
            component->mEndCapStyle = juce::PathStrokeType::square;
        else if (cap == "rounded")
            component->mEndCapStyle = juce::PathStrokeType::rounded;
        else
            throw CException("CustomShapedComponent " + inName + " has invalid end-cap-style : " + cap, kCustomShapedComponentSource, 272);
    }
    component->mCubicRoundedCorners =
        XMLUtils::GetOptionalPrefixedBool(ioShared, "cubic-rounded-corners", {}, inNode, style).value_or(false);
    return component.release();
}

CustomShapedComponent::CustomShapedComponent(const std::string& inName, std::vector<juce::Point<float>> inPoints,
                                             bool inClosed)
    : SmartComponent(inName), mPoints(std::move(inPoints)), mClosed(inClosed)
{
}

CustomShapedComponent::CubicCorner CustomShapedComponent::ComputeCubicCorner(juce::Point<float> inPrevious,
                                                                             juce::Point<float> inPoint,
                                                                             juce::Point<float> inNext, float inRadius)
{
    using P = juce::Point<float>;
    // Pixel rows grow downwards, so up is negative y.
    const P up(0, -1), down(0, 1), left(-1, 0), right(1, 0);
    const float x = inPoint.x, y = inPoint.y;
    const P& a = inPrevious;
    const P& b = inNext;
    // The direction of travel into the point and out of it, by the first turn that matches.
    struct Turn
    {
        bool mMatches;
        P mIn, mOut;
    };
    // The first match wins, so the order counts when a slanted neighbour fits several rows. A
    // predecessor below the point and a successor to its right mean travelling up and then right.
    const Turn turns[] = {
        {a.y > y && b.x > x, up, right},   {b.y > y && a.x > x, left, down}, {b.y > y && a.x < x, right, down},
        {a.y > y && b.x < x, up, left},    {a.y < y && b.x < x, down, left}, {b.y < y && a.x < x, right, up},
        {a.x > x && b.y < y, left, up},    {a.y < y && b.x > x, down, right},
    };
    for (const Turn& turn : turns)
        if (turn.mMatches)
        {
            // With the predecessor at (0, 100), the point at (0, 0), the successor at (100, 0) and
            // radius 10, the entry is (0, 10), the controls are (0, 4.5) and (4.5, 0), and the
            // exit is (10, 0).
            const float m = kCubicControl * inRadius;
            return {inPoint - turn.mIn * inRadius, inPoint - turn.mIn * m, inPoint + turn.mOut * m,
                    inPoint + turn.mOut * inRadius};
        }
    // No turn of horizontal and vertical edges (three points on a line, for example): sharp.
    return {inPoint, inPoint, inPoint, inPoint};
}

void CustomShapedComponent::UpdateAfterChildrenLoading()
{
    const float width = float(getWidth());
    const float height = float(getHeight());
    // The conversion to unit coordinates divides by both sizes, so without an area nothing is
    // built.
    if (width <= 0.0f || height <= 0.0f)
        return;
    const auto unit = [&](juce::Point<float> inPoint) { return juce::Point<float>(inPoint.x / width, inPoint.y / height); };
    const float r = CornerRadius();
    const size_t n = mPoints.size();
    mUnitOutline.clear();
    // The pixel radius is divided by the loading size here, so cubic corners grow with the
    // component: a radius of 10 at a width of 100 spans 20 pixels across once the width is 200.
    if (r > 0.0f && mCubicRoundedCorners)
    {
        for (size_t i = 0; i < n; ++i)
        {
            const juce::Point<float> point = mPoints[i];
            // The modulo wraps the neighbours round the ends: with four points, point 0 has point
            // 3 before it and point 1 after it. For an open line the corners of the two end points
            // are computed but not used.
            const CubicCorner corner = ComputeCubicCorner(mPoints[(i + n - 1) % n], point, mPoints[(i + 1) % n], r);
            if (i == 0)
            {
                if (mClosed)
                {
                    // Starting at the entry of the first corner lets closeSubPath draw the last
                    // edge, from the exit of the last corner to this point.
                    mUnitOutline.startNewSubPath(unit(corner.mEntry));
                    mUnitOutline.cubicTo(unit(corner.mControl1), unit(corner.mControl2), unit(corner.mExit));
                }
                else
                {
                    mUnitOutline.startNewSubPath(unit(point));
                }
            }
            else if (i == n - 1 && !mClosed)
            {
                // The end of an open line is reached exactly, without a corner.
                mUnitOutline.lineTo(unit(point));
            }
            else
            {
                mUnitOutline.lineTo(unit(corner.mEntry));
                mUnitOutline.cubicTo(unit(corner.mControl1), unit(corner.mControl2), unit(corner.mExit));
            }
        }
    }
    else
    {
        mUnitOutline.startNewSubPath(unit(mPoints[0]));
        for (size_t i = 1; i < n; ++i)
            mUnitOutline.lineTo(unit(mPoints[i]));
    }
    if (mClosed)
        mUnitOutline.closeSubPath();
    // The pixel outline still reflects the old unit outline until this call scales the new one.
    UpdateLayout();
}

void CustomShapedComponent::UpdateLayout()
{
    SmartComponent::UpdateLayout();
    // Cleared first, so a component without an area ends up with an empty outline.
    mOutline.clear();
    const float width = float(getWidth());
    const float height = float(getHeight());
    if (width > 0.0f && height > 0.0f)
    {
        // Scaling works on a copy, so the unit outline stays intact and repeated resizing adds up
        // no rounding errors.
        mOutline = mUnitOutline;
        mOutline.applyTransform(juce::AffineTransform::scale(width, height));
        const float r = CornerRadius();
        // Rounding comes after the scaling, so the radius stays in pixels and uneven stretching
        // does not distort the corners.
        if (r > 0.0f && !mCubicRoundedCorners)
            mOutline = mOutline.createPathWithRoundedCorners(r);
    }
    repaint();
}

float CustomShapedComponent::BorderThickness() const
{
    const ADrawable& look = GetDrawable();
    if (!look.GetBorderEnabled())
        return 0.0f;
    const float t = look.mBorder.GetThickness();
    // A thickness of 0.05 becomes 0.1, while 0 stays 0 and means no border.
    return t > 0.0f && t < 0.1f ? 0.1f : t;
}

juce::Path CustomShapedComponent::GetShape()
{
    if (mClosed)
        return mOutline;
    juce::Path stroked;
    const ADrawable& look = GetDrawable();
    const float b = look.GetBorderEnabled() ? look.mBorder.GetThickness() : 0.0f;
    // The stroke is turned into an area because an open line encloses none of its own. Its width
    // has the same minimum of 0.1 as the painted border, and its cap style is the same too.
    if (b > 0.0f)
        juce::PathStrokeType(std::max(b, 0.1f), juce::PathStrokeType::mitered, mEndCapStyle)
            .createStrokedPath(stroked, mOutline, {}, 1.0f);
    return stroked;
}

juce::Path CustomShapedComponent::GetInnerShape()
{
    if (!mClosed)
        return {};
    const ADrawable& look = GetDrawable();
    const ADrawable::Shape shape{ADrawable::ShapeType::Path, mOutline, mOutline.getBounds()};
    // A disabled border gives an inset of 0, so the inner shape then starts from the full outline.
    return ADrawable::InsetShape(shape, look.GetBorderEnabled() ? look.mBorder.GetLineWidth() : 0.0f).path;
}

void CustomShapedComponent::PaintContent(juce::Graphics& g)
{
    ADrawable& look = GetDrawable();
    // Restores the clip region on leaving, so the clip set below does not affect later drawing.
    const juce::Graphics::ScopedSaveState state(g);
    const auto all = getLocalBounds().toFloat();
    if (mClosed)
    {
        // With this clip, filling the whole bounds colours just the inside of the outline, for the
        // background here and the foreground at the end.
        g.reduceClipRegion(mOutline);
        if (const juce::Colour background = look.mBackground.GetColour(); background.getAlpha() != 0)
        {
            g.setColour(background);
            g.fillRect(all);
        }
    }
    if (const juce::Colour border = look.mBorder.GetColour(); border.getAlpha() != 0)
    {
        // Half of a closed outline's stroke falls outside the clip: twice the width shows it whole.
        const float t = BorderThickness();
        g.setColour(border);
        g.strokePath(mOutline, juce::PathStrokeType(mClosed ? 2.0f * t : t, juce::PathStrokeType::mitered,
                                                    mEndCapStyle));
    }
    // The text goes over background and border, and the foreground of a closed shape goes over the
    // text.
    look.PaintText(g);
    // An open line sets no clip, so this fill would cover its whole rectangle and is left out.
    if (mClosed)
        if (const juce::Colour foreground = look.mForeground.GetColour(); foreground.getAlpha() != 0)
        {
            g.setColour(foreground);
            g.fillRect(all);
        }
}

} // namespace Corvane::JuceCorvaneLib
