/*
 * Makes and removes connections between named signals and slots. Each operation resolves both
 * names to copied records, creating a missing entry on demand, then turns the run-time signature
 * index into a compile-time type and hands over to the typed templates. A final ')' in the slot
 * text selects the adapter path; any other text needs equal signatures. Both paths claim a record
 * in the source table, keyed by the two tables and the two resolved names, and Disconnect must
 * rebuild that same key to find the connection again.
 */
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalsLog.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
// The lookup with creation on demand shared by signals and slots.
template <class Find, class Create>
bool LookUp(const std::string& inName, SignalInfo& outInfo, Find&& inFind, Create&& inCreate, const char* inOperation,
            const char* inWhat)
{
    // The record is copied out, so the caller's SignalInfo does not depend on the table's entry
    // afterwards.
    if (const SignalInfo* found = inFind())
    {
        outInfo = *found;
        return true;
    }
    // Creation answers only success or failure, not the record, hence the second search below. A
    // name already registered never gets this far.
    if (!inCreate())
    {
        SIGNALS_LOG_AT("internal", CLog::kWarning, inOperation, "this ", inWhat, " has not been created: ", inName);
        return false;
    }
    if (const SignalInfo* found = inFind())
    {
        outInfo = *found;
        return true;
    }
    SIGNALS_LOG_AT("internal", CLog::kError, inOperation, "SHOULD NEVER HAPPEN - this ", inWhat,
                   " is not registered: ", inName);
    return false;
}
} // namespace

// Keeps plain pointers and owns neither table, so both must outlive the connector.
SignalConnector::SignalConnector(Signals& inSignals, Slots& inSlots) : mSignals(&inSignals), mSlots(&inSlots) {}

SignalConnector::~SignalConnector() = default;

bool SignalConnector::GetSignal(Signals& ioSignals, const std::string& inName, SignalInfo& outInfo)
{
    return LookUp(
        inName, outInfo, [&] { return ioSignals.FindSignal(inName); },
        [&] { return ioSignals.RegisterSignalImpl(inName); }, "GetSignal", "signal");
}

bool SignalConnector::GetSlot(Slots& ioSlots, const std::string& inName, SignalInfo& outInfo)
{
    return LookUp(
        inName, outInfo, [&] { return ioSlots.FindSlot(inName); }, [&] { return ioSlots.RegisterSlotImpl(inName); },
        "GetSlot", "slot");
}

// Asking for the type goes through GetSignal, so the query itself may register the signal as a
// side effect.
SignalSignature SignalConnector::GetSignalType(Signals& ioSignals, const std::string& inName)
{
    SignalInfo info;
    if (!GetSignal(ioSignals, inName, info))
        throw CException("this signal is not registered: " + inName, __FILE__, __LINE__);
    return info.type;
}

SignalSignature SignalConnector::GetSlotType(Slots& ioSlots, const std::string& inName)
{
    SignalInfo info;
    if (!GetSlot(ioSlots, inName, info))
        throw CException("this slot is not registered: " + inName, __FILE__, __LINE__);
    return info.type;
}

bool SignalConnector::Connect(const std::string& inSignal, const std::string& inSlot)
{
    // The empty test comes first because back() on an empty string is undefined. Only the last
    // character decides: "Show()" takes the adapter path even with no arguments, while "Show"
    // connects directly.
    if (!inSlot.empty() && inSlot.back() == ')')
        return ConnectWithAdapter(inSignal, inSlot);

    SignalInfo signal;
    SignalInfo slot;
    if (!CheckConnection(inSignal, inSlot, signal, slot))
        return false;
    // One dispatch is enough for both sides: CheckConnection has established equal indices, so the
    // signal's Sig is also the type held in slot.value. Index 13, e_void_bytes, could pass that
    // comparison on both sides but is refused here.
    return CallWithSignature(signal.type, [&](auto inTag) {
        using Sig = typename decltype(inTag)::Type;
        const auto& function = boost::any_cast<const std::function<Sig>&>(slot.value);
        // A std::function without a target would throw std::bad_function_call when the signal is
        // emitted, so it is refused while connecting.
        if (!function)
        {
            LogEmptySlotFunction();
            return false;
        }
        return ConnectSameSignature<Sig>(*mSignals, *mSlots, signal, slot, function);
    });
}

bool SignalConnector::LookUpPair(const std::string& inSignal, const std::string& inSlot, const char* inOperation,
                                 SignalInfo& outSignal, SignalInfo& outSlot)
{
    // The signal first: when it is missing, the slot is neither looked up nor created.
    if (!GetSignal(*mSignals, inSignal, outSignal))
    {
        SIGNALS_LOG_AT("description", CLog::kError, inOperation, "The signal ", inSignal,
                       " does not exist in this component");
        return false;
    }
    if (!GetSlot(*mSlots, inSlot, outSlot))
    {
        SIGNALS_LOG_AT("description", CLog::kError, inOperation, "The slot ", inSlot,
                       " does not exist in this component");
        return false;
    }
    return true;
}

