// The parameter blocks built from GUI documents: the block selector ("param_block_selector")
// re-binds a panel's widgets to the chosen block, the block modifier ("param_block_modifier")
// copies, cuts, swaps and resets blocks, and the copy button ("copyblockcomp") asks for a copy
// from its menu inside one undo step; each refuses the faults of its element with their texts.
#include "jucecorvanelib/src/actions/ParamBlockModifier.h"
#include "jucecorvanelib/src/actions/ParamBlockSelector.h"
#include "jucecorvanelib/src/widgets/CopyBlockComponent.h"

#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "jucecorvanelib/src/widgets/BasicMultiPointEnvelopEditor.h"

#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;

namespace
{

// The fixture fills mParams by id in its constructor, before a test builds a document over them.
// GoogleTest constructs a new fixture for each test, so values changed by one test don't reach the
// next. The ids matter as much as the names: the expectations below are sums of a block's first id
// and a stride.
class ParamBlocks : public Corvane::Test::BuilderTest
{
protected:
    ParamBlocks()
    {
        // Three items, one for each LFO block. Choose relies on this count when it turns an item
        // into a normalised value.
        mParams[1] = {"View", {"LFO 1", "LFO 2", "LFO 3"}, 0, 0.0f};
        for (uint32_t lfo = 0; lfo < 3; ++lfo)
        {
            const std::string n = std::to_string(lfo + 1);
            // Rate and Amount interleave, so an LFO block is two ids long: 10 and 11, then 12 and
            // 13, then 14 and 15. The values differ from block to block (rates 0.1, 0.3, 0.5),
            // which lets a test tell from a value which block a knob edits.
            mParams[10 + 2 * lfo] = {"LFO" + n + "_Rate", {}, 0, 0.1f + 0.2f * float(lfo)};
            mParams[11 + 2 * lfo] = {"LFO" + n + "_Amount", {}, 0, 0.2f + 0.2f * float(lfo)};
            // The waves lie apart from the rates and amounts, one id per block (20, 21, 22). A
            // selector that is to move them as well therefore needs a second block-start-param.
            mParams[20 + lfo] = {"LFO" + n + "_Wave", {"Sine", "Saw"}, int32_t(lfo % 2), 0.0f};
        }
        mParams[30] = {"Other", {}, 0, 0.9f};
        // Two lines of three parameters, the third a data parameter.
        for (uint32_t line = 0; line < 2; ++line)
        {
            const std::string n = std::to_string(line + 1);
            // A line takes three consecutive ids: 40 to 42 for Line1 and 43 to 45 for Line2.
            // Line2_A starts at 0.5 and Line2_B at 0.6.
            mParams[40 + 3 * line] = {"Line" + n + "_A", {}, 0, 0.1f + 0.4f * float(line)};
            mParams[41 + 3 * line] = {"Line" + n + "_B", {}, 0, 0.2f + 0.4f * float(line)};
            mParams[42 + 3 * line] = {"Line" + n + "_Data", {}, 0, 0.0f, line == 0 ? "ab" : "xy"};
        }
        // The length is given because the second byte is zero: built from the literal alone, the
        // string would end after its first byte.
        mParams[50] = {"Order", {}, 0, 0.0f, std::string("\x03\x00\x01\x02", 4)};
        // Five bytes, a length that doesn't fit the three blocks of the copy button in the test of
        // refused lists.
        mParams[51] = {"Five", {}, 0, 0.0f, "12345"};
    }
    // Builds one panel bound to the first LFO block, plus a knob on "Other" outside it. inExtra is
    // placed before inAction, so an action that inAction names as a target already stands earlier
    // in the document.
    bool BuildSelector(const std::string& inAction, const std::string& inExtra = {})
    {
        return Build(R"(<gui><components x="0" y="0" w="PW" h="PH">
            <smartcomponent title="LFO Panel" x="0" y="0" w="200" h="100">
              <softknob title="Rate Knob" x="0" y="0" w="40" h="40" param="LFO1_Rate"/>
              <softknob title="Amount Knob" x="50" y="0" w="40" h="40" param="LFO1_Amount"/>
              <combobox title="Wave Box" x="100" y="0" w="80" h="20" param="LFO1_Wave"/>
              <label title="Caption" x="0" y="50" w="80" h="20" text="LFO"/>
            </smartcomponent>
            <softknob title="Other Knob" x="0" y="120" w="40" h="40" param="Other"/>
          </components><actions>)" +
                     inExtra + inAction + "</actions></gui>");
    }
    uint32_t BoundId(const std::string& inWidget) const
    {
        // Reads the first entry only, which is enough for widgets bound to one parameter. The cast
        // to a reference throws std::bad_cast for a widget that isn't view controlled, and front()
        // requires at least one entry.
        return dynamic_cast<DeclarativeUI::IViewControlled&>(*Find(inWidget)).GetEntries().front().mParamId;
    }
    // The selector parameter takes an item, as the panel's switch or a host would set it.
    void Choose(const std::string& inAction, int inItem) const
    {
        auto& action = dynamic_cast<DeclarativeUI::IViewControlled&>(*mBuilder->GetAction(inAction));
        // The divisor is the item count of "View" less one: items 0, 1 and 2 become 0.0, 0.5 and
        // 1.0. A selector parameter with another number of items would need another divisor.
        action.GetEntries().front().mController->SetValue(true, float(inItem) / 2.0f);
    }
    // at() throws for an unknown id, where operator[] would quietly add an empty parameter and let
    // a wrong id pass as 0.
    float Value(uint32_t inId) const { return mBuilder->mParams.at(inId).mValue; }
};

