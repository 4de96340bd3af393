/*
 * Checks where Resources looks for files, what it logs when a file is missing and how shared
 * libraries are located. The static functions take their folders as arguments, so they are tested
 * against exact lists and small trees made with TempDir. The tests that go through GetInstance
 * work on one object for the whole process, so a folder added by one test is still listed for the
 * next one run in that process. Checks on the front entries therefore need a process in which
 * nothing was added earlier.
 */
#include "LogTestSupport.h"

#include "basictools/PathUtils.h"
#include "basictools/Resources.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

using Corvane::Resources;

namespace
{

// This test program runs from <working copy>/<build>/out/bin: where it lies now, not where it was
// built (a build folder may be moved, or copied out of the tree).
bool BuiltInsideTheWorkingCopy()
{
    // The error_code overloads keep a missing path from throwing; an error on either side makes
    // the answer false, which skips the test that asks.
    std::error_code programError, rootError;
    const auto program = std::filesystem::canonical(Corvane::GetDyLibFullPath(), programError);
    const auto root = std::filesystem::canonical(LUMO_SOURCE_DIR, rootError);
    // Four steps up from <copy>/<build>/out/bin/program: bin, out, build, then the working copy.
    // Both sides are canonical, so a symbolic link cannot make equal folders look different.
    return !programError && !rootError && program.parent_path().parent_path().parent_path().parent_path() == root;
}

// Runs the body with the process's current folder moved elsewhere.
class CurrentFolder
{
public:
    // mOld is read in the initializer list, before the body moves the process. The current folder
    // belongs to the whole process, so other threads see the move too.
    explicit CurrentFolder(const std::string& folder) : mOld(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~CurrentFolder() { std::filesystem::current_path(mOld); }

private:
    std::filesystem::path mOld;
};

} // namespace

TEST(ResourceFolders, SearchOrderForABundleAndForAPlainFile)
{
    const auto bundle = Resources::MakeSearchFolders("/R/build/out/lib/Lumo V.vst3/Contents/x86_64-linux/Lumo V.so",
                                                     "/home/u/.local/share", "Lumo V", false);
    // The library's own folder comes first, then the one holding the bundle, then
    // Contents/Resources, each followed by its resources subfolder. /R is reached by going up from
    // lib through out and build. The user's data folder comes last.
    const std::vector<std::string> expectedBundle = {
        "/R/build/out/lib/Lumo V.vst3/Contents/x86_64-linux/",
        "/R/build/out/lib/Lumo V.vst3/Contents/x86_64-linux/resources/",
        "/R/build/out/lib/",
        "/R/build/out/lib/resources/",
        "/R/build/out/lib/Lumo V.vst3/Contents/Resources/",
        "/R/build/out/lib/Lumo V.vst3/Contents/Resources/resources/",
        "/R/data/resources/",
        "/R/build/out/lib/data/resources/",
        "/home/u/.local/share/Corvane/Lumo V/",
        "/home/u/.local/share/Corvane/Lumo V/resources/",
    };
    EXPECT_EQ(bundle, expectedBundle);

    const auto plain = Resources::MakeSearchFolders("/R/build/out/bin/tool", "/d", "", false);
    EXPECT_EQ(plain[0], "/R/build/out/bin/");
    // The tree's data folder is entry 7 here but entry 6 for the bundle, while the user's folder
    // is entry 8 in both.
    EXPECT_EQ(plain[7], "/R/data/resources/");
    EXPECT_EQ(plain[8], "/d/Corvane//");   // no product name: the separators stay
    for (const std::string& folder : plain)
        EXPECT_FALSE(folder.empty());   // the current folder is never an entry
}

TEST(ResourceFolders, SearchFileTriesBaseThenListInOrder)
{
    TempDir tree;
    tree.Write("first/only_first.txt", "1");
    tree.Write("second/only_first.txt", "2");
    tree.Write("second/only_second.txt", "2");
    tree.Write("base/in_base.txt", "b");
    tree.Write("second/in_base.txt", "2");
    const std::string base = tree / "base/";
    // Folders carry a trailing slash because SearchFile hands back the matching entry as it
    // stands, ready to have the file name appended.
    const std::vector<std::string> list = {tree / "first/", tree / "second/"};

    struct Case
    {
        const char* name;
        std::string folder;
        bool found;
    };
    // Two names exist twice on purpose: in_base.txt must come from base although second/ has it,
    // and only_first.txt from first/ because it precedes second/ in the list.
    const Case cases[] = {
        {"in_base.txt", base, true},
        {"only_first.txt", tree / "first/", true},
        {"only_second.txt", tree / "second/", true},
        {"nowhere.txt", "unchanged", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Filled in beforehand so that a miss shows that SearchFile leaves the caller's folder
        // alone.
        std::string folder = "unchanged";
        EXPECT_EQ(Resources::SearchFile(c.name, folder, true, base, list, false), c.found);
        EXPECT_EQ(folder, c.folder);
    }
    std::string folder = "x";
    // An absolute name is found without the list, and the folder comes back empty, so folder plus
    // name still gives the right path.
    EXPECT_TRUE(Resources::SearchFile(tree / "first/only_first.txt", folder, true, base, list, false));
    EXPECT_EQ(folder, "");
    EXPECT_FALSE(Resources::SearchFile("~/surely/not/here", folder, true, base, list, true));
}

TEST_F(LogFixture, MissingFilesAreReportedWithEveryTriedPath)
{
    // Colours are off so that the log lines can be compared as plain text; the Take that follows
    // drops whatever was logged up to then.
    Configure("LogInRelease 1\nLogOutputColors 0\ndescription info\n");
    Take();
    TempDir tree;
    std::filesystem::create_directories(tree / "a");
    // Only a/ exists, yet b/gone.xml must be reported as well: the message names the paths tried,
    // not the folders present. The empty base adds no line.
    const std::vector<std::string> list = {tree / "a/", tree / "b/"};
    std::string folder;
    EXPECT_FALSE(Resources::SearchFile("gone.xml", folder, true, "", list, false));
    const std::string logged = Take();
    EXPECT_NE(logged.find("| warning | [CONF] File not found on " + (tree / "a/gone.xml") + "\n" +
                          (tree / "b/gone.xml") + "\n"),
              std::string::npos)
        << logged;
    // The last argument silences the report, so nothing at all is logged for this miss.
    EXPECT_FALSE(Resources::SearchFile("gone.xml", folder, false, "", list, true));
    EXPECT_EQ(Take(), "");
    EXPECT_FALSE(Resources::SearchFile("/gone/for/good", folder, false, "", list, false));
    EXPECT_NE(Take().find("| info    | [CONF] File not found: /gone/for/good\n"), std::string::npos);
}

TEST(ResourceFolders, AddedFoldersComeFirstAndOnlyOnce)
{
    Resources* resources = Resources::GetInstance();
    TempDir tree;
    tree.Write("one/shared.txt", "1");
    tree.Write("two/shared.txt", "2");
    resources->AddNewResourcesPath(tree / "one");
    resources->AddNewResourcesPath(tree / "two");
    // Adding a folder again neither moves it nor lists it twice: one/ stays ahead of two/. The
    // paths are given without a final slash and stored with one.
    resources->AddNewResourcesPath(tree / "one");
    const auto folders = resources->GetSearchFolders();
    EXPECT_EQ(folders[0], tree / "one/");
    EXPECT_EQ(folders[1], tree / "two/");
    EXPECT_EQ(std::count(folders.begin(), folders.end(), tree / "one/"), 1);
    EXPECT_EQ(resources->GetResourcesFolder(), tree / "one/");

    std::string path;
    ASSERT_TRUE(resources->FindFile("shared.txt", path, true, false));
    EXPECT_EQ(path, tree / "one/shared.txt");
    // Making two/ the resources folder puts it ahead of the added ones, so the same name now
    // resolves to the other copy.
    resources->SetResourcesFolder(tree / "two");
    ASSERT_TRUE(resources->FindFile("shared.txt", path, true, false));
    EXPECT_EQ(path, tree / "two/shared.txt");

    const size_t before = resources->GetSearchFolders().size();
    // An empty path must not become an entry, since it would stand for the current folder.
    resources->AddNewResourcesPath("");
    EXPECT_EQ(resources->GetSearchFolders().size(), before);
}

TEST(ResourceFolders, WorkingCopyFoldersAreFound)
{
    if (!BuiltInsideTheWorkingCopy())
        GTEST_SKIP() << "build folder is not directly inside the working copy";
    const std::string root = LUMO_SOURCE_DIR;
    const auto folders = Resources::GetInstance()->GetSearchFolders();
    EXPECT_NE(std::find(folders.begin(), folders.end(), root + "/data/resources/"), folders.end());
    EXPECT_EQ(Resources::GetBinaryFolder(), root);
    // Where a Shared folder is installed for the program, the result may be that one, so the
    // working copy's is expected only on machines without it.
    const std::string installedShared = Resources::GetInstance()->GetProgramDataFolder() + "/Corvane/Shared/";
    if (!std::filesystem::exists(installedShared))
    {
        EXPECT_EQ(Resources::GetSharedFolder(), root + "/data/Shared/");
    }
    EXPECT_EQ(Resources::GetSharedPacksImagesFolder(), Resources::GetSharedFolder() + "images/norl8_images/packs");
}

TEST(ResourceFolders, ProductNameAndTestBinaryChecks)
{
    Resources* resources = Resources::GetInstance();
    EXPECT_EQ(resources->GetProductName(), "basictools_tests");
    EXPECT_FALSE(resources->IsUiLibraryTestBinary());
    EXPECT_FALSE(resources->IsWrapperTestBinary());

    std::string folder;
    // The result tells whether a data folder was stepped over, and the folder is set either way:
    // /R/data gives /R, while /R/gui stays whole.
    EXPECT_TRUE(resources->GetFileFolderSkippingData("/R/data/file.xml", folder));
    EXPECT_EQ(folder, "/R");
    EXPECT_FALSE(resources->GetFileFolderSkippingData("/R/gui/file.xml", folder));
    EXPECT_EQ(folder, "/R/gui");
}

TEST(ResourceFolders, SystemLibrariesAreFoundUnderTheirInstalledNames)
{
    EXPECT_EQ(Resources::LibraryFileName("libsqlite"), "libsqlite3.so.0");
    EXPECT_EQ(Resources::LibraryFileName("libsndfile"), "libsndfile.so.1");
    EXPECT_EQ(Resources::LibraryFileName("libHubMidiSend"), "libHubMidiSend.so");
    // These lookups run against the real system, so both libraries have to be installed for the
    // test to pass.
    for (const char* name : {"libsqlite", "libsndfile"})
    {
        SCOPED_TRACE(name);
        const std::string path = Resources::GetLibraryFilePath(name);
        EXPECT_EQ(path.front(), '/');
        EXPECT_EQ(Corvane::GetFileNameFromPath(path), Resources::LibraryFileName(name));
        EXPECT_TRUE(std::filesystem::exists(path));
    }
}

TEST(ResourceFolders, TheCurrentFolderIsNeverSearched)
{
    TempDir stray;
    stray.Write("libstray.so", "not a library");
    stray.Write("stray.conf", "LogInRelease 1\n");
    stray.Write("Shared/libstray.so", "not a library");
    // A folder literally named "~" catches a lookup that takes the tilde as a plain name below the
    // current folder.
    stray.Write("~/home.conf", "LogInRelease 1\n");
    // Declared after stray, so it is destroyed first: the process leaves the folder before TempDir
    // removes it.
    CurrentFolder inside(stray.Path());
    std::string path;
    EXPECT_FALSE(Resources::GetInstance()->FindFile("stray.conf", path, false, true));
    EXPECT_FALSE(Resources::GetInstance()->FindFile("~/home.conf", path, false, true));
    try
    {
        // A library that is not found is reported by an exception, so the next line is reached
        // only when the search wrongly succeeds.
        Resources::FindLibraryFolder("libstray");
        ADD_FAILURE() << "found a library in the current folder";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "ERROR : unable to find libstray folder");
    }
}
