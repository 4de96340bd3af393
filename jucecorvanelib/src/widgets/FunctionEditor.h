#pragma once
// FunctionEditor ("function-editor"): edits a breakpoint function on the unit square (Function
// Points): a press on the background adds a point under the mouse (up to "points-limit") and
// drags it, a point is dragged between its neighbours (the edge points of a non-cyclic function
// only up and down), a double click deletes it, a segment's handle bends the segment. Magnetism
// to the grid follows the "snap-to-grid" role, inverted while shift is held. The view's OpenGL
// pass draws the grid and the curve (its glow, its fill and the playback scanners) through
// "common/FunctionTracer" under the point container, an OpenGL-rendered component that holds the
// points and the handles; without an OpenGL context the container paints the same in software.
// Ctrl (command) clicks add points and handles to the selection or take them out of it, a Ctrl
// drag on the background selects with a rubber band; a selection moves and bends together and
// the delete or backspace key removes its points. The right button opens the background menu
// ("Reset", "Duplicate", "Horizontal Flip", "Vertical Flip", a file browser child's "Save as...",
// "Copy to" a copy button child's blocks, or "Delete selected points") or a
// point's menu (delete, and the sustain and loop points of the envelope modes). In the envelope
// mode (1) a line marks the sustain point; in the loopable mode (2) two pins mark the loop start
// and end (the sustain point) and can be dragged from point to point. Each gesture, menu entry,
// key or slot is one undo step.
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
#include "jucecorvanelib/src/widgets/EditGestureGroup.h"
#include "jucecorvanelib/src/graphics/FunctionTracer.h"
#include "jucecorvanelib/src/widgets/FunctionPoints.h"
#include "jucecorvanelib/src/widgets/LooperPin.h"
#include "jucecorvanelib/src/widgets/OpenGLRenderedSmartComponent.h"

#include <array>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
struct SShared;
class FunctionCurveLayer;
class CopyBlockComponent;
class ISaveAsMenu;

enum FunctionFeedbackType
{
    kFeedbackSmoothScanner = 0,
    kFeedbackHardScanner,
    kFeedbackVerticalBar,
    kFeedbackPoint
};

struct FunctionEditorAttributes : LooperPinAttributes
{
    bool mEdgeContinuity = true;
    float mResetValue = 0.0f;
    juce::Colour mPointColour{0xFFFFFFFFu};
    juce::Colour mUnselectedFillColour{0xFFFFFFFFu};
    juce::Colour mSelectedFillColour{0xFFFFFFFFu};   // "point-color" unless given
    juce::Colour mSpecificPointColour{0xFF7FFF00u};  // the sustain and loop start points
    float mPointBorderSize = 2.0f;
    bool mCircleSelected = true;                     // "selected-point-circle-around"
    juce::Colour mCurveColour{0xFFFF0000u};
    juce::Colour mGridColour{0xFFD3D3D3u};
    int mPointSize = 40;
    int mHandleSize = 30;
    uint32_t mPointsLimit = 32;
    float mMaxTension = 1000.0f;
    bool mMidiCurve = false;
    bool mStereoFeedback = false;   // two playback markers
    juce::Colour mFeedbackColour{0xFFFFFFFFu};
    float mFeedbackWidth = -1.0f;   // of the scanner band; negative: a tenth of the width
    int mFeedbackType = 0;          // smooth scanner, hard scanner, vertical bar, point
    int mFeedbackPointSize = 35;
    // The folder of the function's presets: "preset-folder" under the root folder, the samples
    // folder with "is-sample-path", else the resources folder.
    std::string mRootFolder;
    std::string mPresetFolder;

    // CException "[FunctionEditor] Unknown feedback type <text>" for a type outside
    // "smooth-scanner", "hard-scanner", "vertical-bar" and "point".
    static FunctionEditorAttributes Read(const rapidxml::xml_node<char>* inNode, SShared& ioShared);
};

