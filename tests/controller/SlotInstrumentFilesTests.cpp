// What a part reads from its instrument's files: the VST3 MIDI controller ids of its row (own
// parameters, or slot 0's controller and the instrument's MIDI configuration), which
// configuration file is read, and where the settings file lies.

#include "vodizivudo/src/Params/ParameterDescriptors.h"
#include "vodizivudo/src/VST3/SlotInstrumentFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

using namespace Corvane::VodizivUdo;
namespace fs = std::filesystem;

namespace
{
// Checks how a part's row of controller ids is filled and which files a part uses, with small
// parameter tables, a fake configuration reader and a folder named after the process. An entry the
// part lacks is followed from slot 0's parameter to its controller number, and from there through
// the configuration to a parameter index of the part. The expected ids are the slot times 1000000
// plus the index, so index 12 in slot 2 gives 2000012. Folder tests may replace the global reader
// factory, which TearDown sets back.
constexpr uint32_t kSustain = 2;   // "VST3_CtrlSustainOnOff" in the table of the 14 names

// Each name is appended at the next free index, so its position in the list is its parameter
// index. The expected ids in the tests rest on that order.
void AddParams(ParameterDescriptors& ioTable, const std::vector<std::string>& inNames)
{
    for (const std::string& name : inNames)
    {
        ParamDescriptor descriptor;
        descriptor.mName = name;
        ioTable.AddDescriptor(ParameterDescriptors::List::kVst, descriptor,
                              ioTable.NextIndex(ParameterDescriptors::List::kVst));
    }
}

// Slot 0's instrument: controller 64 drives its "VST3_CtrlSustainOnOff" (index 1), controller
// 1 its "VST3_CtrlModWheel" (index 2).
struct Slot0Instrument
{
    Slot0Instrument()
    {
        AddParams(mTable, {"Volume", "VST3_CtrlSustainOnOff", "VST3_CtrlModWheel"});
        mTable.RegisterMidiController("VST3_CtrlModWheel", 1);
        mTable.RegisterMidiController("VST3_CtrlSustainOnOff", 64);
    }
    ParameterDescriptors mTable;
};

// Answers from a map the test fills, and records each load with its factory flag, also when
// mReadable makes it refuse the file.
struct Configuration : IMidiConfigReader
{
    bool LoadMIDIConfigs(const std::string& inPath, bool inFactory) override
    {
        mLoaded.emplace_back(inPath, inFactory);
        return mReadable;
    }
    void SelectCurrentConfiguration() override { mSelected = true; }
    // A controller missing from the map gives nullopt, which differs from one assigned to -1; the
    // tests use both.
    std::optional<int32_t> GetAssignedParamIndex(int32_t inController) const override
    {
        const auto found = mAssignments.find(inController);
        return found != mAssignments.end() ? std::optional<int32_t>(found->second) : std::nullopt;
    }
    std::map<int32_t, int32_t> mAssignments;
    std::vector<std::pair<std::string, bool>> mLoaded;
    bool mReadable = true;
    bool mSelected = false;
};

// A part instrument with 20 host-visible parameters, none of them a VST3 controller parameter
// except the pitch bend of channel 3.
std::unique_ptr<ParameterDescriptors> PartInstrument()
{
    auto table = std::make_unique<ParameterDescriptors>();
    std::vector<std::string> names;
    for (int i = 0; i < 19; ++i)
        names.push_back("Part" + std::to_string(i));
    // Comes after Part0 to Part18, so its index is 19, the last valid one, and in slot 1 its id is
    // 1000019.
    names.push_back("Channel3_VST3_PitchBend");
    AddParams(*table, names);
    return table;
}
} // namespace

