// Linked parameters built from GUI documents: the linked views ("view_linked",
// "view_linked_controlled"), the linked component parameter dispatcher
// ("linkedcompparamdispatcher"), the group dispatcher ("group_dispatcher") and the linked view
// group ("view_linked_group"), and the faults each refuses.
#include "jucecorvanelib/src/actions/GroupDispatcher.h"
#include "jucecorvanelib/src/actions/LinkedComponentParamDispatcher.h"
#include "jucecorvanelib/src/actions/ViewLinked.h"
#include "jucecorvanelib/src/actions/ViewLinkedGroup.h"

#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "tests/builder/BuilderTestSupport.h"

#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;

namespace
{

class LinkedParams : public Corvane::Test::BuilderTest
{
protected:
    LinkedParams()
    {
        for (uint32_t i = 1; i <= 3; ++i)
            mParams[i] = {"Osc" + std::to_string(i) + "_Level", {}, 0, 0.0f};
        for (uint32_t i = 4; i <= 6; ++i)
            mParams[i] = {"Item" + std::to_string(i - 3), {"a", "b", "c", "d"}, 0, 0.0f};
        mParams[7] = {"Link", {}, 0, 0.0f};
        for (uint32_t i = 10; i <= 12; ++i)
            mParams[i] = {"Group" + std::to_string(i - 9), {"None", "G1", "G2", "G3", "G4"}, 0, 0.0f};
    }
    bool BuildActions(const std::string& inActions)
    {
        return Build(R"(<gui><components x="0" y="0" w="PW" h="PH">
            <button title="Pad 1" x="0" y="0" w="40" h="20"/><button title="Pad 2" x="50" y="0" w="40" h="20"/>
            <button title="Pad 3" x="100" y="0" w="40" h="20"/>
          </components><actions>)" +
                     inActions + "</actions></gui>");
    }
    template <class T>
    T& Action(const std::string& inTitle) const
    {
        return dynamic_cast<T&>(*mBuilder->GetAction(inTitle));
    }
    // The parameter moves as a host would move it, its listener told.
    void Move(const std::string& inAction, uint32_t inId, float inValue) const
    {
        auto& action = dynamic_cast<DeclarativeUI::IViewControlled&>(*mBuilder->GetAction(inAction));
        for (const auto& entry : action.GetEntries())
            if (entry.mParamId == inId)
            {
                entry.mController->SetValue(true, inValue);
                return;
            }
        FAIL() << "no parameter " << inId;
    }
    void Set(uint32_t inId, float inValue) { mBuilder->mParams.at(inId).mValue = inValue; }
    void SetIndex(uint32_t inId, int inIndex) { mBuilder->mParams.at(inId).mIndex = inIndex; }
    float Value(uint32_t inId) const { return mBuilder->mParams.at(inId).mValue; }
    int Index(uint32_t inId) const { return mBuilder->mParams.at(inId).mIndex; }
    std::string Levels() const
    {
        char text[64];
        std::snprintf(text, sizeof text, "%.2f %.2f %.2f", double(Value(1)), double(Value(2)), double(Value(3)));
        return text;
    }
    static std::string Levels(const char* inAttributes)
    {
        return std::string("<multiple_params param=\"Osc1_Level\"/><multiple_params param=\"Osc2_Level\"/>"
                           "<multiple_params param=\"Osc3_Level\"/>") +
               inAttributes;
    }
};

} // namespace

