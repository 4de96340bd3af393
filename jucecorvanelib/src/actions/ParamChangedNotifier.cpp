/*
 * Turns a stream of parameter changes into one signal per burst. Create gathers the parameter ids
 * and the quiet interval. After that ParameterValueChanged emits only while mPending is false,
 * then sets it and restarts the timer, and timerCallback clears it once the interval has run out.
 */
#include "jucecorvanelib/src/actions/ParamChangedNotifier.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

ParamChangedNotifier* ParamChangedNotifier::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                   SShared& ioShared)
{
    const SParameterAttribute parameters = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    std::vector<uint32_t> ids = parameters.mParamIds;
    // An id of -1 is skipped. Any other goes in front unless it is already listed: 7 with the list
    // 3, 9 gives 7, 3, 9.
    if (parameters.mParamId != -1 && std::find(ids.begin(), ids.end(), uint32_t(parameters.mParamId)) == ids.end())
        ids.insert(ids.begin(), uint32_t(parameters.mParamId));
    auto notifier = std::make_unique<ParamChangedNotifier>(inName, ioShared.mParamControllerGenerator, ids);
    const double interval = XMLUtils::GetDoubleAttribute("timer-interval", inNode, nullptr, ioShared.mDoubleConstants,
                                                         1500.0, std::numeric_limits<double>::max());
    notifier->mIntervalMs = XMLUtils::ConvertNumber<int32_t>(std::trunc(interval));
    return notifier.release();
}

ParamChangedNotifier::ParamChangedNotifier(const std::string& inName,
                                           DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                           const std::vector<uint32_t>& inParamIds)
    : IViewControlled(inGenerator, inParamIds, nullptr), ISmartComponentListener(inName)
{
    RegisterSignal("oneParamChanged", DeclarativeUI::e_void_void, &mOneParamChanged);
}

ParamChangedNotifier::~ParamChangedNotifier()
{
    stopTimer();
}

void ParamChangedNotifier::ParameterValueChanged(int32_t /*inParamId*/)
{
    if (!mPending)
        mOneParamChanged();
    mPending = true;
    stopTimer();
    // Every change restarts the countdown: at 1500 ms, changes at 0, 1000 and 2000 signal once,
    // and a new burst can start from 3500. An interval of 0 or less becomes 1 ms.
    startTimer(std::max(mIntervalMs, 1));
}

void ParamChangedNotifier::timerCallback()
{
    mPending = false;
}

} // namespace Corvane::JuceCorvaneLib
