/*
 * Keeps the text being typed in a juce::TextEditor apart from the accepted text read with
 * GetText(). Mouse events land on the box, which focuses the editor and forwards them; Return,
 * Escape and focus loss come back through the editor's listener callbacks, a release outside
 * through a desktop-wide mouse listener. Return and focus loss run ValidateText, so that
 * FilterInputText normalises the editor's text, stores it and announces a change, while Escape
 * writes the accepted text back. mEditing and the keyboard focus decide what is drawn and whether
 * the global listener runs. LayoutEditor(true) has to follow the loading of the style, since it
 * takes the normal colours from the drawable.
 */
#include "jucecorvanelib/src/widgets/TextBox.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SignatureIndexOf;

namespace
{
// Transparent white stands for "no colour given": the constructor leaves the editor's own colour
// in place when it meets this value, and a border painted with it is invisible.
const juce::Colour kTextBoxUnset(0x00FFFFFFu);
// The largest uint32_t. ReadNumber limits its 64-bit result to this before the cast, which would
// otherwise wrap: 4294967296 would become 0.
constexpr unsigned long long kMaxNumber = 4294967295ull;

// Lower-case digits with a "0x" prefix, so 255 gives "0xff". The longest 64-bit result takes 19
// bytes with its terminator and fits the buffer.
std::string HexText(unsigned long long inValue)
{
    char buffer[24];
    std::snprintf(buffer, sizeof(buffer), "0x%llx", inValue);
    return buffer;
}
} // namespace

// A mouse release anywhere may end the edit. Registered with the desktop only while the box edits
// or has the focus: while any global listener exists the toolkit polls the pointer ten times a
// second. Removing it from within its own call is safe (it is not destroyed then).
class TextBox::GlobalMouseHandler : public juce::MouseListener
{
public:
    explicit GlobalMouseHandler(TextBox& inBox) : mBox(inBox) {}
    // Unregisters on destruction, so the desktop never keeps a pointer to a handler that is gone.
    ~GlobalMouseHandler() override { Listen(false); }
    void Listen(bool inListen)
    {
        // Callers report the wanted state as often as they like; acting only on a change keeps it
        // at one registration at a time.
        if (inListen == mListening)
            return;
        mListening = inListen;
        if (inListen)
            juce::Desktop::getInstance().addGlobalMouseListener(this);
        else
            juce::Desktop::getInstance().removeGlobalMouseListener(this);
    }
    void mouseUp(const juce::MouseEvent& inEvent) override { mBox.OnGlobalMouseUp(inEvent); }

private:
    TextBox& mBox;
    bool mListening = false;
};

// Strips the forbidden characters first, then cuts to the room left, so removed characters do not
// use up the length.
juce::String RemoveCharactersFilter::filterNewText(juce::TextEditor& inEditor, const juce::String& inNewInput)
{
    juce::String text = mCharacters.isEmpty() ? inNewInput : inNewInput.removeCharacters(mCharacters);
    if (mMaxLength <= 0)
        return text;
    // Selected text is about to be replaced and does not count: with a maximum of 8, 6 characters
    // present and 2 of them selected, 8 - (6 - 2) = 4 new characters fit.
    const int room = mMaxLength - (inEditor.getTotalNumChars() - inEditor.getHighlightedRegion().getLength());
    return room <= 0 ? juce::String() : text.substring(0, room);
}

std::optional<uint32_t> TextBox::ReadNumber(const std::string& inText, bool inHex, const char* inOperation)
{
    const char* start = inText.c_str();
    char* end = nullptr;
    // strtoull sets errno on overflow but does not clear it on success, so an old ERANGE would
    // make a good number look too big.
    errno = 0;
    // Parsing stops at the first character that is no digit of the base: "12ab" reads as 12 in
    // decimal and as 0x12ab in hexadecimal.
    unsigned long long value = std::strtoull(start, &end, inHex ? 16 : 10);
    if (end == start)
    {
        CLOG("gui", CLog::kError, CLogFileName(__FILE__), ":", __LINE__, " [", inOperation, "] ",
             "the text entered in textbox is non ", inHex ? "hexa" : "", "decimal : ", inText);
        return std::nullopt;
    }
    // Reached beyond 64 bits only. A value between 4294967296 and the 64-bit limit is lowered by
    // the return below, without a warning.
    if (errno == ERANGE)
    {
        value = kMaxNumber;
        CLOG("gui", CLog::kWarning, CLogFileName(__FILE__), ":", __LINE__, " [", inOperation, "] ",
             "the integer entered in textbox is too big : ", inText, ".");
    }
    return uint32_t(std::min(value, kMaxNumber));
}

