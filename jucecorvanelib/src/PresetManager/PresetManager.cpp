// Construction of the plug-in's preset manager and its thin bindings to the controller:
// reserved parameters, controller flags, modes, statistics and undo.

#include "jucecorvanelib/src/PresetManager/PresetManager.h"

#include "basictools/FileReplace.h"
#include "basictools/Log.h"
#include "basictools/Resources.h"
#include "jucecorvanelib/src/Preset/PresetLog.h"
#include "jucecorvanelib/src/PresetManager/PresetParamWrapper.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

// The alive token is a shared cell holding this object's address. Closures posted to the message
// thread keep weak pointers to it, so one that runs after destruction finds the cell gone and
// leaves the manager alone.
PresetManager::PresetManager(IPresetManagerController* controller)
    : IPresetManager(std::make_unique<PresetLoader>(*this)), mController(controller),
      mAliveToken(std::make_shared<PresetManager*>(this))
{
    mAsyncLoader = std::make_unique<AsyncPresetLoader>(static_cast<IAsyncPresetLoadSteps&>(*this));
    mAsyncLoader->Start();
    // The raw pointer is taken before the move because SetPresetParamWrapper empties the
    // unique_ptr. The base owns the wrapper from then on, so mWrapper must not be deleted here.
    auto wrapper = std::make_unique<PresetParamWrapper>(this, controller, 0, 4);
    mWrapper = wrapper.get();
    SetPresetParamWrapper(std::move(wrapper));
    // SetSoundDesignMode can change the mode later, but it leaves the marker's availability as
    // read here.
    const SpecialModeMarkers markers = ReadSpecialModeMarkers();
    mHasSoundDesignMarker = markers.soundDesignMarkerFound;
    mSoundDesignMode = markers.soundDesignMode;
    mValidatorMode = markers.validatorMode;
    mCurrentPreset.mId.mInstrument = int32_t(kOwnInstrumentId);
    // Saved presets go to the presets folder, never to the host's working folder.
    SetPresetRootFolder(GetPresetFolder());
}

PresetManager::~PresetManager()
{
    // The worker calls back into this object: it must end before any member goes.
    AbortLoads();
    // Reset by hand because members die in reverse order of declaration: the alive token, the load
    // ends, the statistics and the state mutex stand after mAsyncLoader and would otherwise be
    // gone while the worker could still use them.
    mAsyncLoader.reset();
}

// May run twice, since the destructor calls it again after an earlier call by the owner: the flag
// is simply set again, and Close changes no end already reported.
void PresetManager::AbortLoads()
{
    // Raised before the loader is stopped: a worker sleeping in Load until a pending step 2 has
    // run sees the flag at its next turn of 5 ms and gives up. Otherwise it could wait for a
    // message thread that is itself busy here.
    mAbortLoads.exchange(true);
    if (mAsyncLoader)
        mAsyncLoader->StopLoading();
    // Last, because the first end reported for a ticket is kept: loads that gave up on their own
    // have told their reason by now, and this covers the tickets still open.
    mLoadEnds->Close(AsyncPresetLoader::kClosingReason);
}

std::string PresetManager::GetRecordedRequestPath() const
{
    // The loader thread overwrites the whole request in InitPresetToLoad, so the path is copied
    // out under the lock rather than returned by reference.
    std::lock_guard<std::mutex> lock(mStateMutex);
    return mRecordedRequest.mPath;
}

// SetCurrentPreset calls this before it replaces mCurrentPreset, so the id recorded there is that
// of the preset being left, not of the one arriving.
void PresetManager::RecordPresetUsage()
{
    mStatistics.RecordPresetUsage(mController != nullptr && mController->IsInitialised(), mCurrentPreset.mId);
}

void PresetManager::FlushSessionStatistics()
{
    mStatistics.FlushSessionStatistics();
}

void PresetManager::MergeUsageData(const nlohmann::json& data)
{
    mStatistics.MergeStatistics(data);
}

void PresetManager::SendUsageEvent(const std::string& category, const std::string& event, const nlohmann::json& content)
{
    mStatistics.AddStatisticsEvent(category, event, content, 1);
}

void PresetManager::SendUsageEventSimple(const std::string& category, const std::string& event, bool flag)
{
    // A false flag is still passed on, as 0, rather than dropped.
    mStatistics.AddStatisticsEvent(category, event, flag ? 1 : 0);
}

void PresetManager::SetSoundDesignMode(bool on)
{
    // The member changes before the file is written: when the write fails, the failure is logged
    // and the new mode still holds for this object.
    mSoundDesignMode = on;
    const std::string path =
        Resources::GetInstance()->GetProgramDataFolder() + "/" + "Corvane" + "/" + "sounddesignmode.txt";
    std::string failure;
    if (!WriteFileIfChanged(path, on ? "1" : "0", &failure))
        CLOG_ERROR("preset", failure);
}

// Shared way to set a reserved parameter: the id is looked up on each call from table, index and
// part, and nothing is set when the controller knows no such parameter.
void PresetManager::SetReserved(ReservedRef ref, uint32_t part, float value)
{
    if (mController == nullptr)
        return;
    if (const auto id = mController->GetReservedParamId(ref.table, ref.index, part))
        mController->SetParamValue(2, *id, VodizivUdo::ParamValue(value));
}

