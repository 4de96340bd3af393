// The walk over child elements with its control elements, through a builder's context (which
// holds the templates and reads colours): what reaches the callback and the exact refusals.
#include "basictools/CException.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/common/LogCapture.h"
#include "tests/declarativeui/XMLTestSupport.h"

#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::ErrorOf;

namespace
{

// Feeds small XML documents to ForEachChildNode and turns the elements that reach its callback
// into one line of text, which the tests compare with the expected order and values. The walk
// works on the builder's shared state: scopes put constants there, the callback resolves text
// against them, and templates come from the builder's map. Tests therefore prepare constants and
// templates before they walk, and some check afterwards that the state was restored. The last test
// leaves the walk aside and calls the lookup helpers on the same state.
class ChildWalker : public Corvane::Test::BuilderTest
{
protected:
    // No GUI document is built here. The view and the builder are made directly, which gives each
    // test fresh shared state to fill by hand. The view's name matters, because the lookup test
    // finds it again as "View Component".
    ChildWalker()
    {
        mView = std::make_unique<DeclarativeUI::SmartComponent>("View Component");
        mBuilder = std::make_unique<Corvane::Test::TestBuilder>(mView.get(), 0);
    }

    // Every element that reaches the callback as "name" or "name=" + its "v" resolved through the
    // string constants.
    std::string Walk(const std::string& inXml, std::string_view inFilter = {}, int inFlags = 1)
    {
        const auto* root = mDocs.Parse(inXml);
        std::string out;
        // The value has to be resolved inside the callback, while the enclosing scope's constants
        // still exist. Once the walk has left a <for> or <with>, the same name would come back as
        // plain text.
        ForEachChildNode(*root, mBuilder->GetShared(), inFilter, [&](rapidxml::xml_node<char>& inChild) {
            // rapidxml names are a pointer and a length and need not end in a zero, hence the
            // explicit size.
            out += (out.empty() ? "" : " ") + std::string(inChild.name(), inChild.name_size());
            if (const auto* v = inChild.first_attribute("v"))
                out += "=" + mBuilder->GetShared().ResolveText(XMLUtils::AttributeText(v));
        }, inFlags);
        return out;
    }

