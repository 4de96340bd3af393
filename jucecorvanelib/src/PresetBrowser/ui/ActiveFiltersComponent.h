#pragma once
// The strip of the filters in force, element "activefilterscomponent": one item a filter (the
// selected types, banks, designers, characteristics...), all drawn selected, each with a remove
// cross ("cross"); a press on an item removes that filter (of two filters of the same name, the
// one pressed). The browser controller fills it from its active-filter list once it finds the
// strip, named "Active Filters", in the browser page.
// The search field's arrow keys bring the keyboard here: Left and Right move along the filters,
// Return or Space removes the one with the ring; Left on the first, Right on the last, or the
// last one removed, go back to the search field's editor, Tab to the field. A screen reader hears
// the filter with the ring and what the keys do. The last element ("last-element") shows after
// the filters, only while there is one; a press on it (or Return on it) emits
// "LastAdditionalElementClicked" and removes nothing.
// Threads: the message thread.

#include "jucecorvanelib/src/PresetBrowser/IPresetBrowserView.h"
#include "jucecorvanelib/src/PresetBrowser/ui/SmartFilledComponent.h"

namespace Corvane::JuceCorvaneLib
{

class ActiveFiltersComponent : public SmartFilledComponent, public IActiveFiltersPanel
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
    // The strip takes the keyboard with the ring on its first or last filter; false when it shows
    // none.
    bool FocusFilter(bool inFirst);

    bool mCross = false;

protected:
    void PaintItemExtra(juce::Graphics& g, juce::Rectangle<int> inItem, juce::Colour inText, int inShownIndex) override;
    bool ShowsLastElement(size_t inNameCount) const override { return inNameCount != 0; }

private:
    // Back to the browser page's search field: its editor, or the field itself.
    void LeaveToSearch(bool inEditor);
    // The filter with the ring and the keys, as the strip's title.
    void DescribeFocusedFilter();

    ActiveFilterList* mList = nullptr;
};

} // namespace Corvane::JuceCorvaneLib
