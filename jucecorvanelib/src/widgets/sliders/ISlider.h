#pragma once
// ISlider: the base of every parameter-bound slider and knob. A smart component bound to one or
// more parameters (the first is the main one), carrying the common slider attributes
// (ISliderAttribute, copied whole at construction).
//
// A view (SoftKnob, SoftBar, ...) derives from ISlider and gives shape to the geometry and drawing
// hooks; SliderComposer<View, Tag, Features...> derives from a view and routes the mouse, drag and
// painting hooks to its features. Positions are normalised 0..1 in the slider's own direction (after
// "reverse"); values written go through SetNormalizedValue, which snaps discrete parameters to
// their steps and continuous ones to the mapping's precision.
//
// Mouse gestures: a press begins the parameter's edit gesture, each drag step writes one value,
// the release ends the gesture (one host edit and one undo step); wheel steps and the glide back
// to the default after a release ("automatic-reset-ms") are gestures of their own.
// Threads: the message thread (the two timers are toolkit timers).

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/sliders/ISliderAttribute.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class ISlider;

// The return to the default after a release: ceil(duration / 10) steps of 10 ms.
class ISliderTimerReset : public juce::Timer
{
public:
    explicit ISliderTimerReset(ISlider& inSlider) : mSlider(inSlider) {}
    void timerCallback() override;

    int32_t mDurationMs = 0;
    int32_t mRemainingSteps = 0;
    float mStartPosition = 0.0f;

private:
    ISlider& mSlider;
};

// The hover amount's fade in or out, 0.16 per 20 ms tick.
class ISliderTimerHover : public juce::Timer
{
public:
    explicit ISliderTimerHover(ISlider& inSlider) : mSlider(inSlider) {}
    void timerCallback() override;

    bool mIn = true;

private:
    ISlider& mSlider;
};

// A region of positions shown highlighted, fading from its reference towards its ends.
struct HighlightedRegion
{
    float mLow = 0.0f;
    float mHigh = 0.0f;
    float mReference = 0.0f;
    float mStartAlpha = 1.0f;
    float mEndAlpha = 1.0f;
};

struct PositionRange
{
    float mLow = 0.0f;
    float mHigh = 0.0f;
};

// The statistics of a history of values a view draws as a range: the smallest and largest values,
// their mean, and where in the history the two extremes lie (1: the newest value).
struct ValueRangeRecord
{
    float mMinimum = 0.0f;
    float mMaximum = 0.0f;
    float mMean = 0.0f;
    float mMinimumPosition = 0.0f;
    float mMaximumPosition = 0.0f;

    bool operator==(const ValueRangeRecord& inOther) const
    {
        return mMinimum == inOther.mMinimum && mMaximum == inOther.mMaximum && mMean == inOther.mMean &&
               mMinimumPosition == inOther.mMinimumPosition && mMaximumPosition == inOther.mMaximumPosition;
    }
    bool operator!=(const ValueRangeRecord& inOther) const { return !(*this == inOther); }
};

// A dragged value and whether the drag measurement restarts from it.
struct DraggedValue
{
    float mValue = 0.0f;
    bool mRebase = false;
};

class ISlider : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled, public ISliderAttribute
{
public:
    static constexpr const char* kViewName = "slider";

    // The kinds of mouse action offered to HandleMouseAction.
    enum MouseAction : int32_t
    {
        kPress = 0,
        kRelease = 1,
        kDrag = 2,
        kDoubleClick = 3,
        kWheelDrag = 4,
        kEnterExit = 5,
        kMove = 6,
    };
    // The painting state features set: the view paints everything, nothing, or all but its value.
    enum PaintingState : int32_t
    {
        kPaintAll = 0,
        kPaintNothing = 1,
        kPaintWithoutValue = 2,
    };
    // GetDragSensitivity's answer that asks for the attributes' sensitivity (negated: inverted).
    static constexpr float kAttributeSensitivity = 1000.0f;
    // ComputeDraggedValue's answer of a feature that does not decide.
    static constexpr float kNoDraggedValue = -1.0f;
    // The colour that stands for "not set": transparent white.
    static constexpr juce::uint32 kUnsetArgb = 0x00FFFFFFu;
    static bool IsUnset(juce::Colour inColour) { return inColour.getARGB() == kUnsetArgb; }

