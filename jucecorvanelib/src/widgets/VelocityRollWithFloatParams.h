#pragma once
// VelocityRollWithFloatParams (element "velocityroll"): the step lane beside a piano roll bound to
// float parameters. Its child sliders ("<roll>_Slider_S<s>_I<i>", each bound to its own velocity
// parameter and drawn with the fader feature) stand for the notes of every step and voice: the
// roll shows a slider while its voice holds a note of a step that is on, gives it the note's
// width and the colour of its velocity, outlines the selected ones and drags all selected sliders
// by the offset of the one the pointer holds. A click selects a note and tells
// "CurentNoteChanged" (step, voice); "SetEditedNote" (step, voice) adds one to the selection,
// (-1, -1) clears it. Parameters: "IsRunning", "PositionPointerCurrentStep",
// "PositionPointerInStep", then Pitch, Length and Velocity of every step and voice, "StepState"
// of every step, "TrackLength" and "OnOff".
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/widgets/PianoRollWithFloatParams.h"

namespace Corvane::JuceCorvaneLib
{
class ISlider;

class VelocityRollWithFloatParams : public PianoRoll, public DeclarativeUI::ISmartComponentListener
{
public:
    static VelocityRollWithFloatParams* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                               SShared& ioShared);
    VelocityRollWithFloatParams(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                const std::vector<uint32_t>& inRoleIds, uint32_t inSteps, uint32_t inItems, bool inEdit,
                                const PianoRollWithFloatParams::ParamsIdx& inIndices);
    ~VelocityRollWithFloatParams() override;

    // CException "Missing sliders" when a step's voice has no slider child.
    void UpdateAfterChildrenLoading() override;
    void UpdateLayout() override;
    void ParameterValueChanged(int32_t inParamId) override;
    void WriteNotesToParameters() override;
    juce::Colour GetNoteColour(float inVelocity) const override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseDown(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;

    void RefreshSlider(size_t inIndex);
    void ClearSelection();
    void SelectNote(int32_t inStep, int32_t inItem);
    const std::vector<PianoRollCell>& GetSelection() const { return mSelection; }   // step, item
    ISlider* GetSlider(size_t inIndex) const { return inIndex < mSliders.size() ? mSliders[inIndex] : nullptr; }

private:
    void Forward(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent, int inKind);
    void SetSliderAttribute(ISlider& ioSlider, const char* inName, const DeclarativeUI::AttributeValue& inValue);

    uint32_t mItems;
    PianoRollWithFloatParams::ParamsIdx mIndices;
    std::vector<ISlider*> mSliders;
    std::vector<PianoRollCell> mSelection;   // mRow the step, mStep the item
    std::vector<juce::Point<float>> mAnchors;
    bool mForwarding = false;
    DeclarativeUI::Signal<void(int, int)> mCurrentNoteSignal;
};

} // namespace Corvane::JuceCorvaneLib
