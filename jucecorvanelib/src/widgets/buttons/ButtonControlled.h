#pragma once
// ButtonControlled, elements "buttoncontrolled" and "icon-buttoncontrolled": a Button bound to
// one parameter. Its state mirrors the parameter (a continuous parameter reads on above 0, a
// discrete one on its on-value's step); a click writes the value of the new state inside one edit
// gesture. "invert" exchanges the roles of the two values, "midi-only" never writes, and
// "automatic-reset-ms" fades the button out when the parameter goes off.
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"

#include <memory>

namespace Corvane::JuceCorvaneLib
{

class ButtonControlled;

// The automatic reset: a fade of the button's opacity in 10 ms steps, the button switching off
// once it is below half.
class ButtonTimerReset : public juce::Timer
{
public:
    explicit ButtonTimerReset(ButtonControlled& inButton) : mButton(inButton) {}
    void timerCallback() override;

    int mResetTimeMs = 0;
    int mStepsLeft = 0;
    float mStartAlpha = 0.0f;

private:
    ButtonControlled& mButton;
};

class ButtonControlled : public Button, public DeclarativeUI::IViewControlled
{
public:
    // The element's creator; the caller owns the result. Attribute errors throw CException.
    static ButtonControlled* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                    SShared& ioShared);

    // A bound button of the class (a ButtonControlled or one derived with the same constructor)
    // made from its element: parameter, toggle attributes, then InitBoundFromXML.
    template <class T>
    static std::unique_ptr<T> CreateBound(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                          SShared& ioShared);
    // What every bound button reads of its element: toggle look, icon and switch, values, the
    // parameter's ids and its tooltip.
    void InitBoundFromXML(const rapidxml::xml_node<char>* inNode, SShared& ioShared, const ToggleAttributes& inToggle,
                          const SParameterAttribute& inParameter);
    static DeclarativeUI::IParameterControllerGenerator* GeneratorOf(SShared& ioShared);

    ButtonControlled(const std::string& inName, bool inIsToggle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                     uint32_t inParamId);
    ~ButtonControlled() override;

    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void UpdateAfterChildrenLoading() override;
    const DeclarativeUI::AttributesMap& GetAttributesMap() const override;
    void SetToggleState(bool inState) override;
    void ParameterValueChanged(int32_t inParamId) override;
    // The state's value into the parameter (one edit), unless it holds it already.
    virtual void PushStateToParameter();

    // "invert", "automatic-reset-ms", the on and off values and "midi-only".
    void SetButtonControlledAttributes(const rapidxml::xml_node<char>* inNode, SShared& ioShared);

    float GetStateOnValue() const { return mStateOnValue; }
    // The value a switch on writes (the modulation manager makes it a selection value).
    void SetStateOnValue(float inValue) { mStateOnValue = inValue; }
    float GetStateOffValue() const { return mStateOffValue; }
    bool IsResetRunning() const { return mTimerReset.isTimerRunning(); }

private:
    friend class ButtonTimerReset;
    float ReadStateValue(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle,
                         SShared& ioShared, const char* inPlain, const char* inDiscrete, float inDefault);

    bool mInvert = false;
    float mStateOnValue = 1.0f;
    float mStateOffValue = 0.0f;
    bool mMidiOnly = false;
    ButtonTimerReset mTimerReset{*this};
    bool mMouseDownHandled = false;
};

template <class T>
std::unique_ptr<T> ButtonControlled::CreateBound(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                 SShared& ioShared)
{
    const SParameterAttribute parameter = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    const ToggleAttributes toggle = ReadToggleAttributes(inNode, ioShared);
    auto button = std::make_unique<T>(inName, toggle.mIsToggle, GeneratorOf(ioShared), uint32_t(parameter.mParamId));
    button->InitBoundFromXML(inNode, ioShared, toggle, parameter);
    return button;
}

} // namespace Corvane::JuceCorvaneLib
