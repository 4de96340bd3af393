#include "jucecorvanelib/src/debug/DebugController.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/UIBuilder/BaseView.h"
#include "jucecorvanelib/src/UIBuilder/ViewComp.h"
#include "jucecorvanelib/src/debug/LogLevelEditor.h"
#include "jucecorvanelib/src/debug/SmartComponentMover.h"
#include "jucecorvanelib/src/debug/SmartComponentParamEditor.h"
#include "jucecorvanelib/src/debug/WidgetEditorWindow.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"

namespace Corvane::JuceCorvaneLib::Debug
{

DebugController::DebugController(IPresetManager* inPresetManager, bool inOpenWidgetEditor)
    : ISmartComponentListener("Debug Tool Listener"), SmartComponent("Debug Tool"), mPresetManager(inPresetManager)
{
    mRebuildButton = AddDebugButton(*this, this, "Rebuild_Button", "Rebuild");
    mRepaintZonesButton = AddDebugButton(*this, this, "Debug Repaint", "Show Repaint Zones", true);
    mWidgetEditorButton = AddDebugButton(*this, this, "Widget Editor", "Widget Editor");
    mMover = std::make_unique<SmartComponentMover>("Component Mover");
    addAndMakeVisible(*mMover);
    mParamEditor = std::make_unique<SmartComponentParamEditor>("Component Param Editor");
    addAndMakeVisible(*mParamEditor);
    mLogLevelEditor = std::make_unique<LogLevelEditor>("Log Level Editor");
    addAndMakeVisible(*mLogLevelEditor);
    if (inOpenWidgetEditor)
        OpenWidgetEditor();
}

DebugController::~DebugController()
{
    stopTimer();
    ClearSelection();
    mRebuildButton->RemoveListener(this);
    mView = nullptr;
    mWidgetEditorWindow.reset();
    mWidgetEditorButton.reset();
    mRepaintZonesButton.reset();
    mRebuildButton.reset();
    mLogLevelEditor.reset();
    mParamEditor.reset();
    mMover.reset();
}

void DebugController::UpdateLayout()
{
    const int w = getWidth();
    mMover->setBounds(0, 0, w, 250);
    mParamEditor->setBounds(0, 250, w, 180);
    mLogLevelEditor->setBounds(0, 430, w, 180);
    const int xs[] = {w / 5 - 70, w / 2 - 70, (4 * w) / 5 - 70};
    Button* buttons[] = {mRebuildButton.get(), mRepaintZonesButton.get(), mWidgetEditorButton.get()};
    for (int i = 0; i < 3; ++i)
    {
        buttons[i]->setBounds(xs[i], 630, 140, 35);
        buttons[i]->GetDrawable().mText.SetFontSize(12.0f);
    }
    mParamEditor->UpdateLayout();
    mParamEditor->repaint();
    mMover->UpdateLayout();
    mMover->repaint();
}

void DebugController::onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    if (inComponent == mRebuildButton.get())
    {
        if (mView != nullptr)
            mView->RequestRebuild();
        return;
    }
    if (inComponent == mRepaintZonesButton.get())
    {
        ViewComp* top = mView != nullptr ? mView->GetViewComponent() : nullptr;
        if (top != nullptr)
            top->SetShowRepaintZones(mRepaintZonesButton->GetToggleState());
        return;
    }
    if (inComponent == mWidgetEditorButton.get())
    {
        OpenWidgetEditor();
        return;
    }
    if (!inEvent.mods.isAltDown())
        return;
    if (mSelection != nullptr)
    {
        if (mSelection == inComponent)
        {
            // The timer clears it once the click is over: a second Alt-click deselects.
            startTimer(20);
            return;
        }
        ClearSelection();
    }
    mSelection = inComponent;
    mSelection->mDebugSelected = true;
    mSelection->mHighlight = true;
    mSelection->repaint();
    setWantsKeyboardFocus(true);
    grabKeyboardFocus();
    mMover->SetComponent(mSelection);
    mMover->UpdateFromComponent();
    mParamEditor->SetComponent(mSelection);
    mParamEditor->UpdateFromComponent();
    // A GUI file that does not read must not end the host's message loop.
    if (mWidgetEditorWindow != nullptr)
        try
        {
            mWidgetEditorWindow->ShowComponent(*mSelection);
        }
        catch (const std::exception& error)
        {
            CLOG_ERROR("gui", "[DebugController] The widget editor cannot show ", mSelection->GetTitle(), ": ", error.what());
        }
}

void DebugController::OpenWidgetEditor()
{
    if (mWidgetEditorWindow != nullptr)
        return;
    auto window = std::make_unique<WidgetEditorWindow>(mPresetManager);
    WidgetEditorWindow* opened = window.get();
    mWidgetEditorWindow = std::move(window);
    mWidgetEditorWindow->setUsingNativeTitleBar(true);
    // A view that fails to build leaves the window hidden; the button then does nothing until
    // the debug window is opened again.
    opened->Build();
    mWidgetEditorWindow->mOnClose = [this] {
        // The window goes after the pointer is cleared: its close button called this.
        std::unique_ptr<WidgetEditorWindow> closing = std::move(mWidgetEditorWindow);
        closing.reset();
    };
}

void DebugController::ClearSelection()
{
    if (mSelection != nullptr)
    {
        mSelection->mDebugSelected = false;
        mSelection->mHighlight = false;
        mSelection->repaint();
    }
    mParamEditor->SetComponent(nullptr);
    mParamEditor->UpdateFromComponent();
    mMover->SetComponent(nullptr);
    mMover->UpdateFromComponent();
    mSelection = nullptr;
}

void DebugController::timerCallback()
{
    ClearSelection();
    stopTimer();
}

void DebugController::onSmartComponentDestroyed(SmartComponent* inComponent)
{
    if (inComponent != mSelection || mSelection == nullptr)
        return;
    mParamEditor->SetComponent(nullptr);
    mParamEditor->UpdateFromComponent();
    mMover->SetComponent(nullptr);
    mMover->UpdateFromComponent();
    mSelection = nullptr;
}

} // namespace Corvane::JuceCorvaneLib::Debug
