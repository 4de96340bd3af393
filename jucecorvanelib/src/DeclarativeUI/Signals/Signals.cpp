/*
 * Keeps named signals and slots in vectors sorted by name and ends connections through a lifetime
 * token. Registration and lookup use the same binary search, so the order that Register maintains
 * is what Find depends on. Slots hands out weak references to its token; resetting the token
 * expires them, which is how connections learn that the table is gone.
 */
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"

#include "basictools/Log.h"

#include <algorithm>
#include <functional>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace Detail
{
void Register(SignalTable& ioTable, TableKind inKind, std::string_view inName, SignalSignature inType,
              SignalSignature inOwnType, boost::any inValue)
{
    const bool isSignal = inKind == TableKind::Signal;
    if (inType != inOwnType)
    {
        // Registration is typed so that a record never holds an object of another signature than
        // its index says: the connector casts by the index.
        CLOG_ERROR("internal", isSignal ? "[RegisterSignal] signal " : "[RegisterSlot] slot ", inName,
                   " registered as ", SignalSignatureName(inType), " has the signature ",
                   SignalSignatureName(inOwnType));
        return;
    }
    // Gives the first record whose name is not less than the key: the record itself if the name is
    // held, otherwise the place where it belongs. With "A" and "C" held, "B" yields the position
    // of "C".
    const auto at = std::lower_bound(ioTable.begin(), ioTable.end(), inName,
                                     [](const SignalInfo& inInfo, std::string_view inKey) { return inInfo.name < inKey; });
    if (at != ioTable.end() && at->name == inName)
    {
        CLOG_WARNING("internal",
                     isSignal ? "[RegisterSignal] signal is registered for the second time : "
                              : "[RegisterSlot] slot is registered for the second time : ",
                     inName);
        return;
    }
    // Inserting can move the records, so a pointer obtained earlier from Find must not be kept
    // across a registration.
    ioTable.insert(at, SignalInfo{std::string(inName), inType, std::move(inValue)});
}

const SignalInfo* Find(const SignalTable& inTable, std::string_view inName)
{
    const auto at = std::lower_bound(inTable.begin(), inTable.end(), inName,
                                     [](const SignalInfo& inInfo, std::string_view inKey) { return inInfo.name < inKey; });
    return at != inTable.end() && at->name == inName ? &*at : nullptr;
}
} // namespace Detail

bool Signals::ConnectionKey::operator<(const ConnectionKey& inOther) const
{
    // Addresses of unrelated objects are ordered through std::less, which gives a total order.
    const std::less<const void*> before;
    if (mSource != inOther.mSource)
        return before(mSource, inOther.mSource);
    if (mSignal != inOther.mSignal)
        return mSignal < inOther.mSignal;
    if (mDestination != inOther.mDestination)
        return before(mDestination, inOther.mDestination);
    return mSlot < inOther.mSlot;
}

Signals::~Signals() = default;

bool Signals::RegisterSignalImpl(const std::string&) { return false; }

const SignalInfo* Signals::FindSignal(std::string_view inName) const
{
    return Detail::Find(mSignals, inName);
}

Slots::~Slots() { DisconnectIncoming(); }

bool Slots::RegisterSlotImpl(const std::string&) { return false; }

const SignalInfo* Slots::FindSlot(std::string_view inName) const
{
    return Detail::Find(mSlots, inName);
}

void Slots::DisconnectIncoming() { mLifetime.reset(); }

std::weak_ptr<void> Slots::GetLifetime()
{
    // After DisconnectIncoming the next call makes a fresh token, so new connections can be
    // tracked while those tied to the old one stay ended.
    if (!mLifetime)
        mLifetime = std::make_shared<char>(0);
    return mLifetime;
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
