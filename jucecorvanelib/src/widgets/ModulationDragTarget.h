#pragma once
// ModulationDragTargetT ("modulation-drag-target"): a widget that tells, on
// "IsDraggedOverByASource", that a dragged modulation source (an IDragSource) has rested on it
// for "timer-delay" ms (300 by default; below 1: at once), once per visit. It changes no
// modulation and ignores drops. "view" chooses what it is besides: "button" (a toggle button, the
// default), "smartcomponentmousegroup" or "smartcomponent".
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "jucecorvanelib/src/widgets/IDragSource.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

namespace Corvane::JuceCorvaneLib
{

struct SShared;
namespace DeclarativeUI
{
class SmartComponent;
}

template <class View>
class ModulationDragTargetT : public View, public juce::DragAndDropTarget, private juce::Timer
{
public:
    template <class... Args>
    explicit ModulationDragTargetT(int32_t inDelayMs, const std::string& inName, Args... inArgs)
        : View(inName, inArgs...), mDelayMs(inDelayMs)
    {
        View::RegisterSignal("IsDraggedOverByASource", DeclarativeUI::e_void_void, &mDraggedOver);
    }
    ~ModulationDragTargetT() override { stopTimer(); }

    bool isInterestedInDragSource(const SourceDetails& inDetails) override
    {
        return dynamic_cast<IDragSource*>(inDetails.sourceComponent.get()) != nullptr;
    }
    void itemDragEnter(const SourceDetails& inDetails) override
    {
        if (dynamic_cast<IDragSource*>(inDetails.sourceComponent.get()) == nullptr)
            return;
        if (mDelayMs < 1)
            mDraggedOver();
        else
            startTimer(mDelayMs);
    }
    void itemDragExit(const SourceDetails&) override { stopTimer(); }
    void itemDropped(const SourceDetails&) override {}

    int32_t GetDelayMs() const { return mDelayMs; }

private:
    void timerCallback() override
    {
        stopTimer();
        mDraggedOver();
    }

    int32_t mDelayMs;
    DeclarativeUI::Signal<void()> mDraggedOver;
};

// The element's creator: CException "[ModulationDragTarget] Unsupported view: <view>. You might
// need to implement it in ModulationDragTarget file first." for another "view".
DeclarativeUI::SmartComponent* CreateModulationDragTarget(const rapidxml::xml_node<char>* inNode,
                                                          const std::string& inName, SShared& ioShared);

} // namespace Corvane::JuceCorvaneLib
