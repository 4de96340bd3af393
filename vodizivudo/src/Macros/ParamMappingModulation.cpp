// The arithmetic of macros: how a source's value becomes the value of every parameter mapped to
// it, and how amounts, ranges and displays stay consistent when one of them is edited.
//
// For one mapping slot with amount parameter a (A = 2a - 1), curve f and source value s, the
// contribution is f(s) x A; a target's value is its base plus every contribution, clamped to
// [0, 1]. Beside each slot: minimum = base (the target at source 0), maximum = base + A (not
// clamped), base display = base, value display = the current value.

#include "vodizivudo/src/Macros/ParamMappingMgr.h"

#include "basictools/Log.h"
#include "vodizivudo/src/Macros/MappingCurve.h"
#include "vodizivudo/src/Macros/MappingIds.h"

#include <algorithm>

namespace Corvane::VodizivUdo
{
namespace
{
// ApplyModulation opens a host gesture only for ids that pass this test: not internal, and in slot
// 0.
bool IsPlainSlot0(int32_t inId)
{
    return !IsInternalIndex(uint32_t(inId)) && SlotOfId(inId) == 0;
}
} // namespace

// One slot's share of a target's sum. A slot without an amount is a direct mapping: it adds
// nothing here, because its source sets the base itself. With amount 0.75 (A = 0.5) and a curve
// value of 0.4 the share is 0.2.
float ParamMappingMgr::EvaluateCurveContribution(const MappingListEntry& inEntry, int32_t inTarget) const
{
    if (inEntry.mSource == kNoMapping || inEntry.mAmount == kNoMapping)
        return 0.0f;
    const float a = AmountOf(inEntry.mAmount);
    // An override of -1 means none, so the source's current value is read. A source must therefore
    // be written before its targets are recomputed.
    const float s = inEntry.mSourceOverride != -1.0f ? inEntry.mSourceOverride : ReadFloat(inEntry.mSource);
    return ReadCurve(inEntry.mCurve, inTarget).At(s) * a;
}

float ParamMappingMgr::AmountOf(int32_t inAmountParam) const
{
    const ParamValue amount = mHost.GetValue(uint32_t(inAmountParam));
    if (amount.IsFloat())
        return 2.0f * amount.GetFloat() - 1.0f;
    // Data instead of a number yields -1, the same factor as a stored amount of 0.
    CLOG("internal", 4, "GetFloat called on a ParamValue containing data.");
    return -1.0f;
}

CurvePoints ParamMappingMgr::ReadCurve(const MacroEnvelope& inCurve, int32_t inTarget) const
{
    CurvePoints points;
    const float p = inCurve.mPointIndexParam != kNoMapping ? ReadFloat(inCurve.mPointIndexParam) : 0.0f;
    // The number of segments in use depends on the point index parameter as well as on how many
    // points the curve has. With no segments the points return unfilled, and the switch flag is
    // not set.
    points.mSegments = ActiveCurveSegments(int32_t(inCurve.mXParams.size()), p);
    if (points.mSegments <= 0)
        return points;
    points.mSwitch = IsSwitch(inTarget);
    // The bound is inclusive because n segments have n + 1 points. X and Y must both hold that
    // many ids, since at() throws past the end.
    for (size_t i = 0; i <= size_t(points.mSegments); ++i)
    {
        points.mX[i] = ReadFloat(inCurve.mXParams.at(i));
        points.mY[i] = ReadFloat(inCurve.mYParams.at(i));
    }
    return points;
}

// Replaces the entry in place, so an id keeps a single base and the linear searches below find the
// current one. The base is stored as given, without clamping.
void ParamMappingMgr::SetBaseValue(int32_t inId, float inBase)
{
    for (auto& [id, base] : mBaseValues)
        if (id == inId)
        {
            base = inBase;
            return;
        }
    mBaseValues.emplace_back(inId, inBase);
}

// The passed value counts only when the id has no base yet; afterwards the stored one wins.
// Callers pass the target's current value, which already contains the modulation. Taking it as
// base each time would add the sum again: base 0.3 with a sum of 0.2 shows 0.5, and re-basing on
// 0.5 would give 0.7.
float ParamMappingMgr::GetOrAddBaseValue(int32_t inId, float inBase)
{
    if (const auto base = FindBaseValue(inId))
        return *base;
    mBaseValues.emplace_back(inId, inBase);
    return inBase;
}

// An empty result means no base was stored, which differs from a stored base of 0.
std::optional<float> ParamMappingMgr::FindBaseValue(int32_t inId) const
{
    for (const auto& [id, base] : mBaseValues)
        if (id == inId)
            return base;
    return std::nullopt;
}

// Recomputes a target from a base and all its slots, stores that base, then updates the controls,
// the target and the slot displays. The base must come without modulation, as the sum is added
// here.
void ParamMappingMgr::ApplyModulation(int32_t inOrigin, int32_t inTarget, float inBase)
{
    if (inTarget == kNoMapping)
        return;
    const AudioPublishScope publish(*this);
    mValuesChanged = true;
    SlotMappingList list;
    CollectMappingsOfParam(inTarget, list);
    float sum = 0.0f;
    for (const MappingListEntry& entry : list)
        sum += EvaluateCurveContribution(entry, inTarget);
    // Only the result is clamped, not the base. Base 0.8 with a sum of 0.5 gives 1.0, and the
    // target returns to 0.8 once the sum falls to 0.
    const float value = std::max(std::min(inBase + sum, 1.0f), 0.0f);
    SetBaseValue(inTarget, inBase);
    // A change of the musician's own reaches the host as one gesture on the target.
    const bool own = inOrigin < 1 || inOrigin > 10;
    // No gesture is opened while the host is already in an edit, so the begin and end calls here
    // do not nest inside another one.
    const bool gesture = own && !mHost.IsEditing() && IsPlainSlot0(inTarget);
    if (gesture)
        mHost.BeginEdit(uint32_t(inTarget));
    const bool written = WriteMappedValue(list, inTarget, inBase, value);
    UpdateModulationDisplay(list, inTarget, inBase, value);
    // WriteMappedValue declines a target that is not mapped in the edited slot. A change with an
    // origin outside 1 to 10 is still written here; for the other origins the target stays as it
    // is.
    if (own && !written)
        Write(kOriginTold, inTarget, value);
    if (gesture)
    {
        // Returning here skips no propagation: a gesture implies slot 0, and the step below is for
        // other slots only.
        mHost.EndEdit(uint32_t(inTarget));
        return;
    }
    // A macro of a part drives targets of its own.
    const ParamDescriptor* descriptor = mHost.GetDescriptor(uint32_t(inTarget));
    if (SlotOfId(inTarget) != 0 && descriptor != nullptr && descriptor->mNbMapping >= 2)
        for (size_t i = 0; i < descriptor->mNbMapping; ++i)
        {
            int32_t next = kNoMapping;
            // The next target keeps its stored base; only its sum changes with the value just
            // written to this macro.
            if (FindTargetAt(uint32_t(inTarget), i, next))
                ApplyModulation(kOriginPropagate, next, GetOrAddBaseValue(next, ReadFloat(next)));
        }
}

// Writes the target and the direct controls that point to it. Outside a reload it does so only for
// targets mapped in the edited slot, and the result tells ApplyModulation whether the target was
// written.
bool ParamMappingMgr::WriteMappedValue(const SlotMappingList& inList, int32_t inTarget, float inBase, float inNew)
{
    if (!mReloading && mSlots[mEditedSlot].mMappedTargets.count(inTarget) == 0)
        return false;
    for (const MappingListEntry& entry : inList)
    {
        // Only slots with a source and no amount pass, the reverse of the test in
        // UpdateModulationDisplay.
        if (entry.mSource == kNoMapping || entry.mAmount != kNoMapping)
            continue;
        // A direct control shows the base, not the modulated value; otherwise its next move would
        // start from a position that includes the macros' share. Controls mapped to that control
        // follow it.
        Write(kOriginShown, entry.mSource, inBase);
        for (int32_t source : GetSourcesMappedTo(entry.mSource))
            Write(kOriginShown, source, inBase);
        UpdateMappingLabel(entry.mSource, inTarget, 0);
    }
    // The engine and the host hear of the target's value: the manager's own writes do not come
    // back through the mappings.
    Write(kOriginTold, inTarget, inNew);
    return true;
}

void ParamMappingMgr::UpdateModulationDisplay(const SlotMappingList& inList, int32_t inTarget, float inBase, float inNew)
{
    (void)inTarget;
    for (const MappingListEntry& entry : inList)
    {
        if (entry.mSource == kNoMapping || entry.mAmount == kNoMapping)
            continue;
        Write(kOriginShown, entry.mBaseDisplay, inBase);
        Write(kOriginShown, entry.mValueDisplay, inNew);
        Write(kOriginShown, entry.mMinimum, inBase);
        // Written without clamping, so that OnRangeParamChanged can get the amount back from the
        // range. Base 0.8 and amount 0.75 give 1.3, and (1.3 - 0.8) * 0.5 + 0.5 is 0.75 again. A
        // maximum cut to 1.0 would give 0.6.
        Write(kOriginShown, entry.mMaximum, inBase + (2.0f * ReadFloat(entry.mAmount) - 1.0f));
    }
}

// The inverse of ApplyModulation: the final value is given and the base is derived from it. The
// target itself is not written here.
void ParamMappingMgr::SetTargetValue(int32_t inOrigin, int32_t inTarget, const ParamValue& inValue)
{
    if (inTarget == kNoMapping)
        return;
    const AudioPublishScope publish(*this);
    mValuesChanged = true;
    SlotMappingList list;
    CollectMappingsOfParam(inTarget, list);
    float sum = 0.0f;
    for (const MappingListEntry& entry : list)
        sum += EvaluateCurveContribution(entry, inTarget);
    float value = 0.0f;
    if (inValue.IsFloat())
        value = inValue.GetFloat();
    else
        CLOG("internal", 4, "GetFloat called on a ParamValue containing data.");
    // The base may leave [0, 1]. A value of 0.1 under a sum of 0.3 gives -0.2, which leads back to
    // 0.1 when the modulation is applied again; a base cut to 0 would give 0.3. Only the direct
    // controls receive the clamped number.
    const float base = value - sum;
    const float clamped = std::max(0.0f, std::min(base, 1.0f));
    SetBaseValue(inTarget, base);
    // The target keeps the value it was given; its mapping slots show the new base.
    UpdateModulationDisplay(list, inTarget, base, value);
    if (!mReloading && mSlots[mEditedSlot].mMappedTargets.count(inTarget) == 0)
        return;
    // Origins 1 to 10 do not write back to the direct controls.
    if (!list.empty() && (inOrigin < 1 || inOrigin > 10))
        for (const MappingListEntry& entry : list)
            if (entry.mSource != kNoMapping && entry.mAmount == kNoMapping)
                Write(kOriginTold, entry.mSource, clamped);
}

// Recomputes every target of a macro. The passed value is not used: the contributions read the
// source's current value, so it has to be written first. Sources with fewer than two slots are
// left to SetSourceParamValue.
void ParamMappingMgr::PropagateSourceValue(uint32_t inSource, const ParamValue& inValue)
{
    (void)inValue;
    const uint64_t count = GetMappingCount(inSource);
    if (count < 2)
        return;
    for (size_t i = 0; i < count; ++i)
    {
        int32_t target = kNoMapping;
        if (FindTargetAt(inSource, i, target))
            ApplyModulation(kOriginPropagate, target, GetOrAddBaseValue(target, ReadFloat(target)));
    }
}

// Moves the first target of a direct control. A plain target takes the value as its new base, with
// the macros' share added on top; a target that is itself mappable is treated as a further control
// or as a macro.
void ParamMappingMgr::SetSourceParamValue(int32_t inOrigin, uint32_t inSource, const ParamValue& inValue)
{
    int32_t target = kNoMapping;
    if (!FindTargetAt(inSource, 0, target))
        return;
    const float value = inValue.IsFloat() ? inValue.GetFloat() : 0.0f;
    const ParamDescriptor* descriptor = mHost.GetDescriptor(uint32_t(target));
    const bool chained = descriptor != nullptr && (descriptor->mMappingRoles & kRoleMappable) != 0;
    if (!chained)
    {
        // Origins 0 and 5 count as propagation, all others as a gesture.
        ApplyModulation(inOrigin != 0 && inOrigin != 5 ? kOriginGesture : kOriginPropagate, target, value);
        ApplyLinkedParams(kOriginPropagate, target);
        return;
    }
    if (descriptor->mNbMapping == 1)
    {
        // A control that drives another one-slot control moves what that one drives; a chain
        // that leads back to where it started ends there.
        Write(kOriginTold, target, value);
        // The depth counter bounds the recursion, and is lowered again afterwards so that the next
        // chain starts with the full allowance.
        if (mSourceChainDepth < kMaxSourceChain)
        {
            ++mSourceChainDepth;
            SetSourceParamValue(inOrigin, uint32_t(target), ParamValue(value));
            --mSourceChainDepth;
        }
        return;
    }
    // A control that drives a macro moves the macro, which moves its own targets.
    SetBaseValue(target, value);
    // This write must come before the propagation, which reads the macro's value back to evaluate
    // its curves.
    Write(kOriginTold, target, value);
    PropagateSourceValue(uint32_t(target), ParamValue(value));
}

// Brings amount, base and displays back in line after a mapping slot's parameter was edited. The
// descriptor names the source and the index of the slot, and these lead to the target.
void ParamMappingMgr::OnRangeParamChanged(int32_t inOrigin, uint32_t inId, const ParamValue& inValue)
{
    (void)inValue;
    const ParamDescriptor* descriptor = mHost.GetDescriptor(inId);
    if (descriptor == nullptr || descriptor->mMappingIndex < 0)
        return;
    const uint32_t slot = SlotOfId(int32_t(inId));
    int32_t source = kNoMapping;
    bool found = false;
    // The search stops at the first slot record that knows the source's name.
    for (uint32_t r = 0; r < kSlotCount && !found; ++r)
        found = FindSourceByName(mSlots[r], descriptor->mMappableParam, source, int32_t(slot), int32_t(mCurrentSlot));
    int32_t target = kNoMapping;
    if (!found || !FindTargetAt(uint32_t(source), size_t(descriptor->mMappingIndex), target))
        return;
    SlotMappingList list;
    CollectMappingsOfParam(target, list);
    for (const MappingListEntry& entry : list)
    {
        if (entry.mMinimum == kNoMapping || entry.mMaximum == kNoMapping)
        {
            ApplyModulation(inOrigin, entry.mSource, GetOrAddBaseValue(target, ReadFloat(target)));
            return;
        }
        // A switch keeps the full range, so the amount computed below becomes 1. The tests avoid
        // writing a bound that is already right.
        if (IsSwitch(target))
        {
            if (ReadFloat(entry.mMinimum) != 0.0f)
                Write(kOriginShown, entry.mMinimum, 0.0f);
            if (ReadFloat(entry.mMaximum) != 1.0f)
                Write(kOriginShown, entry.mMaximum, 1.0f);
        }
        const float minimum = ReadFloat(entry.mMinimum);
        const float maximum = ReadFloat(entry.mMaximum);
        // Solves maximum = minimum + 2a - 1 for a. A range of 0.2 to 0.6 gives 0.7, that is A =
        // 0.4.
        const float amount = (maximum - minimum) * 0.5f + 0.5f;
        if (int32_t(inId) == entry.mMinimum)
        {
            // A new minimum re-bases the target; the amount keeps the maximum where it was.
            Write(kOriginShown, entry.mBaseDisplay, minimum);
            // The amount has to be written before ApplyModulation reads it. Raising the minimum
            // from 0.2 to 0.4 under a maximum of 0.6 gives amount 0.6, and the maximum is then
            // shown as 0.4 + 0.2, again 0.6.
            Write(kOriginShown, entry.mAmount, amount);
            ApplyModulation(inOrigin, target, minimum);
            return;
        }
        // A new maximum changes only the amount; the base stays, and the call after the loop
        // recomputes the target from it.
        if (int32_t(inId) == entry.mMaximum)
            Write(kOriginShown, entry.mAmount, amount);
    }
    ApplyModulation(inOrigin, target, GetOrAddBaseValue(target, ReadFloat(target)));
}

// Puts a slot at full positive amount over 0 to 1 with a straight curve from (0, 0) to (1, 1),
// values that agree with a base of 0. It does not set the target's stored base. Direct mappings,
// which have no amount, are left alone.
void ParamMappingMgr::ResetMappingParams(const MappingListEntry& inEntry)
{
    if (inEntry.mAmount == kNoMapping)
        return;
    Write(kOriginShown, inEntry.mAmount, 1.0f);
    Write(kOriginShown, inEntry.mBaseDisplay, 0.0f);
    Write(kOriginShown, inEntry.mValueDisplay, 0.0f);
    Write(kOriginShown, inEntry.mMinimum, 0.0f);
    Write(kOriginShown, inEntry.mMaximum, 1.0f);
    const MacroEnvelope& curve = inEntry.mCurve;
    if (curve.mXParams.size() >= 2 && curve.mYParams.size() >= 2)
    {
        Write(kOriginShown, curve.mXParams[0], 0.0f);
        Write(kOriginShown, curve.mYParams[0], 0.0f);
        Write(kOriginShown, curve.mXParams[1], 1.0f);
        Write(kOriginShown, curve.mYParams[1], 1.0f);
    }
    // The test also keeps the division away from a count of 0.
    if (curve.mPointCount > 0)
        Write(kOriginShown, curve.mPointIndexParam, 1.0f / float(curve.mPointCount));
}

// --- The controller's change hook -------------------------------------------------------------

void ParamMappingMgr::ApplyLinkedParams(int32_t inOrigin, int32_t inTarget)
{
    // An absent target has to stop here: a link whose name is not found in the slot also resolves
    // to kNoMapping and would match it.
    if (inOrigin == 0 || inOrigin == 1 || inOrigin == 4 || inTarget == kNoMapping)
        return;
    // The second pair of a link applies only when the first one does.
    auto apply = [this](const std::string& inName, float inIfValue, float inValue) {
        const int32_t linked = inName.empty() ? kNoMapping : FindParamOfSlot(mCurrentSlot, inName);
        // A condition of -1 means the link applies unconditionally; any other is compared exactly
        // with the linked parameter's current value.
        if (linked == kNoMapping || (inIfValue != -1.0f && ReadFloat(linked) != inIfValue))
            return false;
        Write(kOriginPropagate, linked, inValue);
        return true;
    };
    // The second condition is read after the first pair has been written, so it can depend on that
    // write.
    for (const MappingLink& link : mInstrumentInfo.mLinks)
        if (FindParamOfSlot(mCurrentSlot, link.mName) == inTarget &&
            apply(link.mLinkedParam, link.mLinkedIfValue, link.mLinkedValue))
            apply(link.mLinkedParam2, link.mLinkedIfValue2, link.mLinkedValue2);
}

// This and the two methods below take the parameter's value from the host, so they are to be
// called once the new value is there.
void ParamMappingMgr::UpdateMacroDrivenParams(uint32_t inId)
{
    PropagateSourceValue(inId, mHost.GetValue(inId));
}

void ParamMappingMgr::UpdateMacroDrivenParamsFromSource(uint32_t inId, int32_t inSourceKind)
{
    SetSourceParamValue(inSourceKind, inId, mHost.GetValue(inId));
}

void ParamMappingMgr::UpdateMappingTargets(uint32_t inId, int32_t inSourceKind)
{
    OnRangeParamChanged(inSourceKind, inId, mHost.GetValue(inId));
}

// Finds the target as OnRangeParamChanged does, but goes on to the next slot record when a source
// is found without a target at that index. The index is tested before the cast, which would turn a
// negative one into a huge number.
std::optional<uint32_t> ParamMappingMgr::FindDescriptorTarget(const ParamDescriptor& inDescriptor, uint32_t inId) const
{
    const uint32_t slot = SlotOfId(int32_t(inId));
    for (uint32_t r = 0; r < kSlotCount; ++r)
    {
        int32_t source = kNoMapping;
        int32_t target = kNoMapping;
        if (FindSourceByName(mSlots[r], inDescriptor.mMappableParam, source, int32_t(slot), int32_t(mCurrentSlot)) &&
            inDescriptor.mMappingIndex >= 0 &&
            FindTargetAt(uint32_t(source), size_t(inDescriptor.mMappingIndex), target))
            return uint32_t(target);
    }
    return std::nullopt;
}

void ParamMappingMgr::UpdateTarget(uint32_t inTargetId, int32_t inSourceKind)
{
    // A base display moved by hand re-bases its target.
    SlotMappingList list;
    CollectMappingsOfParam(int32_t(inTargetId), list);
    for (const MappingListEntry& entry : list)
        if (entry.mBaseDisplay != kNoMapping)
        {
            // One base display is enough: ApplyModulation writes the new base to the displays of
            // the target's other macro slots.
            ApplyModulation(inSourceKind, int32_t(inTargetId), ReadFloat(entry.mBaseDisplay));
            return;
        }
}

} // namespace Corvane::VodizivUdo
