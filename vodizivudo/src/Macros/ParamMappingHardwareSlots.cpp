// The slot being edited ("MapControllerTab": the instrument, part 1 or part 2) and the hardware
// controller's three slot buttons ("ControllerTabSelect1" and the two after it): a button held
// marks its slot selected and the split point's mode on; let go, it selects its slot, unless both
// parts' buttons were held together or the held button served as a modifier.

#include "vodizivudo/src/Macros/ParamMappingMgr.h"

#include "basictools/Log.h"
#include "vodizivudo/src/Macros/MappingIds.h"

#include <algorithm>

namespace Corvane::VodizivUdo
{

bool ParamMappingMgr::OnSlotSelectionChanged(int32_t inId, const ParamValue& inValue, int32_t inOrigin)
{
    if (mSlotTabParam == kNoMapping)
        return false;
    if (inId == mSlotTabParam)
    {
        // A preset's or a state's own value is no choice of the musician's, nor one met while
        // the editor view is built.
        if (inOrigin == 4 || mDisplaysSuspended)
            return true;
        const float value = inValue.IsFloat() ? inValue.GetFloat() : 0.0f;
        if (inOrigin == 5)
        {
            // The hardware's part button held: the split point is being set.
            SetSplitPointMode(value > 0.5f);
            mSlots[0].mSlotButtonHeld = value > 0.5f;
            return true;
        }
        const uint32_t slot = SlotOfTab(value);
        if (slot == mEditedSlot)
            return true;
        mEditedSlot = slot;
        mCurrentSlot = slot;
        if (!mHost.IsStarting() && mSlots[slot].mInstrumentId != 0)
            LoadCurrentSlot(slot);
        TellPanel();
        SetAssignMode(false);
        return true;
    }
    if (mFirstSlotButtonParam == kNoMapping || inId < mFirstSlotButtonParam ||
        inId >= mFirstSlotButtonParam + int32_t(kSlotCount) || !inValue.IsFloat())
        return false;
    if (mMapAssignModeOn)
        CLOG("gui", 2, "Cannot process hw event to select slot : mapping in progress");
    else
    {
        const uint32_t slot = uint32_t(inId - mFirstSlotButtonParam);
        const float value = inValue.GetFloat();
        if (value == 0.0f && !mSlots[slot].mSlotButtonHeld)
            return true;   // a release without its press changes nothing
        OnSlotButton(slot, value);
    }
    // The hardware and the tab's listeners are shown the slot edited again.
    Write(kOriginPropagate, mSlotTabParam, ReadFloat(mSlotTabParam));
    return true;
}

void ParamMappingMgr::OnSlotButton(uint32_t inSlot, float inValue)
{
    auto anyHeld = [this] {
        return std::any_of(mSlots.begin(), mSlots.end(), [](const SlotRecord& inRecord) { return inRecord.mSlotButtonHeld; });
    };
    if (inValue == 1.0f)
    {
        mSlots[inSlot].mSlotButtonHeld = true;
        SetSplitPointMode(true);
        if (mSlots[1].mSlotButtonHeld && mSlots[2].mSlotButtonHeld)
            mSlotButtonsCombined = true;
        return;
    }
    if (inValue != 0.0f)
        return;
    mSlots[inSlot].mSlotButtonHeld = false;
    SetSplitPointMode(false);
    mHandledHwActions.clear();
    if (mSlotButtonsCombined)
        mSlotButtonsCombined = anyHeld();
    else if (mSlotButtonConsumed)
        mSlotButtonConsumed = anyHeld();
    else
        SelectSlotFromHardware(mEditedSlot, inSlot);
}

bool ParamMappingMgr::SelectSlotFromHardware(uint32_t inCurrent, uint32_t inRequested)
{
    if (mSlotTabParam == kNoMapping)
        return false;
    std::optional<bool> taken;
    {
        mSelectingSlotFromHardware = true;
        struct Clear
        {
            bool& mFlag;
            ~Clear() { mFlag = false; }
        } clear{mSelectingSlotFromHardware};
        taken = mHost.AskBrowserToSelectSlot(inCurrent, inRequested);
    }
    if (!taken.value_or(false))
        return false;
    CLOG("gui", 1, "Process hw event to select slot - idx = ", inRequested);
    // Halves: 0.5 and 1.0 read back as parts 1 and 2.
    Write(kOriginPropagate, mSlotTabParam, float(inRequested) * 0.5f);
    return true;
}

void ParamMappingMgr::SetSplitPointMode(bool inOn)
{
    if (const auto mode = mHost.FindReservedParam("SplitPointMode"))
        Write(kOriginPropagate, int32_t(*mode), inOn ? 1.0f : 0.0f);
}

} // namespace Corvane::VodizivUdo
