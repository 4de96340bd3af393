// The preset toolbar's files to share: the current preset or a whole bank exported into one
// archive, and the import of archives, preset files and playlist archives. Each operation shows
// the view's message popup as a please-wait panel while its file chooser is open and turns it
// into the result; every way out (a cancelled chooser, a refused file, a backup file) closes it or
// leaves it with a button.

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/Preset/PresetBankArchive.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/ui/BrowserToolbarPreset.h"
#include "jucecorvanelib/src/PresetBrowser/ui/ToolkitMessagePump.h"
#include "jucecorvanelib/src/UserPresets/JsonData.h"
#include "jucecorvanelib/src/UserPresets/PlaylistController.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <ctime>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// The chooser itself asks before an existing file is replaced; ExportTo passes the path on without
// testing for one.
constexpr int kSaveFlags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles |
                           juce::FileBrowserComponent::warnAboutOverwriting;
constexpr int kOpenFlags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;

std::string OriginText(const PresetDataId& inId)
{
    return inId.mIsFactory ? "Factory" : "User";
}

// JUCE gives the text as UTF-8, so accented letters in a path or a name survive the conversion.
std::string ToUtf8(const juce::String& inText)
{
    return inText.toStdString();
}
} // namespace

// Local time to the minute, in characters that fit a file name: 5 March 2024 at 14:07 gives
// "20240305_14h07". Two exports within the same minute propose the same name, and then the
// chooser's overwrite warning steps in.
std::string BrowserToolbarPreset::GetExportTimeStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32] = {};
    std::strftime(text, sizeof(text), "%Y%m%d_%Hh%M", &local);
    return text;
}

// The name starts with the instrument of the preset itself, which can differ from the product's
// own. For an instrument "Synth" and a preset "Warm Pad" it reads "Synth_Preset_Warm
// Pad_20240305_14h07". No extension is added here.
std::string BrowserToolbarPreset::ProposedPresetFileName() const
{
    const PresetDataId& id = mPresetManager.GetCurrentPreset().mId;
    return GetInstrumentBaseName(ToInstrumentId(id.mInstrument)) + "_Preset_" + id.mName + "_" + GetExportTimeStamp();
}

// Unlike the preset's file name, this one always carries the product's own instrument, the same
// one onExportPack filters the bank's presets by.
std::string BrowserToolbarPreset::ProposedBankFileName(const std::string& inBank) const
{
    return GetInstrumentName(PresetBrowserController::kOwnInstrumentId, true) + "_Bank_" + inBank + "_" +
           GetExportTimeStamp();
}

// Last step of both exports. Success simply closes the please-wait panel; a failure turns it into
// an error with the manager's own message, or with inFallback when that message is empty.
void BrowserToolbarPreset::ExportTo(const juce::File& inTarget, std::vector<PresetData> inPresets,
                                    const std::string& inFallback)
{
    // Remembered before the write, so the next chooser opens in this folder even if the export
    // fails.
    mLastExportFolder = inTarget.getParentDirectory();
    const auto [written, message] = mPresetManager.Export(ToUtf8(inTarget.getFullPathName()), std::move(inPresets));
    if (written)
    {
        ClosePopup();
        return;
    }
    ShowResult(true, "Error", message.empty() ? inFallback : message);
}

// Returns at once; the answer comes through inChosen, which is called only for a real file. The
// caller must have shown the please-wait panel first, because the cancelled path closes it.
void BrowserToolbarPreset::ChooseExportFile(const std::string& inTitle, const std::string& inProposedName,
                                            std::function<void(const juce::File&)> inChosen)
{
    const juce::File proposed = mLastExportFolder.getChildFile(ToJuceString(inProposedName));
    // The chooser is held in a member because it has to outlive this call: launchAsync returns
    // while the dialog is still open. Starting another operation replaces it.
    mChooser = std::make_unique<juce::FileChooser>(ToJuceString(inTitle), proposed,
                                                   ToJuceString(Controller().GetFileWildcard()));
    // The toolbar can be destroyed while the dialog is open. The weak pointer tells so, and it
    // must be tested before any member is touched through "this".
    mChooser->launchAsync(kSaveFlags, [this, inChosen, alive = std::weak_ptr<bool>(mAlive)](const juce::FileChooser& inChooser) {
        if (alive.expired())
            return;
        const juce::File chosen = inChooser.getResult();
        // Cancelled: the please-wait panel goes, nothing else changes.
        if (chosen == juce::File())
            ClosePopup();
        else
            inChosen(chosen);
    });
}

