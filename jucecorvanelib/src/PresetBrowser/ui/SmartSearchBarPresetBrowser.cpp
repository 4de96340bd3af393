#include "jucecorvanelib/src/PresetBrowser/ui/SmartSearchBarPresetBrowser.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/ui/ActiveFiltersComponent.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetBrowserPanel.h"
#include "jucecorvanelib/src/PresetBrowser/ui/SearchResultDialog.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

#include <limits>
#include <set>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kResultDialogName = "SearchResultDialog";
} // namespace

SmartSearchBarPresetBrowser* SmartSearchBarPresetBrowser::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                       SShared& ioShared, PresetBrowserController& ioController)
{
    auto bar = std::make_unique<SmartSearchBarPresetBrowser>(inName, ReadAttributes(inNode, ioShared), ioController);
    bar->mRefreshDelay = ReadRefreshDelay(inNode, ioShared);
    return bar.release();
}

SmartSearchBarPresetBrowser::SmartSearchBarPresetBrowser(const std::string& inName, const STextBoxAttribute& inAttributes,
                               PresetBrowserController& ioController)
    : SmartSearchBar(inName, inAttributes), mController(ioController)
{
    RegisterSignal("FilterValidatedVoid", DeclarativeUI::SignatureIndexOf<void()>, &mFilterValidatedVoid);
    RegisterSignal("FilterValidated", DeclarativeUI::SignatureIndexOf<void(int)>, &mFilterValidated);
    RegisterSignal("DeleteKeyPressed", DeclarativeUI::SignatureIndexOf<void()>, &mDeleteKeyPressed);
    // The field takes the focus itself (Tab, Up from the suggestions) as well as in its editor.
    setWantsKeyboardFocus(true);
}

SmartSearchBarPresetBrowser::~SmartSearchBarPresetBrowser()
{
    if (mResultDialog != nullptr)
        mResultDialog->SetSearchBar(nullptr);
}

SearchResultDialog* SmartSearchBarPresetBrowser::GetResultDialog() const
{
    return mResultDialog.getComponent();
}

void SmartSearchBarPresetBrowser::InitAfterAllGUILoaded(SShared& ioShared)
{
    TextBox::InitAfterAllGUILoaded(ioShared);
    const auto found = ioShared.mSharedComponents.find(kResultDialogName);
    if (found == ioShared.mSharedComponents.end() || found->second == nullptr)
    {
        CLOG_INFO("gui", "[SmartSearchBarPresetBrowser::InitAfterAllGUILoaded] ", GetTitle(), " has no ", kResultDialogName);
        return;
    }
    mResultDialog = dynamic_cast<SearchResultDialog*>(found->second);
    if (mResultDialog == nullptr)
        throw CException(std::string("Mandatory component ") + kResultDialogName + " has wrong type.",
                         "GetRequiredComponentAs", __LINE__);
    // It floats over the whole view: the outermost smart component holds it, drawn last.
    juce::Component* root = this;
    for (juce::Component* parent = getParentComponent(); dynamic_cast<DeclarativeUI::SmartComponent*>(parent) != nullptr;
         parent = parent->getParentComponent())
        root = parent;
    root->addChildComponent(mResultDialog);
    mResultDialog->SetSearchBar(this);
    UpdateLayout();
}

void SmartSearchBarPresetBrowser::RunSearch()
{
    const std::string text = GetEditor().getText().toStdString();
    if (text != mSearchedText)
    {
        mSearchedText = text;
        mController.SetSearchText(text);
        // The rows found and the suggestions are read off this thread where the controller can;
        // the suggestions show with the rows, unless they were closed meanwhile.
        const uint64_t asked = ++mSuggestionsAsked;
        mController.RefillInBackground(
            [bar = juce::Component::SafePointer<SmartSearchBarPresetBrowser>(this), &controller = mController, asked] {
                controller.filterPresetList(true, true);
                controller.UpdateSmartFilledMatchingNames();
                if (bar != nullptr && bar->mSuggestionsAsked == asked)
                    bar->ShowSuggestions(bar->mSearchedText);
            },
            mResultDialog != nullptr ? mResultDialog->SuggestionStatements(text) : std::vector<SqlText>());
        return;
    }
    ShowSuggestions(text);
}

void SmartSearchBarPresetBrowser::ShowSuggestions(const std::string& inText)
{
    if (mResultDialog == nullptr)
        return;
    juce::Component* parent = mResultDialog->getParentComponent();
    // Shown only under a field that shows in the view (the view itself need not be on a screen).
    bool shown = parent != nullptr;
    for (juce::Component* c = this; shown && c != parent; c = c->getParentComponent())
        shown = c != nullptr && c->isVisible();
    if (inText.empty() || !shown)
    {
        HideSuggestions();
        return;
    }
    const juce::Point<int> corner = parent->getLocalPoint(this, juce::Point<int>(0, getHeight()));
    mResultDialog->ShowResults(inText, corner.x, corner.y, getWidth());
}

