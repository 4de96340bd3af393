// The stand-alone programs a user drives the console with: lumo-render plays the product live as
// the stand-alone application, lumo-console sends it commands, and the note it sent is in the file;
// each says when the console is not there to drive, and why.
#include "ConsoleFixture.h"
#include "RunProgram.h"

#include "tests/common/AudioTestUtils.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace ConsoleTest
{
namespace
{
using Corvane::IPC::Test::WaitFor;

TEST(ConsolePrograms, ANoteSentFromTheTerminalIsInTheLiveRender)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("lumo-console-live-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string wav = (folder / "live.wav").string();
    ProductTest::RunningProgram render;
    ASSERT_TRUE(render.Start({LUMO_RENDER_TOOL, "--plugin", LUMO_PRODUCT_BUNDLE, "--console", "10", "-o", wav}, {},
                             (folder / "render.log").string()));
    ASSERT_TRUE(ConnectToConsole()) << "the live render's console does not answer";

    std::string output;
    EXPECT_EQ(ProductTest::RunProgram({LUMO_CONSOLE_TOOL, "note on 0 C3 100", "help next"}, {}, output), 0) << output;
    EXPECT_EQ(output, "\nnext :\n    load the next preset in the main slot.\n");

    ASSERT_TRUE(WaitFor([&] { return !render.IsRunning(); }, std::chrono::seconds(120)));
    EXPECT_EQ(render.GetExitStatus(), 0);
    Corvane::Test::AudioBuffer audio;
    ASSERT_TRUE(Corvane::Test::ReadWav(wav, audio));
    EXPECT_GT(Corvane::Test::Peak(audio.interleaved), 0.01);
    std::filesystem::remove_all(folder);

    // Without an instance the terminal says so.
    output.clear();
    EXPECT_EQ(ProductTest::RunProgram({LUMO_CONSOLE_TOOL, "--socket", (folder / "none").string(), "help"}, {}, output), 1);
}
// A folder for a console's socket that every user may reach, as /tmp is.
class SharedFolder
{
public:
    SharedFolder()
    {
        char pattern[] = "/tmp/lumo-console-shared-XXXXXX";
        if (::mkdtemp(pattern) != nullptr)
            mPath = pattern;
        std::filesystem::permissions(mPath, std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
    }
    ~SharedFolder() { std::filesystem::remove_all(mPath); }
    std::string Lock() const { return mPath + "/Corvane.Lumo V.control.lock"; }
    std::string Environment() const { return "LUMO_CONSOLE_SOCKET_FOLDER=" + mPath; }

    std::string mPath;
};

std::string Contents(const std::string& inPath)
{
    std::ifstream file(inPath);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A live render whose console cannot listen says why and stops, before it plays.
TEST(ConsolePrograms, ALiveRenderWhoseConsoleCannotListenSaysWhy)
{
    const struct
    {
        const char* what;
        bool rootOnly;
        std::function<std::string(const SharedFolder&)> prepare;   // the socket folder
        std::vector<std::string> said;
    } cases[] = {
        {"another user's lock file", true,
         [](const SharedFolder& inFolder) {
             std::ofstream(inFolder.Lock()).flush();
             EXPECT_EQ(::chown(inFolder.Lock().c_str(), 65534, 65534), 0);
             return inFolder.mPath;
         },
         {"the console cannot listen", "belongs to another user (id 65534)", "LUMO_CONSOLE_SOCKET_FOLDER"}},
        {"a folder that is not there", false, [](const SharedFolder& inFolder) { return inFolder.mPath + "/missing"; },
         {"the console cannot listen", "cannot open " + std::string("/tmp/lumo-console-shared-")}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.rootOnly && ::geteuid() != 0)
            continue;   // only root gives a file to another user
        SharedFolder folder;
        const std::string socketFolder = c.prepare(folder);
        std::string output;
        EXPECT_EQ(ProductTest::RunProgram({LUMO_RENDER_TOOL, "--plugin", LUMO_PRODUCT_BUNDLE, "--console", "30", "-o",
                                           folder.mPath + "/live.wav"},
                                          {"LUMO_CONSOLE_SOCKET_FOLDER=" + socketFolder}, output),
                  1)
            << output;
        for (const std::string& part : c.said)
            EXPECT_NE(output.find(part), std::string::npos) << output;
        EXPECT_FALSE(std::filesystem::exists(folder.mPath + "/live.wav")) << "it played";
    }
}

// A live render whose console's name another console of the same user serves says that it waits,
// plays, and takes the console over once that one lets it go.
TEST(ConsolePrograms, ALiveRenderWaitingForAnotherConsoleSaysSoAndTakesOver)
{
    SharedFolder folder;
    const int held = ::open(folder.Lock().c_str(), O_CREAT | O_RDONLY | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    const std::string log = folder.mPath + "/render.log";
    ProductTest::RunningProgram render;
    ASSERT_TRUE(render.Start({LUMO_RENDER_TOOL, "--plugin", LUMO_PRODUCT_BUNDLE, "--console", "60", "-o",
                              folder.mPath + "/live.wav"},
                             {folder.Environment()}, log));
    EXPECT_TRUE(WaitFor([&] { return Contents(log).find("playing for") != std::string::npos || !render.IsRunning(); },
                        std::chrono::seconds(120)));
    EXPECT_NE(Contents(log).find("the console does not listen yet: another process of yours serves"), std::string::npos)
        << Contents(log);
    ::close(held);
    std::string output;
    EXPECT_TRUE(WaitFor([&] {
        output.clear();
        return ProductTest::RunProgram({LUMO_CONSOLE_TOOL, "help next"}, {folder.Environment()}, output) == 0;
    }, std::chrono::seconds(60))) << output;
    EXPECT_EQ(output, "next :\n    load the next preset in the main slot.\n");
}

// Another user's console, as a user's lumo-console meets it: named as such, with the way to a
// console of one's own.
TEST(ConsolePrograms, AnotherUsersConsoleIsSaidToBeTheirs)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run as another user";
    SharedFolder folder;
    const std::string log = folder.mPath + "/render.log";
    ProductTest::RunningProgram render;
    ASSERT_TRUE(render.Start({LUMO_RENDER_TOOL, "--plugin", LUMO_PRODUCT_BUNDLE, "--console", "60", "-o",
                              folder.mPath + "/live.wav"},
                             {folder.Environment()}, log));
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(folder.mPath + "/Corvane.Lumo V.control") || !render.IsRunning(); },
                        std::chrono::seconds(120)))
        << Contents(log);
    ASSERT_TRUE(render.IsRunning()) << Contents(log);
    // A copy the other user can run wherever the build lies.
    const std::string console = folder.mPath + "/lumo-console";
    std::filesystem::copy_file(LUMO_CONSOLE_TOOL, console);
    std::string output;
    EXPECT_EQ(ProductTest::RunProgram({"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", console,
                                       "help"},
                                      {folder.Environment()}, output),
              1);
    EXPECT_NE(output.find("is another user's (id 0)"), std::string::npos) << output;
    EXPECT_NE(output.find("LUMO_CONSOLE_SOCKET_FOLDER"), std::string::npos) << output;
}
} // namespace
} // namespace ConsoleTest
