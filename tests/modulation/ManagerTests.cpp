// The modulation manager over a small matrix (MatrixFixture.h): its cell arithmetic and selection
// values, its declaration's refusals, how selecting a source or a destination re-binds the
// widgets, assignability under group restrictions and locks, the hover previews, the
// destinations that take one source, the removal menu's choices and the group transfers.
#include "tests/modulation/MatrixFixture.h"

#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/widgets/buttons/ButtonControlled.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithModulationDisplay.h"
#include "tests/common/LogCapture.h"

#include <gtest/gtest.h>

#include <boost/any.hpp>

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::DeclarativeUI;
using Corvane::Test::ModKnob;
using Corvane::Test::UiSession;

namespace
{

// Three source buttons and their amount knobs, two destination knobs (Cutoff, Pitch) and their
// selector buttons, and a plain component.
const std::string kComponents = R"(
  <buttoncontrolled title="Src0" x="0" y="0" w="20" h="20" param="ModSrc" toggle="1"/>
  <buttoncontrolled title="Src1" x="20" y="0" w="20" h="20" param="ModSrc" toggle="1"/>
  <buttoncontrolled title="Src2" x="40" y="0" w="20" h="20" param="ModSrc" toggle="1"/>
  <modknob title="Amt0" x="0" y="30" w="20" h="20" param="Amount0"/>
  <modknob title="Amt1" x="20" y="30" w="20" h="20" param="Amount1"/>
  <modknob title="Amt2" x="40" y="30" w="20" h="20" param="Amount2"/>
  <modknob title="Cut" x="0" y="60" w="20" h="20" param="Cutoff"/>
  <modknob title="Pit" x="20" y="60" w="20" h="20" param="Pitch"/>
  <buttoncontrolled title="SelCut" x="0" y="90" w="20" h="20" param="ModDest" toggle="1"/>
  <buttoncontrolled title="SelPit" x="20" y="90" w="20" h="20" param="ModDest" toggle="1"/>
  <smartcomponent title="Label" x="60" y="90" w="20" h="20"/>)";

// The parameters the manager is given, with more appended through inExtra. Amount0 and Active0
// name just the first cell of their blocks, which start at ids 100 and 200 in these tests. Other
// cells are found by offset: first + destination * 3 + source, so source 2 on Pitch (destination
// 1) has its amount at 105 and its activated flag at 205.
std::string Params(const std::string& inExtra = {})
{
    return R"(<multiple_params param="Amount0" title="first-amount"/>
      <multiple_params param="ModSrc" title="current-mod-src"/>
      <multiple_params param="ModDest" title="current-mod-dest"/>
      <multiple_params param="Active0" title="first-activated"/>)" +
           inExtra;
}

// Declaration order fixes the source indices 0 to 2. The arguments are pasted as raw attributes
// into the first and third source, so a test can restrict those two while source 1 stays in group
// 1. Three sources are needed because ModSrc has four values, with 0 for none.
std::string Sources(const std::string& inSrc0 = {}, const std::string& inSrc2 = {})
{
    return R"(<src title="Src0" amount="Amt0" )" + inSrc0 + R"(/><src title="Src1" amount="Amt1" group="1"/>
      <src title="Src2" amount="Amt2" )" + inSrc2 + "/>";
}

// Cutoff becomes destination 0 and Pitch destination 1, again by order. Cutoff is in groups 1 and
// 2, Pitch declares none. Two destinations match the three values of ModDest, so a test that swaps
// in its own list has to keep two top-level entries or expect a refusal.
const std::string kDests = R"(<dest title="Cut" select="SelCut" group="1,2"/><dest title="Pit" select="SelPit"/>)";

std::string Manager(const std::string& inAttributes, const std::string& inChildren)
{
    return R"(<modulationmanager title="M" )" + inAttributes + ">" + inChildren + "</modulationmanager>";
}

