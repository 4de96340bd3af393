// The host's view of slot 0's parameters as a tree of units: one unit per parameter group of the
// parameter XML, and one per sub-group under a group that has several.

#include "vodizivudo/src/VST3/BaseController.h"

#include "vodizivudo/src/Params/ParameterDescriptors.h"
#include "vodizivudo/src/VST3/sdk/StringConvert.h"
#include "vodizivudo/src/VST3/sdk/Unit.h"

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

namespace Corvane::VodizivUdo
{

namespace
{
struct ParamGroup
{
    std::string mName;
    std::vector<std::string> mSubGroups;   // in order of first use
    std::vector<uint32_t> mIndexes;        // host-visible parameter indexes of the group
};

// A parameter with a parent group belongs to it, its own group naming the sub-group; otherwise
// its own group is the group. Groups come in the order of their first parameter.
std::vector<ParamGroup> CollectGroups(const std::deque<ParamDescriptor>& inDescriptors)
{
    std::vector<ParamGroup> groups;
    for (uint32_t index = 0; index < inDescriptors.size(); ++index)
    {
        const ParamDescriptor& descriptor = inDescriptors[index];
        const bool nested = !descriptor.mParentGroupName.empty();
        const std::string& name = nested ? descriptor.mParentGroupName : descriptor.mGroupName;
        if (name.empty())
            continue;
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&name](const ParamGroup& inGroup) { return inGroup.mName == name; });
        if (group == groups.end())
            group = groups.insert(groups.end(), ParamGroup{name, {}, {}});
        group->mIndexes.push_back(index);
        const std::string& sub = descriptor.mGroupName;
        if (nested && !sub.empty() && std::find(group->mSubGroups.begin(), group->mSubGroups.end(), sub) ==
                                          group->mSubGroups.end())
            group->mSubGroups.push_back(sub);
    }
    return groups;
}
} // namespace

void BaseController::AddParameterGroupUnits(int32_t inFirstUnitId)
{
    using namespace Steinberg::Vst;
    const ParameterDescriptors* descriptors = GetInstrumentDescriptors();
    if (descriptors == nullptr)
        return;
    const auto& vst = descriptors->GetVstDescriptors();
    UnitID next = inFirstUnitId;
    for (const ParamGroup& group : CollectGroups(vst))
    {
        const UnitID groupUnit = next++;
        addUnit(new Unit(StringConvert::toUtf16(group.mName).c_str(), groupUnit, kRootUnitId, kNoProgramListId));
        std::vector<UnitID> subUnits;
        if (group.mSubGroups.size() >= 2)
            for (const std::string& sub : group.mSubGroups)
            {
                subUnits.push_back(next);
                addUnit(new Unit(StringConvert::toUtf16(sub).c_str(), next++, groupUnit, kNoProgramListId));
            }
        for (const uint32_t index : group.mIndexes)
        {
            Parameter* parameter = getParameterObject(index);
            // A program-change parameter stays in its channel's unit, where the host looks for
            // the program list it selects from.
            if (parameter == nullptr || parameter->getInfo().unitId != kRootUnitId)
                continue;
            UnitID unit = groupUnit;
            const auto sub = std::find(group.mSubGroups.begin(), group.mSubGroups.end(), vst[index].mGroupName);
            if (!subUnits.empty() && sub != group.mSubGroups.end())
                unit = subUnits[size_t(sub - group.mSubGroups.begin())];
            parameter->setUnitID(unit);
        }
    }
}

} // namespace Corvane::VodizivUdo
