// The task runner, the selection and the export folder of the sound-design controller.

#include "SoundDesignFixture.h"

#include "basictools/CException.h"

#include <cstdlib>
#include <filesystem>
#include <future>

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::SoundDesignManager;
using namespace Corvane::JuceCorvaneLib::Test;
namespace fs = std::filesystem;

namespace
{
// Keeps the tab of each task-end call in the order the calls came. The vector has no lock, which
// holds only while the controller makes these calls on the test's own thread, from OnStatusTimer
// or from a RunTask that works in place.
struct RecordingObserver : ObserverSoundDesigner
{
    void OnPresetListChanged() override {}
    void OnTaskFinished(const int32_t& tab) override { tabs.push_back(tab); }
    std::vector<int32_t> tabs;
};

struct RecordingBar : ISoundDesignStatusBar
{
    void ShowProgress() override { ++shown; }
    int shown = 0;
};
} // namespace

TEST_F(SoundDesignTest, OneTaskRunsAtATimeAndObserversHearItsEndOnTheTimer)
{
    auto& c = Start();
    RecordingObserver observer;
    RecordingBar bar;
    c.AddObserver(&observer);
    c.SetStatusBar(&bar);
    c.mCurrentTab = 2;

    // The two promises pin the worker inside its body: started proves that it got there, and
    // released keeps it there until release is set. The checks between them therefore see a
    // running task whatever the scheduler does.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> started;
    c.RunTask([&] {
        started.set_value();
        released.wait();
    }, true);
    started.get_future().wait();
    EXPECT_EQ(c.mTaskState.load(), eTask_Running);

    bool secondRan = false;
    // A second task is refused, not queued: its body never runs and the caller learns of it
    // through the warning. secondRan is read only after the first task has ended, so a late run
    // would show up too.
    c.RunTask([&] { secondRan = true; }, true);
    EXPECT_EQ(c.GetMessage(), std::make_pair(std::string("A task is running. Wait or cancel it"), int32_t(eMessage_Warning)));
    EXPECT_FALSE(c.OnStatusTimer());
    release.set_value();
    // Finished cannot slip by unseen, because it lasts until OnStatusTimer tells the observers and
    // sets the state back to idle, and this thread makes that call only after the loop.
    while (c.mTaskState.load() != eTask_Finished)
        std::this_thread::yield();
    EXPECT_TRUE(observer.tabs.empty()) << "the worker never calls the observers";
    // Dropped while the end is not yet told.
    c.RunTask([&] { secondRan = true; }, true);
    EXPECT_TRUE(c.OnStatusTimer());
    // The observer gets the value of mCurrentTab, 2 here. The later run in place adds 1, which
    // gives {2, 1}.
    EXPECT_EQ(observer.tabs, std::vector<int32_t>{2});
    EXPECT_EQ(c.mTaskState.load(), eTask_Idle);
    EXPECT_FALSE(secondRan);
    EXPECT_EQ(bar.shown, 2);

    // In place: the observers hear it at once and the runner is idle again.
    c.mCurrentTab = 1;
    c.RunTask([&] { secondRan = true; }, false);
    EXPECT_TRUE(secondRan);
    EXPECT_EQ(observer.tabs, (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(c.mTaskState.load(), eTask_Idle);
}

TEST_F(SoundDesignTest, AnErrorLeavingATaskBecomesItsMessageAndTheTaskEnds)
{
    auto& c = Start();
    // With no pack name and the result list off, ValidatePack fails on the pack before the missing
    // browser controller matters. Setting the name for the second run lets it get as far as that
    // other error.
    c.mPackName.clear();
    c.mUseResultList = false;
    manager.SetPresetBrowserController(nullptr);
    Run(&SoundDesignerModeController::ValidatePack);
    EXPECT_EQ(c.GetMessage(),
              std::make_pair(std::string("Please select a pack"), int32_t(eMessage_Error)));
    c.mPackName = "Deep Space";
    Run(&SoundDesignerModeController::ValidatePack);
    EXPECT_EQ(c.GetMessage(), std::make_pair(std::string("The preset Browser Controller hasn't been created yet"),
                                             int32_t(eMessage_Error)));
    // Our own error is told without where it was thrown.
    RunBody([] { throw Corvane::CException("the pack's folder cannot be read", __FILE__, __LINE__); });
    EXPECT_EQ(c.GetMessage(), std::make_pair(std::string("the pack's folder cannot be read"), int32_t(eMessage_Error)));
}

TEST_F(SoundDesignTest, ClosingDuringATaskStopsItAtItsNextCheck)
{
    auto& c = Start();
    std::promise<void> started;
    c.RunTask([&] {
        started.set_value();
        while (!c.IsCancelRequested())
            std::this_thread::yield();
    }, true);
    // Without this wait the controller could be destroyed before the body has begun, and the test
    // would not show that a running task is stopped. The body has no other way out than the cancel
    // request.
    started.get_future().wait();
    controller.reset();   // returns once the worker is joined
    SUCCEED();
}

TEST_F(SoundDesignTest, TheSelectionIsThePackOrTheResultList)
{
    WritePreset(CleanPreset("Glass Pad"));
    WritePreset(CleanPreset("Arctic Pad"));
    PresetData other = CleanPreset("Elsewhere");
    other.mId.mBank = "Other Pack";
    WritePreset(other);
    auto& c = Start();
    std::vector<std::string> names;
    for (const auto& id : c.GetPresets())
        names.push_back(id.mName);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Arctic Pad", "Glass Pad"}));

    c.mUseResultList = true;
    // Fills the result list with the presets of both banks, so the count is 3: the two of Deep
    // Space and Elsewhere from Other Pack. The pack name no longer narrows the selection.
    Browser().filterPresetList(true, false);
    EXPECT_EQ(c.GetPresets().size(), 3u);
    c.mUseSelectionOnly = true;
    EXPECT_TRUE(c.GetPresets().empty());
    EXPECT_EQ(c.GetMessage().first, "Unable to get presets from the result list selection");

    // Every factory preset of the product, packs in byte order.
    c.mUseResultList = false;
    names.clear();
    for (const auto& id : c.GetAllPresets())
        names.push_back(id.mBank);
    EXPECT_EQ(names.front(), "Deep Space");
    EXPECT_EQ(names.back(), "Other Pack");
    EXPECT_EQ(c.GetMessage().first, "Getting all presets... ");
}

TEST_F(SoundDesignTest, TheExportFolderIsTheStoredOneElseTheDesktopMadeWhenMissing)
{
    auto& c = Start();
    RecordingBar bar;
    c.SetStatusBar(&bar);
    const std::string chosen = folder.File("chosen");
    c.SetExportFolder(chosen);
    EXPECT_EQ(c.mExportFolder, chosen);
    EXPECT_EQ(c.GetMessage(), std::make_pair("New path : " + chosen, int32_t(eMessage_Success)));
    EXPECT_EQ(bar.shown, 1);

    // Drops the stored preference, which otherwise wins, so that the next calls fall back to the
    // desktop.
    manager.texts.clear();
    // Copied into a string because the pointer from getenv may go stale at the next setenv. The
    // environment belongs to the whole process, so HOME is put back at the end for the tests that
    // follow.
    const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    setenv("HOME", Root().c_str(), 1);
    unsetenv("XDG_DESKTOP_DIR");
    EXPECT_EQ(c.ResolveExportFolder(), Root() + "/Desktop/");
    EXPECT_TRUE(fs::is_directory(Root() + "/Desktop"));
    setenv("XDG_DESKTOP_DIR", folder.File("xdg desk").c_str(), 1);
    // XDG_DESKTOP_DIR goes before HOME and comes back as it was given, while the path built from
    // HOME ends in a slash.
    EXPECT_EQ(c.ResolveExportFolder(), folder.File("xdg desk"));
    unsetenv("XDG_DESKTOP_DIR");
    setenv("HOME", home.c_str(), 1);
}
