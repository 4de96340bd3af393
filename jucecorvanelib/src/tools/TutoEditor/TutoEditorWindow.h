#pragma once
// TutoEditorWindow: the tutorial editor's desktop window ("Tutorial Editor"). It owns the
// editor's controller and its content; its close button calls the owner's callback, which
// detaches the controller from the view and deletes the window. A click in one of its fields gives
// that field the keyboard (ClickedFieldKeeper), also where the window takes the keyboard only after
// the click.
// Threads: the message thread.

#include "jucecorvanelib/src/tools/TutoEditor/ContentWindow.h"
#include "jucecorvanelib/src/tools/TutoEditor/TutoEditorController.h"
#include "jucecorvanelib/src/widgets/ClickedFieldKeeper.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Corvane::JuceCorvaneLib::TutoEditor
{

// The window's bounds on a display of that user area: three quarters of its width and four fifths
// of its height, about its middle (integer divisions; the area's origin is not added).
juce::Rectangle<int> TutoEditorWindowBounds(juce::Rectangle<int> inUserArea);

class TutoEditorWindow : public juce::DocumentWindow
{
public:
    TutoEditorWindow(IPresetManager* inPresetManager, TutorialAction* inTutoAction, TutoZoneSelection* inZoneSelection,
                     SShared* inShared, bool inNotAlwaysOnTop, bool inMigrationMode);
    ~TutoEditorWindow() override;

    void closeButtonPressed() override;

    TutoEditorController& GetController() { return mController; }
    ContentWindow& GetContent() { return mContent; }

    std::function<void()> mOnClose;

private:
    TutoEditorController mController;
    ContentWindow mContent;
    ClickedFieldKeeper mFieldKeeper{*this};
};

} // namespace Corvane::JuceCorvaneLib::TutoEditor
