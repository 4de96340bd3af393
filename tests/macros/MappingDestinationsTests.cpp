// The reader of a mapping node: destinations with their envelopes, alternatives and layouts, and
// the instrument's links, display names, display rules and bipolar parameters; the node's errors.

#include "vodizivudo/src/Macros/ParamMappingInstrumentData.h"

#include "basictools/CException.h"
#include "basictools/xml_tools.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Corvane::VodizivUdo::Testing
{
namespace
{
// Reads the first element of the text as a mapping node.
struct Node
{
    explicit Node(const std::string& inXml) : mDocument(xml_tools::MakeDocumentFromText(inXml, false)) {}
    bool Read() { return LoadDefaultParams(*mDocument->first_node(), mDestinations, mInfo); }
    xml_tools::DocumentPtr mDocument;
    std::vector<MappingDest> mDestinations;
    InstrumentMappingInfo mInfo;
};

TEST(MappingDestinations, ADestinationWithItsEnvelopeAlternativesAndLayouts)
{
    // A discrete destination after a named continuous one is refused; a continuous one without
    // a name does not count. Step numbers 1 and 3 without 2 give one step.
    Node misordered(R"(<param><dest name="Cutoff"/><dest name="Detune" env_step1="0"/></param>)");
    EXPECT_THROW(misordered.Read(), CException);
    Node ordered(R"(<param><dest name="Detune" env_step1="0" env_step3="1"/><dest name="" min="0"/>
        <dest name="Level" env_step1="0.5"/></param>)");
    ASSERT_TRUE(ordered.Read());
    EXPECT_EQ(ordered.mDestinations[0].mEnvelope.mSteps, std::vector<std::string>{"0"});

    Node alone(R"(<param><dest name="Cutoff" display_name="Cut" display_param_name="CutLabel"
              selectable="0" min="0.2" max="x*2" env_ymid="0.3" if="Mode" discrete_value="1" value="0.5" param="CutoffA">
          <condition if="1" param="Always" env_step1="0"/>
          <condition if="0" param="Dropped"/>
          <condition if="Mode" param="Sample" sample_active="0"/>
          <condition if="Mode" value="0.5" param="R" display_name="Shown" else_param="Other" and_value="0.1"/>
          <condition if="Mode" value="0.5" param="P" and_if="A" and_value="0.2" and_greater_than="0.3"
                     and2_if="B" and2_not_value="0.4"/>
          <condition if="Mode" value="0.5" param="Q" and2_if="B" and2_value="0.4"/>
          <condition param="NoTest"/>
          <for from="1" to="2" idx2="IDX*2"><condition if="Osc_IDX_On" greater_than="0.5" param="P_IDX_IDX2"/></for>
          <for from="5" to="5"><condition if="1" param="Osc IDX2"/></for>
          <for from="3" to="1"><condition if="1" param="Never"/></for>
          <layout name="Tastra" param="CutoffAlt"/>
        </dest></param>)");
    ASSERT_TRUE(alone.Read());
    ASSERT_EQ(alone.mDestinations.size(), 1u);
    const MappingDest& dest = alone.mDestinations[0];
    EXPECT_EQ(dest.mName, "Cutoff");
    EXPECT_FALSE(dest.mSelectable);
    EXPECT_EQ(dest.mEnvelope.mMin, "0.2");
    EXPECT_EQ(dest.mEnvelope.mMax, "x*2");
    EXPECT_EQ(dest.mEnvelope.mEnvYMid, "0.3");
    EXPECT_FALSE(dest.IsDiscrete());
    ASSERT_EQ(dest.mLayouts.size(), 1u);
    EXPECT_EQ(dest.mLayouts[0].mParam, "CutoffAlt");

    std::vector<std::string> params;
    for (const MappingCondition& c : dest.mConditions)
        params.push_back(c.mParam);
    EXPECT_EQ(params, (std::vector<std::string>{"CutoffA", "Always", "Sample", "R", "P", "Q", "P_1_2", "P_2_4",
                                                "Osc 52"}));
    const auto& c = dest.mConditions;
    // The dest's own test: the first threshold present decides, the others are not read. An
    // alternative's envelope starts from the destination's and adds its own steps.
    EXPECT_EQ(c[0].mDiscreteValue, 1.0f);
    EXPECT_EQ(c[0].mValue, -1.0f);
    EXPECT_EQ(c[0].mEnvelope.mMin, "0.2");
    EXPECT_EQ(c[1].mEnvelope.mMax, "x*2");
    EXPECT_EQ(c[1].mEnvelope.mSteps, std::vector<std::string>{"0"});
    EXPECT_TRUE(c[2].mSampleActive);
    // "and_value" without "and_if" is not read; the else name falls back to the display name.
    EXPECT_EQ(c[3].mAndValue, -1.0f);
    EXPECT_EQ(c[3].mElseDisplayName, "Shown");
    EXPECT_EQ(c[4].mAndValue, 0.2f);
    EXPECT_EQ(c[4].mAndGreaterThan, 0.3f);
    EXPECT_EQ(c[4].mAnd2If, "B");
    EXPECT_EQ(c[4].mAnd2NotValue, 0.4f);
    EXPECT_TRUE(c[5].mAnd2If.empty());
    EXPECT_EQ(c[6].mIfParam, "Osc_1_On");
    EXPECT_EQ(c[6].mGreaterThan, 0.5f);

    // Rules from the destination: its alternatives' names first (the dest's own test reads its
    // display name too), then its own, with its label.
    std::vector<std::string> rules;
    for (const ParamDisplayRule& rule : alone.mInfo.mDisplayRules)
        rules.push_back(rule.mParam + "=" + rule.mDisplayName + ":" + std::to_string(rule.mCondDiscreteValue));
    EXPECT_EQ(rules, (std::vector<std::string>{"CutoffA=Cut:-1", "R=Shown:-1", "Other=Shown:-1", "Cutoff=Cut:-1"}));
    ASSERT_EQ(alone.mInfo.mDisplayNames.size(), 1u);
    EXPECT_EQ(alone.mInfo.mDisplayNames[0].mDisplayParamName, "CutLabel");
}

TEST(MappingDestinations, TheInstrumentsRulesOfANode)
{
    Node node(R"(<param>
        <link name="Cutoff" linked_param="Filter_On" linked_value="1" linked_if_value="0"/>
        <link name="Drive" linked_param="Drive_On" linked_value="0.5" linked_param2="Other"/>
        <link name="Pan" linked_param="Pan_On" linked_value="1" linked_param2="Width" linked_value2="0.25"
              linked_if_value2="1"/>
        <link name="Incomplete" linked_param="X"/>
        <names name="Cutoff" display_param_name="CutLabel"/>
        <names name="Incomplete"/>
        <display param="Cutoff" display_name="Cut"/>
        <display param="Cutoff" display_name="HP" cond_param="Type" cond_discrete_value="2"/>
        <for from="1" to="2"><display param="Osc_IDX" display_name="Osc" cond_param="Mode_IDX" cond_discrete_value="3"/>
          <display param="Incomplete" display_name="X"/><bipolar name="Osc_IDX_Pitch"/></for>
        <for to="2"><bipolar name="Never"/></for>
        <bipolar name="Detune"/>
      </param>)");
    // No destination: false, and the rules are read all the same.
    node.mInfo.mBipolarParams = {"from an earlier node"};
    EXPECT_FALSE(node.Read());
    ASSERT_EQ(node.mInfo.mLinks.size(), 3u);
    EXPECT_EQ(node.mInfo.mLinks[0].mLinkedIfValue, 0.0f);
    // A second parameter without its value keeps the second pair unset.
    EXPECT_TRUE(node.mInfo.mLinks[1].mLinkedParam2.empty());
    EXPECT_EQ(node.mInfo.mLinks[1].mLinkedValue2, 1.0f);
    EXPECT_EQ(node.mInfo.mLinks[2].mLinkedParam2, "Width");
    EXPECT_EQ(node.mInfo.mLinks[2].mLinkedValue2, 0.25f);
    EXPECT_EQ(node.mInfo.mLinks[2].mLinkedIfValue2, 1.0f);
    EXPECT_EQ(node.mInfo.mDisplayNames.size(), 1u);
    std::vector<std::string> rules;
    for (const ParamDisplayRule& rule : node.mInfo.mDisplayRules)
        rules.push_back(rule.mParam + "=" + rule.mDisplayName + "|" + rule.mCondParam + ":" +
                        std::to_string(rule.mCondDiscreteValue));
    EXPECT_EQ(rules, (std::vector<std::string>{"Cutoff=Cut|:0", "Cutoff=HP|Type:2", "Osc_1=Osc|Mode_1:3",
                                               "Osc_2=Osc|Mode_2:3"}));
    EXPECT_EQ(node.mInfo.mBipolarParams, (std::vector<std::string>{"Detune", "Osc_1_Pitch", "Osc_2_Pitch"}));

    // Each node replaces all four lists.
    Node empty("<param/>");
    empty.mInfo = node.mInfo;
    EXPECT_FALSE(empty.Read());
    EXPECT_TRUE(empty.mInfo.mLinks.empty());
    EXPECT_TRUE(empty.mInfo.mDisplayRules.empty());
    EXPECT_TRUE(empty.mInfo.mBipolarParams.empty());
    EXPECT_TRUE(empty.mInfo.mDisplayNames.empty());
}

TEST(MappingDestinations, ErrorsOfANode)
{
    std::string steps31;
    for (int n = 1; n <= 31; ++n)
        steps31 += " env_step" + std::to_string(n) + "=\"0\"";
    std::string steps20, steps12;
    for (int n = 1; n <= 20; ++n)
        steps20 += " env_step" + std::to_string(n) + "=\"0\"";
    for (int n = 1; n <= 12; ++n)
        steps12 += " env_step" + std::to_string(n) + "=\"0\"";
    struct Case
    {
        const char* mWhat;
        std::string mXml;
        bool mThrows;
    };
    const Case cases[] = {
        {"31 steps", "<param><dest name=\"a\"" + steps31 + "/></param>", false},
        {"32 steps", "<param><dest name=\"a\"" + steps31 + " env_step32=\"1\"/></param>", true},
        {"inherited and own steps", "<param><dest name=\"a\"" + steps20 + "><condition if=\"1\" param=\"b\"" +
                                        steps12 + "/></dest></param>",
         true},
        {"a dest without name", "<param><dest display_name=\"a\"/></param>", true},
        {"a layout without param", "<param><dest name=\"a\"><layout name=\"x\"/></dest></param>", true},
        {"a for of a dest without to", "<param><dest name=\"a\"><for from=\"1\"/></dest></param>", true},
        {"selectable not a truth", "<param><dest name=\"a\" selectable=\"yes\"/></param>", true},
        {"a threshold not a number", "<param><dest name=\"a\"><condition if=\"p\" value=\"x\" param=\"b\"/></dest></param>",
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        Node node(c.mXml);
        if (c.mThrows)
            EXPECT_ANY_THROW(node.Read());
        else
            EXPECT_TRUE(node.Read());
    }
    // A threshold that is no number is the standard conversion's error.
    Node number("<param><dest name=\"a\"><condition if=\"p\" value=\"x\" param=\"b\"/></dest></param>");
    EXPECT_THROW(number.Read(), std::invalid_argument);
}

} // namespace
} // namespace Corvane::VodizivUdo::Testing
