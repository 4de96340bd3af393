/*
 * Selects the presets the tools work on, runs one worker task at a time and passes its state,
 * progress and message to the status bar. RunTask moves the state from idle to running, the worker
 * ends it as finished, and OnStatusTimer tells the observers on the message thread before
 * returning it to idle. Work that touches the browser from a task goes through RunWithMessageLock,
 * whose wait RequestCancel can break off. The export folder is worked out anew on each request.
 */
#include "jucecorvanelib/src/tools/SoundDesign/SoundDesignerModeController.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "basictools/PathUtils.h"
#include "basictools/Resources.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/PresetFileUtils.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include <hunspell/hunspell.hxx>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

const char* const kExportFolderPreference = "SoundDesign_export_folder_path";

namespace
{
// The dictionary of the resources, else the one the system installs.
std::string FindDictionary(const std::string& name)
{
    std::string path;
    Resources::GetInstance()->FindFile("dictionary/" + name, path, true, false);
    std::error_code error;
    if (!path.empty() && fs::exists(path, error))
        return path;
    // This path is returned without a check; the constructor tests whether the file exists.
    return "/usr/share/hunspell/" + name;
}

InstrumentId QueryKey(int32_t key) { return key == 60 ? InstrumentId(105) : ToInstrumentId(key); }
} // namespace

SoundDesignerModeController::SoundDesignerModeController(IPresetManager* presetManager, const int32_t& instrumentKey)
    : mPresetManager(presetManager), mInstrumentKey(instrumentKey)
{
    const std::string root = GetPresetsRoot();
    mErrors.mBaseFolder = root;
    mWarnings.mBaseFolder = root;
    const std::string aff = FindDictionary("en_US.aff");
    const std::string dic = FindDictionary("en_US.dic");
    const std::string own = FindDictionary("en_US_corvane.dic");
    std::error_code error;
    // Hunspell needs both the affix and the word file. If either is missing mSpellChecker stays
    // null, so its users must test it. The additional word list is optional.
    if (fs::exists(aff, error) && fs::exists(dic, error))
    {
        mSpellChecker = std::make_unique<Hunspell>(aff.c_str(), dic.c_str());
        if (fs::exists(own, error))
            mSpellChecker->add_dic(own.c_str());
    }
}

SoundDesignerModeController::~SoundDesignerModeController()
{
    // The order matters: the cancel frees a worker waiting for the message lock, which this thread
    // may hold, and the join then ends the task's use of the members. Only after that is the spell
    // checker released. Destroying a std::thread that is still joinable would terminate the
    // process.
    RequestCancel();
    if (mWorker.joinable())
        mWorker.join();
    mSpellChecker.reset();
}

void SoundDesignerModeController::RequestCancel()
{
    // The state is set before the mutex is taken. RunWithMessageLock checks it under the same
    // mutex before it stores its abort function, so a cancel is either seen by that check or finds
    // the function to call here.
    mTaskState = eTask_CancelRequested;
    std::lock_guard<std::mutex> guard(mLockWaitMutex);
    if (mAbortLockWait)
        mAbortLockWait();
}

