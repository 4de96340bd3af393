// Copy and paste of parameter blocks built from GUI documents: the parameter copier
// ("param_copier"), the copy icons ("copyicon") and their copy selector ("copyselector"), and
// the data dispatcher ("data_dispatcher"), with the faults each refuses.
#include "jucecorvanelib/src/actions/CopySelector.h"
#include "jucecorvanelib/src/actions/DataDispatcher.h"
#include "jucecorvanelib/src/actions/ParamCopier.h"
#include "jucecorvanelib/src/widgets/CopyIcon.h"

#include "tests/builder/BuilderTestSupport.h"
#include "tests/builder/SlotCalls.h"
#include "tests/common/LogCapture.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Corvane::JuceCorvaneLib;

namespace
{

class CopyActions : public Corvane::Test::BuilderTest
{
protected:
    CopyActions()
    {
        // Two selections, two blocks of two (100, 101 and 105, 106: a jump of 3), the current block.
        mParams[1] = {"Sel1", {}, 0, 1.0f};
        mParams[2] = {"Sel2", {}, 0, 0.0f};
        mParams[100] = {"A1", {}, 0, 0.25f};
        mParams[101] = {"B1", {}, 0, 0.75f};
        mParams[105] = {"A2", {}, 0, 0.1f};
        mParams[106] = {"B2", {}, 0, 0.2f};
        mParams[3] = {"Current", {"None", "Block 1", "Block 2"}, 2, 0.0f};
        // The copy selector's index (none, 1, 2, 3), targets and group flags of three items.
        mParams[10] = {"Index", {"0", "1", "2", "3"}, 0, 0.0f};
        for (uint32_t i = 0; i < 3; ++i)
        {
            mParams[11 + i] = {"Target" + std::to_string(i + 1), {}, 0, 0.0f};
            mParams[14 + i] = {"InGroup" + std::to_string(i + 1), {}, 0, 0.0f};
        }
        float floats[3] = {0.0f, 0.25f, 0.5f};
        std::string bytes(sizeof floats, '\0');
        std::memcpy(bytes.data(), floats, sizeof floats);
        mParams[20] = {"Packed", {}, 0, 0.0f, bytes};
        mParams[21] = {"FromA", {}, 0, 0.0f};
        mParams[22] = {"FromB", {}, 0, 0.0f};
        mParams[23] = {"Choice", {"a", "b", "c", "d", "e"}, 0, 0.0f};
        mParams[24] = {"Source", {"a", "b", "c", "d", "e"}, 0, 0.0f};
    }
    bool BuildActions(const std::string& inActions, const std::string& inComponents = {})
    {
        return Build(R"(<gui><components x="0" y="0" w="PW" h="PH">)" + inComponents + "</components><actions>" +
                     inActions + "</actions></gui>");
    }
    template <class T>
    T& Action(const std::string& inTitle) const
    {
        return dynamic_cast<T&>(*mBuilder->GetAction(inTitle));
    }
    float Value(uint32_t inId) const { return mBuilder->mParams.at(inId).mValue; }
    static std::string Copier(const std::string& inAttributes)
    {
        return R"(<param_copier title="Copier" selectors_count="2" jump="3" )" + inAttributes +
               R"(><multiple_params param="Sel1"/><multiple_params param="Sel2"/><multiple_params param="A1"/>
                  <multiple_params param="B1"/><multiple_params param="Current"/></param_copier>)";
    }
};

} // namespace

