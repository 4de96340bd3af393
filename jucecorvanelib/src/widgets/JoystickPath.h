#pragma once
// JoystickPath ("joystick-path"): a path of up to "nb-points" points in a unit square, each bound
// to its X, Y, synced and unsynced rate parameters (by title: "First Point X", "First Point Y",
// "First Point Rate Synced", "First Point Rate UnSynced", each the first of consecutive ids). The
// points up to "Last Active Point Index" show as draggable points joined by segments; the
// "Edited Point" is mirrored into "Edited X", "Edited Y", "Edited Rate Synced" and "Edited Rate
// UnSynced" so that other controls edit it; a dot follows the engine along the path ("Feedback
// Next Point", "Feedback Position In Segment"). A click on empty space appends a point, a popup
// click removes the last one (never below "min-points"), a dragged point snaps onto the first one
// within 0.05 (not with Shift), a double click puts the first point in the centre. Slots
// "ResetPath" and "GenerateRandomPath". Painted in software.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/DraggablePoint.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class JoystickPath : public DraggablePoint::Owner, public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    // The positions of the single parameters after the four blocks of n.
    enum Single
    {
        kLastActive,
        kFeedbackNext,
        kFeedbackPosition,
        kEditedPoint,
        kEditedX,
        kEditedY,
        kEditedSynced,
        kEditedUnSynced,
        kSingleCount
    };
    enum Block
    {
        kX,
        kY,
        kSynced,
        kUnSynced
    };

    // std::logic_error "JoystickPath mandatory X or Y param missing" or "JoystickPath mandatory
    // feedback param missing".
    static JoystickPath* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    JoystickPath(uint32_t inPoints, const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                 const std::vector<uint32_t>& inIds);

    // Clamps each to 0..1.
    virtual void ClampPosition(float& ioX, float& ioY) const;
    // The side of a point in pixels.
    virtual int GetPointSize() const;

    void OnPointDragged(DraggablePoint& ioPoint, int inIndex, juce::Point<int> inCentre, const juce::MouseEvent& inEvent) override;
    void OnPointMouseDown(DraggablePoint& ioPoint, int inIndex, juce::Point<int> inCentre, const juce::MouseEvent& inEvent) override;
    void OnPointDoubleClicked(DraggablePoint& ioPoint, int inIndex, const juce::MouseEvent& inEvent) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void UpdateLayout() override;
    // Reads the active points, the edited point and the playhead once the view exists.
    void InitAfterAllGUILoaded(SShared& ioShared) override;
    void PaintContent(juce::Graphics& g) override;
    void ParameterValueChanged(int32_t inParamId) override;

    // What the slots do.
    void ResetPath();
    void GenerateRandomPath();

    void SetMinPoints(int32_t inMin) { mMinPoints = inMin; }
    void SetSegmentColour(juce::Colour inColour) { mSegmentColour = inColour; }
    // Switches the point's image on (an index outside the points is ignored).
    void ShowPointImage(int32_t inIndex);
    int32_t GetLastActive() const { return mLastActive; }
    int32_t GetEdited() const { return mEdited; }
    DraggablePoint* GetPoint(size_t inIndex) const { return inIndex < mPoints.size() ? mPoints[inIndex] : nullptr; }
    // The playhead's top-left corner and side; none when no dot shows.
    std::optional<juce::Rectangle<float>> DotBounds() const;

private:
    int32_t IdOf(Block inBlock, uint32_t inPoint) const;
    int32_t IdOf(Single inSingle) const { return mIds[4 * mCount + inSingle]; }
    float Value(int32_t inId) const;
    int32_t StepOf(int32_t inId) const;
    void Write(int32_t inId, bool inNotify, float inValue);
    // k / (n - 1), or 0 with one point.
    float IndexValue(int32_t inIndex) const;
    juce::Point<float> ToParam(juce::Point<int> inPosition) const;
    juce::Point<int> CentreOf(float inX, float inY) const;
    void SetPointPosition(uint32_t inPoint, float inX, float inY);
    void RemoveLastPoint();
    static juce::Point<float> PointCentre(const DraggablePoint& inPoint);

    bool mInvertY = true;
    bool mDrawAxes = true;
    uint32_t mCount;
    int32_t mMinPoints = 1;
    int32_t mLastActive = 0;
    int32_t mEdited = 0;
    int32_t mFeedbackNext = 0;
    float mFeedbackPosition = 0.0f;
    juce::Colour mSegmentColour{0xFF358ABEu};
    std::vector<DraggablePoint*> mPoints;
    std::vector<int32_t> mIds;
    float mDotSize = 25.0f;
};

} // namespace Corvane::JuceCorvaneLib
