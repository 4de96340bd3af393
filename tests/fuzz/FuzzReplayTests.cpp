// Every seed and every regression input of the fuzz targets, run through their bodies in the
// normal build: a crash the fuzzing found stays found. Built once for the targets without the
// toolkit and once, with LUMO_FUZZ_GUI, for those that need it.

#ifdef LUMO_FUZZ_GUI
#include "FuzzGuiTargets.h"
#else
#include "FuzzTargets.h"
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
#ifdef LUMO_FUZZ_GUI
constexpr auto& kReplayed = Corvane::Fuzz::kGuiTargets;
#define LUMO_FUZZ_REPLAY_SUITE FuzzReplayGui
#else
constexpr auto& kReplayed = Corvane::Fuzz::kTargets;
#define LUMO_FUZZ_REPLAY_SUITE FuzzReplay
#endif

std::vector<std::filesystem::path> InputsOf(const std::string& inTarget)
{
    std::vector<std::filesystem::path> inputs;
    for (const char* kind : {"corpus", "regressions"})
    {
        const std::filesystem::path folder = std::filesystem::path(LUMO_SOURCE_DIR) / "tests/fuzz" / kind / inTarget;
        if (std::filesystem::is_directory(folder))
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                if (entry.is_regular_file())
                    inputs.push_back(entry.path());
    }
    return inputs;
}
} // namespace

TEST(LUMO_FUZZ_REPLAY_SUITE, SeedsAndRegressionInputsOfEveryTarget)
{
    for (const Corvane::Fuzz::Target& target : kReplayed)
    {
        SCOPED_TRACE(target.mName);
        const std::vector<std::filesystem::path> inputs = InputsOf(target.mName);
        EXPECT_FALSE(inputs.empty()) << "no seed";
        for (const std::filesystem::path& input : inputs)
        {
            SCOPED_TRACE(input.filename().string());
            std::ifstream in(input, std::ios::binary);
            const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            EXPECT_EQ(target.mBody(bytes.data(), bytes.size()), 0);
        }
    }
}

#ifndef LUMO_FUZZ_GUI
// The console's lines write their files (a perf dump without a name among them) into the target's
// scratch folder: the working folder stays as it was.
TEST(FuzzReplay, TheConsoleLinesWriteNothingIntoTheWorkingFolder)
{
    namespace fs = std::filesystem;
    const fs::path before = fs::current_path();
    const fs::path working = fs::temp_directory_path() / ("lumo-fuzz-working-" + std::to_string(::getpid()));
    fs::create_directories(working);
    fs::current_path(working);
    const std::string lines = "perf start\nperf dump\nperf dump \"\" no_named_dps\nperf dump only_named_dps\nsaveto x\n"
                              "saveas Mine Sound\nexport Mine y.vosx\n";
    EXPECT_EQ(Corvane::Fuzz::ConsoleLines(reinterpret_cast<const uint8_t*>(lines.data()), lines.size()), 0);
    fs::current_path(before);
    std::vector<std::string> written;
    for (const auto& entry : fs::directory_iterator(working))
        written.push_back(entry.path().filename().string());
    EXPECT_TRUE(written.empty()) << written.front();
    fs::remove_all(working);
}
#endif

#ifdef LUMO_FUZZ_GUI
// A folder of inputs whose name is no target's (a typo, a target renamed) would never be replayed.
TEST(FuzzReplayGui, EveryInputFolderIsATargets)
{
    const auto isTarget = [](const std::string& inName) {
        const auto named = [&](const Corvane::Fuzz::Target& inTarget) { return inName == inTarget.mName; };
        return std::any_of(std::begin(Corvane::Fuzz::kTargets), std::end(Corvane::Fuzz::kTargets), named) ||
               std::any_of(std::begin(Corvane::Fuzz::kGuiTargets), std::end(Corvane::Fuzz::kGuiTargets), named);
    };
    for (const char* kind : {"corpus", "regressions"})
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(LUMO_SOURCE_DIR) / "tests/fuzz" / kind))
            EXPECT_TRUE(!entry.is_directory() || isTarget(entry.path().filename().string()))
                << kind << "/" << entry.path().filename().string() << " names no fuzz target";
}
#endif
