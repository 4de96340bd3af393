/*
 * Runs a message box whose parts are looked up by name once its children are built.
 * InitPopupComponents() stores the parts, listens to the buttons and resets the box through
 * SetType(). A caller starts with SetType(), because it wipes the message, buttons and tick box,
 * then sets the texts and buttons and calls Open(). Button clicks and the return key meet in
 * OnButtonClicked(), which runs the stored action and may call Close(). The frame's height follows
 * the message through mExtraHeight, the height that is not message.
 */
#include "jucecorvanelib/src/dialogs/PopupFrame.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/IToggleState.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using DeclarativeUI::SmartComponent;

struct TypeLook
{
    const char* mWord;
    juce::juce_wchar mIcon;
};

// Values without a case of their own, kInfo included, get the "Info" look, so an unknown type is
// no error.
TypeLook LookOf(int32_t inType)
{
    switch (inType)
    {
    case PopupFrame::kSave:
        return {"Save", 0xEA1C};
    case PopupFrame::kDelete:
        return {"Delete", 0xEA0A};
    case PopupFrame::kError:
        return {"Error", 0xE90E};
    case PopupFrame::kWarning:
        return {"Warning", 0xE90E};
    default:
        return {"Info", 0xE90E};
    }
}
} // namespace

PopupFrame::PopupFrame(const std::string& inName, std::string inTypeName)
    : OpenGLRenderedSmartComponent(inName), ISmartComponentListener(inName), mTypeName(std::move(inTypeName))
{
    SetResizeMode(UsingScale);
    setVisible(false);
    setWantsKeyboardFocus(true);
}

PopupFrame::~PopupFrame() = default;

void PopupFrame::InitSpecificFromXML(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle,
                                     SShared& ioShared)
{
    // An absent attribute leaves the flag as it was, so a default set by a derived constructor
    // survives loading.
    if (const auto* autoResize = XMLUtils::FindAttribute("auto-resize", inNode, inStyle))
        mAutoResize = VodizivUdo::ArithmeticExpression::ParseBool(XMLUtils::AttributeText(autoResize), SmartComponent::GetTitle(),
                                                                 "auto-resize", ioShared.mDoubleConstants);
    if (const auto* escape = XMLUtils::FindAttribute("close-on-escape", inNode, inStyle))
        mCloseOnEscape = VodizivUdo::ArithmeticExpression::ParseBool(XMLUtils::AttributeText(escape), SmartComponent::GetTitle(),
                                                                    "close-on-escape", ioShared.mDoubleConstants);
}

void PopupFrame::UpdateAfterChildrenLoading()
{
    InitPopupComponents();
}

void PopupFrame::InitPopupComponents()
{
    const std::string name = getName().toStdString();
    if (name.find(mTypeName) == std::string::npos)
        throw CException("Popup title must have the format \"<some optional string> " + mTypeName + "\"", __FILE__,
                         __LINE__);
    mTitle = FindChild(name + " Title", true);
    mTitleIcon = FindChild(name + " Title Icon", true);
    mMessage = FindChild(name + " Message", true);
    if (mTitle == nullptr || mMessage == nullptr)
        throw CException("Missing mandatory component in IMessagePopup", __FILE__, __LINE__);
    mSeparator = FindChild(name + " Separator", true);
    // Measured before SetType() below, which already fits the message with this value.
    mExtraHeight = getHeight() - mMessage->getHeight();
    mCheckboxContainer = FindChild(name + " Checkbox Container", true);
    if (mCheckboxContainer != nullptr)
    {
        mCheckbox = FindChild(name + " Checkbox", true);
        mCheckboxText = FindChild(name + " Checkbox Text", true);
        if (mCheckbox != nullptr)
            mCheckbox->AddListener(this);
    }
    // Names count from 1 and records from 0: "Buttons 1" is mButtons[0]. A missing button stays
    // null and is skipped later.
    for (int i = 0; i < 3; ++i)
    {
        mButtons[size_t(i)].mButton = FindChild(name + " Buttons " + std::to_string(i + 1), true);
        if (mButtons[size_t(i)].mButton != nullptr)
            mButtons[size_t(i)].mButton->AddListener(this);
    }
    SetType(kInfo);
    // Built shown like every element; a popup waits hidden until it is opened.
    setVisible(false);
}

