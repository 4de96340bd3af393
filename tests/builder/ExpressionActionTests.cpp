// The expression and file-path actions as a view declares them: their variables and argument
// definitions, the results they send, their slots, their refusals and the logged failures.
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "jucecorvanelib/src/actions/Expression.h"
#include "jucecorvanelib/src/actions/FilePathFormatter.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/common/LogCapture.h"

#include <gtest/gtest.h>

#include <boost/any.hpp>

#include <filesystem>
#include <fstream>

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::SmartComponent;

namespace
{

// Records what its slots receive: "i<int>;", "d<double>;" and "s<text>;".
class Recorder : public DeclarativeUI::ISmartComponentListener, public DeclarativeUI::Slots
{
public:
    Recorder()
    {
        // The slot names are the ones documents write in their slot attribute. Each call appends
        // to one string, so a test sees the order and the number of sends as well as the values.
        RegisterSlot<void(int)>("Int", DeclarativeUI::e_void_int, [this](int inValue) {
            mReceived += "i" + std::to_string(inValue) + ";";
        });
        // A stream drops trailing zeros, so 5.0 is recorded as "d5;" where std::to_string would
        // give "d5.000000;".
        RegisterSlot<void(double)>("Double", DeclarativeUI::e_void_double, [this](double inValue) {
            std::ostringstream text;
            text << inValue;
            mReceived += "d" + text.str() + ";";
        });
        RegisterSlot<void(const std::string&)>("String", DeclarativeUI::e_void_string,
                                               [this](const std::string& inText) { mReceived += "s" + inText + ";"; });
    }
    std::string mReceived;
};

// Adds the "recorder" tag to the test builder, so that a document can declare a Recorder and name
// it as the destination of an action.
class RecorderBuilder : public Corvane::Test::TestBuilder
{
public:
    using TestBuilder::TestBuilder;
    DeclarativeUI::ISmartComponentListener* CreateCustomAction(const Node& inNode, const std::string&) override
    {
        // The name is compared by its length, without relying on a terminator. Any other tag gives
        // null here.
        return std::string_view(inNode.name(), inNode.name_size()) == "recorder" ? new Recorder() : nullptr;
    }
};

class ExpressionActions : public Corvane::Test::BuilderTest
{
protected:
    ExpressionActions()
    {
        // Item 1 of three: "Saw" as text, 1 as a number and 0.5 normalised, three forms the tests
        // below tell apart.
        mParams[0] = {"Wave", {"Sine", "Saw", "Square"}, 1};
        mParams[1] = {"Level", {}, 0, 0.25f};
        // An internal parameter: its id has the top bit set.
        mParams[0x80000002u] = {"Inner Wave", {"Sine", "Saw"}, 0};
    }
    // The document's actions after a recorder "Rec"; a label "Label" and the constant FIVE exist.
    bool BuildActions(const std::string& inActions)
    {
        // The old builder goes before the view it was given a pointer to is replaced. This order
        // lets a test call BuildActions several times, as the table tests do for each row.
        mBuilder.reset();
        mView = std::make_unique<SmartComponent>("View Component");
        mView->setSize(400, 300);
        mBuilder = std::make_unique<RecorderBuilder>(mView.get(), 0);
        // The parameters must be in place before BuildUI, because actions look them up by name
        // while the document is built.
        mBuilder->mParams = mParams;
        return mBuilder->BuildUI(Write("gui.xml", R"x(<gui><constants><double name="FIVE" value="5"/>
            <string name="UNIT" value="Hz"/></constants><components x="0" y="0" w="PW" h="PH">
            <label title="Label" x="0" y="0" w="10" h="10"/></components><actions><recorder title="Rec"/>)x" +
                                                      inActions + "</actions></gui>"),
                                 "");
    }
    // The text of the latest build's recorder. Each BuildActions creates a new Recorder, so its
    // text starts empty and then holds whatever the build itself sends.
    std::string& Received() { return dynamic_cast<Recorder&>(*mBuilder->GetAction("Rec")).mReceived; }
    Expression& Action(const std::string& inTitle) { return dynamic_cast<Expression&>(*mBuilder->GetAction(inTitle)); }
    // Fetches a slot as a callable. Sig must be exactly the registered signature, otherwise
    // any_cast throws; an unknown name gives an empty function, which throws when it is called.
    template <class Sig>
    std::function<Sig> Slot(DeclarativeUI::Slots& inSlots, const std::string& inName)
    {
        const DeclarativeUI::SignalInfo* info = inSlots.FindSlot(inName);
        return info != nullptr ? boost::any_cast<std::function<Sig>>(info->value) : std::function<Sig>();
    }
};

