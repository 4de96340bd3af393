// The cable manager as the builder creates it, over discrete test parameters (Off, A, B, C; none
// index 0): the refusals of its element and of its jacks, cables laid from the parameters, patching
// by drags with the private X server's pointer, the menus' enabling slots, jacks that stop showing,
// and a picture of two cables.
#include "jucecorvanelib/src/widgets/CableManager.h"
#include "jucecorvanelib/src/widgets/CableStyle.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <boost/any.hpp>
#include <gtest/gtest.h>

#include <chrono>

using namespace Corvane::JuceCorvaneLib;
using Corvane::JuceCorvaneLib::DeclarativeUI::SmartComponent;
using Strings = std::vector<std::string>;

namespace
{

const char* const kJack = R"(w="30" h="30" bg-color="FF3A4150" border-color="FFF2F4F8" border-thickness="2" rounded-corners-size="15")";

class CableManagers : public Corvane::Test::BuilderTest
{
protected:
    static void SetUpTestSuite() { Corvane::Test::UiSession::StartWithDisplay(); }
    CableManagers()
    {
        mParams[0] = {"C0", {"Off", "A", "B", "C"}, 0, 0.0f, {}};
        mParams[1] = {"C1", {"Off", "A", "B", "C"}, 0, 0.0f, {}};
        mParams[2] = {"Level", {}, 0, 0.0f, {}};
    }
    // Inputs at the left, outputs in a panel at the right; the manager's attributes, extra
    // children and the jacks given replace the defaults.
    bool BuildPanel(const std::string& inAttributes = R"(nb-inputs="2" nb-outputs="3" none-index="0")",
                    const std::string& inChildren = "", const std::string& inInputs = "", const std::string& inOutputs = "")
    {
        const std::string inputs = !inInputs.empty() ? inInputs
                                                     : std::string(R"(<cableinput title="M In 1" param="C0" x="40" y="40" )") + kJack +
                                                           R"(/><cableinput title="M In 2" param="C1" x="40" y="200" )" + kJack + "/>";
        const std::string outputs =
            !inOutputs.empty() ? inOutputs
                               : std::string(R"(<cableoutput title="M Out 1" out-target="A" x="40" y="20" cable-color="FFE05050" )") +
                                     kJack + R"(/><cableoutput title="M Out 2" out-target="B" x="40" y="110" cable-color="FF50C050" )" +
                                     kJack + R"(/><cableoutput title="M Out 3" out-target="C" x="40" y="200" cable-color="FF5080E0" )" +
                                     kJack + "/>";
        return Build(R"(<gui><components x="0" y="0" w="400" h="300"><cablemanager title="M" x="0" y="0" w="400" h="300" bg-color="FF1B1E24" )" +
                     inAttributes + R"(><multiple_params param="C0"/><multiple_params param="C1"/>)" + inChildren + inputs +
                     R"(<smartcomponent title="Outs" x="250" y="20" w="120" h="260">)" + outputs +
                     "</smartcomponent></cablemanager></components></gui>");
    }
    CableManager& Manager() { return dynamic_cast<CableManager&>(*Find("M")); }
    SmartComponent& Jack(const std::string& inName) { return *Manager().FindChild(inName, true); }
    int32_t Index(uint32_t inId) { return mBuilder->mParams[inId].mIndex; }
    void Set(uint32_t inId, int32_t inIndex)
    {
        Manager().GetParameterController(int32_t(inId))->SetValue(true, float(inIndex) / 3.0f);
    }
    // A drag with the X server's pointer from the centre of one jack to the centre of another (or
    // to a point of the manager); the parameter writes it made.
    Strings Drag(const std::string& inFrom, juce::Point<int> inTo)
    {
        const Strings journal = PointerGesture(DragPoints(Manager(), CentreOf(inFrom), inTo));
        Corvane::Test::UiSession::RunUntil([&] { return Manager().GetDragState() == 0; }, std::chrono::seconds(5));
        return journal;
    }
    juce::Point<int> CentreOf(const std::string& inJack) { return Manager().CentreOf(Jack(inJack)); }
    bool CableShows(size_t inInput) { return Manager().GetCable(inInput)->GetView().isVisible(); }
};

} // namespace