// Builds the matrix and records what the manager signals as text in mHeard, in order of arrival,
// so tests can compare both content and sequence. Tests drive the manager through the host's
// parameters or its slots, then read back cell values and the ids the knobs are bound to.
class ModulationMatrix : public Corvane::Test::MatrixTest
{
protected:
    // Returns false if the build is refused, leaving the reason in Error(). The defaults give the
    // full valid matrix; a test that passes its own children replaces all of them, so it must add
    // Params(), sources and destinations itself.
    bool BuildManager(const std::string& inAttributes = {}, const std::string& inChildren = Params() + Sources() + kDests)
    {
        mHeard.clear();
        // The leading :: skips class scope and takes the helper above. Listeners are connected
        // after this succeeds, so signals sent during the build are not in mHeard.
        if (!BuildMatrix(kComponents, ::Manager(inAttributes, inChildren)))
            return false;
        // A signal the manager does not offer is passed over, so one builder serves declarations
        // with and without optional signals. The lambda may keep the bare name pointer because it
        // points to a string literal. These signals carry selection values: 0 for none, otherwise
        // index + 1.
        for (const char* name : {"FocusedSrc", "HoveredDest", "AtLeastOneSrcAssignedToCurrentDst"})
            if (const SignalInfo* info = M().FindSignal(name))
                boost::any_cast<Signal<void(int)>*>(info->value)->connect([this, name](int inValue) {
                    mHeard.push_back(std::string(name) + " " + std::to_string(inValue));
                });
        // Connected apart from the others because it carries two ints: the assigned flag first,
        // then the zero-based source index. "Assigned 1,2" therefore means source 2 is assigned.
        if (const SignalInfo* info = M().FindSignal("SrcAssignedToCurrentDst"))
            boost::any_cast<Signal<void(int, int)>*>(info->value)->connect([this](int inAssigned, int inSrc) {
                mHeard.push_back("Assigned " + std::to_string(inAssigned) + "," + std::to_string(inSrc));
            });
        return true;
    }
    // The source (0 for none, i + 1 for source i) as the host sets it.
    void SelectSource(int inSelection) { mMatrix.Set(0, float(inSelection) / 3.0f); }
    // Takes 0 for none and i + 1 for destination i. ModDest has three values, so the divisor is 2:
    // Cutoff is 1 / 2 = 0.5 and Pitch 2 / 2 = 1.0.
    void SelectDest(int inSelection) { mMatrix.Set(1, float(inSelection) / 2.0f); }
    // Calls a slot by name. Sig must be exactly the signature the slot was stored with, since
    // any_cast throws on any other type; it can't be deduced from the arguments. A missing slot
    // fails the test but returns from this helper alone, so the test body carries on.
    template <class Sig, class... Args>
    void Call(const std::string& inSlot, Args... inArgs)
    {
        const SignalInfo* info = M().FindSlot(inSlot);
        ASSERT_NE(info, nullptr) << inSlot;
        boost::any_cast<std::function<Sig>>(info->value)(inArgs...);
    }
    std::vector<std::string> mHeard;
};

TEST_F(ModulationMatrix, CellsAndSelectionValues)
{
    ASSERT_TRUE(BuildManager()) << Error();
    Corvane::Test::LogCapture log({"param"}, "modulation_manager_cells");
    // 100 + 1 * 3 + 2 = 105: sources are adjacent within a destination's row.
    EXPECT_EQ(M().GetCellParamId(100, 2, 1), 105);
    EXPECT_EQ(M().GetCellParamId(100, 0, 0), 100);
    // A first id of -1 stands for a parameter block that isn't there and gives -1 back without a
    // log entry. The empty log is checked before the out-of-range calls below, which return the
    // same -1 but do log.
    EXPECT_EQ(M().GetCellParamId(-1, 0, 0), -1);
    EXPECT_EQ(log.All(), "");
    // With three sources the last valid index is 2, and with two destinations it is 1, so 3 and 2
    // are the first values past each end.
    EXPECT_EQ(M().GetCellParamId(100, 3, 0), -1);
    EXPECT_TRUE(log.Contains("ModulationManager: out of range src index.")) << log.All();
    EXPECT_EQ(M().GetCellParamId(100, 0, 2), -1);
    EXPECT_TRUE(log.Contains("ModulationManager: out of range dest index.")) << log.All();

    // The value is scaled by items - 1, rounded, then lowered by one so that "none" becomes -1.
    // For 0.3 of 5: 1.2 rounds to 1, index 0. For 0.1 of 5: 0.4 rounds to 0, index -1. Zero or one
    // item leaves nothing to select and gives -1 whatever the value.
    const struct
    {
        float value;
        int32_t items;
        int64_t index;
    } decodings[] = {{0.3f, 5, 0}, {0.1f, 5, -1}, {1.0f, 5, 3}, {0.5f, 0, -1}, {0.9f, 1, -1}};
    for (const auto& c : decodings)
        EXPECT_EQ(ModulationManager::DecodeSelection(c.value, c.items), c.index) << c.value << " of " << c.items;
    // Encoding takes the selection value, not the index: 2 / (5 - 1) = 0.5. With a single item the
    // divisor would be zero, and the result is 0 instead.
    EXPECT_FLOAT_EQ(ModulationManager::EncodeSelection(2, 5), 0.5f);
    EXPECT_FLOAT_EQ(ModulationManager::EncodeSelection(3, 1), 0.0f);
}

