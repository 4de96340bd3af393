// The product as a user installs it: `cmake --install` into a prefix, the installed folders made
// read only, then run from there through the headless host and through its controller: the
// factory bank is browsed from the bundle, a user preset is saved, and a new instance finds it.
// Everything the product writes lands in the user's XDG folders, never in the installed bundle,
// and the uninstall removes exactly what the install wrote.

#include "InstallSupport.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "lumo/src/controller/LumoController.h"
#include "lumo/src/controller/LumoSysexConvertor.h"
#include "tests/common/AudioTestUtils.h"
#include "tools/host/HostContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <thread>
#include <unistd.h>

using Corvane::JuceCorvaneLib::PresetBrowserController;
using Corvane::JuceCorvaneLib::PresetData;
using Corvane::JuceCorvaneLib::PresetRow;
using Corvane::Lumo::LumoController;
namespace fs = std::filesystem;
using ProductTest::Install;
using ProductTest::RunAndReport;
using ProductTest::Snapshot;
using ProductTest::Uninstall;

namespace
{
constexpr const char* kBundle = "lib/vst3/Lumo V.vst3";
constexpr const char* kVst2Module = "lib/vst/Lumo V.so";
constexpr size_t kFactoryPresetCount = 139;

bool IsInside(const fs::path& inFolder, const fs::path& inPath)
{
    const std::string folder = fs::weakly_canonical(inFolder).string() + "/";
    return fs::weakly_canonical(inPath).string().rfind(folder, 0) == 0;
}

void SetWritable(const fs::path& inFolder, bool inWritable)
{
    const auto bits = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(inFolder, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error))
        if (!it->is_symlink())
            fs::permissions(it->path(), inWritable ? fs::perms::owner_write : bits,
                            inWritable ? fs::perm_options::add : fs::perm_options::remove);
    fs::permissions(inFolder, inWritable ? fs::perms::owner_write : bits,
                    inWritable ? fs::perm_options::add : fs::perm_options::remove, error);
}

// One instance of the product's controller in this process, on the installed resources, with
// its start-up population finished and the browser's list filled.
class Instance
{
public:
    explicit Instance(const fs::path& inResources)
    {
        Corvane::Resources::GetInstance()->SetResourcesFolder(inResources.string());
        mController->LoadXMLFiles("Lumo V");
        if (mController->initialize(mHost->unknownCast()) != Steinberg::kResultOk || mController->GetPresetManager() == nullptr)
            return;
        mController->setComponentHandler(mHost.get());
        mBrowser = dynamic_cast<PresetBrowserController*>(&mController->GetPresetManager()->GetPresetBrowserController());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (mBrowser != nullptr && mBrowser->IsDatabaseBusy() && std::chrono::steady_clock::now() < deadline)
            Pump();
        if (mBrowser != nullptr)
            mBrowser->filterPresetList(true, false);
    }
    ~Instance() { mController->terminate(); }

