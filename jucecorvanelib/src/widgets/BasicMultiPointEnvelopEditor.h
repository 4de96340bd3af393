#pragma once
// BasicMultiPointEnvelopEditor, element "multisegment": the multi-point envelope editor whose
// points, segment curves, random amounts and point count are plug-in parameters.
//
// Parameter list (the element's "param" list, positions are list indices), M = "max-points":
// x of point i at 2i and its y at 2i + 1 (without level: x at i), the curve of segment j at 2M + j
// (with tension), and anywhere the auxiliary parameters recognised by name: "EnvelopLastActive-
// PointIndex" (exactly; the point count, step index + 1), names containing "Edited Point",
// "Edited X", "Edited Y", "Feedback Current Phase", "Current Phase Position", "Bipolar",
// "Added Point", "Removed Point", "LinkFirstAndLast", "Scale", "Snap To Grid", and the random
// amounts "RandX<n>" / "RandY<n>" (n from 1).
//
// Every edit goes out as an edit gesture of the parameters it writes: a point's or a handle's
// press to release, a double click, an added or removed point (these two also as one named step
// of the undo history when the controller gives one). The "Status" slot switches the editor
// between hidden (0), displayed (1), highlighted (2) and edited (3).
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/MultiPointEnvelopeEditor.h"

namespace Corvane::JuceCorvaneLib
{

class BasicMultiPointEnvelopEditor : public IMultiPointEnvelopeEditor, public DeclarativeUI::IViewControlled
{
public:
    // The handle of a segment that cannot be bent ("has-tension" false): it keeps the segment's
    // geometry, takes no mouse click and paints nothing.
    class NotBendableSegment : public IMultiPointEnvelopeEditor::BendableSegment
    {
    public:
        NotBendableSegment(const std::string& inName, IMultiPointEnvelopeEditor* inOwner, int inIndex);
        void mouseEnter(const juce::MouseEvent&) override {}
        void mouseExit(const juce::MouseEvent&) override {}
        void mouseDown(const juce::MouseEvent&) override {}
        void mouseDrag(const juce::MouseEvent&) override {}
        void mouseUp(const juce::MouseEvent&) override {}
        void mouseDoubleClick(const juce::MouseEvent&) override {}
        void PaintContent(juce::Graphics&) override {}
    };

    // The element's creator; the caller owns the result. Errors throw CException or
    // std::logic_error.
    static BasicMultiPointEnvelopEditor* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                SShared& ioShared);

    BasicMultiPointEnvelopEditor(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                 const std::vector<uint32_t>& inParamIds);
    ~BasicMultiPointEnvelopEditor() override;

    // ---- IViewControlled and its own virtual operations -----------------------------------------
    void ParameterValueChanged(int32_t inParamId) override;
    virtual float GetParamValueX(int32_t inParamId);
    virtual float GetParamValueY(int32_t inParamId);
    // std::logic_error for fewer than two points.
    virtual void BuildParamIndexLists();
    virtual void SetStatus(int inStatus);
    virtual void SendLastPointPosition();
    // Where the last point's right edge lies, as a part of the editor's width; 0 while the
    // editor or a parent is hidden, or while it is only drawn (status 0 or 1).
    float GetLastPointPosition() override;

    // ---- values ------------------------------------------------------------------------------
    int GetActivePointCount() override;
    float ReadPointX(int inIndex) override;
    float ReadPointY(int inIndex) override;
    float ReadSegmentCurve(int inSegment) override;
    float ReadPointRandomX(int inIndex) override;
    float ReadPointRandomY(int inIndex) override;
    float XPixelToValue(int inPixelX, int inPreviousIndex) override;
    float YPixelToValue(int inPixelY) override;
    int XValueToPixel(int inIndex) override;
    int YValueToPixel(int inIndex) override;
    void WritePointParams(int inIndex) override;
    void WriteActivePointCount() override;
    void WriteSegmentCurve(int inSegment) override;
    void WritePointRandom(int inIndex) override;
    void NotifyPointAdded(int inIndex) override;
    void NotifyPointRemoved(int inIndex) override;
    void AddPointWithUndo(int inIndex) override;
    void RemovePointWithUndo(int inIndex) override;
    bool CanRemoveLastPoint() override;

    // ---- editing -----------------------------------------------------------------------------
    void SelectPoint(int inIndex, bool inNotify) override;
    void SetBipolar(bool inBipolar) override;
    void MovePoint(int inPixelX, int inPixelY, int inIndex, bool inWriteNow, bool inShift) override;
    void ResetPointLevel(DraggablePoint& ioPoint, int inIndex) override;
    void PlacePoint(int inIndex) override;
    void NotifyPointMoved(int inIndex) override;
    void OnSegmentBent(int inSegment) override;
    JuceCorvaneLib::BendableSegment* CreateSegment(const std::string& inName, int inSegment) override;
    int ConstrainPointX(int inIndex, int inPixelX, bool inMovingFollowers) override;
    int ConstrainPointY(int inIndex, int inPixelY) override;
    void InitFromXML(const std::vector<std::string>& inParamNames, const rapidxml::xml_node<char>* inNode,
                     SShared& ioShared) override;
    using SmartComponent::InitFromXML;
    void PaintContent(juce::Graphics& g) override;

