// The text slider's typing: its slots, the keyboard it takes, the hidden editor that opens over the
// text, and the mouse callbacks around them.
#include "jucecorvanelib/src/widgets/sliders/views/TextSlider.h"

#include "jucecorvanelib/src/widgets/sliders/features/FeatureSupport.h"

namespace Corvane::JuceCorvaneLib
{

TextSlider::~TextSlider()
{
    juce::Desktop::getInstance().removeGlobalMouseListener(&mOutsidePress);
    mTextEditor->removeListener(this);
}

void TextSlider::UpdateAfterChildrenLoading()
{
    // The attributes just read may show the same value otherwise.
    mShownParamId = -1;
    ISlider::UpdateAfterChildrenLoading();
    using DeclarativeUI::SignatureIndexOf;
    RegisterSlot<void(int)>("DisplayMapping", SignatureIndexOf<void(int)>, [this](int inValue) {
        mDisplayMapping = inValue > 0;
        ParameterValueChanged(GetPaintedParamId());
    });
    RegisterSlot<void(const std::string&)>("SetArrowsColor", SignatureIndexOf<void(const std::string&)>,
                                           [this](const std::string& inText) {
                                               mArrowsColour = AColour::ParseSlotColour(inText);
                                               repaint();
                                           });
    UpdateResizeCursor();
    CloseEditor();
    mTextEditor->setInputFilter(new juce::TextEditor::LengthAndCharacterRestriction(kTypedLength, kTypedCharacters), true);
    const TextDrawable& text = mDrawable.mText;
    for (const int id : {int(juce::TextEditor::backgroundColourId), int(juce::TextEditor::shadowColourId)})
        mTextEditor->setColour(id, juce::Colour(kUnsetArgb));
    for (const int id : {int(juce::TextEditor::textColourId), int(juce::TextEditor::highlightColourId),
                         int(juce::TextEditor::outlineColourId), int(juce::TextEditor::focusedOutlineColourId)})
        mTextEditor->setColour(id, text.GetColour());
    mTextEditor->setColour(juce::TextEditor::highlightedTextColourId, mDrawable.mBackground.GetColour());
    mTextEditor->setJustification(juce::Justification(text.GetJustification()));
    mTextEditor->setFont(text.GetFont());
    AnalyseValueNames();
    PlaceTextArea();
}

void TextSlider::InitAfterAllGUILoaded(SShared& ioShared)
{
    ISlider::InitAfterAllGUILoaded(ioShared);
    juce::Component* parent = getParentComponent();
    const int32_t painted = GetPaintedParamId();
    if (parent == nullptr || painted == -1 || mKeysFrom.mFrom != nullptr)
        return;
    // A sibling, or a child of a sibling (a knob in a cell of its own).
    const auto linkTo = [&](juce::Component* inCandidate) {
        auto* slider = dynamic_cast<ISlider*>(inCandidate);
        if (slider == nullptr || slider == this || dynamic_cast<TextSlider*>(inCandidate) != nullptr ||
            slider->GetPaintedParamId() != painted)
            return false;
        slider->AddListener(&mKeysFrom);
        mKeysFrom.mFrom = slider;
        return true;
    };
    for (juce::Component* sibling : parent->getChildren())
        if (linkTo(sibling))
            return;
    for (juce::Component* sibling : parent->getChildren())
        for (juce::Component* child : sibling->getChildren())
            if (linkTo(child))
                return;
}

void TextSlider::KeysFrom::onSmartComponentMouseDown(DeclarativeUI::SmartComponent*, const juce::MouseEvent&)
{
    if (mSlider.mKbdEditable && !mSlider.mIsEditing)
        mSlider.TakeKeyboard();
}

void TextSlider::enablementChanged()
{
    UpdateResizeCursor();
    ISlider::enablementChanged();
    repaint();
}

// ---- the keyboard ----------------------------------------------------------------------------------

void TextSlider::TakeKeyboard()
{
    if (mHasKeyboardFocus && hasKeyboardFocus(true))
        return;
    mTextEditor->clear();
    // The slider wants the keys only while it takes them: otherwise a press on a control beside it
    // that wants none would hand them to the slider, which would then hold Escape and Return.
    setWantsKeyboardFocus(true);
    grabKeyboardFocus();
    mHasKeyboardFocus = true;
    repaint();
}

bool TextSlider::HandleMouseAction(int32_t inKind, const juce::MouseEvent& /*inEvent*/, int32_t& /*ioParamId*/)
{
    if (inKind == kPress && mKbdEditable)
        TakeKeyboard();
    return false;
}

bool TextSlider::keyPressed(const juce::KeyPress& inKey)
{
    if (mKbdEditable && mHasKeyboardFocus && !mIsEditing)
    {
        const juce::juce_wchar character = inKey.getTextCharacter();
        // A number's first character opens the editor, which takes the rest of the text (a unit
        // after the number) once it is open. The editor opens at its notice of the change, a
        // message it posts: keys typed ahead of that message (queued behind the first on a loaded
        // machine) still reach the slider, and go on to the editor as they would once it is open.
        const bool begun = !mTextEditor->isEmpty();
        const bool typed = character != 0 && juce::String(begun ? kTypedCharacters : kNumberCharacters).containsChar(character);
        const bool plainReturn = inKey.getKeyCode() == juce::KeyPress::returnKey &&
                                 !inKey.getModifiers().isAnyModifierKeyDown();
        if (typed || plainReturn || inKey == juce::KeyPress::escapeKey)
            return mTextEditor->keyPressed(inKey);
        CloseEditor();
    }
    return SmartComponent::keyPressed(inKey);
}

void TextSlider::focusGained(FocusChangeType inCause)
{
    mHasKeyboardFocus = true;
    SmartComponent::focusGained(inCause);
}

void TextSlider::focusLost(FocusChangeType inCause)
{
    mHasKeyboardFocus = false;
    setWantsKeyboardFocus(false);
    SmartComponent::focusLost(inCause);
}

// ---- the editor ------------------------------------------------------------------------------------

void TextSlider::textEditorTextChanged(juce::TextEditor& /*inEditor*/)
{
    if (!mHasKeyboardFocus || mIsEditing)
        return;
    mTextEditor->setBounds(GetTextArea().getSmallestIntegerContainer());
    const juce::Font font = mDrawable.mText.GetFont();
    mTextEditor->applyFontToAllText(
        font.withHeight(std::min(float(mTextEditor->getHeight()) + 2.0f, font.getHeight())), true);
    OpenEditor();
}

void TextSlider::textEditorReturnKeyPressed(juce::TextEditor& inEditor)
{
    if (!mIsEditing)
        return;
    if (ApplyTypedText(inEditor.getText().toStdString()))
        CloseEditor();
}

void TextSlider::textEditorEscapeKeyPressed(juce::TextEditor& /*inEditor*/)
{
    CloseEditor();
}

void TextSlider::textEditorFocusLost(juce::TextEditor& /*inEditor*/)
{
    CloseEditor();
}

void TextSlider::OpenEditor()
{
    mIsEditing = true;
    mDrawable.SetTextDisplay(false);
    mTextEditor->setWantsKeyboardFocus(true);
    mTextEditor->setVisible(true);
    mTextEditor->setInterceptsMouseClicks(true, true);
    mTextEditor->setCaretVisible(true);
    mTextEditor->grabKeyboardFocus();
    repaint();
}

void TextSlider::CloseEditor()
{
    mIsEditing = false;
    mDrawable.SetTextDisplay(true);
    mTextEditor->setWantsKeyboardFocus(false);
    mTextEditor->setVisible(false);
    mTextEditor->setInterceptsMouseClicks(false, false);
    mTextEditor->setCaretVisible(false);
    mTextEditor->clear();
    juce::Desktop::getInstance().removeGlobalMouseListener(&mOutsidePress);
    mHasKeyboardFocus = false;
    setWantsKeyboardFocus(false);
    repaint();
}

// ---- the mouse -------------------------------------------------------------------------------------

void TextSlider::OutsidePress::mouseDown(const juce::MouseEvent& inEvent)
{
    juce::Component* pressed = inEvent.eventComponent;
    juce::TextEditor& editor = *mSlider.mTextEditor;
    if (!mSlider.mKbdEditable || pressed == &mSlider || pressed == &editor || editor.isParentOf(pressed))
        return;
    mSlider.CloseEditor();
}

void TextSlider::mouseDown(const juce::MouseEvent& inEvent)
{
    mPressOnText = GetTextArea().contains(inEvent.position);
    mPressTime = inEvent.eventTime.toMilliseconds();
    mPressPosition = inEvent.position;
    ISlider::mouseDown(inEvent);
    // Registered after the press is dispatched, so that this press is not heard as an outside one.
    juce::MessageManager::callAsync([slider = juce::Component::SafePointer<TextSlider>(this)] {
        if (slider != nullptr)
            juce::Desktop::getInstance().addGlobalMouseListener(&slider->mOutsidePress);
    });
}

void TextSlider::mouseUp(const juce::MouseEvent& inEvent)
{
    ISlider::mouseUp(inEvent);
    const bool held = inEvent.eventTime.toMilliseconds() - mPressTime > 133;
    if (mShowTextEditorOnClick && mKbdEditable && inEvent.position == mPressPosition && held)
        textEditorTextChanged(*mTextEditor);
}

void TextSlider::mouseMagnify(const juce::MouseEvent& inEvent, float inScale)
{
    if (auto* parent = getParentComponent())
        parent->mouseMagnify(inEvent.getEventRelativeTo(parent), inScale);
}

} // namespace Corvane::JuceCorvaneLib
