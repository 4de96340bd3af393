// Arrays, loops and scoped constants of the declarative descriptions: the copies and values each
// small document yields, and the exact texts of their errors.
#include "jucecorvanelib/src/Utils/XMLRepetition.h"

#include "tests/declarativeui/XMLTestSupport.h"

#include <gtest/gtest.h>

using Corvane::Test::ErrorOf;
using Corvane::Test::TestShared;
using Corvane::Test::XmlDocs;

namespace
{

// Each copy as "alias=value alias=value|node".
std::vector<std::string> Copies(const std::vector<XMLUtils::AliasMapEntry>& inEntries)
{
    // Every alias leaves a space behind it, so a copy with N=3 reads "N=3 |array" and one without
    // aliases reads "|array".
    std::vector<std::string> copies;
    for (const XMLUtils::AliasMapEntry& entry : inEntries)
    {
        std::string text;
        for (const auto& [name, value] : entry.aliases)
            text += name + "=" + value + " ";
        // The length is passed along with the pointer, so the text is right whether or not the
        // parser has put a terminator after the name.
        copies.push_back(text + "|" + std::string(entry.node->name(), entry.node->name_size()));
    }
    return copies;
}

// A copy stands for the whole array node and carries the alias values of one step. A group child
// adds one more entry, with the group as its node and no aliases.
TEST(ArrayNodes, CopiesOfRangesFollowersAndItems)
{
    struct Case
    {
        const char* mXml;
        std::vector<std::string> mCopies;
    };
    // With letters, the case of "from" decides for the entire range: a to C gives a, b, c. In the
    // falling range with from2="10", Y is 10 plus the counter, so X=2 goes with Y=8 + 2 = 10
    // counted back from the end, where X=0 has Y=10. Items multiply the copies: two values of N
    // times two items make four, with the items as the inner loop.
    const Case cases[] = {
        {"<array><replace src=\"N\" from=\"3\" to=\"1\"/><knob/></array>", {"N=3 |array", "N=2 |array", "N=1 |array"}},
        {"<array><replace src=\"L\" from=\"a\" to=\"C\"/></array>", {"L=a |array", "L=b |array", "L=c |array"}},
        {"<array><replace src=\"L\" from=\"B\" to=\"d\"/></array>", {"L=B |array", "L=C |array", "L=D |array"}},
        {"<array><replace src=\"X\" from=\"0\" to=\"2\" src2=\"Y\" from2=\"10\"/></array>",
         {"X=0 Y=10 |array", "X=1 Y=11 |array", "X=2 Y=12 |array"}},
        // Followers follow the counter: they rise while the main range falls.
        {"<array><replace src=\"X\" from=\"2\" to=\"0\" src2=\"Y\" from2=\"10\"/></array>",
         {"X=2 Y=8 |array", "X=1 Y=9 |array", "X=0 Y=10 |array"}},
        {"<array><replace src=\"X\" from=\"0\" to=\"3\" src2=\"Y\" from2=\"w\"/></array>",
         {"X=0 Y=w |array", "X=1 Y=x |array", "X=2 Y=y |array", "X=3 Y=z |array"}},
        // Without a name the range only counts copies.
        {"<array><replace to=\"1\"/></array>", {"|array", "|array"}},
        {"<array><replace src=\"N\" from=\"1\" to=\"2\"><item src=\"T\" dest=\"Label N\"/>"
         "<item src=\"T\" dest=\"Other\" src2=\"U\" dest2=\"u\"/></replace></array>",
         {"N=1 T=Label 1 |array", "N=1 T=Other U=u |array", "N=2 T=Label 2 |array", "N=2 T=Other U=u |array"}},
        {"<array><replace src=\"N\" from=\"0\" to=\"0\"/><knob/><group/></array>", {"N=0 |array", "|group"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mXml);
        // The entries hold pointers into the parsed tree, so the documents must live until Copies
        // has read the node names.
        XmlDocs docs;
        TestShared shared;
        EXPECT_EQ(Copies(XMLUtils::ReplaceNodeGetListOfAliasMap(*docs.Parse(c.mXml), shared)), c.mCopies);
    }
}

// In macro mode the name is written as ${N}, and it must take the value from the copy's own alias:
// N is not a constant in the shared context here.
TEST(ArrayNodes, ItemsResolveInMacroModeAgainstTheCopy)
{
    XmlDocs docs;
    TestShared shared;
    shared.mMacroMode = true;
    const auto entries = XMLUtils::ReplaceNodeGetListOfAliasMap(
        *docs.Parse("<array><replace src=\"N\" from=\"4\" to=\"4\"><item src=\"T\" dest=\"knob ${N}\"/></replace>"
                    "</array>"),
        shared);
    EXPECT_EQ(Copies(entries), std::vector<std::string>{"N=4 T=knob 4 |array"});
}

TEST(ArrayNodes, Errors)
{
    // The letter range fails by one step: x, y and z serve the counters 0 to 2, and counter 3
    // would need a letter after z. Starting at w, as in the test of the copies, it just fits. The
    // brackets in "Attribute (src)" survive ErrorOf because it cuts at the last opening bracket,
    // which belongs to the location.
    const std::pair<const char*, const char*> cases[] = {
        {"<array><group/><knob/></array>",
         "Group failed in array: as soon as there is a group, we cant have different children - move it to a group "
         "wihtout replace"},
        {"<array><replace src=\"X\" from=\"0\" to=\"3\" src2=\"Y\" from2=\"x\"/></array>",
         "Can't use letters in array node because it would go after Z."},
        {"<array><replace src=\"N\" to=\"1\"><item dest=\"a\"/></replace></array>", "Attribute (src) required not defined"},
        {"<array><replace src=\"N\" to=\"1\"><item src=\"a\"/></replace></array>", "Attribute (dest) required not defined"},
        {"<array><replace src=\"N\" to=\"1\"><item src=\"a\" dest=\"b\" src2=\"c\"/></replace></array>",
         "Attribute (dest2) required not defined"},
    };
    for (const auto& [xml, error] : cases)
    {
        SCOPED_TRACE(xml);
        XmlDocs docs;
        TestShared shared;
        // Before C++20 a lambda cannot capture a structured binding by its plain name, hence the
        // capture with an initialiser.
        EXPECT_EQ(ErrorOf([&, &xml = xml] { XMLUtils::ReplaceNodeGetListOfAliasMap(*docs.Parse(xml), shared); }), error);
    }
}

// While a child is visited, the aliases of its copy are readable as constants, and those that are
// numbers also as doubles. The callback reads them at that moment, since the next copy overwrites
// them.
TEST(ArrayNodes, ChildrenAreBuiltOncePerCopyWithTheirConstants)
{
    XmlDocs docs;
    TestShared shared;
    // Both alias names are declared beforehand with empty values, because replacing works only on
    // string constants that exist.
    shared.mStringConstants = {{"N", ""}, {"LABEL", ""}};
    auto* node = docs.Parse("<array><replace src=\"N\" from=\"1\" to=\"2\"><item src=\"LABEL\" dest=\"knob N\"/>"
                            "</replace><knob/><label/></array>");
    std::vector<std::string> built;
    XMLUtils::ForEachReplacedChildNode(
        *node, shared, "knob",
        [&](XMLUtils::Node& inChild) {
            // at() throws if N has not become a double constant, so building the text also checks
            // the conversion. std::to_string writes six decimals, hence "1.000000".
            built.push_back(std::string(inChild.name()) + " " + shared.mStringConstants.at("LABEL") + " " +
                            std::to_string(shared.mDoubleConstants.at("N")));
        },
        true);
    // Two copies with one matching child each give two entries; the label is left out by the name
    // filter "knob".
    EXPECT_EQ(built, (std::vector<std::string>{"knob knob 1 1.000000", "knob knob 2 2.000000"}));
    EXPECT_EQ(shared.mDoubleConstants.count("LABEL"), 0u);   // "knob 2" is no number
    EXPECT_EQ(shared.mStringConstants.at("N"), "2");         // the last copy's values stay

    // An alias must be a string constant already.
    TestShared bare;
    EXPECT_EQ(ErrorOf([&] { XMLUtils::ForEachReplacedChildNode(*node, bare, "", [](XMLUtils::Node&) {}, false); }),
              "Constant LABEL has not been defined in string constants");
}

// Every pass of the loop as "name=value name=value", the doubles as numbers in brackets.
std::vector<std::string> Passes(const char* inXml, TestShared& ioShared)
{
    // The constants go into the caller's context, and a step that finds no further value has to
    // take them out again. The loop below relies on this, as nothing else here removes them.
    XmlDocs docs;
    std::vector<XMLUtils::ForLoopVariable> variables = XMLUtils::ParseForNode(*docs.Parse(inXml), ioShared);
    std::vector<std::string> passes;
    for (;;)
    {
        bool stepped = true;
        // The step stands to the left of && so that it runs for every variable, even after another
        // one has ended. With the operands swapped, the later variables would miss their last step
        // and keep their constants, and the checks at the end would fail.
        for (XMLUtils::ForLoopVariable& variable : variables)
            stepped = XMLUtils::StepForLoopVariable(variable, ioShared, true) && stepped;
        if (!stepped)
            break;
        std::string pass;
        for (const XMLUtils::ForLoopVariable& variable : variables)
        {
            pass += variable.name + "=" + ioShared.mStringConstants.at(variable.name);
            // Looked up with find, since a value such as "x" has no double constant and is then
            // written without brackets.
            const auto number = ioShared.mDoubleConstants.find(variable.name);
            // Three characters are enough for one digit and one decimal: 1.000000 becomes 1.0. A
            // value of 10 would show as "10.", so the cases stay below that.
            if (number != ioShared.mDoubleConstants.end())
                pass += "(" + std::to_string(number->second).substr(0, 3) + ")";
            pass += " ";
        }
        passes.push_back(pass);
    }
    // Only the variables' own names are checked, because the context may hold other constants,
    // such as W.
    for (const XMLUtils::ForLoopVariable& variable : variables)
    {
        EXPECT_EQ(ioShared.mStringConstants.count(variable.name), 0u) << variable.name;
        EXPECT_EQ(ioShared.mDoubleConstants.count(variable.name), 0u) << variable.name;
    }
    return passes;
}

TEST(ForNodes, PassesOfRangesListsAndIndexes)
{
    struct Case
    {
        const char* mXml;
        std::vector<std::string> mPasses;
    };
    // The end is reached only if a step lands on it: 0 to 5 by 2 stops at 4, while 5 to 1 by 2
    // ends on 1. Empty entries of a list are skipped, so "x,,y," has two passes. An index counts
    // from 1, and a second source advances together with the first.
    const Case cases[] = {
        {"<for src=\"i\" from=\"1\" to=\"3\"/>", {"i=1(1.0) ", "i=2(2.0) ", "i=3(3.0) "}},
        {"<for src=\"i\" from=\"1\" to=\"3\" inclusive=\"false\"/>", {"i=1(1.0) ", "i=2(2.0) "}},
        {"<for src=\"i\" from=\"5\" to=\"1\" inc=\"2\"/>", {"i=5(5.0) ", "i=3(3.0) ", "i=1(1.0) "}},
        {"<for src=\"i\" from=\"0\" to=\"5\" inc=\"2\"/>", {"i=0(0.0) ", "i=2(2.0) ", "i=4(4.0) "}},
        {"<for src=\"i\" from=\"W-1\" to=\"W\"/>", {"i=3(3.0) ", "i=4(4.0) "}},
        {"<for src=\"c\" from=\"a\" to=\"C\"/>", {"c=a ", "c=b ", "c=c "}},
        {"<for src=\"c\" from=\"d\" to=\"b\"/>", {"c=d ", "c=c ", "c=b "}},
        {"<for src=\"v\" in=\"x,,y,\"/>", {"v=x ", "v=y "}},
        // A blank after a comma stays part of the value, so the list is no number list.
        {"<for src=\"v\" in=\"1, 2\"/>", {"v=1 ", "v= 2 "}},
        {"<for src=\"v\" in=\"0.5,1.5\"/>", {"v=0.5(0.5) ", "v=1.5(1.5) "}},
        {"<for src=\"v\" in=\"x,y,z\" index=\"n\"/>", {"v=x n=1(1.0) ", "v=y n=2(2.0) ", "v=z n=3(3.0) "}},
        {"<for src=\"a\" from=\"1\" to=\"2\" src2=\"b\" in2=\"p,q\"/>", {"a=1(1.0) b=p ", "a=2(2.0) b=q "}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mXml);
        TestShared shared;
        // Gives the case from="W-1" to="W" its bounds 3 and 4.
        shared.mDoubleConstants["W"] = 4;
        EXPECT_EQ(Passes(c.mXml, shared), c.mPasses);
    }
}

TEST(ForNodes, Errors)
{
    // The count conflict compares the three values of 1 to 3 with the two of "p,q". The list ",,"
    // fails because its entries are all empty and none is left.
    const std::pair<const char*, const char*> cases[] = {
        {"<for from=\"1\" to=\"2\"/>", "<for>: requires at least one src."},
        {"<for src=\"i\" in=\"a\" to=\"2\"/>", "<for>: src can't have both 'in' and 'from'/'to' for the same src."},
        {"<for src=\"i\" from=\"1\" to=\"2\" src2=\"j\" from2=\"1\"/>", "<for>: src2 needs 'from2' and 'to2', or 'in2'."},
        {"<for src=\"a\" from=\"1\" to=\"3\" src2=\"b\" in2=\"p\" from2=\"1\"/>",
         "<for>: src2 can't have both 'in2' and 'from2'/'to2' for the same src."},
        {"<for src=\"a\" from=\"1\" to=\"3\" src2=\"b\" in2=\"p,q\"/>",
         "<for>: All src must have the same number of values (2 values for b conflicts with 3 for previous srcs."},
        {"<for src=\"i\" from=\"1\" to=\"3\" inc=\"0\"/>", "<for>: inc must be at least 1."},
        {"<for src=\"i\" in=\",,\"/>", "<for>: in has no value."},
    };
    for (const auto& [xml, error] : cases)
    {
        SCOPED_TRACE(xml);
        XmlDocs docs;
        TestShared shared;
        EXPECT_EQ(ErrorOf([&, &xml = xml] { XMLUtils::ParseForNode(*docs.Parse(xml), shared); }), error);
    }

    // A loop variable may not take the name of an existing constant.
    TestShared shared;
    shared.mStringConstants["i"] = "taken";
    // Passes both parses and steps, so the clash is caught whichever of the two reports it.
    EXPECT_EQ(ErrorOf([&] { Passes("<for src=\"i\" from=\"1\" to=\"2\"/>", shared); }),
              "String constant i already exists !");
}

TEST(WithNodes, ScopedConstantsLiveUntilRemoved)
{
    TestShared shared;
    XMLUtils::ScopedConstants constants;
    constants.mStrings = {{"NAME", "knob"}};
    // The fraction shows how the string twin of a double is made: 2.75 gives "2", so it is cut and
    // not rounded to "3".
    constants.mDoubles = {{"SIZE", 2.75}};
    constants.mColours = {{"TINT", 0xff102030}};
    XMLUtils::DefineScopedConstants(constants, shared);
    EXPECT_EQ(shared.mStringConstants.at("NAME"), "knob");
    EXPECT_EQ(shared.mStringConstants.at("SIZE"), "2");
    EXPECT_EQ(shared.mDoubleConstants.at("SIZE"), 2.75);
    EXPECT_EQ(shared.mColourConstants.at("TINT"), 0xff102030u);
    // Defining the same set again must fail while the first one is in place, which keeps an inner
    // scope from overwriting an outer constant.
    EXPECT_EQ(ErrorOf([&] { XMLUtils::DefineScopedConstants(constants, shared); }),
              "String constant NAME already exists !");
    // Removal also has to take out the string "2" that was added for SIZE, although SIZE is listed
    // only among the doubles.
    XMLUtils::RemoveScopedConstants(constants, shared);
    EXPECT_TRUE(shared.mStringConstants.empty());
    EXPECT_TRUE(shared.mDoubleConstants.empty());
    EXPECT_TRUE(shared.mColourConstants.empty());
}

} // namespace
