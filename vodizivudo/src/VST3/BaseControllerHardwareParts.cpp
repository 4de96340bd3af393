// The hardware's part button ("MapControllerTab"): held for a second on a two-part preset it
// prompts for the split point (its release opens the range editor); a short press cycles the
// edited part: the whole instrument, part 1, part 2. The entry-level keyboard has no parts to
// cycle through on a preset that is not two-part: it says so.

#include "vodizivudo/src/VST3/BaseController.h"

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "vodizivudo/src/VST3/BaseControllerMessageListener.h"
#include "vodizivudo/src/VST3/IParamMappingManager.h"
#include "vodizivudo/src/VST3/PresetBrowserSetup.h"


namespace Corvane::VodizivUdo
{

namespace
{
constexpr uint32_t kPartButtonTab = 13;
constexpr int32_t kTwoPartInstrument = 60, kTwoPartInstrumentOld = 1;
// The part p is stored as p thirds.
constexpr float kPartStep = 0.33333334f;
const char* const kPartMessageController = "Tastra Essential mk3";

// A part holds an instrument, by the preset's identity or by its part entries.
bool HasPart(const JuceCorvaneLib::PresetData& inPreset, size_t inPart)
{
    const int32_t key = inPart == 1 ? inPreset.mId.mInstrumentPart1 : inPreset.mId.mInstrumentPart2;
    return key != 0 || (inPreset.mChildren.size() >= inPart && inPreset.mChildren[inPart - 1].mInstrument != 0);
}

// Sets the flag for its lifetime.
struct FlagWhile
{
    explicit FlagWhile(bool& ioFlag) : mFlag(ioFlag) { mFlag = true; }
    ~FlagWhile() { mFlag = false; }
    FlagWhile(const FlagWhile&) = delete;
    FlagWhile& operator=(const FlagWhile&) = delete;
    bool& mFlag;
};
} // namespace

bool BaseController::IsCurrentPresetTwoPart() const
{
    if (!mPresetManager)
        return false;
    const JuceCorvaneLib::PresetData& preset = mPresetManager->GetCurrentPreset();
    const int32_t kind = preset.mId.mInstrument;
    return (kind == kTwoPartInstrument || kind == kTwoPartInstrumentOld) && HasPart(preset, 1) && HasPart(preset, 2);
}

bool BaseController::OnHardwarePartButton(uint32_t inId, float inValue, int32_t inSourceKind)
{
    if (inId != GetReservedSlotParamId(kPartButtonTab, 0))
        return false;
    if (inSourceKind != SourceKind::kMidi)
    {
        // The selection set from elsewhere (the editor, the host, the preset): the hardware shows
        // it. The part button's own write is followed by its cycle.
        if (mOutputHWManager && !mCyclingPart)
            mOutputHWManager->OnPartSelectionChanged();
        return true;
    }
    if (inValue > 0.5f)
    {
        StartMessageTimer(MessageTimer::kLongPress);
        return true;
    }
    const bool twoParts = IsCurrentPresetTwoPart();
    if (TakeLongPressHandled())
    {
        if (twoParts && mOutputHWManager)
            mOutputHWManager->OpenRangeEditor();
    }
    else if (GetCurrentMidiControllerName() == kPartMessageController && !twoParts)
    {
        if (mOutputHWManager)
        {
            const JuceCorvaneLib::PresetData* preset = mPresetManager ? &mPresetManager->GetCurrentPreset() : nullptr;
            const bool onePart = preset != nullptr && (HasPart(*preset, 1) || HasPart(*preset, 2));
            mOutputHWManager->ShowTwoLineMessage(onePart ? "Single part" : "No Part", "Long press to edit", 0);
        }
    }
    else
        CyclePartSelection();
    StopMessageTimer(MessageTimer::kLongPress);
    return true;
}

void BaseController::CyclePartSelection()
{
    const auto tab = GetReservedSlotParamId(kPartButtonTab, 0);
    if (!mPresetManager || !tab)
        return;
    IParamMappingManager* mapping = mParamMappingMgr.get();
    // The button's own parameter holds its press, not the part: the controller keeps the part.
    const int32_t from = mHardwareEditedPart;
    const int32_t to = (from + 1) % 3;
    mHardwareEditedPart = to;
    // A two-part preset plays the chosen part; otherwise the mapping manager edits its slot.
    if (IsCurrentPresetTwoPart())
    {
        JuceCorvaneLib::PresetBrowserController* browser = BrowserOf(*mPresetManager);
        if (browser != nullptr)
            browser->NotifyHardwarePartAction(to);
        const FlagWhile cycling(mCyclingPart);
        ForceParamValue(SourceKind::kFramework, *tab, ParamValue(float(to) * kPartStep));
    }
    else if (mapping != nullptr)
        mapping->SelectSlotFromHardware(uint32_t(from), uint32_t(to));
    // The hardware's browsing state follows once the selection is stored, so that its labels
    // show the new part.
    if (mOutputHWManager)
        mOutputHWManager->OnPartCycled(to);
}

} // namespace Corvane::VodizivUdo