// Gives one spelling per value: "007" becomes "7" and "1F" becomes "0x1f". Empty text returns
// early, so clearing the box logs no error.
std::string TextBox::NormaliseNumber(const std::string& inText, bool inHex, const char* inOperation)
{
    if (inText.empty())
        return {};
    const std::optional<uint32_t> value = ReadNumber(inText, inHex, inOperation);
    if (!value.has_value())
        return {};
    return inHex ? HexText(*value) : std::to_string(*value);
}

TextBox::TextBox(const std::string& inName, const STextBoxAttribute& inAttributes)
    : SmartComponent(inName), mDataType(inAttributes.mDataType), mEditor(juce::String(inName + " TextEditor"), 0)
{
    // Has to exist before the first SetEditable or SetEditing, since both can reach
    // UpdateGlobalMouseListening, which uses the pointer unchecked.
    mGlobalMouseHandler = std::make_unique<GlobalMouseHandler>(*this);
    RegisterSignal("TextValidatedSuccessfully", SignatureIndexOf<void(const std::string&)>, &mTextValidatedSignal);
    // Read before SetEditable, whose enablementChanged paints the background with this colour when
    // the box is editable.
    mNormalFillColour = mDrawable.mBackground.GetColour();
    SetEditable(inAttributes.mEditable);
    addAndMakeVisible(mEditor);
    mEditor.setPopupMenuEnabled(false);
    mEditor.addListener(this);
    // The editor's caret blinks on a timer of its own from the first text set, focused or not:
    // it exists only while the editor has the keyboard focus.
    mEditor.setCaretVisible(false);
    juce::Desktop::getInstance().addFocusChangeListener(this);
    mEditor.setInterceptsMouseClicks(false, false);
    mEditor.setMouseClickGrabsKeyboardFocus(false);
    mEditor.setWantsKeyboardFocus(false);

    const int maxLength = inAttributes.mMaxLength;
    switch (mDataType)
    {
    case kFileName:
        InstallInputFilter(std::make_unique<RemoveCharactersFilter>(kFileNameForbidden, maxLength));
        break;
    case kLimitedString:
        SetInputRestriction(maxLength, kAllowedCharacters);
        break;
    case kDecimal:
        SetInputRestriction(maxLength, "0123456789");
        break;
    case kHexadecimal:
        // "x" is let through so that the "0x" prefix written by NormaliseNumber can also be typed.
        SetInputRestriction(maxLength, "0123456789ABCDEFabcdefx");
        break;
    default:
        SetInputRestriction(maxLength, "");
        break;
    }
    if (inAttributes.mPasswordChar != 0)
        mEditor.setPasswordCharacter(inAttributes.mPasswordChar);
    // The editor's own background, outline and shadow are made transparent so that the fill and
    // border of mDrawable show through.
    for (const int id : {juce::TextEditor::backgroundColourId, juce::TextEditor::outlineColourId,
                         juce::TextEditor::focusedOutlineColourId, juce::TextEditor::shadowColourId})
        mEditor.setColour(id, juce::Colours::transparentBlack);
    mShowScrollbar = inAttributes.mShowScrollbar;
    mEditor.setScrollbarsShown(mShowScrollbar);
    if (inAttributes.mScrollbarWidth != -1)
        mEditor.setScrollBarThickness(inAttributes.mScrollbarWidth);

    mDrawable.mBackground.SetColour(juce::Colours::black);
    SetTextColour(juce::Colours::white);
    mDrawable.mBorder.SetColour(juce::Colours::white);
    if (inAttributes.mHighlightColour != kTextBoxUnset)
        mEditor.setColour(juce::TextEditor::highlightColourId, inAttributes.mHighlightColour);
    if (inAttributes.mHighlightedTextColour != kTextBoxUnset)
        mEditor.setColour(juce::TextEditor::highlightedTextColourId, inAttributes.mHighlightedTextColour);
    if (inAttributes.mFocusedBorderColour != kTextBoxUnset)
        mFocusedBorderColour = inAttributes.mFocusedBorderColour;

    mHideEditorWhenNotFocused = inAttributes.mHideEditorIfNotFocused;
    if (inAttributes.mMultiline)
        mEditor.setMultiLine(true, true);
    mEditor.setReturnKeyStartsNewLine(inAttributes.mReturnStartsNewLine);
    if (!inAttributes.mEmptyText.empty())
        SetEmptyText(inAttributes.mEmptyText);
    mForceEmptyText = inAttributes.mForceEmptyText;
    mEditOnDoubleClickOnly = inAttributes.mEditOnDoubleClickOnly;
    // Placed after mHideEditorWhenNotFocused is set: the editor is still empty here and so stays
    // visible in that mode too, ready to show the placeholder.
    SetEditing(false);
    mFitToText = inAttributes.mFitToText;
    mImmediateUpdate = inAttributes.mImmediateTextUpdate;
    mDiscreteOffset = inAttributes.mDiscreteOffset;
    mJustifyEditor = inAttributes.mJustifyTextEditor;
    // Return and Escape still reach this box as listener callbacks, but the editor also passes the
    // keys on to its parents instead of swallowing them.
    mEditor.setEscapeAndReturnKeysConsumed(false);
    if (inAttributes.mEditable && inAttributes.mIBeamCursor)
        setMouseCursor(juce::MouseCursor::IBeamCursor);
}

