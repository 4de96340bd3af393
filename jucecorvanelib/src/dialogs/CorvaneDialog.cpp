/*
 * Builds a small form, moves it into a desktop window of its own to show it, and detaches it again
 * on closing. A window is opened either modally by OpenInWindow or non-modally by Open, and both
 * end in DismissWindow. In the modal case the callback of the modal state stores the field texts,
 * drops the window and then hands the result on. In the non-modal case hiding the window stores
 * the texts and posts a message that drops the window later. The dialog owns its window, while the
 * window only borrows the dialog as content.
 */
#include "jucecorvanelib/src/dialogs/CorvaneDialog.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIStrings.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"

#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// ARGB with the alpha byte first, so this is opaque. OpenInWindow uses it; the non-modal branch of
// Open asks AColour for "window-bg" instead.
constexpr juce::uint32 kWindowBackground = 0xFF27272D;

// Posted to itself by a non-modal dialog whose window was hidden: the window goes afterwards.
class CloseNonModalMessage : public juce::Message
{
};
} // namespace

// The desktop window of a shown dialog; its close button (and escape) closes the dialog.
class CorvaneDialog::TempDialog : public juce::DialogWindow
{
public:
    // The false keeps the window off the desktop at construction, so that the opening code can set
    // content, title and position before it calls addToDesktop.
    explicit TempDialog(CorvaneDialog& inDialog, juce::Colour inBackground)
        : juce::DialogWindow("", inBackground, true, false, 1.0f), mDialog(inDialog)
    {
    }
    void closeButtonPressed() override { mDialog.Close(); }

private:
    // A plain reference is enough, because the dialog owns the window through mWindow and destroys
    // it in its own destructor at the latest.
    CorvaneDialog& mDialog;
};

// The dialog stays in a unique_ptr until the last line, so an exception from one of the attribute
// readers frees it. It starts with a size of 0 by 0.
CorvaneDialog* CorvaneDialog::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                     SShared& ioShared)
{
    const auto* title = inNode->first_attribute("window-title");
    XMLUtils::CheckRequiredAttribute(title, __FILE__, __LINE__, "window-title", {});
    // The root view serves as the owner the window is centred on. Without such an entry the owner
    // is null.
    const auto found = ioShared.mSharedComponents.find(UIStrings::kRootView);
    juce::Component* owner = found == ioShared.mSharedComponents.end() ? nullptr : found->second;
    // A dialog of a hosted view stays with the host's windows instead of above every window.
    auto dialog = std::make_unique<CorvaneDialog>(inName, 0, 0, owner, !ioShared.mHosted);
    dialog->mTitle = std::string(XMLUtils::AttributeText(title));
    const auto& constants = ioShared.mDoubleConstants;
    dialog->mFieldInset = XMLUtils::GetBoundedAttribute<int32_t>("padding-w", inNode, nullptr, 100, constants,
                                                                 std::numeric_limits<int32_t>::max());
    // Without "comp-h" mContentHeight keeps its initial -1.
    if (const auto height = XMLUtils::GetOptionalBoundedAttribute<int32_t>("comp-h", inNode, nullptr, constants,
                                                                           std::numeric_limits<int32_t>::max()))
        dialog->mContentHeight = float(*height);
    // Each later AddTextEditor call overwrites this limit with its own.
    dialog->mMaxTextLength = XMLUtils::GetBoundedAttribute<int32_t>("edit-length", inNode, nullptr, 128, constants,
                                                                    std::numeric_limits<int32_t>::max());
    if (const auto* darkening = inNode->first_attribute("darkening-parent"))
    {
        const bool dark = VodizivUdo::ArithmeticExpression::ParseBool(XMLUtils::AttributeText(darkening), inName,
                                                                      "darkening-parent", constants);
        // The first value is half-transparent black, the second has alpha 0 and leaves the parent
        // looking unchanged. The panel takes mouse clicks in both cases.
        dialog->mPanel->GetDrawable().SetBackgroundColour(juce::Colour(dark ? 0x80000000u : 0x00FFFFFFu));
    }
    dialog->mModal = XMLUtils::GetBoolAttribute("modal", inNode, nullptr, true, constants);
    return dialog.release();
}