TEST_F(ModulationMatrix, ReadsItsDeclaration)
{
    ASSERT_TRUE(BuildManager()) << Error();
    EXPECT_EQ(M().mSrcCount, 3u);
    EXPECT_EQ(M().mDestCount, 2u);
    EXPECT_EQ(Knob("Cut").mDestIndex, 0);
    EXPECT_EQ(Knob("Pit").mDestIndex, 1);
    ASSERT_NE(M().mDestsByIndex[1], nullptr);
    EXPECT_EQ(M().mDestsByIndex[1]->mComponent, Find("Pit"));
    // The group list has a fixed size of three, and places not declared are filled with 0.
    EXPECT_EQ(M().mDestTitles.at(Find("Cut")).mGroups, (std::array<int32_t, 3>{1, 2, 0}));
    // Each source button writes its selection value.
    auto& src2 = dynamic_cast<ButtonControlled&>(*Find("Src2"));
    // Source 2 has selection value 3 of a highest 3, so its button writes 1.0. The Cutoff selector
    // has 1 of a highest 2, so it writes 0.5.
    EXPECT_FLOAT_EQ(src2.GetStateOnValue(), 1.0f);
    EXPECT_FLOAT_EQ(dynamic_cast<ButtonControlled&>(*Find("SelCut")).GetStateOnValue(), 0.5f);

    // Grouped views of one destination, a title list cut at ";", a style holding the sources.
    ASSERT_TRUE(BuildMatrix(kComponents,
                            ::Manager(R"(predefined-style="S")", Params() + R"(<dest><dest title="Cut"/><dest title="Amt0;Amt1"/></dest><dest title="Pit"/>)"),
                            R"(<predefined-style title="S"><src title="Src0"/><src title="Src1"/><src title="Src2"/></predefined-style>)"))
        << Error();
    // The nested dest nodes count as one destination: Cut, Amt0 and Amt1 share index 0 and Pit
    // gets index 1. Counted singly they would not fit the three values of ModDest and the build
    // would be refused.
    EXPECT_EQ(M().mSrcCount, 3u);
    EXPECT_EQ(M().mDestCount, 2u);
    EXPECT_EQ(Knob("Amt1").mDestIndex, 0);
    EXPECT_EQ(Knob("Pit").mDestIndex, 1);
    // A style may not add sources to the element's.
    EXPECT_FALSE(BuildMatrix(kComponents,
                             ::Manager(R"(predefined-style="S")", Params() + R"(<src title="Src0"/><src title="Src1"/>)" + kDests),
                             R"(<predefined-style title="S"><src title="Src2"/></predefined-style>)"));
    // Two sources in the element and one in the style add up to the three ModSrc expects, so it is
    // the mixing that is refused here and not the count.
    EXPECT_EQ(Error(), "M: can't have src nodes in the predefined-style if there are srcs in the modulationmanager node. "
                       "(the order would be ambiguous)");
}

