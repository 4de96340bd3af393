#pragma once
// FunctionEditor ("function-editor"): edits a breakpoint function on the unit square (Function
// Points): a press on the background adds a point under the mouse (up to "points-limit") and
// drags it, a point is dragged between its neighbours (the edge points of a non-cyclic function
// only up and down), a double click deletes it, a segment's handle bends the segment. Magnetism
// to the grid follows the "snap-to-grid" role, inverted while shift is held. The grid and the
// curve are drawn by the point container, an OpenGL-rendered component (painted in software
// without an OpenGL context), that also holds the points and the handles.
//
// Parameter roles, by title: "horizontal-grid", "vertical-grid", "snap-to-grid", "sustain-point",
// "loopstart-point", "tension-mode", "feedback-phase", "feedback-next-segment-index",
// "feedback-phase-additional", "feedback-next-segment-index-additional", "bipolar", "draw-mode",
// "current-preset-path", then the subclass's. ParamDataFunctionEditor keeps the function in the
// data parameter "function-data" (the 868-byte block of FunctionPoints).
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucecorvanelib/src/widgets/BendableSegment.h"
#include "jucecorvanelib/src/widgets/DraggablePoint.h"
#include "jucecorvanelib/src/widgets/FunctionPoints.h"
#include "jucecorvanelib/src/widgets/OpenGLRenderedSmartComponent.h"

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
struct SShared;
class FunctionCurveLayer;

struct FunctionEditorAttributes
{
    bool mEdgeContinuity = true;
    float mResetValue = 0.0f;
    juce::Colour mPointColour{0xFFFFFFFFu};
    juce::Colour mCurveColour{0xFFFF0000u};
    juce::Colour mGridColour{0xFFD3D3D3u};
    int mPointSize = 40;
    int mHandleSize = 30;
    uint32_t mPointsLimit = 32;
    float mMaxTension = 1000.0f;
    bool mMidiCurve = false;
    int mFeedbackType = 0;

    // CException "[FunctionEditor] Unknown feedback type <text>" for a type outside
    // "smooth-scanner", "hard-scanner", "vertical-bar" and "point".
    static FunctionEditorAttributes Read(const rapidxml::xml_node<char>* inNode, SShared& ioShared);
};

class FunctionEditor : public DeclarativeUI::SmartComponent,
                       public DeclarativeUI::IViewControlledWithParamList,
                       public DraggablePoint::Owner,
                       public BendableSegment::Owner
{
public:
    enum Role : size_t
    {
        kHorizontalGrid = 0,
        kVerticalGrid,
        kSnapToGrid,
        kSustainPoint,
        kLoopStartPoint,
        kTensionMode,
        kFeedbackPhase,
        kFeedbackNextSegment,
        kFeedbackPhaseAdditional,
        kFeedbackNextSegmentAdditional,
        kBipolar,
        kDrawMode,
        kCurrentPresetPath,
        kOwnRoleCount
    };
    static std::vector<std::string> RoleNames(const std::vector<std::string>& inExtraRoles);

    FunctionEditor(const std::string& inName, const FunctionEditorAttributes& inAttributes,
                   DeclarativeUI::ParamListDescription inParams, size_t inRoleCount);
    ~FunctionEditor() override;

    // Writes the whole function to its parameter.
    virtual void WriteFunction() = 0;
    void ParameterValueChanged(int32_t inParamId) override;
    void UpdateAfterChildrenLoading() override;
    void UpdateLayout() override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;

    // ---- points and segments ------------------------------------------------------------------
    void OnPointDragged(DraggablePoint& ioPoint, int inIndex, juce::Point<int> inCentre,
                        const juce::MouseEvent& inEvent) override;
    void OnPointDoubleClicked(DraggablePoint& ioPoint, int inIndex, const juce::MouseEvent& inEvent) override;
    int GetSegmentPointY(int inIndex) override;
    void ApplySegmentBend(int inIndex) override;
    void OnSegmentBendReset(int inIndex) override;
    void UpdateSegment(int inIndex) override;
    void NotifySegmentChanged(int inIndex, bool inDone) override;
    float GetMaxBend() override { return mAttributes.mMaxTension; }
    void OnSegmentDragged(BendableSegment& ioSegment, int inIndex, juce::Point<int> inPosition,
                          const juce::MouseEvent& inEvent) override;

    // A point under the pixel position, magnetised to the grid when asked; false at the limit.
    bool AddPointAt(juce::Point<int> inPosition, bool inSnap);
    void DeletePoint(size_t inIndex);
    // Every point removed; with inDefault the default shape (at "reset-value", 0.5 when bipolar).
    void Clear(bool inDefault);

    const FunctionPoints& GetFunction() const { return mFunction; }
    const ScreenProperty& GetScreen() const { return mScreen; }
    const FunctionEditorAttributes& GetAttributes() const { return mAttributes; }
    juce::Point<int> PixelOf(size_t inIndex) const;
    int GetGridColumns() const { return mGridColumns; }
    int GetGridRows() const { return mGridRows; }
    bool IsBipolar() const { return mBipolar; }
    FunctionCurveLayer& GetCurveLayer() { return *mLayer; }

protected:
    // Points and handles made again from the function, then placed.
    void RebuildPoints();
    void PlacePoints();
    bool Snaps(const juce::MouseEvent& inEvent) const;
    juce::Point<float> Magnetised(juce::Point<float> inPixel) const;
    float RoleValue(Role inRole) const;
    // The level of the default shape.
    float DefaultLevel() const;
    bool Declared(size_t inRole) const { return inRole < mParamIds.size() && mParamIds[inRole] != -1; }

    FunctionEditorAttributes mAttributes;
    FunctionPoints mFunction;
    ScreenProperty mScreen;
    std::unique_ptr<FunctionCurveLayer> mLayer;
    std::vector<std::unique_ptr<DraggablePoint>> mPointComponents;
    std::vector<std::unique_ptr<BendableSegment>> mSegments;
    DraggablePoint* mPressed = nullptr;
    bool mApplying = false;
    bool mBipolar = false;
    int mGridColumns = 16;
    int mGridRows = 1;
    std::vector<uint8_t> mColumnChoices{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16, 24, 32};
    std::vector<uint8_t> mRowChoices;
};

// The function kept in the data parameter "function-data" (role 13) as the 868-byte block.
class ParamDataFunctionEditor : public FunctionEditor
{
public:
    static constexpr size_t kFunctionData = kOwnRoleCount;

    static ParamDataFunctionEditor* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                           SShared& ioShared);
    ParamDataFunctionEditor(const std::string& inName, const FunctionEditorAttributes& inAttributes,
                            DeclarativeUI::ParamListDescription inParams);

    // Nothing while the parameter's own value is being applied.
    void WriteFunction() override;
    // The function from the block (the default shape, written back, for an empty one).
    void ParameterValueChanged(int32_t inParamId) override;
};

// The point container: the grid and the curve under the points and handles it holds.
class FunctionCurveLayer : public OpenGLRenderedSmartComponent
{
public:
    FunctionCurveLayer(const std::string& inName, const FunctionEditor& inEditor);
    void PaintContent(juce::Graphics& g) override;

private:
    const FunctionEditor& mEditor;
};

} // namespace Corvane::JuceCorvaneLib