// Two start patterns, since a block here is made of two separate runs of ids: Rate with Amount,
// and Wave. BLOCK_IDX stands where the block's number goes in the parameter names.
const char* const kSelector =
    R"(<param_block_selector title="Sel" param="View" block-start-param="LFOBLOCK_IDX_Rate,LFOBLOCK_IDX_Wave">
         <smartcomponent title="LFO Panel" include-children="1"/></param_block_selector>)";

} // namespace

TEST_F(ParamBlocks, TheSelectorMovesEveryWidgetOfThePanelToTheChosenBlock)
{
    ASSERT_TRUE(BuildSelector(kSelector)) << Error();
    auto& selector = dynamic_cast<ParamBlockSelector&>(*mBuilder->GetAction("Sel"));
    // The panel has four children, but the caption is bound to no parameter and isn't counted: the
    // two knobs and the combo box remain.
    EXPECT_EQ(selector.GetTargets().size(), 3u);
    // Expected ids follow from the strides: item 1 gives 10 + 2 = 12, 11 + 2 = 13 and 20 + 1 = 21.
    // The last step goes from the third block back to the first, so a move downwards is covered
    // too.
    const struct
    {
        int mItem;
        uint32_t mRate, mAmount, mWave;
    } steps[] = {{1, 12, 13, 21}, {2, 14, 15, 22}, {0, 10, 11, 20}};
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.mItem);
        Choose("Sel", step.mItem);
        EXPECT_EQ(selector.GetCurrentBlockIndex(), step.mItem);
        EXPECT_EQ(BoundId("Rate Knob"), step.mRate);
        EXPECT_EQ(BoundId("Amount Knob"), step.mAmount);
        EXPECT_EQ(BoundId("Wave Box"), step.mWave);
        // The knob edits the block it shows.
        auto& knob = dynamic_cast<DeclarativeUI::IViewControlled&>(*Find("Rate Knob"));
        // A changed id in the entry isn't enough: the knob's controller must follow it. For item 1
        // it has to read 0.3, the value of id 12, and no longer the 0.1 of id 10.
        EXPECT_FLOAT_EQ(knob.GetParameterControllerAtIndex(0)->GetValue(), Value(step.mRate));
    }
    // This knob isn't inside the panel, so include-children doesn't reach it, whichever block was
    // chosen.
    EXPECT_EQ(BoundId("Other Knob"), 30u);
}

TEST_F(ParamBlocks, TheSelectorsItemsAndLimitsChooseTheBlock)
{
    // Each row gives the item chosen and the zero-based block expected. With a "none" item in
    // front, the blocks shift by one, so item 2 means block 1. A max-block of 2 admits blocks 0
    // and 1, while 0 sets no limit.
    const struct
    {
        std::string mAttributes;
        int mItem;
        int mExpected;
    } cases[] = {
        {R"(param-first-item-none="1")", 0, 0},   // no block: nothing moves
        {R"(param-first-item-none="1")", 2, 1},
        {R"(max-block="2")", 1, 1},
        {R"(max-block="2")", 2, 0},                // beyond the limit: ignored
        {R"(max-block="0")", 2, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mAttributes + " item " + std::to_string(c.mItem));
        // The document is built again for each row, so the knob starts out on LFO1_Rate and an
        // ignored choice shows as block 0.
        ASSERT_TRUE(BuildSelector(R"(<param_block_selector title="Sel" param="View" block-start-param="LFOBLOCK_IDX_Rate" )" +
                                  c.mAttributes + R"(><smartcomponent title="Rate Knob"/></param_block_selector>)"))
            << Error();
        Choose("Sel", c.mItem);
        EXPECT_EQ(dynamic_cast<ParamBlockSelector&>(*mBuilder->GetAction("Sel")).GetCurrentBlockIndex(), c.mExpected);
        // Only the rate is bound here, with a stride of 2: block 1 gives id 12, block 2 gives id
        // 14, and an ignored item leaves id 10.
        EXPECT_EQ(BoundId("Rate Knob"), 10u + 2u * uint32_t(c.mExpected));
    }
}

