// The instrument's macros made again on request: slot 0's macros taken from the parts' hardware
// controls, and a slot's stored mappings brought back into force; what the macro families hold.

#include "vodizivudo/src/Macros/ParamMappingMgr.h"

#include "basictools/Log.h"
#include "vodizivudo/src/Macros/MappingIds.h"

#include <algorithm>
#include <array>
#include <functional>

namespace Corvane::VodizivUdo
{
namespace
{
// Fills slot 0's macros by following the hardware controls of a part to the parameters they
// finally drive, and reloads or inspects the macro families of the slots. GenerateMacros works
// through the macros one by one: FindHardwareMappedTarget finds the parameter and AssignToMacro
// adds it to the macro's family. It borrows mEditedSlot and mCurrentSlot for the time of the work
// and puts them back before the panel is told. The queries at the end look at the ids stored in
// the slots' parameters, where kNoMapping marks a free place.
const std::array<const char*, 4> kDefaultMacroNames = {"Brightness", "Timbre", "Time", "Movement"};
} // namespace

// Finds which of slot 0's hardware controls drives the macro, takes the control at the same
// position in the part, and follows two mappings from its source. If the macro sits on slot 0's
// control 3, the part's source 3 is followed. A missing link on the way gives kNoMapping.
int32_t ParamMappingMgr::FindHardwareMappedTarget(size_t inMacro, uint32_t inPart) const
{
    const SlotRecord& main = mSlots[0];
    const auto controls = main.mFamilies.find(kHardwareFamily);
    if (controls == main.mFamilies.end() || inMacro >= main.mMacroParams.size())
        return kNoMapping;
    const std::vector<int32_t>& params = controls->second.mSlotParams;
    const auto control = std::find_if(params.begin(), params.end(), [&](int32_t inParam) {
        return ReadStoredId(inParam) == main.mMacroParams[inMacro];
    });
    if (control == params.end() || inPart >= kSlotCount)
        return kNoMapping;
    const SlotRecord& part = mSlots[inPart];
    const auto partControls = part.mFamilies.find(kHardwareFamily);
    // The position is what ties the two slots together, so the hardware families must list their
    // controls in the same order. The part's list may be shorter, hence the bound check below.
    const size_t i = size_t(control - params.begin());
    if (partControls == part.mFamilies.end() || i >= partControls->second.mSources.size() ||
        partControls->second.mSources[i] == kNoMapping)
        return kNoMapping;
    const std::optional<uint32_t> first = GetMappedParamId(uint32_t(partControls->second.mSources[i]));
    // The first step yields a parameter that is itself mapped; the second yields what that one
    // drives. Stopping after one step would return the intermediate parameter.
    const std::optional<uint32_t> second = first ? GetMappedParamId(*first) : std::nullopt;
    return second ? int32_t(*second) : kNoMapping;
}

// True only when a target was added; a missing target, a family without sources, a duplicate and a
// full family all leave the macro unchanged.
bool ParamMappingMgr::AssignToMacro(size_t inMacro, int32_t inTarget)
{
    const MappingFamily* family = FindMacroFamily(mSlots[0], inMacro);
    if (inTarget == kNoMapping || family == nullptr || family->mSources.empty())
        return false;
    const std::vector<int32_t>& targets = family->mTargets;
    // Generating again for a part may meet a macro that already has this target; without the test
    // it would take up a second place.
    if (std::find(targets.begin(), targets.end(), inTarget) != targets.end())
        return false;
    const size_t free = FirstFreeAfterLastUsed(targets);
    if (free == targets.size())
        return false;
    SetMappedParameterModel(uint32_t(family->mSources[0]), inTarget, int32_t(free));
    return true;
}

// Empty macros are filled from both parts. Macros in use gain a target only from the part asked
// for, so with inPart 0 they are left as they are.
bool ParamMappingMgr::GenerateMacros(uint32_t inPart, uint64_t inIndex, bool inSingle)
{
    const uint32_t edited = mEditedSlot;
    const uint32_t current = mCurrentSlot;
    // Both members point at slot 0 while the macros are written, and each way out below has to
    // restore them.
    mEditedSlot = mCurrentSlot = 0;
    const SlotRecord& main = mSlots[0];
    const size_t count = main.mMacroParams.size();
    if (inSingle && inIndex >= count)
    {
        CLOG("common", 4, "Trying to generate macro at ", inIndex);
        mEditedSlot = edited;
        mCurrentSlot = current;
        return false;
    }
    // A single macro is a range of one: index 2 runs from 2 up to, not including, 3. Otherwise
    // inIndex is ignored and the macros are all visited.
    const size_t first = inSingle ? size_t(inIndex) : 0;
    const size_t end = inSingle ? first + 1 : count;
    for (size_t k = first; k < end; ++k)
    {
        const MappingFamily* family = FindMacroFamily(main, k);
        // Settled before anything is assigned: after part 1 has filled an empty macro, part 2 must
        // still be added to it.
        const bool empty = family == nullptr || !AnySlotHolds(*family, [](int32_t inStored) { return inStored != kNoMapping; });
        if (empty || inPart == 1)
        {
            AssignToMacro(k, FindHardwareMappedTarget(k, 1));
            // The name is written even if no target was found. Index 3 gives "Movement" and index
            // 4, past the table, gives "Macro 5".
            const std::string name = k < kDefaultMacroNames.size() ? kDefaultMacroNames[k] : "Macro " + std::to_string(k + 1);
            if (k < main.mMacroNameParams.size() && main.mMacroNameParams[k] != kNoMapping)
            {
                ParamValue text;
                text.SetData(name.data(), name.size());
                mHost.WriteValue(kOriginPropagate, uint32_t(main.mMacroNameParams[k]), text);
            }
        }
        if (empty || inPart == 2)
            AssignToMacro(k, FindHardwareMappedTarget(k, 2));
    }
    mEditedSlot = edited;
    mCurrentSlot = current;
    TellPanel();
    return true;
}

// Does nothing until the controller is ready and initialised, or when the slot is out of range or
// has no families.
void ParamMappingMgr::ReloadSlotMacros(uint32_t inSlot, uint64_t inIndex, bool inSingle)
{
    // The stored targets of every family of the slot are read again; one macro asked for alone is
    // built from the instrument's defaults.
    if (!mControllerReady || !mInitialised || inSlot >= kSlotCount || mSlots[inSlot].mFamilies.empty())
        return;
    const uint32_t current = mCurrentSlot;
    mReloading = true;
    // Changed for the load only; the edited slot isn't touched, so the musician's choice stays.
    mCurrentSlot = inSlot;
    LoadCurrentSlot(inSlot, false, false, kOriginPropagate, inSingle ? std::optional<size_t>(size_t(inIndex)) : std::nullopt);
    mCurrentSlot = current;
    mReloading = false;
    TellPanel();
}

// Macros are counted from 0 here and from 1 in the family names. The pointer leads into the slot's
// own map, so it must not outlive the family there; null means the slot has no such family.
const MappingFamily* ParamMappingMgr::FindMacroFamily(const SlotRecord& inRecord, size_t inMacro)
{
    const auto family = inRecord.mFamilies.find(MacroFamilyName(inMacro + 1));
    return family != inRecord.mFamilies.end() ? &family->second : nullptr;
}

bool ParamMappingMgr::CopySelectedMacroFamily(MappingFamily& outFamily) const
{
    return CopyEditedMacroFamilyOf(0, outFamily);
}

bool ParamMappingMgr::CopySelectedMacroFamilyOfEditedSlot(MappingFamily& outFamily) const
{
    return CopyEditedMacroFamilyOf(mEditedSlot, outFamily);
}

// Hands out a copy, which later changes to the slot don't reach. On false outFamily is left as it
// was.
bool ParamMappingMgr::CopyEditedMacroFamilyOf(uint32_t inSlot, MappingFamily& outFamily) const
{
    // Without "Macro Edited" no macro is selected.
    if (inSlot >= kSlotCount || mEditedMacroParam == kNoMapping)
        return false;
    const MappingFamily* family = FindMacroFamily(mSlots[inSlot], GetEditedMacro());
    if (family == nullptr)
        return false;
    outFamily = *family;
    return true;
}

bool ParamMappingMgr::AnySlotHolds(const MappingFamily& inFamily, const std::function<bool(int32_t)>& inTest) const
{
    // Each id is read afresh from its parameter, not from the family's mTargets; a family without
    // slot parameters gives false.
    return std::any_of(inFamily.mSlotParams.begin(), inFamily.mSlotParams.end(),
                       [&](int32_t inParam) { return inTest(ReadStoredId(inParam)); });
}

bool ParamMappingMgr::AnyMacroOfEditedSlotHolds(const std::function<bool(int32_t)>& inTest) const
{
    if (mEditedSlot >= kSlotCount)
        return false;
    const SlotRecord& record = mSlots[mEditedSlot];
    // Takes the smaller count, so neither a macro beyond the selectable steps nor one without a
    // parameter is looked at.
    const size_t macros = std::min(GetEditedMacroSteps(), record.mMacroParams.size());
    for (size_t k = 0; k < macros; ++k)
        if (const MappingFamily* family = FindMacroFamily(record, k); family != nullptr && AnySlotHolds(*family, inTest))
            return true;
    return false;
}

bool ParamMappingMgr::AnyMacroSlotMapped() const
{
    return AnyMacroOfEditedSlotHolds([](int32_t inStored) { return inStored != kNoMapping; });
}

// The id 0x80000005 reads as -2147483643 and counts; kNoMapping has bit 31 set as well, so the
// comparison must be strict to leave it out.
bool ParamMappingMgr::AnyMacroSlotMappedToInternal() const
{
    // An internal parameter's id has bit 31 set: below -1 as a signed number.
    return AnyMacroOfEditedSlotHolds([](int32_t inStored) { return inStored < kNoMapping; });
}

// True means the id was already there and nothing changed; false means it has just been appended,
// so the list keeps the order of first arrival.
bool ParamMappingMgr::AddUniqueId(std::vector<int32_t>& ioIds, int32_t inId)
{
    if (std::find(ioIds.begin(), ioIds.end(), inId) != ioIds.end())
        return true;
    ioIds.push_back(inId);
    return false;
}

} // namespace Corvane::VodizivUdo
