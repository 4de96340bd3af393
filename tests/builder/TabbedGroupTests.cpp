// Tabbed groups as a view declares them: the tabs of their controller children and the tab their
// default child shows, their refusals, their slots and signals, and real clicks on their buttons,
// bound to a parameter or not.
#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "jucecorvanelib/src/actions/TabbedGroup.h"
#include "jucecorvanelib/src/widgets/buttons/ButtonBase.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/Input.h"

#include <gtest/gtest.h>

#include <boost/any.hpp>

#include <set>

using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::UiSession;

namespace
{

class TabbedGroups : public Corvane::Test::BuilderTest
{
public:
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }

protected:
    TabbedGroups()
    {
        Corvane::Test::UseBuiltContent();
        mParams[0] = {"Page", {"Osc", "Filter", "Amp"}, 0};
        mParams[1] = {"Power", {"Off", "On"}, 0};
    }
    ~TabbedGroups() override { juce::Desktop::setMousePosition(mPointer); }

    // Four tab buttons, five pages, an off page and a label; the actions as given.
    bool BuildGroup(const std::string& inActions, uint64_t inOptions = 0)
    {
        mBuilder.reset();
        mView = std::make_unique<DeclarativeUI::SmartComponent>("View Component");
        mView->setSize(400, 300);
        mBuilder = std::make_unique<Corvane::Test::TestBuilder>(mView.get(), 0);
        mBuilder->mParams = mParams;
        mBuilder->SetBuildOptions(inOptions);
        std::string components;
        for (int i = 0; i < 4; ++i)
            components += "<button title=\"Tab" + std::to_string(i) + "\" bg-color=\"FF3B4252\" x=\"" +
                          std::to_string(i * 50) + "\" y=\"0\" w=\"40\" h=\"20\"/>";
        for (const char* page : {"P0", "P1", "P2", "P3", "P4", "Off"})
            components += std::string("<smartcomponent title=\"") + page + "\" x=\"0\" y=\"40\" w=\"10\" h=\"10\"/>";
        return mBuilder->BuildUI(Write("gui.xml", R"(<gui><components x="0" y="0" w="PW" h="PH">)" + components +
                                                      "</components><actions>" + inActions + "</actions></gui>"),
                                 "");
    }
    // The shown pages of the groups "G" and "S", then the buttons that are on: "P0 Off | Tab0".
    std::string State() const
    {
        std::set<const DeclarativeUI::SmartComponent*> grouped;
        for (const char* name : {"G", "S"})
            if (const auto* group = dynamic_cast<const TabbedGroup*>(mBuilder->GetAction(name)))
            {
                grouped.insert(group->GetOffComponent());
                for (const TabbedGroup::Tab& tab : group->GetTabs())
                    grouped.insert(tab.mPages.begin(), tab.mPages.end());
            }
        std::string state;
        for (const char* page : {"P0", "P1", "P2", "P3", "P4", "Off"})
            if (grouped.count(Find(page)) != 0 && Find(page)->isVisible())
                state += std::string(page) + " ";
        state += "|";
        for (int i = 0; i < 4; ++i)
            if (dynamic_cast<ButtonBase&>(*Find("Tab" + std::to_string(i))).GetToggleState())
                state += " Tab" + std::to_string(i);
        return state;
    }
    TabbedGroup& Group() const { return dynamic_cast<TabbedGroup&>(*mBuilder->GetAction("G")); }
    template <class Sig>
    std::function<Sig> Slot(const std::string& inName) const
    {
        return boost::any_cast<std::function<Sig>>(Group().FindSlot(inName)->value);
    }
    // The pointer of the X server goes over the button first: a button takes a release as a
    // click only while the pointer is over it.
    void Click(const std::string& inName)
    {
        const juce::Point<float> centre =
            mView->getLocalArea(Find(inName), Find(inName)->getLocalBounds()).getCentre().toFloat();
        juce::Desktop::setMousePosition(mView->localPointToGlobal(centre).roundToInt());
        UiSession::RunFor(std::chrono::milliseconds(20));
        Corvane::Test::MouseClick(*mView, centre);
    }

