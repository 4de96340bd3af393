/*
 * Turns edits of a text box into delayed search signals. Each real change of the text reports
 * emptiness at once and restarts one timer; when that runs out, a hook runs and then the two
 * search signals go out. Return runs a second timer with its own hook and no signals.
 */
#include "jucecorvanelib/src/PresetBrowser/ui/SmartSearchBar.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <algorithm>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

SmartSearchBar* SmartSearchBar::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared)
{
    auto bar = std::make_unique<SmartSearchBar>(inName, ReadAttributes(inNode, ioShared));
    bar->mRefreshDelay = ReadRefreshDelay(inNode, ioShared);
    return bar.release();
}

TextBox::STextBoxAttribute SmartSearchBar::ReadAttributes(const rapidxml::xml_node<char>* inNode, SShared& ioShared)
{
    STextBoxAttribute attributes = GetTextBoxAttribute(inNode, ioShared);
    attributes.mEditable = true;
    return attributes;
}

int SmartSearchBar::ReadRefreshDelay(const rapidxml::xml_node<char>* inNode, SShared& ioShared)
{
    const rapidxml::xml_node<char>* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    return XMLUtils::GetBoundedAttribute<int>("refresh-delay", inNode, style, 400, ioShared.mDoubleConstants,
                                              std::numeric_limits<int>::max());
}

SmartSearchBar::SmartSearchBar(const std::string& inName, const STextBoxAttribute& inAttributes)
    : TextBox(inName, inAttributes)
{
    // Slot and signals are registered under the names by which other elements reach them; clearing
    // sends "IsEmpty" and restarts the wait even if the field was already empty.
    SetInputRestriction(kMaxLength, kAllowedCharacters);
    RegisterSignal("SearchChanged", DeclarativeUI::SignatureIndexOf<void()>, &mSearchChanged);
    RegisterSignal("SearchChangedString", DeclarativeUI::SignatureIndexOf<void(const std::string&)>, &mSearchChangedString);
    RegisterSignal("IsEmpty", DeclarativeUI::SignatureIndexOf<void(int)>, &mIsEmpty);
    RegisterSlot<void()>("ClearSearchBar", DeclarativeUI::e_void_void, [this] {
        SetTextBoxText("");
        mIsEmpty(1);
        RestartSearchTimer();
    });
    GetEditor().addKeyListener(this);
}

SmartSearchBar::~SmartSearchBar()
{
    // The KeyListener base is destroyed before TextBox, so the editor must drop this listener
    // here.
    stopTimer(kSearchTimer);
    stopTimer(kReturnTimer);
    GetEditor().removeKeyListener(this);
}

void SmartSearchBar::FilterInputText(const std::string& inText)
{
    const std::string before = GetText();
    TextBox::FilterInputText(inText);
    // Input that leaves the text as it was, such as a refused character, must not postpone a
    // waiting search.
    if (GetText() == before)
        return;
    mIsEmpty(GetText().empty() ? 1 : 0);
    RestartSearchTimer();
}

// Starting a running timer resets its countdown: with a delay of 400, changes at 0 and 300 ms give
// one search at 700.
void SmartSearchBar::RestartSearchTimer()
{
    // A delay of 0 or below waits as little as a timer can.
    startTimer(kSearchTimer, std::max(1, mRefreshDelay));
}

bool SmartSearchBar::keyPressed(const juce::KeyPress& inKey, juce::Component*)
{
    // The extra 5 ms let a search already waiting come due first: 400 against 405.
    if (inKey.getKeyCode() == juce::KeyPress::returnKey)
        startTimer(kReturnTimer, std::max(1, mRefreshDelay) + 5);
    return false;
}

void SmartSearchBar::timerCallback(int inTimerId)
{
    if (inTimerId == kReturnTimer)
    {
        stopTimer(kReturnTimer);
        OnReturnTimer();
        return;
    }
    if (inTimerId != kSearchTimer)
        return;
    // JUCE timers repeat, so each is stopped before its work runs.
    stopTimer(kSearchTimer);
    OnSearchTimer();
    mSearchChanged();
    mSearchChangedString(GetText());
}

} // namespace Corvane::JuceCorvaneLib
