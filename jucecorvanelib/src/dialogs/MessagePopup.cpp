/*
 * Looks up the popup's optional details box and clears it whenever the kind is set.
 */
#include "jucecorvanelib/src/dialogs/MessagePopup.h"

#include "jucecorvanelib/src/widgets/TextBox.h"

namespace Corvane::JuceCorvaneLib
{

void MessagePopup::InitPopupComponents()
{
    PopupFrame::InitPopupComponents();
    mDetails = dynamic_cast<TextBox*>(FindChild(getName().toStdString() + "_Message_Details", true));
    // Runs after the lookup, so the box is already emptied and hidden before first use.
    SetType(kInfo);
}

void MessagePopup::SetType(int32_t inType)
{
    PopupFrame::SetType(inType);
    if (mDetails == nullptr)
        return;
    mDetails->setVisible(false);
    mDetails->SetTextBoxText("");
}

} // namespace Corvane::JuceCorvaneLib
