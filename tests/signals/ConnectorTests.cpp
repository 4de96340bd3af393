// The tables, the dispatch over signatures and the connector's direct path: lookups with creation
// on demand, connection records, refusals and disconnection.

#include "tests/signals/SignalProbe.h"
#include "tests/signals/SignalsTestSupport.h"

#include "basictools/CException.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

namespace Corvane::Test {
namespace {

using UI::SignalConnector;

// Joins two probes with one connector, so a test can make a connection, emit from mSource and read
// what arrived in mDestination.mCalls. The log capture is declared first and so covers the whole
// life of the probes. The connector comes last because it is initialised from both of them.
class Connector : public ::testing::Test
{
protected:
    LogCapture mLog{{"description", "internal"}, "signal-connector"};
    SignalProbe mSource;
    SignalProbe mDestination;
    SignalConnector mConnector{mSource, mDestination};

    // Sig and Slot build the names under which a probe creates its signals and slots on demand, so
    // looking one up is enough to bring it into being.
    static std::string Sig(UI::SignalSignature inType) { return SignalProbe::SignalName(inType); }
    static std::string Slot(UI::SignalSignature inType) { return SignalProbe::SlotName(inType); }
};

TEST_F(Connector, CallWithSignatureReachesTheSignatureOfEachIndexAndRefusesOthers)
{
    int reached = -1;
    // The tag carries the signature as its Type. Mapping that type back to an index and comparing
    // it with the requested one checks the dispatch in both directions.
    auto record = [&](auto inTag) {
        reached = UI::SignatureIndexOf<typename decltype(inTag)::Type>;
        return true;
    };
    for (int32_t type = 0; type < UI::kConnectableSignatureCount; ++type)
    {
        EXPECT_TRUE(SignalConnector::CallWithSignature(type, record));
        EXPECT_EQ(reached, type);
    }
    bool isStringInt = false;
    bool isDoubleInt = false;
    // The assignment is also the return value. The flag stays false if the index leads to another
    // signature.
    SignalConnector::CallWithSignature(7, [&](auto inTag) {
        return isStringInt = std::is_same_v<typename decltype(inTag)::Type, void(const std::string&, int)>;
    });
    SignalConnector::CallWithSignature(11, [&](auto inTag) {
        return isDoubleInt = std::is_same_v<typename decltype(inTag)::Type, void(double, int)>;
    });
    EXPECT_TRUE(isStringInt && isDoubleInt);
    EXPECT_EQ(UI::SignalSignatureName(4), "e_void_int_float");
    EXPECT_EQ(UI::SignalSignatureName(12), "e_void_string_double");

    // e_void_bytes is a named signature and still refused here, like the plain numbers 14 and -1.
    for (int32_t type : {int32_t(UI::e_void_bytes), 14, -1})
    {
        // The loop above left the last index in reached, so it is reset to show that the callback
        // does not run. The log is cleared so that each pass has to produce its own message.
        reached = -1;
        mLog.Clear();
        EXPECT_FALSE(SignalConnector::CallWithSignature(type, record));
        EXPECT_EQ(reached, -1);
        EXPECT_TRUE(HasLocatedLine(mLog, "CallWithSignature", "This signal type does not exist")) << mLog.All();
        EXPECT_TRUE(HasLine(mLog, "description", "error", "This signal type does not exist"));
    }
}

TEST_F(Connector, ASecondRegistrationKeepsTheFirstRecordAndAWrongIndexIsRefused)
{
    UI::Signal<void(int)> first;
    UI::Signal<void(int)> second;
    mSource.RegisterSignal("Moved", UI::e_void_int, &first);
    mSource.RegisterSignal("Moved", UI::e_void_int, &second);
    EXPECT_TRUE(HasLine(mLog, "internal", "warning", "[RegisterSignal] signal is registered for the second time : Moved"));
    // Comparing addresses shows which of the two signals the table kept.
    EXPECT_EQ(boost::any_cast<UI::Signal<void(int)>*>(mSource.FindSignal("Moved")->value), &first);

    int calls = 0;
    mDestination.RegisterSlot<void()>("Run", UI::e_void_void, [&] { calls += 1; });
    // The step of 100 tells the two functions apart: a total of 1 means that the first ran, once,
    // and the second did not.
    mDestination.RegisterSlot<void()>("Run", UI::e_void_void, [&] { calls += 100; });
    EXPECT_TRUE(HasLine(mLog, "internal", "warning", "[RegisterSlot] slot is registered for the second time : Run"));
    // any_cast needs the exact stored type, so this also shows that the lambda was stored as a
    // std::function<void()>.
    boost::any_cast<std::function<void()>>(mDestination.FindSlot("Run")->value)();
    EXPECT_EQ(calls, 1);

    // The connector casts by the index: a record never holds another signature than it says.
    mSource.RegisterSignal("Mislabelled", UI::e_void_string, &first);
    EXPECT_EQ(mSource.FindSignal("Mislabelled"), nullptr);
    EXPECT_TRUE(HasLine(mLog, "internal", "error", "[RegisterSignal] signal Mislabelled registered as e_void_string"));
}

TEST_F(Connector, LookupsCreateOnDemandAndTypeQueriesThrowForUnknownNames)
{
    UI::SignalInfo info;
    // FindSlot just reads the table, whereas GetSlot below creates the missing slot and fills
    // info. The order matters, as after GetSlot the name is there.
    EXPECT_EQ(mDestination.FindSlot(Slot(UI::e_void_string)), nullptr);
    ASSERT_TRUE(SignalConnector::GetSlot(mDestination, Slot(UI::e_void_string), info));
    EXPECT_EQ(info.name, Slot(UI::e_void_string));
    EXPECT_EQ(info.type, UI::e_void_string);
    EXPECT_NE(mDestination.FindSlot(Slot(UI::e_void_string)), nullptr);
    // The type query creates on demand too, since nothing has asked for this signal before.
    EXPECT_EQ(SignalConnector::GetSignalType(mSource, Sig(UI::e_void_double_int)), UI::e_void_double_int);

    // The probe can create nothing under this name, so the lookup returns false and logs a
    // warning.
    EXPECT_FALSE(SignalConnector::GetSignal(mSource, "Foo", info));
    EXPECT_TRUE(HasLocatedLine(mLog, "GetSignal", "this signal has not been created: Foo"));
    EXPECT_TRUE(HasLine(mLog, "internal", "warning", "this signal has not been created: Foo"));
    try
    {
        // Unlike GetSlot, which returns false, the type query has no value to give for an unknown
        // name and throws.
        SignalConnector::GetSlotType(mDestination, "Bar");
        FAIL() << "no exception";
    }
    catch (const CException& error)
    {
        // rfind with position 0 tests for a prefix. What follows the parenthesis is left
        // unchecked.
        EXPECT_EQ(std::string(error.what()).rfind("this slot is not registered: Bar(", 0), 0u) << error.what();
    }
    EXPECT_TRUE(HasLocatedLine(mLog, "GetSlot", "this slot has not been created: Bar"));
}

TEST_F(Connector, ACreationThatRegistersNothingIsReportedAsNeverHappening)
{
    struct Liar : SignalProbe
    {
        // Claims success without adding a record, so GetSignal has to look in the table again
        // after creation instead of relying on the returned value.
        bool RegisterSignalImpl(const std::string&) override { return true; }
    } liar;
    UI::SignalInfo info;
    EXPECT_FALSE(SignalConnector::GetSignal(liar, "Ghost", info));
    EXPECT_TRUE(HasLocatedLine(mLog, "GetSignal", "SHOULD NEVER HAPPEN - this signal is not registered: Ghost"));
    EXPECT_TRUE(HasLine(mLog, "internal", "error", "SHOULD NEVER HAPPEN"));
}

TEST_F(Connector, ADirectConnectionIsMadeOnceRecordedAndMadeAgainAfterDisconnection)
{
    ASSERT_TRUE(mConnector.Connect(Sig(UI::e_void_string_int), Slot(UI::e_void_string_int)));
    EXPECT_TRUE(mLog.All().empty()) << mLog.All();
    // The pair is already recorded and in force, so the repeat is refused and the first connection
    // stays as it was.
    EXPECT_FALSE(mConnector.Connect(Sig(UI::e_void_string_int), Slot(UI::e_void_string_int)));
    EXPECT_TRUE(HasLine(mLog, "internal", "error",
                        "[SignalConnector::Connect] connection already exists " + Sig(UI::e_void_string_int)));
    // With adapter arguments the slot is the same record: refused while the first is in force.
    EXPECT_FALSE(mConnector.Connect(Sig(UI::e_void_string_int), Slot(UI::e_void_string_int) + "('x', 1)"));

    mSource.Emit<void(const std::string&, int)>(std::string("a"), 5);
    EXPECT_EQ(mDestination.mCalls, std::vector<std::string>({"Slot_e_void_string_int('a',5)"}));
    ASSERT_EQ(mSource.GetConnections().size(), 1u);
    // The size was asserted to be 1, so begin() is the record of the connection made above.
    const auto& key = mSource.GetConnections().begin()->first;
    EXPECT_EQ(key.mSource, &mSource);
    EXPECT_EQ(key.mSignal, Sig(UI::e_void_string_int));
    // The cast selects the Slots base of the probe, whose address can differ from that of the
    // whole object.
    EXPECT_EQ(key.mDestination, static_cast<UI::Slots*>(&mDestination));
    EXPECT_EQ(key.mSlot, Slot(UI::e_void_string_int));

    // "Slot(1)" names the same record as "Slot".
    EXPECT_TRUE(mConnector.Disconnect(Sig(UI::e_void_string_int), Slot(UI::e_void_string_int) + "(1)"));
    EXPECT_TRUE(mSource.GetConnections().empty());
    mSource.Emit<void(const std::string&, int)>(std::string("b"), 6);
    // Still the one call from before the disconnection, so 'b' did not arrive.
    EXPECT_EQ(mDestination.mCalls.size(), 1u);
    // $1 passes on the first emitted argument and 9 replaces the second, so emitting 'c' and 7
    // arrives as ('c',9).
    EXPECT_TRUE(mConnector.Connect(Sig(UI::e_void_string_int), Slot(UI::e_void_string_int) + "($1, 9)"));
    mSource.Emit<void(const std::string&, int)>(std::string("c"), 7);
    EXPECT_EQ(mDestination.mCalls.back(), "Slot_e_void_string_int('c',9)");

    mLog.Clear();
    // This pair was never connected, so there is no record to erase and the call reports an error.
    EXPECT_FALSE(mConnector.Disconnect(Sig(UI::e_void_int), Slot(UI::e_void_int)));
    EXPECT_TRUE(HasLine(mLog, "internal", "error",
                        "[SignalConnector::Disconnect] connection does not exist " + Sig(UI::e_void_int)));
}

TEST_F(Connector, AConnectionEndedByItsSignalStillHasItsRecordErasedByDisconnect)
{
    ASSERT_TRUE(mConnector.Connect(Sig(UI::e_void_int), Slot(UI::e_void_int)));
    // Destroying the signal object ends the connection itself, but the record is kept apart from
    // it and remains until Disconnect erases it.
    mSource.DestroySignal<void(int)>();
    EXPECT_TRUE(mConnector.Disconnect(Sig(UI::e_void_int), Slot(UI::e_void_int)));
    EXPECT_TRUE(mSource.GetConnections().empty());
}

TEST_F(Connector, SlotsRunInTheOrderOfConnectionAndEachSourceKeepsItsOwnRecords)
{
    SignalProbe third;
    SignalProbe otherSource;
    std::vector<std::string> order;
    // Both slots write to the local order, so the emission has to happen while this test is still
    // running.
    mDestination.RegisterSlot<void(int)>("Take", UI::e_void_int, [&](int) { order.push_back("B"); });
    third.RegisterSlot<void(int)>("Take", UI::e_void_int, [&](int) { order.push_back("C"); });
    // The connector is a temporary. The connection and its record live on without it, as the
    // emission below shows.
    ASSERT_TRUE(SignalConnector(mSource, mDestination).Connect(Sig(UI::e_void_int), "Take"));
    ASSERT_TRUE(SignalConnector(mSource, third).Connect(Sig(UI::e_void_int), "Take"));
    ASSERT_TRUE(SignalConnector(otherSource, mDestination).Connect(Sig(UI::e_void_int), "Take"));
    // Records are kept by the source: two for mSource, one for otherSource, although mDestination
    // receives from both.
    EXPECT_EQ(mSource.GetConnections().size(), 2u);
    EXPECT_EQ(otherSource.GetConnections().size(), 1u);
    mSource.Emit<void(int)>(1);
    // "B" appears once, because otherSource is connected to the same slot but does not fire.
    EXPECT_EQ(order, std::vector<std::string>({"B", "C"}));
}

TEST_F(Connector, DirectPathRefusalsAreLoggedWithTheirOrigin)
{
    // Different signatures without a list.
    EXPECT_FALSE(mConnector.Connect(Sig(UI::e_void_int), Slot(UI::e_void_string)));
    EXPECT_TRUE(HasLocatedLine(mLog, "CheckConnection",
                               "The signal type e_void_int is not compatible with the slot type e_void_string"));
    EXPECT_TRUE(HasLine(mLog, "description", "error", "is not compatible"));

    // The signal is looked up first; when it fails the slot is neither looked up nor created.
    EXPECT_FALSE(mConnector.Connect("Foo", Slot(UI::e_void_int)));
    EXPECT_TRUE(HasLocatedLine(mLog, "CheckConnection", "The signal Foo does not exist in this component"));
    // This holds because no earlier step asked for the int slot. A lookup of it placed above would
    // create it and spoil the check.
    EXPECT_EQ(mDestination.FindSlot(Slot(UI::e_void_int)), nullptr);
    // An opening parenthesis without a closing one is not read as an argument list, so the whole
    // text is looked up as a name.
    EXPECT_FALSE(mConnector.Connect(Sig(UI::e_void_int), "Name("));
    EXPECT_TRUE(HasLocatedLine(mLog, "CheckConnection", "The slot Name( does not exist in this component"));

    // An empty slot function and a null signal pointer.
    mDestination.RegisterSlot("Empty", UI::e_void_int, std::function<void(int)>());
    EXPECT_FALSE(mConnector.Connect(Sig(UI::e_void_int), "Empty"));
    EXPECT_TRUE(HasLine(mLog, "internal", "error", "[SignalConnector::Connect] any_cast<boost::signals2::slot<??? *> failed "));
    // The cast gives the null pointer a signal type, so registration accepts it as a void(int)
    // signal and the refusal comes when connecting.
    mSource.RegisterSignal("Null", UI::e_void_int, static_cast<UI::Signal<void(int)>*>(nullptr));
    EXPECT_FALSE(mConnector.Connect("Null", Slot(UI::e_void_int)));
    EXPECT_TRUE(
        HasLine(mLog, "internal", "error", "[SignalConnector::Connect] any_cast<boost::signals2::signal<??? *> failed "));
    EXPECT_TRUE(mSource.GetConnections().empty());
}

TEST_F(Connector, ASignalRecordOfAnotherSignatureThrowsAndRecordsNothing)
{
    // Registration never stores such a record; the cast by the index is what would catch it.
    UI::Signal<void(double)> other;
    // Built by hand to get past RegisterSignal: the index says int while the value points to a
    // void(double) signal.
    const UI::SignalInfo wrong{"Wrong", UI::e_void_int, boost::any(&other)};
    const UI::SignalInfo empty{"Empty", UI::e_void_int, boost::any()};
    UI::SignalInfo slot;
    // The slot is a proper one, so the exceptions below can come from the signal record alone.
    ASSERT_TRUE(SignalConnector::GetSlot(mDestination, Slot(UI::e_void_int), slot));
    const auto function = boost::any_cast<std::function<void(int)>>(slot.value);
    EXPECT_THROW(SignalConnector::ConnectSameSignature<void(int)>(mSource, mDestination, wrong, slot, function),
                 boost::bad_any_cast);
    EXPECT_THROW(SignalConnector::ConnectSameSignature<void(int)>(mSource, mDestination, empty, slot, function),
                 boost::bad_any_cast);
    // The cast fails before anything is recorded, so neither attempt leaves a trace in the source.
    EXPECT_TRUE(mSource.GetConnections().empty());
}

TEST_F(Connector, AdapterPathRefusalsAreLoggedWithTheirOrigin)
{
    // The closing parenthesis alone sends the name down the adapter path, where the missing
    // opening one is an error.
    EXPECT_FALSE(mConnector.Connect(Sig(UI::e_void_int), "Name)"));
    // The message begins with a blank, after the line's own "| ".
    EXPECT_TRUE(HasLine(mLog, "description", "error", "|  Bad slot name 'Name)' : Missing parenthesis.")) << mLog.All();
    EXPECT_FALSE(mConnector.Connect("Foo", Slot(UI::e_void_int) + "(1)"));
    EXPECT_TRUE(HasLocatedLine(mLog, "ConnectWithAdapter", "The signal Foo does not exist in this component"));
    EXPECT_FALSE(mConnector.Connect(Sig(UI::e_void_int), "Bar($1)"));
    EXPECT_TRUE(HasLocatedLine(mLog, "ConnectWithAdapter", "The slot Bar does not exist in this component"));

    // The registered name ends at the first '(' and the list runs to the final ')'.
    mLog.Clear();
    // The list is what lies between the first '(' and the last ')', here the single value "a)(b",
    // which cannot be converted to int.
    EXPECT_FALSE(mConnector.Connect(Sig(UI::e_void_int), Slot(UI::e_void_int) + "(a)(b)"));
    EXPECT_TRUE(mLog.Contains("Bad value 'a)(b' for argument 1 of slot Slot_e_void_int. Expected a int.\n(exception: stoi)"))
        << mLog.All();

    // An adapter refuses an empty slot function when connecting, as the direct path does.
    mDestination.RegisterSlot("Empty", UI::e_void_string, std::function<void(const std::string&)>());
    mLog.Clear();
    // The signal sends an int and the slot takes a string, so the written 'x' bridges the two
    // signatures. The refusal is then due to the empty function.
    EXPECT_FALSE(mConnector.Connect(Sig(UI::e_void_int), "Empty('x')"));
    EXPECT_TRUE(HasLine(mLog, "internal", "error", "[SignalConnector::Connect] any_cast<boost::signals2::slot<??? *> failed "));
    EXPECT_TRUE(mSource.GetConnections().empty());

    // Disconnect uses a name without '(' whole, and reports its lookups as operator().
    EXPECT_FALSE(mConnector.Disconnect(Sig(UI::e_void_int), "Name)"));
    EXPECT_TRUE(HasLocatedLine(mLog, "operator()", "The slot Name) does not exist in this component"));
    EXPECT_FALSE(mConnector.Disconnect("Foo", Slot(UI::e_void_int)));
    EXPECT_TRUE(HasLocatedLine(mLog, "operator()", "The signal Foo does not exist in this component"));
}

} // namespace
} // namespace Corvane::Test
