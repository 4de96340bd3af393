#pragma once
// The strip of the filters in force, element "activefilterscomponent": one item a filter (the
// selected types, banks, designers, characteristics...), each an editable button (not editable)
// drawn on, with a remove cross ("cross": a button of the icon font's cross glyph that leaves the
// clicks to its item); a press on an item removes that filter (of two filters of the same name,
// the one pressed). The browser controller fills it from its active-filter list once it finds the
// strip, named "Active Filters", in the browser page.
// The search field's arrow keys bring the keyboard here: Left and Right move along the filters
// (the item with the ring is drawn as under the pointer), Return or Space removes the one with the
// ring; Left on the first, Right on the last, or the last one removed, go back to the search
// field's editor, Tab to the field. A screen reader hears the filter with the ring and what the
// keys do. The last element ("last-element") shows after the filters, only while there is one,
// drawn off and without a cross; a press on it (or Return on it) emits
// "LastAdditionalElementClicked" and removes nothing.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/PresetBrowser/IPresetBrowserView.h"
#include "jucecorvanelib/src/PresetBrowser/ui/SmartFilledComponent.h"

namespace Corvane::JuceCorvaneLib
{

class EditableButton;

class ActiveFiltersComponent : public SmartFilledComponent,
                               public IActiveFiltersPanel,
                               public DeclarativeUI::ISmartComponentListener
{
public:
    static ActiveFiltersComponent* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                          SShared& ioShared);
    using SmartFilledComponent::SmartFilledComponent;

    void FillItems(const std::vector<std::string>& inNames, bool inKeepScroll, bool inNotify) override
    {
        SmartFilledComponent::FillItems(inNames, inKeepScroll, inNotify);
    }
    void SetActiveFilterList(ActiveFilterList* inList) override { mList = inList; }
    ActiveFilterList* GetActiveFilterList() const { return mList; }
    bool IsItemSelected(const std::string&) const override { return true; }
    bool IsItemMatching(const std::string&) const override { return true; }
    void mouseDown(const juce::MouseEvent& inEvent) override;
    bool keyPressed(const juce::KeyPress& inKey) override;
    void focusGained(FocusChangeType inCause) override;
    void focusLost(FocusChangeType inCause) override;
    // A press on an item button: its filter removed, or the last element told.
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    // The item button of a shown item (null past them).
    EditableButton* GetItemButton(size_t inShownIndex) const;
    // The strip takes the keyboard with the ring on its first or last filter; false when it shows
    // none.
    bool FocusFilter(bool inFirst);

    bool mCross = false;

protected:
    bool ShowsLastElement(size_t inNameCount) const override { return inNameCount != 0; }
    std::unique_ptr<DeclarativeUI::SmartComponent> MakeItemComponent(size_t inShownIndex) override;
    void FillItem(DeclarativeUI::SmartComponent& ioTile, const std::string& inName, bool inSelected) override;
    // The label where the strip writes an item's name.
    void LayoutItem(size_t inShownIndex) override;
    // The ring of the keys over the items.
    void PaintOverlay(juce::Graphics& g) override;

private:
    // Back to the browser page's search field: its editor, or the field itself.
    void LeaveToSearch(bool inEditor);
    // The filter with the ring and the keys, as the strip's title.
    void DescribeFocusedFilter();
    // The item with the ring drawn as under the pointer, the others not.
    void ShowFocusOnItems();
    void RemoveShownItem(int inShownIndex);

    ActiveFilterList* mList = nullptr;
};

} // namespace Corvane::JuceCorvaneLib
