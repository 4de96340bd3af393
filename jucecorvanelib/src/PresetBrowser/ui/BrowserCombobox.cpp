/*
 * Joins a text box and a button, both loaded as children, into a field with a menu of banks, or of
 * types with their subtypes. A button click or the Down key leads to OpenMenu; BuildMenu fills the
 * lists that give the menu ids their meaning, and ApplyMenuChoice reads the chosen id back against
 * them. A choice is put into the text box and told as validated text. For types, a further entry
 * in each submenu lets the user write a new subtype, and onSmartComponentTextEdited passes the
 * edit on to the listeners and makes the box read-only again.
 */
#include "jucecorvanelib/src/PresetBrowser/ui/BrowserCombobox.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/PresetBrowser/FilterBuiltInTables.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetBrowserPanel.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/TextBox.h"
#include "jucecorvanelib/src/widgets/buttons/ButtonBase.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

namespace Corvane::JuceCorvaneLib
{

BrowserCombobox* BrowserCombobox::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                         SShared& ioShared, IPresetManager& ioManager)
{
    const rapidxml::xml_node<char>* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const bool fixed = XMLUtils::GetBoolAttribute("fixed-button-w", inNode, style, false, ioShared.mDoubleConstants);
    auto combobox = std::make_unique<BrowserCombobox>(inName, ioManager, fixed);
    const std::string_view type =
        XMLUtils::AttributeText(XMLUtils::GetRequiredAttribute("item-type", inNode, style));
    // The text "Packs" selects the banks. Any text other than the two known ones gives None, for
    // which RefreshItems fills no list.
    combobox->mItemType = type == "Types" ? ItemType::Types : type == "Packs" ? ItemType::Banks : ItemType::None;
    return combobox.release();
}

BrowserCombobox::BrowserCombobox(const std::string& inName, IPresetManager& ioManager, bool inFixedButtonWidth)
    : SmartComponent(inName), ISmartComponentListener(inName + "_Listener"),
      mController(PresetBrowser::RequiredController(ioManager)), mPresetManager(ioManager),
      mFixedButtonWidth(inFixedButtonWidth)
{
    // The two slots undo each other. mEllipsisShown remembers which width is in force, so the same
    // signal coming twice does not change the width twice.
    RegisterSlot<void()>("SetEllipsis", DeclarativeUI::e_void_void, [this] {
        if (mEllipsisShown || !TextEllipsizes())
            return;
        mEllipsisShown = true;
        ResizeForButton(true);
    });
    RegisterSlot<void()>("SetNoEllipsis", DeclarativeUI::e_void_void, [this] {
        if (!mEllipsisShown || !TextEllipsizes())
            return;
        mEllipsisShown = false;
        ResizeForButton(false);
    });
    RegisterSignal("TextIsEditable", DeclarativeUI::SignatureIndexOf<void(int)>, &mTextIsEditable);
}

// Leaves both children's listener lists so that they cannot call a destroyed object. Either
// pointer is null if the children were never loaded or loading threw.
BrowserCombobox::~BrowserCombobox()
{
    if (mTextBox != nullptr)
        mTextBox->RemoveListener(this);
    if (mButton != nullptr)
        mButton->RemoveListener(this);
}

