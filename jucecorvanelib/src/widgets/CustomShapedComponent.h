#pragma once
// CustomShapedComponent, element "custom-shaped-component": a smart component whose outline is a
// polygon (closed) or polyline (open) given point by point in its "point" children. A closed
// outline is filled with the background, stroked with the border and clips the text and the
// foreground; an open one is only stroked. Corners are rounded by the toolkit's rounded-path
// operation, or with "cubic-rounded-corners" by quarter-circle cubics meant for outlines of
// horizontal and vertical edges.
//
// The outline is kept in unit coordinates from the size the element has once its children are
// built, and scaled to the current size at every layout.
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class CustomShapedComponent : public DeclarativeUI::SmartComponent
{
public:
    // The element's creator; the caller owns the result. Too few points, a point without "x" or
    // "y" and an unknown "end-cap-style" throw CException.
    static CustomShapedComponent* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                         SShared& ioShared);

    CustomShapedComponent(const std::string& inName, std::vector<juce::Point<float>> inPoints, bool inClosed);

    // Builds the unit outline from the points, the current size and corner radius.
    void UpdateAfterChildrenLoading() override;
    void UpdateLayout() override;
    void PaintContent(juce::Graphics& g) override;
    // Closed: the outline; open: the stroked outline when the border is on, else nothing. The
    // clipping of children and the effects follow it.
    juce::Path GetShape() override;
    // Closed: the outline inside the border; open: nothing.
    juce::Path GetInnerShape() override;

    void SetCubicRoundedCorners(bool inCubic) { mCubicRoundedCorners = inCubic; }
    void SetEndCapStyle(juce::PathStrokeType::EndCapStyle inStyle) { mEndCapStyle = inStyle; }
    const juce::Path& GetOutline() const { return mOutline; }
    bool IsClosed() const { return mClosed; }

    // A corner of the cubic rounding: the curve from the entry to the exit point.
    struct CubicCorner
    {
        juce::Point<float> mEntry, mControl1, mControl2, mExit;
    };
    // The corner at the point between its predecessor and successor with radius r; a point whose
    // neighbours match no turn of horizontal and vertical edges stays sharp.
    static CubicCorner ComputeCubicCorner(juce::Point<float> inPrevious, juce::Point<float> inPoint,
                                          juce::Point<float> inNext, float inRadius);

private:
    // The corner size of the component's look, in pixels.
    float CornerRadius() const { return GetDrawable().GetRoundedCornersSize(); }
    // The border's stroke width: 0 when the border is off or has no thickness, at least 0.1.
    float BorderThickness() const;

    std::vector<juce::Point<float>> mPoints;
    juce::Path mUnitOutline;
    juce::Path mOutline;
    bool mClosed;
    bool mCubicRoundedCorners = false;
    juce::PathStrokeType::EndCapStyle mEndCapStyle = juce::PathStrokeType::butt;
};

} // namespace Corvane::JuceCorvaneLib
