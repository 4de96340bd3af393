// Adapter argument lists: how a list is split, how constants of each type are read, and which
// message a bad list gives (only the first fault of a list is reported).

#include "tests/signals/SignalProbe.h"
#include "tests/signals/SignalsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Corvane::Test {
namespace {

using UI::SignalConnector;

struct SplitCase
{
    const char* mText;
    std::vector<std::string> mTokens; // when the list is well formed
    const char* mMessage;             // else the text after "[TokenizeAdapterArgs] "
};

TEST(AdapterArgs, ListsSplitAtCommasOutsideQuotesAndBadListsSayWhy)
{
    LogCapture log({"description"}, "adapter-split");
    const std::vector<SplitCase> cases = {
        {"1, 2", {"1", "2"}, nullptr},
        {" 'a, b' ,x", {"'a, b'", "x"}, nullptr},
        {"", {}, nullptr},
        {"   ", {}, nullptr},
        {"a'b", {"a'b"}, nullptr},
        {"a\tb", {"a\tb"}, nullptr},
        {"`it's`,'say `hi`'", {"`it's`", "'say `hi`'"}, nullptr},
        {"a b", {}, "Bad argument list: Slot(a b): missing comma after a"},
        {"a,,b", {}, "Bad argument list: Slot(a,,b): missing argument before comma."},
        {" ,a", {}, "Bad argument list: Slot( ,a): missing argument before comma."},
        {"a, ,b", {}, "Bad argument list: Slot(a, ,b): missing argument before comma."},
        {"a,  ", {}, "Bad argument list: Slot(a,): missing argument after last comma"},
        {"'abc", {}, "Bad argument list: Slot('abc): mismatched ' quote."},
        {"x,'y", {}, "Bad argument list: Slot(x,'y): mismatched ' quote."},
        {"1,`", {}, "Bad argument list: Slot(1,`): mismatched ` quote."},
        {"`a`b", {}, "Bad argument list: Slot(`a`b): missing comma after `a`"},
    };
    for (const SplitCase& test : cases)
    {
        SCOPED_TRACE(std::string("list (") + test.mText + ")");
        log.Clear();
        std::vector<std::string_view> tokens;
        const bool split = SignalConnector::TokenizeAdapterArgs(test.mText, tokens, "Slot");
        if (test.mMessage == nullptr)
        {
            EXPECT_TRUE(split);
            EXPECT_EQ(std::vector<std::string>(tokens.begin(), tokens.end()), test.mTokens);
            EXPECT_TRUE(log.All().empty()) << log.All();
        }
        else
        {
            EXPECT_FALSE(split);
            EXPECT_EQ(log.Count(""), 1u);
            EXPECT_TRUE(HasLocatedLine(log, "TokenizeAdapterArgs", test.mMessage)) << log.All();
        }
    }
}

struct ConstantCase
{
    UI::SignalSignature mSlot;
    const char* mList;
    const char* mCall;    // what the slot receives at each firing, or
    const char* mMessage; // the refusal
};

TEST(AdapterArgs, ConstantsAreReadInTheSlotArgumentsTypeAndBadOnesRefused)
{
    LogCapture log({"description", "internal"}, "adapter-constants");
    const std::string m4 = "Bad value '";
    const std::vector<ConstantCase> cases = {
        // int: the longest leading number, the rest ignored
        {UI::e_void_int, "12px", "Slot_e_void_int(12)", nullptr},
        {UI::e_void_int, "-7", "Slot_e_void_int(-7)", nullptr},
        {UI::e_void_int, "3.9", "Slot_e_void_int(3)", nullptr},
        {UI::e_void_int, "0x10", "Slot_e_void_int(0)", nullptr},
        {UI::e_void_int, "5\t6", "Slot_e_void_int(5)", nullptr},
        {UI::e_void_int, "2147483648", nullptr,
         "Bad value '2147483648' for argument 1 of slot Slot_e_void_int. Expected a int.\n(exception: stoi)"},
        {UI::e_void_int, "'5'", nullptr,
         "Bad value ''5'' for argument 1 of slot Slot_e_void_int. Expected a int.\n(exception: stoi)"},
        {UI::e_void_int, "$0", nullptr,
         "Bad value '$0' for argument 1 of slot Slot_e_void_int. Expected a int.\n(exception: stoi)"},
        {UI::e_void_int, "$10", nullptr,
         "Bad value '$10' for argument 1 of slot Slot_e_void_int. Expected a int.\n(exception: stoi)"},
        // double and float
        {UI::e_void_double, "1e3", "Slot_e_void_double(1000)", nullptr},
        {UI::e_void_double, "0x1p4", "Slot_e_void_double(16)", nullptr},
        {UI::e_void_double, "inf", "Slot_e_void_double(inf)", nullptr},
        {UI::e_void_double, "1e39", "Slot_e_void_double(1e+39)", nullptr},
        {UI::e_void_double, "abc", nullptr,
         "Bad value 'abc' for argument 1 of slot Slot_e_void_double. Expected a double.\n(exception: stod)"},
        {UI::e_void_int_float, "3, 0.5", "Slot_e_void_int_float(3,0.5)", nullptr},
        {UI::e_void_int_float, "3, 1e39", nullptr,
         "Bad value '1e39' for argument 2 of slot Slot_e_void_int_float. Expected a float.\n(exception: stof)"},
        // string: between two equal quotes, taken as written
        {UI::e_void_string, "''", "Slot_e_void_string('')", nullptr},
        {UI::e_void_string, "'$1'", "Slot_e_void_string('$1')", nullptr},
        {UI::e_void_string, "'a, b'", "Slot_e_void_string('a, b')", nullptr},
        {UI::e_void_string, "`x'`", "Slot_e_void_string('x'')", nullptr},
        {UI::e_void_string, "word", nullptr,
         "Bad value word for argument 1 of slot Slot_e_void_string: Strings need to be between single quotes ' or "
         "back quotes `."},
        {UI::e_void_string, "5", nullptr,
         "Bad value 5 for argument 1 of slot Slot_e_void_string: Strings need to be between single quotes ' or back "
         "quotes `."},
        {UI::e_void_string, "$4", nullptr,
         "Bad value $4 for argument 1 of slot Slot_e_void_string: Strings need to be between single quotes ' or back "
         "quotes `."},
        // counts come first, and only the first bad token of a list is reported
        {UI::e_void_int, "", nullptr, "Bad number of arguments for slot Slot_e_void_int. Expected 1, got 0."},
        {UI::e_void_int_int, "abc, xyz", nullptr,
         "Bad value 'abc' for argument 1 of slot Slot_e_void_int_int. Expected a int.\n(exception: stoi)"},
        {UI::e_void_void, "  ", "Slot_e_void_void()", nullptr},
    };
    for (const ConstantCase& test : cases)
    {
        SCOPED_TRACE(SignalProbe::SlotName(test.mSlot) + "(" + test.mList + ")");
        log.Clear();
        SignalProbe source;
        SignalProbe destination;
        UI::SignalConnector connector(source, destination);
        const bool connected = connector.Connect(SignalProbe::SignalName(UI::e_void_void),
                                                 SignalProbe::SlotName(test.mSlot) + "(" + test.mList + ")");
        source.Emit<void()>();
        if (test.mCall != nullptr)
        {
            EXPECT_TRUE(connected) << log.All();
            EXPECT_EQ(destination.mCalls, std::vector<std::string>({test.mCall}));
        }
        else
        {
            EXPECT_FALSE(connected);
            EXPECT_TRUE(destination.mCalls.empty());
            EXPECT_EQ(log.Count(""), 1u) << log.All();
            EXPECT_TRUE(HasLine(log, "description", "error", test.mMessage)) << log.All();
        }
    }
}

TEST(AdapterArgs, ReferencesMayRepeatReorderAndMixWithConstants)
{
    LogCapture log({"description", "internal"}, "adapter-references");
    SignalProbe source;
    SignalProbe destination;
    UI::SignalConnector connector(source, destination);
    ASSERT_TRUE(connector.Connect(SignalProbe::SignalName(UI::e_void_int_int),
                                  SignalProbe::SlotName(UI::e_void_int_int_int) + "($2, $1, 9)"));
    ASSERT_TRUE(connector.Connect(SignalProbe::SignalName(UI::e_void_string),
                                  SignalProbe::SlotName(UI::e_void_string_string) + "($1,$1)"));
    ASSERT_TRUE(connector.Connect(SignalProbe::SignalName(UI::e_void_string_int_int),
                                  SignalProbe::SlotName(UI::e_void_int_int_int) + "($3,$2,$3)"));
    source.Emit<void(int, int)>(1, 2);
    source.Emit<void(const std::string&)>(std::string("s"));
    source.Emit<void(const std::string&, int, int)>(std::string("t"), 4, 5);
    EXPECT_EQ(destination.mCalls,
              std::vector<std::string>({"Slot_e_void_int_int_int(2,1,9)", "Slot_e_void_string_string('s','s')",
                                        "Slot_e_void_int_int_int(5,4,5)"}));

    // A second list for the same pair is refused while the first connection lasts.
    EXPECT_FALSE(connector.Connect(SignalProbe::SignalName(UI::e_void_int_int),
                                   SignalProbe::SlotName(UI::e_void_int_int_int) + "(1, 2, 3)"));
    EXPECT_TRUE(log.Contains("[SignalConnector::Connect] connection already exists Signal_e_void_int_int"));
    source.Emit<void(int, int)>(7, 8);
    EXPECT_EQ(destination.mCalls.back(), "Slot_e_void_int_int_int(8,7,9)");
}

} // namespace
} // namespace Corvane::Test