TEST_F(ModulationMatrix, RefusesWhatItCannotBind)
{
    // Each row departs from the valid declaration and expects the exact message. Some rows also
    // pin the order of the checks: the extra sources Label and Nothing make four sources, yet the
    // wrong type or the missing component is reported before the count. SelCut as a source is a
    // ButtonControlled, but it drives ModDest instead of ModSrc.
    const struct
    {
        std::string attributes;
        std::string children;
        const char* message;
    } cases[] = {
        {"", R"(<multiple_params param="Amount0" title="first-amount"/>)",
         "M: ModulationManager requires at least 2 parameters: first mod amount and current mod src"},
        {"", Params() + Sources() + R"(<src title="Label"/>)" + kDests,
         "[M] Mandatory component Label has wrong type. Must be a ButtonControlled."},
        {"", Params() + Sources() + R"(<src title="Nothing"/>)" + kDests,
         "[M] Mandatory component Nothing not found. Must be a ButtonControlled."},
        {"", Params() + R"(<src title="Src0"/><src title="Src1"/>)" + kDests,
         "M: modulationmanager has 2 sources, but the param for current mod source has 4 discrete values. It should "
         "have 3 values. (counting the value 0 for no src)"},
        {"", Params() + Sources() + R"(<dest title="Cut"/>)",
         "M: modulationmanager has 1 destinations, but the param for current mod dest has 3 discrete values. It "
         "should have 2 values. (counting the value 0 for no dest)"},
        {"", Params() + Sources() + R"(<dest title="Cut"/><dest title="Cut"/>)",
         "M: title Component Cut already used in another select or in another title"},
        {"", Params() + Sources() + R"(<dest title="Cut" select="Pit"/><dest title="Pit"/>)",
         "M: title Component Pit already used in another select or in another title"},
        {"", Params() + Sources() + R"(<dest title="Label"/><dest title="Pit"/>)",
         "M: Component Label doesn't control a parameter."},
        {"", Params() + Sources() + R"(<dest title="SelCut"/><dest title="Pit"/>)",
         "M: Component SelCut doesn't have a parameter for modulation amount."},
        {"", Params() + Sources() + R"(<dest title="Cut" group="1,2,3,4"/><dest title="Pit"/>)",
         "M: dests are currently limited to 3 groups maximum."},
        {"", Params() + Sources() + R"(<dest title="Cut"><dest title="Pit"/></dest><dest/>)",
         "[ModulationManager]M: <dest/> nodes should either have attibutes or child nodes, but not both."},
        {"", Params() + Sources() + kDests + R"(<misc title="Label"/>)", "misc: Attribute (group) required not defined"},
        {"", Params() + R"(<src title="Src0"/><src title="Src1" amount="Label"/><src title="Src2"/>)" + kDests,
         "M: Amount Component Label doesn't control a parameter."},
        {R"(src-color-default="#00ffffff")", Params() + Sources() + kDests,
         "Cannot use transparentwhite colour for attribute src-color-default on component modulationmanageras it is "
         "the default value"},
        {"", Params() + R"(<src title="SelCut"/><src title="Src1"/><src title="Src2"/>)" + kDests,
         "M: src 0: component SelCut should be a buttoncontrolled connected to the current-mod-src param."},
        {"", Params() + R"(<multiple_params param="Pitch" title="current-mod-dst"/>)" + Sources() + kDests,
         "IViewControlledWithParamList : unsupported parameter current-mod-dst"},
    };
    for (const auto& c : cases)
    {
        // The children identify the failing row in the output, except where two rows differ by
        // their attributes.
        SCOPED_TRACE(c.children);
        EXPECT_FALSE(BuildManager(c.attributes, c.children));
        EXPECT_EQ(Error(), c.message);
    }
}

TEST_F(ModulationMatrix, ASourceShowsOnEveryDestinationAndADestinationOnEverySource)
{
    ASSERT_TRUE(BuildManager()) << Error();
    SelectDest(2);   // Pitch
    // Selection value 2 is index 1. The amount knobs then move to Pitch's row: 100 + 1 * 3 + 0 =
    // 103 for source 0, and 105 for source 2.
    EXPECT_EQ(M().GetCurrentDest(), 1);
    // Every amount knob edits its source's cell for Pitch.
    EXPECT_EQ(Knob("Amt0").BoundAt(0), 103u);
    // Index 0 is an amount knob's own parameter. On the destination knobs checked below, index 1
    // is the modulation amount and index 2 the activated flag.
    EXPECT_EQ(Knob("Amt2").BoundAt(0), 105u);

    mHeard.clear();
    SelectSource(3);   // source 2: the destination is let go
    EXPECT_EQ(M().GetCurrentSrc(), 2);
    EXPECT_EQ(M().GetCurrentDest(), -1);
    // The release is written back to the host's parameter, not just kept in the manager. Source
    // and destination selections exclude each other, so setting one resets the other to 0.
    EXPECT_FLOAT_EQ(mMatrix.Get(1), 0.0f);
    // Now the destination knobs carry source 2's column: 100 + 0 * 3 + 2 = 102 on Cutoff and 100 +
    // 1 * 3 + 2 = 105 on Pitch.
    EXPECT_EQ(Knob("Cut").BoundAt(1), 102u);
    EXPECT_EQ(Knob("Pit").BoundAt(1), 105u);
    EXPECT_EQ(Knob("Pit").BoundAt(2), 205u);   // its activated cell
    EXPECT_EQ(Knob("Pit").mModes.back(), "on");
    EXPECT_EQ(mHeard.back(), "FocusedSrc 3");

    // Selecting a destination again lets the source go.
    SelectDest(1);
    EXPECT_EQ(M().GetCurrentSrc(), -1);
    EXPECT_FLOAT_EQ(mMatrix.Get(0), 0.0f);
    EXPECT_EQ(Knob("Cut").mModes.back(), "off");
    // Back on Cutoff's row: 100 + 0 * 3 + 1 = 101.
    EXPECT_EQ(Knob("Amt1").BoundAt(0), 101u);
}

