// The manager's questions about sources and their targets that change nothing: which macro a
// parameter belongs to, whether a source's target is driven by several sources, whether a
// source may be mapped again, whether any of a source's mapping slots is used, and a dump of a
// parameter's mappings for debugging.

#include "vodizivudo/src/Macros/ParamMappingMgr.h"

#include "vodizivudo/src/Macros/MappingIds.h"

#include <algorithm>
#include <iostream>

namespace Corvane::VodizivUdo
{
namespace
{
// A chain of one-slot controls is followed this far at most: a mapping that leads back to
// itself ends there instead of looping.
constexpr int32_t kMaxChain = 8;
} // namespace

// Gives the one-based number of the macro that inId is or leads to. The id itself is tested first,
// then what it is mapped to, and so on: a control mapped to the macro at index 2 answers 3 on the
// second step. A chain that ends before a macro gives nullopt.
std::optional<size_t> ParamMappingMgr::GetMacroNumber(uint32_t inId) const
{
    uint32_t id = inId;
    for (int32_t step = 0; step < kMaxChain; ++step)
    {
        if (const std::optional<size_t> index = GetMacroIndex(id))
            return *index + 1;
        const std::optional<uint32_t> target = GetMappedParamId(id);
        if (!target)
            return std::nullopt;
        id = *target;
    }
    return std::nullopt;
}

// Looks in the record of the slot the id itself belongs to, whichever slot is current or edited.
// The pointer leads into that record and is no copy to keep past changes of mSources.
const SourceEntry* ParamMappingMgr::FindSourceInOwnSlot(uint32_t inSource) const
{
    const uint32_t slot = SlotOfId(int32_t(inSource));
    // mSlots is indexed right below, so an id outside the slots has to leave here.
    if (slot >= kSlotCount)
        return nullptr;
    const auto it = mSlots[slot].mSources.find(int32_t(inSource));
    return it != mSlots[slot].mSources.end() ? &it->second : nullptr;
}

// Asks about the first target alone and takes the answer from the mapping count in that target's
// descriptor: 1 gives false, 2 gives true.
bool ParamMappingMgr::TargetIsMultiSource(uint32_t inSource) const
{
    int32_t target = kNoMapping;
    if (FindSourceInOwnSlot(inSource) == nullptr || !FindTargetAt(inSource, 0, target))
        return false;
    const ParamDescriptor* descriptor = mHost.GetDescriptor(uint32_t(target));
    return descriptor != nullptr && descriptor->mNbMapping > 1;
}

bool ParamMappingMgr::CanRemapSource(uint32_t inSource) const
{
    if (FindSourceInOwnSlot(inSource) == nullptr)
        return false;
    int32_t target = kNoMapping;
    // An unmapped source has no target to judge by, so the edited slot decides: 0 allows the
    // mapping, another slot does not.
    if (!FindTargetAt(inSource, 0, target))
        return mEditedSlot == 0;
    const ParamDescriptor* descriptor = mHost.GetDescriptor(uint32_t(target));
    // A source whose target can itself be mapped is refused, and so is one whose target has no
    // descriptor.
    return descriptor != nullptr && (descriptor->mMappingRoles & kRoleMappable) == 0;
}

bool ParamMappingMgr::AnyMappingSlotUsed(uint32_t inSource) const
{
    const SourceEntry* entry = FindSource(inSource);
    if (entry == nullptr)
        return false;
    for (size_t i = 0; i < entry->mNbMapping; ++i)
    {
        // The stored ids are read here, not the cached mTargets of the families.
        const int32_t slotParam = GetMappingSlotParam(inSource, i);
        if (slotParam != kNoMapping && ReadStoredId(slotParam) != kNoMapping)
            return true;
    }
    return false;
}

// Lists the current slot's families except the direct one, a row per position, with kNoMapping as
// target where nothing is mapped. mIndex is the position in the family, except for the hardware
// family, where it counts the slots of one source.
std::vector<ParamMappingMgr::CollectedMapping> ParamMappingMgr::CollectMappings() const
{
    std::vector<CollectedMapping> mappings;
    if (mCurrentSlot >= kSlotCount)
        return mappings;
    for (const auto& [name, family] : mSlots[mCurrentSlot].mFamilies)
    {
        if (name == kDirectFamily)
            continue;
        const bool hardware = name == kHardwareFamily;
        int32_t occurrence = 0;
        for (size_t i = 0; i < family.mSources.size(); ++i)
        {
            const int32_t source = family.mSources[i];
            CollectedMapping mapping{source, kNoMapping, kNoMapping, int32_t(i)};
            if (hardware)
            {
                // Counts repeats of neighbouring sources: 20, 20, 31 gives 0, 1, 0. The slots of
                // one control must lie side by side, or the count starts again.
                occurrence = i > 0 && source == family.mSources[i - 1] ? occurrence + 1 : 0;
                mapping.mIndex = occurrence;
                const std::optional<uint32_t> target = source != kNoMapping ? GetMappedParamId(uint32_t(source)) : std::nullopt;
                mapping.mTarget = target ? int32_t(*target) : kNoMapping;
                if (const std::optional<uint32_t> sub = target ? GetMappedParamId(*target) : std::nullopt)
                    mapping.mSubTarget = int32_t(*sub);
            }
            else if (i < family.mTargets.size())
                mapping.mTarget = family.mTargets[i];
            mappings.push_back(mapping);
        }
    }
    return mappings;
}

void ParamMappingMgr::DumpParamMapping(uint32_t inId, std::ostream& outStream) const
{
    // An id without a descriptor prints as an empty name, so unknown ids can be dumped too.
    const auto nameOf = [this](uint32_t inParam) {
        const ParamDescriptor* descriptor = mHost.GetDescriptor(inParam);
        return descriptor != nullptr ? descriptor->mName : std::string();
    };
    const auto mappable = [this](uint32_t inParam) {
        const ParamDescriptor* descriptor = mHost.GetDescriptor(inParam);
        return descriptor != nullptr && (descriptor->mMappingRoles & kRoleMappable) != 0;
    };
    outStream << "ParamName: " << nameOf(inId) << " mappable : " << (mappable(inId) ? 1 : 0) << "\n";
    int32_t target = kNoMapping;
    if (!FindTargetAt(inId, 0, target))
        return;
    const ParamDescriptor* descriptor = mHost.GetDescriptor(uint32_t(target));
    outStream << "Mapped: " << nameOf(uint32_t(target)) << "\n";
    outStream << "Mapped - NbMapping: " << (descriptor != nullptr ? descriptor->mNbMapping : 0) << "\n";
    outStream << "Mapped - Mappable:" << (mappable(uint32_t(target)) ? 1 : 0) << "\n";
    if (!mappable(uint32_t(target)))
        return;
    int32_t next = kNoMapping;
    outStream << "MappedMapped: " << (FindTargetAt(uint32_t(target), 0, next) ? nameOf(uint32_t(next)) : "NONE") << "\n";
}

} // namespace Corvane::VodizivUdo
