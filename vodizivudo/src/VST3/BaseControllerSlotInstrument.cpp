// Instrument changes of a slot: before the preset loader writes a preset's values it gives each
// slot of the preset its instrument, in the bank it loads into (bank 1 on its worker while it
// loads into the standby copy, else bank 0). The slot gets the pending flags its commit reads,
// its parameters, its MIDI controller ids, its settings file, its mappings and rules, and the
// engine instance that will play it.

#include "vodizivudo/src/VST3/BaseController.h"

#include "basictools/Log.h"
#include "basictools/Resources.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "vodizivudo/src/CorvaneProcessor/PlugInsManager.h"
#include "vodizivudo/src/Params/InstrumentParamDescArray.h"
#include "vodizivudo/src/Params/ProcessorDescriptors.h"
#include "vodizivudo/src/VST3/PerformanceScopedTimer.h"
#include "vodizivudo/src/VST3/SlotInstrumentFiles.h"

namespace Corvane::VodizivUdo
{

namespace
{
// The multi-instrument container whose data folder also holds its parts' resources.
constexpr JuceCorvaneLib::InstrumentId kContainerInstrument = 60;
} // namespace

ProcessorInstance* BaseController::GetEngineEntryOfBank(uint32_t inSlot, uint32_t inBank)
{
    if (mPlugInsManager == nullptr || inSlot >= mPlugInsManager->GetSlotCount())
        return nullptr;
    return inBank == 1 ? &mPlugInsManager->GetStandbyInstance(inSlot) : &mPlugInsManager->GetMainInstance(inSlot);
}

void BaseController::PutEngineInSlot(uint32_t inSlot, uint32_t inBank, int32_t inProcessorId, int32_t inInstrumentId)
{
    ProcessorInstance* entry = GetEngineEntryOfBank(inSlot, inBank);
    if (entry == nullptr)
        return;
    // The playing instance is kept from the audio thread while it changes; the standby one
    // waits for the commit.
    const bool lock = inBank == 0 && !mPlugInsManager->OwnsMainLock(inSlot);
    if (lock)
        mPlugInsManager->AcquireMainLock(inSlot);
    if (!mPlugInsManager->PutProcessorInstanceInSlot(*entry, inProcessorId, inInstrumentId))
        CLOG("audio_engine", 4, "[ChangeSlotInstrument] no engine for processor ", inProcessorId, " in slot ", inSlot);
    if (lock)
        mPlugInsManager->ReleaseMainLock(inSlot);
}

void BaseController::PrepareSlot0Engine(uint32_t inBank, int32_t inInstrumentId)
{
    const int32_t held = mSlotBanks[inBank][0].mInstrumentId;
    RegisterSlotParameters(0, held != 0 ? held : mInstrumentId, inBank);
    ProcessorDescriptor main = ProcessorDescriptors::GetInstance()->FindMain();
    if (!main.mIsMain)
        CLOG_ERROR("description", "ProcessorDescriptors: main processor not found.");
    const int32_t instrument = inInstrumentId != 0 ? inInstrumentId : mInstrumentId;
    PutEngineInSlot(0, inBank, main.mProcessorId, instrument);
    ProcessorInstance* entry = GetEngineEntryOfBank(0, inBank);
    if (entry == nullptr || entry->mHandler == nullptr)
        return;
    const bool lock = inBank == 0 && !mPlugInsManager->OwnsMainLock(0);
    if (lock)
        mPlugInsManager->AcquireMainLock(0);
    mPlugInsManager->InitBindingParamIds(*entry, SlotBindingContext{instrument, 0});
    if (lock)
        mPlugInsManager->ReleaseMainLock(0);
}

void BaseController::LoadSlotMidiControllerIds(uint32_t inSlot, uint32_t inBank, const std::string& inName)
{
    const int32_t instrument = mSlotBanks[inBank][inSlot].mInstrumentId;
    const ParameterDescriptors* descriptors =
        instrument != 0 ? InstrumentParamDescArray::GetInstance()->GetDescriptorsOrNull(uint32_t(instrument)) : nullptr;
    if (descriptors == nullptr)
        return;
    const int32_t slot0Instrument = mSlotBanks[inBank][0].mInstrumentId;
    const ParameterDescriptors* slot0 =
        slot0Instrument != 0 ? InstrumentParamDescArray::GetInstance()->GetDescriptorsOrNull(uint32_t(slot0Instrument))
                             : nullptr;
    const std::string dataRoot = Resources::GetInstance()->GetProgramDataFolder();
    const std::unique_ptr<IMidiConfigReader> configuration = LoadSlotMidiConfig(
        GetSlotMidiConfigPaths(dataRoot, inName, JuceCorvaneLib::GetInstrumentName(kContainerInstrument, true)));
    MidiControllerRow row;
    FillSlotMidiControllerIds(inSlot, *descriptors, slot0, configuration.get(), row);
    for (uint32_t i = 0; i < kVst3MidiControllerCount; ++i)
        mParamIdBanks[inBank].MidiController(i, inSlot) = row[i];
}

void BaseController::ReloadSlotActions(uint32_t inSlot, const std::string& inName)
{
    std::string path;
    if (!Resources::GetInstance()->FindFile(inName + "_actions.xml", path, false, true) || path.empty())
    {
        // The previous instrument's rules go even when the new one declares none.
        GetSlotRulesOfBank(GetLoadingBankIndex(), inSlot).Clear();
        LinkSlotRules();
        return;
    }
    try
    {
        CreateAndAddAllParamActions(inSlot, path);
    }
    catch (const std::exception& error)
    {
        // Logged by the reading; the slot plays without the rules of a damaged file.
        CLOG("description", 4, "[ChangeSlotInstrument] no parameter actions for ", inName, ": ", error.what());
    }
}

void BaseController::ChangeSlotInstrument(uint32_t inSlot, int32_t inInstrumentId)
{
    if (inSlot >= kControllerSlotCount)
        return;
    const uint32_t bank = GetLoadingBankIndex();
    SlotData& target = mSlotBanks[bank][inSlot];
    const int32_t currentId = mSlotBanks[0][inSlot].mInstrumentId;
    // Engines run once the engine host holds the main processor (slot 0's engine).
    const bool hasEngines = mPlugInsManager != nullptr && mSlotBanks[0][0].mHasEngine;
    target.mEngineUpdatePending = currentId != inInstrumentId || hasEngines;

    if (inSlot == 0)
    {
        // The instrument itself never changes: its parameters and engine are only made present
        // in the bank.
        if (hasEngines)
            PrepareSlot0Engine(bank, inInstrumentId);
        return;
    }

    target.mMappingUpdatePending = currentId != inInstrumentId;
    const std::string name =
        inInstrumentId > 0 ? JuceCorvaneLib::GetInstrumentName(JuceCorvaneLib::InstrumentId(inInstrumentId), true)
                           : std::string();
    const int32_t processorId =
        inInstrumentId == 0 ? -1 : ProcessorDescriptors::GetInstance()->FindByFullName(name).mProcessorId;
    const ProcessorInstance* entry = GetEngineEntryOfBank(inSlot, bank);
    const bool reloadEngine = hasEngines && entry != nullptr && target.mEngineUpdatePending &&
                              !(entry->mProcessorId == processorId && entry->mHandler != nullptr);
    if (name.empty())
    {
        GetSlotRulesOfBank(bank, inSlot).Clear();
        LinkSlotRules();
    }
    if (reloadEngine)
        PutEngineInSlot(inSlot, bank, -1, 0);
    const std::string resources = Resources::GetInstance()->GetResourcesFolder();

    const bool reloadActions = !name.empty() && (bank == 1 || target.mInstrumentId != inInstrumentId);
    const bool reload = target.mInstrumentId != inInstrumentId || reloadActions;
    int32_t engineInstrument = inInstrumentId;
    if (reload)
    {
        Performance::ScopedTimer timer("Reload params " + name, mPerformanceManager.get(), 1);
        if (bank == 0 && mParamMappingMgr != nullptr)
            mParamMappingMgr->ClearSlot(inSlot);
        // An instrument whose parameters cannot be had leaves the slot empty.
        const bool known = inInstrumentId != 0 &&
                           InstrumentParamDescArray::GetInstance()->GetDescriptorsOrNull(uint32_t(inInstrumentId)) != nullptr;
        engineInstrument = known ? inInstrumentId : 0;
        if (inInstrumentId != 0 && !known)
            CLOG("parameters", 4, "[ChangeSlotInstrument] no parameters for instrument ", inInstrumentId, " (", name,
                 "): slot ", inSlot, " left empty");
        // A load into the standby copy leaves the playing part alone: its commit exchanges them.
        if (bank == 0 && target.mInstrumentId != engineInstrument)
        {
            PrepareSlotForInstrument(inSlot);
            UpdateSinglePartFlag(engineInstrument);
        }
        RegisterSlotParameters(inSlot, engineInstrument, bank);
        if (!name.empty())
        {
            LoadSlotMidiControllerIds(inSlot, bank, name);
            target.mPreferences.SetPath(
                GetSlotSettingsFolder(Resources::GetInstance()->GetProgramDataFolder(), name, mParamXML));
        }
        if (mRemoteController)
            mRemoteController->ClearSlotTable(inSlot);
    }
    if (currentId != inInstrumentId && mParamMappingMgr != nullptr)
        mParamMappingMgr->InitializeSlot(inSlot, target.mInstrumentId);
    if (reloadActions)
        ReloadSlotActions(inSlot, name);
    Resources::GetInstance()->AddNewResourcesPath(resources);
    if (reloadEngine)
    {
        Performance::ScopedTimer timer("Preload engine " + name, mPerformanceManager.get(), 1);
        PutEngineInSlot(inSlot, bank, processorId, engineInstrument);
    }
    target.mPreferencesPending = false;
    if (reload && !name.empty())
    {
        target.mPreferences.Load();
        // A standby copy takes the values once the load has prepared it: the preparation
        // starts the copy with no value marked as written.
        if (bank == 0)
            ApplyPreferenceParams(inSlot);
        else
            target.mPreferencesPending = true;
    }
}

} // namespace Corvane::VodizivUdo
