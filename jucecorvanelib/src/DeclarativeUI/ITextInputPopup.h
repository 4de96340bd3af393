#pragma once
// The text-input pop-up of a built view, as the controllers set it up: a title, a text on its
// second (icon) label, the initial edit text with its maximum length, and the callback that
// receives the typed text and answers whether it is accepted (the pop-up stays open otherwise).
// Threads: message thread.

#include <cstdint>
#include <functional>
#include <string>

namespace Corvane::JuceCorvaneLib
{

class ITextInputPopup
{
public:
    using Callback = std::function<bool(const std::string& text)>;

    virtual ~ITextInputPopup() = default;
    virtual void Setup(Callback inCallback, const std::string& inTitle, const std::string& inIconText,
                       const std::string& inText, int32_t inMaxLength) = 0;
    virtual void Open() = 0;
};

} // namespace Corvane::JuceCorvaneLib
