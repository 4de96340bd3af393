#pragma once
// The connections by name: SignalConnector::ConnectSameSignature for each of the thirteen
// signatures, and the adapters, SignalConnector::ConnectWithAdapter for every ordered pair of them
// (169 instances, equal pairs included), all generated from these two templates.
//
// Only the files that instantiate rows include this header (the build makes a few, each holding
// some rows, LUMO_SIGNAL_ADAPTER_ROW): the catalogue builds in parallel and every other file sees
// the declarations alone.

#include "jucecorvanelib/src/DeclarativeUI/Signals/AdapterArgs.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"

#include <array>
#include <tuple>
#include <type_traits>
#include <utility>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

// The function of the signal's signature that an adapter connects: it calls its copy of the slot
// function with, per slot argument, the signal argument its source names or its constant. Which
// signal arguments may feed a slot argument is fixed by the types, so a slot argument whose type
// the signal does not carry compiles to its constant, and the others cost one comparison per
// signal argument of their type.
template <class SignalSig, class SlotSig>
class AdapterForwarder
{
    using SlotTraits = SignatureTraits<SlotSig>;
    using SignalValues = typename SignatureTraits<SignalSig>::Values;
    static constexpr size_t kSlotArity = SlotTraits::kArity;
    static constexpr size_t kSignalArity = SignatureTraits<SignalSig>::kArity;

public:
    AdapterForwarder(std::function<SlotSig> inSlot, AdapterArgs::Bindings& ioBindings)
        : mSlot(std::move(inSlot))
    {
        Store(ioBindings, std::make_index_sequence<kSlotArity>());
    }

    template <class... SignalArgs>
    void operator()(const SignalArgs&... inArgs) const
    {
        Call(std::tie(inArgs...), std::make_index_sequence<kSlotArity>());
    }

private:
    template <size_t J>
    using SlotValue = std::tuple_element_t<J, typename SlotTraits::Values>;

    template <class Value>
    static Value&& Take(AdapterArgs::Binding& ioBinding)
    {
        if constexpr (std::is_same_v<Value, int>)
            return std::move(ioBinding.mInt);
        else if constexpr (std::is_same_v<Value, float>)
            return std::move(ioBinding.mFloat);
        else if constexpr (std::is_same_v<Value, double>)
            return std::move(ioBinding.mDouble);
        else
            return std::move(ioBinding.mString);
    }

    template <size_t... J>
    void Store(AdapterArgs::Bindings& ioBindings, std::index_sequence<J...>)
    {
        ((std::get<J>(mConstants) = Take<SlotValue<J>>(ioBindings[J]), mSources[J] = ioBindings[J].mSource), ...);
    }

    template <class Args, size_t... J>
    void Call(const Args& inArgs, std::index_sequence<J...>) const
    {
        mSlot(Pick<J>(inArgs, std::make_index_sequence<kSignalArity>())...);
    }

    // Slot argument J: the signal argument its source names, else its constant.
    template <size_t J, class Args, size_t... K>
    const SlotValue<J>& Pick(const Args& inArgs, std::index_sequence<K...>) const
    {
        const SlotValue<J>* chosen = &std::get<J>(mConstants);
        (Choose<J, K>(inArgs, chosen), ...);
        return *chosen;
    }

    template <size_t J, size_t K, class Args>
    void Choose(const Args& inArgs, const SlotValue<J>*& ioChosen) const
    {
        if constexpr (std::is_same_v<std::tuple_element_t<K, SignalValues>, SlotValue<J>>)
            if (mSources[J] == int32_t(K + 1))
                ioChosen = &std::get<K>(inArgs);
    }

    std::function<SlotSig> mSlot;
    typename SlotTraits::Values mConstants;
    std::array<int32_t, kSlotArity> mSources{};
};

template <class Sig>
bool SignalConnector::ConnectSameSignature(Signals& ioSignals, Slots& ioSlots, const SignalInfo& inSignal,
                                           const SignalInfo& inSlot, std::function<Sig> inFunction)
{
    Signal<Sig>* signal = boost::any_cast<Signal<Sig>*>(inSignal.value);
    if (signal == nullptr)
    {
        LogNullSignal();
        return false;
    }
    boost::signals2::connection* record = FreeRecord(ioSignals, ioSlots, inSignal, inSlot);
    if (record == nullptr)
        return false;
    // At the back, in no group: slots run in the order of their connection.
    typename Signal<Sig>::slot_type slot(std::move(inFunction));
    slot.track_foreign(ioSlots.GetLifetime());
    *record = signal->connect(slot);
    return true;
}

template <class SignalSig, class SlotSig>
bool SignalConnector::ConnectWithAdapter(Signals& ioSignals, Slots& ioSlots, const SignalInfo& inSignal,
                                         const SignalInfo& inSlot, std::string_view inAdapterArgs)
{
    std::vector<std::string_view> tokens;
    if (!TokenizeAdapterArgs(inAdapterArgs, tokens, inSlot.name))
        return false;
    const auto& slotFunction = boost::any_cast<const std::function<SlotSig>&>(inSlot.value);
    // Refused now, as the direct path does, rather than failing at the first emission.
    if (!slotFunction)
    {
        LogEmptySlotFunction();
        return false;
    }
    AdapterArgs::Bindings bindings;
    if (!AdapterArgs::ParseAdapterArgs(tokens, inSignal, SignatureTraits<SignalSig>::kArgs, inSlot,
                                       SignatureTraits<SlotSig>::kArgs, bindings))
        return false;
    return ConnectSameSignature<SignalSig>(ioSignals, ioSlots, inSignal, inSlot,
                                           AdapterForwarder<SignalSig, SlotSig>(slotFunction, bindings));
}

// Explicit instantiation of the same-signature connection of the signature of index Row and of the
// thirteen adapters whose signal has that signature, one per slot signature.
#define LUMO_SIGNAL_ADAPTER(Row, Slot)                                                                  \
    template bool SignalConnector::ConnectWithAdapter<SignatureType<Row>, SignatureType<Slot>>(           \
        Signals&, Slots&, const SignalInfo&, const SignalInfo&, std::string_view);
#define LUMO_SIGNAL_ADAPTER_ROW(Row)                                                                    \
    static_assert(kConnectableSignatureCount == 13, "one adapter per slot signature below");             \
    template bool SignalConnector::ConnectSameSignature<SignatureType<Row>>(                              \
        Signals&, Slots&, const SignalInfo&, const SignalInfo&, std::function<SignatureType<Row>>);       \
    LUMO_SIGNAL_ADAPTER(Row, 0) LUMO_SIGNAL_ADAPTER(Row, 1) LUMO_SIGNAL_ADAPTER(Row, 2)                  \
    LUMO_SIGNAL_ADAPTER(Row, 3) LUMO_SIGNAL_ADAPTER(Row, 4) LUMO_SIGNAL_ADAPTER(Row, 5)                  \
    LUMO_SIGNAL_ADAPTER(Row, 6) LUMO_SIGNAL_ADAPTER(Row, 7) LUMO_SIGNAL_ADAPTER(Row, 8)                  \
    LUMO_SIGNAL_ADAPTER(Row, 9) LUMO_SIGNAL_ADAPTER(Row, 10) LUMO_SIGNAL_ADAPTER(Row, 11)                \
    LUMO_SIGNAL_ADAPTER(Row, 12)

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
