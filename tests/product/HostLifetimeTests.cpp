// The product bundle's instance through the ends of its life as hosts bring them: terminate called
// twice, initialize after terminate, a host process that exits with the instance alive, so
// that the instance is terminated and destroyed after the module's static objects are gone, and a
// host that closes the module: it exports nothing that would keep it loaded, and it goes, also
// with an instance the host never released.

#include "ProductBundle.h"
#include "RunProgram.h"

#include "tests/common/AudioTestUtils.h"
#include "tests/common/DeathTestChild.h"
#include "tests/common/WaitFor.h"
#include "tools/host/Vst3Module.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;
using Corvane::Host::HostContext;
using Corvane::Host::Vst3Module;
using Corvane::Host::Vst3Plugin;
using Corvane::Test::ChildFail;
using Corvane::Test::ChildPass;

namespace
{
constexpr double kHostLifetimeTestsRate = 48000.0;
constexpr int32_t kBlock = 512;

// Root mean square of a held note over 0.2 s.
double NoteLevel(Vst3Plugin& ioPlugin)
{
    std::vector<float> left(kBlock), right(kBlock), all;
    float* outputs[] = {left.data(), right.data()};
    for (int block = 0; block < 19; ++block)
    {
        std::vector<Corvane::Host::MidiMessage> midi;
        if (block == 0)
            midi.push_back({0, {0x90, 60, 100}});
        if (!ioPlugin.Process(midi, {}, outputs, kBlock))
            return -1.0;
        all.insert(all.end(), left.begin(), left.end());
    }
    return Corvane::Test::Rms(all);
}

std::string EngineLibrary()
{
    return ProductTest::ProductBundle() + "/Contents/Resources/libLumoProcessor.so";
}

// Whether the file is mapped into this process.
bool Mapped(const std::string& inPath)
{
    const std::string path = std::filesystem::canonical(inPath).string();
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.size() >= path.size() && line.compare(line.size() - path.size(), path.size(), path) == 0)
            return true;
    return false;
}

// The first of the host's calls that the instance answered, null when it refused them all: an
// instance the module has ended, or whose module's static objects are gone, touches nothing.
const char* CallAnswered(Vst3Plugin& ioPlugin)
{
    IComponent* component = ioPlugin.GetComponent();
    std::vector<uint8_t> state;
    if (ioPlugin.GetState(state))
        return "getState";
    std::vector<float> left(kBlock), right(kBlock);
    float* outputs[] = {left.data(), right.data()};
    if (ioPlugin.Process({{0, {0x90, 64, 100}}}, {}, outputs, kBlock))
        return "process";
    if (component->setActive(true) == kResultOk)
        return "setActive";
    if (component->initialize(static_cast<IHostApplication*>(ioPlugin.GetHostContext())) == kResultOk)
        return "initialize";
    if (ioPlugin.GetController()->createView("editor") != nullptr)
        return "createView";
    return nullptr;
}

// What a host holds of a plug-in until its process ends. Built before the module is loaded, so
// destroyed after the module's static objects.
struct HeldUntilExit
{
    std::unique_ptr<Vst3Module> mModule;
    std::unique_ptr<Vst3Plugin> mPlugin;   // terminated by the host, then released
    IPtr<HostContext> mHost;
    IPtr<IComponent> mComponent;   // only released: its destructor terminates it
    // The host plays and asks for the state before it lets the instance go.
    bool mCallsFirst = false;
    ~HeldUntilExit()
    {
        if (mCallsFirst)
            if (const char* answered = CallAnswered(*mPlugin))
                ChildFail(std::string(answered) + " answered after the module's objects were gone");
        mPlugin.reset();
        mComponent = nullptr;
        (void)mModule.release();   // an exiting host does not unload its modules
    }
};

// The child processes of death tests leave an instance alive on purpose: under the address
// sanitizer its memory is no leak to report. A child process starts with this environment.
void LeaveTheInstanceToAChildProcess()
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* options = std::getenv("ASAN_OPTIONS");
    const std::string withoutLeakCheck = std::string(options != nullptr ? options : "") + ":detect_leaks=0";
    setenv("ASAN_OPTIONS", withoutLeakCheck.c_str(), 1);
}

// The threads of this process by their ids.
std::set<std::string> ThreadIds()
{
    std::set<std::string> ids;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        ids.insert(task.path().filename().string());
    return ids;
}

