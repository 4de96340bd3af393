// The sliding and resizable tabbed groups as a view declares them: the base that follows the
// current page, the slide of the pages tick by tick in each direction, their refusals.
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "jucecorvanelib/src/actions/ResizableTabbedGroup.h"
#include "jucecorvanelib/src/actions/SlidingTabbedGroup.h"
#include "jucecorvanelib/src/graphics/Easing.h"
#include "jucecorvanelib/src/widgets/BlurableComponent.h"
#include "jucecorvanelib/src/widgets/buttons/ButtonBase.h"
#include "tests/builder/BuilderTestSupport.h"

#include <gtest/gtest.h>

#include <boost/any.hpp>

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::SmartComponent;
using Corvane::Test::UiSession;

namespace
{

class SlidingResizableGroups : public Corvane::Test::BuilderTest
{
protected:
    SlidingResizableGroups()
    {
        mParams[0] = {"Page", {"Osc", "Filter", "Amp"}, 0};
        mParams[1] = {"Power", {"Off", "On"}, 0};
    }
    // Three tab buttons, pages P0 (100 x 50), P1 (120 x 80), P2 (60 x 30), an off page and a frame;
    // the actions as given.
    bool BuildGroup(const std::string& inActions, int32_t inSlot = 0, const std::string& inInstrument = {})
    {
        return Build(R"(<gui><components x="0" y="0" w="PW" h="PH">
            <button title="Tab0" x="0" y="0" w="40" h="20"/><button title="Tab1" x="50" y="0" w="40" h="20"/>
            <button title="Tab2" x="100" y="0" w="40" h="20"/>
            <smartcomponent title="Frame" x="200" y="100" w="50" h="50"/>
            <smartcomponent title="P0" x="0" y="40" w="100" h="50"/><smartcomponent title="P1" x="0" y="40" w="120" h="80"/>
            <smartcomponent title="P2" x="0" y="40" w="60" h="30"/><smartcomponent title="Off" x="0" y="40" w="30" h="30"/>
            </components><actions>)" +
                         inActions + "</actions></gui>",
                     inSlot, inInstrument);
    }
    static std::string Tabs(const std::string& inDefault)
    {
        return R"(<controller control="Tab0" component="P0"/><controller control="Tab1" component="P1"/>
            <controller control="Tab2" component="P2"/>)" +
               inDefault;
    }
    template <class T>
    T& Group(const std::string& inName = "G") const
    {
        return dynamic_cast<T&>(*mBuilder->GetAction(inName));
    }
    juce::Rectangle<int> Bounds(const std::string& inName) const { return Find(inName)->getBounds(); }
    static std::pair<bool, bool> Clicks(const juce::Component& inComponent)
    {
        bool self = false, children = false;
        inComponent.getInterceptsMouseClicks(self, children);
        return {self, children};
    }
    void SetPage(DeclarativeUI::IViewControlled& ioGroup, float inValue)
    {
        ioGroup.GetParameterController(-1)->SetValue(true, inValue);
    }
};

