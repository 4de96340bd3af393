// The walk of parameter lists: blocks and their naming, conditions, included parameter files,
// block-index placeholders and the ordering rules.

#include "ParamsTestUtils.h"
#include "basictools/CException.h"

#include <gtest/gtest.h>

using namespace ParamsTest;
using namespace Corvane::VodizivUdo;

namespace
{
// The declared VST parameters in order (the reserved ones start with the two mandatory ones).
std::vector<std::string> DeclaredNames(const LoadResult& inResult)
{
    // Collection stops at the first reserved name, so the lists expected by the tests hold just
    // what their own XML declares, in table order. The table must exist, so callers assert the
    // result code first.
    std::vector<std::string> names;
    for (const ParamDescriptor& descriptor : inResult.mTable->GetVstDescriptors())
    {
        if (descriptor.mName == "VST3_CtrlAllSoundsOff")
            break;
        names.push_back(descriptor.mName);
    }
    return names;
}

// Returns the exception message without its trailing location, or "no error" when the replacement
// succeeds, so a missing exception shows up as a plain text mismatch.
std::string BlockError(const std::string& inTemplate, const std::string& inName, int32_t inOffset)
{
    try
    {
        ContentLoader::ReplaceBlockIndexes(inTemplate, inName, inOffset);
    }
    catch (const Corvane::CException& error)
    {
        const std::string what = error.what();
        return what.substr(0, what.rfind('('));
    }
    return "no error";
}
} // namespace

TEST(BlockWalk, InstanceNames)
{
    struct Case
    {
        std::string mVst;
        std::vector<std::string> mNames;
    };
    // Instances count from 1 unless firstblock says otherwise, and a block without nbblock gets no
    // number. The index in block1_name counts from 0, so it renames the second instance, Osc2, to
    // Sub. An empty parameter name leaves the block name without its trailing "_". Conditions are
    // truncated to whole numbers: 0.9 is off and 1.5 is on.
    const Case cases[] = {
        {"<block name=\"Osc\" nbblock=\"3\"><param name=\"Level\"/></block>", {"Osc1_Level", "Osc2_Level", "Osc3_Level"}},
        {"<block name=\"Osc\" nbblock=\"3\" firstblock=\"0\"><param name=\"L\"/></block>", {"Osc0_L", "Osc1_L", "Osc2_L"}},
        {"<block name=\"Osc\"><param name=\"L\"/></block>", {"Osc_L"}},
        {"<block name=\"Osc\" nbblock=\"2\" underscore=\"false\"><param name=\"L\"/></block>", {"Osc1L", "Osc2L"}},
        {"<block name=\"Osc\" nbblock=\"2\"><block name=\"Env\" nbblock=\"2\"><param name=\"A\"/></block></block>",
         {"Osc1_Env1_A", "Osc1_Env2_A", "Osc2_Env1_A", "Osc2_Env2_A"}},
        {"<block name=\"Osc\" nbblock=\"3\" block1_name=\"Sub\"><param name=\"L\"/></block>", {"Osc1_L", "Sub_L", "Osc3_L"}},
        {"<block name=\"Osc\" nbblock=\"2\" name_list=\"Names\"><param name=\"L\"/></block>", {"Left_L", "Right_L"}},
        {"<block name=\"B\" nbblock=\"0\"><param name=\"L\"/></block>", {}},
        {"<block name=\"Osc\"><param name=\"\"/></block>", {"Osc"}},
        // A nameless single block with a group passes on a prefix that already ends in "_".
        {"<block name=\"Osc\"><block name=\"\" group_name=\"G\"><param name=\"L\"/></block></block>", {"Osc_L"}},
        {"<if constant=\"0\"><param name=\"No\"/></if><if constant=\"0.9\"><param name=\"No2\"/></if>"
         "<if constant=\"1.5\"><param name=\"Yes\"/></if><if constant=\"ON\"><param name=\"Const\"/></if>",
         {"Yes", "Const"}},
    };
    LogCapture log;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mVst);
        ScratchFolder folder;
        // The last argument holds root nodes shared by all cases: the list behind name_list, and
        // ON, a string constant whose text names another constant, so the condition resolves ON to
        // ONE and then to 1.
        const LoadResult result =
            LoadMain(folder, c.mVst, "",
                     "<constants><double name=\"ONE\" value=\"1\"/><string name=\"ON\" value=\"ONE\"/></constants>"
                     "<item_list name=\"Names\"><item text=\"Left\"/><item text=\"Right\"/></item_list>");
        // An assertion rather than an expectation, because a failed load may leave no table for
        // DeclaredNames to walk.
        ASSERT_EQ(result.mCode, 1) << log.All();
        EXPECT_EQ(DeclaredNames(result), c.mNames);
    }
}

