/*
 * Matches typed text against the items of three filters and draws the matches as a list with one
 * highlighted row. FindSearchSuggestions builds the entries, and SetSuggestions stores them, drops
 * the highlight and sizes the component. SelectNext and mouseMove both move the same mSelected
 * index, which paint reads. A released mouse button hands the entry under the pointer to
 * mOnChosen, and no filter is changed here.
 */
#include "jucecorvanelib/src/PresetBrowser/ui/SearchSuggestions.h"

#include "jucecorvanelib/src/PresetBrowser/PresetFilters.h"

namespace Corvane::JuceCorvaneLib
{

std::vector<SearchSuggestion> FindSearchSuggestions(PresetFilters& ioFilters, const std::string& inText, size_t inLimit)
{
    std::vector<SearchSuggestion> found;
    if (inText.empty())
        return found;
    const juce::String text = juce::String::fromUTF8(inText.c_str());
    const std::pair<const char*, SmartFilledController*> categories[] = {
        {"Type", &ioFilters.mTypes}, {"Bank", &ioFilters.mPacks}, {"Designer", &ioFilters.mDesigners}};
    for (const auto& [category, filter] : categories)
        for (const std::string& item : filter->mItems)
        {
            // Tested before each item, so a limit of 0 gives nothing and a full list ends both
            // loops at once.
            if (found.size() >= inLimit)
                return found;
            if (item.empty() || item == SmartFilledController::kAllEntry)
                continue;
            if (juce::String::fromUTF8(item.c_str()).containsIgnoreCase(text))
                found.push_back({category, item, filter});
        }
    return found;
}

SearchSuggestions::SearchSuggestions()
{
    setWantsKeyboardFocus(false);
    setAlwaysOnTop(true);
}

void SearchSuggestions::SetSuggestions(std::vector<SearchSuggestion> inSuggestions)
{
    mSuggestions = std::move(inSuggestions);
    // The old index may lie past the end of the new list.
    mSelected = -1;
    setSize(getWidth(), int(mSuggestions.size()) * mRowHeight);
    setVisible(!mSuggestions.empty());
    repaint();
}

void SearchSuggestions::SelectNext(int inStep)
{
    if (mSuggestions.empty())
        return;
    const int count = int(mSuggestions.size());
    // With no highlight, a positive step starts at the first row and any other at the last.
    // Otherwise it wraps: with 5 rows, row 0 and step -1 give (-1 % 5 + 5) % 5 = 4, the added
    // count undoing C++'s negative remainder.
    mSelected = mSelected < 0 ? (inStep > 0 ? 0 : count - 1) : ((mSelected + inStep) % count + count) % count;
    repaint();
}

void SearchSuggestions::paint(juce::Graphics& g)
{
    g.fillAll(mBackground);
    g.setFont(mFont);
    for (size_t index = 0; index < mSuggestions.size(); ++index)
    {
        const juce::Rectangle<int> row(0, int(index) * mRowHeight, getWidth(), mRowHeight);
        if (int(index) == mSelected)
        {
            g.setColour(mSelectedBackground);
            g.fillRect(row);
        }
        const juce::Rectangle<int> text = row.reduced(8, 0);
        g.setColour(mCategoryText);
        g.drawText(mSuggestions[index].category, text.withWidth(80), juce::Justification::centredLeft, false);
        g.setColour(mText);
        g.drawText(mSuggestions[index].value, text.withTrimmedLeft(84), juce::Justification::centredLeft, true);
    }
}

void SearchSuggestions::mouseMove(const juce::MouseEvent& inEvent)
{
    const int row = inEvent.y / mRowHeight;
    if (row != mSelected && row >= 0 && row < int(mSuggestions.size()))
    {
        mSelected = row;
        repaint();
    }
}

void SearchSuggestions::mouseUp(const juce::MouseEvent& inEvent)
{
    const int row = inEvent.y / mRowHeight;
    if (row < 0 || row >= int(mSuggestions.size()) || !mOnChosen)
        return;
    // The choice hides and refills the list.
    const SearchSuggestion chosen = mSuggestions[size_t(row)];
    mOnChosen(chosen);
}

} // namespace Corvane::JuceCorvaneLib
