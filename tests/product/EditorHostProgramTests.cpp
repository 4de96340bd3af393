// The product's editor opened, shown and closed by a host of its own process that keeps Xlib's
// default error handler (an X error ends it), on a fresh X server without a window manager: the
// server has only the atoms the host and the plug-in create. Two instances' editors at once too.

#include "ProductBundle.h"
#include "RunProgram.h"

#include "tests/uitest/Xvfb.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace ProductTest;

namespace
{

// The host program run on a server of its own with its own user folders: its exit status, its
// output appended.
int RunEditorHost(std::vector<std::string> inOptions, int inScreenWidth, std::string& outOutput)
{
    Corvane::Test::XvfbServer server;
    std::string error;
    if (!server.Start(inScreenWidth, 1024, error))
    {
        outOutput += error;
        return -1;
    }
    const std::filesystem::path data = std::filesystem::temp_directory_path() /
                                       ("lumo-editor-host-" + std::to_string(::getpid()));
    inOptions.insert(inOptions.begin(), LUMO_EDITOR_HOST_TOOL);
    inOptions.push_back(ProductBundle());
    const int status = RunProgram(inOptions,
                                  {"DISPLAY=" + server.GetDisplayName(), "XDG_DATA_HOME=" + (data / "data").string(),
                                   "XDG_CONFIG_HOME=" + (data / "config").string()},
                                  outOutput);
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
    return status;
}

} // namespace

TEST(EditorHostProgram, OpensShowsAndClosesTheEditorOnABareServerWithoutAnXError)
{
    std::string output;
    // Twice: the second opening builds its windows on the connection the first one opened.
    EXPECT_EQ(RunEditorHost({"--times", "2", "--hold-ms", "500"}, 1280, output), 0) << output;
    EXPECT_NE(output.find("editor opened, shown and closed 2 time(s)"), std::string::npos) << output;
    EXPECT_EQ(output.find("X Error"), std::string::npos) << output;
}

// Two instances' editors at once, side by side, closed in either order (twice: reopened on the
// connection the first openings made).
TEST(EditorHostProgram, TwoInstancesShowTheirEditorsAndCloseInEitherOrderWithoutAnXError)
{
    for (const bool lastFirst : {false, true})
    {
        SCOPED_TRACE(lastFirst ? "the second closes first" : "the first closes first");
        std::vector<std::string> options{"--instances", "2", "--times", "2", "--hold-ms", "300"};
        if (lastFirst)
            options.push_back("--close-last-first");
        std::string output;
        EXPECT_EQ(RunEditorHost(options, 2560, output), 0) << output;
        EXPECT_NE(output.find("editor opened, shown and closed 2 time(s)"), std::string::npos) << output;
        EXPECT_EQ(output.find("X Error"), std::string::npos) << output;
    }
}