TEST(BlockWalk, DisplayNamesGroupsAndEngineNames)
{
    LogCapture log;
    ScratchFolder folder;
    // Each block here exercises one naming rule. IDX_Nothing refers to a block that does not
    // exist, yet the load succeeds because both instances of Empty have a display name of their
    // own that replaces it.
    const LoadResult r = LoadMain(
        folder,
        "<block name=\"Osc\" nbblock=\"2\"><block name=\"Env\" nbblock=\"2\"><param name=\"A\"/></block></block>"
        "<block name=\"Line\" nbblock=\"2\" underscore=\"0\"><block name=\"Stage\" nbblock=\"1\"><param name=\"B\"/></block></block>"
        "<block name=\"Fx\" nbblock=\"2\" display_name=\"Effect \" block_procname=\"FX\"><param name=\"Mix\" "
        "processor_paramname=\"Dry\"/></block>"
        "<block name=\"Empty\" nbblock=\"2\" display_name=\"IDX_Nothing\" block0_displayname=\"\" block1_displayname=\"Second\">"
        "<param name=\"C\"/></block>"
        "<block name=\"Grp\" parent_group_name=\"Top\" group_name=\"Inner\"><param name=\"D\"/></block>"
        "<block name=\"NoPre\" block_procname_no_prefix=\"1\"><param name=\"E\" processor_paramname=\"Raw\"/></block>",
        "");
    ASSERT_EQ(r.mCode, 1) << log.All();
    EXPECT_EQ(r.Find("Osc1_Env2_A")->mDisplayName, "Osc1 Env2 A");
    // With two nested blocks the outer instance becomes the parent group and the inner one the
    // group.
    EXPECT_EQ(r.Find("Osc1_Env2_A")->mParentGroupName, "Osc1");
    EXPECT_EQ(r.Find("Osc1_Env2_A")->mGroupName, "Env2");
    // Without the underscore join the display parts are joined without a blank.
    EXPECT_EQ(r.Find("Line2Stage_B")->mDisplayName, "Line2Stage B");
    // The instance number follows the display name directly, so the blank inside "Effect " is what
    // separates the two: "Effect " + "2", then a blank and "Mix".
    EXPECT_EQ(r.Find("Fx2_Mix")->mDisplayName, "Effect 2 Mix");
    // The engine name is built apart from the parameter name: FX and the number 2 from
    // block_procname, joined by "_" to Dry from processor_paramname. The block's own name Fx does
    // not appear.
    EXPECT_EQ(r.Find("Fx2_Mix")->mProcessorParamName, "FX2_Dry");
    // A single block level fills the parent group, and the inner group stays empty.
    EXPECT_EQ(r.Find("Fx1_Mix")->mGroupName, "");
    EXPECT_EQ(r.Find("Fx1_Mix")->mParentGroupName, "Effect 1");
    // An empty per-instance display name drops the block part together with its blank, so no
    // leading space remains before "C".
    EXPECT_EQ(r.Find("Empty1_C")->mDisplayName, "C");
    EXPECT_EQ(r.Find("Empty2_C")->mDisplayName, "Second C");
    // Explicit group attributes win over the names that would otherwise come from the nesting.
    EXPECT_EQ(r.Find("Grp_D")->mParentGroupName, "Top");
    EXPECT_EQ(r.Find("Grp_D")->mGroupName, "Inner");
    // With block_procname_no_prefix set, the engine sees the bare processor_paramname, while the
    // parameter itself keeps its prefix NoPre_.
    EXPECT_EQ(r.Find("NoPre_E")->mProcessorParamName, "Raw");
}

