// Sample services of the controller: the sample folders of the slots' samples managers, the
// export description of a preset's instrument and the preset sample operations, and the NKS
// colour timer.

#include "ControllerTestUtils.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/Preset/IPresetBrowserController.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "jucecorvanelib/src/SoundStore/ISoundStorePacks.h"
#include "vodizivudo/src/actions/ISamplesManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

using namespace ControllerTest;
using namespace Corvane::VodizivUdo;
using Corvane::JuceCorvaneLib::PresetData;

namespace
{

// Stands in for the samples manager of a slot. Folders given by the controller are kept in a list,
// so a test can tell an added folder from a replaced one by the list's length.
struct FakeSamplesManager : ISamplesManager
{
    FakeSamplesManager(int32_t inInstrument, std::string inFolder) : mInstrument(inInstrument)
    {
        mHelper.samplesFolder = std::move(inFolder);
    }
    int32_t GetInstrumentId() const override { return mInstrument; }
    int32_t GetFolderIndex() const override { return mIndex; }
    bool AddRootFolder(const std::string& inPath) override
    {
        mFolders.push_back(inPath);
        // The newest folder becomes the current one: after the first addition the size is 1 and
        // the index 0.
        mIndex = int32_t(mFolders.size()) - 1;
        return true;
    }
    bool SetRootFolder(int32_t inIndex, const std::string& inPath) override
    {
        // The bounds-checked access throws for an index that was never added, including the
        // initial -1, so replacing a folder before adding one fails the test instead of passing
        // unseen.
        mFolders.at(size_t(inIndex)) = inPath;
        return true;
    }
    SampleExportHelper GetSampleExportHelper() const override { return mHelper; }

    int32_t mInstrument;
    // Stays at -1 until a folder has been added.
    int32_t mIndex = -1;
    std::vector<std::string> mFolders;
    SampleExportHelper mHelper;
};

// The plain preset browser controller.
struct FakeBrowser : Corvane::JuceCorvaneLib::IPresetBrowserController
{
    using Id = Corvane::JuceCorvaneLib::PresetDataId;
    // The answers are neutral throughout; what matters is that this type does not offer the
    // sound-pack interface, which the store variant below adds.
    std::string GetPresetFolder() override { return {}; }
    std::string RecordSavedPreset(const Id&, const std::string&) override { return {}; }
    void CompletePresetId(Id&) override {}
    void OnPresetLoaded(const PresetData&) override {}
    std::string GetCurrentPlaylistEntryPath() override { return {}; }
    bool IsPresetInDatabase(const Id&, bool) override { return false; }
    bool IsPresetNameUsed(const std::string&) override { return false; }
    bool IsBankNameUsed(const std::string&) override { return false; }
    std::string GetPresetFilePath(const Id&, bool) override { return {}; }
    void UpdateSmartFilledControllers(bool) override {}
    void filterPresetList(bool, bool) override {}
};

// Its sound-pack store variant.
struct FakeStore : FakeBrowser, Corvane::JuceCorvaneLib::ISoundStorePacks
{
    std::string GetRootFolder() const override { return "/packs"; }
    int32_t GetCurrentProductId() const override { return 7; }
    std::optional<std::string> GetPackName(int32_t inProductId) override
    {
        // Gives no name while a catalogue update is simulated, and none for a product other than
        // the current one, 7.
        if (mUpdating || inProductId != 7)
            return std::nullopt;
        return std::string("Pack Seven");
    }
    bool mUpdating = false;
};

class SampleServices : public ::testing::Test
{
protected:
    // The sample operations are shared by the whole process, so they are emptied before each test
    // as well as after it.
    void SetUp() override
    {
        ASSERT_EQ(mInstance.Initialize(), Steinberg::kResultOk);
        GetSampleExportOperations() = {};
    }
    // Runs after the locals of the test body are gone. The installed operations may capture those
    // locals by reference and the slots may point at managers among them, so both are cleared
    // before the controller is destroyed with the fixture.
    void TearDown() override
    {
        GetSampleExportOperations() = {};
        for (uint32_t slot = 0; slot < kControllerSlotCount; ++slot)
            mController.GetSlotData(0, slot).mSamplesManager = nullptr;
        // With an error code the removal does not throw when the file is already gone.
        std::error_code ignored;
        if (!mActionsFile.empty())
            std::filesystem::remove(mActionsFile, ignored);
    }
    // An actions document of the instrument in the resources folder.
    void WriteActions(int32_t inInstrument, const std::string& inText)
    {
        std::string folder = Corvane::Resources::GetInstance()->GetResourcesFolder();
        // The name is appended directly, so the folder must end in a slash.
        if (folder.empty() || folder.back() != '/')
            folder += '/';
        mActionsFile = folder +
                       Corvane::JuceCorvaneLib::GetInstrumentName(Corvane::JuceCorvaneLib::InstrumentId(inInstrument), true) +
                       "_actions.xml";
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // controller can read the full text right away. An earlier document at the same path is
        // overwritten.
        std::ofstream(mActionsFile) << inText;
    }

