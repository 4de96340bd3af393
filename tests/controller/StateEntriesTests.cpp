// The reserved entries of the plug-in state that keep the preset browser's view (liked page,
// playlist and its current preset, stage view): written from the browser, restored into a fresh
// instance, and refused whole when a state carries values this plug-in never writes.

#include "ControllerTestUtils.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/Preset/PresetArchive.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "jucecorvanelib/src/UserPresets/PlaylistController.h"
#include "vodizivudo/src/VST3/StateBrowserEntries.h"
#include "vodizivudo/src/VST3/sdk/MemoryStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace ControllerTest;
using namespace Corvane::VodizivUdo;
using Corvane::JuceCorvaneLib::IPlaylistController;
using Corvane::JuceCorvaneLib::PlaylistEntry;
using Corvane::JuceCorvaneLib::PresetBrowserController;
using Corvane::JuceCorvaneLib::PresetData;
namespace Library = Corvane::JuceCorvaneLib::Library;

namespace
{
// The playlist model as the state sees it: the playlists that exist, the uuids of the current
// playlist's presets, and the calls the state made.
class PlaylistDouble : public IPlaylistController
{
public:
    // Both lists are taken by value and moved in. mCurrent and mCurrentUuid start empty, so a new
    // double has no current playlist or preset until SetPlaylist and SelectElementByUuid run or a
    // test writes the fields itself.
    PlaylistDouble(std::vector<std::string> inNames, std::vector<std::string> inUuids)
        : mNames(std::move(inNames)), mUuids(std::move(inUuids))
    {
    }

    std::string GetCurrentPlaylistName() const override { return mCurrent; }
    std::string GetCurrentPresetUuid() const override { return mCurrentUuid; }
    bool PlaylistExists(const std::string& inName) const override
    {
        // The question is recorded along with the changes, so an expected list such as "exists
        // Live", "set Live" proves that the restore asked before it switched.
        mCalls.push_back("exists " + inName);
        return std::find(mNames.begin(), mNames.end(), inName) != mNames.end();
    }
    void SetPlaylist(const std::string& inName) override
    {
        // Any name is taken without a look at mNames, so setting an unknown playlist shows up only
        // as an unexpected entry in mCalls. The current uuid is left as it was; a select or
        // "first" has to follow to change it.
        mCalls.push_back("set " + inName);
        mCurrent = inName;
    }
    bool SelectElementByUuid(const std::string& inUuid) override
    {
        // Recorded before the lookup, so a failed select is visible too. On a miss the current
        // uuid stays and false goes back, which is what makes the restore fall back to
        // MarkFirstPresetCurrent in the row "PlaylistWhosePresetIsGone".
        mCalls.push_back("select " + inUuid);
        if (std::find(mUuids.begin(), mUuids.end(), inUuid) == mUuids.end())
            return false;
        mCurrentUuid = inUuid;
        return true;
    }
    void MarkFirstPresetCurrent() override
    {
        mCalls.push_back("first");
        // An empty playlist has no first preset, and front() on an empty vector is undefined, so
        // the uuid becomes empty instead.
        mCurrentUuid = mUuids.empty() ? "" : mUuids.front();
    }

    // Derived from the current name rather than stored, so it cannot disagree with SetPlaylist.
    // The overrides after it give fixed or empty answers and record nothing: a call to one of them
    // never changes what the tests compare.
    bool IsPlaylistMode() const override { return !mCurrent.empty(); }
    void SetPlaylistMode(bool) override {}
    const std::vector<PlaylistEntry>& GetEntries() const override { return mEntries; }
    int32_t GetLoadedIndex() const override { return -1; }
    int32_t GetCursorIndex() const override { return -1; }
    void SetCursorIndex(int32_t) override {}
    const std::vector<std::string>& GetSongs() const override { return mSongs; }
    int32_t GetSongCursor() const override { return -1; }
    void SetSongCursor(int32_t) override {}
    const std::vector<std::string>& GetPlaylistNames() const override { return mNames; }
    void NotifyCursorMoving(int32_t) override {}
    void NotifyCursorMoved(int32_t) override {}
    bool HasMenu() const override { return false; }
    void SetMenuHighlight(int32_t) override {}
    void LoadEntry(int32_t, bool) override {}
    void SelectCurrentEntry() override {}
    bool SelectEntry(int32_t, bool) override { return false; }
    bool SelectEntryInSong(int32_t) override { return false; }
    void PreviousSong() override {}
    void NextSong() override {}
    void RefreshViewsAsync() override {}
    std::string GetPresetDisplayName(const PlaylistEntry& inEntry, bool) const override { return inEntry.preset.mName; }
    std::string GetCurrentSongName() const override { return {}; }

