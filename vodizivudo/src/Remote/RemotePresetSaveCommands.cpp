// The console's preset exchange: import a playlist, a SysEx dump or a preset or bank file; export a
// bank; save the current sound in place, as a preset under a bank and name, or into a file. Bank
// and preset names follow the save dialog's rules; paths are the user's, used as given. Every
// answer says what was done, or what failed and why.
#include "vodizivudo/src/Remote/RemoteController.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "basictools/stlutils/StringUtils.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/Preset/PresetBankArchive.h"
#include "jucecorvanelib/src/Preset/PresetNameRules.h"
#include "jucecorvanelib/src/PresetBrowser/IPresetBrowserView.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "jucecorvanelib/src/UserPresets/JsonData.h"
#include "jucecorvanelib/src/UserPresets/PlaylistController.h"
#include "vodizivudo/src/VST3/BaseController.h"

#include <filesystem>

namespace Corvane::VodizivUdo
{

namespace
{
using JuceCorvaneLib::PresetBrowserController;
using JuceCorvaneLib::PresetData;
using JuceCorvaneLib::PresetDataId;

// From the path's last "." to its end; empty without a dot.
std::string ExtensionOf(const std::string& inPath)
{
    const size_t dot = inPath.rfind('.');
    return dot == std::string::npos ? std::string() : inPath.substr(dot);
}

// Why a path given to the console cannot be read as a file; empty when it can.
std::string WhyNotAFile(const std::string& inPath)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(inPath, error);
    if (!std::filesystem::exists(status))
        return "the file does not exist";
    if (!std::filesystem::is_regular_file(status))
        return "it is not a regular file";
    return {};
}

// Why a file cannot be written at a path the user chose; empty when its folder is there. Nothing
// is made on the user's behalf: a missing folder is an error to report, not one to create.
std::string WhyNotWritable(const std::string& inPath)
{
    const std::filesystem::path target(inPath);
    std::error_code error;
    if (std::filesystem::is_directory(target, error))
        return "it is a folder";
    const std::filesystem::path folder = target.parent_path();
    if (folder.empty() || std::filesystem::is_directory(folder, error))
        return {};
    if (std::filesystem::exists(folder, error))
        return folder.string() + " is not a folder";
    return "the folder " + folder.string() + " does not exist";
    return {};
}

std::string PresetSaveArgumentCountError(const RemoteController& inConsole, const std::string& inWord)
{
    return "Error: incorrect number of arguments in command '" + inWord + "'.\nusage:\n" + inConsole.GetUsage(inWord);
}

std::string Presets(size_t inCount)
{
    return std::to_string(inCount) + (inCount == 1 ? " preset" : " presets");
}

// The presets of the file that the import left out, each with why: the name rule its bank or its
// own name breaks, or its carried files.
std::string DescribeLeftOut(const std::vector<PresetDataId>& inLeftOut)
{
    std::string text = Presets(inLeftOut.size()) + " of the file left out:";
    for (const PresetDataId& id : inLeftOut)
        text += " " + JuceCorvaneLib::DescribeLeftOutPreset(id);
    return text;
}

// The answer to an import: the empty line when every preset of the file went into the bank and is
// listed, else how many did and why the others did not; inLeftOut are those the file held that
// were not read.
std::string DescribeImport(const JuceCorvaneLib::IPresetManager::AddedPresets& inAdded, const std::string& inBank,
                           const std::vector<PresetDataId>& inLeftOut)
{
    if (inAdded.written == 0)
        return "Error: no preset was imported: " + (inAdded.problem.empty() ? std::string("the file holds none") : inAdded.problem);
    if (inAdded.failed == 0 && inAdded.unlisted == 0 && inLeftOut.empty())
        return {};
    std::string answer = (inAdded.failed > 0 ? "Error: imported " : "Imported ") + Presets(inAdded.written) + " into bank " + inBank;
    if (inAdded.failed > 0)
        answer += "; " + Presets(inAdded.failed) + " could not be written: " + inAdded.problem;
    else if (inAdded.unlisted > 0)
        answer += "; " + Presets(inAdded.unlisted) + " not listed in the browser yet: " + inAdded.problem;
    if (!inLeftOut.empty())
        answer += "; " + DescribeLeftOut(inLeftOut);
    return answer;
}

// Why a save that wrote no file failed, in the words the editor uses.
std::string DescribeFailedSave(const PresetDataId& inId, const std::string& inProblem)
{
    return "Error: " + JuceCorvaneLib::ShownName(inId.mName) + " could not be written into the bank " +
           JuceCorvaneLib::ShownName(inId.mBank) + ": " + inProblem +
           "; the earlier preset stays as it was.";
}
} // namespace

