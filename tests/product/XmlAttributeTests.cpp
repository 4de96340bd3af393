// Required and resolved XML attributes and the child lookup by name, as the product's elements,
// the controller and the sliders read their XML.

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{

// rapidxml parses in place: names and values of the nodes point into mText, so a node or attribute
// taken from here is valid only while this object lives and its text is left alone.
struct Document
{
    // The text is taken by value because parsing writes terminators into the buffer; a string
    // literal could not be handed over directly.
    explicit Document(std::string inText) : mText(std::move(inText)) { mDocument.parse<0>(mText.data()); }
    rapidxml::xml_node<char>* Node(const char* inName) const
    {
        // Looks among the root element's children only and gives null when none has the name. The
        // text must have a root element, as its pointer is followed unchecked.
        return mDocument.first_node()->first_node(inName);
    }
    std::string mText;
    rapidxml::xml_document<char> mDocument;
};

// Turns a throw into text that can be compared. When nothing is thrown, the placeholder matches no
// expected message, so the check fails; an exception not derived from std::exception passes
// through.
std::string ErrorText(const std::function<void()>& inBody)
{
    try
    {
        inBody();
    }
    catch (const std::exception& error)
    {
        return error.what();
    }
    return "(no exception)";
}

} // namespace

TEST(XmlAttributes, RequiredAttributeNamesTheCallerAndTheContext)
{
    EXPECT_EQ(ErrorText([] { XMLUtils::CheckRequiredAttribute(nullptr, "Knob.cpp", 40, "title", ""); }),
              "Attribute (title) required not defined(Knob.cpp:40)");
    EXPECT_EQ(ErrorText([] { XMLUtils::CheckRequiredAttribute(nullptr, "Knob.cpp", 40, "title", "Slider"); }),
              "Slider: Attribute (title) required not defined(Knob.cpp:40)");
    // An attribute that is present but empty counts as defined: only a null pointer is an error.
    Document doc("<root><knob title=\"\"/></root>");
    EXPECT_NO_THROW(XMLUtils::CheckRequiredAttribute(doc.Node("knob")->first_attribute("title"), "f", 1, "title", ""));
}

TEST(XmlAttributes, ResolvedStringAttributeFromNodeOrStyle)
{
    Document doc("<root>"
                 "<knob a=\"node\" size=\"big\" macro=\"${big}-${small}\" brace=\"${big\"/>"
                 "<style a=\"style\" only=\"from style\"/>"
                 "</root>");
    Corvane::JuceCorvaneLib::SShared plain;
    plain.mStringConstants = {{"big", "40"}, {"small", "10"}};
    // Copied after the constants are filled in, so the two contexts differ in the flag alone.
    Corvane::JuceCorvaneLib::SShared macros = plain;
    macros.mMacroMode = true;
    auto* knob = doc.Node("knob");
    auto* style = doc.Node("style");

    struct Case
    {
        const Corvane::JuceCorvaneLib::SShared* mContext;
        const char* mName;
        std::string mExpected;
    };
    // Without the flag, names are replaced inside longer text too: in ${big}-${small} only the
    // words change, and the dollar signs and braces stay. With it, the whole reference gives way
    // to its value, 40-10.
    const Case cases[] = {
        {&plain, "a", "node"},                 // the node wins over its style
        {&plain, "only", "from style"},        // found in the style only
        {&plain, "missing", "fallback"},       // absent on both: the default, unchanged
        {&plain, "size", "40"},                // a constant's name is replaced without the flag
        {&macros, "size", "big"},              // with the flag only ${NAME} references are
        {&macros, "macro", "40-10"},
        {&plain, "macro", "${40}-${10}"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.mName) + (c.mContext->mMacroMode ? " (macros)" : ""));
        EXPECT_EQ(XMLUtils::GetResolvedStringAttribute(*c.mContext, c.mName, knob, style, "fallback"), c.mExpected);
    }
    // The style does have this attribute, yet a null node is an error and not a reason to fall
    // back on it.
    EXPECT_NE(ErrorText([&] { XMLUtils::GetResolvedStringAttribute(plain, "a", nullptr, style, ""); })
                  .find("Node null when accessing to attribute a"),
              std::string::npos);
    // The value ${big opens a reference that never closes.
    EXPECT_NE(ErrorText([&] { XMLUtils::GetResolvedStringAttribute(macros, "brace", knob, style, ""); })
                  .find("Brackets mismatch in string: "),
              std::string::npos);
}

TEST(XmlAttributes, FindNodeAttributeGivesTheFirstChildOfThatName)
{
    Document doc("<root><list>text<item n=\"1\"/><other/><item n=\"2\"/></list></root>");
    auto* list = doc.Node("list");
    const XMLUtils::FoundNode found = XMLUtils::FindNodeAttribute(list, "item", 4);
    ASSERT_NE(found.mNode, nullptr);
    EXPECT_EQ(found.mName, "item");
    EXPECT_STREQ(found.mNode->first_attribute("n")->value(), "1");
    // The sibling search by name steps over the element in between.
    ASSERT_NE(found.mNode->next_sibling("item"), nullptr);
    EXPECT_STREQ(found.mNode->next_sibling("item")->first_attribute("n")->value(), "2");
    EXPECT_EQ(XMLUtils::FindNodeAttribute(list, "none", 4).mNode, nullptr);
    // The text child has no name, yet it is no element: the empty name finds nothing here.
    EXPECT_EQ(XMLUtils::FindNodeAttribute(list, "", 0).mNode, nullptr);
    // A prefix is no match: three characters of a four-character name find nothing.
    EXPECT_EQ(XMLUtils::FindNodeAttribute(list, "ite", 3).mNode, nullptr);
}
