#pragma once
// ModulableButton ("modbutton"): an on/off button bound to a parameter that is also a destination
// of the modulation manager. Its parameters: 0 the on/off value, 1 the modulation (on/off, two
// values), 2 optionally the assignment feedback (four values: Off, not assigned and off, not
// assigned and on, On). In modulation mode a click toggles the modulation instead of the value,
// the button is filled with "mod-color" while the modulation is on, and "HasModulation" tells it.
// Outside modulation mode a feedback of 1 or 2 (the value driven by a modulation) disables the
// button and shows "img-assigned-off" or "img-assigned-on".
// Threads: the message thread.

#include "jucecorvanelib/src/widgets/ModulationManagerDest.h"
#include "jucecorvanelib/src/widgets/buttons/ButtonControlled.h"

#include <memory>

namespace Corvane::JuceCorvaneLib
{

class ModulableButton : public ButtonControlled, public ModulationManagerDest
{
public:
    // CException for fewer than two parameters, a modulation that is not on/off, a feedback that
    // has not four values.
    static ModulableButton* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                   SShared& ioShared);
    ModulableButton(const std::string& inName, bool inIsToggle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                    const std::vector<uint32_t>& inParamIds);
    ~ModulableButton() override;

    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void PaintContent(juce::Graphics& g) override;
    void ParameterValueChanged(int32_t inParamId) override;
    void GetParamsToDisplay(std::vector<DeclarativeUI::ParamDisplayInfo>& ioInfos) override;

    int32_t GetAmountParamIndex() override { return 1; }
    int32_t GetActivatedParamIndex() override { return -1; }
    int32_t GetDestAssignedParamIndex() override { return -1; }
    void SetDestIndex(size_t) override {}
    float GetNeutralAmount() override { return 0.0f; }
    void SetModulationEditMode(bool inOn) override;

    bool IsInModulationMode() const { return mModulationMode; }
    int32_t GetFeedbackState() const { return mFeedbackState; }
    juce::Colour mModColour{0xFFE88723u};

private:
    bool IsModulationOn() const;
    void ToggleModulation();
    void UpdateEnablement();

    bool mPressTakenForAssignment = false;
    bool mModulationMode = false;
    bool mHasFeedback = false;
    int32_t mFeedbackState = 0;
    DeclarativeUI::Signal<void(int)> mHasModulationSignal;
};

} // namespace Corvane::JuceCorvaneLib