TEST_F(CableManagers, BadElementsAndJacksAreRefused)
{
    struct Row
    {
        std::string mAttributes;
        std::string mChildren;
        std::string mInputs;
        std::string mOutputs;
        std::string mError;
    };
    const std::string counts = R"(nb-inputs="2" nb-outputs="3" none-index="0")";
    const std::string oneOutput = R"(<cableoutput title="M Out 1" out-target="A" x="40" y="20" w="30" h="30"/>)";
    for (const Row& row : std::vector<Row>{
             {R"(nb-outputs="3" none-index="0")", "", "", "", "Attribute (nb-inputs) required not defined"},
             {R"(nb-inputs="3" nb-outputs="3" none-index="0")", "", "", "",
              "Cable Manager - The number of cable inputs does not match the number of parameters"},
             {counts, "", R"(<cableinput title="M In 1" param="C0" x="0" y="0" w="30" h="30"/>)", "",
              "Cable Manager - Cable input not found: M In 2"},
             {counts, "",
              R"(<cableinput title="M In 1" param="C0" x="0" y="0" w="30" h="30"/><cableinput title="M In 2" param="Level" x="0" y="40" w="30" h="30"/>)",
              "", "Cable Manager - Param id for cable input: M In 2 not found in the cable manager param list"},
             {counts, "", "", oneOutput, "Cable Manager - Cable output not found: M Out 2"},
             {R"(nb-inputs="2" nb-outputs="1" none-index="0")", "", "",
              R"(<cableoutput title="M Out 1" out-target="D" x="40" y="20" w="30" h="30"/>)",
              "Cable Manager - Target : D, for cable ouput: M Out 1 not found in the cable manager out target list"},
             {counts, R"(<output-submenu title="T" display-order="1_2_3"/>)", "", "",
              "display-order 1_2_3 attribute on component M not well formed (idxVstX_idxVstY_...)"},
             {counts, R"(<input-submenu title="T" display-order="1_-1"/>)", "", "",
              "display-order 1_-1 attribute on component M out of order for indexParam -1"},
             {counts, R"(<output-submenu title="T" display-order="1_4"/>)", "", "",
              "display-order 1_4 attribute on component M out of order for indexParam 4"},
         })
    {
        EXPECT_FALSE(BuildPanel(row.mAttributes, row.mChildren, row.mInputs, row.mOutputs)) << row.mError;
        EXPECT_NE(mBuilder->GetLastError().find(row.mError), std::string::npos) << mBuilder->GetLastError();
    }
    // The sub-menus: a display order with empty parts, and a child without its order (skipped).
    ASSERT_TRUE(BuildPanel(counts, R"(<input-submenu title="I" display-order="1__0"/><input-submenu title="J"/>)"
                                   R"(<output-submenu title="O" display-order="3_1"/>)"))
        << mBuilder->GetLastError();
    ASSERT_EQ(Manager().GetInputSubMenus().size(), 1u);
    EXPECT_EQ(Manager().GetInputSubMenus()[0].mItems.size(), 2u);
    EXPECT_EQ(Manager().GetInputSubMenus()[0].mItems[0].mIndex, 1);
    EXPECT_EQ(Manager().GetOutputSubMenus()[0].mItems[0].mIndex, 3);
}

TEST_F(CableManagers, TheCablesFollowTheParameters)
{
    ASSERT_TRUE(BuildPanel()) << mBuilder->GetLastError();
    EXPECT_FALSE(CableShows(0));
    // C0 at B: input 1's cable runs from its centre to the centre of the output of B.
    Set(0, 2);
    ASSERT_TRUE(CableShows(0));
    const auto& nodes = Manager().GetCable(0)->GetNodes();
    EXPECT_EQ(juce::Point<int>(int(nodes.front().mX), int(nodes.front().mY)), CentreOf("M In 1"));
    EXPECT_EQ(juce::Point<int>(int(nodes.back().mX), int(nodes.back().mY)), CentreOf("M Out 2"));
    EXPECT_EQ(CentreOf("M Out 2"), juce::Point<int>(305, 145));
    EXPECT_FALSE(CableShows(1));
    // Off (the none index) unplugs; a hidden output hides the cable, and its reappearance lays it.
    Set(0, 0);
    EXPECT_FALSE(CableShows(0));
    Set(1, 3);
    EXPECT_TRUE(CableShows(1));
    Jack("M Out 3").setVisible(false);
    Manager().UpdateLayout();
    EXPECT_FALSE(CableShows(1));
    Jack("M Out 3").setVisible(true);
    Manager().UpdateLayout();
    EXPECT_TRUE(CableShows(1));
}

