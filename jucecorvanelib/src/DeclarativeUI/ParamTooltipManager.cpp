/*
 * Drives one message bar from the mouse callbacks of the registered components, with mCurrent as
 * the widget being followed. For a bar that formats its own texts, a callback sets mCurrent and
 * runs timerCallback, which looks up the binding, calls Show and rearms the timer. For a bar that
 * asks the engine, enter, move and drag go through ShowParameter instead and start no timer. Both
 * paths end in Show, which decides what reaches the bar, and Hide stops the timer and clears
 * mCurrent.
 */
#include "jucecorvanelib/src/DeclarativeUI/ParamTooltipManager.h"

#include "jucecorvanelib/src/DeclarativeUI/IMessageBar.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/GuiLog.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

ParamTooltipManager::ParamTooltipManager(IMessageBar* inDisplay)
    : ISmartComponentListener("Tooltip_Listener"), mDisplay(inDisplay)
{
}

ParamTooltipManager::~ParamTooltipManager()
{
    // While a widget is current this still calls the bar, so the bar must outlive the manager.
    Hide(kHideDelayMs);
    stopTimer();
    // Components may live longer than the manager, so each must drop its pointer to it. The map's
    // keys are const although Register took them non-const, hence the cast.
    for (const auto& [widget, binding] : mEntries)
        const_cast<SmartComponent*>(widget)->RemoveListener(this);
}

bool ParamTooltipManager::Register(SmartComponent* inComponent, IViewControlled* inControlled)
{
    // For a component already known, emplace keeps the old binding and the new one is dropped.
    // Stopping here also avoids adding the listener twice.
    if (!mEntries.emplace(inComponent, inControlled).second)
        return false;
    inComponent->AddListener(this);
    return true;
}

IViewControlled* ParamTooltipManager::Find(const SmartComponent* inComponent) const
{
    const auto found = mEntries.find(inComponent);
    return found != mEntries.end() ? found->second : nullptr;
}

IMessageBar* ParamTooltipManager::Bar() const
{
    return mDisplay != nullptr ? &mDisplay->GetTarget() : nullptr;
}

IViewControlled* ParamTooltipManager::BindingOf(SmartComponent* inWidget) const
{
    // A widget that is itself an IViewControlled is its own binding, whatever the registry holds
    // for it.
    if (auto* binding = dynamic_cast<IViewControlled*>(inWidget))
        return binding;
    return Find(inWidget);
}

void ParamTooltipManager::Hide(int /*inDelayMs*/)
{
    // The timer stops even when no widget is current; the bar is told only when one is.
    stopTimer();
    if (mCurrent == nullptr)
        return;
    if (IMessageBar* bar = Bar())
        bar->Hide();
    mCurrent = nullptr;
}

void ParamTooltipManager::timerCallback()
{
    // The mouse handlers also call this directly, so that the text appears at once instead of
    // after the first 50 ms.
    if (mCurrent != nullptr)
    {
        if (const auto found = mEntries.find(mCurrent); found != mEntries.end())
            Show(found->second);
        else
            JCL_LOG_AT("gui", CLog::kError, "Component ", mCurrent->GetTitle(), " not found in map, should never happen");
    }
    startTimer(kRefreshMs);
}

void ParamTooltipManager::onSmartComponentClicked(SmartComponent* inWidget, const juce::MouseEvent&)
{
    IMessageBar* bar = Bar();
    // A menu opens: the tooltip would cover it.
    if (bar != nullptr && bar->IsMenuWidget(*inWidget))
    {
        Hide(kHideDelayMs);
        // Hide leaves the bar alone when no widget is current, so it is told here in any case.
        bar->Hide();
        mCurrent = nullptr;
        return;
    }
    mCurrent = inWidget;
    timerCallback();
}

void ParamTooltipManager::onSmartComponentDoubleClicked(SmartComponent* inWidget, const juce::MouseEvent&)
{
    mCurrent = inWidget;
    timerCallback();
}

void ParamTooltipManager::onSmartComponentMouseEnter(SmartComponent* inWidget, const juce::MouseEvent&)
{
    IMessageBar* bar = Bar();
    if (bar == nullptr)
        return;
    if (bar->IsPopupActive())
    {
        // The registry alone decides about the popup: a widget without an entry gets none, even if
        // it is its own binding.
        if (IViewControlled* binding = Find(inWidget))
        {
            bar->SetPopupAllowed(binding->mTooltipPopup);
            if (binding->mTooltipPopup)
            {
                bar->PlacePopup(*inWidget);
                bar->RestartPopupDelay(inWidget->GetTooltipDelayMs());
            }
        }
        else
            bar->SetPopupAllowed(false);
    }
    if (bar->AsksEngine())
    {
        ShowParameter(inWidget);
        return;
    }
    mCurrent = inWidget;
    timerCallback();
}

