// A project made on the intact bundle, restored by a bundle whose user-interface files are missing
// or damaged (through the render tool, as a host loads a VST3 bundle or the VST2 module): the
// sound is the intact bundle's sample for sample, and the state saved after the restore holds what
// the intact bundle's holds (its MIDI configuration included).
// Without the GUI document there is no preset browser: the state's view entries (liked page,
// playlist and its preset, stage view) are saved again as they came. A fresh instance of such a
// bundle saves the intact bundle's default state.

#include "BundleCopy.h"
#include "ProjectStates.h"
#include "RunProgram.h"

#include "tests/common/AudioTestUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

using namespace ProductTest;

namespace
{
namespace fs = std::filesystem;

constexpr const char* kGuiDocument = "Lumo V_gui.xml";

struct Damage
{
    const char* mName;
    const char* mFile;   // in the resources
    const char* mBytes;  // null: the file removed
    bool mBrowser;       // the instance has its preset browser
};

const Damage kDamages[] = {
    {"GuiDocumentMissing", kGuiDocument, nullptr, false},
    {"GuiDocumentEmptied", kGuiDocument, "", false},
    {"GuiDocumentReplacedByText", kGuiDocument, "not what it should be", false},
    // The panel's build fails on these; the browser is made from the GUI document all the same.
    {"SectionDocumentReplacedByText", "panel/browser.xml", "not what it should be", true},
    {"FontReplacedByText", "fonts/Inter-Regular.ttf", "not what it should be", true},
};

std::string ReadBytes(const fs::path& inFile)
{
    std::ifstream in(inFile, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The samples of the WAV file the render tool wrote, interleaved.
std::vector<float> ReadSamples(const fs::path& inFile)
{
    Corvane::Test::AudioBuffer audio;
    std::string error;
    EXPECT_TRUE(Corvane::Test::ReadWav(inFile.string(), audio, &error)) << error;
    return audio.interleaved;
}

// The values of the two records that differ, by name ("" when none does).
std::string DifferingValues(const PresetData& inA, const PresetData& inB)
{
    std::map<std::string, std::pair<std::string, std::string>> differing;
    for (const auto& [name, value] : inA.mValues)
        if (const auto other = inB.mValues.find(name); other == inB.mValues.end() || other->second != value)
            differing[name] = {std::to_string(value), other == inB.mValues.end() ? "none" : std::to_string(other->second)};
    for (const auto& [name, value] : inB.mValues)
        if (inA.mValues.count(name) == 0)
            differing[name] = {"none", std::to_string(value)};
    std::string text;
    for (const auto& [name, values] : differing)
        text += name + " " + values.first + " / " + values.second + "; ";
    return text;
}

double LargestDifference(const std::vector<float>& inA, const std::vector<float>& inB)
{
    double largest = inA.size() == inB.size() ? 0.0 : INFINITY;
    for (size_t i = 0; i < std::min(inA.size(), inB.size()); ++i)
        largest = std::max(largest, double(std::fabs(inA[i] - inB[i])));
    return largest;
}

// What one run of the render tool gave: the demo phrase played after the state (if any) was
// restored, and the state saved after it.
struct Rendered
{
    std::vector<float> mSamples;
    std::string mSaved;
};

class DamagedBundleState : public ::testing::TestWithParam<bool>
{
protected:
    // The tool on the bundle (through its VST2 entry when the parameter says so).
    Rendered Render(const std::string& inBundle, const std::string& inState, const std::string& inName)
    {
        const fs::path wav = mFolder / (inName + ".wav"), saved = mFolder / (inName + ".saved");
        std::vector<std::string> arguments{LUMO_RENDER_TOOL, "-p", inBundle, "-o", wav.string(), "--save-state",
                                           saved.string(), "-t", "0.5", "-r", "48000"};
        if (GetParam())
            arguments.push_back("--vst2");
        if (!inState.empty())
        {
            const fs::path state = mFolder / (inName + ".state");
            std::ofstream(state, std::ios::binary) << inState;
            arguments.insert(arguments.end(), {"--preset", state.string()});
        }
        std::string output;
        EXPECT_EQ(ProductTest::RunProgram(arguments, {}, output), 0) << inName << ": " << output;
        return {ReadSamples(wav), ReadBytes(saved)};
    }

    const fs::path mFolder =
        fs::temp_directory_path() / ("lumo-damaged-state-" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(mFolder); }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(mFolder, ignored);
    }
};

} // namespace

TEST_P(DamagedBundleState, RestoresTheProjectsSoundAndSavesItAgain)
{
    const Rendered fresh = Render(ProductTest::ProductBundle(), {}, "intact-fresh");
    ASSERT_FALSE(fresh.mSaved.empty());
    const std::string project = ProjectState(fresh.mSaved);
    const Rendered intact = Render(ProductTest::ProductBundle(), project, "intact");
    ASSERT_GT(LargestDifference(fresh.mSamples, intact.mSamples), 0.01) << "the project sounds as the default";
    const PresetData intactSaved = ParseState(intact.mSaved);

    for (const Damage& damage : kDamages)
    {
        SCOPED_TRACE(damage.mName);
        const BundleCopy bundle(damage.mName);
        if (damage.mBytes == nullptr)
            bundle.Remove(damage.mFile);
        else
            bundle.Replace(damage.mFile, damage.mBytes);

        // A fresh instance: the default sound and state.
        const Rendered damagedFresh = Render(bundle.GetBundle(), {}, std::string(damage.mName) + "-fresh");
        EXPECT_EQ(LargestDifference(fresh.mSamples, damagedFresh.mSamples), 0.0);
        ASSERT_FALSE(damagedFresh.mSaved.empty()) << "no state saved before any restore";
        EXPECT_EQ(damagedFresh.mSaved, fresh.mSaved);

        // The project.
        const Rendered restored = Render(bundle.GetBundle(), project, damage.mName);
        ASSERT_FALSE(restored.mSamples.empty()) << "the project was refused";
        EXPECT_EQ(LargestDifference(intact.mSamples, restored.mSamples), 0.0);
        ASSERT_FALSE(restored.mSaved.empty());
        const PresetData saved = ParseState(restored.mSaved);
        EXPECT_EQ(DifferingValues(saved, intactSaved), "");
        EXPECT_EQ(WithoutBrowserEntries(saved).mDataValues, WithoutBrowserEntries(intactSaved).mDataValues);
        EXPECT_TRUE(saved.mId == intactSaved.mId);
        EXPECT_EQ(BrowserEntries(saved), damage.mBrowser ? BrowserEntries(intactSaved) : BrowserEntries(ParseState(project)));

        // What it saved, restored again into such a bundle, is the same project.
        const Rendered again = Render(bundle.GetBundle(), restored.mSaved, std::string(damage.mName) + "-again");
        EXPECT_EQ(LargestDifference(intact.mSamples, again.mSamples), 0.0);
        EXPECT_EQ(again.mSaved, restored.mSaved);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, DamagedBundleState, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& inInfo) { return inInfo.param ? "Vst2" : "Vst3"; });
