#include "jucecorvanelib/src/widgets/ClickedFieldKeeper.h"

#include "jucecorvanelib/src/widgets/ITypedKeysControl.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
// The text field the component belongs to, or the component itself when it waits for a key that
// opens its editor; null when neither.
juce::Component* FieldOf(juce::Component* inComponent)
{
    if (inComponent == nullptr)
        return nullptr;
    if (auto* field = dynamic_cast<juce::TextEditor*>(inComponent))
        return field;
    if (auto* field = inComponent->findParentComponentOfClass<juce::TextEditor>())
        return field;
    const auto* control = dynamic_cast<const ITypedKeysControl*>(inComponent);
    return control != nullptr && control->WaitsForTypedKey() ? inComponent : nullptr;
}

void GiveKeyboardTo(juce::Component& ioField)
{
    // Such a control wants the keyboard only while it waits for a key: it takes it itself.
    if (auto* control = dynamic_cast<ITypedKeysControl*>(&ioField))
        control->TakeKeyboardForTyping();
    else
        ioField.grabKeyboardFocus();
}
} // namespace

ClickedFieldKeeper::ClickedFieldKeeper(juce::Component& inTop) : mTop(inTop)
{
    mTop.addMouseListener(this, true);
    // Keys the component the toolkit handed the keyboard back to does not take.
    mTop.addKeyListener(this);
    juce::Desktop::getInstance().addFocusChangeListener(this);
}

ClickedFieldKeeper::~ClickedFieldKeeper()
{
    Claim(nullptr);
    juce::Desktop::getInstance().removeFocusChangeListener(this);
    mTop.removeKeyListener(this);
    mTop.removeMouseListener(this);
}

void ClickedFieldKeeper::Claim(juce::Component* inField)
{
    if (mClaimed != nullptr)
        mClaimed->removeKeyListener(this);
    if (mBefore != nullptr && mBefore.getComponent() != &mTop)
        mBefore->removeKeyListener(this);
    mBefore = nullptr;
    mGivenBack = false;
    mClaimed = inField;
    if (inField == nullptr)
        return;
    inField->addKeyListener(this);
    // The toolkit may hand the keyboard back to what had it before the click, and keys typed at
    // once may reach it before the field has it back: they go to the field.
    if (mLastFocused != nullptr && mLastFocused.getComponent() != inField && mLastFocused.getComponent() != &mTop)
    {
        mBefore = mLastFocused.getComponent();
        mBefore->addKeyListener(this);
    }
}

void ClickedFieldKeeper::mouseDown(const juce::MouseEvent&)
{
    // Called after the click's own handling, which gave the keyboard to a field (the one clicked,
    // or the one of the control clicked), or to something else.
    juce::Component* field = FieldOf(juce::Component::getCurrentlyFocusedComponent());
    Claim(field != nullptr && mTop.isParentOf(field) ? field : nullptr);
}

void ClickedFieldKeeper::mouseUp(const juce::MouseEvent&)
{
    // A button's click may have opened a dialog whose field took the keyboard.
    juce::Component* field = FieldOf(juce::Component::getCurrentlyFocusedComponent());
    if (field != nullptr && mTop.isParentOf(field))
        Claim(field);
}

void ClickedFieldKeeper::globalFocusChanged(juce::Component* inFocused)
{
    juce::Component* field = FieldOf(inFocused);
    const bool inside = inFocused != nullptr && (inFocused == &mTop || mTop.isParentOf(inFocused));
    if (inside)
        mLastFocused = inFocused;
    if (mClaimed != nullptr && field != mClaimed.getComponent() && inside && !mGivenBack)
    {
        // The toolkit handed the keyboard back to what had it before the click. The claim stays
        // until a key reaches the field: the keys that come first go to it all the same.
        mGivenBack = true;
        if (mClaimed->isShowing())
        {
            GiveKeyboardTo(*mClaimed);
            return;
        }
    }
    if (field != nullptr && inside)
    {
        mFocusedField = field;
        FieldFocused();
        return;
    }
    const bool left = mFocusedField != nullptr;
    mFocusedField = nullptr;
    if (left && inFocused == nullptr)
        FieldLeft();
}

bool ClickedFieldKeeper::keyPressed(const juce::KeyPress& inKey, juce::Component* inOrigin)
{
    juce::Component* claimed = mClaimed.getComponent();
    if (claimed == nullptr)
        return false;
    // A key reached the field: the keyboard is where the click put it.
    if (inOrigin == claimed || !claimed->isShowing())
    {
        Claim(nullptr);
        return false;
    }
    // It reached what had the keyboard before the click, or the window: the field gets the
    // keyboard and the key.
    GiveKeyboardTo(*claimed);
    claimed->keyPressed(inKey);
    return true;
}

bool ClickedFieldKeeper::keyStateChanged(bool, juce::Component*)
{
    return false;
}

} // namespace Corvane::JuceCorvaneLib
