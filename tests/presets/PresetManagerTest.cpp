// The preset manager: notifications, the edited preset and its conversions, saving and
// loading through the parameter wrapper, bank import into the library, mode markers.
// The program-data folder is a private one, set before anything reads it.

#include "PresetTestSupport.h"

#include "basictools/CException.h"
#include "basictools/Resources.h"
#include "jucecorvanelib/src/Preset/BasicPresetManager.h"
#include "jucecorvanelib/src/Preset/PresetArchive.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/PresetManager/PresetPopupMenu.h"

#include <cstdlib>
#include <deque>

using namespace Corvane::JuceCorvaneLib;
using PresetTest::ReadFile;
using PresetTest::TempFolder;
using PresetTest::WriteFile;
namespace fs = std::filesystem;

namespace
{
// The process id in the path keeps two test processes running at the same time out of one
// another's data. This string has to stay above the initialisers below that use it, because
// globals of one source file are initialised in the order they are written.
const std::string kProgramData = (fs::temp_directory_path() / ("lumo-presets-data-" + std::to_string(::getpid()))).string();
// The initialiser exists for its side effect: setenv runs during static initialisation, ahead of
// the test bodies. The last argument, 1, replaces a value that the environment already has.
const bool kProgramDataSet = [] {
    ::setenv("XDG_DATA_HOME", kProgramData.c_str(), 1);
    return true;
}();

// Globals are destroyed in reverse order of definition, so this object goes before kProgramData
// and its destructor can still read the path.
struct Cleanup
{
    // A folder that was never created is no error for remove_all; it just removes nothing.
    ~Cleanup() { fs::remove_all(kProgramData); }
} kCleanup;

// The preset database as far as the manager sees it.
class FakeBrowser : public IPresetBrowserController
{
public:
    // Root that the manager derives paths from in tests that call no SetPresetRootFolder, such as
    // the one loading a part into a multi.
    std::string folder;
    // Decides whether a preset clashes within one bank. The same name in another bank is a
    // different pair and so no clash.
    std::set<std::pair<std::string, std::string>> presetsInBank;   // (bank, name)
    std::set<std::string> usedNames;
    std::set<std::string> usedBanks;
    std::vector<std::pair<std::string, std::string>> recorded;     // (name, path)
    // Counts the list updates of both kinds together, so a single save can raise it by more than
    // one.
    int refreshes = 0;
    std::string playlistPath;
    // Keyed by name alone: two presets of the same name in different banks would share one path
    // here.
    std::map<std::string, std::string> files;                      // name -> path

    std::string GetPresetFolder() override { return folder; }
    // Feeds the sets that the queries below read, so a preset saved early in an import is already
    // known when the next one is checked for a clash. The import test depends on this to get
    // "Lead_1".
    std::string RecordSavedPreset(const PresetDataId& id, const std::string& path) override
    {
        recorded.emplace_back(id.mName, path);
        presetsInBank.emplace(id.mBank, id.mName);
        usedNames.insert(id.mName);
        usedBanks.insert(id.mBank);
        return {};
    }
    void CompletePresetId(PresetDataId&) override {}
    void OnPresetLoaded(const PresetData&) override {}
    std::string GetCurrentPlaylistEntryPath() override { return playlistPath; }
    bool IsPresetInDatabase(const PresetDataId& id, bool) override { return presetsInBank.count({id.mBank, id.mName}) != 0; }
    bool IsPresetNameUsed(const std::string& name) override { return usedNames.count(name) != 0; }
    bool IsBankNameUsed(const std::string& bank) override { return usedBanks.count(bank) != 0; }
    // A name that was not registered in files yields an empty path, which stands for a preset the
    // browser does not know.
    std::string GetPresetFilePath(const PresetDataId& id, bool) override
    {
        const auto found = files.find(id.mName);
        return found == files.end() ? std::string() : found->second;
    }
    void UpdateSmartFilledControllers(bool) override { ++refreshes; }
    void filterPresetList(bool, bool) override { ++refreshes; }
};

class TestManager : public IPresetManager
{
public:
    // The base class gets no collaborators from its own constructor, so the loader, the parameter
    // wrapper and the browser are put in place here. Without them calls such as
    // GetPresetBrowserController throw.
    TestManager() : IPresetManager(nullptr)
    {
        mPresetLoader = std::make_unique<PresetLoader>(*this);
        mPresetParamWrapper = std::make_unique<BasicPresetParamWrapper>(this);
        auto browser = std::make_unique<FakeBrowser>();
        // The raw pointer is taken before the move, which leaves the local unique_ptr empty.
        mBrowser = browser.get();
        mPresetBrowserController = std::move(browser);
    }
    bool IsSoundDesignMode() override { return soundDesign; }
    FakeBrowser& Browser() { return *mBrowser; }
    PresetData& Edited() { return mCurrentPreset; }
    // Sets the current part directly, without the notifications and the modified flag that
    // SelectPart brings.
    void SetPart(int32_t part) { mCurrentPart = part; }
    bool soundDesign = false;

private:
    // Not owned: it points at the browser held by mPresetBrowserController and is valid as long as
    // that member is not replaced.
    FakeBrowser* mBrowser;
};

class RecordingListener : public IPresetManager::IListener
{
public:
    int changed = 0;
    // Tuples of name, slot and child in the order the calls arrive; a child of -1 means the preset
    // itself was selected.
    std::vector<std::tuple<std::string, int32_t, int32_t>> selected;
    void OnCurrentPresetChanged() override { ++changed; }
    void OnPresetSelected(const PresetDataId& id, int32_t slot, int32_t child) override
    {
        selected.emplace_back(id.mName, slot, child);
    }
};

// Plays the message thread without a real one: a test sets the flag to choose which side the
// caller is on, and Drain runs the queue at a moment the test picks.
class QueueDispatcher : public IPresetMessageDispatcher
{
public:
    bool onMessageThread = false;
    std::deque<std::function<void()>> queue;
    bool IsMessageThread() const override { return onMessageThread; }
    void Post(std::function<void()> message) override { queue.push_back(std::move(message)); }
    void Drain()
    {
        while (!queue.empty())
        {
            // The message leaves the queue before it runs. Messages it posts go to the back and
            // are run by this same loop, and a nested Drain would not run it twice.
            auto message = std::move(queue.front());
            queue.pop_front();
            message();
        }
    }
};

// Fills the parameter table, which is one instance for the whole process. Entries left by an
// earlier test would still be there, so a test that depends on the table calls this first.
void SetParameters(std::initializer_list<std::tuple<uint32_t, const char*, int32_t, float>> parameters)
{
    auto& descriptors = BasicParametersDescriptors::GetInstance()->mDescriptors;
    descriptors.clear();
    for (const auto& [id, name, part, value] : parameters)
    {
        // The entry is created on first access; if an id occurs twice in the list, the later row
        // overwrites the earlier one.
        auto& d = descriptors[id];
        d.name = name;
        d.displayName = std::string("Display ") + name;
        d.partIndex = part;
        d.value = value;
    }
}

// The manager's presets, bank images and carried files in folders of tmp.
void UseFoldersOf(TestManager& manager, const TempFolder& tmp)
{
    manager.SetPresetRootFolder((tmp / "presets"));
    BankArchiveFolders folders;
    // The callback captures its own copy of the path, so it does not refer back to tmp when it is
    // called later.
    folders.bankImageFolder = [p = tmp / "images"] { return p; };
    folders.carriedFilesRoot = [p = tmp / "user"] { return p; };
    manager.SetBankArchiveFolders(folders);
}
} // namespace