// Incoming connections go first, so that no slot runs on a half-destroyed box. The desktop and the
// editor hold plain pointers to this listener, which have to be withdrawn by hand.
TextBox::~TextBox()
{
    DisconnectIncoming();
    juce::Desktop::getInstance().removeFocusChangeListener(this);
    mEditor.removeListener(this);
}

// Called for focus changes anywhere in the application, with null when no component has the focus.
void TextBox::globalFocusChanged(juce::Component* inFocused)
{
    mEditor.setCaretVisible(inFocused != nullptr && (inFocused == &mEditor || mEditor.isParentOf(inFocused)));
    UpdateGlobalMouseListening();
}

// Derives the wanted state afresh from mEditing and the focus. Code that changes either has to
// call this afterwards, or the box misses the release that should end the edit.
void TextBox::UpdateGlobalMouseListening()
{
    mGlobalMouseHandler->Listen(mEditing || EditorHasFocus());
}

// These signals are created when RegisterSignalImpl is asked for their name; until then the
// pointer is null and nothing is sent.
void TextBox::Emit(std::unique_ptr<DeclarativeUI::Signal<void()>>& ioSignal)
{
    if (ioSignal)
        (*ioSignal)();
}

bool TextBox::EditorHasFocus() const
{
    const juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
    return focused != nullptr && (focused == &mEditor || mEditor.isParentOf(focused));
}

void TextBox::SetTextBoxText(const std::string& inText)
{
    FilterInputText(inText);
    // Keeps the uncut text, because the editor may now hold only the shortened form; mouseDown
    // puts it back for editing.
    if (mDrawable.mText.GetEllipsize())
        mFullText = inText;
    mEditor.moveCaretToStartOfLine(false);
    mTooltip = GetText();
}

// Switching off first accepts what was typed and leaves edit mode, while mEditable still has its
// old value. The closing enablementChanged call refreshes the fill, as the component's own enabled
// state has not changed.
void TextBox::SetEditable(bool inEditable)
{
    mEditGestureAllowed = false;
    if (!inEditable)
    {
        ValidateText();
        SetEditing(false);
    }
    mEditGestureAllowed = true;
    mEditor.setEnabled(inEditable);
    mEditable = inEditable;
    enablementChanged();
}

bool TextBox::IsEditable() const
{
    return mEditable && (isEnabled() || mReactToMouseWhenDisabled);
}

// Does not test whether the state changes, so repeated calls send "CurrentlyEditing" again. It
// does not validate either: callers that want the typed text accepted run ValidateText themselves.
void TextBox::SetEditing(bool inEditing)
{
    mEditing = inEditing;
    UpdateGlobalMouseListening();
    UpdateFocusLook(inEditing);
    if (mHideEditorWhenNotFocused)
    {
        // An empty box keeps the editor visible outside edit mode, because the placeholder is
        // drawn by the editor and not by the drawable.
        ShowEditorOrText(inEditing || mEditor.isEmpty());
        if (!inEditing && mEditor.isEmpty() && mEditor.hasKeyboardFocus(true))
            mEditor.giveAwayKeyboardFocus();
    }
    if (inEditing && mSelectOnEdit)
        FocusEditor();
    if (mCurrentlyEditingSignal)
        (*mCurrentlyEditingSignal)(inEditing ? 1 : 0);
}

// Exactly one of the two draws the text; with both on it would be painted twice, one over the
// other.
void TextBox::ShowEditorOrText(bool inShowEditor)
{
    mEditor.setVisible(inShowEditor);
    mDrawable.SetTextDisplay(!inShowEditor);
}