bool SignalConnector::CheckConnection(const std::string& inSignal, const std::string& inSlot, SignalInfo& outSignal,
                                      SignalInfo& outSlot)
{
    if (!LookUpPair(inSignal, inSlot, "CheckConnection", outSignal, outSlot))
        return false;
    // Indices must match exactly, with no numeric conversion: void(int) to void(double) is refused
    // here and needs an adapter.
    if (outSignal.type != outSlot.type)
    {
        SIGNALS_LOG_AT("description", CLog::kError, "CheckConnection", "The signal type ",
                       SignalSignatureName(outSignal.type), " is not compatible with the slot type ",
                       SignalSignatureName(outSlot.type));
        return false;
    }
    return true;
}

bool SignalConnector::ConnectWithAdapter(const std::string& inSignal, const std::string& inSlotText)
{
    const size_t open = inSlotText.find('(');
    if (open == std::string::npos)
    {
        CLOG_ERROR("description", " Bad slot name '", inSlotText, "' : Missing parenthesis.");
        return false;
    }
    // For "SetRange($1,5)", open is 8 and the size 14, so the name is "SetRange" and the arguments
    // are the 14 - 8 - 2 = 4 characters "$1,5"; "Show()" gives an empty list. The subtraction
    // cannot wrap, because Connect only sends text ending in ')', which puts the first '(' before
    // the last character. The view points into inSlotText, which outlives the synchronous calls
    // below.
    const std::string slotName = inSlotText.substr(0, open);
    // Everything between the first '(' and the final ')', parentheses inside included.
    const std::string_view args = std::string_view(inSlotText).substr(open + 1, inSlotText.size() - open - 2);

    SignalInfo signal;
    SignalInfo slot;
    if (!LookUpPair(inSignal, slotName, "ConnectWithAdapter", signal, slot))
        return false;
    // Two nested dispatches turn the two run-time indices into one of the 13 x 13 adapter
    // instances; the inner result is passed back through the outer.
    return CallWithSignature(signal.type, [&](auto inSignalTag) {
        return CallWithSignature(slot.type, [&](auto inSlotTag) {
            using SignalSig = typename decltype(inSignalTag)::Type;
            using SlotSig = typename decltype(inSlotTag)::Type;
            return ConnectWithAdapter<SignalSig, SlotSig>(*mSignals, *mSlots, signal, slot, args);
        });
    });
}

bool SignalConnector::Disconnect(const std::string& inSignal, const std::string& inSlot)
{
    // "Slot(1)", "Slot(2)" and "Slot" name one record; a text without '(' is used whole.
    std::string slotName = inSlot;
    if (!inSlot.empty() && inSlot.back() == ')')
        slotName = inSlot.substr(0, inSlot.find('('));

    // The operation is logged as "operator()", the name its lines have always carried.
    SignalInfo signal;
    SignalInfo slot;
    if (!LookUpPair(inSignal, slotName, "operator()", signal, slot))
        return false;
    Signals::Connections& records = mSignals->mConnections;
    const auto found = records.find(Signals::ConnectionKey{mSignals, signal.name, mSlots, slot.name});
    if (found == records.end())
    {
        CLOG_ERROR("internal", "[SignalConnector::Disconnect] connection does not exist ", signal.name);
        return false;
    }
    // The connection may already have ended, for instance because the tracked destination lifetime
    // expired. The record is still erased and the answer is still true.
    if (found->second.connected())
        found->second.disconnect();
    records.erase(found);
    return true;
}

boost::signals2::connection* SignalConnector::FreeRecord(Signals& ioSignals, Slots& ioSlots,
                                                         const SignalInfo& inSignal, const SignalInfo& inSlot)
{
    // The record stays once inserted, whatever follows; it holds the last connection of its key.
    boost::signals2::connection& record =
        ioSignals.mConnections[Signals::ConnectionKey{&ioSignals, inSignal.name, &ioSlots, inSlot.name}];
    // A newly inserted record holds a default-constructed connection, which reports not connected,
    // so new and ended records alike are free for reuse. Only a live connection blocks its key,
    // which prevents the same pair from being connected twice, even with different adapter
    // arguments.
    if (record.connected())
    {
        CLOG_ERROR("internal", "[SignalConnector::Connect] connection already exists ", inSignal.name);
        return nullptr;
    }
    return &record;
}

void SignalConnector::LogUnknownSignature()
{
    SIGNALS_LOG_AT("description", CLog::kError, "CallWithSignature", "This signal type does not exist");
}

void SignalConnector::LogNullSignal()
{
    CLOG_ERROR("internal", "[SignalConnector::Connect] any_cast<boost::signals2::signal<??? *> failed ");
}

// Reached for a slot function without a target. A signature mismatch does not come here: the
// callers cast the boost::any to a reference, a form that throws boost::bad_any_cast.
void SignalConnector::LogEmptySlotFunction()
{
    CLOG_ERROR("internal", "[SignalConnector::Connect] any_cast<boost::signals2::slot<??? *> failed ");
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
