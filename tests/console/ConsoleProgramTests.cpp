// The stand-alone programs a user drives the console with: lumo-render plays the product live as
// the stand-alone application, lumo-console sends it commands, and the note it sent is in the file.
#include "ConsoleFixture.h"
#include "RunProgram.h"

#include "tests/common/AudioTestUtils.h"

#include <filesystem>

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
} // namespace
} // namespace ConsoleTest
