/*
 * Draws soft drop and inner shadows for rectangles, ellipses and free paths. The rectangle and
 * ellipse routines do without a blur: Layout works out where the shadow fades, and gradient stops
 * from FallOff imitate the soft edge. The path routine paints a one-channel mask instead, blurs it
 * with StackBlurImage and fills the shadow colour through it. All three set a clip that keeps a
 * drop shadow outside the shape and an inner one inside it, and restore the graphics state on
 * return.
 */
#include "jucecorvanelib/src/graphics/ShadowRasterisers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace Corvane::JuceCorvaneLib {
namespace {

// The fall-off factors 0.05, 0.15, ... 0.95, accumulated in single precision.
std::array<float, 10> FallOff()
{
    std::array<float, 10> values{};
    float i = 0.05f;
    for (float& v : values)
    {
        v = i;
        i += 0.1f;
    }
    return values;
}

// Takes alpha on the 0 to 255 scale; the uint8 argument picks JUCE's integer overload, as the
// float one expects 0 to 1.
juce::Colour WithAlpha(juce::Colour inColour, float inAlpha)
{
    return inColour.withAlpha(static_cast<juce::uint8>(std::min(255.0f, std::nearbyint(inAlpha))));
}

// Gives the same region with positive extents: (10, 10, -15, -15) becomes (-5, -5, 15, 15).
juce::Rectangle<float> Normalised(float inX, float inY, float inW, float inH)
{
    if (inW < 0.0f)
    {
        inX += inW;
        inW = -inW;
    }
    if (inH < 0.0f)
    {
        inY += inH;
        inH = -inH;
    }
    return {inX, inY, inW, inH};
}

// r is the radius, negated for an inner shadow, and m the signed width of the fading band. ex, ey,
// width and height bound the far side of that band, where the shadow has faded out.
struct ShadowLayout
{
    float r = 0.0f;
    float m = 0.0f;
    juce::Rectangle<float> area;   // not normalised: may hold negative extents for inner shadows
    float ex = 0.0f, ey = 0.0f, width = 0.0f, height = 0.0f;
};

// The sign of r lets the same formulas serve both kinds. For a 100 x 50 area at (0, 0), radius 10
// and no offset, a drop shadow is solid in 90 x 40 at (5, 5) and fades out at the edges of 120 x
// 70 at (-10, -10). An inner one gets 110 x 60 at (-5, -5) and fades out inwards at 80 x 30 at
// (10, 10).
ShadowLayout Layout(const juce::DropShadow& inShadow, juce::Rectangle<float> inArea, bool inInner)
{
    ShadowLayout l;
    l.r = static_cast<float>(inInner ? -inShadow.radius : inShadow.radius);
    l.m = 1.5f * l.r;
    l.area = {inArea.getX() + inShadow.offset.x + l.r / 2.0f, inArea.getY() + inShadow.offset.y + l.r / 2.0f,
              std::max(0.0f, inArea.getWidth() - l.r), std::max(0.0f, inArea.getHeight() - l.r)};
    l.ex = l.area.getX() - l.m;
    l.ey = l.area.getY() - l.m;
    l.width = std::max(0.0f, l.area.getWidth() + 3.0f * l.r);
    l.height = std::max(0.0f, l.area.getHeight() + 3.0f * l.r);
    return l;
}

// The published stack blur's multiplier and shift for a radius: multiplier / 2^shift is the
// reciprocal of the kernel's weight sum (radius + 1)^2.
struct StackBlurTables
{
    std::array<uint32_t, 255> mul{};
    std::array<uint32_t, 255> shift{};
    StackBlurTables()
    {
        for (uint32_t r = 0; r < 255; ++r)
        {
            const uint32_t sum = (r + 1) * (r + 1);
            shift[r] = 9 + static_cast<uint32_t>(std::floor(std::log2(static_cast<double>(sum))));
            // Rounding up keeps a flat line at its value: radius 2 has sum 9, shift 12 and
            // multiplier 456, so 255 * 9 * 456 / 4096 = 255.5 is cut to 255, where 455 would give
            // 254.
            mul[r] = static_cast<uint32_t>(std::ceil(std::ldexp(1.0, static_cast<int>(shift[r])) / sum));
        }
    }
};

// One line of samples (stride apart), blurred in place.
void BlurLine(uint8_t* ioData, int inCount, int inStride, int inRadius, std::vector<uint32_t>& ioStack)
{
    static const StackBlurTables tables;
    const uint32_t mul = tables.mul[static_cast<size_t>(inRadius)];
    const uint32_t shift = tables.shift[static_cast<size_t>(inRadius)];
    const int div = 2 * inRadius + 1;
    ioStack.assign(static_cast<size_t>(div), 0);
    const auto at = [&](int i) -> uint8_t& { return ioData[static_cast<ptrdiff_t>(std::clamp(i, 0, inCount - 1)) * inStride]; };
    // The output overwrites the line, so later windows read the unblurred samples from this copy.
    std::vector<uint8_t> source(static_cast<size_t>(inCount));
    for (int i = 0; i < inCount; ++i)
        source[static_cast<size_t>(i)] = ioData[static_cast<ptrdiff_t>(i) * inStride];
    const auto src = [&](int i) -> uint32_t { return source[static_cast<size_t>(std::clamp(i, 0, inCount - 1))]; };

    uint32_t sum = 0, sumIn = 0, sumOut = 0;
    // Builds the window around sample 0, weighted 1, 2, 3, 2, 1 for radius 2. sumIn holds the
    // samples after the centre, sumOut the centre and those before it.
    for (int i = -inRadius; i <= inRadius; ++i)
    {
        const uint32_t v = src(i);
        ioStack[static_cast<size_t>(i + inRadius)] = v;
        const uint32_t weight = static_cast<uint32_t>(inRadius + 1 - std::abs(i));
        sum += v * weight;
        if (i > 0)
            sumIn += v;
        else
            sumOut += v;
    }
    int stackPointer = inRadius;
    for (int x = 0; x < inCount; ++x)
    {
        at(x) = static_cast<uint8_t>((static_cast<uint64_t>(sum) * mul) >> shift);
        // Moving on by one sample takes one weight off the centre and the samples before it, hence
        // sumOut; adding sumIn below gives the later ones one more.
        sum -= sumOut;
        // The oldest sample's slot in the ring, which the incoming sample takes over: with radius
        // 2 and the centre at 2, 2 + 5 - 2 = 5 wraps to 0.
        int stackStart = stackPointer + div - inRadius;
        if (stackStart >= div)
            stackStart -= div;
        auto& slot = ioStack[static_cast<size_t>(stackStart)];
        sumOut -= slot;
        slot = src(x + inRadius + 1);
        sumIn += slot;
        sum += sumIn;
        if (++stackPointer >= div)
            stackPointer = 0;
        const uint32_t moving = ioStack[static_cast<size_t>(stackPointer)];
        sumOut += moving;
        sumIn -= moving;
    }
}

} // namespace

