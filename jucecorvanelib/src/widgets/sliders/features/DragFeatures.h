#pragma once
// Four features that change how a slider answers the mouse, drawing nothing:
// - WithMappedSensitivity: the drag sensitivity follows the value through a curve (from
//   "min-sensitivity" to "max-sensitivity"), optionally as the distance from the default;
// - WithParamConstrainer: dragged values stay between two other parameters of the slider (titled
//   "constrain-upper" and "constrain-lower"), each with a margin;
// - WithCustomResetValue: a double click resets to "custom-reset-value" instead of the default;
// - WithDiscretization: dragged values snap to "steps" steps of the displayed range, optionally
//   only while the keys of "apply-discretization-only-on" are down.
// Threads: the message thread.

#include "jucecorvanelib/src/widgets/sliders/SliderComposer.h"

namespace Corvane::JuceCorvaneLib
{

class WithMappedSensitivity : public SliderFeature
{
public:
    static void AddAttributesToMap(DeclarativeUI::AttributesMap& ioMap);
    // CException "(<name>) WithMappedSensitivity: Invalid min sensitivity" (or max) for a bound
    // that is not above 0.
    void SetAttributes(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared,
                       const SParameterAttribute& inParameters);
    float GetDragSensitivity(const juce::MouseEvent& inEvent, int32_t inParamId, float inPosition);

    bool mBipolarSensitivity = false;
    MappingTools::MappingVariant mSensitivityMapping;
};

class WithParamConstrainer : public SliderFeature
{
public:
    static void AddAttributesToMap(DeclarativeUI::AttributesMap& ioMap);
    // CException when neither limit parameter is titled.
    void SetAttributes(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared,
                       const SParameterAttribute& inParameters);
    void ParameterValueChanged(int32_t inParamId);
    DraggedValue ComputeDraggedValue(int32_t inParamId, float inBase, float inDelta);

    float mUpperMargin = 0.0f;
    float mLowerMargin = 0.0f;
    int32_t mUpperIndex = -1;
    int32_t mLowerIndex = -1;
    float mUpperBound = 1.0f;
    float mLowerBound = 0.0f;

private:
    int32_t IdAt(int32_t inIndex) const;
};

class WithCustomResetValue : public SliderFeature
{
public:
    static void AddAttributesToMap(DeclarativeUI::AttributesMap& ioMap);
    void SetAttributes(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared,
                       const SParameterAttribute& inParameters);
    bool HandleMouseAction(int32_t inKind, const juce::MouseEvent& inEvent, int32_t& ioParamId);

    float mCustomResetValue = 0.5f;
    bool mUseCustomReset = true;
};

class WithDiscretization : public SliderFeature
{
public:
    static void AddAttributesToMap(DeclarativeUI::AttributesMap& ioMap);
    void SetAttributes(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared,
                       const SParameterAttribute& inParameters);
    DraggedValue ComputeDraggedValue(int32_t inParamId, float inBase, float inDelta);

    int32_t mNbDiscretizationSteps = -1;
    uint32_t mOnlyOnModifiers = 0;   // juce::ModifierKeys flags; 0: always
};

// The index of a title among the slider's parameter titles; -1 when absent.
int32_t FindParamTitle(const SParameterAttribute& inParameters, const std::string& inTitle);

} // namespace Corvane::JuceCorvaneLib
