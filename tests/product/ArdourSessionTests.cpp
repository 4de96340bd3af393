// The product in a real host's session, VST3 and VST2: Ardour (Debian's ardour package) scans the
// plug-in with its own scanner, then its headless Lua interpreter puts the product on a MIDI track
// with four notes, saves a host preset and loads it back over a changed value, changes a
// parameter, renders and saves; a second interpreter opens the saved session and renders again.
// The preset brings its value back, every parameter comes back with the session and the two
// renders are the same sound.
// Skipped where Ardour is not installed (scripts/setup installs it).

#include "ArdourTools.h"
#include "ProductBundle.h"
#include "RunProgram.h"

#include "tests/common/AudioTestUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

constexpr size_t kRate = 48000; // the session's rate

struct SessionCase
{
    const char* mName;
    const char* mScanner;      // in Ardour's library folder
    const char* mPluginType;   // ARDOUR.PluginType
    const char* mPluginId;     // the host's id of the instrument
    const char* mPluginFolder; // under the home folder: a folder the host searches for that format
    std::string (*mPlugin)();  // what goes into that folder
    int mParameter;            // Octave Shift, set an octave up in the host's units
    double mValue;
    int mPresetParameter;      // Bend Range, inaudible without bends:
    double mPresetValue;       // 8 semitones in the preset,
    double mOtherValue;        // 4 before the preset is loaded again
};

const SessionCase kCases[] = {
    {"VST3", "ardour-vst3-scanner", "VST3", "436F72764156495356784C6D50726F63", ".vst3", &ProductTest::ProductBundle, 7,
     3.0, 6, 7.0, 3.0},
    {"VST2", "ardour-vst-scanner", "LXVST", "1450724461", ".lxvst", &ProductTest::ProductVst2Module, 7, 0.75, 6,
     7.0 / 11.0, 3.0 / 11.0},
};

// Ardour 7.3's headless interpreter now and then corrupts its own heap around an export and dies
// by a signal, with its own synthesizer as well: a step that ends so runs again, a few times.
// (Its own synthesizer in our session's steps: 16 of 35 reopens died under glibc's checks, ours 21
// of 54, every core in the export's tear-down; our bundle under AddressSanitizer and valgrind
// showed nothing. Under load the deaths come in bursts: five in a row failed one CI run.)
constexpr int kHostAttempts = 8;

struct HostReport
{
    int mStatus = -1;
    std::string mOutput;
    std::map<int, double> mParameters;
    std::map<int, double> mPresetLoaded; // the value after the preset was loaded again
    bool mRendered = false;
    bool mSaved = false;
};

HostReport RunHost(const std::vector<std::string>& inArguments, const std::vector<std::string>& inEnvironment,
                   const std::function<void()>& inBeforeAttempt)
{
    HostReport report;
    for (int attempt = 0; attempt < kHostAttempts && report.mStatus == -1; ++attempt)
    {
        if (attempt > 0)
        {
            const size_t tail = report.mOutput.size() > 2000 ? report.mOutput.size() - 2000 : 0;
            std::cout << "the host ended by a signal, attempt " << attempt + 1 << "\n"
                      << report.mOutput.substr(tail) << "\n";
        }
        inBeforeAttempt();
        report = HostReport{};
        report.mStatus = ProductTest::RunProgram(inArguments, inEnvironment, report.mOutput);
    }
    std::istringstream lines(report.mOutput);
    for (std::string line; std::getline(lines, line);)
    {
        if (line == "rendered")
            report.mRendered = true;
        else if (line == "saved")
            report.mSaved = true;
        else if (int index = 0; line.rfind("parameter ", 0) == 0)
        {
            double value = 0.0;
            std::istringstream(line.substr(10)) >> index >> value;
            report.mParameters[index] = value;
        }
        else if (line.rfind("preset ", 0) == 0)
        {
            double value = 0.0;
            std::istringstream(line.substr(7)) >> index >> value;
            report.mPresetLoaded[index] = value;
        }
    }
    return report;
}

// The one WAV file the host rendered into the folder.
Corvane::Test::AudioBuffer ReadRender(const fs::path& inFolder)
{
    Corvane::Test::AudioBuffer audio;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(inFolder, error))
        if (entry.path().extension() == ".wav")
        {
            std::string message;
            EXPECT_TRUE(Corvane::Test::ReadWav(entry.path().string(), audio, &message)) << message;
            return audio;
        }
    ADD_FAILURE() << "no render in " << inFolder;
    return audio;
}

class ArdourSession : public ::testing::TestWithParam<SessionCase>
{
};

} // namespace

