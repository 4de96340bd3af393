/*
 * Shows the active filters as a row of item buttons and turns presses and keys into removals from
 * the filter list. Mouse presses come in through mouseDown or an item button's click and meet in
 * RemoveShownItem, which maps the shown index to a position in the list. Keys go to the strip
 * itself: after each move of the focused item, DescribeFocusedFilter and ShowFocusOnItems have to
 * run so that the spoken text, the button highlights and the painted ring agree. The list is a raw
 * pointer that may be null, and nothing is removed then.
 */
#include "jucecorvanelib/src/PresetBrowser/ui/ActiveFiltersComponent.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/PresetBrowser/ActiveFilterList.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/ui/EditableButton.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetBrowserPanel.h"
#include "jucecorvanelib/src/PresetBrowser/ui/SmartSearchBarPresetBrowser.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

namespace
{
const char* const kCross = "\xEE\xA4\x85";   // U+E905 of the icon font
constexpr const char* kFilterHelp = ": Active filter, press Enter to remove it or arrow keys to navigate through other active filters.";
} // namespace

ActiveFiltersComponent* ActiveFiltersComponent::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                       SShared& ioShared)
{
    auto strip = std::make_unique<ActiveFiltersComponent>(inName);
    ReadAttributes(*strip, inNode, ioShared);
    const rapidxml::xml_node<char>* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    // Taken from the node or its predefined style; without either the items get no cross.
    strip->mCross = XMLUtils::GetBoolAttribute("cross", inNode, style, false, ioShared.mDoubleConstants);
    // Its items are buttons that draw themselves; the keys stay the strip's.
    strip->UseItemComponents();
    strip->mItemComponentsDrawItems = true;
    // The keys reach it from the search field (and Tab); a press only removes a filter.
    strip->setWantsKeyboardFocus(true);
    strip->setMouseClickGrabsKeyboardFocus(false);
    // The caller takes ownership here; until this point the strip is freed if reading an attribute
    // throws.
    return strip.release();
}

void ActiveFiltersComponent::mouseDown(const juce::MouseEvent& inEvent)
{
    // A press the item buttons leave to the strip (an item without a fill takes none).
    SmartComponent::mouseDown(inEvent);
    RemoveShownItem(ItemAt(inEvent.getPosition()));
}

void ActiveFiltersComponent::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&)
{
    // A click brings only the component, so its index is found by comparing pointers. Returning
    // right after the removal keeps the loop from running on over items that the removal may have
    // changed.
    for (size_t index = 0; index < GetShownItems().size(); ++index)
        if (GetItemComponent(index) == inComponent)
        {
            RemoveShownItem(int(index));
            return;
        }
}

void ActiveFiltersComponent::RemoveShownItem(int inShownIndex)
{
    // Handled before the tests for a list and for enablement, so neither of them holds back the
    // signal of the last element.
    if (IsLastElement(inShownIndex))
    {
        EmitLastElementClicked();
        return;
    }
    // The list counts its own filters, not the shown items, so the index is converted first; a
    // negative position means there is no filter to remove.
    const int position = FilledPosition(inShownIndex);
    if (position < 0 || mList == nullptr || !isEnabled())
        return;
    mList->RemoveFilter(position, true);
}

EditableButton* ActiveFiltersComponent::GetItemButton(size_t inShownIndex) const
{
    return dynamic_cast<EditableButton*>(GetItemComponent(inShownIndex));
}

// Sets only what holds for whichever filter the button shows; colours, texts and the cross depend
// on the filter and are left to FillItem.
std::unique_ptr<DeclarativeUI::SmartComponent> ActiveFiltersComponent::MakeItemComponent(size_t inShownIndex)
{
    auto button = std::make_unique<EditableButton>(GetTitle() + " Item " + std::to_string(inShownIndex), false);
    // With the keyboard on a button, hasKeyboardFocus(false) of the strip would be false and the
    // ring would not be drawn.
    button->setWantsKeyboardFocus(false);
    button->setMouseClickGrabsKeyboardFocus(false);
    button->GetDrawable().SetRoundedCorners(15);
    // The press itself removes the filter (as the strip's own press does).
    Button::ToggleAttributes toggle;
    toggle.mClickOnMouseDown = true;
    button->SetToggleAttributes(toggle);
    button->AddListener(this);
    return button;
}

