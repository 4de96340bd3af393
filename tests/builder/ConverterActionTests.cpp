// The discrete converters and the parameter-change notifier as a view's actions declare them: the
// values of each type they send, their slots, their parameter binding, their refusals; and the
// notifier's bursts.
#include "jucecorvanelib/src/actions/DiscreteParamConverter.h"
#include "jucecorvanelib/src/actions/ParamChangedNotifier.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/widgets/FakeParameterBank.h"

#include <gtest/gtest.h>

#include <boost/any.hpp>

#include <sstream>

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::DeclarativeUI;
using Corvane::Test::UiSession;

namespace
{

// Sends "Index" (int), "Tick" () and "Name" (string); records what its slots receive, each value
// followed by ";" and the values of one call joined by ",".
class Probe : public ISmartComponentListener, public Signals, public Slots
{
public:
    // Signals and slots are registered under the names that the documents below use in their
    // "signal" and "slot" attributes. Each registration also gives the signature; a connection
    // between differing ones is refused, as the "Refusals" cases show with "Str" for an int
    // converter.
    Probe() : ISmartComponentListener("P")
    {
        RegisterSignal("Index", e_void_int, &mIndex);
        RegisterSignal("Tick", e_void_void, &mTick);
        RegisterSignal("Name", e_void_string, &mName);
        Record<const std::string&>("Str", e_void_string);
        Record<int>("Int", e_void_int);
        Record<double>("Dbl", e_void_double);
        Record<const std::string&, int>("StrInt", e_void_string_int);
        Record<int, int>("IntInt", e_void_int_int);
        Record<int, int, int>("IntIntInt", e_void_int_int_int);
        Record<double, double>("DblDbl", e_void_double_double);
        // Registered by hand because "Record" with no arguments would leave a bare ";". The text
        // "();" makes a call without values readable in the expected strings.
        RegisterSlot<void()>("Void", e_void_void, [this]() { mReceived += "();"; });
    }
    // The slots capture this and append to mReceived, so the incoming connections are cut here, in
    // the destructor's body, while the members still exist.
    ~Probe() override { DisconnectIncoming(); }

