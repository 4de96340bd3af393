#pragma once
// Calls a component's slot by name, registering it as a connection would. A slot the component
// does not have is a test failure; false then.

#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"

#include <gtest/gtest.h>

#include <boost/any.hpp>

#include <functional>
#include <string>

namespace Corvane::Test
{

template <class Sig, class... Args>
bool CallSlot(JuceCorvaneLib::DeclarativeUI::Slots& ioSlots, const std::string& inName, Args... inArgs)
{
    JuceCorvaneLib::DeclarativeUI::SignalInfo info;
    if (!JuceCorvaneLib::DeclarativeUI::SignalConnector::GetSlot(ioSlots, inName, info))
    {
        ADD_FAILURE() << "no slot " << inName;
        return false;
    }
    boost::any_cast<const std::function<Sig>&>(info.value)(inArgs...);
    return true;
}

} // namespace Corvane::Test