void SmartSearchBarPresetBrowser::HideSuggestions()
{
    ++mSuggestionsAsked;
    if (mResultDialog != nullptr)
        mResultDialog->HideResults();
}

void SmartSearchBarPresetBrowser::ApplyResult(const SearchResultComponent& inLabel)
{
    const SearchResultInfo info = inLabel.mInfo;
    // The text that found the value searches no more. Emptied first: the dialog closing with the
    // focus in it hands the focus back to the field, whose editor would otherwise show the text's
    // suggestions again, in place of the label being chosen.
    SetTextBoxText("");
    StopSearchTimer();
    if (mResultDialog != nullptr)
    {
        mResultDialog->ClearSelection();
        mResultDialog->UpdateItemColours();
        mResultDialog->HideResults();
    }
    // A choice validates the search as Return does.
    mFilterValidated(1);
    mFilterValidated(0);
    mFilterValidatedVoid();
    // The value becomes a filter: one query for it and the search's end.
    mSearchedText.clear();
    mController.SetSearchText("");
    info.Apply();
    mController.UpdateSmartFilledMatchingNames();
    mIsEmpty(1);
    mSearchChanged();
    mSearchChangedString("");
}

void SmartSearchBarPresetBrowser::ClearSearch()
{
    HideSuggestions();
    SetTextBoxText("");
    StopSearchTimer();
    mSearchedText.clear();
    mIsEmpty(1);
}

void SmartSearchBarPresetBrowser::FocusResultList()
{
    // The first row (which loads) is the first of the rows the search or the filter asked for,
    // which may still be on their way; unless the list was taken to meanwhile (a row clicked).
    mController.RunWhenRefilled([bar = juce::Component::SafePointer<SmartSearchBarPresetBrowser>(this),
                                 waited = mController.IsRefillPending()] {
        if (bar == nullptr)
            return;
        if (auto* page = dynamic_cast<PresetBrowser*>(bar->mController.GetBrowserView()))
            if (PresetsResultList* list = page->GetPresetList();
                list != nullptr && list->isShowing() && !(waited && list->hasKeyboardFocus(true)))
                list->SelectFirstRowAndFocus();
    });
}

void SmartSearchBarPresetBrowser::mouseDown(const juce::MouseEvent& inEvent)
{
    if (!GetEntryText().empty())
        ShowSuggestions(GetEntryText());
    TextBox::mouseDown(inEvent);
}

void SmartSearchBarPresetBrowser::focusGained(FocusChangeType inCause)
{
    if (mResultDialog != nullptr && mResultDialog->IsOpen())
        HideSuggestions();
    SetAccessibilityTexts("Preset Searchbar : " + DescribeActiveFilters(), "", "", false);
    UpdateAccessibleTitle();
    // A text box hands its focus to its editor; not when the editor has just given it up.
    if (mTakingFocusFromEditor)
        SmartComponent::focusGained(inCause);
    else
        TextBox::focusGained(inCause);
}

std::string SmartSearchBarPresetBrowser::DescribeActiveFilters() const
{
    const auto* strip = dynamic_cast<const ActiveFiltersComponent*>(mController.GetActiveFilters().GetPanel());
    if (strip == nullptr)
        return "Currently no active filters.";
    std::set<std::string> names;
    for (const std::string& item : strip->GetShownItems())
        if (item != SmartFilledController::kAllEntry && item != SmartFilledComponent::kAddItemLabel &&
            !(strip->mLastElement && item == strip->mLastElementName))
            names.insert(item);
    if (names.empty())
        return "Currently  no active filters.";
    std::string text = "Currently " + std::to_string(mController.GetActiveFilters().GetEntries().size()) + " Active filters : ";
    for (const std::string& name : names)
        text += name + ", ";
    return text;
}

void SmartSearchBarPresetBrowser::UpdateAccessibleTitle()
{
    const std::string text = GetEntryText();
    const std::string keys =
        text.empty() ? " Type in to search presets then press Enter to apply filter, use arrow keys to select filters or "
                       "tab to exit the editor. "
                     : " Press Enter to filter by current name : " + text +
                           ", type in to change it, use arrow keys to select filters or tab to exit the editor. ";
    GetEditor().setTitle(ToJuceString("Search editor, " + DescribeActiveFilters() + keys));
}

void SmartSearchBarPresetBrowser::focusLost(FocusChangeType inCause)
{
    // Back in the editor (Return after Tab): the suggestions come back.
    if (juce::Component::getCurrentlyFocusedComponent() == &GetEditor())
        ShowSuggestions(GetEntryText());
    TextBox::focusLost(inCause);
}

void SmartSearchBarPresetBrowser::focusOfChildComponentChanged(FocusChangeType inCause)
{
    TextBox::focusOfChildComponentChanged(inCause);
    // The editor left for something that is neither the field nor its suggestions.
    if (mResultDialog != nullptr && mResultDialog->IsOpen() && !hasKeyboardFocus(true) &&
        !mResultDialog->hasKeyboardFocus(true))
        mResultDialog->HideWhenPressEnds();
}