PresetBrowserController& SoundDesignerModeController::GetBrowser() const
{
    auto* browser = mPresetManager != nullptr && mPresetManager->HasPresetBrowserController()
                        ? dynamic_cast<PresetBrowserController*>(&mPresetManager->GetPresetBrowserController())
                        : nullptr;
    if (browser == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    return *browser;
}

std::string SoundDesignerModeController::GetPresetsRoot() const
{
    return mPresetManager != nullptr ? mPresetManager->GetPresetFolder() : std::string();
}

void SoundDesignerModeController::SetMessage(const std::string& message, int32_t type)
{
    // Text and type change under one lock, so GetMessage cannot return a new text with an old
    // type.
    std::lock_guard<std::mutex> guard(mMessageMutex);
    mMessage = message;
    mMessageType = type;
}

std::pair<std::string, int32_t> SoundDesignerModeController::GetMessage() const
{
    std::lock_guard<std::mutex> guard(mMessageMutex);
    return {mMessage, mMessageType};
}

std::vector<PresetDataId> SoundDesignerModeController::GetPresets()
{
    std::vector<PresetDataId> presets;
    if (mUseResultList)
    {
        PresetBrowserController& browser = GetBrowser();
        std::vector<std::string> paths;
        if (mUseSelectionOnly)
        {
            // Selected rows exist only in a view, whereas the whole result list can be read
            // without one.
            if (browser.GetBrowserView() == nullptr)
            {
                SetMessage("Unable to get presets from the result list selection", eMessage_Error);
                return presets;
            }
            paths = browser.GetSelectedPresetPaths();
        }
        else
            for (const auto& row : browser.GetFilters().mPresetList)
                paths.push_back(row.filePath);
        for (const std::string& path : paths)
        {
            PresetDataId id;
            // Paths from which no preset id can be read are left out, so the selection can be
            // shorter than the list shown.
            if (ReadPresetId(path, id, eReadId_CheckFileSystem | eReadId_MigrateCategories))
                presets.push_back(std::move(id));
        }
        return presets;
    }
    // Outside result-list mode a pack name is required; without one the caller gets an empty
    // vector and the status line asks for a pack.
    if (!mPackName.empty())
        return GetBrowser().GetPresetsByTypesAndPacks(2, mPackName, 2, "", QueryKey(mInstrumentKey), "", {});
    SetMessage("Please select a pack", eMessage_Error);
    return presets;
}

std::vector<PresetDataId> SoundDesignerModeController::GetAllPresets()
{
    SetMessage("Getting all presets... ", eMessage_Warning);
    std::vector<std::string> packs = GetBrowser().GetInstrumentBankNames(2, 2, kOwnInstrumentId);
    // Sorting makes the order independent of how the browser returns the bank names; within a pack
    // the order of the query is kept.
    std::sort(packs.begin(), packs.end());
    std::vector<PresetDataId> presets;
    for (const std::string& pack : packs)
    {
        const auto found = GetBrowser().GetPresetsByTypesAndPacks(2, pack, 0, "", QueryKey(mInstrumentKey), "", {});
        presets.insert(presets.end(), found.begin(), found.end());
    }
    return presets;
}

void SoundDesignerModeController::RunTask(std::function<void()> task, bool onWorkerThread)
{
    if (!onWorkerThread)
    {
        mProgress = 0.0;
        mTaskState = eTask_Running;
        ShowProgress();
        task();
        NotifyTaskFinished();
        mTaskState = eTask_Idle;
        return;
    }
    const int32_t state = mTaskState.load();
    if (state == eTask_Running)
    {
        SetMessage("A task is running. Wait or cancel it", eMessage_Warning);
        ShowProgress();
        return;
    }
    // A requested cancel or a finished task not yet handled by OnStatusTimer also refuses a new
    // one, here without a message.
    if (state != eTask_Idle)
        return;
    // In the idle state the previous thread has finished its task but may still be joinable, and
    // assigning to a joinable std::thread would terminate the process.
    if (mWorker.joinable())
        mWorker.join();
    mProgress = 0.0;
    // Set before the thread starts; set afterwards, it could overwrite the finished state of a
    // very short task.
    mTaskState = eTask_Running;
    ShowProgress();
    mWorker = std::thread([this, task = std::move(task)] {
        // An escaping error must not end the process: it becomes the task's last message.
        try
        {
            task();
        }
        catch (const std::exception& exception)
        {
            CLOG_ERROR("preset", "[SoundDesignerModeController::RunTask] ", exception.what());
            SetMessage(UserMessageOf(exception), eMessage_Error);
        }
        // Also replaces a requested cancel. Observers are not called from here, because they
        // belong to the message thread; OnStatusTimer looks for this state.
        mTaskState = eTask_Finished;
    });
}

void SoundDesignerModeController::ShowProgress()
{
    if (mBottomInfoBar != nullptr)
        mBottomInfoBar->ShowProgress();
}

bool SoundDesignerModeController::OnStatusTimer()
{
    if (mTaskState.load() != eTask_Finished)
        return false;
    // Observers are told while the state is still finished, so a worker task started from inside
    // OnTaskFinished is refused.
    NotifyTaskFinished();
    mTaskState = eTask_Idle;
    return true;
}

void SoundDesignerModeController::NotifyTaskFinished()
{
    for (ObserverSoundDesigner* observer : mObservers)
        observer->OnTaskFinished(mCurrentTab);
}

bool SoundDesignerModeController::RunWithMessageLock(const std::function<void()>& work)
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    // Waiting for the lock makes sense only on another thread; here the work runs directly and a
    // requested cancel is not checked.
    if (messageManager == nullptr || messageManager->isThisTheMessageThread())
    {
        work();
        return true;
    }
    juce::MessageManager::Lock lock;
    {
        std::lock_guard<std::mutex> guard(mLockWaitMutex);
        if (IsCancelRequested())
            return false;
        mAbortLockWait = [&lock] { lock.abort(); };
    }
    // tryEnter waits until it gets the lock or abort is called. mLockWaitMutex is not held
    // meanwhile, otherwise RequestCancel could not reach the abort function.
    const bool locked = lock.tryEnter();
    {
        std::lock_guard<std::mutex> guard(mLockWaitMutex);
        // The function refers to the local lock, so it is cleared under the mutex before that lock
        // goes out of scope.
        mAbortLockWait = nullptr;
    }
    if (!locked)
        return false;
    // Gives the message lock back even when the work throws. A cancel arriving after the lock was
    // obtained no longer prevents the work.
    struct Release
    {
        juce::MessageManager::Lock& held;
        ~Release() { held.exit(); }
    } release{lock};
    work();
    return true;
}

