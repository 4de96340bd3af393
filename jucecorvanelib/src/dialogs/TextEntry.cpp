/*
 * Wraps a JUCE editor as a component: text goes in and out as UTF-8, and the editor's return and
 * escape callbacks are passed on to the component's own listeners.
 */
#include "jucecorvanelib/src/dialogs/TextEntry.h"

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"

namespace Corvane::JuceCorvaneLib
{

TextEntry::TextEntry(const std::string& inName) : SmartComponent(inName)
{
    mEditor.setMultiLine(false);
    mEditor.setReturnKeyStartsNewLine(false);
    mEditor.setColour(juce::TextEditor::backgroundColourId, juce::Colour(0xff1e1e1e));
    mEditor.setColour(juce::TextEditor::textColourId, juce::Colours::white);
    mEditor.setColour(juce::TextEditor::outlineColourId, juce::Colour(0xff5a5a5a));
    mEditor.addListener(this);
    addAndMakeVisible(mEditor);
}

TextEntry::~TextEntry()
{
    mEditor.removeListener(this);
}

void TextEntry::resized()
{
    SmartComponent::resized();
    mEditor.setBounds(getLocalBounds());
}

void TextEntry::SetEntryText(const std::string& inText)
{
    // With false, the editor's listeners get no change notification for text set by code.
    mEditor.setText(juce::String::fromUTF8(inText.c_str()), false);
}

std::string TextEntry::GetEntryText() const
{
    return mEditor.getText().toStdString();
}

// A length of 0 sets no limit, and an empty character set allows every character.
void TextEntry::SetInputRestriction(int inMaxLength, const std::string& inAllowed)
{
    mEditor.setInputRestrictions(inMaxLength, juce::String::fromUTF8(inAllowed.c_str()));
}

// Leaving editing gives up the focus only when the editor or a child of it holds it, so another
// focused field is not disturbed.
void TextEntry::SetEditing(bool inEditing)
{
    if (inEditing)
    {
        // JUCE asserts when a component that is not on screen grabs the focus, so the request is
        // dropped then.
        if (mEditor.isShowing())
            mEditor.grabKeyboardFocus();
    }
    else if (mEditor.hasKeyboardFocus(true))
        mEditor.giveAwayKeyboardFocus();
}

void TextEntry::textEditorReturnKeyPressed(juce::TextEditor&)
{
    // Looping over a local copy keeps the iteration valid when a listener adds or removes itself
    // during its call.
    const std::set<DeclarativeUI::ISmartComponentListener*> listeners = GetListeners();
    for (DeclarativeUI::ISmartComponentListener* listener : listeners)
        listener->onSmartComponentReturnKey(this);
}

void TextEntry::textEditorEscapeKeyPressed(juce::TextEditor&)
{
    const std::set<DeclarativeUI::ISmartComponentListener*> listeners = GetListeners();
    for (DeclarativeUI::ISmartComponentListener* listener : listeners)
        listener->onSmartComponentEscapeKey(this);
}

} // namespace Corvane::JuceCorvaneLib
