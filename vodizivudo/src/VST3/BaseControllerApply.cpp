// The one operation every parameter change ends in, and what it tells the host and the engine.
// Message thread only; it recurses when mapping targets, linked values and the all-sounds-off
// pulse apply further values.

#include "vodizivudo/src/VST3/BaseController.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "vodizivudo/src/CorvaneProcessor/ProcessDataManager.h"
#include "vodizivudo/src/VST3/ComputerKeyboardNotes.h"

namespace Corvane::VodizivUdo
{

namespace
{
uint32_t SlotOf(uint32_t inId)
{
    return (inId & ~kInternalParamBit) / kParamIdSlotFactor;
}

bool IsOneOf(int32_t inKind, std::initializer_list<int32_t> inKinds)
{
    for (int32_t kind : inKinds)
        if (kind == inKind)
            return true;
    return false;
}

// Source kinds of the framework and the mapping manager, told to the host or the engine once the
// controller runs.
bool IsFrameworkKind(int32_t inKind)
{
    return inKind >= 11 || IsOneOf(inKind, {SourceKind::kFramework, 9, SourceKind::kHostGesture});
}

// The host family that sends program changes as edits of the program-change parameters, and
// drops edits of other parameters while one is automated.
constexpr int32_t kProToolsFamily = 7;
// The host family that needs MIDI changes, and host writes of per-channel pitch bend and
// modulation wheel, told back to it.
constexpr int32_t kFlStudioFamily = 3;
constexpr uint32_t kPitchBendEntry = 0;
constexpr uint32_t kModWheelEntry = 6;

constexpr uint64_t kMappingTargetRoles =
    kRoleMappingAmount | kRoleMappingAmountEnv | kRoleMappingMinValue | kRoleMappingMaxValue;   // 0x198

// A macro parameter that stands for the one target its mapping names: the host hears of the
// target, not of the macro.
bool IsPlainMacroAlias(const ParamDescriptor& inDescriptor)
{
    return (inDescriptor.mMappingRoles & kRoleMappable) != 0 && inDescriptor.mMappingIndex == -1 &&
           inDescriptor.mNbMapping == 1;
}
} // namespace

bool BaseController::ApplyParamValue(int32_t inSourceKind, uint32_t inId, const ParamValue& inValue)
{
    BaseParameter* param = FindParameter(inId);
    return param != nullptr && ApplyParamValueTo(inSourceKind, *param, inValue);
}

bool BaseController::ApplyParamValueTo(int32_t inSourceKind, BaseParameter& ioParam, const ParamValue& inValue)
{
    BaseParameter* param = &ioParam;
    const uint32_t id = ioParam.GetId();
    const ParamDescriptor& descriptor = param->GetDescriptor();
    // The host hears the end of every gesture it was told the start of, refused values included.
    const bool hostGesture = inSourceKind == SourceKind::kHostGesture && componentHandler;
    if (hostGesture)
        componentHandler->beginEdit(id);

    const ParamValue& reference = descriptor.mDefaultValue;
    bool refused = false;
    if (reference.IsFloat() != inValue.IsFloat())
    {
        CLOG("parameters", 4, "Invalid parameter type ", descriptor.mName);
        refused = true;
    }
    else if (!inValue.IsFloat() && !descriptor.HasFlag(kFlagVariableSize) && inValue.GetSize() > reference.GetSize())
    {
        CLOG("parameters", 4, "parameter value size set (", inValue.GetSize(),
             ") is bigger than the param data descriptor size (", reference.GetSize(), ") ", descriptor.mName);
        refused = true;
    }
    if (refused)
    {
        // Checked before the undo recording: a value that is never applied leaves no step to undo.
        if (hostGesture)
            componentHandler->endEdit(id);
        return false;
    }
    if (inSourceKind != SourceKind::kSilent && inSourceKind != SourceKind::kRule &&
        inSourceKind != SourceKind::kPresetLoad)
        RecordParameterUndo(inSourceKind, id, inValue);
    if (mPluginHostType == kProToolsFamily && inSourceKind == SourceKind::kGui &&
        (descriptor.mVstFlags & kVstProgramChange) == kVstProgramChange)
    {
        if (!inValue.IsFloat())
            CLOG("internal", 4, "GetFloat called on a ParamValue containing data.");
        HandleProgramChangeParam(id, mMidiChannelIndex, inValue.IsFloat() ? inValue.GetFloat() : 0.0f);
        return true;
    }
    if (inSourceKind == SourceKind::kHost && !IsInternalIndex(id) && mParamIdAutomation == kNoParamId)
    {
        CLOG("parameters", 1, "Set mParamIdAutomation to ", id);
        mParamIdAutomation = id;
    }
    // Whatever path the application takes from here, the automation it noted ends with it.
    struct AutomationEnd
    {
        BaseController& mController;
        int32_t mKind;
        uint32_t mId;
        ~AutomationEnd()
        {
            if (mKind == SourceKind::kHost && mController.mParamIdAutomation == mId)
            {
                CLOG("parameters", 1, "Reset mParamIdAutomation to -1");
                mController.mParamIdAutomation = kNoParamId;
            }
        }
    } automationEnd{*this, inSourceKind, id};

    if (MarksPresetModified(inSourceKind, descriptor) &&
        (inSourceKind == SourceKind::kHost || param->GetValue() != inValue))
        MarkPresetModified(id, SlotOf(id), descriptor.mSubPresetIndex);

    const bool notify = inSourceKind != SourceKind::kSilent && inSourceKind != SourceKind::kRule;
    if (inSourceKind == SourceKind::kGhost)
    {
        // A takeover position is only shown: the value, the host and the engine stay as they are,
        // and so do the parameters that follow its value (a twin would show it back, endlessly).
        param->SetGhostValue(inValue, inSourceKind);
        NotifyListeners(id, inValue, inSourceKind);
        return false;
    }
    else
    {
        // A record's walk tells the parameter's own listeners (the editor's widgets, thousands of
        // them) only of the values it changes, or of those they did not hear last: a host sets
        // again states that mostly hold what the plug-in holds.
        const bool heard = notify && mApplyingRecord && inSourceKind == SourceKind::kPresetLoad &&
                           param->GetValue() == inValue && param->ListenersHeardValue();
        ParamValue incoming(inValue);
        param->SetValue(incoming, inSourceKind,
                        notify && !heard ? ParamNotifyMode::kAlways : ParamNotifyMode::kNever);
        if (heard)
            param->SetChanging(false);   // as the notification would have left it
        if (inValue.IsFloat())
            UpdateMpeSetting(id);
        if (notify)
            NotifyListeners(id, inValue, inSourceKind);
    }

    if (!mApplyingRecord)
        PublishForcedEngineValues();
    ApplyLinkedValuesAndTransfers(inSourceKind, id, *param, inValue);
    PulseAllSoundsOff(inSourceKind, id);
    UpdateMappingsOfParam(inSourceKind, id, descriptor, inValue);

    const bool send = IsSentOn(inSourceKind, id, descriptor);
    if ((send || inSourceKind == SourceKind::kGui) && mInitialised && descriptor.HasFlag(kFlagSavedInPrefFile))
        UpdatePresetDataFromParam(id);
    if (send)
        TellHost(id, inValue, inSourceKind);
    if (hostGesture)
        componentHandler->endEdit(id);
    return true;
}

bool BaseController::MarksPresetModified(int32_t inSourceKind, const ParamDescriptor& inDescriptor) const
{
    if (IsOneOf(inSourceKind, {SourceKind::kSilent, SourceKind::kRule, SourceKind::kPresetLoad}))
        return false;
    if (inSourceKind == SourceKind::kGui && !inDescriptor.mGuiModifiesPreset)
        return false;
    if (inDescriptor.HasFlag(kFlagNotSetModified) ||
        (inDescriptor.mFlags & (kFlagSavedInState | kFlagSavedInPreset | kFlagSavedInPrefFile)) == 0)
        return false;
    // Values that building a GUI or re-applying mappings writes are no edits of the preset.
    return !IsLoadingPreset() && !IsAnySlotGuiBuilding() && !mReinitialisingMappings &&
           !(mParamMappingMgr && mParamMappingMgr->IsBusy());
}

void BaseController::MarkPresetModified(uint32_t inId, uint32_t inSlot, int32_t inSubPreset)
{
    mPresetModified = true;
    if (!mPresetManager)
        return;
    // The first edit of a part after its load tells the preset's listeners (the preset bar's mark,
    // the information panel, which reads the preset again); further edits of that part change
    // nothing they show, and a host's automation or a turned knob sends them by the hundred.
    const uint64_t part = (uint64_t(inSlot) << 32) | uint32_t(inSubPreset);
    const bool told = mModifiedPartAnnounced.exchange(part) == part && mPresetManager->IsModified();
    if (!told)
        mPresetManager->MarkPresetModified(inId, inSlot, inSubPreset);
}

void BaseController::ApplyLinkedValuesAndTransfers(int32_t inSourceKind, uint32_t inId, const BaseParameter& inParam,
                                                   const ParamValue& inValue)
{
    const IParamMappingManager* mapping = mParamMappingMgr.get();
    if (mapping != nullptr && mapping->IsPartSelected(0))
        return;
    const bool part1 = mapping != nullptr && mapping->IsPartSelected(1);
    const bool part2 = mapping != nullptr && mapping->IsPartSelected(2);
    if (!part1 && !part2)
    {
        // The host never sent the linked values of its own change: they go to it and to the
        // engine as the plug-in's own.
        const int32_t linkedKind = inSourceKind == SourceKind::kHost ? SourceKind::kFramework : inSourceKind;
        if (inValue.IsFloat())
            for (const auto& [id, value] : GetLinkedParamValues(inId, inValue.GetFloat()))
                ForceParamValue(linkedKind, id, ParamValue(value));
        return;
    }
    bool toggled = false;
    float value = 0.0f;
    for (uint32_t part : {1u, 2u})
        if (part == 1 ? part1 : part2)
            toggled = ToggleSlotTransferParam(inParam, inId, part, value) || toggled;
    if (!toggled)
        return;
    const std::string text =
        std::string(part1 && part2 ? "Part 1 & 2 : " : (part1 ? "Part 1 " : "Part 2 ")) + (value == 1.0f ? "On" : "Off");
    const std::string& name = inParam.GetDescriptor().mDisplayName;
    ShowHardwareMessage(name + ":\n" + text);
    AnnounceForAccessibility(name + " " + text);
}

void BaseController::PulseAllSoundsOff(int32_t inSourceKind, uint32_t inId)
{
    if (inSourceKind < 11)
        return;
    const auto channel = GetReservedInternalParamId(ReservedInternal::kMidiChannel, 0);
    if (!channel || *channel != inId)
        return;
    const auto allSoundsOff = GetParamIdFromName("VST3_CtrlAllSoundsOff", 0);
    if (!allSoundsOff)
        return;
    // Notes of the old channel would hang: everything sounding stops before the new one plays.
    ForceParamValue(SourceKind::kFramework, *allSoundsOff, ParamValue(1.0f));
    ForceParamValue(SourceKind::kFramework, *allSoundsOff, ParamValue(0.0f));
    for (int32_t note = 0; note < kKeyboardNoteCount; ++note)
        SendComputerKeyboardNote(*this, note, false);
}

void BaseController::UpdateMappingsOfParam(int32_t inSourceKind, uint32_t inId, const ParamDescriptor& inDescriptor,
                                           const ParamValue& inValue)
{
    const uint64_t roles = inDescriptor.mMappingRoles;
    if ((roles & kAnyMappingRole) == 0 || mParamMappingMgr == nullptr)
        return;
    // Silent, rule, ghost, preset and mapping-manager changes do not travel through the mappings.
    if (IsOneOf(inSourceKind, {SourceKind::kSilent, SourceKind::kRule, SourceKind::kGhost, SourceKind::kPresetLoad, 9}))
        return;
    IParamMappingManager& mapping = *mParamMappingMgr;
    if ((roles & kRoleMappable) != 0)
    {
        if (inDescriptor.mNbMapping == 1)
            mapping.UpdateMacroDrivenParamsFromSource(inId, inSourceKind);
        else
            mapping.UpdateMacroDrivenParams(inId);
    }
    if ((roles & kMappingTargetRoles) != 0)
        mapping.UpdateMappingTargets(inId, inSourceKind);
    if ((roles & kRoleMappingBaseValue) != 0)
        if (const auto target = mapping.FindDescriptorTarget(inDescriptor, inId))
            mapping.UpdateTarget(*target, inSourceKind);
    if ((roles & kRoleMappingTotalValue) != 0)
        if (const auto target = mapping.FindDescriptorTarget(inDescriptor, inId))
            ForceParamValue(inSourceKind, *target, inValue);
    if ((roles & kRoleMacroName) != 0)
        mapping.FollowParamInSelector(inId);
}

bool BaseController::IsSentOn(int32_t inSourceKind, uint32_t inId, const ParamDescriptor& inDescriptor) const
{
    if (inDescriptor.HasFlag(kFlagAudioSamplePath) || (mInitialised && !mTerminating && IsFrameworkKind(inSourceKind)))
        return true;
    if (mPluginHostType != kFlStudioFamily)
        return false;
    if (inSourceKind == SourceKind::kMidi)
        return true;
    return inSourceKind == SourceKind::kHost && (inDescriptor.mVstFlags & kVstCanAutomate) == 0 &&
           (IsMidiControllerChannelParam(inId, kPitchBendEntry) || IsMidiControllerChannelParam(inId, kModWheelEntry));
}

BaseController::BlockChangeFollowed::BlockChangeFollowed(BaseController& ioController, uint32_t inId,
                                                         bool inThroughHelper)
    : mController(ioController), mPreviousId(ioController.mBlockChangeId),
      mPreviousMapped(ioController.mBlockChangeMapped)
{
    const ParamDescriptor* descriptor = ioController.GetParamDescriptor(inId);
    ioController.mBlockChangeId = inId;
    ioController.mBlockChangeMapped =
        descriptor != nullptr && ProcessDataManager::ExpandsMappingsInBlock(*descriptor, inThroughHelper);
}

BaseController::BlockChangeFollowed::~BlockChangeFollowed()
{
    mController.mBlockChangeId = mPreviousId;
    mController.mBlockChangeMapped = mPreviousMapped;
}

bool BaseController::EngineHasValueFromBlock(uint32_t inId) const
{
    if (mBlockChangeId == kNoParamId)
        return false;
    if (inId == mBlockChangeId)
        return true;
    // The audio side expands the mappings of the block's slot into that slot only.
    return mBlockChangeMapped && mParamMappingMgr && SlotOf(inId) == SlotOf(mBlockChangeId) &&
           mParamMappingMgr->ExpandsForAudio(mBlockChangeId, inId);
}

void BaseController::TellHost(uint32_t inId, const ParamValue& inValue, int32_t inSourceKind)
{
    // What the engine took from its block goes to the host alone.
    const bool engineHasIt = EngineHasValueFromBlock(inId);
    // The host holds normalized floats only: a data value goes to the engine alone.
    if (SlotOf(inId) != 0 || IsInternalIndex(inId) || !inValue.IsFloat())
    {
        if (!engineHasIt)
            HandToSlotEngine(inId, inValue, inSourceKind);
        return;
    }
    const float value = inValue.GetFloat();
    const ParamDescriptor* descriptor = GetSlotParamDescriptor(inId);
    static const std::string kNoName;
    const std::string& name = descriptor != nullptr ? descriptor->mName : kNoName;
    if (mPluginHostType == kProToolsFamily && mParamIdAutomation != kNoParamId && mParamIdAutomation != inId)
    {
        CLOG("parameters", 3, "dont performEdit ", inId, " (", name, ") during parameter ", mParamIdAutomation,
             " automation. Send directly to the processor.");
        if (!engineHasIt)
            SendToEngine(inId, inValue);
        return;
    }
    if (descriptor == nullptr || !IsPlainMacroAlias(*descriptor))
    {
        mPerformEditParamId = inId;
        CLOG("parameters", 2, "[performEdit] ", inId, " ", name);
        const Steinberg::tresult result = performEdit(inId, double(value));
        mPerformEditParamId = kNoParamId;
        if (result != Steinberg::kResultOk && !mReinitialisingMappings)
            CLOG("message", 3, "could not send vst param perform edit : id ", inId, " name ", name, " value ", value);
    }
    // The engine hears of the value at once, whether or not the host hands it back in a block; of
    // a parameter it does not bind only when it handles it itself (keyboard notes).
    if (descriptor != nullptr && descriptor->mTransmission == kNotTransmitted)
        ProcessInternalParamData(inId, inValue);
    else if (!engineHasIt)
        SendToEngine(inId, inValue);
}

void BaseController::HandToSlotEngine(uint32_t inId, const ParamValue& inValue, int32_t inSourceKind)
{
    const uint32_t slot = SlotOf(inId);
    const bool part = slot == 1 || slot == 2;
    // A mapped parameter of a part hears of a framework change through its mapping.
    if (part && inSourceKind >= 11 && mParamMappingMgr)
    {
        IParamMappingManager::MappingList entries;
        if (mParamMappingMgr->GetMappingsOfParam(inId, entries) > 0)
            return;
    }
    if (mPlugInsManager)
    {
        // A slot without engine hears nothing; one whose engine is being exchanged gets every
        // value again from the binding that ends the exchange.
        if (slot >= kControllerSlotCount || !mSlotBanks[0][slot].mHasEngine)
            return;
        const int32_t swap = mSlotBanks[0][slot].mEngineSwapState.load();
        if (swap == EngineSwap::kRequested || swap == EngineSwap::kInProgress)
            return;
    }
    ParamValue value = inValue;
    if (slot < kControllerSlotCount && inValue.IsFloat())
        for (const SlotData::EngineValueOverride& entry : mSlotBanks[0][slot].mEngineValueOverrides)
            if (entry.mId == inId)
                value = ParamValue(entry.mValue);
    const ParamDescriptor* descriptor = GetParamDescriptor(inId);
    // Parameters the engine does not bind reach it only when it handles them itself (keyboard notes).
    if (descriptor != nullptr && descriptor->mTransmission == kNotTransmitted)
        ProcessInternalParamData(inId, value);
    else
        SendToEngine(inId, value);
}

} // namespace Corvane::VodizivUdo
