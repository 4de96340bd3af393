/*
 * Runs a popup in which a pack name is picked or typed and then handed to a callback.
 * InitPopupComponents finds the combobox and connects the buttons and the text box to the popup.
 * Clicks on the two buttons go to the inherited button handling, while the return key, from the
 * popup or the text box, leads straight to Choose and Close. Open starts a timer that fires once
 * to begin editing, unless the user is already typing.
 */
#include "jucecorvanelib/src/dialogs/BrowserComboboxMessagePopup.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/dialogs/DelayedFieldFocus.h"
#include "jucecorvanelib/src/dialogs/IBrowserCombobox.h"
#include "jucecorvanelib/src/widgets/TextBox.h"

namespace Corvane::JuceCorvaneLib
{

BrowserComboboxMessagePopup::~BrowserComboboxMessagePopup()
{
    stopTimer();
    if (mComboboxComponent != nullptr)
        mComboboxComponent->RemoveListener(this);
}

TextBox* BrowserComboboxMessagePopup::GetTextBox() const
{
    return mCombobox != nullptr ? mCombobox->GetTextBox() : nullptr;
}

void BrowserComboboxMessagePopup::InitPopupComponents()
{
    PopupFrame::InitPopupComponents();
    DeclarativeUI::SmartComponent* child = FindChild(kComboboxName, true);
    auto* combobox = dynamic_cast<IBrowserCombobox*>(child);
    // A missing child and one of another type both end here. The members are set only afterwards,
    // so the two pointers to the combobox are either both null or both set.
    if (combobox == nullptr)
        throw CException("Missing mandatory BrowserCombobox in BrowserComboboxMessagePopup", __FILE__, __LINE__);
    mComboboxComponent = child;
    mCombobox = combobox;
    SetButton(0, "Ok", [this] { Choose(); return true; }, true, true);
    SetButton(1, "Cancel", [] { return true; }, true, true);
    mComboboxComponent->AddListener(this);
    TextBox* textBox = mCombobox->GetTextBox();
    if (textBox != nullptr)
    {
        textBox->AddListener(this);
        textBox->SetInputRestriction(kMaxNameLength, TextBox::kAllowedCharacters);
    }
    if (SmartComponent* ok = GetButton(0))
        ok->AddListener(this);
}

std::string BrowserComboboxMessagePopup::GetChosenName() const
{
    const TextBox* textBox = GetTextBox();
    const std::string typed = textBox != nullptr ? textBox->GetEntryText() : std::string();
    return typed.empty() ? mFallbackName : typed;
}

void BrowserComboboxMessagePopup::Choose()
{
    // The callback may set the popup up anew: call a copy.
    const std::function<void(const std::string&)> selection = mSelection;
    if (selection)
        selection(GetChosenName());
}

void BrowserComboboxMessagePopup::Open()
{
    PopupFrame::Open();
    if (mCombobox != nullptr)
        startTimer(500);
}

void BrowserComboboxMessagePopup::Close()
{
    // Keeps a popup closed within the half second from taking the keyboard focus afterwards.
    stopTimer();
    PopupFrame::Close();
}

bool BrowserComboboxMessagePopup::keyPressed(const juce::KeyPress& inKey)
{
    // A key the text box did not consume reaches the popup too, after the box closed it: a closed
    // popup acts on no key.
    const bool plain = mOpen && !inKey.getModifiers().isAnyModifierKeyDown();
    if (plain && inKey.getKeyCode() == juce::KeyPress::escapeKey && mCloseOnEscape)
    {
        Close();
        return true;
    }
    if (plain && inKey.getKeyCode() == juce::KeyPress::returnKey)
    {
        // Passing the popup itself satisfies the name test there, so both sources of the return
        // key share one path.
        onSmartComponentReturnKey(this);
        return true;
    }
    return SmartComponent::keyPressed(inKey);
}

void BrowserComboboxMessagePopup::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent,
                                                          const juce::MouseEvent& /*inEvent*/)
{
    // The null test comes first because a null component would equal a button that does not exist.
    if (inComponent != nullptr && (inComponent == GetButton(0) || inComponent == GetButton(1)))
        OnButtonClicked(inComponent);
}

void BrowserComboboxMessagePopup::onSmartComponentReturnKey(DeclarativeUI::SmartComponent* inComponent)
{
    // By name: a text box standing for the combobox's own is accepted too.
    const TextBox* textBox = GetTextBox();
    const bool fromPopup = inComponent != nullptr && inComponent->getName() == getName();
    const bool fromTextBox = inComponent != nullptr && textBox != nullptr && inComponent->getName() == textBox->getName();
    if (!fromPopup && !fromTextBox)
        return;
    Choose();
    Close();
}

void BrowserComboboxMessagePopup::timerCallback()
{
    // A JUCE timer repeats until stopped; this makes it fire once per opening.
    stopTimer();
    if (TypingBegunIn(*this))
        return;
    if (TextBox* textBox = GetTextBox())
        textBox->SetEditing(true);
    // JUCE expects a component to be showing when it asks for the focus.
    if (isShowing())
        grabKeyboardFocus();
}

} // namespace Corvane::JuceCorvaneLib
