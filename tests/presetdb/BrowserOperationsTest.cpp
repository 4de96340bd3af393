/*
 * Drives the browser controller through stepping, searching, liking, deleting, save checks and
 * bank operations. Where a test needs an index, it writes preset files first and has Initialize
 * read them into the database; filterPresetList then fills the list that rows and indices refer
 * to. Results are checked where they must agree: the list in memory, the database as Sql reads it,
 * the files on disk and the calls the recording manager has kept. Many steps build on the state
 * left by earlier ones, so their order within a test matters.
 */
#include "BrowserControllerFixture.h"
#include "BrowserViewDoubles.h"
#include "DiskFaults.h"

#include "jucecorvanelib/src/Preset/PresetFileUtils.h"

#include <fstream>
#include <sstream>

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::Test;
namespace fs = boost::filesystem;

namespace
{
// Five user presets of one bank, indexed and listed (by name).
class BrowsingTest : public BrowserControllerTest
{
protected:
    // Two orders meet in these tests. The list is sorted by name, Alpha, Beta, Delta, Epsilon,
    // Gamma in rows 0 to 4, while paths follows the loop. Gamma is therefore row 4 but paths[2],
    // and Delta is row 2 but paths[3].
    BrowsingTest()
    {
        for (const char* name : {"Alpha", "Beta", "Gamma", "Delta", "Epsilon"})
            paths.push_back(WriteOwnPreset(false, "Mine", name));
        MakeController().Initialize(true, false, false);
        controller->filterPresetList(true, true);
    }
    std::string CurrentName() const { return controller->GetModel().mCurrentPreset.mName; }
    // Refers to the live list, so a later call sees what a query or an edit has changed since.
    const std::vector<PresetRow>& Rows() const { return controller->GetFilters().mPresetList; }

    std::vector<std::string> paths;   // in writing order
};
} // namespace

TEST_F(BrowsingTest, StepsWrapAndLoadThroughThePresetManager)
{
    ASSERT_EQ(Rows().size(), 5u);
    EXPECT_EQ(Rows().front().id.mName, "Alpha");
    EXPECT_EQ(Rows().back().id.mName, "Gamma");

    controller->StepAndLoadPreset(-1);   // from no current preset: row 0 - 1 wraps to the last row
    EXPECT_EQ(CurrentName(), "Gamma");
    controller->StepAndLoadPreset(1);
    EXPECT_EQ(CurrentName(), "Alpha");
    // paths[2] is Gamma and paths[0] is Alpha, in the order in which the two steps loaded them.
    EXPECT_EQ(manager.loadedPaths, (std::vector<std::string>{paths[2], paths[0]}));

    // Encoder fractions: 0.3 + 0.3 passes the threshold once (remainder -0.4); a further -0.55 steps
    // back (remainder 0.05); 0.45 more stays below the threshold.
    controller->StepPreset(0, 0.3f);
    // The pending row starts from the current one, Alpha in row 0, and a fraction of 0.3 does not
    // move it yet.
    EXPECT_EQ(controller->GetFilters().mPendingIndex, 0);
    controller->StepPreset(0, 0.3f);
    EXPECT_EQ(controller->GetFilters().mPendingIndex, 1);
    controller->StepPreset(0, -0.55f);
    EXPECT_EQ(controller->GetFilters().mPendingIndex, 0);
    controller->StepPreset(0, 0.45f);
    EXPECT_EQ(controller->GetFilters().mPendingIndex, 0);
    EXPECT_EQ(manager.loadedPaths.size(), 2u);   // stepping alone loads nothing
    controller->LoadSteppedPreset();
    EXPECT_EQ(manager.loadedPaths.back(), paths[0]);
}

TEST_F(BrowsingTest, RowsWhoseFileIsGoneAreNotLoaded)
{
    // Marks Beta's row by hand while its file is still there, so the refusal comes from the flag.
    controller->GetFilters().mPresetList[1].isAllowed = false;
    EXPECT_FALSE(controller->LoadPresetAtIndex(1));
    // -1 and 5 are the indices just outside the five rows.
    EXPECT_FALSE(controller->LoadPresetAtIndex(-1));
    EXPECT_FALSE(controller->LoadPresetAtIndex(5));
    EXPECT_TRUE(manager.loadedPaths.empty());
    // Refused loads have not touched the current index, which is still at its value for no preset.
    EXPECT_EQ(controller->GetModel().mCurrentIndex, -1);
    EXPECT_TRUE(controller->LoadPresetAtIndex(2));
    EXPECT_EQ(manager.loadedPaths, std::vector<std::string>{Rows()[2].filePath});
}

