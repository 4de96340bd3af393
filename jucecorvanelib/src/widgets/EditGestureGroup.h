#pragma once
// The parameters one mouse gesture of a widget writes: each one's edit gesture opens at its first
// write and all of them close together at the release, so that the host hears one edit of each
// and the undo history keeps the gesture as one step.
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"

#include <algorithm>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class EditGestureGroup
{
public:
    ~EditGestureGroup() { CloseAll(); }
    // Begins the controller's gesture unless the group has it already (null is ignored).
    void Open(DeclarativeUI::IParameterController* inController)
    {
        if (inController == nullptr || std::find(mOpen.begin(), mOpen.end(), inController) != mOpen.end())
            return;
        inController->BeginGesture();
        mOpen.push_back(inController);
    }
    // Ends every open gesture, in the order they were opened.
    void CloseAll()
    {
        const std::vector<DeclarativeUI::IParameterController*> open = std::move(mOpen);
        mOpen.clear();
        for (auto* controller : open)
            controller->EndGesture();
    }
    bool IsOpen() const { return !mOpen.empty(); }

private:
    std::vector<DeclarativeUI::IParameterController*> mOpen;
};

} // namespace Corvane::JuceCorvaneLib
