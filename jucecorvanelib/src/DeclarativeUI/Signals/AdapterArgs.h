#pragma once
// Reading an adapter argument list: one binding per slot argument, either a signal argument
// ("$1" to "$3", accepted only for a signal argument of exactly the slot argument's type) or a
// constant read in the slot argument's type. Read once, when the connection is made; every failure
// writes one message (category "description", level 4) and answers false.
//
// The readers take the signal's argument list as a value: the decisions they make depend only on
// it and on the slot argument's type, so one compiled reader per type serves every signature.

#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalInfo.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::AdapterArgs
{

// Where one slot argument's value comes from: mSource 0 takes the constant of the slot argument's
// type, 1 to 3 that signal argument.
struct Binding
{
    int32_t mSource = 0;
    int mInt = 0;
    float mFloat = 0.0f;
    double mDouble = 0.0;
    std::string mString;
};
using Bindings = std::array<Binding, 3>;

// Checks the number of tokens against the slot's arity, then reads token j into binding j, in
// order, stopping at the first refusal.
bool ParseAdapterArgs(const std::vector<std::string_view>& inTokens, const SignalInfo& inSignal,
                      const SignalArgs& inSignalArgs, const SignalInfo& inSlot, const SignalArgs& inSlotArgs,
                      Bindings& outBindings);

// One reader per slot argument type; inArgument is the slot argument's number, from 1.
bool ParseIntAdapterArg(std::string_view inToken, int& outConstant, int32_t& outSource, size_t inArgument,
                        const SignalInfo& inSignal, const SignalArgs& inSignalArgs, const SignalInfo& inSlot);
bool ParseFloatAdapterArg(std::string_view inToken, float& outConstant, int32_t& outSource, size_t inArgument,
                          const SignalInfo& inSignal, const SignalArgs& inSignalArgs, const SignalInfo& inSlot);
bool ParseDoubleAdapterArg(std::string_view inToken, double& outConstant, int32_t& outSource, size_t inArgument,
                           const SignalInfo& inSignal, const SignalArgs& inSignalArgs, const SignalInfo& inSlot);
bool ParseStringAdapterArg(std::string_view inToken, std::string& outConstant, int32_t& outSource,
                           size_t inArgument, const SignalInfo& inSignal, const SignalArgs& inSignalArgs,
                           const SignalInfo& inSlot);

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::AdapterArgs