TEST_F(ParamBlocks, AParameterOutsideTheBlocksStaysWhereItIsWhenAllowed)
{
    // An action target whose second parameter lies in no block.
    const std::string modifier =
        R"(<param_block_modifier title="Mod" block-start-param="LFOBLOCK_IDX_Rate" block-size="1" max-block="1"/>)";
    // The modifier is passed as inExtra, which puts it ahead of the selector that names it. "Other
    // Knob" is a target as well, and it is accepted only because of
    // ignore-params-outside-block-range; the test of the element's faults has the same target
    // refused without it.
    ASSERT_TRUE(BuildSelector(R"(<param_block_selector title="Sel" param="View" block-start-param="LFOBLOCK_IDX_Rate"
                                   ignore-params-outside-block-range="1">
                                   <smartcomponent title="Other Knob"/><smartcomponent title="Rate Knob"/>
                                   <action title="Mod"/></param_block_selector>)",
                              modifier))
        << Error();
    Choose("Sel", 2);
    EXPECT_EQ(BoundId("Other Knob"), 30u);
    EXPECT_EQ(BoundId("Rate Knob"), 14u);
    // Actions are re-bound like widgets: the modifier's first entry moves from id 10 to 10 + 2 * 2
    // = 14.
    EXPECT_EQ(dynamic_cast<DeclarativeUI::IViewControlled&>(*mBuilder->GetAction("Mod")).GetEntries().front().mParamId, 14u);
}

TEST_F(ParamBlocks, TheSelectorRefusesTheFaultsOfItsElement)
{
    // The title stays "Sel" in each row, as the expected messages carry it. Attributes and
    // children vary separately, so a row can add one fault to an otherwise valid element.
    const auto selector = [](const std::string& inAttributes, const std::string& inChildren = {}) {
        return R"(<param_block_selector title="Sel" param="View" )" + inAttributes + ">" + inChildren +
               "</param_block_selector>";
    };
    const std::string rate = R"(block-start-param="LFOBLOCK_IDX_Rate")";
    // Two rows depend on the ids. LFOBLOCK_IDX_Amount is refused as a start because LFO1_Rate (id
    // 10) comes before it in the same block. "Other Knob" is refused because its id 30 lies beyond
    // the first block, which ends where LFO2_Rate (id 12) begins.
    const struct
    {
        std::string mAction;
        std::string mError;
    } cases[] = {
        {selector(rate + R"( start-value="9")"), "Sel: can't have a start value greater than 8"},
        {selector(rate + R"( start-value="-1")"), "Sel: invalid start value."},
        {selector(""), "Sel: param_block_selector needs at least one block-start-param attribute."},
        {selector(R"(block-start-param="LFO1_Rate")"), "Sel: block-start-param attribute MUST contain the BLOCK_IDX macro"},
        {selector(R"(block-start-param="LFOBLOCK_IDX_BLOCK_IDX")"), "Sel: block-start-param attribute must contain the BLOCK_IDX macro ONLY ONCE."},
        {selector(R"(block-start-param="LFOBLOCK_IDX_Amount")", R"(<smartcomponent title="Amount Knob"/>)"),
         "Sel: block-start-param 'LFOBLOCK_IDX_Amount' is not the first param of the block. There's at least one "
         "parameter before: 'LFO1_Rate'"},
        {selector(rate, R"(<smartcomponent title="Nothing"/>)"), "Sel: smartcomponent Nothing not found."},
        {selector(rate, R"(<smartcomponent title="Caption"/>)"),
         "Sel: if include-children is false, smartcomponent \"Caption\" must be a IViewControlled."},
        {selector(rate, R"(<smartcomponent title="Rate Knob" exclude="Caption"/>)"),
         "Sel: exclude is accepted only if include-children is true"},
        {selector(rate, R"(<action title="Nothing"/>)"), "Sel: action Nothing not found."},
        {selector(rate, R"(<smartcomponent title="Other Knob"/>)"),
         "ParamBlockSelector 'Sel': Bad parameter in target \"Other Knob\":\n  Got param Other (id 30).\n  But expected a "
         "param between LFO1_Rate (id 10) and LFO2_Rate (id 12).\n"},
        {selector(rate, R"(<smartcomponent title="Rate"/><block/>)"), "Sel: Attribute (block-start-param) required not defined"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mError);
        EXPECT_FALSE(BuildSelector(c.mAction));
        // Searched for as a part of the error, so text around the expected message doesn't matter;
        // on a failure the whole error is printed.
        EXPECT_NE(Error().find(c.mError), std::string::npos) << Error();
    }
    // A child excluded by name hides its whole subtree.
    ASSERT_TRUE(BuildSelector(selector(R"(block-start-param="LFOBLOCK_IDX_Rate,LFOBLOCK_IDX_Wave")",
                                       R"(<smartcomponent title="LFO Panel" include-children="1" exclude="Amount Knob"/>)")))
        << Error();
    // Three bound widgets less the excluded "Amount Knob" leave the rate knob and the wave box.
    EXPECT_EQ(dynamic_cast<ParamBlockSelector&>(*mBuilder->GetAction("Sel")).GetTargets().size(), 2u);
}