TEST_F(CopyActions, TheCopierCopiesTheSelectedBlockAndPastesItAsOneUndoStep)
{
    mWithUndo = true;
    ASSERT_TRUE(BuildActions(Copier(R"x(transaction_name="Paste block @ (@)")x"))) << Error();
    auto& copier = Action<ParamCopier>("Copier");
    // Block 2 lies "jump" ids after block 1.
    const auto& entries = copier.GetEntries();
    ASSERT_EQ(entries.size(), 7u);
    EXPECT_EQ(entries[4].mParamId, 105u);
    EXPECT_EQ(entries[5].mParamId, 106u);
    copier.Paste();   // an empty clipboard: nothing
    EXPECT_TRUE(mBuilder->mJournal.empty());
    copier.Copy(false);
    EXPECT_EQ(copier.GetCount(), 2);
    mBuilder->mJournal.clear();
    copier.PasteFirst();
    copier.PasteLast();
    EXPECT_FLOAT_EQ(Value(105), 0.25f);
    EXPECT_FLOAT_EQ(Value(106), 0.75f);
    ASSERT_FALSE(mBuilder->mJournal.empty());
    EXPECT_EQ(mBuilder->mJournal.front(), "undo begin Paste block 2 (@)");
    EXPECT_EQ(mBuilder->mJournal[1], "begin A2");
    EXPECT_EQ(mBuilder->mJournal.back(), "undo end");

    // As a reset the defaults are copied; into the selected blocks, every selected one is written.
    ASSERT_TRUE(BuildActions(Copier(R"(paste-in-selected="1" not-empty="true")"))) << Error();
    auto& selected = Action<ParamCopier>("Copier");
    selected.CopyAtIndex(1, true, true);
    mBuilder->mParams.at(2).mValue = 0.5f;   // not copied from, but pasted into
    selected.PasteAtIndex(0, true);
    EXPECT_FLOAT_EQ(Value(100), 0.0f);
    EXPECT_FLOAT_EQ(Value(105), 0.0f);

    // A wrong number of parameters is refused with the count read.
    EXPECT_FALSE(BuildActions(R"(<param_copier title="C" selectors_count="3"><multiple_params param="Sel1"/>
        <multiple_params param="A1"/><multiple_params param="B1"/><multiple_params param="Current"/></param_copier>)"));
    EXPECT_NE(Error().find("[ParamCopier] invalid number of parameters :4"), std::string::npos) << Error();
}

TEST_F(CopyActions, TheSelectorCopiesOnTheFirstClickAndPastesOnTheNextAsOneUndoStep)
{
    mWithUndo = true;
    const std::string icons = R"(
        <copyicon title="Icon 1" x="0" y="0" w="20" h="20" index="1" default-circle-color="FF303030" active-circle-color="FF808080" show-on-copy="1"/>
        <copyicon title="Icon 2" x="30" y="0" w="20" h="20" index="2.9" tooltip-copy="Copy" tooltip-paste="Paste here"/>
        <copyicon title="Icon 3" x="60" y="0" w="20" h="20" index="3" hover="true"/>
        <label title="Not An Icon" x="0" y="30" w="20" h="20"/>)";
    const std::string selector = R"(<copyselector title="Copies" nb-components="3" transaction_name="Copy onto @@"
          copy-text="C" copied-text="X" paste-text="P" reset-to-first-index="0">
          <multiple_params param="Index"/><multiple_params param="Target1"/><multiple_params param="Target2"/>
          <multiple_params param="Target3"/><multiple_params param="InGroup1"/><multiple_params param="InGroup2"/>
          <multiple_params param="InGroup3"/>
          <component name="Icon 1"/><component name="Icon 2"/><component name="Icon 3"/></copyselector>)";
    ASSERT_TRUE(BuildActions(selector, icons)) << Error();
    auto& copies = Action<CopySelector>("Copies");
    auto& one = dynamic_cast<CopyIcon&>(*Find("Icon 1"));
    auto& two = dynamic_cast<CopyIcon&>(*Find("Icon 2"));
    EXPECT_EQ(two.GetIndex(), 2u);
    EXPECT_EQ(two.GetTooltipText(), "Copy");
    EXPECT_EQ(dynamic_cast<CopyIcon&>(*Find("Icon 3")).GetTooltipText(), "");
    // An active circle of 0xFF808080 is darkened to 0xFF626262.
    one.UpdateStatus(0, 3);
    EXPECT_EQ(one.GetCircleColour(), juce::Colour(0xFF626262u));
    EXPECT_TRUE(one.isVisible());

    const juce::MouseEvent event(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &one, &one, juce::Time(), {}, juce::Time(), 1, false);
    copies.onSmartComponentClicked(&one, event);
    EXPECT_EQ(copies.GetPhase(), 1);
    EXPECT_FLOAT_EQ(mBuilder->mParams.at(11).mValue, 1.0f);
    EXPECT_EQ(mBuilder->mParams.at(10).mIndex, 1);
    EXPECT_TRUE(one.IsAnimating());
    EXPECT_EQ(one.GetText(), "X");
    EXPECT_EQ(two.GetText(), "P");
    EXPECT_EQ(two.GetTooltipText(), "Paste here");

    mBuilder->mJournal.clear();
    copies.onSmartComponentClicked(&two, event);
    EXPECT_EQ(mBuilder->mJournal.back(), "undo begin Copy onto 2@");
    EXPECT_FLOAT_EQ(mBuilder->mParams.at(12).mValue, 1.0f);
    EXPECT_FLOAT_EQ(mBuilder->mParams.at(11).mValue, 0.0f);
    copies.PasteDone();
    EXPECT_EQ(mBuilder->mJournal.back(), "undo end");
    EXPECT_EQ(copies.GetPhase(), 0);
    EXPECT_EQ(mBuilder->mParams.at(10).mIndex, 2);   // kept: no reset to the first index
    EXPECT_EQ(two.GetText(), "C");

    // Faults: a name the view has not built, a component of another class.
    const struct
    {
        std::string mName;
        std::string mError;
    } cases[] = {{"Icon 9", "[Copy Selector] Component Icon 9 does not exist."},
                 {"Not An Icon", "[Copy Selector] Component Not An Icon is not an CopyIcon."}};
    for (const auto& c : cases)
    {
        EXPECT_FALSE(BuildActions(R"(<copyselector title="S"><multiple_params param="Index"/><component name=")" + c.mName +
                                      R"("/></copyselector>)",
                                  icons));
        EXPECT_NE(Error().find(c.mError), std::string::npos) << Error();
    }
}