    ControllerInstance mInstance;
    // Bound through the instance, so it has to be declared after it: members are initialised in
    // the order of their declaration.
    BaseController& mController = *mInstance.mController;
    std::string mActionsFile;
};

} // namespace

TEST_F(SampleServices, ExportDescriptionFromTheSlotsOrTheActionsDocument)
{
    FakeSamplesManager own(37, "own");
    FakeSamplesManager part(2, "part");
    // Slots 1 and 2 are given instrument numbers below, while slot 0 keeps the one it got at
    // initialisation.
    mController.GetSlotData(0, 0).mSamplesManager = &own;
    mController.GetSlotData(0, 1).mInstrumentId = 2;
    mController.GetSlotData(0, 1).mSamplesManager = &part;
    mController.GetSlotData(0, 2).mInstrumentId = 3;   // no samples manager

    std::vector<int32_t> readFor;
    GetSampleExportOperations().mReadFromXML = [&](const std::string& inPath, rapidxml::xml_node<char>& inRoot,
                                                   Corvane::JuceCorvaneLib::SShared&,
                                                   int32_t inInstrument) -> std::optional<SampleExportHelper> {
        // Recorded before any outcome is decided, so a call that throws or finds nothing is
        // counted too.
        readFor.push_back(inInstrument);
        if (inRoot.first_node("fail") != nullptr)
            throw std::runtime_error("unreadable samples element");
        if (inRoot.first_node("samplesmanager") == nullptr)
            return std::nullopt;
        SampleExportHelper helper;
        // Returning the path as the folder lets the test see which document the reader was given.
        helper.samplesFolder = inPath;
        return helper;
    };

    struct Case
    {
        int32_t instrument;
        const char* document;   // actions document of the instrument, none when null
        bool found;
        std::string folder;     // "*" for the document's path
    } cases[] = {
        {37, nullptr, true, "own"},
        {2, nullptr, true, "part"},
        {3, "<rootnode><samplesmanager/></rootnode>", false, ""},   // its slot has no manager
        {4, "<rootnode><samplesmanager/></rootnode>", true, "*"},
        {4, "<rootnode/>", false, ""},
        {4, "<other><samplesmanager/></other>", false, ""},
        {5, nullptr, false, ""},
        {4, "<rootnode><fail/></rootnode>", false, ""},
    };
    // Slots come first: instrument 3 is found in slot 2, and as that slot has no manager the
    // search ends there, although a document exists. Instrument 4 is in no slot, so its document
    // decides, provided its root element is named "rootnode".
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.instrument) + (c.document != nullptr ? c.document : ""));
        if (c.document != nullptr)
            WriteActions(c.instrument, c.document);
        SampleExportHelper helper;
        // A marker value: a failed lookup must leave the caller's description as it was.
        helper.samplesFolder = "untouched";
        EXPECT_EQ(mController.GetSampleExportHelper(c.instrument, helper), c.found);
        EXPECT_EQ(helper.samplesFolder, !c.found ? "untouched" : c.folder == "*" ? mActionsFile : c.folder);
    }
    // Three of the four documents for instrument 4 reach the reader: the one with a samples
    // manager, the empty root and the failing one. The one with another root name is turned down
    // before, and instrument 3 never gets that far.
    EXPECT_EQ(readFor, (std::vector<int32_t>{4, 4, 4}));
    // The reader's exception does not leave the lookup; it becomes a log line and the result
    // false.
    EXPECT_GE(mInstance.mLog.Find("[XML] Error on parse file " + mActionsFile + " : unreadable samples element"), 0);

    // Without the reader installed, an actions document gives nothing.
    GetSampleExportOperations().mReadFromXML = nullptr;
    // The last case left a failing document behind. A good one is written again, so that the
    // result false can only come from the absent reader.
    WriteActions(4, "<rootnode><samplesmanager/></rootnode>");
    SampleExportHelper helper;
    EXPECT_FALSE(mController.GetSampleExportHelper(4, helper));
}

