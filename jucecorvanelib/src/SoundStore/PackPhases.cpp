// The pack page's pack: its download through the preset manager's service, the service's
// completion, and the phase machine that decides from what lies on disk what comes next.

#include "basictools/CTiming.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/PresetBrowser/PathSafety.h"
#include "jucecorvanelib/src/SoundStore/SoundStoreController.h"
#include "jucecorvanelib/src/UserPresets/JsonFile.h"

#include <boost/filesystem.hpp>

namespace fs = boost::filesystem;

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr int kDownloadRetryMs = 500;
constexpr int kInstallQueueMs = 50;

bool IsDownloadPhase(int32_t phase)
{
    return phase == Downloading || phase == Downloaded || phase == PreviewDownloaded;
}
} // namespace

// The new phase is stored before a view hears of it, because UpdateCurrentPackState at the end
// derives the pack's state from it. Setting the present phase again sends no signals.
void SoundStoreController::ChangePhase(int32_t phase)
{
    const int32_t old = mCurrentPackPhase;
    if (old == phase)
        return;
    mCurrentPackPhase = phase;
    if (mStorePanel != nullptr)
    {
        if (IsDownloadPhase(old))
        {
            // Going from Downloading to Downloaded or PreviewDownloaded sends nothing here; the 0
            // follows with a later step. A full download gives 1 on entering Downloading, silence
            // at Downloaded and 0 at ReadyToInstall, while a failure that falls back to Checking
            // gives 0 at once.
            if (!(old == Downloading && (phase == Downloaded || phase == PreviewDownloaded)))
                mStorePanel->EmitPackDownloading(0);
        }
        else if (phase == Downloading)
        {
            if (mPackPage != nullptr)
                mPackPage->ShowDownloadProgress(0.0f);
            mStorePanel->EmitPackDownloading(1);
        }
    }
    if (mPackPage != nullptr)
        mPackPage->UpdateSoundCount(phase);
    UpdateCurrentPackState();
}

void SoundStoreController::SetCurrentPackPhase(int32_t phase)
{
    // The pack is cleared first, so whatever ChangePhase notifies already finds no current pack.
    if (phase == PhaseNone && mCurrentPackPhase != PhaseNone)
    {
        mCurrentPack = PackInfo();
        mSelectedPackName.clear();
    }
    ChangePhase(phase);
}

void SoundStoreController::UpdateCurrentPackState()
{
    if (mCurrentPack.productId == 0 || mCurrentPackPhase == PhaseNone)
        return;
    int32_t state = Owned;
    // The condition groups as (downloaded or installed) ? Installed : Owned. It looks up
    // mSelectedPackName while the state is filed under mCurrentPack.productId, so both must mean
    // the same pack.
    if (mCurrentPackPhase == PhaseInstalled)
        state = HasPackDownload(mSelectedPackName) || IsPackInstalled(mSelectedPackName) ? Installed : Owned;
    SetPackState(mCurrentPack.productId, state);
}

void SoundStoreController::DownloadPack(int32_t productId, const std::string& packName, int32_t retries)
{
    // The name becomes a folder below the temporary directory, so it has to be a single path
    // component. The id check also catches the -1 that GetPackProductId gives for an unknown pack.
    const bool badName = packName.empty() || !IsSinglePathComponent(packName);
    if (productId < 1 || badName || mPresetManager == nullptr || mTemporaryDirectory.Path().empty())
    {
        CLOG("soundstore", 4, "Can't download pack \"", packName, "\" product id ", productId, " :",
             productId < 1 ? " - bad product id" : "", badName ? " - bad name" : "",
             mPresetManager == nullptr ? " - no preset manager" : "");
        if (productId == mCurrentPack.productId)
            mInstallRequested = false;
        return;
    }
    // With a preview already on disk the request is for the samples alone; otherwise the empty
    // component asks for the full pack.
    const std::string component = IsPackDownloadOfKind(packName, true) ? "samples" : "";
    SetPackState(productId, Processing);
    CLOG("timing", 2, "[SoundStore] Download pack ", packName, " starting...");
    mDownloadRetriesLeft = retries;
    EnsureTemporaryDirectory(mTemporaryDirectory.Path());
    const std::string target = *PackDownloadFolder(packName);
    // Marked before the request goes out: OnPackDownloaded drops a completion for a pack that is
    // not marked, even one that arrives during the call.
    SetPackDownloadRequested(productId, true);
    const bool accepted = mPresetManager->RequestPackDownload(productId, target, component);
    if (!accepted)
    {
        // The count is tested as it was before the decrement. With retries 1, left is 1, the field
        // drops to 0 and the timer is set for 500 ms; with retries 0 the request mark is cleared
        // instead.
        const int32_t left = mDownloadRetriesLeft--;
        if (left < 1)
            SetPackDownloadRequested(productId, false);
        else
            StartStoreTimer(kDownloadRetryTimer, kDownloadRetryMs);
        return;
    }
    if (productId == mCurrentPack.productId)
        ChangePhase(Downloading);
}

