#pragma once
// TextInputPopup: asks for one line of text ("text-input-popup"). Its entry is the child
// "TextInputPopup Text Entry"; "Ok" (or the return key) hands the text to the validation callback,
// which answers whether the popup may close; "Cancel" and escape close it. Half a second after
// opening the entry takes the keyboard focus with the caret at the end of its text.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ITextInputPopup.h"
#include "jucecorvanelib/src/DeclarativeUI/UIStrings.h"
#include "jucecorvanelib/src/dialogs/PopupFrame.h"

namespace Corvane::JuceCorvaneLib
{

class TextBox;

class TextInputPopup : public PopupFrame, public ITextInputPopup, private juce::Timer
{
public:
    explicit TextInputPopup(const std::string& inName) : PopupFrame(inName, std::string(UIStrings::kTextInputPopup)) {}
    ~TextInputPopup() override;

    void Setup(Callback inCallback, const std::string& inTitle, const std::string& inIconText,
               const std::string& inText, int32_t inMaxLength) override;
    // "Cancel" also calls the callback (an empty one: "Cancel" only closes).
    void SetCancelCallback(std::function<void()> inCallback);
    // The text set up is a proposal: it is selected once editable, so that typing replaces it
    // (until the next Setup, which puts the caret after the text).
    void SelectProposedText() { mSelectText = true; }
    void Open() override;
    void Close() override;
    TextBox* GetTextEntry() const { return mTextEntry; }

    void InitPopupComponents() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentReturnKey(DeclarativeUI::SmartComponent* inComponent) override;
    bool onSmartComponentEscapeKey(DeclarativeUI::SmartComponent* inComponent) override;

private:
    void timerCallback() override;
    bool AcceptTrimmed();

    TextBox* mTextEntry = nullptr;
    Callback mValidation;
    std::function<void()> mCancel;
    bool mSelectText = false;
};

} // namespace Corvane::JuceCorvaneLib
