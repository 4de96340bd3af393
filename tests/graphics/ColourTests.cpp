// Named colours and the colour texts of the user-interface XML.
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/graphics/ColourWithStates.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "tests/common/LogCapture.h"

#include <gtest/gtest.h>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;

namespace {

// The constants lead to a colour by different routes: ACCENT directly, WHICH through a second
// constant's name, TEXTCOLOUR through a colour text. The argument sets the macro mode under which
// the same table is read.
SShared MakeShared(bool inMacros)
{
    SShared shared;
    shared.mMacroMode = inMacros;
    shared.mColourConstants["ACCENT"] = 0xFF336699;
    shared.mColourConstants["remix"] = 0xFF010203;
    shared.mStringConstants["TEXTCOLOUR"] = "#FF00FF00";
    shared.mStringConstants["WHICH"] = "ACCENT";
    return shared;
}

// Turns a refusal into its message. A text that is accepted gives an empty answer, which then
// fails the search for the expected words; an exception of another type is not caught and fails
// the test by itself.
std::string ErrorOf(const SShared& inShared, const std::string& inText)
{
    try
    {
        AColour::GetColourFromString(inShared, inText);
    }
    catch (const CException& e)
    {
        return e.what();
    }
    return "";
}

} // namespace

TEST(ColourText, EveryFormGivesItsColour)
{
    const SShared shared = MakeShared(false);
    // The expected grey comes from JUCE's own interpolation, so the mix cases follow its rounding
    // instead of a constant worked out by hand.
    const juce::Colour grey = juce::Colour(0xFF000000).interpolatedWith(juce::Colour(0xFFFFFFFF), 0.5f);
    // Six hex digits mean an opaque colour, so FF0000 becomes 0xFFFF0000, while eight digits carry
    // their alpha first. The number after a slash is a percentage held to 0..100: 150 gives alpha
    // FF and -3 gives 00. The amount of a mix is held to 0..1 in the same way, so 7 gives the
    // second colour and -1 the first. Words around a mix are ignored, and a mix may stand as the
    // first colour of another.
    const struct
    {
        const char* text;
        juce::uint32 argb;
    } cases[] = {
        {"#FF0000", 0xFFFF0000},
        {"0xFF0000", 0xFFFF0000},
        {"0XFF0000", 0xFFFF0000},
        {"FF0000", 0xFFFF0000},
        {"#80FF0000", 0x80FF0000},
        {"red", juce::Colours::red.getARGB()},
        {"Red", juce::Colours::red.getARGB()},
        {"white", 0xFFFFFFFF},
        {"ACCENT", 0xFF336699},
        {"{ACCENT}", 0xFF336699},
        {"${ACCENT}", 0xFF336699},
        {"ACCENT/50", 0x80336699},   // 127.5 rounds to even
        {"ACCENT/150", 0xFF336699},
        {"ACCENT/-3", 0x00336699},
        {"WHICH", 0xFF336699},       // a string constant naming a colour constant
        {"TEXTCOLOUR", 0xFF00FF00},  // a string constant holding a colour text
        {"mix(#000000,#FFFFFF,0.5)", grey.getARGB()},
        {"mix(#000000,#FFFFFF,7)", 0xFFFFFFFF},
        {"mix(#000000,#FFFFFF,-1)", 0xFF000000},
        {"mix(mix(#000000,#FFFFFF,0.5),#FF0000,1)", 0xFFFF0000},
        {"before mix(#000000,#FFFFFF,1) after", 0xFFFFFFFF},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Comparing the packed ARGB value checks the alpha as well as the three colour channels.
        EXPECT_EQ(AColour::GetColourFromString(shared, c.text).getARGB(), c.argb);
    }
}