void PresetManager::SetReservedParam11(float value)
{
    SetReserved(kHardwareFilterMode, 0, value);
}

void PresetManager::SetReservedParam12(int32_t item)
{
    SelectHardwareFilterDisplay(float(item));
}

void PresetManager::SelectHardwareFilterDisplay(float item)
{
    if (mController == nullptr)
        return;
    const auto id = mController->GetReservedParamId(kHardwareFilterDisplay.table, kHardwareFilterDisplay.index, 0);
    if (!id)
        return;
    // The fraction is cut off, not rounded: 2.9 selects item 2.
    const int32_t index = int32_t(std::trunc(item));
    const uint32_t items = mController->GetParamItemCount(*id);
    // Items are spread evenly over 0 to 1, the last one at 1: item 3 of 7 gives 3 / 6 = 0.5. With
    // one item or none the divisor would be 0 or negative, so the value is 0.
    const float value = items <= 1 ? 0.0f : float(index) / float(int32_t(items) - 1);
    mController->SetParamValue(2, *id, VodizivUdo::ParamValue(value));
}

void PresetManager::DisplayTextOnControllerScreens(const std::string& text)
{
    if (mController != nullptr)
        mController->SetHardwareDisplayText(text);
}

void PresetManager::SetReservedParam13(float value)
{
    SetReserved(kMapControllerTab, 0, value);
}

float PresetManager::GetReservedParam13()
{
    if (mController == nullptr)
        return 0.0f;
    const auto id = mController->GetReservedParamId(kMapControllerTab.table, kMapControllerTab.index, 0);
    // A missing parameter reads as 0, which a caller cannot tell from a parameter that stands at
    // 0.
    return id ? mController->GetParamValue(*id) : 0.0f;
}

bool PresetManager::IsControllerRestoring()
{
    return mController != nullptr && mController->IsRestoringHostState();
}

bool PresetManager::IsApplyingPreset()
{
    return mController != nullptr && mController->IsApplyingPresetValues();
}

bool PresetManager::IsPresetLoading()
{
    return mController != nullptr && mController->IsPresetLoading();
}

bool PresetManager::IsPresetLoadingOrBusy()
{
    return mController != nullptr && (mController->IsPresetLoading() || mController->IsRestoringHostState());
}

void PresetManager::SetApplyingPreset(bool applying)
{
    if (mController != nullptr)
        mController->SetApplyingPresetValues(applying);
}

// Called in pairs by step 2 of a load: raising opens the undo step and returns, lowering closes it
// and tells the listeners.
void PresetManager::SetPresetLoading(bool loading, bool partSlot)
{
    if (mController == nullptr)
        return;
    mController->SetPresetLoadingFlag(loading);
    // The parameter follows the flag for whole-preset loads alone, and not while the host's state
    // is being restored. The controller's own flag, set above, changes in both cases.
    if (!partSlot && !mController->IsRestoringHostState())
        if (const auto id = mController->GetReservedParamId(kPresetLoading.table, kPresetLoading.index, 0))
        {
            PresetLog("audio_engine", 2, "[Controller] set param PresetLoading to ", loading ? 1 : 0);
            mController->SetParamValue(2, *id, VodizivUdo::ParamValue(loading ? 1.0f : 0.0f));
        }
    if (loading)
    {
        mController->BeginPresetChangeUndo(0);
        return;
    }
    // The listeners are told last, when the loading flag is down and the undo step is closed.
    mController->EndPresetChangeUndo(std::string());
    for (IListener* listener : mListeners)
        listener->OnPresetLoadFinished();
}

void PresetManager::SetReservedParam5(int32_t part)
{
    if (mController == nullptr || part < 0)
        return;
    const auto id = mController->GetReservedParamId(kPresetMode.table, kPresetMode.index, uint32_t(part));
    if (!id)
        return;
    // Part 0 takes the preset's own mode and part n that of child n - 1, so part 2 reads
    // mChildren[1]. A part beyond the children falls back to the preset's mode.
    int32_t mode = mCurrentPreset.mId.mMode;
    if (part > 0 && size_t(part) <= mCurrentPreset.mChildren.size())
        mode = mCurrentPreset.mChildren[size_t(part) - 1].mMode;
    mController->SetParamValue(2, *id, VodizivUdo::ParamValue(mode == eMode_Multi ? 1.0f : 0.0f));
}

bool PresetManager::GetControllerFlag2()
{
    return mController != nullptr && mController->IsAudioActive();
}

bool PresetManager::SaveCurrentPreset(const PresetData& info, uint32_t slot, bool select)
{
    // The caller may pass a reference to the current preset itself; the copy keeps the argument
    // steady whatever the base changes while saving.
    const PresetData copy = info;
    return IPresetManager::SaveCurrentPreset(copy, slot, select);
}

