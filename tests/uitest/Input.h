#pragma once
// Input as a person gives it. With a component on the desktop (a peer exists) mouse and keys go
// through the peer, JUCE's own event path (hit testing, enter/exit, drags, listeners); offscreen
// they go to the component under the point. XdoTool sends real X11 input to the private server.

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

namespace Corvane::Test {

// Positions are in the coordinates of inTop.
void MouseMove(juce::Component& inTop, juce::Point<float> inPosition);
void MouseClick(juce::Component& inTop, juce::Point<float> inPosition,
                juce::ModifierKeys inButton = juce::ModifierKeys::leftButtonModifier);
void MouseDrag(juce::Component& inTop, juce::Point<float> inFrom, juce::Point<float> inTo, int inSteps = 8);
void MouseWheel(juce::Component& inTop, juce::Point<float> inPosition, float inDeltaY);
// To the keyboard focus of inTop's window when it is on the desktop, else to inTarget.
bool PressKey(juce::Component& inTarget, const juce::KeyPress& inKey);

// Runs xdotool with the arguments on the private X server; whether it succeeded.
bool XdoTool(const std::vector<std::string>& inArguments);

} // namespace Corvane::Test
