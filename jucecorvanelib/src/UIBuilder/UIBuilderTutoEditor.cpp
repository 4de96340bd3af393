// The tutorial editor over a built view: the one listener every registered component reports to,
// and the editor's window.

#include "jucecorvanelib/src/UIBuilder/UIBuilder.h"

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Tutorials/TutoZoneSelection.h"
#include "jucecorvanelib/src/Tutorials/TutorialAction.h"
#include "jucecorvanelib/src/UIBuilder/ModeMarker.h"
#include "jucecorvanelib/src/tools/TutoEditor/TutoEditorWindow.h"

namespace Corvane::JuceCorvaneLib
{

// Replaces the single listener: the old one is removed from the components before the new one is
// added. Passing the current listener changes nothing, so it is not added twice, and null only
// detaches.
void UIBuilder::SetSmartComponentListener(DeclarativeUI::ISmartComponentListener* inListener)
{
    if (inListener == mSmartComponentListener)
        return;
    if (mSmartComponentListener != nullptr)
        for (SmartComponent* component : RegisteredComponentsHeardBy(*mSmartComponentListener))
            component->RemoveListener(mSmartComponentListener);
    mSmartComponentListener = inListener;
    if (inListener == nullptr)
        return;
    for (const auto& [name, component] : mShared.mSharedComponents)
        if (component != nullptr)
            component->AddListener(inListener);
    // A listener that is itself a component is initialised only after it has been attached to the
    // registered ones.
    if (auto* component = dynamic_cast<DeclarativeUI::SmartComponent*>(inListener))
        component->InitAfterAllGUILoaded(mShared);
}

// Returns the first match in the order of mActions, or null. The action stays owned by the map.
TutorialAction* UIBuilder::GetTutorialAction() const
{
    for (const auto& [title, action] : mActions)
        if (auto* player = dynamic_cast<TutorialAction*>(action.get()))
            return player;
    return nullptr;
}

// Null entries need no test, since dynamic_cast of a null pointer gives null.
TutoZoneSelection* UIBuilder::GetTutoZoneSelection() const
{
    for (const auto& [name, component] : mShared.mSharedComponents)
        if (auto* zones = dynamic_cast<TutoZoneSelection*>(component))
            return zones;
    return nullptr;
}

void UIBuilder::OpenTutoEditorWindow()
{
    const juce::Displays::Display* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    // Without a primary display there is no user area to derive the window's bounds from, so
    // nothing opens.
    if (display == nullptr || mTutoEditorWindow != nullptr)
        return;
    mTutoEditorWindow = std::make_unique<TutoEditor::TutoEditorWindow>(
        GetPresetManager(), GetTutorialAction(), GetTutoZoneSelection(), &mShared, true, HasModeMarkerFile("debug"));
    mTutoEditorWindow->mOnClose = [this] { CloseTutoEditorWindow(); };
    mTutoEditorWindow->setBounds(TutoEditor::TutoEditorWindowBounds(display->userArea));
    mTutoEditorWindow->setUsingNativeTitleBar(true);
    mTutoEditorWindow->setVisible(true);
    // The controller is part of the window, so it can be attached only once the window exists.
    SetSmartComponentListener(&mTutoEditorWindow->GetController());
}

void UIBuilder::CloseTutoEditorWindow()
{
    if (mTutoEditorWindow == nullptr)
        return;
    // Must precede the destruction of the window: the components would otherwise keep a pointer to
    // a controller that is gone.
    SetSmartComponentListener(nullptr);
    // The window goes after the pointer is cleared: its close button may have called this.
    std::unique_ptr<TutoEditor::TutoEditorWindow> window = std::move(mTutoEditorWindow);
    window.reset();
}

} // namespace Corvane::JuceCorvaneLib