    std::vector<std::string> mNames;
    std::vector<std::string> mUuids;
    std::string mCurrent;
    std::string mCurrentUuid;
    // Mutable because PlaylistExists is const and still has to leave its trace here.
    mutable std::vector<std::string> mCalls;
    std::vector<PlaylistEntry> mEntries;
    std::vector<std::string> mSongs;
};

PresetBrowserController& BrowserOf(BaseController& inController)
{
    // The cast is to a reference, so a browser of another class throws std::bad_cast at this point
    // rather than handing a null pointer to the test. It also means the helper suits only
    // instances that still have their browser.
    return dynamic_cast<PresetBrowserController&>(inController.GetPresetManager()->GetPresetBrowserController());
}

PlaylistDouble& InstallPlaylists(BaseController& inController, std::vector<std::string> inNames,
                                 std::vector<std::string> inUuids)
{
    // The reference is taken before the move, because the unique_ptr is empty afterwards.
    // Ownership goes along with the move; callers only borrow the double and must not use it once
    // the instance is gone.
    auto playlists = std::make_unique<PlaylistDouble>(std::move(inNames), std::move(inUuids));
    PlaylistDouble& result = *playlists;
    ReplacePlaylistsAfterScan(inController, std::move(playlists));
    return result;
}

PresetData ParseState(const std::string& inBytes)
{
    // Tests compare parsed entries rather than raw bytes wherever only some entries matter, so a
    // difference elsewhere in the archive does not fail them.
    std::istringstream in(inBytes);
    return Corvane::JuceCorvaneLib::ReadPresetArchive(in);
}

// The browser entries of a state (the modified flag and the MIDI configuration are always there).
std::map<std::string, std::string> BrowserEntries(const PresetData& inRecord)
{
    // The result is a sorted map, so tests can compare it with == against a literal list and catch
    // both a missing entry and one too many. The rfind with start position 0 is a starts-with
    // test: it can match at the first character only.
    std::map<std::string, std::string> entries;
    for (const auto& [key, value] : inRecord.mDataValues)
        if (key.rfind("__STATE__RESERVED__", 0) == 0 && key != StateKeys::kModified && key != StateKeys::kMidiConfig)
            entries.emplace(key, value);
    return entries;
}

// Four groups of four lower-case hexadecimal digits joined by dashes, 19 characters, is the form
// the state accepts. The second uuid has the same form, so a playlist holding only that one tests
// a failed lookup and not a refused value.
constexpr const char* kUuid = "0a1b-2c3d-4e5f-6789";
constexpr const char* kOtherUuid = "ffff-0000-aaaa-1234";
// A legal playlist name (quotes and semicolons are allowed in names): it must reach the playlist
// model byte for byte, never as part of a statement.
const std::string kQuotedName = "Bob's \"Set\"; DROP TABLE Playlists_V2; --";

struct BrowserViewCase
{
    // Becomes the last part of the test's name through the generator of INSTANTIATE_TEST_SUITE_P,
    // so it must be unique and made of letters, digits and underscores.
    const char* mName;
    // The source's browser view.
    bool mLikedPage;
    // Goes into the loaded preset as its favourite flag. The liked entry is written only when this
    // and mLikedPage are both true, as the rows with just one of them show.
    bool mPresetLiked;
    std::string mPlaylist;   // empty: no current playlist
    std::string mPresetUuid;
    bool mStageView;
    // What the target's playlist model holds.
    std::vector<std::string> mTargetPlaylists;
    // The order counts: the first uuid is the one MarkFirstPresetCurrent picks when the saved
    // preset is not in the list.
    std::vector<std::string> mTargetUuids;
    // Expected: the entries the source writes, then the target's restored view.
    std::map<std::string, std::string> mEntries;
    bool mLikedRestored;
    // The exact calls in their order, with lookups and failed selects included.
    std::vector<std::string> mPlaylistCalls;
    bool mStageRestored;
    // True when at least one part of the view came back, even if a playlist had to fall back to
    // its first preset. It stays false when the state had no view entries or its playlist is
    // unknown to the target.
    bool mViewRestored;
};

// This table has to stay below kQuotedName, since objects in one source file are initialised in
// the order of their definitions and a row here copies that string. Note the rows that write less
// than the browser shows: a playlist without a current preset writes neither playlist entry, and a
// closed stage view writes nothing rather than "0".
const BrowserViewCase kViewCases[] = {
    {"Nothing", false, false, "", "", false, {"Live"}, {kUuid}, {}, false, {}, false, false},
    {"LikedPageWithLikedPreset", true, true, "", "", false, {}, {},
     {{StateKeys::kLiked, "1"}}, true, {}, false, true},
    {"LikedPageWithOtherPreset", true, false, "", "", false, {}, {}, {}, false, {}, false, false},
    {"LikedPresetOnOtherPage", false, true, "", "", false, {}, {}, {}, false, {}, false, false},
    {"PlaylistAndPreset", false, false, "Live", kUuid, false, {"Other", "Live"}, {kOtherUuid, kUuid},
     {{StateKeys::kPlaylist, "Live"}, {StateKeys::kPlaylistUuid, kUuid}}, false,
     {"exists Live", "set Live", std::string("select ") + kUuid}, false, true},
    {"PlaylistWhosePresetIsGone", false, false, "Live", kUuid, false, {"Live"}, {kOtherUuid},
     {{StateKeys::kPlaylist, "Live"}, {StateKeys::kPlaylistUuid, kUuid}}, false,
     {"exists Live", "set Live", std::string("select ") + kUuid, "first"}, false, true},
    {"PlaylistThatIsGone", false, false, "Live", kUuid, false, {"Other"}, {kUuid},
     {{StateKeys::kPlaylist, "Live"}, {StateKeys::kPlaylistUuid, kUuid}}, false, {"exists Live"}, false, false},
    {"PlaylistWithoutCurrentPreset", false, false, "Live", "", false, {"Live"}, {kUuid}, {}, false, {}, false, false},
    {"QuotedPlaylistName", false, false, kQuotedName, kUuid, false, {kQuotedName}, {kUuid},
     {{StateKeys::kPlaylist, kQuotedName}, {StateKeys::kPlaylistUuid, kUuid}}, false,
     {"exists " + kQuotedName, "set " + kQuotedName, std::string("select ") + kUuid}, false, true},
    {"StageView", false, false, "", "", true, {}, {}, {{StateKeys::kStageView, "1"}}, false, {}, true, true},
    {"Everything", true, true, "Live", kUuid, true, {"Live"}, {kUuid},
     {{StateKeys::kLiked, "1"}, {StateKeys::kPlaylist, "Live"}, {StateKeys::kPlaylistUuid, kUuid},
      {StateKeys::kStageView, "1"}},
     true, {"exists Live", "set Live", std::string("select ") + kUuid}, true, true},
};

// The fixture adds no set-up of its own; it only ties the row type to TEST_P, and each test builds
// its two instances itself.
class StateBrowserView : public ::testing::TestWithParam<BrowserViewCase>
{
};
} // namespace

