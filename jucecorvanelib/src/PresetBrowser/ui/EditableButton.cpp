/*
 * Implements a toggle button whose label can be edited in place through a text box laid over it. A
 * mouse release starts the edit; Return, a lost focus, Escape or a release outside the button
 * leads to EndEdit, which settles the label and the toggle state. The text box is made on the
 * first edit and only hidden between edits, so its visibility is what tells whether an edit is
 * running. Layout begins with the base button's own and then fits the optional parts and the text
 * box around the label. Entering and leaving the hover group shows and hides the parts at the
 * right.
 */
#include "jucecorvanelib/src/PresetBrowser/ui/EditableButton.h"

#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/TextBox.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr int kNameLength = 32;

// "true"/"1" or "false"/"0" of the element or its style; absent: false.
bool ReadFlag(const char* inName, const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle)
{
    // The views carry the sizes rapidxml reports, so nothing here relies on its strings being
    // zero-terminated.
    const auto* attribute = XMLUtils::FindAttribute(inName, inNode, inStyle);
    return attribute != nullptr && xml_tools::ParseBool(std::string_view(attribute->value(), attribute->value_size()),
                                                        std::string_view(inNode->name(), inNode->name_size()), inName);
}
} // namespace

// A release of the mouse outside the button while its text box is open ends the edit as leaving
// the field does.
class EditableButton::OutsideClick : public juce::MouseListener
{
public:
    explicit OutsideClick(EditableButton& inButton) : mButton(inButton)
    {
        // A component's own mouse callbacks do not report clicks elsewhere, hence the desktop-wide
        // listener. Its lifetime is the listening time: StartEdit makes the object, EndEdit
        // destroys it.
        juce::Desktop::getInstance().addGlobalMouseListener(this);
    }
    ~OutsideClick() override { juce::Desktop::getInstance().removeGlobalMouseListener(this); }
    void mouseUp(const juce::MouseEvent& inEvent) override
    {
        // The edit is ended in a later message, not here: EndEdit destroys this listener, which
        // must not happen inside its own callback.
        if (mButton.IsEditing() && !mButton.getScreenBounds().contains(inEvent.getScreenPosition()))
            juce::MessageManager::callAsync([button = juce::Component::SafePointer<EditableButton>(&mButton)] {
                // Both tests are repeated because things may change before the message runs: the
                // button may be deleted, or the lost focus may have ended the edit already.
                if (button != nullptr && button->IsEditing())
                    button->EndEdit(true);
            });
    }

private:
    EditableButton& mButton;
};

EditableButton* EditableButton::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared)
{
    const ToggleAttributes toggle = ReadToggleAttributes(inNode, ioShared);
    const rapidxml::xml_node<char>* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    // Held by a unique_ptr until the end because reading the second flag can still throw; the
    // caller takes over the released pointer.
    auto button = std::make_unique<EditableButton>(inName, ReadFlag("editable", inNode, style));
    button->SetToggleAttributes(toggle);
    button->SetBorderColourInactive(juce::Colour(kUnsetArgb));
    button->SetInputRestriction(kNameLength, TextBox::kAllowedCharacters);
    button->SetRespectTextDisplay(ReadFlag("respect-text-display", inNode, style));
    return button.release();
}

EditableButton::EditableButton(const std::string& inName, bool inEditable)
    : Button(inName, true), MouseEnterGroup(static_cast<juce::Component&>(*this)), mEditable(inEditable)
{
}

EditableButton::~EditableButton()
{
    // The outside listener goes first, as it holds a plain reference to this button.
    mOutsideClick.reset();
    mCross.reset();
    mSecondRight.reset();
    mLeadingIcon.reset();
    mSidePart.reset();
    mSparePart.reset();
    if (mTextBox != nullptr)
    {
        // The listener is taken off before the box leaves its parent, so a focus loss caused by
        // the removal cannot call back into EndEdit on a half-dismantled button.
        mTextBox->GetEditor().removeListener(this);
        removeChildComponent(mTextBox.get());
        mTextBox.reset();
    }
}

void EditableButton::Adopt(std::unique_ptr<juce::Component>& ioSlot, std::unique_ptr<juce::Component> inPart)
{
    // The assignment deletes the part held before, and a JUCE component leaves its parent when
    // deleted. A null part therefore just empties the slot, and the layout still runs.
    ioSlot = std::move(inPart);
    if (ioSlot != nullptr)
        addAndMakeVisible(*ioSlot);
    UpdateLayout();
}

void EditableButton::SetCross(std::unique_ptr<juce::Component> inPart)
{
    Adopt(mCross, std::move(inPart));
    // Adopt has just made the part visible, so a cross shown on hover only must be hidden again
    // unless the pointer is already over the group.
    if (mCross != nullptr && mExtrasOnHoverOnly)
        mCross->setVisible(IsMouseOverGroup());
}

