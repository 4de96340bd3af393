// An effect slot whose effect sets a unit inside it from its own settings (the filter its filter's
// mode and cutoff, the phaser its LFO's shape and stereo spread), whose settings are parameters of
// their own that preset files hold too: a user preset made with such a slot on the panel and saved
// plays as the panel made it at every load into the instance that made it, loaded twice, after
// another preset with the same slot settings, and as a file whose inner settings are at their
// defaults (older files and host states hold them so), loaded twice.

#include "ProductInProcess.h"
#include "UserDataFolder.h"

#include "jucecorvanelib/src/Preset/PresetArchive.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "tests/common/AudioTestUtils.h"
#include "vodizivudo/src/Params/ParamDescriptor.h"
#include "vodizivudo/src/Params/ParameterDescriptors.h"
#include "vodizivudo/src/VST3/GuiParamController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <thread>

using Corvane::Host::MidiMessage;
using Corvane::JuceCorvaneLib::PresetData;
using Corvane::JuceCorvaneLib::PresetManager;
using Corvane::JuceCorvaneLib::PresetToLoadInfo;
using Corvane::VodizivUdo::ParamValue;
using ProductTest::ProductInProcess;

namespace
{
constexpr double kEffectSlotReloadTestsRate = 48000.0;
constexpr int32_t kEffectSlotReloadTestsBlock = 256;
// What a load may change of the measure: the sound's own drift from one render to the next.
constexpr double kLevelWindow = 1.0;

using Clock = std::chrono::steady_clock;

// A control of the panel bound to one parameter: an edit is a gesture of its own, as a knob's or a
// choice's.
class PanelControl : public Corvane::VodizivUdo::GuiParamController
{
public:
    PanelControl(ProductInProcess& inProduct, const std::string& inName)
        : GuiParamController(inProduct.mController, inProduct.ParamId(inName))
    {
    }
    void OnParamChanged(const ParamValue&) override {}
    void Edit(float inValue)
    {
        GetParamManager()->BeginEdit(GetOwnSource(), GetParamId());
        GetParamManager()->ForceParamValue(GetOwnSource(), GetParamId(), ParamValue(inValue));
        GetParamManager()->EndEdit(GetOwnSource(), GetParamId());
    }
};

// Middle C held, released, and its tail; stereo.
struct Phrase
{
    std::vector<float> left, right;
};

Phrase Play(ProductInProcess& ioProduct)
{
    ioProduct.Play(8, kEffectSlotReloadTestsBlock);
    Phrase phrase;
    std::vector<float> left(kEffectSlotReloadTestsBlock), right(kEffectSlotReloadTestsBlock);
    float* outputs[] = {left.data(), right.data()};
    for (int block = 0; block < 60; ++block)
    {
        std::vector<MidiMessage> midi;
        if (block == 0)
            midi.push_back({0, {0x90, 60, 100}});
        if (block == 40)
            midi.push_back({0, {0x80, 60, 0}});
        EXPECT_TRUE(ioProduct.mPlugin->Process(midi, {}, outputs, kEffectSlotReloadTestsBlock));
        ioProduct.RunMessageTimers();
        phrase.left.insert(phrase.left.end(), left.begin(), left.end());
        phrase.right.insert(phrase.right.end(), right.begin(), right.end());
    }
    // Quiet again before the next load.
    ioProduct.Play(400, kEffectSlotReloadTestsBlock);
    return phrase;
}

double Db(double inRms)
{
    return 20.0 * std::log10(std::max(inRms, 1e-9));
}

double Level(const Phrase& inPhrase)
{
    return Db(Corvane::Test::Rms(inPhrase.left));
}

// What the phaser's LFO spreads across the channels.
double SideLevel(const Phrase& inPhrase)
{
    std::vector<float> side(inPhrase.left.size());
    for (size_t i = 0; i < side.size(); ++i)
        side[i] = inPhrase.left[i] - inPhrase.right[i];
    return Db(Corvane::Test::Rms(side));
}

// The loads the preset manager finished, for as long as it lives.
class FinishedLoads : public Corvane::JuceCorvaneLib::IPresetManager::IListener
{
public:
    explicit FinishedLoads(PresetManager& ioManager) : mManager(ioManager) { mManager.AddListener(this); }
    ~FinishedLoads() override { mManager.RemoveListener(this); }
    void OnCurrentPresetChanged() override {}
    void OnPresetLoadFinished() override { ++mCount; }
    int Count() const { return mCount.load(); }

private:
    PresetManager& mManager;
    std::atomic<int> mCount{0};
};

// Loads the file as the browser does, on the loader thread while the host plays, until the load
// has finished (the preset may be the current one already).
void Load(ProductInProcess& ioProduct, const FinishedLoads& inLoads, const std::string& inPath,
          const std::string& inName)
{
    PresetManager& manager = *ioProduct.mController->GetPresetManager();
    const int before = inLoads.Count();
    PresetToLoadInfo request;
    request.mPath = inPath;
    request.mAsync = 1;
    manager.RequestLoad(request);
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while ((inLoads.Count() == before || manager.IsRequestInProgress() || manager.IsPresetLoading()) &&
           Clock::now() < deadline)
    {
        ioProduct.Play(1, kEffectSlotReloadTestsBlock);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_GT(inLoads.Count(), before) << inName << " was not loaded";
    ASSERT_EQ(manager.GetCurrentPreset().mId.mName, inName);
}

void Write(PresetData inRecord, const std::string& inPath, const std::string& inName)
{
    inRecord.mId.mName = inName;
    std::ofstream out(inPath, std::ios::binary);
    Corvane::JuceCorvaneLib::WritePresetArchive(out, inRecord);
}

struct SlotCase
{
    const char* name;
    // The panel's edits: parameter and normalised value, in order.
    std::vector<std::pair<const char*, float>> edits;
    // The settings of the unit inside the effect (their names begin so).
    const char* inner;
    // What the effect's settings give the sound.
    std::function<double(const Phrase&)> measure;
};

void PrintTo(const SlotCase& inCase, std::ostream* outStream)
{
    *outStream << inCase.name;
}

class ProductEffectSlotReload : public ::testing::TestWithParam<SlotCase>
{
};

TEST_P(ProductEffectSlotReload, APresetMadeOnThePanelPlaysAsItWasMadeAtEveryLoad)
{
    const SlotCase& slot = GetParam();
    const ProductTest::UserDataFolder data("lumo-slot-reload");
    ASSERT_FALSE(data.mPath.empty());
    ProductInProcess product(kEffectSlotReloadTestsRate, kEffectSlotReloadTestsBlock);
    ASSERT_TRUE(product.mPlugin);
    PresetManager& manager = *product.mController->GetPresetManager();
    const FinishedLoads finished(manager);
    auto& browser = dynamic_cast<Corvane::JuceCorvaneLib::PresetBrowserController&>(manager.GetPresetBrowserController());
    // The start-up indexing of the factory bank ends while the host plays.
    const auto indexed = Clock::now() + std::chrono::seconds(30);
    while (browser.IsDatabaseBusy() && Clock::now() < indexed)
    {
        product.Play(1, kEffectSlotReloadTestsBlock);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_FALSE(browser.IsDatabaseBusy());

    for (const auto& [name, value] : slot.edits)
        PanelControl(product, name).Edit(value);
    const double made = slot.measure(Play(product));

    // Saved as the user's preset, and another preset of the same slot settings (a glide, which one
    // held note does not hear, set apart).
    const auto save = [&](const std::string& inName) {
        PresetData info = manager.GetCurrentPreset();
        info.mId.mName = inName;
        info.mId.mBank = "My Sounds";
        info.mId.mIsFactory = false;
        EXPECT_TRUE(manager.SaveCurrentPreset(info, 0, true)) << manager.GetLastSaveOutcome().problem;
        return (std::filesystem::path(manager.GetPresetFolder()) / "Lumo V" / "User" / "My Sounds" / inName).string();
    };
    const std::string mine = save("Mine");
    PanelControl(product, "Portamento").Edit(0.3f);
    const std::string other = save("Other");
    PresetData saved;
    ASSERT_TRUE(Corvane::JuceCorvaneLib::ReadPresetFile(mine, saved, 0));

    // The same preset as a file that holds the inner unit's settings at their defaults.
    const auto& descriptors = *product.mController->GetInstrumentDescriptors();
    PresetData older = saved;
    size_t inner = 0;
    for (auto& [name, value] : older.mValues)
        if (name.rfind(slot.inner, 0) == 0)
        {
            value = descriptors.GetDescriptor(*descriptors.FindParamIndexByName(name)).mDefaultValue.GetFloat();
            ++inner;
        }
    ASSERT_GT(inner, 0u);
    const std::string olderPath = data.mPath + "/Older";
    Write(older, olderPath, "Older");

    const std::pair<std::string, std::string> loads[] = {
        {mine, "Mine"}, {mine, "Mine"}, {other, "Other"}, {mine, "Mine"}, {olderPath, "Older"}, {olderPath, "Older"}};
    for (const auto& [path, name] : loads)
    {
        ASSERT_NO_FATAL_FAILURE(Load(product, finished, path, name));
        EXPECT_NEAR(slot.measure(Play(product)), made, kLevelWindow) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Slots, ProductEffectSlotReload,
    ::testing::Values(
        // A high-pass at 1.3 kHz over middle C: the low-pass that the filter's own settings at their
        // defaults give plays it some 24 dB louder.
        SlotCase{"HighPassFilter",
                 {{"FX1_ModuleType", 6.0f / 9.0f}, {"FX1_MultiModeFilter_Mode", 0.25f}, {"FX1_MultiModeFilter_Freq", 0.55f}},
                 "FX1_MultiModeFilter_MultiModeFilter_",
                 Level},
        // A phaser sweeping the channels half a turn apart with a rising saw: its LFO's own spread
        // at its default leaves both channels alike.
        SlotCase{"WidePhaser",
                 {{"FX1_ModuleType", 4.0f / 9.0f}, {"FX1_Phaser_Stereo", 1.0f}, {"FX1_Phaser_LFOWaveform", 0.6f}},
                 "FX1_Phaser_LFO_",
                 SideLevel}),
    [](const auto& inInfo) { return std::string(inInfo.param.name); });

} // namespace