    const juce::Point<int> mPointer = juce::Desktop::getMousePosition();
};

TEST_F(TabbedGroups, ControllersAndTheDefaultChild)
{
    const struct
    {
        const char* group;
        const char* state;
    } cases[] = {
        // Tabs without buttons still show and hide their pages.
        {R"(<controller component="P0"/><controller component="P1"/>)", "P0 |"},
        // Two "component" attributes give one page list; a page of two tabs stays shown.
        {R"(<controller control="Tab0" component="P0,P1" component="P2"/><controller control="Tab1" component="P3,P1"/>
            <default idx="1"/>)",
         "P1 P3 | Tab1"},
        // The last tab holding the default's component is shown.
        {R"(<controller control="Tab0" component="P0"/><controller control="Tab1" component="P1,P3"/>
            <controller control="Tab2" component="P2"/><controller control="Tab3" component="P3"/><default component="P3"/>)",
         "P3 | Tab3"},
        // One tab is a switch: off without "idx", by idx 0 or by its off page; on by idx 1 or its page.
        {R"(<controller control="Tab0" component="P0" component_off="Off"/><default/>)", "Off |"},
        {R"(<controller control="Tab0" component="P0" component_off="Off"/><default idx="1"/>)", "P0 | Tab0"},
        {R"(<controller control="Tab0" component="P0" component_off="Off"/><default idx="0"/>)", "Off |"},
        {R"(<controller control="Tab0" component="P0" component_off="Off"/><default component="Off"/>)", "Off |"},
        // Without set-active-on-show only a switch's default applies.
        {R"(<controller control="Tab0" component="P0"/><controller control="Tab1" component="P1"/><default idx="1"/>)",
         "P0 | Tab0"},
        // Opening and closing swapped: the first tab starts closed, the others open.
        {R"(<controller control="Tab0" component="P0"/><controller control="Tab1" component="P1"/>)", "P1 | Tab0"},
    };
    const char* attributes[] = {"", "", "", "", "", "", "", R"( set-active-on-show="false")",
                                R"( close-instead-of-open="1")"};
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        ASSERT_TRUE(BuildGroup(std::string("<tabbed_group title=\"G\"") + attributes[i] + ">" + cases[i].group +
                               "</tabbed_group>"))
            << cases[i].group << ": " << mBuilder->GetLastError();
        EXPECT_EQ(State(), cases[i].state) << attributes[i] << cases[i].group;
    }
}

TEST_F(TabbedGroups, RefusedGroups)
{
    const struct
    {
        const char* actions;
        const char* error;
        uint64_t options = 0;
    } cases[] = {
        {R"(<tabbed_group title="G"><controller control="P4" component="P0"/></tabbed_group>)",
         "Controller (P4) on group G should be a ButtonBase object (button, ibutton)"},
        {R"(<tabbed_group title="G"><controller control="Nope" component="P0"/></tabbed_group>)",
         "Widget (Nope) not found on node G"},
        {R"(<tabbed_group title="G"><controller control="Tab0" component="P0,,P1"/></tabbed_group>)",
         "[G] Mandatory component  not found."},
        {R"(<tabbed_group title="G"><controller component="P0" component_off="Nope"/></tabbed_group>)",
         "Widget (Nope) not found on node G"},
        {R"(<tabbed_group title="G"><controller component="P0"/><controller component="P1"/><default component="Nope"/></tabbed_group>)",
         "Widget (Nope) not found on node G"},
        {R"(<tabbed_group title="G"><controller component="P0"/><controller component="P1"/><default/></tabbed_group>)",
         "Idx -1 not valid for tabbed button group G"},
        {R"(<tabbed_group title="G"><controller component="P0"/><controller component="P1"/><default idx="2"/></tabbed_group>)",
         "Idx 2 not valid for tabbed button group G"},
        {R"(<tabbed_group title="G"><controller component="P0" component_off="Off"/><controller component="P1"/></tabbed_group>)",
         "Cannot add another connection when using a tabbed group controlled by one toggle for component G"},
        {R"(<tabbed_group title="G" bring-to-front="true" close-instead-of-open="1"><controller component="P0"/></tabbed_group>)",
         "Attributes bring-to-front and close-instead-of-open are exclusives"},
        {R"(<tabbed_group title="G"><controller control="Tab0" component="P0"/><default param="Page"/></tabbed_group>)",
         "Parameter used for tabbed group 'G' with 2 elements should have 2 items instead of 3", 2},
        {R"(<tabbed_group title="G"><controller component="P0"/><controller component="P1"/><default param="Page"/></tabbed_group>)",
         "There is not as many parameter id as buttons in the tabbed group 'G'. comp: 2 param: 3", 2},
    };
    for (const auto& c : cases)
    {
        EXPECT_FALSE(BuildGroup(c.actions, c.options)) << c.actions;
        EXPECT_EQ(Error(), c.error) << c.actions;
    }
    // Consistency is checked only when the build asks.
    EXPECT_TRUE(BuildGroup(cases[9].actions)) << mBuilder->GetLastError();
}

