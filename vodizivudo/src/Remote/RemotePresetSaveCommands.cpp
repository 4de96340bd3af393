// The console's preset exchange: import a playlist, a SysEx dump or a preset or bank file; export a
// bank; save the current sound in place, as a preset under a bank and name, or into a file. Bank
// and preset names follow the save dialog's rules; paths are the user's, used as given. Every
// answer says what was done, or what failed and why.
#include "vodizivudo/src/Remote/RemoteController.h"

#include "basictools/Log.h"
#include "basictools/stlutils/StringUtils.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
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
        return playlists->Import(path) ? std::string() : "Error: Couldn't import playlist";

    if (ToLowerAscii(extension) == ".syx")
    {
        std::vector<PresetData> made;
        manager->SendUsageEvent("Preset", "Import Sysex", nlohmann::json(1));
        manager->ImportSysexFile(path, made, "User");
        return made.empty() ? "Error: The Sysex file could not be converted." : std::string();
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
            return failure + "the file holds no preset; nothing was imported";
        manager->AddPresetsToDataBase(imported, true);
    }
    catch (const std::exception& inError)
    {
        CLOG("preset", CLog::kError, failure, inError.what());
        return failure + inError.what();
    }
    return {};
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

    // The bank's presets of this instrument, factory and user alike; the one being edited goes
    // with the sound as it is now.
    const PresetDataId edited = manager->GetCurrentPreset().mId;
    std::vector<PresetData> presets;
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
    }
    CLOG("preset", CLog::kInfo, "Exporting bank ", bank, " with ", presets.size(), " presets to -> ", path);
    const auto [written, message] = manager->Export(path, std::move(presets));
    if (written)
        return "Export ok !";
    return "Error : Something went wrong during the export of bank " + bank + " : " + message;
}

std::string RemoteController::Save(const Tokens&)
{
    PresetBrowserController& browser = PresetBrowserOf(*mController);
    // The save in place is the toolbar's, which exists with the editor: without it nothing is saved,
    // and the answer says so.
    JuceCorvaneLib::IPresetToolbar* toolbar = browser.GetToolbar();
    if (toolbar == nullptr)
        return "Error: nothing was saved: saving in place needs the preset browser's toolbar (the editor is not open)";
    if (!toolbar->RequestSave(false, 0))
        return "Error: failed to save preset";
    return {};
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
    return "Error: failed to save preset" + (outcome.problem.empty() ? std::string() : ": " + outcome.problem);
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
    if (!JuceCorvaneLib::WritePresetFile(path, manager->GetCurrentPresetData()))
        return failure;
    return "Saved the current preset to " + path;
}

} // namespace Corvane::VodizivUdo