TEST(PresetManager, NotificationsAndSelection)
{
    TestManager manager;
    RecordingListener listener;
    manager.SelectPart(0, 1, -1);   // no listener, no child: only the modified flag
    EXPECT_TRUE(manager.IsModified());
    manager.AddListener(&listener);
    manager.SelectPart(0, 1, -1);
    EXPECT_TRUE(listener.selected.empty());

    PresetData multi;
    multi.mId.mName = "Multi";
    multi.mId.mMode = eMode_Multi;
    multi.mChildren.resize(2);
    multi.mChildren[1].mName = "Second";
    // Replacing the edited preset reports one change and clears the modified flag that SelectPart
    // had set.
    manager.SetCurrentPreset(multi, "/x", 0);
    EXPECT_EQ(listener.changed, 1);
    EXPECT_FALSE(manager.IsModified());
    // Child 1 exists, so its own name "Second" is reported with index 1. Child 5 lies outside the
    // two children, so the next call falls back to the multi itself with child -1.
    manager.SelectPart(0, 0, 1);
    manager.SelectPart(0, 0, 5);
    // The argument is passed on as the slot, which gives the third entry {"Multi", 2, -1}.
    manager.NotifyCurrentPresetSelected(2);
    EXPECT_EQ(listener.selected, (std::vector<std::tuple<std::string, int32_t, int32_t>>{
                                     {"Second", 0, 1}, {"Multi", 0, -1}, {"Multi", 2, -1}}));
    // The listener is declared after the manager and so is destroyed first; it is taken off the
    // list while both still exist.
    manager.RemoveListener(&listener);
}

TEST(PresetManager, MessagesFromOtherThreadsArePosted)
{
    QueueDispatcher dispatcher;
    // The dispatcher is a process-wide setting that points at a local object, so it must be reset
    // before this test returns.
    SetPresetMessageDispatcher(&dispatcher);
    RecordingListener listener;
    {
        // The inner scope ends the manager's life while the dispatcher and the listener live on,
        // which lets the last message outlast its sender.
        TestManager manager;
        manager.AddListener(&listener);
        manager.PostPresetMessage(IPresetManager::eMessage_CurrentPresetChanged);
        EXPECT_EQ(listener.changed, 0);
        dispatcher.Drain();
        EXPECT_EQ(listener.changed, 1);
        // On the message thread the call is delivered at once: the count reaches 2 with no Drain
        // in between.
        dispatcher.onMessageThread = true;
        manager.PostPresetMessage(IPresetManager::eMessage_CurrentPresetChanged);
        EXPECT_EQ(listener.changed, 2);
        dispatcher.onMessageThread = false;
        // Left in the queue on purpose, so that it is still pending when the manager is destroyed.
        manager.PostPresetMessage(IPresetManager::eMessage_CurrentPresetChanged);
    }
    dispatcher.Drain();   // the manager is gone: its queued message is dropped
    EXPECT_EQ(listener.changed, 2);
    SetPresetMessageDispatcher(nullptr);
}

