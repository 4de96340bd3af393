#pragma once
// ADSREnvelope, element "adsrenvelope": shows and edits one envelope of up to five stages
// (delay, attack, decay, sustain, release) whose times, levels and curvatures are parameters,
// bound by title through "multiple_params" children ("attack", "decay", "sustain", "release"
// required; "delay", the curves, the levels and the engine's feedback optional).
//
// Five draggable points stand for the stage ends: a point's x sets its stage's length (a full
// stage is (W - sustain width) / N wide, N the number of timed stages), its y the level. A drag
// of a point is one edit gesture of the parameters it moves. The engine's feedback ("feedback_
// current_phase" with "feedback_phase_position" or "feedback_value") puts a marker on the curve
// where the played envelope is. With a "feedback-type" the curve and the feedback are drawn by the
// view's OpenGL pass through the program "common/FunctionTracer" (ADSREnvelopeDrawing.cpp), or
// painted the same way in software when the view has no OpenGL context.
// Threads: message thread; RenderOpenGLWithinParentContext on the view's render thread, from a
// copy of the drawing made on the message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/BendableSegment.h"
#include "jucecorvanelib/src/graphics/FunctionTracer.h"
#include "jucecorvanelib/src/widgets/DraggablePoint.h"
#include "jucecorvanelib/src/widgets/IMouseBoundsScrollComp.h"

#include <array>
#include <cfloat>
#include <chrono>
#include <memory>
#include <mutex>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::IParameterController;

class ADSREnvelope : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled,
                     public DraggablePoint::Owner, public BendableSegment::Owner, public IMouseBoundsScrollComp
{
public:
    enum Slot : int
    {
        kAttack = 0,
        kDecay,
        kSustain,
        kRelease,
        kDelay,
        kAttackCurve,
        kDecayCurve,
        kReleaseCurve,
        kPeak,
        kInitialPeak,
        kReleaseLevel,
        kFeedbackCurrentPhase,
        kFeedbackPhasePosition,
        kEditedPoint,
        kAmplitudeStart,
        kFeedbackValue,
        kSlotCount
    };
    static const std::array<const char*, kSlotCount> kSlotNames;

    // The element's creator; the caller owns the result. Errors throw CException.
    static ADSREnvelope* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);

    ADSREnvelope(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                 const std::array<int32_t, kSlotCount>& inSlotIds);
    ~ADSREnvelope() override;

    bool hitTest(int inX, int inY) override;
    bool RegisterSlotImpl(const std::string& inName) override;
    void UpdateAfterChildrenLoading() override;
    void PaintContent(juce::Graphics& g) override;
    void RenderOpenGLWithinParentContext() override;
    void UpdateLayout() override;
    void ParameterValueChanged(int32_t inParamId) override;

    // A drag also tells the listeners: the view's message bar follows what it moves.
    void OnPointDragged(DraggablePoint& ioPoint, int inIndex, juce::Point<int> inCentre,
                        const juce::MouseEvent& inEvent) override;
    void OnPointMouseDown(DraggablePoint& ioPoint, int inIndex, juce::Point<int> inCentre,
                          const juce::MouseEvent& inEvent) override;
    // While a point is dragged, the bar names what the drag moves with its values (as for a
    // knob); nothing otherwise.
    void GetParamsToDisplay(std::vector<DeclarativeUI::ParamDisplayInfo>& ioInfos) override;
    void GetParamDescriptionsToDisplay(std::vector<DeclarativeUI::ParamDisplayInfo>& ioInfos) override { ioInfos.clear(); }
    // The view's parameter tooltips follow the editor.
    void InitAfterAllGUILoaded(SShared& ioShared) override;
    void OnPointMouseUp(DraggablePoint& ioPoint, int inIndex, juce::Point<int> inCentre,
                        const juce::MouseEvent& inEvent) override;

    int GetSegmentPointY(int inIndex) override;
    void ApplySegmentBend(int inIndex) override;
    void OnSegmentBendReset(int inIndex) override { ApplySegmentBend(inIndex); }
    // Places handle s on its stage's curve half way between its ends.
    void UpdateSegment(int inIndex) override;
    float GetMaxBend() override;
    void OnSegmentDragged(BendableSegment& ioSegment, int inIndex, juce::Point<int> inPosition,
                          const juce::MouseEvent& inEvent) override;
    void OnSegmentMouseDown(BendableSegment& ioSegment, int inIndex, juce::Point<int> inPosition,
                            const juce::MouseEvent& inEvent) override;
    void OnSegmentMouseUp(BendableSegment& ioSegment, int inIndex, juce::Point<int> inPosition,
                          const juce::MouseEvent& inEvent) override;
    // The bend handle of stage s (0 attack, 1 decay, 2 release); null without one.
    BendableSegment* GetHandle(int inStage) const { return mHandles[size_t(inStage)]; }

    // 0 idle, 1 dimmed, 2 highlighted, 3 editing (points shown only then). Editing a visible
    // editor sends "SendLastPtPosition".
    void SetEditState(int inState);
    // The right edge of the last point over the parent's width; 0.3 while that point lies at the
    // left edge (or without a parent of any width).
    double LastPointPosition() const;
    // While highlighted or edited and shown: the right edge of the last point over the editor's
    // own width, else 0.
    float GetLastPointPosition() override;
    int GetEditState() const { return mEditState; }
    DraggablePoint& GetPoint(int inIndex) { return *mPoints[size_t(inIndex)]; }
    // Points 1 to 4; null for the others.
    DraggablePoint* GetScrollComponent(int inIndex) override;
    bool HasSlot(int inSlot) const { return mSlotIds[size_t(inSlot)] != -1; }
    int TimedStageCount() const { return mHasDelay ? 4 : 3; }
    // The envelope's outline through the point centres, one sample per pixel on curved stages.
    juce::Path BuildEnvelopePath() const;
    // Where the engine's feedback puts the marker; false when no stage is played.
    bool GetFeedbackPoint(juce::Point<float>& outPoint) const;
    // What the feedback display draws (feedback type set): the curve shifted right by half the
    // line (y up), its colours and sizes, and the position of the played stage (0 when none).
    FunctionTrace BuildFunctionTrace() const;

    enum FeedbackType : int
    {
        kSmoothScanner = 0,
        kHardScanner = 1,
        kVerticalBar = 2,
        kNoFeedback = 3
    };

    // Settings read from the element.
    bool mUsingRates = false;
    bool mLinearTime = true;
    bool mShiftDragEnable = false;
    bool mFillBelow = true;
    bool mBipolar = false;
    float mLineThickness = 4.0f;
    float mPointSize = 64.0f;
    int mIndex = -1;
    int mSustainStyle = 0;   // 0 none, 1 image, 2 line
    float mSustainSize = 0.0f;
    juce::Colour mDefaultColour{0x4C6551D0u};
    juce::Colour mHighlightColour{0x0000A8FFu};
    float mFakeDecayReleaseCurve = 0.0f;
    float mFakeReleaseCurve = 0.0f;
    bool mAllowCurveEdition = false;
    juce::Colour mHandleColour{0x00FFFFFFu};
    bool mDrawGlow = true;
    bool mPrettyAlpha = false;
    float mPrettyAlphaAmount = 0.3f;
    juce::Colour mGridColour{0x00FFFFFFu};
    uint64_t mHorizontalGrid = 1;
    uint64_t mVerticalGrid = 1;
    juce::Colour mFeedbackColour{0xFFFFFFFFu};
    float mFeedbackWidth = -1.0f;
    float mFeedbackPointSize = 25.6f;
    int mFeedbackType = kNoFeedback;

