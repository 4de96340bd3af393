#pragma once
// TranceGateSequencerEditor: the circular trance-gate step editor (element
// "trance-gate-sequencer-editor"). A looping pattern of 2 to 32 gate steps drawn as a ring, step 0
// at twelve o'clock and the others clockwise; a run of tied on steps is one segment. Its
// parameters, by role: "steps" (32 bytes, one per step, nonzero when the gate is on), "ties" (32
// bytes, nonzero when step i is tied to step i + 1), "nb-steps" (31 values: the step count minus
// 2), and the optional "current-step" (the step played), "rotate-left" and "rotate-right"
// (triggers). Only the first step-count entries of the arrays belong to the pattern.
//
// Mouse: a left click switches an off step on at once and an on step off on release; a right
// click switches an on step off; a left drag from an off step switches on every step it reaches, a
// left drag from an on step extends that gate (ties), a right drag erases; reversing the drag
// undoes the steps painted since the press. Gaps and the centre let the mouse through.
//
// Slots, created on the first request for their name: "RotateLeft", "RotateRight" and
// "DuplicateSequence" transform the pattern and write it back (step-on array, tie array, then the
// step count as a 4-byte block); "SetStepOnColor" and "SetCurrentStepOnColor" take a hexadecimal
// ARGB text (anything else gives transparent white).
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace rapidxml
{
template <class Ch>
class xml_node;
}

namespace Corvane::JuceCorvaneLib
{
struct SShared;

class TranceGateSequencerEditor : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    static constexpr int kMaxSteps = 32;
    static constexpr int kMinSteps = 2;
    using Steps = std::array<uint8_t, size_t(kMaxSteps)>;
    enum Role : size_t
    {
        kStepsRole = 0,
        kTiesRole,
        kCountRole,
        kCurrentStepRole,
        kRotateLeftRole,
        kRotateRightRole,
        kRoleCount
    };
    static const std::vector<std::string>& RoleNames();
    enum DragMode : int
    {
        kNoDrag = 0,
        kSwitchOn = 1,
        kExtend = 2,
        kErase = 3,
    };
    // Gap trimmed at both ends of every segment, in radians.
    static constexpr float kGap = 0.018849557f;

    // The element's creator: the parameters by role title, then the colour attributes.
    static TranceGateSequencerEditor* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                             SShared& ioShared);

    // inParamIds: by role (at least steps, ties and count; an optional role may be kNoParam);
    // CException "<name>: Missing required parameter <role>." for a missing required one.
    TranceGateSequencerEditor(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                              const std::vector<uint32_t>& inParamIds);
    ~TranceGateSequencerEditor() override;

    bool RegisterSlotImpl(const std::string& inName) override;
    // Takes the arrays, the step count, the current step or a trigger from the parameters.
    void ParameterValueChanged(int32_t inParamId) override;
    void PaintContent(juce::Graphics& g) override;
    void UpdateLayout() override;
    bool hitTest(int inX, int inY) override;
    void mouseMove(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    // The colour attributes of the element (then its style node).
    void ReadAttributes(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inFallback,
                        const SShared& inShared);

    void RotateLeft();
    void RotateRight();
    // Appends a copy of the active steps (16 steps at most), the seam's tie cleared.
    void DuplicateSequence();

    // The first of the active steps whose segment holds the point, -1 for none.
    int StepAtPoint(juce::Point<float> inPoint) const;
    // The step of the pointer's angle around the centre.
    int StepAtAngle(juce::Point<float> inPoint) const;
    // The merged segment drawn from a step (empty inside a tied run).
    const juce::Path& GetDrawPath(int inStep) const { return mRecords[size_t(inStep)].mDraw; }

    int GetStepCount() const { return mStepCount; }
    const Steps& GetStepOn() const { return mStepOn; }
    const Steps& GetTies() const { return mTies; }
    int GetCurrentStep() const { return int(mCurrentStep); }
    int GetDragMode() const { return mDragMode; }
    juce::Colour GetStepOnColour() const { return mStepOnColour; }
    juce::Colour GetCurrentStepOnColour() const { return mCurrentStepOnColour; }

private:
    struct StepRecord
    {
        float mEndAngle = 0.0f;
        juce::Path mSegment;
        juce::Path mDraw;
    };

    void PublishPattern();
    void FullLayout();
    void MergeLayout();
    juce::Rectangle<float> RingBounds() const;
    juce::Path Segment(float inStart, float inEnd) const;
    void PaintHighlightedStep(juce::Graphics& g, int inStep, juce::Colour inColour);
    void SwitchOff(int inStep);
    void ApplyMove(int inStep, bool inBackwards);
    void RevertMove(int inPrevious, bool inBackwards);
    uint32_t IdOf(Role inRole) const { return mIds[inRole]; }

    int mStepCount = kMaxSteps;
    // The count last read from the count parameter.
    int mParamStepCount = kMaxSteps;
    uint32_t mCurrentStep = 0;
    Steps mStepOn{};
    Steps mTies{};
    std::array<uint32_t, kRoleCount> mIds;
    std::array<StepRecord, size_t(kMaxSteps)> mRecords;
    juce::Colour mStepOffColour{0xFF000000u};
    juce::Colour mStepOnColour{0xFF0000FFu};
    juce::Colour mStepHoverColour{0xFF00FFFFu};
    juce::Colour mStepHoverOnColour{0xFF00FFFFu};
    juce::Colour mCurrentStepOnColour{0xFFFFC0CBu};
    juce::Colour mCurrentStepOffColour{0xFFFFC0CBu};

    int mDragMode = kNoDrag;
    bool mDragBackwards = false;
    bool mReverting = false;
    int mHoveredStep = 0;
    bool mHovering = false;
    int mPressedStep = 0;
    bool mPressedOnStep = false;
    bool mPressedWasOn = false;
    int mSnapshotCount = kMaxSteps;
    Steps mSnapshotOn{};
    Steps mSnapshotTies{};
};

} // namespace Corvane::JuceCorvaneLib
