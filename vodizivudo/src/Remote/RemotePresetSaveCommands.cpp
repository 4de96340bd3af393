// The console's preset saving: the current sound as a user preset under a bank and name, or into a
// file. A save that fails says so.
#include "vodizivudo/src/Remote/RemoteController.h"

#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "vodizivudo/src/VST3/BaseController.h"

namespace Corvane::VodizivUdo
{

std::string RemoteController::SaveAs(const Tokens& inTokens)
{
    if (inTokens.size() < 3)
        return "Error: incorrect number of arguments in command 'saveas'.\nusage: saveas bank instrument";
    JuceCorvaneLib::PresetManager* manager = mController->GetPresetManager();
    if (!manager)
        return "Error: no access to preset manager.";
    JuceCorvaneLib::PresetData preset = manager->GetCurrentPreset();
    preset.mId.mBank = inTokens[1];
    preset.mId.mName = inTokens[2];
    return manager->SaveCurrentPreset(preset, 0, false) ? "saved" : "Error: failed to save preset";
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