TEST_F(BrowsingTest, TheListIsReadAgainWhenTheDatabaseOrTheListChanged)
{
    auto names = [&] {
        std::vector<std::string> out;
        for (const PresetRow& row : Rows())
            out.push_back(row.id.mName);
        return out;
    };
    const std::vector<std::string> listed{"Alpha", "Beta", "Delta", "Epsilon", "Gamma"};
    ASSERT_EQ(names(), listed);

    // Over an unchanged database the rows of the same query stay as they are (here one changed
    // in memory only, as nothing in the browser does without telling the filters).
    controller->GetFilters().mPresetList[0].id.mName = "Kept";
    controller->filterPresetList(true, true);
    EXPECT_EQ(names()[0], "Kept");
    // Drops the remembered query, so that the same filters read the database again. "Kept" was
    // never stored there, and "Alpha" comes back.
    controller->GetFilters().ForgetListQuery();
    controller->filterPresetList(true, true);
    EXPECT_EQ(names(), listed);

    // A filter on and off again, and a search typed and cleared, give the earlier rows back.
    controller->SetSearchText("ta");
    controller->filterPresetList(true, true);
    EXPECT_EQ(names(), (std::vector<std::string>{"Beta", "Delta"}));
    controller->SetSearchText("");
    controller->filterPresetList(true, true);
    EXPECT_EQ(names(), listed);

    // Another process renames a preset: the same query reads the new name, as does the earlier one.
    Sql("UPDATE Preset_Id SET name = 'Zeta' WHERE name = 'Alpha';");
    controller->filterPresetList(true, true);
    // Alpha was first and, as Zeta, is last: the rows were read and sorted anew and not patched in
    // place.
    EXPECT_EQ(names(), (std::vector<std::string>{"Beta", "Delta", "Epsilon", "Gamma", "Zeta"}));
    controller->SetSearchText("ta");
    controller->filterPresetList(true, true);
    // The rows of this search were remembered from before the rename, when they were Beta and
    // Delta. Zeta shows that the change made those outdated as well, and not only the rows of the
    // query shown last.
    EXPECT_EQ(names(), (std::vector<std::string>{"Beta", "Delta", "Zeta"}));
}

TEST_F(BrowsingTest, NextAndPreviousRowWithAndWithoutWrap)
{
    EXPECT_EQ(controller->SelectNextRow(false), 0);   // no current preset: the first row
    EXPECT_EQ(CurrentName(), "Alpha");
    EXPECT_EQ(controller->SelectPreviousRow(false), 0);   // first row without wrap: stays
    // The step that could not move has still cleared the selection.
    EXPECT_TRUE(controller->GetModel().mSelectedRows.empty());
    EXPECT_EQ(controller->SelectPreviousRow(true), 4);
    EXPECT_EQ(CurrentName(), "Gamma");
    // The two ends answer differently without wrap: a step back from the first row gives 0, a step
    // on from the last gives -1. In both cases the current preset stays.
    EXPECT_EQ(controller->SelectNextRow(false), -1);
    EXPECT_EQ(CurrentName(), "Gamma");
    EXPECT_EQ(controller->SelectNextRow(true), 0);
    EXPECT_EQ(CurrentName(), "Alpha");
}

TEST_F(BrowsingTest, LoadedPresetBecomesCurrentAndSurvivesRequeries)
{
    PresetData loaded;
    loaded.mId = Rows()[2].id;
    // NotifyPresetLoaded takes no preset; the controller asks the manager for the current one, so
    // that has to be set first.
    manager.SetCurrent(loaded, Rows()[2].filePath);
    controller->NotifyPresetLoaded(false);
    EXPECT_EQ(controller->GetModel().mCurrentIndex, 2);
    controller->SetSearchText("ta");   // Beta, Delta
    controller->filterPresetList(true, true);
    EXPECT_EQ(Rows().size(), 2u);
    EXPECT_EQ(CurrentName(), "Delta");
    // Delta was row 2 of the full list and is row 1 of Beta, Delta: the index is worked out again
    // for the new rows while the preset stays current.
    EXPECT_EQ(controller->GetModel().mCurrentIndex, 1);
    EXPECT_EQ(manager.events, std::vector<std::string>{"Filter/Search"});

    // The same id under a path that no row has. The index becomes -1, so the row is found by its
    // path and not by its name and bank.
    manager.SetCurrent(loaded, "/elsewhere/Delta");
    controller->NotifyPresetLoaded(false);
    EXPECT_EQ(controller->GetModel().mCurrentIndex, -1);
}

