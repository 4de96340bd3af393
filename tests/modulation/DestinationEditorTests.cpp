// The destination editor over the fixture's matrix (3 sources, 2 destinations), built from XML:
// hovered with the X server's pointer, a drag source pops up the destinations its source
// modulates, each row's bar bound to the route's amount and the destination's knob showing the
// route; its destination groups, its hidden destinations and its refusals; the editors over
// modulation slots.
#include "jucecorvanelib/src/widgets/DestinationEditorWithMatrix.h"
#include "jucecorvanelib/src/widgets/ModulationDragSource.h"
#include "jucecorvanelib/src/widgets/ModulationSlotEditors.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithModulationDisplay.h"
#include "jucecorvanelib/src/widgets/sliders/views/SoftBar.h"
#include "tests/modulation/MatrixFixture.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <boost/any.hpp>

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::DeclarativeUI;
using namespace std::chrono_literals;
using Corvane::Test::UiSession;

namespace
{

// inRow counts from 1 and gives both the titles and the position: row 1 sits at y 4, row 2 at 4 +
// 24 = 28. Each bar is declared on Amount0, so a bar found on another parameter later has been
// rebound by the editor.
std::string Row(int inRow)
{
    const std::string n = std::to_string(inRow);
    return R"(<smartcomponent title="DE Dest)" + n + R"( Container" x="4" y=")" + std::to_string(4 + 24 * (inRow - 1)) +
           R"(" w="152" h="22">
        <label title="DE Dest)" + n + R"( Text" x="0" y="0" w="60" h="22" text="" text-color="ffe0e0e6" text-fontsize="12"/>
        <softbar title="DE Dest)" + n + R"( Amount" x="64" y="4" w="84" h="14" param="Amount0" bg-color="ff3a3a40"
                 fg-color="ffff9f43" bipolar="1"/></smartcomponent>)";
}

// inAttributes lands inside the opening tag and inChildren after the two parameter declarations,
// so a test can leave out dest-names or the rows to provoke a refusal. The element starts hidden,
// and its 3 sources and 2 destinations give 6 amounts from Amount0 on.
std::string DestinationEditorElement(const std::string& inAttributes, const std::string& inChildren)
{
    return R"(<destination-editor-with-matrix title="DE" x="0" y="0" w="160" h="56" hide="1" nb-src="3" nb-dest="2"
                  source-editor-name="SE" bg-color="f01e222a" border-color="ff6e7788" border-thickness="1" )" +
           inAttributes + R"(><multiple_params param="Amount0" title="first-amount"/>
              <multiple_params param="Active0" title="first-activated"/>)" +
           inChildren + "</destination-editor-with-matrix>";
}

// A group without an id takes the next number: Tone is 0, All is 1, and Pitched names its own, 10.
// Destination 1 is thus in All and Pitched directly, and in Tone only through Pitched's parent.
const std::string kGroups = R"(<content><dest-group name="Tone" dests="0"/><dest-group name="All" dest-from="0" dest-to="1"/>
                               <dest-group id="10" name="Pitched" dests="1" parent="0"/></content>)";

class DestinationEditor : public Corvane::Test::MatrixTest
{
protected:
    // Runs once, before the first test of the suite; the pointer moves and the on-screen view
    // below need the display it starts.
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }
    // Looks the editor up by title at each call, so after another BuildMatrix it gives the current
    // one; a component of another type throws std::bad_cast.
    DestinationEditorWithMatrix& DE() { return dynamic_cast<DestinationEditorWithMatrix&>(*Find("DE")); }
    // Takes screen coordinates, not those of the view. The ASSERT macros need a void function and
    // leave only this helper, not the test that calls it.
    void MoveTo(juce::Point<int> inScreen)
    {
        ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(inScreen.x), std::to_string(inScreen.y)}));
        // The X server moves the pointer in its own time, so this waits until JUCE reports the new
        // position before the test relies on it.
        ASSERT_TRUE(UiSession::RunUntil([&] { return juce::Desktop::getMousePosition() == inScreen; }, 20s));
    }
    // Appends each emission to ioHeard as a pair: 1 or 0 for edited or not, then the destination
    // or group index. The connection holds a reference to the vector, which must outlive any
    // further emission. The any_cast needs the exact signal type and throws on another.
    void Listen(const char* inSignal, std::vector<std::pair<int, int>>& ioHeard)
    {
        boost::any_cast<Signal<void(int, int)>*>(DE().FindSignal(inSignal)->value)->connect([&ioHeard](int a, int b) {
            ioHeard.emplace_back(a, b);
        });
    }
};

