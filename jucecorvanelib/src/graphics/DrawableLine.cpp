/*
 * Holds a line's end points as fractions of the reference bounds, so the line follows a resize
 * without being parsed again. Parsing divides the coordinates by the bounds, and Draw multiplies
 * them by the bounds of the moment and strokes the resulting path.
 */
#include "jucecorvanelib/src/graphics/DrawableLine.h"

#include "jucecorvanelib/src/Utils/XMLUtils.h"

namespace Corvane::JuceCorvaneLib {

DrawableLine::RelativeLine DrawableLine::GetRelativeLine() const
{
    // Starts at this object, so its own points win; ancestors of another type, or lines without
    // points, are passed over.
    for (const StrokeDrawable* drawable = this; drawable != nullptr; drawable = drawable->GetParent())
        if (const auto* line = dynamic_cast<const DrawableLine*>(drawable); line != nullptr && line->mRelativeLine)
            return *line->mRelativeLine;
    return {};
}

void DrawableLine::InitFromXML(const XmlNode* inNode, const XmlNode* inStyleNode, const SShared& inShared,
                               const std::string& /*inPrefix*/, bool /*inReadArea*/)
{
    StrokeDrawable::InitFromXML(inNode, inStyleNode, inShared, "line-", false);
    const auto read = [&](const char* inName) {
        return XMLUtils::GetOptionalPrefixedFloat(inShared, inName, {}, inNode, inStyleNode);
    };
    const auto x1 = read("x1");
    const auto x2 = read("x2");
    const auto y1 = read("y1");
    const auto y2 = read("y2");
    // With no end point given, the optional stays as it was, and an unset one lets the parent's
    // line show through.
    if (!x1 && !x2 && !y1 && !y2)
        return;
    const auto bounds = GetReferenceBounds();
    // An x2 of 50 in bounds 200 wide is stored as 0.25 and drawn at 100 once the bounds are 400
    // wide.
    if (bounds.getWidth() > 0.0f && bounds.getHeight() > 0.0f)
        mRelativeLine = RelativeLine{x1.value_or(0.0f) / bounds.getWidth(), y1.value_or(0.0f) / bounds.getHeight(),
                                     x2.value_or(0.0f) / bounds.getWidth(), y2.value_or(0.0f) / bounds.getHeight()};
    else
        mRelativeLine = RelativeLine{};
}

void DrawableLine::Draw(juce::Graphics& g)
{
    const RelativeLine line = GetRelativeLine();
    const auto bounds = GetReferenceBounds();
    DrawableShape shape{DrawableShapeType::Path, {}, GetArea()};
    shape.path.startNewSubPath(line[0] * bounds.getWidth(), line[1] * bounds.getHeight());
    shape.path.lineTo(line[2] * bounds.getWidth(), line[3] * bounds.getHeight());
    if (shape.area.getWidth() <= 0.0f || shape.area.getHeight() <= 0.0f)
        shape.area = shape.path.getBounds();
    StrokeShape(g, shape);
}

} // namespace Corvane::JuceCorvaneLib
