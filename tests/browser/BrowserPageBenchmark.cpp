// bench_browser_page: the browser page over a large user library, on the message thread. A
// generated library (10,000 presets by default, LUMO_BENCH_PRESETS for another count) is indexed,
// then the page is built over it (as the editor builds it, hidden) and each operation a musician
// does is timed with the paint that follows it: the page shown, shown again after a write to the
// database (which the browser must read again in full), the list scrolled from top to bottom in 50
// steps, a type filter on and off, a search typed and cleared, a sort reversed. Prints the time of
// each (the longest step of the scroll, and its median), which is the message thread's stall for
// that gesture; it asserts no time. After a write the page's rows are read on a worker (as in the
// plug-in, whose message loop takes the worker's rows): the stall is then the showing and the
// hand-over of the rows, each with its paint; the same refresh read on the message thread is
// timed beside it. The page's building, a type filter pressed, a sort and a typed search read
// their rows on a worker too and are timed the same way. The target: no step stalls the message thread above 50 ms; a figure
// above it is marked. Not part of the test suite.
#include "tests/browser/BrowserTestSupport.h"
#include "tests/presetdb/PostedTasks.h"

#include "jucecorvanelib/src/PresetBrowser/ui/SmartFilledComponent.h"
#include "jucecorvanelib/src/PresetBrowser/ui/SmartSearchBarPresetBrowser.h"
#include "jucecorvanelib/src/widgets/ZoomableComponent.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace Corvane::JuceCorvaneLib;

namespace Corvane::Test
{
namespace
{

using Clock = std::chrono::steady_clock;

// The longest the message thread may stall for one gesture.
constexpr double kTargetMs = 50.0;

const char* Mark(double inMs)
{
    return inMs > kTargetMs ? "  <- above the 50 ms target" : "";
}

double Milliseconds(Clock::time_point inSince)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - inSince).count();
}

std::vector<LibrarySpec> GeneratedLibrary(int inCount)
{
    const char* types[] = {"Bass", "Lead", "Pad", "Keys", "Brass", "Pluck", "Sequence", "Effect"};
    std::vector<LibrarySpec> presets;
    presets.reserve(size_t(inCount));
    for (int i = 0; i < inCount; ++i)
        presets.push_back({"Bank " + std::to_string(i % 40), "Preset " + std::to_string(i), types[i % 8],
                           "Designer " + std::to_string(i % 12), "", true});
    return presets;
}

class BrowserPageBenchmark : public BrowserPageTest
{
protected:
    // The workers are waited for before the queue they post to goes.
    void TearDown() override
    {
        if (mController != nullptr)
            mController->SetBackgroundPoster(nullptr);
    }
    JuceCorvaneLib::Test::PostedTasks mTasks;

    // The gesture, then a paint of the whole view; its time.
    double Time(const std::function<void()>& inGesture)
    {
        const auto start = Clock::now();
        inGesture();
        RenderComponent(*mView);
        return Milliseconds(start);
    }
    // The gesture whose rows a worker reads, then the hand-over of its rows, each with its paint.
    void TimeWithWorker(const char* inLabel, const std::function<void()>& inGesture)
    {
        const auto asked = Clock::now();
        const double gesture = Time(inGesture);
        double handedOver = 0.0;
        while (mController->IsRefillPending())
        {
            std::function<void()> handOver = mTasks.Take();
            ASSERT_TRUE(handOver) << "no rows came back";
            handedOver = std::max(handedOver, Time(handOver));
        }
        std::printf("  %-22s %7.1f ms%s, %.1f ms the rows handed over%s (%.0f ms after the gesture)\n", inLabel, gesture,
                    Mark(gesture), handedOver, Mark(handedOver), Milliseconds(asked));
    }
};