void SoundStoreController::OnPackDownloaded(int32_t productId, bool success, const std::string& component)
{
    if (!IsPackDownloadRequested(productId))
    {
        mDownloadRequested.emplace(productId, false);
        SetPackDownloadProgress(productId, 0.0f);
        return;
    }
    const std::string name = GetPackName(productId).value_or("");
    CLOG("timing", 2,
         component.empty() ? "[SoundStore] Download full for pack " + name
                           : "[SoundStore] Download component " + component + " for pack " + name,
         success ? " OK" : " NOK");
    const bool complete = component.empty() || component == "samples";
    const bool current = productId == mCurrentPack.productId;
    if (!success)
    {
        // The request is over: the tiles and a later install must not wait for it.
        SetPackDownloadRequested(productId, false);
        // The phase machine is not advanced here, so a failed download rests at Checking instead
        // of starting over by itself.
        if (current)
            ChangePhase(Checking);
        mInstallRequested = false;
        return;
    }
    if (const auto folder = PackDownloadFolder(name))
    {
        const std::string record = JoinPath(JoinPath(*folder, "Presets"), name + ".json");
        if (fs::exists(record))
        {
            std::string version;
            try
            {
                const nlohmann::json json = ReadJsonDocument(record);
                if (json.is_object() && json.contains("version") && json["version"].is_string())
                    version = json["version"].get<std::string>();
            }
            catch (const std::exception&)
            {
                CLOG("preset", 4, "[INVALID JSON] The json file is not valid ", record);
            }
            try
            {
                // The record is rewritten with these two fields and nothing else. If the old one
                // cannot be read or has no text version, version becomes an empty string.
                // is_preview is false after a full download or after the samples.
                WriteTextFile(record, DumpJson(nlohmann::json{{"version", version}, {"is_preview", !complete}}));
            }
            catch (const std::exception&)
            {
                CLOG("preset", 4, "[INVALID JSON] The json data is not valid ", record);
            }
        }
    }
    if (current)
        SetCurrentPackPhase(complete ? Downloaded : PreviewDownloaded);
    AddPackPresetsToDB(productId, true);
    if (current)
    {
        // Cleared before advancing, because from PreviewDownloaded the next step calls
        // DownloadPack, which marks the same id again for the samples. Clearing it afterwards
        // would cause that second completion to be dropped.
        SetPackDownloadRequested(productId, false);
        AdvanceCurrentPackPhase();
        if (mStorePanel != nullptr && !mStorePanel->IsStorePageVisible())
            mStorePanel->SelectFirstPreset();
        return;
    }
    // The phase machine serves the pack page's pack alone, so other finished downloads wait in the
    // queue. A timer already running is not restarted by further completions.
    if (complete)
    {
        mDownloadRequested[productId] = false;
        SetPackDownloadProgress(productId, 1.0f);
        mInstallQueue.push_back(productId);
        if (!IsStoreTimerRunning(kInstallQueueTimer))
            StartStoreTimer(kInstallQueueTimer, kInstallQueueMs);
    }
}