void BrowserToolbarPreset::onExportPreset()
{
    const PresetDataId id = mPresetManager.GetCurrentPreset().mId;
    // The preset is copied before the chooser opens, so the file gets the sound as it was at the
    // click, even if another preset is loaded in the meantime.
    std::vector<PresetData> presets{mPresetManager.GetCurrentPreset()};
    ShowPleaseWait(6, "Export Preset", "Exporting , please wait . . .");
    ChooseExportFile("Export Preset " + OriginText(id) + "/" + id.mBank + "/" + id.mName, ProposedPresetFileName(),
                     [this, presets](const juce::File& inChosen) {
                         ExportTo(inChosen, presets, "An error occured while exporting the preset(s).");
                     });
}

// In contrast to the export of one preset, the bank's contents are gathered only after a file is
// chosen, so a cancelled chooser costs no reading.
void BrowserToolbarPreset::onExportPack(const std::string& inBank)
{
    const PresetDataId current = mPresetManager.GetCurrentPreset().mId;
    ShowPleaseWait(6, "Export Bank", "Exporting, please wait . . .");
    ChooseExportFile("Export Bank " + OriginText(current) + "/" + inBank, ProposedBankFileName(inBank),
                     [this, inBank](const juce::File& inChosen) {
                         PresetBrowserController& controller = Controller();
                         // The origin follows the mode, as the bank list of the export menu does:
                         // factory banks come in only in sound-design mode.
                         const int32_t origin = mPresetManager.IsSoundDesignMode() ? 2 : 1;
                         std::vector<PresetData> presets;
                         // An id whose preset cannot be read is left out, and the export goes on
                         // with the others.
                         for (const PresetDataId& id : controller.GetPresetsByTypesAndPacks(
                                  2, inBank, origin, "", PresetBrowserController::kOwnInstrumentId, "", {}))
                             if (std::optional<PresetData> preset = mPresetManager.ReadPresetFromId(id))
                                 presets.push_back(std::move(*preset));
                         // Sent before the write, so it counts failed exports too, but no
                         // cancelled ones.
                         mPresetManager.SendUsageEvent("Preset", "Export Bank", nlohmann::json(inBank));
                         ExportTo(inChosen, std::move(presets), "An error occured while exporting the bank.");
                     });
}

void BrowserToolbarPreset::Import(const std::string& inPatterns)
{
    // Called before the panel is shown, so that a throw leaves no please-wait panel behind.
    Controller();   // throws without a browser controller
    // With inPatterns "*.abc" the filter becomes the playlist pattern, then ";*.abc", then ";*".
    // The last part lets the user pick a file of any kind, so ImportFile has to cope with unknown
    // extensions.
    std::string patterns = std::string("*") + kPlaylistArchiveExtension;
    if (!inPatterns.empty())
        patterns += ";" + inPatterns;
    patterns += ";*";
    ShowPleaseWait(6, "Info", "Importing, please wait . . .");
    mChooser = std::make_unique<juce::FileChooser>("Import", mLastExportFolder, ToJuceString(patterns));
    // Several files at once can be picked only in sound-design mode; otherwise the loop below runs
    // once.
    const int flags = kOpenFlags | (mPresetManager.IsSoundDesignMode() ? juce::FileBrowserComponent::canSelectMultipleItems : 0);
    mChooser->launchAsync(flags, [this, alive = std::weak_ptr<bool>(mAlive)](const juce::FileChooser& inChooser) {
        if (alive.expired())
            return;
        const juce::Array<juce::File> files = inChooser.getResults();
        if (files.isEmpty())
        {
            ClosePopup();
            return;
        }
        bool all = true;
        for (int i = 0; i < files.size(); ++i)
        {
            mLastExportFolder = files[i].getParentDirectory();
            // ImportFile stands left of the && so that it runs for each file, even after a
            // failure. For good, bad, good, "all" goes true, false, false and the third file is
            // still imported; the other way round the loop would skip it.
            all = ImportFile(ToUtf8(files[i].getFullPathName())) && all;
        }
        // ImportFile has already shown its error, and the success message must not cover it.
        if (!all)
            return;
        ShowResult(false, "Info", "Presets imported successfully.", {}, true);
        // The list and the filter panels are refreshed once, after the whole batch.
        Controller().filterPresetList(true, true);
        Controller().RefreshFilterPanels();
    });
}