    Signal<void(int)> mIndex;
    Signal<void()> mTick;
    Signal<void(const std::string&)> mName;
    std::string mReceived;

private:
    // Args must be spelled out by the caller and match inType, since nothing in the parameters
    // lets the compiler deduce them.
    template <class... Args>
    void Record(const char* inName, SignalSignature inType)
    {
        RegisterSlot<void(Args...)>(inName, inType, [this](Args... inArgs) {
            // The stream's default number format decides the expected texts: a double 2.0 is
            // written "2" and 1.25 as "1.25".
            std::ostringstream text;
            // Empty for the first value and "," from then on, as the fold below runs left to
            // right. The call ("y", 2) thus gives "y,2" and, with the closing mark, "y,2;".
            const char* separator = "";
            ((text << separator << inArgs, separator = ","), ...);
            mReceived += text.str() + ";";
        });
    }
};

class ProbeBuilder : public Corvane::Test::TestBuilder
{
public:
    using TestBuilder::TestBuilder;
    ISmartComponentListener* CreateCustomAction(const Node& inNode, const std::string&) override
    {
        // The name is compared by its stated length, so it needs no terminating zero. Every
        // element name other than "probe" yields nullptr.
        return std::string_view(inNode.name(), inNode.name_size()) == "probe" ? new Probe() : nullptr;
    }
};

class ConverterActions : public Corvane::Test::BuilderTest
{
protected:
    // The keys are the parameter ids. "Wave" starts at item 2, "Square", so that a converter
    // sending its current item can be told from one sending item 0. "Level" has no item texts and
    // serves as the parameter that is not discrete.
    ConverterActions()
    {
        mParams[0] = {"Wave", {"Sine", "Saw", "Square", "Noise"}, 2};
        mParams[1] = {"Level", {}, 0, 0.25f};
        mParams[2] = {"Mode", {"A", "B"}, 0};
    }
    // The actions after a probe "P"; the constants FIVE (double), RED (colour) and WORD exist.
    bool BuildActions(const std::string& inActions)
    {
        // The old builder holds a plain pointer to the old view, so it must go before the
        // assignment to mView destroys that view. Tests call this function several times, which
        // makes the order matter.
        mBuilder.reset();
        mView = std::make_unique<SmartComponent>("View Component");
        mView->setSize(400, 300);
        mBuilder = std::make_unique<ProbeBuilder>(mView.get(), 0);
        // Must precede BuildUI, which looks up the "param" attributes while it reads the actions.
        mBuilder->mParams = mParams;
        // The probe stands ahead of inActions so that these can name "P" as source or destination.
        // The result is false on a refused document, with the reason left in the builder's last
        // error.
        return mBuilder->BuildUI(Write("gui.xml", R"x(<gui><constants><double name="FIVE" value="5"/>
            <color name="RED" value="#ff0000"/><string name="WORD" value="five"/></constants><components x="0" y="0" w="PW" h="PH"/>
            <actions><probe title="P"/>)x" + inActions + "</actions></gui>"),
                                 "");
    }
    // Looked up anew on each call, because every BuildActions makes a new probe with an empty
    // mReceived. A reference must not be kept across a rebuild.
    Probe& P() { return dynamic_cast<Probe&>(*mBuilder->GetAction("P")); }
    template <class T>
    T& Action(const std::string& inTitle)
    {
        // The cast is to a reference, so an action of another class throws std::bad_cast and fails
        // the test at once.
        return dynamic_cast<T&>(*mBuilder->GetAction(inTitle));
    }
    // Calls a slot directly, without a signal or connection. Sig has to be the exact signature the
    // slot was registered with, including "const std::string&" for a text.
    template <class Sig, class... Args>
    void CallSlot(Slots& ioSlots, const std::string& inName, Args... inArgs)
    {
        const SignalInfo* info = ioSlots.FindSlot(inName);
        // A fatal assertion only leaves the function it stands in, which must return void. The
        // calling test therefore goes on after an unknown slot name, with the failure recorded.
        ASSERT_NE(info, nullptr) << inName;
        // A Sig other than the registered one makes any_cast throw boost::bad_any_cast instead of
        // calling through the wrong type.
        boost::any_cast<std::function<Sig>>(info->value)(inArgs...);
    }
};

TEST_F(ConverterActions, EachTypeSendsItsChildsValues)
{
    // Attributes may hold constants or sums: "FIVE * 2" gives 10 and "FIVE / 4" gives 1.25.
    // Colours leave as eight upper-case digits: "#ff0000" gains a leading FF and becomes
    // "FFFF0000", while "#00ff0080" already has eight and keeps their order.
    const struct
    {
        const char* type;
        const char* children;
        const char* slot;
        const char* received;   // for "Index" 1, then 0
    } cases[] = {
        {"string", R"(<child string="a"/><child string="WORD"/>)", "Str", "five;a;"},
        {"color", R"(<child color="#00ff0080"/><child color="RED"/>)", "Str", "FFFF0000;00FF0080;"},
        {"int", R"(<child int="7"/><child int="FIVE * 2"/>)", "Int", "10;7;"},
        {"double", R"(<child double="0.5"/><child double="FIVE / 4"/>)", "Dbl", "1.25;0.5;"},
        {"string_int", R"(<child string="x" int="1"/><child string="y" int="2"/>)", "StrInt", "y,2;x,1;"},
        {"int_int", R"(<child int1="1" int2="2"/><child int1="3" int2="4"/>)", "IntInt", "3,4;1,2;"},
        {"int_int_int", R"(<child int1="1" int2="2" int3="3"/><child int1="4" int2="5" int3="6"/>)", "IntIntInt",
         "4,5,6;1,2,3;"},
        {"double_double", R"(<child double1="0.5" double2="1"/><child double1="2" double2="3"/>)", "DblDbl",
         "2,3;0.5,1;"},
        // One stop is its colour alone; several are "position,colour" joined by ";".
        {"gradient", R"(<child gradient="#ff0000"/><child gradient="0,#ff0000;1,#0000ff"/>)", "Str",
         "0.000000,FFFF0000;1.000000,FF0000FF;FFFF0000;"},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(BuildActions(std::string(R"(<discrete_signal_converter title="C" type=")") + c.type +
                                 R"(" src="P" signal="Index" dest="P" slot=")" + c.slot + R"(">)" + c.children +
                                 "</discrete_signal_converter>"))
            << c.type << ": " << mBuilder->GetLastError();
        // The second child is asked for first, so a converter that merely walked its children in
        // order would give the wrong text.
        P().mIndex(1);
        P().mIndex(0);
        EXPECT_EQ(P().mReceived, c.received) << c.type;
    }
}

TEST_F(ConverterActions, IndexesIgnoredChildrenAndDisabling)
{
    ASSERT_TRUE(BuildActions(R"(<discrete_signal_converter title="C" type="int" dest="P" slot="Int">
        <child int="10"/><child ignore="true" double="2"/><child int="30"/></discrete_signal_converter>
        <discrete_signal_converter title="S" type="string" dest="P" slot="Str"/>)"))
        << mBuilder->GetLastError();
    auto& converter = Action<DiscreteSignalConverter>("C");
    // Valid indexes are 0 to 2, as an ignored child keeps its place in the count. 3 and -1 lie
    // outside, 1 is the ignored child, and so only 2 sends its value, 30.
    for (int index : {3, -1, 1, 2})
        converter.SignalChild(index);
    EXPECT_EQ(P().mReceived, "30;");
    P().mReceived.clear();
    // Without an index every child is sent in declaration order, leaving out the ignored one.
    CallSlot<void()>(converter, "ConvertVoid");
    EXPECT_EQ(P().mReceived, "10;30;");
    // Disabled, nothing is sent until a value of 0 or below.
    CallSlot<void(int)>(converter, "SetDisabled", 1);
    // This send is swallowed and not kept for later. The change of child 0 to 11 still takes
    // effect while disabled, which is why 11 and not 10 follows once -3 enables the converter
    // again.
    converter.SignalChild(0);
    CallSlot<void(int, int)>(converter, "ChangeChildValue", 11, 0);
    CallSlot<void(int)>(converter, "SetDisabled", -3);
    converter.SignalChild(0);
    EXPECT_EQ(P().mReceived, "10;30;11;");

    // A string converter without children sends the index itself, disabled or not; "ConvertVoid"
    // has no child to send.
    P().mReceived.clear();
    auto& strings = Action<DiscreteSignalConverter>("S");
    CallSlot<void(int)>(strings, "SetDisabled", 1);
    strings.SignalChild(5);
    strings.SignalChild(-1);
    CallSlot<void()>(strings, "ConvertVoid");
    EXPECT_EQ(P().mReceived, "5;-1;");
}

TEST_F(ConverterActions, ColourTextsAreStoredAsGiven)
{
    ASSERT_TRUE(BuildActions(R"(<discrete_signal_converter title="C" type="color" dest="P" slot="Str">
        <child color="#0000ff"/></discrete_signal_converter>)"))
        << mBuilder->GetLastError();
    auto& converter = Action<DiscreteSignalConverter>("C");
    // A colour from the document is stored in its eight-digit form, whereas one given through
    // "ChangeChildValue" stays the text it was, here "red".
    EXPECT_EQ(converter.GetChildren()[0].mColourText, "FF0000FF");
    CallSlot<void(const std::string&, int)>(converter, "ChangeChildValue", std::string("red"), 0);
    // The only child has index 0, so this change is out of range; "blue" must neither replace
    // "red" nor fail.
    CallSlot<void(const std::string&, int)>(converter, "ChangeChildValue", std::string("blue"), 1);
    converter.SignalChild(0);
    EXPECT_EQ(P().mReceived, "red;");
}

TEST_F(ConverterActions, ArgumentlessSourceSendsEveryChild)
{
    ASSERT_TRUE(BuildActions(R"(<discrete_signal_converter title="C" type="string" src="P" signal="Tick" dest="P"
        slot="Str"><child string="a"/><child string="b"/></discrete_signal_converter>
        <discrete_signal_converter title="Loose" type="int"/>)"))
        << mBuilder->GetLastError();
    // "Tick" carries no index to choose a child by, so both are sent, in order.
    P().mTick();
    EXPECT_EQ(P().mReceived, "a;b;");
    // Without source and destination it exists all the same, reachable by its title.
    EXPECT_NE(dynamic_cast<DiscreteSignalConverter*>(mBuilder->GetAction("Loose")), nullptr);
}

TEST_F(ConverterActions, ConstantConverterSendsOnConnection)
{
    ASSERT_TRUE(BuildActions(R"(<discrete_constant_converter title="C" type="int" constant="1" dest="P" slot="Int">
        <child int="4"/><child int="5"/></discrete_constant_converter>
        <discrete_constant_converter title="End" type="int" constant="2" dest="P" slot="Int">
        <child int="4"/><child int="5"/></discrete_constant_converter>
        <discrete_constant_converter title="S" type="string" constant="0" dest="P" slot="Str"/>)"))
        << mBuilder->GetLastError();
    // All of this arrived during the build, with no signal fired. "C" sends its child 1, which is
    // 5. "End" has a constant equal to its number of children, which is accepted but sends
    // nothing. "S" has no children and sends its constant 0 as text.
    EXPECT_EQ(P().mReceived, "5;0;");
    EXPECT_EQ(Action<DiscreteConstantConverter>("End").GetConstant(), 2);
}

TEST_F(ConverterActions, Refusals)
{
    // Each error is a fragment searched for in the whole message. The constant's upper limit is
    // the number of children itself: with one child, 1 would pass and 2 is refused as "max 1".
    const struct
    {
        const char* actions;
        const char* error;
    } cases[] = {
        {R"(<discrete_signal_converter title="C"/>)", "Attribute (type) required not defined"},
        {R"(<discrete_signal_converter title="C" type="Int"/>)", "[discrete_signal_converter] Unknown type Int"},
        {R"(<discrete_param_converter title="C" param="Wave" type="x"/>)", "[discrete_param_converter] Unknown type x"},
        {R"(<discrete_signal_converter title="C" type="int"><child ignore="1" int="2"/></discrete_signal_converter>)",
         "[discrete_signal_converter] ignored child can't have a value.C"},
        {R"(<discrete_signal_converter title="C" type="int_int"><child int1="2"/></discrete_signal_converter>)",
         "Attribute (int2) required not defined"},
        {R"(<discrete_signal_converter title="C" type="int" src="P" signal="Nope" dest="P" slot="Int"/>)",
         "this signal is not registered: Nope"},
        {R"(<discrete_signal_converter title="C" type="int" src="P" signal="Name"/>)",
         "Cannot connect signal Name from component (P) to discrete converter (C)"},
        {R"(<discrete_signal_converter title="C" type="int" dest="P" slot="Str"/>)",
         "Cannot connect discrete converter (C) to slot Str for component (P)"},
        {R"(<discrete_constant_converter title="C" type="int" constant="-1"><child int="1"/></discrete_constant_converter>)",
         "C: attribute constant must be positive."},
        {R"(<discrete_constant_converter title="C" type="int" constant="2"><child int="1"/></discrete_constant_converter>)",
         "C: attribute constant too big: 2 (max 1)"},
        {R"(<discrete_param_converter title="C" param="Level" type="int"/>)", "should be discrete but isn't"},
        {R"(<discrete_param_converter title="C" param="Mode" type="int"><child int="1"/></discrete_param_converter>)",
         "have 2 discrete values but this not match to the component nb values (1)"},
    };
    for (const auto& c : cases)
    {
        EXPECT_FALSE(BuildActions(c.actions)) << c.actions;
        EXPECT_NE(Error().find(c.error), std::string::npos) << c.actions << "\n" << Error();
    }
    // A "double" or "gradient" on an ignored child is no value.
    EXPECT_TRUE(BuildActions(R"(<discrete_signal_converter title="C" type="int"><child ignore="true" double="2"
        gradient="#ff0000"/></discrete_signal_converter>)"))
        << mBuilder->GetLastError();
}

TEST_F(ConverterActions, ParamConverterFollowsAndSetsItsParameter)
{
    // Without children an int converter numbers the items, a string one names them.
    ASSERT_TRUE(BuildActions(R"(<discrete_param_converter title="C" param="Wave" type="int" dest="P" slot="Int"/>
        <discrete_param_converter title="N" param="Wave" type="string" dest="P" slot="Str"/>
        <discrete_param_converter title="Quiet" param="Mode" type="int" signal_on_param_changed="false" dest="P"
        slot="Int"><child int="7"/><child int="8"/></discrete_param_converter>)"))
        << mBuilder->GetLastError();
    // Once the view is built each sends the current item, unless told not to.
    EXPECT_EQ(P().mReceived, "2;Square;");
    // Drops the values sent at the end of the build, so that what follows comes from the slot
    // calls alone.
    P().mReceived.clear();
    auto& converter = Action<DiscreteParamConverter>("C");
    ASSERT_EQ(converter.GetChildren().size(), 4u);
    // Items run from 0 to 3, so 4 and -1 neither write nor send. "SetParamValue_1" takes no
    // argument and carries its item in its name. "N" is bound to the same parameter but adds
    // nothing here.
    CallSlot<void(int)>(converter, "SetParamValue", 3);
    CallSlot<void(int)>(converter, "SetParamValue", 4);
    CallSlot<void(int)>(converter, "SetParamValue", -1);
    CallSlot<void()>(converter, "SetParamValue_1");
    EXPECT_EQ(P().mReceived, "3;1;");
    EXPECT_EQ(mBuilder->mJournal, (std::vector<std::string>{"Wave 3", "Wave 1"}));

    P().mReceived.clear();
    auto& quiet = Action<DiscreteParamConverter>("Quiet");
    // The parameter moves to item 1 silently. The later "8;" proves that the write took place, as
    // item 0 would have sent 7.
    CallSlot<void()>(quiet, "SetParamValue_1");
    EXPECT_EQ(P().mReceived, "");
    CallSlot<void()>(quiet, "ConvertAndSignalParam");
    EXPECT_EQ(P().mReceived, "8;");
}

TEST(DiscreteParamConverterItems, ValueToItemAndBack)
{
    // A bare parameter bank takes the place of a view here, so that raw values between 0 and 1 can
    // be set and read directly.
    Corvane::Test::FakeParameterBank bank;
    bank.mSteps[0] = 4;
    bank.mSteps[1] = 1;
    DiscreteParamConverter four("C", &bank, 0, DiscreteSignalConverter::Int, {});
    // Reading multiplies by the number of steps and rounds down, with the last item as the limit:
    // 0.2499 x 4 = 0.9996 gives 0, 0.25 x 4 = 1 gives 1, and 1.0 x 4 = 4 is held at 3.
    for (const auto& [value, item] : std::vector<std::pair<float, int32_t>>{
             {0.0f, 0}, {0.2499f, 0}, {0.25f, 1}, {0.5f, 2}, {0.7499f, 2}, {0.75f, 3}, {1.0f, 3}})
    {
        bank.mValues[0] = value;
        EXPECT_EQ(four.GetCurrentItem(), item) << value;
    }
    // Items 0 to 3 are written as 0, 1/3, 2/3, 1 and read back as themselves.
    for (int32_t item = 0; item < 4; ++item)
    {
        // Writing divides by the steps less one, unlike reading, yet the two agree: item 2 is
        // written as 2/3, and 2/3 x 4 = 2.67 reads back as 2.
        four.SetParamItem(item);
        EXPECT_FLOAT_EQ(bank.mValues[0], float(item) / 3.0f);
        EXPECT_EQ(four.GetCurrentItem(), item);
    }
    // With a single step the division by steps less one would be by zero, so item 0 is written as
    // plain 0. The starting value of 0.7 makes that write visible.
    DiscreteParamConverter one("D", &bank, 1, DiscreteSignalConverter::Int, {});
    bank.mValues[1] = 0.7f;
    one.SetParamItem(0);
    EXPECT_EQ(bank.mValues[1], 0.0f);
}

class NotifierActions : public ConverterActions
{
protected:
    ParamChangedNotifier& Notifier() { return Action<ParamChangedNotifier>("N"); }
    // Reports a change through the notifier's own controller for that parameter id, so no widget
    // or converter is involved.
    void Change(uint32_t inId) { Notifier().GetParameterController(int32_t(inId))->SetValue(true, 1.0f); }
};

TEST_F(NotifierActions, IntervalFromItsAttribute)
{
    const struct
    {
        const char* attribute;
        int32_t interval;
    } cases[] = {{"", 1500}, {R"(timer-interval="250.9")", 250}, {R"(timer-interval="FIVE * 2")", 10}};
    // A missing attribute means 1500 ms, a fraction is cut off rather than rounded (250.9 gives
    // 250), and constants are worked out as in other attributes.
    for (const auto& c : cases)
    {
        ASSERT_TRUE(BuildActions(std::string(R"(<param_changed_notifier title="N" param="Wave" )") + c.attribute + "/>"))
            << mBuilder->GetLastError();
        EXPECT_EQ(Notifier().GetIntervalMs(), c.interval) << c.attribute;
    }
}

TEST_F(NotifierActions, OneSignalPerBurstOfChanges)
{
    ASSERT_TRUE(BuildActions(R"(<param_changed_notifier title="N" param="Wave" timer-interval="0">
        <multiple_params param="Mode"/></param_changed_notifier>
        <connect src="N" signal="oneParamChanged" dest="P" slot="Void"/>)"))
        << mBuilder->GetLastError();
    // One entry comes from the "param" attribute and one from the "multiple_params" child.
    ASSERT_EQ(Notifier().GetEntries().size(), 2u);
    // Changes of both parameters before the quiet period ends make one burst.
    Change(0);
    Change(2);
    Change(0);
    // The signal goes out with the first change, not at the end of the burst: it has already
    // arrived while the notifier is still pending, and the two later changes only join.
    EXPECT_EQ(P().mReceived, "();");
    EXPECT_TRUE(Notifier().IsPending());
    // An interval of 0 runs as 1 ms: the burst ends at the first tick.
    ASSERT_TRUE(UiSession::RunUntil([&] { return !Notifier().IsPending(); }, std::chrono::seconds(30)));
    // The burst is over, so this change opens a new one and is signalled at once, without another
    // wait.
    Change(2);
    EXPECT_EQ(P().mReceived, "();();");
}

} // namespace
