#pragma once
// Keeps the keyboard with the text field a click in a window gave it to. Where the window's
// keyboard focus comes (back) after the click has been read (a window manager gives it to the
// window at the click, or the click itself asked the server for it), the toolkit hands it to the
// component that had it before the click, or to the window itself, not to the field: typed keys
// went nowhere. The keeper gives it back to the field once, and until a key reaches the field or
// another click comes, the keys that reach another part of the window go to the field (also to
// the field of a dialog the click opened). A control that opens its editor on a key typed after a
// click (a value slider, ITypedKeysControl) counts as a text field while it waits for it.
// Threads: the toolkit's message thread.

#include <juce_gui_basics/juce_gui_basics.h>

namespace Corvane::JuceCorvaneLib
{

class ClickedFieldKeeper : private juce::MouseListener, private juce::FocusChangeListener, private juce::KeyListener
{
public:
    // The window's top component: its clicks and focus are watched while this lives.
    explicit ClickedFieldKeeper(juce::Component& inTop);
    ~ClickedFieldKeeper() override;
    ClickedFieldKeeper(const ClickedFieldKeeper&) = delete;
    ClickedFieldKeeper& operator=(const ClickedFieldKeeper&) = delete;

protected:
    // A field of the window has the keyboard.
    virtual void FieldFocused() {}
    // The field was left and nothing of the window took the keyboard (a field ends its editing
    // with its return or escape key).
    virtual void FieldLeft() {}

    juce::Component& mTop;

private:
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void globalFocusChanged(juce::Component* inFocused) override;
    bool keyPressed(const juce::KeyPress& inKey, juce::Component* inOrigin) override;
    bool keyStateChanged(bool inIsKeyDown, juce::Component* inOrigin) override;
    void Claim(juce::Component* inField);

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

} // namespace Corvane::JuceCorvaneLib