std::string ThreadName(const std::string& inId)
{
    std::ifstream comm("/proc/self/task/" + inId + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

// A host that ends the module while an instance plays: ModuleExit, then dlclose, the instance
// never released.
[[noreturn]] void ExitTheModuleUnderAPlayingInstance()
{
    // The performance logger's report thread runs too.
    setenv("PERF_LOGGER", "1", 1);
    const std::set<std::string> before = ThreadIds();
    std::string error;
    std::unique_ptr<Vst3Module> module = Vst3Module::Load(ProductTest::ProductBundle(), &error);
    if (!module)
        ChildFail(error);
    std::unique_ptr<Vst3Plugin> plugin = Vst3Plugin::Create(*module, nullptr, &error);
    if (!plugin || !plugin->Prepare(kHostLifetimeTestsRate, kBlock, &error))
        ChildFail(error);
    if (NoteLevel(*plugin) <= 0.003)
        ChildFail("the instance is silent");
    std::set<std::string> started;
    for (const std::string& id : ThreadIds())
        if (before.count(id) == 0)
            started.insert(ThreadName(id));
    for (const char* name : {"lumo-msg-loop", "AsyncPresetLoad", "PerfLogger"})
        if (started.count(name) == 0)
            ChildFail(std::string("no thread ") + name + " before ModuleExit");

    void* handle = dlopen(module->GetModulePath().c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr)
        ChildFail("the module is not loaded");
    auto moduleExit = reinterpret_cast<bool (*)()>(dlsym(handle, "ModuleExit"));
    dlclose(handle);
    if (moduleExit == nullptr || !moduleExit())
        ChildFail("ModuleExit failed");

    // Every thread the module started has ended.
    std::string left;
    const bool ended = Corvane::Test::WaitFor([&] {
        left.clear();
        for (const std::string& id : ThreadIds())
            if (before.count(id) == 0)
                left += " " + ThreadName(id);
        return left.empty();
    });
    if (!ended)
        ChildFail("threads left after ModuleExit:" + left);

    // The instance refuses what the host still calls.
    if (const char* answered = CallAnswered(*plugin))
        ChildFail(std::string(answered) + " answered after ModuleExit");

    // The host unloads the module, the instance still held: the module and its engine go.
    (void)plugin.release();
    const std::string modulePath = module->GetModulePath();
    module.reset();
    if (Mapped(modulePath))
        ChildFail("the module stays mapped after dlclose");
    if (Mapped(EngineLibrary()))
        ChildFail("the engine stays mapped after dlclose");
    ChildPass("the module went");
}

enum class ExitCase
{
    kHostTerminates,
    kInstanceTerminatesItself,
    kHostCallsTheInstanceFirst
};

[[noreturn]] void ExitWithInstanceAlive(ExitCase inCase)
{
    // A user folder of its own, new at each run: the browser's first population of the database
    // is still running when the process ends.
    if (const char* data = std::getenv("XDG_DATA_HOME"))
    {
        const std::filesystem::path fresh = std::filesystem::path(data) / ("exit-" + std::to_string(::getpid()));
        std::filesystem::remove_all(fresh);
        std::filesystem::create_directories(fresh);
        setenv("XDG_DATA_HOME", fresh.c_str(), 1);
    }
    static HeldUntilExit held;
    std::string error;
    held.mModule = Vst3Module::Load(ProductTest::ProductBundle(), &error);
    if (!held.mModule)
        std::_Exit(2);
    if (inCase != ExitCase::kInstanceTerminatesItself)
    {
        held.mPlugin = Vst3Plugin::Create(*held.mModule, nullptr, &error);
        if (!held.mPlugin)
            std::_Exit(3);
        held.mCallsFirst = inCase == ExitCase::kHostCallsTheInstanceFirst;
        if (held.mCallsFirst && !held.mPlugin->Prepare(kHostLifetimeTestsRate, kBlock, &error))
            std::_Exit(5);
    }
    else
    {
        TUID classId;
        void* object = nullptr;
        held.mHost = owned(new HostContext());
        if (held.mModule->FindClass("Audio Module Class", classId) < 0 ||
            held.mModule->GetFactory()->createInstance(reinterpret_cast<FIDString>(classId),
                                                       reinterpret_cast<FIDString>(IComponent::iid), &object) != kResultOk)
            std::_Exit(3);
        held.mComponent = owned(static_cast<IComponent*>(object));
        if (held.mComponent->initialize(static_cast<IHostApplication*>(held.mHost.get())) != kResultOk)
            std::_Exit(4);
    }
    std::exit(0);
}
} // namespace

TEST(ProductLifetime, TerminateTwiceThenInitializeAgainPlays)
{
    std::string error;
    auto module = Vst3Module::Load(ProductTest::ProductBundle(), &error);
    ASSERT_TRUE(module) << error;
    auto plugin = Vst3Plugin::Create(*module, nullptr, &error);
    ASSERT_TRUE(plugin) << error;
    ASSERT_TRUE(plugin->Prepare(kHostLifetimeTestsRate, kBlock, &error)) << error;
    ASSERT_GT(NoteLevel(*plugin), 0.003);

    plugin->Unprepare();
    IComponent* component = plugin->GetComponent();
    EXPECT_EQ(component->terminate(), kResultOk);
    EXPECT_EQ(component->terminate(), kResultOk);
    ASSERT_EQ(component->initialize(static_cast<IHostApplication*>(plugin->GetHostContext())), kResultOk);
    ASSERT_TRUE(plugin->Prepare(kHostLifetimeTestsRate, kBlock, &error)) << error;
    EXPECT_GT(NoteLevel(*plugin), 0.003) << "silent after initialize again";
}

// The instance's message loop keeps cycling on its own thread while the process destroys the
// module's static objects: its cycles stop there (this crashed now and then under load). A host
// that still plays, asks for the state or initialises the instance then is refused.
TEST(ProductLifetime, HostProcessExitsWithTheInstanceAlive)
{
    LeaveTheInstanceToAChildProcess();
    for (const ExitCase exitCase :
         {ExitCase::kHostTerminates, ExitCase::kInstanceTerminatesItself, ExitCase::kHostCallsTheInstanceFirst})
    {
        SCOPED_TRACE(int(exitCase));
        EXPECT_EXIT(ExitWithInstanceAlive(exitCase), testing::ExitedWithCode(0), "");
    }
    // The children's folders go once their processes have (runs side by side share the folder).
    std::error_code ignored;
    if (const char* data = std::getenv("XDG_DATA_HOME"))
        for (const auto& entry : std::filesystem::directory_iterator(data, ignored))
        {
            const std::string name = entry.path().filename().string();
            if (name.rfind("exit-", 0) == 0 && ::kill(pid_t(std::atoi(name.c_str() + 5)), 0) == -1 && errno == ESRCH)
                std::filesystem::remove_all(entry.path(), ignored);
        }
}

// In a process of its own: the instance is left to it, and a thread left running in the unloaded
// module would crash it.
TEST(ProductLifetime, ModuleExitUnderAPlayingInstanceEndsItsThreadsAndTheModuleGoes)
{
    LeaveTheInstanceToAChildProcess();
    EXPECT_EXIT(ExitTheModuleUnderAPlayingInstance(), testing::ExitedWithCode(0), "the module went");
}

// A symbol of that binding makes the dynamic loader keep its library until the process ends.
TEST(ProductLifetime, TheModuleAndTheEngineExportNoUniqueSymbols)
{
    for (const std::string& library : {ProductTest::ProductModule(), EngineLibrary()})
    {
        SCOPED_TRACE(library);
        std::string symbols;
        ASSERT_EQ(ProductTest::RunProgram({"/usr/bin/readelf", "-W", "--dyn-syms", library}, {}, symbols), 0) << symbols;
        std::istringstream lines(symbols);
        std::string unique;
        for (std::string line; std::getline(lines, line);)
            if (line.find(" UNIQUE ") != std::string::npos)
                unique += line + "\n";
        EXPECT_EQ(unique, "");
        EXPECT_NE(symbols.find("GLOBAL"), std::string::npos) << "readelf listed no symbol at all";
    }
}

TEST(ProductLifetime, TheModuleAndItsEngineLeaveTheProcessWhenTheHostClosesIt)
{
    ASSERT_FALSE(Mapped(ProductTest::ProductModule()));
    {
        std::string error;
        auto module = Vst3Module::Load(ProductTest::ProductBundle(), &error);
        ASSERT_TRUE(module) << error;
        auto plugin = Vst3Plugin::Create(*module, nullptr, &error);
        ASSERT_TRUE(plugin) << error;
        ASSERT_TRUE(plugin->Prepare(kHostLifetimeTestsRate, kBlock, &error)) << error;
        ASSERT_GT(NoteLevel(*plugin), 0.003);
        EXPECT_TRUE(Mapped(ProductTest::ProductModule()));
        EXPECT_TRUE(Mapped(EngineLibrary()));
    }
    // ModuleExit, then dlclose: the threads the module started end on their own time.
    EXPECT_TRUE(Corvane::Test::WaitFor([] { return !Mapped(ProductTest::ProductModule()); }, std::chrono::seconds(10)))
        << "the module stays mapped after dlclose";
    EXPECT_FALSE(Mapped(EngineLibrary()));
}