TEST_P(StateBrowserView, WrittenFromTheBrowserAndRestoredIntoAFreshInstance)
{
    const BrowserViewCase& c = GetParam();
    ControllerInstance source;
    ASSERT_EQ(source.Initialize(), Steinberg::kResultOk);
    // The liked entry depends on the current preset, so the source needs one whose favourite flag
    // the row controls.
    PresetData current;
    current.mId.mName = "Bells";
    current.mId.mBank = "User";
    current.mId.mIsFavorite = c.mPresetLiked;
    ASSERT_TRUE(source.mController->LoadPresetData(current));
    PresetBrowserController& sourceBrowser = BrowserOf(*source.mController);
    if (c.mLikedPage)
        sourceBrowser.SetLibraryFilter(Library::Liked, true);
    sourceBrowser.SetStageViewOpen(c.mStageView);
    // Each list gets one element even when the row's string is empty. That does no harm, because
    // the save is driven by the current name and uuid set next.
    PlaylistDouble& sourcePlaylists = InstallPlaylists(*source.mController, {c.mPlaylist}, {c.mPresetUuid});
    // Written straight into the fields, past SetPlaylist and SelectElementByUuid, so that a row
    // can ask for any combination, such as a playlist with an empty uuid.
    sourcePlaylists.mCurrent = c.mPlaylist;
    sourcePlaylists.mCurrentUuid = c.mPresetUuid;

    const std::string bytes = StateBytes(*source.mController);
    EXPECT_EQ(BrowserEntries(ParseState(bytes)), c.mEntries);

    // A second instance knows nothing of the source but the bytes, so whatever view it shows
    // afterwards must have travelled in the state.
    ControllerInstance target;
    ASSERT_EQ(target.Initialize(), Steinberg::kResultOk);
    // The double must be in place before the state is set, because the restore puts its questions
    // to the playlist model during that call.
    PlaylistDouble& targetPlaylists = InstallPlaylists(*target.mController, c.mTargetPlaylists, c.mTargetUuids);
    ASSERT_EQ(SetStateBytes(*target.mController, bytes), Steinberg::kResultOk);
    const PresetBrowserController& targetBrowser = BrowserOf(*target.mController);
    EXPECT_EQ(targetBrowser.GetLibraryFilter(), c.mLikedRestored ? Library::Liked : Library::All);
    // One call means the playlist was not found, three that playlist and preset were both found,
    // four that the first preset replaced a lost one. The closing check saves again only after
    // none or three, since in the other two the target no longer holds the view the source wrote.
    EXPECT_EQ(targetPlaylists.mCalls, c.mPlaylistCalls);
    EXPECT_EQ(targetBrowser.IsStageViewOpen(), c.mStageRestored);
    EXPECT_EQ(targetBrowser.IsViewRestored(), c.mViewRestored);
    // A view restored whole is saved again as it came.
    if (c.mPlaylistCalls.empty() || c.mPlaylistCalls.size() == 3)
        EXPECT_EQ(BrowserEntries(ParseState(StateBytes(*target.mController))), c.mEntries);
}