TEST_F(ParamBlocks, TheModifierCopiesCutsSwapsAndResetsWholeBlocks)
{
    // No block-size is given, and the block still spans three ids, as the writes to Line2_Data
    // below show. The copy_ignore element names B as the parameter that a copy must leave alone.
    const std::string lines = R"(<param_block_modifier title="Lines" block-start-param="LineBLOCK_IDX_A" max-block="2">
                                   <copy_ignore block-start-param="LineBLOCK_IDX_A"><multiple_params param="LineBLOCK_IDX_B"/></copy_ignore>
                                 </param_block_modifier>)";
    ASSERT_TRUE(BuildSelector("", lines)) << Error();
    auto& modifier = dynamic_cast<ParamBlockModifier&>(*mBuilder->GetAction("Lines"));
    // Whatever building the document wrote to the journal is dropped, so the comparison below sees
    // the writes of the paste alone.
    mBuilder->mJournal.clear();
    // Block indices are zero-based, source first: this copies Line1 (ids 40 to 42) into Line2 (ids
    // 43 to 45). The last argument chooses a cut when true.
    modifier.PasteBlock(0, 1, false);
    // Each write is one edit; the ignored parameter keeps its value.
    EXPECT_EQ(mBuilder->mJournal, (std::vector<std::string>{"begin Line2_A", "Line2_A 0.1", "end Line2_A", "begin Line2_Data",
                                                              "data Line2_Data", "end Line2_Data"}));
    // Line2_B keeps its initial 0.2 + 0.4 = 0.6, where a copy of B would have left 0.2.
    EXPECT_FLOAT_EQ(Value(44), 0.6f);
    EXPECT_EQ(mBuilder->mParams.at(45).mData, "ab");

    // After the copy both lines hold the same A and the same data, so a swap of them would show
    // nothing. Fresh values make the two blocks differ again.
    mBuilder->mParams.at(43).mValue = 0.7f;
    mBuilder->mParams.at(45).mData = "xy";
    modifier.SwapBlock(0, 1);
    EXPECT_FLOAT_EQ(Value(40), 0.7f);
    EXPECT_FLOAT_EQ(Value(43), 0.1f);
    // The ignore list applies to copies, not to swaps: Line1_B was 0.2 and now holds the 0.6 of
    // Line2_B.
    EXPECT_FLOAT_EQ(Value(41), 0.6f);
    EXPECT_EQ(mBuilder->mParams.at(42).mData, "xy");
    EXPECT_EQ(mBuilder->mParams.at(45).mData, "ab");

    // A cut resets the source, its ignored parameter too.
    modifier.PasteBlock(0, 1, true);
    // Line1_A had received 0.7 in the swap, and the cut carries it back to Line2_A.
    EXPECT_FLOAT_EQ(Value(43), 0.7f);
    EXPECT_FLOAT_EQ(Value(40), 0.0f);
    // B isn't copied to the destination, yet the source's B is cleared with the rest, so a cut
    // loses the source's value of an ignored parameter.
    EXPECT_FLOAT_EQ(Value(41), 0.0f);
    EXPECT_TRUE(mBuilder->mParams.at(42).mData.empty());
    // Only the block named is reset; A of Line2 goes from the 0.7 just pasted to 0.
    modifier.ResetBlock(1);
    EXPECT_FLOAT_EQ(Value(43), 0.0f);

    // Indices outside the blocks and a block onto itself change nothing.
    mBuilder->mJournal.clear();
    // With max-block 2 the valid indices are 0 and 1. The four calls try equal indices, a
    // destination one past the end, a negative source, and a reset one past the end.
    modifier.PasteBlock(1, 1, false);
    modifier.PasteBlock(0, 2, false);
    modifier.SwapBlock(-1, 0);
    modifier.ResetBlock(2);
    // An empty journal is stricter than unchanged values: it also rules out an edit gesture that
    // begins and ends without a change.
    EXPECT_TRUE(mBuilder->mJournal.empty());
}