void BrowserCombobox::UpdateAfterChildrenLoading()
{
    static const char* const kTextMissing = "[BrowserCombobox] Missing mandatory component <textbox> in BrowserCombobox";
    static const char* const kButtonMissing =
        "[BrowserCombobox] Missing mandatory component <button> or <ibutton> in BrowserCombobox";
    // The parts are found by a piece of their name, "text" being tested first: a child named
    // "text_button" is taken for the text box, and loading throws if it is not one.
    for (const NamedChild& named : GetNamedChildren())
    {
        if (named.name.find("text") != std::string::npos)
        {
            mTextBox = dynamic_cast<TextBox*>(named.child.get());
            if (mTextBox == nullptr)
                throw CException(kTextMissing, __FILE__, __LINE__);
            mTextBox->SetInputRestriction(0, TextBox::kAllowedCharacters);
            mTextBox->SetSelectOnEdit(false);
            mTextBox->setEnabled(true);
            mTextBox->AddListener(this);
        }
        else if (named.name.find("button") != std::string::npos)
        {
            mButton = dynamic_cast<ButtonBase*>(named.child.get());
            if (mButton == nullptr)
                throw CException(kButtonMissing, __FILE__, __LINE__);
            mButton->AddListener(this);
        }
    }
    // Until these tests have passed either part may be missing, which is why methods such as
    // enablementChanged check for null.
    if (mTextBox == nullptr)
        throw CException(kTextMissing, __FILE__, __LINE__);
    if (mButton == nullptr)
        throw CException(kButtonMissing, __FILE__, __LINE__);
    SetReturnKeyClicks(false);
    mTextBox->SetReturnKeyClicks(false);
}

void BrowserCombobox::SetText(std::string_view inText)
{
    if (mTextBox == nullptr)
        return;
    mTextBox->SetTextBoxText(std::string(inText));
    mTextBox->repaint();
}

std::string BrowserCombobox::GetEntryText() const
{
    return mTextBox != nullptr ? mTextBox->GetEntryText() : std::string();
}

// Runs for each menu, so the entries are those the controller or the type table gives at that
// moment.
void BrowserCombobox::RefreshItems()
{
    if (mItemType == ItemType::Banks)
        mItems = mPresetManager.IsSoundDesignMode()
                     ? mController.GetInstrumentBankNames(2, 2, PresetBrowserController::kOwnInstrumentId)
                     : mController.GetBankNames(1);
    else if (mItemType == ItemType::Types)
        mItems = GetBuiltInTypeOrder();
}

void BrowserCombobox::SetTextEditable(bool inEditable)
{
    if (mTextBox == nullptr)
        return;
    // The box and the signal change together here; calling SetEditable directly would leave those
    // who follow TextIsEditable with the old state.
    mTextBox->SetEditable(inEditable);
    mTextIsEditable(inEditable ? 1 : 0);
}

// Ids start at 1, as JUCE reports 0 for a menu closed without a choice. For types, all subtypes
// are numbered first, then one new-subtype entry for each type: with two types of 2 and 3
// subtypes, ids 1 to 5 are subtypes, 6 is the new entry of the first type and 7 that of the
// second. ApplyMenuChoice reverses this numbering, so the two have to change together.
juce::PopupMenu BrowserCombobox::BuildMenu()
{
    RefreshItems();
    juce::PopupMenu menu;
    if (mItemType != ItemType::Types)
    {
        const std::string current = GetEntryText();
        int id = 1;
        for (const std::string& item : mItems)
            menu.addItem(id++, ToJuceString(item), true, item == current);
        return menu;
    }
    menu.setLookAndFeel(&getLookAndFeel());
    mSubtypes.clear();
    mSubtypeTypes.clear();
    // A copy for ApplyMenuChoice, so that a later RefreshItems cannot shift what the ids of this
    // menu mean.
    mMenuTypes = mItems;
    std::vector<juce::PopupMenu> submenus(mItems.size());
    for (size_t t = 0; t < mItems.size(); ++t)
        for (const std::string& subtype : mController.GetModel().GetSubtypeNames(mItems[t], kOwnInstrumentId))
        {
            mSubtypes.push_back(subtype);
            mSubtypeTypes.push_back(mItems[t]);
            submenus[t].addItem(int(mSubtypes.size()), ToJuceString(subtype));
        }
    // A second pass, because the new entries are numbered after all subtypes, whose total is known
    // only now. Each submenu is complete before it is added, since the menu takes a copy of it.
    for (size_t t = 0; t < mItems.size(); ++t)
    {
        submenus[t].addItem(int(mSubtypes.size() + t + 1), kNewSubtypeEntry);
        menu.addSubMenu(ToJuceString(mItems[t]), submenus[t]);
    }
    return menu;
}

