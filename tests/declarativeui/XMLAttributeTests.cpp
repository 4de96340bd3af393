// The constants of a build and the attribute readers of the declarative descriptions: small
// documents with their expected values and the exact texts of their errors.
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "tests/declarativeui/XMLTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

using Corvane::Test::ErrorOf;
using Corvane::Test::TestShared;
using Corvane::Test::XmlDocs;

namespace
{

// The fourth argument decides what a repeated name does: false raises an error, true leaves the
// stored value alone. A name that merely overlaps another is an error of its own, tested with
// shared names such as SIZE and SIZE_X.
TEST(BuildConstants, StringConstantNamesMayNotOverlapOutsideMacroMode)
{
    TestShared shared;
    XMLUtils::SetStringConstant(shared, "SIZE", "10", false);
    // SIZE is contained in SIZE_X, so the new name is refused although the two are not equal. The
    // message puts the new name first and the stored one second, and ends with a space.
    EXPECT_EQ(ErrorOf([&] { XMLUtils::SetStringConstant(shared, "SIZE_X", "1", false); }),
              "Conflict in constant names (one is a substring of the other): SIZE_X vs SIZE ");
    EXPECT_EQ(ErrorOf([&] { XMLUtils::SetStringConstant(shared, "SIZE", "2", false); }),
              "String constant SIZE already exists !");
    XMLUtils::SetStringConstant(shared, "SIZE", "2", true);   // kept quietly
    EXPECT_EQ(shared.mStringConstants.at("SIZE"), "10");

    // The first overlapping name in byte order is named; an empty name overlaps every name.
    XMLUtils::SetStringConstant(shared, "ABC", "a", false);
    // ABCSIZE contains both stored names, ABC and SIZE. ABC is reported because it sorts first,
    // not because of when it was added.
    EXPECT_EQ(ErrorOf([&] { XMLUtils::SetStringConstant(shared, "ABCSIZE", "1", false); }),
              "Conflict in constant names (one is a substring of the other): ABCSIZE vs ABC ");
    EXPECT_EQ(ErrorOf([&] { XMLUtils::SetStringConstant(shared, "", "1", false); }),
              "Conflict in constant names (one is a substring of the other):  vs ABC ");
    // With no constant stored yet there is nothing for the empty name to overlap, so it is
    // accepted here, while the same call on the filled context above fails.
    TestShared empty;
    XMLUtils::SetStringConstant(empty, "", "1", false);
    EXPECT_EQ(empty.mStringConstants.count(""), 1u);

    // In macro mode the pair refused above is accepted and both names are stored, so the overlap
    // rule depends on the mode of the context and not on the names alone.
    TestShared macros;
    macros.mMacroMode = true;
    XMLUtils::SetStringConstant(macros, "SIZE", "10", false);
    XMLUtils::SetStringConstant(macros, "SIZE_X", "1", false);
    EXPECT_EQ(macros.mStringConstants.size(), 2u);
}

// Both setters share the rule for repeated names: the last argument chooses between an error and
// silently keeping the first value. Neither way overwrites what is stored.
TEST(BuildConstants, ColourAndDoubleConstantsKeepTheFirstValue)
{
    TestShared shared;
    EXPECT_TRUE(XMLUtils::SetColourConstant(shared, "ACCENT", 0xff112233, false));
    // The result tells whether the value was stored: true for the new name, false for the repeated
    // one, whose colour is dropped.
    EXPECT_FALSE(XMLUtils::SetColourConstant(shared, "ACCENT", 0xff000000, true));
    EXPECT_EQ(shared.mColourConstants.at("ACCENT"), 0xff112233u);
    EXPECT_EQ(ErrorOf([&] { XMLUtils::SetColourConstant(shared, "ACCENT", 0, false); }),
              "Color constant ACCENT already exists !");

    XMLUtils::SetDoubleConstant(shared, "W", 10, false);
    XMLUtils::SetDoubleConstant(shared, "W", 20, true);
    EXPECT_EQ(shared.mDoubleConstants.at("W"), 10);
    EXPECT_EQ(ErrorOf([&] { XMLUtils::SetDoubleConstant(shared, "W", 0, false); }),
              "Double constant W already exists !");
}

// Pairs are applied in list order, and each new value is resolved against the map as it stands at
// that moment. Reordering the pairs can therefore change the result.
TEST(BuildConstants, ReplacedConstantsResolveAgainstTheOnesReplacedBefore)
{
    Corvane::StringConstants constants{{"A", "a"}, {"B", "b"}};
    // A becomes x first, then the A inside "A-y" is replaced by that new value, giving x-y.
    // Resolving against the old map would have given a-y.
    XMLUtils::ReplaceConstants({{"A", "x"}, {"B", "A-y"}}, constants, false);
    EXPECT_EQ(constants.at("B"), "x-y");

    // With the last argument true the reference is written as ${B}. B still holds x-y from the
    // call before, so A becomes x-y! and this step depends on the previous one.
    XMLUtils::ReplaceConstants({{"A", "${B}!"}}, constants, true);
    EXPECT_EQ(constants.at("A"), "x-y!");

    // A name that is no constant fails after the earlier pairs were applied.
    EXPECT_EQ(ErrorOf([&] { XMLUtils::ReplaceConstants({{"A", "first"}, {"C", "c"}}, constants, false); }),
              "Constant C has not been defined in string constants");
    // The failure is not rolled back: A keeps the value from the pair before the unknown name, and
    // C is not added. A caller that catches the error holds a partly updated map.
    EXPECT_EQ(constants.at("A"), "first");
    EXPECT_EQ(constants.count("C"), 0u);
}

// The same constant is read in two ways: as a number, where its text is evaluated as an
// expression, and as a string, where the text comes back unevaluated.
TEST(BuildConstants, ReadingConstants)
{
    TestShared shared;
    shared.mDoubleConstants["W"] = 10;
    shared.mStringConstants["S"] = "2*W";
    // S holds the text 2*W and W is 10, so the numeric reading gives 20.
    EXPECT_EQ(XMLUtils::GetDoubleConstantValue(shared, "S"), 20);
    EXPECT_EQ(XMLUtils::GetConstStringAlias(shared, "S"), "2*W");

    // The exception is caught by hand because only the start of its text is compared. If nothing
    // is thrown the lambda returns an empty string, which fails the prefix check below.
    const std::string error = [&] {
        try
        {
            XMLUtils::GetConstStringAlias(shared, "MISSING");
        }
        catch (const Corvane::CException& e)
        {
            return std::string(e.what());
        }
        return std::string();
    }();
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. What follows the function name and colon in the message is left open.
    EXPECT_EQ(error.rfind("String constant is missing : MISSING(GetConstStringAlias:", 0), 0u) << error;

    shared.mMacroMode = true;
    // In macro mode the argument may be a whole expression around the reference: ${S}+1 leads to
    // 2*W+1, which is 21 with W at 10.
    EXPECT_EQ(XMLUtils::GetDoubleConstantValue(shared, "${S}+1"), 21);
}

// Gives each test an element, a style to fall back on and an element without attributes. The
// document holder has to stay declared before the node pointers, since members are initialised in
// declaration order and each pointer's initialiser calls Parse on it.
class XmlAttributes : public ::testing::Test
{
protected:
    XmlDocs mDocs;
    const rapidxml::xml_node<char>* mElement =
        mDocs.Parse("<knob a=\"node\" empty=\"\" hover-color=\"red\" n=\"2*3\" big=\"300\" neg=\"-0.5\" frac=\"2.9\""
                    " flag=\"TRUE\" yes=\"true\"/>");
    const rapidxml::xml_node<char>* mStyle = mDocs.Parse("<style a=\"style\" only=\"from style\" disable-x=\"1\"/>");
    const rapidxml::xml_node<char>* mBare = mDocs.Parse("<bare/>");
};

// The element is searched first and the style second. An attribute that is present but empty still
// counts as found, so the default is used only when neither node has the name.
TEST_F(XmlAttributes, LookupsPreferTheElementToItsStyle)
{
    EXPECT_EQ(XMLUtils::GetStringAttribute("a", mElement, mStyle, "-"), "node");
    EXPECT_EQ(XMLUtils::GetStringAttribute("only", mElement, mStyle, "-"), "from style");
    EXPECT_EQ(XMLUtils::GetStringAttribute("empty", mElement, mStyle, "-"), "");
    EXPECT_EQ(XMLUtils::GetStringAttribute("none", mElement, mStyle, "-"), "-");
    EXPECT_EQ(XMLUtils::FindAttribute("A", mElement, mStyle), nullptr);   // names are case-sensitive

    // An empty name gives the first attribute, the style's when the element has none.
    EXPECT_EQ(XMLUtils::AttributeText(XMLUtils::FindAttribute("", mElement, mStyle)), "node");
    // The bare element has no attribute to offer, so the empty name falls through to the first one
    // of the style.
    EXPECT_EQ(XMLUtils::AttributeText(XMLUtils::FindAttribute("", mBare, mStyle)), "style");

    // The prefix and the name are joined and looked up as one: "hover-" and "color" find
    // hover-color on the element, while disable-x comes from the style.
    EXPECT_EQ(XMLUtils::AttributeText(XMLUtils::FindPrefixedAttribute("color", "hover-", mElement, mStyle)), "red");
    EXPECT_EQ(XMLUtils::AttributeText(XMLUtils::FindPrefixedAttribute("x", "disable-", mElement, mStyle)), "1");
    // The joined name has to match in full; hover-colo is only the beginning of hover-color and
    // finds nothing.
    EXPECT_EQ(XMLUtils::FindPrefixedAttribute("colo", "hover-", mElement, mStyle), nullptr);
    EXPECT_EQ(XMLUtils::AttributeText(XMLUtils::FindPrefixedAttribute("a", "", mElement, mStyle)), "node");

    EXPECT_TRUE(XMLUtils::HasPrefixedAttribute("hover-", mElement, mStyle));
    // The prefix query accepts a null element and still looks at the style, unlike the lookups
    // below, which throw on a null element even when a style is given.
    EXPECT_TRUE(XMLUtils::HasPrefixedAttribute("disable-", nullptr, mStyle));
    EXPECT_FALSE(XMLUtils::HasPrefixedAttribute("active-", mElement, mStyle));
    EXPECT_FALSE(XMLUtils::HasPrefixedAttribute("", nullptr, nullptr));

    EXPECT_EQ(ErrorOf([&] { XMLUtils::FindAttribute("w", nullptr, mStyle); }), "Node null when accessing to attribute w");
    EXPECT_EQ(ErrorOf([&] { XMLUtils::FindPrefixedAttribute("color", "hover-", nullptr, mStyle); }),
              "Node null when accessing to attribute hover-color");
    EXPECT_EQ(ErrorOf([&] { XMLUtils::GetRequiredAttribute("w", mElement, mStyle); }),
              "Attribute (w) required not defined");
    EXPECT_EQ(ErrorOf([&] { XMLUtils::GetRequiredAttribute("w", mElement, mStyle, "knob"); }),
              "knob: Attribute (w) required not defined");
}

// Attribute text is evaluated as an expression, compared with the maximum and converted to the
// requested type. The maximum is inclusive.
TEST_F(XmlAttributes, NumbersAreExpressionsCheckedAgainstAMaximum)
{
    Corvane::VodizivUdo::NumericConstants constants{{"W", 4}};
    EXPECT_EQ(XMLUtils::GetBoundedAttribute<int>("n", mElement, mStyle, 0, constants, 127), 6);
    // Conversion to an integer cuts off the fraction: 2.9 gives 2, and -0.5 on the next line gives
    // 0. That 0 is the attribute's own value, not the default of 7.
    EXPECT_EQ(XMLUtils::GetBoundedAttribute<int>("frac", mElement, mStyle, 0, constants, 127), 2);
    EXPECT_EQ(XMLUtils::GetBoundedAttribute<int>("neg", mElement, mStyle, 7, constants, 127), 0);
    EXPECT_EQ(XMLUtils::GetBoundedAttribute<uint8_t>("n", mElement, mStyle, 0, constants, 6), 6);   // equal passes
    // The default is returned without the maximum check: 900 comes back although the limit is 127.
    EXPECT_EQ(XMLUtils::GetBoundedAttribute<int>("none", mElement, mStyle, 900, constants, 127), 900);
    EXPECT_EQ(XMLUtils::GetBoundedAttribute<int>("n", mElement, mStyle, 0, 6), 6);   // without constants
    EXPECT_EQ(XMLUtils::GetOptionalDoubleAttribute("frac", mElement, mStyle), 2.9);
    EXPECT_FALSE(XMLUtils::GetOptionalDoubleAttribute("none", mElement, mStyle).has_value());
    EXPECT_EQ(XMLUtils::GetOptionalPrefixedBoundedAttribute<float>("size", "hover-", mElement, mStyle, constants,
                                                                  1.0f),
              std::nullopt);

    EXPECT_EQ(ErrorOf([&] { XMLUtils::GetBoundedAttribute<int>("big", mElement, mStyle, 0, constants, 255); }),
              "attribute big too big: 300 (max 255)");
    // The limits and values in the message are printed in the requested type, so a float shows six
    // decimals where the int case above shows plain 300.
    EXPECT_EQ(ErrorOf([&] { XMLUtils::GetBoundedAttribute<float>("frac", mElement, mStyle, 0.f, constants, 1.5f); }),
              "attribute frac too big: 2.900000 (max 1.500000)");
    // An empty node name still leaves its colon in front of the message; the readers that take no
    // node name produce the text without it.
    EXPECT_EQ(ErrorOf([&] { XMLUtils::GetRequiredBoundedAttribute<int>("big", mElement, mStyle, constants, 255, ""); }),
              ": attribute big too big: 300 (max 255)");
    EXPECT_EQ(ErrorOf([&] { XMLUtils::GetRequiredDoubleAttribute("none", mElement, mStyle, constants, 1.0, "knob"); }),
              "knob: Attribute (none) required not defined");

    XmlDocs docs;
    const auto* nan = docs.Parse("<e v=\"0/0\" w=\"W*2\" p-size=\"40\"/>");
    // 0/0 evaluates to NaN, which no maximum stops because every ordered comparison with NaN is
    // false. The caller receives the NaN itself, not the default.
    const float notANumber = XMLUtils::GetBoundedAttribute<float>("v", nan, nullptr, 0.f, constants, 1.f);
    EXPECT_TRUE(std::isnan(notANumber));
    EXPECT_EQ(XMLUtils::GetRequiredBoundedAttribute<float>("w", nan, nullptr, constants, 8.f, "e"), 8.f);
    // The attribute is found as p-size, but the error names it without its prefix.
    EXPECT_EQ(ErrorOf([&] {
                  XMLUtils::GetOptionalPrefixedBoundedAttribute<float>("size", "p-", nan, nullptr, constants, 10.f);
              }),
              "attribute size too big: 40.000000 (max 10.000000)");
}

TEST_F(XmlAttributes, Booleans)
{
    Corvane::VodizivUdo::NumericConstants doubles{{"ON", 1}};
    Corvane::StringConstants strings{{"TRUE", "ON"}};
    EXPECT_TRUE(XMLUtils::GetBoolAttribute("yes", mElement, mStyle, false, doubles));
    EXPECT_TRUE(XMLUtils::GetBoolAttribute("none", mElement, mStyle, true, doubles));
    // The text true is accepted with both constant maps empty, so it needs no lookup.
    EXPECT_TRUE(XMLUtils::ParseBoolAttribute(XMLUtils::FindAttribute("yes", mElement, nullptr), "knob", {}, {}, false));
    // Any other text goes through the string constants and then the boolean reader.
    EXPECT_TRUE(XMLUtils::ParseBoolAttribute(XMLUtils::FindAttribute("flag", mElement, nullptr), "knob", doubles,
                                             strings, false));
    EXPECT_EQ(ErrorOf([&] { XMLUtils::ParseBoolAttribute(nullptr, "knob", doubles, strings, false); }),
              "Attribute empty for node knob");
    // n evaluates to 6, which is neither 0 nor 1, so it is refused. Only a fragment of the message
    // is compared.
    EXPECT_NE(ErrorOf([&] { XMLUtils::GetBoolAttribute("n", mElement, mStyle, false, doubles); })
                  .find("required one of 0, false, 1, true"),
              std::string::npos);
}

// An attribute pair gives a pointer as the result and two names through the output arguments:
// first the signal or slot, then the resolved component.
TEST(ConnectorAttributes, ResolveTheSourceAndTheDestination)
{
    XmlDocs docs;
    TestShared shared;
    shared.mKnownName = "knob";
    // These casts only produce two distinct addresses to compare the results with. The objects
    // behind them are of other types, so the pointers must not be dereferenced.
    auto* signals = reinterpret_cast<Corvane::JuceCorvaneLib::DeclarativeUI::Signals*>(&shared);
    auto* slots = reinterpret_cast<Corvane::JuceCorvaneLib::DeclarativeUI::Slots*>(&docs);
    shared.mSignals = signals;
    shared.mSlots = slots;
    shared.mStringConstants["NAME"] = "knob";

    std::string first;
    std::string second;
    // Two empty attributes mean no connection: the result is null and no error is raised, whereas
    // one attribute without its partner fails in the table below.
    EXPECT_EQ(XMLUtils::ConnectSignalAttribute(shared, *docs.Parse("<c signal=\"\" src=\"\"/>"), first, second),
              nullptr);
    // The source is resolved through the string constants before it is looked up: NAME becomes
    // knob, the name the context knows, and the resolved name is what is handed back.
    EXPECT_EQ(XMLUtils::ConnectSignalAttribute(shared, *docs.Parse("<c signal=\"MouseDown\" src=\"NAME\"/>"), first,
                                               second),
              signals);
    EXPECT_EQ(first, "MouseDown");
    EXPECT_EQ(second, "knob");
    // The slot name goes to the first output even though dest is written first in the element.
    EXPECT_EQ(XMLUtils::ConnectSlotAttribute(shared, *docs.Parse("<c dest=\"knob\" slot=\"SetText\"/>"), first,
                                             second),
              slots);
    EXPECT_EQ(first, "SetText");

    // Each row is refused either for a missing partner attribute or for a name the context does
    // not know. mSignal selects which of the two functions reads the element.
    struct Case
    {
        const char* mXml;
        bool mSignal;
        const char* mError;
    };
    const Case cases[] = {
        {"<c signal=\"A\"/>", true, "c: can't have attribute signal without attribute src."},
        {"<c src=\"knob\"/>", true, "c: can't have attribute src without attribute signal."},
        {"<c signal=\"A\" src=\"other\"/>", true, "c: Connector src (other) not found on component or listener"},
        {"<c dest=\"knob\"/>", false, "c: can't have attribute dest without attribute slot."},
        {"<c slot=\"S\"/>", false, "c: can't have attribute slot without attribute dest."},
        {"<c dest=\"other\" slot=\"S\"/>", false, "c: Connector dest (other) not found on component or listener"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mXml);
        const auto* node = docs.Parse(c.mXml);
        EXPECT_EQ(ErrorOf([&] {
                      if (c.mSignal)
                          XMLUtils::ConnectSignalAttribute(shared, *node, first, second);
                      else
                          XMLUtils::ConnectSlotAttribute(shared, *node, first, second);
                  }),
                  c.mError);
    }
}

} // namespace
