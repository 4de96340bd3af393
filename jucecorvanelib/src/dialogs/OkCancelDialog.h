#pragma once
// OkCancelDialog, element "okcanceldialog": a CorvaneDialog that confirms an action or asks for a
// name. Its three buttons keep their indexes (the modal results): 0 "Don't show this again"
// (hidden unless asked for), 1 "Cancel", 2 "Ok". Ok checks every name field (and stays disabled
// after a refusal, the reason shown in red, until something is typed) before its callback runs;
// return in a field clicks Ok, escape clicks Cancel.
// Threads: the message thread.

#include "jucecorvanelib/src/dialogs/CorvaneDialog.h"

namespace Corvane::JuceCorvaneLib
{

class OkCancelDialog : public CorvaneDialog
{
public:
    static constexpr size_t kDontShowButton = 0, kCancelButton = 1, kOkButton = 2;

    // The element's creator: "window-title" (required) and the description in "label".
    static OkCancelDialog* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                  SShared& ioShared);

    // Empty texts keep the buttons' own texts.
    OkCancelDialog(const std::string& inName, const juce::String& inDescription, Callback inOk,
                   const std::string& inOkText = {}, const std::string& inCancelText = {},
                   bool inShowDontShowAgain = false, Callback inDontShowAgain = {},
                   const std::string& inDontShowAgainText = {});

    // The description is 50 pixels high, whatever is asked.
    void SetDescription(const juce::String& inText, int inHeight = -1) override;
    void SetErrorText(const juce::String& inText, bool inOkEnabled) override;
    // A name field of at most 32 characters, checked by Ok.
    void AddTextField(const std::string& inName, const std::string& inLabel, const std::string& inText);
    // Whether the name may be used; a refusal shows its reason and disables Ok.
    bool ValidateEntry(const std::string& inText);

    void buttonClicked(juce::Button* inButton) override;
    void textEditorTextChanged(juce::TextEditor& inEditor) override;
    void textEditorReturnKeyPressed(juce::TextEditor& inEditor) override;
    void textEditorEscapeKeyPressed(juce::TextEditor& inEditor) override;
};

} // namespace Corvane::JuceCorvaneLib
