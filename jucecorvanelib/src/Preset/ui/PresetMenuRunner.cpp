/*
 * Turns the preset menu's tree into a JUCE popup menu by recursion, then shows it without blocking
 * and hands the result to a callback.
 */
#include "jucecorvanelib/src/Preset/ui/PresetMenuRunner.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

namespace Corvane::JuceCorvaneLib
{

juce::PopupMenu MakeToolkitMenu(const PresetPopupMenu::Node& inMenu)
{
    juce::PopupMenu menu;
    for (const PresetPopupMenu::Node& child : inMenu.children)
    {
        // The separator test comes first, so a node flagged as separator contributes neither text
        // nor id. A sub-menu gets result id 0, which makes JUCE open it without letting it be
        // chosen itself.
        if (child.separator)
            menu.addSeparator();
        else if (child.subMenu)
            menu.addSubMenu(ToJuceString(child.text), MakeToolkitMenu(child), true, nullptr,
                            child.ticked, 0);
        else
            menu.addItem(child.itemId, ToJuceString(child.text), true, child.ticked);
    }
    return menu;
}

void ShowToolkitMenu(const PresetPopupMenu& inMenu, std::function<void(int32_t)> inDone)
{
    juce::PopupMenu::Options options;
    if (auto* target = static_cast<juce::Component*>(inMenu.mTargetComponent))
        options = options.withTargetComponent(target).withMinimumWidth(target->getWidth()).withMaximumNumColumns(5);
    // The callback is moved into the lambda because it has to outlive this call.
    MakeToolkitMenu(inMenu.GetMenu()).showMenuAsync(options, [done = std::move(inDone)](int inResult) { done(inResult); });
}

} // namespace Corvane::JuceCorvaneLib