// The title starts as the component's name. mParent stays null until UpdateAfterChildrenLoading
// runs, so a dialog built in code without that step has no parent to darken.
CorvaneDialog::CorvaneDialog(const std::string& inName, int inWidth, int inHeight, juce::Component* inOwner,
                             bool inAlwaysOnTop)
    : SmartComponent(inName),
      mTitle(inName),
      mOwner(inOwner),
      mAlwaysOnTop(inAlwaysOnTop),
      mPanel(std::make_unique<DeclarativeUI::SmartComponent>(inName + "_TransparentPanel"))
{
    mClosePressed = std::make_unique<DeclarativeUI::Signal<void()>>();
    RegisterSignal("ButtonClosePressed", DeclarativeUI::e_void_void, mClosePressed.get());
    mPanel->setVisible(false);
    mPanel->setInterceptsMouseClicks(true, false);
    setBounds(getX(), getY(), inWidth, inHeight);
    addAndMakeVisible(mDescription);
}

// Stopping the listening comes first, so that taking the window down does not call back into a
// half-destroyed dialog. Modal callbacks arrive asynchronously; by then the SafePointer captured
// in OpenInWindow is null, so a dialog destroyed while open never reports a result.
CorvaneDialog::~CorvaneDialog()
{
    if (mWindow != nullptr)
    {
        mWindow->removeComponentListener(this);
        if (mWindow->isCurrentlyModal(false))
            mWindow->exitModalState(-1);
        mWindow->removeFromDesktop();
        mWindow->clearContentComponent();
        mWindow.reset();
    }
    // The panel is a child of the parent, not of the dialog, so it has to be taken out there. This
    // dereferences mParent, which must therefore still exist.
    if (mParent != nullptr)
        mParent->removeChildComponent(mPanel.get());
    for (auto& field : mTextFields)
        field.mEditor->removeListener(this);
    for (auto& button : mButtons)
        button.mButton->removeListener(this);
}

void CorvaneDialog::SetDescription(const juce::String& inText, int inHeight)
{
    mDescription.setText(inText, juce::dontSendNotification);
    // For a dialog 130 pixels high, -1 gives 130 - 5 - 32 = 93. The label then ends at 98, exactly
    // where the button row's 32 pixels begin.
    const int height = inHeight == -1 ? getHeight() - mVerticalMargin - mButtonRowHeight : inHeight;
    mDescription.setBounds(mSideMargin, mVerticalMargin, getWidth() - 2 * mSideMargin, height);
    // Only the size is cleared, the top stays at mVerticalMargin. UpdateLayout then puts the first
    // field at 5 + 5 = 10.
    if (inText.isEmpty())
        mDescription.setSize(0, 0);
    UpdateLayout();
}

void CorvaneDialog::SetErrorText(const juce::String& inText, bool /*inOkEnabled*/)
{
    // This is a virtual call, so a subclass that overrides SetDescription can replace the height
    // of 30.
    SetDescription(inText, 30);
    mDescription.setFont(mDescription.getFont().boldened());
    mDescription.setColour(juce::Label::textColourId, juce::Colour(0xFFFF0000));
    mDescription.setVisible(true);
}

void CorvaneDialog::AddButton(const juce::String& inText, Callback inCallback)
{
    auto button = std::make_unique<juce::TextButton>(inText);
    button->addListener(this);
    addAndMakeVisible(*button);
    // The position in mButtons is the button's identity: buttonClicked reports it as the modal
    // result, so the order of the AddButton calls matters to callers.
    mButtons.push_back({std::move(button), std::move(inCallback)});
    UpdateLayout();
}

void CorvaneDialog::AddTextEditor(const std::string& inName, const std::string& inLabel, const std::string& inText,
                                  int inHeight, int inMaxLength, Callback inCallback, bool inUnchecked)
{
    auto editor = std::make_unique<juce::TextEditor>(inName);
    addAndMakeVisible(*editor);
    editor->setWantsKeyboardFocus(true);
    // The limit is kept once per dialog, so with several fields the last one added decides what
    // GetMaxTextLength returns.
    mMaxTextLength = inMaxLength;
    // The true hands the filter to the editor, which deletes it.
    editor->setInputFilter(new juce::TextEditor::LengthAndCharacterRestriction(inMaxLength, {}), true);
    // Listening starts before the initial text is set, so a non-empty initial text is announced to
    // the listener like typed text.
    editor->addListener(this);
    editor->setText(inText, true);
    editor->setBounds(editor->getX(), editor->getY(), getWidth() - 2 * mFieldInset, inHeight);
    editor->setSelectAllWhenFocused(true);
    auto label = std::make_unique<juce::Label>(inLabel, inLabel);
    // An attached label follows its editor, which is why UpdateLayout moves the editors alone. The
    // space left of the editor is mFieldInset wide.
    label->attachToComponent(editor.get(), true);
    addAndMakeVisible(*label);
    mTextFields.push_back({std::move(editor), std::move(label), std::move(inCallback), inUnchecked});
    UpdateLayout();
}

