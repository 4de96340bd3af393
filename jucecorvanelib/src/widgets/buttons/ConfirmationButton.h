#pragma once
// ConfirmationButton ("confirmationbutton"): a parameter-bound button whose click must be
// confirmed. A press opens the view's shared "MessagePopup" as a warning with the element's
// "info-text" (taken as written) and the choices "Ok" and "Cancel"; only "Ok" carries the click
// out, replayed exactly as a plain bound button takes it (toggle, parameter write in one edit
// gesture, listeners and mouse signals). The press itself reaches none of them. The button acts
// on the press whatever its element says.
// Threads: the message thread.

#include "jucecorvanelib/src/widgets/buttons/ButtonControlled.h"

#include <optional>

namespace Corvane::JuceCorvaneLib
{

class IMessagePopup;

class ConfirmationButton : public ButtonControlled
{
public:
    static ConfirmationButton* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    using ButtonControlled::ButtonControlled;
    ~ConfirmationButton() override;

    void mouseDown(const juce::MouseEvent& inEvent) override;
    // CException (the lookup's) without a shared "MessagePopup" of the message-popup kind.
    void InitAfterAllGUILoaded(SShared& ioShared) override;

    // The click the saved press stands for, as "Ok" runs it.
    void Confirm();
    const std::string& GetMessage() const { return mMessage; }
    bool IsWaitingForConfirmation() const { return mSavedPress.has_value(); }

private:
    IMessagePopup* mPopup = nullptr;
    std::string mMessage;
    std::optional<juce::MouseEvent> mSavedPress;
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

} // namespace Corvane::JuceCorvaneLib