TEST_F(ModulationMatrix, AKnobShowsTheSelectedSourcesAmountOnItsRing)
{
    // A real knob replaces the test knob as destination 0. It still controls Cutoff, while its
    // mod-amount parameter starts at the first cell and is re-bound by the manager when a source
    // is selected.
    ASSERT_TRUE(BuildMatrix(kComponents + R"(<softknob title="Knob" x="60" y="60" w="30" h="30" param="Cutoff" type="modulation">
                              <multiple_params param="Cutoff" title="main"/>
                              <multiple_params param="Amount0" title="mod-amount"/></softknob>)",
                            ::Manager({}, Params() + Sources() + R"(<dest title="Knob"/><dest title="Pit"/>)")))
        << Error();
    auto* knob = dynamic_cast<WithModulationDisplay*>(Find("Knob"));
    ASSERT_NE(knob, nullptr);
    EXPECT_FALSE(knob->mAssignMode);
    SelectSource(3);   // source 2
    EXPECT_TRUE(knob->mAssignMode);
    // The same component seen through its parameter-binding interface. The amount's position in
    // the parameter list is asked from the knob, and the id found there is source 2's cell for
    // Cutoff, 102.
    auto* binding = dynamic_cast<IViewControlled*>(Find("Knob"));
    EXPECT_EQ(binding->GetParamIdFromIdx(knob->GetAmountParamIndex()), 102u);
    SelectSource(0);
    EXPECT_FALSE(knob->mAssignMode);
}

TEST_F(ModulationMatrix, AssignabilityFollowsGroupsAndLocks)
{
    // Source 0 only to group 4 and 5, source 2 only to group 0.
    ASSERT_TRUE(BuildManager({}, Params() + Sources(R"(only-assign-to-groups="4,,5")", R"(only-assign-to-groups="0")") + kDests))
        << Error();
    // The restrictions come from the two only-assign-to-groups attributes; source 1 has none and
    // may go to Cutoff freely.
    EXPECT_TRUE(M().AreRestrictionsActive());
    const auto& cutoff = M().mDestTitles.at(Find("Cut"));   // groups 1, 2, 0
    const auto& pitch = M().mDestTitles.at(Find("Pit"));    // groups 0, 0, 0
    // Cutoff is in neither group 4 nor 5, and its amount is still at the neutral 0.5, so nothing
    // lets source 0 in.
    EXPECT_FALSE(M().IsSrcAssignableToDest(0, cutoff));
    EXPECT_TRUE(M().IsSrcAssignableToDest(1, cutoff));
    EXPECT_TRUE(M().IsSrcAssignableToDest(2, pitch));
    mMatrix.Set(100, 0.8f);   // source 0 already modulates Cutoff
    // An amount off 0.5 counts as an existing assignment and overrides the group restriction, so a
    // modulation already in place stays reachable.
    EXPECT_TRUE(M().IsSrcAssignableToDest(0, cutoff));

    // Selecting Cutoff disables the amount of a source that may not go there.
    mMatrix.Set(100, 0.5f);
    // The amount was put back to 0.5 first; otherwise the existing assignment would keep Amt0
    // enabled.
    SelectDest(1);
    EXPECT_FALSE(Find("Amt0")->isEnabled());
    EXPECT_TRUE(Find("Amt1")->isEnabled());

    // A lock keeps an unassigned source off, an assigned one on; a second lock changes nothing.
    SelectSource(2);   // source 1
    // Source 1 is current and its cell for Cutoff, 101, is unassigned, so the lock takes the knob
    // out of its assign mode.
    Call<void(int, int)>("LockSrc", 1, 1);
    EXPECT_EQ(M().GetLockedSources()[1], 1);
    EXPECT_EQ(Knob("Cut").mModes.back(), "off");
    // The knob records each mode it is given, so an unchanged count shows that the repeated lock
    // did not reach it again, which comparing the last mode alone would miss.
    const size_t modes = Knob("Cut").mModes.size();
    Call<void(int, int)>("LockSrc", 1, 1);
    EXPECT_EQ(Knob("Cut").mModes.size(), modes);
    // With its amount at 0.7 the locked source counts as assigned to Cutoff, and so it is
    // assignable there despite the lock.
    mMatrix.Set(101, 0.7f);
    EXPECT_TRUE(M().IsSrcAssignableToDest(1, cutoff));
}

