#pragma once
// A search field, element "smartsearchbar": a text box (editable whatever the element says, at
// most 32 name characters) that tells its text once typing pauses: every change restarts a wait of
// "refresh-delay" milliseconds (400 by default), after which "SearchChanged" and
// "SearchChangedString" (the text) are emitted; "IsEmpty" (1 when empty) follows each change at
// once. Slot "ClearSearchBar": the field emptied, "IsEmpty" 1, the search told after the wait.
// Return in the field starts a second wait (the delay and 5 ms) that ends in OnReturnTimer. The
// preset browser's search field (SmartSearchBarPresetBrowser.h) builds on it.
// Threads: the message thread.

#include "jucecorvanelib/src/widgets/TextBox.h"

namespace Corvane::JuceCorvaneLib
{

class SmartSearchBar : public TextBox, protected juce::MultiTimer, protected juce::KeyListener
{
public:
    static constexpr int kMaxLength = 32;

    static SmartSearchBar* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    SmartSearchBar(const std::string& inName, const STextBoxAttribute& inAttributes);
    ~SmartSearchBar() override;

    // Every change of the text: "IsEmpty" and the wait restarted.
    void FilterInputText(const std::string& inText) override;
    // Whether a change waits to be told.
    bool IsRefreshPending() const { return isTimerRunning(kSearchTimer); }

    int mRefreshDelay = 400;

protected:
    enum Timers : int
    {
        kSearchTimer = 0,
        kReturnTimer = 1,
    };
    // The element's text-box attributes, editable; its "refresh-delay".
    static STextBoxAttribute ReadAttributes(const rapidxml::xml_node<char>* inNode, SShared& ioShared);
    static int ReadRefreshDelay(const rapidxml::xml_node<char>* inNode, SShared& ioShared);
    // The wait after typing ran out (before the search signals), and the one after Return.
    virtual void OnSearchTimer() {}
    virtual void OnReturnTimer() {}
    void timerCallback(int inTimerId) override;
    void StopSearchTimer() { stopTimer(kSearchTimer); }
    // A key typed in the editor, offered here first: Return starts its wait; the editor keeps it.
    bool keyPressed(const juce::KeyPress& inKey, juce::Component* inOrigin) override;
    using TextBox::keyPressed;

    DeclarativeUI::Signal<void()> mSearchChanged;
    DeclarativeUI::Signal<void(const std::string&)> mSearchChangedString;
    DeclarativeUI::Signal<void(int)> mIsEmpty;

private:
    void RestartSearchTimer();
};

} // namespace Corvane::JuceCorvaneLib
