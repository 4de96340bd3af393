/*
 * Fills a shape with the layer's paint, either the layer's own shape or one handed in by a
 * composite drawable.
 */
#include "jucecorvanelib/src/graphics/FilledDrawable.h"

namespace Corvane::JuceCorvaneLib {

void FilledDrawable::Draw(juce::Graphics& g)
{
    const DrawableShape& shape = GetInheritedShape();
    // A shape equal to the default counts as not set, and the area's rectangle takes its place.
    if (shape != DefaultShape())
        FillShape(g, shape);
    else
        FillShape(g, DrawableShape{DrawableShapeType::Rectangle, {}, GetArea()});
}

void FilledDrawable::FillShape(juce::Graphics& g, const DrawableShape& inShape) const
{
    if (inShape.area.getWidth() <= 0.0f || inShape.area.getHeight() <= 0.0f)
        return;
    // Saved before the paint is applied, so the caller's fill settings come back on each return
    // below.
    const juce::Graphics::ScopedSaveState state(g);
    if (!ApplyPaint(g, inShape.area))
        return;
    inShape.Fill(g);
}

void FilledDrawable::InitFromXML(const XmlNode* inNode, const XmlNode* inStyleNode, const SShared& inShared,
                                 const std::string& inPrefix, bool inReadArea)
{
    ReadPaintFromXML(inNode, inStyleNode, inShared, inPrefix);
    if (inReadArea)
        InitAreaFromXML(inNode, inStyleNode, inShared, inPrefix);
}

} // namespace Corvane::JuceCorvaneLib