TEST_F(ExpressionActions, ChildElementsDefineTheArguments)
{
    ASSERT_TRUE(BuildActions(R"x(<expression title="E" type="double" evaluate="a + b"><a/><b type="double" default="2.5"/>
        </expression><expression title="T" type="string" evaluate="${c}${d}"><c default="UNIT"/><d type="int" default="FIVE"/></expression>)x"))
        << mBuilder->GetLastError();
    const Expression::Arguments& numeric = Action("E").GetArguments();
    ASSERT_EQ(numeric.size(), 2u);
    // An argument without a type is an int in a numeric expression, even though the expression's
    // own type is double; without a default it starts at 0.
    EXPECT_EQ(numeric.at("a").mType, Expression::kInt);
    EXPECT_EQ(numeric.at("a").mNumber, 0.0);
    EXPECT_EQ(numeric.at("b").mType, Expression::kDouble);
    EXPECT_EQ(numeric.at("b").mNumber, 2.5);
    // In a text expression an argument is text unless typed; constants resolve.
    const Expression::Arguments& text = Action("T").GetArguments();
    EXPECT_EQ(text.at("c").mType, Expression::kString);
    EXPECT_EQ(text.at("c").mText, "Hz");
    EXPECT_EQ(text.at("d").mType, Expression::kInt);
    EXPECT_EQ(text.at("d").mNumber, 5.0);
}

TEST_F(ExpressionActions, ResultsByType)
{
    // Each row completes an expression tag that already has its title and destination. The x
    // delimiter of the raw strings is needed because text such as mappedVal(Wave)" would end a
    // plain raw string. The bool rows show that the sign counts: 0.5 gives 1 but -2 gives 0. The
    // int row drops the fraction towards zero, -2.7 giving -2. mappedVal gives the item's text in
    // a string expression and its index in a numeric one, hence 1 * 10 + 0.25 = 10.25.
    const struct
    {
        const char* expression;
        const char* received;
    } cases[] = {
        {R"x(type="double" evaluate="a + b" a="2" b="3" slot="Double")x", "d5;"},
        {R"x(type="bool" evaluate="v" v="0.5" slot="Int")x", "i1;"},
        {R"x(type="bool" evaluate="v" v="-2" slot="Int")x", "i0;"},
        {R"x(type="int" evaluate="v" v="-2.7" slot="Int")x", "i-2;"},
        {R"x(type="int" evaluate="v * 2" v="FIVE" slot="Int")x", "i10;"},
        {R"x(type="string" evaluate="${v} ${u}" v="440" slot="String"><u default="UNIT"/></expression>)x", "s440 Hz;"},
        {R"x(type="string" evaluate="Wave: ${w}, ${n}" w="mappedVal(Wave)" n="normVal(Wave)" slot="String")x",
         "sWave: Saw, 0.500000;"},
        {R"x(type="double" evaluate="w * 10 + l" w="mappedVal(Wave)" l="normVal(Level)" slot="Double")x", "d10.25;"},
        // Without evaluate-on-change nothing is sent until "Evaluate".
        {R"x(type="double" evaluate="1" evaluate-on-change="false" slot="Double")x", ""},
    };
    for (const auto& c : cases)
    {
        std::string expression = std::string("<expression title=\"E\" dest=\"Rec\" ") + c.expression;
        // A row that ends in '>' brings its own child element and closing tag; the others stop
        // after an attribute and are closed here.
        if (expression.back() != '>')
            expression += "/>";
        ASSERT_TRUE(BuildActions(expression))
            << c.expression << ": " << mBuilder->GetLastError();
        // No slot has been called, so whatever was received was sent during the build.
        EXPECT_EQ(Received(), c.received) << c.expression;
    }
}

TEST_F(ExpressionActions, VariableSlotsEvaluateOnlyOnChange)
{
    ASSERT_TRUE(BuildActions(R"x(<expression title="E" type="double" evaluate="x * 2" dest="Rec" slot="Double"><x type="double"/></expression>
        <expression title="T" type="string" evaluate="${n}" dest="Rec" slot="String"><n/></expression>)x"))
        << mBuilder->GetLastError();
    // Drops what the build already sent, so that only the slot calls below are counted.
    Received().clear();
    // x has no default and already holds 0, so setting 0.0 is no change and sends nothing.
    Slot<void(double)>(Action("E"), "SetDouble_x")(0.0);
    EXPECT_EQ(Received(), "");
    Slot<void(double)>(Action("E"), "SetDouble_x")(1.0);
    // The int 1 equals the 1.0 just stored, so the two calls give a single result, 1 * 2 = 2.
    Slot<void(int)>(Action("E"), "SetInt_x")(1);
    EXPECT_EQ(Received(), "d2;");
    // A numeric expression offers no text slot for its variable.
    EXPECT_EQ(Action("E").FindSlot("SetString_x"), nullptr);
    // A text expression keeps numbers as text.
    Received().clear();
    Slot<void(int)>(Action("T"), "SetInt_n")(7);
    Slot<void(double)>(Action("T"), "SetDouble_n")(2.5);
    // The double 2.5 was stored as "2.500000", so this same text is no change. The third result
    // comes from Evaluate, which sends even when nothing has changed.
    Slot<void(const std::string&)>(Action("T"), "SetString_n")("2.500000");
    Slot<void()>(Action("T"), "Evaluate")();
    EXPECT_EQ(Received(), "s7;s2.500000;s2.500000;");
}

TEST_F(ExpressionActions, SourcesReferencesAndParametersFeedTheVariables)
{
    // "Late" sends its result into E's variable although it is declared after E; B's result goes
    // to A's variable v, and A follows every change of B and of the parameter.
    ASSERT_TRUE(BuildActions(R"x(
        <expression title="E" type="double" evaluate="x + 1" dest="Rec" slot="Double"><x type="double" src="Late" signal="Result"/></expression>
        <expression title="Late" type="double" evaluate="y" evaluate-on-change="false"><y type="double" default="4"/></expression>
        <expression title="A" type="string" evaluate="${v} / ${w}" v="exprVal(B)" w="mappedVal(Wave)" dest="Rec" slot="String"/>
        <expression title="B" type="int" evaluate="z * 3"><z/></expression>)x"))
        << mBuilder->GetLastError();
    Received().clear();
    // Late does not evaluate on change, so its slot starts the chain: y is 4, its Result sets x to
    // 4, and E sends 4 + 1 = 5.
    Slot<void()>(Action("Late"), "Evaluate")();
    EXPECT_EQ(Received(), "d5;");
    Received().clear();
    // B becomes 2 * 3 = 6 and A evaluates again with it, while Wave still stands at Saw.
    Slot<void(int)>(Action("B"), "SetInt_z")(2);
    EXPECT_EQ(Received(), "s6 / Saw;");
    Received().clear();
    // Wave is the only parameter A uses, so it is at index 0. The value is normalised: 1.0 is the
    // last item, Square, and v keeps the 6 from B.
    Action("A").GetParameterControllerAtIndex(0)->SetValue(true, 1.0f);
    EXPECT_EQ(Received(), "s6 / Square;");
}

TEST_F(ExpressionActions, RefusedDeclarations)
{
    // Rec serves two rows because it is a listener with slots only: it can be neither the source
    // of a signal nor the target of exprVal. Label exists as a component, so its rows fail on the
    // signal or slot name instead. Inner Wave shows that an internal parameter is found by name
    // and then refused for its kind.
    const struct
    {
        const char* actions;
        const char* error;
    } cases[] = {
        {R"x(<expression title="E" type="float" evaluate="1"/>)x", "[Expression] Invalid type float"},
        {R"x(<expression title="E" type="int" evaluate="1"><a/><a/></expression>)x",
         "Argument a is already defined. Remove it from the standard value attributes"},
        {R"x(<expression title="E" type="int" evaluate="a" a="1"><a/></expression>)x",
         "Argument a is already defined. Remove it from the standard value attributes"},
        {R"x(<expression title="E" type="int" evaluate="1"><a type="text"/></expression>)x", "[Expression] Invalid type text"},
        {R"x(<expression title="E" type="int" evaluate="a" a="normVal(Nope)"/>)x",
         "[Expression] Unknown parameter in attributenormVal(Nope)"},
        {R"x(<expression title="E" type="string" evaluate="a" a="dataVal(Wave)"/>)x",
         "[Expression] Parameter a has been defined as a data but is not actually a data."},
        {R"x(<expression title="E" type="int" evaluate="a"><a src="Ghost" signal="Result"/></expression>)x",
         "[Expression] no component nor action found under the name Ghost"},
        {R"x(<expression title="E" type="int" evaluate="a"><a src="Rec" signal="Result"/></expression>)x",
         "[Expression] Action  Rec does not send signals"},
        {R"x(<expression title="E" type="int" evaluate="a"><a src="Label" signal="Nope"/></expression>)x",
         "[Expression] Cannot connect signal Nope from source Label"},
        {R"x(<expression title="E" type="int" evaluate="v" v="exprVal(Z)"/>)x", "[Expression] Expression Z not found"},
        {R"x(<expression title="E" type="int" evaluate="v" v="exprVal(Rec)"/>)x",
         "[Expression] ISmartComponentListener Rec is not an expression"},
        {R"x(<expression title="E" type="int" evaluate="1" dest="Label" slot="Nope"/>)x",
         "Cannot connect expression (E) to slot Nope for component (Label)"},
        {R"x(<file-path-formatter title="F" param="Wave"/>)x", "[FilePathFormatter] Parameter Wave is not a data."},
        {R"x(<file-path-formatter title="F" param="Inner Wave"/>)x",
         "[FilePathFormatter] Parameter Inner Wave is not a data."},
    };
    for (const auto& c : cases)
    {
        EXPECT_FALSE(BuildActions(c.actions)) << c.actions;
        // The whole message is compared, not a part of it, so a change of wording or spacing in an
        // error text fails here.
        EXPECT_EQ(Error(), c.error) << c.actions;
    }
}

TEST_F(ExpressionActions, AFailedEvaluationIsLoggedAndSendsNothing)
{
    // The capture starts before the build because the first of the two expected failures is logged
    // while the view is built.
    Corvane::Test::LogCapture log({"gui"}, "expression_actions");
    ASSERT_TRUE(BuildActions(R"x(<expression title="E" type="double" evaluate="x $ 2" dest="Rec" slot="Double"><x type="double"/></expression>)x"))
        << mBuilder->GetLastError();
    // The change from 0 to 1 causes the second evaluation, which fails like the first.
    Slot<void(double)>(Action("E"), "SetDouble_x")(1.0);
    EXPECT_EQ(Received(), "");
    EXPECT_EQ(log.Count("[Expression]EFailed to evaluate expression x $ 2. Error returned: "), 2u) << log.All();
}

TEST_F(ExpressionActions, TheFormatterSendsThePartsOfAPath)
{
    // A real file is needed, since F checks that a path exists. Write returns its full path, which
    // the FilePath signal must repeat unchanged.
    const std::string file = Write("Banks/Keys/Dusty Keys.preset", "x");
    // F has all four signals connected and so adds four entries per call; Loose has no FilePath
    // connection and adds three.
    ASSERT_TRUE(BuildActions(R"x(<file-path-formatter title="F" empty-path-file-name="(none)" empty-path-parent-folder-name="-"/>
        <file-path-formatter title="Loose" check-if-path-exists="false"/>
        <connect signal="FilePath" src="F" slot="String" dest="Rec"/><connect signal="FileNameWithExt" src="F" slot="String" dest="Rec"/>
        <connect signal="FileName" src="F" slot="String" dest="Rec"/><connect signal="ParentFolderName" src="F" slot="String" dest="Rec"/>
        <connect signal="FileNameWithExt" src="Loose" slot="String" dest="Rec"/><connect signal="FileName" src="Loose" slot="String" dest="Rec"/>
        <connect signal="ParentFolderName" src="Loose" slot="String" dest="Rec"/>)x"))
        << mBuilder->GetLastError();
    auto& formatter = dynamic_cast<FilePathFormatter&>(*mBuilder->GetAction("F"));
    Slot<void(const std::string&)>(formatter, "FormatFilePath")(file);
    EXPECT_EQ(Received(), "s" + file + ";sDusty Keys.preset;sDusty Keys;sKeys;");
    // A path that does not exist is empty.
    Received().clear();
    // The folder exists but the file does not. The path is sent empty, both file name signals
    // carry the text of empty-path-file-name, and the parent folder carries its own replacement,
    // "-".
    Slot<void(const std::string&)>(formatter, "FormatFilePath")(mFolder + "/Banks/Gone.preset");
    EXPECT_EQ(Received(), "s;s(none);s(none);s-;");
    // Unchecked, a folder path names "." as its file.
    Received().clear();
    auto& loose = dynamic_cast<FilePathFormatter&>(*mBuilder->GetAction("Loose"));
    // Only the last extension is removed, so "b.tar.gz" gives "b.tar". Neither path has to exist,
    // as Loose does not check.
    Slot<void(const std::string&)>(loose, "FormatFilePath")("/a/b.tar.gz");
    Slot<void(const std::string&)>(loose, "FormatFilePath")("/a/b/");
    // The first three entries belong to "/a/b.tar.gz", the last three to "/a/b/", whose parent
    // folder is given as "b" and not "a".
    EXPECT_EQ(Received(), "sb.tar.gz;sb.tar;sa;s.;s.;sb;");
}

} // namespace