TEST_P(ArdourSession, ReopenedSessionKeepsTheParametersAndTheSound)
{
#ifdef LUMO_SANITIZED_BUILD
    GTEST_SKIP() << "sanitizer build: the bundle needs the sanitizer runtime, which the real host does not load";
#endif
    const SessionCase& test = GetParam();
    const std::string lua = ProductTest::FindArdourLua();
    const std::string scanner = ProductTest::FindArdourLibraryProgram(test.mScanner);
    if (lua.empty() || scanner.empty())
    {
        if (std::getenv("CI") != nullptr)
            FAIL() << "Ardour is not installed on this CI machine: scripts/setup installs it";
        GTEST_SKIP() << "Ardour is not installed (Debian package ardour): the session in a real host is not run";
    }

    // A home of the test's own: the host's configuration, caches and plug-in folders, and the
    // product's user data.
    const fs::path root =
        fs::path(LUMO_BINARY_DIR) / ("ardour-session-" + std::string(test.mName) + "-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const fs::path home = root / "home";
    const fs::path pluginFolder = home / test.mPluginFolder;
    fs::create_directories(pluginFolder);
    fs::create_directories(home / ".config/ardour7");
    fs::copy(fs::path(LUMO_SOURCE_DIR) / "tests/product/data/ardour-export", home / ".config/ardour7/export",
             fs::copy_options::recursive);
    const fs::path plugin = pluginFolder / fs::path(test.mPlugin()).filename();
    fs::create_directory_symlink(test.mPlugin(), plugin);
    const std::vector<std::string> environment = ProductTest::ArdourHomeEnvironment(home);
    std::string scan;
    ASSERT_EQ(ProductTest::ScanForArdour(scanner, plugin.string(), environment, scan), 0) << scan;

    // "--": the interpreter would read a negative value as one of its options.
    const std::vector<std::string> host = {lua, "--",
                                           std::string(LUMO_SOURCE_DIR) + "/tests/product/data/ardour-session.lua"};
    const fs::path session = root / "session";
    std::vector<std::string> create = host;
    for (const std::string& argument :
         {std::string("create"), session.string(), (root / "render-1").string(), std::string(test.mPluginType),
          std::string(test.mPluginId), std::to_string(test.mParameter), std::to_string(test.mValue),
          std::to_string(test.mPresetParameter), std::to_string(test.mPresetValue), std::to_string(test.mOtherValue)})
        create.push_back(argument);
    const HostReport created = RunHost(create, environment,
                                       [&]
                                       {
                                           fs::remove_all(session);
                                           fs::remove_all(root / "render-1");
                                       });
    ASSERT_EQ(created.mStatus, 0) << created.mOutput;
    ASSERT_TRUE(created.mSaved) << created.mOutput;
    std::vector<std::string> reopen = host;
    for (const std::string& argument : {std::string("reopen"), session.string(), (root / "render-2").string()})
        reopen.push_back(argument);
    const HostReport reopened = RunHost(reopen, environment, [&] { fs::remove_all(root / "render-2"); });
    ASSERT_EQ(reopened.mStatus, 0) << reopened.mOutput;
    ASSERT_TRUE(reopened.mRendered) << reopened.mOutput;

    ASSERT_EQ(created.mParameters.count(test.mParameter), 1u) << created.mOutput;
    EXPECT_NEAR(created.mParameters.at(test.mParameter), test.mValue, 1e-6);
    // The preset holds the value it was saved with, and the session keeps it.
    ASSERT_EQ(created.mPresetLoaded.count(test.mPresetParameter), 1u) << created.mOutput;
    EXPECT_NEAR(created.mPresetLoaded.at(test.mPresetParameter), test.mPresetValue, 1e-6);
    ASSERT_EQ(created.mParameters.count(test.mPresetParameter), 1u) << created.mOutput;
    EXPECT_NEAR(created.mParameters.at(test.mPresetParameter), test.mPresetValue, 1e-6);
    EXPECT_GT(created.mParameters.size(), 1000u);
    EXPECT_EQ(reopened.mParameters, created.mParameters);

    // The same sound: the same level through every tenth of a second and the notes at their pitch,
    // an octave up. The waveforms themselves may be shifted by a fraction of a period between two
    // instances of the host.
    const Corvane::Test::AudioBuffer first = ReadRender(root / "render-1");
    const Corvane::Test::AudioBuffer second = ReadRender(root / "render-2");
    ASSERT_EQ(first.channels, 2);
    ASSERT_EQ(first.Frames(), size_t(3 * kRate));
    ASSERT_EQ(second.Frames(), first.Frames());
    const std::vector<float> left = first.Channel(0);
    const std::vector<float> again = second.Channel(0);
    EXPECT_GT(Corvane::Test::Rms(left), 0.003) << "the notes are not heard";
    constexpr size_t kWindow = kRate / 10;
    for (size_t start = 0; start + kWindow <= left.size(); start += kWindow)
    {
        const double level = Corvane::Test::Rms(left.data() + start, kWindow);
        EXPECT_NEAR(Corvane::Test::Rms(again.data() + start, kWindow), level, level * 0.02 + 1e-5)
            << "at " << double(start) / kRate << " s";
    }
    const double pitches[] = {440.0, 523.25, 659.26, 880.0}; // A3, C4, E4, A4 an octave up
    for (size_t note = 0; note < 4; ++note)
    {
        const auto from = ptrdiff_t(note * kRate / 2 + kRate / 20);
        const auto to = from + ptrdiff_t(kRate * 3 / 10);
        for (const std::vector<float>* render : {&left, &again})
            EXPECT_NEAR(Corvane::Test::FrequencyByZeroCrossings({render->begin() + from, render->begin() + to}, kRate),
                        pitches[note], pitches[note] * 0.005)
                << "note " << note;
    }

    if (!HasFailure())
        fs::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(Formats, ArdourSession, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SessionCase>& inInfo) { return inInfo.param.mName; });