void ActiveFiltersComponent::LayoutItem(size_t inShownIndex)
{
    // The text is drawn by the button's own drawable, so its area is worked out from the button's
    // local bounds and not from the strip's.
    if (EditableButton* button = GetItemButton(inShownIndex))
        button->GetDrawable().mText.SetArea(GetItemLabelBounds(inShownIndex, button->getLocalBounds()).toFloat());
}

// Written to run again on a button that already exists: whatever is set for a filter is also set
// for the last element, and the cross is made once, then only shown or hidden.
void ActiveFiltersComponent::FillItem(DeclarativeUI::SmartComponent& ioTile, const std::string& inName, bool)
{
    auto* button = dynamic_cast<EditableButton*>(&ioTile);
    if (button == nullptr)
        return;
    // The tile comes without its index, which is needed to tell the last element from a filter; it
    // stays -1 if the tile is not among the shown items.
    int shown = -1;
    for (size_t index = 0; index < GetShownItems().size() && shown < 0; ++index)
        if (GetItemComponent(index) == &ioTile)
            shown = int(index);
    const bool last = IsLastElement(shown);
    ADrawable& look = button->GetDrawable();
    look.SetFont(GetDrawable().mText.GetFont(), true);
    look.mText.SetJustification(GetItemJustification().getFlags());
    look.SetRoundedCornersSize(float(mCornerSize) * GetScale());
    // A filter is drawn on whatever its state; the last element off.
    const juce::Colour fill = last ? mItemColour : mItemActiveColour;
    const juce::Colour text = last ? GetDrawable().mText.GetColour() : mTextActiveColour;
    // Both states get the same colours, so the item keeps its look whatever its toggle state is at
    // the moment.
    button->SetBackgroundColourInactive(fill);
    button->SetBackgroundColourActive(fill);
    button->SetTextColourInactive(text);
    button->SetTextColourActive(text);
    button->SetToggleState(!last);
    button->SetAccessibilityTexts(last ? inName : inName + kFilterHelp, "", "", false);
    if (!last && mCross && button->GetCross() == nullptr)
    {
        auto cross = std::make_unique<Button>(button->getName().toStdString() + " delete", false);
        cross->setInterceptsMouseClicks(false, false);
        cross->setWantsKeyboardFocus(false);
        Button::IconAttributes icon;
        icon.mHasIcon = true;
        icon.mText = kCross;
        icon.mFontName = "Corvane.ttf";
        cross->SetIconAttributes(icon);
        // No fill: the item shows through.
        const juce::Colour none(0x00000000u);
        cross->SetBackgroundColourInactive(none);
        cross->SetBackgroundColourActive(none);
        cross->GetHoverDrawable().SetBackgroundColour(none);
        // The button owns the cross from here on, and later fills find it through GetCross.
        button->SetCross(std::move(cross));
    }
    if (auto* cross = dynamic_cast<Button*>(button->GetCross()))
    {
        cross->setVisible(!last);
        cross->SetTextColourInactive(text);
        cross->SetTextColourActive(text);
        // The glyph 0.6 of the item's height, as wide as its box lets it.
        cross->SetIconSize(float(button->getHeight()) * 0.6f);
    }
    button->repaint();
}

bool ActiveFiltersComponent::FocusFilter(bool inFirst)
{
    if (GetShownItems().empty() || !isShowing())
        return false;
    // The keyboard is taken before the ring is placed, because ShowFocusOnItems highlights an item
    // only while the strip has the focus.
    grabKeyboardFocus();
    FocusEnd(inFirst);
    DescribeFocusedFilter();
    ShowFocusOnItems();
    return true;
}