void StackBlurImage(juce::Image& ioImage, int inRadius)
{
    if (!ioImage.isValid())
        return;
    // The tables end at 254, and radii below 2 are blurred as 2.
    const int radius = std::clamp(inRadius, 2, 254);
    juce::Image::BitmapData data(ioImage, juce::Image::BitmapData::readWrite);
    std::vector<uint32_t> stack;
    for (int channel = 0; channel < data.pixelStride; ++channel)
    {
        for (int y = 0; y < data.height; ++y)
            BlurLine(data.getLinePointer(y) + channel, data.width, data.pixelStride, radius, stack);
        for (int x = 0; x < data.width; ++x)
            BlurLine(data.getPixelPointer(x, 0) + channel, data.height, data.lineStride, radius, stack);
    }
}

void DrawShadowForRectangle(const juce::DropShadow& inShadow, juce::Graphics& g, juce::Rectangle<float> inArea,
                            bool inInner)
{
    const juce::Colour c = inShadow.colour;
    const float a = c.getAlpha();
    juce::ColourGradient gradient;
    gradient.addColour(0.0, c);
    gradient.addColour(1.0, c.withAlpha(static_cast<juce::uint8>(0)));
    // The alpha falls with the square: for 255, the stop at 0.05 gets 0.95 * 0.95 * 255 = 230 and
    // the one at 0.95 gets 1.
    for (const float i : FallOff())
        gradient.addColour(1.0 - i, WithAlpha(c, a * i * i));

    juce::Graphics::ScopedSaveState state(g);
    const auto rounded = inArea.toNearestInt();
    if (inInner)
        g.reduceClipRegion(rounded);
    else
        g.excludeClipRegion(rounded);

    const auto l = Layout(inShadow, inArea, inInner);
    const float W = l.width;
    const float H = l.height;
    // For an inner shadow m is negative, and so are ch, cw, cw2 and bh, while tw and mh grow:
    // width 80 with m = -15 gives tw = 80 + 15 + 15 = 110.
    const float ch = std::min(l.m, H);
    const float cw = std::min(l.m, W);
    const float cw2 = std::min(l.m, W - cw);
    const float tw = W - cw - cw2;
    const float bh = std::min(l.m, H - ch);
    const float mh = H - ch - bh;
    const float by = l.ey + ch + mh;
    const float ex = l.ex;
    const float ey = l.ey;

    // Fades from full colour at p1 to clear at p2; a radial section has p1 as its centre.
    const auto section = [&](juce::Rectangle<float> inRect, bool inRadial, juce::Point<float> p1, juce::Point<float> p2) {
        gradient.point1 = p1;
        gradient.point2 = p2;
        gradient.isRadial = inRadial;
        g.setGradientFill(gradient);
        g.fillRect(inRect);
    };
    section(Normalised(ex, ey, cw, ch), true, {ex + cw, ey + ch}, {ex, ey + ch});
    section(Normalised(ex + W - cw2, ey, cw2, ch), true, {ex + W - cw2, ey + ch}, {ex + W, ey + ch});
    section(Normalised(ex + cw, ey, tw, ch), false, {ex + cw, ey + ch}, {ex + cw, ey});
    section(Normalised(ex, by, cw, bh), true, {ex + cw, by}, {ex, by});
    section(Normalised(ex + W - cw2, by, cw2, bh), true, {ex + W - cw2, by}, {ex + W, by});
    section(Normalised(ex + cw, by, tw, bh), false, {ex + cw, by}, {ex + cw, by + bh});
    section(Normalised(ex, ey + ch, cw, mh), false, {ex + cw, ey + ch}, {ex, ey + ch});
    section(Normalised(ex + W - cw2, ey + ch, cw2, mh), false, {ex + W - cw2, ey + ch}, {ex + W, ey + ch});

    g.setColour(c);
    if (!inInner)
        g.fillRect(l.area);
    else
    {
        // An offset can move the frame off part of the area, which then gets the solid colour:
        // with radius 10 and offset (20, 0), a frame around an area starting at x = 0 begins at
        // 15, so 0 to 15 is filled.
        g.excludeClipRegion(Normalised(ex + cw, ey + ch, tw, mh).toNearestInt());
        g.fillRect(inArea);
    }
}

