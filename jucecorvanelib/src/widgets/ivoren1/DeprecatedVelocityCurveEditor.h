#pragma once
// The older velocity curve editor ("velocitycurveeditor" in the parts of the "Ivoren" instrument)
// and its base. DeprecatedBasicCurveEditor keeps its points by their top-left corners: a point of
// side s sits between x 0 and width - s and y 0 and height - s, normalised x = left / (width - s)
// and y = 1 - top / (height - s) (y 0 at the bottom); a click adds a point, a drag moves one
// between its neighbours, a popup-menu click removes an inner one. DeprecatedVelocityCurveEditor
// binds them to a point count (128th position of its list, count / pairs) and one x/y pair per
// point (after the 128 velocity feedback parameters), written as one edit gesture of them from the
// press to the release, and shows the velocities played as bars that fade.
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/EditGestureGroup.h"

#include <rapidxml/rapidxml.hpp>

#include <array>
#include <deque>
#include <memory>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class DeprecatedBasicCurveEditor : public DeclarativeUI::SmartComponent
{
public:
    class DeprecatedBasicPoint : public DeclarativeUI::SmartComponent
    {
    public:
        DeprecatedBasicPoint(const std::string& inName, DeprecatedBasicCurveEditor& inOwner, int inIndex);
        void mouseEnter(const juce::MouseEvent& inEvent) override;
        void mouseExit(const juce::MouseEvent& inEvent) override;
        void mouseDown(const juce::MouseEvent& inEvent) override;
        void mouseDrag(const juce::MouseEvent& inEvent) override;
        void mouseUp(const juce::MouseEvent& inEvent) override;
        void PaintContent(juce::Graphics& g) override;

        int mIndex;

    private:
        DeprecatedBasicCurveEditor& mOwner;
        juce::Point<int> mDragStart;
        bool mPressed = false;
    };

    explicit DeprecatedBasicCurveEditor(const std::string& inName);
    ~DeprecatedBasicCurveEditor() override;

    virtual void MovePoint(int inIndex, juce::Point<int> inPosition);
    virtual void OnPointMouseDown(int inIndex, const juce::MouseEvent& inEvent);
    virtual void OnPointMouseUp(int /*inIndex*/) {}
    // A point at (x, y) in 0..1, y 0 at the top; inserted in order of x.
    virtual void AddPoint(float inX, float inY);
    virtual void RemovePoint(int inIndex);
    virtual void UpdateCurve();
    // The identity line: bottom-left and top-right.
    virtual void ResetCurve();
    void ConstrainPoint(int inIndex, int inX, int inY);
    void RemoveAllPoints();

    void mouseDown(const juce::MouseEvent& inEvent) override;
    void UpdateAfterChildrenLoading() override;
    void PaintContent(juce::Graphics& g) override;
    void UpdateLayout() override;

    int PointSide() const;
    int GetPointCount() const { return int(mPoints.size()); }
    DeprecatedBasicPoint& GetPoint(int inIndex) const { return *mPoints[size_t(inIndex)]; }
    // A point's values: x from the left, y from the bottom, both 0..1.
    juce::Point<float> ValuesOf(int inIndex) const;
    const juce::Path& GetCurvePath() const { return mCurvePath; }

    bool mFirstXFixed = false;
    bool mLastXFixed = false;
    int mGapSize = 0;
    bool mModified = true;
    int mMaxPoints = 32;

protected:
    void ConstrainAll();

    juce::Path mCurvePath;
    juce::Path mFillPath;
    int mReferenceHeight = 0;
    int mPointSize = 40;
    juce::Rectangle<int> mLastBounds;
    std::deque<std::unique_ptr<DeprecatedBasicPoint>> mPoints;
};

class DeprecatedVelocityCurveEditor : public DeprecatedBasicCurveEditor,
                                      public DeclarativeUI::IViewControlled,
                                      private juce::Timer
{
public:
    // CException "Velocity curve editor - Wrong number of curve parameters" for an odd number of
    // point parameters (and "Velocity curve editor - Wrong number of parameters" below 129).
    static DeprecatedVelocityCurveEditor* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                 SShared& ioShared);
    DeprecatedVelocityCurveEditor(const std::string& inName, const std::vector<uint32_t>& inParamIds,
                                  DeclarativeUI::IParameterControllerGenerator* inGenerator);

    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void MovePoint(int inIndex, juce::Point<int> inPosition) override;
    void OnPointMouseDown(int inIndex, const juce::MouseEvent& inEvent) override;
    void OnPointMouseUp(int inIndex) override;
    void UpdateAfterChildrenLoading() override;
    void PaintContent(juce::Graphics& g) override;
    void ParameterValueChanged(int32_t inParamId) override;
    void timerCallback() override;

    void SendPointsToParameters();
    int GetLife(int inSlot) const { return mLife[size_t(inSlot)]; }
    bool IsFading() const { return isTimerRunning(); }

private:
    std::vector<uint32_t> mFeedbackParamIds;
    uint32_t mCountParamId;
    std::vector<uint32_t> mPointParamIds;
    std::array<int, 128> mLife{};
    std::array<float, 128> mValue{};
    EditGestureGroup mGesture;
};

} // namespace Corvane::JuceCorvaneLib
