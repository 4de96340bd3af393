/*
 * Extends a filter panel with a last entry through which the user types new names. FillItems
 * appends that entry to the names it is given, and AddTypedItem puts a typed name into the
 * controller's model, whose refresh then updates the views. Without a model both leave the work to
 * the base panel.
 */
#include "jucecorvanelib/src/PresetBrowser/ui/EditableSmartFilledComponent.h"

#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/PresetBrowser/SmartFilledController.h"

#include <algorithm>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

EditableSmartFilledComponent* EditableSmartFilledComponent::Create(const rapidxml::xml_node<char>* inNode,
                                                                   const std::string& inName, SShared& ioShared)
{
    auto panel = std::make_unique<EditableSmartFilledComponent>(inName);
    ReadAttributes(*panel, inNode, ioShared);
    panel->UseItemButtons();
    // A press chooses one name at a time: Command adds nothing here.
    panel->mCommandSelection = false;
    const auto* width = inNode->first_attribute("edit-width");
    // A missing width gives 100; atoi turns text that does not start with a number into 0.
    panel->mNewItemWidth = width != nullptr ? std::atoi(width->value()) : 100;
    const rapidxml::xml_node<char>* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    panel->mNewItemTextColour =
        AColour::GetOptionalColourAttribute("edit-text-color", inNode, style, ioShared).value_or(juce::Colours::white);
    return panel.release();
}

void EditableSmartFilledComponent::FillItems(const std::vector<std::string>& inNames, bool inKeepScroll, bool inNotify)
{
    // Names that already hold the entry pass unchanged, so it never gets in twice: "Bass", "Lead"
    // becomes "Bass", "Lead", " + ", and filling with that result adds nothing.
    if (GetModel() == nullptr || std::find(inNames.begin(), inNames.end(), std::string(kAddItemLabel)) != inNames.end())
    {
        SmartFilledComponent::FillItems(inNames, inKeepScroll, inNotify);
        return;
    }
    std::vector<std::string> names = inNames;
    names.push_back(kAddItemLabel);
    SmartFilledComponent::FillItems(names, inKeepScroll, inNotify);
}

void EditableSmartFilledComponent::AddTypedItem(const std::string& inName)
{
    SmartFilledController* model = GetModel();
    if (model == nullptr)
    {
        SmartFilledComponent::AddTypedItem(inName);
        return;
    }
    // mItems is a plain sequence and would take a duplicate, so the name is looked up first.
    if (std::find(model->mItems.begin(), model->mItems.end(), inName) != model->mItems.end())
        return;
    // All of the model's collections are brought up to date before RefreshViews, so that the views
    // read a consistent state.
    model->mAvailable.insert(inName);
    model->mSelection.insert(inName);
    model->mItems.push_back(inName);
    model->SetAvailableItems(model->mItems.cbegin(), model->mItems.cend());
    model->RefreshViews();
}

} // namespace Corvane::JuceCorvaneLib