TEST(PresetManager, MissingCollaboratorsThrow)
{
    // A manager with none of the collaborators that TestManager installs, to show which calls
    // throw and which fall back to a default.
    class Bare : public IPresetManager
    {
    public:
        Bare() : IPresetManager(nullptr) {}
    } bare;
    EXPECT_THROW(bare.GetPresetBrowserController(), std::runtime_error);
    EXPECT_THROW(bare.CheckPresetParamWrapper(), Corvane::CException);
    EXPECT_EQ(bare.GetParamName(3), "");
    // With no wrapper to ask, the given name is returned as it is and the value is printed with
    // six decimals, so 0.25 becomes "0.250000".
    EXPECT_EQ(bare.GetParamDisplayTexts(37, "Cutoff", 0.25f), std::make_pair(std::string("Cutoff"), std::string("0.250000")));
    EXPECT_EQ(bare.GetSlotInstrumentName(0), bare.GetSlotInstrumentName(2));
    EXPECT_EQ(bare.GetSlotInstrumentName(0), "Lumo V");
}

TEST(PresetManager, CurrentPresetIdOfAContainer)
{
    TestManager manager;
    PresetDataId single;
    single.mName = "Single";
    single.mInstrument = 12;
    single.mInstrumentVersion = "3.1";
    single.mQvoVersionLast = "1.9";
    // Instrument 60 holds other presets, so the single is wrapped: its instrument 12 and version
    // "3.1" move to the part 1 fields, mQvoVersionLast "1.9" becomes the container's version, and
    // the first of two children takes the name.
    manager.SetCurrentPresetId(single, 60);
    const auto& id = manager.GetCurrentPreset().mId;
    EXPECT_EQ(id.mInstrument, 60);
    EXPECT_EQ(id.mInstrumentPart1, 12);
    EXPECT_EQ(id.mInstVersionPart1, "3.1");
    EXPECT_EQ(id.mInstrumentVersion, "1.9");
    ASSERT_EQ(manager.GetCurrentPreset().mChildren.size(), 2u);
    EXPECT_EQ(manager.GetCurrentPreset().mChildren[0].mName, "Single");

    // For 37 nothing is wrapped, and the id keeps its own instrument 12 instead of taking the
    // number passed in.
    manager.SetCurrentPresetId(single, 37);
    EXPECT_EQ(manager.GetCurrentPreset().mId.mInstrument, 12);
}

TEST(PresetManager, LoadingAPartIntoTheEditedMulti)
{
    TempFolder tmp;
    TestManager manager;
    manager.Browser().folder = tmp.Path().string();
    PresetData single;
    single.mId.mName = "Single";
    single.mId.mBank = "Bank";
    single.mId.mInstrument = 37;
    // An empty path makes the manager work one out from the preset folder, the instrument's name,
    // "User", the bank and the preset name.
    manager.SetCurrentPreset(single, "", 0);
    EXPECT_EQ(manager.GetCurrentPresetPath(), tmp / "Lumo V/User/Bank/Single");

    PresetData part;
    part.mId.mMode = eMode_Multi;
    part.mChildren.resize(2);
    part.mChildren[1].mName = "Part Two";
    part.mChildren[1].mInstrument = 12;
    part.mValues = {{"_Slot2_Level", 0.5f}};
    // Slot 2 of the incoming preset is merged into the edited one. The edited preset was a single
    // of instrument 37, so it first has to become a container of instrument 60; slot 2 then maps
    // to child index 1.
    manager.SetCurrentPreset(part, "/p", 2);
    const auto& edited = manager.GetCurrentPreset();
    EXPECT_EQ(edited.mId.mInstrument, 60);
    EXPECT_EQ(edited.mChildren[1].mName, "Part Two");
    EXPECT_EQ(edited.mId.mInstrumentPart2, 12);
    // The value keeps its slot prefix, since the edited preset is now a multi in which both slots
    // have their own names.
    EXPECT_EQ(edited.mValues.at("_Slot2_Level"), 0.5f);
}

