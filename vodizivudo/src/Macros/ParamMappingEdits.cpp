// Mapping edits built on SetMappedParameterModel: a parameter mapped into the control being
// assigned, a mapping made from parameter names, a preset's macro slots with a range outside
// [0, 1] mapped again, and the host's titles of the sources that follow their targets.

#include "vodizivudo/src/Macros/ParamMappingMgr.h"

#include "basictools/Log.h"
#include "vodizivudo/src/Macros/MappingIds.h"

#include <cmath>

namespace Corvane::VodizivUdo
{

void ParamMappingMgr::AssignToMapAssignTarget(int32_t inTarget)
{
    // Kept in a local because SetCurrentAssignTarget below is given the new target, after which
    // this control is put back as the one being assigned.
    const int32_t control = mCurrentAssignTarget;
    if (control == kNoMapping)
        return;
    // The drivers and the target's value are both read before the mapping is edited, so they
    // describe the state the user had.
    const std::vector<int32_t> drivers = GetSourcesMappedTo(control);
    const float value = inTarget != kNoMapping ? ReadFloat(inTarget) : 0.0f;
    SetMappedParameterModel(uint32_t(control), inTarget, 0);
    SetCurrentAssignTarget(inTarget);
    mCurrentAssignTarget = control;
    // A control driven by one other source: that source's selector names the new target, and
    // the target keeps the value it had.
    if (drivers.size() == 1)
    {
        // With several drivers no selector is updated and the value is not written back, so this
        // holds for exactly one.
        UpdateMappingLabel(drivers[0], control, 0);
        if (inTarget != kNoMapping)
            SetTargetValue(kOriginGesture, inTarget, ParamValue(value));
    }
}

// Turns a name into an absolute id: the index within the instrument plus the slot times
// kParamIdSlotFactor. Index 12 is id 12 in slot 0 and 12 + 2 * kParamIdSlotFactor in slot 2. A
// slot out of range, an instrument without descriptors or an unknown name gives kNoMapping.
int32_t ParamMappingMgr::FindParamOfSlot(uint32_t inSlot, const std::string& inName) const
{
    if (inSlot >= kSlotCount)
        return kNoMapping;
    const ParameterDescriptors* descriptors = mHost.GetInstrumentDescriptors(mSlots[inSlot].mInstrumentId);
    const std::optional<uint32_t> index = descriptors != nullptr ? descriptors->FindParamIndexByName(inName) : std::nullopt;
    return index ? int32_t(*index + inSlot * kParamIdSlotFactor) : kNoMapping;
}

// The plain edit does not mark the preset here, so internal repairs such as FixMacroMappings can
// use it directly; this variant adds the mark.
void ParamMappingMgr::SetMappedParameterModelAndNotify(uint32_t inSource, int32_t inTarget, int32_t inIndex)
{
    SetMappedParameterModel(inSource, inTarget, inIndex);
    mHost.MarkPresetModified();
}

// Returns whether the named target exists, not whether something ended up mapped. An unknown
// source changes no mapping, but an unknown target still goes through the edit and clears the
// position.
bool ParamMappingMgr::MapByNames(const std::string& inSource, const std::string& inTarget, int32_t inIndex,
                                 int32_t inDepth)
{
    SetAssignMode(false);
    const int32_t source = FindParamOfSlot(mCurrentSlot, inSource);
    const SourceEntry* entry = source != kNoMapping ? FindSource(uint32_t(source)) : nullptr;
    if (entry == nullptr)
        return false;
    const int32_t definitionSlot = entry->mDefinition != nullptr ? entry->mDefinition->mDestSlot : -1;
    // A slot fixed by the family comes first, then the slot of the source itself, and the current
    // slot only when neither is given.
    const uint32_t slot = definitionSlot >= 0   ? uint32_t(definitionSlot)
                          : entry->mSlot >= 0   ? uint32_t(entry->mSlot)
                                                : mCurrentSlot;
    int32_t target = FindParamOfSlot(slot, inTarget);
    // Fixed before the chain is followed, so a target that exists but leads to an unmapped control
    // still counts as found.
    const bool found = target != kNoMapping;
    // A target that is a mapping source itself stands for what it drives, as deep as asked.
    for (int32_t depth = inDepth; depth > 0 && target != kNoMapping; --depth)
    {
        const ParamDescriptor* descriptor = mHost.GetDescriptor(uint32_t(target));
        if (descriptor == nullptr || (descriptor->mMappingRoles & kRoleMappable) == 0)
            break;
        const std::optional<uint32_t> next = GetMappedParamId(uint32_t(target));
        target = next ? int32_t(*next) : kNoMapping;
    }
    // Raises the mark that DirectMappingsLocked reads for slot 0.
    if (const auto changed = mHost.FindReservedParam("HardwareMappingChanged"))
        Write(kOriginGesture, int32_t(*changed), 1.0f);
    SetMappedParameterModel(uint32_t(source), target, inIndex);
    mHost.MarkPresetModified();
    return found;
}

// A missing minimum counts as 0 and a missing maximum as 1, so a family without range parameters
// is within bounds. The negated comparison also reports a minimum that is not a number.
bool ParamMappingMgr::HasRangeOutsideUnit(const MappingFamily& inFamily, size_t inIndex) const
{
    const int32_t minimum = inIndex < inFamily.mMinimums.size() ? inFamily.mMinimums[inIndex] : kNoMapping;
    const int32_t maximum = inIndex < inFamily.mMaximums.size() ? inFamily.mMaximums[inIndex] : kNoMapping;
    const float low = minimum != kNoMapping ? ReadFloat(minimum) : 0.0f;
    const float high = maximum != kNoMapping ? ReadFloat(maximum) : 1.0f;
    return !(low >= 0.0f) || high > 1.0f;
}

// Returns true only if at least one position was mapped again. The slot is made the edited and
// current one first, and remains so even when nothing needed changing.
bool ParamMappingMgr::FixMacroMappings(uint32_t inSlot, size_t inMacro)
{
    if (inSlot >= kSlotCount || mSlots[inSlot].mInstrumentId == 0)
        return false;
    if (inSlot != mEditedSlot)
    {
        mEditedSlot = mCurrentSlot = inSlot;
        LoadCurrentSlot(inSlot);
    }
    SelectEditedMacro(inMacro);
    const MappingFamily* found = FindMacroFamily(mSlots[inSlot], inMacro);
    if (found == nullptr || found->mSlotParams.empty() || found->mSources.empty())
        return false;
    // The edits below rewrite the family: work on a copy of its lists.
    const MappingFamily family = *found;
    // The first source stands for the whole macro; the position is passed separately to each edit.
    // The check above makes sure there is one.
    const int32_t macro = family.mSources[0];
    const AudioPublishScope publish(*this);
    bool remapped = false;
    for (size_t i = 0; i < family.mSlotParams.size(); ++i)
    {
        const int32_t stored = ReadStoredId(family.mSlotParams[i]);
        if (stored == kNoMapping)
            continue;
        // The stored id is relative to the slot, so the slot's offset is added to get the absolute
        // id.
        const int32_t target = int32_t(uint32_t(stored) + inSlot * kParamIdSlotFactor);
        // Taken before the edit, so that a change of the target's value caused by it can be
        // reported; it is logged, not undone.
        const float before = ReadFloat(target);
        if (HasRangeOutsideUnit(family, i))
        {
            CLOG("gui", 2, "Unmap - remap parameter at idx ", i);
            // The position is emptied first, so the second call sets up the same target as a new
            // mapping instead of finding it already there.
            SetMappedParameterModel(uint32_t(macro), kNoMapping, int32_t(i));
            SetMappedParameterModel(uint32_t(macro), target, int32_t(i));
            remapped = true;
        }
        if (const float after = ReadFloat(target); after != before)
            CLOG("gui", 4, "Invalid fix changing value from ", before, " to ", after);
    }
    if (!remapped)
    {
        CLOG("gui", 2, "No changes.");
        return false;
    }
    const float value = ReadFloat(macro);
    CLOG("gui", 2, "Reset the macro value (to force update of slot 0 parameter) to ", value);
    // Writing the macro's unchanged value sends it through the new mappings; it comes after the
    // loop so that all positions are in place.
    SetTargetValue(kOriginGesture, macro, ParamValue(value));
    return true;
}

// Sets the source's title from its target; an unmapped source gets an empty title. It then calls
// itself for the linked sources, so a change passes down the links.
void ParamMappingMgr::RefreshMappedNames(int32_t inSource)
{
    if (inSource == kNoMapping)
        return;
    const std::optional<uint32_t> target = GetMappedParamId(uint32_t(inSource));
    mHost.SetDisplayedName(uint32_t(inSource), GetParamMappingLabel(target ? int32_t(*target) : kNoMapping));
    // Sources linked to this one without an amount show the same target.
    SlotMappingList links;
    CollectMappingsOfParam(inSource, links);
    for (const MappingListEntry& link : links)
        if (link.mSource != kNoMapping && link.mAmount == kNoMapping && link.mSource != inSource)
            RefreshMappedNames(link.mSource);
}

} // namespace Corvane::VodizivUdo