// Search texts find only literal matches, whatever SQL or pattern characters they hold.
TEST_F(BrowserControllerTest, SearchTextMatchesLiterally)
{
    for (const char* name : {"100% Pure", "Under_Score", "It's Quoted", "Plain"})
        WriteOwnPreset(false, "Mine", name);
    // No name holds a backslash (it separates folders elsewhere); a comment may.
    PresetData commented = MakeOwnPreset(false, "Mine", "Commented", "Bass");
    commented.mId.mComment = "Back\\slash";
    // The inner call runs first: it creates the folder and a plain preset and returns its path,
    // which the outer call overwrites with the changed comment. This happens before Initialize, so
    // only the final file is indexed.
    ASSERT_TRUE(WritePresetFile(WriteOwnPreset(false, "Mine", "Commented"), commented));
    MakeController().Initialize(true, false, false);
    struct Case
    {
        const char* search;
        size_t rows;
    };
    // "%" and "_" are wildcards of LIKE and would match all five presets if they were not escaped;
    // taken literally, each finds one. "it's" finds "It's Quoted" in spite of the capital. The
    // backslash is found in a comment, so the search looks beyond names. The empty text filters
    // nothing.
    for (const Case& c : {Case{"%", 1}, Case{"_", 1}, Case{"'", 1}, Case{"it's", 1}, Case{"' OR '1'='1", 0},
                          Case{"x'); DROP TABLE Preset_Id; --", 0}, Case{"\\", 1}, Case{"", 5}})
    {
        SCOPED_TRACE(c.search);
        controller->SetSearchText(c.search);
        controller->filterPresetList(true, true);
        EXPECT_EQ(controller->GetFilters().mPresetList.size(), c.rows);
    }
    // The table is still there with its five rows after the search text that spells a DROP TABLE.
    EXPECT_EQ(controller->CountAllPresets(), 5u);
}

TEST_F(BrowserControllerTest, ExistenceQueriesTakeNamesAsValues)
{
    const std::string quoted = WriteOwnPreset(true, "Bank's", "It's");
    MakeController().Initialize(true, false, false);
    PresetDataId id;
    id.mName = "It's";
    id.mBank = "Bank's";
    id.mInstrument = 37;
    id.mIsFactory = true;
    // The second argument decides whether the factory flag has to match. The preset is a factory
    // one, so once the id says otherwise below, only the call with false still finds it.
    EXPECT_TRUE(controller->PresetExists(id, true));
    EXPECT_TRUE(controller->PresetExists(id, false));
    id.mIsFactory = false;
    EXPECT_FALSE(controller->PresetExists(id, true));
    EXPECT_TRUE(controller->PresetExists(id, false));
    EXPECT_TRUE(controller->PresetNameExists("It's"));
    EXPECT_FALSE(controller->PresetNameExists("' OR '1'='1"));
    EXPECT_TRUE(controller->BankNameExists("Bank's"));
    EXPECT_FALSE(controller->BankNameExists("Bank"));
    // The id still carries the wrong factory flag; with false the path is found all the same.
    EXPECT_EQ(controller->GetPresetPath(id, false), quoted);

    const std::string key = Sql("SELECT key_id FROM Preset_Id");
    const PresetDataId read = controller->ReadPresetIdByKey(std::stoi(key));
    EXPECT_EQ(read.mName, "It's");
    EXPECT_EQ(read.mBank, "Bank's");
    EXPECT_TRUE(read.mIsFactory);
    EXPECT_EQ(controller->ReadPresetIdByPath(quoted).mName, "It's");
    // A key without a row gives an empty id and no error, so a caller has to look at the name to
    // tell.
    const PresetDataId none = controller->ReadPresetIdByKey(9999);
    EXPECT_EQ(none.mName, "");
    EXPECT_EQ(none.mVariationIndex, 0);
    EXPECT_EQ(controller->GetPresetPathByKey("1 OR 1=1"), quoted);   // read as the number 1

    controller->UpdateLastOpenTime(quoted);
    EXPECT_NE(Sql("SELECT COALESCE(time_last_open, '') FROM Preset_Id"), "");
}

