#include "vodizivudo/src/actions/ParamGroupRule.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "basictools/XMLUtils.h"
#include "basictools/stlutils/StringUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

namespace Corvane::VodizivUdo
{

std::vector<uint32_t> ParamGroupRule::ReadParamIds(const RuleCreation& inCreation)
{
    std::vector<uint32_t> ids;
    JuceCorvaneLib::ForEachChildNode(
        inCreation.mNode, inCreation.mShared, "multiple_params",
        [&](rapidxml::xml_node<char>& inChild) {
            const rapidxml::xml_attribute<char>* param = XMLUtils::FindAttribute("param", &inChild, nullptr);
            XMLUtils::CheckRequiredAttribute(param, __FILE__, __LINE__, "param", "");
            const std::string_view text(param->value(), param->value_size());
            const auto& constants = inCreation.mShared.mStringConstants;
            const std::string name = inCreation.mShared.mNewerSyntax ? ResolveStringMacros(text, constants)
                                                                     : ApplyStringConstants(text, constants);
            const uint32_t id = inCreation.mNameToId ? inCreation.mNameToId(name) : 0xFFFFFFFFu;
            if (id == 0xFFFFFFFFu)
                throw CException("ParamForcer: unknown param ", __FILE__, __LINE__);
            ids.push_back(id);
        },
        0);
    return ids;
}

bool ParamGroupRule::IsFeedback(uint32_t inParamId, uint32_t inSource) const
{
    if (!mAnswering)
        return false;
    CLOG("internal", 4, "Parameter rule ", mActionId, " and rule ", inSource, " keep answering each other on param ",
         inParamId, ": the change is not answered");
    return true;
}

} // namespace Corvane::VodizivUdo