void ParamTooltipManager::ShowParameter(SmartComponent* inWidget)
{
    IViewControlled* binding = BindingOf(inWidget);
    // Returning before mCurrent changes leaves the earlier widget current when this one has
    // nothing to show.
    if (binding == nullptr || !binding->mTooltipEnabled)
        return;
    mCurrent = inWidget;
    // The bar learns the parameter first: until the engine answers it shows nothing for it.
    if (IMessageBar* bar = Bar())
        bar->SetHoveredParameter(binding);
    Show(binding);
}

void ParamTooltipManager::onSmartComponentMouseMove(SmartComponent* inWidget, const juce::MouseEvent&)
{
    // Once an exit or a hide has cleared mCurrent, a move alone does not bring the tooltip back.
    if (IMessageBar* bar = Bar(); bar != nullptr && bar->AsksEngine() && mCurrent != nullptr)
        ShowParameter(inWidget);
}

void ParamTooltipManager::onSmartComponentMouseDrag(SmartComponent* inWidget, const juce::MouseEvent&)
{
    IMessageBar* bar = Bar();
    if (bar == nullptr)
        return;
    bar->StopPopupDelay();
    if (bar->AsksEngine())
        ShowParameter(inWidget);
    else
    {
        // The widget dragged is the one the bar follows, whichever was current (one hidden while
        // the pointer rested on it never tells that it was left).
        mCurrent = inWidget;
        // startTimer begins its interval anew, so calling it on each drag event would keep putting
        // off the refresh while events come less than 50 ms apart.
        if (!isTimerRunning())
            startTimer(kRefreshMs);
    }
}

void ParamTooltipManager::onSmartComponentMouseExit(SmartComponent* inWidget, const juce::MouseEvent&)
{
    IMessageBar* bar = Bar();
    if (bar != nullptr && bar->AsksEngine())
    {
        IViewControlled* binding = BindingOf(inWidget);
        // An exit that arrives after another widget became current must not clear that newer one.
        if (inWidget == mCurrent && binding != nullptr && binding->mTooltipEnabled)
        {
            mCurrent = nullptr;
            Show(nullptr);
            bar->SetHoveredParameter(nullptr);
        }
        return;
    }
    Hide(kHideDelayMs);
}

void ParamTooltipManager::onSmartComponentDestroyed(SmartComponent* inComponent)
{
    // This hides whichever widget is current, not just the destroyed one. Erasing the entry
    // afterwards keeps the destructor from touching a dead component.
    Hide(kHideDelayMs);
    if (mCurrent == inComponent)
        mCurrent = nullptr;
    mEntries.erase(inComponent);
}

std::string ParamTooltipManager::DescriptionText(IMessageBar& ioBar, IViewControlled& inBinding)
{
    const int mode = ioBar.GetShowDescriptionMode();
    if (mode == 1)
        inBinding.GetParamDescriptionsToDisplay(mDescriptionLines);
    else
        inBinding.GetParamsToDisplay(mDescriptionLines);
    const SmartComponent* widget = inBinding.GetControlledComponent();
    const bool namesOnly = widget != nullptr && widget->mTooltipDisplayOnlyParamName;
    std::string text;
    for (const ParamDisplayInfo& line : mDescriptionLines)
    {
        if (!text.empty())
            text += ", ";
        // For a line titled Gain with text 3 dB, mode 0 gives "Gain" and mode 2 gives "Gain: 3
        // dB"; namesOnly or an empty text also leaves the title alone.
        text += line.mText.empty() || mode == 0 || namesOnly ? line.mTitle : line.mTitle + ": " + line.mText;
    }
    if (mode != 2)
        return text;
    // The line buffer is used again, which works because text has already been built from it. With
    // text "Gain: 3 dB" and description "Output level", mode 2 returns "Gain: 3 dB [Output
    // level]", or just "Output level" for a bar that asks the engine.
    inBinding.GetParamDescriptionsToDisplay(mDescriptionLines);
    std::string descriptions;
    for (const ParamDisplayInfo& line : mDescriptionLines)
    {
        if (!descriptions.empty())
            descriptions += ", ";
        descriptions += line.mText;
    }
    if (descriptions.empty())
        return text;
    return ioBar.AsksEngine() ? descriptions : text + " [" + descriptions + "]";
}

void ParamTooltipManager::Show(IViewControlled* inBinding)
{
    IMessageBar* bar = Bar();
    if (!mActive || bar == nullptr)
        return;
    // A null binding is the way to ask for hiding, as the exit handler does.
    if (inBinding == nullptr || !inBinding->mTooltipEnabled)
    {
        bar->Hide();
        return;
    }
    // This check comes before the label text too, so both the text and the popup depend on it.
    if (!bar->IsPopupActive())
        return;
    if (inBinding->mTooltipDescription)
        bar->ShowText(DescriptionText(*bar, *inBinding));
    if (inBinding->mTooltipPopup)
    {
        inBinding->GetParamsToDisplay(mPopupLines);
        SmartComponent* widget = inBinding->GetControlledComponent();
        SmartComponent* container = widget != nullptr ? widget->GetTooltipContainer() : nullptr;
        bar->ShowPopup(mPopupLines, container != nullptr ? container : widget);
    }
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
