#pragma once
// Four features that show more of a slider's values, taking no gesture of their own:
// - WithGhost (feature set "ghost"): a span in "ghost-color" from the value to the ghost value
//   the slider is told from outside;
// - WithSecondaryParam ("double"): the parameter titled "secondary" is edited by gestures with
//   shift, ctrl or the right button, listed in the tooltip, and drawn as a marker beside the
//   main value with "show-both-params";
// - WithHideOnDefaultValue: a cover in "hidding-color" (or, with "hide-component-mode", a fully
//   transparent slider) while the value sits exactly at its default;
// - WithVaryingColor: the background's alpha grows with the distance from "alpha-origin", or its
//   colour is blended from "neutral-color" towards "positive-color" or "negative-color".
// Threads: the message thread.

#include "jucecorvanelib/src/widgets/sliders/SliderComposer.h"

namespace Corvane::JuceCorvaneLib
{

class WithGhost : public SliderFeature
{
public:
    static void AddAttributesToMap(DeclarativeUI::AttributesMap& ioMap);
    void SetAttributes(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared,
                       const SParameterAttribute& inParameters);
    void PaintFeature(juce::Graphics& g);

    juce::Colour mGhostColour{0x3FFFFFFFu};
};

class WithSecondaryParam : public SliderFeature
{
public:
    static void AddAttributesToMap(DeclarativeUI::AttributesMap& ioMap);
    // CException "(<name>) WithSecondaryParam requires a multiple-param with title "secondary" ".
    void SetAttributes(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared,
                       const SParameterAttribute& inParameters);
    void PaintFeature(juce::Graphics& g);
    bool HandleMouseAction(int32_t inKind, const juce::MouseEvent& inEvent, int32_t& ioParamId);
    float GetDragSensitivity(const juce::MouseEvent& inEvent, int32_t inParamId, float inPosition);
    void GetParamsToDisplay(std::vector<DeclarativeUI::ParamDisplayInfo>& ioInfos);
    void ParameterValueChanged(int32_t inParamId);

    juce::Colour mSecondaryColour{0xFFFFFFFFu};
    bool mShowBothParams = false;
    bool mHideSecondaryTooltip = false;
    int32_t mSecondaryIndex = 0;
    bool mSecondaryActive = false;
    float mLastSecondaryValue = -1.0f;
};

class WithHideOnDefaultValue : public SliderFeature
{
public:
    static void AddAttributesToMap(DeclarativeUI::AttributesMap& ioMap);
    void SetAttributes(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared,
                       const SParameterAttribute& inParameters);
    void PaintFeature(juce::Graphics& g);
    void ParameterValueChanged(int32_t inParamId);
    // Whether the painted value is exactly its default.
    bool IsAtDefault() const;

    juce::Colour mHiddingColor{0xFF555555u};
    bool mHideComponentMode = false;
};

class WithVaryingColor : public SliderFeature
{
public:
    static void AddAttributesToMap(DeclarativeUI::AttributesMap& ioMap);
    // CException "(<name>) WithVaryingColor: Invalid min alpha" (max alpha, alpha origin).
    void SetAttributes(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared,
                       const SParameterAttribute& inParameters);
    void ParameterValueChanged(int32_t inParamId);
    // The background colour at a position, from the current one.
    juce::Colour ColourAt(float inPosition, juce::Colour inCurrent) const;

    float mAlphaOrigin = 0.5f;
    float mMinAlpha = 0.5f;
    float mMaxAlpha = 1.0f;
    float mAlphaRange = 1.0f;
    juce::Colour mPositiveColor{0x00FFFFFFu};
    juce::Colour mNeutralColor{0x00FFFFFFu};
    juce::Colour mNegativeColor{0x00FFFFFFu};
};

} // namespace Corvane::JuceCorvaneLib