TEST(BlockWalk, WalkErrors)
{
    struct Case
    {
        std::string mVst;
        std::string mError;
    };
    // Counts are formulas, so "2-3" arrives as -1 and "1/0" as an infinite value that no integer
    // can hold. The parameter limit applies to products and sums of blocks: 1024 * 1024 is exactly
    // 1048576, and the 1024 parameters of the block before it push the total over. The text for
    // missing.xml stops at the quote because the path after it depends on the scratch folder.
    const Case cases[] = {
        {"<block name=\"B\" nbblock=\"2-3\"><param name=\"L\"/></block>", "Bad nbblock in block B: -1"},
        {"<block nbblock=\"1\"><param name=\"L\"/></block>", "Attribute (name) required not defined"},
        {"<if constant=\"2\"><param name=\"L\"/></if>", "<if>: constant must evaluate to 0 or 1."},
        {"<if><param name=\"L\"/></if>", "if: Attribute (constant) required not defined"},
        {"<group><param name=\"L\"/></group>", "Node not enabled group under parent vst"},
        {"<block name=\"B\" underscore=\"maybe\"><param name=\"L\"/></block>",
         "Invalid argument for attribute underscore in node B"},
        {"<block name=\"B\" nbblock=\"2\" name_list=\"Nope\"><param name=\"L\"/></block>",
         "can't find item_list Nope for block B"},
        {"<block name=\"B\" nbblock=\"3\" display_name_list=\"Two\"><param name=\"L\"/></block>",
         "item_list Two has 2 values but block B expects 3"},
        {"<block name=\"B\" nbblock=\"1e9\"><param name=\"L\"/></block>", "Unknown operator 'e', did you mean 'eq' ?"},
        {"<block name=\"B\" nbblock=\"1/0\"><param name=\"L\"/></block>", "Value out of range for an integer: 1/0"},
        // Counts that would reserve room for billions of parameters.
        {"<block name=\"B\" nbblock=\"65537\"><param name=\"L\"/></block>", "Bad nbblock in block B: 65537"},
        {"<block name=\"A\" nbblock=\"60000\"><block name=\"B\" nbblock=\"60000\"><param name=\"L\"/></block></block>",
         "More than 1048576 parameters in vst"},
        {"<block name=\"A\" nbblock=\"1024\"><param name=\"L\"/></block>"
         "<block name=\"B\" nbblock=\"1024\"><block name=\"C\" nbblock=\"1024\"><param name=\"L\"/></block></block>",
         "More than 1048576 parameters in vst"},
        {"<block name=\"B\" nbblock=\"2\"><param name=\"L\" display_name=\"IDX_Osc\"/></block>",
         "Couldn't find idx in block Osc for parameter B1_L"},
        {"<xmlfile_parameters filename=\"missing.xml\"/>", "xml file '"},
    };
    LogCapture log;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mVst);
        ScratchFolder folder;
        const LoadResult result =
            LoadMain(folder, c.mVst, "", "<item_list name=\"Two\"><item text=\"a\"/><item text=\"b\"/></item_list>");
        EXPECT_EQ(result.mCode, 2);
        // The capture outlives the single cases, so the search text joins the file path to the
        // message. Whatever follows the message, such as the source location, is not compared.
        EXPECT_TRUE(log.Contains("[XML] Error on parse file " + result.mPath + " : " + c.mError)) << log.All();
    }
}

TEST(BlockWalk, IncludedParameterFiles)
{
    LogCapture log;
    ScratchFolder folder;
    // The included file brings its own constant, list and mapping table, and its parameters use
    // them at once: VOICES sets the count of the block further down in the same file.
    folder.Write("parts/osc.xml",
                 "<rootnode><constants><double name=\"VOICES\" value=\"2\"/></constants>"
                 "<item_list name=\"Shapes\"><item text=\"Sine\"/><item text=\"Square\"/></item_list>"
                 "<mapping-table name=\"Curve\" values=\"1,2,4\"/>"
                 "<param name=\"Shape\"><item_list name=\"Shapes\"/></param>"
                 "<param name=\"Drive\" mapping-table=\"Curve\"/>"
                 "<block name=\"Voice\" nbblock=\"VOICES\"><param name=\"Gain\"/></block></rootnode>");
    // The include sits inside a block, so its parameters get the prefix "Osc_"; a count of 1 adds
    // no number. After stands outside the block and can still refer to Shapes.
    const LoadResult r =
        LoadMain(folder,
                 "<block name=\"Osc\" nbblock=\"1\"><xmlfile_parameters filename=\"parts/osc.xml\"/></block>"
                 "<param name=\"After\"><item_list name=\"Shapes\"/></param>",
                 "");
    ASSERT_EQ(r.mCode, 1) << log.All();
    EXPECT_NE(r.Find("Osc_Voice2_Gain"), nullptr);
    EXPECT_EQ(r.Find("Osc_Shape")->mItemList->mTexts.size(), 2u);
    // The list of the included file stays known after it.
    EXPECT_EQ(r.Find("After")->mItemList, r.Find("Osc_Shape")->mItemList);
    // A curve defined in the included file is resolved like one from the main document.
    EXPECT_EQ(r.Find("Osc_Drive")->mMapping.kind, Corvane::MappingTools::MappingKind::Reference);
}

