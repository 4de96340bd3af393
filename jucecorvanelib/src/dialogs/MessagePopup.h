#pragma once
// MessagePopup: the view's message box ("message-popup"): a title with the kind's icon, a message
// the box fits itself to, up to three buttons and an optional tick box (PopupFrame).
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/UIStrings.h"
#include "jucecorvanelib/src/dialogs/PopupFrame.h"

namespace Corvane::JuceCorvaneLib
{

class MessagePopup : public PopupFrame
{
public:
    explicit MessagePopup(const std::string& inName) : PopupFrame(inName, std::string(UIStrings::kMessagePopup)) {}
};

} // namespace Corvane::JuceCorvaneLib