void BrowserCombobox::ShowChosen(const std::string& inText)
{
    // The text is set before the validation is told, as whoever hears of it may read the box.
    mTextBox->SetTextBoxText(inText);
    mTextBox->repaint();
    mTextBox->NotifyTextValidated(true);
}

void BrowserCombobox::ApplyMenuChoice(int inId)
{
    // Zero means that the menu was closed without a choice, and everything stays as it was.
    if (inId <= 0 || mTextBox == nullptr)
        return;
    if (mItemType != ItemType::Types)
    {
        if (size_t(inId) > mItems.size())
            return;
        mSelectedIndex = inId - 1;
        ShowChosen(mItems[size_t(inId - 1)]);
        return;
    }
    const size_t id = size_t(inId);
    if (id <= mSubtypes.size())
    {
        mEditingNewSubtype = false;
        // The two lists run in parallel, so a subtype name that two types share still selects the
        // type whose submenu it was picked from.
        mSelectedType = mSubtypeTypes[id - 1];
        ShowChosen(mSubtypes[id - 1]);
        return;
    }
    // With 5 subtypes and 2 types, id 7 gives index 7 - 5 - 1 = 1, the second type, while id 8 is
    // ignored because 8 - 5 = 3 is more than 2.
    if (id - mSubtypes.size() > mMenuTypes.size())
        return;
    // Saved before it is overwritten, so that onSmartComponentTextEdited can go back to it when
    // the new subtype is left empty.
    mPreviousType = mSelectedType;
    mSelectedType = mMenuTypes[id - mSubtypes.size() - 1];
    mTextBox->SetTextBoxText("");
    mEditingNewSubtype = true;
    EditNewSubtype();
}

void BrowserCombobox::EditNewSubtype()
{
    SetTextEditable(true);
    mTextBox->SetEditing(true);
    mTextBox->FocusEditor();
}

void BrowserCombobox::OpenMenu()
{
    juce::PopupMenu menu = BuildMenu();
    const auto options = juce::PopupMenu::Options().withTargetComponent(this).withMinimumWidth(getWidth());
    mMenuOpen = true;
    // The answer comes later, when the combobox may be gone; the safe pointer is then null and the
    // choice is dropped. The open flag is cleared first, so that code reached from the choice
    // finds the menu closed.
    menu.showMenuAsync(options, [safe = juce::Component::SafePointer<BrowserCombobox>(this)](int inResult) {
        if (safe == nullptr)
            return;
        safe->mMenuOpen = false;
        safe->ApplyMenuChoice(inResult);
    });
}

void BrowserCombobox::OnButtonClicked()
{
    OpenMenu();
}

void BrowserCombobox::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    // The event comes in the child's coordinates and is converted, so the base class handles it as
    // one on the combobox itself.
    SmartComponent::mouseUp(inEvent.getEventRelativeTo(this));
    const bool onText = inComponent != nullptr && inComponent == mTextBox;
    // The box goes read-only when an edit ends, so a click on its text has to make it editable
    // again to go on with the new subtype.
    if (onText && mItemType == ItemType::Types && mEditingNewSubtype)
    {
        EditNewSubtype();
        return;
    }
    if (onText || inComponent == nullptr || inComponent != mButton)
        return;
    OnButtonClicked();
}

void BrowserCombobox::onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDoubleClick(inEvent.getEventRelativeTo(this));
}

void BrowserCombobox::onSmartComponentTextEdited(DeclarativeUI::SmartComponent*, bool inAccepted)
{
    // An empty text names no subtype, so the type from before the menu choice comes back. This
    // precedes the calls to the listeners, which then find the restored type.
    if (mItemType == ItemType::Types && mTextBox != nullptr && mTextBox->GetEntryText().empty() &&
        !mPreviousType.empty())
        mSelectedType = mPreviousType;
    // Goes over a copy of the listeners, since one of them may add or remove a listener during the
    // call.
    for (DeclarativeUI::ISmartComponentListener* listener : std::set(GetListeners()))
        listener->onSmartComponentTextEdited(this, inAccepted);
    if (mItemType == ItemType::Types && mTextBox != nullptr)
        SetTextEditable(false);
}

