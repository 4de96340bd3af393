/*
 * Specialises the dialog with three fixed buttons and a check of the typed names in front of the
 * Ok callback. A click on Ok stores the texts, validates the fields and only then goes to the base
 * class, which runs the callback and ends the modal state. A refusal goes through SetErrorText,
 * which also disables Ok.
 */
#include "jucecorvanelib/src/dialogs/OkCancelDialog.h"

#include "jucecorvanelib/src/CaseChecker.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

namespace Corvane::JuceCorvaneLib
{

OkCancelDialog* OkCancelDialog::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                       SShared& /*ioShared*/)
{
    const auto* title = inNode->first_attribute("window-title");
    XMLUtils::CheckRequiredAttribute(title, __FILE__, __LINE__, "window-title", {});
    const std::string description = XMLUtils::GetStringAttribute("label", inNode, nullptr, "");
    // Ok simply accepts, so a dialog declared in a view ends with 2 for Ok and 1 for Cancel.
    auto* dialog = new OkCancelDialog(inName, juce::String(description), [](CorvaneDialog&) { return true; });
    dialog->SetTitle(std::string(XMLUtils::AttributeText(title)));
    return dialog;
}

OkCancelDialog::OkCancelDialog(const std::string& inName, const juce::String& inDescription, Callback inOk,
                               const std::string& inOkText, const std::string& inCancelText,
                               bool inShowDontShowAgain, Callback inDontShowAgain,
                               const std::string& inDontShowAgainText)
    : CorvaneDialog(inName, 600, 130, nullptr, true)
{
    CorvaneDialog::SetDescription(inDescription, 50);
    mFieldInset = 20;
    const auto text = [](const std::string& inText, const char* inDefault) {
        return juce::String(inText.empty() ? inDefault : inText);
    };
    // The order of these three calls must match kDontShowButton, kCancelButton and kOkButton.
    AddButton(text(inDontShowAgainText, "Don't show this again"), std::move(inDontShowAgain));
    AddButton(text(inCancelText, "Cancel"), [](CorvaneDialog&) { return true; });
    AddButton(text(inOkText, "Ok"), std::move(inOk));
    GetButton(kDontShowButton)->setVisible(inShowDontShowAgain);
}

// The base SetErrorText also comes through here, so its height of 30 becomes 50.
void OkCancelDialog::SetDescription(const juce::String& inText, int /*inHeight*/)
{
    CorvaneDialog::SetDescription(inText, 50);
    mFieldInset = 20;
}

void OkCancelDialog::SetErrorText(const juce::String& inText, bool inOkEnabled)
{
    GetButton(kOkButton)->setEnabled(inOkEnabled);
    CorvaneDialog::SetErrorText(inText, inOkEnabled);
}

void OkCancelDialog::AddTextField(const std::string& inName, const std::string& inLabel, const std::string& inText)
{
    // The 32 also becomes the limit ValidateEntry passes on.
    AddTextEditor(inName, inLabel, inText, 25, 32, [](CorvaneDialog&) { return true; }, false);
}

bool OkCancelDialog::ValidateEntry(const std::string& inText)
{
    std::string message;
    if (ValidateConfigName(inText, GetMaxTextLength(), message))
        return true;
    SetErrorText(message, false);
    return false;
}

void OkCancelDialog::buttonClicked(juce::Button* inButton)
{
    if (inButton != GetButton(kOkButton))
    {
        CorvaneDialog::buttonClicked(inButton);
        return;
    }
    // Stored before the checks, so that the Ok callback can already read the texts with
    // GetAttributeValue.
    StoreControlValues();
    // The first refused field ends the click; later ones are not checked.
    for (const auto& field : mTextFields)
        if (!field.mUnchecked && !ValidateEntry(field.mEditor->getText().toStdString()))
            return;
    CorvaneDialog::buttonClicked(inButton);
}

// The text handlers here replace the base ones without calling OnTextEditorEvent, so these events
// do not run the fields' callbacks.
void OkCancelDialog::textEditorTextChanged(juce::TextEditor& inEditor)
{
    if (inEditor.getText().isNotEmpty())
        GetButton(kOkButton)->setEnabled(true);
}

void OkCancelDialog::textEditorReturnKeyPressed(juce::TextEditor& inEditor)
{
    if (inEditor.getText().isEmpty())
        return;
    // A disabled button ignores triggerClick, so return after a refusal enables Ok first and has
    // the entry checked again.
    GetButton(kOkButton)->setEnabled(true);
    GetButton(kOkButton)->triggerClick();
}

void OkCancelDialog::textEditorEscapeKeyPressed(juce::TextEditor& /*inEditor*/)
{
    GetButton(kCancelButton)->triggerClick();
}

} // namespace Corvane::JuceCorvaneLib