TEST_F(DestinationEditor, AHoveredSourceListsWhatItModulates)
{
    const std::string panel = R"(
      <draggable_modulation_container title="Box" x="0" y="0" w="400" h="300" bg-color="ff1b1e24">
        <modulation_drag_source title="Drag LFO 2" source-index="1" destination-editor-name="DE" x="20" y="20" w="70" h="24"
                                bg-color="ff30343c" text="LFO 2" text-color="ffe0e0e6"/>
        <modulation_drag_dest title="Pit Dest" source-editor-name="SE" dest-index="1" x="250" y="150" w="64" h="64">
          <softknob title="Pit" x="0" y="0" w="64" h="64" param="Pitch" bg-color="ff3a3a40" fg-color="ff4fb3ff"
                    ring-thickness="0.2" type="modulation" mod-color="ff888888">
            <multiple_params param="Pitch" title="main"/><multiple_params param="Amount1" title="mod-amount"/></softknob>
        </modulation_drag_dest>
        <source-editor-with-matrix title="SE" x="0" y="0" w="60" h="60" hide="1" nb-src="3" nb-dest="2"
                                   src-colors="ff7ddc6f,ffff9f43,ffb48cff">
          <multiple_params param="Amount0" title="first-amount"/></source-editor-with-matrix>)" +
                              DestinationEditorElement(R"(dest-names="Cutoff,Pitch" offset-x-from-source="10")", kGroups + Row(1) + Row(2)) +
                              "</draggable_modulation_container>";
    ASSERT_TRUE(BuildMatrix(panel, {})) << Error();
    auto& source = dynamic_cast<ModulationDragSource&>(*Find("Drag LFO 2"));
    // The source names its editor by title, and the editor comes later in the panel than the
    // source, so the link cannot depend on declaration order.
    EXPECT_EQ(source.GetDestinationEditor(), &DE());
    ASSERT_EQ(DE().GetRows().size(), 2u);
    // The view becomes a real window at a known place, because hovering is tested with the actual
    // pointer and needs screen bounds.
    mView->setTopLeftPosition(40, 40);
    mView->addToDesktop(0);
    mView->setVisible(true);
    ASSERT_TRUE(UiSession::RunUntil([&] { return mView->isShowing() && mView->getPeer() != nullptr; }, 20s));
    std::vector<std::pair<int, int>> edited, groups;
    Listen("DestIsEdited", edited);
    Listen("GrouptIsEdited", groups);

    // LFO 2 modulates Pitch only.
    mMatrix.Set(104, 0.8f);
    // Amount ids run by destination, then source: 100 + 3 * 1 + 1 = 104 is source 1 on destination
    // 1. An amount of 0.5 is the neutral middle, so 0.8 counts as a modulation.
    MoveTo(source.getScreenBounds().getCentre());
    ASSERT_TRUE(UiSession::RunUntil([&] { return DE().isVisible(); }, 20s));
    ASSERT_EQ(DE().GetShownEntries().size(), 1u);
    EXPECT_EQ(DE().GetShownEntries()[0].mAmountId, 104);
    EXPECT_EQ(DE().GetShownEntries()[0].mActivationId, 204);
    // Rows are filled in the order of the shown entries, not by destination index: Pitch is
    // destination 1 but takes the first row, and the second stays hidden.
    EXPECT_EQ(DE().GetRows()[0].mText->GetText(), "Pitch");
    EXPECT_EQ(DE().GetRows()[0].mAmount->GetParamIdFromIdx(0), 104u);
    EXPECT_TRUE(DE().GetRows()[0].mContainer->isVisible());
    EXPECT_FALSE(DE().GetRows()[1].mContainer->isVisible());
    // The x is the source's 20 plus the offset of 10; the y is the source's 20 plus its height of
    // 24, which puts the editor just under it.
    EXPECT_EQ(DE().getPosition(), juce::Point<int>(30, 44));
    // The source took the editor over (closing it: every destination told 0), then it opened.
    ASSERT_FALSE(edited.empty());
    EXPECT_EQ(edited.back(), (std::pair<int, int>(1, 1)));
    // Pitch is in "All" (1) and in "Pitched" (10), whose parent is "Tone" (0).
    ASSERT_GE(groups.size(), 3u);
    // Only the last three emissions belong to the opening; earlier ones come from the closing
    // before it. The size check above keeps end() - 3 inside the vector.
    const std::vector<std::pair<int, int>> opened(groups.end() - 3, groups.end());
    EXPECT_EQ(opened, (std::vector<std::pair<int, int>>{{1, 0}, {1, 1}, {1, 10}}));
    auto* display = dynamic_cast<WithModulationDisplay*>(Find("Pit"));
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(display->mAssignMode);
    // This is the second entry of SE's src-colors, the colour of source 1, in place of the knob's
    // own mod-color.
    EXPECT_EQ(display->mModColor.getARGB(), 0xffff9f43u);
    UiSession::RunFor(100ms);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(mView->createComponentSnapshot({0, 0, 400, 230}), "modulation",
                                              "destination-editor"));

    // Away: closed, every destination told, the knob back to its own display.
    edited.clear();
    // The point (380, 290) is still inside the 400 by 300 box but clear of the source, the editor
    // and the knob.
    MoveTo({mView->getScreenX() + 380, mView->getScreenY() + 290});
    ASSERT_TRUE(UiSession::RunUntil([&] { return !DE().isVisible(); }, 20s));
    // Closing tells both destinations, although only Pitch was listed.
    EXPECT_EQ(edited, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}}));
    EXPECT_FALSE(display->mAssignMode);

    // A source that modulates nothing opens nothing.
    mMatrix.Set(104, 0.5f);
    MoveTo(source.getScreenBounds().getCentre());
    // There is no event to wait for when nothing should happen, so the test gives the hover a
    // fixed time to take effect.
    UiSession::RunFor(200ms);
    EXPECT_FALSE(DE().isVisible());
}