void SoundStoreController::InstallCurrentPack()
{
    CTiming timing("[SoundStore] InstallCurrentPack");
    const std::string name = mCurrentPack.name;
    const int32_t id = mCurrentPack.productId;
    // A request that is running or waiting for its retry must finish first. The wish is kept in
    // the flag, and AdvanceCurrentPackPhase acts on it in ReadyToInstall.
    if (mCurrentPackPhase == Downloading || IsStoreTimerRunning(kDownloadRetryTimer))
    {
        mInstallRequested = true;
        return;
    }
    const bool complete = IsPackDownloadOfKind(name, false);
    const bool installed = IsPackInstalled(name);
    if (installed || complete)
    {
        // complete doubles as the hidden argument: with a complete download on disk the presets
        // are added hidden, with just the installed pack they are added visible.
        if (!IsPopulationPending())
            AddPackPresetsToDB(id, complete);
        if (mCurrentPackPhase == ReadyToInstall)
        {
            if (IsPackInstalled(name))
            {
                ChangePhase(PhaseInstalled);
                mInstallRequested = false;
            }
            else
                InstallPack(GetPackProductId(name), name);
        }
        return;
    }
    mInstallRequested = true;
    if (IsSinglePathComponent(name))
    {
        try
        {
            const fs::path marker = fs::path(GetPresetsFolder()) / (name + ".json");
            if (fs::exists(marker))
                fs::remove(marker);
        }
        catch (const fs::filesystem_error& error)
        {
            CLOG("filesystem", 4, "Error when deleting file :", error.what());
        }
    }
    AdvanceCurrentPackPhase();
}

// Runs through as many phases as the disk allows in one call and returns where it has to wait. An
// installed pack goes Checking, Downloaded, ReadyToInstall, PhaseInstalled without a pause. With
// nothing on disk, Checking starts a download, and OnPackDownloaded calls this again once the
// files are there.
void SoundStoreController::AdvanceCurrentPackPhase()
{
    const std::string name = mCurrentPack.name;
    const int32_t id = mCurrentPack.productId;
    const bool populating = IsPopulationPending();
    for (;;)
    {
        const int32_t phase = mCurrentPackPhase;
        switch (phase)
        {
        case Checking:
        {
            if (!IsPackInstalled(name) && IsPackDownloadOfKind(name, true))
            {
                if (!populating)
                    AddPackPresetsToDB(id, true);
                ChangePhase(PreviewDownloaded);
                break;
            }
            const bool complete = IsPackDownloadOfKind(name, false);
            if (!IsPackInstalled(name) && !complete)
            {
                DownloadPack(id, name, 1);
                return;
            }
            if (!populating)
                AddPackPresetsToDB(id, complete);
            ChangePhase(Downloaded);
            break;
        }
        case Downloaded:
            ChangePhase(ReadyToInstall);
            break;
        case ReadyToInstall:
        {
            const bool installed = IsPackInstalled(name);
            if (!installed && IsPackDownloadOfKind(name, true))
            {
                if (!populating)
                    AddPackPresetsToDB(id, true);
                DownloadPack(id, name, 1);
                return;
            }
            if (!installed)
            {
                if (mInstallRequested)
                    InstallCurrentPack();
                return;
            }
            // Once the pack is installed, its copies in the download folder are leftovers. They
            // are removed before RemoveMissingPresets so that it finds the files gone.
            if (IsPackDownloadOfKind(name, false))
            {
                const std::string folder = *PackDownloadFolder(name);
                RemoveFolder(JoinPath(folder, "Presets"));
                RemoveFolder(JoinPath(folder, "Samples"));
                RemoveFolder(JoinPath(JoinPath(folder, "Shared"), name));
                mModel.RemoveMissingPresets();
            }
            ChangePhase(PhaseInstalled);
            mInstallRequested = false;
            return;
        }
        case PreviewDownloaded:
            DownloadPack(id, name, 1);
            return;
        default:
            return;
        }
        if (mCurrentPackPhase == phase)
            return;
    }
}

} // namespace Corvane::JuceCorvaneLib
