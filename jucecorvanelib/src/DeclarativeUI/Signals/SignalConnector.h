#pragma once
// SignalConnector joins a named signal of a source table to a named slot of a destination table
// (the same object may be both), and removes such a join again. Built on the stack for each
// operation; the connections live in the signal objects, their records in the source table.
//
// A slot written "Name" needs the signal's own signature and is connected directly. A slot
// written "Name(args)" always goes through the adapter of the pair (signal signature, slot
// signature): the list says, per slot argument, which signal argument ("$1".."$3") or which
// constant it receives, so a signal may feed a slot of another signature.
//
// Failures are logged (category "description" for faults of the description, "internal" for
// inconsistencies of the program) and answered with false; only the type queries throw.
// Threads: the message thread, like the tables.

#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

// The compile-time signature handed to the action of SignalConnector::CallWithSignature.
template <class Sig>
struct SignatureTag
{
    using Type = Sig;
};

class SignalConnector
{
public:
    SignalConnector(Signals& inSignals, Slots& inSlots);
    virtual ~SignalConnector();

    // True when the connection was made.
    bool Connect(const std::string& inSignal, const std::string& inSlot);
    // True when a recorded connection was removed; adapter arguments of the slot play no part.
    bool Disconnect(const std::string& inSignal, const std::string& inSlot);

    // Look a name up, creating it on demand; the out record receives a copy.
    static bool GetSignal(Signals& ioSignals, const std::string& inName, SignalInfo& outInfo);
    static bool GetSlot(Slots& ioSlots, const std::string& inName, SignalInfo& outInfo);
    // The signature of a name; throw CException when it cannot be found or created.
    static SignalSignature GetSignalType(Signals& ioSignals, const std::string& inName);
    static SignalSignature GetSlotType(Slots& ioSlots, const std::string& inName);

    // Calls inAction with SignatureTag<Sig> of the index's signature (0 to 12) and answers its
    // result; any other index is logged and answered with false without calling it.
    template <class Action>
    static bool CallWithSignature(int32_t inType, Action&& inAction)
    {
        return Dispatch(inType, inAction, std::make_index_sequence<size_t(kConnectableSignatureCount)>());
    }

    // Connects a copy of the function to the signal of the record and records it under (source,
    // signal name, destination, slot name). False, after a message, for a null signal pointer or
    // while the record's connection is in force; a record of another signature throws
    // boost::bad_any_cast. The connection tracks the destination (Slots::GetLifetime).
    template <class Sig>
    static bool ConnectSameSignature(Signals& ioSignals, Slots& ioSlots, const SignalInfo& inSignal,
                                     const SignalInfo& inSlot, std::function<Sig> inFunction);

    // The adapter of one pair of signatures: reads the argument list and connects a function of
    // the signal's signature that calls the slot with the chosen arguments. One instance per pair.
    //
    // SignalAdapters.h defines both templates; each instance is compiled once, in the files of
    // the adapter catalogue, since connecting instantiates much of the signal library.
    template <class SignalSig, class SlotSig>
    static bool ConnectWithAdapter(Signals& ioSignals, Slots& ioSlots, const SignalInfo& inSignal,
                                   const SignalInfo& inSlot, std::string_view inAdapterArgs);

    // Splits an adapter argument list into views of it, appended to ioTokens; false after a
    // message naming the slot when the list is malformed.
    static bool TokenizeAdapterArgs(std::string_view inArgs, std::vector<std::string_view>& ioTokens,
                                    std::string_view inSlotName);

protected:
    // Messages shared by the templates.
    static void LogUnknownSignature();
    static void LogNullSignal();
    static void LogEmptySlotFunction();
    // The record of the key in the source table, inserted when absent; null after a message when
    // its connection is still in force.
    static boost::signals2::connection* FreeRecord(Signals& ioSignals, Slots& ioSlots, const SignalInfo& inSignal,
                                                   const SignalInfo& inSlot);

private:
    template <class Action, size_t... I>
    static bool Dispatch(int32_t inType, Action& inAction, std::index_sequence<I...>)
    {
        bool result = false;
        const bool known =
            ((inType == int32_t(I) ? (result = inAction(SignatureTag<SignatureType<int32_t(I)>>()), true) : false) ||
             ...);
        if (!known)
            LogUnknownSignature();
        return known && result;
    }

    // Both names found (in this order), else one message naming the operation.
    bool LookUpPair(const std::string& inSignal, const std::string& inSlot, const char* inOperation,
                    SignalInfo& outSignal, SignalInfo& outSlot);
    // The direct path: both names found, with equal signatures.
    bool CheckConnection(const std::string& inSignal, const std::string& inSlot, SignalInfo& outSignal,
                         SignalInfo& outSlot);
    // The adapter path for a slot text ending with ')'.
    bool ConnectWithAdapter(const std::string& inSignal, const std::string& inSlotText);

    Signals* mSignals;
    Slots* mSlots;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