TEST_F(SampleServices, PresetOperationsUseTheDescriptionOfThePresetsInstrument)
{
    // One record per operation that ran, with the arguments it received, so order and forwarding
    // are checked together.
    struct Call
    {
        std::string operation;
        void* files;
        std::string folder;
        std::string prefix;
        bool flag;
    };
    std::vector<Call> calls;
    auto& operations = GetSampleExportOperations();
    operations.mProcessPresetSamplePaths = [&](PresetData&, void* inFiles, const SampleExportHelper& inHelper,
                                               const std::string& inPrefix, bool inFlag) {
        calls.push_back({"paths", inFiles, inHelper.samplesFolder, inPrefix, inFlag});
    };
    operations.mProcessPresetSampleFiles = [&](PresetData&, void* inFiles, const SampleExportHelper& inHelper,
                                               const std::string& inPrefix, bool inFlag) {
        calls.push_back({"files", inFiles, inHelper.samplesFolder, inPrefix, inFlag});
    };
    operations.mPrepareToSendToHardware = [&](PresetData&, void* inFiles, const SampleExportHelper& inHelper,
                                              const std::string& inPrefix) {
        // This operation takes no flag, so false is filled in to keep the records alike.
        calls.push_back({"hardware", inFiles, inHelper.samplesFolder, inPrefix, false});
    };

    PresetData preset;
    preset.mId.mInstrument = 37;
    // Only the address matters: the controller hands it on as an untyped pointer, and the test
    // compares it without reading through it.
    int files = 0;
    // Slot 0 without a samples manager: no operation runs.
    mController.ProcessPresetSamplePaths(preset, &files, true);
    mController.ProcessPresetSampleFiles(preset, &files, true);
    mController.PrepareToSendToHardware(preset, &files, false);
    EXPECT_TRUE(calls.empty());

    FakeSamplesManager own(37, "own");
    mController.GetSlotData(0, 0).mSamplesManager = &own;
    mController.ProcessPresetSamplePaths(preset, &files, true);
    mController.ProcessPresetSampleFiles(preset, &files, false);
    // The true given here is not passed on to the operation. The false expected for "hardware"
    // below is the one its recorder fills in.
    mController.PrepareToSendToHardware(preset, &files, true);
    // Fatal on purpose, as the loop indexes three records without a further check.
    ASSERT_EQ(calls.size(), 3u);
    const char* names[] = {"paths", "files", "hardware"};
    const bool flags[] = {true, false, false};
    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(calls[i].operation, names[i]);
        EXPECT_EQ(calls[i].files, &files);
        EXPECT_EQ(calls[i].folder, "own");
        EXPECT_EQ(calls[i].prefix, "");
        EXPECT_EQ(calls[i].flag, flags[i]);
    }

    // A preset of an instrument without any description is left alone.
    calls.clear();
    // The manager of instrument 37 is still in slot 0, so this also shows that its description is
    // not borrowed for another instrument.
    preset.mId.mInstrument = 5;
    mController.ProcessPresetSamplePaths(preset, &files, true);
    mController.PrepareToSendToHardware(preset, &files, true);
    EXPECT_TRUE(calls.empty());
}

