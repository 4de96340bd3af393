// The patch-panel jacks built from a GUI document through the element factory: what the cable
// manager reads of plain and stackable jacks (element, then predefined style; "out-target" of the
// element alone and required), the stacking counts, the highlight colour slot and the ring.
#include "jucecorvanelib/src/widgets/StackableCableJacks.h"

#include "tests/builder/BuilderTestSupport.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <boost/any.hpp>

#include <cstdlib>

using namespace Corvane::JuceCorvaneLib;

namespace
{

// Builds small GUI documents of jacks and checks what the finished objects report, so the path
// under test runs from attribute text through the builder to the getters. BuildJacks wraps each
// test's elements in one set of constants and one style, and Jack<T> then fetches the built
// component by its title as the type the test wants. The constructor's parameters must exist
// before a document is built, because the elements refer to them by name. After building, the
// tests change jacks directly, through Connect, the highlight record or the colour slot, and read
// the effect back from the same object.
class CableJacks : public Corvane::Test::BuilderTest
{
protected:
    // The keys 5 and 6 are the ids that GetParamId has to report for "Route1" and "Route2". They
    // differ from the -1 expected of a jack without a parameter.
    CableJacks()
    {
        Corvane::Test::UseBuiltContent();
        mParams[5] = {"Route1", {"None", "Filter", "Drive"}, 0};
        mParams[6] = {"Route2", {"None", "Filter", "Drive"}, 0};
    }
    // The document's constants and style around the components.
    bool BuildJacks(const std::string& inComponents)
    {
        // Each style value proves a rule: "STACK-1" must be computed (3 - 1 = 2), "4x" must be
        // read as 4, and "Styled" must never turn up as a target. Changing one means changing the
        // expected rows of the tests below.
        return Build(R"(<gui><constants><string name="TARGET" value="Filter"/><double name="STACK" value="3"/>
            </constants><predefined-styles><predefined-style title="Jack" none-index="2" bypass-index="4x"
              cable-color="FF3366CC" highlight-color="FF112233" stack-max="STACK-1" out-target="Styled"/>
            </predefined-styles><components x="0" y="0" w="PW" h="PH">)" +
                     inComponents + "</components></gui>");
    }
    template <class T>
    T& Jack(const std::string& inName)
    {
        // Ends in null both for an unknown title and for a component of another type. Throwing in
        // either case lets callers use the reference without a check.
        auto* jack = dynamic_cast<T*>(Find(inName));
        if (jack == nullptr)
            throw std::runtime_error("no jack " + inName);
        return *jack;
    }
};

// All the jacks may share one place, since the tests that use this read attributes and counts and
// draw nothing.
const char* const kJack = R"(x="0" y="0" w="30" h="30")";

} // namespace

