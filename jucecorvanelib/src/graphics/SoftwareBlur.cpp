/*
 * Blurs an image on the CPU in two one-dimensional passes, vertical then horizontal, which cost
 * far less than one square kernel. The pixels are copied into a float buffer, each pass replaces
 * that buffer with its result, and the values are rounded to bytes once, at the end. The kernel is
 * symmetric and sums to 1, so any brightening comes from the glow multiplier.
 */
#include "jucecorvanelib/src/graphics/SoftwareBlur.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib {

std::vector<float> GaussianKernel(float inSigma)
{
    // The lower limit avoids a division by zero. A sigma of 0 gives radius 1 with outer weights
    // that vanish, so the kernel leaves pixels as they are.
    const float s = std::max(inSigma, 0.0001f);
    // The cap takes effect above sigma 32, since 3 * 32 = 96; a wider curve is cut off at 193
    // weights and still normalised.
    const int radius = std::min(static_cast<int>(std::ceil(3.0f * s)), 96);
    std::vector<float> weights;
    float total = 0.0f;
    for (int i = -radius; i <= radius; ++i)
    {
        weights.push_back(std::exp(-static_cast<float>(i * i) / (2.0f * s * s)));
        total += weights.back();
    }
    for (float& w : weights)
        w /= total;
    return weights;
}

void SoftwareGaussianBlur(juce::Image& ioImage, float inSigma, float inGlowMultiplier)
{
    SoftwareGaussianBlur(ioImage, inSigma, inSigma, inGlowMultiplier);
}

void SoftwareGaussianBlur(juce::Image& ioImage, float inSigmaX, float inSigmaY, float inGlowMultiplier)
{
    if (!ioImage.isValid())
        return;
    // The PixelARGB casts below need this format. An image in another format is replaced by a
    // converted copy, so other Image objects sharing the former pixels do not see the blur.
    ioImage = ioImage.convertedToFormat(juce::Image::ARGB);
    const int width = ioImage.getWidth();
    const int height = ioImage.getHeight();
    std::vector<float> pixels(static_cast<size_t>(width * height * 4));
    {
        // The enclosing block ends this read access before the write access at the end is opened.
        const juce::Image::BitmapData data(ioImage, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const auto* p = reinterpret_cast<const juce::PixelARGB*>(data.getPixelPointer(x, y));
                float* out = &pixels[static_cast<size_t>((y * width + x) * 4)];
                out[0] = p->getAlpha();
                out[1] = p->getRed();
                out[2] = p->getGreen();
                out[3] = p->getBlue();
            }
    }
    const auto pass = [&](bool inVertical, float inSigma, float inGain) {
        // Returning here skips the gain too, so the glow multiplier counts once for each axis that
        // is blurred: 1.5 on both axes raises a flat 100 to 150, then 225.
        if (inSigma <= 0.0f)
            return;
        const auto kernel = GaussianKernel(inSigma);
        const int radius = static_cast<int>(kernel.size() / 2);
        std::vector<float> result(pixels.size());
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                float sum[4] = {};
                for (int k = -radius; k <= radius; ++k)
                {
                    // Beyond the edge the border pixel repeats: at x = 0, offsets -3 to 0 all read
                    // column 0.
                    const int sx = inVertical ? x : std::clamp(x + k, 0, width - 1);
                    const int sy = inVertical ? std::clamp(y + k, 0, height - 1) : y;
                    const float* in = &pixels[static_cast<size_t>((sy * width + sx) * 4)];
                    const float w = kernel[static_cast<size_t>(k + radius)];
                    for (int c = 0; c < 4; ++c)
                        sum[c] += w * in[c];
                }
                float* out = &result[static_cast<size_t>((y * width + x) * 4)];
                // Without the limit, a gain above 1 could exceed what a byte holds when the result
                // is written back.
                for (int c = 0; c < 4; ++c)
                    out[c] = std::min(sum[c] * inGain, 255.0f);
            }
        pixels.swap(result);
    };
    pass(true, inSigmaY, inGlowMultiplier);
    pass(false, inSigmaX, inGlowMultiplier);
    juce::Image::BitmapData data(ioImage, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const float* in = &pixels[static_cast<size_t>((y * width + x) * 4)];
            auto* p = reinterpret_cast<juce::PixelARGB*>(data.getPixelPointer(x, y));
            const auto a = static_cast<juce::uint8>(std::lround(in[0]));
            // Premultiplied channels never exceed alpha.
            const auto channel = [&](float v) { return static_cast<juce::uint8>(std::min<long>(std::lround(v), a)); };
            p->setARGB(a, channel(in[1]), channel(in[2]), channel(in[3]));
        }
}

} // namespace Corvane::JuceCorvaneLib
