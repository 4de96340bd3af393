// Work handed to the message thread: controller messages, the slot view refresh that follows a
// preset application, the application of a restored host state and the hardware controller a
// state names.

#include "vodizivudo/src/VST3/BaseController.h"
#include "vodizivudo/src/VST3/PresetBrowserSetup.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetManager/InstrumentVariations.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "vodizivudo/src/Params/InstrumentParamDescArray.h"
#include "vodizivudo/src/VST3/ControllerParams.h"
#include "vodizivudo/src/VST3/MidiControllerNames.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Corvane::VodizivUdo
{

namespace
{
// The reason given to OnSlotPresetApplied is passed on as the refresh mode of
// SetPresetLoadingFlag. The two constants must therefore stay equal, or a loaded preset would no
// longer be replayed by the preset rule of IsReplayed.
constexpr int32_t kPresetLoadedReason = 4;
constexpr int32_t kPresetRefreshMode = 4;
const std::string kMidiConfigKey = "__STATE__RESERVED__MIDICONFIG";
const char* const kStandaloneHost = "Standalone Corvane";

// Descriptor flags read by the view refresh.
constexpr uint64_t kRefreshSavedInState = kFlagSavedInState;     // 0x1
constexpr uint64_t kRefreshSavedInPreset = kFlagSavedInPreset;   // 0x2
constexpr uint64_t kRefreshSkipped = kFlagIgnoreOnLoad;          // 0x10
constexpr uint64_t kRefreshOnlyTouched = kFlagOptimizeLoad;      // 0x800

// Whether the refresh of the given mode replays the parameter.
bool IsReplayed(const BaseParameter& inParam, int32_t inMode, bool inInternal, bool inStateBeingApplied)
{
    const uint64_t flags = inParam.GetDescriptor().mFlags;
    if ((flags & kRefreshSkipped) != 0)
        return false;
    // Passes at once without the 0x800 flag; with it, the parameter must report that it is
    // changing.
    const bool touchedOk = (flags & kRefreshOnlyTouched) == 0 || inParam.IsChanging();
    if (inMode == kPresetRefreshMode)
    {
        // An internal parameter flagged only 0x1 is carried just while a state is being applied;
        // one flagged 0x2 is carried in either case.
        const bool carried = (flags & kRefreshSavedInPreset) != 0 ||
                             (inInternal && inStateBeingApplied && (flags & kRefreshSavedInState) != 0);
        return carried && touchedOk;
    }
    if (inMode == 1 || inInternal)
        return touchedOk;
    // What remains are host-visible parameters in modes other than 1 and 4, replayed even when
    // flagged 0x800 and not changing.
    return true;
}
} // namespace

void BaseController::PostControllerMessage(int32_t inKind, int32_t inValue, float inFloat)
{
    PostedMessage message{inKind, inValue, kNoParamId, ParamValue(inFloat)};
    if (inKind == kSlotPresetApplied)
    {
        // Marked before the message is handled or queued, because OnSlotPresetApplied refreshes
        // only slots whose mark is set.
        mSlotRefreshPending.fill(true);
        message.mTarget = 0;
        message.mParamValue = ParamValue(0.0f);
    }
    // On the message thread the work is finished when this call returns; from another thread it is
    // only queued, so the caller must not count on its effects yet.
    if (IsMessageThread())
        HandleMessage(message);
    else
        PostMessageToMessageQueue(message.mKind, message.mValue, message.mTarget, message.mParamValue);
}

void BaseController::RequestSlotViewRefresh(uint32_t inSlot, int32_t inMode, const std::function<void()>& inCallback)
{
    if (inSlot >= kControllerSlotCount)
    {
        CLOG("gui", 4, "[RequestSlotViewRefresh] no slot ", inSlot);
        return;
    }
    if (inSlot == 0)
        mSlotRefreshPending.fill(true);
    else
        mSlotRefreshPending[inSlot] = true;
    // The mode doubles as the reason: a request with mode 4 also runs the steps that follow a
    // preset load, while other modes stop after the replay.
    OnSlotPresetApplied(int32_t(inSlot), inMode, inCallback);
}

void BaseController::OnSlotPresetApplied(int32_t inSlot, int32_t inReason, const std::function<void()>& inCallback)
{
    if (inSlot < -1 || inSlot >= int32_t(kControllerSlotCount))
    {
        CLOG("preset", 4, "[OnSlotPresetApplied] no slot ", inSlot);
        return;
    }
    // Both -1 and 0 mean all slots, which gives the range 0 to kControllerSlotCount - 1; slot 3
    // gives the range 3 to 3.
    const bool allSlots = inSlot <= 0;
    const uint32_t first = allSlots ? 0 : uint32_t(inSlot);
    const uint32_t last = allSlots ? kControllerSlotCount - 1 : uint32_t(inSlot);
    // A marked slot without an instrument is passed over and keeps its mark, since the mark is
    // cleared in SetPresetLoadingFlag. The callback can run several times in one call, once for
    // each refreshed slot that has descriptors.
    for (uint32_t slot = first; slot <= last; ++slot)
        if (mSlotRefreshPending[slot] && mSlotBanks[0][slot].mInstrumentId != 0)
            SetPresetLoadingFlag(slot, inReason, inCallback);
    if (inReason != kPresetLoadedReason)
        return;

    if (!allSlots)
    {
        if (mPresetManager)
        {
            const auto& parts = mPresetManager->GetCurrentPreset().mChildren;
            // Slots count parts from 1, so slot 2 is child 1. In a preset with a single child that
            // index is out of range, and the slot is handled like a part without an instrument.
            const size_t part = size_t(inSlot - 1);
            if (part >= parts.size())
            {
                CLOG("preset", 1, "Cannot get instrument on slot ", inSlot, " - only ", parts.size(),
                     " slots availables");
                OnPartWithoutInstrument(uint32_t(inSlot));
            }
            else if (parts[part].mInstrument == 0)
                OnPartWithoutInstrument(uint32_t(inSlot));
        }
    }
    else
    {
        // Only a load of all slots drops the knobs' takeover states; loading one part leaves the
        // knobs of the others as they were.
        ResetMidiTakeover();
        OnMidiControllerCachesReset();
        if (mInitialised && !mStateBeingApplied)
            mPresetRefreshPending = true;
    }

    if (!mPresetManager)
        return;
    // The part is settled first, so that the browser hears of the load with the final current
    // part; the manager's loading state is ended last.
    SettleCurrentPartAfterLoad();
    if (JuceCorvaneLib::PresetBrowserController* browser = BrowserOf(*mPresetManager))
        browser->NotifyPresetLoaded(inSlot > 0);
    mPresetManager->SetPresetLoading(false, inSlot > 0);
}

void BaseController::SettleCurrentPartAfterLoad()
{
    // Relies on the caller having checked mPresetManager. With current part 0 no part is chosen;
    // an open editor just rebuilds its part views.
    if (mPresetManager->GetCurrentPart() == 0)
    {
        if (mEditorView != nullptr)
            mEditorView->RebuildPartGuis();
        return;
    }
    const auto& parts = mPresetManager->GetCurrentPreset().mChildren;
    // The choice below reads children 0 and 1, so both must exist.
    if (parts.size() < 2)
    {
        CLOG("preset", 3, "[OnSlotPresetApplied] current part ", mPresetManager->GetCurrentPart(), " kept: the preset has ",
             parts.size(), " parts");
        return;
    }
    // The selection moves only if exactly one of the first two parts has an instrument: empty and
    // filled selects part 2, while two filled or two empty parts keep the current one.
    const bool first = parts[0].mInstrument != 0;
    const bool second = parts[1].mInstrument != 0;
    if (first != second)
        mPresetManager->SetCurrentPart(first ? 1 : 2);
}

void BaseController::SetPresetLoadingFlag(uint32_t inSlot, int32_t inMode, const std::function<void()>& inCallback)
{
    if (inSlot >= kControllerSlotCount)
        return;
    const auto presetLoading = GetReservedSlotParamId(ReservedSlot::kPresetLoading, inSlot);
    // Slot 0 and a state being applied go without the loading signal, as does a slot that has no
    // such parameter; the replay below still takes place.
    const bool raise = inSlot != 0 && !mStateBeingApplied && presetLoading.has_value();
    if (raise)
    {
        CLOG("gui", 2, "[Controller] set param PresetLoading to 1");
        ForceParamValue(SourceKind::kPresetLoad, *presetLoading, ParamValue(1.0f));
    }
    // Cleared before any listener runs, so that a refresh requested from within the replay leaves
    // its mark standing.
    mSlotRefreshPending[inSlot] = false;
    SlotData& slot = mSlotBanks[0][inSlot];
    // An empty slot or an unknown instrument gives null. Nothing is replayed then and the callback
    // does not run, though the loading parameter still goes to 1 and back to 0.
    const ParameterDescriptors* descriptors =
        slot.mInstrumentId == 0 ? nullptr
                                : InstrumentParamDescArray::GetInstance()->GetDescriptorsOrNull(uint32_t(slot.mInstrumentId));
    if (descriptors != nullptr)
    {
        const bool stateBeingApplied = mInitialised && mStateBeingApplied;
        // The replay announces the values the parameters already hold. Internal parameters come
        // first, then the callback, then the host-visible ones, so the callback can rely on the
        // internal ones having been announced.
        for (const auto& param : slot.mInternalParameters)
            if (param && IsReplayed(*param, inMode, true, stateBeingApplied))
                param->NotifyListeners(param->GetValue(), inMode);
        if (inCallback)
            inCallback();
        const size_t count = descriptors->GetVstDescriptors().size();
        for (size_t i = 0; i < count; ++i)
        {
            // For slot 0 the index serves as the parameter id in bank 0. Other slots use their own
            // list, which may be shorter than the descriptors or have gaps; both give null and are
            // skipped.
            BaseParameter* param = inSlot == 0 ? GetParameterInBank(uint32_t(i), 0)
                                               : (i < slot.mVstParameters.size() ? slot.mVstParameters[i].get() : nullptr);
            if (param != nullptr && IsReplayed(*param, inMode, false, stateBeingApplied))
                param->NotifyListeners(param->GetValue(), inMode);
        }
    }
    if (raise)
    {
        CLOG("gui", 2, "[Controller] set param PresetLoading to 0");
        ForceParamValue(SourceKind::kPresetLoad, *presetLoading, ParamValue(0.0f));
    }
}

// Applies the pending state in a fixed order: values, the hardware controller the state names, the
// MIDI configuration, then the mappings. True also means that nothing was pending. After false the
// record is gone, as it was taken out beforehand, so a failed state is not tried again.
bool BaseController::ApplyRestoredState()
{
    JuceCorvaneLib::PresetData record;
    {
        // Taken, not copied: a state of thousands of values. Two restores posted before the loop
        // ran leave only the later one, applied once.
        std::lock_guard<std::mutex> lock(mMessageMutex);
        if (!mStateRecord)
            return true;
        record = std::move(*mStateRecord);
        mStateRecord.reset();
    }
    // Clears the flag on each way out, early returns included. End lets the success path clear it
    // sooner, and the destructor's second clearing changes nothing.
    struct RestoringScope
    {
        bool& mFlag;
        explicit RestoringScope(bool& ioFlag) : mFlag(ioFlag) { mFlag = true; }
        ~RestoringScope() { End(); }
        void End() { mFlag = false; }
    } restoring(mRestoringHostState);

    // Runs from the message queue too: nothing may escape to the host's timer.
    try
    {
        // A result of 0 means that the values were not applied; the controller and MIDI steps are
        // then skipped too.
        if (setStateFromPresetData(record, true) == 0)
        {
            CLOG("state", 3, "[setState] state not applied: no preset manager");
            return false;
        }
    }
    catch (const std::exception& error)
    {
        CLOG("state", 4, "[setState] state not applied: ", error.what());
        return false;
    }
    if (mHostName != kStandaloneHost)
        if (const auto nameId = GetReservedInternalParamId(ReservedInternal::kMidiControllerName, 0))
            if (const auto bytes = GetParamValueView(*nameId))
            {
                // A C string inside a fixed block: it ends at the first zero byte or at the block's end.
                const char* text = reinterpret_cast<const char*>(bytes->first);
                const std::string saved(text, strnlen(text, size_t(bytes->second)));
                CLOG("state", 2, "Midi controller saved in state ", saved);
                const std::string before = mMidiControllerName;
                // While the restoring flag is set, OnMidiControllerChosen returns before it picks
                // configurations. That step is made up for here, and only if the name really
                // changed.
                SelectMidiControllerByName(RenameSavedMidiController(saved));
                // The state's own configuration, read next, wins over the controller's default.
                if (mMidiControllerName != before)
                    SelectMidiControllerConfigurations(mMidiControllerName);
            }
    // A configuration in the state wins. Without one, hosts other than the standalone select their
    // current configuration again.
    const auto midi = record.mDataValues.find(kMidiConfigKey);
    if (midi != record.mDataValues.end())
        ImportStateMidiConfiguration(midi->second);
    else if (mHostName != kStandaloneHost)
        ReselectCurrentMidiConfiguration();
    // The mappings follow once the restore is over.
    restoring.End();
    if (mParamMappingMgr)
        mParamMappingMgr->RefreshMappings(0, std::string());
    else
        CLOG("state", 0, "[ApplyRestoredState] mapping manager not available: no mapping refresh");
    return true;
}

void BaseController::SelectMidiControllerByName(const std::string& inName)
{
    if (const auto id = GetReservedInternalParamId(ReservedInternal::kMidiController, 0))
    {
        // Reset first, so that a name the item list lacks ends at value 0 instead of keeping the
        // previous controller.
        ForceParamValue(SourceKind::kFramework, *id, ParamValue(0.0f));
        if (const BaseParameter* param = FindParameter(*id); param != nullptr && param->GetItemNames() != nullptr)
            if (const auto value = FindMidiControllerItemValue(inName, *param->GetItemNames()))
                ForceParamValue(SourceKind::kFramework, *id, ParamValue(*value));
    }
    // The browser receives the requested name even when no item matched it.
    if (mPresetManager)
        if (JuceCorvaneLib::PresetBrowserController* browser = BrowserOf(*mPresetManager))
            browser->SetMidiControllerName(inName);
}

void BaseController::OnMidiControllerChosen(uint32_t inId, float inValue, int32_t inSourceKind)
{
    const BaseParameter* param = GetParameterInBank(inId, 0);
    const std::vector<std::string>* names = param != nullptr ? param->GetItemNames() : nullptr;
    if (names == nullptr || names->empty())
        return;
    const std::string& name = (*names)[StepIndexOf(names->size(), inValue)];
    // Choosing the same controller again ends here, so its port and configurations are left alone.
    if (name == mMidiControllerName)
        return;
    CLOG("midi", 2, "MIDI controller chosen: ", name);
    mMidiControllerName = name;
    // The hardware controller's description becomes current and its port is opened.
    if (mOutputMidiManager)
        mOutputMidiManager->SelectControllerByName(name);
    // A restore settles the configurations and keeps the saved name once its choice is made.
    if (mRestoringHostState)
        return;
    SelectMidiControllerConfigurations(name);
    if (const auto nameId = GetReservedInternalParamId(ReservedInternal::kMidiControllerName, 0))
        if (const BaseParameter* nameParam = GetParameterInBank(*nameId, 0); nameParam != nullptr)
        {
            // A C string in the block's fixed size, cut when longer.
            std::vector<char> bytes(std::max<size_t>(nameParam->GetValue().GetSize(), 1), '\0');
            // The zero-filled buffer keeps its last byte as terminator: a block of 8 bytes takes
            // at most 7 characters. The minimum size of 1 keeps size() - 1 from wrapping round for
            // an empty value.
            std::memcpy(bytes.data(), name.data(), std::min(name.size(), bytes.size() - 1));
            ParamValue block;
            block.SetData(bytes.data(), bytes.size());
            ForceParamValue(inSourceKind, *nameId, block);
        }
    if (mPresetManager)
        if (JuceCorvaneLib::PresetBrowserController* browser = BrowserOf(*mPresetManager))
            browser->SetMidiControllerName(name);
}

void BaseController::ApplyLayoutVariation(float inLayout)
{
    const auto& variations = JuceCorvaneLib::GetInstrumentVariations();
    const auto entry = variations.find(JuceCorvaneLib::kOwnInstrumentId);
    if (entry == variations.end() || entry->second.variationNames.empty() || !mPresetManager)
        return;
    JuceCorvaneLib::PresetDataId id = mPresetManager->GetCurrentPreset().mId;
    // The cast cuts off the fraction: with 4 names, 0.5 gives 1.5 and so index 1, and the last
    // index, 3, is reached only at 1.0. The input is expected within 0 to 1, as no clamp follows.
    id.mVariationIndex = int32_t(float(entry->second.variationNames.size() - 1) * inLayout);
    mPresetManager->SetCurrentPresetId(id, int32_t(JuceCorvaneLib::kOwnInstrumentId));
}

} // namespace Corvane::VodizivUdo