TEST_F(CableJacks, EachTagBuildsAJackThatTheCableManagerReads)
{
    const std::string at = kJack;
    ASSERT_TRUE(BuildJacks(R"(<cableinput title="In1" param="Route1" predefined-style="Jack" )" + at + R"(/>
        <cableinput title="In2" param="Route2" )" + at + R"(/>
        <cableoutput title="Out1" out-target="TARGET" predefined-style="Jack" )" + at + R"(/>
        <cableoutput title="Out2" out-target="" )" + at + R"(/>
        <stackable_cableinput title="SIn1" param="Route2" none-index="-3" predefined-style="Jack" )" + at + R"(/>
        <stackable_cableinput title="SIn2" )" + at + R"(/>
        <stackable_cableoutput title="SOut1" out-target="Drive" predefined-style="Jack" )" + at + R"(/>
        <stackable_cableoutput title="SOut2" out-target="TARGET" stack-max="STACK" )" + at + R"(/>)"))
        << Error();
    // Inputs: parameter, none index, bypass index (the leading digits of "4x"); the element first.
    const struct
    {
        const char* mName;
        int32_t mParam, mNone, mBypass;
    } inputs[] = {{"In1", 5, 2, 4}, {"In2", 6, -1, -1}, {"SIn1", 6, -3, 4}, {"SIn2", -1, -1, -1}};
    // "SIn1" shows the precedence within a single jack: its own none-index of -3 beats the style's
    // 2, while the bypass index it leaves out still comes from the style as 4. "SIn2" has neither
    // parameter nor style, so all three values are -1.
    for (const auto& row : inputs)
    {
        auto& jack = Jack<CableInput>(row.mName);   // the stackable ones too, as the manager finds them
        EXPECT_EQ(jack.GetParamId(), row.mParam) << row.mName;
        EXPECT_EQ(jack.GetNoneIndex(), row.mNone) << row.mName;
        EXPECT_EQ(jack.GetBypassIndex(), row.mBypass) << row.mName;
    }
    // Outputs: the target of the element alone, resolved; the cable colour.
    const struct
    {
        const char* mName;
        const char* mTarget;
        uint32_t mColour;
    } outputs[] = {{"Out1", "Filter", 0xFF3366CCu}, {"Out2", "", 0u}, {"SOut1", "Drive", 0xFF3366CCu},
                   {"SOut2", "Filter", 0u}};
    // "Out1" names the constant TARGET and yields "Filter", whereas "Drive" is no constant and
    // stands as written. The empty target of "Out2" is accepted, so the attribute has to be
    // present but may be empty. Without a cable colour the result is 0, fully transparent.
    for (const auto& row : outputs)
    {
        auto& jack = Jack<CableOutput>(row.mName);
        EXPECT_EQ(jack.GetOutTarget(), row.mTarget) << row.mName;
        EXPECT_EQ(jack.GetCableColour().getARGB(), row.mColour) << row.mName;
    }
    // Stackable: highlight colours of the style or the defaults, stack maxima.
    EXPECT_EQ(Jack<StackableCableInput>("SIn1").GetHighlight().mColour.getARGB(), 0xFF112233u);
    // The defaults differ by direction: translucent red for inputs, translucent green for outputs.
    EXPECT_EQ(Jack<StackableCableInput>("SIn2").GetHighlight().mColour.getARGB(), 0x99FF0000u);
    EXPECT_EQ(Jack<StackableCableOutput>("SOut1").GetHighlight().mColour.getARGB(), 0xFF112233u);
    EXPECT_EQ(Jack<StackableCableOutput>("SOut2").GetHighlight().mColour.getARGB(), 0x9900FF29u);
    // "SOut1" has no stack-max of its own and takes the style's expression, 3 - 1 = 2. "SOut2"
    // names the constant STACK directly and gets 3.
    EXPECT_EQ(Jack<StackableCableOutput>("SOut1").GetStackMax(), 2);
    EXPECT_EQ(Jack<StackableCableOutput>("SOut2").GetStackMax(), 3);
}

TEST_F(CableJacks, RefusedElements)
{
    const struct
    {
        std::string mElement;
        const char* mError;
    } cases[] = {
        // The style's "out-target" does not count.
        {R"(<cableoutput title="O" predefined-style="Jack" )" + std::string(kJack) + "/>",
         "O: Attribute (out-target) required not defined"},
        {R"(<stackable_cableoutput title="S" )" + std::string(kJack) + "/>",
         "S: Attribute (out-target) required not defined"},
        {R"(<cableinput title="I" predefined-style="Nowhere" )" + std::string(kJack) + "/>", "Style Nowhere not existing"},
    };
    // A refused document makes the build return false and leaves its reason in Error(), so the
    // same fixture can go on to the next case.
    for (const auto& c : cases)
    {
        EXPECT_FALSE(BuildJacks(c.mElement)) << c.mElement;
        EXPECT_EQ(Error(), c.mError) << c.mElement;
    }
    // An unfinished expression must fail the build rather than fall back to a default maximum.
    // Only the offending text is looked for, so the wording around it may change.
    EXPECT_FALSE(BuildJacks(R"(<stackable_cableoutput title="S" out-target="x" stack-max="2+" )" + std::string(kJack) +
                            "/>"));
    EXPECT_NE(Error().find("2+"), std::string::npos) << Error();
}

TEST_F(CableJacks, StackingCountsAndTheHighlightColourSlot)
{
    const std::string at = kJack;
    ASSERT_TRUE(BuildJacks(R"(<stackable_cableinput title="In" param="Route1" )" + at + R"(/>
        <stackable_cableoutput title="One" out-target="Filter" )" + at + R"(/>
        <stackable_cableoutput title="Two" out-target="Filter" stack-max="2" )" + at + "/>"))
        << Error();
    auto& input = Jack<StackableCableInput>("In");
    EXPECT_TRUE(input.CanConnect());
    // Connect returns the number of cables that were there before, which is the new cable's place
    // in the stack: 0 for the first.
    EXPECT_EQ(input.Connect(), 0);
    EXPECT_FALSE(input.CanConnect());
    EXPECT_EQ(input.GetConnectionCount(), 1);
    input.Disconnect();
    EXPECT_EQ(input.GetConnectionCount(), 0);
    EXPECT_TRUE(input.CanConnect());

    // (connections before, whether another fits) for one and two cables at most.
    for (auto [name, most] : {std::pair{"One", 1}, std::pair{"Two", 2}})
    {
        auto& output = Jack<StackableCableOutput>(name);
        // For "Two" this gives places 0 and 1, after which the jack is full with a count of 2.
        // Taking one cable away leaves 1 and makes room again. "One" has no stack-max and holds a
        // single cable.
        for (int n = 0; n < most; ++n)
        {
            EXPECT_TRUE(output.CanConnect()) << name << n;
            EXPECT_EQ(output.Connect(), n) << name;
        }
        EXPECT_FALSE(output.CanConnect()) << name;
        EXPECT_EQ(output.GetConnectionCount(), most) << name;
        output.Disconnect();
        EXPECT_TRUE(output.CanConnect()) << name;
    }

    using Slot = std::function<void(const std::string&)>;
    for (DeclarativeUI::SmartComponent* jack : {Find("In"), Find("Two")})
    {
        // any_cast needs exactly the stored function type. A slot registered with another
        // signature would throw here.
        const auto set = boost::any_cast<Slot>(jack->FindSlot("SetHighlightColor")->value);
        // Has to be a reference into the jack: it is taken before the slot runs, and a copy would
        // not show the new colour.
        auto& highlight = jack == Find("In") ? input.GetHighlight() : Jack<StackableCableOutput>("Two").GetHighlight();
        set("FF00FF00");
        EXPECT_EQ(highlight.mColour.getARGB(), 0xFF00FF00u);
        set("green");
        // Text that is no colour replaces the earlier green instead of leaving it in place, and
        // its zero alpha makes the ring disappear.
        EXPECT_EQ(highlight.mColour.getARGB(), 0x00FFFFFFu);   // invisible
    }
}

TEST_F(CableJacks, TheRingIsDrawnOnlyWhileHighlightedAndThickerWhenStrong)
{
    ASSERT_TRUE(BuildJacks(R"(<stackable_cableoutput title="Out" out-target="Filter" x="0" y="0" w="150" h="200"
        highlight-color="FF0000FF"/>)"))
        << Error();
    auto& jack = Jack<StackableCableOutput>("Out");
    // The smaller side is 150: a circle of diameter 100 around (75, 100), its left edge at x = 25,
    // stroked 12 wide (19 to 31), or 18 wide when strong (16 to 34).
    const auto pixel = [&](int inX) { return Corvane::Test::RenderComponent(jack).getPixelAt(inX, 100); };
    // Compares channel by channel with a tolerance of 2, so that rounding while the ring is
    // blended into the image does not fail the test.
    const auto near = [](juce::Colour inActual, juce::Colour inExpected) {
        for (const auto channel : {&juce::Colour::getAlpha, &juce::Colour::getRed, &juce::Colour::getGreen,
                                   &juce::Colour::getBlue})
            if (std::abs(int((inActual.*channel)()) - int((inExpected.*channel)())) > 2)
                return false;
        return true;
    };
    // The centre lies inside the ring and is never stroked, so it serves as the sample of an
    // unpainted pixel. It is taken before any highlight is set.
    const juce::Colour nothing = pixel(75);
    // x = 20 lies within both the normal stroke (19 to 31) and the strong one (16 to 34), x = 32
    // only within the strong one. Together they tell the two widths apart.
    for (int x : {20, 32})
        EXPECT_EQ(pixel(x), nothing) << x;
    jack.GetHighlight().mHighlighted = true;
    EXPECT_TRUE(near(pixel(20), juce::Colour(0xFF0000FFu))) << pixel(20).toString();
    EXPECT_EQ(pixel(32), nothing);
    jack.GetHighlight().mStrong = true;
    // A strong ring is also lighter: 40 % of the way from blue to white, roughly 102, 102, 255.
    const juce::Colour light = juce::Colour(0xFF0000FFu).interpolatedWith(juce::Colours::white, 0.4f);
    for (int x : {20, 32})
        EXPECT_TRUE(near(pixel(x), light)) << x << " " << pixel(x).toString();
    EXPECT_EQ(pixel(75), nothing);
}