std::string RemoteController::Import(const Tokens& inTokens)
{
    if (inTokens.size() != 2)
        return PresetSaveArgumentCountError(*this, "import");
    const std::string& path = inTokens[1];
    const std::string extension = ExtensionOf(path);
    if (extension.empty())
        return "Error: cannot import " + path + ": the name has no extension (a preset, bank, playlist or SysEx file is expected)";
    if (const std::string reason = WhyNotAFile(path); !reason.empty())
        return "Error: cannot import " + path + ": " + reason;
    JuceCorvaneLib::PresetManager* manager = mController->GetPresetManager();
    if (!manager)
        return "Error: no preset manager";
    PresetBrowserController& browser = PresetBrowserOf(*mController);

    auto* playlists = dynamic_cast<JuceCorvaneLib::PlaylistController*>(browser.GetPlaylistController());
    if (playlists != nullptr && extension == JuceCorvaneLib::kPlaylistArchiveExtension)
    {
        JuceCorvaneLib::PlaylistController::ImportOutcome outcome;
        if (playlists->Import(path, &outcome))
            return {};
        return "Error: Couldn't import playlist " + path + ": " + outcome.refusal;
    }

    if (ToLowerAscii(extension) == ".syx")
    {
        std::vector<PresetData> made;
        manager->SendUsageEvent("Preset", "Import Sysex", nlohmann::json(1));
        const JuceCorvaneLib::IPresetManager::AddedPresets added = manager->ImportSysexFile(path, made, "User");
        if (made.empty())
            return "Error: The Sysex file could not be converted.";
        return DescribeImport(added, made.front().mId.mBank, {});
    }

    manager->SendUsageEvent("Preset", "Import Files", nlohmann::json(1));
    const std::string failure = "Error: An error occured while importing " + path + ": ";
    try
    {
        std::vector<PresetData> imported;
        std::vector<PresetDataId> failed;
        std::string refusal;
        if (!manager->Import(path, imported, failed, &refusal))
        {
            CLOG("preset", CLog::kError, failure, refusal);
            return failure + (refusal.empty() ? "it is not a preset, bank or preset archive file" : refusal);
        }
        if (imported.empty())
            return failure + (failed.empty() ? "the file holds no preset; nothing was imported" : "nothing was imported; " + DescribeLeftOut(failed));
        const JuceCorvaneLib::IPresetManager::AddedPresets added = manager->AddPresetsToDataBase(imported, true);
        return DescribeImport(added, imported.front().mId.mBank, failed);
    }
    catch (const std::exception& inError)
    {
        CLOG("preset", CLog::kError, failure, inError.what());
        return failure + UserMessageOf(inError);
    }
}

std::string RemoteController::Export(const Tokens& inTokens)
{
    if (inTokens.size() != 3)
        return PresetSaveArgumentCountError(*this, "export");
    const std::string& bank = inTokens[1];
    const std::string& path = inTokens[2];
    JuceCorvaneLib::PresetManager* manager = mController->GetPresetManager();
    if (!manager)
        return "Error: no preset manager";
    PresetBrowserController& browser = PresetBrowserOf(*mController);

    const std::string failure = "Error : Something went wrong during the export of bank " + bank + " : ";
    if (!browser.GetFilters().BankExists(bank))
        return failure + "there is no bank " + bank + "; nothing was written";
    // The bank's presets of this instrument, factory and user alike; the one being edited goes
    // with the sound as it is now. The archive holds all of them or is not written.
    const PresetDataId edited = manager->GetCurrentPreset().mId;
    std::vector<PresetData> presets;
    std::vector<std::string> unread;
    for (const PresetDataId& id :
         browser.GetPresetsByTypesAndPacks(2, bank, 2, "", PresetBrowserController::kOwnInstrumentId, "", {}))
    {
        if (id == edited)
        {
            PresetData current = manager->GetCurrentPresetData();
            current.mId = edited;
            presets.push_back(std::move(current));
        }
        else if (std::optional<PresetData> preset = manager->ReadPresetFromId(id))
            presets.push_back(std::move(*preset));
        else
            unread.push_back(JuceCorvaneLib::ShownName(id.mName));
    }
    if (!unread.empty())
        return failure + Presets(unread.size()) + " of the bank could not be read from their files (" + Join(unread, ", ") +
               "); nothing was written";
    if (presets.empty())
        return failure + "the bank holds no preset of this instrument; nothing was written";
    CLOG("preset", CLog::kInfo, "Exporting bank ", bank, " with ", presets.size(), " presets to -> ", path);
    const auto [written, message] = manager->Export(path, std::move(presets));
    if (written)
        return "Export ok !";
    return failure + message;
}