    // While a point or a handle is dragged, the bar names what the drag moves (the point's time
    // and level, the handle's curve) with its values, as for a knob; nothing otherwise.
    void GetParamsToDisplay(std::vector<DeclarativeUI::ParamDisplayInfo>& ioInfos) override;
    void GetParamDescriptionsToDisplay(std::vector<DeclarativeUI::ParamDisplayInfo>& ioInfos) override { ioInfos.clear(); }
    // The view's parameter tooltips follow the editor.
    void InitAfterAllGUILoaded(SShared& ioShared) override;

    // Points, handles and markers enabled and shown only while interactive.
    void SetInteractive(bool inInteractive);
    int GetStatus() const { return mStatus; }
    // The phase marker's centre; false when no segment is played.
    bool GetPhaseMarker(juce::Point<float>& outCentre) const;
    const std::vector<int>& GetPointParamIndices() const { return mPointParamIndices; }
    const std::vector<int>& GetCurveParamIndices() const { return mCurveParamIndices; }

    float mMagnetism = 0.2f;
    int mActivePointCountParam = -1;
    int mEditedPointParam = -1;
    int mEditedXParam = -1;
    int mEditedYParam = -1;
    int mBipolarParam = -1;
    int mAddedPointParam = -1;
    int mRemovedPointParam = -1;
    int mLinkParam = -1;
    bool mInvertLinkParam = false;
    int mSnapParam = -1;
    int mScaleParam = -1;
    float mGridAlpha = 0.08f;
    float mSnapGridFactor = 2.5f;
    float mQuarterLineFactor = 2.8f;
    int mPhaseSegmentParam = -1;
    int mPhasePositionParam = -1;
    int64_t mPhaseSegment = 0;
    float mPhaseFraction = 0.0f;
    bool mLinkFirstAndLast = false;
    bool mZeroFirstAndLast = false;
    bool mSnapEnabled = false;
    int mGridSize = -1;
    int mGridSizeY = -1;
    bool mDisplayGrid = true;
    bool mZeroLastY = false;
    bool mUpdatingParamBlock = false;
    bool mDisplayFeedbackLine = false;
    std::string mSustainPointImage;
    int mIndex = 1;
    int mStatus = 3;
    juce::Colour mActiveColour{0x00FFFFFFu};
    juce::Colour mDisplayColour{0x00FFFFFFu};
    juce::Colour mHighlightColour{0x00FFFFFFu};

protected:
    void BeginEditGesture() override { ++mGestureDepth; }
    void EndEditGesture() override;
    // One step of the undo history named "<component> : <action>" (opened only when the
    // controller gives a history and no step is open; true when this call opened it) holding one
    // edit of everything written until EndUndoStep.
    bool BeginUndoStep(const std::string& inAction);
    void EndUndoStep(bool inOpened);

    // The bound parameter at a list index: its value (the current parameter's when the index is
    // not bound, logged) and its step index; writes go to bound indices only.
    float ValueAt(int inListIndex);
    int StepIndexAt(int inListIndex, int inFallbackSteps);
    void SetAt(int inListIndex, float inValue);
    // Writes of auxiliary parameters, skipped silently when absent.
    void SetAuxiliary(int inListIndex, float inValue);
    // The list index of a bound id, -1 when none.
    int ListIndexOf(int32_t inParamId) const;
    bool IsShowingNow() const;
    // Re-sends the edited point through its parameter and the discrete value signal.
    void ResendEditedPoint();
    int PointSize() const { return ScaledSize(64.0f); }
    float SnapToGrid(float inPixel, float inExtent, int inCells) const;
    // The last point component's right edge; there is a point.
    int LastPointRight() const;

    DeclarativeUI::Signal<void(double)> mSendLastPtPositionSignal;
    DeclarativeUI::Signal<void(int)> mIsFirstPointSelectedSignal;
    DeclarativeUI::Signal<void(int)> mIsLastPointSelectedSignal;
    std::vector<std::string> mParamNames;
    std::vector<int> mPointParamIndices;
    std::vector<int> mCurveParamIndices;
    std::vector<int> mRandomParamIndices;

private:
    void ReadAuxiliaryNames(const std::vector<std::string>& inParamNames, const rapidxml::xml_node<char>* inNode,
                            const rapidxml::xml_node<char>* inStyle);
    void CopyLevelToOtherEnd(int inIndex);
    void PaintGrid(juce::Graphics& g);
    void RepaintPhaseMarker();

    // The controllers of the edit in progress (begun on their first write, ended with it).
    std::vector<DeclarativeUI::IParameterController*> mGesture;
    int mGestureDepth = 0;
    juce::Rectangle<int> mPhaseMarkerArea;
};

} // namespace Corvane::JuceCorvaneLib
