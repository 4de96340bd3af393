#pragma once
// The per-object tables of named signals (Signals) and named slots (Slots).
//
// A smart component or an action is both: the XML connects a signal of one to a slot of another by
// their names (SignalConnector). Tables start empty; a name asked for and not held is offered to
// the owner's creation operation (RegisterSignalImpl, RegisterSlotImpl), which creates the object
// if it knows the name and registers it, so nothing is paid for a signal nobody connects.
//
// Lifetimes: a signal object belongs to its owner (the table keeps a plain pointer); destroying it
// ends its connections. A slot function is copied into the table, and every connection keeps its
// own copy; connections track the destination table, so that once DisconnectIncoming has run
// (at the latest in ~Slots) a signal never reaches the slots of that table again.
//
// Threads: registration, lookup and connection run on the message thread; the tables take no
// lock. A signal calls its slots synchronously on the emitting thread, its slot list guarded by its
// own mutex.

#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalInfo.h"
#include "vodizivudo/src/Params/NumericConstants.h"

#include <boost/signals2/signal.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

// A named signal of one signature, with the library's default parameters.
template <class Sig>
using Signal = boost::signals2::signal<Sig>;

// The records by name, in the order of their names. Nearly every table holds one to a few records
// (the names the XML connects), for which a hash table's buckets and a second copy of each name
// cost several times the records; thousands of tables live as long as the interface.
using SignalTable = std::vector<SignalInfo>;

class Slots;

namespace Detail
{
enum class TableKind
{
    Signal,
    Slot,
};
// Stores the record unless the name is held (a warning) or the index is not the object's own
// signature (an error).
void Register(SignalTable& ioTable, TableKind inKind, std::string_view inName, SignalSignature inType,
              SignalSignature inOwnType, boost::any inValue);
// The record of the name, null when none.
const SignalInfo* Find(const SignalTable& inTable, std::string_view inName);
} // namespace Detail

class Signals
{
public:
    // One recorded connection from a signal of this table: (this table, signal name,
    // destination table, slot name without adapter arguments), compared in that order.
    struct ConnectionKey
    {
        const Signals* mSource = nullptr;
        std::string mSignal;
        const Slots* mDestination = nullptr;
        std::string mSlot;

        bool operator<(const ConnectionKey& inOther) const;
    };
    using Connections = std::map<ConnectionKey, boost::signals2::connection>;

    Signals() = default;
    Signals(const Signals&) = delete;
    Signals& operator=(const Signals&) = delete;
    // Drops the records without disconnecting: the signal objects' owner ends the connections.
    virtual ~Signals();

    // Creates and registers (RegisterSignal) the signal of that name; false when the owner has
    // none of that name (always, in this base).
    virtual bool RegisterSignalImpl(const std::string& inName);

    // Registers the owner's signal under the name. A name already held keeps its first record and
    // logs a warning; a signature index that is not the signal's own is refused with an error.
    template <class Sig>
    void RegisterSignal(std::string_view inName, SignalSignature inType, Signal<Sig>* inSignal)
    {
        Detail::Register(mSignals, Detail::TableKind::Signal, inName, inType, SignatureIndexOf<Sig>,
                         boost::any(inSignal));
    }

    // The record of a registered name, null when the name is not held (nothing is created).
    const SignalInfo* FindSignal(std::string_view inName) const;
    const Connections& GetConnections() const { return mConnections; }

private:
    friend class SignalConnector;

    SignalTable mSignals;
    Connections mConnections;
};

class Slots
{
public:
    Slots() = default;
    Slots(const Slots&) = delete;
    Slots& operator=(const Slots&) = delete;
    virtual ~Slots();

    // Creates and registers (RegisterSlot) the slot of that name; false when the owner has none of
    // that name (always, in this base).
    virtual bool RegisterSlotImpl(const std::string& inName);

    // Registers a copy of the function under the name; a name already held keeps its first record
    // and logs a warning, a signature index that is not the function's own is refused.
    template <class Sig>
    void RegisterSlot(std::string_view inName, SignalSignature inType, const std::function<Sig>& inSlot)
    {
        Detail::Register(mSlots, Detail::TableKind::Slot, inName, inType, SignatureIndexOf<Sig>, boost::any(inSlot));
    }

    // The record of a registered name, null when the name is not held (nothing is created).
    const SignalInfo* FindSlot(std::string_view inName) const;

    // Ends every connection made to the slots of this table: no signal calls them afterwards. An
    // owner whose slots reach into its own members calls it first in its destructor, before those
    // members go; ~Slots calls it in any case.
    void DisconnectIncoming();

    // What connections to this table track: it expires with DisconnectIncoming. Made on the first
    // connection, so a table nobody connects to allocates nothing.
    std::weak_ptr<void> GetLifetime();

private:
    SignalTable mSlots;
    std::shared_ptr<void> mLifetime;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
