#pragma once
// The outline of a component or drawable: a rectangle, an ellipse or a path.

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

namespace Corvane::JuceCorvaneLib {

// Whether two paths hold the same elements with the same winding rule.
bool SamePathData(const juce::Path& a, const juce::Path& b);

struct ShapeDescription
{
    enum Kind : int32_t
    {
        kRectangle = 0,
        kEllipse = 1,
        kPath = 2,
    };

    int32_t mKind = kRectangle;
    juce::Path mPath;   // kPath
    float mX = 0.0f, mY = 0.0f, mWidth = 1.0f, mHeight = 1.0f;   // kRectangle and kEllipse

    // The shape drawables fall back to when neither they nor their parents define one: the unit
    // rectangle, which they scale to their bounds.
    static const ShapeDescription kDefault;

    static bool DiffersFromDefault(const ShapeDescription& inShape);
    static juce::Path ToPath(const ShapeDescription& inShape);
};

} // namespace Corvane::JuceCorvaneLib