void EditableButton::SetSecondRightPart(std::unique_ptr<juce::Component> inPart)
{
    Adopt(mSecondRight, std::move(inPart));
    // This part follows the pointer whatever mExtrasOnHoverOnly says; that flag governs the cross
    // alone.
    if (mSecondRight != nullptr)
        mSecondRight->setVisible(IsMouseOverGroup());
}

void EditableButton::SetDisplayLimit(int inCharacters)
{
    // Read before the limit changes, because GetText picks its source by the limit. Going from 0
    // to 12 the other way round would return a stale or empty mFullText, and going from 12 to 0
    // would return the shortened label.
    const std::string text = GetText();
    mDisplayLimit = inCharacters;
    SetText(text);
}

void EditableButton::SetInputRestriction(int inMaxLength, const std::string& inAllowed)
{
    // Both values are stored as well as passed on, since CreateTextBox applies them to a box that
    // does not exist yet.
    mMaxLength = inMaxLength;
    mAllowed = inAllowed;
    if (mTextBox != nullptr)
        mTextBox->SetInputRestriction(mMaxLength, mAllowed);
}

bool EditableButton::IsEditing() const
{
    return mTextBox != nullptr && mTextBox->isVisible();
}

void EditableButton::SetText(std::string_view inText)
{
    // While this is set, GetText answers with the displayed text instead of mFullText.
    mSettingText = true;
    if (mDisplayLimit <= 0)
        Button::SetText(inText);
    else
    {
        mFullText = std::string(inText);
        // With a limit of 12, "Warm Analog Strings" (19 characters) becomes its first 8, the dots
        // and its last 4: "Warm Ana...ings". The dots come on top of the limit. Raising the limit
        // to at least 4 keeps the unsigned limit - 4 from wrapping around.
        const auto limit = size_t(std::max(mDisplayLimit, 4));
        if (mFullText.size() > limit)
            Button::SetText(mFullText.substr(0, limit - 4) + "..." + mFullText.substr(mFullText.size() - 4));
        else
            Button::SetText(mFullText);
    }
    mSettingText = false;
}

std::string EditableButton::GetText() const
{
    return mDisplayLimit > 0 && !mSettingText ? mFullText : GetDisplayedText();
}

std::string EditableButton::GetDisplayedText() const
{
    return GetDrawable().GetText();
}

int EditableButton::LabelX() const
{
    return int(GetDrawable().mText.GetArea().getX());
}

void EditableButton::UpdateLayout()
{
    // The base goes first: the code below starts from the label area as that call leaves it.
    Button::UpdateLayout();
    const int w = getWidth();
    const int h = getHeight();
    // For a button of 200 by 40 with default sizes, a is 30 and m is 5. A leading icon then sits
    // at x 2 with the label from 35, the cross at 159, the second right part at 124, and the side
    // part, 60 wide, at 60. An icon size above the height gives m = 0 instead of a negative
    // margin.
    const int a = mIconSize < 0 ? h * 3 / 4 : mIconSize;
    const int m = std::max((h - a) / 2, 0);
    int x0 = LabelX();
    if (mLeadingIcon != nullptr)
    {
        if (mLeadingIconX < 0)
        {
            mLeadingIcon->setBounds(m / 2, m, a, a);
            x0 = a + m;
        }
        else
            mLeadingIcon->setBounds(mLeadingIconX, m, a, a);
        const juce::Rectangle<float> area = GetDrawable().mText.GetArea();
        GetDrawable().mText.SetArea({float(x0), area.getY(), float(std::max(w - x0, 0)), area.getHeight()});
    }
    if (mTextBox != nullptr)
        mTextBox->setBounds(x0, 0, std::max(w - x0, 0), h);
    if (mCross != nullptr)
        mCross->setBounds(w - m - int(1.2 * a), m + 1, a, a);
    if (mSecondRight != nullptr)
        mSecondRight->setBounds(w - int(2.2 * a) - 2 * m, m, a, a);
    if (mSidePart != nullptr)
    {
        const int e = mSidePartHeight < 0 ? a : mSidePartHeight;
        const int f = (h - e) / 2;
        mSidePart->setBounds(w - (e + f) * 4, f, 2 * e, e);
    }
    repaint();
}

// ---- editing -------------------------------------------------------------------------------------

void EditableButton::mouseUp(const juce::MouseEvent& inEvent)
{
    Button::mouseUp(inEvent);
    if (mEditable)
        StartEdit();
}

