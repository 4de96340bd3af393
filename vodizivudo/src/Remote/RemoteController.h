#pragma once
// The remote console: one-line text commands from another process of the same user (a test
// driver, a script, a terminal) that drive this plug-in instance: MIDI, parameter values, presets,
// performance records, log levels. Each message of the message server is one command line; the
// command runs on the controller's message thread while the server's thread waits, and its text
// output is the answer. The stand-alone host application asks for the console; inside a host
// application none exists.
//
// Threads: construction and destruction on the message thread; the message handler on the
// server's thread; every command and completer on the message thread, one at a time.

#include "ipc/IPCServer.h"
#include "vodizivudo/src/VST3/ControllerServices.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
class PresetBrowserController;
class PresetManager;
class PresetLoadEnds;
class UIBuilder;
namespace DeclarativeUI
{
class SmartComponent;
}
}

namespace Corvane::VodizivUdo
{

class BaseController;

class RemoteController : public IRemoteController
{
public:
    // The command word first, then the arguments.
    using Tokens = std::vector<std::string>;
    using Handler = std::string (RemoteController::*)(const Tokens&);
    using Completer = std::string (RemoteController::*)(const Tokens&, uint64_t);

    struct Command
    {
        std::string usage;
        std::string shortHelp;
        std::string longHelp;
        std::function<std::string(const Tokens&)> handler;               // may be empty
        std::function<std::string(const Tokens&, uint64_t)> completer; // may be empty
    };

    // Opens the console's socket under the instance name and serves it from the moment it
    // returns. A null controller gives a console that ignores every message.
    RemoteController(BaseController* inController, const std::string& inInstanceName);
    // No command runs once this begins; the server stops before anything commands use goes.
    ~RemoteController() override;
    RemoteController(const RemoteController&) = delete;
    RemoteController& operator=(const RemoteController&) = delete;

    void ClearSlotTable(uint32_t inSlot) override;
    // A per-note parameter of the engine changed: above 0 the note sounds.
    void SetNotePlayed(uint32_t inNote, bool inPlayed) override;
    std::string GetListenProblem(bool& outWaiting) const override;

    // One command line to its answer. Message thread: a load the command queued cannot end
    // while that thread waits, so its answer is the load's end only when it has already ended,
    // else the error that says so (the console's sessions wait for the end on their own thread).
    std::string ExecuteCommand(const std::string& inLine);
    // How long a session waits for the end of a load its command queued before it answers that
    // the load has not ended.
    static constexpr std::chrono::seconds kLoadWait{30};
    // The escaped-list rules: space separates, double quotes group, backslash escapes (\n, \\,
    // \", \ and space). Throws std::invalid_argument "unknown escape sequence" or "cannot end
    // with escape".
    static Tokens Tokenize(const std::string& inLine);
    // The candidates that begin with the prefix, ignoring case, joined with "\n"; all of them for
    // an empty prefix, or when none match and inFallBack is set.
    static std::string CompletePrefix(const std::string& inPrefix, const std::vector<std::string>& inCandidates,
                                      bool inFallBack);
    // Throws std::out_of_range "Command <word> not found." for a word that is not registered.
    const std::string& GetUsage(const std::string& inWord) const;
    const std::map<std::string, Command>& GetCommands() const { return mCommands; }
    const IPC::IPCServer& GetServer() const { return mServer; }

    // Commands and completers, one per command word or family.
    std::string Help(const Tokens& inTokens);
    std::string CompleteHelp(const Tokens& inTokens, uint64_t inIndex);
    std::string Cc(const Tokens& inTokens);
    std::string Note(const Tokens& inTokens);
    std::string Midi(const Tokens& inTokens);
    std::string CompleteCc(const Tokens& inTokens, uint64_t inIndex);
    std::string CompleteNote(const Tokens& inTokens, uint64_t inIndex);
    std::string Set(const Tokens& inTokens);
    std::string Get(const Tokens& inTokens);
    std::string CompleteSet(const Tokens& inTokens, uint64_t inIndex);
    std::string CompleteGet(const Tokens& inTokens, uint64_t inIndex);
    std::string NextPrev(const Tokens& inTokens);
    std::string Load(const Tokens& inTokens);
    std::string CompleteLoad(const Tokens& inTokens, uint64_t inIndex);
    std::string GetPreset(const Tokens& inTokens);
    std::string IsLoadingPreset(const Tokens& inTokens);
    std::string SmoothPresetTransition(const Tokens& inTokens);
    std::string List(const Tokens& inTokens);
    std::string ListPresets(const Tokens& inTokens);
    std::string Import(const Tokens& inTokens);
    std::string Export(const Tokens& inTokens);
    std::string Save(const Tokens& inTokens);
    std::string SaveAs(const Tokens& inTokens);
    std::string SaveTo(const Tokens& inTokens);
    std::string ShowMacro(const Tokens& inTokens);
    std::string CompleteShowMacro(const Tokens& inTokens, uint64_t inIndex);
    std::string Perf(const Tokens& inTokens);
    std::string Logs(const Tokens& inTokens);
    std::string NotePlayed(const Tokens& inTokens);
    // The editor's widgets as a user drives them (with the editor's GUI built).
    std::string Mouse(const Tokens& inTokens);
    std::string Click(const Tokens& inTokens);
    std::string SendSignal(const Tokens& inTokens);
    std::string DebugRepaint(const Tokens& inTokens);
    std::string CompleteDebugRepaint(const Tokens& inTokens, uint64_t inIndex);
    std::string DeleteBank(const Tokens& inTokens);
    // Hover on, press, release, hover off; "MouseClick <name>", or the error for no component.
    static std::string SimulateClick(JuceCorvaneLib::DeclarativeUI::SmartComponent* inComponent);

