#pragma once
// MouseBoundsScroll ("mouseboundsscroll"): scrolls a zoomed time ruler ("time-ruler") while a
// point of an envelope editor ("dragged-comp") is dragged towards or past the edge of the ruler's
// visible width: within half a point's size of the left or right edge the ruler moves by the
// distance, kept within its range, and every 33 ms after that for as long as the drag lasts; each
// step first moves the dragged point by the last step so that it follows the content. Once
// either component is destroyed the action forgets it, and its steps and drags do nothing.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"

#include <juce_events/juce_events.h>
#include <rapidxml/rapidxml.hpp>

#include <string>

namespace Corvane::JuceCorvaneLib
{

class IMouseBoundsScrollComp;
class TimeRuler;
struct SShared;

class MouseBoundsScroll : public DeclarativeUI::ISmartComponentListener, public juce::Timer
{
public:
    // CException for a missing attribute, a name no component has, a dragged component that is no
    // editor with scrolling points or a ruler that is no time ruler.
    static MouseBoundsScroll* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    MouseBoundsScroll(const std::string& inName, DeclarativeUI::SmartComponent* inDragged, TimeRuler* inRuler);
    ~MouseBoundsScroll() override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentDestroyed(DeclarativeUI::SmartComponent* inComponent) override;
    // One scroll step.
    void timerCallback() override;

    // How far the ruler must move for the dragged point, within the ruler's range: positive near
    // the left edge, negative near the right edge, 0 between.
    int ScrollNeed() const;
    int GetScrollDelta() const { return mScrollDelta; }

private:
    TimeRuler* mTimeRuler;
    IMouseBoundsScrollComp* mScrollComp = nullptr;
    DeclarativeUI::SmartComponent* mDraggedComp;
    int mScrollDelta = 0;
    bool mIsInTimerCallback = false;
};

} // namespace Corvane::JuceCorvaneLib