TEST_F(BrowsingTest, FavouritesGoToUserFilesAndTheDatabase)
{
    const std::string key = Sql("SELECT key_id FROM Preset_Id WHERE name = 'Beta'");
    // An empty key names no preset and is refused.
    EXPECT_FALSE(controller->SetFavorite("", true, false, -1, true));
    EXPECT_TRUE(controller->SetFavorite(key, true, true, -1, true));
    EXPECT_EQ(Sql("SELECT favorite FROM Preset_Id WHERE name = 'Beta'"), "1");
    // The row in memory shows the flag at once, without a new query.
    EXPECT_TRUE(Rows()[1].id.mIsFavorite);
    PresetData reread;
    // A user preset keeps the flag in its own file. A factory preset's file is left as it is and
    // the flag goes to a side file, as a later test shows.
    ASSERT_TRUE(ReadPresetFile(paths[1], reread, 0));
    EXPECT_TRUE(reread.mId.mIsFavorite);
    EXPECT_EQ(manager.events.back(), "Preset/Liked");

    // Setting the library filter queries the list by itself; no filterPresetList is needed before
    // the rows are read.
    controller->SetLibraryFilter(Library::Liked, false);
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_EQ(Rows()[0].id.mName, "Beta");
    EXPECT_TRUE(controller->SetFavorite(key, false, false, 0, true));
    EXPECT_TRUE(Rows().empty());   // the liked page was queried again

    // Leaves the row with a path where no file is, so the flag has nowhere to be written and the
    // call answers false.
    Sql("UPDATE Preset_Id SET file_path = '/nowhere/Beta' WHERE name = 'Beta'");
    EXPECT_FALSE(controller->SetFavorite(key, true, false, -1, true));
}

TEST_F(BrowsingTest, DeletingSelectedPresetsSelectsTheNextRow)
{
    controller->LoadPresetAtIndex(4);   // Gamma, the last row
    controller->GetModel().mSelectedRows = {4};
    controller->DeleteSelectedPresets();
    EXPECT_FALSE(fs::exists(paths[2]));
    ASSERT_EQ(Rows().size(), 4u);
    // Row 4 was the last one, so no row moves up into its place; the selection falls back to row
    // 3, the new last row, which is Epsilon.
    EXPECT_EQ(controller->GetModel().mSelectedRows, std::vector<int32_t>{3});
    EXPECT_EQ(CurrentName(), "Epsilon");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Preset_Id WHERE name = 'Gamma'"), "0");
}

// Selected presets whose files the disk keeps (their bank's folder mounted read-only) stay listed,
// the answer says which file and why, and the current preset is not loaded again.
TEST_F(BrowsingTest, SelectedPresetsWhoseFilesStayStayListedAndTheCurrentOneStaysLoaded)
{
    controller->LoadPresetAtIndex(4);   // Gamma, the last row
    // Counted after Gamma's own load, so that a load caused by the failed deletion shows as a
    // difference.
    const size_t loads = manager.loadedPaths.size();
    // Removing a file writes to the folder that holds it, so it is the bank's folder that is made
    // read-only. The fault is declared const for the rest of the test and ends with it.
    const DiskFault fault(fs::path(paths[2]).parent_path(), DiskFaultKind::ReadOnly, folder.Path());
    if (!fault.IsInPlace())
        GTEST_SKIP() << fault.Problem();
    controller->GetModel().mSelectedRows = {4};
    EXPECT_EQ(controller->DeleteSelectedPresets(),
              "1 preset stays listed, as its file stays: cannot remove " + paths[2] + ": Read-only file system");
    EXPECT_TRUE(fs::exists(paths[2]));
    EXPECT_EQ(Rows().size(), 5u);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Preset_Id WHERE name = 'Gamma'"), "1");
    EXPECT_EQ(manager.loadedPaths.size(), loads);
    EXPECT_EQ(CurrentName(), "Gamma");
}

TEST_F(BrowsingTest, DeleteNeverRemovesFilesOutsideThePresetsRoot)
{
    TempFolder outside;
    const std::string victim = outside.File("victim");
    std::ofstream(victim) << "keep";
    const std::string key = Sql("SELECT key_id FROM Preset_Id WHERE name = 'Alpha'");
    // The file stays, and so does the row that names it.
    const auto [ok, removed] = controller->DeletePreset(key, victim);
    // The key is Alpha's real one, so it is the path that gets the call refused. The first value
    // tells whether the deletion succeeded, the second whether something was removed.
    EXPECT_FALSE(ok);
    EXPECT_FALSE(removed);
    EXPECT_TRUE(fs::exists(victim));
    const auto [ok2, removed2] = controller->DeletePreset(Sql("SELECT key_id FROM Preset_Id WHERE name = 'Beta'"), paths[1]);
    EXPECT_TRUE(ok2);
    EXPECT_TRUE(removed2);
    // The inner query sorts the names before group_concat joins them. Only Beta is missing;
    // Alpha's row has outlived the refused call.
    EXPECT_EQ(Sql("SELECT group_concat(name, ',') FROM (SELECT name FROM Preset_Id ORDER BY name)"), "Alpha,Delta,Epsilon,Gamma");
}

