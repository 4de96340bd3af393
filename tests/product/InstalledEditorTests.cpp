// The bundle as `cmake --install` stages it (DESTDIR, for one user whose home folder is the test's
// own), opened from there in the VST3 SDK's editor host without and with a window manager: the
// editor finds the content the build made (fonts, pictures), paints, makes no X error (that host
// keeps Xlib's default handler, which ends it on one) and the host closes with exit status 0.
// Skipped when the host is not beside the checkout (LUMO_VALIDATOR_TOOLS names another folder).

#include "InstallSupport.h"
#include "ProductBundle.h"
#include "SdkEditorHost.h"

#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace ProductTest;
namespace fs = std::filesystem;

namespace
{

class InstalledEditor : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        if (const std::string why = SdkEditorHost::SkipReason(); !why.empty())
            GTEST_SKIP() << why;
        fs::remove_all(mBase);
        fs::create_directories(mHome);
        ASSERT_EQ(Install(mHome, {"DESTDIR=" + mStage.string(), "HOME=" + mHome.string()}), "");
    }
    void TearDown() override
    {
        if (fs::exists(mStage))
        {
            EXPECT_EQ(Uninstall(mStaged), "");
        }
        fs::remove_all(mBase);
    }

    const fs::path mBase = fs::path(LUMO_BINARY_DIR) / ("installed-editor-" + std::to_string(::getpid()));
    const fs::path mHome = mBase / "home";
    const fs::path mStage = mBase / "stage";
    const fs::path mStaged = mStage / mHome.relative_path();
    const fs::path mBundle = mStaged / ".vst3" / "Lumo V.vst3";
};

} // namespace

TEST_P(InstalledEditor, OpensInTheSdkEditorHostAndClosesWithExitStatusZero)
{
    ASSERT_EQ(Differences(ProductBundle(), mBundle), std::vector<std::string>{}) << "the host runs what the build made";
    SdkEditorHost host;
    std::string error;
    ASSERT_TRUE(host.Start(GetParam(), 1920, 1200, error, {{}, mBundle.string(), {}, {}})) << error;
    const Window window = host.WaitForPaintedEditor();
    ASSERT_NE(window, 0u) << "no editor painted in the host's window:\n" << host.Output();
    const juce::Image picture = host.Capture(window);
    EXPECT_FALSE(Corvane::Test::SavePicture(picture, "product", std::string("installed-editor-") + (GetParam() ? "openbox" : "bare"))
                     .empty());
    EXPECT_EQ(picture.getWidth(), 1200);
    EXPECT_EQ(host.CloseAndWait(window), 0) << host.Output();
    EXPECT_EQ(host.Output().find("X Error"), std::string::npos) << host.Output();
    EXPECT_TRUE(fs::is_empty(mHome)) << "the install wrote outside its stage";
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutWindowManager, InstalledEditor, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& inInfo) { return inInfo.param ? "Openbox" : "Bare"; });