void PopupFrame::SetType(int32_t inType)
{
    const TypeLook look = LookOf(inType);
    if (mTitle != nullptr)
        mTitle->SetText(look.mWord);
    if (mTitleIcon != nullptr)
        mTitleIcon->SetText(juce::String::charToString(look.mIcon).toStdString());
    if (mMessage != nullptr)
    {
        mMessage->setVisible(false);
        mMessage->SetText("");
        FitToMessage("");
    }
    SetButton(0, "Ok", [] { return true; }, true, true);
    SetButton(1, "", [] { return true; }, true, true);
    SetButton(2, "", [] { return true; }, true, true);
    mCheckboxActive = false;
    if (mCheckboxContainer != nullptr)
        mCheckboxContainer->setVisible(false);
    if (mCheckboxText != nullptr)
        mCheckboxText->SetText("");
    mCheckboxAction = [] { return true; };
    mCheckboxButtons.clear();
    // With a first button, the other two are hidden. Without it, the third is hidden when the
    // second and third both exist.
    if (mButtons[0].mButton != nullptr)
    {
        for (int i : {1, 2})
            if (mButtons[size_t(i)].mButton != nullptr)
                mButtons[size_t(i)].mButton->setVisible(false);
    }
    else if (mButtons[1].mButton != nullptr && mButtons[2].mButton != nullptr)
        mButtons[2].mButton->setVisible(false);
}

void PopupFrame::SetTitle(const std::string& inTitle)
{
    if (mTitle != nullptr)
        mTitle->SetText(inTitle);
}

std::string PopupFrame::GetTitle() const
{
    return mTitle != nullptr ? mTitle->GetText() : std::string();
}

void PopupFrame::SetMessage(const std::string& inText)
{
    if (mMessage == nullptr)
        return;
    // An empty message hides the component, yet the fit still runs so that the frame gives up the
    // height of the old text.
    mMessage->setVisible(!inText.empty());
    mMessage->SetText(inText);
    FitToMessage(inText);
}

// Wraps the text at the message's current width, sizes message and frame to it and keeps the
// buttons at their distance from the bottom. With mExtraHeight 200 and a text 40 high, the message
// becomes 0.15 * 200 + 40 = 70 and the frame 270; an empty text gives 30 and 230.
void PopupFrame::FitToMessage(const std::string& inText)
{
    if (!mAutoResize || mMessage == nullptr)
        return;
    // While this is set, UpdateLayout() returns at once. Otherwise a layout between the two
    // setSize() calls could compute mExtraHeight from the new message height and the old frame
    // height.
    mFitting = true;
    juce::GlyphArrangement glyphs;
    glyphs.addJustifiedText(mMessage->GetDrawable().GetTextDrawable().GetFont(), ToJuceString(inText), 0.0f, 0.0f,
                            float(mMessage->getWidth()), juce::Justification::centred);
    const float textHeight = inText.empty() ? 0.0f : glyphs.getBoundingBox(0, -1, true).getHeight();
    const int messageHeight = int(0.15f * float(mExtraHeight) + textHeight);
    // Taken before the resize, since getHeight() changes below: a button whose top is 60 above the
    // bottom lands at y 210 when the frame becomes 270 high.
    std::array<int, 3> distances{};
    for (size_t i = 0; i < 3; ++i)
        if (mButtons[i].mButton != nullptr)
            distances[i] = getHeight() - mButtons[i].mButton->getY();
    mMessage->setSize(mMessage->getWidth(), messageHeight);
    setSize(getWidth(), messageHeight + mExtraHeight);
    for (size_t i = 0; i < 3; ++i)
        if (SmartComponent* button = mButtons[i].mButton)
        {
            button->setTopLeftPosition(button->getX(), getHeight() - distances[i]);
            button->RememberChildBounds();
        }
    mMessage->RememberChildBounds();
    mMessage->UpdateDrawableBounds();
    RememberChildBounds();
    UpdateDrawableBounds();
    mFitting = false;
    repaint();
    if (mOpen)
        Open();
}