TEST_F(CableManagers, DragsBetweenJacksPatchAndUnpatch)
{
    ASSERT_TRUE(BuildPanel()) << mBuilder->GetLastError();
    ShowOnScreen();
    // From the unplugged input 1 onto the output of B: unplugged at the start, plugged at the drop.
    EXPECT_EQ(Drag("M In 1", CentreOf("M Out 2")), (Strings{"begin C0", "C0 0", "end C0", "begin C0", "C0 2", "end C0"}));
    EXPECT_EQ(Index(0), 2);
    EXPECT_TRUE(CableShows(0));
    // The plug of input 1 pulled out and pushed into input 2: input 2 takes B, input 1 is free.
    Drag("M In 1", CentreOf("M In 2"));
    EXPECT_EQ(Index(0), 0);
    EXPECT_EQ(Index(1), 2);
    EXPECT_FALSE(CableShows(0));
    EXPECT_TRUE(CableShows(1));
    // A new cable from the output of C onto input 1: one write, at the drop.
    EXPECT_EQ(Drag("M Out 3", CentreOf("M In 1")), (Strings{"begin C0", "C0 3", "end C0"}));
    EXPECT_EQ(Index(0), 3);
    // From an output onto an output, or into empty space: nothing.
    EXPECT_TRUE(Drag("M Out 1", CentreOf("M Out 2")).empty());
    EXPECT_TRUE(Drag("M Out 1", {150, 280}).empty());
    // A plugged input dropped into empty space stays unplugged.
    Drag("M In 2", {150, 280});
    EXPECT_EQ(Index(1), 0);
    EXPECT_FALSE(CableShows(1));
    EXPECT_FALSE(Manager().GetDragCable().GetView().isVisible());
}

TEST_F(CableManagers, TheEnablingSlotsCountItemsAcrossSubMenus)
{
    ASSERT_TRUE(BuildPanel(R"(nb-inputs="2" nb-outputs="3" none-index="0")",
                           R"(<input-submenu title="I" display-order="0_1"/><input-submenu title="J" display-order="1_0"/>)"))
        << mBuilder->GetLastError();
    const auto call = [&](const char* inSlot, int inA, int inB) {
        boost::any_cast<std::function<void(int, int)>>(Manager().FindSlot(inSlot)->value)(inA, inB);
    };
    call("SetInputMenuItemEnabled", 3, 0);   // the second item of the second sub-menu
    call("SetInputMenuItemEnabled", 4, 0);   // beyond the items: nothing
    call("SetInputMenuItemEnabled", -1, 0);
    call("SetInputSubMenuEnabled", 2, 0);    // beyond the sub-menus: nothing
    call("SetInputSubMenuEnabled", 0, 0);
    const auto& menus = Manager().GetInputSubMenus();
    EXPECT_FALSE(menus[0].mEnabled);
    EXPECT_TRUE(menus[1].mEnabled);
    EXPECT_TRUE(menus[0].mItems[0].mEnabled && menus[0].mItems[1].mEnabled && menus[1].mItems[0].mEnabled);
    EXPECT_FALSE(menus[1].mItems[1].mEnabled);
}

TEST_F(CableManagers, AJackThatStopsShowingUnplugsItsCables)
{
    ASSERT_TRUE(BuildPanel()) << mBuilder->GetLastError();
    ShowOnScreen();
    Set(0, 3);
    Set(1, 3);
    // The panel of the outputs hidden: both inputs plugged into C are unplugged.
    Find("Outs")->setVisible(false);
    EXPECT_EQ(Index(0), 0);
    EXPECT_EQ(Index(1), 0);
    Find("Outs")->setVisible(true);
    // An input hidden unplugs itself.
    Set(0, 1);
    Jack("M In 1").setVisible(false);
    EXPECT_EQ(Index(0), 0);
}

TEST_F(CableManagers, APictureOfTwoCables)
{
    ASSERT_TRUE(BuildPanel()) << mBuilder->GetLastError();
    Set(0, 2);
    Set(1, 1);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(Manager()), "builder", "cable-manager-two-cables"));
}
