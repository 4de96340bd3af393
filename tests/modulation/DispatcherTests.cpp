// The signal dispatcher as a view's actions declare it: its declaration and refusals, what each
// mode sends its children for each call, the gates' sequences, enabling and re-emitting, and a
// child whose slot does not exist.
#include "jucecorvanelib/src/actions/SignalDispatcher.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/common/LogCapture.h"
#include "basictools/CException.h"

#include <gtest/gtest.h>

#include <boost/any.hpp>

#include <functional>
#include <sstream>

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::DeclarativeUI;

namespace
{

// An action that writes every call of its slots into the shared journal as
// "<title>.<slot>(<arguments>)", and sends "Int" (int) and "Tick" ().
class Probe : public ISmartComponentListener, public Signals, public Slots
{
public:
    // The journal is held by reference, so the string has to outlive every call that can reach
    // this probe's slots. Probes built on the same journal write into it in the order they are
    // called, which lets a test check the order across targets.
    Probe(const std::string& inTitle, std::string& ioJournal) : ISmartComponentListener(inTitle), mJournal(ioJournal)
    {
        RegisterSignal("Int", e_void_int, &mInt);
        RegisterSignal("Tick", e_void_void, &mTick);
        // The template arguments and the signature tag say the same thing twice and have to agree.
        // The compiler does not check the pair, so a new slot needs both changed together.
        Record<>("Void", e_void_void);
        Record<int>("Int", e_void_int);
        Record<int, int>("IntInt", e_void_int_int);
        Record<const std::string&>("Str", e_void_string);
        Record<const std::string&, int>("StrInt", e_void_string_int);
        Record<double>("Dbl", e_void_double);
        Record<double, double>("DblDbl", e_void_double_double);
        Record<double, int>("DblInt", e_void_double_int);
    }
    // The body of a destructor runs before members and bases go, so incoming connections are cut
    // while the probe is still whole. The slot lambdas capture this and use mName and mJournal.
    ~Probe() override { DisconnectIncoming(); }

