/*
 * Runs the path helpers over tables of input and expected text, then checks the special folder
 * lookup, the two queries for the program's own path and DynamicLibrary. The folder test rewrites
 * HOME and XDG_DATA_HOME, which belong to the whole process, so it saves them first and sets them
 * again last. DynamicLibrary is driven through Open and GetSymbol, with handle and lastError read
 * to see what a failure leaves behind.
 */
#include "basictools/DynamicLibrary.h"
#include "basictools/PathUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

using namespace Corvane;

TEST(Paths, ParentFolderFileNameAndExtensions)
{
    struct Case
    {
        const char* path;
        const char* parent;
        const char* name;
        const char* withoutExtension;
        const char* extension;
    };
    // With no extension, both extension functions return the whole path, so "/a" gives "/a" twice.
    // Only a dot after the last slash counts ("a.b/c" has none), and the last dot wins:
    // "a/b.tar.gz" splits into "a/b.tar" and ".gz". A backslash is an ordinary character. Trailing
    // slashes make the file name empty but are skipped for the parent, so "/a/b//" still gives
    // "/a".
    const Case cases[] = {
        {"/a/b/c.txt", "/a/b", "c.txt", "/a/b/c", ".txt"},
        {"/a/b/", "/a", "", "/a/b/", "/a/b/"},
        {"/a/b//", "/a", "", "/a/b//", "/a/b//"},
        {"/a", "", "a", "/a", "/a"},
        {"/", "", "", "/", "/"},
        {"", "", "", "", ""},
        {"name", "", "name", "name", "name"},
        {"name\\", "", "name\\", "name\\", "name\\"},
        {"a/b.tar.gz", "a", "b.tar.gz", "a/b.tar", ".gz"},
        {"a.b/c", "a.b", "c", "a.b/c", "a.b/c"},
        {"/x.y/readme", "/x.y", "readme", "/x.y/readme", "/x.y/readme"},
        {"dir/.hidden", "dir", ".hidden", "dir/", ".hidden"},
        {".profile", "", ".profile", "", ".profile"},
        {"file.", "", "file.", "file", "."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(GetParentFolder(c.path), c.parent);
        EXPECT_EQ(GetFileNameFromPath(c.path), c.name);
        EXPECT_EQ(RemoveFileExtension(c.path), c.withoutExtension);
        EXPECT_EQ(GetFileExtension(c.path), c.extension);
    }
    EXPECT_EQ(RemoveLibPrefix("libLumoProcessor"), "LumoProcessor");
    EXPECT_EQ(RemoveLibPrefix("mylib"), "mylib");
    EXPECT_EQ(RemoveLibPrefix("lib"), "");
}

TEST(Paths, SpecialFolders)
{
    const std::string oldHome = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    const char* oldData = std::getenv("XDG_DATA_HOME");
    // The text is copied because setenv and unsetenv may invalidate what getenv returned; oldData
    // itself is used later only for its null test.
    const std::string savedData = oldData != nullptr ? oldData : "";
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/home/u", 1);
    struct Case
    {
        int index;
        const char* expected;
    };
    const Case cases[] = {{0, "/home/u/.local/share/"}, {1, ""}, {2, ""}, {3, "/home/u/Desktop/"},
                          {4, "/home/u/Downloads/"},   {5, "/home/u/"}, {6, "/"}, {7, "/home/u/Documents/"}};
    for (const Case& c : cases)
    {
        std::string out = "previous";
        EXPECT_TRUE(ExpandSpecialFolder(c.index, out)) << c.index;
        EXPECT_EQ(out, c.expected) << c.index;
    }
    std::string out = "kept";
    // An index outside 0 to 7 is refused and leaves the output untouched, whereas 1 and 2 succeed
    // with an empty path.
    EXPECT_FALSE(ExpandSpecialFolder(8, out));
    EXPECT_FALSE(ExpandSpecialFolder(-1, out));
    EXPECT_EQ(out, "kept");

    setenv("XDG_DATA_HOME", "/data/xdg", 1);
    EXPECT_TRUE(ExpandSpecialFolder(SpecialFolder::SystemLibrary, out));
    EXPECT_EQ(out, "/data/xdg/");
    // Without HOME the result starts with a literal tilde.
    unsetenv("HOME");
    EXPECT_TRUE(ExpandSpecialFolder(SpecialFolder::Desktop, out));
    EXPECT_EQ(out, "~/Desktop/");

    setenv("HOME", oldHome.c_str(), 1);
    if (oldData != nullptr)
        setenv("XDG_DATA_HOME", savedData.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

TEST(Paths, OwnFileAndHostExecutable)
{
    char self[4096];
    // readlink writes no terminator, so one byte is held back for it.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
    ASSERT_GT(n, 0);
    self[n] = '\0';
    // The tests link the tools statically, so the code's own file is the executable.
    EXPECT_EQ(GetDyLibFullPath(), self);
    EXPECT_EQ(GetHostFullPath(), self);
}

TEST(DynamicLibrary, OpensLooksUpAndReportsFailures)
{
    {
        // Destroying an object that opened nothing has to work too.
        DynamicLibrary never;
    }
    DynamicLibrary missing;
    EXPECT_FALSE(missing.Open("/no/such/libnothing.so"));
    EXPECT_EQ(missing.handle, nullptr);
    EXPECT_FALSE(missing.lastError.empty());

    DynamicLibrary math;
    ASSERT_TRUE(math.Open("libm.so.6"));
    using Cosine = double (*)(double);
    auto cosine = reinterpret_cast<Cosine>(math.GetSymbol("cos"));
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(math.GetSymbol("no_such_function_here"), nullptr);
    EXPECT_NE(math.lastError.find("no_such_function_here"), std::string::npos);
}
