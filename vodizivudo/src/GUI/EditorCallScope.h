#pragma once
// A host call into the editor: it holds the module's message loop (so the loop's cycles and the
// call never run at once) and makes the calling thread the toolkit's message thread meanwhile;
// X errors about an editor window the host destroyed are the module's meanwhile (HostWindowLoss.h).
// Nothing happens for a controller without a loop (it then runs on the toolkit's thread).

#include "vodizivudo/src/VST3/BaseController.h"
#include "vodizivudo/src/VST3/sdk/MessageLoop.h"
#include "vodizivudo/src/VST3/sdk/juce/HostWindowLoss.h"

namespace Corvane::VodizivUdo
{

class EditorCallScope
{
public:
    explicit EditorCallScope(const BaseController& inController) : mHold(inController.GetMessageLoop())
    {
        if (MessageLoop* loop = inController.GetMessageLoop())
            loop->AdoptToolkitThread();
    }
    EditorCallScope(const EditorCallScope&) = delete;
    EditorCallScope& operator=(const EditorCallScope&) = delete;

private:
    MessageLoopScope mHold;
    DisplayErrorTrap mErrors;
};

} // namespace Corvane::VodizivUdo
