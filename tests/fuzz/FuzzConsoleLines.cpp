// Command lines of the remote console as a peer types them, run by the console of a test instance:
// each line of the input tokenised (quotes and escapes), its completion request read, its command
// word looked up and its handler run, which reads its arguments (saveas, set, note, midi, load and
// the rest) and drives the instance. The instance is a controller initialised with a copy of the
// shipped resources (no engine; its MIDI goes nowhere), its user folders, socket and files in the
// process's scratch folder: a path argument (import, export, saveto, perf dump) is kept as a name
// of that folder, so that no input writes or reads elsewhere. Log levels stay as they are.

#include "FuzzSupport.h"
#include "FuzzTargets.h"

#include "basictools/Resources.h"
#include "tools/host/HostContext.h"
#include "vodizivudo/src/Remote/RemoteController.h"
#include "vodizivudo/src/VST3/BaseController.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace Corvane::Fuzz
{

namespace
{
namespace fs = std::filesystem;
using VodizivUdo::RemoteController;

// A stand-alone host listens, so that the MIDI commands read their arguments; the MIDI goes
// nowhere.
class ListenedInstance : public VodizivUdo::BaseController
{
public:
    bool HasStandaloneHostListener() const override { return true; }
    void SendMidiToStandaloneHost(const uint8_t*, size_t) override {}
};

struct TestInstance
{
    fs::path root;
    std::string resources;
    Steinberg::IPtr<Host::HostContext> host;
    Steinberg::IPtr<ListenedInstance> controller;
    std::unique_ptr<RemoteController> console;
};

// Made once for the process: starting an instance for each input would take most of the time. At
// the exit the instance ends (its threads stop while what they use is still there) and its
// scratch folder goes.
TestInstance* sInstance = nullptr;

TestInstance& Instance()
{
    if (sInstance == nullptr)
    {
        auto* made = new TestInstance;
        made->root = fs::path(ScratchFolder()) / "console";
        const fs::path resources = made->root / "resources";
        fs::create_directories(made->root / "files");
        fs::copy(LUMO_FUZZ_SHIPPED_RESOURCES, resources, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        made->resources = resources.string();
        ::setenv("XDG_DATA_HOME", (made->root / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (made->root / "config").c_str(), 1);
        ::setenv("LUMO_CONSOLE_SOCKET_FOLDER", made->root.c_str(), 1);
        Resources::GetInstance()->SetResourcesFolder(made->resources);
        made->host = Steinberg::IPtr<Host::HostContext>(new Host::HostContext("Lumo Fuzz Host"), false);
        made->controller = Steinberg::IPtr<ListenedInstance>(new ListenedInstance, false);
        made->controller->LoadXMLFiles("Lumo V");
        made->controller->SetAccessibilityStatePath((made->root / "AccessibilityState.txt").string());
        made->controller->initialize(made->host->unknownCast());
        made->console = std::make_unique<RemoteController>(made->controller.get(), "Lumo V fuzz console");
        sInstance = made;
        std::atexit([] {
            sInstance->console.reset();
            sInstance->controller->terminate();
            const fs::path root = sInstance->root;
            delete sInstance;
            sInstance = nullptr;
            std::error_code ignored;
            fs::remove_all(root, ignored);
        });
    }
    return *sInstance;
}

// The token's characters as the tokeniser reads them back as one token.
std::string Escaped(const std::string& inToken)
{
    std::string text;
    for (const char c : inToken)
    {
        if (c == '\\' || c == '"' || c == ' ')
            text += '\\';
        text += c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    return text;
}

// The line with its path arguments made names of the scratch folder's "files" (the extension
// kept, so that import still tells the kinds apart); the line itself when it has none, when it is
// a completion request (no handler runs) or when it does not tokenise.
std::string KeptInScratch(const std::string& inLine, const fs::path& inFiles)
{
    RemoteController::Tokens tokens;
    try
    {
        tokens = RemoteController::Tokenize(inLine);
    }
    catch (const std::invalid_argument&)
    {
        return inLine;
    }
    if (tokens.empty() || std::find(tokens.begin(), tokens.end(), "--complete") != tokens.end())
        return inLine;
    const std::string& word = tokens.front();
    const bool perfDump = word == "perf" && tokens.size() > 1 && tokens[1] == "dump";
    const size_t at = word == "import" || word == "saveto" ? 1
                      : word == "export" || perfDump       ? 2
                                                           : 0;
    // The dump's file when none is given, "perflog.json" of the working folder, is kept there
    // too (the option words that follow are read as before: a path is none of them).
    if (perfDump && tokens.size() == 2)
        tokens.emplace_back();
    if (perfDump && tokens[2].empty())
        tokens[2] = "perflog.json";
    if (at == 0 || at >= tokens.size() || tokens[at].empty())
        return inLine;
    std::string name = tokens[at];
    for (char& c : name)
        c = c == '/' ? '_' : c;
    if (name == "." || name == "..")
        name = "_" + name;
    tokens[at] = (inFiles / name).string();
    std::string line;
    for (const std::string& token : tokens)
        line += (line.empty() ? "" : " ") + (token.empty() ? std::string("\"\"") : Escaped(token));
    return line;
}
} // namespace

int ConsoleLines(const uint8_t* inData, size_t inSize)
{
    TestInstance& instance = Instance();
    Resources* shared = Resources::GetInstance();
    const std::string resourcesBefore = shared->GetResourcesFolder();
    shared->SetResourcesFolder(instance.resources);
    const std::string input(reinterpret_cast<const char*>(inData), inSize);
    size_t start = 0;
    for (int line = 0; start <= input.size() && line < 64; ++line)
    {
        const size_t end = std::min(input.find('\n', start), input.size());
        const std::string text = input.substr(start, end - start);
        start = end + 1;
        try
        {
            const RemoteController::Tokens tokens = RemoteController::Tokenize(text);
            if (!tokens.empty() && tokens.front() == "logs")
                continue;
            if (!tokens.empty())
                RemoteController::CompletePrefix(tokens.front(), tokens, line % 2 == 0);
        }
        catch (const std::invalid_argument&)
        {
        }
        instance.console->ExecuteCommand(KeptInScratch(text, instance.root / "files"));
    }
    shared->SetResourcesFolder(resourcesBefore);
    return 0;
}

} // namespace Corvane::Fuzz
