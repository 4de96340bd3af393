#pragma once
// PopupsHelper: what a view needs to show messages, ask for a text or show progress: the view's
// popups found by their names once the interface is built ("MessagePopup", "TextInputPopup",
// "ProgressBarPopup").
// Threads: the message thread.

#include <string>

namespace Corvane::JuceCorvaneLib
{

struct SShared;
class MessagePopup;
class ProgressBarPopup;
class TextInputPopup;

class PopupsHelper
{
public:
    virtual ~PopupsHelper() = default;
    // Keeps each popup only when the component of its name has the expected class.
    virtual void FindPopups(SShared& ioShared);
    // Informational message; with inPleaseWait no button is shown and the popup stays until the
    // code that opened it closes it. Nothing without a message popup.
    void OpenMessagePopup(const std::string& inTitle, const std::string& inMessage, bool inPleaseWait);

    MessagePopup* GetMessagePopup() const { return mMessagePopup; }
    TextInputPopup* GetTextInputPopup() const { return mTextInputPopup; }
    ProgressBarPopup* GetProgressBarPopup() const { return mProgressBarPopup; }

protected:
    MessagePopup* mMessagePopup = nullptr;
    TextInputPopup* mTextInputPopup = nullptr;
    ProgressBarPopup* mProgressBarPopup = nullptr;
};

} // namespace Corvane::JuceCorvaneLib
