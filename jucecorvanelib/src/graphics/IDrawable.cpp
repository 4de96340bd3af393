/*
 * Resolves a drawable's area, bounds, scale and repaint target by walking up its parent links to
 * the nearest drawable that has the value. An area is held either as fractions of the reference
 * bounds or, until bounds with a size exist, as an absolute rectangle that StoreBounds converts
 * later. DrawableShape, the outline type, compares, converts and fills according to its type
 * field, which decides whether the area or the path counts.
 */
#include "jucecorvanelib/src/graphics/IDrawable.h"

#include "jucecorvanelib/src/DeclarativeUI/CorvaneContext.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ShapeDescription.h"

namespace Corvane::JuceCorvaneLib {

bool DrawableShape::operator==(const DrawableShape& inOther) const
{
    if (type != inOther.type)
        return false;
    // The member not used by the type is ignored: a leftover path does not make two rectangles
    // differ, nor does the area two paths.
    if (type != DrawableShapeType::Path)
        return area == inOther.area;
    return SamePathData(path, inOther.path);
}

juce::Path DrawableShape::ToPath() const
{
    juce::Path result;
    switch (type)
    {
    case DrawableShapeType::Rectangle:
        result.addRectangle(area);
        break;
    case DrawableShapeType::Ellipse:
        result.addEllipse(area);
        break;
    case DrawableShapeType::Path:
        result = path;
        break;
    }
    return result;
}

void DrawableShape::Fill(juce::Graphics& g) const
{
    switch (type)
    {
    case DrawableShapeType::Rectangle:
        g.fillRect(area);
        break;
    case DrawableShapeType::Ellipse:
        g.fillEllipse(area);
        break;
    case DrawableShapeType::Path:
        g.fillPath(path);
        break;
    }
}

void IDrawable::InitAreaFromXML(const XmlNode* inNode, const XmlNode* inStyleNode, const SShared& inShared,
                                const std::string& inPrefix)
{
    const auto x = XMLUtils::GetOptionalPrefixedFloat(inShared, "x", inPrefix, inNode, inStyleNode);
    const auto y = XMLUtils::GetOptionalPrefixedFloat(inShared, "y", inPrefix, inNode, inStyleNode);
    const auto w = XMLUtils::GetOptionalPrefixedFloat(inShared, "w", inPrefix, inNode, inStyleNode);
    const auto h = XMLUtils::GetOptionalPrefixedFloat(inShared, "h", inPrefix, inNode, inStyleNode);
    // With none of the four given, the area already set or inherited stays in force.
    if (!x && !y && !w && !h)
        return;
    const auto bounds = GetReferenceBounds();
    const float left = x.value_or(0.0f);
    const float top = y.value_or(0.0f);
    // In bounds 200 wide, x = 20 without a width gives 180. Without bounds the same input gives
    // -20, which StoreBounds later replaces with the full width of the bounds.
    SetArea({left, top, w.value_or(bounds.getWidth() - left), h.value_or(bounds.getHeight() - top)});
}

void IDrawable::StoreBounds(const juce::Rectangle<float>& inBounds)
{
    // Has to come before SetArea, which looks up the reference bounds and must find the new ones.
    mBounds = inBounds;
    if (mAbsoluteArea)
    {
        // A copy, because StoreArea resets the member once the area has become relative.
        auto area = *mAbsoluteArea;
        if (area.getWidth() <= 0.0f)
            area.setWidth(inBounds.getWidth());
        if (area.getHeight() <= 0.0f)
            area.setHeight(inBounds.getHeight());
        SetArea(area);
    }
}

void IDrawable::StoreArea(const juce::Rectangle<float>& inArea)
{
    const auto bounds = GetReferenceBounds();
    if (bounds.getWidth() > 0.0f && bounds.getHeight() > 0.0f)
    {
        // Only the size of the bounds counts, not their position: (20, 10, 100, 50) in bounds of
        // 200 x 100 becomes (0.1, 0.1, 0.5, 0.5).
        mRelativeArea = juce::Rectangle<float>(inArea.getX() / bounds.getWidth(), inArea.getY() / bounds.getHeight(),
                                               inArea.getWidth() / bounds.getWidth(),
                                               inArea.getHeight() / bounds.getHeight());
        // At most one of the two forms is kept; GetArea looks at the absolute one first, so a
        // stale one would hide the fractions.
        mAbsoluteArea.reset();
    }
    else
    {
        mAbsoluteArea = inArea;
        mRelativeArea.reset();
    }
}

void IDrawable::SetBounds(const juce::Rectangle<float>& inBounds)
{
    StoreBounds(inBounds);
}

void IDrawable::SetArea(const juce::Rectangle<float>& inArea)
{
    StoreArea(inArea);
}

juce::Rectangle<float> IDrawable::GetReferenceBounds() const
{
    for (const IDrawable* drawable = this; drawable != nullptr; drawable = drawable->GetParent())
        if (drawable->mBounds)
            return *drawable->mBounds;
    return {};
}

juce::Rectangle<float> IDrawable::GetArea() const
{
    if (mAbsoluteArea)
        return *mAbsoluteArea;
    juce::Rectangle<float> relative(0.0f, 0.0f, 1.0f, 1.0f);
    // The fractions and the bounds are looked up separately and may come from different drawables:
    // a parent's width fraction of 0.5 applied to a child's own bounds of 80 gives 40. A parent's
    // absolute area is not inherited.
    for (const IDrawable* drawable = this; drawable != nullptr; drawable = drawable->GetParent())
        if (drawable->mRelativeArea)
        {
            relative = *drawable->mRelativeArea;
            break;
        }
    const auto bounds = GetReferenceBounds();
    return {relative.getX() * bounds.getWidth(), relative.getY() * bounds.getHeight(),
            relative.getWidth() * bounds.getWidth(), relative.getHeight() * bounds.getHeight()};
}

float IDrawable::GetScale() const
{
    for (const IDrawable* drawable = this; drawable != nullptr; drawable = drawable->GetParent())
        if (drawable->mContext != nullptr)
            return drawable->mContext->mScale;
    return 1.0f;
}

void IDrawable::NotifyRepaint()
{
    for (IDrawable* drawable = this; drawable != nullptr; drawable = drawable->GetParent())
        if (drawable->mRepaintHandler != nullptr)
        {
            // Passes the drawable that changed, not the one holding the handler, and stops there,
            // so handlers further up are not told.
            drawable->mRepaintHandler->RequestRepaint(this);
            return;
        }
}

} // namespace Corvane::JuceCorvaneLib
