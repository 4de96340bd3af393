/*
 * Opens and closes the debug window of a built view. While it is open, its controller listens to
 * the registered components, which are also flagged as inspected; closing removes both and returns
 * the window's last bounds. Whether mDebugWindow is set decides if a call does anything: opening
 * twice or closing twice has no effect. RegisteredComponentsHeardBy picks the components to
 * detach, here and for other listeners.
 */
#include "jucecorvanelib/src/UIBuilder/UIBuilder.h"

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/UIBuilder/BaseView.h"
#include "jucecorvanelib/src/debug/DebugWindow.h"

#include <unordered_set>

namespace Corvane::JuceCorvaneLib
{

void UIBuilder::OpenDebugWindow(bool inOpenWidgetEditor)
{
    if (mDebugWindow != nullptr)
        return;
    mDebugWindow = std::make_unique<Debug::DebugWindow>(true, GetPresetManager(), inOpenWidgetEditor);
    mDebugWindow->mOnClose = [this] { CloseDebugWindow(); };
    mDebugWindow->setBounds(100, 100, 500, 680);
    mDebugWindow->setUsingNativeTitleBar(true);
    mDebugWindow->setVisible(true);
    Debug::DebugController& controller = mDebugWindow->GetController();
    for (const auto& [name, component] : mShared.mSharedComponents)
        if (component != nullptr)
        {
            component->AddListener(&controller);
            component->mDebugInspected = true;
        }
    controller.mView = mBaseView;
}

void UIBuilder::ToggleDebugWindow(bool inOpenWidgetEditor)
{
    if (mDebugWindow == nullptr)
        OpenDebugWindow(inOpenWidgetEditor);
    else
        CloseDebugWindow();
}

std::optional<juce::Rectangle<int>> UIBuilder::CloseDebugWindow()
{
    if (mDebugWindow == nullptr)
        return std::nullopt;
    const juce::Rectangle<int> bounds = mDebugWindow->getBounds();
    Debug::DebugController& controller = mDebugWindow->GetController();
    // The loop walks a separate list, so RemoveListener can change the controller's own
    // mComponents without disturbing it.
    for (SmartComponent* component : RegisteredComponentsHeardBy(controller))
    {
        component->RemoveListener(&controller);
        component->mDebugInspected = false;
    }
    // The window goes after the pointer is cleared: its close button may have called this.
    std::unique_ptr<Debug::DebugWindow> window = std::move(mDebugWindow);
    window.reset();
    return bounds;
}

std::vector<UIBuilder::SmartComponent*>
UIBuilder::RegisteredComponentsHeardBy(const DeclarativeUI::ISmartComponentListener& inListener) const
{
    // Only addresses are compared: an entry of the listener that is no longer registered is left
    // out without being dereferenced.
    std::unordered_set<const SmartComponent*> registered;
    for (const auto& [name, component] : mShared.mSharedComponents)
        registered.insert(component);
    std::vector<SmartComponent*> heard;
    for (SmartComponent* component : inListener.mComponents)
        if (component != nullptr && registered.count(component) != 0)
            heard.push_back(component);
    return heard;
}

} // namespace Corvane::JuceCorvaneLib