    // Kept in the fixture rather than inside Walk, because tests also parse documents of their own
    // and hold on to nodes across several calls.
    Corvane::Test::XmlDocs mDocs;
};

TEST_F(ChildWalker, ControlElementsExpandInPlace)
{
    mBuilder->GetShared().mStringConstants["K"] = "0";
    // A plain <if> lets 1.9 through but not 2, so the constant is cut to a whole number and
    // compared with 1. With positive_or_negative="1", 2 passes and -1 does not. A double of 2.7
    // likewise reads as 2 in text. The src numbering of <with> must have no gap: without a src2,
    // src3 defines nothing and "C" stays a bare name. W can be used by two <with> elements in a
    // row because the first removes it.
    const struct
    {
        const char* xml;
        const char* visited;
    } cases[] = {
        {R"(<r><a/><for src="i" from="1" to="3"><b v="i"/></for><c/></r>)", "a b=1 b=2 b=3 c"},
        {R"(<r><if constant="1.9"><a/></if><if constant="2"><b/></if><if constant="2" positive_or_negative="1"><c/></if><if constant="-1" positive_or_negative="1"><d/></if></r>)",
         "a c"},
        {R"(<r><with src="W" string="x" src2="N" double2="2.7"><a v="W"/><b v="N"/></with><with src="W" string="y"><a v="W"/></with></r>)",
         "a=x b=2 a=y"},
        {R"(<r><with src="A" string="1" src3="C" string3="3"><a v="A"/><b v="C"/></with></r>)", "a=1 b=C"},
        {R"(<r><attribute name="x"/><a/></r>)", "a"},
        {R"(<r><a><replace src="K" from="5" to="6"/></a></r>)", "a"},
        {R"(<r><replace src="K" from="5" to="6"/><x v="K"/></r>)", "x=5 x=6"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Walk(c.xml), c.visited) << c.xml;
    // Every scope removed its constants on the way out.
    EXPECT_EQ(mBuilder->GetShared().mStringConstants.count("W"), 0u);
    EXPECT_EQ(mBuilder->GetShared().mStringConstants.count("i"), 0u);
}

TEST_F(ChildWalker, FilterReachesThroughScopesButNeverMatchesControlElements)
{
    const std::string xml = R"(<r><a/><b/><if constant="1"><a/><b/></if><with src="S" string="s"><a/></with>
        <for src="i" from="0" to="1"><a/></for></r>)";
    // One at the top, one in the <if>, one in the <with> and two from the loop over 0 and 1 make
    // five.
    EXPECT_EQ(Walk(xml, "a"), "a a a a a");
    EXPECT_EQ(Walk(xml, "if"), "");
}

TEST_F(ChildWalker, TemplateInstancesWalkTheirBodyWithTheirAttributes)
{
    const auto* templates = mDocs.Parse(R"(<templates><template id="row"><attribute name="label" type="string" default="none"/>
        <cell v="${label}"/></template></templates>)");
    // The templates must be in the builder's map before the first walk that names them.
    // GetTemplates hands the map out as const, so the cast is needed to fill it.
    DeclarativeUI::ComponentTemplate::ParseTemplate(*templates, mBuilder->GetShared(),
                                                    const_cast<DeclarativeUI::ComponentTemplateMap&>(mBuilder->GetTemplates()),
                                                    nullptr);
    // The first instance passes its own label, the second falls back to the attribute's default.
    // What reaches the callback is the <cell> of the body, not the instance element.
    EXPECT_EQ(Walk(R"(<r><template:row label="Cut"/><template:row/></r>)"), "cell=Cut cell=none");
    // The mark must be gone after the walk, or ordinary elements that follow would still count as
    // part of an instance.
    EXPECT_FALSE(mBuilder->GetShared().mInsideTemplateInstance);
    EXPECT_EQ(ErrorOf([&] { Walk(R"(<r><template:nope/></r>)"); }),
              "template: invalid id: 'nope' not found in the component template map");
    // A bare prefix is an ordinary element.
    EXPECT_EQ(Walk(R"(<r><template:/></r>)"), "template:");
}

TEST_F(ChildWalker, RefusalsHaveTheirExactTexts)
{
    mBuilder->GetShared().mStringConstants["Q"] = "q";
    const struct
    {
        const char* xml;
        int flags;
        const char* error;
    } cases[] = {
        {R"(<r><array><a/></array></r>)", 4,
         "<array> and <replace> nodes are not supported in this context. Use <for> instead."},
        {R"(<r><replace src="Q" from="1" to="1"/><for src="i" from="0" to="1"/></r>)", 4,
         "<array> and <replace> nodes are not supported in this context. Use <for> instead."},
        {R"(<r><replace src="Q" from="1" to="1"/><for src="i" from="0" to="1"/></r>)", 0,
         "Can't mix <for> and <replace> inside the same node"},
        {R"(<r><if><a/></if></r>)", 0, "if: Attribute (constant) required not defined"},
        {R"(<r><with src="X"/></r>)", 0, "<with>: src needs string or double or color."},
        {R"(<r><with src="X" string="a" double="1"/></r>)", 0, "<with>: src can't have both string and double."},
        {R"(<r><with src="X" string="a" color="FF000000"/></r>)", 0, "<with>: src can't have both string and color."},
        {R"(<r><with src="X" string="a" src2="Y" double2="1" color2="FF000000"/></r>)", 0,
         "<with>: src2 can't have both double2 and color2."},
        {R"(<r><with src="X" double2="1" src2="Y" double="1" color="FF000000"/></r>)", 0,
         "<with>: src can't have both double and color."},
        {R"(<r><with src="Q" string="again"/></r>)", 0, "String constant Q already exists !"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorOf([&] { Walk(c.xml, {}, c.flags); }), c.error) << c.xml;
}

TEST_F(ChildWalker, MessageElementsLogInsteadOfReachingTheCallback)
{
    // The message shows its text with N filled in, "3*2", and eval="1" adds the computed result,
    // 6.
    mBuilder->GetShared().mStringConstants["N"] = "3";
    mBuilder->GetShared().mDoubleConstants["N"] = 3;
    {
        Corvane::Test::LogCapture log({"gui"}, "builder_walker_message");
        EXPECT_EQ(Walk(R"(<r><message title="t" text="N*2" eval="1"/><a/></r>)"), "a");
        EXPECT_TRUE(log.Contains("[XML][DEBUG] Message node t: 3*2. Evaluated to: 6")) << log.All();
    }
}

TEST_F(ChildWalker, LookupsOfStylesComponentsAndLists)
{
    SShared& shared = mBuilder->GetShared();
    const auto* doc = mDocs.Parse(R"(<r predefined-style="S" a="x,,y," b="" c=";a;"><style/></r>)");
    shared.mStyleNodes["real"] = doc->first_node();
    shared.mStringConstants["S"] = "real";
    // GetStyleNode first resolves "S" through the string constants to "real". GetStyleNodeFromMap
    // takes the attribute's text as it stands and so finds no style "S".
    EXPECT_EQ(GetStyleNode(shared, doc->first_attribute("predefined-style")), doc->first_node());
    EXPECT_EQ(ErrorOf([&] { GetStyleNodeFromMap(doc->first_attribute("predefined-style"), shared.mStyleNodes); }),
              "Style S not existing");

    EXPECT_EQ(ErrorOf([&] { GetRequiredComponent(shared, "Knob", {}, {}); }), "Mandatory component Knob not found.");
    // An entry that is present but null is refused like a missing one. The third argument becomes
    // the bracketed prefix and the fourth is added at the end. Both vanish when empty, as in the
    // check before.
    shared.mSharedComponents["Null"] = nullptr;
    EXPECT_EQ(ErrorOf([&] { GetRequiredComponent(shared, "Null", "preset-viewer", "Add it."); }),
              "[preset-viewer] Mandatory component Null not found. Add it.");
    EXPECT_EQ(GetRequiredComponent(shared, "View Component", {}, {}), mView.get());

    using List = std::vector<std::string>;
    // Empty parts are dropped, so "x,,y," gives two entries. An empty attribute and an absent one
    // both give an empty list.
    EXPECT_EQ(GetAttributeStringList(shared, "a", doc, nullptr, ","), (List{"x", "y"}));
    EXPECT_EQ(GetAttributeStringList(shared, "b", doc, nullptr, ","), List{});
    EXPECT_EQ(GetAttributeStringList(shared, "none", doc, nullptr, ","), List{});
    // Each character of the separator text splits on its own: ";a;" is cut at the semicolons
    // although ";," never occurs in it.
    EXPECT_EQ(GetAttributeStringList(shared, "c", doc, nullptr, ";,"), List{"a"});
    // Colour lists read each part as a colour text; a part that is none is refused.
    shared.mColourConstants["ACCENT"] = 0xFF2080C0u;
    // The list takes a hexadecimal value with a leading # as well as the name of a colour
    // constant, and skips the empty part between them.
    const auto* colours = mDocs.Parse(R"(<r c="#FF102030;;ACCENT" bad="red;nocolour"/>)");
    EXPECT_EQ(AColour::GetAttributeColourList(shared, "c", colours, nullptr, ";"),
              (std::vector<juce::Colour>{juce::Colour(0xFF102030u), juce::Colour(0xFF2080C0u)}));
    EXPECT_TRUE(AColour::GetAttributeColourList(shared, "none", colours, nullptr, ";").empty());
    EXPECT_THROW(AColour::GetAttributeColourList(shared, "bad", colours, nullptr, ";"), Corvane::CException);
    // The extension keeps its dot and is put in lower case. A file name without a dot gives an
    // empty text.
    EXPECT_EQ(GetLowerCaseExtension("/skins/Dark.XML"), ".xml");
    EXPECT_EQ(GetLowerCaseExtension("/skins/README"), "");
}

} // namespace
