#include "jucecorvanelib/src/PresetBrowser/ui/ActiveFiltersComponent.h"

#include "jucecorvanelib/src/AFont.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/PresetBrowser/ActiveFilterList.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetBrowserPanel.h"
#include "jucecorvanelib/src/PresetBrowser/ui/SmartSearchBar.h"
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
    strip->mCross = XMLUtils::GetBoolAttribute("cross", inNode, style, false, ioShared.mDoubleConstants);
    // The keys reach it from the search field (and Tab); a press only removes a filter.
    strip->setWantsKeyboardFocus(true);
    strip->setMouseClickGrabsKeyboardFocus(false);
    return strip.release();
}

void ActiveFiltersComponent::mouseDown(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDown(inEvent);
    const int shown = ItemAt(inEvent.getPosition());
    if (IsLastElement(shown))
    {
        EmitLastElementClicked();
        return;
    }
    const int position = FilledPosition(shown);
    if (position < 0 || mList == nullptr || !isEnabled())
        return;
    mList->RemoveFilter(position, true);
}

bool ActiveFiltersComponent::FocusFilter(bool inFirst)
{
    if (GetShownItems().empty() || !isShowing())
        return false;
    grabKeyboardFocus();
    FocusEnd(inFirst);
    DescribeFocusedFilter();
    return true;
}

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
    if ((code == juce::KeyPress::leftKey && focused <= 0) || (code == juce::KeyPress::rightKey && focused >= last))
    {
        LeaveToSearch(true);
        return true;
    }
    if (code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey)
    {
        MoveFocus(code == juce::KeyPress::leftKey ? -1 : 1);
        DescribeFocusedFilter();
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
            SetFocusedItem(std::min(focused, int(GetShownItems().size()) - 1));
            DescribeFocusedFilter();
        }
        return true;
    }
    return SmartFilledComponent::keyPressed(inKey);
}

void ActiveFiltersComponent::LeaveToSearch(bool inEditor)
{
    PresetBrowserController* owner = mList != nullptr ? mList->GetOwner() : nullptr;
    auto* page = owner != nullptr ? dynamic_cast<PresetBrowser*>(owner->GetBrowserView()) : nullptr;
    if (page == nullptr)
        return;
    page->HideFilterPanels();
    SmartSearchBar* bar = page->GetSearchBar();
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
    if (focused >= 0 && size_t(focused) < GetShownItems().size())
        SetAccessibilityTexts(GetShownItems()[size_t(focused)] + kFilterHelp, "", "", true);
}

void ActiveFiltersComponent::PaintItemExtra(juce::Graphics& g, juce::Rectangle<int> inItem, juce::Colour inText,
                                            int inShownIndex)
{
    if (!mCross || IsLastElement(inShownIndex))
        return;
    const int side = inItem.getHeight();
    g.setColour(inText);
    g.setFont(AFont::GetInstance()->GetFont("Corvane.ttf").withHeight(float(side) * 0.6f));
    g.drawText(juce::String::fromUTF8(kCross), inItem.removeFromRight(side), juce::Justification::centred, false);
}

} // namespace Corvane::JuceCorvaneLib
