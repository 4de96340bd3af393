#pragma once
// A straight line among a component's extra drawables: its end points are fractions of the
// reference bounds, its look the stroke settings read with the prefix "line-".
// Threads: the message thread.

#include "jucecorvanelib/src/graphics/StrokeDrawable.h"

#include <array>
#include <optional>

namespace Corvane::JuceCorvaneLib {

class DrawableLine : public StrokeDrawable
{
public:
    using RelativeLine = std::array<float, 4>;   // x1, y1, x2, y2

    using StrokeDrawable::StrokeDrawable;

    void Draw(juce::Graphics& g) override;
    // The stroke attributes behind "line-" and the end points "x1", "y1", "x2", "y2" (missing
    // ones 0). Read before the bounds have a size, the line collapses to the origin. The prefix
    // and the area flag do not apply.
    void InitFromXML(const XmlNode* inNode, const XmlNode* inStyleNode, const SShared& inShared,
                     const std::string& inPrefix, bool inReadArea) override;
    // The nearest line of the chain, else four zeros.
    RelativeLine GetRelativeLine() const;

private:
    std::optional<RelativeLine> mRelativeLine;
};

} // namespace Corvane::JuceCorvaneLib
