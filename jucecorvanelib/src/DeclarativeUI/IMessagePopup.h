#pragma once
// The message pop-up of a built view, as the controller fills it: a title, a message and up to
// three buttons with their actions.
// Threads: message thread.

#include <cstdint>
#include <functional>
#include <string>

namespace Corvane::JuceCorvaneLib
{

class IMessagePopup
{
public:
    virtual ~IMessagePopup() = default;
    // Resets the title and default button texts by type (4: error layout).
    virtual void SetType(int32_t inType) = 0;
    virtual void SetTitle(const std::string& inTitle) = 0;
    virtual std::string GetTitle() const = 0;
    // The message component is shown only for a text that is not empty.
    virtual void SetMessage(const std::string& inText) = 0;
    virtual void FitToMessage(const std::string& inText) = 0;
    // Button 0..2; the action runs on a click and answers whether the pop-up may close.
    virtual void SetButton(int32_t inIndex, const std::string& inLabel, std::function<bool()> inAction, bool inVisible,
                           bool inCloseOnClick) = 0;
    virtual void Open() = 0;
    virtual void Close() = 0;
};

} // namespace Corvane::JuceCorvaneLib
