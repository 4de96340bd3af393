// The store's preference writes through the plug-in's preset manager: the value is kept in the
// preferences of the part, and written to its file at once only when asked.

#include "tests/controller/ControllerTestUtils.h"

#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "vodizivudo/src/Params/Preferences.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace Corvane::VodizivUdo;

namespace
{

// The value the preferences file holds under the key; nothing when it holds none.
std::optional<float> ValueInFile(const std::string& inFile, const std::string& inKey)
{
    // The file is <parent of the given folder>/tmp/plugin.pref.xml.
    const std::filesystem::path file(inFile);
    Preferences reread;
    reread.SetPath((file.parent_path().parent_path() / "folder").string());
    EXPECT_EQ(reread.GetPath(), inFile);
    float value = 0.0f;
    if (!reread.Load() || !reread.GetGuiPref(inKey, value))
        return std::nullopt;
    return value;
}

TEST(StorePreferences, AValueIsKeptInThePartsPreferencesAndSavedOnlyWhenAsked)
{
    ControllerTest::ControllerInstance instance;
    ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
    BaseController& controller = *instance.mController;
    Corvane::JuceCorvaneLib::PresetManager& manager = *controller.GetPresetManager();
    Preferences& preferences = controller.GetSlotPreferences(0);
    ASSERT_FALSE(preferences.GetPath().empty());
    // A key of this run: the file may hold an earlier run's.
    const std::string key = "Pref_SoundStore_PacksViewedCount_" + std::to_string(getpid());

    manager.SetPreferenceValue(key, false, 0, 7.0f);
    float value = 0.0f;
    EXPECT_TRUE(preferences.GetGuiPref(key, value));
    EXPECT_EQ(value, 7.0f);
    EXPECT_EQ(ValueInFile(preferences.GetPath(), key), std::nullopt) << "kept, not saved yet";

    manager.SetPreferenceValue(key, true, 0, 12.0f);
    EXPECT_EQ(ValueInFile(preferences.GetPath(), key), 12.0f);

    manager.SetPreferenceValue(key, true, -1, 3.0f);
    manager.SetPreferenceValue(key, true, int32_t(kControllerSlotCount), 3.0f);
    EXPECT_EQ(ValueInFile(preferences.GetPath(), key), 12.0f) << "no such part: nothing changes";
}

} // namespace
