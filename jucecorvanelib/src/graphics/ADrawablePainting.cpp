// The outlines of a composite drawable and the painting of its layers.
#include "jucecorvanelib/src/graphics/ADrawable.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib {

// Yields a plain rectangle when no corner is rounded or the radius is not positive. An area of 100
// by 40 at the origin with offset 2 becomes 2, 2, 96, 36. An offset above half the size gives zero
// width or height instead of a negative one.
DrawableShape ADrawable::ComputeShape(std::optional<juce::Rectangle<float>> inArea) const
{
    const auto a = inArea.value_or(GetArea());
    float r = GetRoundedCornersSize();
    const int c = GetRoundedCorners();
    const float o = GetBorderOffset();
    const float w = std::max(a.getWidth() - 2.0f * o, 0.0f);
    const float h = std::max(a.getHeight() - 2.0f * o, 0.0f);
    if (c == 0 || r <= 0.0f)
        return {ShapeType::Rectangle, {}, {a.getX() + o, a.getY() + o, w, h}};
    // These are the same tests as in PaintStroke, so only a border that gets painted changes the
    // fill's radius: radius 8, offset 2 and line width 1 give 7. Change both places together.
    if (GetBorderEnabled() && GetBorderStyle() != 0 && !mBorder.IsInvisible())
        r = std::max(r - o + mBorder.GetLineWidth(), 0.0f);
    // For a path, the area member holds the full area without the offset; the path itself carries
    // the inset.
    Shape shape{ShapeType::Path, {}, a};
    shape.path.addRoundedRectangle(a.getX() + o, a.getY() + o, w, h, r, r, Sides::TopLeft(c), Sides::TopRight(c),
                                   Sides::BottomLeft(c), Sides::BottomRight(c));
    if (a.getWidth() <= 0.0f || a.getHeight() <= 0.0f)
        shape.area = shape.path.getBounds();
    return shape;
}

// Builds the line on which the stroke is centred. Half the thickness is taken off each edge so
// that the stroke ends at the area's edge: width 100 and thickness 4 give left 2 and right 98, and
// the right side covers 96 to 100. The border offset plays no part here.
DrawableShape ADrawable::ComputeBorderPath(std::optional<float> inThickness,
                                           std::optional<juce::Rectangle<float>> inArea) const
{
    const auto a = inArea.value_or(GetArea());
    const float r = GetRoundedCornersSize();
    const int c = GetRoundedCorners();
    const int s = GetBorderStyle();
    const float t0 = inThickness.value_or(mBorder.GetLineWidth());
    const float half = t0 / 2.0f;
    const float left = a.getX() + half;
    const float top = a.getY() + half;
    const float width = std::max(a.getWidth() - t0, 0.0f);
    const float height = std::max(a.getHeight() - t0, 0.0f);
    const float right = left + width;
    const float bottom = top + height;

    Shape shape{ShapeType::Path, {}, a};
    juce::Path& p = shape.path;
    if (s == Sides::All)
    {
        if (c != 0)
            p.addRoundedRectangle(left, top, width, height, r, r, Sides::TopLeft(c), Sides::TopRight(c),
                                  Sides::BottomLeft(c), Sides::BottomRight(c));
        else
            p.addRectangle(left, top, width, height);
    }
    else
    {
        // Each radius is capped at half its side so that two curves on one side cannot overlap:
        // with width 96, height 36 and radius 30, rx is 30 and ry is 18.
        const float rx = std::min(width / 2.0f, r);
        const float ry = std::min(height / 2.0f, r);
        // The control points lie 0.45 of the radius from the corner, thus 0.55 from the curve's
        // ends, close to the 0.552 that makes a cubic curve resemble a quarter circle.
        const float cx = 0.45f * rx;
        const float cy = 0.45f * ry;
        const float x = a.getX();
        const float y = a.getY();
        const bool tl = Sides::TopLeft(c), tr = Sides::TopRight(c), bl = Sides::BottomLeft(c),
                   br = Sides::BottomRight(c);
        const bool hasTop = (s & Sides::Top) != 0, hasRight = (s & Sides::Right) != 0,
                   hasBottom = (s & Sides::Bottom) != 0, hasLeft = (s & Sides::Left) != 0;
        // A side ending at a free end reaches the outer edge of the area; at a curved corner
        // whose neighbour is not drawn it stops where the curve would start.
        if (hasTop)
        {
            // With only the top drawn, no rounded corners, width 100 and thickness 4, the line
            // runs from 0 to 100. With the left side drawn too, it starts at 2, on that side's
            // centre line.
            const float x0 = tl ? left + rx : hasLeft ? left : x;
            const float x1 = tr ? right - rx : hasRight ? right : right + half;
            p.startNewSubPath(x0, top);
            p.lineTo(x1, top);
            if (tr && hasRight)
                p.cubicTo(right - cx, top, right, top + cy, right, top + ry);
        }
        if (hasRight)
        {
            const float y0 = tr ? top + ry : hasTop ? top : y;
            const float y1 = br ? bottom - ry : hasBottom ? bottom : bottom + half;
            // The sides follow each other clockwise, and a side continues the sub-path of the one
            // before it. It starts its own only when that one is not drawn; starting one
            // regardless would break the joint at their corner.
            if (!hasTop)
                p.startNewSubPath(right, y0);
            p.lineTo(right, y1);
            if (br && hasBottom)
                p.cubicTo(right, bottom - cy, right - cx, bottom, right - rx, bottom);
        }
        if (hasBottom)
        {
            const float x0 = br ? right - rx : hasRight ? right : right + half;
            const float x1 = bl ? left + rx : hasLeft ? left : x;
            if (!hasRight)
                p.startNewSubPath(x0, bottom);
            p.lineTo(x1, bottom);
            if (bl && hasLeft)
                p.cubicTo(left + cx, bottom, left, bottom - cy, left, bottom - ry);
        }
        if (hasLeft)
        {
            const float y0 = bl ? bottom - ry : hasBottom ? bottom : bottom + half;
            const float y1 = tl ? top + ry : hasTop ? top : y;
            if (!hasBottom)
                p.startNewSubPath(left, y0);
            p.lineTo(left, y1);
            if (tl && hasTop)
                p.cubicTo(left, top + cy, left + cx, top, left + rx, top);
        }
    }
    if (a.getWidth() <= 0.0f || a.getHeight() <= 0.0f)
        shape.area = p.getBounds();
    return shape;
}

