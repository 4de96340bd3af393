// The two positionners built from a GUI document: named layouts of a parent's components chosen by
// a slot or by a discrete parameter, kept as parts of the parent's size; and a component kept
// against a reference, guarded by conditions; what each refuses, with its texts.
#include "jucecorvanelib/src/actions/Positionner.h"
#include "jucecorvanelib/src/actions/RelativePositionner.h"

#include "tests/builder/BuilderTestSupport.h"

#include <boost/any.hpp>
#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::SmartComponent;

namespace
{

// Builds a small GUI document around one action and compares the components' bounds after slot
// calls, parameter changes, moves and resizes. BuildWith places the action's XML after the same
// components each time, so expected numbers can be worked out from the coordinates written there.
// Bounds and Call then act on the document built last, and a test that builds in a loop starts
// each case from fresh positions. The constructor supplies the one parameter, View, that the
// parameter-driven layouts follow. Refusal tests expect the build to fail and look for a text
// inside the error.
class Positionners : public Corvane::Test::BuilderTest
{
protected:
    // The number of texts matters: a positionner driven by View must list one layout per text,
    // three here. Index 0 makes Small the choice in force when the view is built.
    Positionners() { mParams[1] = {"View", {"Small", "Wide", "Alone"}, 0, 0.0f}; }
    bool BuildWith(const std::string& inActions)
    {
        // Panel's 200 x 100 is the base for the layout fractions, while Ref and Tag give the
        // numbers of the relative placements. Changing a coordinate here changes the expected
        // values in several tests.
        return Build(R"(<gui><components x="0" y="0" w="PW" h="PH">
            <smartcomponent title="Panel" x="0" y="0" w="200" h="100">
              <smartcomponent title="Knob" x="10" y="20" w="50" h="20"/>
              <smartcomponent title="Label" x="10" y="50" w="60" h="10"/>
            </smartcomponent>
            <smartcomponent title="Ref" x="100" y="140" w="80" h="20"/>
            <smartcomponent title="Tag" x="5" y="200" w="60" h="10"/>
            <smartcomponent title="Gate" x="300" y="0" w="10" h="10"/>
          </components><actions>)" +
                     inActions + "</actions></gui>");
    }
    juce::Rectangle<int> Bounds(const std::string& inName) const { return Find(inName)->getBounds(); }
    void Call(const std::string& inAction, const std::string& inSlot) const
    {
        // Slots appear on request: FindSlot gives null until RegisterSlotImpl has been called with
        // the name. A failed assertion here leaves this helper, not the test that called it.
        auto* slots = dynamic_cast<DeclarativeUI::Slots*>(mBuilder->GetAction(inAction));
        ASSERT_NE(slots, nullptr);
        if (slots->FindSlot(inSlot) == nullptr)
            ASSERT_TRUE(slots->RegisterSlotImpl(inSlot));
        // The cast must name the exact function type stored in the slot. Another signature makes
        // any_cast throw instead of converting.
        boost::any_cast<std::function<void()>>(slots->FindSlot(inSlot)->value)();
    }
};

// Places are kept as fractions of Panel's 200 x 100: in small, Knob is at 10/200 = 0.05 and 20/100
// = 0.2, and Label's y is (100 - 20)/100 = 0.8. The wide layout gives Knob no y, so that
// coordinate is left alone.
const char* const kLayouts = R"(
    <layout name="small"><component name="Knob" x="10" y="20"/><component name="Label" center-x="100" y="PH-20"/></layout>
    <layout name="wide"><component name="Knob" x="PW/2"/><component name="Label" hide="1"/></layout>
    <layout name="empty"/>)";

} // namespace

