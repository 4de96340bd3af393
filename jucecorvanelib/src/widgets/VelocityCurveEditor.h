#pragma once
// VelocityCurveEditor ("velocitycurveeditor"): the velocity response as a basic curve editor whose
// points are plug-in parameters, and the velocities just played as light bars from the curve down
// that fade in 20 steps of 60 ms.
//
// Parameter list: 0..127 the velocity feedback slots (a value in (0, 1] is a velocity played),
// 128 the point count (its value index is the count; written as count / pairs), then one pair per
// point: input x and output y, both 0..1 in steps of 1/127 (the first point's x is 0, the last
// one's 1 whatever they hold). A click, a drag or a removal writes the count and every pair, as
// one edit gesture of them from the press to the release.
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/BasicCurveEditor.h"
#include "jucecorvanelib/src/widgets/EditGestureGroup.h"

#include <array>

namespace Corvane::JuceCorvaneLib
{

class VelocityCurveEditor : public BasicCurveEditor, public DeclarativeUI::IViewControlled, private juce::Timer
{
public:
    static constexpr int kFeedbackSlots = 128;

    // CException "Velocity curve editor - Wrong number of curve parameters" for an odd number of
    // point parameters, "Velocity curve editor - Wrong number of parameters" for fewer than 129.
    static VelocityCurveEditor* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                       SShared& ioShared);
    VelocityCurveEditor(const std::string& inName, const std::vector<uint32_t>& inParamIds,
                        DeclarativeUI::IParameterControllerGenerator* inGenerator);

    void UpdateAfterChildrenLoading() override;
    void PaintContent(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void OnPointDragged(DraggablePoint& ioPoint, int inIndex, juce::Point<int> inCentre,
                        const juce::MouseEvent& inEvent) override;
    void OnPointMouseDown(DraggablePoint& ioPoint, int inIndex, juce::Point<int> inCentre,
                          const juce::MouseEvent& inEvent) override;
    void OnPointMouseUp(DraggablePoint& ioPoint, int inIndex, juce::Point<int> inCentre,
                        const juce::MouseEvent& inEvent) override;
    void ParameterValueChanged(int32_t inParamId) override;

    // The count and every pair from the points.
    void WriteAllPointParams();
    // One fade step of the bars.
    void timerCallback() override;

    int GetPairCount() const { return int(mPointParamIds.size() / 2); }
    int GetActivity(int inSlot) const { return mActivity[size_t(inSlot)]; }
    float GetFeedbackPosition(int inSlot) const { return mFeedbackPositions[size_t(inSlot)]; }
    bool IsFading() const { return isTimerRunning(); }
    // The y of the curve at the column (the bars start there).
    float CurveYAt(float inX) const;
    // A pair's values as the parameters hold them, and a centre's as they are written.
    juce::Point<int> CentreOfValues(float inX, float inY) const;
    juce::Point<float> ValuesOfCentre(juce::Point<int> inCentre) const;

private:
    void Write(uint32_t inId, float inValue);
    // Rebuilds the points from the count and the pairs.
    void ReadPointCount(int inCount);
    void ReadPoint(int inPoint);

    uint32_t mCountParamId;
    std::vector<uint32_t> mPointParamIds;
    std::vector<uint32_t> mFeedbackParamIds;
    std::array<int, kFeedbackSlots> mActivity{};
    std::array<float, kFeedbackSlots> mFeedbackPositions{};
    EditGestureGroup mGesture;
};

} // namespace Corvane::JuceCorvaneLib