TEST_F(ModulationMatrix, HoverPreviewsASourceAfterItsDelay)
{
    ASSERT_TRUE(BuildManager(R"(hover-on-src="true")")) << Error();
    SelectSource(1);   // source 0
    const auto event = SmartComponent::SyntheticMouseEvent();
    // The handlers are called directly, so no real pointer is needed. The hovered source is known
    // at once, but the knobs follow after a delay; the test has to run the message loop until
    // Cutoff shows cell 102.
    M().onSmartComponentMouseEnter(Find("Src2"), event);
    EXPECT_EQ(M().GetHoveredSrc(), 2);
    ASSERT_TRUE(UiSession::RunUntil([&] { return Knob("Cut").BoundAt(1) == 102u; }));
    EXPECT_EQ(mHeard.back(), "FocusedSrc 3");

    // Leaving shows the current source again.
    M().onSmartComponentMouseExit(Find("Src2"), event);
    // The hover did not change the selection, so source 0 comes back with its cell 100 and is
    // signalled as 1.
    ASSERT_TRUE(UiSession::RunUntil([&] { return Knob("Cut").BoundAt(1) == 100u; }));
    EXPECT_EQ(mHeard.back(), "FocusedSrc 1");

    // With no destination current, a destination's title previews it on the sources.
    SelectSource(0);
    // Clearing here drops what deselecting the source signalled, so the wait below ends on the
    // hover's own signal.
    mHeard.clear();
    M().onSmartComponentMouseEnter(Find("Pit"), event);
    ASSERT_TRUE(UiSession::RunUntil([&] { return !mHeard.empty(); }));
    // The first entry is checked because re-binding the amount knobs may add further entries after
    // it. Pitch is index 1, signalled as 2, and source 1's cell there is 100 + 1 * 3 + 1 = 104.
    EXPECT_EQ(mHeard.front(), "HoveredDest 2");
    EXPECT_EQ(Knob("Amt1").BoundAt(0), 104u);
}

TEST_F(ModulationMatrix, ADestinationForOneSourceClearsTheOthers)
{
    ASSERT_TRUE(BuildManager({}, Params() + Sources() + R"(<dest title="Cut" only-one-src="1"/><dest title="Pit"/>)"))
        << Error();
    // The three sources on Cutoff (100 to 102) and source 0 on Pitch (103) all start assigned, so
    // any cell the click clears will show.
    for (uint32_t cell : {100u, 101u, 102u, 103u})
        mMatrix.Set(cell, 0.9f);
    SelectSource(2);   // source 1
    // Clicking the destination with source 1 selected keeps cell 101 and resets the other cells of
    // that row to 0.5, the value that means no modulation.
    M().onSmartComponentClicked(Find("Cut"), SmartComponent::SyntheticMouseEvent());
    EXPECT_FLOAT_EQ(mMatrix.Get(100), 0.5f);
    EXPECT_FLOAT_EQ(mMatrix.Get(101), 0.9f);
    EXPECT_FLOAT_EQ(mMatrix.Get(102), 0.5f);
    EXPECT_FLOAT_EQ(mMatrix.Get(103), 0.9f);   // Pitch keeps its sources
}