TEST_F(SlidingResizableGroups, TheBaseFollowsTheCurrentPage)
{
    ASSERT_TRUE(BuildGroup(R"(<resizable_tabbed_group title="G" base-component="Frame" base-w="10" base-h="5 * 4"
        resize-flags="3">)" + Tabs("") + R"(</resizable_tabbed_group>
        <resizable_tabbed_group title="H" base-component="Nowhere"><controller control="Tab0" component="Off"/>
        </resizable_tabbed_group>)"))
        << mBuilder->GetLastError();
    auto& group = Group<ResizableTabbedGroup>();
    EXPECT_EQ(group.GetBaseComponent(), Find("Frame"));
    EXPECT_EQ(group.GetBaseW(), 10);
    EXPECT_EQ(group.GetBaseH(), 20);
    // A base name that matches no component leaves it unset; height alone by default.
    EXPECT_EQ(Group<ResizableTabbedGroup>("H").GetBaseComponent(), nullptr);
    EXPECT_EQ(Group<ResizableTabbedGroup>("H").GetResizeFlags(), 2);

    group.SetCurrentTab(1, false);
    EXPECT_EQ(Bounds("Frame"), juce::Rectangle<int>(200, 100, 130, 100));
    // A click on a tab button (it toggles, then tells the group) resizes the base as well.
    auto& button = dynamic_cast<ButtonBase&>(*Find("Tab2"));
    button.SetToggleState(true);
    group.OnTabButtonClicked(&button);
    ASSERT_TRUE(Find("P2")->isVisible());
    EXPECT_EQ(Bounds("Frame"), juce::Rectangle<int>(200, 100, 70, 50));
    // It follows the shown page when that is resized, not a hidden one.
    Find("P2")->setSize(80, 40);
    Find("P0")->setSize(300, 300);
    EXPECT_EQ(Bounds("Frame"), juce::Rectangle<int>(200, 100, 90, 60));
    EXPECT_EQ(group.GetCurrentPage(), Find("P2"));

    // Only the height with flag 2; the base's own size when no margin is given.
    group.SetBaseComponent(Find("Frame"), 0, 7);
    EXPECT_EQ(group.GetBaseW(), 90);
    EXPECT_EQ(group.GetBaseH(), 7);
}

TEST_F(SlidingResizableGroups, ParameterBoundResizableGroup)
{
    ASSERT_TRUE(BuildGroup(R"(<resizable_tabbed_group title="G" base-component="Frame" resize-flags="2">)" +
                           Tabs(R"(<default param="Page"/>)") + R"(</resizable_tabbed_group>
        <resizable_tabbed_group title="T" base-component="Frame" base-h="1"><controller control="Tab0" component="P1"
        component_off="Off"/><default param="Power"/></resizable_tabbed_group>)"))
        << mBuilder->GetLastError();
    auto& group = Group<ResizableTabbedGroupControlled>();
    SetPage(group, 1.0f);
    EXPECT_TRUE(Find("P2")->isVisible());
    EXPECT_EQ(Bounds("Frame"), juce::Rectangle<int>(200, 100, 50, 30));
    // A single toggle sizes the base after its page when on, its off page when off.
    auto& toggle = Group<ResizableTabbedGroupControlled>("T");
    SetPage(toggle, 1.0f);
    EXPECT_EQ(Bounds("Frame").getHeight(), 81);
    SetPage(toggle, 0.0f);
    EXPECT_EQ(Bounds("Frame").getHeight(), 31);
}

TEST_F(SlidingResizableGroups, PagesSlideTickByTick)
{
    const struct
    {
        const char* attributes;
        float to;              // the parameter's new value
        bool backward;
        const char* positions;   // outgoing then incoming top-left per moving tick
    } cases[] = {
        // Forward: the new page enters from the right; four steps over 200 ms.
        {R"(time-ms="200")", 1.0f, false, "-25,0 75,0;-50,0 50,0;-75,0 25,0;"},
        // Circular: from the first tab to the last is one step back, entering from the left.
        {R"(time-ms="200" circular-order="1")", 1.0f, true, "25,0 -75,0;50,0 -50,0;75,0 -25,0;"},
        {R"(time-ms="150" horizontal-sliding="0")", 0.5f, false, "0,-17 0,33;0,-34 0,16;"},
        {R"(time-ms="150" easing="InQuad")", 0.5f, false, "-12,0 88,0;-45,0 55,0;"},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(BuildGroup(std::string(R"(<sliding_tabbed_group title="G" )") + c.attributes + ">" +
                               Tabs(R"(<default param="Page"/>)") + "</sliding_tabbed_group>"))
            << mBuilder->GetLastError();
        auto& group = Group<SlidingTabbedGroupControlled>();
        std::vector<int> switched, finished;
        boost::any_cast<DeclarativeUI::Signal<void(int)>*>(group.FindSignal("SwitchVisible")->value)
            ->connect([&](int inTab) { switched.push_back(inTab); });
        boost::any_cast<DeclarativeUI::Signal<void()>*>(group.FindSignal("ChangeFinished")->value)
            ->connect([&] { finished.push_back(group.GetCurrentIdx()); });
        SetPage(group, c.to);
        const int32_t target = group.GetTargetIdx();
        EXPECT_EQ(group.IsBackward(), c.backward) << c.attributes;
        // The buttons show the new tab at once; the old page shows, the new one waits.
        EXPECT_TRUE(dynamic_cast<ButtonBase&>(*Find("Tab" + std::to_string(target))).GetToggleState());
        EXPECT_FALSE(dynamic_cast<ButtonBase&>(*Find("Tab0")).GetToggleState());
        EXPECT_TRUE(Find("P0")->isVisible());
        std::string positions;
        for (int32_t tick = 1; tick < group.GetNumSteps(); ++tick)
        {
            group.timerCallback();
            const auto out = Bounds("P0").getPosition(), in = Bounds("P" + std::to_string(target)).getPosition();
            positions += std::to_string(out.x) + "," + std::to_string(out.y) + " " + std::to_string(in.x) + "," +
                         std::to_string(in.y) + ";";
        }
        EXPECT_EQ(positions, c.positions) << c.attributes;
        // The closing tick hides the old page and tells the new tab; the last one settles it.
        group.timerCallback();
        EXPECT_FALSE(Find("P0")->isVisible());
        EXPECT_EQ(switched, std::vector<int>{target});
        EXPECT_TRUE(finished.empty());
        group.timerCallback();
        EXPECT_EQ(finished, std::vector<int>{target});
        EXPECT_FALSE(group.isTimerRunning());
        EXPECT_EQ(Bounds("P" + std::to_string(target)).getPosition(), juce::Point<int>(0, 0));
        EXPECT_TRUE(Find("P" + std::to_string(target))->isVisible());
    }
}

TEST_F(SlidingResizableGroups, ShortSlidesStillShowTheNewPage)
{
    ASSERT_TRUE(BuildGroup(R"(<sliding_tabbed_group title="G" time-ms="0">)" + Tabs(R"(<default param="Page"/>)") +
                           "</sliding_tabbed_group>"))
        << mBuilder->GetLastError();
    auto& group = Group<SlidingTabbedGroupControlled>();
    SetPage(group, 0.5f);
    ASSERT_TRUE(UiSession::RunUntil([&] { return !group.isTimerRunning(); }, std::chrono::seconds(30)));
    EXPECT_FALSE(Find("P0")->isVisible());
    EXPECT_TRUE(Find("P1")->isVisible());
    EXPECT_EQ(group.GetCurrentIdx(), 1);
}

TEST_F(SlidingResizableGroups, Refusals)
{
    const struct
    {
        const char* actions;
        const char* error;
    } cases[] = {
        {R"(<sliding_tabbed_group title="S"><controller control="Tab0" component="P0"/></sliding_tabbed_group>)",
         "S: sliding_tabbed_group needs a default child with param"},
        {R"(<sliding_tabbed_group title="S"><controller control="Tab0" component="P0,P1"/><controller control="Tab1"
            component="P2"/><default param="Power"/></sliding_tabbed_group>)",
         "SlidingTabbedGroupControlled can only deal with 1 component per controller. Name:S"},
        {R"(<resizable_tabbed_group title="R"><controller control="Tab0" component="P0,P1"/><controller
            control="Tab1" component="P2"/></resizable_tabbed_group>)",
         "ResizableTabbedGroup can only deal with 1 component per controller. Name:R"},
    };
    for (const auto& c : cases)
    {
        EXPECT_FALSE(BuildGroup(c.actions)) << c.actions;
        EXPECT_NE(Error().find(c.error), std::string::npos) << c.actions << "\n" << Error();
    }
}

