#include "jucecorvanelib/src/debug/DebugWindow.h"

namespace Corvane::JuceCorvaneLib::Debug
{

DebugWindow::DebugWindow(bool inNotOnTop, IPresetManager* inPresetManager, bool inOpenWidgetEditor)
    : juce::DocumentWindow("Debug Tool Window", juce::Colour::fromString("FF1b1b20"), juce::DocumentWindow::allButtons,
                           true),
      mController(inPresetManager, inOpenWidgetEditor)
{
    setContentNonOwned(&mController, false);
    setAlwaysOnTop(!inNotOnTop);
}

DebugWindow::~DebugWindow()
{
    clearContentComponent();
}

void DebugWindow::closeButtonPressed()
{
    if (mOnClose)
        mOnClose();
}

} // namespace Corvane::JuceCorvaneLib::Debug
