#pragma once
// A test object that is both a table of signals and a table of slots, with one signal and one slot
// per signature: signal "Signal_<enumerator>" and slot "Slot_<enumerator>" (for instance
// "Signal_e_void_int"), created on demand like a component's. Every slot call is written into
// the probe's own list as "Slot_e_void_string_int('a',5)", so a call after the probe is gone is a
// use of freed memory.

#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"

#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace Corvane::Test {

namespace UI = Corvane::JuceCorvaneLib::DeclarativeUI;

// Arguments as the slots print them: strings quoted, numbers in the stream's default form.
inline void PrintArg(std::ostringstream& ioStream, const std::string& inValue) { ioStream << "'" << inValue << "'"; }
template <class Value>
void PrintArg(std::ostringstream& ioStream, const Value& inValue)
{
    ioStream << inValue;
}

template <class... Args>
std::string PrintCall(const std::string& inSlot, const Args&... inArgs)
{
    std::ostringstream stream;
    stream << inSlot << "(";
    [[maybe_unused]] const char* separator = "";
    ((stream << separator, PrintArg(stream, inArgs), separator = ","), ...);
    stream << ")";
    return stream.str();
}

class SignalProbe : public UI::Signals, public UI::Slots
{
public:
    // Slots reach into mCalls: the connections end before the members go.
    ~SignalProbe() override { DisconnectIncoming(); }

    static std::string SignalName(int32_t inType) { return "Signal_" + std::string(UI::SignalSignatureName(inType)); }
    static std::string SlotName(int32_t inType) { return "Slot_" + std::string(UI::SignalSignatureName(inType)); }

    bool RegisterSignalImpl(const std::string& inName) override
    {
        for (int32_t type = 0; type < UI::kConnectableSignatureCount; ++type)
            if (inName == SignalName(type))
                return UI::SignalConnector::CallWithSignature(type, [&](auto inTag) {
                    using Sig = typename decltype(inTag)::Type;
                    auto& signal = std::get<std::unique_ptr<UI::Signal<Sig>>>(mSignals);
                    signal = std::make_unique<UI::Signal<Sig>>();
                    RegisterSignal(inName, UI::SignatureIndexOf<Sig>, signal.get());
                    return true;
                });
        return false;
    }

    bool RegisterSlotImpl(const std::string& inName) override
    {
        for (int32_t type = 0; type < UI::kConnectableSignatureCount; ++type)
            if (inName == SlotName(type))
                return UI::SignalConnector::CallWithSignature(type, [&](auto inTag) {
                    using Sig = typename decltype(inTag)::Type;
                    RegisterSlot(inName, UI::SignatureIndexOf<Sig>, MakeSlot(inName, (Sig*)nullptr));
                    return true;
                });
        return false;
    }

    // Fires the signal of the signature when something created it.
    template <class Sig, class... Args>
    void Emit(const Args&... inArgs)
    {
        if (auto& signal = std::get<std::unique_ptr<UI::Signal<Sig>>>(mSignals))
            (*signal)(inArgs...);
    }

    // Drops a created signal object, which ends its connections.
    template <class Sig>
    void DestroySignal()
    {
        std::get<std::unique_ptr<UI::Signal<Sig>>>(mSignals).reset();
    }

    std::vector<std::string> mCalls;

private:
    template <class... Args>
    std::function<void(Args...)> MakeSlot(const std::string& inName, void (*)(Args...))
    {
        return [this, inName](Args... inArgs) { mCalls.push_back(PrintCall(inName, inArgs...)); };
    }

    template <class... Sigs>
    using SignalObjects = std::tuple<std::unique_ptr<UI::Signal<Sigs>>...>;
    template <class... Sigs>
    static SignalObjects<Sigs...> ObjectsOf(std::tuple<Sigs...>*);

    decltype(ObjectsOf((UI::ConnectableSignatures*)nullptr)) mSignals;
};

} // namespace Corvane::Test
