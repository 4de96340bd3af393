#pragma once
// MessagePopup: the view's message box ("message-popup"): a title with the kind's icon, a message
// the box fits itself to, up to three buttons and an optional tick box (PopupFrame), and an
// optional text box for details, "<name>_Message_Details", emptied and hidden by each SetType.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/UIStrings.h"
#include "jucecorvanelib/src/dialogs/PopupFrame.h"

namespace Corvane::JuceCorvaneLib
{

class TextBox;

class MessagePopup : public PopupFrame
{
public:
    explicit MessagePopup(const std::string& inName) : PopupFrame(inName, std::string(UIStrings::kMessagePopup)) {}

    void InitPopupComponents() override;
    void SetType(int32_t inType) override;
    // Null when the popup has no text box of that name.
    TextBox* GetDetailsBox() const { return mDetails; }

private:
    TextBox* mDetails = nullptr;
};

} // namespace Corvane::JuceCorvaneLib
