// The filter panel's own signals and slots: filled and chosen in by the document's connections,
// telling of presses and of what they chose (not of what the slots chose: two panels may choose
// in each other).
#include "jucecorvanelib/src/PresetBrowser/ui/SmartFilledComponent.h"

#include "basictools/stlutils/StringUtils.h"
#include "jucecorvanelib/src/PresetBrowser/SmartFilledController.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// The comma is the separator in both directions (see JoinedSelection), so an item's name must not
// contain one.
std::vector<std::string> NamesOf(const std::string& inText)
{
    std::vector<std::string> names;
    SplitString(inText, names, ",");
    return names;
}
} // namespace

// "SelectedNames" is both a signal and a slot: going out it carries JoinedSelection, coming in it
// replaces the selection through ApplySelectedNames.
void SmartFilledComponent::RegisterPanelSignals()
{
    using namespace DeclarativeUI;
    RegisterSignal("AddOrRemoveNames", SignatureIndexOf<void(const std::string&, int)>, &mAddOrRemoveNames);
    RegisterSignal("SelectedNames", SignatureIndexOf<void(const std::string&)>, &mSelectedNamesSignal);
    RegisterSignal("ElementClicked", SignatureIndexOf<void()>, &mElementClicked);
    RegisterSignal("ElementClickedString", SignatureIndexOf<void(const std::string&)>, &mElementClickedString);
    RegisterSignal("IsEmpty", SignatureIndexOf<void(int)>, &mIsEmpty);
    RegisterSignal("ComponentChanged", SignatureIndexOf<void(const std::string&)>, &mComponentChanged);
    RegisterSignal("Reorganized", SignatureIndexOf<void()>, &mReorganized);
    RegisterSlot<void(const std::string&)>("FillWithNames", e_void_string, [this](const std::string& inText) { FillWithNames(inText); });
    RegisterSlot<void(const std::string&)>("SelectedNames", e_void_string,
                                           [this](const std::string& inText) { ApplySelectedNames(inText); });
    RegisterSlot<void()>("ClearSelection", e_void_void, [this] { ClearChosen(false); });
    RegisterSlot<void()>("ClearSelectionAndRefilter", e_void_void, [this] { ClearChosen(true); });
    // The number only fits the connection's signature; its value is ignored, here and in the next
    // slot.
    RegisterSlot<void(int)>("FocusFirstButton", e_void_int, [this](int) { FocusFirstOrLastItem(true); });
    RegisterSlot<void(int)>("GrabKeyboardFocus", e_void_int, [this](int) { grabKeyboardFocus(); });
}

void SmartFilledComponent::TellFilled()
{
    mIsEmpty(mItems.empty() ? 1 : 0);   // the last element counts as an item
    TellShownSelection();
}

// Tells only what is both selected and shown, without the last element. With Pad, Bass and Lead
// shown and the first two selected it sends "Bass,Pad"; with nothing selected it still sends an
// empty text, so listeners can clear theirs.
void SmartFilledComponent::TellShownSelection()
{
    std::vector<std::string> shown;
    for (size_t index = 0; index < mShown.size(); ++index)
        if (!IsLastElement(int(index)) && IsItemSelected(mShown[index]))
            shown.push_back(mShown[index]);
    std::sort(shown.begin(), shown.end());
    std::string joined;
    for (const std::string& name : shown)
        joined += (joined.empty() ? "" : ",") + name;
    mComponentChanged(joined);
}

// Unlike TellShownSelection this takes the whole selection, also names not shown at the moment.
// The model's selection counts whenever there is a model; mChosen is used only without one.
// Sorting makes the text independent of the order of choosing.
std::string SmartFilledComponent::JoinedSelection() const
{
    std::vector<std::string> names;
    if (mModel != nullptr)
        names.assign(mModel->mSelection.begin(), mModel->mSelection.end());
    else
        names.assign(mChosen.begin(), mChosen.end());
    std::sort(names.begin(), names.end());
    std::string joined;
    for (const std::string& name : names)
        joined += (joined.empty() ? "" : ",") + name;
    return joined;
}

// The same names become both the items and the selection, so a panel filled this way starts with
// its names chosen. The items come first and the selection after them, in both branches.
void SmartFilledComponent::FillWithNames(const std::string& inText)
{
    const std::vector<std::string> names = NamesOf(inText);
    if (mModel != nullptr)
    {
        FillItems(names, false, true);
        mModel->SetSelection(names, false);
        RefreshAllItems();
    }
    else
    {
        SetItems(names);
        SelectItems(names);
    }
    TellShownSelection();
    // The filling told the colour before the names were chosen.
    TellListenersColour();
}

// The text replaces the selection and does not add to it, hence the clearing of mChosen before
// SelectItems. The refresh then brings the buttons in line with the new selection.
void SmartFilledComponent::ApplySelectedNames(const std::string& inText)
{
    const std::vector<std::string> names = NamesOf(inText);
    if (mModel != nullptr)
        mModel->SetSelection(names, false);
    else
    {
        mChosen.clear();
        SelectItems(names);
    }
    RefreshAllItems();
}

// The flag only reaches the model; without one, both clearing slots do the same.
void SmartFilledComponent::ClearChosen(bool inRefilter)
{
    if (mModel != nullptr)
        mModel->ClearSelection(inRefilter);
    else
        mChosen.clear();
    RefreshAllItems();
}

// The choice must already be updated when this is called, as JoinedSelection reads the current
// state. The names go out first, so a listener to either click signal has already been told the
// new selection.
void SmartFilledComponent::TellPressed(const std::string& inName)
{
    mSelectedNamesSignal(JoinedSelection());
    mElementClicked();
    mElementClickedString(inName);
}

} // namespace Corvane::JuceCorvaneLib
