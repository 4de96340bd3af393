// The JSON report: read back with the JSON library, its sections by mode and options, names
// escaped, recordings cleared after a dump.
#include "PerformanceWait.h"

#include "vodizivudo/src/VST3/PerformanceManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

using Corvane::VodizivUdo::PerformanceManagerImpl;
using Corvane::VodizivUdo::Performance::AudioProcessingStatistics;
using Corvane::VodizivUdo::Performance::DumpOptions;
using Corvane::VodizivUdo::Performance::RenderStatistics;
using PerformanceTest::Block;
using PerformanceTest::WaitFor;

namespace
{

nlohmann::json Report(const PerformanceManagerImpl& inManager, DumpOptions inOptions)
{
    // parse throws on malformed text, so a report with a broken quote fails the test here.
    return nlohmann::json::parse(inManager.BuildReport(inOptions));
}

// The reference points into inReport. It holds for a named report, or for a temporary until the
// end of the full expression, which is how the one-line checks below use it.
const nlohmann::json& TestOf(const nlohmann::json& inReport) { return inReport["testSuites"][0]["tests"][0]; }

std::vector<std::string> Names(const nlohmann::json& inReport)
{
    // Names are taken in document order, so comparing the result with kRenderNames checks the
    // order of the points too.
    std::vector<std::string> names;
    for (const auto& point : TestOf(inReport)["dataPoints"])
        names.push_back(point["name"]);
    return names;
}

// With audio present five audio points come before these six, which gives the 11 points below and
// puts RenderFrame at index 5.
const std::vector<std::string> kRenderNames = {"RenderFrame", "RenderFrame::MessageManagerLock", "RenderFrame::Repaint",
                                               "RenderFrame::RenderOpenGL", "RenderFrame::SwapBuffers", "GPU"};

} // namespace

TEST(PerformanceReport, SectionsByOptionsAndMode)
{
    PerformanceManagerImpl manager;
    const nlohmann::json empty = Report(manager, {false, false, false, false, true});
    EXPECT_EQ(empty["testSuites"][0]["name"], "Lumo V");
    // The conversion to std::string is needed: size() of a JSON string value is 1, not its length.
    EXPECT_EQ(std::string(empty["testSuites"][0]["date"]).size(), 15u);
    EXPECT_EQ(TestOf(empty)["name"], "Unnamed");
    EXPECT_TRUE(TestOf(empty)["dataPoints"].empty());

    // History mode, no audio yet: the render section alone, with empty values.
    const nlohmann::json renderOnly = Report(manager, {});
    EXPECT_EQ(Names(renderOnly), kRenderNames);
    EXPECT_TRUE(TestOf(renderOnly)["dataPoints"][0]["values"].empty());

    // Audio recorded, no frames: recording mode, render points empty though the history has one.
    RenderStatistics frame;
    frame.renderFrame = 16.0f;
    manager.PushRenderStatistics(frame);
    // The frame must have left the queue for the history before recording starts, or it could be
    // drained into the recording and fill the render points expected to be empty.
    ASSERT_TRUE(WaitFor([&] { return !TestOf(Report(manager, {}))["dataPoints"][0]["values"].empty(); }));
    manager.StartRecording("Mucho \"Bello\"");
    for (uint16_t samples : {512, 512, 512})
        ASSERT_TRUE(manager.PushAudioStatistics(Block(0.5f, samples)));
    AudioProcessingStatistics history[3];
    ASSERT_TRUE(WaitFor([&] { return manager.CopyAudioHistory(history, 3) == 3; }));
    const nlohmann::json recording = Report(manager, {});
    // The name given to StartRecording appears once the recording is stopped, as the last part of
    // this test checks; until then the report is unnamed.
    EXPECT_EQ(TestOf(recording)["name"], "Unnamed");
    const auto& points = TestOf(recording)["dataPoints"];
    ASSERT_EQ(points.size(), 11u);
    EXPECT_EQ(points[0]["name"], "AudioProcessing:total time");
    EXPECT_EQ(points[0]["values"], nlohmann::json::parse("[0.5,0.5,0.5]"));
    // Three equal block sizes are reported as one value; sizes that differ are listed block by
    // block, as the dump test shows with 512, 256, 512.
    EXPECT_EQ(points[1]["values"], nlohmann::json::parse("[512]"));
    EXPECT_EQ(points[1]["unit"], "count");
    EXPECT_EQ(points[2]["unit"], "us/sample");
    EXPECT_TRUE(points[5]["values"].empty());
    // History only: the frame of the history again.
    EXPECT_EQ(TestOf(Report(manager, {true, true, false, true, true}))["dataPoints"][5]["values"].size(), 1u);

    // A name with quotes is escaped, and the document reads back.
    manager.StopRecording();
    manager.SetNamedDataPoint("Boot \"first\"", "s", 1234567.0f);
    // The third flag brings in the named data points, here without the audio and render sections.
    const nlohmann::json named = Report(manager, {false, false, true, false, true});
    EXPECT_EQ(TestOf(named)["name"], "Mucho \"Bello\"");
    ASSERT_EQ(TestOf(named)["dataPoints"].size(), 1u);
    EXPECT_EQ(TestOf(named)["dataPoints"][0]["name"], "Boot \"first\"");
    // Values are written with six significant digits: 1234567 becomes 1.23457e+06, that is
    // 1234570.
    EXPECT_EQ(TestOf(named)["dataPoints"][0]["values"][0], 1.23457e+06);
}

TEST(PerformanceReport, DumpWritesTheFileAndClearsTheRecordings)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("lumo-perf-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "perflog.json").string();
    PerformanceManagerImpl manager;
    manager.StartRecording("Run");
    for (uint16_t samples : {512, 256, 512})
        ASSERT_TRUE(manager.PushAudioStatistics(Block(1.0f, samples)));
    AudioProcessingStatistics history[3];
    // Wait for all three blocks to be drained while the recording still runs, so that they belong
    // to it.
    ASSERT_TRUE(WaitFor([&] { return manager.CopyAudioHistory(history, 3) == 3; }));
    manager.StopRecording();
    EXPECT_TRUE(manager.DumpStatistics(path.c_str(), {}));
    std::ifstream file(path);
    const nlohmann::json report = nlohmann::json::parse(file);
    EXPECT_EQ(TestOf(report)["name"], "Run");
    EXPECT_EQ(TestOf(report)["dataPoints"][1]["values"], nlohmann::json::parse("[512,256,512]"));
    // Cleared: the next report comes from the histories and is unnamed.
    EXPECT_EQ(TestOf(Report(manager, {}))["name"], "Unnamed");
    // The dump cleared the recording but left the audio history, so the three blocks are still
    // there as total times.
    EXPECT_EQ(TestOf(Report(manager, {}))["dataPoints"][0]["values"].size(), 3u);

    // A folder that does not exist: nothing written, the recordings still cleared.
    manager.StartRecording("Again");
    manager.StopRecording();
    std::string failure;
    // Opening a file creates no folder, so the open fails; the message ends with the system's own
    // text for the error.
    EXPECT_FALSE(manager.DumpStatistics((folder / "missing" / "x.json").string().c_str(), {}, &failure));
    EXPECT_EQ(failure, "cannot open the file for writing: No such file or directory");
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
    EXPECT_EQ(TestOf(Report(manager, {}))["name"], "Unnamed");
    std::filesystem::remove_all(folder);
}