TEST(SlotMidiControllerIds, AGlobalEntryFollowsSlot0sControllerThroughTheConfiguration)
{
    const Slot0Instrument slot0;
    const auto part = PartInstrument();
    struct Case
    {
        const char* name;
        std::optional<int32_t> assigned;   // controller 64's assignment in the configuration
        bool withConfiguration;
        uint32_t expected;                 // kNoParamId: not found
    };
    // The part has 20 parameters, so 0 to 19 are valid: 19 gives 2000019, while 20 and -1 are
    // refused.
    const Case cases[] = {
        {"assigned within the instrument", 12, true, 2000012u},
        {"assigned to the last parameter", 19, true, 2000019u},
        {"assigned past the parameters", 20, true, kNoParamId},
        {"assigned to nothing", -1, true, kNoParamId},
        {"controller not assigned", std::nullopt, true, kNoParamId},
        {"no configuration", 12, false, kNoParamId},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Configuration configuration;
        if (c.assigned)
            configuration.mAssignments[64] = *c.assigned;
        // A decoy: slot 0's sustain parameter has index 1 but controller 64. A lookup by index
        // instead of controller number would find this entry and give 2000005.
        configuration.mAssignments[1] = 5;
        MidiControllerRow row;
        FillSlotMidiControllerIds(2, *part, &slot0.mTable, c.withConfiguration ? &configuration : nullptr, row);
        EXPECT_EQ(row[kSustain].mFound, c.expected != kNoParamId);
        EXPECT_EQ(row[kSustain].mId, c.expected);
        // Slot 0's instrument has no parameter of that name: nothing to follow.
        EXPECT_FALSE(row[0].mFound);
    }
}

TEST(SlotMidiControllerIds, TheInstrumentsOwnParametersComeFirst)
{
    const Slot0Instrument slot0;
    ParameterDescriptors part;
    // The indexes are 0, 1 and 2, so slot 1 gets 1000001 for the plain name and 1000002 for
    // channel 16. Names count channels from 1 and the row from 0, hence element 15.
    AddParams(part, {"A", "VST3_CtrlSustainOnOff", "Channel16_VST3_CtrlSustainOnOff"});
    Configuration configuration;
    // Through the configuration the sustain entry would become 1000000, so 1000001 below shows
    // that the part's own parameter won.
    configuration.mAssignments[64] = 0;
    MidiControllerRow row;
    FillSlotMidiControllerIds(1, part, &slot0.mTable, &configuration, row);
    EXPECT_TRUE(row[kSustain].mFound);
    EXPECT_EQ(row[kSustain].mId, 1000001u);
    EXPECT_TRUE(row[kSustain].mChannelFound[15]);
    EXPECT_EQ(row[kSustain].mChannelIds[15], 1000002u);
    // Channel entries the instrument lacks stay not found.
    EXPECT_FALSE(row[kSustain].mChannelFound[0]);
    EXPECT_EQ(row[kSustain].mChannelIds[0], kNoParamId);

    const auto other = PartInstrument();
    // Fills the same row again for an instrument without the channel 16 parameter. The entry found
    // before must be reset, or the part would keep an id of the previous instrument.
    FillSlotMidiControllerIds(1, *other, &slot0.mTable, &configuration, row);
    EXPECT_TRUE(row[0].mChannelFound[2]);
    EXPECT_EQ(row[0].mChannelIds[2], 1000019u);
    EXPECT_FALSE(row[kSustain].mChannelFound[15]);
}

class SlotInstrumentFolders : public ::testing::Test
{
protected:
    void SetUp() override { fs::create_directories(mRoot); }
    void TearDown() override
    {
        // A test's factory may capture a local variable by reference, so it must not stay
        // installed after the test ends.
        GetMidiConfigReaderFactory() = MakeSlotMidiConfigReaderFactory();
        // With an error code, remove_all reports a failed removal there instead of throwing from
        // TearDown.
        std::error_code ignored;
        fs::remove_all(mRoot, ignored);
    }
    void Touch(const std::string& inPath)
    {
        // An ofstream does not create folders, so the parent has to exist before the file is
        // opened.
        fs::create_directories(fs::path(inPath).parent_path());
        std::ofstream(inPath) << "<x/>";
    }
    const std::string mRoot =
        (fs::path(LUMO_BINARY_DIR) / ("slot-instrument-files-" + std::to_string(::getpid()))).string();
};

