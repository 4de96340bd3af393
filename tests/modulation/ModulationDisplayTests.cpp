// The modulation manager on the private X server, with the X server's own pointer: a press on a
// source button makes its source current, every knob of the matrix shows that source's amount on
// its ring, and a drag on a knob edits the amount in one gesture.
#include "tests/modulation/MatrixFixture.h"

#include "jucecorvanelib/src/widgets/sliders/features/WithModulationDisplay.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::DeclarativeUI;
using Corvane::Test::UiSession;
using namespace std::chrono_literals;

namespace
{

// Three toggle buttons share ModSrc, and each knob has its own value first and an amount second.
// The amounts named here are only the starting bindings: once LFO 2 is chosen, Pit, declared with
// Amount1, is expected on id 104.
const std::string kPanel = R"(
  <buttoncontrolled title="Src0" x="10" y="10" w="60" h="24" param="ModSrc" toggle="1" text="LFO 1"
                    bg-color="ff30343c" text-color="ffe0e0e6"/>
  <buttoncontrolled title="Src1" x="80" y="10" w="60" h="24" param="ModSrc" toggle="1" text="LFO 2"
                    bg-color="ff30343c" text-color="ffe0e0e6"/>
  <buttoncontrolled title="Src2" x="150" y="10" w="60" h="24" param="ModSrc" toggle="1" text="Env 1"
                    bg-color="ff30343c" text-color="ffe0e0e6"/>
  <softknob title="Cut" x="20" y="50" w="64" h="64" param="Cutoff" bg-color="ff3a3a40" fg-color="ff4fb3ff"
            ring-thickness="0.2" type="modulation" mod-color="ffff9f43">
    <multiple_params param="Cutoff" title="main"/><multiple_params param="Amount0" title="mod-amount"/></softknob>
  <softknob title="Pit" x="120" y="50" w="64" h="64" param="Pitch" bg-color="ff3a3a40" fg-color="ff4fb3ff"
            ring-thickness="0.2" type="modulation" mod-color="ffff9f43">
    <multiple_params param="Pitch" title="main"/><multiple_params param="Amount1" title="mod-amount"/></softknob>)";

// The order of the src and dest elements gives their indexes, so Src1 is source 1 and Pit is
// destination 1. They must follow the item order of ModSrc and ModDest and the cell layout that
// starts at "first-amount".
const std::string kManager = R"(<modulationmanager title="M">
    <multiple_params param="Amount0" title="first-amount"/><multiple_params param="ModSrc" title="current-mod-src"/>
    <src title="Src0"/><src title="Src1"/><src title="Src2"/><dest title="Cut"/><dest title="Pit"/></modulationmanager>)";

// Works with real pointer input in screen coordinates, so every step waits until JUCE has caught
// up with the X server before the next one is sent.
class ModulationOnScreen : public Corvane::Test::MatrixTest
{
protected:
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }
    void SetUp() override { mMatrix.mParams[1] = {"ModDest", 3, 0.0f, {"None", "Cutoff", "Pitch"}}; }

    bool Xdo(std::vector<std::string> inArguments) { return Corvane::Test::XdoTool(inArguments); }
    void MoveTo(juce::Point<int> inScreen)
    {
        // The X server moves the pointer at once, but JUCE learns of it later. A press sent before
        // the wait below ends could be handled at the old place.
        ASSERT_TRUE(Xdo({"mousemove", std::to_string(inScreen.x), std::to_string(inScreen.y)}));
        ASSERT_TRUE(UiSession::RunUntil([&] { return juce::Desktop::getMousePosition() == inScreen; }, 20s));
    }
};

