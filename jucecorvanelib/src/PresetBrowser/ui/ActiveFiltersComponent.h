#pragma once
// The strip of the filters in force, element "activefilterscomponent": one item a filter (the
// selected types, banks, designers, characteristics...), all drawn selected, each with a remove
// cross ("cross"); a press on an item removes that filter (of two filters of the same name, the
// one pressed). The browser controller fills it from its active-filter list once it finds the
// strip, named "Active Filters", in the browser page.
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

    bool mCross = false;

protected:
    void PaintItemExtra(juce::Graphics& g, juce::Rectangle<int> inItem, juce::Colour inText) override;

private:
    ActiveFilterList* mList = nullptr;
};

} // namespace Corvane::JuceCorvaneLib
