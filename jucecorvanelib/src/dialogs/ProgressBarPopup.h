#pragma once
// ProgressBarPopup: a message popup ("progressbar-popup") that shows the progress of a lengthy
// operation in its status bar, the child "<name> ProgressBar", and offers one "Cancel" button.
// "Cancel" marks the popup cancelled (for good: opening it again does not clear the mark), calls
// the cancel callback when one is set and closes the popup. Clicks beside the popup never close it.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/UIStrings.h"
#include "jucecorvanelib/src/dialogs/PopupFrame.h"

#include <functional>

namespace Corvane::JuceCorvaneLib
{

class IStatusBar;

class ProgressBarPopup : public PopupFrame
{
public:
    // Escape closes it only when its element asks with "close-on-escape".
    explicit ProgressBarPopup(const std::string& inName) : PopupFrame(inName, std::string(UIStrings::kProgressBarPopup))
    {
        SetCloseOnEscape(false);
    }

    // The callback "Cancel" runs before the popup closes; an empty one removes it.
    void SetCancelCallback(std::function<void()> inCallback) { mCancel = std::move(inCallback); }
    bool IsCancelled() const { return mCancelled; }
    IStatusBar* GetProgressBar() const { return mProgressBar; }

    // Throws CException "Missing mandatory ProgressBar in ProgressBarPopup" without a status bar
    // of that name.
    void InitPopupComponents() override;
    // The popup keeps fitting itself to its message whatever its element says.
    void InitSpecificFromXML(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle,
                             SShared& ioShared) override;

private:
    IStatusBar* mProgressBar = nullptr;
    std::function<void()> mCancel;
    bool mCancelled = false;
};

} // namespace Corvane::JuceCorvaneLib