TEST(PresetManager, EditedPresetConversions)
{
    TestManager manager;
    RecordingListener listener;
    manager.AddListener(&listener);
    PresetData preset;
    preset.mId.mName = "X";
    preset.mId.mInstrument = 37;   // no parts
    manager.SetCurrentPreset(preset, "/x", 0);
    manager.ConvertCurrentEditedPresetFromSingleToMulti(false);
    EXPECT_EQ(manager.GetCurrentPreset().mId.mMode, eMode_Multi);
    EXPECT_TRUE(manager.GetCurrentPreset().mChildren.empty());

    // Instrument 13 has twelve parts, so the conversion makes twelve children; the last one, at
    // index 11, also carries the single's name.
    preset.mId.mInstrument = 13;
    manager.SetCurrentPreset(preset, "/x", 0);
    manager.ConvertCurrentEditedPresetFromSingleToMulti(false);
    EXPECT_EQ(manager.GetCurrentPreset().mChildren.size(), 12u);
    EXPECT_EQ(manager.GetCurrentPreset().mChildren[11].mName, "X");
    manager.ConvertCurrentEditedPresetFromMultiToSingle();
    EXPECT_EQ(manager.GetCurrentPreset().mId.mMode, eMode_Single);

    PresetData multi;
    multi.mId.mInstrument = 60;
    multi.mId.mInstrumentPart1 = 37;
    multi.mId.mInstrumentPart2 = 12;
    multi.mChildren.resize(2);
    multi.mChildren[0].mName = "One";
    multi.mChildren[1].mName = "Two";
    manager.SetCurrentPreset(multi, "/x", 0);
    EXPECT_TRUE(manager.ConvertSingleOnSlot1ToMulti());
    EXPECT_TRUE(manager.GetCurrentPreset().mId.GetFirstMultiFlag());
    EXPECT_TRUE(manager.GetCurrentPreset().mId.GetSecondMultiFlag());
    EXPECT_TRUE(manager.IsModified());
    // The single that remains is named after the first child, "One", not after the second one.
    EXPECT_TRUE(manager.TurnMultiToSingle(2));
    EXPECT_EQ(manager.GetCurrentPreset().mId.mName, "One");
    manager.RemoveListener(&listener);
}

TEST(PresetManager, SaveCheck)
{
    TestManager manager;
    // The arguments run name, author, bank, type, matching the order of the strings in the table
    // rows below.
    auto id = [](const char* name, const char* author, const char* bank, const char* type) {
        PresetDataId i;
        i.mName = name;
        i.mSoundDesigner = author;
        i.mBank = bank;
        i.mType = type;
        return i;
    };
    // An empty title marks a row that must pass. The first row lacks both name and bank yet
    // expects the name message, so the name is checked before the bank. The two FACTORY rows
    // differ just in the sound-design flag, which lifts the reservation.
    const struct
    {
        PresetDataId id;
        bool soundDesign;
        const char* title;
        const char* message;
    } cases[] = {
        {id("", "A", "", "Pad"), false, "Missing information", "Preset's name is mandatory"},
        {id("N", "", "B", "Pad"), false, "Missing information", "Author's name is mandatory"},
        {id("N", "A", "", "Pad"), false, "Missing information", "Bank's name is mandatory"},
        {id("N", "A", "B", ""), false, "Missing information", "Type's name is mandatory"},
        {id("N", "A", "FACTORY", "Pad"), false, "Reserved bank name", "FACTORY is a reserved bank name"},
        {id("N", "A", "FACTORY", "Pad"), true, "", ""},
        {id("N", "A", "Bank.", "Pad"), false, "Action canceled", "This bank name cannot start or end with a dot."},
        {id(" N", "A", "B", "Pad"), false, "Action canceled", "This preset name cannot start or end with a space."},
        {id("Keep.~99999.1.tmp", "A", "B", "Pad"), false, "Action canceled",
         "This preset name cannot end like the program's temporary files (\".~<number>.<number>.tmp\")."},
        {id("N", "A", "B", "Pad"), false, "", ""},
    };
    for (const auto& c : cases)
    {
        // Set anew for each row, because one manager serves the whole table and the flag would
        // carry over.
        manager.soundDesign = c.soundDesign;
        const auto result = CheckPresetBeforeSave(manager, c.id);
        EXPECT_EQ(result.ok, std::string(c.title).empty()) << c.message;
        EXPECT_EQ(result.title, c.title);
        EXPECT_EQ(result.message, c.message);
    }
}

