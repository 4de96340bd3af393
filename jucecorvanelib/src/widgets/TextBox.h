#pragma once
// TextBox, element "textbox": the text field of the declarative user interface, and of the
// popups and widgets that embed one. It owns a juce::TextEditor that shows and edits its text.
//
// Five data types restrict what can be typed and normalise what is accepted ("string",
// "filename", "limited-string", "dec", "hex"). The box is in edit mode from a click (or only a
// double click) until Return, Escape, a click elsewhere or the loss of the keyboard focus; the
// editor never takes a click or the focus by itself: the box forwards the mouse to it and gives it
// the focus. A placeholder shows while the text is empty; a text style that ellipsizes shortens a
// text that does not fit to "..." while the box is not being edited. Return validates ("Return
// KeyPressed", "TextValidatedSuccessfully"), Escape puts back the text from before the typing.
// Listeners hear Return and Escape as their key notifications.
//
// TextBoxControlled (the element with a "param") writes what is accepted into a parameter.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <memory>
#include <optional>
#include <string>

namespace Corvane::JuceCorvaneLib
{

// An input filter that removes a set of characters from new text and keeps the editor's whole
// text within a maximum length (0 or less: no limit).
class RemoveCharactersFilter : public juce::TextEditor::InputFilter
{
public:
    RemoveCharactersFilter(juce::String inCharacters, int inMaxLength)
        : mCharacters(std::move(inCharacters)), mMaxLength(inMaxLength)
    {
    }
    juce::String filterNewText(juce::TextEditor& inEditor, const juce::String& inNewInput) override;

private:
    juce::String mCharacters;
    int mMaxLength;
};

class TextBox : public DeclarativeUI::SmartComponent, private juce::TextEditor::Listener, private juce::FocusChangeListener
{
public:
    enum DataType : int32_t
    {
        kString = 0,
        kFileName = 1,
        kLimitedString = 2,
        kDecimal = 3,
        kHexadecimal = 4,
    };

    // The characters a "limited-string" box (and a typed name) may hold.
    static constexpr const char* kAllowedCharacters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._- (){}[]&'";
    // The characters a "filename" box removes.
    static constexpr const char* kFileNameForbidden = "\\/:*?\"<>|";

    struct STextBoxAttribute
    {
        int32_t mDataType = kString;
        bool mEditable = false;
        bool mIBeamCursor = false;
        bool mShowScrollbar = false;
        int32_t mScrollbarWidth = -1;
        bool mMultiline = false;
        bool mReturnStartsNewLine = false;
        bool mImmediateTextUpdate = true;
        juce::juce_wchar mPasswordChar = 0;
        int32_t mMaxLength = 0;
        juce::Colour mHighlightColour{0x00FFFFFFu};
        juce::Colour mHighlightedTextColour{0x00FFFFFFu};
        juce::Colour mFocusedBorderColour{0x00FFFFFFu};
        std::string mEmptyText;
        bool mForceEmptyText = false;
        int32_t mDiscreteOffset = 0;
        bool mJustifyTextEditor = false;
        bool mHideEditorIfNotFocused = false;
        bool mEditOnDoubleClickOnly = false;
        bool mFitToText = false;
    };

    // Reads the attributes of a text-box element (and its predefined style). CException for an
    // unknown "data-type", a "password-char" of more than one UTF-16 unit and a colour attribute
    // given the transparent white.
    static STextBoxAttribute GetTextBoxAttribute(const rapidxml::xml_node<char>* inNode, SShared& ioShared);
    // The element's creator: a TextBoxControlled when the element (or its style) names a "param".
    static SmartComponent* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                  SShared& ioShared);
    // The accepted form of a "dec" or "hex" text: the number read (at most 4294967295) written
    // back; empty when no digit can be read. Logs as the operation named.
    static std::string NormaliseNumber(const std::string& inText, bool inHex, const char* inOperation);
    // The number of a "dec" or "hex" text (a "0x" prefix accepted in hexadecimal), at most
    // 4294967295; none, logged as an error, when no digit can be read; a number beyond the
    // parser's range is 4294967295, logged as a warning.
    static std::optional<uint32_t> ReadNumber(const std::string& inText, bool inHex, const char* inOperation);

    TextBox(const std::string& inName, const STextBoxAttribute& inAttributes);
    explicit TextBox(const std::string& inName) : TextBox(inName, STextBoxAttribute{}) {}
    ~TextBox() override;