void TextBox::FocusEditor()
{
    // Loops over a copy of the set, so a listener that registers or unregisters during its
    // callback does not invalidate the iteration. The other notification loops do the same.
    for (DeclarativeUI::ISmartComponentListener* listener : std::set(GetListeners()))
        listener->onSmartComponentFocusGained(this);
    UpdateAccessibleTitle();
    const bool wanted = mEditor.getWantsKeyboardFocus();
    // The constructor turned this flag off so that the editor takes no focus by itself, and
    // grabKeyboardFocus is refused without it. It is raised for the grab and put back afterwards.
    mEditor.setWantsKeyboardFocus(true);
    if (mEditor.isShowing())
        mEditor.grabKeyboardFocus();
    mEditor.setWantsKeyboardFocus(wanted && mEditor.isEnabled());
    SelectAllText();
}

void TextBox::SelectAllText()
{
    mEditor.setCaretPosition(0);
    mEditor.setHighlightedRegion({0, mEditor.getTotalNumChars()});
}

void TextBox::SetInputRestriction(int inMaxLength, const std::string& inAllowed)
{
    InstallInputFilter(std::make_unique<juce::TextEditor::LengthAndCharacterRestriction>(
        inMaxLength, ToJuceString(inAllowed)));
}

void TextBox::InstallInputFilter(std::unique_ptr<juce::TextEditor::InputFilter> inFilter)
{
    // The editor gets a plain pointer without ownership. It is switched to the new filter before
    // the assignment below destroys the old one; the reverse order would leave it pointing at a
    // deleted filter for a moment.
    mEditor.setInputFilter(inFilter.get(), false);
    mInputFilter = std::move(inFilter);
}

void TextBox::SetEmptyText(const std::string& inText)
{
    mEmptyText = inText;
    // The placeholder takes the text colour at about 70 % opacity (0xB2 is 178 of 255). The colour
    // is fixed at this call, so SetTextColour and LayoutEditor call again after the text colour
    // may have changed.
    mEditor.setTextToShowWhenEmpty(ToJuceString(inText),
                                   mDrawable.mText.GetColour().withAlpha(juce::uint8(0xB2)));
}

void TextBox::SetTextColour(juce::Colour inColour)
{
    mDrawable.SetTextColour(inColour);
    mEditor.setColour(juce::TextEditor::textColourId, mDrawable.mText.GetColour());
    if (!mEmptyText.empty())
        SetEmptyText(mEmptyText);
    // The colour id set above covers text inserted later; text already in the editor keeps its
    // colour until it is recoloured here.
    mEditor.applyColourToAllText(mDrawable.mText.GetColour());
    repaint();
}

// Return passes true and Escape false. Listeners get both callbacks either way, the second with
// the flag, but "TextValidatedSuccessfully" is sent only for true.
void TextBox::NotifyTextValidated(bool inEmit)
{
    for (DeclarativeUI::ISmartComponentListener* listener : std::set(GetListeners()))
        listener->onSmartComponentTextValidated(this);
    for (DeclarativeUI::ISmartComponentListener* listener : std::set(GetListeners()))
        listener->onSmartComponentTextEdited(this, inEmit);
    if (inEmit)
        mTextValidatedSignal(GetText());
}

void TextBox::EncodeText()
{
    for (DeclarativeUI::ISmartComponentListener* listener : std::set(GetListeners()))
        listener->onSmartComponentTextChanged(this, true);
}

void TextBox::UpdateAccessibleTitle()
{
    mEditor.setTitle(ToJuceString(GetText()));
}

// Works in two steps: it first derives and stores the accepted text, then decides what the editor
// shows, which can differ. Listeners and the text signal hear of it only if the accepted text
// changed: "007" entered over "7" in a "dec" box announces nothing.
void TextBox::FilterInputText(const std::string& inText)
{
    const std::string previous = GetText();
    if (inText != previous)
    {
        std::string accepted = inText;
        if (mDataType == kDecimal || mDataType == kHexadecimal)
            accepted = NormaliseNumber(inText, mDataType == kHexadecimal, "FilterInputText");
        else if (auto* filter = mInputFilter.get())
        {
            // The filters subtract the text already in the editor they are given. Against mEditor,
            // which may already hold this very text, 8 characters with a maximum of 8 would leave
            // no room; an empty editor makes the whole maximum available.
            juce::TextEditor fresh;
            accepted = filter->filterNewText(fresh, ToJuceString(inText)).toStdString();
        }
        SetText(accepted);
    }
    std::string shown = GetText();
    // While the user is typing, the editor keeps the raw text: "007" stays as typed although
    // GetText() is already "7". The normalised form appears on the next pass without the focus.
    if (IsEditable() && EditorHasFocus())
        shown = mShortened && inText == mFullText ? mFullText : inText;
    else
    {
        // Cleared before each new attempt; ShortenToFit sets it again only if it has to cut.
        mShortened = false;
        if (mDrawable.mText.GetEllipsize())
            shown = ShortenToFit(shown);
    }
    // An editor that shows the text already keeps its content (and the colours written into it).
    if (mEditor.getText().toStdString() != shown)
        mEditor.setText(ToJuceString(shown), false);
    if (mHideEditorWhenNotFocused && !mEditing)
        ShowEditorOrText(GetText().empty());
    if (GetText() != previous)
    {
        repaint();
        EncodeText();
        Fire(mBuiltInSignals.mTextChanged, GetText());
    }
    if (mFitToText)
    {
        // Measures the accepted text, not the shown one. A width of 41.2 is rounded up to 42 and
        // gives a box 72 pixels wide; the height stays.
        const float width = mEditor.getFont().getStringWidthFloat(ToJuceString(GetText()));
        setSize(int(std::ceil(width)) + 30, getHeight());
    }
}

