/*
 * Turns a rectangle, ellipse or path description into a drawable outline, and tells whether a
 * description differs from the shared unit rectangle. Comparisons are exact, with no tolerance, so
 * a tiny change of a coordinate counts as a difference.
 */
#include "jucecorvanelib/src/graphics/ShapeDescription.h"

namespace Corvane::JuceCorvaneLib {

bool SamePathData(const juce::Path& a, const juce::Path& b)
{
    if (a.isUsingNonZeroWinding() != b.isUsingNonZeroWinding())
        return false;
    juce::Path::Iterator ia(a);
    juce::Path::Iterator ib(b);
    for (;;)
    {
        // Both iterators advance together, so a path that is merely the beginning of the other
        // fails here when one runs out first.
        const bool na = ia.next();
        const bool nb = ib.next();
        if (na != nb)
            return false;
        if (!na)
            return true;
        if (ia.elementType != ib.elementType || ia.x1 != ib.x1 || ia.y1 != ib.y1 || ia.x2 != ib.x2 ||
            ia.y2 != ib.y2 || ia.x3 != ib.x3 || ia.y3 != ib.y3)
            return false;
    }
}

const ShapeDescription ShapeDescription::kDefault{};

bool ShapeDescription::DiffersFromDefault(const ShapeDescription& inShape)
{
    const auto& d = kDefault;
    // An ellipse or path differs by its kind alone; a rectangle at 0, 0 sized 1 by 1 does not
    // differ.
    if (inShape.mKind != d.mKind)
        return true;
    if (inShape.mKind == kPath)
        return !SamePathData(inShape.mPath, d.mPath);
    return inShape.mX != d.mX || inShape.mY != d.mY || inShape.mWidth != d.mWidth || inShape.mHeight != d.mHeight;
}

juce::Path ShapeDescription::ToPath(const ShapeDescription& inShape)
{
    if (inShape.mKind == kPath)
        return inShape.mPath;
    float x = inShape.mX;
    float y = inShape.mY;
    float w = inShape.mWidth;
    float h = inShape.mHeight;
    juce::Path path;
    if (inShape.mKind == kRectangle)
    {
        // A negative size moves the origin, so x 10 with width -4 becomes x 6 with width 4. This
        // keeps the first point below at the bottom-left corner.
        if (w < 0.0f)
        {
            x += w;
            w = -w;
        }
        if (h < 0.0f)
        {
            y += h;
            h = -h;
        }
        path.startNewSubPath(x, y + h);
        path.lineTo(x, y);
        path.lineTo(x + w, y);
        path.lineTo(x + w, y + h);
        path.closeSubPath();
        return path;
    }
    // Four cubic segments; control points 0.275 of the size from the extreme points.
    const float cx = x + w / 2.0f;
    const float cy = y + h / 2.0f;
    // For a width of 100, cx is 50 and kx 27.5, which puts the first control point at x + 77.5.
    const float kx = 0.275f * w;
    const float ky = 0.275f * h;
    path.startNewSubPath(cx, y);
    path.cubicTo(cx + kx, y, x + w, cy - ky, x + w, cy);
    path.cubicTo(x + w, cy + ky, cx + kx, y + h, cx, y + h);
    path.cubicTo(cx - kx, y + h, x, cy + ky, x, cy);
    path.cubicTo(x, cy - ky, cx - kx, y, cx, y);
    path.closeSubPath();
    return path;
}

} // namespace Corvane::JuceCorvaneLib
