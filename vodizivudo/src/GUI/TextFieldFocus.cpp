/*
 * Turns a text field's gain or loss of focus into a keyboard hand-over, naming the plug-in's
 * window by its native handle.
 */
#include "vodizivudo/src/GUI/TextFieldFocus.h"

#include "vodizivudo/src/VST3/sdk/juce/HostKeyboardFocus.h"

namespace Corvane::VodizivUdo
{

void TextFieldFocus::FieldFocused()
{
    // Without a peer the component has no native window, and getWindowHandle would return null.
    if (mTop.getPeer() != nullptr)
        TakeKeyboardFromHostWindow(mTop.getWindowHandle());
}

void TextFieldFocus::FieldLeft()
{
    if (mTop.getPeer() != nullptr)
        GiveKeyboardToHostWindow(mTop.getWindowHandle());
}

} // namespace Corvane::VodizivUdo
