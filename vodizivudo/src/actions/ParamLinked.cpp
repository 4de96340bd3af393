#include "vodizivudo/src/actions/ParamLinked.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "basictools/xml_tools.h"
#include "vodizivudo/src/Params/ParameterDescriptors.h"
#include "vodizivudo/src/actions/RuleSupport.h"

namespace Corvane::VodizivUdo
{

namespace
{
using Node = rapidxml::xml_node<char>;
using namespace RuleSupport;

bool XmlBool(const Node& inNode, const char* inName)
{
    const rapidxml::xml_attribute<char>* attribute = inNode.first_attribute(inName);
    return attribute != nullptr && xml_tools::ParseBool(std::string_view(attribute->value(), attribute->value_size()),
                                                        std::string_view(inNode.name(), inNode.name_size()), inName);
}
} // namespace

std::unique_ptr<ParamLinked> ParamLinked::Create(const RuleCreation& inCreation)
{
    const Node& node = inCreation.mNode;
    if (XmlBool(node, "orvisk"))
        return nullptr;
    std::unique_ptr<ParamLinked> rule(new ParamLinked(inCreation.mHost));
    if (const auto link = FindResolved(node, "link", inCreation.mShared))
    {
        rule->mLinkId = IdOf(inCreation, *link);
        if (!inCreation.mHost.GetParamDescOrDefault(rule->mLinkId).mDefaultValue.IsFloat())
            throw CException("[ParamLinked] Link param must be a float param", __FILE__, __LINE__);
    }
    rule->mUnidirectional = BoolAttribute(node, "unidirectional", inCreation.mShared, false);
    for (const Node* child = node.first_node(); child != nullptr; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string_view element(child->name(), child->name_size());
        if (element != "param")
            throw CException("[ParamLinked] Unknown node " + std::string(element), __FILE__, __LINE__);
        const uint32_t id = IdOf(inCreation, RequiredResolved(*child, "name", inCreation.mShared));
        const bool reverse = XmlBool(*child, "reverse");
        const bool master = XmlBool(*child, "master");
        const bool slotZero = (id & ~kInternalParamBit) < kParamIdSlotFactor;
        if (!slotZero && reverse)
        {
            const ParamDescriptor& descriptor = inCreation.mHost.GetParamDescOrDefault(id);
            if (descriptor.mTransmission != kNotTransmitted)
                throw CException("Reversed ParamLinked must be used with vst non transmitted to processor only",
                                 __FILE__, __LINE__);
            if (descriptor.IsAutomatable())
                throw CException("Reversed ParamLinked must be used with vst non automatable only", __FILE__, __LINE__);
            bool hasMaster = false;
            for (const Member& member : rule->mMembers)
                hasMaster = hasMaster || member.mMaster;
            if (!hasMaster)
                throw CException("Reversed ParamLinked must be associated with a master parameter", __FILE__, __LINE__);
        }
        if (slotZero)
        {
            if (!IsInternalIndex(id))
                throw CException("ParamLinked must be used with internal parameters only", __FILE__, __LINE__);
            if (reverse && rule->mLinkId != kNoId)
                throw CException("[ParamLinked] reverse and link_param does not work well together", __FILE__,
                                 __LINE__);
        }
        rule->mMembers.push_back({id, reverse, master});
    }
    if (rule->mMembers.empty())
        throw CException("[ParamLinked] Found no parameters to link ", __FILE__, __LINE__);
    if (rule->mLinkId != kNoId)
        inCreation.mHost.AttachParamAction(rule->mLinkId, rule.get());
    for (const Member& member : rule->mMembers)
        inCreation.mHost.AttachParamAction(member.mParamId, rule.get());
    if (rule->mLinkId == kNoId)
        rule->mActive = true;
    return rule;
}

bool ParamLinked::IsMaster(uint32_t inParamId) const
{
    for (const Member& member : mMembers)
        if (member.mParamId == inParamId && member.mMaster)
            return true;
    return false;
}

void ParamLinked::OnParamChanged(uint32_t inParamId, const ParamValue& inValue, int32_t inSource)
{
    if (mPropagating)
    {
        // The group's own writes come back through the other members and end here. The
        // parameter being passed on coming back means rules answer each other.
        if (inParamId == mPropagatingId)
            CLOG("internal", 4, "[ParamLinked] param ", inParamId,
                 " came back to its group through other rules: not passed on again");
        return;
    }
    if (mUnidirectional)
    {
        for (const Member& member : mMembers)
            if (member.mParamId == inParamId)
            {
                if (!member.mMaster)
                    return;
                break;
            }
    }
    mPropagating = true;
    mPropagatingId = inParamId;
    struct Clear
    {
        ParamLinked& mRule;
        ~Clear()
        {
            mRule.mPropagating = false;
            mRule.mPropagatingId = 0;
        }
    } clear{*this};
    if (mHost.IsPresetLoadInProgress())
    {
        if (inParamId == mLinkId)
            mActive = FloatOf(inValue) > 0.0f;
        if (!IsMaster(inParamId))
            return;
    }
    if (inParamId == mLinkId)
    {
        if (!inValue.IsFloat())
        {
            FloatOf(inValue);
            mActive = false;
            return;
        }
        const bool on = inValue.GetFloat() > 0.0f;
        if (on == mActive)
            return;
        mActive = on;
        if (!on)
            return;
        const float first = mHost.GetParamValue(mMembers.front().mParamId);
        for (const Member& member : mMembers)
        {
            mHost.BeginRuleEdit(member.mParamId);
            mHost.SetParamValueWithSource(uint32_t(inSource), member.mParamId, ParamValue(first));
            mHost.EndRuleEdit(member.mParamId);
        }
        return;
    }
    if (!mActive)
        return;
    Propagate(inParamId, inValue, inSource);
}

void ParamLinked::Propagate(uint32_t inParamId, const ParamValue& inValue, int32_t inSource)
{
    bool reversedSource = false;
    for (const Member& member : mMembers)
        if (member.mParamId == inParamId)
            reversedSource = member.mReverse;
    const bool bracket = !(inSource == 8 || IsLoadSource(inSource) || mHost.IsPresetLoadInProgress() ||
                           mHost.IsRestoringStateFromPreset() || mHost.IsBuildingAnySlotGui());
    const float value = FloatOf(inValue);
    for (const Member& member : mMembers)
    {
        if (member.mParamId == inParamId)
            continue;
        if (bracket)
            mHost.BeginRuleEdit(member.mParamId);
        const float written = member.mReverse != reversedSource ? 1.0f - value : value;
        mHost.SetParamValueIfChanged(uint32_t(inSource), member.mParamId, ParamValue(written));
        if (bracket)
            mHost.EndRuleEdit(member.mParamId);
    }
}

void ParamLinked::ReapplyAll()
{
    for (const Member& member : mMembers)
        OnParamChanged(member.mParamId, ParamValue(mHost.GetParamValue(member.mParamId)), kPresetLoadSource);
}

} // namespace Corvane::VodizivUdo