// Covers group numbering and membership, hiding, parameter lookups, then the declarations the
// editor refuses. Only one row is declared, yet lists of two destinations are expected: the list
// does not depend on the rows.
TEST_F(DestinationEditor, GroupsHiddenDestinationsAndRefusals)
{
    const std::string groups = R"(<content><dest-group name="A"/><dest-group name="B" dests="1,3" dest-from="3" dest-to="4"/>
        <dest-group id="10" name="C" dest-from="0" dest-to="1" dest-from2="5" dest-to2="6"/><dest-group name="D" dest-from="4" dest-to="4"/>
        <dest-group id="20" name="E" dests="7" parent="1"/></content><content><dest-group name="F" dests="2"/></content>)";
    ASSERT_TRUE(BuildMatrix(DestinationEditorElement(R"(dest-names="Cutoff,Pitch" allow-hiding-dests="1")", groups + Row(1)), {})) << Error();
    // D follows C's explicit 10 and becomes 11. The second content element numbers from 0 again,
    // so F replaces A.
    EXPECT_EQ(DE().GetGroups(), (std::map<uint8_t, std::string>{{0, "F"}, {1, "B"}, {10, "C"}, {11, "D"}, {20, "E"}}));
    const auto& index = DE().GetDestGroups();
    EXPECT_EQ(index.at(0), (std::set<uint8_t>{10}));
    // Destination 1 comes from B's list and from C's range 0 to 1. The groups reach indices beyond
    // the two declared destinations, up to 7.
    EXPECT_EQ(index.at(1), (std::set<uint8_t>{1, 10}));
    EXPECT_EQ(index.at(2), (std::set<uint8_t>{0}));
    EXPECT_EQ(index.at(3), (std::set<uint8_t>{1}));
    // B's range 3 to 4 covers destination 4, but D's range from 4 to 4 adds nothing: group 11 is
    // absent here.
    EXPECT_EQ(index.at(4), (std::set<uint8_t>{1}));
    EXPECT_EQ(index.at(6), (std::set<uint8_t>{10}));
    // Only E lists destination 7; group 1 appears because it is E's parent.
    EXPECT_EQ(index.at(7), (std::set<uint8_t>{1, 20}));

    // Hidden destinations are left out of the list.
    mMatrix.Set(101, 0.7f);
    // Values below the middle count as well: 0.3 is a negative amount, so source 1 now has both
    // destinations.
    mMatrix.Set(104, 0.3f);
    EXPECT_EQ(DE().GetDestinationsOfSource(1).size(), 2u);
    // The slot takes the destination, then 1 to hide or 0 to show. The any_cast must name the
    // exact std::function type.
    const auto hide = boost::any_cast<std::function<void(int, int)>>(DE().FindSlot("HideDest")->value);
    hide(1, 1);
    // Hiding an index past the last destination must leave the list as it was, with Cutoff alone.
    hide(7, 1);
    ASSERT_EQ(DE().GetDestinationsOfSource(1).size(), 1u);
    EXPECT_EQ(DE().GetDestinationsOfSource(1)[0].mName, "Cutoff");
    hide(1, 0);
    EXPECT_EQ(DE().GetDestinationsOfSource(1).size(), 2u);
    // Sources are 0 to 2, so 3 gives -1 rather than an id. The next lookup is 100 + 3 * 1 + 2 =
    // 105.
    EXPECT_EQ(DE().GetAmountParamId(3, 0), -1);
    EXPECT_EQ(DE().GetAmountParamId(2, 1), 105);
    EXPECT_EQ(DE().GetSourceActivationParamId(0), -1);

    // In order: one name for two destinations, no names at all, a row container without its text
    // and bar, and a group id of 256, which does not fit the uint8_t keys of the group map.
    const struct
    {
        std::string element;
        const char* message;
    } cases[] = {
        {DestinationEditorElement(R"(dest-names="Cutoff")", Row(1)),
         "[DestinationEditorBase] dest-names: Must declare 2 destination names. Only 1 destination names are declared"},
        {DestinationEditorElement("", Row(1)), "[DestinationEditorBase] wrong number of destination names defined 0 (param) vs 2 (gui attribute)"},
        {DestinationEditorElement(R"(dest-names="Cutoff,Pitch")", R"(<smartcomponent title="DE Dest1 Container" x="0" y="0" w="9" h="9"/>)"),
         "[DestinationEditorBase] must define a Text component and an Amount Slider"},
        {DestinationEditorElement(R"(dest-names="Cutoff,Pitch")", R"(<content><dest-group id="256"/></content>)"), "too big"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.message);
        EXPECT_FALSE(BuildMatrix(c.element, {}));
        // The expected text need only be part of the error, so whatever surrounds it may change.
        EXPECT_NE(Error().find(c.message), std::string::npos) << Error();
    }
}

} // namespace

