#pragma once
// The increment feature (type "increment"): each click steps the bound discrete parameter by
// "increment" values (reduced modulo the value count, keeping its sign), wrapping at the ends
// unless "wrap" is false and never landing on the indices of "skip-values". The button is always
// momentary; the step is written on release, or on press with "trig-on-mouse-down", and the other
// edge writes the current value back. Parameter changes never change the button's state.
// Threads: message thread.

#include "jucecorvanelib/src/widgets/buttons/IButton.h"

namespace Corvane::JuceCorvaneLib
{

struct IncrementButton
{
    static constexpr const char* kType = "increment";
};

class WithParamIncrement : public ButtonFeature
{
public:
    // CException without a parameter, for a continuous one, for a skipped index out of range and
    // when every value is skipped.
    void SetFeatureAttributes(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle,
                              SShared& ioShared) override;
    std::optional<float> GetFeatureValueForState(bool inState) override { return GetNextValue(inState); }
    std::optional<bool> GetFeatureStateFromParameter() override { return GetButton().GetToggleState(); }
    float GetNextValue(bool inState);
    static DeclarativeUI::AttributesMap AddAttributesToMap(DeclarativeUI::AttributesMap inMap);

    int32_t mIncrement = 1;
    bool mWrap = true;
    std::vector<uint8_t> mAllowedValues;
};

} // namespace Corvane::JuceCorvaneLib
