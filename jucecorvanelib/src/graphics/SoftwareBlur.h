#pragma once
// The software painting path of the OpenGL blur: the same separable Gaussian kernel as the
// shader pair "common/BlurY" and "common/BlurX" (weights exp(-i^2 / (2 sigma^2)) over
// i = -ceil(3 sigma) .. ceil(3 sigma), normalised, times the glow multiplier, edges clamped).
// Any thread, one image at a time.

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace Corvane::JuceCorvaneLib {

// The normalised weights of offsets -radius .. radius.
std::vector<float> GaussianKernel(float inSigma);
// Blurs an ARGB image in place (premultiplied channels, like the GL textures).
void SoftwareGaussianBlur(juce::Image& ioImage, float inSigma, float inGlowMultiplier);
// Along each axis by its own sigma (0 or less: no blur along that axis).
void SoftwareGaussianBlur(juce::Image& ioImage, float inSigmaX, float inSigmaY, float inGlowMultiplier);

} // namespace Corvane::JuceCorvaneLib
