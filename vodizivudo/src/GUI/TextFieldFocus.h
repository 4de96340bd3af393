#pragma once
// Keeps the keyboard with the text field a click gave it to, inside a window embedded in a host's
// window under a window manager; a control that opens its editor on a key typed after a click (a
// value slider, JuceCorvaneLib::ITypedKeysControl) counts as a text field while it waits for it. There a click first makes the window manager give the keyboard
// to the host's top-level window; the toolkit notes that its own window lost it, the field takes
// it on the click, and when the keyboard comes back to the plug-in's window the toolkit hands it
// to the component that had it before the click, not to the field: typed keys went nowhere. The
// keeper gives it back to the field once, and until a key reaches the field or another click
// comes, the keys that reach another part of the panel go to the field (also to the field of a
// dialog the click opened). A field with the keyboard takes the X keyboard
// focus from the host's window for the plug-in's own; when the field is left and no other part of
// the panel takes the keyboard, the host's top-level window gets it back.
// Threads: the toolkit's message thread.

#include <juce_gui_basics/juce_gui_basics.h>

namespace Corvane::VodizivUdo
{

class TextFieldFocus : private juce::MouseListener, private juce::FocusChangeListener, private juce::KeyListener
{
public:
    // The component on the plug-in's window: its clicks and focus are watched while this lives.
    explicit TextFieldFocus(juce::Component& inTop);
    ~TextFieldFocus() override;
    TextFieldFocus(const TextFieldFocus&) = delete;
    TextFieldFocus& operator=(const TextFieldFocus&) = delete;

private:
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void globalFocusChanged(juce::Component* inFocused) override;
    bool keyPressed(const juce::KeyPress& inKey, juce::Component* inOrigin) override;
    bool keyStateChanged(bool inIsKeyDown, juce::Component* inOrigin) override;
    void Claim(juce::Component* inField);
    // Gives the X keyboard focus to the host's top-level window when the plug-in's window has it.
    void ReturnKeyboardToHost();

    juce::Component& mTop;
    // The field the last click gave the keyboard to, until a key reached it.
    juce::Component::SafePointer<juce::Component> mClaimed;
    // The field that had the keyboard last.
    juce::Component::SafePointer<juce::Component> mFocusedField;
    // What had the keyboard last, and what had it before the field was claimed (its keys are
    // watched meanwhile).
    juce::Component::SafePointer<juce::Component> mLastFocused;
    juce::Component::SafePointer<juce::Component> mBefore;
    bool mGivenBack = false;   // the claimed field got the keyboard back once
};

} // namespace Corvane::VodizivUdo