TEST_F(CopyActions, TheDataDispatcherSpreadsTheSourcesBlocksAndForwardsItsItem)
{
    ASSERT_TRUE(BuildActions(R"(<data_dispatcher title="D" param="Packed" build_data_when_children_changed="1">
          <data_block skip="4"/><data_block forward_to="FromA"/><data_block forward_to="FromB" check_value="0"/>
        </data_dispatcher>
        <data_dispatcher title="F" param="Source" forward_to="Choice" dest_offset="1"/>)"))
        << Error();
    auto& dispatcher = Action<DataDispatcher>("D");
    dispatcher.ParameterValueChanged(20);
    EXPECT_FLOAT_EQ(Value(21), 0.25f);
    EXPECT_FLOAT_EQ(Value(22), 0.5f);
    // A target changed: the source's bytes are made again from the targets.
    mBuilder->mParams.at(22).mValue = 0.75f;
    dispatcher.ParameterValueChanged(22);
    float floats[3] = {};
    std::memcpy(floats, mBuilder->mParams.at(20).mData.data(), sizeof floats);
    EXPECT_FLOAT_EQ(floats[2], 0.75f);
    EXPECT_FLOAT_EQ(floats[1], 0.25f);

    // Forward mode with named values: source item 2 plus the offset 1 gives item 3 of 5.
    mBuilder->mParams.at(24).mIndex = 2;
    Action<DataDispatcher>("F").ParameterValueChanged(24);
    EXPECT_EQ(mBuilder->mParams.at(23).mIndex, 3);

    const struct
    {
        std::string mAction;
        std::string mError;
    } cases[] = {
        {R"(<data_dispatcher title="D" param="Packed"><datablock forward_to="FromA"/></data_dispatcher>)",
         "[DATA DISPATCHER] Unknown node datablock"},
        {R"(<data_dispatcher title="D" param="Packed"><data_block skip="0"/></data_dispatcher>)",
         "No parameter attribute for node data_block"},
        {R"(<data_dispatcher title="D" param="Source"/>)", "No parameter attribute for node data_dispatcher"},
        {R"(<data_dispatcher title="D" param="Packed" build_data_when_children_changed="yes"><data_block forward_to="FromA"/></data_dispatcher>)",
         "Invalid argument for attribute build_data_when_children_changed in node D: required one of 0, false, 1, true instead of : yes"},
        {R"(<data_dispatcher title="D" param="Packed"><data_block forward_to="FromA" check_value="300"/></data_dispatcher>)",
         "attribute check_value too big: 300 (max 255)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mError);
        EXPECT_FALSE(BuildActions(c.mAction));
        EXPECT_NE(mBuilder->GetLastError().find(c.mError), std::string::npos) << mBuilder->GetLastError();
    }
}

// The copier's flags are on only for the integer 1 as read at the start of their text; a paste
// from a block writes the copied blocks from there on up to the last block (nothing wraps
// around); a paste of an empty clipboard writes nothing and ends with the void signal alone,
// or, into the selected blocks, writes the clipboard's zeros there.
TEST_F(CopyActions, TheCopiersFlagsAndPastesKeepToTheirBlocks)
{
    const struct
    {
        const char* mReset;
        float mPasted;   // block 1's first parameter after a copy of block 0 pasted there
    } flags[] = {{"true", 0.25f}, {"1x", 0.0f}, {"01", 0.0f}, {"2", 0.25f}};
    for (const auto& c : flags)
    {
        SCOPED_TRACE(c.mReset);
        ASSERT_TRUE(BuildActions(Copier(std::string(R"(reset=")") + c.mReset + "\""))) << Error();
        auto& copier = Action<ParamCopier>("Copier");
        ASSERT_TRUE(Corvane::Test::CallSlot<void()>(copier, "Copy"));
        copier.PasteAtIndex(1, true);
        EXPECT_FLOAT_EQ(Value(105), c.mPasted);
    }

    // Both blocks copied, pasted from block 1: block 1 takes block 0, block 0 keeps its own.
    mParams[2].mValue = 1.0f;
    ASSERT_TRUE(BuildActions(Copier(""))) << Error();
    auto& copier = Action<ParamCopier>("Copier");
    std::vector<std::string> heard;
    DeclarativeUI::Slots receiver;
    receiver.RegisterSlot<void(int)>("Pasted", DeclarativeUI::e_void_int, [&](int inBlock) { heard.push_back("pasted " + std::to_string(inBlock)); });
    receiver.RegisterSlot<void()>("Done", DeclarativeUI::e_void_void, [&] { heard.push_back("done"); });
    ASSERT_TRUE(DeclarativeUI::SignalConnector(copier, receiver).Connect("PasteSignal", "Pasted"));
    ASSERT_TRUE(DeclarativeUI::SignalConnector(copier, receiver).Connect("PasteSignalVoid", "Done"));
    copier.PasteAtIndex(0, true);   // nothing copied yet
    EXPECT_EQ(heard, std::vector<std::string>{"done"});
    EXPECT_FLOAT_EQ(Value(100), 0.25f);
    copier.Copy(false);
    EXPECT_EQ(copier.GetCount(), 4);
    mBuilder->mParams.at(100).mValue = 0.9f;
    heard.clear();
    copier.PasteAtIndex(1, true);
    EXPECT_EQ(heard, (std::vector<std::string>{"pasted 1", "done"}));
    EXPECT_FLOAT_EQ(Value(105), 0.25f);
    EXPECT_FLOAT_EQ(Value(106), 0.75f);
    EXPECT_FLOAT_EQ(Value(100), 0.9f);

    // Into the selected blocks from an empty clipboard: its zeros.
    mParams[2].mValue = 0.0f;
    ASSERT_TRUE(BuildActions(Copier(R"(paste-in-selected="1")"))) << Error();
    Action<ParamCopier>("Copier").PasteAtIndex(0, true);
    EXPECT_FLOAT_EQ(Value(100), 0.0f);
    EXPECT_FLOAT_EQ(Value(101), 0.0f);
    EXPECT_FLOAT_EQ(Value(105), 0.1f);
}

// The data dispatcher's blocks as the source's bytes hold them: a block past the end of the data
// stops the walk, logged once, after the blocks before it were written; a checked block equal to
// its target writes nothing, an unchecked one writes anyway; a byte is a value of 255ths; a
// forward waits for the target's condition.
TEST_F(CopyActions, TheDataDispatchersBlocksTakeWhatTheBytesHold)
{
    mParams[25] = {"FromC", {}, 0, 0.0f};
    mParams[26] = {"Bytes", {}, 0, 0.0f, std::string("\xff\x00\x80", 3)};
    Corvane::Test::LogCapture log({"parameters"}, "copy_actions_data_dispatcher");
    const struct
    {
        std::string mBlocks;
        std::vector<std::string> mWrites;   // what the walk writes, in order
        size_t mLogged;
        float mA = 0.0f;                      // what A holds before
    } cases[] = {
        {R"(<data_block skip="4"/><data_block forward_to="FromA"/><data_block forward_to="FromB"/>)",
         {"FromA 0.25", "FromB 0.5"}, 0},
        {R"(<data_block skip="4"/><data_block forward_to="FromA"/><data_block forward_to="FromB"/><data_block forward_to="FromC"/>)",
         {"FromA 0.25", "FromB 0.5"}, 1},
        {R"(<data_block skip="4"/><data_block forward_to="FromA" check_value="1"/>)", {}, 0, 0.25f},
        {R"(<data_block skip="4"/><data_block forward_to="FromA" check_value="0"/>)", {"FromA 0.25"}, 0, 0.25f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mBlocks);
        mParams[21].mValue = c.mA;
        ASSERT_TRUE(BuildActions(R"(<data_dispatcher title="D" param="Packed">)" + c.mBlocks + "</data_dispatcher>"))
            << Error();
        log.Clear();
        mBuilder->mJournal.clear();
        Action<DataDispatcher>("D").ParameterValueChanged(20);
        std::vector<std::string> writes;
        for (const std::string& line : mBuilder->mJournal)
            if (line.rfind("From", 0) == 0)
                writes.push_back(line);
        EXPECT_EQ(writes, c.mWrites);
        EXPECT_EQ(log.Count("Data Dispatcher : there is more target blocks than available data !"), c.mLogged) << log.All();
    }

    // Bytes of 255, 0 and 128.
    ASSERT_TRUE(BuildActions(R"(<data_dispatcher title="D" param="Bytes"><data_block forward_to="FromA" block_size="1"/>
        <data_block forward_to="FromB" block_size="1"/><data_block forward_to="FromC" block_size="1"/></data_dispatcher>)"))
        << Error();
    Action<DataDispatcher>("D").ParameterValueChanged(26);
    EXPECT_EQ(Value(21), 1.0f);
    EXPECT_EQ(Value(22), 0.0f);
    EXPECT_NEAR(Value(25), 128.0f / 255.0f, 1e-6);

    // A forward that waits for the target's item 1: the target at item 0 stays.
    ASSERT_TRUE(BuildActions(R"(<data_dispatcher title="F" param="Source" forward_to="Choice" dest_offset="1" if_dest_equals="1"/>)"))
        << Error();
    mBuilder->mParams.at(24).mIndex = 2;
    Action<DataDispatcher>("F").ParameterValueChanged(24);
    EXPECT_EQ(mBuilder->mParams.at(23).mIndex, 0);
    mBuilder->mParams.at(23).mIndex = 1;
    Action<DataDispatcher>("F").ParameterValueChanged(24);
    EXPECT_EQ(mBuilder->mParams.at(23).mIndex, 3);
}

// The copy selector's undo step is named by its transaction name (its first "@" the index) or
// its title; a paste while another step is open joins it and closes nothing; an index parameter
// of one value receives 0; two of the three texts leave the icons' texts empty.
TEST_F(CopyActions, TheSelectorsStepTextsAndIndexFollowItsDeclaration)
{
    mWithUndo = true;
    const std::string icons = R"(
        <copyicon title="Icon 1" x="0" y="0" w="20" h="20" index="1"/>
        <copyicon title="Icon 2" x="30" y="0" w="20" h="20" index="2"/>)";
    const auto selector = [](const std::string& inAttributes) {
        return R"(<copyselector title="Copies" nb-components="2" )" + inAttributes + R"(>
          <multiple_params param="Index"/><multiple_params param="Target1"/><multiple_params param="Target2"/>
          <multiple_params param="InGroup1"/><multiple_params param="InGroup2"/>
          <component name="Icon 1"/><component name="Icon 2"/></copyselector>)";
    };
    const struct
    {
        std::string mAttributes;
        bool mOpenElsewhere;
        std::vector<std::string> mSteps;   // the undo journal of a copy and a paste
        std::string mIconText;
    } cases[] = {
        {"", false, {"undo begin Copies", "undo end"}, ""},
        {R"(transaction_name="Paste")", false, {"undo begin Paste", "undo end"}, ""},
        {R"(transaction_name="Paste @ and @")", false, {"undo begin Paste 2 and @", "undo end"}, ""},
        {R"(transaction_name="Paste @")", true, {}, ""},
        {R"(copy-text="C" copied-text="X")", false, {"undo begin Copies", "undo end"}, ""},
        {R"(copy-text="C" copied-text="X" paste-text="P")", false, {"undo begin Copies", "undo end"}, "C"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mAttributes + (c.mOpenElsewhere ? ", a step open elsewhere" : ""));
        ASSERT_TRUE(BuildActions(selector(c.mAttributes), icons)) << Error();
        auto& copies = Action<CopySelector>("Copies");
        auto& one = dynamic_cast<CopyIcon&>(*Find("Icon 1"));
        auto& two = dynamic_cast<CopyIcon&>(*Find("Icon 2"));
        EXPECT_EQ(two.GetText(), c.mIconText);
        const juce::MouseEvent event(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f,
                                     0.0f, &one, &one, juce::Time(), {}, juce::Time(), 1, false);
        if (c.mOpenElsewhere)
            mBuilder->mUndo.BeginTransaction("Elsewhere");
        mBuilder->mJournal.clear();
        copies.onSmartComponentClicked(&one, event);
        copies.onSmartComponentClicked(&two, event);
        copies.PasteDone();
        std::vector<std::string> steps;
        for (const std::string& line : mBuilder->mJournal)
            if (line.rfind("undo ", 0) == 0)
                steps.push_back(line);
        EXPECT_EQ(steps, c.mSteps);
        EXPECT_EQ(mBuilder->mUndo.mOpen, c.mOpenElsewhere) << "the other step stays open";
        EXPECT_EQ(copies.GetPhase(), 0);
    }

    // Both items in the group: a paste onto one of them targets both.
    ASSERT_TRUE(BuildActions(selector(""), icons)) << Error();
    auto& grouped = Action<CopySelector>("Copies");
    for (const uint32_t flag : {14u, 15u})
    {
        mBuilder->mParams.at(flag).mValue = 1.0f;
        grouped.ParameterValueChanged(int32_t(flag));
    }
    auto* first = Find("Icon 1");
    const juce::MouseEvent click(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                 first, first, juce::Time(), {}, juce::Time(), 1, false);
    grouped.onSmartComponentClicked(first, click);
    EXPECT_EQ(Value(12), 0.0f);
    grouped.onSmartComponentClicked(Find("Icon 2"), click);
    EXPECT_EQ(Value(11), 1.0f);
    EXPECT_EQ(Value(12), 1.0f);
    grouped.PasteDone();

    // An index of one value.
    mParams[10] = {"Index", {"Only"}, 0, 0.5f};
    ASSERT_TRUE(BuildActions(selector(""), icons)) << Error();
    Action<CopySelector>("Copies").SelectIndex(2);
    EXPECT_EQ(Value(10), 0.0f);
    EXPECT_EQ(Value(12), 1.0f);
}

// An icon with "show-on-copy" shows while active, and hides when it leaves that status in copy
// mode but not in paste mode; both tooltips are needed for either to be used; an active icon in
// paste mode offers to cancel.
TEST_F(CopyActions, AnIconShowsWhileActiveAndItsTooltipsFollowTheMode)
{
    ASSERT_TRUE(BuildActions("", R"(
        <copyicon title="Shy" x="0" y="0" w="20" h="20" index="1" show-on-copy="1" tooltip-copy="Copy" tooltip-paste="Paste"/>
        <copyicon title="Half" x="30" y="0" w="20" h="20" index="2" tooltip-copy="Copy"/>)"))
        << Error();
    auto& shy = dynamic_cast<CopyIcon&>(*Find("Shy"));
    auto& half = dynamic_cast<CopyIcon&>(*Find("Half"));
    shy.setVisible(false);
    shy.UpdateStatus(0, 3);
    EXPECT_TRUE(shy.isVisible());
    EXPECT_EQ(shy.GetStatus(), 3);
    shy.SetCopyMode(1);
    EXPECT_EQ(shy.GetTooltipText(), "Cancel Copy/Paste");
    shy.UpdateStatus(0, 0);
    EXPECT_TRUE(shy.isVisible()) << "paste mode keeps it";
    // Back to copy mode: the status is reset, the icon still shown; active again and told copy
    // mode once more, it hides.
    shy.UpdateStatus(0, 3);
    shy.SetCopyMode(0);
    EXPECT_TRUE(shy.isVisible());
    EXPECT_EQ(shy.GetStatus(), 0);
    EXPECT_EQ(shy.GetTooltipText(), "Copy");
    shy.UpdateStatus(0, 3);
    shy.SetCopyMode(0);
    EXPECT_FALSE(shy.isVisible());
    shy.UpdateStatus(0, 3);
    EXPECT_TRUE(shy.isVisible());
    shy.UpdateStatus(0, 1);
    EXPECT_FALSE(shy.isVisible()) << "leaving the active status in copy mode";
    shy.UpdateStatus(5, 3);   // another icon's
    EXPECT_EQ(shy.GetStatus(), 1);

    // One tooltip alone: none is kept, and the copy mode leaves the status.
    EXPECT_EQ(half.GetTooltipText(), "");
    half.UpdateStatus(1, 3);
    half.SetCopyMode(0);
    EXPECT_EQ(half.GetStatus(), 3);
    half.SetCopyMode(1);
    EXPECT_EQ(half.GetTooltipText(), "");
}

// A flash runs three cycles of 26 ticks from the icon's colours to the active ones, then stops,
// puts the icon's colours back and, with "show-on-copy", hides an icon that is not active in
// copy mode.
TEST_F(CopyActions, AnIconsFlashRunsThreeCyclesAndRestoresItsLook)
{
    ASSERT_TRUE(BuildActions("", R"(
        <copyicon title="Shy" x="0" y="0" w="20" h="20" index="1" show-on-copy="1" default-circle-color="FF000000"
          active-circle-color="FFFFFFFF" default-color="FF000000" active-color="FFFFFFFF"/>)"))
        << Error();
    auto& shy = dynamic_cast<CopyIcon&>(*Find("Shy"));
    shy.UpdateStatus(0, 0);
    const juce::Colour circle = shy.GetCircleColour();
    ASSERT_EQ(circle, juce::Colour(0xFF000000u));
    shy.setVisible(true);
    shy.StartFlash();
    EXPECT_TRUE(shy.isTimerRunning());
    for (int tick = 0; tick < 13; ++tick)
        shy.timerCallback();
    // p = 12 x 0.04 towards the darkened active circle (0xC4).
    EXPECT_NEAR(shy.GetCircleColour().getRed(), 0.48 * 0xC4, 2.0);
    for (int tick = 13; tick < 3 * 26 - 1; ++tick)
        shy.timerCallback();
    EXPECT_TRUE(shy.isTimerRunning()) << "the last tick is still to come";
    shy.timerCallback();
    EXPECT_FALSE(shy.isTimerRunning());
    EXPECT_EQ(shy.GetCircleColour(), circle);
    EXPECT_FALSE(shy.isVisible());
}
