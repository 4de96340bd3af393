/*
 * Turns the node positions of a simulated cable into something drawn: whole-pixel points, a view
 * placed around them, and a path in the view's own coordinates. UpdatePath does all of that and
 * asks for repaints only around the old and new segments. Painting then strokes the stored path
 * several times, from wide to narrow, with colours from a palette of 256 shades built ahead when
 * the base colour is set.
 */
#include "jucecorvanelib/src/widgets/CableStyle.h"

#include "jucecorvanelib/src/widgets/CableRope.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// The view keeps this margin around the points, and moves only when an edge is off by more
// than the slack: most steps of a settling rope then repaint without moving the view.
constexpr int kMargin = 10;
constexpr int kSlack = 5;
} // namespace

CableStyle::CableStyle(const std::string& inName, size_t inPointCount)
    : DeclarativeUI::SmartComponent(inName), mPoints(inPointCount)
{
    // The view's rectangle covers far more than the cable, so clicks must pass through to what
    // lies under it.
    setInterceptsMouseClicks(false, false);
}

void CableStyle::SetCableColour(juce::Colour inBase)
{
    const juce::Colour dark = inBase.withMultipliedBrightness(0.5f);
    const juce::Colour light = inBase.withMultipliedBrightness(2.0f).withMultipliedSaturation(0.5f);
    // Goes from the light value towards the dark one by the share inM, cutting the step to a whole
    // number. With light 200 and dark 80, index 155 has m = 100/255, a step of 47 and the result
    // 153.
    const auto channel = [](juce::uint8 inLight, juce::uint8 inDark, float inM) {
        return juce::uint8(int(inLight) - int(float(int(inLight) - int(inDark)) * inM));
    };
    for (int i = 0; i < 256; ++i)
    {
        const float m = float(255 - i) * (1.0f / 255.0f);
        mPalette[size_t(i)] = juce::Colour(channel(light.getRed(), dark.getRed(), m),
                                           channel(light.getGreen(), dark.getGreen(), m),
                                           channel(light.getBlue(), dark.getBlue(), m), light.getAlpha());
    }
    repaint();
}

void CableStyle::SetWidth(int inWidth)
{
    mThickness = inWidth;
    repaint();
}

// Each pass is one pixel narrower than the one before and further up the palette. Thickness 5
// gives indices 0, 170 and 255 with widths 3.33, 2.33 and 1.33. The loop ends before half the
// thickness, which keeps each width above zero; a thickness of 0 gives no passes.
std::vector<CableStyle::Pass> CableStyle::PassesForThickness(int inThickness)
{
    std::vector<Pass> passes;
    const float thickness = float(inThickness);
    for (int n = 1; float(n - 1) < 0.5f * thickness; ++n)
    {
        int index = 255;
        // Thickness 2 has a single pass and would divide zero by zero below, so it takes the
        // lightest shade directly.
        if (inThickness != 2)
        {
            const float raw = 512.0f * float(n - 1) / (thickness - 2.0f);
            index = raw >= 255.0f ? 255 : std::max(0, int(raw));
        }
        passes.push_back({index, thickness * 0.6666667f - float(n - 1)});
    }
    return passes;
}

void CableStyle::PaintContent(juce::Graphics& g)
{
    bool first = true;
    for (const Pass& pass : PassesForThickness(mThickness))
    {
        juce::Colour colour = mPalette[size_t(pass.mPaletteIndex)];
        // This replaces the base colour's alpha for the widest stroke; the later strokes keep
        // theirs.
        if (first)
            colour = colour.withAlpha(juce::uint8(128));
        first = false;
        g.setColour(colour);
        g.strokePath(mPath, juce::PathStrokeType(pass.mWidth, juce::PathStrokeType::beveled,
                                                 juce::PathStrokeType::rounded));
    }
}

void CableStyle::AddSegments(juce::RectangleList<int>& ioArea, juce::Point<int> inOrigin) const
{
    const int t = mThickness;
    for (size_t j = 1; j < mPoints.size(); ++j)
    {
        const auto a = mPoints[j - 1];
        const auto b = mPoints[j];
        // The thickness is added on both sides, so an exactly vertical or horizontal segment still
        // gets an area to repaint.
        const juce::Rectangle<int> segment(std::min(a.x, b.x) - t - inOrigin.x, std::min(a.y, b.y) - t - inOrigin.y,
                                           std::abs(b.x - a.x) + 2 * t, std::abs(b.y - a.y) + 2 * t);
        if (segment.getWidth() > 0 && segment.getHeight() > 0)
            ioArea.add(segment);
    }
}

void CableStyle::UpdatePath(const std::vector<CableNode>& inNodes)
{
    juce::RectangleList<int> dirty;
    // Taken before the points and the position change, so that the place the cable leaves is
    // repainted too.
    AddSegments(dirty, getPosition());

    int minX = INT_MAX, minY = INT_MAX, maxX = 0, maxY = 0;
    const size_t count = std::min(inNodes.size(), mPoints.size());
    for (size_t j = 0; j < count; ++j)
    {
        mPoints[j] = {int(inNodes[j].mX + 0.5), int(inNodes[j].mY + 0.5)};
        minX = std::min(minX, mPoints[j].x);
        minY = std::min(minY, mPoints[j].y);
        maxX = std::max(maxX, mPoints[j].x);
        maxY = std::max(maxY, mPoints[j].y);
    }

    const auto bounds = getBounds();
    // With a smallest x of 100 the left edge belongs at 90: a view at 86 stays, one at 84 moves.
    // One edge beyond the slack sets all four anew.
    if (std::abs(minX - kMargin - bounds.getX()) > kSlack || std::abs(minY - kMargin - bounds.getY()) > kSlack
        || std::abs(maxX + kMargin - bounds.getRight()) > kSlack
        || std::abs(maxY + kMargin - bounds.getBottom()) > kSlack)
        setBounds(minX - kMargin, minY - kMargin, maxX - minX + 2 * kMargin, maxY - minY + 2 * kMargin);

    // Read only after the possible move above, because the path is relative to the view's final
    // position.
    const auto origin = getPosition().toFloat();
    mPath.clear();
    if (!mPoints.empty())
    {
        mPath.startNewSubPath(mPoints[0].toFloat() - origin);
        for (size_t j = 1; j < mPoints.size(); ++j)
            mPath.lineTo(mPoints[j].toFloat() - origin);
    }
    AddSegments(dirty, getPosition());

    if (isVisible())
    {
        dirty.clipTo(GetPaintedBounds() - getPosition());
        for (const auto& area : dirty)
            repaint(area);
    }
}

} // namespace Corvane::JuceCorvaneLib
