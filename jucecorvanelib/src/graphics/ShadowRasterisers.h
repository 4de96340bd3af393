#pragma once
// Soft shadows of shapes: drop shadows (outside the shape, displaced by the offset) and inner
// shadows (inside it). Rectangles and ellipses are painted with gradient fills only; paths with a
// mask image blurred by a stack blur. Each call keeps the graphics state of its caller.
// Message thread (painting); no state.

#include <juce_graphics/juce_graphics.h>

namespace Corvane::JuceCorvaneLib {

void DrawShadowForRectangle(const juce::DropShadow& inShadow, juce::Graphics& g, juce::Rectangle<float> inArea,
                            bool inInner);
void DrawShadowForEllipse(const juce::DropShadow& inShadow, juce::Graphics& g, juce::Rectangle<float> inArea,
                          bool inInner);
void DrawShadowForPath(const juce::DropShadow& inShadow, juce::Graphics& g, const juce::Path& inPath, bool inInner);

// Stack blur of an image in place, every channel, rows then columns; the radius is limited to
// 2 .. 254.
void StackBlurImage(juce::Image& ioImage, int inRadius);

} // namespace Corvane::JuceCorvaneLib