TEST(PresetManager, SaveAndLoadThroughTheWrapper)
{
    TempFolder tmp;
    TestManager manager;
    manager.SetPresetRootFolder(tmp.Path().string());
    SetParameters({{1, "Cutoff", 0, 0.3f}, {2, "Res", 0, 0.6f}});
    PresetData info;
    info.mId.mName = "Saved";
    info.mId.mBank = "Mine";
    info.mId.mInstrument = 37;
    info.mId.mArtist = "Someone";
    // The preset passed in has no values of its own; the save collects them from the parameter
    // table, which is how 0.3 gets into the file under "Cutoff".
    ASSERT_TRUE(manager.SaveCurrentPreset(info, 0, true));
    const std::string path = tmp / "Lumo V/User/Mine/Saved";
    ASSERT_TRUE(fs::exists(path));
    EXPECT_EQ(manager.GetCurrentPresetPath(), path);
    EXPECT_EQ(manager.Browser().recorded.back(), std::make_pair(std::string("Saved"), path));
    EXPECT_EQ(manager.Browser().refreshes, 2);

    PresetData saved;
    ASSERT_TRUE(ReadPresetFile(path, saved, 0));
    EXPECT_EQ(saved.mValues.at("Cutoff"), 0.3f);
    EXPECT_TRUE(saved.mId.mArtist.empty());   // only the sound-design mode keeps it

    // Zeroing the table proves that the values found after loading come from the file and are not
    // left over from the save.
    SetParameters({{1, "Cutoff", 0, 0.0f}, {2, "Res", 0, 0.0f}});
    PresetLoadRequest request;
    request.preset = saved;
    request.path = path;
    ASSERT_TRUE(manager.LoadThroughPresetLoader(request));
    EXPECT_EQ(BasicParametersDescriptors::GetInstance()->Find(1)->value, 0.3f);
    EXPECT_EQ(BasicParametersDescriptors::GetInstance()->Find(2)->value, 0.6f);

    // Saving part 2 of a multi writes a single whose names carry no part prefix.
    PresetData multi = saved;
    multi.mId.mInstrument = 60;
    multi.mId.mMode = eMode_Multi;
    PresetDataId part;
    part.mName = "Part";
    part.mBank = "Mine";
    part.mInstrument = 12;
    // Part numbers start at 1 and children at 0, so part 2 is the second entry; the first is an
    // empty placeholder.
    multi.mChildren = {PresetDataId(), part};
    multi.mValues = {{"_Slot2_Level", 0.4f}, {"Master", 1.0f}};
    // The values come from the preset given here, not from the table. "_Slot2_Level" loses its
    // prefix and is written as "Level", while "Master" belongs to no slot and is left out.
    const auto partPath = manager.SavePresetFileAndUpdatePresetList(multi, 2, true, false);
    ASSERT_TRUE(partPath.has_value());
    PresetData partFile;
    ASSERT_TRUE(ReadPresetFile(*partPath, partFile, 0));
    EXPECT_EQ(partFile.mValues, (std::map<std::string, float>{{"Level", 0.4f}}));
}

TEST(PresetManager, PlaylistPresetsSaveAtTheirEntry)
{
    TempFolder tmp;
    TestManager manager;
    manager.SetPresetRootFolder((tmp / "root"));
    PresetData preset;
    preset.mId.mName = "P";
    preset.mId.mBank = "B";
    preset.mId.mPlaylistPreset = 1;
    // A playlist preset has no place in the library to fall back to: while the browser knows no
    // entry path, the save returns an empty optional.
    EXPECT_FALSE(manager.SavePresetFileAndUpdatePresetList(preset, 0, true, false).has_value());
    manager.Browser().playlistPath = tmp / "playlist/entry";
    const auto path = manager.SavePresetFileAndUpdatePresetList(preset, 0, true, false);
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(*path, tmp / "playlist/entry");
    // Neither the refused save nor the successful one may touch the library root, not even to
    // create it.
    EXPECT_FALSE(fs::exists(tmp / "root"));
}

TEST(PresetManager, ImportIntoTheLibrary)
{
    TempFolder tmp;
    TestManager manager;
    UseFoldersOf(manager, tmp);
    fs::create_directories(tmp.Path() / "images");

    // The presets start out flagged as factory ones, so that the later check shows the flag being
    // cleared.
    auto preset = [](const char* name, const char* bank) {
        PresetData p;
        p.mId.mName = name;
        p.mId.mBank = bank;
        p.mId.mInstrument = 37;
        p.mId.mIsFactory = true;
        return p;
    };
    std::vector<PresetData> bank = {preset("Lead", "Pads_3"), preset("Lead ", "Pads_3")};
    WriteFile(tmp.Path() / "bank-image.png", "PNG");
    // Stored under the bank's name, which is how the image is found again after the import as
    // "Pads_1.png".
    WriteFile(tmp.Path() / "images/Pads_3.png", "PNG");
    ASSERT_TRUE(manager.Export(tmp / "bank.zip", bank).first);

    // Sets up a clash on the bank and on one preset in it. "Pads_3" is taken, its number is
    // dropped, and the first free one gives "Pads_1".
    manager.Browser().presetsInBank = {{"Pads_3", "Lead"}};
    manager.Browser().usedBanks = {"Pads_3"};
    manager.Browser().usedNames = {"Lead"};
    std::vector<PresetData> imported;
    std::vector<PresetDataId> failed;
    ASSERT_TRUE(manager.Import(tmp / "bank.zip", imported, failed));
    ASSERT_EQ(imported.size(), 2u);   // "Lead" and "Lead " trimmed to the same name
    // Bank and names are changed in the vector itself, so the checks below read the final ids.
    // "Lead" is free in the new bank even though the name is used elsewhere, and stays as it is.
    manager.AddPresetsToDataBase(imported, true);
    EXPECT_EQ(imported[0].mId.mBank, "Pads_1");
    EXPECT_FALSE(imported[0].mId.mIsFactory);
    EXPECT_EQ(imported[0].mId.mName, "Lead");
    EXPECT_EQ(imported[1].mId.mName, "Lead_1");   // found in the database after the first save
    EXPECT_TRUE(fs::exists(tmp / "presets/Lumo V/User/Pads_1/Lead"));
    EXPECT_TRUE(fs::exists(tmp / "presets/Lumo V/User/Pads_1/Lead_1"));
    // The image follows the bank to its new name; the temporary copy made on the way must be gone
    // afterwards.
    EXPECT_EQ(ReadFile(tmp.Path() / "images/Pads_1.png"), "PNG");
    EXPECT_FALSE(fs::exists(tmp.Path() / "images" / kTemporaryBankImageName));

    // A stale image is never attached to a bank that no import brought.
    WriteFile(tmp.Path() / "images" / kTemporaryBankImageName, "stale");
    // These presets did not come through Import, so an image still waiting under the temporary
    // name cannot belong to them. It is deleted instead of becoming "Dump.png".
    std::vector<PresetData> sysex = {preset("Patch", "Dump")};
    manager.AddPresetsToDataBase(sysex, true);
    EXPECT_FALSE(fs::exists(tmp.Path() / "images/Dump.png"));
    EXPECT_FALSE(fs::exists(tmp.Path() / "images" / kTemporaryBankImageName));

    // An empty list must be accepted, although there is no first preset to take a bank name from.
    std::vector<PresetData> none;
    manager.AddPresetsToDataBase(none, true);
}

