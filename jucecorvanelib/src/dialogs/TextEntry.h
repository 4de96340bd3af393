#pragma once
// TextEntry: a one-line text field of a popup. Typed characters are limited to an allowed set and
// a maximum length; the return and escape keys reach the component's listeners as their key
// notifications.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <string>

namespace Corvane::JuceCorvaneLib
{

class TextEntry : public DeclarativeUI::SmartComponent, private juce::TextEditor::Listener
{
public:
    // The characters a typed name may hold.
    static constexpr const char* kAllowedCharacters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._- (){}[]&'";

    explicit TextEntry(const std::string& inName);
    ~TextEntry() override;

    void SetEntryText(const std::string& inText);
    std::string GetEntryText() const;
    // At most inMaxLength characters, each from inAllowed.
    void SetInputRestriction(int inMaxLength, const std::string& inAllowed);
    // Shows the editing caret and takes the keyboard focus (or leaves editing).
    void SetEditing(bool inEditing);
    bool IsEditing() const { return mEditor.hasKeyboardFocus(true); }
    juce::TextEditor& GetEditor() { return mEditor; }

    void resized() override;

private:
    void textEditorReturnKeyPressed(juce::TextEditor&) override;
    void textEditorEscapeKeyPressed(juce::TextEditor&) override;

    juce::TextEditor mEditor;
};

} // namespace Corvane::JuceCorvaneLib
