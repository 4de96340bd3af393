#pragma once
// CorvaneDialog, element "dialog": a small form in a desktop window of its own: a description,
// single-line text fields with their labels and a right-aligned row of push buttons. Code builds
// one and opens it modally; a view declares one and opens and closes it like any component, its
// parent darkened by a panel while it is open. When it closes, the fields' texts are kept by the
// fields' names (GetAttributeValue).
//
// Modal showing does not block: modal loops are not available to a plug-in here, so the window
// takes the modal state and the result reaches the caller's callback once it leaves it: the
// index of the button whose callback accepted, or -1 when the window was closed.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class CorvaneDialog : public DeclarativeUI::SmartComponent,
                      public juce::TextEditor::Listener,
                      public juce::Button::Listener,
                      public juce::ComponentListener,
                      public juce::MessageListener
{
public:
    // Takes the dialog; true: the action is done (a modal dialog closes with the button's index).
    using Callback = std::function<bool(CorvaneDialog&)>;
    using ResultCallback = std::function<void(int)>;

    // The element's creator; the caller owns the result. A missing "window-title" throws.
    static CorvaneDialog* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);

    // The window is centred around the owner (the desktop when null).
    CorvaneDialog(const std::string& inName, int inWidth, int inHeight, juce::Component* inOwner, bool inAlwaysOnTop);
    ~CorvaneDialog() override;

    // -1: the height left above the button row. An empty text collapses the description.
    virtual void SetDescription(const juce::String& inText, int inHeight = -1);
    // The description in bold red.
    virtual void SetErrorText(const juce::String& inText, bool inOkEnabled);
    void AddButton(const juce::String& inText, Callback inCallback);
    // A text field of the given name with its label on its left; inMaxLength limits the field and
    // becomes the dialog's limit. An unchecked field is not validated by the dialogs that check.
    void AddTextEditor(const std::string& inName, const std::string& inLabel, const std::string& inText, int inHeight,
                       int inMaxLength, Callback inCallback, bool inUnchecked);

    // The value the control of that name had when the dialog closed; "" (logged) when none.
    std::string GetAttributeValue(const std::string& inName) const;
    void StoreControlValues();

    // Shows the dialog modally in its window; the result goes to the callback (see above).
    void OpenInWindow(ResultCallback inOnResult = {});
    void Open() override;
    void Close() override;

    void SetTitle(const std::string& inTitle) { mTitle = inTitle; }
    const std::string& GetTitle() const { return mTitle; }
    void SetModal(bool inModal) { mModal = inModal; }
    int GetMaxTextLength() const { return mMaxTextLength; }
    juce::Label& GetDescription() { return mDescription; }
    juce::TextButton* GetButton(size_t inIndex) const;
    juce::TextEditor* GetTextField(size_t inIndex) const;
    // The window while the dialog is shown, else null.
    juce::DialogWindow* GetWindow() const;

    void UpdateAfterChildrenLoading() override;
    void UpdateLayout() override;

    // Listeners.
    void buttonClicked(juce::Button* inButton) override;
    virtual void OnTextEditorEvent(juce::TextEditor& inEditor);
    void textEditorTextChanged(juce::TextEditor& inEditor) override { OnTextEditorEvent(inEditor); }
    void textEditorReturnKeyPressed(juce::TextEditor& inEditor) override { OnTextEditorEvent(inEditor); }
    void textEditorEscapeKeyPressed(juce::TextEditor& inEditor) override { OnTextEditorEvent(inEditor); }
    void componentVisibilityChanged(juce::Component& inComponent) override;
    void handleMessage(const juce::Message& inMessage) override;

protected:
    struct PushButton
    {
        std::unique_ptr<juce::TextButton> mButton;
        Callback mCallback;
    };
    struct TextField
    {
        std::unique_ptr<juce::TextEditor> mEditor;
        std::unique_ptr<juce::Label> mLabel;
        Callback mCallback;
        bool mUnchecked = false;
    };

    // Ends the modal state with the result (a modal window only).
    void EndModal(int inResult);

    int mSideMargin = 10;
    int mButtonSpacing = 20;
    int mFieldInset = 100;
    int mVerticalMargin = 5;
    int mButtonRowHeight = 32;
    bool mModal = true;
    std::string mTitle;
    std::vector<PushButton> mButtons;
    juce::Label mDescription{"DialogDescription"};
    int mMaxTextLength = 128;
    std::vector<TextField> mTextFields;
    float mContentHeight = -1.0f;

private:
    class TempDialog;
    // The window's components go, the panel and the dialog hide: after the values are stored.
    void DismissWindow();

    juce::Component* mOwner;
    bool mAlwaysOnTop;
    std::unordered_map<std::string, std::string> mValues;
    std::unique_ptr<TempDialog> mWindow;
    ResultCallback mOnResult;
    DeclarativeUI::SmartComponent* mParent = nullptr;
    std::unique_ptr<DeclarativeUI::SmartComponent> mPanel;
    std::unique_ptr<DeclarativeUI::Signal<void()>> mClosePressed;
};

} // namespace Corvane::JuceCorvaneLib
