#pragma once
// The editable combobox of the preset views, element "browsercombobox": a text box (the child
// whose name contains "text") and a button (the child whose name contains "button") that opens a
// menu of values from the preset database. "item-type" (required) chooses the values: "Packs"
// lists the bank names and the text stays freely editable (a new bank can be typed); "Types"
// lists the sound types, each with a submenu of its subtypes and " + New", the text shows the
// chosen subtype and becomes editable only after " + New", and the combobox remembers the type of
// the subtype; any other value gives no values. A value chosen ends the text box's edit as
// accepted; every end of edit goes on to the combobox's listeners with the combobox as its source.
// Down without modifiers opens the menu. Signal "TextIsEditable" (1 or 0); slots "SetEllipsis" and
// "SetNoEllipsis" narrow and widen an ellipsizing text box by the combobox's height ("fixed-button-w":
// the button keeps its width).
// Threads: the message thread; the menu answers later, on the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/dialogs/IBrowserCombobox.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class ButtonBase;
class IPresetManager;
class PresetBrowserController;
struct SShared;

class BrowserCombobox : public DeclarativeUI::SmartComponent,
                        public DeclarativeUI::ISmartComponentListener,
                        public IBrowserCombobox
{
public:
    enum class ItemType
    {
        Types = 0,
        Banks = 1,
        None = 2,
    };
    static constexpr const char* kNewSubtypeEntry = " + New";

    // Throws std::runtime_error without a browser controller, CException without "item-type".
    static BrowserCombobox* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared,
                                   IPresetManager& ioManager);
    BrowserCombobox(const std::string& inName, IPresetManager& ioManager, bool inFixedButtonWidth);
    ~BrowserCombobox() override;

    TextBox* GetTextBox() const override { return mTextBox; }
    ButtonBase* GetButton() const { return mButton; }
    ItemType GetItemType() const { return mItemType; }
    void SetItemType(ItemType inType) { mItemType = inType; }

    // CException for a missing text box or button.
    void UpdateAfterChildrenLoading() override;
    void SetText(std::string_view inText) override;
    // The text box's text.
    std::string GetEntryText() const;
    // Refills the values from the database (banks, or types in the built-in order).
    void RefreshItems();
    const std::vector<std::string>& GetItems() const { return mItems; }
    void SetTextEditable(bool inEditable);

    // The menu of the values as a click builds it (the values refreshed first), and what choosing
    // its item of that id does (0: nothing chosen).
    juce::PopupMenu BuildMenu();
    void ApplyMenuChoice(int inId);
    // Builds the menu and shows it under the combobox.
    void OpenMenu();
    bool IsMenuOpen() const { return mMenuOpen; }

    // The types form: the type of the shown subtype, the one before " + New", a new subtype typed.
    const std::string& GetSelectedType() const { return mSelectedType; }
    void SetSelectedType(std::string inType) { mSelectedType = std::move(inType); }
    const std::string& GetPreviousType() const { return mPreviousType; }
    void SetPreviousType(std::string inType) { mPreviousType = std::move(inType); }
    bool IsEditingNewSubtype() const { return mEditingNewSubtype; }
    void SetEditingNewSubtype(bool inEditing) { mEditingNewSubtype = inEditing; }
    int GetSelectedIndex() const { return mSelectedIndex; }
    bool IsEllipsisShown() const { return mEllipsisShown; }

    void enablementChanged() override;
    bool keyPressed(const juce::KeyPress& inKey) override;
    void focusGained(FocusChangeType inCause) override;
    void focusLost(FocusChangeType inCause) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* inComponent,
                                       const juce::MouseEvent& inEvent) override;
    void onSmartComponentTextEdited(DeclarativeUI::SmartComponent* inComponent, bool inAccepted) override;
    bool onSmartComponentArrowKey(DeclarativeUI::SmartComponent* inComponent, bool inUp) override;

private:
    // The click on the button: the values refreshed and the menu shown.
    void OnButtonClicked();
    void EditNewSubtype();
    // The text box's width by the combobox's height (narrower when inNarrow), the button's width
    // the combobox's height unless fixed.
    void ResizeForButton(bool inNarrow);
    bool TextEllipsizes() const;
    // Shows the value and ends the text box's edit as accepted.
    void ShowChosen(const std::string& inText);

    TextBox* mTextBox = nullptr;
    ButtonBase* mButton = nullptr;
    bool mEllipsisShown = false;
    int mSelectedIndex = -1;
    bool mEditingNewSubtype = false;
    PresetBrowserController& mController;
    IPresetManager& mPresetManager;
    std::vector<std::string> mItems;
    std::vector<std::string> mSubtypes;
    // For the last types menu: the type of each subtype entry, and the types in menu order.
    std::vector<std::string> mSubtypeTypes;
    std::vector<std::string> mMenuTypes;
    ItemType mItemType = ItemType::None;
    std::string mSelectedType;
    std::string mPreviousType;
    bool mFixedButtonWidth = false;
    bool mMenuOpen = false;
    DeclarativeUI::Signal<void(int)> mTextIsEditable;
};

} // namespace Corvane::JuceCorvaneLib