TEST_F(LinkedParams, ALinkedViewPassesAChangeOnByItsMode)
{
    const struct
    {
        std::string mMode;
        uint32_t mMoved;
        float mValue;
        std::string mExpected;
    } cases[] = {
        {"notified", 2, 0.6f, "0.60 0.60 0.60"},
        {"increasing", 1, 0.7f, "0.70 0.70 0.90"},
        {"increasing", 3, 0.1f, "0.10 0.10 0.10"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mMode + " " + std::to_string(c.mMoved));
        mParams[1].mValue = 0.2f, mParams[2].mValue = 0.5f, mParams[3].mValue = 0.9f;
        ASSERT_TRUE(BuildActions(R"(<view_linked title="VL" mode=")" + c.mMode + R"(">)" + Levels("") + "</view_linked>"))
            << Error();
        Move("VL", c.mMoved, c.mValue);
        EXPECT_EQ(Levels(), c.mExpected);
    }
    // The discrete mode works on item indices: index 2 of four items is 2 / 4 for the others.
    ASSERT_TRUE(BuildActions(R"(<view_linked title="VL" mode="discrete-increasing"><multiple_params param="Item1"/>
        <multiple_params param="Item2"/><multiple_params param="Item3"/></view_linked>)"))
        << Error();
    SetIndex(5, 1), SetIndex(6, 3);
    Move("VL", 4, 2.0f / 3.0f);
    EXPECT_EQ(Index(5), 2);
    EXPECT_EQ(Index(6), 3);
}

TEST_F(LinkedParams, ALinkedViewIsGatedSwitchedAndMutedBySlotsAndItsControlParameter)
{
    mParams[1].mValue = 0.3f, mParams[2].mValue = 0.8f;
    ASSERT_TRUE(BuildActions(R"(<view_linked title="VL" link-affinity="min" ignore-updates-condition="1" idx="4">
        <multiple_params param="Osc1_Level"/><multiple_params param="Osc2_Level"/></view_linked>)"))
        << Error();
    auto& linked = Action<ViewLinked>("VL");
    std::vector<int> told;
    DeclarativeUI::Slots receiver;
    receiver.RegisterSlot<void(int)>("Told", DeclarativeUI::e_void_int, [&](int inIdx) { told.push_back(inIdx); });
    ASSERT_TRUE(DeclarativeUI::SignalConnector(linked, receiver).Connect("IsLinkedAlready", "Told"));
    // Off and on again with the min affinity: both take the smaller value.
    linked.ToggleLinkedViewActive(0);
    Move("VL", 1, 0.3f);
    EXPECT_FLOAT_EQ(Value(2), 0.8f);
    linked.ToggleLinkedViewActive(1);
    EXPECT_FLOAT_EQ(Value(2), 0.3f);
    EXPECT_EQ(told, (std::vector<int>{4, 4}));
    linked.ToggleLinkedViewActive(1);   // on already: nothing
    EXPECT_EQ(told.size(), 2u);
    // The gate closed by "CheckLink" for its key stops the passing on.
    DeclarativeUI::Signal<void(int, int)> check;
    DeclarativeUI::Signals source;
    source.RegisterSignal("Check", DeclarativeUI::e_void_int_int, &check);
    ASSERT_TRUE(DeclarativeUI::SignalConnector(source, linked).Connect("Check", "CheckLink"));
    check(4, 1);
    Move("VL", 1, 0.9f);
    EXPECT_FLOAT_EQ(Value(2), 0.3f);
    check(4, 0);
    Move("VL", 1, 0.5f);
    EXPECT_FLOAT_EQ(Value(2), 0.5f);

    // The controlled form follows its control parameter, which is never propagated.
    ASSERT_TRUE(BuildActions(R"(<view_linked_controlled title="VLC" param="Link" start-as-unlinked="true" rst-on-unlink="0">
        <multiple_params param="Osc1_Level"/><multiple_params param="Osc2_Level"/></view_linked_controlled>)"))
        << Error();
    Set(1, 0.4f), Set(2, 0.7f);
    Move("VLC", 1, 0.2f);
    EXPECT_FLOAT_EQ(Value(2), 0.7f);
    Move("VLC", 7, 0.4f);
    EXPECT_TRUE(Action<ViewLinkedControlled>("VLC").IsActive());
    EXPECT_FLOAT_EQ(Value(2), 0.2f);
    Move("VLC", 7, 0.0f);
    EXPECT_FALSE(Action<ViewLinkedControlled>("VLC").IsActive());
    EXPECT_FLOAT_EQ(Value(1), 0.0f);   // reset on unlink
    EXPECT_FLOAT_EQ(Value(7), 0.0f);
}

// Each change of the control parameter, on or off, has the step it belongs to undone from its
// first change on; the other parameters leave the order alone.
TEST_F(LinkedParams, TheControlParameterUndoesItsStepFromTheFirstChange)
{
    mWithUndo = true;
    ASSERT_TRUE(BuildActions(R"(<view_linked_controlled title="VLC" param="Link">
        <multiple_params param="Osc1_Level"/><multiple_params param="Osc2_Level"/></view_linked_controlled>)"))
        << Error();
    Move("VLC", 1, 0.2f);
    EXPECT_TRUE(mBuilder->mUndo.mReverseOrders.empty());
    Move("VLC", 7, 1.0f);
    Move("VLC", 7, 0.0f);
    EXPECT_EQ(mBuilder->mUndo.mReverseOrders, (std::vector<bool>{false, false}));
}

TEST_F(LinkedParams, TheLinkedViewsRefuseTheFaultsOfTheirElements)
{
    const struct
    {
        std::string mAction;
        std::string mError;
    } cases[] = {
        {R"(<view_linked title="VL" mode="sideways">)" + Levels("") + "</view_linked>", "Unknown mode sideways for ViewLinked"},
        {R"(<view_linked title="VL" link-affinity="all">)" + Levels("") + "</view_linked>", "Unknown affinity all for ViewLinked"},
        {R"(<view_linked title="VL" mode="discrete-increasing">)" + Levels("") + "</view_linked>",
         "Trying to use the discrete inscreasing mode with non discrete parameters"},
        {R"(<view_linked title="VL" rst-on-unlink="0;3">)" + Levels("") + "</view_linked>",
         "[ViewLinked] Resettable idx bigger than param list size."},
        {R"(<view_linked title="VL" ignore-updates-condition="1">)" + Levels("") + "</view_linked>",
         "[ViewLinked] VL have ignore-updates-condition attribute set to 1 but no idx is set. "},
        {R"(<view_linked_controlled title="VLC">)" + Levels("") + "</view_linked_controlled>",
         "ViewLinkedControlled requires a paramId"},
        {R"(<linkedcompparamdispatcher title="D" params_count="3"/>)",
         "[LINKED COMPONENT PARAM DISPATCHER] Missing attribute param_prefix"},
        {R"(<linkedcompparamdispatcher title="D" param_prefix="Osc"/>)",
         "[LINKED COMPONENT PARAM DISPATCHER] Missing attribute params_count"},
        {R"(<group_dispatcher title="G"><node name="One"/></group_dispatcher>)",
         "[Group Dispatcher] G : The node One does not have a parameter "},
        {R"(<group_dispatcher title="G"><node name="One" param="Group1"><component name="Pad 9"/></node></group_dispatcher>)",
         "[Group Dispatcher] G : Child component Pad 9 of node One does not exist."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mError);
        EXPECT_FALSE(BuildActions(c.mAction));
        EXPECT_NE(mBuilder->GetLastError().find(c.mError), std::string::npos) << mBuilder->GetLastError();
    }
}

TEST_F(LinkedParams, TheDispatcherMovesTheLinkedParametersWithTheReference)
{
    const struct
    {
        std::string mAttributes;
        float mReference, mLinked, mMovedTo, mExpected;
    } cases[] = {
        {R"(keep_diff="1")", 0.5f, 0.2f, 0.8f, 0.5f},
        {R"(keep_diff="1")", 0.5f, 0.2f, 0.1f, 0.0f},
        {"", 0.5f, 0.9f, 0.7f, 1.0f},                     // relative, clamped
        {R"(absolute_link="01" keep_diff="1")", 0.5f, 0.2f, 0.8f, 0.8f},
        {R"(absolute_link="true")", 0.5f, 0.2f, 0.8f, 0.5f},   // only the integer 1 counts
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mAttributes + " to " + std::to_string(c.mMovedTo));
        mParams[1].mValue = c.mReference, mParams[2].mValue = c.mLinked;
        ASSERT_TRUE(BuildActions(R"(<linkedcompparamdispatcher title="D" param_prefix="Osc" param_suffix="_Level" params_count="3" )" +
                                 c.mAttributes + "/>"))
            << Error();
        auto& dispatcher = Action<LinkedComponentParamDispatcher>("D");
        dispatcher.ReferenceChanged(1, 0.9f);   // before a reference: nothing
        EXPECT_FLOAT_EQ(Value(2), c.mLinked);
        dispatcher.UpdateParam(0, 3);
        dispatcher.UpdateParam(1, 1);
        dispatcher.UpdateParam(2, 2);   // not an action
        Set(1, c.mMovedTo);
        dispatcher.ReferenceChanged(1, c.mMovedTo);
        EXPECT_FLOAT_EQ(Value(2), c.mExpected);
        EXPECT_EQ(dispatcher.GetLinks().size(), 1u);
    }
    // The signal mode asks for the move instead of making it.
    mParams[1].mValue = 0.5f, mParams[2].mValue = 0.2f, mParams[3].mValue = 0.3f;
    ASSERT_TRUE(BuildActions(R"(<linkedcompparamdispatcher title="D" update-mode="signal" param_prefix="Osc" param_suffix="_Level" params_count="3"/>)"))
        << Error();
    auto& dispatcher = Action<LinkedComponentParamDispatcher>("D");
    std::vector<std::pair<int, float>> asked;
    DeclarativeUI::Slots receiver;
    receiver.RegisterSlot<void(int, float)>("Asked", DeclarativeUI::e_void_int_float,
                                            [&](int inId, float inValue) { asked.emplace_back(inId, inValue); });
    ASSERT_TRUE(DeclarativeUI::SignalConnector(dispatcher, receiver).Connect("LinkedComponentParamDispatcherStatus", "Asked"));
    dispatcher.UpdateParam(0, 3);
    dispatcher.UpdateParam(1, 1);
    dispatcher.UpdateParam(2, 1);
    dispatcher.ReferenceChanged(1, 0.6f);
    EXPECT_FLOAT_EQ(Value(2), 0.2f);
    std::sort(asked.begin(), asked.end());
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].first, 2);
    EXPECT_NEAR(asked[0].second, 0.3f, 1e-6);
    EXPECT_NEAR(asked[1].second, 0.4f, 1e-6);
}

TEST_F(LinkedParams, TheGroupDispatchersClicksGroupItemsAndTheLinkedGroupMovesThemTogether)
{
    ASSERT_TRUE(BuildActions(R"(<group_dispatcher title="G">
          <node name="One" param="Group1"><component name="Pad 1"/></node>
          <node name="Two" param="Group2"><component name="Pad 2"/></node>
          <node name="Three" param="Group3"><component name="Pad 3"/></node></group_dispatcher>
        <view_linked_group title="VLG" mode="offset">)" +
                             Levels("") + R"(</view_linked_group>
        <connect src="G" signal="GroupChanged" dest="VLG" slot="ChangeGroupValue"/>)"))
        << Error();
    auto& groups = Action<GroupDispatcher>("G");
    std::vector<std::string> emptiness;
    DeclarativeUI::Slots receiver;
    receiver.RegisterSlot<void(int)>("Empty", DeclarativeUI::e_void_int, [&](int inGroup) { emptiness.push_back("empty " + std::to_string(inGroup)); });
    receiver.RegisterSlot<void(int)>("Full", DeclarativeUI::e_void_int, [&](int inGroup) { emptiness.push_back("full " + std::to_string(inGroup)); });
    ASSERT_TRUE(DeclarativeUI::SignalConnector(groups, receiver).Connect("GroupIsEmpty", "Empty"));
    ASSERT_TRUE(DeclarativeUI::SignalConnector(groups, receiver).Connect("GroupIsNonEmpty", "Full"));
    groups.SetEditMode(true);
    groups.SetCurrentGroup(2);
    // A click as the pad's listeners hear it.
    const auto click = [&](const char* inPad) {
        auto* pad = dynamic_cast<DeclarativeUI::SmartComponent*>(Find(inPad));
        const juce::MouseEvent event(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f,
                                     0.0f, pad, pad, juce::Time(), {}, juce::Time(), 1, false);
        groups.onSmartComponentClicked(pad, event);
    };
    click("Pad 1");
    click("Pad 3");
    EXPECT_EQ(Index(10), 2);
    EXPECT_EQ(Index(12), 2);
    auto& border = dynamic_cast<DeclarativeUI::SmartComponent*>(Find("Pad 1"))->GetDrawable().mBorder;
    EXPECT_EQ(border.GetColour(), GroupDispatcher::kGroupColours[2]);
    // A second click takes the item out; the linked group heard both changes.
    click("Pad 3");
    EXPECT_EQ(Index(12), 0);
    EXPECT_EQ(dynamic_cast<DeclarativeUI::SmartComponent*>(Find("Pad 3"))->GetDrawable().mBorder.GetColour(),
              juce::Colour(0xFFFFFFFFu));

    // Offset mode: Osc1 (group 2) and Osc3 (out again) keep their distances to their own.
    mParams[1].mValue = 0.9f, mParams[2].mValue = 0.5f, mParams[3].mValue = 0.2f;
    ASSERT_TRUE(BuildActions(R"(<view_linked_group title="VLG" mode="offset">)" + Levels("") + "</view_linked_group>")) << Error();
    auto& linked = Action<ViewLinkedGroup>("VLG");
    linked.ChangeGroupValue(0, 1);
    linked.ChangeGroupValue(1, 1);
    Move("VLG", 1, 1.0f);
    EXPECT_NEAR(Value(2), 0.6f, 1e-6);
    Move("VLG", 2, 0.9f);
    EXPECT_FLOAT_EQ(Value(1), 1.0f);
    EXPECT_NEAR(linked.RecordedValue(1), 1.3f, 1e-6);
    Move("VLG", 2, 0.6f);
    EXPECT_NEAR(linked.RecordedValue(1), 1.0f, 1e-6);
    EXPECT_FLOAT_EQ(Value(3), 0.2f);   // group 0 moves alone
    // Suspended: a move goes alone.
    linked.SuspendLinks(1);
    Move("VLG", 1, 0.5f);
    EXPECT_NEAR(Value(2), 0.6f, 1e-6);
}

// Switching the link: the affinity decides what the parameters take, each switch, off and on
// ("reset": their defaults; "none": the first position's value); a negative argument on a link
// that is on only leaves it off, on a link that is off it runs the affinity without passing
// anything on; a position muted by "Parameter_NotifyIdx" neither follows nor drives.
TEST_F(LinkedParams, SwitchingALinkGivesTheParametersWhatItsAffinityChooses)
{
    const struct
    {
        std::string mAttributes;
        std::vector<int> mSwitches;
        std::string mExpected;
        bool mActive;
    } cases[] = {
        {R"(link-affinity="min")", {0, 1}, "0.20 0.20 0.20", true},
        {R"(link-affinity="max")", {0, 1}, "0.80 0.80 0.80", true},
        {"", {0, 1}, "0.50 0.50 0.50", true},
        {R"(link-affinity="reset")", {0}, "0.00 0.00 0.00", false},
        {R"(rst-on-unlink="0;2")", {0}, "0.00 0.80 0.00", false},
        {R"(link-affinity="max")", {1}, "0.50 0.80 0.20", true},    // on already: nothing
        {R"(link-affinity="max")", {-1}, "0.50 0.80 0.20", false},  // off, without the switch's steps
        {R"(link-affinity="reset" start-as-unlinked="1")", {-1}, "0.00 0.00 0.00", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mAttributes + " " + ::testing::PrintToString(c.mSwitches));
        mParams[1].mValue = 0.5f, mParams[2].mValue = 0.8f, mParams[3].mValue = 0.2f;
        ASSERT_TRUE(BuildActions(R"(<view_linked title="VL" )" + c.mAttributes + ">" + Levels("") + "</view_linked>"))
            << Error();
        auto& linked = Action<ViewLinked>("VL");
        for (const int on : c.mSwitches)
            linked.ToggleLinkedViewActive(on);
        EXPECT_EQ(Levels(), c.mExpected);
        EXPECT_EQ(linked.IsActive(), c.mActive);
    }

    // The third position muted: it neither follows nor drives; unmuted it follows again.
    mParams[1].mValue = 0.5f, mParams[2].mValue = 0.8f, mParams[3].mValue = 0.2f;
    ASSERT_TRUE(BuildActions(R"(<view_linked title="VL">)" + Levels("") + "</view_linked>")) << Error();
    DeclarativeUI::Signal<void(int, int)> notify;
    DeclarativeUI::Signals source;
    source.RegisterSignal("Notify", DeclarativeUI::e_void_int_int, &notify);
    ASSERT_TRUE(DeclarativeUI::SignalConnector(source, Action<ViewLinked>("VL")).Connect("Notify", "Parameter_NotifyIdx"));
    notify(2, 0);
    notify(7, 0);   // no such position: nothing
    Move("VL", 1, 0.6f);
    EXPECT_EQ(Levels(), "0.60 0.60 0.20");
    Move("VL", 3, 0.9f);
    EXPECT_EQ(Levels(), "0.60 0.60 0.90");
    notify(2, 1);
    Move("VL", 2, 0.3f);
    EXPECT_EQ(Levels(), "0.30 0.30 0.30");
}

// The linked view group's copy mode (the mode is read as written: "Offset" is copy) gives the
// group's others the moved value, 0 too; group 0 moves alone; links suspended and resumed. The
// group dispatcher's clear empties a group and selects none.
TEST_F(LinkedParams, TheLinkedGroupCopiesWithinAGroupAndTheDispatcherClearsOne)
{
    for (const char* mode : {"copy", "Offset"})
    {
        SCOPED_TRACE(mode);
        mParams[1].mValue = 0.9f, mParams[2].mValue = 0.5f, mParams[3].mValue = 0.2f;
        ASSERT_TRUE(BuildActions(std::string(R"(<view_linked_group title="VLG" mode=")") + mode + "\">" + Levels("") +
                                 "</view_linked_group>"))
            << Error();
        auto& linked = Action<ViewLinkedGroup>("VLG");
        linked.ChangeGroupValue(0, 2);
        linked.ChangeGroupValue(2, 2);
        linked.ChangeGroupValue(3, 2);   // no such position
        Move("VLG", 1, 0.0f);
        EXPECT_EQ(Levels(), "0.00 0.50 0.00");
        Move("VLG", 2, 0.7f);
        EXPECT_EQ(Levels(), "0.00 0.70 0.00");
        linked.SuspendLinks(1);
        Move("VLG", 3, 0.4f);
        EXPECT_EQ(Levels(), "0.00 0.70 0.40");
        linked.SuspendLinks(-1);
        Move("VLG", 3, 0.6f);
        EXPECT_EQ(Levels(), "0.60 0.70 0.60");
    }

    ASSERT_TRUE(BuildActions(R"(<group_dispatcher title="G">
          <node name="One" param="Group1"><component name="Pad 1"/></node>
          <node name="Two" param="Group2"><component name="Pad 2"/></node>
          <node name="Three" param="Group3"><component name="Pad 3"/></node></group_dispatcher>)"))
        << Error();
    auto& groups = Action<GroupDispatcher>("G");
    std::vector<std::string> heard;
    DeclarativeUI::Slots receiver;
    receiver.RegisterSlot<void(int)>("Empty", DeclarativeUI::e_void_int, [&](int inGroup) { heard.push_back("empty " + std::to_string(inGroup)); });
    receiver.RegisterSlot<void(int)>("Select", DeclarativeUI::e_void_int, [&](int inGroup) { heard.push_back("select " + std::to_string(inGroup)); });
    ASSERT_TRUE(DeclarativeUI::SignalConnector(groups, receiver).Connect("GroupIsEmpty", "Empty"));
    ASSERT_TRUE(DeclarativeUI::SignalConnector(groups, receiver).Connect("SelectGroup", "Select"));
    SetIndex(10, 3), SetIndex(11, 1), SetIndex(12, 3);
    groups.ClearGroup(3);
    EXPECT_EQ(Index(10), 0);
    EXPECT_EQ(Index(11), 1);
    EXPECT_EQ(Index(12), 0);
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ(heard[heard.size() - 2], "empty 3");
    EXPECT_EQ(heard.back(), "select 0");
}

// A change made while a preset loads is not passed on: the preset sets every parameter itself.
TEST_F(LinkedParams, ALinkedViewPassesNothingOnWhileAPresetLoads)
{
    mParams[1].mValue = 0.2f, mParams[2].mValue = 0.5f, mParams[3].mValue = 0.9f;
    ASSERT_TRUE(BuildActions(R"(<view_linked title="VL">)" + Levels("") + "</view_linked>")) << Error();
    for (uint32_t id : {1u, 2u, 3u})
        mBuilder->mParams.at(id).mLoadingPreset = true;
    Move("VL", 2, 0.6f);
    EXPECT_EQ(Levels(), "0.20 0.60 0.90");
    for (uint32_t id : {1u, 2u, 3u})
        mBuilder->mParams.at(id).mLoadingPreset = false;
    Move("VL", 2, 0.7f);
    EXPECT_EQ(Levels(), "0.70 0.70 0.70");
}

// The dispatcher's distances follow what comes back: a target cut by the clamp, once reported,
// is the new distance; a relative link moves from where the parameter is; a second link keeps
// the first distance; a parameter already at its target is not written; "Signal" with a capital
// is the parameter mode; an empty family takes no link.
TEST_F(LinkedParams, TheDispatchersDistancesFollowWhatTheParametersReport)
{
    const struct
    {
        std::string mAttributes;
        float mLinked;
        std::vector<float> mReferenceMoves;
        std::vector<float> mLinkedAfter;   // after each move (its change reported back)
    } cases[] = {
        {R"(keep_diff="1")", 0.2f, {0.1f, 0.8f}, {0.0f, 0.7f}},
        {"", 0.9f, {0.7f, 0.5f}, {1.0f, 0.8f}},
        {R"(update-mode="Signal")", 0.2f, {0.6f}, {0.3f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mAttributes);
        mParams[1].mValue = 0.5f, mParams[2].mValue = c.mLinked;
        ASSERT_TRUE(BuildActions(R"(<linkedcompparamdispatcher title="D" param_prefix="Osc" param_suffix="_Level" params_count="3" )" +
                                 c.mAttributes + "/>"))
            << Error();
        auto& dispatcher = Action<LinkedComponentParamDispatcher>("D");
        dispatcher.UpdateParam(0, 3);
        dispatcher.UpdateParam(1, 1);
        for (size_t i = 0; i < c.mReferenceMoves.size(); ++i)
        {
            Set(1, c.mReferenceMoves[i]);
            dispatcher.ReferenceChanged(1, c.mReferenceMoves[i]);
            dispatcher.ParameterValueChanged(2);   // as the parameter reports its change
            EXPECT_NEAR(Value(2), c.mLinkedAfter[i], 1e-6) << "move " << i;
        }
    }

    // Linked again: the first distance stays. At its target already: no write.
    mParams[1].mValue = 0.5f, mParams[2].mValue = 0.2f;
    ASSERT_TRUE(BuildActions(R"(<linkedcompparamdispatcher title="D" param_prefix="Osc" param_suffix="_Level" params_count="3" keep_diff="1"/>)"))
        << Error();
    auto& dispatcher = Action<LinkedComponentParamDispatcher>("D");
    dispatcher.UpdateParam(0, 3);
    dispatcher.UpdateParam(1, 1);
    Set(2, 0.4f);
    dispatcher.UpdateParam(1, 1);
    EXPECT_NEAR(dispatcher.GetLinks().at(2), 0.3f, 1e-6);
    Set(2, 0.3f);
    mBuilder->mJournal.clear();
    Set(1, 0.6f);
    dispatcher.ReferenceChanged(1, 0.6f);
    EXPECT_TRUE(mBuilder->mJournal.empty()) << mBuilder->mJournal.front();
    dispatcher.UpdateParam(1, 0);
    EXPECT_TRUE(dispatcher.GetLinks().empty());

    // No family: a link names no parameter.
    ASSERT_TRUE(BuildActions(R"(<linkedcompparamdispatcher title="D" param_prefix="Osc" params_count="none"/>)")) << Error();
    auto& empty = Action<LinkedComponentParamDispatcher>("D");
    EXPECT_TRUE(empty.GetEntries().empty());
    empty.UpdateParam(0, 3);
    empty.UpdateParam(0, 1);
    EXPECT_TRUE(empty.GetLinks().empty());
}
