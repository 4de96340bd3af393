// Presets through the product: a preset file loaded by the preset manager's loader thread while
// the host processes reaches the host's parameters and the engine: the audio is that of the same
// values restored as a host state, and not the init patch's. A missing or corrupt file is
// reported and the sound stays exactly as it was.

#include "ProductInProcess.h"

#include "jucecorvanelib/src/Preset/PresetArchive.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "tests/common/AudioTestUtils.h"
#include "tests/common/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

using Corvane::Host::MidiMessage;
using Corvane::JuceCorvaneLib::PresetData;
using Corvane::JuceCorvaneLib::PresetManager;
using Corvane::JuceCorvaneLib::PresetToLoadInfo;
using ProductTest::ProductInProcess;

namespace
{
constexpr double kRate = 48000.0;
constexpr int32_t kBlock = 256;
constexpr int kNoteFrames = 24000;
// Blocks played between a preset becoming current and the note: the presets' free-running
// modulation makes the audio depend on the time since the engine settled.
constexpr int kSettleBlocks = 8;

using Clock = std::chrono::steady_clock;

// Silent blocks, each followed by the message thread's work.
void Idle(ProductInProcess& ioProduct, int inBlocks)
{
    std::vector<float> left(kBlock), right(kBlock);
    float* outputs[] = {left.data(), right.data()};
    for (int i = 0; i < inBlocks; ++i)
    {
        EXPECT_TRUE(ioProduct.mPlugin->Process({}, {}, outputs, kBlock));
        ioProduct.RunMessageTimers();
    }
}

// Middle C held for the whole render from the engine's reset; the left channel. A preset's free
// modulators (its LFOs) run from the moment its values arrived, and how many blocks an
// asynchronous load takes depends on its loader thread's timing: two instances compared after a
// load each start the note from the same point of their modulators only after a reset.
std::vector<float> PlayNote(ProductInProcess& ioProduct)
{
    ioProduct.mPlugin->Unprepare();
    EXPECT_TRUE(ioProduct.mPlugin->Prepare(kRate, kBlock, nullptr));
    std::vector<float> rendered;
    std::vector<float> left(kBlock), right(kBlock);
    float* outputs[] = {left.data(), right.data()};
    for (int done = 0; done < kNoteFrames; done += kBlock)
    {
        std::vector<MidiMessage> midi;
        if (done == 0)
            midi.push_back({0, {0x90, 60, 100}});
        EXPECT_TRUE(ioProduct.mPlugin->Process(midi, {}, outputs, kBlock));
        rendered.insert(rendered.end(), left.begin(), left.end());
        ioProduct.RunMessageTimers();
    }
    return rendered;
}

double LargestDifference(const std::vector<float>& inA, const std::vector<float>& inB)
{
    double largest = inA.size() == inB.size() ? 0.0 : 1.0;
    for (size_t i = 0; i < std::min(inA.size(), inB.size()); ++i)
        largest = std::max(largest, double(std::fabs(inA[i] - inB[i])));
    return largest;
}

// What the host reads of every parameter.
std::vector<double> HostValues(ProductInProcess& ioProduct)
{
    Steinberg::Vst::IEditController& controller = *ioProduct.mPlugin->GetController();
    std::vector<double> values;
    for (Steinberg::int32 i = 0; i < controller.getParameterCount(); ++i)
    {
        Steinberg::Vst::ParameterInfo info{};
        controller.getParameterInfo(i, info);
        values.push_back(controller.getParamNormalized(info.id));
    }
    return values;
}

size_t CountDifferent(const std::vector<double>& inA, const std::vector<double>& inB)
{
    size_t count = inA.size() == inB.size() ? 0 : 1;
    for (size_t i = 0; i < std::min(inA.size(), inB.size()); ++i)
        count += inA[i] != inB[i] ? 1 : 0;
    return count;
}

PresetManager& Manager(ProductInProcess& ioProduct)
{
    return *ioProduct.mController->GetPresetManager();
}

void RequestAsyncLoad(ProductInProcess& ioProduct, const std::string& inPath)
{
    PresetToLoadInfo request;
    request.mPath = inPath;
    request.mAsync = 1;
    Manager(ioProduct).RequestLoad(request);
}

// The host keeps processing until the preset is current.
void WaitUntilCurrent(ProductInProcess& ioProduct, const std::string& inName)
{
    PresetManager& manager = Manager(ioProduct);
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while ((manager.GetCurrentPreset().mId.mName != inName || manager.IsRequestInProgress() ||
            manager.IsPresetLoading()) &&
           Clock::now() < deadline)
    {
        Idle(ioProduct, 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(manager.GetCurrentPreset().mId.mName, inName);
}

// Loads through the loader thread while the host keeps processing, until the preset is current.
void LoadWhileProcessing(ProductInProcess& ioProduct, const std::string& inName)
{
    RequestAsyncLoad(ioProduct, ProductTest::FactoryPresetPath(inName));
    WaitUntilCurrent(ioProduct, inName);
}

// The host state that holds exactly the preset file's values.
std::vector<uint8_t> StateOfPreset(const std::string& inName)
{
    PresetData record;
    EXPECT_TRUE(Corvane::JuceCorvaneLib::ReadPresetFile(ProductTest::FactoryPresetPath(inName), record, 0));
    std::ostringstream out;
    Corvane::JuceCorvaneLib::WritePresetArchive(out, record);
    const std::string text = out.str();
    return std::vector<uint8_t>(text.begin(), text.end());
}
} // namespace

TEST(ProductPresets, ALoadedPresetSoundsAsItsValuesRestoredAndReachesTheHost)
{
    ProductInProcess init(kRate, kBlock);
    ASSERT_TRUE(init.mPlugin);
    const std::vector<double> initValues = HostValues(init);
    Idle(init, kSettleBlocks);
    const std::vector<float> initAudio = PlayNote(init);

    for (const char* name : {"Bell Tower", "Rubber Sub", "Square Strings"})
    {
        SCOPED_TRACE(name);
        ProductInProcess loaded(kRate, kBlock);
        ASSERT_TRUE(loaded.mPlugin);
        Idle(loaded, 4);
        loaded.mPlugin->GetHostContext()->TakeEdits();
        LoadWhileProcessing(loaded, name);
        bool restarted = false;
        for (const auto& edit : loaded.mPlugin->GetHostContext()->TakeEdits())
            restarted = restarted || (edit.kind == 'r' && (int(edit.value) & Steinberg::Vst::kParamValuesChanged) != 0);
        EXPECT_TRUE(restarted) << "the host was not told of the new values";
        const std::vector<double> loadedValues = HostValues(loaded);
        Idle(loaded, kSettleBlocks);
        const std::vector<float> loadedAudio = PlayNote(loaded);

        ProductInProcess restored(kRate, kBlock);
        ASSERT_TRUE(restored.mPlugin);
        Idle(restored, 3);
        ASSERT_TRUE(restored.mPlugin->SetState(StateOfPreset(name)));
        Idle(restored, kSettleBlocks);
        // Read before the note: a note played shows on its keyboard-note parameter.
        const std::vector<double> restoredValues = HostValues(restored);
        const std::vector<float> restoredAudio = PlayNote(restored);

        EXPECT_GT(CountDifferent(loadedValues, initValues), 10u);
        EXPECT_EQ(CountDifferent(loadedValues, restoredValues), 0u);
        EXPECT_GT(LargestDifference(loadedAudio, initAudio), 0.01);
        EXPECT_GT(Corvane::Test::Rms(loadedAudio), 0.001);
        EXPECT_EQ(LargestDifference(loadedAudio, restoredAudio), 0.0);
    }
}

struct BadFile
{
    const char* name;
    const char* content;   // null: no file at all
    const char* message;
    // When set, the file is a factory preset whose modulation amount holds this text.
    const char* amountText = nullptr;
};

constexpr const char* kAmountName = "Modulations_AudioDst1_AudioSrc1_Amount";

// A factory preset's archive with one stored value written as inText (the writer never writes
// such values itself).
std::string PresetWithValueText(const std::string& inPreset, const std::string& inName, const std::string& inText)
{
    PresetData record;
    EXPECT_TRUE(Corvane::JuceCorvaneLib::ReadPresetFile(ProductTest::FactoryPresetPath(inPreset), record, 0));
    record.mValues[inName] = 0.25f;
    std::ostringstream out;
    Corvane::JuceCorvaneLib::WritePresetArchive(out, record);
    std::string bytes = out.str();
    const std::string written = std::to_string(inName.size()) + " " + inName + " 0.25";
    const size_t at = bytes.find(written);
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos)
        bytes.replace(at, written.size(), std::to_string(inName.size()) + " " + inName + " " + inText);
    return bytes;
}

class ProductPresetFailure : public ::testing::TestWithParam<BadFile>
{
};

TEST_P(ProductPresetFailure, IsReportedAndLeavesTheSoundAsItWas)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(LUMO_BINARY_DIR) / ("product-preset-failure-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path path = folder / GetParam().name;
    if (GetParam().amountText != nullptr)
        std::ofstream(path) << PresetWithValueText("Rubber Sub", kAmountName, GetParam().amountText);
    else if (GetParam().content != nullptr)
        std::ofstream(path) << GetParam().content;
    Corvane::Test::LogCapture log({"preset"}, "product-preset-failure", true);

    // Both play the same preset for the same time; one of them is asked meanwhile to load the file.
    ProductInProcess failed(kRate, kBlock);
    ProductInProcess untouched(kRate, kBlock);
    ASSERT_TRUE(failed.mPlugin && untouched.mPlugin);
    for (ProductInProcess* product : {&failed, &untouched})
    {
        LoadWhileProcessing(*product, "Bell Tower");
        Idle(*product, 5);
    }
    RequestAsyncLoad(failed, path.string());
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while ((log.Find(GetParam().message) < 0 || Manager(failed).IsRequestInProgress()) && Clock::now() < deadline)
    {
        failed.RunMessageTimers();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_GE(log.Find(GetParam().message), 0) << log.All();
    EXPECT_EQ(Manager(failed).GetCurrentPreset().mId.mName, "Bell Tower");
    EXPECT_FALSE(Manager(failed).IsPresetLoading());
    EXPECT_EQ(CountDifferent(HostValues(failed), HostValues(untouched)), 0u);
    Idle(failed, kSettleBlocks);
    Idle(untouched, kSettleBlocks);
    EXPECT_EQ(LargestDifference(PlayNote(failed), PlayNote(untouched)), 0.0);

    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ProductPresetFailure,
    ::testing::Values(BadFile{"missing", nullptr, "Error preset file does not exist at path: "},
                      BadFile{"garbage", "this is no preset archive", "Error could not read preset file"},
                      BadFile{"truncated", "22 serialization::archive 17 0 0 7 3 1 2", "Error could not read preset file"},
                      BadFile{"nan", nullptr, "value of Modulations_AudioDst1_AudioSrc1_Amount is not a number", "nan"},
                      BadFile{"inf", nullptr, "value of Modulations_AudioDst1_AudioSrc1_Amount is not a number", "-inf"}),
    [](const auto& inInfo) { return std::string(inInfo.param.name); });

// Values outside the normalised range (old files, hand edits) load brought into range: the host
// reads only values in 0..1 and the engine plays finite audio.
TEST(ProductPresets, OutOfRangeValuesLoadBroughtIntoRange)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(LUMO_BINARY_DIR) / ("product-preset-range-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    PresetData record;
    ASSERT_TRUE(Corvane::JuceCorvaneLib::ReadPresetFile(ProductTest::FactoryPresetPath("Rubber Sub"), record, 0));
    bool high = false;
    for (auto& [name, value] : record.mValues)
        value = (high = !high) ? 1e30f : -7.0f;
    record.mId.mName = "Out Of Range";
    const std::string path = (folder / "Out Of Range").string();
    {
        std::ofstream out(path, std::ios::binary);
        Corvane::JuceCorvaneLib::WritePresetArchive(out, record);
    }
    ProductInProcess product(kRate, kBlock);
    ASSERT_TRUE(product.mPlugin);
    Idle(product, 4);
    RequestAsyncLoad(product, path);
    WaitUntilCurrent(product, "Out Of Range");
    size_t outside = 0;
    for (double value : HostValues(product))
        outside += std::isfinite(value) && value >= 0.0 && value <= 1.0 ? 0 : 1;
    EXPECT_EQ(outside, 0u);
    Idle(product, kSettleBlocks);
    const std::vector<float> audio = PlayNote(product);
    EXPECT_TRUE(std::all_of(audio.begin(), audio.end(), [](float inSample) { return std::isfinite(inSample); }));

    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

// The preset browser of the product lists the factory bank; a preset chosen there sounds as the
// same preset loaded by path.
TEST(ProductPresets, APresetChosenInTheBrowserSoundsAsItsFile)
{
    const std::string name = "Rubber Sub";
    ProductInProcess browsed(kRate, kBlock);
    ASSERT_TRUE(browsed.mPlugin);
    auto& browser = dynamic_cast<Corvane::JuceCorvaneLib::PresetBrowserController&>(
        Manager(browsed).GetPresetBrowserController());
    // The start-up population (of this instance or of another one sharing the database) ends
    // while the host plays.
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (browser.IsDatabaseBusy() && Clock::now() < deadline)
    {
        Idle(browsed, 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_FALSE(browser.IsDatabaseBusy());
    browser.filterPresetList(true, false);
    const auto& rows = browser.GetFilters().mPresetList;
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& inRow) { return inRow.id.mName == name; });
    ASSERT_NE(row, rows.end());
    ASSERT_TRUE(browser.LoadPresetAtIndex(int32_t(row - rows.begin())));
    WaitUntilCurrent(browsed, name);
    Idle(browsed, kSettleBlocks);
    const std::vector<float> browsedAudio = PlayNote(browsed);

    ProductInProcess loaded(kRate, kBlock);
    ASSERT_TRUE(loaded.mPlugin);
    LoadWhileProcessing(loaded, name);
    Idle(loaded, kSettleBlocks);
    const std::vector<float> loadedAudio = PlayNote(loaded);
    EXPECT_GT(Corvane::Test::Rms(browsedAudio), 0.001);
    EXPECT_EQ(LargestDifference(browsedAudio, loadedAudio), 0.0);
}
