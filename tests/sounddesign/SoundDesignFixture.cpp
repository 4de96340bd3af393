/*
 * Builds the surroundings that the sound-design tests share: preset files below a private root, a
 * preset browser on its own database, and a controller that works on both. A test usually writes
 * its presets first and then calls Start, which sets up the browser before the controller. Run and
 * RunBody put work on the controller's worker thread and return only when its end has been told,
 * so a test can read the message and files right after. ReadFile and RunPython then read the
 * results back.
 */
#include "SoundDesignFixture.h"

#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"

#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>

namespace fs = std::filesystem;

namespace Corvane::JuceCorvaneLib::Test
{

PresetData CleanPreset(const std::string& name)
{
    PresetData p;
    auto& id = p.mId;
    id.mName = name;
    id.mBank = "Deep Space";
    // The same id that Start hands to the controller. The two have to agree for these presets to
    // count as its own.
    id.mInstrument = 37;
    id.mIsFactory = true;
    id.mSoundDesigner = "Maya Orlov";
    id.mType = "Pad";
    id.mSubtype = "Evolving Pad";
    id.mCharacteristics = {{"Styles", {"Warm"}}};
    id.mComment = "A slowly evolving pad with a warm tone.";
    p.mValues["Volume"] = 0.5f;
    return p;
}

SoundDesignTest::SoundDesignTest() { manager.SetPresetRootFolder(Root()); }

// Destroying the controller joins its worker, so this comes first, while the manager that the
// controller points to still exists.
SoundDesignTest::~SoundDesignTest() { controller.reset(); }

std::string SoundDesignTest::WritePreset(const PresetData& preset)
{
    const std::string path = GetPresetPath(preset.mId, Root() + "/" + GetInstrumentName(kOwnInstrumentId, true),
                                           preset.mId.mIsFactory);
    // Not fatal on failure: the path is returned in either case, and the test goes on with a
    // failure on record.
    EXPECT_TRUE(WritePresetFile(path, preset));
    return path;
}

// Writes the text as it is, past WritePresetFile, so a file that is no valid preset can be put
// into a bank.
std::string SoundDesignTest::WriteText(const std::string& bank, const std::string& name, const std::string& text)
{
    const fs::path path = fs::path(Root()) / GetInstrumentName(kOwnInstrumentId, true) / "Factory" / bank / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

SoundDesignManager::SoundDesignerModeController& SoundDesignTest::Start(const std::string& pack)
{
    auto browser = std::make_unique<PresetBrowserController>(folder.File("db.db3"), &manager,
                                                             std::vector<std::string>{GetInstrumentName(kOwnInstrumentId, true)});
    browser->Initialize(true, false, false);
    manager.SetPresetBrowserController(std::move(browser));
    fs::create_directories(ExportFolder());
    // Stored before the controller is made, so exports go to the test's folder and not to the
    // desktop.
    manager.texts[SoundDesignManager::kExportFolderPreference] = ExportFolder();
    controller = std::make_unique<SoundDesignManager::SoundDesignerModeController>(&manager, 37);
    controller->mPackName = pack;
    return *controller;
}

void SoundDesignTest::Run(void (SoundDesignManager::SoundDesignerModeController::*operation)(), bool cancelled)
{
    auto* c = controller.get();
    RunBody([c, operation] { (c->*operation)(); }, cancelled);
}

// The controller has to be idle, because a refused task would never signal and the wait below
// would not end.
void SoundDesignTest::RunBody(std::function<void()> body, bool cancelled)
{
    std::promise<void> ended;
    auto* c = controller.get();
    c->RunTask([c, body, &ended, cancelled] {
        if (cancelled)
            c->RequestCancel();
        // Signals from its destructor, so the waiting test goes on even when the body throws. The
        // exception still travels on to the controller, which turns it into a message.
        struct Signal
        {
            std::promise<void>& done;
            ~Signal() { done.set_value(); }
        } signal{ended};
        body();
    }, true);
    // The promise lives in this stack frame and the worker uses it by reference. The loop below
    // therefore also keeps the frame alive until the task has returned.
    ended.get_future().wait();
    // The worker sets the finished state right after the task returns.
    while (!c->OnStatusTimer())
        std::this_thread::yield();
}

// A file that cannot be opened gives an empty string. Binary mode keeps carriage returns for the
// byte comparisons.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace Corvane::JuceCorvaneLib::Test

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Corvane::JuceCorvaneLib::Test
{

// Returns only what the script writes to standard output. A failing script shows as missing text,
// since its exit status is not passed on.
std::string RunPython(const std::string& script, const std::vector<std::string>& args)
{
    int output[2];
    if (pipe(output) != 0)
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    std::vector<std::string> all = {"python3", "-c", script};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all)
        argv.push_back(arg.data());
    // The argument list must end in a null pointer. The others point into the strings of all,
    // which must not change before the spawn.
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "python3", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end has to be closed, or read would never see the end of the
    // output.
    close(output[1]);
    std::string text;
    char buffer[4096];
    // Reads to the end before waiting for the child, which would otherwise block on a full pipe
    // and never exit.
    for (ssize_t n; spawned == 0 && (n = read(output[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, std::size_t(n));
    close(output[0]);
    int status = 0;
    if (spawned == 0)
        waitpid(pid, &status, 0);
    return text;
}

} // namespace Corvane::JuceCorvaneLib::Test
