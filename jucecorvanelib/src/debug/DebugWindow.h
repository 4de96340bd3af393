#pragma once
// The debug window: a desktop window titled "Debug Tool Window" whose content is the debug
// controller. The UI builder owns it and sets its close callback.
// Threads: the message thread.

#include "jucecorvanelib/src/debug/DebugController.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Corvane::JuceCorvaneLib::Debug
{

class DebugWindow : public juce::DocumentWindow
{
public:
    // inNotOnTop false keeps the window above the others.
    DebugWindow(bool inNotOnTop, IPresetManager* inPresetManager, bool inOpenWidgetEditor);
    ~DebugWindow() override;

    void closeButtonPressed() override;

    std::function<void()> mOnClose;
    DebugController& GetController() { return mController; }

private:
    DebugController mController;
};

} // namespace Corvane::JuceCorvaneLib::Debug