TEST_F(BrowserControllerTest, SaveChecks)
{
    // Not initialized: the save checks work from the manager's current preset and need no index.
    MakeController();
    struct Case
    {
        const char* label;
        int32_t instrument;
        int32_t mode;
        bool factory;
        const char* name;
        bool soundDesign;
        int32_t requestedPart;
        int32_t partAfter;
        const char* savedName;
        bool saveAs;
    };
    // A part is kept only for a multi, which is instrument 60 in mode 1. In mode 0 a request for
    // part 2 becomes part 1, and on instrument 37 it becomes 0, the preset itself. Parts count
    // from 1, so part 2 takes its name from the second child. Saving under a new name is required
    // for a factory preset outside sound design and for a preset without a name.
    const Case cases[] = {
        {"user preset", 37, 0, false, "Mine", false, 0, 0, "Mine", false},
        {"factory preset", 37, 0, true, "Shipped", false, 0, 0, "Shipped", true},
        {"factory preset, sound design", 37, 0, true, "Shipped", true, 0, 0, "Shipped", false},
        {"no name", 37, 0, false, "", false, 0, 0, "", true},
        {"part 2 of a multi", 60, 1, false, "Multi", false, 2, 2, "Part 2", false},
        {"single on the multi instrument", 60, 0, false, "Multi", false, 2, 1, "Part 1", false},
        {"part asked on another instrument", 37, 1, false, "Mine", false, 2, 0, "Mine", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        PresetData current;
        current.mId.mInstrument = c.instrument;
        current.mId.mMode = c.mode;
        current.mId.mIsFactory = c.factory;
        current.mId.mName = c.name;
        current.mId.mBank = "Bank";
        // Each case gets both children, singles too, so the part is chosen by instrument and mode
        // and not by whether children exist.
        for (const char* part : {"Part 1", "Part 2"})
        {
            PresetDataId child;
            child.mName = part;
            child.mBank = "Bank";
            current.mChildren.push_back(child);
        }
        manager.SetCurrent(current, "");
        manager.soundDesign = c.soundDesign;
        PresetSaveRequest request;
        request.partIndex = c.requestedPart;
        // The request goes both ways: PrepareSave reads the part asked for and writes back the
        // part it settled on and whether a new name is required.
        const PresetDataId saved = controller->PrepareSave(request);
        EXPECT_EQ(saved.mName, c.savedName);
        EXPECT_EQ(request.partIndex, c.partAfter);
        EXPECT_EQ(request.saveAsRequired, c.saveAs);
        // Depends on the factory flag and the sound design mode alone: the preset without a name
        // may be saved, although it needs a name first.
        EXPECT_EQ(controller->CanSaveCurrentPreset(), !c.factory || c.soundDesign);
    }
}

TEST_F(BrowserControllerTest, WildcardAndBrowsingAnnouncements)
{
    MakeController();
    struct Case
    {
        const char* first;
        const char* second;
        const char* wildcard;
    };
    // An empty extension drops out together with its separator, so no stray "*." or ";" is left.
    for (const Case& c : {Case{"a", "b", "*.a;*.b"}, Case{"a", "", "*.a"}, Case{"", "b", "*.b"}, Case{"", "", ""}})
    {
        controller->SetFileExtensions(c.first, c.second);
        controller->UpdateFileWildcard();
        EXPECT_EQ(controller->GetFileWildcard(), c.wildcard);
    }
    // The controller remembers the category it last announced. The second call stays in "Types"
    // and gives only the value; the third changes to "Styles" and names the category again.
    EXPECT_EQ(controller->AnnounceBrowsing("Bass", "Types"), "Browsing Types, Bass");
    EXPECT_EQ(controller->AnnounceBrowsing("Lead", "Types"), "Lead");
    EXPECT_EQ(controller->AnnounceBrowsing("Warm", "Styles"), "Browsing Styles, Warm");
}

TEST_F(BrowserControllerTest, BankOperationsRefreshPanelsAndList)
{
    WriteOwnPreset(false, "Mine", "One");
    WriteOwnPreset(false, "Mine", "Two");
    WriteOwnPreset(false, "Other", "Three");
    MakeController().Initialize(true, false, false);
    controller->filterPresetList(true, true);
    ASSERT_EQ(controller->GetFilters().mPresetList.size(), 3u);

    const int before = controller->refreshes;
    // Three refusals: the bank named "Factory", a bank that does not exist, and a new name that
    // another bank already has. None of them may refresh the panels, which the unchanged count
    // shows.
    EXPECT_FALSE(controller->DeletePack("Factory"));
    EXPECT_FALSE(controller->DeletePack("Nothing"));
    EXPECT_FALSE(controller->RenamePack("Other", "Mine"));
    EXPECT_EQ(controller->refreshes, before);

    EXPECT_TRUE(controller->DeletePack("Mine"));
    EXPECT_GT(controller->refreshes, before);
    // Both presets of "Mine" went with their bank, and the list was queried again by the deletion
    // itself.
    ASSERT_EQ(controller->GetFilters().mPresetList.size(), 1u);
    EXPECT_EQ(controller->GetFilters().mPresetList[0].id.mName, "Three");
    EXPECT_EQ(Sql("SELECT name FROM Packs ORDER BY name;"), "Other");

    // The quote in the new name would end a text literal if the name were pasted into the SQL.
    EXPECT_TRUE(controller->RenamePack("Other", "Bank's"));
    ASSERT_EQ(controller->GetFilters().mPresetList.size(), 1u);
    EXPECT_EQ(controller->GetFilters().mPresetList[0].id.mBank, "Bank's");
    EXPECT_TRUE(boost::filesystem::exists(folder.Path() / PresetBrowserController::kOwnInstrumentFolder / "User" / "Bank's" / "Three"));
}

namespace
{
// Reads in binary mode, so that line ends are compared as they are stored. A file that cannot be
// opened gives an empty string.
std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}
} // namespace

