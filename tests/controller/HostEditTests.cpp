// Host writes that are MIDI messages in disguise: the program-change parameters select presets of
// the browser's list, bank select MSB and LSB select playlists and songs, each obeying the
// instrument's MIDI channel setting.

#include "ControllerTestUtils.h"

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "tests/presetdb/BrowserViewDoubles.h"

#include <gtest/gtest.h>

using namespace ControllerTest;
using namespace Corvane::VodizivUdo;
namespace JCL = Corvane::JuceCorvaneLib;

namespace
{
// The browser as the controller drives it: which list rows it was asked to load.
struct SpyBrowser : JCL::PresetBrowserController
{
    using PresetBrowserController::PresetBrowserController;
    bool LoadPresetAtIndex(int32_t inIndex) override
    {
        mLoaded.push_back(inIndex);
        return true;
    }
    // The MIDI activity notice of every helper write.
    void FlashMidiLed() override { ++mMidiActivity; }
    std::vector<int32_t> mLoaded;
    int mMidiActivity = 0;
};

struct Playlists : JCL::Test::FakePlaylists
{
    Playlists() : FakePlaylists({"#Intro", "a", "#Verse", "b", "#Outro", "c"})
    {
        names = {"Live", "Studio", "Rehearsal", "Spare"};
    }
    void SetPlaylist(const std::string& inName) override { mSelected.push_back(inName); }
    bool SelectEntryInSong(int32_t inNumber) override
    {
        mNumbers.push_back(inNumber);
        return true;
    }
    std::vector<std::string> mSelected;
    std::vector<int32_t> mNumbers;
};

class HostEdits : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(mInstance.Initialize(), Steinberg::kResultOk);
        JCL::PresetManager& manager = *Controller().GetPresetManager();
        auto* installed = dynamic_cast<JCL::PresetBrowserController*>(&manager.GetPresetBrowserController());
        ASSERT_NE(installed, nullptr);
        auto spy = std::make_unique<SpyBrowser>(installed->GetModel().GetDatabasePath(), &manager,
                                                std::vector<std::string>{"Lumo V"});
        mBrowser = spy.get();
        auto playlists = std::make_unique<Playlists>();
        mPlaylists = playlists.get();
        mBrowser->SetPlaylistController(std::move(playlists));
        manager.SetPresetBrowserController(std::move(spy));
    }
    BaseController& Controller() { return *mInstance.mController; }

    // The instrument's MIDI channel setting: 0 all channels, n only channel index n - 1.
    void SetChannelSetting(int32_t inSetting)
    {
        const auto id = Controller().GetReservedInternalParamId(ReservedInternal::kMidiChannel, 0);
        ASSERT_TRUE(id.has_value());
        // 17 items ("All", 1..16): item i is i / 16.
        ASSERT_TRUE(Controller().ForceParamValue(SourceKind::kGui, *id, ParamValue(float(inSetting) / 16.0f)));
    }

    uint32_t ProgramChangeId(uint32_t inChannel)
    {
        const auto first = Controller().GetReservedHostParamId(ReservedHost::kProgramChange, 0);
        EXPECT_TRUE(first.has_value());
        return first.value_or(kNoParamId) + inChannel;
    }

    uint32_t HelperId(uint32_t inChannel, uint32_t inController)
    {
        return Controller().GetFirstMidiHelperId() + inChannel * BaseController::kMidiHelperControllers + inController;
    }

    ControllerInstance mInstance;
    SpyBrowser* mBrowser = nullptr;
    Playlists* mPlaylists = nullptr;
};
} // namespace

TEST_F(HostEdits, ProgramChangesSelectPresetsOnTheirChannel)
{
    struct Case
    {
        int32_t mSetting;
        uint32_t mChannel;
        double mValue;
        int32_t mLoaded;   // -1: treated as an ordinary parameter change
    };
    const Case kCases[] = {
        {0, 3, 5.0 / 127.0, 5},  {0, 0, 0.0, 0},  {0, 15, 1.0, 127}, {4, 3, 5.0 / 127.0, 5},
        {2, 3, 5.0 / 127.0, -1}, {16, 15, 0.5, 64}, {1, 15, 0.5, -1},
        {0, 7, 64.4 / 127.0, 64}, {0, 7, 64.6 / 127.0, 65},
    };
    for (const bool playlist : {false, true})
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::to_string(c.mSetting) + " ch " + std::to_string(c.mChannel) + " v " + std::to_string(c.mValue) +
                     (playlist ? " in a playlist" : ""));
        // With a playlist current the number counts the playlist's presets instead of the list's.
        mPlaylists->mode = playlist;
        SetChannelSetting(c.mSetting);
        mBrowser->mLoaded.clear();
        mPlaylists->mNumbers.clear();
        const uint32_t id = ProgramChangeId(c.mChannel);
        EXPECT_EQ(Controller().setParamNormalized(id, c.mValue), Steinberg::kResultOk);
        if (c.mLoaded >= 0)
        {
            EXPECT_EQ(playlist ? mPlaylists->mNumbers : mBrowser->mLoaded, std::vector<int32_t>{c.mLoaded});
            EXPECT_TRUE((playlist ? mBrowser->mLoaded : mPlaylists->mNumbers).empty());
        }
        else
        {
            EXPECT_TRUE(mBrowser->mLoaded.empty());
            // Not obeyed here: the parameter takes the value like any other.
            EXPECT_FLOAT_EQ(Controller().GetParamValue(id), float(c.mValue));
        }
    }
}