private:
    // What the OpenGL pass draws, made on the message thread whenever the envelope moves.
    struct OpenGLScene
    {
        FunctionTrace mTrace;
        juce::Colour mBackground;
        juce::Colour mGrid;
        uint64_t mColumns = 1;
        uint64_t mRows = 1;
        float mWidth = 0.0f;
        float mHeight = 0.0f;
        int mMargin = 0;
    };
    OpenGLScene BuildOpenGLScene() const;
    // The points moved or the size changed: repaint, and renew the OpenGL pass's copy.
    void GeometryChanged();
    void PaintSoftwareScene(juce::Graphics& g, const OpenGLScene& inScene) const;
    // The software trace's last picture, drawn again while the envelope is still.
    mutable FunctionTraceCache mTraceCache;
    void PaintEditorContent(juce::Graphics& g);
    juce::Colour CurveBaseColour() const;   // the foreground, or the disabled colour
    float ComponentScale() const;

    bool ComputeDisplayValue(int inSlot);
    void PositionPoint(int inSlot, bool inOnlyThis);
    float StageLength(int inSlot) const;
    float LevelHeight(int inSlot) const;
    float CurveOf(int inStage) const;   // the curvature drawn for stage k (1 delay .. 4 release)
    // The normalised value that a fraction of a full stage means for the time parameter.
    float FractionToValue(int inSlot, float inFraction) const;
    void Write(int inSlot, float inValue, bool inNotify = true);
    IParameterController* Controller(int inSlot) const;
    float SustainWidth() const;

    std::array<int32_t, kSlotCount> mSlotIds;
    std::array<float, kSlotCount> mDisplay;
    std::array<std::unique_ptr<DraggablePoint>, 5> mPoints;
    bool mHasDelay;
    bool mHasAmplitudeStart;
    int mEditState = 3;
    int mReferenceHeight = 0;
    float mDragOriginX = 0.0f;
    std::vector<IParameterController*> mGesture;   // the parameters of the drag in progress
    std::array<BendableSegment*, 3> mHandles{};     // owned as named children
    DeclarativeUI::Signal<void(double)> mSendLastPtPositionSignal;

    std::mutex mSceneLock;   // between the message thread and the render thread
    OpenGLScene mScene;      // the message thread's newest, under the lock
    bool mSceneChanged = false;
    OpenGLScene mRenderScene;   // render thread
    float mAnimationTime = 0.0f;   // render thread
    std::chrono::steady_clock::time_point mLastFrameTime;
};

} // namespace Corvane::JuceCorvaneLib
