#include "jucecorvanelib/src/tools/TutoEditor/TutoEditorWindow.h"

namespace Corvane::JuceCorvaneLib::TutoEditor
{

TutoEditorWindow::TutoEditorWindow(IPresetManager* inPresetManager, TutorialAction* inTutoAction,
                                   TutoZoneSelection* inZoneSelection, SShared* inShared, bool inNotAlwaysOnTop,
                                   bool inMigrationMode)
    : juce::DocumentWindow("Tutorial Editor", juce::Colour(0xFFF0F0F0), juce::DocumentWindow::allButtons, true),
      mController(inPresetManager, inTutoAction, inZoneSelection, inShared, inMigrationMode),
      mContent(&mController)
{
    setContentNonOwned(&mContent, false);
    setAlwaysOnTop(!inNotAlwaysOnTop);
    setResizable(true, true);
}

TutoEditorWindow::~TutoEditorWindow()
{
    clearContentComponent();
}

void TutoEditorWindow::closeButtonPressed()
{
    if (mOnClose)
        mOnClose();
}

} // namespace Corvane::JuceCorvaneLib::TutoEditor
