// Copy and paste of parameter blocks built from GUI documents: the parameter copier
// ("param_copier"), the copy icons ("copyicon") and their copy selector ("copyselector"), and
// the data dispatcher ("data_dispatcher"), with the faults each refuses.
#include "jucecorvanelib/src/actions/CopySelector.h"
#include "jucecorvanelib/src/actions/DataDispatcher.h"
#include "jucecorvanelib/src/actions/ParamCopier.h"
#include "jucecorvanelib/src/widgets/CopyIcon.h"

#include "tests/builder/BuilderTestSupport.h"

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