TEST_F(SampleServices, SampleFoldersFollowTheStoresPack)
{
    FakeSamplesManager own(37, "own");
    FakeSamplesManager part(2, "part");
    mController.GetSlotData(0, 0).mSamplesManager = &own;
    // Slot 1 is given no manager here, so the update has to pass over it to reach slot 2.
    mController.GetSlotData(0, 2).mSamplesManager = &part;
    auto* manager = mController.GetPresetManager();
    ASSERT_NE(manager, nullptr);

    // Without a browser controller, or with the plain browser, nothing is touched.
    mController.UpdateSampleFolders();
    manager->SetPresetBrowserController(std::make_unique<FakeBrowser>());
    mController.UpdateSampleFolders();
    EXPECT_TRUE(own.mFolders.empty());
    EXPECT_TRUE(part.mFolders.empty());

    auto store = std::make_unique<FakeStore>();
    // Taken before the pointer is moved. The object itself stays where it is, so the reference
    // holds until the preset manager gets another browser controller.
    FakeStore& storeRef = *store;
    manager->SetPresetBrowserController(std::move(store));
    mController.UpdateSampleFolders();
    // The path is the store's root, the pack name, "Samples" and the instrument's name. The
    // instrument is the one the manager reports, so the two slots get different folders from the
    // same pack.
    const std::string ownFolder = "/packs/Pack Seven/Samples/" + Corvane::JuceCorvaneLib::GetInstrumentName(37, true);
    const std::string partFolder = "/packs/Pack Seven/Samples/" + Corvane::JuceCorvaneLib::GetInstrumentName(2, true);
    EXPECT_EQ(own.mFolders, std::vector<std::string>{ownFolder});
    EXPECT_EQ(own.mIndex, 0);
    EXPECT_EQ(part.mFolders, std::vector<std::string>{partFolder});

    // A second update replaces the folder instead of adding one; during a catalogue update the
    // folders stay.
    own.mFolders[0] = "elsewhere";
    mController.UpdateSampleFolders();
    // One entry with the right path proves a replacement at index 0; an addition would have left
    // "elsewhere" in front of it.
    EXPECT_EQ(own.mFolders, std::vector<std::string>{ownFolder});
    storeRef.mUpdating = true;
    // The marker survives the next update, because without a pack name there is no folder to set.
    own.mFolders[0] = "elsewhere";
    mController.UpdateSampleFolders();
    EXPECT_EQ(own.mFolders, std::vector<std::string>{"elsewhere"});
    // Ends the life of the store, so the reference to it must not be used from here on.
    manager->SetPresetBrowserController(nullptr);
}

TEST(NKSColours, TimerRefreshesAllColoursOnceThenStops)
{
    // Overrides the colour update to record its argument, so the timer's effect can be counted
    // without any keyboard.
    struct Colours : BaseController
    {
        void UpdateNKSKeyColours(int64_t inParamId) override { mUpdates.push_back(inParamId); }
        std::vector<int64_t> mUpdates;
    };
    auto* colours = new Colours();
    ControllerInstance instance(false, colours);
    ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
    // Time is moved by hand instead of slept through: 5 ms are well past the timer's 1 ms,
    // whatever the speed of the machine.
    MovedClock clock;
    BaseController::NKSColorUpdaterTimer& timer = colours->GetNKSColorUpdaterTimer();
    timer.Start(std::chrono::milliseconds(1));
    EXPECT_TRUE(timer.IsRunning());
    clock.Advance(std::chrono::milliseconds(5));
    // Moving the clock alone is not enough; the expired timer is served when messages are
    // dispatched.
    colours->DispatchMessages();
    // A single call with -1 stands for all colours, in place of one call per parameter.
    EXPECT_EQ(colours->mUpdates, std::vector<int64_t>{-1});
    EXPECT_FALSE(timer.IsRunning());
    // Five more intervals pass without a second update, so the timer stopped itself when it fired.
    clock.Advance(std::chrono::milliseconds(5));
    colours->DispatchMessages();
    EXPECT_EQ(colours->mUpdates.size(), 1u);

    // Stopped before it fires: nothing.
    timer.Start(std::chrono::milliseconds(1));
    timer.Stop();
    clock.Advance(std::chrono::milliseconds(5));
    colours->DispatchMessages();
    EXPECT_EQ(colours->mUpdates.size(), 1u);
}
