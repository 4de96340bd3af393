#pragma once
// The floating list under the preset search bar: the filter values (types, banks, designers) whose
// names contain the typed text, as "Type: Pads". A click or Return on one applies it as a filter.
// The search bar owns it and places it over the whole view.
// Threads: the message thread.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class PresetFilters;
class SmartFilledController;

struct SearchSuggestion
{
    std::string category;   // "Type", "Bank", "Designer"
    std::string value;
    SmartFilledController* filter = nullptr;
};

// The values of the filters' items that contain the text (case-insensitive), types first, at most
// inLimit of them; none for an empty text.
std::vector<SearchSuggestion> FindSearchSuggestions(PresetFilters& ioFilters, const std::string& inText, size_t inLimit);

class SearchSuggestions : public juce::Component
{
public:
    SearchSuggestions();
    void SetSuggestions(std::vector<SearchSuggestion> inSuggestions);
    const std::vector<SearchSuggestion>& GetSuggestions() const { return mSuggestions; }
    int GetSelectedIndex() const { return mSelected; }
    void SelectNext(int inStep);
    int GetRowHeight() const { return mRowHeight; }

    std::function<void(const SearchSuggestion&)> mOnChosen;
    juce::Colour mBackground{0xFF2A2F3A}, mText{0xFFE6E9EF}, mCategoryText{0xFF8F98A8}, mSelectedBackground{0xFF2E6AB0};
    juce::Font mFont{14.0f};

    void paint(juce::Graphics& g) override;
    void mouseMove(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;

private:
    std::vector<SearchSuggestion> mSuggestions;
    int mSelected = -1;
    int mRowHeight = 24;
};

} // namespace Corvane::JuceCorvaneLib