// Reads the texts last saved by StoreControlValues, not what the editors hold at the moment.
std::string CorvaneDialog::GetAttributeValue(const std::string& inName) const
{
    const auto found = mValues.find(inName);
    if (found != mValues.end())
        return found->second;
    CLOG("gui", 4, CLogFileName(__FILE__), ":", __LINE__, " [GetAttributeValue] Attribute ", inName,
         " not found for dialog ", GetTitle());
    return {};
}

// Entries are keyed by editor name, so of two fields with the same name the later one wins. Saving
// again overwrites the earlier texts.
void CorvaneDialog::StoreControlValues()
{
    for (const auto& field : mTextFields)
        mValues[field.mEditor->getName().toStdString()] = field.mEditor->getText().toStdString();
}

juce::TextButton* CorvaneDialog::GetButton(size_t inIndex) const
{
    return inIndex < mButtons.size() ? mButtons[inIndex].mButton.get() : nullptr;
}

juce::DialogWindow* CorvaneDialog::GetWindow() const
{
    return mWindow.get();
}

juce::TextEditor* CorvaneDialog::GetTextField(size_t inIndex) const
{
    return inIndex < mTextFields.size() ? mTextFields[inIndex].mEditor.get() : nullptr;
}

void CorvaneDialog::UpdateLayout()
{
    SmartComponent::UpdateLayout();
    const int width = getWidth();
    const int height = getHeight();
    const int count = int(mButtons.size());
    if (count > 0)
    {
        const int spacing = mButtonSpacing;
        // Three buttons with a spacing of 20 need 300 pixels to be 80 wide each. At a width of 240
        // they shrink to 240 / 3 - 20 = 60.
        const int buttonWidth = width >= (spacing + 80) * count ? 80 : width / count - spacing;
        // Counts back from the right edge: at a width of 600 three buttons land at x = 300, 400
        // and 500, and the last ends at 580, one spacing from the edge. Visibility is not looked
        // at, so a hidden button keeps its place.
        for (int i = 1; i <= count; ++i)
            mButtons[size_t(i - 1)].mButton->setBounds((buttonWidth + spacing) * (i - count - 1) + width,
                                                       height + mVerticalMargin - mButtonRowHeight, buttonWidth,
                                                       mButtonRowHeight - 2 * mVerticalMargin);
    }
    // Fields stack below the description and keep the height given on creation. With the
    // description ending at 55 and fields 25 high, they start at 60 and 90.
    int y = mVerticalMargin + mDescription.getBottom();
    for (auto& field : mTextFields)
    {
        const int fieldHeight = field.mEditor->getHeight();
        field.mEditor->setBounds(mFieldInset, y, width - 2 * mFieldInset, fieldHeight);
        y += fieldHeight + mVerticalMargin;
    }
    if (getParentComponent() != nullptr)
        setCentreRelative(0.5f, 0.5f);
}

void CorvaneDialog::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    // The parent is remembered here because opening makes the window the dialog's parent, after
    // which getParentComponent no longer leads to the view.
    mParent = dynamic_cast<DeclarativeUI::SmartComponent*>(getParentComponent());
    if (mParent == nullptr)
        throw CException("The parent component of toplevel " + GetTitle() + " should be a smartcomponent", __FILE__,
                         __LINE__);
    // addChildComponent leaves the panel hidden; opening the dialog shows it.
    mParent->addChildComponent(mPanel.get());
}

// ---- showing -----------------------------------------------------------------------------------

void CorvaneDialog::OpenInWindow(ResultCallback inOnResult)
{
    if (mParent != nullptr)
    {
        mPanel->setBounds(mPanel->getX(), mPanel->getY(), mParent->getWidth(), mParent->getHeight());
        mPanel->setVisible(true);
        mPanel->toFront(false);
    }
    mOnResult = std::move(inOnResult);
    if (mWindow != nullptr)
        DismissWindow();
    mWindow = std::make_unique<TempDialog>(*this, juce::Colour(kWindowBackground));
    mWindow->setAlwaysOnTop(mAlwaysOnTop);
    mWindow->addComponentListener(this);
    // The window borrows the dialog and, with true, takes its size from it. This must precede the
    // centring below, which uses the window's width and height.
    mWindow->setContentNonOwned(this, true);
    mWindow->setName(mTitle);
    mWindow->centreAroundComponent(mOwner, mWindow->getWidth(), mWindow->getHeight());
    mWindow->addToDesktop();
    setVisible(true);
    mWindow->setVisible(true);
    // The callback runs after the modal state has ended, when the dialog may already be gone.
    juce::Component::SafePointer<CorvaneDialog> self(this);
    mWindow->enterModalState(true, juce::ModalCallbackFunction::create([self](int inResult) {
                                 if (self == nullptr)
                                     return;
                                 // The texts are saved before the result is delivered, so the
                                 // result callback can read them with GetAttributeValue.
                                 self->StoreControlValues();
                                 self->DismissWindow();
                                 // The callback is moved into a local and called last. Nothing of
                                 // the dialog is touched afterwards, so it may open the dialog
                                 // again or delete it.
                                 if (auto onResult = std::move(self->mOnResult))
                                     onResult(inResult);
                             }),
                             false);
    // Comes after the modal state has taken the focus for the window, so that the first field ends
    // up with the keyboard.
    if (!mTextFields.empty())
        mTextFields.front().mEditor->grabKeyboardFocus();
}

