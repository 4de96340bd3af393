/*
 * Sets up the editor's window around a controller and a content component that are both its
 * members, and leaves closing to a callback.
 */
#include "jucecorvanelib/src/tools/TutoEditor/TutoEditorWindow.h"

namespace Corvane::JuceCorvaneLib::TutoEditor
{

juce::Rectangle<int> TutoEditorWindowBounds(juce::Rectangle<int> inUserArea)
{
    // An area of 1600 by 1000 gives x 800 - 600 = 200, y 500 - 437 = 63, width 1200 and height
    // 800.
    const int W = inUserArea.getWidth(), H = inUserArea.getHeight();
    return {W / 2 - (6 * W) / 16, H / 2 - (7 * H) / 16, (6 * W) / 8, (4 * H) / 5};
}

TutoEditorWindow::TutoEditorWindow(IPresetManager* inPresetManager, TutorialAction* inTutoAction,
                                   TutoZoneSelection* inZoneSelection, SShared* inShared, bool inNotAlwaysOnTop,
                                   bool inMigrationMode)
    : juce::DocumentWindow("Tutorial Editor", juce::Colour(0xFFF0F0F0), juce::DocumentWindow::allButtons, true),
      mController(inPresetManager, inTutoAction, inZoneSelection, inShared, inMigrationMode),
      mContent(&mController)
{
    // The content is a member, so the window must not delete it; the destructor detaches it before
    // the members go.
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
    // The callback may delete this window, so nothing may follow the call.
    if (mOnClose)
        mOnClose();
}

} // namespace Corvane::JuceCorvaneLib::TutoEditor
