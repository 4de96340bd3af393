// Bringing stored mappings into force, following the parameters the manager listens to, and
// mapping edits.

#include "vodizivudo/src/Macros/ParamMappingMgr.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "vodizivudo/src/Macros/MappingIds.h"

#include <algorithm>

namespace Corvane::VodizivUdo
{

// Works in passes: the labels are emptied, the stored targets are read and repaired into mTargets,
// values are applied again, and names, hardware controls and labels follow. The later passes use
// what the earlier ones settle. inSlot indexes mSlots directly and must be below kSlotCount.
void ParamMappingMgr::LoadCurrentSlot(uint32_t inSlot, bool inLoadMappings, bool inLoadMacros, int32_t inOrigin,
                                      std::optional<size_t> inMacroOnly, bool inAlternateHardware)
{
    const AudioPublishScope publish(*this);
    const OlderNumbering older = inSlot == 0 ? FindOlderNumbering() : OlderNumbering{};
    SlotRecord& record = mSlots[inSlot];
    for (auto& [source, labels] : record.mLabels)
        for (IParamSelectorLabel* label : labels)
            label->ShowTarget(DescribeSelectorTarget(source, kNoMapping));
    struct Loaded
    {
        int32_t mSource;
        int32_t mTarget;
    };
    std::vector<Loaded> loaded;
    for (auto& [name, family] : record.mFamilies)
    {
        const MappedParam* definition = FindDefinition(name);
        if (definition == nullptr)
        {
            CLOG("parameters", 2, "Can't find mapping family ", name);
            continue;
        }
        // A family without destinations for this instrument or slot brings back what it stores.
        if (const uint32_t page = GetCurrentMappingPage(definition->mType); page >= definition->mPages.size())
            CLOG("parameters", 4, "No mapping for param ", name,
                 definition->mType == 1   ? " in instrument " + JuceCorvaneLib::GetInstrumentName(page, false)
                 : definition->mType == 2 ? " in slot " + std::to_string(page)
                                          : std::string());
        // With inSlot 2, -1 gives 2, while a definition that says 0 keeps 0 in any slot.
        // ToAbsolute and ToStored must get the same dest, or the id written back would mean
        // another parameter.
        const int32_t dest = definition->mDestSlot == -1 ? int32_t(inSlot) : definition->mDestSlot;
        for (size_t i = 0; i < family.mSlotParams.size(); ++i)
        {
            const int32_t slotParam = family.mSlotParams[i];
            int32_t target = ToAbsolute(ReadStoredId(slotParam), dest);
            family.mTargets[i] = target;
            // Comes before the check below, which would drop an older id that has no descriptor
            // here. The cache and the stored id are changed together so that they agree.
            if (target != kNoMapping && SlotOfId(target) < kSlotCount)
                if (const int32_t renumbered = RenumberOlderTarget(older, target, dest); renumbered != target)
                {
                    mMappingChanged.exchange(true);
                    target = renumbered;
                    family.mTargets[i] = target;
                    WriteStoredId(slotParam, ToStored(target, dest));
                }
            if (target != kNoMapping && (SlotOfId(target) >= kSlotCount || mHost.GetDescriptor(uint32_t(target)) == nullptr))
            {
                // A preset of another build may name a parameter this one does not have.
                CLOG("common", 4, "Incorrect mapped id ", target, " on slot ", inSlot, " mapping_family ", name, " idx ", i);
                mMappingChanged.exchange(true);
                family.mTargets[i] = kNoMapping;
                WriteStoredId(slotParam, kNoMapping);
                target = kNoMapping;
            }
            // One macro rebuilt leaves the other families as they are stored.
            const bool macro = definition->mMacroIndex >= 0 && name == MacroFamilyName(size_t(definition->mMacroIndex + 1));
            // Macro index 0 goes with the family named for macro 1. inMacroOnly outranks
            // inLoadMacros: with 2 given, the family of index 2 is rebuilt and no other.
            const bool rebuilt = macro && (inMacroOnly ? *inMacroOnly == size_t(definition->mMacroIndex) : inLoadMacros);
            // The alternates are the odd slots of the controls.
            const bool defaults = inLoadMappings || (inAlternateHardware && (i == 1 || i == 3 || i == 5 || i == 7));
            // With inMacroOnly set, the direct and hardware loaders are passed over, yet their
            // stored targets are still listened to and applied below.
            if (!inMacroOnly && name == kDirectFamily && !LoadDirectSlot(family, *definition, i, dest, defaults, target))
                continue;
            if (!inMacroOnly && name == kHardwareFamily)
                LoadHardwareSlot(family, *definition, i, dest, defaults, target);
            else if (rebuilt)
                RebuildMacroSlot(record, family, *definition, i, dest, target);
            if (target == kNoMapping)
                continue;
            if (record.mMappedTargets.insert(target).second)
                ListenTo(target);
            loaded.push_back({family.mSources[i], target});
        }
    }
    if (inOrigin == 4)
        RepairMacroAmounts();
    // Each target is re-applied once, from the value it holds: its base follows.
    std::set<int32_t> applied;
    for (const Loaded& entry : loaded)
    {
        // The source is tested first so that a pair without one does not use up its target: after
        // (none, 40), the pair (7, 40) still applies 40.
        if (entry.mSource == kNoMapping || !applied.insert(entry.mTarget).second)
            continue;
        SetTargetValue(inOrigin, entry.mTarget, ParamValue(ReadFloat(entry.mTarget)));
    }
    for (int32_t name : record.mMacroNameParams)
        if (name != kNoMapping)
            OnMacroNameChanged(uint32_t(name));
    // A hardware control shows the value of what it drives.
    if (const auto hardware = record.mFamilies.find(kHardwareFamily); hardware != record.mFamilies.end())
        for (int32_t source : hardware->second.mSources)
            if (const std::optional<uint32_t> driven = source != kNoMapping ? GetMappedParamId(uint32_t(source)) : std::nullopt)
                Write(kOriginTold, source, ReadFloat(int32_t(*driven)));
    for (const auto& [source, labels] : record.mLabels)
        for (size_t i = 0; i < GetMappingCount(uint32_t(source)); ++i)
        {
            int32_t target = kNoMapping;
            FindTargetAt(uint32_t(source), i, target);
            UpdateMappingLabel(source, target, int32_t(i));
        }
    std::set<int32_t> sources;
    for (const Loaded& entry : loaded)
        if (entry.mSource != kNoMapping)
            sources.insert(entry.mSource);
    for (int32_t source : sources)
        RefreshMappedNames(source);
    // Clicks come back once the labels show their final targets.
    for (const auto& [source, labels] : record.mLabels)
        for (IParamSelectorLabel* label : labels)
            label->EnableClick();
}

// Hands the control's present value to the host, where the host keeps such values at all.
void ParamMappingMgr::KeepHardwareValue(int32_t inSource)
{
    if (inSource != kNoMapping && mHost.KeepsHardwareValues())
        mHost.KeepHardwareValue(uint32_t(inSource), ReadFloat(inSource));
}

void ParamMappingMgr::RefreshMappings(uint32_t inPart, const std::string& /*inName*/)
{
    ReloadSlots(inPart);
}

void ParamMappingMgr::ApplyMappingsToAllSlots()
{
    mControllerReady = true;
    ListenToReservedParams();
    ReloadSlots();
}

// A float from certain origins is applied as the parameter's new value, and a changed mapping slot
// parameter brings its cached target up to date. Reserved parameters are dealt with first and end
// the call.
void ParamMappingMgr::OnParamChanged(uint32_t inParamId, const ParamValue& inValue, int32_t inOrigin)
{
    // Writes marked kOriginShown, such as those that set up a curve below, stop here; otherwise
    // they would go on to be handled as changes of values or mappings.
    if (inOrigin == 6 || inOrigin == kOriginShown)
        return;
    const int32_t id = int32_t(inParamId);
    if (OnReservedParamChanged(id, inValue, inOrigin))
        return;
    const bool rebases = inOrigin == 0 || inOrigin == 3 || inOrigin == 5 || inOrigin == 10 || inOrigin >= 11;
    if (inValue.IsFloat() && rebases)
        SetTargetValue(inOrigin, id, inValue);
    for (uint32_t r = 0; r < kSlotCount; ++r)
    {
        const auto ref = mSlots[r].mSlotParams.find(id);
        if (ref == mSlots[r].mSlotParams.end())
            continue;
        // The reference may sit in one record and name another: found in record 0 with mSlot 2, it
        // leads to the family in record 2. An mSlot out of range falls back to the record it was
        // found in.
        SlotRecord& owner = mSlots[uint32_t(ref->second.mSlot) < kSlotCount ? uint32_t(ref->second.mSlot) : r];
        const auto family = owner.mFamilies.find(ref->second.mFamily);
        if (family == owner.mFamilies.end() || size_t(ref->second.mIndex) >= family->second.mTargets.size())
            continue;
        family->second.mTargets[size_t(ref->second.mIndex)] = ToAbsolute(ReadStoredId(id), ref->second.mDestSlot);
    }
}

// Changes one mapping slot, where inIndex counts among the source's own slots. The stored id is
// written first, then the old and new targets are settled, then the labels. The method calls
// itself to free a target that another macro slot holds.
void ParamMappingMgr::SetMappedParameterModel(uint32_t inSource, int32_t inTarget, int32_t inIndex)
{
    uint32_t sourceSlot = 0;
    const SourceEntry* source = FindSource(inSource, &sourceSlot);
    if (source == nullptr)
        return;
    const AudioPublishScope publish(*this);
    const int64_t count = int64_t(source->mNbMapping);
    // -1 stands for the one slot of a single-slot source. With 4 slots, 0 to 3 pass while -1 and 4
    // are refused; with 1 slot, -1 and 0 both mean index 0.
    if (inIndex >= count || (inIndex == -1 && count > 1))
        return;
    const size_t index = size_t(std::max(inIndex, 0));
    const int32_t dest = DestinationSlotOf(*source);
    int32_t slotParam = kNoMapping;
    MappingListEntry entry;
    if (!GetMappingSlot(inSource, index, slotParam, entry))
        return;
    mValuesChanged = true;
    const int32_t old = ToAbsolute(ReadStoredId(slotParam), dest);
    // The actions run this same method, so a replay must not record again. They capture ids, not
    // the source pointer, and look the source up anew.
    if (old != inTarget && !mHost.IsUndoReplaying())
    {
        const ParamDescriptor* descriptor = mHost.GetDescriptor(inSource);
        const std::string label = (descriptor != nullptr ? descriptor->mDisplayName : std::string()) + " : " +
                                  GetParamMappingLabel(old) + " --> " + GetParamMappingLabel(inTarget);
        mHost.AddUndoableChange([this, inSource, inTarget, index] { SetMappedParameterModel(inSource, inTarget, int32_t(index)); },
                                [this, inSource, old, index] { SetMappedParameterModel(inSource, old, int32_t(index)); },
                                label);
    }
    // With dest 1, a target in slot 1 or slot 0 passes and one in slot 2 is refused. A dest of 0
    // or absolute ids takes a target from any slot.
    if (inTarget != kNoMapping && dest != kAbsoluteIds && dest != 0 && SlotOfId(inTarget) != uint32_t(dest) &&
        SlotOfId(inTarget) != 0)
    {
        CLOG("parameters", 4, "Can't set mapping: paramid ", inTarget, " doesn't belong to slot ", dest);
        return;
    }
    // The cached target first: the write below comes back through OnParamChanged.
    mMappingChanged.exchange(true);
    const SlotParamRef* ref = nullptr;
    for (uint32_t r = 0; r < kSlotCount && ref == nullptr; ++r)
    {
        const auto it = mSlots[r].mSlotParams.find(slotParam);
        if (it != mSlots[r].mSlotParams.end())
            ref = &it->second;
    }
    if (ref != nullptr)
    {
        MappingFamily& family = mSlots[uint32_t(ref->mSlot)].mFamilies[ref->mFamily];
        if (size_t(ref->mIndex) < family.mTargets.size())
            family.mTargets[size_t(ref->mIndex)] = inTarget;
    }
    WriteStoredId(slotParam, ToStored(inTarget, dest));
    if (old != kNoMapping && old != inTarget)
    {
        const float value = ReadFloat(old);
        if (count > 1)
        {
            // The old target keeps the value it has now, without the slot's modulation.
            ResetMappingParams(entry);
            SetTargetValue(kOriginPropagate, old, ParamValue(value));
        }
    }
    if (inTarget != kNoMapping)
    {
        if (mSlots[mCurrentSlot].mMappedTargets.insert(inTarget).second)
            ListenTo(inTarget);
        // A source with several slots drives the target by modulation: the base goes to 0 and the
        // slot's parameters carry the value. A single-slot source passes on the target's base
        // value instead.
        if (count > 1)
        {
            // A target is driven by one macro slot at most.
            for (uint32_t r = 0; r < kSlotCount; ++r)
                for (size_t m = 0; m < mSlots[r].mMacroParams.size(); ++m)
                {
                    const MappingFamily* family = FindMacroFamily(mSlots[r], m);
                    if (family == nullptr)
                        continue;
                    // Copies, because the recursive call below changes mTargets of the family
                    // being walked.
                    const std::vector<int32_t> targets = family->mTargets;
                    const std::vector<int32_t> sources = family->mSources;
                    size_t seen = 0;
                    for (size_t i = 0; i < targets.size(); ++i)
                    {
                        // This is the position among the entries that have a source, the way
                        // inIndex is counted: sources none, 5, 5 give 5 the indexes 0 and 1.
                        const size_t occurrence = seen;
                        if (sources[i] != kNoMapping)
                            ++seen;
                        // The slot just mapped is left out; without that test it would clear
                        // itself.
                        if (targets[i] == inTarget && !(uint32_t(sources[i]) == inSource && occurrence == index))
                            SetMappedParameterModel(uint32_t(sources[i]), kNoMapping, int32_t(occurrence));
                    }
                }
            // Taken before the reset and before the base drops to 0. It is kept in the value
            // display, where InitMappingCurve looks for the value the curve must reproduce.
            const float value = ReadFloat(inTarget);
            ResetMappingParams(entry);
            Write(kOriginShown, entry.mValueDisplay, value);
            SetBaseValue(inTarget, 0.0f);
            const auto family = mSlots[mCurrentSlot].mFamilies.find(entry.mSource != kNoMapping && source->mDefinition
                                                                        ? source->mDefinition->mName
                                                                        : std::string());
            if (family != mSlots[mCurrentSlot].mFamilies.end())
                InitMappingCurve(family->second, index, inTarget);
        }
        else
            SetSourceParamValue(kOriginPropagate, uint32_t(inTarget),
                                ParamValue(GetOrAddBaseValue(inTarget, ReadFloat(inTarget))));
    }
    UpdateMappingLabel(int32_t(inSource), inTarget, int32_t(index));
    RefreshMappedNames(int32_t(inSource));
    // A control that drives this source names what this source drives now.
    for (const CollectedMapping& mapping : CollectMappings())
        if (mapping.mTarget == int32_t(inSource))
        {
            UpdateMappingLabel(mapping.mSource, int32_t(inSource), mapping.mIndex);
            break;
        }
    TellPanel();
}

// Returns false when the curve already runs through the point. Otherwise the point goes to index
// 1, where it replaces the one there if several segments are in use.
bool ParamMappingMgr::InsertCurvePoint(const MacroEnvelope& inCurve, float inX, float inY)
{
    const int32_t n = int32_t(inCurve.mXParams.size());
    const float p = inCurve.mPointIndexParam != kNoMapping ? ReadFloat(inCurve.mPointIndexParam) : 0.0f;
    // k is the index of the last point in use: with 4 points, 0.25 gives 1, 0.5 gives 2, and 1.0
    // is held to 3.
    const int32_t k = n > 0 ? std::min(n - 1, int32_t(p * float(n))) : 0;
    for (int32_t i = 0; n >= 1 && i < k; ++i)
    {
        const float x0 = ReadFloat(inCurve.mXParams.at(size_t(i)));
        const float x1 = ReadFloat(inCurve.mXParams.at(size_t(i + 1)));
        const float y0 = ReadFloat(inCurve.mYParams.at(size_t(i)));
        const float y1 = ReadFloat(inCurve.mYParams.at(size_t(i + 1)));
        const bool flat = y0 == inY && y1 == inY;
        if (x0 <= inX && inX <= x1 && (flat || (y1 != y0 && inX == (inY - y0) * (x1 - x0) / (y1 - y0) + x0)))
            return false;
    }
    const float x1 = ReadFloat(inCurve.mXParams.at(1));
    // The end of a single segment moves to index 2 before index 1 is overwritten: (0, 0), (1, 1)
    // with (0.3, 0.8) becomes (0, 0), (0.3, 0.8), (1, 1). Writing 2/n brings the second segment
    // into use.
    if (k == 1 && x1 != inX)
    {
        Write(kOriginShown, inCurve.mPointIndexParam, 2.0f / float(n));
        Write(kOriginShown, inCurve.mXParams.at(2), x1);
        Write(kOriginShown, inCurve.mYParams.at(2), ReadFloat(inCurve.mYParams.at(1)));
    }
    Write(kOriginShown, inCurve.mXParams.at(1), inX);
    Write(kOriginShown, inCurve.mYParams.at(1), inY);
    return true;
}

// Runs the curve backwards: gives the x at which the leftmost matching segment reaches inY, or
// nullopt when none does or there are fewer than two points.
std::optional<float> ParamMappingMgr::FindCurveInput(const MacroEnvelope& inCurve, float inY) const
{
    const int32_t n = int32_t(std::min(inCurve.mXParams.size(), inCurve.mYParams.size()));
    if (n < 2)
        return std::nullopt;
    const float p = inCurve.mPointIndexParam != kNoMapping ? ReadFloat(inCurve.mPointIndexParam) : 0.0f;
    const int32_t segments = std::max(1, std::min(n - 1, int32_t(p * float(n))));
    for (int32_t l = 0; l < segments; ++l)
    {
        const float x0 = ReadFloat(inCurve.mXParams[size_t(l)]);
        const float x1 = ReadFloat(inCurve.mXParams[size_t(l + 1)]);
        const float y0 = ReadFloat(inCurve.mYParams[size_t(l)]);
        const float y1 = ReadFloat(inCurve.mYParams[size_t(l + 1)]);
        if (y0 == y1 && y0 == inY)
            return x0;
        // Rising and falling segments both fit: from (0, 1) to (1, 0), 0.25 gives -0.75 * 1 / -1 +
        // 0 = 0.75. Flat ones are kept out of the division.
        if (y0 != y1 && std::min(y0, y1) <= inY && inY <= std::max(y0, y1))
            return (inY - y0) * (x1 - x0) / (y1 - y0) + x0;
    }
    return std::nullopt;
}

// Sets up a newly mapped slot around the target's present value, then applies the modulation. The
// macro moves if this is its one target, and the curve bends if there are others. The per-slot
// arrays run parallel to mSlotParams, whose size is the one checked.
void ParamMappingMgr::InitMappingCurve(MappingFamily& ioFamily, size_t inIndex, int32_t inTarget)
{
    // The n-th mapping slot of the family is the slot at position inIndex among those of its
    // source; families of one macro have one source, so the positions are the same.
    if (inIndex >= ioFamily.mSlotParams.size() || inTarget == kNoMapping)
        return;
    const int32_t amount = ioFamily.mAmounts[inIndex];
    const int32_t minimum = ioFamily.mMinimums[inIndex];
    const int32_t maximum = ioFamily.mMaximums[inIndex];
    const int32_t valueDisplay = ioFamily.mValueDisplays[inIndex];
    float low = 0.0f;
    if (IsSwitch(inTarget))
    {
        Write(kOriginShown, minimum, 0.0f);
        Write(kOriginShown, maximum, 1.0f);
        Write(kOriginShown, amount, 1.0f);
    }
    else if (minimum != kNoMapping && maximum != kNoMapping)
    {
        // The new slot spans the whole range from the target's value: the macro, where the curve
        // reaches that value, leaves the target where it is.
        low = ReadFloat(minimum);
        const float high = ReadFloat(maximum);
        // Turns a signed span into 0..1 with 0.5 as none: 0.2 to 0.8 gives 0.6 * 0.5 + 0.5 = 0.8,
        // and 1 to 0 gives 0.
        Write(kOriginShown, amount, (high - low) * 0.5f + 0.5f);
        const float value = valueDisplay != kNoMapping ? ReadFloat(valueDisplay) : ReadFloat(inTarget);
        // Where the value lies in the range: 0.35 between 0.2 and 0.8 gives 0.25. Equal ends give
        // 1, which avoids dividing by zero.
        const float r = high == low ? 1.0f : (value - low) / (high - low);
        size_t slotsWithTarget = 0;
        for (int32_t target : ioFamily.mTargets)
            slotsWithTarget += target != kNoMapping ? 1 : 0;
        const int32_t macro = ioFamily.mSources[inIndex];
        const MacroEnvelope& curve = ioFamily.mCurves[inIndex];
        // The count includes the slot being set up, whose target was cached before this call. When
        // the curve does not reach r, the macro takes r itself, clamped to 0..1.
        if (slotsWithTarget < 2 && macro != kNoMapping)
            Write(kOriginTold, macro, FindCurveInput(curve, r).value_or(std::max(0.0f, std::min(r, 1.0f))));
        else if (macro != kNoMapping && curve.mXParams.size() >= 2 && curve.mYParams.size() >= 2)
        {
            // The macro stays where the other targets want it: the curve bends through the value.
            const float s = ReadFloat(macro);
            // At the right end there is no room for a point beyond, so one segment is kept and its
            // end set to (1, r).
            if (s == 1.0f)
            {
                Write(kOriginShown, curve.mPointIndexParam, 1.0f / float(curve.mXParams.size()));
                Write(kOriginShown, curve.mYParams[1], r);
                Write(kOriginShown, curve.mXParams[1], 1.0f);
            }
            else if (InsertCurvePoint(curve, s, r) && ReadFloat(curve.mYParams[0]) == ReadFloat(curve.mYParams[1]))
            {
                // Here the first segment is flat at r. Its end is moved to the middle or further,
                // so s 0.2 gives 0.5 and s 0.7 stays 0.7; the curve at s is still r.
                Write(kOriginShown, curve.mYParams[0], r);
                Write(kOriginShown, curve.mXParams[1], std::max(s, 0.5f));
            }
        }
    }
    ApplyModulation(kOriginPropagate, inTarget, low);
}

} // namespace Corvane::VodizivUdo