TEST_F(ModulationMatrix, RemovalChoices)
{
    ASSERT_TRUE(BuildManager(R"(allow-rm-popup="1")")) << Error();
    // Sources 0 and 2 modulate Pitch; source 2 is muted.
    mMatrix.Set(103, 0.2f);
    // Cells 103 and 105 are sources 0 and 2 on Pitch. An amount below 0.5 counts as assigned just
    // as one above it does.
    mMatrix.Set(105, 0.7f);
    // The list holds selection values, so sources 0 and 2 appear as 1 and 3.
    EXPECT_EQ(M().GetAssignedSources(1), (std::vector<size_t>{1, 3}));
    EXPECT_TRUE(M().GetAssignedSources(0).empty());

    // Choices are numbered over the assigned sources first, starting at 1; the "all" entries
    // follow, offset by the number of sources. With two assigned, mute all is 2 + kMuteAll. It
    // clears the activated flags 203 and 205 and leaves the amounts.
    M().ApplyRemovalChoice(1, 2 + ModulationManager::kMuteAll);
    EXPECT_FLOAT_EQ(mMatrix.Get(203), 0.0f);
    EXPECT_FLOAT_EQ(mMatrix.Get(205), 0.0f);
    // Choice 2 is the second assigned source, not source index 2 by number. Removing it resets its
    // amount to 0.5 and also turns its activated flag back on, so a later assignment doesn't start
    // muted.
    M().ApplyRemovalChoice(1, 2);   // "Remove Env 1"
    EXPECT_FLOAT_EQ(mMatrix.Get(105), 0.5f);
    EXPECT_FLOAT_EQ(mMatrix.Get(205), 1.0f);
    EXPECT_FLOAT_EQ(mMatrix.Get(103), 0.2f);
    // With one source left there is no "Remove All": its choice does nothing.
    M().ApplyRemovalChoice(1, 1 + ModulationManager::kRemoveAll);
    EXPECT_FLOAT_EQ(mMatrix.Get(103), 0.2f);
    // The numbering follows the list as it stands now: source 0 is the sole entry left, so it is
    // choice 1.
    M().ApplyRemovalChoice(1, 1);
    EXPECT_TRUE(M().GetAssignedSources(1).empty());
}

TEST_F(ModulationMatrix, AssignmentSignalsOfTheShownDestination)
{
    ASSERT_TRUE(BuildManager(R"(signal-assigned-to-dst="1")",
                             Params(R"(<multiple_params param="Side0" title="first-sidechain"/>
                                       <multiple_params param="SideAmount0" title="first-sidechain-amount"/>)") +
                                 Sources() + kDests))
        << Error();
    // Source 1 modulates Cutoff; source 0 uses Env 1 (source 2) as its sidechain there.
    mMatrix.Set(101, 0.6f);
    // Sidechain cells use the same layout from 400, and their amounts from 500, so these are
    // source 0 on Cutoff. The value 1.0 is selection 3 of 3, which is source 2.
    mMatrix.Set(400, 1.0f);
    mMatrix.Set(500, 0.4f);
    mHeard.clear();
    SelectDest(1);
    // The amount knobs tell their new cells on the way; the last report is the destination's.
    ASSERT_GE(mHeard.size(), 5u);
    EXPECT_EQ(mHeard.front(), "HoveredDest 0");
    const std::vector<std::string> expected = {"AtLeastOneSrcAssignedToCurrentDst 1", "Assigned 0,0", "Assigned 1,1",
                                               "Assigned 1,2"};
    // Source 2 has no amount of its own on Cutoff and is reported as assigned purely through its
    // use as a sidechain; source 0, which uses it, is not.
    EXPECT_EQ(std::vector<std::string>(mHeard.end() - 4, mHeard.end()), expected);
    mHeard.clear();
    SelectDest(0);
    // With no destination every source is reported as unassigned, and the "at least one" signal is
    // not sent.
    EXPECT_EQ(mHeard, (std::vector<std::string>{"HoveredDest 0", "Assigned 0,0", "Assigned 0,1", "Assigned 0,2"}));
}