TEST_F(BrowserControllerTest, LikingAFactoryPresetKeepsItsFileAndSurvivesARebuiltDatabase)
{
    const std::string shipped = WriteOwnPreset(true, "Factory", "Shipped");
    const std::string before = FileBytes(shipped);
    MakeController().Initialize(true, false, false);
    RecordingToolbar toolbar;
    controller->setToolbarComponent(&toolbar);
    const std::string key = Sql("SELECT key_id FROM Preset_Id WHERE name = 'Shipped'");

    ASSERT_TRUE(controller->SetFavorite(key, true, true, -1, true));
    EXPECT_EQ(FileBytes(shipped), before);
    EXPECT_TRUE(fs::exists(GetFavoriteSideCarPath(shipped)));
    EXPECT_EQ(toolbar.likeStates, std::vector<bool>{true});
    // No preset has been loaded in this test, and the manager's current preset still takes the
    // flag.
    EXPECT_TRUE(manager.GetCurrentPreset().mId.mIsFavorite);

    // A database built anew reads the flag back from the side file.
    controller.reset();
    // The controller that had the database open is destroyed before its file is removed. The next
    // start then has to index each preset again.
    fs::remove(DatabasePath());
    MakeController().Initialize(true, false, false);
    EXPECT_EQ(Sql("SELECT favorite FROM Preset_Id WHERE name = 'Shipped'"), "1");

    // The key is looked up again, since the rebuilt database has numbered its rows on its own.
    controller->SetFavorite(Sql("SELECT key_id FROM Preset_Id WHERE name = 'Shipped'"), false, false, -1, true);
    EXPECT_EQ(FileBytes(shipped), before);
    PresetDataId reread;
    // The preset file has the same bytes as at the start, so the flag read here reflects what the
    // side file says.
    ASSERT_TRUE(ReadPresetId(shipped, reread, 0));
    EXPECT_FALSE(reread.mIsFavorite);

    // A row that missed its side file's change (a crash between the two) follows the side file at
    // the next start, although the preset file itself has not changed.
    Sql("UPDATE Preset_Id SET favorite = 1 WHERE name = 'Shipped'");
    controller.reset();
    MakeController().Initialize(true, false, false);
    EXPECT_EQ(Sql("SELECT favorite FROM Preset_Id WHERE name = 'Shipped'"), "0");
}
