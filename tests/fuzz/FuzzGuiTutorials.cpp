// A tutorial file of the resources read as the tutorial list reads it: its screens, sets, bodies and
// the parameters and presets they name.

#include "FuzzGuiTargets.h"
#include "FuzzSupport.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Tutorials/TutorialFiles.h"

#include <filesystem>
#include <fstream>
#include <map>

namespace Corvane::Fuzz
{

// Writes the input as the one file of an emptied tutorials folder, lists that folder, then reads
// the listed files with two known parameter names and one string constant. A std::exception from
// the reading is swallowed and 0 returned.
int TutorialFile(const uint8_t* inData, size_t inSize)
{
    using namespace JuceCorvaneLib;
    namespace fs = std::filesystem;
    StartToolkit();
    const fs::path folder = fs::path(ScratchFolder()) / "tutorials";
    std::error_code ignored;
    // Without this, files left by an earlier run would be listed too.
    fs::remove_all(folder, ignored);
    fs::create_directories(folder, ignored);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // folder is listed.
    std::ofstream(folder / "01_Input.xml", std::ios::binary).write(reinterpret_cast<const char*>(inData), std::streamsize(inSize));

    SShared shared;
    // "Cutoff" resolves to 12 and "Mode" to 40; another name gives -1.
    shared.mParamResolver = [](const std::string&, const std::string& inName, bool&) {
        static const std::map<std::string, int32_t> ids = {{"Cutoff", 12}, {"Mode", 40}};
        const auto found = ids.find(inName);
        return found == ids.end() ? -1 : found->second;
    };
    shared.mStringConstants["LINE"] = "Line 1";
    std::vector<Tutorials::TutorialFile> files;
    Tutorials::ListTutorialFiles(folder.string(), files);
    Tutorials::LoadedTutorials loaded;
    std::string news;
    try
    {
        Tutorials::GetTutosAndParams(files, loaded, news, shared, "Tutorial");
    }
    catch (const std::exception&)
    {
    }
    return 0;
}

} // namespace Corvane::Fuzz
