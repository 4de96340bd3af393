// Every adapter of the catalogue, one pair of signatures at a time: a list the pair accepts delivers
// the signal's arguments and the constants, converted, to the slot; a reference the pair refuses,
// and a list of the wrong length, give their exact messages and connect nothing.

#include "tests/common/LogCapture.h"
#include "tests/signals/SignalProbe.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace Corvane::Test {
namespace {

using UI::SignalArgType;

// Which signal arguments each signal signature lets a slot argument of each type take (the
// argument types of the signature decide it; written out here as the table of accepted
// references, not computed).
struct SignalRow
{
    int32_t mSignal;
    uint32_t mArgCount;
    std::array<const char*, 4> mAccepted; // by SignalArgType: int, float, double, string
};

constexpr std::array<SignalRow, 13> kRows = {{
    {UI::e_void_void, 0, {"", "", "", ""}},
    {UI::e_void_int, 1, {"1", "", "", ""}},
    {UI::e_void_int_int, 2, {"12", "", "", ""}},
    {UI::e_void_int_int_int, 3, {"123", "", "", ""}},
    {UI::e_void_int_float, 2, {"1", "2", "", ""}},
    {UI::e_void_string, 1, {"", "", "", "1"}},
    {UI::e_void_string_string, 2, {"", "", "", "12"}},
    {UI::e_void_string_int, 2, {"2", "", "", "1"}},
    {UI::e_void_string_int_int, 3, {"23", "", "", "1"}},
    {UI::e_void_double, 1, {"", "", "1", ""}},
    {UI::e_void_double_double, 2, {"", "", "12", ""}},
    {UI::e_void_double_int, 2, {"2", "", "1", ""}},
    {UI::e_void_string_double, 2, {"", "", "2", "1"}},
}};

// What the test's signals carry: argument k of an int signal argument is 10 + k, of a float k + 0.25,
// of a double k + 0.5, of a string "s" + k.
std::string PrintedSignalArg(SignalArgType inType, int inPosition)
{
    switch (inType)
    {
    case SignalArgType::Int: return std::to_string(10 + inPosition);
    case SignalArgType::Float: return std::to_string(inPosition) + ".25";
    case SignalArgType::Double: return std::to_string(inPosition) + ".5";
    case SignalArgType::String: return "'s" + std::to_string(inPosition) + "'";
    }
    return {};
}

template <class Value>
Value SignalArg(int inPosition)
{
    if constexpr (std::is_same_v<Value, int>)
        return 10 + inPosition;
    else if constexpr (std::is_same_v<Value, float>)
        return float(inPosition) + 0.25f;
    else if constexpr (std::is_same_v<Value, double>)
        return double(inPosition) + 0.5;
    else
        return "s" + std::to_string(inPosition);
}

// A constant of each type as written in a list, and as the slot prints it after conversion.
struct Constant
{
    const char* mToken;
    const char* mPrinted;
};
constexpr std::array<Constant, 4> kConstants = {{
    {"-7px", "-7"},           // the int conversion stops at the first character that ends the number
    {"0.75", "0.75"},         //
    {"1e3", "1000"},          //
    {"`a, 'b'`", "'a, 'b''"}, // a quoted comma, blank and other quote belong to the text
}};

UI::SignalArgs ArgsOf(int32_t inType)
{
    UI::SignalArgs args;
    UI::SignalConnector::CallWithSignature(inType, [&](auto inTag) {
        args = UI::SignatureTraits<typename decltype(inTag)::Type>::kArgs;
        return true;
    });
    return args;
}

template <class Sig, size_t... K>
void EmitTestValues(SignalProbe& ioProbe, std::index_sequence<K...>)
{
    using Values = typename UI::SignatureTraits<Sig>::Values;
    ioProbe.Emit<Sig>(SignalArg<std::tuple_element_t<K, Values>>(int(K) + 1)...);
}

void EmitTestValues(SignalProbe& ioProbe, int32_t inSignal)
{
    UI::SignalConnector::CallWithSignature(inSignal, [&](auto inTag) {
        using Sig = typename decltype(inTag)::Type;
        EmitTestValues<Sig>(ioProbe, std::make_index_sequence<UI::SignatureTraits<Sig>::kArity>());
        return true;
    });
}

std::string Join(const std::vector<std::string>& inTokens)
{
    std::string list;
    for (const std::string& token : inTokens)
        list += (list.empty() ? "" : ", ") + token;
    return list;
}

class AdapterCatalogue : public ::testing::Test
{
protected:
    LogCapture mLog{{"description", "internal"}, "adapter-catalogue"};

