// The identity the save dialog saves under: a user copy of a factory preset remembers its origin,
// sound-design mode saves into the factory bank (and says so in the log), the save date drops the
// part of a second, and the first refusing check stops the save before the later ones are asked.
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetSaveAsHelper.h"
#include "tests/common/LogCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

using namespace Corvane::JuceCorvaneLib;

namespace
{

struct DesignManager : IPresetManager
{
    DesignManager() : IPresetManager(nullptr) {}
    bool IsSoundDesignMode() override { return mDesign; }
    bool mDesign = false;
};

// Checks that record their order and refuse from the one given on (-1: none).
struct Checks : PresetSaveAsHelper
{
    explicit Checks(IPresetManager& ioManager) : PresetSaveAsHelper(ioManager) {}
    bool Ask(int inIndex)
    {
        mAsked.push_back(inIndex);
        return inIndex == mRefusing;
    }
    bool CheckName(const PresetDataId&) override { return Ask(0); }
    bool CheckCaseOnlyOverwrite(const PresetDataId&) override { return Ask(1); }
    bool CheckFactoryOverwrite(const PresetDataId&) override { return Ask(2); }
    bool CheckOverwrite(const PresetDataId&) override { return Ask(3); }
    int mRefusing = -1;
    std::vector<int> mAsked;
};

PresetDataId Preset(const std::string& inBank, const std::string& inName, bool inFactory)
{
    PresetDataId id;
    id.mBank = inBank;
    id.mName = inName;
    id.mIsFactory = inFactory;
    id.mOriginalPackName = "Earlier";
    id.mOriginalPresetName = "Earlier Name";
    return id;
}

TEST(SaveAsHelper, TheIdentityToSaveUnderByOriginAndMode)
{
    struct Case
    {
        const char* label;
        bool factory, design;
        bool savedFactory, originalFactory;
        const char *originalPack, *originalName;
    };
    for (const Case& c : {Case{"factory copy", true, false, false, true, "Basics", "Bass 1"},
                          Case{"user copy", false, false, false, false, "Earlier", "Earlier Name"},
                          Case{"sound design", false, true, true, false, "Earlier", "Earlier Name"}})
    {
        SCOPED_TRACE(c.label);
        Corvane::Test::LogCapture log({"preset"}, "save_as_helper");
        DesignManager manager;
        manager.mDesign = c.design;
        Checks helper(manager);
        helper.mPresetId = Preset("Basics", "Bass 1", c.factory);
        const auto before = std::chrono::duration_cast<std::chrono::seconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
        const PresetDataId id = helper.SaveAs();
        EXPECT_EQ(id.mIsFactory, c.savedFactory);
        EXPECT_EQ(id.mIsOriginalFactory, c.originalFactory);
        EXPECT_EQ(id.mOriginalPackName, c.originalPack);
        EXPECT_EQ(id.mOriginalPresetName, c.originalName);
        EXPECT_GE(int64_t(id.mStoredNumber), before);
        EXPECT_LE(int64_t(id.mStoredNumber), before + 2);
        EXPECT_EQ(log.Contains("Sound Design Mode : save into Factory"), c.design);
    }
}

TEST(SaveAsHelper, TheFirstRefusingCheckStopsTheSave)
{
    DesignManager manager;
    for (int refusing = -1; refusing < 4; ++refusing)
    {
        SCOPED_TRACE(refusing);
        Checks helper(manager);
        helper.mPresetId = Preset("Mine", "Lead", false);
        helper.mRefusing = refusing;
        const auto id = helper.PrepareSaveAs();
        EXPECT_EQ(id.has_value(), refusing < 0);
        std::vector<int> asked;
        for (int i = 0; i <= (refusing < 0 ? 3 : refusing); ++i)
            asked.push_back(i);
        EXPECT_EQ(helper.mAsked, asked);
    }
}

} // namespace
