#pragma once
// CableStyle: the view of one patch cable. It keeps the rope's nodes as whole-pixel points, sits
// around them with a small margin in its parent (the cable manager), and paints the polyline
// through them as a tube: a wide half-transparent dark stroke with narrower, lighter strokes on
// top, the lightest along the centre line.
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <array>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct CableNode;

class CableStyle : public DeclarativeUI::SmartComponent
{
public:
    static constexpr int kDefaultThickness = 5;

    CableStyle(const std::string& inName, size_t inPointCount);

    // The shades of the base colour, from half its brightness (index 0) to twice its brightness
    // at half its saturation (index 255); the alpha is the base colour's.
    void SetCableColour(juce::Colour inBase);
    const std::array<juce::Colour, 256>& GetPalette() const { return mPalette; }

    // Sets the cable's thickness; the bounds follow the rope, not this.
    void SetWidth(int inWidth) override;
    int GetThickness() const { return mThickness; }

    // Rounds the nodes into the points, moves the view around them when they left its margin,
    // rebuilds the path and repaints the area the old and new segments sweep.
    void UpdatePath(const std::vector<CableNode>& inNodes);
    const std::vector<juce::Point<int>>& GetPoints() const { return mPoints; }
    const juce::Path& GetPath() const { return mPath; }

    // One stroke of the tube: colour and width of pass n (1-based) at a thickness.
    struct Pass
    {
        int mPaletteIndex;
        float mWidth;
    };
    static std::vector<Pass> PassesForThickness(int inThickness);

    void PaintContent(juce::Graphics& g) override;

private:
    // The rectangles of the segments between consecutive points, widened by the thickness,
    // relative to the origin, added to the area.
    void AddSegments(juce::RectangleList<int>& ioArea, juce::Point<int> inOrigin) const;

    std::array<juce::Colour, 256> mPalette{};
    int mThickness = kDefaultThickness;
    std::vector<juce::Point<int>> mPoints;
    juce::Path mPath;
};

} // namespace Corvane::JuceCorvaneLib