TEST_F(ParamBlocks, TheModifierRefusesTheFaultsOfItsElement)
{
    // Each row breaks one rule of the element. A block-size of 4 is too large because a Line block
    // has three parameters, ids 40 to 42, before Line2_A begins at 43. A copy_ignore without any
    // multiple_params inside is an error, not an empty list.
    const struct
    {
        std::string mAction;
        std::string mError;
    } cases[] = {
        {R"(<param_block_modifier title="M" block-start-param="LineBLOCK_IDX_A"/>)", "M: Attribute (max-block) required not defined"},
        {R"(<param_block_modifier title="M" max-block="2"/>)", "M: param_block_modifier needs at least one block-start-param attribute."},
        {R"(<param_block_modifier title="M" block-start-param="LineBLOCK_IDX_A" block-size="4" max-block="2"/>)",
         "M: param_block_modifier block-size is greater than the size of the block"},
        {R"(<param_block_modifier title="M" block-start-param="LineBLOCK_IDX_A" start-value="9" max-block="2"/>)",
         "M: can't have a start value greater than 8"},
        {R"(<param_block_modifier title="M" max-block="2"><copy_ignore block-start-param="LineBLOCK_IDX_A"><multiple_params param="LineBLOCK_IDX_B"/></copy_ignore>
             <block block-start-param="LineBLOCK_IDX_A"/></param_block_modifier>)",
         "LineBLOCK_IDX_A is not a valid param name"},
        {R"(<param_block_modifier title="M" max-block="2" block-start-param="LineBLOCK_IDX_A"><copy_ignore block-start-param="LineBLOCK_IDX_A"/></param_block_modifier>)",
         "No parameters found to add to the list of parameters to ignore"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mError);
        EXPECT_FALSE(BuildSelector("", c.mAction));
        EXPECT_NE(Error().find(c.mError), std::string::npos) << Error();
    }
}

