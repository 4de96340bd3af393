/*
 * Lays out preset files in the test's temporary folder and builds the controller that works on
 * them. A test writes its files first, then calls MakeController and, if it needs the index,
 * Initialize on the controller returned. Both share the folder, which holds the presets and the
 * database file.
 */
#include "BrowserControllerFixture.h"

#include "jucecorvanelib/src/Preset/InstrumentTable.h"

namespace fs = boost::filesystem;

namespace Corvane::JuceCorvaneLib::Test
{

PresetData MakeOwnPreset(bool factory, const std::string& bank, const std::string& name, const std::string& type)
{
    PresetData preset;
    preset.mId.mName = name;
    preset.mId.mBank = bank;
    preset.mId.mIsFactory = factory;
    preset.mId.mInstrument = static_cast<int32_t>(PresetBrowserController::kOwnInstrumentId);
    preset.mId.mSoundDesigner = "Designer";
    preset.mId.mType = type;
    preset.mId.mComment = "comment of " + name;
    preset.mValues["Volume"] = 0.5f;
    return preset;
}

std::string BrowserControllerTest::WritePreset(const std::string& instrumentFolder, bool factory, const std::string& bank,
                                               const std::string& name, const std::string& type, int64_t mtime)
{
    const PresetData preset = MakeOwnPreset(factory, bank, name, type);
    const fs::path path = folder.Path() / instrumentFolder / (factory ? "Factory" : "User") / bank / name;
    fs::create_directories(path.parent_path());
    EXPECT_TRUE(WritePresetFile(path.string(), preset));
    // Set after the write, which would otherwise leave the current time on the file.
    fs::last_write_time(path, mtime);
    return fs::canonical(path).string();
}

CountingController& BrowserControllerTest::MakeController()
{
    // Destroys the old controller first: the assignment alone would build the new one while the
    // old still had the same database open.
    controller.reset();
    controller = std::make_unique<CountingController>(DatabasePath(), &manager,
                                                      std::vector<std::string>{GetInstrumentName(kOwnInstrumentId, true)});
    return *controller;
}

} // namespace Corvane::JuceCorvaneLib::Test
