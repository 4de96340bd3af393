/*
 * Runs a popup that collects one line of text and lets a callback decide whether it may close.
 * InitPopupComponents must come first, since it finds the entry that the other methods fill, read
 * and focus. Setup drops an earlier cancel callback and selection request, so SetCancelCallback
 * and SelectProposedText belong after it. Open starts a timer that moves the focus once, and Close
 * stops it.
 */
#include "jucecorvanelib/src/dialogs/TextInputPopup.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/dialogs/DelayedFieldFocus.h"
#include "jucecorvanelib/src/widgets/TextBox.h"

#include <cctype>

namespace Corvane::JuceCorvaneLib
{

TextInputPopup::~TextInputPopup()
{
    stopTimer();
}

void TextInputPopup::InitPopupComponents()
{
    PopupFrame::InitPopupComponents();
    // The cast gives null for a missing child and also for one of another type, so both end in the
    // exception.
    mTextEntry = dynamic_cast<TextBox*>(FindChild("TextInputPopup Text Entry", true));
    if (mTextEntry == nullptr)
        throw CException("Missing mandatory TextBox in TextInputPopup", __FILE__, __LINE__);
    SetButton(0, "Ok", [this] { return AcceptTrimmed(); }, true, true);
    SetButton(1, "Cancel", [] { return true; }, true, true);
    // A name is typed into it whatever its element says.
    mTextEntry->SetEditable(true);
    mTextEntry->AddListener(this);
}

void TextInputPopup::Setup(Callback inCallback, const std::string& inTitle, const std::string& inIconText,
                           const std::string& inText, int32_t inMaxLength)
{
    if (mTitle != nullptr)
    {
        mTitle->SetText(inTitle);
        if (mTitleIcon != nullptr)
            mTitleIcon->SetText(inIconText);
    }
    if (mTextEntry != nullptr)
    {
        mTextEntry->SetInputRestriction(inMaxLength, TextBox::kAllowedCharacters);
        mTextEntry->SetTextBoxText(inText);
    }
    mValidation = std::move(inCallback);
    mSelectText = false;
    if (mCancel)
        SetCancelCallback({});
}

void TextInputPopup::SetCancelCallback(std::function<void()> inCallback)
{
    mCancel = std::move(inCallback);
    SetButton(1, "Cancel",
              [this] {
                  if (mCancel)
                      mCancel();
                  return true;
              },
              true, true);
}

void TextInputPopup::Open()
{
    PopupFrame::Open();
    if (mTextEntry != nullptr)
        startTimer(500);
}

void TextInputPopup::Close()
{
    // Closing within the half second must cancel the pending focus change, or the timer would
    // start editing in a closed popup.
    stopTimer();
    PopupFrame::Close();
    if (mTextEntry != nullptr)
        mTextEntry->SetEditing(false);
}

// Without a callback, "Ok" simply closes. Otherwise blanks at both ends are cut: for "  My Kit "
// the last blank is popped, begin stops at 2 and "My Kit" is passed on. A text of blanks only
// arrives as an empty string.
bool TextInputPopup::AcceptTrimmed()
{
    if (!mValidation)
        return true;
    std::string text = mTextEntry != nullptr ? mTextEntry->GetEntryText() : std::string();
    // isspace is undefined for negative values, which the non-ASCII bytes of UTF-8 text become
    // where char is signed.
    const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isSpace(text.back()))
        text.pop_back();
    size_t begin = 0;
    while (begin < text.size() && isSpace(text[begin]))
        ++begin;
    // The callback may set the popup up anew: call a copy.
    const Callback validation = mValidation;
    return validation(text.substr(begin));
}

void TextInputPopup::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    if (inComponent != mTextEntry)
        PopupFrame::onSmartComponentClicked(inComponent, inEvent);
}

// Unlike "Ok", the return key passes the text untrimmed. An answer of false keeps the popup open.
void TextInputPopup::onSmartComponentReturnKey(DeclarativeUI::SmartComponent* inComponent)
{
    if (inComponent != mTextEntry || mTextEntry == nullptr)
        return;
    const Callback validation = mValidation;
    if (!validation || validation(mTextEntry->GetEntryText()))
        Close();
}

bool TextInputPopup::onSmartComponentEscapeKey(DeclarativeUI::SmartComponent* /*inComponent*/)
{
    Close();
    return true;
}

void TextInputPopup::timerCallback()
{
    // JUCE timers repeat, so the first call ends the timer itself.
    stopTimer();
    if (mTextEntry == nullptr || TypingBegunIn(*this))
        return;
    mTextEntry->SetEditing(true);
    if (!mTextEntry->GetEditor().isReadOnly() && mTextEntry->isEnabled())
    {
        if (mSelectText)
            mTextEntry->GetEditor().selectAll();
        else
            mTextEntry->GetEditor().moveCaretToEnd();
    }
}

} // namespace Corvane::JuceCorvaneLib
