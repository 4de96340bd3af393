// The preset database file, as the browser finds it at its start: the input is the file
// "db.db3" at the root of a small preset tree, opened by the browser controller as the product
// opens it (checked, moved aside when damaged, rebuilt from the preset files), its rows read into
// the browser's lists, searched and ticked once (a file found damaged in use is replaced there).

#include "FuzzSupport.h"
#include "FuzzTargets.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include <filesystem>
#include <fstream>

namespace Corvane::Fuzz
{

namespace
{
namespace fs = std::filesystem;
using JuceCorvaneLib::PresetBrowserController;

// A factory and a user preset of the instrument, written once for the process.
void WritePresetTree(const fs::path& inRoot)
{
    for (const bool factory : {true, false})
    {
        JuceCorvaneLib::PresetData preset;
        preset.mId.mName = factory ? "Factory One" : "User One";
        preset.mId.mBank = factory ? "Factory Bank" : "Mine";
        preset.mId.mIsFactory = factory;
        preset.mId.mInstrument = static_cast<int32_t>(PresetBrowserController::kOwnInstrumentId);
        preset.mId.mSoundDesigner = "Designer";
        preset.mId.mType = "Bass";
        preset.mValues["Volume"] = 0.5f;
        const fs::path path = inRoot / PresetBrowserController::kOwnInstrumentFolder / (factory ? "Factory" : "User") /
                              preset.mId.mBank / preset.mId.mName;
        fs::create_directories(path.parent_path());
        JuceCorvaneLib::WritePresetFile(path.string(), preset);
    }
}

// What the previous input left at the root besides the preset tree: the database, its log and
// index, the damaged files kept aside.
void RemoveDatabaseFiles(const fs::path& inRoot)
{
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator(inRoot, ignored))
        if (entry.path().filename().string().rfind("db.db3", 0) == 0)
            fs::remove_all(entry.path(), ignored);
}
} // namespace

int PresetDatabase(const uint8_t* inData, size_t inSize)
{
    static const fs::path root = [] {
        const fs::path folder = fs::path(ScratchFolder()) / "database";
        WritePresetTree(folder);
        fs::create_directories(folder / "resources");
        return folder;
    }();
    RemoveDatabaseFiles(root);
    const fs::path database = root / "db.db3";
    {
        std::ofstream out(database, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(inData), std::streamsize(inSize));
    }

    // An empty resources folder: no descriptions or featured lists of the tree's own.
    Resources* shared = Resources::GetInstance();
    const std::string resourcesBefore = shared->GetResourcesFolder();
    shared->SetResourcesFolder((root / "resources").string());
    try
    {
        JuceCorvaneLib::IPresetManager manager(nullptr);
        PresetBrowserController controller(database.string(), &manager,
                                           {JuceCorvaneLib::GetInstrumentName(JuceCorvaneLib::kOwnInstrumentId, true)});
        controller.SetTimerScheduler([](int, int) {});
        controller.SetDatabaseExisted(true);
        controller.Initialize(true, false, false);
        controller.EnsureBrowserReady();
        controller.GetPresets(2, PresetBrowserController::kOwnInstrumentId);
        controller.SetSearchText("One");
        controller.timerCallback(0);
        controller.TakeEditorNotice();
    }
    catch (const std::exception&)
    {
    }
    shared->SetResourcesFolder(resourcesBefore);
    return 0;
}

} // namespace Corvane::Fuzz