std::string RemoteController::Save(const Tokens&)
{
    PresetBrowserController& browser = PresetBrowserOf(*mController);
    // The save in place is the toolbar's, which exists with the editor: without it nothing is saved,
    // and the answer says so.
    JuceCorvaneLib::IPresetToolbar* toolbar = browser.GetToolbar();
    if (toolbar == nullptr)
        return "Error: nothing was saved: saving in place needs the preset browser's toolbar (the editor is not open)";
    JuceCorvaneLib::PresetManager* manager = mController->GetPresetManager();
    if (!manager)
        return "Error: no access to preset manager.";
    // What the toolbar would ask a name for in its dialog is refused here, with the reason.
    const PresetDataId current = manager->GetCurrentPreset().mId;
    if (current.mName.empty() || current.mBank.empty())
        return "Error: nothing was saved: the sound has no name and bank yet; use saveas bank name";
    if (current.mIsFactory && current.mPlaylistPreset == 0 && !manager->IsSoundDesignMode())
        return "Error: nothing was saved: " + current.mName + " is a factory preset; save it as one of yours with saveas bank name";
    if (toolbar->RequestSave(false, 0))
        return {};
    const JuceCorvaneLib::IPresetManager::SaveOutcome& outcome = manager->GetLastSaveOutcome();
    if (outcome.fileWritten)
        return "Error: preset saved to its file but not listed in the browser yet: " + outcome.problem;
    return DescribeFailedSave(current, outcome.problem);
}

std::string RemoteController::SaveAs(const Tokens& inTokens)
{
    if (inTokens.size() < 3)
        return "Error: incorrect number of arguments in command 'saveas'.\nusage: saveas bank instrument";
    JuceCorvaneLib::PresetManager* manager = mController->GetPresetManager();
    if (!manager)
        return "Error: no access to preset manager.";
    // The names the save dialog would take, and no other: each stays one folder and one file
    // inside the user's preset folder.
    const JuceCorvaneLib::SaveCheckResult check = JuceCorvaneLib::CheckPresetNamesBeforeSave(*manager, inTokens[1], inTokens[2]);
    if (!check.ok)
        return "Error: " + check.message + " Nothing was saved.";
    PresetData preset = manager->GetCurrentPreset();
    preset.mId.mBank = inTokens[1];
    preset.mId.mName = inTokens[2];
    if (manager->SaveCurrentPreset(preset, 0, false))
        return "saved";
    const JuceCorvaneLib::IPresetManager::SaveOutcome& outcome = manager->GetLastSaveOutcome();
    if (outcome.fileWritten)
        return "Error: preset saved to its file but not listed in the browser yet: " + outcome.problem;
    return DescribeFailedSave(preset.mId, outcome.problem);
}

std::string RemoteController::SaveTo(const Tokens& inTokens)
{
    const std::string& path = TokenAt(inTokens, 1);
    if (path.empty())
        return "Error: missing argument for command 'saveto'.\nusage: saveto filepath";
    JuceCorvaneLib::PresetManager* manager = mController->GetPresetManager();
    if (!manager)
        return "Error: no access to preset manager.";
    const std::string failure = "Error: failed to save preset to " + path;
    if (const std::string reason = WhyNotWritable(path); !reason.empty())
        return failure + ": " + reason + "; nothing was written";
    if (std::string reason; !JuceCorvaneLib::WritePresetFile(path, manager->GetCurrentPresetData(), &reason))
        return failure + ": " + reason;
    return {};
}

} // namespace Corvane::VodizivUdo