void CorvaneDialog::Open()
{
    if (mModal)
    {
        // No result callback is passed, so the button index is dropped here; the field texts are
        // still stored.
        OpenInWindow();
        return;
    }
    if (mParent != nullptr)
    {
        mPanel->setBounds(mPanel->getX(), mPanel->getY(), mParent->getWidth(), mParent->getHeight());
        mPanel->setVisible(true);
        mPanel->toFront(false);
    }
    if (mWindow != nullptr)
        DismissWindow();
    mWindow = std::make_unique<TempDialog>(*this, AColour::GetInstance()->GetColour("window-bg"));
    mWindow->setAlwaysOnTop(mAlwaysOnTop);
    mWindow->addComponentListener(this);
    mWindow->setContentNonOwned(this, true);
    mWindow->setName(mTitle);
    mWindow->centreAroundComponent(mOwner, mWindow->getWidth(), mWindow->getHeight());
    mWindow->addToDesktop();
    setVisible(true);
    mWindow->setVisible(true);
    mWindow->toFront(true);
    if (!mTextFields.empty())
        mTextFields.front().mEditor->grabKeyboardFocus();
}

// The signal fires on each call, even without a window, and before anything is hidden. A modal
// window then leaves its modal state with -1, while a non-modal one is hidden, which leads to
// componentVisibilityChanged.
void CorvaneDialog::Close()
{
    (*mClosePressed)();
    setVisible(false);
    if (mWindow == nullptr)
        return;
    if (mModal)
        EndModal(-1);
    else
        mWindow->setVisible(false);
}

void CorvaneDialog::EndModal(int inResult)
{
    // The false also accepts a window that has another modal component above it. For a window that
    // is not modal the call does nothing.
    if (mWindow != nullptr && mWindow->isCurrentlyModal(false))
        mWindow->exitModalState(inResult);
}

void CorvaneDialog::DismissWindow()
{
    if (mWindow == nullptr)
        return;
    // Emptying mWindow first makes GetWindow return null and a nested call return at once. The
    // window itself dies at the end of the function, after the dialog has been detached from it.
    std::unique_ptr<TempDialog> window = std::move(mWindow);
    window->removeComponentListener(this);
    window->removeFromDesktop();
    window->clearContentComponent();
    mPanel->setVisible(false);
    setVisible(false);
}

// ---- listeners ---------------------------------------------------------------------------------

void CorvaneDialog::buttonClicked(juce::Button* inButton)
{
    for (size_t i = 0; i < mButtons.size(); ++i)
        if (mButtons[i].mButton.get() == inButton)
        {
            // The callback is invoked without a test for empty, so a button that can be clicked
            // needs one. It must leave the dialog alive, since EndModal may follow. False keeps
            // the dialog open, for instance after a rejected entry.
            if (mButtons[i].mCallback(*this))
                EndModal(int(i));
            return;
        }
}

// Typing, return and escape all arrive here unless a subclass overrides their handlers. The
// callback's answer is ignored, so returning true from a field does not close the dialog.
void CorvaneDialog::OnTextEditorEvent(juce::TextEditor& inEditor)
{
    for (auto& field : mTextFields)
        if (field.mEditor.get() == &inEditor && field.mCallback)
            field.mCallback(*this);
}

void CorvaneDialog::componentVisibilityChanged(juce::Component& inComponent)
{
    // Passes only for a non-modal window that has just been hidden. Showing it also triggers this
    // notification, and modal windows are finished by their modal callback.
    if (&inComponent != mWindow.get() || mModal || mWindow->isVisible())
        return;
    StoreControlValues();
    // The window is still inside its own visibility notification, so deleting it has to wait for a
    // later message.
    postMessage(new CloseNonModalMessage());
}

void CorvaneDialog::handleMessage(const juce::Message& inMessage)
{
    if (dynamic_cast<const CloseNonModalMessage*>(&inMessage) != nullptr)
        DismissWindow();
}

} // namespace Corvane::JuceCorvaneLib