TEST_F(ModulationMatrix, GroupTransfersReachAndCombineTheirMembers)
{
    std::string journal;
    ASSERT_TRUE(BuildManager({}, Params() + Sources() + kDests + R"(<misc title="Label" group="1"/>
        <slot title="EnableGroup1" transfer-to-group="1" slot="SetEnabled" type="int"/>
        <slot title="All" transfer-to-group="0,,2.7" slot="SetEnabledVoid" type="void"/>
        <signal title="AllOn" from-group="1" signal="EnablementChanged" type="int" combine="And"/>
        <signal title="AllOn" from-group="2" signal="EnablementChanged" type="int" combine="Or"/>)"))
        << Error();
    // Both signals of one title share the manager's signal.
    boost::any_cast<Signal<void(int)>*>(M().FindSignal("AllOn")->value)->connect([&](int inValue) {
        journal += std::to_string(inValue);
    });
    // Group 1: source 1's button, Cutoff (groups 1, 2, 0), the label.
    EXPECT_EQ(M().GetGroupMembers({1}), (std::vector<SmartComponent*>{Find("Src1"), Find("Cut"), Find("Label")}));
    // One dispatcher for each of the two slots and two signals, in declaration order, so the first
    // belongs to EnableGroup1 and has the three members of group 1 as children.
    ASSERT_EQ(M().GetTransferDispatchers().size(), 4u);
    EXPECT_EQ(M().GetTransferDispatchers()[0].GetChildren().size(), 3u);
    Call<void(int)>("EnableGroup1", 0);
    // Each gate decides once: And over group 1 and Or over group 2 (Cutoff) both go false.
    EXPECT_EQ(journal, "00");
    EXPECT_FALSE(Find("Src1")->isEnabled());
    EXPECT_FALSE(Find("Cut")->isEnabled());
    EXPECT_FALSE(Find("Label")->isEnabled());
    EXPECT_TRUE(Find("Src0")->isEnabled());
    // Groups 0 and 2: every source without a group, both destinations.
    Call<void()>("All");
    // The list "0,,2.7" is read as groups 0 and 2: the empty item is skipped and the fraction
    // dropped. Cutoff is reached; source 1 is in group 1 alone and stays disabled, so the And gate
    // stays false and sends nothing.
    EXPECT_TRUE(Find("Cut")->isEnabled());
    EXPECT_FALSE(Find("Src1")->isEnabled());
    EXPECT_EQ(journal, "001");   // Cutoff back on: the Or of group 2
    Call<void(int)>("EnableGroup1", 1);
    // Cutoff was already enabled, so the Or gate does not change and adds no entry; the new 1 is
    // the And gate's.
    EXPECT_EQ(journal, "0011");   // the And of group 1 once all three are on
}

TEST_F(ModulationMatrix, GroupTransferRefusals)
{
    // The first two rows show which name a message carries: without a title the manager's,
    // afterwards the child's own. Group 9 has no members, so its gate would have no inputs, and
    // the refusal comes from the dispatcher the manager builds internally.
    const struct
    {
        const char* child;
        const char* message;
    } cases[] = {
        {R"(<slot transfer-to-group="1" slot="SetEnabled" type="int"/>)", "M: Attribute (title) required not defined"},
        {R"(<slot title="T" slot="SetEnabled" type="int"/>)", "T: Attribute (transfer-to-group) required not defined"},
        {R"(<slot title="T" transfer-to-group="1" slot="SetEnabled" type="double"/>)",
         "M: slot \"type\" must be \"string\", \"int\" or \"void\"."},
        {R"(<signal title="T" from-group="1" signal="S" type="void" combine="Or"/>)",
         "M: signal \"type\" only supports \"int\"."},
        {R"(<signal title="T" from-group="1" signal="S" type="int" combine="Xor"/>)",
         "M: signal \"combine\" method must be \"Or\" or \"And\"."},
        {R"(<signal title="T" from-group="9" signal="S" type="int" combine="And"/>)",
         "SignalDispatcher M_internal_dispatcher: slot And requires a 'nb-generated-slots' attribute"},
    };
    for (const auto& c : cases)
    {
        // Names the child at fault, as all rows share the rest of the declaration.
        SCOPED_TRACE(c.child);
        EXPECT_FALSE(BuildManager({}, Params() + Sources() + kDests + c.child));
        EXPECT_EQ(Error(), c.message);
    }
}

} // namespace
