#pragma once

// The model and task runner of the sound-design mode: the preset selection every tool works on
// (a pack, the browser's result list or its selected rows), the findings of the last pack
// validation, the status line and progress the bottom bar shows, and one worker thread on which
// the long operations run one at a time.
//
// Threads: everything is called on the message thread except the task bodies, which run on the
// worker. The task state and the progress are atomic; the status line is guarded by its own
// lock; the findings are written by the validation task and read by the pages only once they
// heard OnTaskFinished. A task that saves presets or changes the browser's lists holds the
// toolkit's message-thread lock while it does so (RunWithMessageLock), and gives up waiting for
// it once a cancel is requested, so that closing the window never blocks for good.

#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/Preset/PresetValidationReport.h"
#include "jucecorvanelib/src/tools/SoundDesign/ObserverSoundDesigner.h"
#include "jucecorvanelib/src/tools/SoundDesign/PackSampleChecks.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class Hunspell;

namespace juce
{
class MessageManager;
}

namespace Corvane::JuceCorvaneLib
{
class IPresetManager;
class PresetBrowserController;
struct PresetRow;
} // namespace Corvane::JuceCorvaneLib

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

using PresetCheckResult = PresetValidationFinding;
using PresetCheckResultContainer = PresetValidationReport;

// Kinds of the status line.
enum MessageType : int32_t
{
    eMessage_Error = 0,
    eMessage_Success = 1,
    eMessage_Warning = 2,
    eMessage_Info = 3,
    eMessage_Help = 4,
};

// States of the task runner.
enum TaskState : int32_t
{
    eTask_Idle = 0,
    eTask_CancelRequested = 1,
    eTask_Running = 2,
    eTask_Finished = 3,
};

// The preference that holds the export folder (slot 0).
extern const char* const kExportFolderPreference;

class SoundDesignerModeController
{
public:
    // Message thread. Finds the dictionaries and creates the spell checker when both exist.
    SoundDesignerModeController(IPresetManager* presetManager, const int32_t& instrumentKey);
    // Requests a cancel and waits for the worker.
    virtual ~SoundDesignerModeController();
    SoundDesignerModeController(const SoundDesignerModeController&) = delete;
    SoundDesignerModeController& operator=(const SoundDesignerModeController&) = delete;

    // Product checks run once per readable preset after the validation's own; none here.
    virtual void CheckProductSpecificRules(PresetCheckResultContainer& errors, PresetCheckResultContainer& warnings,
                                           PresetData& preset)
    {
    }

    void AddObserver(ObserverSoundDesigner* observer) { mObservers.push_back(observer); }
    void SetStatusBar(ISoundDesignStatusBar* bar) { mBottomInfoBar = bar; }

    // The selection. Throws std::runtime_error without a preset browser controller.
    std::vector<PresetDataId> GetPresets();
    // Every factory preset of the product's packs, packs in byte order of their names.
    std::vector<PresetDataId> GetAllPresets();

    // Starts the task on the worker (only from the idle state), or runs it here and tells the
    // observers. Message thread.
    void RunTask(std::function<void()> task, bool onWorkerThread);
    void ShowProgress();
    // The bar's timer tick (message thread): a finished task is told to the observers and the
    // runner returns to idle. True when that happened.
    bool OnStatusTimer();
    // The bar's cancel button.
    // The bar's cancel button; also ends a wait for the message-thread lock.
    void RequestCancel();
    bool IsCancelRequested() const { return mTaskState.load() == eTask_CancelRequested; }

    // The status line, written by tasks and callers, copied whole by the bar.
    void SetMessage(const std::string& message, int32_t type);
    std::pair<std::string, int32_t> GetMessage() const;

    // Runs work holding the toolkit's message-thread lock (at once on the message thread or
    // without a message loop). False, with nothing run, when a cancel came first.
    bool RunWithMessageLock(const std::function<void()>& work);

    // ---- operations (tasks unless told otherwise) ----
    void ValidatePack();
    // Message thread: saves the corrected preset of the finding, then removes the file it was
    // read from when the save put it elsewhere. True when the preset was saved.
    bool FixPreset(PresetCheckResult& result, bool report);
    // Message thread: the automatic correction of the finding's kind, on its copy of the preset.
    bool CorrectPreset(PresetCheckResult& result);
    void ExportPackToInAppFormat();
    void ExportPackDescription();
    bool GenerateRecommendationData(const std::string& folder, bool allFactoryPresets, bool checkOnly,
                                    bool writeDataSet, bool completionRequired);
    void ExportPackToCSV();
    void ImportAsDefaultBank();
    void ImportAsFactoryBank();
    void ExportComments();
    void ImportComments();
    void ExportArtists();
    void ExportSpellIssues();
    // Message thread, not a task: stores the export folder and shows it.
    void SetExportFolder(std::string path);
    // The stored export folder, else the desktop folder (created when missing); kept in
    // mExportFolder.
    const std::string& ResolveExportFolder();