// The number a clashing bank takes replaces its last characters, whole ones, so that the name
// stays within 24 characters.
TEST(PresetManager, BankNumberingKeepsTwentyFourCharacters)
{
    // Each of the 24 characters takes two bytes in UTF-8, 48 bytes in all, so a limit counted in
    // bytes would give a different result from one counted in characters.
    std::string e24;
    for (int i = 0; i < 24; ++i)
        e24 += "\xC3\xA9";
    // Row one drops "wx" to make room for "_1", finds that taken and goes on to "_2". Row two
    // keeps 44 bytes, that is 22 whole characters, and "_1" brings it back to 24.
    const struct
    {
        std::string bank;
        std::vector<std::string> used;
        std::string numbered;
    } cases[] = {
        {"Abcdefghijklmnopqrstuvwx", {"Abcdefghijklmnopqrstuv_1"}, "Abcdefghijklmnopqrstuv_2"},
        {e24, {}, e24.substr(0, 44) + "_1"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.numbered);
        // A fresh folder and manager per row, so the names recorded by one save cannot cause
        // clashes in the next.
        TempFolder tmp;
        TestManager manager;
        UseFoldersOf(manager, tmp);
        // The clash needs both: this pair makes the preset a duplicate, and the next line marks
        // the bank name as taken.
        manager.Browser().presetsInBank = {{c.bank, "P"}};
        manager.Browser().usedBanks = {c.bank};
        manager.Browser().usedBanks.insert(c.used.begin(), c.used.end());
        PresetData p;
        p.mId.mName = "P";
        p.mId.mBank = c.bank;
        std::vector<PresetData> presets = {p};
        manager.AddPresetsToDataBase(presets, true);
        EXPECT_EQ(presets[0].mId.mBank, c.numbered);
        // A result of 0 means the name is valid, so the numbered name must still pass the length
        // and character rules for banks.
        EXPECT_EQ(CheckFileNameValidity(presets[0].mId.mBank, kMaxBankNameLength), 0);
    }
}

TEST(PresetManager, VersionSupport)
{
    TestManager manager;   // the basic wrapper knows instrument 3 at "2.2" and 6 at "3.3"
    auto preset = [](int32_t instrument, const char* version) {
        PresetData p;
        p.mId.mInstrument = instrument;
        p.mId.mInstrumentVersion = version;
        return p;
    };
    // "2.3" is newer than the known "2.2" and is refused, while the older "1.5" passes. "2.2.9"
    // passes as well, so the third part of the number plays no role.
    EXPECT_FALSE(manager.IsPresetVersionSupported(preset(3, "2.3"), 37));
    EXPECT_TRUE(manager.IsPresetVersionSupported(preset(3, "1.5"), 37));
    EXPECT_TRUE(manager.IsPresetVersionSupported(preset(3, "2.2.9"), 37));
    // The wrapper has no version for instrument 4, and without one to compare against the preset
    // counts as supported.
    EXPECT_TRUE(manager.IsPresetVersionSupported(preset(4, "9.9"), 37));
    // With 0 as the second argument even "9.9" for a known instrument is accepted.
    EXPECT_TRUE(manager.IsPresetVersionSupported(preset(3, "9.9"), 0));

    PresetData multi = preset(60, "");
    PresetDataId a, b;
    a.mInstrument = 3;
    a.mInstrumentVersion = "2.1";
    b.mInstrument = 6;
    // Parts are compared as numbers: 10 is greater than 3, so "3.10" is newer than "3.3" and the
    // whole multi is refused. A text comparison would have put it before "3.3".
    b.mInstrumentVersion = "3.10";
    multi.mChildren = {a, b};
    EXPECT_FALSE(manager.IsPresetVersionSupported(multi, 60));
    multi.mChildren[1].mInstrument = 4;   // unknown to the wrapper: decides true
    EXPECT_TRUE(manager.IsPresetVersionSupported(multi, 60));
    // A multi without children has nothing to compare and is supported.
    multi.mChildren.clear();
    EXPECT_TRUE(manager.IsPresetVersionSupported(multi, 60));
}