TEST_F(SlotInstrumentFolders, TheFirstConfigurationFileThatOpensIsRead)
{
    const auto paths = GetSlotMidiConfigPaths(mRoot, "Keys V", "Player");
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(paths[0], mRoot + "/Corvane/Keys V/tmp/plugin.prefmidi.xml");
    EXPECT_EQ(paths[1], mRoot + "/Corvane/Keys V/resources/plugin.prefmidi.xml");
    EXPECT_EQ(paths[2], mRoot + "/Corvane/Player/resources/Keys V/resources/plugin.prefmidi.xml");

    // Points into the reader that the load returns, so it may be used only while that reader is
    // alive. It also shows whether the factory was called at all.
    Configuration* made = nullptr;
    GetMidiConfigReaderFactory() = [&made] {
        auto reader = std::make_unique<Configuration>();
        made = reader.get();
        return reader;
    };
    EXPECT_EQ(LoadSlotMidiConfig(paths), nullptr);   // no file opens: nothing read
    EXPECT_EQ(made, nullptr);

    struct Case
    {
        std::vector<size_t> present;
        size_t read;
        bool factory;
    };
    // The files stay on disk from case to case, so the order matters: each case adds a path of
    // higher priority. Run first, the last case would make path 0 win in the others too. Only the
    // file in tmp is loaded as not factory.
    for (const Case& c : {Case{{2}, 2, true}, Case{{1, 2}, 1, true}, Case{{0, 1, 2}, 0, false}})
    {
        SCOPED_TRACE(c.read);
        for (size_t index : c.present)
            Touch(paths[index]);
        const auto reader = LoadSlotMidiConfig(paths);
        ASSERT_NE(reader, nullptr);
        // One load in all, even when files of lower priority exist as well.
        ASSERT_EQ(made->mLoaded.size(), 1u);
        EXPECT_EQ(made->mLoaded[0], std::make_pair(paths[c.read], c.factory));
        EXPECT_TRUE(made->mSelected);
    }

    // An unreadable file or a missing reader gives no configuration.
    GetMidiConfigReaderFactory() = [] {
        auto reader = std::make_unique<Configuration>();
        // All three files exist by now, so the null result comes from the reader's refusal and not
        // from a missing file.
        reader->mReadable = false;
        return reader;
    };
    EXPECT_EQ(LoadSlotMidiConfig(paths), nullptr);
    GetMidiConfigReaderFactory() = nullptr;
    EXPECT_EQ(LoadSlotMidiConfig(paths), nullptr);
}

TEST_F(SlotInstrumentFolders, TheLibrarysReaderAnswersWithTheFilesConfiguration)
{
    const auto paths = GetSlotMidiConfigPaths(mRoot, "Keys V", "Player");
    fs::create_directories(fs::path(paths[1]).parent_path());
    // Only the second path gets a file, so the search has to pass over the missing first one.
    // Controller 74 is on channel 0 and is answered with 12; 75 is on channel 1 and counts as
    // unassigned, just like 76, which the file does not mention.
    std::ofstream(paths[1]) << "<rootnode><midiconfig name=\"Default\" factory=\"1\"><assignment controller=\"74\" "
                               "paramid=\"12\" channel=\"0\"/><assignment controller=\"75\" paramid=\"13\" "
                               "channel=\"1\"/></midiconfig></rootnode>";
    const auto reader = LoadSlotMidiConfig(paths);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->GetAssignedParamIndex(74), 12);
    EXPECT_EQ(reader->GetAssignedParamIndex(75), std::nullopt);   // another channel's
    EXPECT_EQ(reader->GetAssignedParamIndex(76), std::nullopt);
}

TEST_F(SlotInstrumentFolders, TheSettingsFileLiesInTheDataFolderElseBesideTheParameterFile)
{
    // This file is never created; only its path matters, as the fallback is the folder that would
    // contain it.
    const std::string paramFile = mRoot + "/install/resources/Keys V.xml";
    EXPECT_EQ(GetSlotSettingsFolder(mRoot, "Keys V", paramFile), mRoot + "/install/resources");
    // Only the root existed before, so the call itself made this tmp folder beside resources.
    EXPECT_TRUE(fs::is_directory(mRoot + "/install/tmp"));

    // The instrument's data folder alone switches the result for the same arguments; its resources
    // folder need not be there beforehand.
    fs::create_directories(mRoot + "/Corvane/Keys V");
    EXPECT_EQ(GetSlotSettingsFolder(mRoot, "Keys V", paramFile), mRoot + "/Corvane/Keys V/resources");
}
