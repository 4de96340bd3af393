// The files of the preset bank that the browser's start-up population merges into its database:
// the featured list of an instrument ("presets.featured.xml") and the descriptions of the
// resources ("descriptions.xml"), read over a fresh database of a small preset tree.

#include "FuzzSupport.h"
#include "FuzzTargets.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace Corvane::Fuzz
{

namespace
{
namespace fs = std::filesystem;

void WriteBytes(const fs::path& inPath, const uint8_t* inData, size_t inSize)
{
    fs::create_directories(inPath.parent_path());
    std::ofstream out(inPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(inData), std::streamsize(inSize));
}
} // namespace

// The bytes up to the first NUL are the featured list, those after it the descriptions (without
// a NUL both files hold all of them).
int BrowserCatalogue(const uint8_t* inData, size_t inSize)
{
    using JuceCorvaneLib::PresetBrowserController;
    const fs::path root = fs::path(ScratchFolder()) / "browser";
    const fs::path database = root / "db.db3";
    const fs::path resources = root / "resources";
    fs::remove(database);
    const uint8_t* end = inData + inSize;
    const uint8_t* nul = std::find(inData, end, uint8_t(0));
    const uint8_t* descriptions = nul == end ? inData : nul + 1;
    WriteBytes(root / PresetBrowserController::kOwnInstrumentFolder / "presets.featured.xml", inData, size_t(nul - inData));
    WriteBytes(resources / "descriptions.xml", descriptions, size_t(end - descriptions));

    Resources* shared = Resources::GetInstance();
    const std::string resourcesBefore = shared->GetResourcesFolder();
    shared->SetResourcesFolder(resources.string());
    try
    {
        JuceCorvaneLib::IPresetManager manager(nullptr);
        PresetBrowserController controller(database.string(), &manager,
                                           {JuceCorvaneLib::GetInstrumentName(JuceCorvaneLib::kOwnInstrumentId, true)});
        controller.SetDatabaseExisted(false);
        controller.Initialize(true, false, false);
    }
    catch (const std::exception&)
    {
    }
    shared->SetResourcesFolder(resourcesBefore);
    return 0;
}

} // namespace Corvane::Fuzz
