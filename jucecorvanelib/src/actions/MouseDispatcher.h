#pragma once
// MouseDispatcher ("mouse_dispatcher"): lets one component, the mask ("mask-name"), act on the
// mouse for others. Presses, drags and releases the mask receives are passed on, unchanged (in
// the mask's coordinates), to its "smartcomponent" targets: a popup click (right button, or Ctrl)
// to the "right_click" targets first, then a left-button event to the others. A drag brings each
// target to the front for its event and the mask back after it.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

struct MouseDispatcherTarget
{
    DeclarativeUI::SmartComponent* mComponent = nullptr;
    int32_t mEventKind = 1;   // 0 right click, 1 left button
};

class MouseDispatcher : public DeclarativeUI::ISmartComponentListener
{
public:
    // CException for a missing or unknown mask or target, a child that is not "smartcomponent",
    // or a target without "event_type".
    static MouseDispatcher* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    MouseDispatcher(const std::string& inName, DeclarativeUI::SmartComponent* inMask);
    ~MouseDispatcher() override;

    void GetDispatcherTargets(const rapidxml::xml_node<char>* inNode, SShared& ioShared);

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent*, const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent*, const juce::MouseEvent& inEvent) override;
    void onSmartComponentDestroyed(DeclarativeUI::SmartComponent* inComponent) override;

    const std::vector<MouseDispatcherTarget>& GetTargets() const { return mTargets; }

private:
    template <class Pass>
    void Dispatch(const juce::MouseEvent& inEvent, const Pass& inPass);

    DeclarativeUI::SmartComponent* mMask;
    std::vector<MouseDispatcherTarget> mTargets;
};

} // namespace Corvane::JuceCorvaneLib
