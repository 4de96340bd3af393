#pragma once
// BasicCurveEditor ("basiccurveeditor"): a polyline through draggable points kept in order of x,
// drawn as a glowing line over a gradient fill. A left click on an empty place adds a point that
// follows the drag at once; a popup-menu click (right button or Ctrl) on a point removes it (never
// the first or the last one); a point never passes its neighbours in x. The editor binds no
// parameter: derived editors (the velocity curve editor) write their points to parameters.
//
// Sizes follow the height: a point's side is the point size (the width of the editor's
// "bg-image", 50 without one) times height / reference height (the height once the children
// were loaded), and a resize moves every centre by the same factor per axis.
// Threads: message thread.

#include "jucecorvanelib/src/widgets/DraggablePoint.h"

#include <rapidxml/rapidxml.hpp>

#include <deque>
#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class BasicCurveEditor : public DeclarativeUI::SmartComponent, public DraggablePoint::Owner
{
public:
    // Reads "seqxaxisconstraint", "firstxaxisfixed", "lastxaxisfixed" (flags: true only for the
    // number 1) and "gap-size" from the element itself.
    static BasicCurveEditor* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    explicit BasicCurveEditor(const std::string& inName);
    ~BasicCurveEditor() override;

    // Reads the four attributes above (derived editors' creators share it).
    void ReadCurveAttributes(const rapidxml::xml_node<char>* inNode);

    // ---- DraggablePoint::Owner --------------------------------------------------------------------
    void OnPointDragged(DraggablePoint& ioPoint, int inIndex, juce::Point<int> inCentre,
                        const juce::MouseEvent& inEvent) override;
    // A popup-menu click removes the point.
    void OnPointMouseDown(DraggablePoint& ioPoint, int inIndex, juce::Point<int> inCentre,
                          const juce::MouseEvent& inEvent) override;

    // ---- the points -----------------------------------------------------------------------------------
    // A point centred at (x, y) pixels, inserted before the first point right of x; its index.
    virtual int AddPoint(float inX, float inY);
    // Nothing for the first and the last point.
    virtual void RemovePoint(int inIndex);
    // Both paths from the centres; repaints.
    virtual void UpdateCurve();
    // Two points: top-left and top-right.
    virtual void ResetPoints();
    // Clamps the centre between the neighbours (and to a fixed end) and inside the editor.
    void PlacePoint(int inIndex, float inX, float inY);
    // Destroys every point.
    void RemoveAllPoints();

    // ---- SmartComponent ------------------------------------------------------------------------
    void UpdateAfterChildrenLoading() override;
    void UpdateLayout() override;
    void PaintContent(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;

    // ---- read access ----------------------------------------------------------------------------
    int GetPointCount() const { return int(mPoints.size()); }
    DraggablePoint& GetPoint(int inIndex) const { return *mPoints[size_t(inIndex)]; }
    juce::Point<int> CentreOf(int inIndex) const { return mPoints[size_t(inIndex)]->GetCentre(); }
    const juce::Path& GetLinePath() const { return mLinePath; }
    const juce::Path& GetFillPath() const { return mFillPath; }
    int GetReferenceHeight() const { return mReferenceHeight; }
    int GetPointSize() const { return mPointSize; }
    // The side of a point at the current height.
    int ScaledPointSide() const;

    bool mSeqXAxisConstraint = false;
    bool mFirstXFixed = false;
    bool mLastXFixed = false;
    int mGapSize = 0;
    size_t mMaxPointCount = 32;

protected:
    void PlaceAllPoints();
    // Moves a point's centre and keeps its normalised position.
    void CentrePoint(DraggablePoint& ioPoint, float inX, float inY);
    void Renumber();

    std::deque<std::unique_ptr<DraggablePoint>> mPoints;
    juce::Path mLinePath;
    juce::Path mFillPath;
    int mReferenceHeight = 0;
    int mPointSize = 0;
    juce::Rectangle<int> mLastLayoutBounds;
    int mDraggedPoint = -1;
};

} // namespace Corvane::JuceCorvaneLib