// The generator replaces the running index in the test names with the row's mName, so a failing
// row can be recognised and filtered by name.
INSTANTIATE_TEST_SUITE_P(Views, StateBrowserView, ::testing::ValuesIn(kViewCases),
                         [](const auto& inInfo) { return std::string(inInfo.param.mName); });

// A state whose reserved entries hold what this plug-in never writes comes from elsewhere or was
// damaged: it is refused whole, before any parameter or view changes.
TEST(StateBrowserEntries, ForeignOrMalformedValuesRefuseTheStateWithNothingChanged)
{
    ControllerInstance source;
    ASSERT_EQ(source.Initialize(), Steinberg::kResultOk);
    // The search wants a float that is saved and automatable, so that a new value is sure to end
    // up in the state.
    VstParam* param = FindVstParam(*source.mController, [](const VstParam& inParam) {
        return inParam.GetValue().IsFloat() && inParam.GetDescriptor().HasFlag(kFlagSavedInState) &&
               inParam.GetDescriptor().IsAutomatable();
    });
    ASSERT_NE(param, nullptr);
    // A value above 0.5 goes to 0.125 and any other to 0.875, which moves it by at least 0.375.
    // Without that difference a state applied by mistake could leave the target's values as they
    // were and pass unseen.
    source.mController->ForceParamValue(SourceKind::kFramework, param->GetId(),
                                        ParamValue(param->GetValue().GetFloat() > 0.5f ? 0.125f : 0.875f));
    // Parsed once and copied for each case, so every record is a state the plug-in wrote itself,
    // apart from the entries of that case.
    const PresetData good = ParseState(StateBytes(*source.mController));

    struct Case
    {
        const char* mName;
        // Laid over the good record: an existing key such as the modified flag is overwritten, the
        // others are added.
        std::map<std::string, std::string> mEntries;
    };
    const std::string uuidKey = StateKeys::kPlaylistUuid;
    const std::string playlistKey = StateKeys::kPlaylist;
    // Several rows are close to a legal value so that a loose check would let them through. "uuid
    // path" has 19 characters like a real uuid, so length alone does not catch it, and the 256
    // letters are one past the longest accepted name. The name with a NUL needs its explicit
    // length of 5, because a plain literal would end after "Li".
    const Case cases[] = {
        {"liked word", {{StateKeys::kLiked, "yes"}}},
        {"liked empty", {{StateKeys::kLiked, ""}}},
        {"stage view two", {{StateKeys::kStageView, "2"}}},
        {"stage view word", {{StateKeys::kStageView, "true"}}},
        {"modified padded", {{StateKeys::kModified, "01"}}},
        {"playlist empty", {{playlistKey, ""}}},
        {"playlist dot", {{playlistKey, "."}}},
        {"playlist dot dot", {{playlistKey, ".."}}},
        {"playlist climbing", {{playlistKey, "../Factory"}}},
        {"playlist with slash", {{playlistKey, "Live/Set"}}},
        {"playlist with backslash", {{playlistKey, "Live\\Set"}}},
        {"playlist leading blank", {{playlistKey, " Live"}}},
        {"playlist trailing dot", {{playlistKey, "Live."}}},
        {"playlist reserved system name", {{playlistKey, "com1"}}},
        {"playlist line break", {{playlistKey, "Live\nSet"}}},
        {"playlist control character", {{playlistKey, "Live\x01"}}},
        {"playlist NUL", {{playlistKey, std::string("Li\0ve", 5)}}},
        {"playlist not UTF-8", {{playlistKey, "Live \xff\xfe"}}},
        {"playlist too long", {{playlistKey, std::string(256, 'a')}}},
        {"uuid upper case", {{playlistKey, "Live"}, {uuidKey, "0A1B-2C3D-4E5F-6789"}}},
        {"uuid without dashes", {{playlistKey, "Live"}, {uuidKey, "0a1b2c3d4e5f6789"}}},
        {"uuid short", {{playlistKey, "Live"}, {uuidKey, "0a1b-2c3d-4e5f-678"}}},
        {"uuid padded", {{playlistKey, "Live"}, {uuidKey, "0a1b-2c3d-4e5f-6789 "}}},
        {"uuid path", {{playlistKey, "Live"}, {uuidKey, "../../../../etc/pwd"}}},
        {"uuid without playlist", {{uuidKey, kUuid}}},
    };

    // One target serves all cases. That works because a refused state leaves no trace; if one case
    // did change something, the checks of the later ones would fail as well.
    ControllerInstance target;
    ASSERT_EQ(target.Initialize(), Steinberg::kResultOk);
    // The model holds exactly the playlist and uuid used in the uuid cases, so a state that got
    // past the check would find its playlist and leave calls behind.
    PlaylistDouble& playlists = InstallPlaylists(*target.mController, {"Live"}, {kUuid});
    const PresetBrowserController& browser = BrowserOf(*target.mController);
    const ParamValues before = SnapshotParams(*target.mController);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        PresetData record = good;
        for (const auto& [key, value] : c.mEntries)
            record.mDataValues[key] = value;
        std::ostringstream out;
        Corvane::JuceCorvaneLib::WritePresetArchive(out, record);
        EXPECT_EQ(SetStateBytes(*target.mController, out.str()), Steinberg::kResultFalse);
        // Runs whatever the refused call may have queued, so that a change put off to the message
        // loop is caught by the comparisons too.
        target.mController->DispatchMessages();
        EXPECT_TRUE(SnapshotParams(*target.mController) == before);
        EXPECT_EQ(browser.GetLibraryFilter(), Library::All);
        EXPECT_FALSE(browser.IsStageViewOpen());
        EXPECT_FALSE(browser.IsViewRestored());
        // Not even an "exists" may appear: the entries are judged by their form alone, before the
        // playlist model is asked anything.
        EXPECT_TRUE(playlists.mCalls.empty());
    }
}