TEST(ColourText, MacroContextsExpandReferencesAndKeepUnknownOnes)
{
    // In macro mode a reference is replaced by the constant's text before the colour is read:
    // ${WHICH} becomes ACCENT, which is then looked up, and ${TEXTCOLOUR} becomes #FF00FF00, which
    // is read as it stands.
    const SShared shared = MakeShared(true);
    EXPECT_EQ(AColour::GetColourFromString(shared, "${WHICH}").getARGB(), 0xFF336699u);
    EXPECT_EQ(AColour::GetColourFromString(shared, "${TEXTCOLOUR}").getARGB(), 0xFF00FF00u);

    // N holds the name of X, so the nested reference resolves from the inside out: ${${N}} becomes
    // ${X}, then 1. A name without a constant stays in the text as written.
    StringConstants constants{{"X", "1"}, {"N", "X"}};
    EXPECT_EQ(ResolveStringMacrosLenient("a${X}b", constants), "a1b");
    EXPECT_EQ(ResolveStringMacrosLenient("a${Y}b", constants), "a${Y}b");
    EXPECT_EQ(ResolveStringMacrosLenient("a${${N}}b", constants), "a1b");
    EXPECT_EQ(ResolveStringMacrosLenient("plain", constants), "plain");
    // Leniency covers unknown names only; a reference without its closing brace still throws.
    EXPECT_THROW(ResolveStringMacrosLenient("a${X", constants), CException);
}