// Drops bytes from the end until the rest fits, then gives up three more characters to make room
// for the dots: if "Bright Str" is what fits of "Bright Strings", the result is "Bright ...". With
// an editor width of 0 only "..." remains.
std::string TextBox::ShortenToFit(const std::string& inText)
{
    const juce::Font font = mEditor.getFont();
    const float room = float(mEditor.getWidth());
    std::string text = inText;
    bool removed = false;
    while (!text.empty() && std::ceil(font.getStringWidthFloat(juce::String::fromUTF8(text.c_str(), int(text.size())))) > room)
    {
        text.pop_back();
        removed = true;
    }
    if (!removed)
        return inText;
    // Whole characters only: a byte cut in the middle of a character is dropped.
    juce::String kept = juce::String::fromUTF8(text.c_str(), int(text.size()));
    // With fewer than three characters left none are given up, and the dots are simply appended.
    if (kept.length() >= 3)
        kept = kept.substring(0, kept.length() - 3);
    mShortened = true;
    return (kept + "...").toStdString();
}

void TextBox::UpdateFocusLook(bool inFocused)
{
    if (inFocused)
    {
        mDrawable.mBorder.SetColour(mFocusedBorderColour);
        // An unset focus colour is transparent and would hide the caret, so the text colour takes
        // its place.
        mEditor.setColour(juce::CaretComponent::caretColourId,
                          mFocusedBorderColour != kTextBoxUnset ? mFocusedBorderColour : mDrawable.mText.GetColour());
    }
    else
        mDrawable.mBorder.SetColour(mNormalBorderColour);
    repaint();
}

// Besides the toolkit's own call, SetEditable and LayoutEditor call this to refresh the fill. The
// fill follows IsEditable(), while the signal reports isEnabled().
void TextBox::enablementChanged()
{
    mDrawable.mBackground.SetColour(IsEditable() ? mNormalFillColour : mDisableColour);
    if (mBuiltInSignals.mEnablementChanged)
        (*mBuiltInSignals.mEnablementChanged)(isEnabled() ? 1 : 0);
    repaint();
}

void TextBox::mouseDown(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDown(inEvent);
    if (!IsEditable())
        return;
    if (isShowing())
        FocusEditor();
    // Has to come after FocusEditor: only with the focus in the editor does FilterInputText show
    // the whole text; without it the text would be shortened again.
    if (mDrawable.mText.GetEllipsize())
        FilterInputText(mFullText);
    // For a box that edits on double click only, a single click leaves the current state as it is.
    SetEditing(!mEditOnDoubleClickOnly || mEditing);
    // Forwarded last, because FocusEditor selects the whole text: the editor's own handling then
    // replaces that selection with a caret at the click point.
    mEditor.mouseDown(inEvent.getEventRelativeTo(&mEditor));
    repaint();
}

void TextBox::mouseDoubleClick(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDoubleClick(inEvent);
    if (!IsEditable())
        return;
    SetEditing(true);
    mEditor.moveCaretToStartOfLine(false);
    // Selects from the start of the caret's line to the end of the text, which in a single-line
    // box is everything.
    mEditor.setHighlightedRegion({mEditor.getCaretPosition(), mEditor.getTotalNumChars()});
    repaint();
}

void TextBox::mouseDrag(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDrag(inEvent);
    // globalFocusChanged shows the caret only while the editor has the focus, so this test also
    // keeps drags from selecting text in an unfocused box.
    if (IsEditable() && mEditor.isCaretVisible() && !mEditor.isReadOnly() && mEditor.isEnabled())
        mEditor.mouseDrag(inEvent.getEventRelativeTo(&mEditor));
}