namespace
{

// Two slots for each of the two destinations, short layout: the amounts of destination 0 at 100,
// 101, of destination 1 at 102, 103; their source selectors at 400 ... 403.
const std::string kSlots = R"(<multiple_params param="Amount0" title="dest0-amount-first"/><multiple_params param="Side0" title="dest0-src-first"/>
    <multiple_params param="Amount2" title="dest1-amount-first"/><multiple_params param="Side2" title="dest1-src-first"/>)";

// Both editors read the same slot parameters: one lists sources by destination, the other
// destinations by source, so a change made through the first must show in the second.
TEST_F(DestinationEditor, SlotsCarryTheirSourcesAndTakeDraggedOnesInTheFirstFreeSlot)
{
    const std::string se = R"(<source-editor-with-slots title="SS" x="0" y="0" w="60" h="60" hide="1" nb-src="3" nb-dest="2"
                                src-limit="2" src-colors="ff7ddc6f,ffff9f43,ffb48cff">)" + kSlots + "</source-editor-with-slots>";
    const std::string de = R"(<destination-editor-with-slots title="DE" x="0" y="0" w="160" h="56" hide="1" nb-src="3" nb-dest="2"
                                src-limit="2" dest-names="Cutoff,Pitch">)" + kSlots + Row(1) + "</destination-editor-with-slots>";
    ASSERT_TRUE(BuildMatrix(se + de, {})) << Error();
    auto& slots = dynamic_cast<SourceEditorWithSlots&>(*Find("SS"));
    auto& destinations = dynamic_cast<DestinationEditorWithSlots&>(*Find("DE"));
    EXPECT_FALSE(slots.IsFullLayout());
    // Amount and selector ids alternate, with slot 0 of both destinations before slot 1 of either.
    // Slot 1 of destination 1 therefore has its amount at (1 * 2 + 1) * 2 = 6, which holds 103.
    const std::vector<int32_t> positions = {100, 400, 102, 402, 101, 401, 103, 403};
    EXPECT_EQ(slots.mParamIds, positions);
    EXPECT_EQ(slots.AmountPosition(1, 1), 6u);

    // Env 1 (source 2) in slot 0 of Pitch; slot 1 of Cutoff names LFO 2 with no amount: empty.
    mMatrix.Set(402, 1.0f);
    mMatrix.Set(102, 0.7f);
    // A selector holds (source + 1) / 3, with 0 for no source: 2/3 is source 1 and 1.0 is source
    // 2. The amount 101 is left in the middle, and that alone makes the slot count as empty.
    mMatrix.Set(401, 2.0f / 3.0f);
    const auto assignments = slots.GetAssignments(1);
    ASSERT_EQ(assignments.size(), 1u);
    EXPECT_EQ(assignments[0].mSource, 2);
    EXPECT_EQ(assignments[0].mAmountId, 102);
    EXPECT_TRUE(slots.GetAssignments(0).empty());
    ASSERT_EQ(destinations.GetDestinationsOfSource(2).size(), 1u);
    EXPECT_EQ(destinations.GetDestinationsOfSource(2)[0].mName, "Pitch");
    // The short layout declares amounts and selectors only, so there is no activation parameter to
    // report.
    EXPECT_EQ(destinations.GetDestinationsOfSource(2)[0].mActivationId, -1);
    EXPECT_TRUE(destinations.GetDestinationsOfSource(1).empty());
    EXPECT_EQ(destinations.GetSourceActivationParamId(1), -1);

    // LFO 1 (source 0) dragged onto Pitch takes its slot 1, in one gesture; taken back, the slot is
    // empty again; Pitch full, nothing is taken.
    mMatrix.mJournal.clear();
    // Assign takes the source, then the destination, and returns the id of the amount it took.
    // Slot 0 of Pitch already holds Env 1, so the answer is 103 and not 102.
    EXPECT_EQ(slots.Assign(0, 1), 103);
    EXPECT_NEAR(mMatrix.Get(403), 1.0f / 3.0f, 1e-6);
    EXPECT_FLOAT_EQ(mMatrix.Get(103), 0.625f);
    EXPECT_EQ(destinations.GetDestinationsOfSource(0).size(), 1u);
    // Both slots of Pitch are in use now; the refusal also leaves no entry in the journal checked
    // below.
    EXPECT_EQ(slots.Assign(1, 1), std::nullopt);
    slots.Unassign(103);
    EXPECT_FLOAT_EQ(mMatrix.Get(103), 0.5f);
    EXPECT_FLOAT_EQ(mMatrix.Get(403), 0.0f);
    // The gesture stays open from Assign to Unassign, so each begin has one end. The source is
    // written before the amount, and the amount is reset before the source, so the slot never has
    // an amount without a source.
    EXPECT_EQ(mMatrix.mJournal, (std::vector<std::string>{"begin Amount3", "begin Side3", "Side3 0.333", "Amount3 0.625",
                                                          "Amount3 0.5", "Side3 0", "end Amount3", "end Side3"}));
    // LFO 2 into Cutoff's slot 0, kept by a drop.
    EXPECT_EQ(slots.Assign(1, 0), 100);
    // Keeping ends the gesture that Assign left open and leaves the values in place.
    slots.KeepAssignment(100);
    EXPECT_EQ(mMatrix.mJournal.back(), "end Side0");
    // One assignment, not two: slot 1 still names LFO 2 but has no amount.
    EXPECT_EQ(slots.GetAssignments(0).size(), 1u);

    // The first case declares one parameter where the short layout needs four. The second declares
    // four, so it passes the count and fails on the unknown title dest0-gain.
    const struct
    {
        std::string params;
        const char* message;
    } cases[] = {
        {R"(<multiple_params param="Amount0" title="dest0-amount-first"/>)",
         "[ModulationSlotsParamController] Must declare 4 or  9 param ids"},
        {R"(<multiple_params param="Amount0" title="dest0-amount-first"/><multiple_params param="Side0" title="dest0-gain"/>
            <multiple_params param="Amount2" title="dest1-amount-first"/><multiple_params param="Side2" title="dest1-src-first"/>)",
         "SS : unsupported parameter dest0-gain"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.message);
        EXPECT_FALSE(BuildMatrix(R"(<source-editor-with-slots title="SS" x="0" y="0" w="60" h="60" nb-src="3" nb-dest="2"
                                    src-limit="2" src-colors="ff7ddc6f,ffff9f43,ffb48cff">)" + c.params +
                                     "</source-editor-with-slots>",
                                 {}));
        EXPECT_NE(Error().find(c.message), std::string::npos) << Error();
    }
}

} // namespace
