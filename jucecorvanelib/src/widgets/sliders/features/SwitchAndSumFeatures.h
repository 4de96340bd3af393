#pragma once
// Two features that tie a slider's value to another parameter:
// - WithSwitch ("switch", "magneticswitch", "magneticfaderswitch"): pushing on past the end of the
//   travel (the minimum, or the maximum with "switch-on-max") by more than "switch-sensitivity"
//   engages the parameter titled "Switch" (it takes "switch-on-state") and shows "switch-img" in
//   place of the slider; pulling back, a click without movement, a double click or a wheel step
//   away from the end releases it. "tooltip-on" and "tooltip-off" name the state in the tooltip.
// - WithParamSum ("parametersum"): the parameters titled "sum-base", "sum-offset" and "sum-result"
//   (the main one without that title) keep result = base + offset, on normalised or, with
//   "sum-mapped-values", displayed values; the offset reads "positive", "negative" or "bipolar".
// Threads: the message thread.

#include "jucecorvanelib/src/widgets/sliders/SliderComposer.h"

namespace Corvane::JuceCorvaneLib
{

class WithSwitch : public SliderFeature
{
public:
    static void AddAttributesToMap(DeclarativeUI::AttributesMap& ioMap);
    // CException for an unknown image, both ends given, or no parameter titled "Switch".
    void SetAttributes(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared,
                       const SParameterAttribute& inParameters);
    void PaintFeature(juce::Graphics& g);
    void ParameterValueChanged(int32_t inParamId);
    void GetParamsToDisplay(std::vector<DeclarativeUI::ParamDisplayInfo>& ioInfos);
    bool HandleMouseAction(int32_t inKind, const juce::MouseEvent& inEvent, int32_t& ioParamId);

    bool mSwitchOn = false;
    bool mSwitchOnMin = true;
    float mOnValue = 1.0f;
    float mOffValue = 0.0f;
    std::string mTooltipOn;
    std::string mTooltipOff;
    float mSwitchSensitivity = 0.0f;
    int32_t mSwitchParamIndex = -1;
    float mMouseAnchor = 0.0f;

private:
    float EndValue() const { return mSwitchOnMin ? 0.0f : 1.0f; }
    float MouseCoordinate(const juce::MouseEvent& inEvent) const;
    void Write(int32_t inParamId, float inValue);
    void Engage(const juce::MouseEvent& inEvent, bool inOn);
};

class WithParamSum : public SliderFeature
{
public:
    enum OffsetType : uint8_t
    {
        kPositive = 0,
        kNegative = 1,
        kBipolar = 2,
    };
    // CException without "sum-base" or "sum-offset", or for an unknown "sum-offset-type".
    void SetAttributes(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared,
                       const SParameterAttribute& inParameters);
    void ParameterValueChanged(int32_t inParamId);

    float GetBaseValue() const;
    float GetOffsetValue() const;
    float GetResultValue() const;
    void SetResult(float inValue);
    void SetOffset(float inValue);

    int32_t mBaseIndex = -1;
    int32_t mOffsetIndex = -1;
    int32_t mResultIndex = 0;
    OffsetType mOffsetType = kBipolar;
    bool mMappedValues = false;
    bool mUpdateOffset = true;
    bool mSettingResult = false;
    bool mSettingOffset = false;

private:
    float Value(int32_t inIndex, bool inMapped) const;
    void Write(int32_t inIndex, float inValue, bool& ioGuard);
};

} // namespace Corvane::JuceCorvaneLib