DrawableShape ADrawable::GetInnerShape() const
{
    // A disabled border counts as width 0, for which InsetShape returns the shape unchanged.
    return InsetShape(GetShape(), GetBorderEnabled() ? mBorder.GetLineWidth() : 0.0f);
}

DrawableShape ADrawable::InsetShape(Shape inShape, float inBorderWidth)
{
    Shape shape = std::move(inShape);
    const float t1 = inBorderWidth;
    if (t1 == 0.0f)
        return shape;
    if (shape.type != ShapeType::Path)
    {
        const auto& a = shape.area;
        shape.area = {a.getX() + t1, a.getY() + t1, std::max(a.getWidth() - 2.0f * t1, 0.0f),
                      std::max(a.getHeight() - 2.0f * t1, 0.0f)};
        return shape;
    }
    const auto bounds = shape.path.getBounds();
    // The divisor is at least 1, so a path without width or height causes no division by zero.
    shape.path.applyTransform(juce::AffineTransform::scale(1.0f - 2.0f * t1 / std::max(bounds.getWidth(), 1.0f),
                                                           1.0f - 2.0f * t1 / std::max(bounds.getHeight(), 1.0f))
                                  .translated(t1, t1));
    shape.area = shape.path.getBounds();
    return shape;
}

void ADrawable::Draw(juce::Graphics& g)
{
    // This calls ComputeShape and not the virtual GetShape, so an override of GetShape changes
    // GetInnerShape but not what is filled here.
    mBackground.FillShape(g, ComputeShape(std::nullopt));
    PaintText(g);
    PaintStroke(g);
    mForeground.FillShape(g, ComputeShape(std::nullopt));
}

void ADrawable::PaintText(juce::Graphics& g)
{
    if (!GetTextDisplay() || mText.IsInvisible())
        return;
    const auto position = GetArea().getPosition();
    if (position.x == 0.0f && position.y == 0.0f)
    {
        mText.Draw(g);
        return;
    }
    // The text is drawn with the origin moved to the area's corner. The saved state undoes that
    // shift on return; without it the stroke that Draw paints next would be displaced.
    const juce::Graphics::ScopedSaveState state(g);
    g.addTransform(juce::AffineTransform::translation(position.x, position.y));
    mText.Draw(g);
}

void ADrawable::PaintStroke(juce::Graphics& g)
{
    if (!GetBorderEnabled() || GetBorderStyle() == 0 || mBorder.IsInvisible())
        return;
    mBorder.StrokeShape(g, ComputeBorderPath(std::nullopt, std::nullopt));
}

void ADrawable::FillShape(juce::Graphics& g, juce::Colour inColour) const
{
    if (inColour.getAlpha() == 0)
        return;
    const Shape shape = ComputeShape(std::nullopt);
    // The colour stays set in g afterwards, so a caller must set its own before drawing on.
    g.setColour(inColour);
    shape.Fill(g);
}

void ADrawable::StrokeBorder(juce::Graphics& g, juce::Colour inColour, juce::Rectangle<float> inArea,
                             float inThickness)
{
    // Set up before it is linked, so that nothing asks the owner to repaint.
    StrokeDrawable stroke;
    stroke.SetColour(inColour);
    // The setting is handed over divided by the scale: at border scale 2, a thickness of 3 is
    // passed as 1.5.
    stroke.SetThickness(inThickness / mBorder.GetScale());
    stroke.SetParent(&mBorder);
    const bool hasArea = inArea.getWidth() > 0.0f && inArea.getHeight() > 0.0f;
    // Passing the thickness along insets the centre line by half of this stroke's width rather
    // than the border's own. An area without width or height selects the drawable's effective
    // area.
    stroke.StrokeShape(g, ComputeBorderPath(inThickness, hasArea ? std::optional(inArea) : std::nullopt));
}

} // namespace Corvane::JuceCorvaneLib
