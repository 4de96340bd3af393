// The bounds of repetition in the declarative descriptions: a node that would repeat too often and
// a document that would expand to too many elements are refused at once, before anything is
// repeated, with a text that names the node and the document.
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLRepetition.h"

#include "tests/declarativeui/XMLTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using Corvane::Test::ErrorOf;
using Corvane::Test::XmlDocs;

namespace
{

// The refusal of a document's walk, "no exception" when it is walked through; ioHandedOut counts
// the elements the walk gave out.
std::string WalkError(const std::string& inXml, Corvane::JuceCorvaneLib::SShared& ioShared, int64_t* ioHandedOut = nullptr)
{
    XmlDocs docs;
    const auto* root = docs.Parse(inXml);
    // As a builder does, each element handed out has its own children walked.
    std::function<void(rapidxml::xml_node<char>&)> build = [&](rapidxml::xml_node<char>& inElement) {
        if (ioHandedOut != nullptr)
            ++*ioHandedOut;
        Corvane::JuceCorvaneLib::ForEachChildNode(inElement, ioShared, {}, build,
                                                  Corvane::JuceCorvaneLib::ChildNodeFlags::kKeepDoubles);
    };
    return ErrorOf([&] {
        Corvane::JuceCorvaneLib::ForEachChildNode(*root, ioShared, {}, build,
                                                  Corvane::JuceCorvaneLib::ChildNodeFlags::kKeepDoubles);
    });
}

std::string Repeats(const char* inNode, const char* inCount)
{
    return std::string(inNode) + " in skin.xml would repeat " + inCount +
           " times: a node may repeat at most 10000 times.";
}

TEST(WalkLimits, NodesRepeatingTooOftenAreRefusedBeforeTheirFirstCopy)
{
    const std::string list10001 = [] {
        std::string values = "0";
        for (int i = 1; i <= 10000; ++i)
            values += "," + std::to_string(i);
        return values;
    }();
    struct Case
    {
        std::string mXml;
        std::string mError;
    };
    const Case cases[] = {
        // Inputs that kept the walk busy for hours.
        {R"(<r><a/><for src="i" from="0" to="2000000000"><b/></for></r>)",
         Repeats(R"(<for src="i" from="0" to="2000000000">)", "2000000001")},
        {R"(<r><a/><for src="i" from="199999999999999999999999999999999999999999999999999999999" to="1"><b v="i"/></for><c/></r>)",
         Repeats(R"(<for src="i" from="199999999999999999999999999999999999999999999999999999999" to="1">)",
                 "2147483647")},
        {R"(<r><a><replace src="i" from="0" to="2000000000"/><b/></a></r>)",
         Repeats(R"(<replace src="i" from="0" to="2000000000">)", "2000000001")},
        {R"(<r><array><replace src="i" from="-2147483648" to="2147483647"/><b/></array></r>)",
         Repeats(R"(<replace src="i" from="-2147483648" to="2147483647">)", "4294967296")},
        // The step counts, and a node may give exactly the limit.
        {R"(<r><for src="i" from="0" to="2000000000" inc="200000"><b/></for></r>)",
         Repeats(R"(<for src="i" from="0" to="2000000000" inc="200000">)", "10001")},
        {R"(<r><for src="i" from="0" to="2000000000" inc="200001"><b/></for></r>)", "no exception"},
        {R"(<r><for src="i" from="10000" to="1"><b/></for></r>)", "no exception"},
        {R"(<r><for src="i" from="0" to="10000"><b/></for></r>)",
         Repeats(R"(<for src="i" from="0" to="10000">)", "10001")},
        {"<r><for src=\"v\" in=\"" + list10001 + "\"><b/></for></r>",
         Repeats(("<for src=\"v\" in=\"" + list10001).substr(0, 116).append(" ...>").c_str(), "10001")},
        // Each item of an array's range is a copy, and the ranges of one array add up.
        {R"(<r><array><replace src="N" from="1" to="5000"><item src="T" dest="a"/><item src="T" dest="b"/></replace></array></r>)",
         "no exception"},
        {R"(<r><array><replace src="N" from="1" to="5001"><item src="T" dest="a"/><item src="T" dest="b"/></replace></array></r>)",
         Repeats(R"(<replace src="N" from="1" to="5001">)", "10002")},
        {R"(<r><array><replace src="N" from="1" to="6000"/><replace src="M" from="1" to="6000"/></array></r>)",
         Repeats(R"(<replace src="M" from="1" to="6000">)", "12000")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mXml.substr(0, 200));
        Corvane::JuceCorvaneLib::SShared shared;
        shared.mDocumentPath = "skin.xml";
        shared.mStringConstants = {{"N", ""}, {"M", ""}, {"T", ""}};
        int64_t handedOut = 0;
        EXPECT_EQ(WalkError(c.mXml, shared, &handedOut), c.mError);
        if (c.mError != "no exception")
            EXPECT_LE(handedOut, 1);   // only the element before the refused node
    }
}

TEST(WalkLimits, ADocumentExpandsToAMillionElementsAtMost)
{
    // Each loop is well inside its own bound; together they hand out 1000 x 1000 elements.
    const std::string nested =
        R"(<r><for src="i" from="1" to="1000"><for src="j" from="1" to="1000"><b/></for></for></r>)";
    // 1000 passes, 300000 inner passes and 300000 elements.
    const std::string large =
        R"(<r><for src="i" from="1" to="1000"><for src="j" from="1" to="300"><b/></for></for></r>)";

    Corvane::JuceCorvaneLib::SShared shared;
    shared.mDocumentPath = "skin.xml";
    int64_t handedOut = 0;
    EXPECT_EQ(WalkError(nested, shared, &handedOut),
              R"(<for src="j" from="1" to="1000"> in skin.xml expands the document past 1000000 elements.)");
    EXPECT_LT(handedOut, 1000000);

    // A walk on its own counts afresh: what the context walked before does not add up.
    shared.mStringConstants.clear();
    shared.mDoubleConstants.clear();
    EXPECT_EQ(WalkError(large, shared), "no exception");
    EXPECT_EQ(WalkError(large, shared), "no exception");
    EXPECT_EQ(shared.mExpandedElements, 601000);

    // Under one document's scope (a builder over a document and its includes) the walks add up.
    const XMLUtils::ExpansionScope document(shared);
    EXPECT_EQ(WalkError(large, shared), "no exception");
    EXPECT_EQ(WalkError(large, shared),
              R"(<for src="j" from="1" to="300"> in skin.xml expands the document past 1000000 elements.)");
}

} // namespace
