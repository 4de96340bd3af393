// Steps of initialize and terminate that stand on their own: the state a fresh instance starts
// from, the parameters kept in the settings file, the listening to the reserved parameters, the
// MIDI configurations, the usage record, the host-dependent engine data switches and the
// accessibility state.

#include "vodizivudo/src/VST3/BaseController.h"

#include "basictools/FileReplace.h"
#include "basictools/Log.h"
#include "basictools/PathUtils.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "vodizivudo/src/CorvaneProcessor/PlugInsManager.h"
#include "vodizivudo/src/CorvaneProcessor/ProcessDataManager.h"
#include "vodizivudo/src/Params/InstrumentParamDescArray.h"
#include "vodizivudo/src/VST3/BaseControllerMessageListener.h"
#include "vodizivudo/src/VST3/HostDetection.h"
#include "vodizivudo/src/VST3/ReservedParamListener.h"
#include "vodizivudo/src/VST3/StartupChoices.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace Corvane::VodizivUdo
{

namespace
{
constexpr const char* kAppName = "Lumo V";
constexpr const char* kVersionId = "1.9.4.6366";
constexpr int kUsageRecordRevision = 2;
// The settings-file entry that remembers the hardware controller the user chose.
constexpr const char* kPreferredControllerKey = "MIDI Controller";

std::atomic<bool> gAccessibilityEnabled{false};

// Reserved entries that stand for a block of consecutive ids (one per key, channel or part);
// every other entry of the three tables is one parameter.
struct ListenedBlock
{
    ReservedTable mTable;
    uint32_t mIndex;
    uint32_t mCount;
};
constexpr ListenedBlock kListenedBlocks[] = {
    {ReservedTable::kSlot, ReservedSlot::kKeyboardNote1, 128},
    {ReservedTable::kSlot, ReservedSlot::kNoteColor1, 128},
    {ReservedTable::kSlot, ReservedSlot::kSlotActive1, 2},
    {ReservedTable::kSlot, ReservedSlot::kControllerTabSelect1, 3},
    {ReservedTable::kHost, ReservedHost::kMpePitchBend, kMidiChannelCount},
    {ReservedTable::kHost, ReservedHost::kMpeAftertouch, kMidiChannelCount},
    {ReservedTable::kHost, ReservedHost::kMpeBrightness, kMidiChannelCount},
    {ReservedTable::kHost, ReservedHost::kProgramChange, kMidiChannelCount},
    {ReservedTable::kInternal, ReservedInternal::kMapped, 20},
    {ReservedTable::kInternal, ReservedInternal::kHwMapped, 20},
};

uint32_t ListenedCount(ReservedTable inTable, uint32_t inIndex)
{
    for (const ListenedBlock& block : kListenedBlocks)
        if (block.mTable == inTable && block.mIndex == inIndex)
            return block.mCount;
    return 1;
}

} // namespace

void BaseController::ApplyStartupState()
{
    const JuceCorvaneLib::PresetDataId& id = mDefaultPreset.mId;
    if (!id.mName.empty() && !id.mBank.empty())
    {
        CLOG("init", 2, "[initialize] default preset ", id.mBank, "/", id.mName);
        JuceCorvaneLib::PresetData record = mDefaultPreset;
        // Also without a preset browser (its GUI document could not be read): the instance plays
        // the default preset as with one.
        try
        {
            mStateApplied = setStateFromPresetData(record, true) != 0;
            return;
        }
        catch (const std::exception& error)
        {
            CLOG("init", 4, "[initialize] the default preset is not applied: ", error.what());
        }
    }
    // The slot binding keeps the audio thread off each slot while it hands the values over.
    mApplyingDefaultState = true;
    if (!BindSlotParametersToEngines(0, false))
        CLOG("init", 4, "[initialize] default state not bound to every engine");
    mApplyingDefaultState = false;
}

void BaseController::ApplyPreferenceParams(uint32_t inSlot, uint32_t inBank)
{
    if (inSlot >= kControllerSlotCount || inBank >= kSlotBankCount)
        return;
    SlotData& slot = mSlotBanks[inBank][inSlot];
    if (inSlot != 0 && slot.mInstrumentId == 0)
        return;
    const ParameterDescriptors* descriptors =
        InstrumentParamDescArray::GetInstance()->GetDescriptorsOrNull(uint32_t(slot.mInstrumentId));
    if (descriptors == nullptr)
        return;
    // Values go to the first engine directly only before the controller is initialised: later
    // the engines hear of them through the parameter binding.
    const bool toEngine = inBank == 0 && inSlot == 0 && !mInitialised;
    auto store = [&](uint32_t inId, BaseParameter& ioParam, ParamValue inValue) {
        if (inBank != 0)
        {
            // The standby copy is the preset loader's: marked as written by the load, so that
            // the commit makes the value current and tells its listeners then.
            ioParam.SetChanging(true);
            ioParam.SetValue(inValue, SourceKind::kSilent, ParamNotifyMode::kNever);
            return;
        }
        ParamValue kept(inValue);
        ioParam.SetValue(inValue, SourceKind::kRule, ParamNotifyMode::kAlways);
        NotifyListeners(inId, kept, SourceKind::kRule);
        if (toEngine)
            SendToEngine(inId, kept);
    };
    auto find = [&](const std::string& inName) -> std::pair<uint32_t, BaseParameter*> {
        const auto index = descriptors->FindParamIndexByName(inName);
        const uint32_t id = index ? inSlot * kParamIdSlotFactor + *index : kNoParamId;
        BaseParameter* param = index ? GetParameterInBank(id, inBank) : nullptr;
        if (param == nullptr || !param->GetDescriptor().HasFlag(kFlagSavedInPrefFile))
            return {kNoParamId, nullptr};
        return {id, param};
    };
    for (const auto& [name, value] : slot.mPreferences.GetParamEntries())
    {
        const auto [id, param] = find(name);
        if (param == nullptr || !param->GetDescriptor().mDefaultValue.IsFloat())
            continue;
        // The file is outside input: a value that is no number is left out, others are kept
        // within the normalised range.
        if (!std::isfinite(value))
        {
            CLOG("parameters", 3, "[ApplyPreferenceParams] ", name, " is not a number: left at its value");
            continue;
        }
        store(id, *param, ParamValue(std::clamp(value, 0.0f, 1.0f)));
        if (inBank == 0)
            UpdateMpeSetting(id);
    }
    for (const auto& [name, bytes] : slot.mPreferences.GetDataEntries())
    {
        const auto [id, param] = find(name);
        if (param == nullptr)
            continue;
        const ParamDescriptor& descriptor = param->GetDescriptor();
        if (descriptor.mDefaultValue.IsFloat() ||
            (!descriptor.HasFlag(kFlagVariableSize) && descriptor.mDefaultValue.GetSize() < bytes.size()))
            continue;
        ParamValue value(descriptor.mDefaultValue);
        value.SetData(bytes.data(), bytes.size());
        store(id, *param, std::move(value));
    }
}

void BaseController::SaveSlotParamsToPreferences(uint32_t inSlot, std::optional<uint32_t> inId)
{
    if (inSlot >= kControllerSlotCount)
        return;
    SlotData& slot = mSlotBanks[0][inSlot];
    if (inSlot != 0 && slot.mInstrumentId == 0)
        return;
    Preferences& preferences = slot.mPreferences;
    // A record never pointed at its file (no initialisation happened) has nothing to keep.
    if (preferences.GetPath().empty())
        return;
    auto write = [&](uint32_t inParamId, bool inWholeSlot) {
        const BaseParameter* param = GetParameterInBank(inParamId, 0);
        if (param == nullptr)
            return;
        const ParamDescriptor& descriptor = param->GetDescriptor();
        const ParamValue& value = param->GetValue();
        if (!value.IsFloat())
        {
            preferences.SetDataPref(descriptor.mName, value.GetData(), size_t(value.GetSize()));
            return;
        }
        // A whole-slot save leaves out what it can rebuild from the descriptor.
        if (inWholeSlot && descriptor.HasFlag(kFlagOptimizeSave) && descriptor.mDefaultValue.IsFloat() &&
            value.GetFloat() == descriptor.mDefaultValue.GetFloat())
            return;
        preferences.SetParamPref(descriptor.mName, value.GetFloat());
    };
    if (inId)
        write(*inId, false);
    else if (const ParameterDescriptors* descriptors =
                 InstrumentParamDescArray::GetInstance()->GetDescriptorsOrNull(uint32_t(slot.mInstrumentId)))
        for (const auto& entry : descriptors->GetPrefFileList())
            write(inSlot * kParamIdSlotFactor + entry.first, true);
    preferences.Save();
}

const IParamListener::Registrations& BaseController::GetListenedReservedIds() const
{
    static const IParamListener::Registrations kNone;
    return mReservedListener ? mReservedListener->mRegistrations : kNone;
}

void BaseController::ListenToReservedParams()
{
    if (!mReservedListener)
        mReservedListener = std::make_unique<ReservedParamListener>(
            [this](uint32_t inId, const ParamValue& inValue, int32_t inSource) {
                OnReservedParamChanged(inId, inValue, inSource);
            });
    for (ReservedTable table : {ReservedTable::kSlot, ReservedTable::kHost, ReservedTable::kInternal})
        for (uint32_t index = 0; index < GetReservedCount(table); ++index)
        {
            const auto first = mParamIdBanks[0].Get(table, index, 0);
            if (!first)
                continue;
            const uint32_t count = ListenedCount(table, index);
            for (uint32_t k = 0; k < count; ++k)
                if (GetParameterInBank(*first + k, 0) != nullptr)
                    mParamListeners.AddListener(*first + k, mReservedListener.get());
        }
    // The settings file gave the pick-up mode its value before anyone listened.
    if (const auto id = mParamIdBanks[0].Get(ReservedTable::kInternal, ReservedInternal::kMidiTakeOverMode, 0))
        if (const BaseParameter* param = GetParameterInBank(*id, 0); param != nullptr && param->GetValue().IsFloat())
            ApplyMidiTakeOverMode(*id, param->GetValue().GetFloat());
}

void BaseController::StopListeningToReservedParams()
{
    if (!mReservedListener)
        return;
    std::vector<uint32_t> ids;
    ids.reserve(mReservedListener->mRegistrations.size());
    for (const auto& entry : mReservedListener->mRegistrations)
        ids.push_back(entry.first);
    for (uint32_t id : ids)
        mParamListeners.RemoveListener(id, mReservedListener.get());
}

void BaseController::OnReservedParamChanged(uint32_t inId, const ParamValue& inValue, int32_t inSourceKind)
{
    if (inSourceKind == SourceKind::kGhost)
        return;
    const float value = inValue.IsFloat() ? inValue.GetFloat() : 0.0f;
    if (OnHardwareParamChanged(inId, value, inSourceKind))
        return;
    // The GUI plays and stops the sound preview; the timer releases what a fade-out left.
    if (mPreviewPlayer && inId == mParamIdBanks[0].Get(ReservedTable::kSlot, ReservedSlot::kUrlAudioStreamerPlay, 0))
    {
        if (value > 0.5f)
            StartMessageTimer(MessageTimer::kSoundPreview);
        mPreviewPlayer->Open(value > 0.5f);
        return;
    }
    // The controller's own start-up sets it from the file: only other changes are written back.
    if (inId == mParamIdBanks[0].Get(ReservedTable::kInternal, ReservedInternal::kEnableAccessibility, 0) &&
        inSourceKind != SourceKind::kFramework)
        WriteAccessibilityState(value > 0.5f);
    if (inId == mParamIdBanks[0].Get(ReservedTable::kInternal, ReservedInternal::kMidiTakeOverMode, 0))
        ApplyMidiTakeOverMode(inId, value);
    // Learn mode switched on the panel: the next block already learns (as SetMidiLearnMode does).
    if (inId == mParamIdBanks[0].Get(ReservedTable::kInternal, ReservedInternal::kMidiAssign, 0) &&
        mProcessDataManager && IsMessageThread())
        mProcessDataManager->RefreshMidiSettings();
    if (inId == mParamIdBanks[0].Get(ReservedTable::kInternal, ReservedInternal::kMidiController, 0))
        OnMidiControllerChosen(inId, value, inSourceKind);
    // A size chosen on the panel (the GUI, or one of its widgets: their sources count from 11):
    // the editor takes it. Its own size changes write the parameter with the same name, which
    // changes nothing then.
    if (inId == mParamIdBanks[0].Get(ReservedTable::kSlot, ReservedSlot::kGuiSize, 0) &&
        (inSourceKind == SourceKind::kGui || inSourceKind >= 11) && mEditor)
        if (const BaseParameter* param = GetParameterInBank(inId, 0);
            param != nullptr && param->GetItemNames() != nullptr && !param->GetItemNames()->empty())
            mEditor->SetGuiSize(param->GetItemNames()->at(StepIndexOf(param->GetItemCount(), value)));
    // The keyboard parameters colour the keys of NKS keyboards.
    UpdateNKSKeyColours(inId);
}

void BaseController::ApplyMidiTakeOverMode(uint32_t inId, float inValue)
{
    // The pick-up mode of the controllers set to "global": None, Hook or Scale.
    const BaseParameter* param = GetParameterInBank(inId, 0);
    const size_t count = param != nullptr ? param->GetItemCount() : 0;
    if (count < 1)
        mMidiConfigs->SetGlobalTakeoverMode(JuceCorvaneLib::kTakeoverNone);
    else if (const uint32_t index = StepIndexOf(count, inValue); index <= 2)
        mMidiConfigs->SetGlobalTakeoverMode(int32_t(index));
}

void BaseController::LoadMidiConfigurations()
{
    ControllerMidiAssignments& manager = *mMidiConfigs;
    // The factory and user configurations; a configuration the current one assigns a controller
    // answers for it before the hardware controller's own.
    manager.LoadAllMIDIConfigs(true);
    manager.SetPreferCurrentConfig(true);
    if (!mControllersXML.empty())
    {
        const auto toId = GetFunParamNameToId(0);
        const JuceCorvaneLib::MidiParamNameResolver resolver = [toId](const std::string& inName) {
            const uint32_t id = toId(inName);
            return id == kNoParamId ? -1 : int32_t(id);
        };
        manager.LoadFallbackMIDIConfigs(mControllersXML, resolver, false);
        const std::string userFile = JuceCorvaneLib::GetControllersPrefMidiPath();
        std::error_code error;
        if (std::filesystem::exists(userFile, error))
            manager.LoadFallbackMIDIConfigs(userFile, resolver, true);
    }
    std::vector<std::string> devices;
    if (mOutputMidiManager && !mControllersXML.empty())
    {
        auto loaded = [] { CLOG("midi", 2, "[initialize] MIDI controller descriptions read"); };
        mOutputMidiManager->LoadControllersFile(mControllersXML, loaded);
        mOutputMidiManager->ConnectAssignmentManager(&manager);
        mOutputMidiManager->PreparePorts();
        devices = mOutputMidiManager->FindDevices();
    }
    else
        CLOG("init", 4, "[initialize] MIDI output not available: no output devices");
    std::string preferred;
    mSlotBanks[0][0].mPreferences.GetGuiStrPref(kPreferredControllerKey, preferred);
    const bool known = JuceCorvaneLib::MidiConfigManager::IsGenericMidiConfigName(preferred) ||
                       manager.HasFallbackMidiConfig(preferred);
    mMidiControllerName = ChooseMidiControllerName(
        devices, preferred, !preferred.empty() && known,
        mOutputMidiManager ? mOutputMidiManager->GetCurrentDeviceName() : std::string());
    SelectMidiControllerConfigurations(mMidiControllerName);
    if (mOutputMidiManager && mOutputMidiManager->GetCurrentDeviceName() != mMidiControllerName)
        mOutputMidiManager->SelectControllerByName(mMidiControllerName);
    const auto id = mParamIdBanks[0].Get(ReservedTable::kInternal, ReservedInternal::kMidiController, 0);
    BaseParameter* param = id ? GetParameterInBank(*id, 0) : nullptr;
    if (param == nullptr)
        return;
    const auto step = param->GetItemNames() != nullptr ? StepValueOfName(*param->GetItemNames(), mMidiControllerName)
                                                       : std::nullopt;
    if (step)
        ForceParamValue(SourceKind::kFramework, *id, ParamValue(*step));
    else
        CLOG("midi", 3, "[initialize] MIDI controller ", mMidiControllerName, " is not among the known controllers");
    if (mOutputHWManager)
        mOutputHWManager->PrepareSoftConnect(true);
}

void BaseController::SelectMidiControllerConfigurations(const std::string& inControllerName)
{
    ControllerMidiAssignments& manager = *mMidiConfigs;
    // A controller without a configuration of its own empties the fallback (the last one's knobs
    // must not keep answering).
    manager.SetCurrentFallbackMidiConfigName(inControllerName);
    manager.SelectControllerDefaultConfig(inControllerName);
}

void BaseController::SendUsageRecord()
{
    if (!mPresetManager)
        return;
    const std::string host =
        mHostCode != 0 ? HostNameFromCode(mHostCode) : GetFileNameFromPath(GetRunningExecutablePath());
    nlohmann::json session = {{"AppName", kAppName},   {"Version_Id", kVersionId},
                              {"wrapper", mHostName},   {"host", host},
                              {"controller", mMidiControllerName}, {"rev", kUsageRecordRevision}};
    mPresetManager->MergeUsageData(nlohmann::json{{"session_data", std::move(session)}});
}

void BaseController::ApplyEngineDataSwitches()
{
    if (!mProcessDataManager)
    {
        CLOG("init", 4, "[initialize] engine hosting not available: engine data switches left");
        return;
    }
    EngineDataSwitches switches{mProcessDataManager->IsEngineDataSwitchOn(0),
                                mProcessDataManager->IsEngineDataSwitchOn(1)};
    switches = ApplyHostToEngineDataSwitches(switches, mHostCode, IsMakerWrapperName(mHostName));
    mProcessDataManager->SetEngineDataSwitch(0, switches.mFirst);
    mProcessDataManager->SetEngineDataSwitch(1, switches.mSecond);
}

void BaseController::InitAccessibilityState()
{
    const auto id = mParamIdBanks[0].Get(ReservedTable::kInternal, ReservedInternal::kEnableAccessibility, 0);
    if (!id || GetParameterInBank(*id, 0) == nullptr)
        return;
    std::ifstream file(mAccessibilityStatePath);
    if (!file.is_open())
    {
        WriteAccessibilityState(GetParamValue(*id) > 0.5f);
        return;
    }
    std::string line;
    std::getline(file, line);
    const bool enabled = line == "1";
    gAccessibilityEnabled = enabled;
    ForceParamValue(SourceKind::kFramework, *id, ParamValue(enabled ? 1.0f : 0.0f));
}

void BaseController::WriteAccessibilityState(bool inEnabled)
{
    gAccessibilityEnabled = inEnabled;
    std::string failure;
    if (!WriteFileIfChanged(mAccessibilityStatePath, inEnabled ? "1" : "0", &failure))
        CLOG("init", 3, "[WriteAccessibilityState] ", failure);
}

bool BaseController::IsAccessibilityEnabled()
{
    return gAccessibilityEnabled;
}

bool BaseController::InitMappingSlot()
{
    if (!mParamMappingMgr)
    {
        CLOG("init", 4, "[initialize] macro mapping slot not available: skipped");
        return true;
    }
    mParamMappingMgr->SetControllerDescriptions(mControllerDescriptionNames);
    if (!mPresetManager)
        return true;
    if (!mParamMappingMgr->AcceptsSlotInstrument(0, mInstrumentId))
    {
        CLOG("init", 4, "[initialize] the mapping manager refuses the instrument ", mInstrumentId, " in slot 0");
        return false;
    }
    mParamMappingMgr->InitializeSlot(0, mInstrumentId);
    // Exchanged there and back: the manager builds its standby record as it does for a load,
    // and the records end as they were.
    mParamMappingMgr->SwapSlotRecords(0);
    mParamMappingMgr->SwapSlotRecords(0);
    return true;
}

void BaseController::ApplyStartupMappings()
{
    if (!mParamMappingMgr)
    {
        CLOG("init", 4, "[initialize] macros not available: skipped");
        return;
    }
    mParamMappingMgr->SetMappingInProgress(true);
    // The values the macros drive now were already saved: no preset becomes modified.
    struct Reinitialising
    {
        bool& mFlag;
        explicit Reinitialising(bool& ioFlag) : mFlag(ioFlag) { mFlag = true; }
        ~Reinitialising() { mFlag = false; }
    } reinitialising(mReinitialisingMappings);
    mParamMappingMgr->ApplyMappingsToAllSlots();
}

void BaseController::ReleaseEditorForTerminate()
{
    mEditorPopups = nullptr;
    IEditorView* view = mEditorView;
    if (view == nullptr)
    {
        mEditor.reset();
        return;
    }
    // Only that wrapper keeps a handler of its own on the view.
    if (mHostName == "VST3-AU Wrapper")
        view->NotifyViewRemoved();
    for (uint32_t part = 1; part < kControllerSlotCount; ++part)
        view->UnloadSlotGui(part, true);
    view->ReleaseEditor();
    mEditorView = nullptr;
    mEditor.reset();
}

} // namespace Corvane::VodizivUdo