// True on the loader thread during an asynchronous request. The thread is checked first, so other
// threads do not look at the request in progress.
bool PresetManager::UsesLoadTimeSet() const
{
    return IsPresetLoaderThread() && mAsyncLoader && mAsyncLoader->GetRequestInProgress().mAsync != 0;
}

std::string PresetManager::GetSlotInstrumentName(int32_t slot)
{
    InstrumentId instrument = kOwnInstrumentId;
    // A negative slot counts as slot 0. Without a controller the name is that of the plug-in's own
    // instrument.
    if (mController != nullptr)
        instrument = mController->GetSlotInstrument(uint32_t(std::max(slot, 0)), UsesLoadTimeSet() ? 1 : 0);
    return GetInstrumentName(instrument, true);
}

bool PresetManager::ApplyPresetData(const PresetData& preset)
{
    if (mController == nullptr)
        return false;
    // The controller works on a copy, so nothing it does to the data reaches the caller's preset.
    PresetData copy = preset;
    return mController->SetStateFromPresetData(copy, 1) != 0;
}

bool PresetManager::GenerateSlotMacros(uint32_t slot, uint64_t index, bool single)
{
    return mController != nullptr && mController->GenerateSlotMacros(slot, index, single);
}

bool PresetManager::ReloadSlotMacros(uint32_t slot, uint64_t index, bool single)
{
    if (mController == nullptr)
        return false;
    // The controller's call gives no result here, so true means that it was asked, unlike
    // GenerateSlotMacros, which passes on the controller's answer.
    mController->ReloadSlotMacros(slot, index, single);
    return true;
}

PresetData PresetManager::GetCurrentPresetData()
{
    if (mController == nullptr)
        return PresetData();
    return IPresetManager::GetCurrentPresetData();
}

PresetData PresetManager::GetCurrentPresetIdentity()
{
    PresetData identity;
    if (mController == nullptr)
        return identity;
    CheckPresetParamWrapper();
    mPresetParamWrapper->SetTransferMode3();
    // The preset is read from the manager the wrapper names; if it names none, the identity stays
    // empty.
    if (const IPresetManager* owner = mPresetParamWrapper->GetPresetManager())
    {
        const PresetData& current = owner->GetCurrentPreset();
        identity.mId = current.mId;
        identity.mChildren = current.mChildren;
        identity.mChildrenSubLists = current.mChildrenSubLists;
    }
    return identity;
}

bool PresetManager::GetControllerFlag3()
{
    return mController != nullptr && mController->IsMidiControllerEnabled();
}

void PresetManager::ExportNKSPages()
{
    if (mController != nullptr)
        mController->ExportNKSPages();
}

void PresetManager::SendPresetNameToController(const std::string& name)
{
    if (mController != nullptr)
        mController->SelectMidiController(name);
}

void PresetManager::ResetReservedParam56()
{
    SetReserved(kUrlAudioStreamerPlay, 0, 0.0f);
}

void PresetManager::SetSoundPreviewUrl(const std::string& url)
{
    if (mController != nullptr)
        mController->SetSoundPreviewUrl(url);
}

void PresetManager::SetPreferenceValue(const std::string& key, bool saveNow, int32_t part, float value)
{
    if (mController != nullptr && part >= 0)
        mController->SetPreferenceValue(key, saveNow, uint32_t(part), value);
}

bool PresetManager::GetPreferenceValue(const std::string& key, float& value, int32_t slot)
{
    // The checks come before the cast, which would turn slot -1 into 4294967295. When they fail,
    // value keeps what the caller put in it.
    return mController != nullptr && slot >= 0 && mController->GetPreferenceValue(key, uint32_t(slot), value);
}

void PresetManager::StopSoundPreview()
{
    // The preview's play parameter goes down; its change stops the player.
    ResetReservedParam56();
}

IPresetUndoTransactions* PresetManager::GetUndoSystem()
{
    return mController != nullptr ? mController->GetUndoSystem() : nullptr;
}

IUndoSystemGetter* PresetManager::GetUndoSystemGetter()
{
    return mController != nullptr ? mController->GetUndoSystemGetter() : nullptr;
}

void PresetManager::BeginPresetUndoStep(int32_t part)
{
    // A negative part opens the step for part 0, whereas the preference calls ignore negative
    // parts.
    if (mController != nullptr)
        mController->BeginPresetChangeUndo(uint32_t(std::max(part, 0)));
}

void PresetManager::EndPresetUndoStep(const std::string& inLabel)
{
    if (mController != nullptr)
        mController->EndPresetChangeUndo(inLabel);
}

void PresetManager::OnCurrentPresetSaved(uint32_t slot)
{
    // As after a load: the preset the sound now is, whatever the controller remembered before.
    if (mController != nullptr)
        mController->MarkSlotChanged(slot, 4);
}

void PresetManager::CommitUndoStep()
{
    if (mController != nullptr)
        mController->DiscardPresetChangeUndo();
}

bool PresetManager::IsInstrumentParameterFileValid(InstrumentId instrument)
{
    // Instrument 0 stands for no instrument and is answered without asking the controller.
    return instrument != 0 && mController != nullptr && mController->IsInstrumentParameterFileValid(instrument);
}

} // namespace Corvane::JuceCorvaneLib
