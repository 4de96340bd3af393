#pragma once
// The preset browser's search field, element "smartsearchbarpresetbrowser": a text box whose text,
// once typing pauses for "refresh-delay" milliseconds (400 by default), becomes the browser
// controller's search text and narrows the result list; the filter values that contain the text
// show in a list under the field (Down and Up move through it, Return or a click applies one as a
// filter and empties the field). Signals "SearchChanged", "SearchChangedString" (the text),
// "IsEmpty" (1 when empty); slot "ClearSearchBar".
// Threads: the message thread.

#include "jucecorvanelib/src/PresetBrowser/ui/SearchSuggestions.h"
#include "jucecorvanelib/src/widgets/TextBox.h"

#include <memory>

namespace Corvane::JuceCorvaneLib
{

class PresetBrowserController;

class SmartSearchBar : public TextBox, private juce::Timer, private juce::KeyListener
{
public:
    static constexpr int kMaxLength = 32;

    static SmartSearchBar* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared,
                                  PresetBrowserController& ioController);
    SmartSearchBar(const std::string& inName, const STextBoxAttribute& inAttributes, PresetBrowserController& ioController);
    ~SmartSearchBar() override;

    void FilterInputText(const std::string& inText) override;
    void InitAfterAllGUILoaded(SShared& ioShared) override;
    bool keyPressed(const juce::KeyPress& inKey) override;
    // The typed text as the controller's search, and the suggestions under the field.
    void RunSearch();
    void ApplySuggestion(SearchSuggestion inSuggestion);
    void HideSuggestions();
    SearchSuggestions& GetSuggestions() { return *mSuggestions; }
    bool IsRefreshPending() const { return isTimerRunning(); }

    int mRefreshDelay = 400;

private:
    void timerCallback() override;
    bool keyPressed(const juce::KeyPress& inKey, juce::Component* inOrigin) override;
    void ShowSuggestions(const std::string& inText);
    bool HandleSuggestionKey(const juce::KeyPress& inKey);

    PresetBrowserController& mController;
    std::unique_ptr<SearchSuggestions> mSuggestions;
    std::string mSearchedText;
    DeclarativeUI::Signal<void()> mSearchChanged;
    DeclarativeUI::Signal<void(const std::string&)> mSearchChangedString;
    DeclarativeUI::Signal<void(int)> mIsEmpty;
};

} // namespace Corvane::JuceCorvaneLib