void EditableButton::CreateTextBox()
{
    // The box starts disabled and hidden, because IsEditing takes a visible box for a running
    // edit.
    TextBox::STextBoxAttribute attributes;
    attributes.mEditable = mEditable;
    attributes.mImmediateTextUpdate = false;
    mTextBox = std::make_unique<TextBox>(getName().toStdString() + "_textEditor", attributes);
    mTextBox->setEnabled(false);
    mTextBox->setVisible(false);
    const juce::Font font = GetDrawable().mText.GetFont();
    mTextBox->GetDrawable().SetFont(font, true);
    mTextBox->GetEditor().setFont(font);
    // An explicitly set text colour wins; otherwise the box takes the colour the label has now.
    const juce::Colour text = mTextColour.getARGB() != kUnsetArgb ? mTextColour : GetDrawable().mText.GetColour();
    mTextBox->GetEditor().setColour(juce::TextEditor::highlightColourId, text);
    mTextBox->GetEditor().setColour(juce::TextEditor::highlightedTextColourId, text.contrasting(0.2f));
    mTextBox->SetTextColour(text);
    mTextBox->GetDrawable().mText.SetJustification(GetDrawable().mText.GetJustification());
    mTextBox->SetInputRestriction(mMaxLength, mAllowed);
    addChildComponent(*mTextBox);
    mTextBox->GetEditor().addListener(this);
}

void EditableButton::StartEdit()
{
    // Without mRespectTextDisplay the label is hidden so that it does not show together with the
    // typed text; EndEdit turns it on again.
    if (!mRespectTextDisplay && GetDrawable().GetTextDisplay())
        GetDrawable().SetTextDisplay(false);
    if (mTextBox == nullptr)
    {
        CreateTextBox();
        UpdateLayout();
    }
    // Read after the layout above, which may have moved the label behind a leading icon. Typing
    // thus begins where the label begins.
    const int x0 = LabelX();
    mTextBox->setEnabled(true);
    mTextBox->setVisible(true);
    mTextBox->setBounds(x0, 0, std::max(getWidth() - x0, 0), getHeight());
    mTextBox->SetEditing(true);
    mTextBox->GetDrawable().mText.SetJustification(GetDrawable().mText.GetJustification());
    mTextBox->FocusEditor();
    mOutsideClick = std::make_unique<OutsideClick>(*this);
    repaint();
}

void EditableButton::EndEdit(bool inAccept)
{
    // The typed text must be fetched before the box is emptied below. The callers make sure that
    // mTextBox exists and is visible; it is not checked here.
    const std::string typed = mTextBox->GetEntryText();
    mOutsideClick.reset();
    // Hidden first: the focus it loses on the way must not end the edit a second time.
    mTextBox->setVisible(false);
    mTextBox->setEnabled(false);
    mTextBox->SetTextBoxText("");
    mTextBox->SetEditing(false);
    // An empty entry counts as accepted too and leaves an empty label.
    if (inAccept)
        SetText(typed);
    if (mRespectTextDisplay)
    {
        if (!GetDrawable().GetTextDisplay())
            SetText("");
    }
    else
        GetDrawable().SetTextDisplay(true);
    UpdateLayout();
    SetToggleState(inAccept ? mToggleAfterEdit : false);
}

void EditableButton::textEditorReturnKeyPressed(juce::TextEditor&)
{
    // The same test stands in all three editor callbacks; it gives EndEdit the existing box it
    // needs and ignores events that arrive while no edit runs.
    if (mTextBox != nullptr && mTextBox->isVisible())
        EndEdit(true);
}

void EditableButton::textEditorEscapeKeyPressed(juce::TextEditor&)
{
    if (mTextBox != nullptr && mTextBox->isVisible())
        EndEdit(false);
}

void EditableButton::textEditorFocusLost(juce::TextEditor&)
{
    if (mTextBox != nullptr && mTextBox->isVisible())
        EndEdit(true);
}

// ---- hover ---------------------------------------------------------------------------------------

void EditableButton::OnMouseEnterGroup(const juce::MouseEvent& inEvent)
{
    if (mCross != nullptr && mExtrasOnHoverOnly)
        mCross->setVisible(true);
    if (mSecondRight != nullptr)
        mSecondRight->setVisible(true);
    if (mCross != nullptr || mSecondRight != nullptr)
        repaint();
    Button::mouseEnter(inEvent);
}

void EditableButton::OnMouseExitGroup(const juce::MouseEvent& inEvent)
{
    if (mCross != nullptr || mSecondRight != nullptr)
    {
        // The toggle state's own colours and display are applied again before the parts disappear.
        ApplyStateTextColour(mToggleState);
        UpdateToggleDisplay(mToggleState);
        if (mCross != nullptr && mExtrasOnHoverOnly)
            mCross->setVisible(false);
        if (mSecondRight != nullptr)
            mSecondRight->setVisible(false);
        repaint();
    }
    Button::mouseExit(inEvent);
}

void EditableButton::mouseExit(const juce::MouseEvent& inEvent)
{
    // Onto one of the parts: still over the group, whose colours the button's own exit would leave.
    if (isMouseOver(true))
    {
        ApplyStateTextColour(mToggleState);
        UpdateToggleDisplay(mToggleState);
    }
    Button::mouseExit(inEvent);
}

} // namespace Corvane::JuceCorvaneLib
