#pragma once
// IMultiPointEnvelopeEditor: the base of every editor that shows an envelope as a chain of points
// joined by bendable segments. It owns the editable model (normalised point coordinates, random
// amounts, segment curve values), the children that show it (a DraggablePoint per active point, a
// bend handle per segment, a RandomnessMarker per point when randomness is shown), the mouse
// interaction that adds, removes, drags and resets points, the curve's drawing and the XML
// attributes common to these editors. Where values come from is the derived editor's business:
// reading and writing coordinates, curves, random amounts and the point count are virtual
// (BasicMultiPointEnvelopEditor binds them to parameters).
//
// Values are normalised: x and y in 0..1 (y up; x of a point relative to the previous one in
// x-relative mode), a segment's curve value in 0..1 with 0.5 straight (tension T = Tmax (2c - 1)).
// Threads: message thread.

#include "jucecorvanelib/src/widgets/BendableSegment.h"
#include "jucecorvanelib/src/widgets/DraggablePoint.h"
#include "jucecorvanelib/src/widgets/IMouseBoundsScrollComp.h"
#include "jucecorvanelib/src/widgets/RandomnessMarker.h"

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class IMultiPointEnvelopeEditor : public DeclarativeUI::SmartComponent,
                                  public DraggablePoint::Owner,
                                  public JuceCorvaneLib::BendableSegment::Owner,
                                  public IMouseBoundsScrollComp
{
public:
    // The bend handle in the middle of segment j: a vertical drag bends the segment (see
    // JuceCorvaneLib::BendableSegment), a double click straightens it. Drawn as two triangles.
    class BendableSegment : public JuceCorvaneLib::BendableSegment
    {
    public:
        BendableSegment(const std::string& inName, IMultiPointEnvelopeEditor* inOwner, int inIndex);
        void PaintContent(juce::Graphics& g) override;

        IMultiPointEnvelopeEditor* GetEditor() const { return mEditor; }
        // Drawn only while the mouse is over it.
        bool mPaintOnlyWhenHovered = false;

    private:
        IMultiPointEnvelopeEditor* mEditor;
    };

    class EnvelopeListener
    {
    public:
        virtual ~EnvelopeListener() = default;
        virtual void OnPointAdded(int inIndex) = 0;
        virtual bool CanRemovePoint(int inIndex) = 0;
        virtual void OnPointMoved(DraggablePoint& ioPoint, int inIndex) = 0;
    };

    explicit IMultiPointEnvelopeEditor(const std::string& inName);
    ~IMultiPointEnvelopeEditor() override;

    // A null listener or one already registered is ignored; listeners are not owned.
    void AddEnvelopeListener(EnvelopeListener* inListener);

    // ---- values, supplied by the derived editor -------------------------------------------------
    virtual int GetActivePointCount() = 0;
    virtual float ReadPointX(int inIndex) = 0;
    virtual float ReadPointY(int inIndex) = 0;
    virtual float ReadSegmentCurve(int inSegment) = 0;
    virtual float ReadPointRandomX(int /*inIndex*/) { return 0.0f; }
    virtual float ReadPointRandomY(int /*inIndex*/) { return 0.0f; }
    virtual float XPixelToValue(int inPixelX, int inPreviousIndex) = 0;
    virtual float YPixelToValue(int inPixelY) = 0;
    virtual int XValueToPixel(int inIndex) = 0;
    virtual int YValueToPixel(int inIndex) = 0;
    virtual void WritePointParams(int inIndex) = 0;
    virtual void WriteActivePointCount() = 0;
    virtual void WriteSegmentCurve(int inSegment) = 0;
    virtual void WritePointRandom(int /*inIndex*/) {}
    virtual void NotifyPointAdded(int /*inIndex*/) {}
    virtual void NotifyPointRemoved(int /*inIndex*/) {}
    // NotifyPointAdded (Removed), WriteActivePointCount, WriteParamsFrom(index).
    virtual void AddPointWithUndo(int inIndex);
    virtual void RemovePointWithUndo(int inIndex);
    virtual bool CanRemoveLastPoint() { return false; }

    // ---- editing ----------------------------------------------------------------------------------
    virtual void OnPointDragged(DraggablePoint& ioPoint, int inIndex, juce::Point<int> inCentre,
                                const juce::MouseEvent& inEvent) override;
    virtual void OnPointPressed(DraggablePoint& ioPoint, int inIndex, juce::Point<int> inCentre,
                                const juce::MouseEvent& inEvent);
    virtual void OnPointReleased(DraggablePoint& ioPoint, int inIndex, juce::Point<int> inCentre,
                                 const juce::MouseEvent& inEvent);
    virtual void OnPointEntered(DraggablePoint& ioPoint, int inIndex, const juce::MouseEvent& inEvent);
    virtual void OnPointExited(DraggablePoint& ioPoint, int inIndex, const juce::MouseEvent& inEvent);
    // The double click: y := 0.5 when bipolar or without level, else 0.
    virtual void ResetPointLevel(DraggablePoint& ioPoint, int inIndex);
    // The point component for 0 < index < count, else null.
    virtual DraggablePoint* GetPointComponent(int inIndex);
    DraggablePoint* GetScrollComponent(int inIndex) override { return GetPointComponent(inIndex); }
    // Inserts a point at a pixel position; its index, or -1 at the maximum count.
    virtual int AddPoint(int inPixelX, int inPixelY, bool inWithUndo, float inLeftCurve, float inRightCurve);
    virtual void RemovePoint(int inIndex, bool inWithUndo);
    virtual void MovePoint(int inPixelX, int inPixelY, int inIndex, bool inWriteNow, bool inShift);
    // Rebuilds every child from the values read now.
    virtual void CreateChildren(bool inWriteLastPoint);
    virtual void SetBipolar(bool inBipolar);
    // Reads the attributes common to the multi-point editors (errors throw CException).
    virtual void InitFromXML(const std::vector<std::string>& inParamNames, const rapidxml::xml_node<char>* inNode,
                             SShared& ioShared);
    using SmartComponent::InitFromXML;
    virtual void SetActivePointCount(int inCount);
    virtual void SelectPoint(int inIndex, bool inNotify);
    virtual JuceCorvaneLib::BendableSegment* CreateSegment(const std::string& inName, int inSegment);
    virtual int ConstrainPointX(int inIndex, int inPixelX, bool inMovingFollowers);
    virtual int ConstrainPointY(int /*inIndex*/, int inPixelY) { return inPixelY; }
    virtual void OnSegmentBent(int inSegment);
    virtual void PlacePoint(int inIndex);
    // Rebuilds the curve path; repaints only when it changed.
    virtual void RebuildCurvePath();
    virtual void NotifyPointMoved(int inIndex);
    virtual void WriteParamsFrom(int inFirst);

    // Places handle j on its segment's curve half way along it.
    void PlaceBendHandle(int inSegment);
    // y' of a point centre under the vertical zoom.
    double ZoomedY(double inY) const;
    // The curve's y at x on segment j (zoom applied), as the handles and markers use it.
    double SegmentYAt(int inSegment, double inX) const;
    // Point, handle and marker sizes: the unscaled size times the display and widgets scales.
    int ScaledSize(float inUnscaled) const;
    // A point component's centre (its left edge plus half its width, both axes).
    juce::Point<int> CentreOf(int inIndex) const;

    // ---- SmartComponent -----------------------------------------------------------------------------
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void UpdateAfterChildrenLoading() override;
    void PaintContent(juce::Graphics& g) override;
    void UpdateLayout() override;

    // ---- DraggablePoint::Owner and BendableSegment::Owner -----------------------------------------
    void OnPointMouseDown(DraggablePoint& ioPoint, int inIndex, juce::Point<int> inCentre,
                          const juce::MouseEvent& inEvent) override
    {
        OnPointPressed(ioPoint, inIndex, inCentre, inEvent);
    }
    void OnPointMouseUp(DraggablePoint& ioPoint, int inIndex, juce::Point<int> inCentre,
                        const juce::MouseEvent& inEvent) override
    {
        OnPointReleased(ioPoint, inIndex, inCentre, inEvent);
    }
    void OnPointDoubleClicked(DraggablePoint& ioPoint, int inIndex, const juce::MouseEvent&) override
    {
        ResetPointLevel(ioPoint, inIndex);
    }
    int GetSegmentPointY(int inIndex) override;
    void ApplySegmentBend(int inSegment) override;
    void OnSegmentBendReset(int inSegment) override;
    void UpdateSegment(int inSegment) override { PlaceBendHandle(inSegment); }
    float GetMaxBend() override { return mMaxTension; }
    void OnSegmentDragged(JuceCorvaneLib::BendableSegment& ioSegment, int inIndex, juce::Point<int> inPosition,
                          const juce::MouseEvent& inEvent) override;
    void OnSegmentMouseDown(JuceCorvaneLib::BendableSegment& ioSegment, int inIndex, juce::Point<int> inPosition,
                            const juce::MouseEvent& inEvent) override;
    void OnSegmentMouseUp(JuceCorvaneLib::BendableSegment& ioSegment, int inIndex, juce::Point<int> inPosition,
                          const juce::MouseEvent& inEvent) override;
    void NotifySegmentChanged(int inSegment, bool inDone) override;
    void OnPointMouseEnter(DraggablePoint& ioPoint, int inIndex, const juce::MouseEvent& inEvent) override
    {
        OnPointEntered(ioPoint, inIndex, inEvent);
    }
    void OnPointMouseExit(DraggablePoint& ioPoint, int inIndex, const juce::MouseEvent& inEvent) override
    {
        OnPointExited(ioPoint, inIndex, inEvent);
    }

    // ---- read access (tests, derived editors) -------------------------------------------------------
    int GetActiveCount() const { return mActivePointCount; }
    int GetEditedPoint() const { return mEditedPoint; }
    DraggablePoint& GetPoint(int inIndex) const { return *mPointComponents[size_t(inIndex)]; }
    JuceCorvaneLib::BendableSegment& GetHandle(int inSegment) const { return *mSegmentComponents[size_t(inSegment)]; }
    size_t GetPointComponentCount() const { return mPointComponents.size(); }
    size_t GetHandleCount() const { return mSegmentComponents.size(); }
    RandomnessMarker* GetMarker(int inIndex) const
    {
        return size_t(inIndex) < mRandomMarkers.size() ? mRandomMarkers[size_t(inIndex)].get() : nullptr;
    }
    const juce::Path& GetCurvePath() const { return mCurvePath; }

    std::vector<EnvelopeListener*> mEnvelopeListeners;
    float mMaxTension = 10.0f;
    int mReferenceHeight = 0;
    int mMinPointCount = 2;
    int mMaxPointCount = 2;
    float mSegmentThickness = 3.0f;
    float mWidgetsScale = 1.0f;
    bool mFillBottom = true;
    bool mShowRandom = false;
    std::vector<float> mPointX, mPointY, mRandomX, mRandomY;
    std::vector<float> mSegmentCurve;
    int mActivePointCount = 0;
    int mPressCreatedPoint = -1;
    int mEditedPoint = 0;
    int mLastPressedPoint = 0;
    bool mConstrainedLastPoint = true;
    bool mUsingRates = false;
    bool mInvertedRates = false;
    float mVerticalZoom = 1.0f;
    juce::Colour mSegmentColour{0u};
    juce::Colour mBipolarLineColour{0u};
    float mFillAlpha = 0.3f;
    float mAlphaMultiplier = 1.0f;
    bool mDrawGlow = true;
    bool mDrawAlpha = true;
    bool mPrettyAlpha = false;
    bool mInteractive = true;
    bool mBipolar = false;
    bool mXRelative = false;
    bool mForceRelativeMove = false;
    bool mSetValueOnMouseUp = false;
    bool mHasTension = true;
    bool mRemoveOnRelease = false;
    bool mHasLevel = true;

protected:
    // Gesture hooks of the derived editor: a point press or a handle press opens one edit gesture
    // that its release closes.
    // The bipolar line, the curve's stroke and the fill below it.
    void PaintCurve(juce::Graphics& g);
    virtual void BeginEditGesture() {}
    virtual void EndEditGesture() {}

    DeclarativeUI::Signal<void(int)> mPointMovedSignal;
    std::vector<std::unique_ptr<DraggablePoint>> mPointComponents;
    std::vector<std::unique_ptr<RandomnessMarker>> mRandomMarkers;
    std::vector<std::unique_ptr<JuceCorvaneLib::BendableSegment>> mSegmentComponents;
    juce::Path mCurvePath;

private:
    // Takes every point, marker and handle away.
    void RemoveChildren();
    void AddPointChild(int inIndex, juce::Point<int> inCentre);
    void AddHandleChild(int inSegment);
    void AddMarkerChild(int inIndex);
    void PlaceMarker(int inIndex, juce::Point<int> inCentre);
    void NotifyListenersOfMove(int inIndex);
    // The first point whose centre x exceeds x; the active count when none does.
    int FirstPointRightOf(int inPixelX) const;
    juce::Path ClippedPath(const juce::Rectangle<float>& inClip, float inBaseline) const;
    float Baseline() const;
};

} // namespace Corvane::JuceCorvaneLib