    // ---- the Utilities page's tasks ----
    void AddOrRemoveAffix(const std::string& affix, bool isPrefix, bool isAdd);
    void FormatPresetNames();
    void SetInstrumentId(const std::string& instrumentName);
    void ConvertToVariation(const std::string& variation);
    // What the conversion knows of the product: whether it is an effect, and its variations
    // (parameter and names) when the browser does not show them (none otherwise). The task above
    // takes them from the instrument tables; a test gives them.
    struct VariationSource
    {
        bool isEffect = false;
        std::optional<std::pair<std::string, std::vector<std::string>>> hiddenVariations;
    };
    static VariationSource GetOwnVariationSource();
    void ConvertToVariation(const std::string& variation, const VariationSource& source);
    // A non-numeric value only fits text data parameters the preset already has.
    void SetParameterForAllPresets(const std::string& name, const std::string& value, bool isNew);
    void FindPresetsByParameter(const std::string& name, const std::string& value, int32_t code);
    // The matches replace the browser's result list and go to <export folder>/<name>.csv.
    void FilterPresetsByParameter(const std::string& name, const int32_t& code, float value);
    void FilterPresetsByDesigner(const std::string& designer);
    // In place (message thread): it applies presets to the running plug-in.
    void ResetMacros(uint32_t index, bool single);
    void RenameMacros(uint32_t index, bool single);
    void ReformatMacroNames();
    // The presets selected in the browser's result list side by side (or their differences).
    void ExportPresetParamsToCSV(const std::string& path, bool difference);

    // Unresolved sample references of the preset as report lines; changed tells whether a
    // reference was rewritten. Worker thread; the product's own folders.
    static std::string CheckPresetSamples(PresetData& preset, bool& changed);

    // Fields the pages set before they start a task.
    IPresetManager* mPresetManager = nullptr;
    int32_t mInstrumentKey = 0;
    std::vector<ObserverSoundDesigner*> mObservers;
    ISoundDesignStatusBar* mBottomInfoBar = nullptr;
    bool mAllPresetsShareInstrument = false;
    bool mAllPresetsAreMultis = false;
    bool mUseResultList = false;
    bool mUseSelectionOnly = false;
    PresetCheckResultContainer mErrors;
    PresetCheckResultContainer mWarnings;
    std::string mSelectedFilePath;
    std::string mSelectedBankName;
    std::string mPackName;
    std::mutex mMutex;
    std::atomic<int32_t> mTaskState{eTask_Idle};
    std::atomic<double> mProgress{0.0};
    std::string mExportFolder;
    // The folder last chosen with SetExportFolder, for a preset manager that keeps no preferences.
    std::string mChosenExportFolder;
    int32_t mCurrentTab = 0;
    std::unique_ptr<Hunspell> mSpellChecker;
    // Where the factory-bank import checks samples; the product's folders when empty.
    std::optional<SampleCheckFolders> mSampleFolders;

protected:
    // The concrete browser controller of the preset manager; throws std::runtime_error.
    PresetBrowserController& GetBrowser() const;
    // The presets root: the folder the browser's database mirrors.
    std::string GetPresetsRoot() const;
    void AddProgress(double step) { mProgress = mProgress.load() + step; }
    void NotifyTaskFinished();
    SampleCheckFolders GetSampleFolders() const;
    // The presets of the exported file at mSelectedFilePath, read under the message-thread lock;
    // false, with the error shown, when it cannot be read.
    bool ReadSelectedFile(std::vector<PresetData>& presets);
    // The listed preset's file read; false when it has no file or cannot be read.
    bool LoadListedPreset(const PresetDataId& id, PresetData& preset, std::string& path);
    // Saves the preset where its instrument, pack and name put it, then removes the file it was
    // read from when that is another one. Nothing when the name or pack is not one path
    // component. The saved path, or nothing.
    std::optional<std::string> SaveReplacing(const PresetData& preset, const std::string& oldPath);
    // Reads, edits and saves every preset of the selection, with progress and cancel; the edit
    // returns whether to save.
    void EditEveryPreset(const std::function<bool(PresetData&)>& edit);
    void EditMacroNames(const std::string& start, const std::string& end,
                        const std::function<void(PresetData&)>& edit);
    // Replaces the browser's result list by the rows (message-thread lock) and says how many.
    void PublishResultList(std::vector<PresetRow> rows);
    // The database learns a preset file this mode wrote.
    void RecordWrittenPreset(const PresetDataId& id, const std::string& path);

private:
    std::thread mWorker;
    mutable std::mutex mMessageMutex;
    std::string mMessage;
    int32_t mMessageType = eMessage_Info;
    // The message-lock wait of the worker, which a cancel aborts.
    std::mutex mLockWaitMutex;
    std::function<void()> mAbortLockWait;
};

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