    void Pump()
    {
        mController->DispatchMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    Steinberg::IPtr<Corvane::Host::HostContext> mHost{new Corvane::Host::HostContext("Lumo Test Host"), false};
    Steinberg::IPtr<LumoController> mController{new LumoController(std::make_unique<Corvane::Lumo::LumoSysexConvertor>()), false};
    PresetBrowserController* mBrowser = nullptr;
};

// The folders and files the README's table of what the plug-in writes names, in the given XDG
// data and config homes: a row's names (in backticks in its first cell) below its folder (the
// second cell's), or the whole folder where the row names none. A part in angle brackets
// (`<bank>`) stands for any name: the name is cut there.
std::vector<fs::path> ReadmeWrittenPlaces(const fs::path& inDataHome, const fs::path& inConfigHome)
{
    std::ifstream readme(std::string(LUMO_SOURCE_DIR) + "/README.md");
    std::vector<fs::path> places;
    bool inTable = false;
    const auto ticked = [](const std::string& inCell) {
        std::vector<std::string> names;
        for (size_t open = inCell.find('`'); open != std::string::npos; open = inCell.find('`', open + 1))
        {
            const size_t close = inCell.find('`', open + 1);
            if (close == std::string::npos)
                break;
            names.push_back(inCell.substr(open + 1, close - open - 1));
            open = close;
        }
        return names;
    };
    for (std::string line; std::getline(readme, line);)
    {
        if (line == "| what | where |")
            inTable = true;
        else if (!inTable || line.rfind("|---", 0) == 0)
            continue;
        else if (line.rfind("| ", 0) != 0)
            break;
        else
        {
            const size_t split = line.find(" | ", 2);
            const std::vector<std::string> where = ticked(line.substr(split + 3));
            if (where.empty())
                continue;
            std::string folder = where.front();
            for (const auto& [home, path] : {std::pair{"~/.local/share", inDataHome}, std::pair{"~/.config", inConfigHome}})
                if (folder.rfind(home, 0) == 0)
                    folder = path.string() + folder.substr(std::string(home).size());
            const std::vector<std::string> names = ticked(line.substr(2, split - 2));
            if (names.empty())
                places.emplace_back(folder);
            for (std::string name : names)
                places.push_back(fs::path(folder) / name.substr(0, name.find('<')));
        }
    }
    return places;
}

// Through the headless host, as VST3 and as VST2: the instrument starts and plays.
void ExpectPlays(const fs::path& inBundle, const fs::path& inVst2Module, const std::string& inName)
{
    for (const bool vst2 : {false, true})
    {
        SCOPED_TRACE(vst2 ? "VST2" : "VST3");
        const std::string wav = Corvane::Test::TestAudioPath(inName + (vst2 ? "-vst2" : "-vst3"));
        std::vector<std::string> arguments{LUMO_RENDER_TOOL, "--plugin", (vst2 ? inVst2Module : inBundle).string(),
                                           "--output", wav, "--tail", "0.5"};
        if (vst2)
            arguments.emplace_back("--vst2");
        ASSERT_EQ(RunAndReport(arguments), "");
        Corvane::Test::AudioBuffer audio;
        ASSERT_TRUE(Corvane::Test::ReadWav(wav, audio));
        EXPECT_GT(Corvane::Test::Peak(audio.interleaved), 0.01);
    }
}
} // namespace