TEST_F(Positionners, ALayoutChosenBySlotPlacesItsComponentsAsPartsOfTheParent)
{
    // The slot's index counts the entries of the layouts list, not the layout definitions. Here 0
    // and 2 both mean wide, 1 means small and 3 the layout without components.
    ASSERT_TRUE(BuildWith(std::string(R"(<positionner title="Places" parent="Panel">)") + kLayouts +
                          R"(<layouts><item name="wide"/><item name="small"/><item name="wide"/><item name="empty"/></layouts>
                          </positionner>)"))
        << Error();
    auto& positionner = *dynamic_cast<Positionner*>(mBuilder->GetAction("Places"));
    // The slot is looked up at each call, so the lambda can be written before the slot is
    // registered. Calling it before the registration below would dereference a null slot.
    const auto use = [&](int inIndex) {
        boost::any_cast<std::function<void(int)>>(positionner.FindSlot("UseLayout")->value)(inIndex);
    };
    ASSERT_TRUE(positionner.RegisterSlotImpl("UseLayout"));
    // The centre 100 of a label 60 wide: its left edge at 70, 0.35 of the parent's width.
    EXPECT_FLOAT_EQ(positionner.GetLayouts()[0].mItems[1].mX, 0.35f);
    use(0);
    EXPECT_EQ(Bounds("Knob"), juce::Rectangle<int>(100, 20, 50, 20));   // PW/2; y kept from the build
    EXPECT_FALSE(Find("Label")->isVisible());
    // The parent twice as wide: the places follow its size.
    Find("Panel")->setSize(400, 100);
    // With Panel now 400 wide, Knob goes to 0.05 * 400 = 20 and Label to 0.35 * 400 = 140. The
    // height is still 100, so Label's y is 0.8 * 100 = 80. Label shows again because small does
    // not hide it.
    use(1);
    EXPECT_EQ(Bounds("Knob").getPosition(), juce::Point<int>(20, 20));
    EXPECT_EQ(Bounds("Label").getPosition(), juce::Point<int>(140, 80));
    EXPECT_TRUE(Find("Label")->isVisible());
    // Entry 2 is wide a second time, now at 0.5 * 400 = 200.
    use(2);
    EXPECT_EQ(Bounds("Knob").getX(), 200);
    // Outside the list, and an empty layout: nothing moves.
    for (int index : {-1, 4, 3})
    {
        // The valid indices run from 0 to 3, so -1 and 4 test both sides of the range. Knob's x of
        // 200 is left from the previous step and would change if small were applied.
        use(index);
        EXPECT_EQ(Bounds("Knob").getX(), 200) << index;
    }
}

TEST_F(Positionners, AParameterChoosesTheLayoutAtEveryChangeAndResize)
{
    ASSERT_TRUE(BuildWith(std::string(R"(<positionner title="Places" parent="Panel" param="View">)") + kLayouts +
                          R"(<layouts><item name="small"/><item name="wide"/><item name="empty"/></layouts></positionner>)"))
        << Error();
    // The param attribute makes the builder create the parameter-controlled type. It refuses the
    // UseLayout slot, so the layout cannot be chosen that way as well.
    auto& positionner = *dynamic_cast<PositionnerControlled*>(mBuilder->GetAction("Places"));
    EXPECT_FALSE(positionner.RegisterSlotImpl("UseLayout"));
    // The view built: the parameter's item (Small) is applied.
    EXPECT_EQ(Bounds("Label"), juce::Rectangle<int>(70, 80, 60, 10));
    // With three choices the normalised value 0.5 is the middle one, index 1. Panel is still 200
    // wide, which puts Knob at 100.
    positionner.GetParameterController(-1)->SetValue(true, 0.5f);   // Wide
    EXPECT_EQ(Bounds("Knob").getX(), 100);
    // No layout is chosen again here: the resize alone reapplies wide, at 0.5 * 300 = 150.
    Find("Panel")->setSize(300, 100);
    EXPECT_EQ(Bounds("Knob").getX(), 150);
}

TEST_F(Positionners, ThePositionnersFaultsAreRefusedWithTheirTexts)
{
    // A list naming just small is valid for most of the faulty documents, so each fails for its
    // own reason. It becomes the fault itself where small is undefined or where View needs three
    // items.
    const std::string list = R"(<layouts><item name="small"/></layouts>)";
    const struct
    {
        std::string mAction;
        std::string mError;
    } cases[] = {
        {R"(<positionner title="P">)" + list + "</positionner>", "Attribute (parent) required not defined"},
        {R"(<positionner title="P" parent="Nowhere">)" + list + "</positionner>", "P: Component Nowhere not found."},
        {R"(<positionner title="P" parent="Panel"><layout name="small"/><layout name="small"/>)" + list + "</positionner>",
         "[Positionner] P - layout small already found"},
        {R"(<positionner title="P" parent="Panel"><layout name="small"><component name="Knob"/><component name="Knob"/></layout>)" +
             list + "</positionner>",
         "[Positionner] P - layout small - component Knob already found"},
        {R"(<positionner title="P" parent="Panel"><layout name="small"><component name="Dial"/></layout>)" + list +
             "</positionner>",
         "Component Dial not found for Positionner P"},
        {R"(<positionner title="P" parent="Panel"><layout name="small"/></positionner>)",
         "Node (layouts) required not defined"},
        {R"(<positionner title="P" parent="Panel"><layout name="wide"/>)" + list + "</positionner>",
         "[Positionner] P - layout small not found"},
        {R"(<positionner title="P" parent="Panel" param="View"><layout name="small"/>)" + list + "</positionner>",
         "[Positionner] P : expected 3 layouts children"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mError);
        EXPECT_FALSE(BuildWith(c.mAction));
        // The expected text may be a part of the whole message, hence a search rather than an
        // equality.
        EXPECT_NE(Error().find(c.mError), std::string::npos) << Error();
    }
}

TEST_F(Positionners, ARelativePositionnerKeepsItsComponentAgainstTheReference)
{
    const struct
    {
        std::string mAttributes;
        // The offset is a factor of Tag's own size along the direction. For bottom with 0.5, y is
        // 140 + 20 + 0.5 * 10 = 165; for top with -1, it is 140 - 10 - 10 = 120. Adapting the size
        // also aligns the other axis with Ref. An offset that is not a number counts as zero.
        juce::Rectangle<int> mBounds;   // Tag, 60 x 10 at (5, 200); Ref at (100, 140), 80 x 20
    } cases[] = {
        {R"(direction="bottom" offset="0.5")", {5, 165, 60, 10}},
        {R"(direction="bottom" offset="0.5" adapt_size="true")", {100, 165, 80, 10}},
        {R"(direction="top")", {5, 130, 60, 10}},
        {R"(direction="top" offset="-1")", {5, 120, 60, 10}},
        {R"(direction="left" offset="0.25")", {55, 200, 60, 10}},   // 100 - 60 + floor(15 + 0.5)
        {R"(direction="right" adapt_size="1")", {180, 140, 60, 20}},
        {R"(direction="bottom" offset="abc")", {5, 160, 60, 10}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mAttributes);
        ASSERT_TRUE(BuildWith(R"(<relative-positionner title="Follow" comp="Tag" reference_comp="Ref" )" + c.mAttributes +
                              "/>"))
            << Error();
        EXPECT_EQ(Bounds("Tag"), c.mBounds);
    }
    // The reference moves: the component follows; hidden, it hides the component, which stays put.
    Find("Ref")->setTopLeftPosition(100, 100);
    // The last case is still built, bottom with a zero offset, so the new y is 100 + 20 = 120.
    EXPECT_EQ(Bounds("Tag").getY(), 120);
    Find("Ref")->setVisible(false);
    EXPECT_FALSE(Find("Tag")->isVisible());
    Find("Ref")->setTopLeftPosition(100, 50);
    // Following the hidden reference would have given 50 + 20 = 70.
    EXPECT_EQ(Bounds("Tag").getY(), 120);
}

TEST_F(Positionners, TheFirstPlacementWhoseConditionHoldsDecidesUntilAWatchedComponentGoes)
{
    // Conditions are tried in document order. The second has no if_comp, so it serves as the
    // fallback once Gate is hidden.
    ASSERT_TRUE(BuildWith(R"(<relative-positionner title="Follow" comp="Tag">
          <condition if_comp="Gate" reference_comp="Ref" direction="top"/>
          <condition reference_comp="Ref" direction="bottom" adapt_visibility="false"/>
        </relative-positionner>)"))
        << Error();
    EXPECT_EQ(Bounds("Tag").getY(), 130);   // above, while the gate shows
    Find("Gate")->setVisible(false);
    EXPECT_EQ(Bounds("Tag").getY(), 160);   // below
    Find("Gate")->setVisible(true);
    EXPECT_EQ(Bounds("Tag").getY(), 130);
    // The slot places it even when nothing changed.
    Find("Tag")->setTopLeftPosition(0, 0);
    // Moving Tag by hand does not trigger a placement, so the slot has to put it back at 140 - 10
    // = 130.
    Call("Follow", "reposition");
    EXPECT_EQ(Bounds("Tag").getY(), 130);
    // A watched component destroyed: no placement any more, against any reference.
    SmartComponent* gate = Find("Gate");
    // The parent deletes Gate, after which the local pointer must not be used.
    dynamic_cast<SmartComponent*>(gate->getParentComponent())->DeleteNamedChild(gate);
    Find("Tag")->setTopLeftPosition(0, 0);
    Call("Follow", "reposition");
    // The fallback condition does not name Gate, yet it stops placing too. A placement by either
    // condition would have moved Tag to 130 or 160.
    EXPECT_EQ(Bounds("Tag").getY(), 0);
}

TEST_F(Positionners, TheRelativePositionnersFaultsAreRefusedWithTheirTexts)
{
    // Direction names are case-sensitive: Top is refused where top is accepted. For adapt_size,
    // yes is an error, while the placements above use true and 1.
    const struct
    {
        std::string mAttributes;
        std::string mError;
    } cases[] = {
        {R"(reference_comp="Ref")", "Attribute (comp) required not defined"},
        {R"(comp="Nowhere" reference_comp="Ref")", "Component Nowhere not found for Positionner F"},
        {R"(comp="Tag" reference_comp="Nowhere")", "Component Nowhere not found for Positionner F"},
        {R"(comp="Tag" reference_comp="Ref" direction="Top")", "Direction Top unknown for Positionner F"},
        {R"(comp="Tag" offset="1")", "reference_comp is mandatory for repositionner F"},
        {R"(comp="Tag" reference_comp="Ref" adapt_size="yes")", "Invalid argument for attribute adapt_size"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mError);
        EXPECT_FALSE(BuildWith(R"(<relative-positionner title="F" )" + c.mAttributes + "/>"));
        EXPECT_NE(Error().find(c.mError), std::string::npos) << Error();
    }
}