    Signal<void(int)> mInt;
    Signal<void()> mTick;

private:
    // Args appears in no parameter, so it cannot be deduced and callers spell it out:
    // Record<>("Void", ...) makes a void() slot, Record<int, int> a void(int, int) one.
    template <class... Args>
    void Record(const char* inName, SignalSignature inType)
    {
        // The lambda keeps inName as a bare pointer. That works because the constructor passes
        // string literals, which live as long as the program; a temporary string's c_str() would
        // dangle by the first call.
        RegisterSlot<void(Args...)>(inName, inType, [this, inName](Args... inArgs) {
            std::ostringstream text;
            text << mName << "." << inName << "(";
            // Starts empty and becomes a comma after the first argument, so ("s", 1) is written as
            // (s,1). With no arguments the fold below expands to nothing and the variable goes
            // unused, hence the attribute.
            [[maybe_unused]] const char* separator = "";
            ((text << separator << inArgs, separator = ","), ...);
            // Entries follow each other with nothing in between, so two calls read
            // "A.Int(2)A.Int(0)". Numbers take the stream's default form: 2.0 appears as 2 and 0.5
            // as 0.5.
            mJournal += text.str() + ")";
        });
    }
    std::string& mJournal;
};

// Adds the element "probe" to what the test builder can create, handing the fixture's journal to
// each probe it makes.
class ProbeBuilder : public Corvane::Test::TestBuilder
{
public:
    ProbeBuilder(SmartComponent* inView, std::string& ioJournal) : TestBuilder(inView, 0), mJournal(ioJournal) {}
    ISmartComponentListener* CreateCustomAction(const Node& inNode, const std::string& inTitle) override
    {
        // The name is compared through its length, so it need not end in a zero. Any other element
        // gives null, as no custom action is made for it here.
        return std::string_view(inNode.name(), inNode.name_size()) == "probe" ? new Probe(inTitle, mJournal) : nullptr;
    }

private:
    std::string& mJournal;
};

// Holds one view, one builder and one journal at a time. A test may call BuildActions repeatedly;
// each call replaces all three contents, so references taken from D() or GetAction before it must
// not be used afterwards.
class DispatcherAction : public Corvane::Test::BuilderTest
{
protected:
    // The actions after the probes "A" and "B" and a component "Knob"; the constant TWO exists.
    bool BuildActions(const std::string& inActions)
    {
        // The old builder goes first, since it was given a raw pointer to the view that is
        // replaced below. Clearing the journal after that also drops whatever the old actions
        // might write on their way out.
        mBuilder.reset();
        mJournal.clear();
        mView = std::make_unique<SmartComponent>("View Component");
        mView->setSize(400, 300);
        // The builder takes the view as a raw pointer, so the view has to exist, with its size
        // set, before this line and stay until the builder is reset.
        mBuilder = std::make_unique<ProbeBuilder>(mView.get(), mJournal);
        // The probes come before inActions, so a dispatcher's targets and its src can name "A" and
        // "B". SLOT is a string constant with the value Int: a target written slot="SLOT" ends up
        // on the slot "Int".
        return mBuilder->BuildUI(Write("gui.xml", R"x(<gui><constants><double name="TWO" value="2"/>
            <string name="SLOT" value="Int"/></constants>
            <components x="0" y="0" w="PW" h="PH"><smartcomponent title="Knob" x="0" y="0" w="10" h="10"/></components>
            <actions><probe title="A"/><probe title="B"/>)x" + inActions + "</actions></gui>"),
                                 "");
    }
    // Valid only after a build that declared an action titled "D". The cast to a reference throws
    // std::bad_cast if that action is of another type.
    SignalDispatcher& D() { return dynamic_cast<SignalDispatcher&>(*mBuilder->GetAction("D")); }
    template <class Sig, class... Args>
    void Call(const std::string& inSlot, Args... inArgs)
    {
        // A slot is looked up by its registered name, generated ones included, such as
        // "Void_AddIdx_2". The assertion below leaves this helper only; the calling test goes on
        // and fails at the end.
        const SignalInfo* info = D().FindSlot(inSlot);
        ASSERT_NE(info, nullptr) << inSlot;
        // The cast must name the stored type exactly, otherwise boost throws bad_any_cast. That is
        // why callers write void(S, int) with S a const reference: a signature with a plain
        // std::string is another type.
        boost::any_cast<std::function<Sig>>(info->value)(inArgs...);
    }
    using S = const std::string&;
    std::string mJournal;
};

TEST_F(DispatcherAction, ReadsItsDeclaration)
{
    // The count is an expression cut toward zero: 2.9 gives 2, -0.5 gives 0, and TWO + 1 gives 3
    // through the constant. The arguments stay text, so "_" comes back as written.
    const struct
    {
        const char* attributes;
        const char* mode;
        uint32_t generated;
        std::vector<std::string> arguments;
    } cases[] = {
        {R"(slot_transfered="Void_AddIdx" nb-generated-slots="2.9")", "Void_AddIdx", 2, {}},
        {R"(slot_transfered="Void_AddIdx" nb-generated-slots="-0.5")", "Void_AddIdx", 0, {}},
        {R"(slot_transfered="Void_AddIdx" nb-generated-slots="TWO + 1")", "Void_AddIdx", 3, {}},
        {R"(slot_transfered="ReindexVoid" arguments="3,_,0")", "ReindexVoid", 0, {"3", "_", "0"}},
        {R"(slot_transfered="ReindexVoid" arguments=",1,2")", "ReindexVoid", 0, {"1", "2"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        // A failed build has to end the test here, because the lines below dereference the action
        // "D".
        ASSERT_TRUE(BuildActions(std::string("<signal_dispatcher title=\"D\" ") + c.attributes +
                                 R"(><target title="A" slot="Int"/></signal_dispatcher>)"))
            << Error();
        EXPECT_EQ(D().GetMode(), c.mode);
        EXPECT_EQ(D().GetGeneratedSlotCount(), c.generated);
        EXPECT_EQ(D().GetArguments(), c.arguments);
    }

    // The arguments as written: empty items kept, blanks kept, one leading comma dropped.
    using V = std::vector<std::string>;
    EXPECT_EQ(SignalDispatcher::SplitArguments("1,,_"), (V{"1", "", "_"}));
    // The empty item after a trailing comma is kept on purpose: it is what makes ReindexVoid
    // refuse arguments="1," with the message about the bad argument "".
    EXPECT_EQ(SignalDispatcher::SplitArguments("1,2,"), (V{"1", "2", ""}));
    EXPECT_EQ(SignalDispatcher::SplitArguments(""), (V{""}));
    EXPECT_EQ(SignalDispatcher::SplitArguments(" 1"), (V{" 1"}));
}

TEST_F(DispatcherAction, RefusesWhatItsModeCannotUse)
{
    // Each text is compared in full, so wording, quotes and even double spaces count. Where the
    // XML itself contains a parenthesis followed by a quote, as in "Name)", the raw string needs
    // the ~ delimiter, or it would end there.
    const struct
    {
        const char* actions;
        const char* message;
    } cases[] = {
        {R"(<signal_dispatcher title="D"/>)", "Attribute (slot_transfered) required not defined"},
        {R"(<signal_dispatcher title="D" slot_transfered="SignalAllVoid"><child/></signal_dispatcher>)",
         "[SIGNAL DISPATCHER] Unknown node child"},
        {R"(<signal_dispatcher title="D" slot_transfered="SignalAllVoid"><target slot="Int"/></signal_dispatcher>)",
         "SignalDispatcher : a child with no title can't have any attributes"},
        {R"(<signal_dispatcher title="D" slot_transfered="SignalAllVoid"><target title="Z" slot="Int"/></signal_dispatcher>)",
         "The SignalDispatcher target component \"Z\" has not been found."},
        {R"(<signal_dispatcher title="D" slot_transfered="SignalAllVoid"><target title="A"/></signal_dispatcher>)",
         "Attribute (slot) required not defined"},
        {R"(<signal_dispatcher title="D" slot_transfered="signalallvoid"/>)",
         "The SignalDispatcher D cannot handle slot signalallvoid"},
        {R"~(<signal_dispatcher title="D" slot_transfered="Name)"/>)~", "The SignalDispatcher D cannot handle slot Name)"},
        {R"(<signal_dispatcher title="D" slot_transfered="TransfertVoidToChildren" arguments="1"/>)",
         "SignalDispatcher D: \"arguments\" are useless for slot TransfertVoidToChildren"},
        {R"(<signal_dispatcher title="D" slot_transfered="SignalAllInt" arguments=""/>)",
         "SignalDispatcher D: \"arguments\" are useless for slot SignalAllInt"},
        {R"(<signal_dispatcher title="D" slot_transfered="Void_AddIdx"><target title="A" slot="Int"/><target title="B" slot="Int"/></signal_dispatcher>)",
         "The SignalDispatcher D cannot have more than one child for slot Void_AddIdx"},
        {R"(<signal_dispatcher title="D" slot_transfered="And"><target title="A" slot="Int"/></signal_dispatcher>)",
         "SignalDispatcher D: slot And requires a 'nb-generated-slots' attribute"},
        {R"(<signal_dispatcher title="D" slot_transfered="OrVoid" nb-generated-slots="1"/>)",
         "The SignalDispatcher D must have at least one child for slot OrVoid"},
        {R"(<signal_dispatcher title="D" slot_transfered="ReindexVoid"/>)",
         "SignalDispatcher D: must have an \"arguments\" attribute for slot ReindexVoid"},
        {R"(<signal_dispatcher title="D" slot_transfered="ReindexVoid" arguments="1,a"/>)",
         "SignalDispatcher D: bad argument \"a\"  for ReindexVoid. Expected integer or \"_\"."},
        {R"(<signal_dispatcher title="D" slot_transfered="ReindexVoid" arguments="12_"/>)",
         "SignalDispatcher D: bad argument \"12_\"  for ReindexVoid. Expected integer or \"_\"."},
        {R"(<signal_dispatcher title="D" slot_transfered="ReindexVoid" arguments="1,"/>)",
         "SignalDispatcher D: bad argument \"\"  for ReindexVoid. Expected integer or \"_\"."},
        {R"(<signal_dispatcher title="D" slot_transfered="DropString"><target title="A" slot="Void"/><target title="B" slot="Void"/></signal_dispatcher>)",
         "The SignalDispatcher D must have exactly one child for slot DropString"},
        {R"(<signal_dispatcher title="D" slot_transfered="DropInt" nb-generated-slots="1"><target title="A" slot="Void"/></signal_dispatcher>)",
         "SignalDispatcher D: slot DropInt doesn't use 'nb-generated-slots' attribute."},
    };
    // The checks in this loop are non-fatal, so one wrong message does not hide the cases after
    // it; the trace names the declaration that failed.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.actions);
        EXPECT_FALSE(BuildActions(c.actions));
        EXPECT_EQ(Error(), c.message);
    }
    // A connection's source needs both attributes.
    EXPECT_FALSE(BuildActions(R"(<signal_dispatcher title="D" slot_transfered="SignalAllVoid" src="A"/>)"));
}

TEST_F(DispatcherAction, EachModeSendsItsChildren)
{
    Corvane::Test::LogCapture log({"gui"}, "modulation_dispatcher_modes");
    // Three children: A at index 0, an untitled placeholder at 1 and B at 2. The placeholder takes
    // up an index but receives nothing.
    const std::string two = R"(<target title="A" slot="SLOT"/><target/><target title="B" slot="Int"/>)";
    // Reindex modes use the incoming index to pick an item of the arguments and send that item
    // instead. With "3,_,0", index 0 sends 3, index 1 meets the underscore and sends nothing,
    // index 2 sends 0, and index 3 is past the end and is logged. ReindexInt1 replaces the first
    // of two values, so (1, 7) becomes (20, 7) with "10,20"; ReindexInt2 replaces the second, so
    // (7, 1) becomes (7, 20).
    const struct
    {
        std::string actions;
        // Kept as a function because the dispatcher does not exist while the table is being
        // filled. The loop builds the case's actions first, and D() inside the call then finds
        // that case's dispatcher.
        std::function<void()> calls;
        // The whole journal, in order. For SignalAllInt the first Reemit adds nothing, as no value
        // has come in yet; 4 then goes to A and B, and the second Reemit sends it to both again.
        const char* journal;
        const char* logged;   // a line the calls log, or nothing
    } cases[] = {
        {R"(<signal_dispatcher title="D" slot_transfered="TransfertIntToChildren">)" + two + "</signal_dispatcher>",
         [&] {
             // The value comes first and the child's index second: 5 goes to index 2, which is B.
             Call<void(int, int)>("TransfertIntToChildren", 5, 2);
             Call<void(int, int)>("TransfertIntToChildren", 6, 1);   // the placeholder
             // Index 3 is one past the last child, so nothing is sent and the log line names the
             // index.
             Call<void(int, int)>("TransfertIntToChildren", 7, 3);
         },
         "B.Int(5)", "The SignalDispatcher D doesnt have children index 3"},
        {R"(<signal_dispatcher title="D" slot_transfered="TransfertVoidToChildren"><target title="A" slot="Void"/><target title="Knob" slot="SetEnabledVoid"/></signal_dispatcher>)",
         [&] { Call<void(int)>("TransfertVoidToChildren", 0); Call<void(int)>("TransfertVoidToChildren", -1); },
         "A.Void()", "The SignalDispatcher D doesnt have children index -1"},
        {R"(<signal_dispatcher title="D" slot_transfered="TransfertStringToChildren"><target title="A" slot="Str"/></signal_dispatcher>)",
         [&] { Call<void(S, int)>("TransfertStringToChildren", std::string("x"), 0); }, "A.Str(x)", nullptr},
        {R"(<signal_dispatcher title="D" slot_transfered="Void_AddIdx" nb-generated-slots="3"><target title="A" slot="Int"/></signal_dispatcher>)",
         [&] { Call<void()>("Void_AddIdx_2"); Call<void()>("Void_AddIdx_0"); }, "A.Int(2)A.Int(0)", nullptr},
        {R"(<signal_dispatcher title="D" slot_transfered="String_AddIdx" nb-generated-slots="2"><target title="A" slot="StrInt"/></signal_dispatcher>)",
         [&] { Call<void(S)>("String_AddIdx_1", std::string("s")); }, "A.StrInt(s,1)", nullptr},
        {R"(<signal_dispatcher title="D" slot_transfered="Double_AddIdx" nb-generated-slots="2"><target title="A" slot="DblInt"/></signal_dispatcher>)",
         [&] { Call<void(double)>("Double_AddIdx_1", 0.5); }, "A.DblInt(0.5,1)", nullptr},
        // Without a child the generated slots reach nobody.
        {R"(<signal_dispatcher title="D" slot_transfered="Void_AddIdx" nb-generated-slots="1"/>)",
         [&] { Call<void()>("Void_AddIdx_0"); }, "", nullptr},
        {R"~(<signal_dispatcher title="D" slot_transfered="SignalAllVoid"><target title="A" slot="Void"/><target title="B" slot="Int(7)"/></signal_dispatcher>)~",
         [&] { Call<void()>("SignalAllVoid"); }, "A.Void()B.Int(7)", nullptr},
        {R"(<signal_dispatcher title="D" slot_transfered="SignalAllInt">)" + two + "</signal_dispatcher>",
         [&] { Call<void()>("Reemit"); Call<void(int)>("SignalAllInt", 4); Call<void()>("Reemit"); },
         "A.Int(4)B.Int(4)A.Int(4)B.Int(4)", nullptr},
        {R"(<signal_dispatcher title="D" slot_transfered="SignalAllString"><target title="A" slot="Str"/></signal_dispatcher>)",
         [&] { Call<void(S)>("SignalAllString", std::string("t")); Call<void()>("Reemit"); }, "A.Str(t)A.Str(t)",
         nullptr},
        {R"(<signal_dispatcher title="D" slot_transfered="SignalAllStringInt"><target title="A" slot="StrInt"/></signal_dispatcher>)",
         [&] { Call<void(S, int)>("SignalAllStringInt", std::string("t"), 3); Call<void()>("Reemit"); },
         "A.StrInt(t,3)A.StrInt(t,3)", nullptr},
        {R"(<signal_dispatcher title="D" slot_transfered="SignalAllDoubleDouble"><target title="A" slot="DblDbl"/></signal_dispatcher>)",
         [&] { Call<void(double, double)>("SignalAllDoubleDouble", 1.5, 2.0); Call<void()>("Reemit"); },
         "A.DblDbl(1.5,2)A.DblDbl(1.5,2)", nullptr},
        {R"(<signal_dispatcher title="D" slot_transfered="SignalAllDouble"><target title="A" slot="Dbl"/></signal_dispatcher>)",
         [&] { Call<void(double)>("SignalAllDouble", 0.25); Call<void()>("Reemit"); }, "A.Dbl(0.25)A.Dbl(0.25)",
         nullptr},
        {R"(<signal_dispatcher title="D" slot_transfered="ReindexVoid" arguments="3,_,0"><target title="A" slot="Int"/></signal_dispatcher>)",
         [&] { for (int i : {0, 1, 2, 3}) Call<void(int)>("ReindexVoid", i); }, "A.Int(3)A.Int(0)",
         "Index 3 out of range for SignalDispatcher D in Reindex mode."},
        {R"(<signal_dispatcher title="D" slot_transfered="ReindexInt1" arguments="10,20"><target title="A" slot="IntInt"/></signal_dispatcher>)",
         [&] { Call<void(int, int)>("ReindexInt1", 1, 7); Call<void(int, int)>("ReindexInt1", -1, 7); },
         "A.IntInt(20,7)", "Index -1 out of range for SignalDispatcher D in Reindex_IdxFirst mode."},
        {R"(<signal_dispatcher title="D" slot_transfered="ReindexInt2" arguments="10,20"><target title="A" slot="IntInt"/></signal_dispatcher>)",
         [&] { Call<void(int, int)>("ReindexInt2", 7, 1); }, "A.IntInt(7,20)", nullptr},
        {R"(<signal_dispatcher title="D" slot_transfered="ReindexString" arguments="4"><target title="A" slot="StrInt"/></signal_dispatcher>)",
         [&] { Call<void(S, int)>("ReindexString", std::string("r"), 0); }, "A.StrInt(r,4)", nullptr},
        // Without a child every item but the underscore is out of range.
        {R"(<signal_dispatcher title="D" slot_transfered="ReindexVoid" arguments="_,5"/>)",
         [&] { Call<void(int)>("ReindexVoid", 0); Call<void(int)>("ReindexVoid", 1); }, "",
         "Index 1 out of range for SignalDispatcher D in Reindex mode."},
        {R"(<signal_dispatcher title="D" slot_transfered="DropString"><target title="A" slot="Void"/></signal_dispatcher>)",
         [&] { Call<void(S)>("DropString", std::string("x")); }, "A.Void()", nullptr},
        {R"(<signal_dispatcher title="D" slot_transfered="DropStringInt"><target title="A" slot="Void"/></signal_dispatcher>)",
         [&] { Call<void(S, int)>("DropStringInt", std::string("x"), 1); }, "A.Void()", nullptr},
        {R"(<signal_dispatcher title="D" slot_transfered="DropInt"><target title="A" slot="Void"/></signal_dispatcher>)",
         [&] { Call<void(int)>("DropInt", 3); }, "A.Void()", nullptr},
        {R"(<signal_dispatcher title="D" slot_transfered="DropIntInt"><target title="A" slot="Void"/></signal_dispatcher>)",
         [&] { Call<void(int, int)>("DropIntInt", 3, 4); }, "A.Void()", nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.actions);
        ASSERT_TRUE(BuildActions(c.actions)) << Error();
        // Cleared after the build, so that what is checked below comes from the calls alone.
        log.Clear();
        c.calls();
        EXPECT_EQ(mJournal, c.journal);
        // A case without an expected line is the stricter one: its calls must log nothing at all.
        // With a line given, other lines may stand beside it.
        if (c.logged != nullptr)
            EXPECT_TRUE(log.Contains(c.logged)) << log.All();
        else
            EXPECT_EQ(log.All(), "");
    }
}

// Child indexes and signal names are counted differently. The placeholder is a child but gets no
// signal, so B is child 2, counted from 0, while its signal is "__2", counted from 1 over the
// titled targets.
TEST_F(DispatcherAction, NamesTheSignalsOfItsTargetsOnly)
{
    ASSERT_TRUE(BuildActions(R"(<signal_dispatcher title="D" slot_transfered="SignalAllInt">
        <target title="A" slot="Int"/><target/><target title="B" slot="Int"/></signal_dispatcher>)"))
        << Error();
    ASSERT_EQ(D().GetChildren().size(), 3u);
    EXPECT_NE(D().FindSignal("__1"), nullptr);
    EXPECT_NE(D().FindSignal("__2"), nullptr);
    EXPECT_EQ(D().FindSignal("__3"), nullptr);
    EXPECT_EQ(D().GetChildren()[2].mTitle, "B");
}

TEST_F(DispatcherAction, GatesEmitWhenTheirResultChanges)
{
    // In the first case, And_0 = 1 leaves input 1 off and sends the first result, 0; And_1 = 1
    // sends 1; And_1 = 3 changes nothing; AndNot_0 = 1 turns input 0 off and sends 0. In the
    // second, -2 turns input 1 on neither through And_1 nor through AndNot_1, so the result stays
    // 0 and is sent once. With always-evaluate-and-signal, an unchanged result is sent again.
    const struct
    {
        const char* mode;
        const char* extra;
        std::vector<std::pair<const char*, int>> inputs;
        const char* journal;
    } cases[] = {
        {"And", "", {{"And_0", 1}, {"And_1", 1}, {"And_1", 3}, {"AndNot_0", 1}}, "A.Int(0)A.Int(1)A.Int(0)"},
        {"And", "", {{"And_0", 1}, {"And_1", -2}, {"AndNot_1", -2}}, "A.Int(0)"},
        {"Or", "", {{"Or_1", 1}, {"Or_0", 1}, {"Or_1", 0}, {"Or_0", 0}}, "A.Int(1)A.Int(0)"},
        {"Or", R"(always-evaluate-and-signal="true")", {{"Or_1", 1}, {"Or_0", 1}}, "A.Int(1)A.Int(1)"},
        {"OrVoid", "", {{"OrNot_0", 0}, {"Or_1", 1}, {"Or_0", 0}}, "A.Void()"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mode);
        // Modes with "Void" in their name send a signal without a value, so their target must be
        // the probe's "Void" slot; the others send the result as an int.
        const std::string slot = std::string(c.mode).find("Void") != std::string::npos ? "Void" : "Int";
        ASSERT_TRUE(BuildActions(std::string(R"(<signal_dispatcher title="D" nb-generated-slots="2" slot_transfered=")") +
                                 c.mode + "\" " + c.extra + R"(><target title="A" slot=")" + slot +
                                 R"("/></signal_dispatcher>)"))
            << Error();
        // Or_0 and OrNot_0 drive the same input. In the OrVoid case, OrNot_0 = 0 turns input 0 on
        // and sends; Or_0 = 0 later turns it off, but input 1 is on by then, so the result holds.
        // The slots are named after the gate, without "Void".
        for (const auto& [name, value] : c.inputs)
            Call<void(int)>(name, value);
        EXPECT_EQ(mJournal, c.journal);
    }

    // One input: the result goes true, false, true; only the true ones are sent.
    ASSERT_TRUE(BuildActions(R"(<signal_dispatcher title="D" slot_transfered="AndVoid" nb-generated-slots="1">
        <target title="A" slot="Void"/></signal_dispatcher>)"));
    // The 0 in the middle matters: without it the result would stay true and the second 1 would
    // send nothing.
    for (int value : {1, 0, 1})
        Call<void(int)>("And_0", value);
    EXPECT_EQ(mJournal, "A.Void()A.Void()");
}

TEST_F(DispatcherAction, StoresWhileDisabledAndReemitsOnceEnabled)
{
    // "Tick" carries no value while SignalAllInt wants an int, so the connection supplies the 1
    // written in the parentheses.
    ASSERT_TRUE(BuildActions(R"~(<signal_dispatcher title="D" slot_transfered="SignalAllInt(1)" src="A" signal="Tick">
        <target title="B" slot="Int"/></signal_dispatcher>)~"))
        << Error();
    auto& a = dynamic_cast<Probe&>(*mBuilder->GetAction("A"));
    a.mTick();   // through the adapter of the connection: SignalAllInt (1)
    EXPECT_EQ(mJournal, "B.Int(1)");
    // Values above zero enable, zero and negative ones disable. The last entry has to be a
    // disabling one, because the steps after the loop rely on the dispatcher being off.
    for (const auto& [enable, expected] : std::vector<std::pair<int, bool>>{{0, false}, {7, true}, {-3, false}})
    {
        Call<void(int)>("Enable", enable);
        EXPECT_EQ(D().IsEnabled(), expected) << enable;
    }
    mJournal.clear();
    // The call sends nothing, but its value is stored, replacing the earlier 1. Reemit is silent
    // too while the dispatcher is off.
    Call<void(int)>("SignalAllInt", 4);
    Call<void()>("Reemit");
    EXPECT_EQ(mJournal, "");
    Call<void(int)>("Enable", 1);
    Call<void()>("Reemit");
    // One entry, with the 4 that arrived while disabled: the stored value goes out once, not once
    // for each attempt made in between.
    EXPECT_EQ(mJournal, "B.Int(4)");
}

TEST_F(DispatcherAction, AChildWhoseSlotIsMissingFailsTheBuild)
{
    Corvane::Test::LogCapture log({"gui"}, "modulation_dispatcher_connect");
    // The first target is valid and the second names a slot B does not have; one such child is
    // enough to refuse the build.
    EXPECT_FALSE(BuildActions(R"(<signal_dispatcher title="D" slot_transfered="SignalAllInt">
        <target title="A" slot="Int"/><target title="B" slot="Nothing"/></signal_dispatcher>)"));
    // The error names only the dispatcher. Which slot of which component failed is found in the
    // log line checked next.
    EXPECT_EQ(Error(), "SignalDispatcher D: failed to connect to children slots.");
    EXPECT_TRUE(log.Contains("SignalDispatcher D: Can't connect SignalAllInt to slot Nothing of component B"))
        << log.All();

    // A programmatic user keeps the dispatcher after the refusal: its "__" entries stay sound.
    std::string journal;
    // Declared after the journal and before the dispatcher: locals are destroyed in reverse order,
    // so the probe outlives the dispatcher that points to it, and the journal outlives both.
    Probe a("A", journal);
    SignalDispatcher dispatcher("P", "SignalAllInt", 0, {});
    // The missing slot comes first, so "__1" below belongs to the target that could not be
    // connected.
    dispatcher.AddTarget(&a, "A", "Nothing");
    dispatcher.AddTarget(&a, "A", "Int");
    // Used directly, the dispatcher reports the failure by throwing, where BuildUI returns false
    // and keeps the text for Error().
    EXPECT_THROW(dispatcher.CheckAndRecordSlots(), Corvane::CException);
    // The entry holds a pointer to the signal, not a copy, so the signal must still exist after
    // the throw. Emitting 3 through it then reaches no slot, and the journal stays empty.
    const SignalInfo* signal = dispatcher.FindSignal("__1");
    ASSERT_NE(signal, nullptr);
    (*boost::any_cast<Signal<void(int)>*>(signal->value))(3);
    EXPECT_EQ(journal, "");
}

TEST_F(DispatcherAction, ATitleNamesAComponentBeforeAnAction)
{
    ASSERT_TRUE(BuildActions(R"(<signal_dispatcher title="D" slot_transfered="SignalAllInt">
        <target title="Knob" slot="SetEnabled"/></signal_dispatcher>)"))
        << Error();
    // The cast turns the component into its Slots base before comparing, as mTarget is compared as
    // that part of the object, whose address may differ from the component's own.
    EXPECT_EQ(D().GetChildren()[0].mTarget, static_cast<Slots*>(Find("Knob")));
}

} // namespace
