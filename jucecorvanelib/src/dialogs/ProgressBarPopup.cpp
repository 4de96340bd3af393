/*
 * Turns the message popup into a progress display whose first button cancels the operation.
 */
#include "jucecorvanelib/src/dialogs/ProgressBarPopup.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/widgets/StatusBar.h"

namespace Corvane::JuceCorvaneLib
{

void ProgressBarPopup::InitSpecificFromXML(const rapidxml::xml_node<char>* inNode,
                                           const rapidxml::xml_node<char>* inStyle, SShared& ioShared)
{
    PopupFrame::InitSpecificFromXML(inNode, inStyle, ioShared);
    // Runs after the base has read the element, so it overrides an "auto-resize" found there.
    SetAutoResize(true);
}

void ProgressBarPopup::InitPopupComponents()
{
    PopupFrame::InitPopupComponents();
    mProgressBar = dynamic_cast<IStatusBar*>(FindChild(getName().toStdString() + " ProgressBar", true));
    if (mProgressBar == nullptr)
        throw CException("Missing mandatory ProgressBar in ProgressBarPopup", __FILE__, __LINE__);
    // Must follow the base setup, whose SetType() labels this button "Ok". The close flag is false
    // because the action calls Close() itself, after the callback.
    SetButton(0, "Cancel",
              [this] {
                  mCancelled = true;
                  // The callback may set the popup up anew: call a copy.
                  if (const std::function<void()> cancel = mCancel)
                      cancel();
                  Close();
                  return true;
              },
              true, false);
}

} // namespace Corvane::JuceCorvaneLib
