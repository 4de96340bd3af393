// A chord struck in the first block after a load, through the product as a host drives it, peaks
// as the same chord struck 0.1 s after the same load: by every way a preset comes in (the host's
// state before the first block or between blocks, the preset manager as the browser loads, a
// program change through the browser's list, the console's load, a load over a sounding chord, a
// load under the Master Volume Lock, a new sample rate after the state). The product in process
// plays the bundle's engine library; each render is an instance of its own.

#include "ProductBundle.h"
#include "ProductInProcess.h"

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "tests/common/WaitFor.h"
#include "vodizivudo/src/Remote/RemoteController.h"
#include "vodizivudo/src/VST3/PresetBrowserSetup.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using Corvane::Host::MidiMessage;
using Corvane::Test::WaitFor;
using ProductTest::ProductInProcess;

namespace
{
constexpr int32_t kBlock = 256;
// C3, G3, E4, C5, E5 at full velocity.
const uint8_t kChord[] = {48, 55, 64, 72, 76};
constexpr double kLaterSeconds = 0.1, kChordSeconds = 0.3;
// The first strike's peak against the later strike's (dB).
constexpr double kSamePeak = 1.0;
constexpr std::chrono::seconds kLoadLimit{30};

enum class Way
{
    kStateAtStart,     // a fresh instance restoring the host's state before its first block
    kStateWhileIdle,   // the host's state after a second of silent blocks
    kPresetManager,    // the preset manager's load, as the browser asks it
    kProgramChange,    // the host's program change, through the browser's list
    kConsole,          // the console's "load"
    kOverNotes,        // the preset manager's load while a chord of the init preset sounds
    kLocked,           // the preset manager's load under the Master Volume Lock
    kRateChanged,      // the host's state, blocks, then processing prepared at this rate
};

const char* WayName(Way way)
{
    switch (way)
    {
    case Way::kStateAtStart: return "StateAtStart";
    case Way::kStateWhileIdle: return "StateWhileIdle";
    case Way::kPresetManager: return "PresetManager";
    case Way::kProgramChange: return "ProgramChange";
    case Way::kConsole: return "Console";
    case Way::kOverNotes: return "OverNotes";
    case Way::kLocked: return "Locked";
    case Way::kRateChanged: return "RateChanged";
    }
    return "";
}

struct Case
{
    const char* preset;
    Way way;
    double rate;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.preset << ", " << WayName(c.way) << ", " << c.rate << " Hz"; }

struct Played
{
    std::vector<float> left, right;
};

Played Play(ProductInProcess& product, double rate, double seconds, const std::vector<MidiMessage>& midi = {})
{
    Played played;
    std::vector<float> left(kBlock), right(kBlock);
    float* outputs[] = {left.data(), right.data()};
    const int blocks = int(seconds * rate / kBlock);
    for (int i = 0; i < blocks; ++i)
    {
        EXPECT_TRUE(product.mPlugin->Process(i == 0 ? midi : std::vector<MidiMessage>{}, {}, outputs, kBlock));
        product.RunMessageTimers();
        played.left.insert(played.left.end(), left.begin(), left.end());
        played.right.insert(played.right.end(), right.begin(), right.end());
    }
    return played;
}

std::vector<MidiMessage> Chord()
{
    std::vector<MidiMessage> midi;
    for (uint8_t note : kChord)
        midi.push_back({0, {0x90, note, 127}});
    return midi;
}

double PeakDb(const Played& p)
{
    float peak = 0.0f;
    for (size_t i = 0; i < p.left.size(); ++i)
        peak = std::max({peak, std::fabs(p.left[i]), std::fabs(p.right[i])});
    return 20.0 * std::log10(std::max(double(peak), 1e-30));
}

std::vector<uint8_t> StateOf(const std::string& preset)
{
    std::ifstream in(ProductTest::FactoryPresetPath(preset), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The preset is the manager's current one and no load is under way: its values are in the engine
// for the next block (the message thread's work runs between the checks).
bool Loaded(ProductInProcess& product, const std::string& preset)
{
    Corvane::JuceCorvaneLib::PresetManager& manager = *product.mController->GetPresetManager();
    return WaitFor(
        [&] {
            product.RunMessageTimers();
            return manager.GetCurrentPreset().mId.mName == preset && !manager.IsRequestInProgress();
        },
        kLoadLimit);
}

// The browser's list, once its population has filled it.
Corvane::JuceCorvaneLib::PresetBrowserController* PopulatedBrowser(ProductInProcess& product)
{
    auto* browser = Corvane::VodizivUdo::BrowserOf(*product.mController->GetPresetManager());
    if (browser == nullptr || !WaitFor(
                                  [&] {
                                      product.RunMessageTimers();
                                      return !browser->IsPopulating() && !browser->GetFilters().mPresetList.empty();
                                  },
                                  kLoadLimit))
        return nullptr;
    return browser;
}

void LoadByManager(ProductInProcess& product, const std::string& preset)
{
    Corvane::JuceCorvaneLib::PresetToLoadInfo request;
    request.mPath = ProductTest::FactoryPresetPath(preset);
    request.mAsync = 1;
    product.mController->GetPresetManager()->RequestLoad(request);
}

// The preset's number in the browser's list, as a program change carries it; -1 when it lists none.
int32_t ProgramNumber(Corvane::JuceCorvaneLib::PresetBrowserController& browser, const std::string& preset)
{
    const auto& rows = browser.GetFilters().mPresetList;
    for (size_t i = 0; i < rows.size() && i < 128; ++i)
        if (rows[i].id.mName == preset)
            return int32_t(i);
    return -1;
}

Steinberg::Vst::ParamID ProgramChangeParameter(Steinberg::Vst::IEditController& controller)
{
    for (int32_t i = 0; i < controller.getParameterCount(); ++i)
    {
        Steinberg::Vst::ParameterInfo info{};
        controller.getParameterInfo(i, info);
        std::string title;
        for (const Steinberg::Vst::TChar c : info.title)
        {
            if (c == 0)
                break;
            title += char(c);
        }
        if (title.rfind("VST_ProgramChange_", 0) == 0)
            return info.id;
    }
    return Steinberg::Vst::kNoParamId;
}

// The chord struck `wait` seconds after the preset came in its way: its first kChordSeconds.
Played Strike(const Case& c, double wait)
{
    const double otherRate = c.rate == 48000.0 ? 44100.0 : 48000.0;
    double rate = c.way == Way::kRateChanged ? otherRate : c.rate;
    ProductInProcess product(rate, kBlock);
    if (!product.mPlugin)
        return {};
    std::unique_ptr<Corvane::VodizivUdo::RemoteController> console;
    switch (c.way)
    {
    case Way::kStateAtStart:
        EXPECT_TRUE(product.mPlugin->SetState(StateOf(c.preset)));
        break;
    case Way::kStateWhileIdle:
        Play(product, rate, 1.0);
        EXPECT_TRUE(product.mPlugin->SetState(StateOf(c.preset)));
        break;
    case Way::kPresetManager:
        Play(product, rate, 1.0);
        LoadByManager(product, c.preset);
        EXPECT_TRUE(Loaded(product, c.preset));
        break;
    case Way::kProgramChange:
    {
        auto* browser = PopulatedBrowser(product);
        if (browser == nullptr)
        {
            ADD_FAILURE() << "the browser lists no preset";
            return {};
        }
        const int32_t number = ProgramNumber(*browser, c.preset);
        const Steinberg::Vst::ParamID programChange = ProgramChangeParameter(*product.mPlugin->GetController());
        if (number < 0 || programChange == Steinberg::Vst::kNoParamId)
        {
            ADD_FAILURE() << "no program change selects " << c.preset;
            return {};
        }
        std::vector<float> left(kBlock), right(kBlock);
        float* outputs[] = {left.data(), right.data()};
        EXPECT_TRUE(product.mPlugin->Process({}, {{programChange, 0, number / 127.0}}, outputs, kBlock));
        EXPECT_TRUE(Loaded(product, c.preset));
        break;
    }
    case Way::kConsole:
        if (PopulatedBrowser(product) == nullptr)
        {
            ADD_FAILURE() << "the browser lists no preset";
            return {};
        }
        console = std::make_unique<Corvane::VodizivUdo::RemoteController>(product.mController, "Lumo V first block");
        // The load ends on the message thread, after the command's answer.
        console->ExecuteCommand("load \"" + std::string(c.preset) + "\"");
        EXPECT_TRUE(Loaded(product, c.preset));
        break;
    case Way::kOverNotes:
        Play(product, rate, 0.3, Chord());
        LoadByManager(product, c.preset);
        EXPECT_TRUE(Loaded(product, c.preset));
        break;
    case Way::kLocked:
        product.mController->ForceParamValue(Corvane::VodizivUdo::SourceKind::kGui, product.ParamId("MasterVolumeLock"),
                                             Corvane::VodizivUdo::ParamValue(1.0f));
        Play(product, rate, 0.3);
        LoadByManager(product, c.preset);
        EXPECT_TRUE(Loaded(product, c.preset));
        break;
    case Way::kRateChanged:
    {
        EXPECT_TRUE(product.mPlugin->SetState(StateOf(c.preset)));
        Play(product, rate, 0.3);
        std::string error;
        product.mPlugin->Unprepare();
        EXPECT_TRUE(product.mPlugin->Prepare(c.rate, kBlock, &error)) << error;
        rate = c.rate;
        break;
    }
    }
    if (wait > 0.0)
        Play(product, rate, wait);
    return Play(product, rate, kChordSeconds, Chord());
}

class FirstBlockThroughTheProduct : public ::testing::TestWithParam<Case>
{
protected:
    static void SetUpTestSuite()
    {
        // The console's socket in a folder of this process's own.
        sSocketFolder = std::filesystem::temp_directory_path() / ("lumo-first-block-" + std::to_string(::getpid()));
        std::filesystem::create_directories(sSocketFolder);
        ::setenv("LUMO_CONSOLE_SOCKET_FOLDER", sSocketFolder.c_str(), 1);
    }
    static void TearDownTestSuite()
    {
        std::error_code ignored;
        std::filesystem::remove_all(sSocketFolder, ignored);
    }
    static std::filesystem::path sSocketFolder;
};

std::filesystem::path FirstBlockThroughTheProduct::sSocketFolder;

TEST_P(FirstBlockThroughTheProduct, PeaksAsTheSameChordStruckLater)
{
    const Case& c = GetParam();
    const Played first = Strike(c, 0.0);
    const Played later = Strike(c, kLaterSeconds);
    ASSERT_FALSE(first.left.empty());
    ASSERT_EQ(first.left.size(), later.left.size());
    EXPECT_GT(PeakDb(later), -60.0) << "the chord plays";
    EXPECT_NEAR(PeakDb(first), PeakDb(later), kSamePeak) << "the first strike's peak against the later one's (dBFS)";
}

std::vector<Case> AllCases()
{
    std::vector<Case> cases;
    for (const char* preset : {"Tine EP", "Toy Upright"})
        for (Way way : {Way::kStateAtStart, Way::kStateWhileIdle, Way::kPresetManager, Way::kProgramChange,
                        Way::kConsole, Way::kOverNotes, Way::kLocked, Way::kRateChanged})
            for (double rate : {44100.0, 48000.0})
                // The browser's and the console's loads take the preset manager's path from the
                // list on, at either rate: at one.
                if (rate == 48000.0 || (way != Way::kProgramChange && way != Way::kConsole))
                    cases.push_back({preset, way, rate});
    return cases;
}

// The bundle's own module loaded as a host loads it, its state restored before the first block and
// after a second of blocks.
Played StrikeThroughTheBundle(const Case& c, double wait)
{
    std::string error;
    // Loaded once and never unloaded, as a host keeps a module: at exit the plug-in's own statics
    // would be gone before its exit call met them.
    static Corvane::Host::Vst3Module* module = Corvane::Host::Vst3Module::Load(ProductTest::ProductBundle(), &error).release();
    std::unique_ptr<Corvane::Host::Vst3Plugin> plugin =
        module ? Corvane::Host::Vst3Plugin::Create(*module, nullptr, &error) : nullptr;
    if (!plugin || !plugin->Prepare(c.rate, kBlock, &error))
    {
        ADD_FAILURE() << error;
        return {};
    }
    Played played;
    std::vector<float> left(kBlock), right(kBlock);
    float* outputs[] = {left.data(), right.data()};
    auto play = [&](double seconds, const std::vector<MidiMessage>& midi) {
        for (int i = 0; i < int(seconds * c.rate / kBlock); ++i)
        {
            EXPECT_TRUE(plugin->Process(i == 0 ? midi : std::vector<MidiMessage>{}, {}, outputs, kBlock));
            played.left.insert(played.left.end(), left.begin(), left.end());
            played.right.insert(played.right.end(), right.begin(), right.end());
        }
    };
    if (c.way == Way::kStateWhileIdle)
        play(1.0, {});
    EXPECT_TRUE(plugin->SetState(StateOf(c.preset)));
    play(wait, {});
    played = {};
    play(kChordSeconds, Chord());
    return played;
}

class FirstBlockThroughTheBundle : public ::testing::TestWithParam<Case>
{
};

TEST_P(FirstBlockThroughTheBundle, PeaksAsTheSameChordStruckLater)
{
    const Case& c = GetParam();
    const Played first = StrikeThroughTheBundle(c, 0.0);
    const Played later = StrikeThroughTheBundle(c, kLaterSeconds);
    ASSERT_FALSE(first.left.empty());
    ASSERT_EQ(first.left.size(), later.left.size());
    EXPECT_GT(PeakDb(later), -60.0) << "the chord plays";
    EXPECT_NEAR(PeakDb(first), PeakDb(later), kSamePeak) << "the first strike's peak against the later one's (dBFS)";
}

INSTANTIATE_TEST_SUITE_P(Ways, FirstBlockThroughTheBundle,
                         ::testing::Values(Case{"Tine EP", Way::kStateAtStart, 44100.0}, Case{"Tine EP", Way::kStateAtStart, 48000.0},
                                           Case{"Tine EP", Way::kStateWhileIdle, 48000.0},
                                           Case{"Toy Upright", Way::kStateAtStart, 44100.0},
                                           Case{"Toy Upright", Way::kStateAtStart, 48000.0},
                                           Case{"Toy Upright", Way::kStateWhileIdle, 48000.0}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name = info.param.preset;
                             name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
                             return name + "_" + WayName(info.param.way) + "_" + std::to_string(int(info.param.rate));
                         });

INSTANTIATE_TEST_SUITE_P(Ways, FirstBlockThroughTheProduct, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name = info.param.preset;
                             name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
                             return name + "_" + WayName(info.param.way) + "_" + std::to_string(int(info.param.rate));
                         });

} // namespace
