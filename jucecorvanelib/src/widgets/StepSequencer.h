#pragma once
// StepSequencer: a row of step sliders (its children, each bound to its own parameter) that one
// gesture draws across. The sequencer takes the mouse over the whole row: the draw tool writes the
// value under the pointer into the step under it, the line tool a straight line from the press to
// the pointer, the reset tool the reset value. A popup-menu press with the draw tool lets the
// pressed slider drag itself for that gesture. The host follows one edit gesture at a time: each
// step's gesture is open while the pointer draws it, and the steps of one mouse gesture make one
// undo step.
//
// Its own parameters, by position in its list (n = max step): 0 the active length, 1 the playing
// position, then with "link" the n link parameters, with "accent" the n accent parameters, then
// two optional grid choices (their value names, decimal integers, replace the divisions offered
// for the vertical and the horizontal grid lines).
//
// Slots: "SelectCurrentTool" (int: 0 draw, 1 line, 2 reset), "EraseAll", "Randomize",
// "ShiftLeft", "ShiftRight" (the active steps rotated). A slot's edits are one gesture.
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"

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

struct SStepSequencerAttribute
{
    juce::Colour mAccentColour{0u};
    juce::Colour mCurrentColour{0u};
    juce::Colour mAxisColour{0u};
    bool mDrawGradient = true;
    float mGradientAlpha = 0.3f;
    float mResetValue = 0.5f;
    float mStepMargin = 4.0f;
    bool mGlowOnAxis = false;
    // Absent "max-step" and "min-step": sixteen steps, an active length of 1 to 16.
    size_t mMaxStep = 16;
    size_t mMinStep = 1;
    bool mLink = true;
    bool mAccent = true;
    bool mAutoLayout = false;
    bool mUniformStepsColour = false;
    juce::Colour mGridColour{0u};
    size_t mHorizontalGrid = 1;
    size_t mVerticalGrid = 1;

    // The element's attributes, then its predefined style's.
    static SStepSequencerAttribute Read(const rapidxml::xml_node<char>* inNode, SShared& ioShared);
};

class StepSequencer : public DeclarativeUI::SmartComponent,
                      public DeclarativeUI::IViewControlled,
                      public DeclarativeUI::ISmartComponentListener
{
public:
    enum Tool : int32_t
    {
        kDraw = 0,
        kLine = 1,
        kReset = 2,
        kSliderDrags = 3,   // a popup-menu press with the draw tool, for that gesture only
    };

    // The element "step-sequencer"; CException for a configuration error.
    static StepSequencer* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);

    StepSequencer(const std::string& inName, const SStepSequencerAttribute& inAttributes,
                  DeclarativeUI::IParameterControllerGenerator* inGenerator, const std::vector<uint32_t>& inParamIds);
    ~StepSequencer() override;

    // The step sliders: every child, in document order; CException when they are not max step.
    void UpdateAfterChildrenLoading() override;
    void UpdateLayout() override;
    void PaintContent(juce::Graphics& g) override;
    void PaintOverlay(juce::Graphics& g) override;
    bool RegisterSlotImpl(const std::string& inName) override;
    void ParameterValueChanged(int32_t inParamId) override;

    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;

    void SelectCurrentTool(int32_t inTool);
    void EraseAll();
    void Randomize();
    // inLeft: every active step takes the value of the next, the first goes last.
    void ShiftSteps(bool inLeft);

    // The value (0..1, clamped) of a step through its slider's mapping and inversion; the step's
    // edit gesture opens with its write, closing another step's. Steps or sliders that do not
    // exist are ignored.
    void SetStepValue(size_t inStep, float inValue);
    // The step's value as its slider shows it (0 without a slider).
    float GetStepValue(size_t inStep) const;
    // Closes the open edit gesture and the undo step of the gesture.
    void EndGestures();
    // The step whose slider's left edge is the last at or left of x (sequencer coordinates).
    size_t StepAt(float inX) const;

    int32_t GetActiveTool() const { return mActiveTool; }
    int32_t GetSelectedTool() const { return mSelectedTool; }
    size_t GetPlayingStep() const { return mPlayingStep; }
    size_t GetActiveLength() const { return mActiveLength; }
    size_t GetHorizontalGrid() const { return mHorizontalGrid; }
    size_t GetVerticalGrid() const { return mVerticalGrid; }
    const std::vector<DeclarativeUI::SmartComponent*>& GetSteps() const { return mSteps; }
    // The alpha factor of vertical grid line i among N divisions.
    static float GridLineFactor(size_t inLine, size_t inDivisions);

private:
    void ApplyTool(float inX, float inY);
    // The active tool at a point of the row, then the steps' appearance.
    void DrawAt(float inX, float inY);
    void EndEditedStep();
    void UpdateFromParameters();
    void UpdateStepAppearance();
    void SetSliderOwnDrag(bool inOwnDrag);
    float ParamValue(size_t inIndex) const;
    // The id at a position of the parameter list (kNoParam outside it).
    uint32_t IdAt(size_t inIndex) const;
    // A slot's edits: one gesture, closed at once.
    template <class F>
    void AsOneGesture(F&& inEdit)
    {
        inEdit();
        EndGestures();
    }

    SStepSequencerAttribute mAttributes;
    std::vector<float> mLinkValues;
    std::vector<int> mUnlinkedWidths;
    std::vector<float> mAccentValues;
    int32_t mActiveTool = kDraw;
    int32_t mSelectedTool = kDraw;
    size_t mAnchorStep = 0;
    float mAnchorValue = 0.0f;
    size_t mCurrentStep = 0;
    float mCurrentValue = 0.0f;
    size_t mPlayingStep = 0;
    size_t mActiveLength = 0;
    std::vector<uint32_t> mIds;
    size_t mFirstLink = 2;
    size_t mFirstAccent = 2;
    size_t mGridChoiceA = 2;
    size_t mGridChoiceB = 3;
    juce::Colour mStepBackgroundColour;
    juce::Colour mStepColour;
    juce::Colour mDimmingColour;
    std::vector<DeclarativeUI::SmartComponent*> mSteps;
    // The step whose edit gesture is open, and whether the gesture's undo step is.
    DeclarativeUI::SmartComponent* mEdited = nullptr;
    bool mTransactionOpen = false;
    DeclarativeUI::SmartComponent* mSelfDragging = nullptr;
    bool mPressed = false;
    size_t mHorizontalGrid;
    size_t mVerticalGrid;
    std::vector<uint8_t> mGridChoicesA{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16, 24, 32};
    std::vector<uint8_t> mGridChoicesB;
};

} // namespace Corvane::JuceCorvaneLib