TEST(InstalledProduct, RunsReadOnlyKeepsUserDataApartAndUninstallsCleanly)
{
    const fs::path prefix = fs::path(LUMO_BINARY_DIR) / ("install-test-" + std::to_string(::getpid()));
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    ASSERT_TRUE(dataHome != nullptr && configHome != nullptr) << "the test runs with XDG folders of its own";
    const fs::path userPresets = fs::path(dataHome) / "Corvane" / "Presets";
    const fs::path settings = fs::path(configHome) / "Corvane" / "Lumo V" / "plugin.pref.xml";
    for (const fs::path& stale : {prefix, fs::path(dataHome) / "Corvane", fs::path(configHome) / "Corvane"})
        fs::remove_all(stale);

    // Install, as the README tells: the plug-in component into the prefix.
    ASSERT_EQ(Install(prefix), "");
    const fs::path contents = prefix / kBundle / "Contents";
    for (const fs::path& file : {contents / "x86_64-linux" / "Lumo V.so", contents / "Resources" / "Lumo V.xml",
                                 contents / "Resources" / "Lumo V_gui.xml", contents / "Resources" / "libLumoProcessor.so",
                                 contents / "preset" / "Lumo V" / "presets.featured.xml",
                                 contents / "preset" / "Lumo V" / "Factory" / "Lumo V Factory" / "Bell Tower"})
        EXPECT_TRUE(fs::is_regular_file(file)) << file;
    ASSERT_TRUE(fs::is_symlink(prefix / kVst2Module));
    EXPECT_TRUE(fs::equivalent(prefix / kVst2Module, contents / "x86_64-linux" / "Lumo V.so"));
    const auto installed = Snapshot(prefix);
    SetWritable(prefix, false);

    ASSERT_NO_FATAL_FAILURE(ExpectPlays(prefix / kBundle, prefix / kVst2Module, "installed"));
    EXPECT_TRUE(fs::is_regular_file(userPresets / "db.db3")) << "the database lives in the user's data folder";

    const fs::path resources = contents / "Resources";
    const std::string saved = "Installed Keeper";
    {
        Instance first(resources);
        ASSERT_NE(first.mBrowser, nullptr);
        const std::vector<PresetRow> rows = first.mBrowser->GetFilters().mPresetList;
        ASSERT_EQ(rows.size(), kFactoryPresetCount);
        for (const PresetRow& row : rows)
            EXPECT_TRUE(row.id.mIsFactory && IsInside(contents / "preset", row.filePath)) << row.filePath;

        // A factory preset chosen in the browser, then saved as the user's own preset.
        Corvane::JuceCorvaneLib::PresetManager& manager = *first.mController->GetPresetManager();
        ASSERT_TRUE(first.mBrowser->LoadPresetAtIndex(3));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while ((manager.GetCurrentPreset().mId.mName != rows[3].id.mName || manager.IsRequestInProgress()) &&
               std::chrono::steady_clock::now() < deadline)
            first.Pump();
        ASSERT_EQ(manager.GetCurrentPreset().mId.mName, rows[3].id.mName);
        PresetData info = manager.GetCurrentPreset();
        info.mId.mName = saved;
        info.mId.mBank = "My Sounds";
        info.mId.mIsFactory = false;
        ASSERT_TRUE(manager.SaveCurrentPreset(info, 0, true));
    }
    EXPECT_TRUE(fs::is_regular_file(userPresets / "Lumo V" / "User" / "My Sounds" / saved));
    EXPECT_TRUE(fs::is_regular_file(settings)) << "the settings are written to the user's config folder";
    {
        Instance second(resources);
        ASSERT_NE(second.mBrowser, nullptr);
        const std::vector<PresetRow> rows = second.mBrowser->GetFilters().mPresetList;
        EXPECT_EQ(rows.size(), kFactoryPresetCount + 1);
        bool found = false;
        for (const PresetRow& row : rows)
            found = found || (row.id.mName == saved && !row.id.mIsFactory && IsInside(userPresets, row.filePath));
        EXPECT_TRUE(found) << "the saved preset is found again by a new instance";
    }
    Corvane::Resources::GetInstance()->SetResourcesFolder("");
    EXPECT_EQ(Snapshot(prefix), installed) << "nothing is written into the installed folders";
    // Every file the sessions wrote is one the README's table tells the user of.
    const std::vector<fs::path> places = ReadmeWrittenPlaces(dataHome, configHome);
    ASSERT_GE(places.size(), 5u) << "the README's table of written files was not found";
    for (const fs::path& home : {fs::path(dataHome), fs::path(configHome)})
        for (const auto& entry : Snapshot(home))
        {
            const fs::path written = home / entry.first;
            if (!fs::is_directory(written))
                EXPECT_TRUE(std::any_of(places.begin(), places.end(), [&](const fs::path& place) {
                    return written.string().rfind(place.string(), 0) == 0;
                })) << written << " is written, and the README's table does not say so";
        }

    // The uninstall removes what the install wrote and nothing else: the user's data stays.
    SetWritable(prefix, true);
    ASSERT_EQ(Uninstall(prefix), "");
    EXPECT_EQ(Snapshot(prefix), (std::map<std::string, std::string>{{"lib", ""}, {"lib/vst", ""}, {"lib/vst3", ""}}));
    EXPECT_TRUE(fs::is_regular_file(userPresets / "Lumo V" / "User" / "My Sounds" / saved));
    fs::remove_all(prefix);
}