    // Connects the source's signal to the destination's slot written with the list.
    bool ConnectList(SignalProbe& ioSource, SignalProbe& ioDestination, int32_t inSignal, int32_t inSlot,
                     const std::vector<std::string>& inTokens)
    {
        UI::SignalConnector connector(ioSource, ioDestination);
        return connector.Connect(SignalProbe::SignalName(inSignal),
                                 SignalProbe::SlotName(inSlot) + "(" + Join(inTokens) + ")");
    }

    // A refused list: exactly one line, holding the text, and nothing reaches the slot.
    void ExpectRefused(int32_t inSignal, int32_t inSlot, const std::vector<std::string>& inTokens,
                       const std::string& inMessage)
    {
        SCOPED_TRACE("list (" + Join(inTokens) + ")");
        SignalProbe source;
        SignalProbe destination;
        mLog.Clear();
        EXPECT_FALSE(ConnectList(source, destination, inSignal, inSlot, inTokens));
        EXPECT_EQ(mLog.Count(""), 1u) << mLog.All();
        EXPECT_TRUE(mLog.Contains(inMessage)) << "expected: " << inMessage << "\ngot: " << mLog.All();
        EmitTestValues(source, inSignal);
        EXPECT_TRUE(destination.mCalls.empty());
        EXPECT_TRUE(source.GetConnections().empty());
    }
};

TEST_F(AdapterCatalogue, EveryPairAcceptsConvertsAndRefusesAsItsSignatureSays)
{
    for (const SignalRow& row : kRows)
        for (int32_t slotType = 0; slotType < UI::kConnectableSignatureCount; ++slotType)
        {
            const std::string signalName = SignalProbe::SignalName(row.mSignal);
            const std::string slotName = SignalProbe::SlotName(slotType);
            SCOPED_TRACE(signalName + " -> " + slotName);
            const UI::SignalArgs signalArgs = ArgsOf(row.mSignal);
            const UI::SignalArgs slotArgs = ArgsOf(slotType);
            ASSERT_EQ(signalArgs.mCount, row.mArgCount);

            // Accepted: every slot argument takes an accepted reference when its type has one (the
            // references cycle through the accepted ones), else a constant.
            std::vector<std::string> accepted;
            std::vector<std::string> printed;
            for (uint32_t j = 0; j < slotArgs.mCount; ++j)
            {
                const auto type = slotArgs.mTypes[j];
                const std::string references = row.mAccepted[size_t(type)];
                if (references.empty())
                {
                    accepted.push_back(kConstants[size_t(type)].mToken);
                    printed.push_back(kConstants[size_t(type)].mPrinted);
                    continue;
                }
                const char position = references[j % references.size()];
                accepted.push_back(std::string("$") + position);
                printed.push_back(PrintedSignalArg(type, position - '0'));
            }
            {
                SignalProbe source;
                SignalProbe destination;
                mLog.Clear();
                ASSERT_TRUE(ConnectList(source, destination, row.mSignal, slotType, accepted))
                    << "(" << Join(accepted) << ")\n" << mLog.All();
                EXPECT_EQ(mLog.Count(""), 0u) << mLog.All();
                EmitTestValues(source, row.mSignal);
                EmitTestValues(source, row.mSignal);
                std::string call = slotName + "(";
                for (size_t j = 0; j < printed.size(); ++j)
                    call += (j == 0 ? "" : ",") + printed[j];
                call += ")";
                EXPECT_EQ(destination.mCalls, std::vector<std::string>({call, call}));
            }

            // Refused references, one slot argument at a time (the others keep accepted tokens).
            for (uint32_t j = 0; j < slotArgs.mCount; ++j)
            {
                const auto type = slotArgs.mTypes[j];
                const std::string prefix = "Can't connect argument ";
                for (uint32_t k = 1; k <= 3; ++k)
                {
                    const bool acceptedReference =
                        std::string(row.mAccepted[size_t(type)]).find(char('0' + k)) != std::string::npos;
                    if (acceptedReference)
                        continue;
                    std::vector<std::string> tokens = accepted;
                    tokens[j] = "$" + std::to_string(k);
                    const std::string head = prefix + tokens[j] + " of signal " + signalName + " to argument " +
                                             std::to_string(j + 1) + " of slot " + slotName;
                    if (k > row.mArgCount)
                        ExpectRefused(row.mSignal, slotType, tokens,
                                      head + ": signal has " + std::to_string(row.mArgCount) + " arguments.");
                    else
                        ExpectRefused(row.mSignal, slotType, tokens, head + ": not the same type");
                }
            }

            // One token too many: the count, whatever the tokens are.
            std::vector<std::string> tooMany = accepted;
            tooMany.push_back("$1");
            ExpectRefused(row.mSignal, slotType, tooMany,
                          "[ParseAdapterArgs] Bad number of arguments for slot " + slotName + ". Expected " +
                              std::to_string(slotArgs.mCount) + ", got " + std::to_string(slotArgs.mCount + 1) +
                              ".");
        }
}

} // namespace
} // namespace Corvane::Test