TEST(BlockWalk, RepeatedIncludeRegistersItsListsAgain)
{
    // An included file's lists are registered each time the file is walked.
    LogCapture log;
    ScratchFolder folder;
    folder.Write("part.xml", "<rootnode><item_list name=\"L\"><item text=\"a\"/></item_list><param name=\"P\"/></rootnode>");
    // Two instances of B walk part.xml twice, and the second walk meets the list L that the first
    // one registered. A file that defines lists can therefore not be included from a block with
    // more than one instance.
    const LoadResult r = LoadMain(folder, "<block name=\"B\" nbblock=\"2\"><xmlfile_parameters filename=\"part.xml\"/></block>");
    EXPECT_EQ(r.mCode, 2);
    EXPECT_TRUE(log.Contains("Duplicated Item List name L"));
}

TEST(BlockWalk, IndexesAndAutomatablePrefix)
{
    LogCapture log;
    ScratchFolder folder;
    // Both lists contain a read-only parameter, to show that it takes up an index like its
    // neighbours.
    const LoadResult r = LoadMain(folder, "<param name=\"A\"/><param name=\"B\" automatable=\"0\"/>",
                                  "<param name=\"I\"/><param name=\"J\" automatable=\"0\"/><param name=\"K\"/>");
    ASSERT_EQ(r.mCode, 1) << log.All();
    EXPECT_EQ(r.IndexOf("A"), 0u);
    EXPECT_EQ(r.IndexOf("B"), 1u);
    // Internal parameters count from 0x80000000, so the top bit tells them apart from VST ones. J
    // takes the second place although it is not automatable, which puts K at offset 2.
    EXPECT_EQ(r.IndexOf("I"), 0x80000000u);
    EXPECT_EQ(r.IndexOf("K"), 0x80000002u);
    // The VST list names its parameters up to the first read-only one.
    EXPECT_TRUE(log.Contains("VST Parameters:\n0: A\n"));
}

TEST(BlockWalk, ReplaceBlockIndexes)
{
    // The placeholder IDX_Osc is replaced by the digits that follow "Osc" in the parameter name,
    // here 2.
    EXPECT_EQ(ContentLoader::ReplaceBlockIndexes("Mod_IDX_Osc", "Osc2_Shape", 0), "Mod_2");
    // The offset is added to the number found: 2 - 1 gives 1.
    EXPECT_EQ(ContentLoader::ReplaceBlockIndexes("Mod_IDX_Osc", "Osc2_Shape", -1), "Mod_1");
    // The number comes from Osc3, although the name also begins with "Osc" as part of OscMode.
    EXPECT_EQ(ContentLoader::ReplaceBlockIndexes("IDX_Osc", "OscMode_Osc3", 0), "3");
    // A block name ends where the next "IDX_" begins, so neighbouring placeholders are replaced
    // one by one and their digits run together: 12 and 4 give "124".
    EXPECT_EQ(ContentLoader::ReplaceBlockIndexes("IDX_OscIDX_Env", "Osc12_Env4", 0), "124");
    EXPECT_EQ(ContentLoader::ReplaceBlockIndexes("plain text", "X", 0), "plain text");
    EXPECT_EQ(BlockError("Mod_IDX_Osc", "Shape", 0), "Couldn't find idx in block Osc for parameter Shape");
    EXPECT_EQ(BlockError("IDX__x", "Osc1", 0), "Empty block name in 'IDX__x' for parameter Osc1");
    // The block name is present but no digits follow it, which is a different error from an absent
    // block; the quoted index is therefore empty.
    EXPECT_EQ(BlockError("IDX_Osc", "Lfo_Osc", 0), "Bad block index for parameter Lfo_Osc: ");
    // Eleven digits exceed an int32, and the conversion must refuse them instead of wrapping round
    // to some valid-looking index.
    EXPECT_EQ(BlockError("IDX_Osc", "Osc99999999999", 0), "Bad block index for parameter Osc99999999999: 99999999999");
}
