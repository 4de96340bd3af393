#pragma once
// The record of one registered signal or slot, also the copy that lookups hand out.

#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalSignature.h"

#include <boost/any.hpp>

#include <string>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

struct SignalInfo
{
    // The registered name (a slot's name without adapter arguments).
    std::string name;
    SignalSignature type = e_void_void;
    // A signal: a pointer to the owner's boost::signals2::signal of the signature `type`.
    // A slot: the std::function of the signature `type`. Copying the record copies either.
    boost::any value;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