void SmartSearchBarPresetBrowser::ShowingChanged(bool inShowing)
{
    // The dialog floats over the view, not in this page: it goes when the field does.
    if (!inShowing)
        HideSuggestions();
    TextBox::ShowingChanged(inShowing);
}

void SmartSearchBarPresetBrowser::SetValidationPending(bool inPending)
{
    if (inPending && mResultDialog != nullptr && mResultDialog->IsOpen())
        HideSuggestions();
    TextBox::SetValidationPending(inPending);
}

bool SmartSearchBarPresetBrowser::keyPressed(const juce::KeyPress& inKey, juce::Component*)
{
    // Keys typed in the editor that the suggestions do not take are the editor's.
    return HandleSuggestionKey(inKey);
}

bool SmartSearchBarPresetBrowser::keyPressed(const juce::KeyPress& inKey)
{
    return HandleSuggestionKey(inKey) || TextBox::keyPressed(inKey);
}

bool SmartSearchBarPresetBrowser::HandleSuggestionKey(const juce::KeyPress& inKey)
{
    // The keys walk the suggestions, the page's list and its filters in force: without them the
    // key is the editor's (or the parent's) alone.
    const auto* page = dynamic_cast<const PresetBrowser*>(mController.GetBrowserView());
    if (mResultDialog == nullptr || page == nullptr || page->GetPresetList() == nullptr)
    {
        CLOG("gui", CLog::kError, "Missing components in SmartSearchBarPresetBrowser::keyPressed.");
        return false;
    }
    const bool open = mResultDialog != nullptr && mResultDialog->IsOpen();
    const int code = inKey.getKeyCode();
    const bool inEditor = GetEditor().hasKeyboardFocus(false);
    if (!inEditor && (code == juce::KeyPress::backspaceKey || code == juce::KeyPress::deleteKey))
    {
        mDeleteKeyPressed();
        return true;
    }
    // Tab leaves the editor for the field itself (where the arrows reach the filters in force).
    if (code == juce::KeyPress::tabKey && inEditor)
    {
        mTakingFocusFromEditor = true;
        grabKeyboardFocus();
        mTakingFocusFromEditor = false;
        return true;
    }
    if (inKey.getModifiers().isAnyModifierKeyDown())
        return false;
    if (code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey)
    {
        const bool right = code == juce::KeyPress::rightKey;
        if (!inEditor)
        {
            FocusActiveFilters(!right);
            return true;
        }
        // From either end of the text; the editor still moves its caret.
        const juce::TextEditor& editor = GetEditor();
        if (right ? editor.getCaretPosition() >= editor.getTotalNumChars() - 1 : editor.getCaretPosition() == 0)
            FocusActiveFilters(!right);
        return false;
    }
    if (code == juce::KeyPress::downKey)
    {
        if (open)
            mResultDialog->SelectNextZone();
        else if (inEditor)
            PresetBrowserController::Announce("No filter found");
        return true;
    }
    if (code == juce::KeyPress::upKey)
        return true;
    if (code == juce::KeyPress::escapeKey && open)
    {
        HideSuggestions();
        FocusEditor();
        return true;
    }
    if (code == juce::KeyPress::returnKey && open && mResultDialog->GetSelected().has_value())
    {
        if (const size_t index = *mResultDialog->GetSelected(); index < mResultDialog->GetItems().size())
        {
            ApplyResult(*mResultDialog->GetItems()[index]);
            FocusResultList();
        }
        return true;
    }
    if (code == juce::KeyPress::returnKey)
    {
        if (!inEditor)
        {
            FocusEditor();
            return true;
        }
        // The editor ends its editing with the key first; the validation then moves the focus
        // (once: the key also reaches the field after the editor).
        if (!mSearchValidationQueued)
        {
            mSearchValidationQueued = true;
            juce::MessageManager::callAsync([bar = juce::Component::SafePointer<SmartSearchBarPresetBrowser>(this)] {
                if (bar != nullptr)
                    bar->ValidateSearch();
            });
        }
        return false;
    }
    return false;
}

void SmartSearchBarPresetBrowser::FocusActiveFilters(bool inLast)
{
    auto* strip = dynamic_cast<ActiveFiltersComponent*>(mController.GetActiveFilters().GetPanel());
    if (strip == nullptr || !strip->FocusFilter(!inLast))
        PresetBrowserController::Announce("No active filter");
}

void SmartSearchBarPresetBrowser::ValidateSearch()
{
    mSearchValidationQueued = false;
    if (IsRefreshPending())
        timerCallback(kSearchTimer);
    HideSuggestions();
    mFilterValidated(1);
    mFilterValidated(0);
    mFilterValidatedVoid();
    FocusResultList();
}

} // namespace Corvane::JuceCorvaneLib