TEST_F(TabbedGroups, SlotsSignalsAndTheReturnToThePreviousTab)
{
    ASSERT_TRUE(BuildGroup(R"(<tabbed_group title="G"><controller control="Tab0" component="P0"/>
        <controller control="Tab1" component="P1"/><controller control="Tab2" component="P2"/></tabbed_group>)"))
        << mBuilder->GetLastError();
    std::string signals;
    const auto record = [&](const char* inName) {
        return [&signals, inName](int inIndex) { signals += std::string(inName) + std::to_string(inIndex) + " "; };
    };
    boost::any_cast<DeclarativeUI::Signal<void(int)>*>(Group().FindSignal("SwitchVisible")->value)->connect(record("v"));
    boost::any_cast<DeclarativeUI::Signal<void(int)>*>(Group().FindSignal("ChangeFinishedForComponent")->value)
        ->connect(record("c"));
    boost::any_cast<DeclarativeUI::Signal<void()>*>(Group().FindSignal("ChangeFinished")->value)->connect([&] {
        signals += "f ";
    });

    Slot<void(int)>("SetActive")(2);
    EXPECT_EQ(State(), "P2 | Tab2");
    EXPECT_EQ(signals, "v2 c2 f ");
    Slot<void()>("SetActivePage_Tab1")();
    EXPECT_EQ(State(), "P1 | Tab1");
    Slot<void()>("SetPrevious")();
    EXPECT_EQ(State(), "P2 | Tab2");
    Slot<void()>("SetPrevious")();   // once only
    EXPECT_EQ(State(), "P2 | Tab2");
    Slot<void()>("ResetActive")();
    EXPECT_EQ(State(), "P0 | Tab0");
    // Pages hidden and shown without changing the selection; bad indexes are only logged.
    Slot<void()>("HidePage_0")();
    EXPECT_FALSE(Find("Tab0")->isVisible());
    EXPECT_EQ(State(), "| Tab0");
    Slot<void(int)>("ShowPage")(1);
    Slot<void(int)>("HidePage")(7);
    EXPECT_EQ(State(), "P1 | Tab0");
    Slot<void()>("AllVisible")();
    EXPECT_EQ(State(), "P0 P1 P2 | Tab0");
    EXPECT_THROW(Slot<void(int)>("SetActive")(3), Corvane::CException);
    // A page that goes takes every tab with it.
    Group().onSmartComponentDestroyed(Find("P2"));
    EXPECT_TRUE(Group().GetTabs().empty());
    EXPECT_THROW(Slot<void(int)>("SetActive")(0), Corvane::CException);
}

TEST_F(TabbedGroups, ClicksSwitchTheTabsAndWriteTheParameter)
{
    ASSERT_TRUE(BuildGroup(R"(<tabbed_group title="G" all-off-idx="0"><controller control="Tab0" component="P0"/>
        <controller control="Tab1" component="P1"/><controller control="Tab2" component="P2"/></tabbed_group>)"))
        << mBuilder->GetLastError();
    mView->setTopLeftPosition(40, 40);
    mView->addToDesktop(0);
    mView->setVisible(true);
    UiSession::RunFor(std::chrono::milliseconds(50));
    Click("Tab1");
    EXPECT_EQ(State(), "P1 | Tab1");
    // Clicking the current tab turns it off: the all-off tab is shown.
    Click("Tab1");
    EXPECT_EQ(State(), "P0 | Tab0");
    EXPECT_EQ(Group().GetPreviousIdx(), 0);

    // Bound to a parameter: a click is one edit of it, and the tabs follow the parameter.
    mParams[0].mIndex = 2;
    ASSERT_TRUE(BuildGroup(R"(<tabbed_group title="G" no-change-after-init="true"><controller control="Tab0" component="P0"/>
        <controller control="Tab1" component="P1"/><controller control="Tab2" component="P2"/><default param="Page"/></tabbed_group>)",
                           2))
        << mBuilder->GetLastError();
    EXPECT_EQ(State(), "P2 | Tab2");
    mView->setTopLeftPosition(40, 40);
    mView->addToDesktop(0);
    mView->setVisible(true);
    UiSession::RunFor(std::chrono::milliseconds(50));
    mBuilder->mJournal.clear();
    Click("Tab0");
    EXPECT_EQ(State(), "P0 | Tab0");
    EXPECT_EQ(mBuilder->mJournal, (std::vector<std::string>{"begin Page", "Page 0", "end Page"}));
    EXPECT_EQ(mBuilder->mParams.at(0).mIndex, 0);
    // After the view is built the group no longer follows the parameter.
    auto& bound = dynamic_cast<TabbedGroupControlled&>(Group());
    bound.GetParameterControllerAtIndex(0)->SetValue(true, 0.5f);
    EXPECT_EQ(State(), "P0 | Tab0");
    Slot<void()>("ActivateParameterIdx_1")();
    EXPECT_EQ(State(), "P1 | Tab1");
    EXPECT_EQ(mBuilder->mParams.at(0).mIndex, 1);
}

TEST_F(TabbedGroups, TheBoundGroupFollowsItsParameter)
{
    ASSERT_TRUE(BuildGroup(R"(<tabbed_group title="G"><controller control="Tab0" component="P0"/>
        <controller control="Tab1" component="P1"/><controller control="Tab2" component="P2"/><default param="Page"/></tabbed_group>
        <tabbed_group title="S"><controller control="Tab3" component="P3" component_off="Off"/><default param="Power"/></tabbed_group>)"))
        << mBuilder->GetLastError();
    auto& bound = dynamic_cast<TabbedGroupControlled&>(Group());
    bound.GetParameterControllerAtIndex(0)->SetValue(true, 1.0f);
    EXPECT_EQ(State(), "P2 Off | Tab2");
    // Asking for any tab shows the parameter's.
    Slot<void(int)>("SetActive")(0);
    EXPECT_EQ(State(), "P2 Off | Tab2");
    Slot<void(int)>("ActivateParameter")(1);
    EXPECT_EQ(mBuilder->mParams.at(0).mIndex, 1);
    EXPECT_EQ(State(), "P1 Off | Tab1");
    Slot<void()>("ResetParameter")();
    EXPECT_EQ(State(), "P0 Off | Tab0");
    // The switch bound to a two-valued parameter.
    auto& power = dynamic_cast<TabbedGroupControlled&>(*mBuilder->GetAction("S"));
    power.GetParameterControllerAtIndex(0)->SetValue(true, 1.0f);
    EXPECT_EQ(State(), "P0 P3 | Tab0 Tab3");
}

} // namespace