void PopupFrame::SetButton(int32_t inIndex, const std::string& inLabel, std::function<bool()> inAction,
                           bool inVisible, bool inCloseOnClick)
{
    if (inIndex < 0 || inIndex > 2)
        return;
    ButtonRecord& record = mButtons[size_t(inIndex)];
    if (record.mButton == nullptr)
        return;
    record.mButton->SetText(inLabel);
    record.mButton->setVisible(true);
    record.mButton->setVisible(inVisible);
    record.mAction = std::move(inAction);
    record.mCloseOnClick = inCloseOnClick;
}

void PopupFrame::SetCheckbox(const std::string& inText, std::function<bool()> inAction, std::vector<int32_t> inButtons)
{
    // Without a container the tick box stays inactive, and its action is stored but not run. The
    // listed numbers are button indexes from 0, so {0} ties the action to the first button.
    mCheckboxActive = mCheckboxContainer != nullptr;
    if (mCheckboxContainer != nullptr)
        mCheckboxContainer->setVisible(true);
    if (mCheckboxText != nullptr)
        mCheckboxText->SetText(inText);
    mCheckboxAction = std::move(inAction);
    mCheckboxButtons = std::move(inButtons);
}

DeclarativeUI::SmartComponent* PopupFrame::GetButton(int32_t inIndex) const
{
    return inIndex >= 0 && inIndex < 3 ? mButtons[size_t(inIndex)].mButton : nullptr;
}

void PopupFrame::UpdateLayout()
{
    if (mFitting)
        return;
    // The base lays out first, so that the difference is taken from the resulting sizes and the
    // next fit works at the current scale.
    OpenGLRenderedSmartComponent::UpdateLayout();
    if (mMessage != nullptr)
        mExtraHeight = getHeight() - mMessage->getHeight();
}

void PopupFrame::Open()
{
    mOverlay.ShowBehind(*this);
    mOpen = true;
    setVisible(true);
    toFront(true);
    if (isShowing())
        grabKeyboardFocus();
}

void PopupFrame::Close()
{
    mOpen = false;
    setVisible(false);
    mOverlay.Hide();
}

void PopupFrame::OnButtonClicked(SmartComponent* inComponent)
{
    if (inComponent == nullptr)
        return;
    const auto found = std::find_if(mButtons.begin(), mButtons.end(),
                                    [&](const ButtonRecord& inRecord) { return inRecord.mButton == inComponent; });
    // The popup also listens to the tick box, whose clicks end here because it has no button
    // record.
    if (found == mButtons.end())
        return;
    const int32_t index = int32_t(found - mButtons.begin());
    // The action may set the popup up anew (its record changes): keep what this click needs.
    const bool closeOnClick = found->mCloseOnClick;
    const std::function<bool()> action = found->mAction;
    // An empty action counts as accepting. An action that sets up and shows this popup again must
    // return false if its button closes on click, or the Close() below hides it.
    const bool accepted = action ? action() : true;
    // The tick box is examined after the button's action: if that called SetType(), the tick box
    // is inactive and its action does not follow. The result of the tick box's action has no
    // effect on closing.
    const auto* ticked = dynamic_cast<const IToggleState*>(mCheckbox);
    if (mCheckboxActive && ticked != nullptr && ticked->GetToggleState() &&
        std::find(mCheckboxButtons.begin(), mCheckboxButtons.end(), index) != mCheckboxButtons.end() && mCheckboxAction)
        mCheckboxAction();
    if (accepted && closeOnClick)
        Close();
}

void PopupFrame::onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent& /*inEvent*/)
{
    OnButtonClicked(inComponent);
}

bool PopupFrame::onSmartComponentEscapeKey(SmartComponent* /*inComponent*/)
{
    if (!mCloseOnEscape || !mOpen)
        return false;
    Close();
    return true;
}

bool PopupFrame::keyPressed(const juce::KeyPress& inKey)
{
    // Escape closes without running a button's action.
    if (inKey == juce::KeyPress::escapeKey && mCloseOnEscape && mOpen)
    {
        Close();
        return true;
    }
    // Return stands for a click on the first button, with the same tick box and close rules. While
    // that button is hidden, the key goes to the base class.
    if (inKey == juce::KeyPress::returnKey && mOpen && mButtons[0].mButton != nullptr &&
        mButtons[0].mButton->isVisible())
    {
        OnButtonClicked(mButtons[0].mButton);
        return true;
    }
    return SmartComponent::keyPressed(inKey);
}

} // namespace Corvane::JuceCorvaneLib
