// The console's preset exchange: import a playlist, a SysEx dump or a preset or bank file; export a
// bank; save the current sound in place, as a preset under a bank and name, or into a file. A save
// or write that fails says so.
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
#include <stdexcept>

namespace Corvane::VodizivUdo
{

namespace
{
using JuceCorvaneLib::PresetBrowserController;
using JuceCorvaneLib::PresetData;
using JuceCorvaneLib::PresetDataId;

// From the path's last "." to its end; throws std::out_of_range without a dot.
std::string ExtensionOf(const std::string& inPath)
{
    const size_t dot = inPath.rfind('.');
    if (dot == std::string::npos)
        throw std::out_of_range("string_view::substr");
    return inPath.substr(dot);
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
    JuceCorvaneLib::PresetManager* manager = mController->GetPresetManager();
    if (!manager)
        return "Error: no preset manager";
    PresetBrowserController& browser = PresetBrowserOf(*mController);

    auto* playlists = dynamic_cast<JuceCorvaneLib::PlaylistController*>(browser.GetPlaylistController());
    if (playlists != nullptr && extension == JuceCorvaneLib::kPlaylistArchiveExtension)
        return playlists->Import(path) ? std::string() : "Error: Couldn't import playlist";

    std::error_code error;
    if (ToLowerAscii(extension) == ".syx")
    {
        std::vector<PresetData> made;
        if (std::filesystem::exists(path, error))
        {
            manager->SendUsageEvent("Preset", "Import Sysex", nlohmann::json(1));
            manager->ImportSysexFile(path, made, "User");
        }
        return made.empty() ? "Error: The Sysex file could not be converted." : std::string();
    }

    manager->SendUsageEvent("Preset", "Import Files", nlohmann::json(1));
    const std::string failure = "Error: An error occured while importing " + path;
    try
    {
        std::vector<PresetData> imported;
        std::vector<PresetDataId> failed;
        std::string refusal;
        if (!manager->Import(path, imported, failed, &refusal))
        {
            CLOG("preset", CLog::kError, failure, " : ", refusal);
            return failure;
        }
        manager->AddPresetsToDataBase(imported, true);
    }
    catch (const std::exception& inError)
    {
        CLOG("preset", CLog::kError, failure, " : ", inError.what());
        return failure;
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
    // Without a toolbar nothing saves and nothing is wrong; a save in place that failed is told.
    if (JuceCorvaneLib::IPresetToolbar* toolbar = browser.GetToolbar(); toolbar && !toolbar->RequestSave(false, 0))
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
    PresetData preset = manager->GetCurrentPreset();
    preset.mId.mBank = inTokens[1];
    preset.mId.mName = inTokens[2];
    if (manager->SaveCurrentPreset(preset, 0, false))
        return "saved";
    const JuceCorvaneLib::IPresetManager::SaveOutcome& outcome = manager->GetLastSaveOutcome();
    if (outcome.fileWritten)
        return "Error: preset saved to its file but not listed in the browser yet: " + outcome.problem;
    return "Error: failed to save preset";
}

std::string RemoteController::SaveTo(const Tokens& inTokens)
{
    const std::string& path = TokenAt(inTokens, 1);
    if (path.empty())
        return "Error: missing argument for command 'saveto'.\nusage: saveto filepath";
    JuceCorvaneLib::PresetManager* manager = mController->GetPresetManager();
    if (!manager)
        return "Error: no access to preset manager.";
    return JuceCorvaneLib::WritePresetFile(path, manager->GetCurrentPresetData()) ? std::string()
                                                                                  : "Error: failed to save preset to " + path;
}

} // namespace Corvane::VodizivUdo