TEST_F(ModulationOnScreen, ASourcePressedShowsOnTheKnobsAndADragEditsItsAmount)
{
    ASSERT_TRUE(BuildMatrix(kPanel, kManager)) << Error();
    // The offset matters only for the pointer, which is aimed through getScreenBounds; the
    // snapshots use the view's own coordinates.
    mView->setTopLeftPosition(40, 40);
    mView->addToDesktop(0);
    mView->setVisible(true);
    // Without a native window on the screen there is nothing for the pointer to hit.
    ASSERT_TRUE(UiSession::RunUntil([&] { return mView->isShowing() && mView->getPeer() != nullptr; }, 20s));
    auto* cutoff = dynamic_cast<WithModulationDisplay*>(Find("Cut"));
    auto* pitch = dynamic_cast<WithModulationDisplay*>(Find("Pit"));
    ASSERT_NE(cutoff, nullptr);
    ASSERT_NE(pitch, nullptr);
    // ModSrc is still 0, "None", so no source is current and the knob edits its own value.
    EXPECT_FALSE(cutoff->mAssignMode);

    // LFO 2 pressed: its source is current and both knobs edit its cells.
    MoveTo(Find("Src1")->getScreenBounds().getCentre());
    ASSERT_TRUE(Xdo({"click", "1"}));
    // Sources are counted without "None": LFO 2 is item 2 of ModSrc but source 1.
    ASSERT_TRUE(UiSession::RunUntil([&] { return M().GetCurrentSrc() == 1; }, 20s));
    EXPECT_TRUE(cutoff->mAssignMode);
    EXPECT_TRUE(pitch->mAssignMode);
    // 100 + 0 * 3 + 1 for Cutoff, and 100 + 1 * 3 + 1 for Pitch below. Both knobs must have moved
    // to the column of the new source.
    EXPECT_EQ(dynamic_cast<IViewControlled*>(Find("Cut"))->GetParamIdFromIdx(cutoff->GetAmountParamIndex()), 101u);
    EXPECT_EQ(dynamic_cast<IViewControlled*>(Find("Pit"))->GetParamIdFromIdx(pitch->GetAmountParamIndex()), 104u);

    // A drag up on Cutoff: LFO 2's amount for Cutoff, one gesture; Cutoff itself keeps its value.
    mMatrix.mJournal.clear();
    juce::Point<int> pointer = Find("Cut")->getScreenBounds().getCentre();
    MoveTo(pointer);
    ASSERT_TRUE(Xdo({"mousedown", "1"}));
    // Four moves of 5 pixels, 20 in all, upwards because y grows downwards. Waiting after each one
    // lets JUCE see a drag in steps, not a single jump.
    for (int step = 0; step < 4; ++step)
    {
        pointer.y -= 5;
        ASSERT_TRUE(Xdo({"mousemove", std::to_string(pointer.x), std::to_string(pointer.y)}));
        ASSERT_TRUE(UiSession::RunUntil([&] { return juce::Desktop::getMousePosition() == pointer; }, 20s));
    }
    ASSERT_TRUE(Xdo({"mouseup", "1"}));
    const juce::MouseInputSource mouse = juce::Desktop::getInstance().getMainMouseSource();
    // Both conditions are needed: JUCE must have handled the release, and the knob must have
    // closed its gesture with the last journal entry.
    ASSERT_TRUE(UiSession::RunUntil([&] { return !mouse.isDragging() && !mMatrix.mJournal.empty() &&
                                                 mMatrix.mJournal.back() == "end Amount1"; },
                                    20s));
    // The cell started at the neutral 0.5, so any rise comes from the drag.
    EXPECT_GT(mMatrix.Get(101), 0.5f);
    EXPECT_FLOAT_EQ(mMatrix.Get(10), 0.3f);
    const std::vector<std::string>& journal = mMatrix.mJournal;
    EXPECT_EQ(journal.front(), "begin Amount1");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "begin Amount1"), 1);
    // Between the opening and closing entries only writes of Amount1 may appear; a write of
    // "Cutoff" or another cell fails here. Writing i + 1 < size() avoids the unsigned wrap that
    // size() - 1 would give on an empty journal.
    for (size_t i = 1; i + 1 < journal.size(); ++i)
        EXPECT_EQ(journal[i].rfind("Amount1 ", 0), 0u) << journal[i];

    // The route on Cutoff's ring; Pitch has none.
    EXPECT_TRUE(Corvane::Test::MatchesPicture(mView->createComponentSnapshot({0, 0, 230, 130}), "modulation",
                                              "knob-with-route"));
}

} // namespace