void TextBox::mouseWheelMove(const juce::MouseEvent& inEvent, const juce::MouseWheelDetails& inWheel)
{
    if (mWheelGuard)
        return;
    if (auto* parent = getParentComponent())
        parent->mouseWheelMove(inEvent.getEventRelativeTo(parent), inWheel);
    // An editor that cannot scroll any further hands the wheel to its parent, which is this box.
    // The guard ends that round trip; without it the two would call each other endlessly and the
    // parent would scroll repeatedly.
    mWheelGuard = true;
    if (mShowScrollbar)
        mEditor.mouseWheelMove(inEvent.getEventRelativeTo(&mEditor), inWheel);
    mWheelGuard = false;
}

void TextBox::OnGlobalMouseUp(const juce::MouseEvent& inEvent)
{
    // Selecting text by dragging may well end outside the box; such a release must not end the
    // edit.
    if (inEvent.mouseWasDraggedSinceMouseDown() && !mEditor.getHighlightedRegion().isEmpty())
        return;
    const juce::Point<int> screen = inEvent.getScreenPosition();
    if (isShowing() && getScreenBounds().contains(screen))
        return;
    if (!EditorHasFocus() && !mEditing)
        return;
    // Only marks the text for validation. textEditorFocusLost reads the flag, validates and sends
    // the notifications once the editor has lost the focus.
    SetValidationPending(true);
    SetEditing(false);
}

void TextBox::focusGained(FocusChangeType inCause)
{
    SmartComponent::focusGained(inCause);
    // The hidden editor has to become visible before FocusEditor runs, since that grabs the focus
    // only for a component that is showing. mEditing is set directly because SetEditing could call
    // FocusEditor itself.
    if (mHideEditorWhenNotFocused && !(isVisible() && EditorHasFocus()))
    {
        mEditing = true;
        if (mCurrentlyEditingSignal)
            (*mCurrentlyEditingSignal)(1);
        ShowEditorOrText(true);
    }
    FocusEditor();
    UpdateGlobalMouseListening();
}

void TextBox::focusOfChildComponentChanged(FocusChangeType /*inCause*/)
{
    if (IsEditable() && EditorHasFocus())
    {
        UpdateFocusLook(true);
        return;
    }
    if (IsEditable())
        UpdateFocusLook(false);
    else
    {
        mDrawable.mBorder.SetColour(mNormalBorderColour);
        repaint();
    }
    // Without the focus no selection remains, and moving the caret to the start brings the
    // beginning of a long text back into view.
    mEditor.setHighlightedRegion({});
    mEditor.setCaretPosition(0);
}

void TextBox::textEditorTextChanged(juce::TextEditor&)
{
    if (!mImmediateUpdate && !mDrawable.mText.GetEllipsize())
        return;
    // Follows the typing so that a later click restores the edited text and not the one last set
    // by code.
    mFullText = mEditor.getText().toStdString();
    if (mImmediateUpdate)
        ValidateText();
}

// Calls the Return handler directly. If the box or its editor is disabled, that handler returns
// early and the text stays in the editor without being accepted.
void TextBox::EnterText(const std::string& inText)
{
    mEditor.setText(ToJuceString(inText), true);
    textEditorReturnKeyPressed(mEditor);
}

void TextBox::textEditorReturnKeyPressed(juce::TextEditor&)
{
    if (!mEditor.isEnabled() || !isEnabled())
        return;
    // With this option an empty entry is replaced by the placeholder as real text, which is then
    // validated like typed text.
    if (mForceEmptyText && mEditor.isEmpty())
        mEditor.setText(ToJuceString(mEmptyText), true);
    // Validation precedes the signal and the listener calls below, so that receivers reading
    // GetText() find the new text.
    ValidateText();
    SetEditing(false);
    Emit(mReturnKeyPressedSignal);
    NotifyTextValidated(true);
    for (DeclarativeUI::ISmartComponentListener* listener : std::set(GetListeners()))
        listener->onSmartComponentReturnKey(this);
}

void TextBox::textEditorEscapeKeyPressed(juce::TextEditor&)
{
    if (!mEditor.isEnabled() || !isEnabled())
        return;
    // Written without a change message, so that restoring the accepted text is not taken for
    // typing.
    mEditor.setText(ToJuceString(GetText()), false);
    EncodeText();
    SetEditing(false);
    Emit(mEscapeKeyPressedSignal);
    NotifyTextValidated(false);
    for (DeclarativeUI::ISmartComponentListener* listener : std::set(GetListeners()))
        listener->onSmartComponentEscapeKey(this);
}

