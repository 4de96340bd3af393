// The signals a tutorial step sends: the step names a slot of a component or action and gives its
// values as text. The action connects one of its temporary signals ("__Internal_PreAction" and the
// slot's signature) to the slot, emits it with the converted values and disconnects it again, so
// that a slot written with adapter arguments ("Select(2)") takes them as a connection from the
// description would.

#include "jucecorvanelib/src/Tutorials/TutorialAction.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr std::string_view kPreActionPrefix = "__Internal_PreAction";

// The name suffix of each signature's temporary signal; none for (int, int, int) and
// (string, double), to which a step sends nothing.
constexpr std::array<const char*, DeclarativeUI::kConnectableSignatureCount> kPreActionSuffixes = {
    "void",          "int",        "int_int", nullptr,  "int_float",     "string",     "string_string",
    "string_int",    "string_int_int", "double", "double_double", "double_int", nullptr,
};

std::vector<std::string> Split(const std::string& inText, char inSeparator)
{
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t at = inText.find(inSeparator); at != std::string::npos; at = inText.find(inSeparator, from))
    {
        parts.push_back(inText.substr(from, at - from));
        from = at + 1;
    }
    parts.push_back(inText.substr(from));
    return parts;
}

int ToInt(const std::string& inText)
{
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(inText.c_str(), &end, 10);
    if (end == inText.c_str() || errno == ERANGE || value < std::numeric_limits<int>::min() ||
        value > std::numeric_limits<int>::max())
        throw CException("Not an integer: " + inText, __FILE__, __LINE__);
    return int(value);
}

double ToDouble(const std::string& inText)
{
    char* end = nullptr;
    const double value = std::strtod(inText.c_str(), &end);
    if (end == inText.c_str())
        throw CException("Not a number: " + inText, __FILE__, __LINE__);
    return value;
}

// Runs inSend with the signature's tag and the values converted to it (a value that is no number
// throws before anything is sent); false for a count that does not fit.
template <class Send>
bool WithConvertedValues(int32_t inType, const std::string& inValue, Send&& inSend)
{
    using namespace DeclarativeUI;
    const std::vector<std::string> v = Split(inValue, '|');
    const auto send = [&](auto* inTag, auto&&... inArgs) {
        return inSend(SignatureTag<std::remove_pointer_t<decltype(inTag)>>{}, inArgs...);
    };
    switch (inType)
    {
    case e_void_void: return send((void (*)())nullptr);
    case e_void_int: return send((void (*)(int))nullptr, ToInt(v[0]));
    case e_void_int_int: return v.size() == 2 && send((void (*)(int, int))nullptr, ToInt(v[0]), ToInt(v[1]));
    case e_void_int_float:
        return v.size() == 2 && send((void (*)(int, float))nullptr, ToInt(v[0]), float(ToDouble(v[1])));
    case e_void_string: return send((void (*)(const std::string&))nullptr, inValue);
    case e_void_string_string:
        return v.size() == 2 && send((void (*)(const std::string&, const std::string&))nullptr, v[0], v[1]);
    case e_void_string_int:
        return v.size() == 2 && send((void (*)(const std::string&, int))nullptr, v[0], ToInt(v[1]));
    case e_void_string_int_int:
        return v.size() == 3 && send((void (*)(const std::string&, int, int))nullptr, v[0], ToInt(v[1]), ToInt(v[2]));
    case e_void_double: return send((void (*)(double))nullptr, ToDouble(v[0]));
    case e_void_double_double:
        return v.size() == 2 && send((void (*)(double, double))nullptr, ToDouble(v[0]), ToDouble(v[1]));
    case e_void_double_int:
        return v.size() == 2 && send((void (*)(double, int))nullptr, ToDouble(v[0]), ToInt(v[1]));
    default: return true;   // (int, int, int) and (string, double): nothing is sent
    }
}
} // namespace

bool TutorialAction::RegisterSignalImpl(const std::string& inName)
{
    if (inName.compare(0, kPreActionPrefix.size(), kPreActionPrefix) != 0)
        return Signals::RegisterSignalImpl(inName);
    const std::string_view suffix = std::string_view(inName).substr(kPreActionPrefix.size());
    for (int32_t type = 0; type < int32_t(kPreActionSuffixes.size()); ++type)
        if (kPreActionSuffixes[size_t(type)] != nullptr && suffix == kPreActionSuffixes[size_t(type)])
            return DeclarativeUI::SignalConnector::CallWithSignature(type, [&](auto inTag) {
                using Sig = typename decltype(inTag)::Type;
                auto signal = std::make_shared<DeclarativeUI::Signal<Sig>>();
                RegisterSignal<Sig>(inName, DeclarativeUI::SignatureIndexOf<Sig>, signal.get());
                mPreActionSignals[type] = std::move(signal);
                return true;
            });
    return false;
}

bool TutorialAction::SendPreSignal(const Tutorials::SignalSend& inSignal)
{
    // Throws for a destination that does not exist or takes no signals.
    DeclarativeUI::Slots* slots = mShared.GetSlotTarget(inSignal.dest);
    // A slot written with adapter arguments is found by its name.
    const std::string slotName =
        !inSignal.slot.empty() && inSignal.slot.back() == ')' ? inSignal.slot.substr(0, inSignal.slot.find('('))
                                                              : inSignal.slot;
    DeclarativeUI::SignalInfo slot;
    if (slots == nullptr || !DeclarativeUI::SignalConnector::GetSlot(*slots, slotName, slot))
    {
        CLOG_ERROR("gui", CLogFileName(__FILE__), ":", __LINE__, " [SendPreSignal] ",
                   "Tutorials - [SendPreSignal] slot doesn't exist : ", inSignal.slot);
        return false;
    }
    const int32_t type = slot.type;
    const bool sent = WithConvertedValues(type, inSignal.value, [&](auto inTag, const auto&... inArgs) {
        using Sig = typename decltype(inTag)::Type;
        const std::string signalName = std::string(kPreActionPrefix) + kPreActionSuffixes[size_t(type)];
        DeclarativeUI::SignalConnector connector(*this, *slots);
        if (!connector.Connect(signalName, inSignal.slot))
        {
            CLOG_ERROR("gui", CLogFileName(__FILE__), ":", __LINE__, " [operator()] ",
                       "Tutorials - [SendPreSignal] Couldn't connect signal ", signalName);
            return false;
        }
        // The connection goes again even when the slot throws.
        struct Disconnect
        {
            DeclarativeUI::SignalConnector& mConnector;
            const std::string& mSignal;
            const std::string& mSlot;
            ~Disconnect() { mConnector.Disconnect(mSignal, mSlot); }
        } disconnect{connector, signalName, inSignal.slot};
        (*std::static_pointer_cast<DeclarativeUI::Signal<Sig>>(mPreActionSignals.at(type)))(inArgs...);
        return true;
    });
    if (sent)
        return true;
    if (type == DeclarativeUI::e_void_void)
        CLOG_ERROR("gui", CLogFileName(__FILE__), ":", __LINE__, " [SendPreSignal] ",
                   "Tutorials - [SendPreSignal] Couldn't send signal to : ", inSignal.dest);
    else
        CLOG_ERROR("gui", CLogFileName(__FILE__), ":", __LINE__, " [SendPreSignal] ",
                   "Tutorials - [SendPreSignal] Couldn't send signal to", inSignal.dest);
    return false;
}

} // namespace Corvane::JuceCorvaneLib