    // The MIDI messages of the bytes, cut by their status bytes, to the stand-alone host; "" when
    // all went, else the error of the first bad one (those before it went).
    std::string SendMidiBytes(const std::vector<uint8_t>& inBytes);
    // A decimal value 0..max (max at most 127); throws std::logic_error family exceptions.
    static uint8_t ParseMidiByte(const std::string& inText, uint32_t inMaximum);

    // The slot a command word addresses: a final 1 or 2, else the main slot 0.
    static uint32_t SlotOfWord(const std::string& inWord);
    // The token at the index, or the empty text.
    static const std::string& TokenAt(const Tokens& inTokens, size_t inIndex);
    static std::string Join(const std::vector<std::string>& inItems, const char* inSeparator);
    // The preset browser's controller; without one, throws std::runtime_error with what the
    // command is answered: that presets are not available, and why.
    static JuceCorvaneLib::PresetBrowserController& PresetBrowserOf(BaseController& inController);
    // The instrument of that table name (versioned names not included); 0 when none.
    static uint32_t InstrumentOfTableName(const std::string& inName);

private:
    struct PendingCommand;
    // A load a command queued, whose end makes the command's answer.
    struct AwaitedLoad
    {
        std::shared_ptr<JuceCorvaneLib::PresetLoadEnds> ends;
        uint64_t ticket = 0; // 0: none
        std::string what;    // what was asked, for the answer that it has not ended
        bool nameLoaded = false; // the success answer names the preset loaded (next, prev)
    };

    // Tokenises the line and runs its command or completer.
    std::string ExecuteTokens(const std::string& inLine);
    // The command's text, and in outLoad the load it queued, if any. Message thread.
    std::string RunCommand(const std::string& inLine, AwaitedLoad& outLoad);
    // After the browser took a load: the load to wait for when it went to the loader's thread,
    // else the answer of a load that has ended. Message thread.
    std::string AwaitLoad(JuceCorvaneLib::PresetManager* inManager, uint64_t inTicketBefore, const std::string& inWhat,
                          bool inNameLoaded, const std::string& inLoadedName);
    // The answer once the load has ended, or after the wait (in slices, given up once the
    // console goes) the answer that it has not. Any thread but the message thread for a wait.
    static std::string AnswerOfLoad(const AwaitedLoad& inLoad, std::chrono::milliseconds inWait, const std::atomic<bool>& inAlive);

    void BuildCommands();
    std::string CompleteCommandName(const std::string& inPrefix) const;
    // Runs on the server's thread.
    void OnMessage(const std::shared_ptr<IPC::IMessageServer::Session>& inSession, const std::string& inText,
                   bool inReplyExpected);
    std::string RunOnMessageThread(const std::string& inText);
    std::string CompleteParamName(uint32_t inSlot, const std::string& inPrefix);
    // The macro view: a parameter's name as the console shows it ("_Slot<n>_" before a part's
    // parameter), the names of every parameter the mapping manager lists, and one parameter's
    // tree of driven parameters appended to the reply.
    std::string GetParamDisplayName(uint32_t inId) const;
    std::vector<std::string> GetMacroParamNames() const;
    void PrintMappingTree(uint32_t inId, int32_t inDepth, const std::string& inIndent, std::string& ioReply) const;
    // The main view's builder; null without an editor or before its GUI is built.
    JuceCorvaneLib::UIBuilder* MainUIBuilder() const;
    // The widget of that name in the main view's builder; null without one.
    JuceCorvaneLib::DeclarativeUI::SmartComponent* FindUiComponent(const std::string& inName) const;

    std::map<std::string, Command> mCommands;
    BaseController* mController;
    // Once set, the handler runs nothing more: the console is going.
    std::shared_ptr<std::atomic<bool>> mAlive = std::make_shared<std::atomic<bool>>(true);
    std::array<std::set<std::string, bool (*)(const std::string&, const std::string&)>, 3> mParamNames;
    std::unordered_map<std::string, uint8_t> mNoteNames;
    std::array<std::atomic<bool>, 128> mPlayedNotes{};
    // Set by the command running on the message thread, taken by RunCommand.
    AwaitedLoad mAwaitedLoad;
    IPC::IPCServer mServer;
};

// The console of the controller, installed as its creation function (the library's users call
// this once).
void InstallRemoteController();

} // namespace Corvane::VodizivUdo
