#pragma once
// EditableSmartFilledComponent, element "editablesmartfilledcomponent": a filter panel whose last
// item " + " opens a field where the user types a new name; the field is "edit-width" wide and
// writes in "edit-text-color". With a filter controller the new name joins the controller's items
// chosen and available, and every panel of the controller shows it; without one it is chosen
// among the panel's own items. An empty name, or one already there, adds nothing. Its items are
// item buttons, the field opens over the button of " + ". A press chooses its item alone: Command
// adds nothing here.
// Threads: the message thread.

#include "jucecorvanelib/src/PresetBrowser/ui/SmartFilledComponent.h"

namespace Corvane::JuceCorvaneLib
{

class EditableSmartFilledComponent : public SmartFilledComponent
{
public:
    static EditableSmartFilledComponent* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                SShared& ioShared);
    using SmartFilledComponent::SmartFilledComponent;

    // The controller's names, then " + ".
    void FillItems(const std::vector<std::string>& inNames, bool inKeepScroll, bool inNotify) override;

protected:
    void AddTypedItem(const std::string& inName) override;
};

} // namespace Corvane::JuceCorvaneLib