bool BrowserCombobox::onSmartComponentArrowKey(DeclarativeUI::SmartComponent* inComponent, bool inUp)
{
    if (inUp || inComponent == nullptr || inComponent != mButton)
        return false;
    OnButtonClicked();
    return true;
}

bool BrowserCombobox::TextEllipsizes() const
{
    return mTextBox != nullptr && mTextBox->GetDrawable().mText.GetEllipsize();
}

void BrowserCombobox::ResizeForButton(bool inNarrow)
{
    // The room for the button is as wide as the combobox is high: at height 24 a text box 200 wide
    // shrinks to 176 and later grows back to 200. The change is relative, so two calls in the same
    // direction add up.
    const int change = inNarrow ? -getHeight() : getHeight();
    mTextBox->setSize(std::max(0, mTextBox->getWidth() + change), mTextBox->getHeight());
    if (!mFixedButtonWidth && mButton != nullptr)
        mButton->setSize(getHeight(), mButton->getHeight());
}

void BrowserCombobox::enablementChanged()
{
    if (mTextBox != nullptr && mButton != nullptr)
    {
        // A disabled combobox that still reacts to the mouse is treated as enabled here and keeps
        // its button.
        const bool enabled = isEnabled() || GetReactToMouseWhenDisabled();
        if (enabled)
        {
            // Types are picked from the menu, so their box stays read-only even when enabled;
            // other boxes can be typed in.
            SetTextEditable(mItemType != ItemType::Types);
            mTextBox->setEnabled(true);
            mTextBox->SetEditing(true);
            mButton->setEnabled(true);
            mButton->setVisible(true);
        }
        else
        {
            mTextBox->setEnabled(false);
            mTextBox->SetEditing(false);
            mButton->setEnabled(false);
            mButton->setVisible(false);
        }
        if (TextEllipsizes())
        {
            // The text box takes over the room of the hidden button and gives it back on enabling.
            // The shortening is read after the resize, because the new width decides it.
            ResizeForButton(enabled);
            mEllipsisShown = mTextBox->IsShortened();
        }
    }
    SmartComponent::enablementChanged();
}

bool BrowserCombobox::keyPressed(const juce::KeyPress& inKey)
{
    if (inKey.getKeyCode() == juce::KeyPress::downKey && !inKey.getModifiers().isAnyModifierKeyDown())
    {
        if (mButton != nullptr)
            OnButtonClicked();
        // The key counts as used even without a button, so JUCE does not pass it on to the parent.
        return true;
    }
    return SmartComponent::keyPressed(inKey);
}

void BrowserCombobox::focusGained(FocusChangeType inCause)
{
    // The combobox hands the keyboard on to its editor at once, which in turn brings a call of
    // focusLost with the focus inside the text box.
    if (mTextBox != nullptr)
        mTextBox->FocusEditor();
    for (DeclarativeUI::ISmartComponentListener* listener : std::set(GetListeners()))
        listener->onSmartComponentFocusGained(this);
    juce::ignoreUnused(inCause);
}

void BrowserCombobox::focusLost(FocusChangeType inCause)
{
    if (mTextBox != nullptr)
    {
        const juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
        // Tells a move into the combobox's own text box, or the editor within it, from a move
        // elsewhere. A null focused component, as when the window loses the keyboard, counts as
        // elsewhere and only moves the caret.
        if (focused != nullptr && (focused == mTextBox || mTextBox->isParentOf(focused)))
        {
            mTextBox->ValidateText();
            mTextBox->SetEditing(false);
        }
        else
            mTextBox->GetEditor().moveCaretToEnd();
    }
    for (DeclarativeUI::ISmartComponentListener* listener : std::set(GetListeners()))
        listener->onSmartComponentFocusLost(this);
    juce::ignoreUnused(inCause);
}

} // namespace Corvane::JuceCorvaneLib
