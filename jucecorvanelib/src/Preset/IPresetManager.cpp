/*
 * Tracks which preset or part is selected, tells listeners about it, and answers whether a preset
 * exists, can be saved or suits the installed instruments. The selection calls mark the preset
 * modified, store the id, slot and child in members, then post a bare message kind; the handler
 * reads those members back, so they must be filled before the post. Parameter and version queries
 * go to the wrapper, which is installed after construction. Loads pass through the loader, which
 * calls back into the manager's virtual LoadPresetData.
 */
#include "jucecorvanelib/src/Preset/IPresetManager.h"

#include "basictools/CException.h"
#include "basictools/Resources.h"
#include "jucecorvanelib/src/Preset/PresetFileUtils.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/Preset/PresetLog.h"
#include "jucecorvanelib/src/Preset/ShippedPresets.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace Corvane::JuceCorvaneLib
{

namespace
{
// A plain pointer that is not owned here: whoever installs a dispatcher keeps it alive until it is
// replaced or set to null.
std::atomic<IPresetMessageDispatcher*> gDispatcher{nullptr};
} // namespace

void SetPresetMessageDispatcher(IPresetMessageDispatcher* dispatcher)
{
    gDispatcher.store(dispatcher);
}

void PostToMessageThread(std::function<void()> task)
{
    // The pointer is loaded once into a local, so the null test and the call use the same
    // dispatcher even if another thread swaps it in between.
    if (IPresetMessageDispatcher* dispatcher = gDispatcher.load())
        dispatcher->Post(std::move(task));
    else
        task();
}

IPresetManager::IPresetManager(std::unique_ptr<PresetLoader> loader)
    : mPresetLoader(std::move(loader)), mAlive(std::make_shared<IPresetManager*>(this))
{
    mResourcesFolder = Resources::GetInstance()->GetResourcesFolder();
}

IPresetManager::~IPresetManager() = default;

void IPresetManager::AddListener(IListener* listener)
{
    // The set holds raw pointers without owning them. Adding a listener twice leaves one entry, so
    // one removal is enough, and it must come before the listener is destroyed.
    mListeners.insert(listener);
}

void IPresetManager::RemoveListener(IListener* listener)
{
    mListeners.erase(listener);
}

void IPresetManager::NotifyControllerInitialized()
{
    // A listener may leave the set while it is told.
    const std::set<IListener*> listeners = mListeners;
    // Looping over the copy keeps the iterator valid when a callback erases from the real set. The
    // count test then skips a listener removed earlier in the round, whose pointer may no longer
    // be valid. A listener added during the round is not told.
    for (IListener* listener : listeners)
        if (mListeners.count(listener) != 0)
            listener->OnControllerInitialized();
}

void IPresetManager::NotifyCurrentPresetChanged()
{
    for (IListener* listener : mListeners)
        listener->OnCurrentPresetChanged();
}

void IPresetManager::PostPresetMessage(int32_t kind)
{
    IPresetMessageDispatcher* dispatcher = gDispatcher.load();
    // On the message thread, or with no dispatcher, the listeners have been told by the time this
    // returns. From another thread the call returns first and they hear later.
    if (dispatcher == nullptr || dispatcher->IsMessageThread())
    {
        HandleMessage(kind);
        return;
    }
    // The task captures a weak pointer instead of this. Locking it extends the life of the small
    // pointer holder, not of the manager.
    std::weak_ptr<IPresetManager*> alive = mAlive;
    dispatcher->Post([alive, kind] {
        if (const auto manager = alive.lock())
            (*manager)->HandleMessage(kind);
    });
}

void IPresetManager::HandleMessage(int32_t kind)
{
    for (IListener* listener : mListeners)
    {
        if (kind == eMessage_PresetSelected)
            listener->OnPresetSelected(mSelectedPresetId, mSelectedSlot, mSelectedChild);
        else if (kind == eMessage_CurrentPresetChanged)
            listener->OnCurrentPresetChanged();
    }
}

IPresetBrowserController& IPresetManager::GetPresetBrowserController()
{
    // Callers that can do without the browser controller test HasPresetBrowserController first,
    // because a missing one throws here.
    if (!mPresetBrowserController)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    return *mPresetBrowserController;
}

void IPresetManager::SetPresetBrowserController(std::unique_ptr<IPresetBrowserController> controller)
{
    mPresetBrowserController = std::move(controller);
}

void IPresetManager::CheckPresetParamWrapper() const
{
    // Called before the wrapper is dereferenced, so a missing wrapper ends in a logged exception
    // instead of a null access. The display name getters return an empty string in that case.
    if (!mPresetParamWrapper)
    {
        const std::string message = "You need to define a mPresetParamWrapper to use this function ";
        PRESET_LOG_ERROR("preset", "CheckPresetParamWrapper", message);
        throw CException(message, __FILE__, __LINE__);
    }
}

void IPresetManager::SetPresetParamWrapper(std::unique_ptr<IPresetParamWrapper> wrapper)
{
    mPresetParamWrapper = std::move(wrapper);
}

std::string IPresetManager::GetPresetFolder()
{
    return mPresetBrowserController ? mPresetBrowserController->GetPresetFolder() : GetPresetsFolderPath();
}

void IPresetManager::NotifyCurrentPresetSelected(int32_t slot)
{
    // The qualified name bypasses virtual dispatch: a derived override of MarkPresetModified does
    // not run for a plain selection. The -1 stands for the whole preset of the slot.
    IPresetManager::MarkPresetModified(0, uint32_t(slot), -1);
}

void IPresetManager::MarkPresetModified(uint32_t, uint32_t slot, int32_t subPreset)
{
    mModified = true;
    // The modified flag is already set by now; with nobody listening, the stored selection keeps
    // its old values.
    if (mListeners.empty())
        return;
    mSelectedPresetId = mCurrentPreset.mId;
    mSelectedSlot = int32_t(slot);
    mSelectedChild = subPreset;
    PostPresetMessage(eMessage_PresetSelected);
}

void IPresetManager::MarkPartChanged(const PresetDataId& id, int32_t slot, int32_t part)
{
    mModified = true;
    if (mListeners.empty())
        return;
    mSelectedPresetId = id;
    mSelectedSlot = slot;
    mSelectedChild = part;
    PostPresetMessage(eMessage_PresetSelected);
}

void IPresetManager::SelectPart(uint32_t, int32_t slot, int32_t child)
{
    mModified = true;
    PresetDataId candidate;
    // Slot 0 is the current preset itself and its children are the parts. Slot n above 0 is child
    // n - 1, whose own parts sit in the sub-list at the same index. For example, slot 2 with child
    // 1 on a multi reads mChildrenSubLists[1][1].
    if (slot == 0)
    {
        candidate = mCurrentPreset.mId;
        if (mCurrentPreset.mId.mMode == eMode_Multi && child >= 0 &&
            static_cast<std::size_t>(child) < mCurrentPreset.mChildren.size())
            candidate = mCurrentPreset.mChildren[static_cast<std::size_t>(child)];
        else
            child = -1;
    }
    else
    {
        const auto index = static_cast<std::size_t>(slot - 1);
        // A slot beyond the children returns without a message, though the preset stays marked
        // modified.
        if (slot < 0 || index >= mCurrentPreset.mChildren.size())
            return;
        candidate = mCurrentPreset.mChildren[index];
        if (candidate.mMode == eMode_Multi && child >= 0 && index < mCurrentPreset.mChildrenSubLists.size() &&
            static_cast<std::size_t>(child) < mCurrentPreset.mChildrenSubLists[index].size())
            candidate = mCurrentPreset.mChildrenSubLists[index][static_cast<std::size_t>(child)];
        else
            child = -1;
    }
    if (mListeners.empty())
        return;
    mSelectedPresetId = candidate;
    mSelectedSlot = slot;
    mSelectedChild = child;
    PostPresetMessage(eMessage_PresetSelected);
}

void IPresetManager::SetCurrentPresetId(const PresetDataId& id, int32_t container)
{
    auto& current = mCurrentPreset.mId;
    current = id;
    // Outside a multi container the id is taken over unchanged. Inside one, a single's instrument
    // and version move to the part 1 fields before the container's id overwrites them, so this
    // order matters.
    if (!IsMultiContainer(container))
        return;
    if (!IsMultiContainer(current.mInstrument))
        current.mMode = eMode_Single;
    current.mInstrumentPart1 = current.mInstrument;
    current.mInstVersionPart1 = current.mInstrumentVersion;
    current.mInstrument = container;
    current.mInstrumentVersion = current.mQvoVersionLast;
    if (current.mMode == eMode_Single)
    {
        // A single in a container gets two children: the first is the id as passed in, before the
        // container rewrite, and the second is an empty part.
        mCurrentPreset.mChildren.assign(2, PresetDataId());
        mCurrentPreset.mChildren[0] = id;
    }
}

void IPresetManager::UpdateInstrumentVersions(IPresetParamWrapper& wrapper, PresetData& preset)
{
    auto version = [&wrapper](const PresetDataId& id) {
        return wrapper.GetInstrumentVersion(ToInstrumentId(id.mInstrument));
    };
    preset.mId.mInstrumentVersion = version(preset.mId);
    for (std::size_t i = 0; i < preset.mChildren.size(); ++i)
    {
        auto& child = preset.mChildren[i];
        child.mInstrumentVersion = version(child);
        // The first two children's versions are mirrored into the parent id, so both places agree.
        // Further children have no such field.
        if (i == 0)
            preset.mId.mInstVersionPart1 = child.mInstrumentVersion;
        else if (i == 1)
            preset.mId.mInstVersionPart2 = child.mInstrumentVersion;
    }
    for (auto& list : preset.mChildrenSubLists)
        for (auto& id : list)
            id.mInstrumentVersion = version(id);
}

bool IPresetManager::CanOverwritePreset(const PresetDataId& id)
{
    return !id.mIsFactory || IsSoundDesignMode();
}

bool IPresetManager::CanSavePreset()
{
    const PresetDataId& id = mCurrentPreset.mId;
    // With the save option off, a factory preset is refused before the disk is consulted; a user
    // preset needs its file to be present.
    return !id.mName.empty() && (IsSaveOptionOn() || (!id.mIsFactory && PresetFileExists(id)));
}

bool IPresetManager::LoadThroughPresetLoader(const PresetLoadRequest& request)
{
    return mPresetLoader ? mPresetLoader->Load(request) : false;
}

std::string IPresetManager::GetSlotInstrumentName(int32_t)
{
    return GetInstrumentName(kOwnInstrumentId, true);
}

std::string IPresetManager::GetParamDisplayName(uint32_t paramId)
{
    return mPresetParamWrapper ? mPresetParamWrapper->GetParamDisplayName(paramId) : std::string();
}

std::string IPresetManager::GetParamName(uint32_t paramId)
{
    return mPresetParamWrapper ? mPresetParamWrapper->GetParamName(paramId) : std::string();
}

std::vector<uint32_t> IPresetManager::GetParamIds(uint32_t slot)
{
    CheckPresetParamWrapper();
    return mPresetParamWrapper->GetParamIds(slot, 0);
}

std::pair<std::string, std::string> IPresetManager::GetParamDisplayTexts(InstrumentId, const std::string& name, float value)
{
    char buffer[64];
    // The largest float prints 39 digits before the point, so with sign, point, six decimals and
    // terminator it takes 48 of the 64 bytes. A value of 0.5 gives 0.500000.
    std::snprintf(buffer, sizeof(buffer), "%.6f", static_cast<double>(value));
    return {name, buffer};
}

std::vector<uint32_t> IPresetManager::GetTransferParamIds(uint32_t slot)
{
    CheckPresetParamWrapper();
    mPresetParamWrapper->SetTransferMode5();
    return mPresetParamWrapper->GetParamIds(slot, 0);
}

bool IPresetManager::PresetFileExists(const PresetDataId& id)
{
    const std::string root = GetPresetFolder() + "/" + GetInstrumentName(ToInstrumentId(id.mInstrument), true);
    std::error_code error;
    // The error_code overload makes a failed lookup count as a missing file instead of throwing.
    return fs::exists(FindShippedPresetFile(GetPresetPath(id, root, id.mIsFactory)), error);
}

std::optional<PresetData> IPresetManager::ReadPresetFromId(const PresetDataId& id)
{
    if (!mPresetBrowserController)
        return std::nullopt;
    const std::string path = mPresetBrowserController->GetPresetFilePath(id, true);
    if (path.empty())
        return std::nullopt;
    PresetData preset;
    // A failed read discards whatever was already filled in, so the caller never receives a
    // partial preset.
    if (ReadPresetFile(path, preset, 3))
        return preset;
    return std::nullopt;
}

bool IPresetManager::IsPresetVersionSupported(const PresetData& preset, InstrumentId instrument)
{
    if (instrument == 0)
        return true;
    CheckPresetParamWrapper();
    if (instrument == kMultiInstrumentId)
    {
        for (const auto& child : preset.mChildren)
        {
            // An instrument of 0 is an empty part and has no version to compare.
            if (child.mInstrument == 0)
                continue;
            const std::string version = mPresetParamWrapper->GetInstrumentVersion(ToInstrumentId(child.mInstrument));
            if (version.empty())
                return true;
            // One part saved with a newer version than the installed instrument rejects the whole
            // multi; an equal version passes.
            if (ParsePresetVersionString(child.mInstrumentVersion) > ParsePresetVersionString(version))
                return false;
        }
        return true;
    }
    const std::string version = mPresetParamWrapper->GetInstrumentVersion(ToInstrumentId(preset.mId.mInstrument));
    if (version.empty())
        return true;
    return !(ParsePresetVersionString(preset.mId.mInstrumentVersion) > ParsePresetVersionString(version));
}

SpecialModeMarkers ReadSpecialModeMarkers()
{
    const std::string folder = Resources::GetInstance()->GetProgramDataFolder() + "/" + "Corvane" + "/";
    const std::string soundDesign = folder + "sounddesignmode.txt";
    std::error_code error;
    const bool validator = fs::exists(folder + "validatormode.txt", error);
    SpecialModeMarkers markers;
    if (!fs::exists(soundDesign, error))
    {
        markers.validatorMode = validator;
        return markers;
    }
    std::ifstream in(soundDesign, std::ios::binary);
    const int first = in.get();
    markers.soundDesignMarkerFound = true;
    // Only a leading 0 character turns the mode off. An empty file yields end-of-file here, which
    // differs from it, so the mere presence of the marker turns the mode on.
    markers.soundDesignMode = first != '0';
    return markers;
}

bool PresetLoader::Load(const PresetLoadRequest& request)
{
    // The request is const while LoadPresetData takes a modifiable preset, so it works on a copy
    // and its changes do not reach the caller's request.
    PresetData preset = request.preset;
    return mManager.LoadPresetData(preset, request);
}

bool PresetLoader::LoadPreset(PresetData& preset, uint32_t slot, IPresetParamWrapper* wrapper, bool, bool)
{
    return wrapper != nullptr && wrapper->LoadPresetOnSlot(preset, slot, 0);
}

} // namespace Corvane::JuceCorvaneLib