// A second install to another prefix, or the same prefix again, leaves each prefix's uninstall
// knowing what its installs wrote.
TEST(InstalledProduct, EveryPrefixKeepsItsOwnManifest)
{
    const fs::path base = fs::path(LUMO_BINARY_DIR) / ("install-prefixes-" + std::to_string(::getpid()));
    const fs::path first = base / "first", second = base / "second";
    fs::remove_all(base);
    ASSERT_EQ(Install(first), "");
    ASSERT_EQ(Install(second), "");
    ASSERT_EQ(Install(first), "");
    const auto secondInstalled = Snapshot(second);
    ASSERT_TRUE(fs::is_regular_file(first / kBundle / "Contents" / "Resources" / "Lumo V_gui.xml"));

    const std::map<std::string, std::string> emptied{{"lib", ""}, {"lib/vst", ""}, {"lib/vst3", ""}};
    ASSERT_EQ(Uninstall(first), "");
    EXPECT_EQ(Snapshot(first), emptied);
    EXPECT_EQ(Snapshot(second), secondInstalled);
    ASSERT_EQ(Uninstall(second), "");
    EXPECT_EQ(Snapshot(second), emptied);
    // Their manifests went with them: nothing is left to uninstall there.
    EXPECT_NE(Uninstall(first), "");
    fs::remove_all(base);
}

// A staged install (DESTDIR), as packagers and tests make it, for one user (the prefix is the home
// folder) and for everyone: below DESTDIR the bundle is the built bundle file by file (the fonts,
// pictures and dictionary the build makes included) and plays, the VST2 link beside it names its
// module, nothing is written outside DESTDIR (the home folder, the install's own, stays empty), and
// the uninstall removes every file it wrote.
TEST(InstalledProduct, AStagedInstallIsTheBuiltBundleAndWritesOnlyBelowItsStage)
{
    const fs::path base = fs::path(LUMO_BINARY_DIR) / ("install-staged-" + std::to_string(::getpid()));
    const fs::path home = base / "home", stage = base / "stage";
    const struct
    {
        const char* layout;
        fs::path prefix;
        const char* bundle;
        const char* vst2;
    } layouts[] = {{"user", home, ".vst3/Lumo V.vst3", ".vst/Lumo V.so"},
                   {"system", "/usr", "lib/vst3/Lumo V.vst3", "lib/vst/Lumo V.so"}};
    for (const auto& layout : layouts)
    {
        SCOPED_TRACE(layout.layout);
        fs::remove_all(base);
        fs::create_directories(home);
        ASSERT_EQ(Install(layout.prefix, {"DESTDIR=" + stage.string(), "HOME=" + home.string()}), "");
        // Asserted before the system layout's turn: an install that wrote outside its stage there
        // would write into the machine's /usr.
        ASSERT_TRUE(fs::is_empty(home)) << "the install wrote outside DESTDIR";
        const fs::path staged = stage / layout.prefix.relative_path();
        EXPECT_EQ(ProductTest::Differences(LUMO_PRODUCT_BUNDLE, staged / layout.bundle), std::vector<std::string>{});
        ASSERT_TRUE(fs::is_symlink(staged / layout.vst2));
        EXPECT_FALSE(fs::read_symlink(staged / layout.vst2).is_absolute()) << "the link holds when the stage is unpacked";
        EXPECT_TRUE(fs::equivalent(staged / layout.vst2, staged / layout.bundle / "Contents/x86_64-linux/Lumo V.so"));
        ExpectPlays(staged / layout.bundle, staged / layout.vst2, std::string("staged-") + layout.layout);

        ASSERT_EQ(Uninstall(staged), "");
        for (const auto& entry : Snapshot(stage))
            EXPECT_TRUE(fs::is_directory(fs::symlink_status(stage / entry.first))) << entry.first << " is left";
    }
    fs::remove_all(base);
}