TEST(PresetManager, ModeMarkers)
{
    const fs::path folder = fs::path(Corvane::Resources::GetInstance()->GetProgramDataFolder()) / "Corvane";
    // Checks that the path begins with the private folder before the lines below delete files in
    // it. It is an ASSERT so that a wrong path stops the test instead of removing somebody's real
    // markers.
    ASSERT_EQ(folder.string().rfind(kProgramData, 0), 0u) << folder;
    fs::create_directories(folder);
    fs::remove(folder / "sounddesignmode.txt");
    fs::remove(folder / "validatormode.txt");
    struct Case
    {
        const char* soundDesign;   // null: no file
        bool validator;
        bool found, on, validatorMode;
    };
    // In the sound-design file "0" means off, while an empty file or "1" means on. In the third
    // row both files exist and validator mode is still off: the sound-design file takes precedence
    // even when it says "0".
    const Case cases[] = {{nullptr, false, false, false, false}, {nullptr, true, false, false, true},
                          {"0", true, true, false, false},       {"", false, true, true, false},
                          {"1", false, true, true, false}};
    for (const auto& c : cases)
    {
        // Both markers are removed for each row, since a row without a file would otherwise see
        // the one written by the row before.
        fs::remove(folder / "sounddesignmode.txt");
        fs::remove(folder / "validatormode.txt");
        if (c.soundDesign != nullptr)
            WriteFile(folder / "sounddesignmode.txt", c.soundDesign);
        if (c.validator)
            WriteFile(folder / "validatormode.txt", "");
        const auto markers = ReadSpecialModeMarkers();
        EXPECT_EQ(markers.soundDesignMarkerFound, c.found);
        EXPECT_EQ(markers.soundDesignMode, c.on);
        EXPECT_EQ(markers.validatorMode, c.validatorMode);
    }
}

TEST(PresetManager, PopupMenuListensForItsLifetime)
{
    TestManager manager;
    RecordingListener other;
    manager.AddListener(&other);
    {
        // The scope limits the menu's life: the first notification reaches it, the second comes
        // after its destruction. The other listener gets both, hence the count of 2.
        PresetPopupMenu menu(manager, 2, true);
        manager.NotifyCurrentPresetChanged();
    }
    manager.NotifyCurrentPresetChanged();   // the destroyed menu is not called
    EXPECT_EQ(other.changed, 2);
}

TEST(BasicPresetWrapper, TransfersValuesAndData)
{
    SetParameters({{1, "Cutoff", 0, 0.1f}, {2, "Wave", 1, 0.0f}});
    auto& descriptors = BasicParametersDescriptors::GetInstance()->mDescriptors;
    // Marks "Wave" as a parameter carrying bytes instead of a float, which sends it to mDataValues
    // on storing.
    descriptors[2].isData = true;
    BasicPresetParamWrapper wrapper(nullptr);
    PresetData stored;
    wrapper.StorePresetParam(stored, 1, 0);
    wrapper.StorePresetParam(stored, 2, 0);
    EXPECT_EQ(stored.mValues.at("Cutoff"), 0.1f);
    EXPECT_EQ(stored.mDataValues.at("Wave"), "");   // no buffer: empty text

    PresetData both;
    // "Wave" appears in both maps, as a float and as text; being a data parameter, it must end up
    // with the text.
    both.mValues = {{"Wave", 0.7f}, {"Cutoff", 0.9f}};
    both.mDataValues = {{"Wave", "tri"}};
    wrapper.ApplyPresetParam(both, 1, 0);
    wrapper.ApplyPresetParam(both, 2, 0);
    EXPECT_EQ(descriptors[1].value, 0.9f);
    // An ASSERT, because the next line reads three bytes from the buffer. The length is passed
    // explicitly there, so no terminating zero is needed.
    ASSERT_EQ(descriptors[2].dataLength, 3u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(descriptors[2].data.get()), 3), "tri");
    // Part index 1 matches "Wave" alone, as "Cutoff" was registered with part 0.
    EXPECT_EQ(GetPartParamIds(wrapper, 1, 0, 0), std::vector<uint32_t>{2});
    EXPECT_EQ(wrapper.GetInstrumentVersion(60), "1.1.1.1");
    EXPECT_EQ(wrapper.GetInstrumentVersion(4), "");
    // An id outside the table stores what its controllers read: the default entry's 0.5 under no name.
    PresetData outside;
    wrapper.StorePresetParam(outside, 99, 0);
    EXPECT_EQ(outside.mValues, (std::map<std::string, float>{{"", 0.5f}}));
    EXPECT_EQ(wrapper.GetParamPartIndex(99), -1);

    // A multi of mode 0 selects slot-0 parameters; an unnamed child skips the conversion.
    PresetData multi;
    multi.mId.mInstrument = 60;
    multi.mValues = {{"Cutoff", 0.2f}};
    multi.mChildren.resize(2);
    // "Cutoff" falls from 0.9 to 0.2 although slot 2 is asked for, because its name carries no
    // slot prefix. The version stays empty as a sign that the conversion did not run.
    EXPECT_TRUE(wrapper.LoadPresetOnSlot(multi, 2, 0));
    EXPECT_EQ(descriptors[1].value, 0.2f);
    EXPECT_TRUE(multi.mId.mInstrumentVersion.empty());
}

