#include "jucecorvanelib/src/PresetBrowser/ui/SmartSearchBar.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr size_t kSuggestionLimit = 8;
} // namespace

SmartSearchBar* SmartSearchBar::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                       SShared& ioShared, PresetBrowserController& ioController)
{
    STextBoxAttribute attributes = GetTextBoxAttribute(inNode, ioShared);
    attributes.mEditable = true;
    auto bar = std::make_unique<SmartSearchBar>(inName, attributes, ioController);
    const rapidxml::xml_node<char>* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    bar->mRefreshDelay = XMLUtils::GetBoundedAttribute<int>("refresh-delay", inNode, style, 400,
                                                            ioShared.mDoubleConstants, std::numeric_limits<int>::max());
    return bar.release();
}

SmartSearchBar::SmartSearchBar(const std::string& inName, const STextBoxAttribute& inAttributes,
                               PresetBrowserController& ioController)
    : TextBox(inName, inAttributes), mController(ioController), mSuggestions(std::make_unique<SearchSuggestions>())
{
    SetInputRestriction(kMaxLength, kAllowedCharacters);
    RegisterSignal("SearchChanged", DeclarativeUI::SignatureIndexOf<void()>, &mSearchChanged);
    RegisterSignal("SearchChangedString", DeclarativeUI::SignatureIndexOf<void(const std::string&)>,
                   &mSearchChangedString);
    RegisterSignal("IsEmpty", DeclarativeUI::SignatureIndexOf<void(int)>, &mIsEmpty);
    RegisterSlot<void()>("ClearSearchBar", DeclarativeUI::e_void_void, [this] {
        SetTextBoxText("");
        mIsEmpty(1);
        startTimer(std::max(1, mRefreshDelay));
    });
    mSuggestions->setVisible(false);
    mSuggestions->mOnChosen = [this](const SearchSuggestion& inSuggestion) { ApplySuggestion(inSuggestion); };
    GetEditor().addKeyListener(this);
}

SmartSearchBar::~SmartSearchBar()
{
    stopTimer();
    GetEditor().removeKeyListener(this);
    if (auto* parent = mSuggestions->getParentComponent())
        parent->removeChildComponent(mSuggestions.get());
}

void SmartSearchBar::InitAfterAllGUILoaded(SShared& ioShared)
{
    TextBox::InitAfterAllGUILoaded(ioShared);
    mSuggestions->mFont = GetEditor().getFont();
}

void SmartSearchBar::FilterInputText(const std::string& inText)
{
    const std::string before = GetText();
    TextBox::FilterInputText(inText);
    if (GetText() == before)
        return;
    mIsEmpty(GetText().empty() ? 1 : 0);
    startTimer(std::max(1, mRefreshDelay));
}

void SmartSearchBar::timerCallback()
{
    stopTimer();
    RunSearch();
    mSearchChanged();
    mSearchChangedString(GetText());
}

void SmartSearchBar::RunSearch()
{
    const std::string text = GetEditor().getText().toStdString();
    if (text != mSearchedText)
    {
        mSearchedText = text;
        mController.SetSearchText(text);
        mController.filterPresetList(true, true);
        mController.UpdateSmartFilledMatchingNames();
    }
    ShowSuggestions(text);
}

void SmartSearchBar::ShowSuggestions(const std::string& inText)
{
    std::vector<SearchSuggestion> found = FindSearchSuggestions(mController.GetFilters(), inText, kSuggestionLimit);
    juce::Component* top = getTopLevelComponent();
    if (found.empty() || top == nullptr || top == this)
    {
        HideSuggestions();
        return;
    }
    if (mSuggestions->getParentComponent() != top)
        top->addChildComponent(mSuggestions.get());
    const juce::Point<int> corner = top->getLocalPoint(this, juce::Point<int>(0, getHeight()));
    mSuggestions->setBounds(corner.x, corner.y, getWidth(), mSuggestions->getHeight());
    mSuggestions->SetSuggestions(std::move(found));
    mSuggestions->toFront(false);
}

void SmartSearchBar::HideSuggestions()
{
    mSuggestions->SetSuggestions({});
}

void SmartSearchBar::ApplySuggestion(SearchSuggestion inSuggestion)
{
    HideSuggestions();
    if (inSuggestion.filter != nullptr)
        inSuggestion.filter->SelectItem(inSuggestion.value, true, false, true);
    // The value is a filter now: the text that found it searches no more.
    SetTextBoxText("");
    mIsEmpty(1);
    stopTimer();
    mSearchedText = "\x01";   // the query runs again with the new filter
    RunSearch();
    mSearchChanged();
    mSearchChangedString("");
}

bool SmartSearchBar::keyPressed(const juce::KeyPress& inKey, juce::Component*)
{
    // Keys typed in the editor that the suggestions do not take are the editor's.
    return HandleSuggestionKey(inKey);
}

bool SmartSearchBar::keyPressed(const juce::KeyPress& inKey)
{
    return HandleSuggestionKey(inKey) || TextBox::keyPressed(inKey);
}

bool SmartSearchBar::HandleSuggestionKey(const juce::KeyPress& inKey)
{
    const bool plain = !inKey.getModifiers().isAnyModifierKeyDown();
    const bool open = mSuggestions->isVisible();
    if (plain && inKey.getKeyCode() == juce::KeyPress::downKey)
    {
        if (open)
            mSuggestions->SelectNext(+1);
        return true;
    }
    if (plain && inKey.getKeyCode() == juce::KeyPress::upKey)
    {
        if (open)
            mSuggestions->SelectNext(-1);
        return true;
    }
    if (plain && inKey.getKeyCode() == juce::KeyPress::returnKey && open && mSuggestions->GetSelectedIndex() >= 0)
    {
        ApplySuggestion(mSuggestions->GetSuggestions()[size_t(mSuggestions->GetSelectedIndex())]);
        return true;
    }
    if (plain && inKey.getKeyCode() == juce::KeyPress::escapeKey && open)
    {
        HideSuggestions();
        return true;
    }
    return false;
}

} // namespace Corvane::JuceCorvaneLib