class FunctionEditor : public DeclarativeUI::SmartComponent,
                       public DeclarativeUI::IViewControlledWithParamList,
                       public DraggablePoint::Owner,
                       public BendableSegment::Owner,
                       public LooperPin::Owner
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
    void setVisible(bool inVisible) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    // Delete or backspace: the selected points removed (the key is taken only when there are any).
    bool keyPressed(const juce::KeyPress& inKey) override;
    void PaintOverlay(juce::Graphics& g) override;
    bool RegisterSignalImpl(const std::string& inName) override;
    bool RegisterSlotImpl(const std::string& inName) override;

    // ---- points and segments ------------------------------------------------------------------
    void OnPointDragged(DraggablePoint& ioPoint, int inIndex, juce::Point<int> inCentre,
                        const juce::MouseEvent& inEvent) override;
    void OnPointMouseDown(DraggablePoint& ioPoint, int inIndex, juce::Point<int> inCentre,
                          const juce::MouseEvent& inEvent) override;
    void OnPointMouseUp(DraggablePoint& ioPoint, int inIndex, juce::Point<int> inCentre,
                        const juce::MouseEvent& inEvent) override;
    void OnPointMouseEnter(DraggablePoint& ioPoint, int inIndex, const juce::MouseEvent& inEvent) override;
    void OnPointMouseExit(DraggablePoint& ioPoint, int inIndex, const juce::MouseEvent& inEvent) override;
    void OnPointDoubleClicked(DraggablePoint& ioPoint, int inIndex, const juce::MouseEvent& inEvent) override;
    void OnSegmentMouseDown(BendableSegment& ioSegment, int inIndex, juce::Point<int> inPosition,
                            const juce::MouseEvent& inEvent) override;
    void OnSegmentMouseUp(BendableSegment& ioSegment, int inIndex, juce::Point<int> inPosition,
                          const juce::MouseEvent& inEvent) override;
    int GetSegmentPointY(int inIndex) override;
    void ApplySegmentBend(int inIndex) override;
    void OnSegmentBendReset(int inIndex) override;
    void UpdateSegment(int inIndex) override;
    void NotifySegmentChanged(int inIndex, bool inDone) override;
    float GetMaxBend() override { return mAttributes.mMaxTension; }
    void OnSegmentDragged(BendableSegment& ioSegment, int inIndex, juce::Point<int> inPosition,
                          const juce::MouseEvent& inEvent) override;

    // ---- the loop pins (0 the loop start, 1 the loop end) ----------------------------------------
    void OnPinPressed(int inKind) override;
    void OnPinReleased(int inKind) override;
    void OnPinDragged(int inKind, juce::Point<int> inTopLeft) override;

    // A point under the pixel position, magnetised to the grid when asked; false at the limit.
    bool AddPointAt(juce::Point<int> inPosition, bool inSnap);
    void DeletePoint(size_t inIndex);
    // Each selected point deleted (the edge points of a non-cyclic function stay), then none
    // selected.
    void DeleteSelectedPoints();
    void ClearSelection();
    // Every point removed; with inDefault the default shape (at "reset-value", 0.5 when bipolar).
    void Clear(bool inDefault);
    // The whole function: twice over the width (up to half the points limit), flipped left to
    // right or upside down, shifted by one grid step (direction -1 back, else forwards; cyclic
    // functions only).
    void DoubleCurve();
    void MirrorHorizontal();
    void MirrorVertical();
    void Shift(int32_t inDirection);
    // The pencil (the "draw-mode" role not 0): the grid column under the mouse drawn in the
    // mode's shape (1 step, 2 ramp up, 3 ramp down) at the mouse's level, and every column
    // passed since the last one; within the same column the level follows the mouse.
    void DrawAt(const juce::MouseEvent& inEvent);
    int32_t GetDrawMode() const { return mDrawMode; }
    // The pencil's mouse cursor (30 x 30, black on transparent) that the draw mode shows.
    juce::Image PencilImage() const;
    // The playback marker of channel 0 or 1 (the second with "stereo-feedback"): a square of
    // half the point size on the curve; none while its segment index is 0 or beyond the points.
    std::optional<juce::Rectangle<float>> GetFeedbackMarker(size_t inChannel) const;
    // What the curve looks like, drawn by the view's OpenGL pass through "common/FunctionTracer"
    // or, without an OpenGL context, painted in software by the point container with the same
    // formulas: the background, the grid, the curve with its glow, its fill and the playback
    // scanners, the rubber band and the point markers of the "point" feedback type.
    struct CurveScene
    {
        FunctionTrace mTrace;
        int mTraceMargin = 1;
        juce::Colour mBackground;
        juce::Colour mGrid;
        int mColumns = 1;
        int mRows = 1;
        bool mBipolar = false;
        float mWidth = 0.0f;
        float mHeight = 0.0f;
        float mMargin = 0.0f;
        juce::Rectangle<int> mBand;
        std::array<std::optional<juce::Point<float>>, 2> mPointMarkers;
        float mPointMarkerRadius = 0.0f;
        juce::Colour mCurveColour;
    };
    CurveScene BuildCurveScene() const;
    // The curve's vertices, y up: one a pixel on curved segments, the ends of straight ones.
    std::vector<float> BuildCurveVertices() const;
    void PaintCurveScene(juce::Graphics& g, const CurveScene& inScene) const;
    // The software trace's last picture, drawn again while the curve is still.
    mutable FunctionTraceCache mTraceCache;
    bool DrawsWithOpenGL() const;
    void PaintContent(juce::Graphics& g) override;
    void RenderOpenGLWithinParentContext() override;

    // 0 plain function, 1 envelope (a sustain point), 2 loopable envelope (loop start and end);
    // CException when the mode's roles are not declared.
    void SetFunctionMode(int32_t inMode);
    // The sustain (loop end) and loop start points, written to their roles; nothing at or above
    // the points limit or without the role.
    void SetSustainPoint(int32_t inIndex);
    void SetLoopStartPoint(int32_t inIndex);
    // The menus as they open: on the background (with the file browser's "Save as..." and "Copy
    // to" the copy button's blocks, when the editor holds them), on a point.
    juce::PopupMenu BuildBackgroundMenu() const;
    juce::PopupMenu BuildPointMenu(int inIndex) const;
    void ApplyBackgroundMenu(int inResult);
    void ApplyPointMenu(int inIndex, int inResult);

    const FunctionPoints& GetFunction() const { return mFunction; }
    const ScreenProperty& GetScreen() const { return mScreen; }
    const FunctionEditorAttributes& GetAttributes() const { return mAttributes; }
    juce::Point<int> PixelOf(size_t inIndex) const;
    int GetGridColumns() const { return mGridColumns; }
    int GetGridRows() const { return mGridRows; }
    bool IsBipolar() const { return mBipolar; }
    FunctionCurveLayer& GetCurveLayer() { return *mLayer; }
    const std::vector<int>& GetSelectedPoints() const { return mSelectedPoints; }
    const std::vector<int>& GetSelectedSegments() const { return mSelectedSegments; }
    juce::Rectangle<int> GetSelectionRectangle() const { return mSelectionRectangle; }
    int32_t GetFunctionMode() const { return mMode; }
    int32_t GetSustainPoint() const { return mSustain; }
    int32_t GetLoopStartPoint() const { return mLoopStart; }
    LooperPin& GetPin(int inKind) { return inKind == 0 ? *mStartPin : *mEndPin; }
    DraggablePoint* GetPointComponent(size_t inIndex) const
    {
        return inIndex < mPointComponents.size() ? mPointComponents[inIndex].get() : nullptr;
    }

