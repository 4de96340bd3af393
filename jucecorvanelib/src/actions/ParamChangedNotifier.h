#pragma once
// ParamChangedNotifier ("param_changed_notifier"): watches the parameters of its "param" and
// "multiple_params" and sends "oneParamChanged" once at the start of each burst of changes. A new
// burst begins only after "timer-interval" milliseconds (1500 by default) without a change.
// Threads: the message thread (parameter changes and the timer).

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"

#include <juce_events/juce_events.h>
#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class ParamChangedNotifier : public DeclarativeUI::IViewControlled,
                             public DeclarativeUI::ISmartComponentListener,
                             public DeclarativeUI::Signals,
                             private juce::Timer
{
public:
    // A "timer-interval" above the largest double is refused with the reader's "too big" text.
    static ParamChangedNotifier* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                        SShared& ioShared);
    ParamChangedNotifier(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                         const std::vector<uint32_t>& inParamIds);
    ~ParamChangedNotifier() override;

    void ParameterValueChanged(int32_t inParamId) override;

    int32_t GetIntervalMs() const { return mIntervalMs; }
    bool IsPending() const { return mPending; }

private:
    void timerCallback() override;

    DeclarativeUI::Signal<void()> mOneParamChanged;
    bool mPending = false;
    int32_t mIntervalMs = 1500;
};

} // namespace Corvane::JuceCorvaneLib