void TextBox::textEditorFocusLost(juce::TextEditor&)
{
    // The toolkit tells the loss on a later turn of the message loop: a press elsewhere that took
    // the keys may still be held then (its release, which marks a click outside, comes later, when
    // the box no longer edits). Left by that press, the box validates as after a click outside.
    if (mEditing && juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
        mClickedOutside = true;
    // Focus that moved to the box itself or stayed with the editor does not end the edit.
    const juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
    if (focused != this && focused != &mEditor)
    {
        // Has to be false before ValidateText below: FilterInputText swaps the editor for the
        // drawn text in hide mode only when the box is not editing.
        mEditing = false;
        if (mCurrentlyEditingSignal)
            (*mCurrentlyEditingSignal)(0);
    }
    UpdateGlobalMouseListening();
    if (mForceEmptyText && mEditor.isEmpty())
        mEditor.setText(ToJuceString(mEmptyText), true);
    // The text is accepted on any loss of focus. The two flags decide only whether
    // NotifyTextValidated follows, and are cleared so that it happens once per click outside.
    ValidateText();
    if (mValidationPending || mClickedOutside)
    {
        NotifyTextValidated(true);
        mValidationPending = false;
        mClickedOutside = false;
    }
    Emit(mFocusLostSignal);
}

// Runs once with true after loading, to take over style, placeholder and colours, and with false
// on each layout, to place the editor. Both calls set the bounds and the font.
void TextBox::LayoutEditor(bool inAfterLoading)
{
    if (inAfterLoading)
    {
        // From here the editor draws the text. In hide mode ShowEditorOrText turns the drawable's
        // text on again when needed.
        mDrawable.SetTextDisplay(false);
        if (mEditor.isMultiLine() && mDrawable.mText.GetLayoutMode() == TextDrawable::LayoutMode::SingleLine)
            mDrawable.mText.SetLayoutMode(TextDrawable::LayoutMode::Multiline);
    }
    const juce::Rectangle<float> area = mDrawable.mText.GetArea();
    const auto left = int(std::floor(area.getX()));
    const auto top = int(std::floor(area.getY()));
    // Rounds outwards so that the editor covers the whole text area: an area from 3.4 to 20.2
    // gives left 3 and width 21 - 3 = 18.
    mEditor.setBounds(left, top, int(std::ceil(area.getRight())) - left, int(std::ceil(area.getBottom())) - top);
    const juce::Font font = mDrawable.mText.GetFont();
    if (!inAfterLoading && !mEditor.isMultiLine())
    {
        mEditor.setBorder(juce::BorderSize<int>(0, mEditor.getBorder().getLeft(), 0, mEditor.getBorder().getRight()));
        // Centres the single line vertically: a height of 30 and a font of 14 give a top indent of
        // 8. The zeroed top and bottom borders above keep this sum exact.
        mEditor.setIndents(4, (mEditor.getHeight() - int(font.getHeight())) / 2);
    }
    if (inAfterLoading)
        mEditor.setColour(juce::TextEditor::textColourId, mDrawable.mText.GetColour());
    mEditor.applyFontToAllText(font, true);
    if (!inAfterLoading)
        return;
    if (mJustifyEditor)
        mEditor.setJustification(juce::Justification(mDrawable.mText.GetJustification()));
    if (!mEmptyText.empty())
        SetEmptyText(mEmptyText);
    if (mDrawable.GetBorderEnabled())
        mNormalBorderColour = mDrawable.mBorder.GetColour();
    else
    {
        mNormalBorderColour = kTextBoxUnset;
        mDrawable.mBorder.SetColour(kTextBoxUnset);
    }
    // The border is switched on even if the style has none. It is then transparent at rest, and
    // the focus colour can still appear while editing.
    mDrawable.SetBorderEnabled(true);
    // Must be read before enablementChanged, which may overwrite the background with the disabled
    // colour.
    mNormalFillColour = mDrawable.mBackground.GetColour();
    enablementChanged();
}

void TextBox::UpdateAfterChildrenLoading()
{
    LayoutEditor(true);
}

void TextBox::UpdateLayout()
{
    SmartComponent::UpdateLayout();
    LayoutEditor(false);
}

std::unique_ptr<juce::AccessibilityHandler> TextBox::createAccessibilityHandler()
{
    return std::make_unique<SmartComponentAH>(*this, juce::AccessibilityRole::editableText);
}

// Creates a signal when its name is first asked for, so unused ones stay null.
// "TextValidatedSuccessfully" is missing here because the constructor registers it; other names go
// to the base class.
bool TextBox::RegisterSignalImpl(const std::string& inName)
{
    const auto make = [&](std::unique_ptr<DeclarativeUI::Signal<void()>>& ioSignal) {
        ioSignal = std::make_unique<DeclarativeUI::Signal<void()>>();
        RegisterSignal(inName, SignatureIndexOf<void()>, ioSignal.get());
    };
    if (inName == "ReturnKeyPressed")
        make(mReturnKeyPressedSignal);
    else if (inName == "EscapeKeyPressed")
        make(mEscapeKeyPressedSignal);
    else if (inName == "TextEditorFocusLost")
        make(mFocusLostSignal);
    else if (inName == "CurrentlyEditing")
    {
        mCurrentlyEditingSignal = std::make_unique<DeclarativeUI::Signal<void(int)>>();
        RegisterSignal(inName, SignatureIndexOf<void(int)>, mCurrentlyEditingSignal.get());
    }
    else
        return SmartComponent::RegisterSignalImpl(inName);
    return true;
}

// The integer slots treat any value other than 0 as true. "OpenEditor" leads straight to
// SetEditing, so 0 leaves edit mode without calling ValidateText.
bool TextBox::RegisterSlotImpl(const std::string& inName)
{
    if (inName == "SetTextBoxText")
        RegisterSlot<void(const std::string&)>(inName, SignatureIndexOf<void(const std::string&)>,
                                               [this](const std::string& inText) { SetTextBoxText(inText); });
    else if (inName == "SetEditable")
        RegisterSlot<void(int)>(inName, SignatureIndexOf<void(int)>, [this](int inValue) { SetEditable(inValue != 0); });
    else if (inName == "OpenEditor")
        RegisterSlot<void(int)>(inName, SignatureIndexOf<void(int)>, [this](int inValue) { SetEditing(inValue != 0); });
    else
        return SmartComponent::RegisterSlotImpl(inName);
    return true;
}

const DeclarativeUI::AttributesMap& TextBox::GetAttributesMap() const
{
    using C = juce::Colour;
    // Built on the first call and shared by all boxes, which is why the accessors capture nothing
    // and receive the box as an argument.
    static const DeclarativeUI::AttributesMap table =
        DeclarativeUI::AttributesMap("textbox", SmartComponent::GetAttributesMap())
            .DefAccessors(
                "editable", [](const TextBox& b) { return b.IsEditable(); },
                [](TextBox& b, bool v) { b.SetEditable(v); }, false)
            .DefReadWrite("show-scrollbar", &TextBox::mShowScrollbar, false)
            .DefAccessors(
                "highlight-color", [](const TextBox& b) { return b.mEditor.findColour(juce::TextEditor::highlightColourId); },
                [](TextBox& b, C v) { b.mEditor.setColour(juce::TextEditor::highlightColourId, v); }, kTextBoxUnset)
            .DefAccessors(
                "highlighted-text-color",
                [](const TextBox& b) { return b.mEditor.findColour(juce::TextEditor::highlightedTextColourId); },
                [](TextBox& b, C v) { b.mEditor.setColour(juce::TextEditor::highlightedTextColourId, v); }, kTextBoxUnset)
            .DefReadWrite("focused-border-color", &TextBox::mFocusedBorderColour, kTextBoxUnset)
            .DefAccessors(
                "multiline", [](const TextBox& b) { return b.mEditor.isMultiLine(); },
                [](TextBox& b, bool v) {
                    // Setting the value it already has must not jump back to the top, as the
                    // scroll call below would do.
                    if (b.mEditor.isMultiLine() == v)
                        return;
                    b.mEditor.setMultiLine(v, v);
                    b.mEditor.scrollEditorToPositionCaret(0, 0);
                },
                false)
            .DefAccessors(
                "return-starts-new-line", [](const TextBox& b) { return b.mEditor.getReturnKeyStartsNewLine(); },
                [](TextBox& b, bool v) { b.mEditor.setReturnKeyStartsNewLine(v); }, false)
            .DefReadWrite("immediate-text-update", &TextBox::mImmediateUpdate, true)
            .DefAccessors(
                "empty-text", [](const TextBox& b) { return b.mEmptyText; },
                [](TextBox& b, const std::string& v) { b.SetEmptyText(v); }, std::string())
            .DefAccessors(
                "discrete-offset", [](const TextBox& b) { return b.mDiscreteOffset != 0; },
                [](TextBox& b, bool v) { b.mDiscreteOffset = v ? 1 : 0; }, false);
    return table;
}

} // namespace Corvane::JuceCorvaneLib
