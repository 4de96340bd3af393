#pragma once
// The parameter-tooltip manager of a view: which components show a parameter tooltip, with the
// IViewControlled that gives their lines, and the showing of those lines on the view's message
// bar. It listens to each registered component and forgets a component when it is destroyed.
//
// Entering a registered widget shows its parameter's title (and value) in the bar's label and,
// when the widget asks for it, its lines in the bar's popup after the widget's delay; the texts
// are refreshed every 50 ms while the widget stays current. A bar that asks the engine for the
// texts (its controlled form) is told the hovered binding instead, and refreshed on mouse moves.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"

#include <juce_events/juce_events.h>

#include <map>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

class IMessageBar;

class ParamTooltipManager : public ISmartComponentListener, private juce::Timer
{
public:
    static constexpr int kRefreshMs = 50;
    static constexpr int kHideDelayMs = 50;

    // Without a bar nothing is shown (the registry still works).
    explicit ParamTooltipManager(IMessageBar* inDisplay = nullptr);
    ~ParamTooltipManager() override;

    // False when the component is registered already (it keeps its one entry and listener).
    bool Register(SmartComponent* inComponent, IViewControlled* inControlled);
    // Null for a component that is not registered.
    IViewControlled* Find(const SmartComponent* inComponent) const;
    size_t GetCount() const { return mEntries.size(); }
    SmartComponent* GetCurrent() const { return mCurrent; }
    void Hide(int inDelayMs);

    void onSmartComponentClicked(SmartComponent* inWidget, const juce::MouseEvent&) override;
    void onSmartComponentDoubleClicked(SmartComponent* inWidget, const juce::MouseEvent&) override;
    void onSmartComponentMouseEnter(SmartComponent* inWidget, const juce::MouseEvent&) override;
    void onSmartComponentMouseExit(SmartComponent* inWidget, const juce::MouseEvent&) override;
    void onSmartComponentMouseDrag(SmartComponent* inWidget, const juce::MouseEvent&) override;
    void onSmartComponentMouseMove(SmartComponent* inWidget, const juce::MouseEvent&) override;
    void onSmartComponentDestroyed(SmartComponent* inComponent) override;

    // Gates every showing: while cleared nothing is shown.
    bool mActive = true;

private:
    void timerCallback() override;
    IMessageBar* Bar() const;
    IViewControlled* BindingOf(SmartComponent* inWidget) const;
    void Show(IViewControlled* inBinding);
    void ShowParameter(SmartComponent* inWidget);
    std::string DescriptionText(IMessageBar& ioBar, IViewControlled& inBinding);

    std::map<const SmartComponent*, IViewControlled*> mEntries;
    SmartComponent* mCurrent = nullptr;
    IMessageBar* mDisplay;
    std::vector<ParamDisplayInfo> mPopupLines;
    std::vector<ParamDisplayInfo> mDescriptionLines;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