// An install over an earlier one leaves the built bundle: a file the earlier install wrote that
// this build no longer makes goes, as does its folder once empty; the uninstall then has nothing
// of it left to remove.
TEST(InstalledProduct, InstallingAgainRemovesWhatTheBuildNoLongerMakes)
{
    const fs::path prefix = fs::path(LUMO_BINARY_DIR) / ("install-again-" + std::to_string(::getpid()));
    fs::remove_all(prefix);
    ASSERT_EQ(Install(prefix), "");
    // What an earlier build installed: a file and a folder of its own in the bundle, in the manifest.
    const fs::path gone = prefix / kBundle / "Contents" / "Resources" / "retired" / "old-panel.xml";
    fs::create_directories(gone.parent_path());
    std::ofstream(gone) << "<panel/>";
    fs::path manifest;
    for (const auto& entry : fs::directory_iterator(fs::path(LUMO_BINARY_DIR) / "install_manifests"))
    {
        std::ifstream file(entry.path());
        std::string first;
        std::getline(file, first);
        if (first == "# prefix " + prefix.string())
            manifest = entry.path();
    }
    ASSERT_FALSE(manifest.empty()) << "no manifest names the prefix";
    std::ofstream(manifest, std::ios::app) << gone.string() << "\n";

    ASSERT_EQ(Install(prefix), "");
    EXPECT_FALSE(fs::exists(gone.parent_path()));
    EXPECT_EQ(ProductTest::Differences(LUMO_PRODUCT_BUNDLE, prefix / kBundle), std::vector<std::string>{});
    ASSERT_EQ(Uninstall(prefix), "");
    EXPECT_EQ(Snapshot(prefix), (std::map<std::string, std::string>{{"lib", ""}, {"lib/vst", ""}, {"lib/vst3", ""}}));
    fs::remove_all(prefix);
}

// The build's own prefix is the home folder of the user who configured it, and an install there
// goes into that user's plug-in folders whatever HOME holds when it runs (another user's shell,
// a tool that sets HOME): below the stage, <configured home>/.vst3 and .vst, nothing under the
// HOME of the moment.
TEST(InstalledProduct, TheBuildsOwnPrefixIsItsUsersHomeWhateverHomeHoldsAtInstall)
{
    const fs::path userHome = LUMO_USER_INSTALL_PREFIX;
    if (userHome.empty())
        GTEST_SKIP() << "the build was configured with a prefix of its own";
    const fs::path base = fs::path(LUMO_BINARY_DIR) / ("install-other-home-" + std::to_string(::getpid()));
    const fs::path stage = base / "stage", otherHome = base / "other";
    fs::remove_all(base);
    fs::create_directories(otherHome);
    ASSERT_EQ(Install({}, {"DESTDIR=" + stage.string(), "HOME=" + otherHome.string()}), "");
    const fs::path staged = stage / userHome.relative_path();
    EXPECT_EQ(ProductTest::Differences(LUMO_PRODUCT_BUNDLE, staged / ".vst3/Lumo V.vst3"), std::vector<std::string>{});
    EXPECT_TRUE(fs::is_symlink(staged / ".vst/Lumo V.so"));
    EXPECT_FALSE(fs::exists(staged / "lib")) << "installed where no host looks for its user";
    EXPECT_TRUE(fs::is_empty(otherHome));
    ASSERT_EQ(Uninstall(staged), "");
    fs::remove_all(base);
}

// An install into a folder of another user's (as `sudo cmake --install build` into the home the
// build names) is refused before it writes anything, and says which installs work.
TEST(InstalledProduct, AnInstallIntoAnotherUsersFolderIsRefusedAndNamesTheInstallsThatWork)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a folder to another user";
    const fs::path prefix = fs::path(LUMO_BINARY_DIR) / ("install-not-mine-" + std::to_string(::getpid()));
    fs::remove_all(prefix);
    fs::create_directories(prefix);
    ASSERT_EQ(::chown(prefix.c_str(), 65534, 65534), 0);
    std::string report = Install(prefix);
    // CMake folds the message's lines: one space for each run of blanks.
    report = std::regex_replace(report, std::regex("[ \n]+"), " ");
    EXPECT_NE(report.find("belongs to the user with id 65534"), std::string::npos) << report;
    EXPECT_NE(report.find("with cmake --install build or"), std::string::npos) << report;
    EXPECT_NE(report.find("sudo cmake --install build --prefix /usr"), std::string::npos) << report;
    EXPECT_TRUE(fs::is_empty(prefix));
    fs::remove_all(prefix);
}
