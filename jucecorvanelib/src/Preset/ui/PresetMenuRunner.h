#pragma once
// The preset menu shown with the toolkit's pop-up menu: at its target component (the component's
// width as minimum width, at most 5 columns) or at the mouse. The answer comes later, on the
// message thread.

#include "jucecorvanelib/src/PresetManager/PresetPopupMenu.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Corvane::JuceCorvaneLib
{

// The toolkit's menu of the tree: sub-menus and items enabled, ticked as the tree says.
juce::PopupMenu MakeToolkitMenu(const PresetPopupMenu::Node& inMenu);
// Shows the menu's last build; mTargetComponent, when set, is a juce::Component. inDone gets the
// chosen item id (0: dismissed).
void ShowToolkitMenu(const PresetPopupMenu& inMenu, std::function<void(int32_t)> inDone);

} // namespace Corvane::JuceCorvaneLib