TEST(StateBrowserEntries, PlaylistNamesAndUuidsAtTheirLimits)
{
    // Every text goes through both validators and each has its own expected answer, because a
    // string in uuid form is also a legal playlist name while few names are legal uuids.
    struct Case
    {
        std::string mText;
        bool mName;
        bool mUuid;
    };
    // 255 and 256 letters stand on the two sides of the length limit. The last two rows spoil a
    // uuid in one way each, by the non-hexadecimal "g" and by underscores for dashes, yet remain
    // good names. When adding escaped bytes, keep hexadecimal digits from following one directly,
    // since the escape would swallow them.
    const Case cases[] = {
        {std::string(255, 'a'), true, false},
        {std::string(256, 'a'), false, false},
        {"Live", true, false},
        {"\xc3\xa9t\xc3\xa9 2024", true, false},   // UTF-8 letters
        {"\xc3", false, false},                     // a cut UTF-8 sequence
        {"Live\x7f", false, false},
        {"LPT1", false, false},
        {"0000-0000-0000-0000", true, true},
        {"abcd-ef01-2345-6789", true, true},
        {"abcd-ef01-2345-678g", true, false},
        {"abcd_ef01_2345_6789", true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mText);
        EXPECT_EQ(IsValidStatePlaylistName(c.mText), c.mName);
        EXPECT_EQ(IsValidStatePlaylistUuid(c.mText), c.mUuid);
    }
}

