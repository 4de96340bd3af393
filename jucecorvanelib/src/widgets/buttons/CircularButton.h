#pragma once
// CircularButton, element "circularbutton": a Button bound to one discrete parameter that moves
// it to another of its values on each click: "step" values on (negative: down), wrapping past
// the ends unless "wrap" is false, never stopping on the indices of "values-skipped" (changed at
// run time by the slot "SetValueSkipped"). It does not show the parameter: it looks pressed while
// the mouse button is held.
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"

#include <unordered_set>

namespace Corvane::JuceCorvaneLib
{

class CircularButton : public Button, public DeclarativeUI::IViewControlled
{
public:
    // The element's creator; the caller owns the result. Attribute errors throw CException.
    static CircularButton* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);

    // CException when the skipped values are as many as the parameter's values, or more.
    CircularButton(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                   uint32_t inParamId, int32_t inStep, bool inWrap, std::unordered_set<int32_t> inSkipped);
    ~CircularButton() override;

    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    bool RegisterSlotImpl(const std::string& inName) override;
    // Changes from elsewhere do not touch the button.
    void ParameterValueChanged(int32_t /*inParamId*/) override {}

    // Writes the next value in one edit (even when it equals the current one).
    void GoToNextValue();
    void SetValueSkipped(int32_t inIndex, bool inSkipped);

private:
    int32_t mStep;
    bool mWrap;
    bool mMouseDownHandled = false;
    std::unordered_set<int32_t> mValuesSkipped;
};

} // namespace Corvane::JuceCorvaneLib