bool SoundDesignerModeController::ReadSelectedFile(std::vector<PresetData>& presets)
{
    std::vector<PresetDataId> failed;
    // Stays false when a cancel keeps the import from running, so that case also ends in the error
    // message.
    bool read = false;
    RunWithMessageLock([&] { read = mPresetManager->Import(mSelectedFilePath, presets, failed); });
    if (!read)
        SetMessage("Error when trying to open file", eMessage_Error);
    return read;
}

void SoundDesignerModeController::RecordWrittenPreset(const PresetDataId& id, const std::string& path)
{
    if (mPresetManager != nullptr && mPresetManager->HasPresetBrowserController())
        RunWithMessageLock([&] { mPresetManager->GetPresetBrowserController().RecordSavedPreset(id, path); });
}

const std::string& SoundDesignerModeController::ResolveExportFolder()
{
    std::string folder;
    const bool stored = mPresetManager != nullptr && mPresetManager->GetSlotText(kExportFolderPreference, folder, 0);
    // A preset manager that keeps no preference texts: the folder chosen in this window.
    if (!stored && !mChosenExportFolder.empty())
        folder = mChosenExportFolder;
    else if (!stored)
    {
        // The desktop: the XDG one where the environment names it, else ~/Desktop/, made when missing.
        const char* xdg = std::getenv("XDG_DESKTOP_DIR");
        // A variable that is set but empty counts as missing.
        if (xdg != nullptr && *xdg != '\0')
            folder = xdg;
        else
            ExpandSpecialFolder(SpecialFolder::Desktop, folder);
        std::error_code error;
        // With the error_code overload a folder that cannot be created raises no filesystem
        // exception; its path is still returned.
        fs::create_directories(folder, error);
    }
    mExportFolder = folder;
    return mExportFolder;
}

void SoundDesignerModeController::SetExportFolder(std::string path)
{
    if (mPresetManager != nullptr)
        mPresetManager->SetSlotText(kExportFolderPreference, path, false, 0);
    // Kept here only when the preset manager does not keep the preference.
    std::string stored;
    // Reading the preference back shows whether it was really kept. If the manager returns exactly
    // this path, mChosenExportFolder is cleared; if it returns nothing, the path stays there for
    // ResolveExportFolder to use.
    const bool kept = mPresetManager != nullptr && mPresetManager->GetSlotText(kExportFolderPreference, stored, 0) &&
                      stored == path;
    mChosenExportFolder = kept ? std::string() : path;
    // Refreshes mExportFolder, which the message below shows.
    ResolveExportFolder();
    SetMessage("New path : " + mExportFolder, eMessage_Success);
    ShowProgress();
}

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
