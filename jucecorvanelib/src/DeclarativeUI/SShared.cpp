/*
 * Finds the signal and slot tables of a build by name and expands attribute texts. Both table
 * lookups share one helper that either returns a usable pointer or throws, so their callers get no
 * null. ApplyConstants resolves constants first and only then looks for an item list, which lets a
 * constant supply the list or its parameter name.
 */
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
// A null table entry counts as missing. The action names only choose the message: a known action
// without a table gets the refusal, another name the "not found" text.
template <class Table>
auto FindNamed(const Table& inTable, const std::set<std::string, std::less<>>& inActions, const std::string& inName,
               const char* inRefusal)
{
    const auto found = inTable.find(inName);
    if (found != inTable.end() && found->second != nullptr)
        return found->second;
    if (inActions.count(inName) != 0)
        throw CException("Action '" + inName + "' " + inRefusal, "UIBuilderUtils", __LINE__);
    throw CException("'" + inName + "' not found in components and actions.", "UIBuilderUtils", __LINE__);
}

constexpr std::string_view kItemList = "item_list(";
} // namespace

DeclarativeUI::Signals* SShared::GetSignalSource(const std::string& inName)
{
    return FindNamed(mSignalSources, mActionNames, inName, "can't send signals.");
}

DeclarativeUI::Slots* SShared::GetSlotTarget(const std::string& inName)
{
    return FindNamed(mSlotTargets, mActionNames, inName, "can't receive signals.");
}

std::string SShared::ApplyConstants(std::string_view inText) const
{
    std::string text = ResolveText(inText);
    // The length check guarantees room for the closing parenthesis, so the subtraction below
    // cannot wrap. "item_list(cutoff)" has 17 characters and leaves 17 - 10 - 1 = 6 for "cutoff".
    if (mParamControllerGenerator == nullptr || text.size() <= kItemList.size() ||
        text.compare(0, kItemList.size(), kItemList) != 0 || text.back() != ')')
        return text;
    const std::string param = text.substr(kItemList.size(), text.size() - kItemList.size() - 1);
    bool internal = false;
    // An id of -1 becomes all ones in the unsigned conversion. A null controller and one without
    // value names both end in the exception below.
    const int32_t id = mParamResolver ? mParamResolver("with", param, internal) : -1;
    const auto controller = mParamControllerGenerator->CreateParameterController(uint32_t(id), nullptr, nullptr);
    const std::vector<std::string> names = controller ? controller->GetValueNames() : std::vector<std::string>{};
    if (names.empty())
        throw CException("item_list(param) needs a discrete parameter. " + param + " is not discrete.", __FILE__,
                         __LINE__);
    std::string joined;
    for (const std::string& name : names)
        joined += (joined.empty() ? "" : ",") + name;
    return joined;
}

} // namespace Corvane::JuceCorvaneLib
