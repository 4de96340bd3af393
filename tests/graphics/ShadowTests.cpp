// Shadows of rectangles, ellipses and paths: where they paint, and their pictures.
#include "jucecorvanelib/src/graphics/ShadowRasterisers.h"

#include "tests/uitest/Pictures.h"
#include "tests/uitest/UiSession.h"

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::Test;

namespace {

// Paints shadows on a flat opaque background and finds where they fell by looking for pixels that
// no longer have its colour. The first test probes areas inside and outside rectangles, a star and
// degenerate shapes; the second checks the blur by itself on single-channel images; the last
// paints the shapes with both kinds of shadow in one strip and compares it with a picture. The
// probes rely on the render and Untouched using the same kBackground.
const juce::Colour kBackground(0xff27272d);

juce::Image Painted(const std::function<void(juce::Graphics&)>& inPaint)
{
    return RenderPainted(120, 100, inPaint, kBackground);
}

// The comparison is exact, so a change of one level in one channel counts as paint. The right and
// bottom edges are exclusive and an empty area passes; pixels outside the image read as
// transparent and fail.
bool Untouched(const juce::Image& inImage, juce::Rectangle<int> inArea)
{
    for (int y = inArea.getY(); y < inArea.getBottom(); ++y)
        for (int x = inArea.getX(); x < inArea.getRight(); ++x)
            if (inImage.getPixelAt(x, y) != kBackground)
                return false;
    return true;
}

juce::Path Star()
{
    juce::Path star;
    star.addStar({60.0f, 50.0f}, 5, 14.0f, 32.0f);
    return star;
}

class Shadows : public UiTest
{
};

} // namespace

TEST_F(Shadows, DropShadowsStayOutsideTheShapeAndInnerShadowsInside)
{
    const juce::DropShadow shadow(juce::Colours::black, 12, {4, 6});
    const juce::Rectangle<float> box(30.0f, 25.0f, 60.0f, 50.0f);

    const auto dropRect = Painted([&](juce::Graphics& g) { DrawShadowForRectangle(shadow, g, box, false); });
    EXPECT_TRUE(Untouched(dropRect, box.toNearestInt()));
    EXPECT_FALSE(Untouched(dropRect, {30, 75, 60, 10}));   // below, where the offset pushes it

    const auto innerRect = Painted([&](juce::Graphics& g) { DrawShadowForRectangle(shadow, g, box, true); });
    EXPECT_TRUE(Untouched(innerRect, {0, 0, 120, 25}));
    // The box covers rows 25 to 74, so these two strips are all the rows above and below it.
    EXPECT_TRUE(Untouched(innerRect, {0, 75, 120, 25}));
    // Two pixels inside the corner at (30, 25): the offset (4, 6) moves the shadow's opening right
    // and down, which darkens the left and top edges.
    EXPECT_NE(innerRect.getPixelAt(32, 27), kBackground);   // dark along the edge the offset uncovers

    const auto dropPath = Painted([&](juce::Graphics& g) { DrawShadowForPath(shadow, g, Star(), false); });
    EXPECT_EQ(dropPath.getPixelAt(60, 50), kBackground);    // the star itself stays clear
    // The star's lowest tips end near y = 76, so only the shadow can colour this point.
    EXPECT_NE(dropPath.getPixelAt(66, 85), kBackground);

    const auto innerPath = Painted([&](juce::Graphics& g) { DrawShadowForPath(shadow, g, Star(), true); });
    EXPECT_TRUE(Untouched(innerPath, {0, 0, 20, 100}));

    // Degenerate inputs paint nothing and fail nothing.
    const auto nothing = Painted([&](juce::Graphics& g) {
        juce::Path moves;
        // Two moves and no line: the path has elements but nothing to fill.
        moves.startNewSubPath(10, 10);
        moves.startNewSubPath(50, 50);
        DrawShadowForPath(shadow, g, moves, false);
        DrawShadowForPath(juce::DropShadow(juce::Colours::black, 1, {}), g, juce::Path(), false);
        DrawShadowForRectangle(shadow, g, {10.0f, 10.0f, 4.0f, 4.0f}, true);   // narrower than the radius
        DrawShadowForEllipse(juce::DropShadow(juce::Colours::black, 40, {}), g, {0.0f, 0.0f, 20.0f, 20.0f}, true);
    });
    // Starts at 40, past the small rectangle and the ellipse, which end at 14 and 20, and takes in
    // the second move at (50, 50).
    EXPECT_TRUE(Untouched(nothing, {40, 40, 80, 60}));
}

TEST_F(Shadows, StackBlurSpreadsAPointEvenlyAndKeepsFlatAreas)
{
    juce::Image image(juce::Image::SingleChannel, 21, 21, true, juce::SoftwareImageType());
    // Ten clear pixels on each side keep the image's edges out of the result, so the equal
    // neighbours below show that both directions blur alike.
    image.setPixelAt(10, 10, juce::Colours::white);
    StackBlurImage(image, 1);   // blurs as radius 2
    const auto alpha = [&](int x, int y) { return image.getPixelAt(x, y).getAlpha(); };
    EXPECT_GT(alpha(10, 10), alpha(11, 10));
    EXPECT_EQ(alpha(11, 10), alpha(9, 10));
    EXPECT_EQ(alpha(10, 11), alpha(11, 10));
    EXPECT_GT(alpha(12, 10), 0);
    EXPECT_EQ(alpha(13, 10), 0);   // beyond the radius

    juce::Image flat(juce::Image::SingleChannel, 30, 30, true, juce::SoftwareImageType());
    flat.clear(flat.getBounds(), juce::Colours::white.withAlpha(0.5f));
    const auto before = flat.getPixelAt(15, 15).getAlpha();
    // The radius is far wider than the image, so the result depends on what the blur takes for
    // pixels past the edge: counting them as clear would pull the middle well below its starting
    // value.
    StackBlurImage(flat, 300);   // blurs as 254
    EXPECT_NEAR(flat.getPixelAt(15, 15).getAlpha(), before, 1);
}

TEST_F(Shadows, Pictures)
{
    const auto picture = RenderPainted(360, 100, [](juce::Graphics& g) {
        const juce::DropShadow drop(juce::Colours::black.withAlpha(0.8f), 10, {3, 4});
        const juce::DropShadow glow(juce::Colour(0xff008ff7), 8, {});
        const juce::Rectangle<float> boxes[] = {{20, 20, 60, 50}, {140, 20, 60, 50}, {255, 20, 70, 60}};
        DrawShadowForRectangle(drop, g, boxes[0], false);
        g.setColour(juce::Colour(0xff3a3a42));
        g.fillRoundedRectangle(boxes[0], 0.0f);
        // Inner shadows go on after the fill, which is opaque and would cover them.
        DrawShadowForRectangle(drop, g, boxes[0].translated(0, 0), true);

        g.setColour(juce::Colour(0xff3a3a42));
        g.fillEllipse(boxes[1]);
        // Painted after the fill, unlike the other two outer shadows, so any glow inside the
        // ellipse would show in the picture.
        DrawShadowForEllipse(glow, g, boxes[1], false);
        DrawShadowForEllipse(drop, g, boxes[1], true);

        juce::Path star;
        star.addStar(boxes[2].getCentre(), 5, 12.0f, 30.0f);
        DrawShadowForPath(glow, g, star, false);
        g.setColour(juce::Colour(0xff3a3a42));
        g.fillPath(star);
        DrawShadowForPath(drop, g, star, true);
    }, kBackground);
    EXPECT_TRUE(MatchesPicture(picture, "graphics", "shadows"));
}
