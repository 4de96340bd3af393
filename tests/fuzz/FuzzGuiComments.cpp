// A pack's comments file, as the sound-design window imports it: each line names a preset under
// the presets folder and its new comment. The folder holds one user preset; a line may rewrite
// it, and nothing outside the folder is read or written.

#include "FuzzGuiTargets.h"
#include "FuzzSupport.h"

#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/tools/SoundDesign/SoundDesignFiles.h"

#include <filesystem>
#include <sstream>

namespace Corvane::Fuzz
{

int SoundDesignComments(const uint8_t* inData, size_t inSize)
{
    using namespace JuceCorvaneLib;
    static const std::string root = [] {
        const std::filesystem::path folder = std::filesystem::path(ScratchFolder()) / "comments-root";
        std::filesystem::create_directories(folder / "Lumo V" / "User" / "Bank");
        return folder.string();
    }();
    // The preset the lines may name, as it was before each input.
    PresetData preset;
    preset.mId.mName = "Sound";
    preset.mId.mBank = "Bank";
    preset.mValues["Osc1_AMPEGLevel"] = 0.5f;
    WritePresetFile(root + "/Lumo V/User/Bank/Sound", preset);

    std::istringstream lines(std::string(reinterpret_cast<const char*>(inData), inSize));
    std::string line;
    while (std::getline(lines, line))
        if (!SoundDesignManager::ImportCommentLine(root, line).empty())
            break;
    return 0;
}

} // namespace Corvane::Fuzz
