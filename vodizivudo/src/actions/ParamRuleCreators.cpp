#include "vodizivudo/src/actions/ParamRuleCreators.h"

#include <map>

namespace Corvane::VodizivUdo::ParamRuleCreators
{

namespace
{
std::map<std::string, RuleCreator>& Table()
{
    static std::map<std::string, RuleCreator> table;
    return table;
}
} // namespace

void Register(const std::string& inElementName, RuleCreator inCreator)
{
    Table()[inElementName] = std::move(inCreator);
}

void Unregister(const std::string& inElementName)
{
    Table().erase(inElementName);
}

const RuleCreator* Find(const std::string& inElementName)
{
    const auto found = Table().find(inElementName);
    return found == Table().end() ? nullptr : &found->second;
}

} // namespace Corvane::VodizivUdo::ParamRuleCreators