TEST(Easing, CurvesByName)
{
    EXPECT_EQ(GetEasingTypeFromName("Linear"), 0);
    EXPECT_EQ(GetEasingTypeFromName("BounceEaseInOut"), 30);
    EXPECT_EQ(GetEasingTypeFromName("inquad"), 0);
    // Every curve starts at 0 and ends at 1; a few known points between.
    for (int32_t type = 0; type <= 30; ++type)
    {
        EXPECT_NEAR(ApplyEasing(type, 0.0f), 0.0f, 1e-3) << kEasingNames[size_t(type)];
        EXPECT_NEAR(ApplyEasing(type, 1.0f), 1.0f, 1e-3) << kEasingNames[size_t(type)];
    }
    EXPECT_FLOAT_EQ(ApplyEasing(1, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(ApplyEasing(2, 0.5f), 0.75f);
    EXPECT_NEAR(ApplyEasing(15, 0.5f), 0.5f, 1e-6);
    EXPECT_NEAR(ApplyEasing(29, 0.5f), 0.71875f, 1e-5);
    EXPECT_FLOAT_EQ(ApplyEasing(31, 0.3f), 0.3f);
}

// One instrument's slot views know the sliding group as a plain tabbed group.
TEST_F(SlidingResizableGroups, AnIvorenSlotViewBuildsASlidingGroupAsAPlainOne)
{
    const std::string group = R"(<sliding_tabbed_group title="G">)" + Tabs(R"(<default param="Page"/>)") +
                              "</sliding_tabbed_group>";
    const struct
    {
        int32_t slot;
        const char* instrument;
        bool sliding;
    } cases[] = {{1, "Ivoren", false}, {1, "Ivorens", true}, {0, "Ivoren", true}};
    for (const auto& c : cases)
    {
        ASSERT_TRUE(BuildGroup(group, c.slot, c.instrument)) << mBuilder->GetLastError();
        EXPECT_EQ(dynamic_cast<SlidingTabbedGroupControlled*>(mBuilder->GetAction("G")) != nullptr, c.sliding)
            << c.slot << " " << c.instrument;
        EXPECT_NE(dynamic_cast<TabbedGroup*>(mBuilder->GetAction("G")), nullptr);
    }
}

// Pages that can blur are blurred along the slide by 4% of their extent times the eased distance
// of each tick, lose the blur when the old page closes, and the page that slid out loses it when
// a new slide starts from the one that was sliding in.
TEST_F(SlidingResizableGroups, BlurablePagesAreMotionBlurredWhileTheySlide)
{
    const std::string pages = R"(<button title="Tab0" x="0" y="60" w="40" h="20"/>
        <button title="Tab1" x="50" y="60" w="40" h="20"/><button title="Tab2" x="100" y="60" w="40" h="20"/>
        <blurable-component title="P0" x="0" y="40" w="200" h="50" bg-color="FF203040">
            <smartcomponent title="Bar0" x="40" y="10" w="10" h="30" bg-color="FFFFFFFF"/></blurable-component>
        <blurable-component title="P1" x="0" y="40" w="200" h="50" bg-color="FF402030">
            <smartcomponent title="Bar1" x="120" y="10" w="10" h="30" bg-color="FFFFFF00"/></blurable-component>
        <smartcomponent title="P2" x="0" y="40" w="200" h="50"/>)";
    const struct
    {
        const char* attributes;
        BlurableComponent::BlurMode mode;
        float extent;   // of the pages along the slide
    } cases[] = {{R"(time-ms="200")", BlurableComponent::kHorizontal, 200.0f},
                 {R"(time-ms="200" horizontal-sliding="0" easing="InQuad")", BlurableComponent::kVertical, 50.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        ASSERT_TRUE(Build(R"(<gui><components x="0" y="0" w="PW" h="PH">)" + pages +
                          R"(</components><actions><sliding_tabbed_group title="G" )" + c.attributes +
                          ">" + Tabs(R"(<default param="Page"/>)") + R"(</sliding_tabbed_group>
                          </actions></gui>)"))
            << Error();
        auto& group = Group<SlidingTabbedGroupControlled>();
        auto& b0 = dynamic_cast<BlurableComponent&>(*Find("P0"));
        auto& b1 = dynamic_cast<BlurableComponent&>(*Find("P1"));
        b0.setInterceptsMouseClicks(true, false);
        b1.setInterceptsMouseClicks(true, false);
        const std::pair<bool, bool> clicks = Clicks(b0);
        SetPage(group, 0.5f);
        EXPECT_FALSE(b0.IsBlurActive()) << "nothing moves before the first tick";
        float last = 0.0f;
        for (int32_t tick = 1; tick < group.GetNumSteps(); ++tick)
        {
            group.timerCallback();
            const float eased = ApplyEasing(group.GetEasing(), float(tick) / float(group.GetNumSteps()));
            for (BlurableComponent* page : {&b0, &b1})
            {
                EXPECT_EQ(page->GetBlurMode(), c.mode) << tick;
                EXPECT_FLOAT_EQ(page->GetBlurSize(), c.extent * 0.04f * (eased - last)) << tick;
                EXPECT_EQ(Clicks(*page), std::make_pair(false, false)) << "a moving page takes no clicks";
            }
            last = eased;
        }
        group.timerCallback();   // the old page closes
        for (BlurableComponent* page : {&b0, &b1})
        {
            EXPECT_FALSE(page->IsBlurActive());
            EXPECT_EQ(page->GetBlurMode(), BlurableComponent::kNone);
            EXPECT_EQ(Clicks(*page), clicks);
        }
        group.timerCallback();
        ASSERT_FALSE(group.isTimerRunning());

        // A new slide while one runs: the page that slid out loses its blur at once, the page that
        // was sliding in slides out blurred.
        SetPage(group, 0.0f);
        group.timerCallback();
        EXPECT_TRUE(b1.IsBlurActive());
        EXPECT_TRUE(b0.IsBlurActive());
        SetPage(group, 1.0f);
        EXPECT_FALSE(b1.IsBlurActive());
        EXPECT_TRUE(b0.IsBlurActive()) << "the page that was sliding in goes on";
        group.timerCallback();
        EXPECT_EQ(b0.GetBlurMode(), c.mode);
    }
}

} // namespace
