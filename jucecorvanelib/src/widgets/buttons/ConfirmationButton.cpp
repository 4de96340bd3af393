#include "jucecorvanelib/src/widgets/buttons/ConfirmationButton.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/IMessagePopup.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
// The message popup's warning layout (title "Warning").
constexpr int32_t kWarning = 5;
} // namespace

ConfirmationButton* ConfirmationButton::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                               SShared& ioShared)
{
    auto button = CreateBound<ConfirmationButton>(inNode, inName, ioShared);
    // The confirmation replaces the press: a release must never act before it.
    button->SetClickOnMouseDown(true);
    const rapidxml::xml_node<char>* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    button->mMessage = XMLUtils::GetStringAttribute("info-text", inNode, style, "");
    return button.release();
}

ConfirmationButton::~ConfirmationButton()
{
    *mAlive = false;
}

void ConfirmationButton::InitAfterAllGUILoaded(SShared& ioShared)
{
    ButtonControlled::InitAfterAllGUILoaded(ioShared);
    DeclarativeUI::SmartComponent* shared = GetRequiredComponent(ioShared, "MessagePopup", "", "");
    mPopup = dynamic_cast<IMessagePopup*>(shared);
    if (mPopup == nullptr)
        throw CException("Component MessagePopup is not a message popup", __FILE__, __LINE__);
}

void ConfirmationButton::mouseDown(const juce::MouseEvent& inEvent)
{
    if ((IsDisabledHere() && !mReactToMouseWhenDisabled) || mPopup == nullptr)
        return;
    mSavedPress.reset();
    mSavedPress.emplace(inEvent);
    mPopup->SetType(kWarning);
    mPopup->SetMessage(mMessage);
    std::weak_ptr<bool> alive = mAlive;
    mPopup->SetButton(
        0, "Ok",
        [this, alive] {
            if (!alive.expired())
                Confirm();
            return true;
        },
        true, true);
    mPopup->SetButton(
        1, "Cancel",
        [this, alive] {
            if (!alive.expired())
                mSavedPress.reset();
            return true;
        },
        true, true);
    mPopup->Open();
}

void ConfirmationButton::Confirm()
{
    if (!mSavedPress)
        return;
    const juce::MouseEvent press = *mSavedPress;
    ButtonControlled::mouseDown(press);
    if (!IsDisabledHere() || mReactToMouseWhenDisabled)
    {
        // The button's release sends the listeners their release only while the pointer is over
        // it, which it no longer is once the popup took the click: they get it here instead.
        const bool released = IsHovered();
        ButtonControlled::mouseUp(press);
        if (!released)
            SmartComponent::mouseUp(press);
    }
    mSavedPress.reset();
}

} // namespace Corvane::JuceCorvaneLib
