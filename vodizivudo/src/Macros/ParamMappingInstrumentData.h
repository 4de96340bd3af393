#pragma once
// What a mapping node of the mapping configuration says: the destinations a mapping source
// drives by default (with their range and curve texts, steps, conditional alternatives and
// layouts), and the instrument's link rules, display names, display rules and bipolar
// parameters. The texts are kept as written; the manager turns them into values when it applies
// a mapping. Nothing here keeps state between reads.
//
// A mapping node:
//   <param name="Knob" dest_slot="current">
//     <dest name="Cutoff" display_name="Cut" min="0.2" env_step1="0" env_step2="1">
//       <condition if="Filter_Type" discrete_value="2" param="Cutoff_HP"/>
//       <for from="1" to="2" idx2="IDX*2"><condition if="Osc_IDX_On" value="1" param="Osc_IDX2"/></for>
//       <layout name="Tastra" param="Cutoff_Alt"/>
//     </dest>
//     <link name="Cutoff" linked_param="Filter_On" linked_value="1"/>
//     <names name="Cutoff" display_param_name="Filter_Label"/>
//     <display param="Cutoff" display_name="Cut" cond_param="Filter_Type" cond_discrete_value="1"/>
//     <bipolar name="Detune"/>
//     <for from="1" to="2"><bipolar name="Osc_IDX_Pitch"/></for>
//   </param>

#include <cstdint>
#include <string>
#include <vector>

namespace rapidxml
{
template <class Ch>
class xml_node;
template <class Ch>
class xml_attribute;
}

namespace Corvane::VodizivUdo
{

// The range and curve texts of a destination (numbers or formulas); steps make it discrete.
struct MappingEnvelope
{
    std::string mMin;
    std::string mMax;
    std::string mEnvYMin;
    std::string mEnvXMid;
    std::string mEnvYMid;
    std::string mEnvYMax;
    std::vector<std::string> mSteps;   // at most kMaxEnvelopeSteps
};
constexpr size_t kMaxEnvelopeSteps = 31;

// One conditional alternative of a destination: when the tested parameters say so, mParam is
// the destination instead. Thresholds of -1 are unset.
struct MappingCondition
{
    std::string mIfParam;   // "1": always applies
    float mValue = -1.0f;
    float mGreaterThan = -1.0f;
    float mLessThan = -1.0f;
    float mDiscreteValue = -1.0f;
    float mNotDiscreteValue = -1.0f;
    bool mSampleActive = false;
    std::string mParam;
    std::string mDisplayName;
    std::string mAndIf;
    float mAndDiscreteValue = -1.0f;
    float mAndNotDiscreteValue = -1.0f;
    float mAndValue = -1.0f;
    float mAndNotValue = -1.0f;
    float mAndGreaterThan = -1.0f;
    float mAndLessThan = -1.0f;
    std::string mAnd2If;
    float mAnd2Value = -1.0f;
    float mAnd2NotValue = -1.0f;
    float mAnd2DiscreteValue = -1.0f;
    float mAnd2NotDiscreteValue = -1.0f;
    std::string mElseParam;
    std::string mElseDisplayName;
    MappingEnvelope mEnvelope;
};

// The destination a hardware layout of that name uses instead.
struct MappingLayout
{
    std::string mName;
    std::string mParam;
};

// A destination a family offers by default ("dest").
struct MappingDest
{
    std::string mName;
    std::string mDisplayName;
    std::string mDisplayParamName;
    bool mSelectable = true;
    MappingEnvelope mEnvelope;
    std::vector<MappingCondition> mConditions;
    std::vector<MappingLayout> mLayouts;

    bool IsDiscrete() const { return !mEnvelope.mSteps.empty(); }
};

// When the parameter mName is moved through a mapping, mLinkedParam is set to mLinkedValue (only
// while it holds mLinkedIfValue, when that is set), and likewise the second pair.
struct MappingLink
{
    std::string mName;
    std::string mLinkedParam;
    float mLinkedValue = 1.0f;
    float mLinkedIfValue = -1.0f;
    std::string mLinkedParam2;
    float mLinkedValue2 = 1.0f;
    float mLinkedIfValue2 = -1.0f;
};

struct ParamDisplayName
{
    std::string mName;
    std::string mDisplayParamName;
};

struct ParamDisplayRule
{
    std::string mParam;
    std::string mDisplayName;
    std::string mCondParam;
    int32_t mCondDiscreteValue = 0;
};

// One of the instrument's default macros: its destinations, its name (or the parameter whose
// text names it).
struct MappingMacro
{
    std::vector<MappingDest> mDests;
    std::string mName;
    std::string mDisplayParamName;
};

// The rules of one instrument; each mapping node read for it replaces all four lists.
struct InstrumentMappingInfo
{
    std::vector<MappingLink> mLinks;
    std::vector<ParamDisplayName> mDisplayNames;
    std::vector<ParamDisplayRule> mDisplayRules;
    std::vector<std::string> mBipolarParams;
};

// An attribute's text (empty when absent); a required one's (CException when absent).
std::string MappingAttributeText(const rapidxml::xml_attribute<char>* inAttribute);
std::string MappingRequiredAttribute(const rapidxml::xml_node<char>& inNode, const char* inName);

// Reads the "dest" children of a mapping node into outDestinations (replaced) and the node's
// rules into ioInfo (its four lists replaced); true when a destination was read. Errors of the
// node throw CException; a malformed number throws std::invalid_argument or std::out_of_range.
bool LoadDefaultParams(const rapidxml::xml_node<char>& inNode, std::vector<MappingDest>& outDestinations,
                       InstrumentMappingInfo& ioInfo);
// One alternative (the "dest" element itself or a "condition"); false when the element describes
// none. inLoop and inLoop2 replace "IDX" and "IDX2" in the parameter names (-1: none).
bool ReadMappingCondition(const rapidxml::xml_node<char>& inElement, MappingCondition& ioCondition, int32_t inLoop,
                          int32_t inLoop2);
// The envelope attributes of an element over ioEnvelope; the number of steps.
size_t ReadMappingEnvelope(const rapidxml::xml_node<char>& inElement, MappingEnvelope& ioEnvelope);

} // namespace Corvane::VodizivUdo