    virtual void SetTextBoxText(const std::string& inText);
    // The editor's text as it stands (typed, not yet validated).
    std::string GetEntryText() const { return mEditor.getText().toStdString(); }
    void SetEditable(bool inEditable);
    bool IsEditable() const;
    void SetEditing(bool inEditing);
    bool IsEditing() const { return mEditing; }
    void FocusEditor();
    void SelectAllText();
    void ValidateText() { FilterInputText(mEditor.getText().toStdString()); }
    // The text as if the user had typed it into the box and confirmed it with Return.
    void EnterText(const std::string& inText);
    // At most inMaxLength characters (0: any number), each from inAllowed (empty: any).
    void SetInputRestriction(int inMaxLength, const std::string& inAllowed);
    void SetEmptyText(const std::string& inText);
    virtual void SetTextColour(juce::Colour inColour);
    virtual void SetValidationPending(bool inPending) { mValidationPending = inPending; }
    virtual void NotifyTextValidated(bool inEmit);
    // Normalises the text by the data type and shows it (see the class comment).
    virtual void FilterInputText(const std::string& inText);
    virtual void EncodeText();
    virtual void UpdateAccessibleTitle();
    void SetClickedOutside(bool inClicked) { mClickedOutside = inClicked; }
    void SetSelectOnEdit(bool inSelect) { mSelectOnEdit = inSelect; }
    juce::TextEditor& GetEditor() { return mEditor; }
    int32_t GetDataType() const { return mDataType; }
    int32_t GetDiscreteOffset() const { return mDiscreteOffset; }
    bool IsShortened() const { return mShortened; }
    const std::string& GetFullText() const { return mFullText; }

    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseDoubleClick(const juce::MouseEvent& inEvent) override;
    void mouseWheelMove(const juce::MouseEvent& inEvent, const juce::MouseWheelDetails& inWheel) override;
    void enablementChanged() override;
    void focusGained(FocusChangeType inCause) override;
    void focusOfChildComponentChanged(FocusChangeType inCause) override;
    void UpdateAfterChildrenLoading() override;
    void UpdateLayout() override;
    bool RegisterSignalImpl(const std::string& inName) override;
    bool RegisterSlotImpl(const std::string& inName) override;
    const DeclarativeUI::AttributesMap& GetAttributesMap() const override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

protected:
    // Whether the keyboard focus lies in the editor.
    bool EditorHasFocus() const;
    // The text shortened to the editor's width with "..."; sets the shortened flag when it had to.
    std::string ShortenToFit(const std::string& inText);
    void UpdateFocusLook(bool inFocused);
    // The editor's visibility and the drawable's own text drawing while the editor hides.
    void ShowEditorOrText(bool inShowEditor);
    void LayoutEditor(bool inAfterLoading);
    // The editor's input filter is held here, so that text written by code can pass it by.
    void InstallInputFilter(std::unique_ptr<juce::TextEditor::InputFilter> inFilter);
    void Emit(std::unique_ptr<DeclarativeUI::Signal<void()>>& ioSignal);

    int32_t mDataType = kString;
    std::unique_ptr<juce::TextEditor::InputFilter> mInputFilter;
    juce::TextEditor mEditor;
    bool mEditable = false;
    bool mShowScrollbar = false;
    bool mWheelGuard = false;
    std::string mEmptyText;
    bool mForceEmptyText = false;
    std::string mFullText;
    bool mImmediateUpdate = true;
    bool mSelectOnEdit = true;
    int32_t mDiscreteOffset = 0;
    bool mShortened = false;
    bool mJustifyEditor = false;
    bool mHideEditorWhenNotFocused = false;
    bool mEditing = false;
    bool mFitToText = false;
    bool mEditOnDoubleClickOnly = false;
    bool mValidationPending = false;
    bool mEditGestureAllowed = true;
    bool mClickedOutside = false;
    juce::Colour mFocusedBorderColour{0x00FFFFFFu};
    juce::Colour mNormalBorderColour{0x00FFFFFFu};
    juce::Colour mNormalFillColour;

private:
    class GlobalMouseHandler;

    void textEditorTextChanged(juce::TextEditor&) override;
    void textEditorReturnKeyPressed(juce::TextEditor&) override;
    void textEditorEscapeKeyPressed(juce::TextEditor&) override;
    void textEditorFocusLost(juce::TextEditor&) override;
    void globalFocusChanged(juce::Component* inFocused) override;
    void UpdateGlobalMouseListening();
    void OnGlobalMouseUp(const juce::MouseEvent& inEvent);

    std::unique_ptr<GlobalMouseHandler> mGlobalMouseHandler;
    std::unique_ptr<DeclarativeUI::Signal<void()>> mReturnKeyPressedSignal;
    std::unique_ptr<DeclarativeUI::Signal<void()>> mEscapeKeyPressedSignal;
    std::unique_ptr<DeclarativeUI::Signal<void()>> mFocusLostSignal;
    std::unique_ptr<DeclarativeUI::Signal<void(int)>> mCurrentlyEditingSignal;
    DeclarativeUI::Signal<void(const std::string&)> mTextValidatedSignal;
};

} // namespace Corvane::JuceCorvaneLib
