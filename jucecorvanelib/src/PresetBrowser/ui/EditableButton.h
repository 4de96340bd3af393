#pragma once
// EditableButton, element "editablebutton": a button whose label can be edited in place. When it is
// editable, a click (after the button's own toggling) opens a text box over the label, empty and
// holding the keys; Return or leaving the field (a click elsewhere, the focus gone) makes the typed
// text the label, Escape keeps the
// label as it was; either way the button ends toggled off. The text box takes at most 32 characters
// of the name set ("maximum length" and "allowed characters" for other owners). A display limit
// shortens a longer label to its start, "..." and its last four characters while GetText keeps the
// whole. Up to five optional parts sit around the label: a leading icon at the left, a remove cross
// (shown only while the pointer is over the button when asked) and a second right part at the
// right, a side part twice as wide as high, and a spare part that is only kept.
// Attributes: the button's toggle attributes, "editable" and "respect-text-display" (the label
// stays shown while the text box is open).
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/MouseEnterGroup.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"

#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{

class TextBox;

class EditableButton : public Button, public DeclarativeUI::MouseEnterGroup, public juce::TextEditor::Listener
{
public:
    // CException for an "editable" or "respect-text-display" that is no boolean.
    static EditableButton* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);

    EditableButton(const std::string& inName, bool inEditable);
    ~EditableButton() override;

    void UpdateLayout() override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;
    void SetText(std::string_view inText) override;
    // The whole label, also while a shortened one shows.
    std::string GetText() const;
    // What the label shows.
    std::string GetDisplayedText() const;

    bool IsEditable() const { return mEditable; }
    void SetEditable(bool inEditable) { mEditable = inEditable; }
    bool IsEditing() const;
    // 0 or less: never shortened; from 4 up (the last four characters are always kept).
    void SetDisplayLimit(int inCharacters);
    void SetInputRestriction(int inMaxLength, const std::string& inAllowed);
    void SetRespectTextDisplay(bool inRespect) { mRespectTextDisplay = inRespect; }
    // The side of the square parts (-1: three quarters of the height) and the side part's height
    // (-1: that side).
    void SetIconSize(int inPixels) { mIconSize = inPixels; }
    void SetSidePartHeight(int inPixels) { mSidePartHeight = inPixels; }
    // Negative: at the left end, the label after it.
    void SetLeadingIconX(int inX) { mLeadingIconX = inX; }
    void SetExtrasOnHoverOnly(bool inOnly) { mExtrasOnHoverOnly = inOnly; }
    // Drawn as under the pointer (an owner's keyboard ring on it), or as the pointer has it.
    void SetHighlighted(bool inOn)
    {
        mForcedHover = inOn;
        repaint();
    }

    // The parts, owned and added as children; null takes one away.
    void SetLeadingIcon(std::unique_ptr<juce::Component> inPart) { Adopt(mLeadingIcon, std::move(inPart)); }
    void SetCross(std::unique_ptr<juce::Component> inPart);
    void SetSecondRightPart(std::unique_ptr<juce::Component> inPart);
    void SetSidePart(std::unique_ptr<juce::Component> inPart) { Adopt(mSidePart, std::move(inPart)); }
    void SetSparePart(std::unique_ptr<juce::Component> inPart) { mSparePart = std::move(inPart); }
    juce::Component* GetCross() const { return mCross.get(); }
    juce::Component* GetSecondRightPart() const { return mSecondRight.get(); }
    juce::Component* GetLeadingIcon() const { return mLeadingIcon.get(); }
    juce::Component* GetSidePart() const { return mSidePart.get(); }
    // The in-place editor, null before the first edit.
    TextBox* GetTextBox() const { return mTextBox.get(); }

    // juce::TextEditor::Listener of the text box's editor.
    void textEditorReturnKeyPressed(juce::TextEditor& inEditor) override;
    void textEditorEscapeKeyPressed(juce::TextEditor& inEditor) override;
    void textEditorFocusLost(juce::TextEditor& inEditor) override;

    // MouseEnterGroup
    void OnMouseEnterGroup(const juce::MouseEvent& inEvent) override;
    void OnMouseExitGroup(const juce::MouseEvent& inEvent) override;

private:
    class OutsideClick;

    void Adopt(std::unique_ptr<juce::Component>& ioSlot, std::unique_ptr<juce::Component> inPart);
    void CreateTextBox();
    void StartEdit();
    // inAccept: the typed text becomes the label.
    void EndEdit(bool inAccept);
    int LabelX() const;

    std::unique_ptr<TextBox> mTextBox;
    // Listens to the desktop's mouse while the text box is open.
    std::unique_ptr<OutsideClick> mOutsideClick;
    std::unique_ptr<juce::Component> mSidePart;
    std::unique_ptr<juce::Component> mSparePart;
    std::unique_ptr<juce::Component> mCross;
    std::unique_ptr<juce::Component> mSecondRight;
    std::unique_ptr<juce::Component> mLeadingIcon;
    bool mExtrasOnHoverOnly = false;
    bool mToggleAfterEdit = false;
    int mLeadingIconX = -1;
    int mDisplayLimit = 0;
    std::string mFullText;
    bool mSettingText = false;
    int mMaxLength = 0;
    std::string mAllowed;
    bool mEditable;
    bool mRespectTextDisplay = false;
    int mIconSize = -1;
    int mSidePartHeight = -1;
    // The label's horizontal start before a leading icon moved it.
    int mLabelX = 0;
};

} // namespace Corvane::JuceCorvaneLib