TEST_F(BrowserPageBenchmark, ALargeLibraryOpensScrollsFiltersSearchesAndSorts)
{
    const char* wanted = std::getenv("LUMO_BENCH_PRESETS");
    const int count = wanted != nullptr ? std::max(1, std::atoi(wanted)) : 10000;
    std::printf("bench_browser_page: %d presets\n", count);
    auto start = Clock::now();
    UseBuiltContent();
    Index(GeneratedLibrary(count));
    std::printf("  written and indexed:   %7.0f ms\n", Milliseconds(start));
    mPresetManager = &mManager;
    mController->SetBackgroundPoster(mTasks.Poster());
    TimeWithWorker("page built (hidden):", [&] { ASSERT_TRUE(Build(kBrowserPageDocument)) << Error(); });
    mController->SetBackgroundPoster(nullptr);
    mPage = dynamic_cast<PresetBrowser*>(Find("Browser"));
    ASSERT_NE(mPage, nullptr);
    ASSERT_EQ(mPage->GetPresetList()->mRows.size(), size_t(count));

    // What the page does when the browser opens over the panel: once with the database as the
    // page last read it, once after a preset was liked elsewhere (every query runs again).
    std::printf("  page shown:            %7.1f ms\n", Time([&] { mPage->ShowingChanged(true); }));
    mController->GetDatabase().execute("UPDATE Preset_Id SET favorite = 1 WHERE key_id = 1");
    std::printf("  shown after a write, read on this thread: %7.1f ms\n", Time([&] { mPage->Refresh(); }));
    mController->SetBackgroundPoster(mTasks.Poster());
    mController->GetDatabase().execute("UPDATE Preset_Id SET favorite = 0 WHERE key_id = 1");
    const auto asked = Clock::now();
    const double shown = Time([&] { mPage->ShowingChanged(true); });
    std::function<void()> handOver = mTasks.Take();
    const double read = Milliseconds(asked);
    const double handedOver = Time(handOver);
    std::printf("  shown after a write, read on a worker: %7.1f ms shown, %.1f ms the rows handed over "
                "(%.0f ms after the showing)\n", shown, handedOver, read);
    EXPECT_FALSE(mController->IsRefillPending());
    mController->SetBackgroundPoster(nullptr);

    auto* scroll = dynamic_cast<ZoomableComponent*>(Find("PRL Scroll"));
    ASSERT_NE(scroll, nullptr);
    juce::Viewport& viewport = scroll->GetViewport();
    const int range = std::max(0, mPage->GetPresetList()->getHeight() - viewport.getViewHeight());
    std::vector<double> steps;
    for (int step = 1; step <= 50; ++step)
        steps.push_back(Time([&] { viewport.setViewPosition(0, range * step / 50); }));
    std::sort(steps.begin(), steps.end());
    std::printf("  scroll step:           %7.1f ms longest, %.1f ms median (50 steps over %d px)\n", steps.back(),
                steps[steps.size() / 2], range);

    // A type filter pressed on and off, its rows read on a worker; the same read on this thread.
    auto& types = *dynamic_cast<SmartFilledComponent*>(Find("List Types Filter"));
    mController->SetBackgroundPoster(mTasks.Poster());
    TimeWithWorker("type filter on:", [&] { types.ClickItem(0); });
    TimeWithWorker("type filter off:", [&] { types.ClickItem(0); });
    mController->SetBackgroundPoster(nullptr);
    const double filterOn = Time([&] { types.ClickItem(1); });
    std::printf("  type filter on, read on this thread:  %5.1f ms%s\n", filterOn, Mark(filterOn));
    const double filterOff = Time([&] { types.ClickItem(1); });
    std::printf("  type filter off, read on this thread: %5.1f ms%s\n", filterOff, Mark(filterOff));

    // A search and a sort, their rows read on a worker; the same read on this thread beside them.
    auto& search = *dynamic_cast<SmartSearchBarPresetBrowser*>(Find("searchbar"));
    const auto typeSearch = [&](const char* inText) {
        search.SetTextBoxText(inText);
        search.RunSearch();
    };
    mController->SetBackgroundPoster(mTasks.Poster());
    TimeWithWorker("search typed:", [&] { typeSearch("999"); });
    std::printf("  %-22s %zu rows\n", "", mPage->GetPresetList()->mRows.size());
    TimeWithWorker("search cleared:", [&] { typeSearch(""); });
    TimeWithWorker("sort by name reversed:", [&] { mPage->GetHeader()->SetSortOrder(0, false); });
    mController->SetBackgroundPoster(nullptr);
    const double typed = Time([&] { typeSearch("998"); });
    std::printf("  search typed, read on this thread:  %7.1f ms%s (%zu rows)\n", typed, Mark(typed),
                mPage->GetPresetList()->mRows.size());
    typeSearch("");
    const double sorted = Time([&] { mPage->GetHeader()->SetSortOrder(0, true); });
    std::printf("  sort by name, read on this thread:  %7.1f ms%s\n", sorted, Mark(sorted));
    EXPECT_EQ(mPage->GetPresetList()->mRows.size(), size_t(count));
}

} // namespace
} // namespace Corvane::Test

int main(int argc, char** argv)
{
    // Asked for help, it says what it does and starts nothing (no library written, no display used).
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h")
        {
            std::printf("usage: bench_browser_page [GoogleTest options]\n"
                        "Builds the browser page over a generated library (LUMO_BENCH_PRESETS presets, 10000 by\n"
                        "default) on the X server of DISPLAY and prints the time of each gesture with its paint,\n"
                        "marking those above %.0f ms.\n",
                        Corvane::Test::kTargetMs);
            return 0;
        }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