// With the "state" category at debug level (as these tests set it), every state handed over and
// read, and every state written, leaves a copy in the resources folder, numbered per setState.
TEST(StateDebugCopies, EachSetStateAndGetStateLeavesItsCopies)
{
    ControllerInstance source;
    ASSERT_EQ(source.Initialize(), Steinberg::kResultOk);
    const std::filesystem::path folder = Corvane::Resources::GetInstance()->GetResourcesFolder();
    const std::string bytes = StateBytes(*source.mController);
    // Opened in binary mode so that no line-end conversion alters the bytes. A file that does not
    // exist reads as an empty string, which then fails the comparison with a non-empty state.
    auto read = [&folder](const std::string& inName) {
        std::ifstream in(folder / inName, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    // Compared right after the save it belongs to: this name has no number, so a later save has no
    // file of its own.
    EXPECT_EQ(read("debug_getStateController.bin"), bytes);

    ControllerInstance target;
    ASSERT_EQ(target.Initialize(), Steinberg::kResultOk);
    for (int n = 1; n <= 2; ++n)
    {
        SCOPED_TRACE(n);
        // The first round puts other bytes before the archive to tell the two copies apart. The
        // IBStream copy must hold the stream as it was handed over, prefix included, while the
        // other must hold an archive that parses from its first byte.
        const std::string given = n == 1 ? "prefix " + bytes : bytes;
        ASSERT_EQ(SetStateBytes(*target.mController, given), Steinberg::kResultOk);
        EXPECT_EQ(read("debug_setStateControllerIBStream" + std::to_string(n) + ".bin"), given);
        const PresetData dumped = ParseState(read("debug_setStateController" + std::to_string(n) + ".bin"));
        // Only the parameter values are compared, so the second copy may differ from the given
        // bytes in its other fields.
        EXPECT_EQ(dumped.mValues, ParseState(bytes).mValues);
    }
}

// The part presets of the current preset travel with the state.
TEST(StateBrowserEntries, PartPresetsTravelWithTheState)
{
    ControllerInstance source;
    ASSERT_EQ(source.Initialize(), Steinberg::kResultOk);
    PresetData current;
    current.mId.mName = "Split";
    current.mId.mBank = "User";
    current.mChildren.resize(2);
    current.mChildren[0].mName = "Bass";
    current.mChildren[1].mName = "Pad";
    // The two lists differ in length, one and two, and the second repeats the first child.
    // Swapped, merged or flattened lists would therefore show in the size checks.
    current.mChildrenSubLists = {{current.mChildren[0]}, {current.mChildren[1], current.mChildren[0]}};
    ASSERT_TRUE(source.mController->LoadPresetData(current));
    const std::string bytes = StateBytes(*source.mController);
    const PresetData saved = ParseState(bytes);
    // The size is asserted, not just expected, because the next line indexes the vector and must
    // not run on a shorter one.
    ASSERT_EQ(saved.mChildren.size(), 2u);
    EXPECT_EQ(saved.mChildren[1].mName, "Pad");
    ASSERT_EQ(saved.mChildrenSubLists.size(), 2u);
    EXPECT_EQ(saved.mChildrenSubLists[1].size(), 2u);

    ControllerInstance target;
    ASSERT_EQ(target.Initialize(), Steinberg::kResultOk);
    target.mController->GetPresetManager()->SetModified(true);   // edits that the restore replaces
    ASSERT_EQ(SetStateBytes(*target.mController, bytes), Steinberg::kResultOk);
    // Restoring brings a record up to date, so the second save is compared with the upgraded form
    // of the bytes and not with the bytes themselves.
    EXPECT_EQ(StateBytes(*target.mController), UpgradedStateBytes(bytes));
    EXPECT_FALSE(target.mController->GetPresetManager()->IsModified());
    // The preset manager, which the browser and the hardware read, names the restored preset and
    // its parts, without the entries that belong to the state alone.
    const PresetData& restored = target.mController->GetPresetManager()->GetCurrentPreset();
    EXPECT_EQ(restored.mId.mName, "Split");
    EXPECT_EQ(restored.mId.mBank, "User");
    ASSERT_EQ(restored.mChildren.size(), 2u);
    EXPECT_EQ(restored.mChildren[1].mName, "Pad");
    EXPECT_EQ(restored.mChildrenSubLists.size(), 2u);
    // With start position 0, rfind gives either 0 for a key that has the prefix or npos, so "not
    // 0" says that the reserved entries were taken out before the preset reached the manager.
    for (const auto& [key, value] : restored.mDataValues)
        EXPECT_NE(key.rfind("__STATE__RESERVED__", 0), 0u) << key;
}

// The stand-alone application keeps its own MIDI configuration out of the state, unless its
// configuration came from a state; every other host saves it.
TEST(StateBrowserEntries, MidiConfigurationSavedOutsideTheStandaloneOrWhenItCameFromAState)
{
    ControllerInstance withConfig;
    ASSERT_EQ(withConfig.Initialize(), Steinberg::kResultOk);
    // Going from the first parameter's name back to an id gives the test a parameter to assign
    // without a hard-coded id. The result can be empty, hence the check before it is dereferenced.
    const auto learnable = withConfig.mController->GetParamIdFromName(
        withConfig.mController->FindParameter(0)->GetDescriptor().mName);
    ASSERT_TRUE(learnable);
    ASSERT_TRUE(withConfig.mController->AssignMidiController(*learnable, 21, 3, false));
    const std::string bytes = StateBytes(*withConfig.mController);
    // The counterpart for the stand-alone case: under the default test host the same kind of save
    // does contain the entry.
    ASSERT_EQ(ParseState(bytes).mDataValues.count(StateKeys::kMidiConfig), 1u);

    ControllerInstance standalone;
    // The host has to be replaced before Initialize, as the controller reads its host's name from
    // there. The false argument makes the smart pointer take over the reference the new object is
    // born with, so the count is not raised a second time.
    standalone.mHost = Steinberg::IPtr<Corvane::Host::HostContext>(new Corvane::Host::HostContext("Standalone Corvane"),
                                                                   false);
    ASSERT_EQ(standalone.Initialize(), Steinberg::kResultOk);
    ASSERT_EQ(standalone.mController->GetHostName(), "Standalone Corvane");
    // Checked before any state is set. After the restore below the same instance must save the
    // entry, so the order of the two saves is the point of the test.
    EXPECT_EQ(ParseState(StateBytes(*standalone.mController)).mDataValues.count(StateKeys::kMidiConfig), 0u);
    ASSERT_EQ(SetStateBytes(*standalone.mController, bytes), Steinberg::kResultOk);
    const PresetData after = ParseState(StateBytes(*standalone.mController));
    ASSERT_EQ(after.mDataValues.count(StateKeys::kMidiConfig), 1u);
    // The text must come out exactly as it went in, which shows that the restored configuration is
    // saved and not one of the application's own.
    EXPECT_EQ(after.mDataValues.at(StateKeys::kMidiConfig), ParseState(bytes).mDataValues.at(StateKeys::kMidiConfig));
}

// Outside the one wrapper and host that pass a component state, setComponentState reads nothing:
// the next state is restored as it is.
TEST(StateBrowserEntries, ComponentStateIgnoredOutsideItsWrapper)
{
    ControllerInstance source;
    ASSERT_EQ(source.Initialize(), Steinberg::kResultOk);
    const std::string bytes = StateBytes(*source.mController);
    ControllerInstance target;
    ASSERT_EQ(target.Initialize(), Steinberg::kResultOk);
    // One text that cannot be read as a state and one that could: both must get the same answer,
    // so the result says nothing about the content.
    for (const std::string& component : {std::string("not a state"), bytes})
    {
        Steinberg::IPtr<Steinberg::MemoryStream> stream(
            new Steinberg::MemoryStream(component.data(), component.size()), false);
        EXPECT_EQ(target.mController->setComponentState(stream.get()), Steinberg::kResultOk);
        // Starts at -1 so that a tell() which wrote nothing could not pass for position 0.
        // Position 0 afterwards proves that no byte of the stream was consumed.
        Steinberg::int64 position = -1;
        stream->tell(&position);
        EXPECT_EQ(position, 0);
    }
    // The ignored component states must not have left anything behind that alters or suppresses
    // this restore.
    ASSERT_EQ(SetStateBytes(*target.mController, bytes), Steinberg::kResultOk);
    EXPECT_TRUE(SnapshotParams(*target.mController) == SnapshotParams(*source.mController));
}

namespace
{
// The instance's start-up population has ended (it runs on a worker of its own).
bool PopulationEnded(const PresetBrowserController& inBrowser)
{
    // Polls up to 20000 times with a sleep of at least one millisecond, so it gives up after 20
    // seconds or somewhat more instead of hanging the test run.
    for (int i = 0; i < 20000 && inBrowser.IsDatabaseBusy(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Asked once more after the loop, so the caller learns whether the work ended or the waiting
    // ran out.
    return !inBrowser.IsDatabaseBusy();
}
} // namespace

// The real playlist model behind the browser: the state names its playlist and preset, and a
// fresh instance makes them current again without loading the preset.
TEST(StateBrowserEntries, ARealPlaylistComesBackWithItsCurrentPreset)
{
    using Corvane::JuceCorvaneLib::PlaylistController;
    ControllerInstance source;
    ASSERT_EQ(source.Initialize(), Steinberg::kResultOk);
    PresetBrowserController& browser = BrowserOf(*source.mController);
    // The playlist and preset are created only after the start-up worker is done, so the two do
    // not work on the database at the same time.
    ASSERT_TRUE(PopulationEnded(browser));
    auto* model = dynamic_cast<PlaylistController*>(browser.GetPlaylistController());
    ASSERT_NE(model, nullptr);
    const std::filesystem::path preset =
        std::filesystem::path(browser.GetModel().GetDatabaseFolder()) / "Lumo V" / "User" / "State Set Bank" / "Bells";
    std::filesystem::create_directories(preset.parent_path());
    PresetData bells;
    // The name and bank repeat the file's name and its folder's, so the record agrees with the
    // place it is stored in.
    bells.mId.mName = "Bells";
    bells.mId.mBank = "State Set Bank";
    ASSERT_TRUE(Corvane::JuceCorvaneLib::WritePresetFile(preset.string(), bells));
    std::string name = "State Set";
    std::string error;
    // The same file is listed twice, so its path cannot tell the two entries apart; the way back
    // to index 2 has to go through the saved uuid.
    ASSERT_TRUE(model->CreatePlaylist(name, error, true, {preset.string(), preset.string()})) << error;
    model->SetPlaylist(name);
    ASSERT_TRUE(model->SelectElement(2, true));
    const std::string uuid = model->GetCurrentPresetUuid();
    const std::string bytes = StateBytes(*source.mController);

    ControllerInstance target;
    ASSERT_EQ(target.Initialize(), Steinberg::kResultOk);
    // The target must have finished its own population before it gets the state, or the playlist
    // named there might not be known yet.
    ASSERT_TRUE(PopulationEnded(BrowserOf(*target.mController)));
    ASSERT_EQ(SetStateBytes(*target.mController, bytes), Steinberg::kResultOk);
    auto* restored = dynamic_cast<PlaylistController*>(BrowserOf(*target.mController).GetPlaylistController());
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetCurrentPlaylistName(), name);
    EXPECT_EQ(restored->GetCurrentPresetUuid(), uuid);
    EXPECT_EQ(restored->GetLoadedIndex(), 2);

    // Both instances work on the same database folder, so the playlist and the bank folder are
    // removed to keep them out of later tests.
    EXPECT_TRUE(model->DeletePlaylist(name));
    std::filesystem::remove_all(preset.parent_path());
}

// Without a browser (its user-interface XML could not be read) the view entries wait for the next
// save as a browser would have kept the view: an entry a later state holds replaces the kept one
// (a playlist with its uuid, or without one), the others stay; a preset's record keeps them all.
TEST(StateBrowserEntries, WithoutABrowserEachSaveCarriesTheEntriesTheRestoresLeft)
{
    ControllerInstance instance;
    ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
    BaseController& controller = *instance.mController;
    // Taking the browser away afterwards gives the same situation as one that could not be built.
    // BrowserOf must not be used on this instance from here on.
    controller.GetPresetManager()->SetPresetBrowserController(nullptr);
    const PresetData plain = ParseState(StateBytes(controller));
    EXPECT_TRUE(BrowserEntries(plain).empty());
    // Lays the entries over a plain state, restores it and returns what the next save contains.
    // The instance remembers entries from one call to the next, so each expectation below builds
    // on the calls before it and their order cannot be changed.
    const auto restore = [&](const std::map<std::string, std::string>& inEntries) {
        PresetData record = plain;
        for (const auto& [key, value] : inEntries)
            record.mDataValues[key] = value;
        std::ostringstream out;
        Corvane::JuceCorvaneLib::WritePresetArchive(out, record);
        EXPECT_EQ(SetStateBytes(controller, out.str()), Steinberg::kResultOk);
        return BrowserEntries(ParseState(StateBytes(controller)));
    };
    const std::map<std::string, std::string> all{{StateKeys::kLiked, "1"},
                                                 {StateKeys::kPlaylist, "Live"},
                                                 {StateKeys::kPlaylistUuid, kUuid},
                                                 {StateKeys::kStageView, "1"}};
    EXPECT_EQ(restore(all), all);
    // A state without view entries takes nothing away: all four entries of the previous restore
    // are saved again.
    EXPECT_EQ(restore({}), all);
    // "Studio" comes without a uuid, so the uuid kept for "Live" must go, as it would point into
    // another playlist. The stage view's "0" replaces the "1" and is saved as "0", while the liked
    // entry, which this state lacks, stays.
    EXPECT_EQ(restore({{StateKeys::kPlaylist, "Studio"}, {StateKeys::kStageView, "0"}}),
              (std::map<std::string, std::string>{
                  {StateKeys::kLiked, "1"}, {StateKeys::kPlaylist, "Studio"}, {StateKeys::kStageView, "0"}}));
    EXPECT_EQ(restore({{StateKeys::kPlaylist, "Live"}, {StateKeys::kPlaylistUuid, kOtherUuid}}),
              (std::map<std::string, std::string>{{StateKeys::kLiked, "1"},
                                                  {StateKeys::kPlaylist, "Live"},
                                                  {StateKeys::kPlaylistUuid, kOtherUuid},
                                                  {StateKeys::kStageView, "0"}}));
    // Taken after the last restore, so loading a preset is compared with entries that are known to
    // be present and not with an empty map.
    const auto kept = BrowserEntries(ParseState(StateBytes(controller)));
    PresetData preset;
    preset.mId.mName = "Bells";
    preset.mId.mBank = "User";
    ASSERT_TRUE(controller.LoadPresetData(preset));
    EXPECT_EQ(BrowserEntries(ParseState(StateBytes(controller))), kept);
}
