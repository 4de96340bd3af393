/*
 * Connects the preset manager to the controller: most calls are forwarded, and the rest decide
 * which parameter bank a preset load touches. While the loading bank index is 1, load-time writes
 * prepare a slot's standby bank on first use and go there, and reads of prepared slots follow.
 * CommitLoadTimeParameters then hands the prepared slots to the controller, and
 * PushParametersToEngines binds the live values to the engines. The per-slot prepared flags are
 * the state these steps share. The controller's own half, at the end, performs that binding and
 * creates and shuts down the manager together with this object.
 */
#include "vodizivudo/src/VST3/ControllerPresetBinding.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/PresetBrowser/IOutputHWManager.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "vodizivudo/src/CorvaneProcessor/PlugInHandler.h"
#include "vodizivudo/src/CorvaneProcessor/PlugInsManager.h"
#include "vodizivudo/src/Params/InstrumentParamDescArray.h"
#include "vodizivudo/src/VST3/BaseController.h"
#include "vodizivudo/src/actions/PolyLimiter.h"

namespace Corvane::VodizivUdo
{

namespace
{
constexpr int32_t kLoadTimeSet = 1;

// Ids are laid out in blocks of kParamIdSlotFactor per slot. With a factor F, ids F to 2F-1 give
// slot 1, and the internal-parameter bit is masked off first so that an internal id lands in the
// same slot as its plain counterpart. The result is not range-checked; callers compare it with
// kControllerSlotCount.
uint32_t SlotOfId(uint32_t inId)
{
    return (inId & ~kInternalParamBit) / kParamIdSlotFactor;
}
} // namespace

bool ControllerPresetBinding::IsStandbyLoad() const
{
    return mController.GetLoadingBankIndex() == 1;
}

// Prepares the slot's bank 1 on the first call of a load; later calls skip that and ignore
// inInstrument. The answer is false for a slot out of range or one whose standby bank ends up
// without an instrument, so a caller must not write there.
bool ControllerPresetBinding::EnsureStandbySlot(uint32_t inSlot, int32_t inInstrument)
{
    // This bound also protects the index into mStandbyPrepared, which has three entries, so
    // kControllerSlotCount must not grow past 3 unless that array grows with it.
    if (inSlot >= kControllerSlotCount)
        return false;
    if (!mStandbyPrepared[inSlot].load())
    {
        // Slot 0 always holds the instrument itself.
        mController.PrepareStandbySlot(inSlot, inSlot == 0 ? mController.GetInstrumentId() : inInstrument);
        // Set only after the preparation has finished, because GetSlotInstrument and
        // ReadParamValue turn to bank 1 as soon as they see the flag.
        mStandbyPrepared[inSlot].store(true);
    }
    return mController.mSlotBanks[1][inSlot].mInstrumentId != 0;
}

// Ending the phase with false leaves the prepared flags alone, since CommitLoadTimeParameters
// still needs them to know which slots to commit. Clearing a flag does not touch the bank itself;
// the next EnsureStandbySlot prepares it again.
void ControllerPresetBinding::SetApplyingPresetValues(bool inApplying)
{
    // A new load into the standby copy starts from a clean copy, even after an abandoned one.
    if (inApplying && IsStandbyLoad())
        for (auto& prepared : mStandbyPrepared)
            prepared.store(false);
    mApplyingPresetValues.store(inApplying);
}

ControllerPresetBinding::ControllerPresetBinding(BaseController& inController)
    : mController(inController), mUndoHistory(inController.GetUndoSystem())
{
}

bool ControllerPresetBinding::IsMessageThread() const
{
    return mController.IsMessageThread();
}

void ControllerPresetBinding::PostToMessageThread(std::function<void()> inTask)
{
    mController.PostTask(std::move(inTask));
}

// The posted task captures the controller and not this binding, because ShutDownPresetManager may
// destroy the binding before the task runs.
void ControllerPresetBinding::SendCurrentPresetToHardware()
{
    // A load may finish on the preset manager's worker; the hardware is served on the message thread.
    if (IsMessageThread())
        mController.ShowCurrentPresetOnHardware();
    else
        PostToMessageThread([&controller = mController] { controller.ShowCurrentPresetOnHardware(); });
}

bool ControllerPresetBinding::IsInitialised() const
{
    return mController.mInitialised;
}

bool ControllerPresetBinding::IsRestoringHostState() const
{
    return mController.mStateBeingApplied;
}

bool ControllerPresetBinding::IsPresetLoading() const
{
    return mController.mPresetLoading;
}

void ControllerPresetBinding::SetPresetLoadingFlag(bool inLoading)
{
    mController.mPresetLoading = inLoading;
}

bool ControllerPresetBinding::IsEngineHostingActive() const
{
    return GetEngineSlotCount() > 0 && mController.IsProcessStarted();
}

bool ControllerPresetBinding::IsProcessingRunning() const
{
    return mController.IsProcessStarted();
}

// Limited to the controller's own slots, and 0 without a plug-ins manager, which also makes
// IsEngineHostingActive false.
uint32_t ControllerPresetBinding::GetEngineSlotCount() const
{
    const PlugInsManager* manager = mController.GetPlugInsManager();
    return manager != nullptr ? std::min<uint32_t>(manager->GetSlotCount(), kControllerSlotCount) : 0;
}

void ControllerPresetBinding::RecycleReleasedEngines()
{
    mController.RecycleRetiredEngines();
}

void ControllerPresetBinding::PrepareSlotInstrument(uint32_t inSlot, JuceCorvaneLib::InstrumentId inInstrument)
{
    if (inSlot >= kControllerSlotCount)
        return;
    mController.ChangeSlotInstrument(inSlot, int32_t(inInstrument));
    if (IsStandbyLoad())
    {
        // Clearing the flag forces EnsureStandbySlot to prepare the slot again after the
        // instrument change; with the flag still set it would return early and keep the old
        // standby parameters. The instrument id is read from bank 1, not taken from the argument.
        mStandbyPrepared[inSlot].store(false);
        EnsureStandbySlot(inSlot, mController.mSlotBanks[1][inSlot].mInstrumentId);
    }
}

void ControllerPresetBinding::AssignSlotInstruments(JuceCorvaneLib::InstrumentId inInstrument,
                                                    JuceCorvaneLib::InstrumentId inPart1,
                                                    JuceCorvaneLib::InstrumentId inPart2, bool inAsync)
{
    AssignSlotInstrument(0, inInstrument, inAsync);
    AssignSlotInstrument(1, inPart1, inAsync);
    AssignSlotInstrument(2, inPart2, inAsync);
}

void ControllerPresetBinding::AssignSlotInstrument(uint32_t inSlot, JuceCorvaneLib::InstrumentId inInstrument,
                                                   bool /*inAsync*/)
{
    // This controller's slots keep the instruments they were built with: a preset of another
    // instrument has its values applied to the parameters the slot has.
    if (inSlot >= kControllerSlotCount || inInstrument == 0)
        return;
    // The live bank is compared, and an empty slot (0) is not reported. The message is the only
    // effect: neither this method nor AssignSlotInstruments changes a slot.
    const int32_t running = mController.mSlotBanks[0][inSlot].mInstrumentId;
    if (running != 0 && running != int32_t(inInstrument))
        CLOG("preset", 3, "[Preset] slot ", inSlot, " keeps instrument ", running, " for a preset of instrument ",
             inInstrument);
}

void ControllerPresetBinding::LockSlotEngines(uint32_t inSlot)
{
    mController.SetSlotLoadLock(true, inSlot);
}

void ControllerPresetBinding::SetSlotEnginesLocked(bool inLock, uint32_t inSlot)
{
    mController.SetSlotLoadLock(inLock, inSlot);
}

std::optional<uint32_t> ControllerPresetBinding::GetReservedParamId(JuceCorvaneLib::ReservedParamTable inTable,
                                                                    uint32_t inIndex, uint32_t inPart) const
{
    switch (inTable)
    {
    case JuceCorvaneLib::ReservedParamTable::kFirst: return mController.GetReservedSlotParamId(inIndex, inPart);
    case JuceCorvaneLib::ReservedParamTable::kSecond: return mController.GetReservedHostParamId(inIndex, inPart);
    case JuceCorvaneLib::ReservedParamTable::kThird: return mController.GetReservedInternalParamId(inIndex, inPart);
    }
    // Reached when the table value matches none of the cases; the caller gets no id.
    return std::nullopt;
}

void ControllerPresetBinding::SetParamValue(int32_t inOrigin, uint32_t inId, const ParamValue& inValue)
{
    mController.SetParamValue(inOrigin, inId, inValue);
}

float ControllerPresetBinding::GetParamValue(uint32_t inId) const
{
    return mController.GetParamValue(inId);
}

// An id without a descriptor counts as 0 items, so callers must be ready for 0 before dividing by
// the count or indexing with it.
uint32_t ControllerPresetBinding::GetParamItemCount(uint32_t inId) const
{
    const ParamDescriptor* descriptor = mController.GetSlotParamDescriptor(inId);
    return descriptor != nullptr ? DescriptorItemCount(*descriptor) : 0;
}

uint32_t ControllerPresetBinding::GetSlotCount() const
{
    return kControllerSlotCount;
}

// Slot 0 is answered from the live bank even during a standby load. For the parts, the standby
// bank counts only once it has been prepared; until then the live instrument is returned, which
// WriteParamValue relies on to choose what to prepare.
JuceCorvaneLib::InstrumentId ControllerPresetBinding::GetSlotInstrument(uint32_t inSlot, int32_t inSet) const
{
    if (inSlot >= kControllerSlotCount)
        return 0;
    // A slot the load gave an instrument answers from the standby copy; the others load the
    // instruments they play.
    const bool standby = inSet == kLoadTimeSet && inSlot != 0 && mStandbyPrepared[inSlot].load() && IsStandbyLoad();
    const int32_t instrument = mController.mSlotBanks[standby ? 1 : 0][inSlot].mInstrumentId;
    // Zero and negative ids both come back as 0, meaning no instrument, so a negative value is
    // never converted to an InstrumentId.
    return instrument > 0 ? JuceCorvaneLib::InstrumentId(instrument) : 0;
}

// Unlike a write, a read never prepares a standby slot: before the first load-time write to a slot
// it returns the live value. An id that has no parameter in the chosen bank gives nullopt.
std::optional<ParamValue> ControllerPresetBinding::ReadParamValue(uint32_t inId, int32_t inSet) const
{
    const uint32_t slot = SlotOfId(inId);
    const bool standby = inSet == kLoadTimeSet && slot < kControllerSlotCount && mStandbyPrepared[slot].load() &&
                         IsStandbyLoad();
    const BaseParameter* param = mController.GetParameterInBank(inId, standby ? 1 : 0);
    if (param == nullptr)
        return std::nullopt;
    return param->GetValue();
}

bool ControllerPresetBinding::WriteParamValue(uint32_t inId, const ParamValue& inValue, int32_t /*inSource*/,
                                              int32_t inSet)
{
    if (inSet == kLoadTimeSet && IsStandbyLoad())
    {
        const uint32_t slot = SlotOfId(inId);
        // On the first write to slot 2, say, its flag is still clear, so GetSlotInstrument gives
        // the live instrument and the standby bank is prepared with it. A slot out of range yields
        // instrument 0 and is then refused by EnsureStandbySlot.
        if (!EnsureStandbySlot(slot, GetSlotInstrument(slot, inSet)))
            return false;
        ParamValue value(inValue);
        return mController.SetParamValueFromPreset(inId, value);
    }
    // Live writes take different controller paths depending on the thread: ForceParamValue
    // elsewhere, ApplyParamValue on the message thread.
    if (!mController.IsMessageThread())
        return mController.ForceParamValue(SourceKind::kPresetLoad, inId, inValue);
    return mController.ApplyParamValue(SourceKind::kPresetLoad, inId, inValue);
}

// For the live set this registers parameters on the message thread only; a call from another
// thread does nothing and reports nothing. Instrument 0 is ignored for both sets.
void ControllerPresetBinding::EnsureSlotParameters(uint32_t inSlot, JuceCorvaneLib::InstrumentId inInstrument,
                                                   int32_t inSet)
{
    if (inSlot >= kControllerSlotCount || inInstrument == 0)
        return;
    if (inSet == kLoadTimeSet && IsStandbyLoad())
        EnsureStandbySlot(inSlot, int32_t(inInstrument));
    else if (mController.IsMessageThread())
        mController.RegisterSlotParameters(inSlot, int32_t(inInstrument));
}

const ParamDescriptor& ControllerPresetBinding::GetFallbackDescriptor() const
{
    if (const ParameterDescriptors* descriptors = mController.GetInstrumentDescriptors())
        return descriptors->GetFallbackDescriptor();
    // A function-local static, so the returned reference stays valid after the call even when the
    // controller has no descriptors.
    static const ParamDescriptor sFallback;
    return sFallback;
}

// Each flag is taken with exchange, so a prepared slot is committed once and a repeated call finds
// nothing. With slots 0 and 2 prepared, inSlot 0 commits 0 and then 2; inSlot 2 commits only 2 and
// leaves the flag of slot 0 set.
void ControllerPresetBinding::CommitLoadTimeParameters(uint32_t inSlot)
{
    // A load of slot 0 may also have given the parts their presets.
    for (uint32_t slot = 0; slot < kControllerSlotCount; ++slot)
        if ((inSlot == 0 || slot == inSlot) && mStandbyPrepared[slot].exchange(false))
            mController.CommitStandbyPresetLoad(slot);
}

// The true tells BindSlotParametersToEngines that a preset is the cause, and it is passed on to
// each engine's BindParameters.
bool ControllerPresetBinding::PushParametersToEngines(uint32_t inSlot)
{
    return mController.BindSlotParametersToEngines(inSlot, true);
}

void ControllerPresetBinding::MarkSlotChanged(uint32_t inSlot, int32_t /*inReason*/)
{
    // The host state names the preset that is now current, with its parts (a part load changes
    // them too), and a whole preset starts unmodified.
    if (!mController.mPresetManager)
        return;
    const JuceCorvaneLib::PresetData& current = mController.mPresetManager->GetCurrentPreset();
    JuceCorvaneLib::PresetData& last = mController.mLastPresetData;
    // Only the identity and the parts are copied; the other fields of the last preset data keep
    // their values.
    last.mId = current.mId;
    last.mChildren = current.mChildren;
    last.mChildrenSubLists = current.mChildrenSubLists;
    if (inSlot == 0)
        mController.mPresetModified = false;
}

void ControllerPresetBinding::ShowPartEditor(uint32_t inPart)
{
    mController.ShowPartEditor(inPart);
}

void ControllerPresetBinding::SelectMidiController(const std::string& inName)
{
    mController.SelectMidiControllerByName(inName);
}

void ControllerPresetBinding::SetMappingFocusedPart(uint32_t inPart)
{
    mController.SetMappingFocusedPart(inPart);
}

void ControllerPresetBinding::ApplyPresetMappings(uint32_t inSlot)
{
    if (IParamMappingManager* manager = mController.GetParamMappingMgr())
    {
        manager->RefreshMappings(inSlot, std::string());
        manager->SetAssignMode(false);
    }
}

bool ControllerPresetBinding::GenerateSlotMacros(uint32_t inSlot, uint64_t inIndex, bool inSingle)
{
    IParamMappingManager* manager = mController.GetParamMappingMgr();
    // Without a mapping manager there is nothing to generate, and that counts as success.
    return manager == nullptr || manager->GenerateMacros(inSlot, inIndex, inSingle);
}

void ControllerPresetBinding::ReloadSlotMacros(uint32_t inSlot, uint64_t inIndex, bool inSingle)
{
    if (IParamMappingManager* manager = mController.GetParamMappingMgr())
        manager->ReloadSlotMacros(inSlot, inIndex, inSingle);
}

// Asks the host to read the parameter values again; skipped while no component handler is set.
void ControllerPresetBinding::RequestHostParamRestart()
{
    if (mController.componentHandler)
        mController.componentHandler->restartComponent(Steinberg::Vst::kParamValuesChanged);
}

// Opens the recording that EndPresetChangeUndo or DiscardPresetChangeUndo ends and
// DropPresetChangeUndo cancels.
void ControllerPresetBinding::BeginPresetChangeUndo(uint32_t inSlot)
{
    mController.BeginPresetLoadRecording(int32_t(inSlot));
}

void ControllerPresetBinding::EndPresetChangeUndo(const std::string& inLabel)
{
    mController.EndPresetLoadRecording(inLabel);
}

void ControllerPresetBinding::DiscardPresetChangeUndo()
{
    EndPresetChangeUndo(std::string());
}

void ControllerPresetBinding::DropPresetChangeUndo()
{
    mController.CancelPresetLoadRecording();
}

void ControllerPresetBinding::BeginTransaction(const std::string& inName, bool /*inFlag*/)
{
    ++mOpenTransactions;
    mController.mUndoSystem.BeginNamedTransaction(inName, 1);
}

void ControllerPresetBinding::EndTransaction(bool inFlag)
{
    // The count stops at 0. Otherwise an unmatched end would leave -1, and the next begin would
    // raise it to 0, so IsTransactionOpen would deny a transaction that is open.
    if (mOpenTransactions > 0)
        --mOpenTransactions;
    mController.mUndoSystem.EndTransaction(inFlag);
}

void ControllerPresetBinding::AddLambdaChange(std::function<void()> inRedo, std::function<void()> inUndo,
                                              const std::string& inLabel)
{
    // The undo system expects functions that report success, so each callback is wrapped to return
    // true; only an exception can signal a failure. Both callbacks must be non-empty, because
    // calling an empty std::function throws.
    mController.mUndoSystem.AddFunctionChange([redo = std::move(inRedo)] { redo(); return true; },
                                              [undo = std::move(inUndo)] { undo(); return true; }, inLabel);
}

bool ControllerPresetBinding::IsReplaying() const
{
    return mController.mUndoSystem.IsApplying();
}

bool ControllerPresetBinding::RunSlotParameterRules(uint32_t inSlot)
{
    return mController.RunSlotParameterRules(inSlot);
}

int32_t ControllerPresetBinding::SetStateFromPresetData(JuceCorvaneLib::PresetData& ioRecord, int32_t inFlag)
{
    return mController.setStateFromPresetData(ioRecord, inFlag != 0);
}

// The path is ignored: the controller's one convertor is returned whatever is asked for.
ISysexConvertor* ControllerPresetBinding::GetSysexConvertor(const std::string& /*inPath*/)
{
    return mController.GetSysexConvertor();
}

void ControllerPresetBinding::ExportNKSPages() { mController.ExportNKSPages(); }

void ControllerPresetBinding::SetSoundPreviewUrl(const std::string& inUrl) { mController.SetSoundPreviewUrl(inUrl); }

void ControllerPresetBinding::SetPreferenceValue(const std::string& inKey, bool inSaveNow, uint32_t inPart,
                                                 float inValue)
{
    if (inPart >= kControllerSlotCount)
        return;
    Preferences& preferences = mController.GetSlotPreferences(inPart);
    preferences.SetGuiPref(inKey, inValue);
    if (inSaveNow)
        preferences.Save();
}

// For a slot out of range the answer is false and outValue is left untouched, so callers should
// set a default first.
bool ControllerPresetBinding::GetPreferenceValue(const std::string& inKey, uint32_t inPart, float& outValue)
{
    return inPart < kControllerSlotCount && mController.GetSlotPreferences(inPart).GetGuiPref(inKey, outValue);
}

JuceCorvaneLib::VersionnedPresetConverter* ControllerPresetBinding::GetPresetConverter()
{
    return mController.GetPresetConverter();
}

// The controller's side: created by initialize, shut down by terminate before the parameters go.

bool BaseController::BindSlotParametersToEngines(uint32_t inSlot, bool inPreset)
{
    // No engines are hosted, so nothing can fail to bind.
    if (!mPlugInsManager)
        return true;
    // Turns false when an engine refuses its parameters, but the loop goes on so that the
    // remaining slots are still bound.
    bool result = true;
    // The voice limiters follow what the slots hold, and whether both parts play.
    const bool bothParts = mSlotBanks[0][1].mInstrumentId != 0 && mSlotBanks[0][2].mInstrumentId != 0;
    for (uint32_t slot = 0; slot < kControllerSlotCount; ++slot)
        if (PolyLimiter* limiter = mSlotBanks[0][slot].mPolyLimiter)
        {
            // Caught per slot, so a limiter that rejects its instrument is logged without stopping
            // the other limiters or the binding below, and without changing the result.
            try
            {
                limiter->SetInstrument(mSlotBanks[0][slot].mInstrumentId, bothParts);
            }
            catch (const std::exception& error)
            {
                CLOG("parameters", 4, "[PolyLimiter] slot ", slot, ": ", error.what());
            }
        }
    PublishForcedEngineValues();
    const uint32_t engineSlots = mPlugInsManager->GetSlotCount();
    for (uint32_t slot = 0; slot < kControllerSlotCount; ++slot)
    {
        // Slot 0 stands for the whole instrument: 0 binds every slot, while 2 binds slot 2 alone.
        // The limiters above were updated for every slot in either case, since they depend on both
        // parts.
        if (inSlot != 0 && slot != inSlot)
            continue;
        // A controller slot beyond the hosted engines has no instance to lock or bind; it only
        // gets its notification.
        if (slot >= engineSlots)
        {
            OnSlotEngineBound(slot);
            continue;
        }
        const int32_t instrument = mSlotBanks[0][slot].mInstrumentId;
        // A preset load already holds the slot; anyone else keeps the audio thread off it here,
        // before its instance is looked at.
        const bool held = mPlugInsManager->OwnsMainLock(slot);
        if (!held)
            mPlugInsManager->AcquireMainLock(slot);
        ProcessorInstance& instance = mPlugInsManager->GetMainInstance(slot);
        if (instance.mHandler != nullptr && instrument != 0 &&
            !mPlugInsManager->BindParameters(instance, inPreset, SlotBindingContext{instrument, slot}))
        {
            CLOG("parameters", 4, "BaseController:", __LINE__, " parameters of slot ", slot, " not bound to the engine");
            result = false;
        }
        // Released only when taken here. Letting go of a lock that a preset load already held
        // would admit the audio thread in the middle of that load.
        if (!held)
            mPlugInsManager->ReleaseMainLock(slot);
        InitProcessDataSlot(slot);
        OnSlotEngineBound(slot);
    }
    return result;
}

// Any earlier manager is shut down first, so this can be called again. The binding is built before
// the manager, which receives a plain pointer to it; if the manager's constructor throws, the
// binding is dropped too and false is returned.
bool BaseController::CreatePresetManager()
{
    ShutDownPresetManager();
    try
    {
        mPresetBinding = std::make_unique<ControllerPresetBinding>(*this);
        mPresetManager = std::make_unique<JuceCorvaneLib::PresetManager>(mPresetBinding.get());
        return true;
    }
    catch (const std::exception& error)
    {
        CLOG("init", 4, "[initialize] preset manager cannot be created: ", error.what());
        mPresetBinding.reset();
        return false;
    }
}

// Null before creation and after shutdown. The loader belongs to the manager, so the pointer must
// not be kept across ShutDownPresetManager.
const JuceCorvaneLib::AsyncPresetLoader* BaseController::GetAsyncPresetLoader() const
{
    return mPresetManager ? &mPresetManager->GetAsyncLoader() : nullptr;
}

void BaseController::ShutDownPresetManager()
{
    if (!mPresetManager)
    {
        // No manager exists, so no one uses the binding; this path also makes a second shutdown
        // harmless.
        mPresetBinding.reset();
        return;
    }
    // Loads are stopped first, because they work through the binding and the manager that the
    // following lines take apart.
    mPresetManager->AbortLoads();
    // The browser's population task stops while the manager that owns the browser is still whole.
    mPresetManager->SetPresetBrowserController(nullptr);
    // terminate has recorded the current preset's use when it stopped the loads.
    if (!mTerminating)
        mPresetManager->RecordPresetUsage();
    mPresetManager->FlushSessionStatistics();
    // The manager goes before the binding, since it was given a raw pointer to the binding and may
    // use it until it is destroyed.
    mPresetManager.reset();
    mPresetBinding.reset();
}

// Two interfaces share this name in different namespaces. The cast gives null when the controller
// has no such manager or its manager does not also implement the library's interface, so the
// caller must check.
JuceCorvaneLib::IOutputHWManager* ControllerPresetBinding::GetOutputHWManager()
{
    // The controller's hardware-controller manager answers the preset browser too.
    return dynamic_cast<JuceCorvaneLib::IOutputHWManager*>(mController.GetOutputHWManager());
}

} // namespace Corvane::VodizivUdo