TEST_F(HostEdits, ProgramChangeTestRefusesOtherParameters)
{
    const uint32_t first = ProgramChangeId(0);
    for (uint32_t id : {first - 1, first + 16, kNoParamId, HelperId(0, 7), kInternalParamBit | first})
    {
        SCOPED_TRACE(id);
        EXPECT_FALSE(Controller().HandleProgramChangeParam(id, 0, 0.5f));
    }
    EXPECT_TRUE(mBrowser->mLoaded.empty());
}

TEST_F(HostEdits, BankSelectPicksPlaylistsAndSongs)
{
    struct Case
    {
        int32_t mSetting;
        uint32_t mChannel;
        uint32_t mController;   // 0: playlist, 32: song
        double mValue;
        const char* mPlaylist;  // null: none selected
        int32_t mSongCursor;    // -1: unchanged
    };
    const Case kCases[] = {
        {0, 0, 0, 3.0 / 127.0, "Spare", -1},   {0, 9, 0, 1.0 / 127.0, "Studio", -1},
        {5, 4, 0, 2.0 / 127.0, "Rehearsal", -1}, {5, 3, 0, 2.0 / 127.0, nullptr, -1},
        {0, 0, 0, 9.0 / 127.0, nullptr, -1},    // beyond the playlists
        {0, 0, 32, 0.0, nullptr, 0},             {0, 2, 32, 2.0 / 127.0, nullptr, 2},
        {0, 0, 32, 3.0 / 127.0, nullptr, -1},    // beyond the songs
        {3, 1, 32, 1.0 / 127.0, nullptr, -1},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::to_string(c.mSetting) + " ch " + std::to_string(c.mChannel) + " cc " +
                     std::to_string(c.mController) + " v " + std::to_string(c.mValue));
        SetChannelSetting(c.mSetting);
        mPlaylists->mSelected.clear();
        mPlaylists->songCursor = -1;
        EXPECT_EQ(Controller().setParamNormalized(HelperId(c.mChannel, c.mController), c.mValue), Steinberg::kResultOk);
        EXPECT_EQ(mPlaylists->mSelected,
                  c.mPlaylist != nullptr ? std::vector<std::string>{c.mPlaylist} : std::vector<std::string>{});
        EXPECT_EQ(mPlaylists->songCursor, c.mSongCursor);
    }
    EXPECT_TRUE(mBrowser->mLoaded.empty());
    EXPECT_EQ(mBrowser->mMidiActivity, int(std::size(kCases)));
}

// Without a browser (its user-interface XML could not be read) a program change and a bank select
// have nothing to select, and a controller that the MIDI configuration assigns still moves its
// parameter as it does with one.
TEST(HostEditsWithoutBrowser, SelectNothingAndAssignedControllersStillMoveTheirParameters)
{
    // Channel 1's CC 7, the master volume in the shipped configuration.
    const auto volumeAfterController = [](bool inBrowser) {
        ControllerInstance instance;
        EXPECT_EQ(instance.Initialize(), Steinberg::kResultOk);
        BaseController& controller = *instance.mController;
        if (!inBrowser)
            controller.GetPresetManager()->SetPresetBrowserController(nullptr);
        const auto first = controller.GetReservedHostParamId(ReservedHost::kProgramChange, 0);
        const auto volume = controller.GetParamIdFromName("MasterVolume");
        EXPECT_TRUE(first.has_value() && volume.has_value());
        if (!first || !volume)
            return std::make_pair(0.0, 0.0);
        if (!inBrowser)
        {
            EXPECT_EQ(controller.setParamNormalized(*first, 0.5), Steinberg::kResultOk);
            EXPECT_EQ(controller.setParamNormalized(controller.GetFirstMidiHelperId(), 0.5), Steinberg::kResultOk);
        }
        const double before = controller.getParamNormalized(*volume);
        // Across the value first: a knob takes over from there.
        for (const double value : {0.0, 1.0, 0.25})
            EXPECT_EQ(controller.setParamNormalized(controller.GetFirstMidiHelperId() + 7, value), Steinberg::kResultOk);
        return std::make_pair(before, controller.getParamNormalized(*volume));
    };
    const auto [before, withBrowser] = volumeAfterController(true);
    EXPECT_NE(withBrowser, before);
    EXPECT_EQ(volumeAfterController(false).second, withBrowser);
}