// The extension picks the route: playlist archive, backup, or anything else, which goes to the
// preset manager. Returns true only if the whole file came in; before each false an error has been
// shown, and the caller relies on that.
bool BrowserToolbarPreset::ImportFile(const std::string& inPath)
{
    // JUCE's extension includes the dot. Both sides of each comparison are lower-cased, so the
    // case of the file name does not matter.
    const juce::String extension = juce::File(ToJuceString(inPath)).getFileExtension().toLowerCase();
    PresetBrowserController& controller = Controller();
    const std::string failure = "An error occured while importing " + inPath;
    if (extension == juce::String(kPlaylistArchiveExtension).toLowerCase())
    {
        // The cast gives null when there is no controller or it is of another class; "read" then
        // stays false and the import ends in the error below.
        auto* playlists = dynamic_cast<PlaylistController*>(controller.GetPlaylistController());
        // The editor keeps drawing and answering while the archive is read.
        if (playlists != nullptr)
            playlists->SetMessagePump([] { PumpToolkitMessages(); });
        // Why nothing came in, as the console answers it (a refused archive, a refused write).
        PlaylistController::ImportOutcome outcome;
        bool read = false;
        try
        {
            // A missing controller, a refused archive and an exception all end in the same "not
            // read" branch; they differ only in the text that "outcome" carries.
            read = playlists != nullptr && playlists->Import(inPath, &outcome);
        }
        catch (const std::exception& error)
        {
            CLOG("playlist", CLog::kError, failure, " : ", error.what());
            outcome.refusal = UserMessageOf(error);
        }
        if (!read)
        {
            CLOG("playlist", CLog::kError, failure, " : ", outcome.refusal);
            ShowResult(true, "Error", failure, outcome.refusal);
            return false;
        }
        return true;
    }
    const std::string backup = controller.GetBackupExtension();
    // The controller gives the extension without its dot: "bak" is compared as ".bak". The empty
    // test keeps a product without backups from matching a name that ends in a lone dot.
    if (!backup.empty() && extension == ToJuceString("." + backup).toLowerCase())
    {
        // Backups are read by the product's own restore; here the file is only named.
        ImportBackupFile(inPath);
        ShowResult(true, "Error", failure, "This file is a backup; it is not imported from here.");
        // False although nothing broke, so that Import does not announce success.
        return false;
    }
    std::vector<PresetData> imported;
    std::vector<PresetDataId> inError;
    std::string refusal;
    bool read = false;
    try
    {
        // True does not mean that every preset came in: the ones left out are listed in inError,
        // which is handled at the end.
        read = mPresetManager.Import(inPath, imported, inError, &refusal);
    }
    catch (const std::exception& error)
    {
        CLOG("preset", CLog::kError, failure, " : ", error.what());
        // The exception's own text goes to the log only; the user gets this plain sentence.
        refusal = "The file is no archive of presets or is damaged.";
    }
    if (!read)
    {
        ShowResult(true, "Error", failure, refusal);
        return false;
    }
    // Done even if inError is not empty, so a partly bad archive still delivers its readable
    // presets.
    mPresetManager.AddPresetsToDataBase(imported, true);
    if (!imported.empty() && mUpdateFiltersAfterImport)
    {
        // Each bank once, in order of first appearance: presets from banks A, B, A select A, B.
        std::vector<std::string> banks;
        for (const PresetData& preset : imported)
            if (std::find(banks.begin(), banks.end(), preset.mId.mBank) == banks.end())
                banks.push_back(preset.mId.mBank);
        controller.GetFilters().mPacks.SetSelection(banks, true);
    }
    // One preset of this instrument is loaded at once.
    if (imported.size() == 1 && ToInstrumentId(imported.front().mId.mInstrument) == PresetBrowserController::kOwnInstrumentId)
    {
        PresetDataId id = imported.front().mId;
        // The imported preset is addressed as a user preset whatever its id says, and the flag has
        // to be cleared before the path is built from the id.
        id.mIsFactory = false;
        controller.LoadPresetFromPath(0, 0, controller.BuildPresetPath(id), 1);
    }
    if (!inError.empty())
    {
        // One line each, with why: a name the rule refuses is shown escaped, so it keeps to its line.
        std::string names;
        for (const PresetDataId& id : inError)
            names += DescribeLeftOutPreset(id) + "\n";
        ShowResult(true, "Error", failure + ". List of preset in error :", names, true);
        // Refreshed here because Import returns without doing so once a file has failed, while
        // some presets of this one may have come in.
        controller.filterPresetList(true, true);
        return false;
    }
    return true;
}

} // namespace Corvane::JuceCorvaneLib