namespace
{

// Follows the menu from the right click to its effect on the cells, and checks that the removal
// stays within one destination.
TEST_F(ModulationOnScreen, TheRemovalMenuOfADestinationTakesItsSourcesAway)
{
    const std::string selectors = R"(
      <buttoncontrolled title="SelCut" x="20" y="120" w="64" h="20" param="ModDest" toggle="1" text="Cutoff"
                        bg-color="ff30343c" text-color="ffe0e0e6"/>
      <buttoncontrolled title="SelPit" x="120" y="120" w="64" h="20" param="ModDest" toggle="1" text="Pitch"
                        bg-color="ff30343c" text-color="ffe0e0e6"/>)";
    // Beyond the plain manager, this one switches the menu on, binds the current destination and
    // the activated block, and ties each destination to a selector, the button that is
    // right-clicked.
    const std::string manager = R"(<modulationmanager title="M" allow-rm-popup="1">
        <multiple_params param="Amount0" title="first-amount"/><multiple_params param="ModSrc" title="current-mod-src"/>
        <multiple_params param="ModDest" title="current-mod-dest"/><multiple_params param="Active0" title="first-activated"/>
        <src title="Src0"/><src title="Src1"/><src title="Src2"/>
        <dest title="Cut" select="SelCut"/><dest title="Pit" select="SelPit"/></modulationmanager>)";
    ASSERT_TRUE(BuildMatrix(kPanel + selectors, manager)) << Error();
    mView->setTopLeftPosition(40, 40);
    mView->addToDesktop(0);
    mView->setVisible(true);
    ASSERT_TRUE(UiSession::RunUntil([&] { return mView->isShowing() && mView->getPeer() != nullptr; }, 20s));
    // LFO 1 and Env 1 modulate Pitch.
    mMatrix.Set(103, 0.2f);
    // Cells 3 and 5 are LFO 1 and Env 1 on Pitch. Cell 4 stays at the neutral 0.5, so LFO 2
    // doesn't count as a source and the menu has two.
    mMatrix.Set(105, 0.7f);

    // A right click on Pitch's selector opens the menu of its two sources.
    const int windows = juce::Desktop::getInstance().getNumComponents();
    MoveTo(Find("SelPit")->getScreenBounds().getCentre());
    ASSERT_TRUE(Xdo({"click", "3"}));
    // The menu is a desktop window of its own, so a count above the one taken before the click
    // shows that it is open.
    ASSERT_TRUE(UiSession::RunUntil([&] { return juce::Desktop::getInstance().getNumComponents() > windows; }, 20s));
    // The menu has just come up, so it is taken from the end of the desktop's list.
    juce::Component* menu = juce::Desktop::getInstance().getComponent(juce::Desktop::getInstance().getNumComponents() - 1);
    ASSERT_NE(menu, nullptr);
    // Painted into a cleared picture of its own: the menu's window is opaque, and its snapshot would
    // start from pixels nobody wrote.
    juce::Image picture(juce::Image::ARGB, menu->getWidth(), menu->getHeight(), true);
    {
        juce::Graphics g(picture);
        menu->paintEntireComponent(g, false);
    }
    EXPECT_TRUE(Corvane::Test::MatchesPicture(picture, "modulation", "removal-menu"));

    // Its last item, "Remove All", from the keyboard: both sources leave Pitch, Cutoff keeps its own.
    mMatrix.Set(100, 0.9f);
    // Up enters the menu from its end, so it reaches the last item however many sources are
    // listed, and Return picks it.
    ASSERT_TRUE(Xdo({"key", "Up"}));
    ASSERT_TRUE(Xdo({"key", "Return"}));
    // The exact comparison is sound because 0.5 has an exact float value and is the neutral amount
    // written back. Both cells are awaited, since one may change before the other.
    ASSERT_TRUE(UiSession::RunUntil([&] { return mMatrix.Get(103) == 0.5f && mMatrix.Get(105) == 0.5f; }, 20s));
    // Cell 0 is LFO 1 on Cutoff: the same source as one of those removed, but on another
    // destination, so it must survive.
    EXPECT_FLOAT_EQ(mMatrix.Get(100), 0.9f);
    // Id 203 is the activated flag of LFO 1 on Pitch. Removal resets the amount and leaves the
    // flag on.
    EXPECT_FLOAT_EQ(mMatrix.Get(203), 1.0f);
    // Destination 1 is Pitch. The manager works out its sources from the cells, so its answer must
    // agree with the neutral amounts above.
    EXPECT_TRUE(M().GetAssignedSources(1).empty());
}

} // namespace
