#pragma once
// Two features that tie a slider's gestures to a second parameter:
// - WithNotifyOnMouseUp (feature set "mouseupnotifier"): at the release, the slider's value is
//   copied into the parameter titled "secondary" (at a double click, the default), so that a
//   costly parameter changes only at the end of a gesture;
// - WithMouseDownParam (feature set "mousedownparam"): the slider's second parameter is 1 while
//   the mouse is pressed on the slider and 0 after the release.
// Threads: the message thread.

#include "jucecorvanelib/src/widgets/sliders/SliderComposer.h"

namespace Corvane::JuceCorvaneLib
{

class WithNotifyOnMouseUp : public SliderFeature
{
public:
    // CException without a parameter titled "secondary".
    void SetAttributes(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared,
                       const SParameterAttribute& inParameters);
    bool HandleMouseAction(int32_t inKind, const juce::MouseEvent& inEvent, int32_t& ioParamId);

    int32_t mNotifyIndex = -1;
};

class WithMouseDownParam : public SliderFeature
{
public:
    // CException without a parameter titled "mouse-down-param".
    void SetAttributes(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared,
                       const SParameterAttribute& inParameters);
    bool HandleMouseAction(int32_t inKind, const juce::MouseEvent& inEvent, int32_t& ioParamId);

    int32_t mMouseDownIndex = -1;
};

} // namespace Corvane::JuceCorvaneLib
