#pragma once
// The preset browser's search field, element "smartsearchbarpresetbrowser": a search bar
// (SmartSearchBar.h) whose text, once typing pauses, becomes the browser controller's search text
// and narrows the result list; the filter values that contain the text
// show in the view's search result dialog ("SearchResultDialog") under the field: Down walks into
// it, Escape closes it, a label chosen there becomes a filter, the field empties and the result
// list takes the focus. Return without a suggestion chosen validates the search: "FilterValidated"
// 1 then 0, "FilterValidatedVoid", and the result list takes the focus with its first row (which
// loads). With the focus outside the editor (on the field itself, or on a suggestion, which hands
// the field the keys it does not take), Return gives it back to the editor and Backspace or Delete
// emits "DeleteKeyPressed". Left at the text's start and Right at its end (or on the field itself)
// take the keyboard to the last or the first filter in force ("Active Filters"); Tab in the
// editor gives it to the field. A screen reader hears "No active filter" when there is none, and
// "No filter found" for Down without suggestions. Without a dialog in the view the field searches alone.
// Threads: the message thread.

#include "jucecorvanelib/src/PresetBrowser/ui/SmartSearchBar.h"

#include <cstdint>
#include <memory>

namespace Corvane::JuceCorvaneLib
{

class PresetBrowserController;
class SearchResultComponent;
class SearchResultDialog;

class SmartSearchBarPresetBrowser : public SmartSearchBar
{
public:
    static SmartSearchBarPresetBrowser* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared,
                                  PresetBrowserController& ioController);
    SmartSearchBarPresetBrowser(const std::string& inName, const STextBoxAttribute& inAttributes, PresetBrowserController& ioController);
    ~SmartSearchBarPresetBrowser() override;

    void InitAfterAllGUILoaded(SShared& ioShared) override;
    bool keyPressed(const juce::KeyPress& inKey) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void focusGained(FocusChangeType inCause) override;
    void focusLost(FocusChangeType inCause) override;
    void focusOfChildComponentChanged(FocusChangeType inCause) override;
    void ShowingChanged(bool inShowing) override;
    // The next focus loss commits the text (a row of the result list was clicked): the suggestions
    // close first.
    void SetValidationPending(bool inPending) override;
    // The editor's title for screen readers: the filters in force and what the keys do.
    void UpdateAccessibleTitle() override;
    // "Currently <n> Active filters : <name>, ..." from the page's active-filters strip.
    std::string DescribeActiveFilters() const;
    // The typed text as the controller's search, and the suggestions under the field.
    void RunSearch();
    // The chosen label's value toggled as a filter; the dialog closed, the search validated ("FilterValidated"
    // 1 then 0, "FilterValidatedVoid"), the field emptied.
    void ApplyResult(const SearchResultComponent& inLabel);
    // The browser page's result list focused, its first row selected.
    void FocusResultList();
    void HideSuggestions();
    // The controller's search was taken away: the field empty, no search to come, "IsEmpty" 1.
    void ClearSearch();
    SearchResultDialog* GetResultDialog() const;

protected:
    // The pause after typing: the search runs (before the search signals).
    void OnSearchTimer() override { RunSearch(); }
    // The editor's keys go to the suggestions first.
    bool keyPressed(const juce::KeyPress& inKey, juce::Component* inOrigin) override;

private:
    void ShowSuggestions(const std::string& inText);
    bool HandleSuggestionKey(const juce::KeyPress& inKey);
    // Return without a suggestion chosen: a pending refresh first, then the validation.
    void ValidateSearch();
    // The ring on the last (or first) filter in force; told when there is none.
    void FocusActiveFilters(bool inLast);

    PresetBrowserController& mController;
    // Owned by the view, which may delete it before the bar.
    juce::Component::SafePointer<SearchResultDialog> mResultDialog;
    std::string mSearchedText;
    uint64_t mSuggestionsAsked = 0;   // the search whose suggestions may still show
    bool mSearchValidationQueued = false;
    bool mTakingFocusFromEditor = false;
    DeclarativeUI::Signal<void()> mFilterValidatedVoid;
    DeclarativeUI::Signal<void(int)> mFilterValidated;
    DeclarativeUI::Signal<void()> mDeleteKeyPressed;
};

} // namespace Corvane::JuceCorvaneLib