TEST(PresetManager, LoadSingleIntoPartOfAMultiTimbralPart)
{
    TempFolder tmp;
    TestManager manager;
    PresetData single;
    single.mId.mName = "Voice Single";
    single.mId.mBank = "Bank";
    single.mId.mInstrument = 26;
    // Two voices with different levels, so the result tells which one was copied: 0.7 comes from
    // part 0, 0.2 from part 1.
    single.mValues = {{"Voice1_Level", 0.7f}, {"Voice2_Level", 0.2f}};
    const std::string path = tmp / "Bank/Voice Single";
    ASSERT_TRUE(WritePresetFile(path, single));
    // The browser maps the name to the file just written; LoadSingleIntoPart gets the id alone and
    // needs this to find the preset.
    manager.Browser().files["Voice Single"] = path;

    PresetData edited;
    edited.mId.mInstrument = 60;
    edited.mId.mMode = eMode_Multi;
    edited.mChildren.resize(2);
    // Ten entries for the first slot, so the part indexes 2 and 3 used below lie in range.
    edited.mChildrenSubLists = {std::vector<PresetDataId>(10), {}};
    manager.SetCurrentPreset(edited, "/e", 0);
    manager.SetPart(1);
    SetParameters({{5, "_Slot1_Voice3_Level", 2, 0.0f}, {6, "_Slot1_Voice1_Level", 0, 0.0f}});

    // Slot index 0 and part index 2 become labels one higher: "Voice1_Level" is renamed to
    // "_Slot1_Voice3_Level", which is parameter 5. Parameter 6 would have changed had the value
    // gone to part 0.
    manager.LoadSingleIntoPart(single.mId, 0, 2);
    auto& descriptors = BasicParametersDescriptors::GetInstance()->mDescriptors;
    EXPECT_EQ(descriptors[5].value, 0.7f);   // part 0 of the single landed in part 2
    EXPECT_EQ(descriptors[6].value, 0.0f);
    EXPECT_EQ(manager.GetCurrentPreset().mChildrenSubLists[0][2].mName, "Voice Single");

    manager.LoadSingleIntoPart(PresetDataId(), 0, 3);   // unknown to the browser: nothing read
    EXPECT_EQ(manager.GetCurrentPreset().mChildrenSubLists[0][3].mName, "");
}

TEST(PresetManager, CopyToAllPartsCopiesPartZero)
{
    TestManager manager;
    PresetData edited;
    edited.mId.mInstrument = 13;
    edited.mId.mName = "Twelve";
    manager.SetCurrentPreset(edited, "/e", 0);
    // Part p of the instrument carries the prefix of label p + 1.
    SetParameters({{1, "Voice1_Cutoff", 0, 0.4f}, {2, "Voice2_Cutoff", 1, 0.0f}, {3, "Voice12_Cutoff", 11, 0.0f}});
    // The flag asks for the values to be copied too. "Voice1_Cutoff" at 0.4 is written to
    // "Voice2_Cutoff" and "Voice12_Cutoff", so the last part is covered as well as the second.
    manager.ConvertCurrentEditedPresetFromSingleToMulti(true);
    auto& descriptors = BasicParametersDescriptors::GetInstance()->mDescriptors;
    EXPECT_EQ(descriptors[2].value, 0.4f);
    EXPECT_EQ(descriptors[3].value, 0.4f);
    EXPECT_EQ(manager.GetCurrentPreset().mChildren.size(), 12u);
}

TEST(PresetManager, TemporaryFiles)
{
    TempFolder tmp;
    TestManager manager;
    manager.Browser().folder = tmp.Path().string();
    SetParameters({{1, "Cutoff", 0, 0.4f}});
    PresetData edited;
    edited.mId.mName = "Edited";
    edited.mId.mBank = "Bank";
    manager.SetCurrentPreset(edited, "/e", 0);

    std::string out;
    // The edited preset has no values, so the 0.4 read back was taken from the parameter table.
    // The file sits directly in the "tmp" folder under the preset's name.
    ASSERT_TRUE(manager.WriteCurrentPresetToTemp(out));
    EXPECT_EQ(out, tmp / "tmp/Edited");
    PresetData back;
    ASSERT_TRUE(ReadPresetFile(out, back, 0));
    EXPECT_EQ(back.mValues.at("Cutoff"), 0.4f);

    // A preset passed in explicitly goes one level deeper, into a folder named after its bank, and
    // so does not overwrite the file written above.
    ASSERT_TRUE(manager.WritePresetToTemp(out, edited));
    EXPECT_EQ(out, tmp / "tmp/Bank/Edited");

    out = "unchanged";
    // When the source cannot be read the output path is left alone, so a caller has to look at the
    // return value and not at the string.
    EXPECT_FALSE(manager.WritePartOfFileToTemp(out, 1, tmp / "missing", false));
    EXPECT_EQ(out, "unchanged");
}
