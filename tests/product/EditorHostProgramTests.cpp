// The product's editor opened, shown and closed by a host of its own process that keeps Xlib's
// default error handler (an X error ends it), on a fresh X server without a window manager: the
// server has only the atoms the host and the plug-in create.

#include "ProductBundle.h"
#include "RunProgram.h"

#include "tests/uitest/Xvfb.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace ProductTest;

TEST(EditorHostProgram, OpensShowsAndClosesTheEditorOnABareServerWithoutAnXError)
{
    Corvane::Test::XvfbServer server;
    std::string error;
    ASSERT_TRUE(server.Start(1280, 1024, error)) << error;
    const std::filesystem::path data = std::filesystem::temp_directory_path() /
                                       ("lumo-editor-host-" + std::to_string(::getpid()));
    std::string output;
    // Twice: the second opening builds its windows on the connection the first one opened.
    const int status = RunProgram({LUMO_EDITOR_HOST_TOOL, "--times", "2", "--hold-ms", "500", ProductBundle()},
                                  {"DISPLAY=" + server.GetDisplayName(), "XDG_DATA_HOME=" + (data / "data").string(),
                                   "XDG_CONFIG_HOME=" + (data / "config").string()},
                                  output);
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("editor opened, shown and closed 2 time(s)"), std::string::npos) << output;
    EXPECT_EQ(output.find("X Error"), std::string::npos) << output;
}