void DrawShadowForEllipse(const juce::DropShadow& inShadow, juce::Graphics& g, juce::Rectangle<float> inArea,
                          bool inInner)
{
    const juce::Colour c = inShadow.colour;
    const float a = c.getAlpha();
    const auto l = Layout(inShadow, inArea, inInner);
    const juce::Rectangle<float> e(l.ex, l.ey, l.width, l.height);
    const auto box = inInner ? Normalised(l.area.getX(), l.area.getY(), l.area.getWidth(), l.area.getHeight()) : e;
    // The share of the gradient that fades: a 100 x 100 drop shadow of radius 10 has a box 120
    // wide, so k = 30 / 120 = 0.25, the outer 15 of 60 pixels. An empty box gives 1 to avoid
    // dividing by zero.
    const float k = box.getWidth() > 0.0f ? 3.0f * inShadow.radius / box.getWidth() : 1.0f;

    juce::ColourGradient gradient;
    gradient.isRadial = true;
    gradient.point1 = box.getCentre();
    gradient.point2 = {box.getCentreX(), box.getBottom()};
    if (!inInner)
    {
        gradient.addColour(0.0, WithAlpha(c, a));
        gradient.addColour(1.0, c.withAlpha(static_cast<juce::uint8>(0)));
        for (const float i : FallOff())
            gradient.addColour(1.0 - k * i, WithAlpha(c, a * i * i));
        gradient.addColour(1.0 - k, WithAlpha(c, a));
    }
    else
    {
        gradient.addColour(0.0, c.withAlpha(static_cast<juce::uint8>(0)));
        gradient.addColour(1.0, WithAlpha(c, a));
        // The colour grows outwards here, so the fall-off is inverted: near the rim i is small and
        // 1 - i * i close to 1.
        for (const float i : FallOff())
            gradient.addColour(1.0 - k * i, WithAlpha(c, a * (1.0f - i * i)));
        gradient.addColour(1.0 - k, c.withAlpha(static_cast<juce::uint8>(0)));
    }

    juce::Graphics::ScopedSaveState state(g);
    juce::Path ellipse;
    ellipse.addEllipse(inArea);
    if (inInner)
        g.reduceClipRegion(ellipse);
    else
    {
        juce::Path ring;
        // Even-odd winding cuts the ellipse out of the rectangle.
        ring.setUsingNonZeroWinding(false);
        ring.addRectangle(e);
        ring.addEllipse(inArea);
        g.reduceClipRegion(ring);
    }
    g.setGradientFill(gradient);
    g.fillRect(inInner ? inArea : e);
}