// The order of the tests matters. Tab comes before the modifier test, so Shift+Tab leaves the
// strip too; the two ends of the row come before the plain move, which would otherwise take those
// keys.
bool ActiveFiltersComponent::keyPressed(const juce::KeyPress& inKey)
{
    const int code = inKey.getKeyCode();
    if (code == juce::KeyPress::tabKey)
    {
        LeaveToSearch(false);
        return true;
    }
    if (inKey.getModifiers().isAnyModifierKeyDown())
        return SmartFilledComponent::keyPressed(inKey);
    const int focused = GetFocusedItem();
    const int last = int(GetShownItems().size()) - 1;
    // The last index counts the last element as well. With three items it is 2, so Right on 1
    // moves to 2 and Right on 2 leaves; a negative focused item leaves on Left.
    if ((code == juce::KeyPress::leftKey && focused <= 0) || (code == juce::KeyPress::rightKey && focused >= last))
    {
        LeaveToSearch(true);
        return true;
    }
    if (code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey)
    {
        MoveFocus(code == juce::KeyPress::leftKey ? -1 : 1);
        DescribeFocusedFilter();
        ShowFocusOnItems();
        return true;
    }
    if ((code == juce::KeyPress::returnKey || code == juce::KeyPress::spaceKey) && IsLastElement(focused))
    {
        EmitLastElementClicked();
        return true;
    }
    if ((code == juce::KeyPress::returnKey || code == juce::KeyPress::spaceKey) && focused >= 0 && mList != nullptr)
    {
        const int position = FilledPosition(focused);
        if (position >= 0)
            mList->RemoveFilter(position, true);
        // The ring stays at its place, on the filter that took it; none left: back to the search.
        if (GetShownItems().empty())
            LeaveToSearch(true);
        else
        {
            // The count is read after the removal, so the ring stays within what is left: on index
            // 3 of four items, with three remaining, min(3, 2) puts it on 2.
            SetFocusedItem(std::min(focused, int(GetShownItems().size()) - 1));
            DescribeFocusedFilter();
            ShowFocusOnItems();
        }
        return true;
    }
    return SmartFilledComponent::keyPressed(inKey);
}

void ActiveFiltersComponent::LeaveToSearch(bool inEditor)
{
    // The page is reached by way of the list's owner; if a link is missing, the keyboard stays
    // where it is.
    PresetBrowserController* owner = mList != nullptr ? mList->GetOwner() : nullptr;
    auto* page = owner != nullptr ? dynamic_cast<PresetBrowser*>(owner->GetBrowserView()) : nullptr;
    if (page == nullptr)
        return;
    // The panels are closed before the search bar is looked up, so they close even when the bar is
    // not showing and cannot take the focus.
    page->HideFilterPanels();
    SmartSearchBarPresetBrowser* bar = page->GetSearchBar();
    if (bar == nullptr || !bar->isShowing())
        return;
    if (inEditor)
        bar->FocusEditor();
    else
        bar->grabKeyboardFocus();
}

void ActiveFiltersComponent::DescribeFocusedFilter()
{
    const int focused = GetFocusedItem();
    // A screen reader speaks for the focused component, which is the strip and not the item
    // button, so the strip takes on the filter's name.
    if (focused >= 0 && size_t(focused) < GetShownItems().size())
        SetAccessibilityTexts(GetShownItems()[size_t(focused)] + kFilterHelp, "", "", true);
}

void ActiveFiltersComponent::focusGained(FocusChangeType inCause)
{
    SmartFilledComponent::focusGained(inCause);
    ShowFocusOnItems();
}

void ActiveFiltersComponent::focusLost(FocusChangeType inCause)
{
    SmartFilledComponent::focusLost(inCause);
    // JUCE has already moved the focus when it calls this, so the highlight is cleared from the
    // buttons.
    ShowFocusOnItems();
}

void ActiveFiltersComponent::ShowFocusOnItems()
{
    // -1 matches no index, so without the keyboard no button stays highlighted, while the focused
    // item itself is kept.
    const int focused = hasKeyboardFocus(false) ? GetFocusedItem() : -1;
    for (size_t index = 0; index < GetShownItems().size(); ++index)
        if (EditableButton* button = GetItemButton(index))
        {
            button->SetHighlighted(int(index) == focused);
        }
    // The ring is painted by the strip in PaintOverlay, so repainting the buttons alone would
    // leave it at its old place.
    repaint();
}

void ActiveFiltersComponent::PaintOverlay(juce::Graphics& g)
{
    SmartFilledComponent::PaintOverlay(g);
    const int focused = GetFocusedItem();
    if (focused < 0 || size_t(focused) >= GetShownItems().size() || !hasKeyboardFocus(false))
        return;
    g.setColour(mTextHoverColour);
    // The inset of 0.75 is half the line width of 1.5, which keeps the whole stroke inside the
    // item's bounds.
    g.drawRoundedRectangle(GetItemBounds(focused).toFloat().reduced(0.75f), float(mCornerSize) * GetScale(), 1.5f);
}

} // namespace Corvane::JuceCorvaneLib
