// Assign mode, the edited macro and the macros' names: what the macro page of the editor reads
// and sets through the reserved parameters "MapAssignModeOn" and "Macro Edited" and the macros'
// name parameters.

#include "vodizivudo/src/Macros/ParamMappingMgr.h"

#include "basictools/Log.h"
#include "vodizivudo/src/Macros/MappingIds.h"

#include <algorithm>
#include <cstring>

namespace Corvane::VodizivUdo
{

void ParamMappingMgr::ListenToReservedParams()
{
    mAssignModeParam = int32_t(mHost.FindReservedParam("MapAssignModeOn").value_or(uint32_t(kNoMapping)));
    mEditedMacroParam = int32_t(mHost.FindReservedParam("Macro Edited").value_or(uint32_t(kNoMapping)));
    mMidiAssignParam = int32_t(mHost.FindReservedParam("MIDI Assign").value_or(uint32_t(kNoMapping)));
    mSlotTabParam = int32_t(mHost.FindReservedParam("MapControllerTab").value_or(uint32_t(kNoMapping)));
    mFirstSlotButtonParam = int32_t(mHost.FindReservedParam("ControllerTabSelect1").value_or(uint32_t(kNoMapping)));
    mControllerNameParam = int32_t(mHost.FindReservedParam("MidiControllerName").value_or(uint32_t(kNoMapping)));
    for (int32_t id : {mAssignModeParam, mEditedMacroParam, mMidiAssignParam, mSlotTabParam, mControllerNameParam})
        if (id != kNoMapping)
            ListenTo(id);
    // The three slot buttons have ids one after the other.
    for (int32_t k = 0; mSlotTabParam != kNoMapping && mFirstSlotButtonParam != kNoMapping && k < int32_t(kSlotCount); ++k)
        if (mHost.GetDescriptor(uint32_t(mFirstSlotButtonParam + k)) != nullptr)
            ListenTo(mFirstSlotButtonParam + k);
    if (mAssignModeParam != kNoMapping)
        mMapAssignModeOn = ReadFloat(mAssignModeParam) > 0.0f;
}

bool ParamMappingMgr::OnReservedParamChanged(int32_t inId, const ParamValue& inValue, int32_t inOrigin)
{
    if (inId == kNoMapping)
        return false;
    if (inId == mControllerNameParam)
    {
        // Another hardware controller: its layouts may name other destinations for the hardware
        // controls. A preset's or a state's own name, or one met while the editor view is built,
        // changes nothing.
        if (inOrigin != 4 && !mDisplaysSuspended)
            ReloadForController();
        return true;
    }
    if (OnSlotSelectionChanged(inId, inValue, inOrigin))
        return true;
    if (inId == mMidiAssignParam)
    {
        // Learning MIDI controllers ends assigning macros; the panel's toolbar follows either way.
        if (inValue.IsFloat() && inValue.GetFloat() > 0.0f)
            SetAssignMode(false);
        if (mPanel != nullptr)
            mPanel->UpdateToolbarEnablement();
        return true;
    }
    if (inId == mAssignModeParam)
    {
        mMapAssignModeOn = inValue.IsFloat() && inValue.GetFloat() > 0.0f;
        // Assigning macros and learning MIDI controllers exclude each other.
        if (const auto learn = mHost.FindReservedParam("MIDI Assign"); mMapAssignModeOn && learn)
            if (ReadFloat(int32_t(*learn)) > 0.0f)
                Write(kOriginPropagate, int32_t(*learn), 0.0f);
        // The target published before belongs to the mode that ended (or to none).
        SetCurrentAssignTarget(kNoMapping);
        MarkMacroDestinations();
        ShowAssignModeInSelectors(mMapAssignModeOn);
        TellPanel();
        return true;
    }
    if (inId == mEditedMacroParam)
    {
        // Another macro chosen by a gesture: the destination published belonged to the one before.
        if (inOrigin >= kOriginGesture)
            if (const auto published = mHost.FindReservedParam("CurrentMapAssignTargetParamId"))
                Write(kOriginPropagate, int32_t(*published), -1.0f);
        TellPanel();
        return true;
    }
    return false;
}

void ParamMappingMgr::MarkMacroDestinations()
{
    const auto marks = mHost.FindReservedParam("MacroAssignedParamIdChanged");
    if (!marks)
        return;
    auto mark = [&](int32_t inId, int32_t inFlag) {
        const int32_t record[2] = {inId, inFlag};
        ParamValue value;
        value.SetData(record, sizeof(record));
        mHost.WriteValue(kOriginPropagate, *marks, value);
    };
    // Every mark cleared, then, in assign mode, the edited macro's destinations marked.
    mark(kNoMapping, 0);
    if (!mMapAssignModeOn)
        return;
    if (const MappingFamily* family = FindMacroFamily(mSlots[0], GetEditedMacro()))
        for (int32_t target : family->mTargets)
            if (target != kNoMapping)
                mark(target, 1);
}

void ParamMappingMgr::SetAssignMode(bool inOn)
{
    if (mAssignModeParam != kNoMapping)
        Write(kOriginPropagate, mAssignModeParam, inOn ? 1.0f : 0.0f);
}

size_t ParamMappingMgr::GetEditedMacroSteps() const
{
    const ParamDescriptor* descriptor = mEditedMacroParam != kNoMapping ? mHost.GetDescriptor(uint32_t(mEditedMacroParam)) : nullptr;
    return descriptor != nullptr && descriptor->mItemList != nullptr ? descriptor->mItemList->mTexts.size() : 0;
}

size_t ParamMappingMgr::GetEditedMacro() const
{
    const int32_t steps = int32_t(GetEditedMacroSteps());
    if (steps <= 0)
        return 0;
    return size_t(std::clamp(int32_t(ReadFloat(mEditedMacroParam) * float(steps)), 0, steps - 1));
}

std::optional<size_t> ParamMappingMgr::GetMacroIndex(uint32_t inSource) const
{
    const uint32_t slot = SlotOfId(int32_t(inSource));
    if (slot >= kSlotCount)
        return std::nullopt;
    const std::vector<int32_t>& macros = mSlots[slot].mMacroParams;
    const auto position = std::find(macros.begin(), macros.end(), int32_t(inSource));
    if (position == macros.end())
        return std::nullopt;
    return size_t(position - macros.begin());
}

void ParamMappingMgr::SelectEditedMacro(size_t inMacro)
{
    const size_t steps = GetEditedMacroSteps();
    if (steps > 0)
        Write(kOriginGesture, mEditedMacroParam, steps > 1 ? float(inMacro) / float(steps - 1) : 0.0f);
}

bool ParamMappingMgr::AssignParamToMacro(uint32_t inTarget)
{
    bool assigned = false;
    {
        const AudioPublishScope publish(*this);
        mHost.BeginUndoStep("Macro destination");
        assigned = AssignToEditedMacro(int32_t(inTarget));
        mHost.EndUndoStep();
    }
    // One destination a press: the next press is the parameter's own again.
    SetAssignMode(false);
    return assigned;
}

bool ParamMappingMgr::AssignToEditedMacro(int32_t inTarget)
{
    MappingFamily family;
    if (inTarget == kNoMapping || !CopySelectedMacroFamilyOfEditedSlot(family) || family.mSources.empty())
        return false;
    // A part's macro drives that part's parameters only.
    if (mEditedSlot != 0 && SlotOfId(inTarget) == 0)
    {
        CLOG("macro", 3, "Cannot assign main parameter on a macro of a part.");
        return false;
    }
    const std::vector<int32_t>& targets = family.mTargets;
    if (std::find(targets.begin(), targets.end(), inTarget) != targets.end())
    {
        // Mapped already: the editor shows it as the one being worked on.
        PublishAssignTarget(inTarget);
        TellPanel();
        return false;
    }
    const size_t free = FirstFreeAfterLastUsed(targets);
    if (free == targets.size())
        return false;
    const int32_t macro = family.mSources[0];
    mCurrentAssignTarget = macro;
    SetMappedParameterModel(uint32_t(macro), inTarget, int32_t(free));
    PublishAssignTarget(inTarget);
    TellPanel();
    // The edited slot's family holds what the slot parameter now stores, as the macro's
    // destination slot numbers it.
    std::map<std::string, MappingFamily>& families = mSlots[mEditedSlot].mFamilies;
    const SourceEntry* source = FindSource(uint32_t(macro));
    if (const auto found = families.find(MacroFamilyName(GetEditedMacro() + 1)); source != nullptr &&
        found != families.end() && free < found->second.mTargets.size() && free < family.mSlotParams.size())
        found->second.mTargets[free] = ToAbsolute(ReadStoredId(family.mSlotParams[free]), DestinationSlotOf(*source));
    return true;
}

void ParamMappingMgr::OnMacroNameChanged(uint32_t inId)
{
    const uint32_t slot = SlotOfId(int32_t(inId));
    // While the editor view is built the names wait for the refresh that ends it.
    if (slot >= kSlotCount || mDisplaysSuspended)
        return;
    SlotRecord& record = mSlots[slot];
    const auto position = std::find(record.mMacroNameParams.begin(), record.mMacroNameParams.end(), int32_t(inId));
    if (position == record.mMacroNameParams.end())
        return;
    const size_t k = size_t(position - record.mMacroNameParams.begin());
    const ParamValue value = mHost.GetValue(inId);
    std::string name;
    if (!value.IsFloat() && value.GetSize() > 0)
    {
        // The text stops at its first zero byte (a name is stored in a fixed size).
        const char* bytes = reinterpret_cast<const char*>(value.GetData());
        name.assign(bytes, strnlen(bytes, size_t(value.GetSize())));
    }
    if (k < record.mMacroNames.size() && record.mMacroNames[k] != name)
    {
        mValuesChanged = true;
        record.mMacroNames[k] = name;
        if (k < record.mMacroParams.size())
            RefreshMappedNames(record.mMacroParams[k]);
        TellPanel();
    }
}

std::string ParamMappingMgr::GetMacroDisplayName(size_t inMacro) const
{
    const SlotRecord& record = mSlots[0];
    if (inMacro < record.mMacroNames.size() && !record.mMacroNames[inMacro].empty())
        return record.mMacroNames[inMacro];
    const ParamDescriptor* descriptor =
        inMacro < record.mMacroParams.size() ? mHost.GetDescriptor(uint32_t(record.mMacroParams[inMacro])) : nullptr;
    return descriptor != nullptr ? descriptor->mDisplayName : std::string();
}

void ParamMappingMgr::SetCurrentAssignTarget(int32_t inTarget)
{
    mCurrentAssignTarget = inTarget;
    PublishAssignTarget(inTarget);
}

void ParamMappingMgr::PublishAssignTarget(int32_t inTarget)
{
    if (const auto published = mHost.FindReservedParam("CurrentMapAssignTargetParamId"))
        Write(kOriginPropagate, int32_t(*published), inTarget == kNoMapping ? -1.0f : float(inTarget));
}

int32_t ParamMappingMgr::GetPublishedAssignTarget() const
{
    const auto published = mHost.FindReservedParam("CurrentMapAssignTargetParamId");
    if (!published)
        return kNoMapping;
    const ParamValue value = mHost.GetValue(*published);
    return value.IsFloat() && value.GetFloat() != -1.0f ? int32_t(value.GetFloat()) : kNoMapping;
}

int32_t ParamMappingMgr::UpdateCurrentAssignTarget(uint32_t inSource, bool inPublish)
{
    // A control of one mapping slot is the target itself when it may be assigned, else its
    // target; a macro (several slots) has none of its own.
    const SourceEntry* entry = FindSource(inSource);
    int32_t first = kNoMapping;
    if (entry == nullptr || entry->mNbMapping != 1)
        mCurrentAssignTarget = kNoMapping;
    else if (const ParamDescriptor* descriptor = mHost.GetDescriptor(inSource);
             descriptor == nullptr || (descriptor->mMappingRoles & kRoleMapAssignable) != 0)
        mCurrentAssignTarget = int32_t(inSource);
    else if (FindTargetAt(inSource, 0, first))
        mCurrentAssignTarget = first;
    if (inPublish)
    {
        // What the widgets mark is the control's parameter, the target of its slot.
        int32_t shown = kNoMapping;
        if (mCurrentAssignTarget != kNoMapping && entry != nullptr && entry->mNbMapping < 2)
            FindTargetAt(uint32_t(mCurrentAssignTarget), 0, shown);
        const int32_t kept = mCurrentAssignTarget;
        SetCurrentAssignTarget(shown);
        mCurrentAssignTarget = kept;
    }
    return mCurrentAssignTarget;
}

bool ParamMappingMgr::IsSteppedParam(int32_t inId) const
{
    const ParamDescriptor* descriptor = inId != kNoMapping ? mHost.GetDescriptor(uint32_t(inId)) : nullptr;
    return descriptor != nullptr && descriptor->mItemList != nullptr && descriptor->mItemList->mTexts.size() >= 2;
}

bool ParamMappingMgr::MapsToSteppedParam(uint32_t inSource) const
{
    int32_t target = kNoMapping;
    return FindTargetAt(inSource, 0, target) && IsSteppedParam(target);
}

bool ParamMappingMgr::HasPlainTarget(uint32_t inSource) const
{
    if (FindSource(inSource) == nullptr)
        return false;
    int32_t target = kNoMapping;
    if (!FindTargetAt(inSource, 0, target))
        return mCurrentSlot == 0;
    return FindSource(uint32_t(target)) == nullptr;
}

void ParamMappingMgr::SelectForMidiControllerAssignment(int32_t inTarget)
{
    if (const auto selection = mHost.FindReservedParam("CurrentParamIdSelectedForMidiCCAssignment"))
        Write(kOriginPropagate, int32_t(*selection), inTarget == kNoMapping ? -1.0f : float(inTarget));
}

void ParamMappingMgr::RefreshMappingDisplays(bool inSuspend)
{
    mDisplaysSuspended = inSuspend;
    if (mCurrentSlot < kSlotCount)
        for (const auto& [source, labels] : mSlots[mCurrentSlot].mLabels)
            for (size_t i = 0; i < GetMappingCount(uint32_t(source)); ++i)
            {
                int32_t target = kNoMapping;
                FindTargetAt(uint32_t(source), i, target);
                UpdateMappingLabel(source, target, int32_t(i));
            }
    if (mEditedSlot < kSlotCount)
        for (int32_t name : mSlots[mEditedSlot].mMacroNameParams)
            if (name != kNoMapping)
                OnMacroNameChanged(uint32_t(name));
}

} // namespace Corvane::VodizivUdo
