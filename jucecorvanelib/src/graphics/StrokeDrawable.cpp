/*
 * Draws the outline of a shape as a solid or dashed line. Draw picks the shape and hands it to
 * StrokeShape, which sets the paint, builds the outline and strokes it. Thickness and dash length
 * are looked up through the chain of parents, so reading no value from XML leaves a setting to be
 * inherited. IsInvisible answers from the settings alone, without looking at the shape's size.
 */
#include "jucecorvanelib/src/graphics/StrokeDrawable.h"

#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ShapeDescription.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib {

float StrokeDrawable::GetLineWidth() const
{
    const float width = GetThickness();
    // A width of 0.03 becomes 0.1, while zero and negative widths pass unchanged so that
    // StrokeShape can still reject them.
    return width > 0.0f ? std::max(width, 0.1f) : width;
}

void StrokeDrawable::Draw(juce::Graphics& g)
{
    const DrawableShape& shape = GetInheritedShape();
    if (shape != DefaultShape())
        StrokeShape(g, shape);
    else
        StrokeShape(g, DrawableShape{DrawableShapeType::Rectangle, {}, GetArea()});
}

void StrokeDrawable::StrokeShape(juce::Graphics& g, const DrawableShape& inShape) const
{
    const float width = GetLineWidth();
    if (inShape.area.getWidth() <= 0.0f || inShape.area.getHeight() <= 0.0f || width <= 0.0f)
        return;
    // Must precede ApplyPaint: the paint it sets is undone on every way out, including the early
    // return.
    const juce::Graphics::ScopedSaveState state(g);
    if (!ApplyPaint(g, inShape.area))
        return;
    juce::Path outline;
    switch (inShape.type)
    {
    case DrawableShapeType::Path:
        outline = inShape.path;
        break;
    case DrawableShapeType::Ellipse:
        outline.addEllipse(inShape.area);
        break;
    case DrawableShapeType::Rectangle:
        // From the bottom-left corner upwards: dashes start there.
        outline = ShapeDescription::ToPath({ShapeDescription::kRectangle, {}, inShape.area.getX(),
                                            inShape.area.getY(), inShape.area.getWidth(), inShape.area.getHeight()});
        break;
    }
    const juce::PathStrokeType stroke(width, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    const float dash = GetDashLength();
    // A dash length of 0 gives the solid line, even where it is set explicitly.
    if (FindHolder(this, &StrokeDrawable::mDashLength) != nullptr && dash > 0.0f)
    {
        // Dashes and gaps are equally long: a length of 4 draws 4 and skips 4. The result is
        // already the outline of the dashes, hence fillPath rather than strokePath.
        const float pattern[] = {dash, dash};
        juce::Path dashed;
        stroke.createDashedStroke(dashed, outline, pattern, 2, juce::AffineTransform(), 1.0f);
        g.fillPath(dashed);
    }
    else
        g.strokePath(outline, stroke);
}

bool StrokeDrawable::IsInvisible() const
{
    if (!HasThickness() || GetThickness() <= 0.0f)
        return true;
    const bool gradient = GetGradientEnabled();
    // With a gradient the alpha of the plain colour does not decide here; the stops are checked
    // below.
    if (GetColour().getAlpha() == 0 && !gradient)
        return true;
    if (!gradient)
        return false;
    const auto& stops = GetGradient().mColors;
    for (const auto& stop : stops)
        if (stop.colour.getAlpha() != 0)
            return false;
    // Reached when no stop is visible. A single transparent stop still counts as visible if the
    // plain colour is not transparent; an empty list of stops does not.
    return !(stops.size() == 1 && GetColour().getAlpha() != 0);
}

void StrokeDrawable::ReadStrokeFromXML(const XmlNode* inNode, const XmlNode* inStyleNode, const SShared& inShared,
                                       const std::string& inPrefix)
{
    // Stored as read, unlike SetThickness, which divides pixels by the scale.
    mThickness = XMLUtils::GetOptionalPrefixedFloat(inShared, "thickness", inPrefix, inNode, inStyleNode);
    ReadPaintFromXML(inNode, inStyleNode, inShared, inPrefix);
    mDashLength = XMLUtils::GetOptionalPrefixedFloat(inShared, "dash-length", inPrefix, inNode, inStyleNode);
}

void StrokeDrawable::InitFromXML(const XmlNode* inNode, const XmlNode* inStyleNode, const SShared& inShared,
                                 const std::string& inPrefix, bool inReadArea)
{
    ReadStrokeFromXML(inNode, inStyleNode, inShared, inPrefix);
    if (inReadArea)
        InitAreaFromXML(inNode, inStyleNode, inShared, inPrefix);
}

} // namespace Corvane::JuceCorvaneLib