protected:
    // The curve changed: painted again, and handed to the OpenGL pass when the view has one.
    void RepaintCurve();
    // The parameter written inside the current action's undo step (opened with the first write,
    // closed at the release, or at the end of a menu entry, a key or a slot).
    DeclarativeUI::IParameterController* EditedController(size_t inRole);
    // A press starts a gesture, its release ends it; a menu entry, a key, a slot or a double
    // click is an action of its own (nested ones join the outer one). Writes outside them are
    // plain writes.
    void BeginGesture() { mActing = true; }
    void EndGesture()
    {
        mActing = false;
        mEdit.Close();
    }
    class ActionScope
    {
    public:
        explicit ActionScope(FunctionEditor& ioEditor) : mEditor(ioEditor), mOuter(!ioEditor.mActing)
        {
            ioEditor.mActing = true;
        }
        ~ActionScope()
        {
            if (mOuter)
                mEditor.EndGesture();
        }
        ActionScope(const ActionScope&) = delete;
        ActionScope& operator=(const ActionScope&) = delete;

    private:
        FunctionEditor& mEditor;
        bool mOuter;
    };
    // The point looks: the sustain and loop start colours, the fill, the selection's circles and
    // the selected handles.
    void RecolourPoints();
    void PlacePins();
    // The sustain or loop start index stored and written to its role, without the other's rules.
    void StoreSustain(int32_t inIndex);
    void WriteIndex(size_t inRole, int32_t inIndex);
    void StoreLoopStart(int32_t inIndex);
    void ReadPinParameter(size_t inRole);
    // After an edit of the whole function: points made again, written, repainted.
    void FunctionReplaced();
    void SelectInRectangle();
    void ShowBackgroundMenu();
    void ShowPointMenu(int inIndex, DraggablePoint& ioPoint);
    bool IsSelected(int inIndex) const;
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
    // Selection by index, in the order of selecting; the centres of the selected points at the
    // press that starts a drag.
    std::vector<int> mSelectedPoints;
    std::vector<int> mSelectedSegments;
    std::vector<std::pair<int, juce::Point<int>>> mDragOrigins;
    juce::Rectangle<int> mSelectionRectangle;
    bool mJustDeselected = false;
    bool mMenuOpen = false;
    int32_t mMode = 0;
    int32_t mSustain = 0;
    int32_t mLoopStart = 0;
    int mGrabbedPin = -1;
    int32_t mDrawMode = 0;
    bool mDrawing = false;
    int mLastColumn = 0;
    juce::MouseCursor mPencil;
    struct Feedback
    {
        float mPhase = 0.0f;
        int32_t mNext = 0;
    };
    std::array<Feedback, 2> mFeedback;
    // The newest scene for the render thread (under the lock), and the render thread's own.
    std::mutex mSceneLock;
    CurveScene mScene;
    bool mSceneChanged = false;
    CurveScene mRenderScene;
    float mAnimationTime = 0.0f;
    std::chrono::steady_clock::time_point mLastFrameTime{};
    // The copy button among the named children: its blocks fill the background menu's "Copy to".
    CopyBlockComponent* mCopyBlock = nullptr;
    // The file browser among the named children: its "Save as..." in the background menu.
    ISaveAsMenu* mSaveAs = nullptr;
    std::unique_ptr<LooperPin> mStartPin;
    std::unique_ptr<LooperPin> mEndPin;
    std::unique_ptr<DeclarativeUI::Signal<void()>> mResetSignal;
    UndoableEdit mEdit;
    bool mActing = false;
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