    // Binds the ids (main parameter first) and registers the slider's signals and slots; throws
    // CException as the binding does when no id is given.
    ISlider(const std::string& inName, const ISliderAttribute& inAttributes,
            DeclarativeUI::IParameterControllerGenerator* inGenerator, const std::vector<uint32_t>& inParamIds);
    ~ISlider() override;

    // ---- toolkit and smart component ---------------------------------------------------------
    void mouseMove(const juce::MouseEvent& inEvent) override;
    void mouseEnter(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void mouseDoubleClick(const juce::MouseEvent& inEvent) override;
    void mouseWheelMove(const juce::MouseEvent& inEvent, const juce::MouseWheelDetails& inWheel) override;
    // Shows the painted parameter and records the reference height.
    void UpdateAfterChildrenLoading() override;
    // A paint that shows another position than the one noted at the last change told (a value
    // written without a word to the slider) leaves no note: the next change told counts as one.
    void PrePaint() override;
    void PaintContent(juce::Graphics& /*g*/) override {}
    const DeclarativeUI::AttributesMap& GetAttributesMap() const override;
    void ParamIdChangedAtIndex(size_t inIndex, uint32_t inParamId) override { RefreshMapping(inIndex, inParamId); }

    // ---- parameter binding -----------------------------------------------------------------------
    // Repaints when the painted parameter's position changed (moving along the parent first with
    // "move-in-parent"); other parameters are ignored.
    void ParameterValueChanged(int32_t inParamId) override;
    // The value a ghost feature draws (-1: none).
    virtual void SetGhostValue(float inValue) { mGhostValue = inValue; }
    // The value as text: the step number of a discrete parameter (plus "discrete-value-offset"),
    // the mapped value of a continuous one with the precisions in use.
    virtual std::string GetValueText(int32_t inParamId);
    // The painted parameter's mapping into the slider's, after its entry was rebound.
    virtual void RefreshMapping(size_t inIndex, uint32_t inParamId);
    // The standard tooltip entries, the first "@" of "show-standard-tooltip" standing for the
    // value text; none with "slider-tooltip" off.
    void GetParamsToDisplay(std::vector<DeclarativeUI::ParamDisplayInfo>& ioInfos) override;
    virtual void SetParamIdxToPaint(int32_t inIndex);
    virtual bool IsBipolar() const { return false; }

    // ---- geometry, drawing and repaint hooks (the views give them a shape) -----------------------
    virtual juce::Rectangle<float> GetThumbBounds(float inPosition, float inThumbSize) const;
    // A span of a second value (a modulation amount) from a start position.
    virtual void PaintValueSpan(juce::Graphics& /*g*/, juce::Colour /*inColour*/, juce::Colour /*inOverlay*/,
                                bool /*inSymmetric*/, float /*inStart*/, float /*inLength*/)
    {
    }
    // The range between two positions; flags of the view (end ticks, glow).
    virtual void PaintRange(juce::Graphics& /*g*/, juce::Colour /*inColour*/, juce::Colour /*inOverlay*/,
                            float /*inLow*/, float /*inHigh*/, int32_t /*inFlags*/)
    {
    }
    // A marker of a parameter's position (-1: the painted parameter's).
    virtual void PaintValueMarker(juce::Graphics& /*g*/, juce::Colour /*inColour*/, juce::Colour /*inOverlay*/,
                                  int32_t /*inParamId*/, float /*inPosition*/)
    {
    }
    virtual void RepaintMarkerChange(float /*inOldPosition*/, float /*inNewPosition*/) { RepaintPaintedBounds(); }
    virtual void RepaintRanges(PositionRange /*inFirst*/, PositionRange /*inSecond*/) { RepaintPaintedBounds(); }
    virtual void PaintHighlightedRegion(juce::Graphics& g, const HighlightedRegion& inRegion, juce::Colour inColour,
                                        juce::Colour inOverlay, bool /*inFlag*/)
    {
        PaintValueMarker(g, inColour, inOverlay, -1, inRegion.mReference);
    }
    // The statistics of a history (feedback): the range and its mean; the plain slider marks the
    // mean only.
    virtual void PaintValueRange(juce::Graphics& g, const ValueRangeRecord& inRecord, juce::Colour inColour,
                                 juce::Colour inOverlay, int32_t inParamId)
    {
        PaintValueMarker(g, inColour, inOverlay, inParamId, inRecord.mMean);
    }
    virtual void RepaintValueRange(const ValueRangeRecord& /*inOld*/, const ValueRangeRecord& /*inNew*/)
    {
        RepaintPaintedBounds();
    }
    // A highlighted range of positions, its ends marked when asked; nothing on the plain slider.
    virtual void PaintHighlightedRange(juce::Graphics& /*g*/, juce::Colour /*inColour*/, juce::Colour /*inOverlay*/,
                                       bool /*inDisplayExtremities*/, bool /*inHover*/, float /*inStart*/,
                                       float /*inEnd*/)
    {
    }

    // ---- hooks of the views and the composer ---------------------------------------------------
    // The view's own attributes, read after the common ones.
    virtual void SetSpecificAttributes(const rapidxml::xml_node<char>* /*inNode*/, SShared& /*ioShared*/) {}
    // True when a feature took the action; the hook may change the parameter the action edits.
    virtual bool HandleMouseAction(int32_t /*inKind*/, const juce::MouseEvent& /*inEvent*/, int32_t& /*ioParamId*/)
    {
        return false;
    }
    virtual bool HandleMouseWheel(const juce::MouseEvent& /*inEvent*/, const juce::MouseWheelDetails& /*inWheel*/,
                                  int32_t& /*ioParamId*/)
    {
        return false;
    }
    // Whether the features may take the mouse here (a view keeps parts of itself from them).
    virtual bool FeaturesMayHandleMouse() const { return true; }
    virtual float GetDragSensitivity(const juce::MouseEvent& /*inEvent*/, int32_t /*inParamId*/, float /*inPosition*/)
    {
        return kAttributeSensitivity;
    }
    virtual DraggedValue ComputeDraggedValue(int32_t /*inParamId*/, float inBase, float inDifference)
    {
        return {inBase + inDifference, false};
    }
    // Writes the position (slider direction) to the parameter, snapped to its step or to the
    // mapping's precision, and tells the value signals; the position written, in slider direction.
    virtual float SetNormalizedValue(int32_t inParamId, const MappingTools::MappingVariant& inMapping, bool inFine,
                                     float inPosition);
    virtual bool IsMouseOverSlider() const { return isMouseOver(false); }
    virtual std::string GetViewName() const { return "slider"; }
    virtual const std::string& GetTypeName() const;

    // ---- for views and features ------------------------------------------------------------------
    // The step index of a position among that many values.
    static int32_t StepIndex(float inPosition, int32_t inCount);
    // SetNormalizedValue with the slider's mapping (when the element gave one and asked) or the
    // parameter's.
    float SetValueWithMapping(int32_t inParamId, bool inUseSliderMapping, bool inFine, float inPosition);
    // The parameter's position in slider direction (-1: the current parameter).
    float GetPosition(int32_t inParamId) const;
    // The painted parameter's position in slider direction, clamped to 0..1.
    float GetPaintedPosition() const;
    // The id of the current parameter (-1 without one).
    int32_t GetCurrentParamId() const;
    int32_t GetPaintedParamId() const;
    // The slider's mapping when the element gave one, else the parameter's.
    MappingTools::MappingVariant GetMappingFor(int32_t inParamId) const;
    // The index or the mapped value of the position, and its text for text views.
    float GetDisplayValue(int32_t inParamId) const;
    std::string GetDisplayText(int32_t inParamId, bool inUseParameterText, bool inWithUnit, int32_t inPrecision)
    {
        return FormatValue(inParamId, GetPosition(inParamId), inUseParameterText, inWithUnit, inPrecision);
    }
    // A position (slider direction) of the parameter as text: with the mapping, its value name
    // (discrete) or its value text, the unit after a blank when asked; without, the position
    // with that many decimals.
    std::string FormatValue(int32_t inParamId, float inPosition, bool inUseParameterText, bool inWithUnit,
                            int32_t inPrecision);
    // GetValueText's text of a position (slider direction) of the parameter.
    std::string ValueTextAt(int32_t inParamId, float inPosition);
    // The parameter's unit: the last word of the host's text of its value (empty without one).
    std::string GetParameterUnit(int32_t inParamId) const;
    // The pixel offset of the event along the drag axis in the current measurement.
    float GetDragOffset(const juce::MouseEvent& inEvent) const;
    // The sensitivity of a drag step: a hook's own answer, else the attributes' (fine, follow
    // mouse, raised for discrete parameters).
    float GetEffectiveSensitivity(const juce::MouseEvent& inEvent, int32_t inParamId, float inPosition);
    // One drag step to the event's pointer; the position reached.
    float DragTo(const juce::MouseEvent& inEvent, int32_t inParamId, bool inSnap, bool inRestart,
                 float inCurrentPosition, float inSensitivity);
    // Hovered (the pointer over the slider, its hover forced) or dragged.
    bool IsHoveredOrDragged() const { return IsHovered() || mDragging; }
    // A pair of values (normal, hover) through the hover state or the hover animation.
    float HoverDependent(float inNormal, float inHover) const;
    bool IsActive() const { return isEnabled() || mReactToMouseWhenDisabled; }
    // True while MIDI learn takes the mouse of the current parameter.
    bool MidiLearnTakesMouse();
    // The MIDI-learn overlay colour of the painted parameter (transparent without parameters).
    juce::Colour GetMidiOverlayColour() { return GetMidiOverlayColour(GetPaintedParamId()); }
    juce::Colour GetMidiOverlayColour(int32_t inParamId);
    // The tint the features give the drawing hooks for a parameter: its MIDI-learn overlay colour,
    // transparent white while none is shown.
    juce::Colour GetMidiTint(int32_t inParamId)
    {
        const juce::Colour overlay = GetMidiOverlayColour(inParamId);
        return overlay.getAlpha() != 0 ? overlay : juce::Colour(kUnsetArgb);
    }
    // The same while the slider takes the mouse; transparent white on a disabled slider that does not.
    juce::Colour GetActiveMidiOverlayColour() { return IsActive() ? GetMidiOverlayColour() : juce::Colour(kUnsetArgb); }
    // True when the painted parameter's MIDI-learn state painted its overlay; the overlay colour
    // is then the current colour.
    bool PaintMidiOverlay(juce::Graphics& g);
    juce::Colour GetDisabledColour() const { return mDisableColour; }
    // Starts a drag of the parameter at a position: its edit gesture begins, the drag measures
    // from the event's pointer.
    void BeginDrag(const juce::MouseEvent& inEvent, int32_t inParamId, float inPosition);

    int32_t mPaintingState = kPaintAll;
    int32_t mPaintedParamIdx = 0;
    int32_t mMouseParamId = -1;     // the parameter the next press acts on
    float mHoverAmount = 0.0f;
    bool mBlockDrag = false;        // while set, drags leave the value alone (features, actions)
    bool mDragging = false;
    float mReferenceHeight = 0.0f;  // the height after the view was built
    float mGhostValue = -1.0f;
    float mFineResidual = 0.0f;
    float mLastPaintedPosition = -1.0f;
    bool mScreenMeasurement = false;

protected:
    friend class ISliderTimerReset;
    friend class ISliderTimerHover;

    void ComputeFineResidual(float inMappedValue);
    // Begins and ends the edit gesture of a parameter's controller (once each).
    void BeginGesture(int32_t inParamId);
    void EndGesture();
    void ReleasePointer(const juce::MouseEvent& inEvent);
    void MoveInParent(float inPosition);
    void WheelStep(const juce::MouseEvent& inEvent, float inDelta);
    // The up-down resize cursor when enabled, the parent's cursor otherwise.
    void UpdateResizeCursor();
    void RegisterSliderSignalsAndSlots();
    bool IgnoresMouse() const { return !isEnabled() && !mReactToMouseWhenDisabled; }
    DeclarativeUI::IParameterController* ControllerOf(int32_t inParamId) const;
    float AxisOf(juce::Point<float> inPoint) const
    {
        return mDragDirection == kHorizontal ? inPoint.x : inPoint.y;
    }

    // The drag in progress.
    float mDragStartPosition = 0.0f;
    int32_t mDragParamId = -1;
    float mDragSensitivity = 0.0f;
    float mScreenAnchor = 0.0f;
    float mPressCoordinate = 0.0f;
    juce::Point<float> mPressScreenPoint;
    bool mOutOfRange = false;
    float mWheelDragOffset = 0.0f;
    float mWheelAccumulator = 0.0f;
    int32_t mMouseActionKind = kDrag;
    float mReleaseThreshold = 4.0f;
    juce::int64 mLastWheelTime = 0;
    DeclarativeUI::IParameterController* mGestureController = nullptr;

    ISliderTimerReset mTimerReset{*this};
    ISliderTimerHover mTimerHover{*this};
    std::unique_ptr<DeclarativeUI::Signal<void(double, double)>> mValueScaledChangedSignal;
    std::unique_ptr<DeclarativeUI::Signal<void(int)>> mMouseWheelMoveSignal;
};

} // namespace Corvane::JuceCorvaneLib