void DrawShadowForPath(const juce::DropShadow& inShadow, juce::Graphics& g, const juce::Path& inPath, bool inInner)
{
    const int r = inShadow.radius;
    const auto bounds = inPath.getBounds();
    const juce::Rectangle<int> container = juce::Rectangle<int>::leftTopRightBottom(
        static_cast<int>(std::floor(bounds.getX())), static_cast<int>(std::floor(bounds.getY())),
        static_cast<int>(std::ceil(bounds.getRight())), static_cast<int>(std::ceil(bounds.getBottom())));
    // The clip is widened as well, because a part of the shape just outside it can still blur into
    // it.
    auto area = (container + inShadow.offset).expanded(r + 1)
                    .getIntersection(g.getClipBounds().expanded(r + 1));
    // Nothing is painted beyond the mask, so an inner shadow's mask must cover the whole shape.
    if (inInner && !container.isEmpty())
        area = area.isEmpty() ? container : area.getUnion(container);
    if (area.getWidth() <= 2 || area.getHeight() <= 2)
        return;

    juce::Image mask(juce::Image::SingleChannel, area.getWidth(), area.getHeight(), true, juce::SoftwareImageType());
    // Moves the path by the shadow's offset and into the mask's own coordinates, which start at
    // area's corner.
    const auto shift = juce::AffineTransform::translation(static_cast<float>(inShadow.offset.x - area.getX()),
                                                          static_cast<float>(inShadow.offset.y - area.getY()));
    {
        juce::Graphics mg(mask);
        mg.setColour(juce::Colours::white);
        if (!inInner)
        {
            bool hasSegments = false;
            for (juce::Path::Iterator it(inPath); it.next();)
                hasSegments |= it.elementType != juce::Path::Iterator::startNewSubPath &&
                               it.elementType != juce::Path::Iterator::closePath;
            if (hasSegments)
                mg.fillPath(inPath, shift);
        }
        else
        {
            // Fills the mask everywhere but in the moved shape, so that the blur bleeds inwards
            // over its edge.
            juce::Path outside;
            outside.setUsingNonZeroWinding(false);
            outside.addRectangle(mask.getBounds().toFloat());
            outside.addPath(inPath, shift);
            mg.reduceClipRegion(outside);
            mg.fillRect(mg.getClipBounds());
        }
    }
    StackBlurImage(mask, r);

    juce::Graphics::ScopedSaveState state(g);
    g.setColour(inShadow.colour);
    if (inInner)
        g.reduceClipRegion(inPath);
    else
    {
        juce::Path outside;
        outside.setUsingNonZeroWinding(false);
        outside.addRectangle(area.toFloat());
        outside.addPath(inPath);
        g.reduceClipRegion(outside);
    }
    if (!g.isClipEmpty())
    {
        juce::Graphics::ScopedSaveState inner(g);
        // The blurred mask acts as a clip whose levels scale the colour's opacity; the translation
        // puts it back at area's position.
        g.reduceClipRegion(mask, juce::AffineTransform::translation(static_cast<float>(area.getX()),
                                                                    static_cast<float>(area.getY())));
        g.fillRect(g.getClipBounds());
    }
}

} // namespace Corvane::JuceCorvaneLib