TEST_F(ParamBlocks, TheCopyButtonAsksForTheCopyOfItsBlockAsOneUndoStep)
{
    // With undo on, the journal also records where an undo step begins and ends, which the checks
    // on its first and last entries need.
    mWithUndo = true;
    ASSERT_TRUE(Build(R"(<gui><components x="0" y="0" w="PW" h="PH">
        <copyblockcomp title="Copy Line 1" x="0" y="0" w="40" h="20" index="1" nb-blocks="2" block-name="Line" text="Copy"/>
      </components><actions>
        <param_block_modifier title="Lines" block-start-param="LineBLOCK_IDX_A" max-block="2"/>
        <connect src="Copy Line 1" signal="PerformCopyPaste" dest="Lines" slot="CopyPasteBlock"/>
      </actions></gui>)"))
        << Error();
    // The button knows nothing of the parameters: its PerformCopyPaste signal reaches the
    // modifier's CopyPasteBlock slot through the connect element, and the modifier does the
    // writing.
    auto& button = dynamic_cast<CopyBlockComponent&>(*Find("Copy Line 1"));
    mBuilder->mJournal.clear();
    // JUCE reports 0 for a menu closed without a choice, which is why item ids can't start at 0.
    button.Choose(0);   // a dismissed menu
    EXPECT_TRUE(mBuilder->mJournal.empty());
    button.Choose(2);
    // This has to stop the test on failure, since front() and back() of an empty vector are
    // undefined. Two entries at least also make sure that the begin and the end aren't the same
    // entry.
    ASSERT_GE(mBuilder->mJournal.size(), 2u);
    EXPECT_EQ(mBuilder->mJournal.front(), "undo begin Copy Line 1 into Line 2");
    EXPECT_EQ(mBuilder->mJournal.back(), "undo end");
    EXPECT_FLOAT_EQ(Value(43), 0.1f);
    // This modifier has no copy_ignore, so B is copied too: Line2_B goes from 0.6 to 0.2.
    EXPECT_FLOAT_EQ(Value(44), 0.2f);
    EXPECT_EQ(mBuilder->mParams.at(45).mData, "ab");
}

TEST_F(ParamBlocks, TheCopyButtonsMenuNamesTheOtherBlocksAndItsOrderFindsTheTarget)
{
    // mChosen is an item id and mSignal the zero-based pair of source and target. The button's own
    // block is left out of the menu but its number isn't reused: for index 2 the ids are 1, 3 and
    // 4, so choosing 3 gives {1, 2}. With "Order" bound, id 3 reads the byte at position 2, which
    // is 1, while the source stays 0.
    const struct
    {
        std::string mAttributes;
        std::vector<std::string> mItems;
        int mChosen;
        std::pair<int, int> mSignal;
    } cases[] = {
        {R"(index="2" nb-blocks="4" block-name="FX" use-letters="1")", {"Copy to FX A", "Copy to FX C", "Copy to FX D"}, 3, {1, 2}},
        {R"(index="1" nb-blocks="3" block-name="Band" index-names="Lo,Mid,Hi")", {"Copy to Band Mid", "Copy to Band Hi"}, 3, {0, 2}},
        {R"(index="3" nb-blocks="3" block-name="Slot" menu-item-names="One;Two;Three")", {"One", "Two"}, 1, {2, 0}},
        // Bound to the order 3, 0, 1, 2: the second listed item is block 1.
        {R"(index="1" nb-blocks="4" block-name="Slot" param="Order")", {"Copy to Slot 2", "Copy to Slot 3", "Copy to Slot 4"}, 3, {0, 1}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mAttributes);
        ASSERT_TRUE(Build(R"(<gui><components x="0" y="0" w="PW" h="PH"><copyblockcomp title="Copy" x="0" y="0" w="40" h="20" )" +
                          c.mAttributes + "/></components></gui>"))
            << Error();
        auto& button = dynamic_cast<CopyBlockComponent&>(*Find("Copy"));
        // Id 50 is "Order", so this makes the button of the last row take up the block order. The
        // other rows get the call too, although they aren't bound to it, and must still map id n
        // to block n - 1.
        button.ParameterValueChanged(50);
        // Declared before the receiver, so it is destroyed after the slot that holds a reference
        // to it.
        std::vector<std::pair<int, int>> signals;
        DeclarativeUI::Slots receiver;
        receiver.RegisterSlot<void(int, int)>("Got", DeclarativeUI::e_void_int_int,
                                              [&](int inFrom, int inTo) { signals.emplace_back(inFrom, inTo); });
        ASSERT_TRUE(DeclarativeUI::SignalConnector(button, receiver).Connect("PerformCopyPaste", "Got"));
        std::vector<std::string> items;
        // The menu is kept in a variable because the iterator refers to its items; iterating over
        // a temporary would leave the iterator dangling.
        const juce::PopupMenu menu = button.BuildMenu();
        for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
            items.push_back(it.getItem().text.toStdString());
        EXPECT_EQ(items, c.mItems);
        button.Choose(c.mChosen);
        // Comparing the whole list also checks that one choice sends the signal once.
        EXPECT_EQ(signals, (std::vector<std::pair<int, int>>{c.mSignal}));
    }
    // Letters reach Z; the blocks after it read "0".
    ASSERT_TRUE(Build(R"(<gui><components x="0" y="0" w="PW" h="PH"><copyblockcomp title="Copy" x="0" y="0" w="40" h="20"
        index="1" nb-blocks="30" block-name="Pad" use-letters="1"/></components></gui>)"))
        << Error();
    auto& button = dynamic_cast<CopyBlockComponent&>(*Find("Copy"));
    // Label takes the one-based block number, so 26 is the last letter.
    EXPECT_EQ(button.Label(26), "Z");
    EXPECT_EQ(button.Label(27), "0");
    const juce::PopupMenu menu = button.BuildMenu();
    std::vector<std::string> last;
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
        if (it.getItem().itemID >= 26)
            last.push_back(it.getItem().text.toStdString());
    // Ids 26 to 30 are five items: one Z, then four that share the label "0". Such items look the
    // same in the menu and differ only by their ids.
    EXPECT_EQ(last, (std::vector<std::string>{"Copy to Pad Z", "Copy to Pad 0", "Copy to Pad 0", "Copy to Pad 0", "Copy to Pad 0"}));
    // Disabled, a press opens no menu.
    button.setEnabled(false);
    // A plain single click at the origin with no drag. The event is made by hand and handed
    // straight to mouseDown, so no window is needed.
    const juce::MouseEvent press(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &button, &button, juce::Time(), {}, juce::Time(), 1, false);
    button.mouseDown(press);
    EXPECT_EQ(button.GetMenu().getNumItems(), 0);
}

TEST_F(ParamBlocks, TheCopyButtonRefusesListsOfTheWrongLength)
{
    // The button below has three blocks in each row. Both name lists hold two entries, one too
    // few; "Five" holds five bytes where three are wanted; "Other" carries a plain value and no
    // data.
    const struct
    {
        std::string mAttributes;
        std::string mError;
    } cases[] = {
        {R"(index-names="Lo,Mid")", "CopyBlockComponent: index names must contain as many indexes as the number of blocks"},
        {R"(menu-item-names="One;Two")", "The number of item names (2) must be the same than the number of block (3)"},
        {R"(param="Five")", "CopyBlockComponent: parameter data size > number of slot. Should be 3 bytes."},
        {R"(param="Other")", "CopyBlockComponent: parameter should be a data."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mError);
        EXPECT_FALSE(Build(R"(<gui><components x="0" y="0" w="PW" h="PH"><copyblockcomp title="Copy" x="0" y="0" w="40" h="20"
                                index="1" nb-blocks="3" block-name="Slot" )" +
                           c.mAttributes + "/></components></gui>"));
        EXPECT_NE(Error().find(c.mError), std::string::npos) << Error();
    }
}

// The modifier's signals, asked for by a connection: a copy between two blocks is announced
// before and after, a cut is not, a swap has its own; a block onto itself does nothing at all.
// Blocks named by letters are found as those named by digits.
TEST_F(ParamBlocks, TheModifierAnnouncesItsCopiesAndSwapsAndNamesBlocksByLetters)
{
    // Added before the build, which looks the names up. SlotA takes ids 60 and 61 with 0.3 and
    // 0.2, SlotB ids 62 and 63 with 0.7 and 0.6.
    for (uint32_t slot = 0; slot < 2; ++slot)
    {
        const std::string letter(1, char('A' + slot));
        mParams[60 + 2 * slot] = {"Slot" + letter + "_X", {}, 0, 0.3f + 0.4f * float(slot)};
        mParams[61 + 2 * slot] = {"Slot" + letter + "_Y", {}, 0, 0.2f + 0.4f * float(slot)};
    }
    // Start value 0 together with the alphabetical index makes A the first block, so block 0 is
    // SlotA and block 1 is SlotB.
    ASSERT_TRUE(BuildSelector("", R"(<param_block_modifier title="Slots" block-start-param="SlotBLOCK_IDX_X"
                                       use-alphabetical-index="1" start-value="0" max-block="2"/>)"))
        << Error();
    auto& modifier = dynamic_cast<ParamBlockModifier&>(*mBuilder->GetAction("Slots"));
    std::vector<std::string> heard;
    DeclarativeUI::Slots receiver;
    for (const char* signal : {"BeforePaste", "AfterPaste", "BeforeSwap", "AfterSwap"})
    {
        // The name is captured by value because the loop variable is gone by the time a signal
        // arrives; the literal it points to lives for the whole program. Each slot records its own
        // signal's name, so the order of arrival can be compared.
        receiver.RegisterSlot<void()>(signal, DeclarativeUI::e_void_void, [&heard, signal] { heard.push_back(signal); });
        ASSERT_TRUE(DeclarativeUI::SignalConnector(modifier, receiver).Connect(signal, signal));
    }
    // The steps run in order on the same parameters, each starting from what the last one left.
    // The first copy gives B 0.3 and 0.2. Before the swap A's X is set to 0.9, so B ends with 0.9
    // and A with 0.3. The cut then moves B's values to A and leaves B at zero.
    const struct
    {
        std::function<void()> mOperation;
        std::vector<std::string> mHeard;
        float mX2, mY2;   // block B after it
    } steps[] = {
        {[&] { modifier.PasteBlock(0, 1, false); }, {"BeforePaste", "AfterPaste"}, 0.3f, 0.2f},
        {[&] { modifier.PasteBlock(1, 1, false); }, {}, 0.3f, 0.2f},
        {[&] { mBuilder->mParams.at(60).mValue = 0.9f; modifier.SwapBlock(0, 1); }, {"BeforeSwap", "AfterSwap"}, 0.9f, 0.2f},
        {[&] { modifier.PasteBlock(1, 0, true); }, {}, 0.0f, 0.0f},
    };
    for (size_t i = 0; i < std::size(steps); ++i)
    {
        SCOPED_TRACE(i);
        // Cleared before the operation, so each step is compared with its own signals alone.
        heard.clear();
        steps[i].mOperation();
        EXPECT_EQ(heard, steps[i].mHeard);
        EXPECT_FLOAT_EQ(Value(62), steps[i].mX2);
        EXPECT_FLOAT_EQ(Value(63), steps[i].mY2);
    }
    EXPECT_FLOAT_EQ(Value(60), 0.9f);   // the cut's destination
}

// The selector's first block may carry the digit 8 (the next one 9); in a document of the newer
// syntax the macro is written as a reference; a choice of the block shown already moves nothing
// and says nothing.
TEST_F(ParamBlocks, TheSelectorReadsItsPatternsByTheDocumentsSyntaxAndIgnoresTheBlockShown)
{
    // Ids 70 and 71 become Bank8_Level and Bank9_Level, the two highest numbers that a single
    // digit can give.
    for (uint32_t block = 0; block < 2; ++block)
        mParams[70 + block] = {"Bank" + std::to_string(8 + block) + "_Level", {}, 0, 0.0f};
    // This selector has no targets: the point is that a start value of 8 is accepted, where the
    // test of faults has 9 refused.
    ASSERT_TRUE(BuildSelector(R"(<param_block_selector title="Banks" param="View" block-start-param="BankBLOCK_IDX_Level" start-value="8"/>)"))
        << Error();

    // Takes only the pattern, so the two builds below differ in nothing but the way the macro is
    // written.
    const auto document = [](const char* inPattern) {
        return std::string(R"(<gui syntax_version="2"><components x="0" y="0" w="400" h="300">
            <softknob title="Rate Knob" x="0" y="0" w="40" h="40" param="LFO1_Rate"/></components><actions>
            <param_block_selector title="Sel" param="View" block-start-param=")") + inPattern +
               R"("><smartcomponent title="Rate Knob"/></param_block_selector></actions></gui>)";
    };
    ASSERT_TRUE(Build(document("LFO${BLOCK_IDX}_Rate"))) << Error();
    auto& selector = dynamic_cast<ParamBlockSelector&>(*mBuilder->GetAction("Sel"));
    std::vector<int> updating;
    DeclarativeUI::Slots receiver;
    receiver.RegisterSlot<void(int)>("Updating", DeclarativeUI::e_void_int, [&](int inOn) { updating.push_back(inOn); });
    ASSERT_TRUE(DeclarativeUI::SignalConnector(selector, receiver).Connect("BlockUpdating", "Updating"));
    Choose("Sel", 1);
    EXPECT_EQ(BoundId("Rate Knob"), 12u);
    // One change of block sends the signal twice: 1 before the widgets are settled on the new
    // block and 0 at the end.
    EXPECT_EQ(updating, (std::vector<int>{1, 0}));
    Choose("Sel", 1);
    // Still the two entries of the first choice: choosing the current block again sends neither
    // the 1 nor the 0.
    EXPECT_EQ(updating.size(), 2u);
    // The older form of the macro names no parameter there.
    EXPECT_FALSE(Build(document("LFOBLOCK_IDX_Rate")));
    // rfind with position 0 can match only at the very start, so this asks whether the error
    // begins with the selector's title.
    EXPECT_EQ(Error().rfind("Sel: ", 0), 0u) << Error();
}

// A multi-point editor among the selector's targets is told while its block changes (so that
// the re-bound points write nothing back), and edits the chosen block's points after.
TEST_F(ParamBlocks, TheSelectorTellsAMultiPointEditorWhileItsBlockChanges)
{
    Corvane::Test::UseBuiltContent();
    // Six parameters per envelope in a row: ids 80 to 85 for Env1 and 86 to 91 for Env2, so a
    // block is six ids long.
    uint32_t id = 80;
    for (const char* block : {"1", "2"})
        for (const char* role : {"X0", "Y0", "X1", "Y1", "C0", "Count"})
            mParams[id++] = {std::string("Env") + block + "_" + role, {}, 0, 0.0f};
    std::string points;
    // The five point parameters are titled by their role. Count is left out of this loop because
    // the editor's element gives it a different title, "EnvelopLastActivePointIndex".
    for (const char* role : {"X0", "Y0", "X1", "Y1", "C0"})
        points += std::string(R"(<multiple_params param="Env1_)") + role + R"(" title=")" + role + R"("/>)";
    ASSERT_TRUE(Build(R"(<gui><components x="0" y="0" w="PW" h="PH">
        <loopablemultisegment title="Env" x="0" y="0" w="200" h="80" segment-color="FF4FC3F7" max-points="2" constrained-last-point="0" widgets-scale="0.25">)" +
                      points + R"(<multiple_params param="Env1_Count" title="EnvelopLastActivePointIndex"/></loopablemultisegment>
      </components><actions>
        <param_block_selector title="Sel" param="View" block-start-param="EnvBLOCK_IDX_X0"><smartcomponent title="Env"/></param_block_selector>
      </actions></gui>)"))
        << Error();
    auto& editor = dynamic_cast<BasicMultiPointEnvelopEditor&>(*Find("Env"));
    auto& selector = dynamic_cast<ParamBlockSelector&>(*mBuilder->GetAction("Sel"));
    std::vector<std::string> seen;
    DeclarativeUI::Slots receiver;
    // The flag is read inside the slot, at the moment the signal arrives. This fixes the order of
    // the selector's steps: the flag is set before the signal sends 1 and is already cleared when
    // it sends 0.
    receiver.RegisterSlot<void(int)>("Updating", DeclarativeUI::e_void_int, [&](int inOn) {
        seen.push_back(std::to_string(inOn) + (editor.mUpdatingParamBlock ? " told" : " not told"));
    });
    ASSERT_TRUE(DeclarativeUI::SignalConnector(selector, receiver).Connect("BlockUpdating", "Updating"));
    Choose("Sel", 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"1 told", "0 not told"}));
    // The first point's X has moved by one block, from 80 to 80 + 6 = 86, which is Env2_X0.
    EXPECT_EQ(editor.GetParamIdFromIdx(0), 86u);
}