TEST(ColourText, BadFormsAreRefusedWithTheirMessages)
{
    const SShared shared = MakeShared(false);
    // Three-digit hex is not a short form here, and capitals are no free choice: "White" is
    // refused although "Red" is accepted above. What stands before a slash must be a colour
    // constant, with exactly one number after it.
    const struct
    {
        const char* text;
        const char* message;
    } cases[] = {
        {"", "Attribute color empty"},
        {"#F00", "Attribute color malformed #F00"},
        {"White", "Attribute color malformed White"},
        {"#GG0000", "Attribute color malformed #GG0000"},
        {"NOPE/50", "NOPE is not a valid color constant name."},
        {"ACCENT/50/2", "Attribute color malformed ACCENT/50/2. Expecting color formated as COLOR_NAME/alpha_value."},
        {"ACCENT/", "Expecting color formated as COLOR_NAME/alpha_value."},
        {"ACCENT/half", "Expecting color formated as COLOR_NAME/alpha_value."},
        {"mix(#000000,#FFFFFF)", "Expecting color formated as mix(colorA,colorB,amountOfB)."},
        // The greedy first group swallows a mix given as the second colour.
        {"mix(#000000,mix(#FFFFFF,#FF0000,0.5),1)", "Attribute color malformed"},
        // Any text holding "mix" is read as a mix: a constant named "remix" cannot be used.
        {"remix", "Expecting color formated as mix(colorA,colorB,amountOfB)."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        const std::string error = ErrorOf(shared, c.text);
        // Only a part of the message is looked for, because what() may carry further text around
        // it.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    // A missing attribute throws as well; it is not taken as "no colour".
    EXPECT_THROW(AColour::GetColourFromAttribute(nullptr, shared), CException);
}

TEST(NamedColours, DefaultsLookupAndRedefinition)
{
    // The capture starts before the first lookup, so the count below takes in both warnings.
    Corvane::Test::LogCapture log({"gui"}, "named_colours");
    auto* colours = AColour::GetInstance();
    EXPECT_EQ(colours->GetColour("popupmenu-bg").getARGB(), 0xFF2E3033u);
    EXPECT_EQ(colours->GetColour("sc-hover").getARGB(), 0x00FFFFFFu);
    EXPECT_EQ(colours->GetColour("window-title-bg").getARGB(), 0xFF111015u);

    // An unknown name does not throw on reading. It gives opaque red, and the warning is written
    // again for each lookup: two lookups, two lines.
    EXPECT_EQ(colours->GetColour("no-such-colour").getARGB(), 0xFFFF0000u);
    EXPECT_EQ(colours->GetColour("no-such-colour").getARGB(), 0xFFFF0000u);
    EXPECT_EQ(log.Count("Colour no-such-colour not found."), 2u) << log.All();

    // The object comes from GetInstance and outlives this test, so a colour left changed would
    // reach later tests in the same process; the second write leaves embrix-blue at 0xFF008FF7.
    colours->SetColour("embrix-blue", juce::Colour(0xFF123456));
    EXPECT_EQ(colours->GetColour("embrix-blue").getARGB(), 0xFF123456u);
    colours->SetColour("embrix-blue", juce::Colour(0xFF008FF7));
    try
    {
        // Writing is stricter than reading: SetColour replaces known names and does not add new
        // ones.
        colours->SetColour("no-such-colour", juce::Colours::blue);
        FAIL() << "an unknown name was accepted";
    }
    catch (const CException& e)
    {
        EXPECT_NE(std::string(e.what()).find("Colour no-such-colour not defined."), std::string::npos);
    }
}

TEST(ColourAttributes, RequiredAndOptionalAttributesReadTheFallbackNode)
{
    const SShared shared = MakeShared(false);
    // rapidxml parses in place and its nodes point into this buffer, so the text must be writable
    // and must live as long as the document.
    std::string text = "<root><w colour=\"#FF0000FF\"/><style fill=\"ACCENT\"/></root>";
    rapidxml::xml_document<char> document;
    document.parse<0>(text.data());
    const auto* widget = document.first_node()->first_node("w");
    const auto* style = document.first_node()->first_node("style");
    // "colour" stands on the widget's own node and "fill" only on the style node, so the second
    // lookup has to go on to the fallback.
    EXPECT_EQ(AColour::GetRequiredColourAttribute("colour", widget, style, shared, "w").getARGB(), 0xFF0000FFu);
    EXPECT_EQ(AColour::GetRequiredColourAttribute("fill", widget, style, shared, "w").getARGB(), 0xFF336699u);
    // Missing from both nodes, an optional attribute gives an empty value where a required one
    // throws.
    EXPECT_FALSE(AColour::GetOptionalColourAttribute("stroke", widget, style, shared).has_value());
    EXPECT_THROW(AColour::GetRequiredColourAttribute("stroke", widget, style, shared, "w"), CException);
}

TEST(ColourWithStates, DisabledBeforeHoveredAndVariantsDroppedOnRereading)
{
    const SShared shared = MakeShared(false);
    std::string text = R"(<root>
        <w curve-color="#FF000001" disable-curve-color="#FF000002"/>
        <h hover-curve-color="#FF000003"/>
        <bad curve-color="#FF000004" hover-curve-color="#F00"/>
    </root>)";
    rapidxml::xml_document<char> document;
    document.parse<0>(text.data());
    const auto* root = document.first_node();

    ColourWithStates colour(juce::Colour(0xFF0000AA));
    // The colour given to the constructor does not show until a read has set an owner; before that
    // the answer is transparent black.
    EXPECT_EQ(colour.GetColour().getARGB(), 0u);   // never read: no owner
    juce::Component parent;
    juce::Component owner;
    // The parent does not own the child added by reference; both live on the stack, and the owner,
    // declared last, goes first.
    parent.addChildComponent(owner);
    ReadColourAttributeWithStates(colour, "curve-color", root->first_node("w"), nullptr, shared, &owner);
    EXPECT_EQ(colour.GetColour().getARGB(), 0xFF000001u);
    parent.setEnabled(false);   // an ancestor disables it
    EXPECT_EQ(colour.GetColour().getARGB(), 0xFF000002u);

    // The second node has no normal colour and only a hover variant.
    ReadColourAttributeWithStates(colour, "curve-color", root->first_node("h"), nullptr, shared, &owner);
    // The two parts differ on a second read: the normal colour stays when the node names none, but
    // the variants start afresh, so the disabled colour of the first node is gone.
    EXPECT_EQ(colour.mNormal.getARGB(), 0xFF000001u);
    EXPECT_FALSE(colour.mDisabled.has_value());
    EXPECT_EQ(colour.GetColour().getARGB(), 0xFF000001u);   // disabled, no disabled colour, not hovered

    ColourWithStates other;
    EXPECT_THROW(ReadColourAttributeWithStates(other, "curve-color", root->first_node("bad"), nullptr, shared, &owner),
                 CException);
    // A failed read is not undone. The normal colour is stored before the malformed hover text
    // throws, and the owner is still unset at that point.
    EXPECT_EQ(other.mNormal.getARGB(), 0xFF000004u);
    EXPECT_EQ(other.mOwner, nullptr);
}
