/*
 * Runs one-line text commands for another process and answers each with text. A message goes from
 * OnMessage on the server's thread to a task on the controller's message thread, where RunCommand
 * and ExecuteTokens split the line and call the handler or completer found in mCommands. A command
 * that queues a preset load leaves it in mAwaitedLoad, and the server's thread, not the message
 * thread, waits for its end and makes the answer from it. The shared flag mAlive ends both waits
 * and stops later tasks from running, so the destructor must clear it before it stops the server.
 */
#include "vodizivudo/src/Remote/RemoteController.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "basictools/stlutils/StringUtils.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "vodizivudo/src/VST3/BaseController.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace Corvane::VodizivUdo
{

namespace
{
constexpr char kLogCategory[] = "zel";

// The order of the parameter-name sets: case-insensitive, a prefix before the longer name.
bool NameLess(const std::string& inA, const std::string& inB) { return ToLowerAscii(inA) < ToLowerAscii(inB); }
} // namespace

std::string RemoteController::Join(const std::vector<std::string>& inItems, const char* inSeparator)
{
    std::string text;
    for (const std::string& item : inItems)
    {
        // The first item is recognised by its address, not its text, so a later item equal to the
        // first still gets its separator.
        if (&item != &inItems.front())
            text += inSeparator;
        text += item;
    }
    return text;
}

uint32_t RemoteController::SlotOfWord(const std::string& inWord)
{
    // Only the last character counts: a word ending in 1 gives 1, one ending in 2 gives 2, and any
    // other ending, such as 3, gives 0.
    if (!inWord.empty() && (inWord.back() == '1' || inWord.back() == '2'))
        return static_cast<uint32_t>(inWord.back() - '0');
    return 0;
}

const std::string& RemoteController::TokenAt(const Tokens& inTokens, size_t inIndex)
{
    // Static, because the function returns a reference: a local empty string would be gone when
    // the caller reads it.
    static const std::string kEmpty;
    return inIndex < inTokens.size() ? inTokens[inIndex] : kEmpty;
}

// A command handed to the message thread: the server's thread waits for it, and gives up when
// the console begins to go.
struct RemoteController::PendingCommand
{
    // Guards finished and reply. The task fills load before it sets finished under this mutex, so
    // a waiter that has seen finished under the mutex may read load too.
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::string reply;
    AwaitedLoad load;
};

RemoteController::RemoteController(BaseController* inController, const std::string& inInstanceName)
    : mController(inController), mServer(inInstanceName, IPC::TransportKind::kSocket)
{
    // A default-made set of this type holds a null function pointer as its order, and comparing
    // two names would call it. Each set therefore gets NameLess before anything can be inserted.
    for (auto& names : mParamNames)
        names = std::set<std::string, bool (*)(const std::string&, const std::string&)>(&NameLess);
    BuildCommands();
    // Started last, because the callback captures this object and may be called as soon as the
    // server runs.
    mServer.RunServer([this](const std::shared_ptr<IPC::IMessageServer::Session>& inSession, const std::string& inText,
                             bool inReplyExpected) { OnMessage(inSession, inText, inReplyExpected); });
}

RemoteController::~RemoteController()
{
    // A command waiting for this thread is abandoned, then the server's thread ends: neither
    // waits for the other, and no command runs while the members go.
    mAlive->store(false);
    mServer.StopServer();
}

// Emptying a set keeps its order function, so the table can be filled again at once. Slots above 2
// are ignored.
void RemoteController::ClearSlotTable(uint32_t inSlot)
{
    if (inSlot < mParamNames.size())
        mParamNames[inSlot].clear();
}

void RemoteController::SetNotePlayed(uint32_t inNote, bool inPlayed)
{
    // Notes above 127 are ignored. The entries are atomics, so a write here may overlap the scan
    // in NotePlayed on another thread.
    if (inNote < mPlayedNotes.size())
        mPlayedNotes[inNote] = inPlayed;
}

std::string RemoteController::GetListenProblem(bool& outWaiting) const
{
    IPC::IMessageServer::ListenProblem problem = mServer.GetListenProblem();
    outWaiting = problem.mWaiting;
    // The text is moved out of the local copy; a member of a local is not moved by a plain return.
    return std::move(problem.mWhy);
}

void RemoteController::OnMessage(const std::shared_ptr<IPC::IMessageServer::Session>& inSession,
                                 const std::string& inText, bool inReplyExpected)
{
    // Without a controller there is no message thread to post to, so no reply goes out, even when
    // one is expected.
    if (!mController)
        return;
    const std::string reply = RunOnMessageThread(inText);
    if (inReplyExpected)
        inSession->Reply(reply);
}

std::string RemoteController::RunOnMessageThread(const std::string& inText)
{
    // Shared by the waiter and the task: the waiter may give up and return before the task runs,
    // and the task still needs the mutex and the fields.
    auto pending = std::make_shared<PendingCommand>();
    auto alive = mAlive;
    // The flag is captured by its own shared pointer, since this object may be gone when the task
    // runs. The task touches members only after it has read the flag as true; the destructor runs
    // on the same thread, so it cannot begin in the middle of a command.
    mController->PostTask([this, pending, alive, inText] {
        std::string reply;
        if (alive->load())
        {
            // An exception that left the task would skip the lines that set finished, and the
            // server's thread would go on waiting. It becomes an error answer instead.
            try
            {
                CLOG(kLogCategory, 1, "Received:\n", inText);
                reply = RunCommand(inText, pending->load);
            }
            catch (const std::exception& error)
            {
                CLOG(kLogCategory, 4, "[RunOnMessageThread] ", inText, " failed: ", error.what());
                reply = "Error: " + UserMessageOf(error);
            }
            if (CLog* log = CLog::GetInstance(); log && log->ShouldLog(kLogCategory, 0))
                CLOG(kLogCategory, 0, "Replied:\n", reply);
        }
        std::lock_guard<std::mutex> lock(pending->mutex);
        pending->reply = std::move(reply);
        pending->finished = true;
        pending->done.notify_all();
    });
    std::unique_lock<std::mutex> lock(pending->mutex);
    // Clearing mAlive does not notify the condition variable, so the wait is cut into slices of 20
    // ms and a closing console is noticed after about one slice.
    while (!pending->finished && alive->load())
        pending->done.wait_for(lock, std::chrono::milliseconds(20));
    if (!pending->finished)
        return {};
    // The load the command queued needs the message thread to end: it is waited for here.
    if (pending->load.ticket != 0)
        return AnswerOfLoad(pending->load, kLoadWait, *alive);
    return pending->reply;
}

std::string RemoteController::RunCommand(const std::string& inLine, AwaitedLoad& outLoad)
{
    // A command that throws after it queued a load skips the exchange below and leaves its load in
    // the member. The reset keeps the next command from answering for it.
    mAwaitedLoad = AwaitedLoad();
    std::string reply = ExecuteTokens(inLine);
    outLoad = std::exchange(mAwaitedLoad, AwaitedLoad());
    return reply;
}

std::string RemoteController::ExecuteCommand(const std::string& inLine)
{
    AwaitedLoad load;
    std::string reply = RunCommand(inLine, load);
    // A wait of zero still asks once whether the load has ended, because AnswerOfLoad tests its
    // deadline after the first try.
    return load.ticket != 0 ? AnswerOfLoad(load, std::chrono::milliseconds(0), *mAlive) : reply;
}

std::string RemoteController::AwaitLoad(JuceCorvaneLib::PresetManager* inManager, uint64_t inTicketBefore,
                                        const std::string& inWhat, bool inNameLoaded, const std::string& inLoadedName)
{
    // A queued load shows as a changed ticket number, so the caller must read inTicketBefore
    // before it asks for the load.
    const uint64_t ticket = inManager ? inManager->GetLoadEnds()->GetLastTicket() : 0;
    // No request went to the loader's thread: the load took place on this one.
    if (ticket == inTicketBefore)
        return inNameLoaded ? "Loaded preset: " + inLoadedName : std::string();
    // The empty text returned with this is not the answer: the callers of RunCommand see the
    // ticket and use AnswerOfLoad instead.
    mAwaitedLoad = AwaitedLoad{inManager->GetLoadEnds(), ticket, inWhat, inNameLoaded};
    return {};
}

std::string RemoteController::AnswerOfLoad(const AwaitedLoad& inLoad, std::chrono::milliseconds inWait,
                                           const std::atomic<bool>& inAlive)
{
    const auto deadline = std::chrono::steady_clock::now() + inWait;
    std::optional<JuceCorvaneLib::PresetLoadEnd> end;
    do
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // With 30 s left the slice is 20 ms, with 7 ms left it is 7 ms, and past the deadline it
        // is 0, never negative.
        end = inLoad.ends->Wait(inLoad.ticket, std::clamp(left, std::chrono::milliseconds(0), std::chrono::milliseconds(20)));
    } while (!end && inAlive.load() && std::chrono::steady_clock::now() < deadline);
    // Tested only when there is no end, so a load that ended is reported with its result even if
    // the console is closing.
    if (!end && !inAlive.load())
        return "Error: the console is closing; the load of " + inLoad.what + " had not ended";
    if (!end)
        return "Error: the load of " + inLoad.what + " has not ended after " +
               std::to_string(std::chrono::duration_cast<std::chrono::seconds>(inWait).count()) +
               " s; is_loading_preset tells when it has";
    if (!end->loaded)
        return "Error: failed to load preset: " + end->problem;
    return inLoad.nameLoaded ? "Loaded preset: " + end->presetName : std::string();
}

RemoteController::Tokens RemoteController::Tokenize(const std::string& inLine)
{
    Tokens tokens;
    if (inLine.empty())
        return tokens;
    std::string current;
    bool quoted = false;
    for (size_t i = 0; i < inLine.size(); ++i)
    {
        const char c = inLine[i];
        if (c == '\\')
        {
            if (i + 1 == inLine.size())
                throw std::invalid_argument("cannot end with escape");
            const char next = inLine[++i];
            if (next == 'n')
                current += '\n';
            else if (next == '\\' || next == '"' || next == ' ')
                current += next;
            else
                throw std::invalid_argument("unknown escape sequence");
        }
        else if (c == '"')
            quoted = !quoted;
        else if (c == ' ' && !quoted)
        {
            // Each unquoted space ends a token, so two in a row give an empty token between them:
            // a, two spaces, b becomes three tokens.
            tokens.push_back(std::move(current));
            // A moved-from string has no specified content, so it is cleared before the next token
            // is collected.
            current.clear();
        }
        else
            current += c;
    }
    // No space follows the last token, so it is added here.
    tokens.push_back(std::move(current));
    return tokens;
}

std::string RemoteController::ExecuteTokens(const std::string& inLine)
{
    std::string line = inLine;
    // Without the trim, a leading space would make the first token empty, and the command word
    // would not be found.
    const size_t first = line.find_first_not_of(' ');
    if (first != std::string::npos)
        line = line.substr(first, line.find_last_not_of(' ') - first + 1);

    Tokens tokens;
    try
    {
        tokens = Tokenize(line);
    }
    catch (const std::invalid_argument& error)
    {
        return std::string("Error: can't parse command: ") + error.what();
    }
    if (tokens.empty())
        return "Error: empty command";

    bool completion = false;
    uint64_t index = 0;
    for (size_t at = 0; at < tokens.size(); ++at)
    {
        // The marker may stand anywhere. It and the number after it are removed, so the completer
        // sees the words as typed: "--complete 1 help lo" becomes help, lo with index 1, which
        // points at lo.
        if (tokens[at] != "--complete")
            continue;
        tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(at));
        // Counted while the number is still among the tokens, so an accepted index can lie past
        // the last word. Completers have to allow for that, as TokenAt does.
        const size_t count = tokens.size();
        int value = -1;
        bool valid = at < count;
        if (valid)
        {
            try
            {
                // Text that is no number and a number out of range throw std::invalid_argument and
                // std::out_of_range, both logic errors caught below.
                value = std::stoi(tokens[at]);
            }
            catch (const std::logic_error&)
            {
                valid = false;
            }
        }
        if (!valid || value < 0 || static_cast<size_t>(value) > count)
            return "Error: internal autocompletion error.";
        tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(at));
        // Index 0 is the command word itself, completed from the registered words without needing
        // a controller.
        if (value == 0)
            return CompleteCommandName(tokens.empty() ? std::string() : tokens.front());
        completion = true;
        index = static_cast<uint64_t>(value);
        break;
    }

    // From here on a completion request that cannot be served gets empty text, since an error
    // message would stand where candidates are expected.
    if (!mController)
        return completion ? std::string() : "Error: no access to controller.";
    if (tokens.empty())
        return completion ? std::string() : "Error: empty command";
    const auto found = mCommands.find(tokens.front());
    if (found == mCommands.end())
        return completion ? std::string()
                          : "Error: command '" + tokens.front() + "' not found. Type 'help' for a list of commands.";
    const Command& command = found->second;
    if (completion)
        return command.completer ? command.completer(tokens, index) : std::string();
    // Calling an empty std::function would throw, so a command registered without a handler is
    // answered here.
    if (!command.handler)
        return "Error: Command '" + tokens.front() + "' not implemented.";
    return command.handler(tokens);
}

const std::string& RemoteController::GetUsage(const std::string& inWord) const
{
    const auto found = mCommands.find(inWord);
    if (found == mCommands.end())
        throw std::out_of_range("Command " + inWord + " not found.");
    return found->second.usage;
}

std::string RemoteController::CompletePrefix(const std::string& inPrefix, const std::vector<std::string>& inCandidates,
                                             bool inFallBack)
{
    if (inPrefix.empty())
        return Join(inCandidates, "\n");
    const std::string prefix = ToLowerAscii(inPrefix);
    std::vector<std::string> matches;
    for (const std::string& candidate : inCandidates)
        if (candidate.size() >= prefix.size() && ToLowerAscii(candidate.substr(0, prefix.size())) == prefix)
            matches.push_back(candidate);
    // Only with inFallBack set does a prefix that matches nothing give the whole list; otherwise
    // the answer is empty.
    if (matches.empty() && inFallBack)
        return Join(inCandidates, "\n");
    return Join(matches, "\n");
}

std::string RemoteController::CompleteCommandName(const std::string& inPrefix) const
{
    std::vector<std::string> words;
    // The map keeps its words sorted, so the candidates come out in that order.
    for (const auto& entry : mCommands)
        words.push_back(entry.first);
    return CompletePrefix(inPrefix, words, false);
}

std::string RemoteController::Help(const Tokens& inTokens)
{
    if (inTokens.size() < 2 || inTokens[1].empty())
    {
        std::vector<std::string> entries;
        for (const auto& [word, command] : mCommands)
            entries.push_back(command.usage + "\n        " + command.shortHelp);
        return "Available commands: (type 'help <command>' for more info)\n    " + Join(entries, "\n    ");
    }
    const auto found = mCommands.find(inTokens[1]);
    if (found == mCommands.end())
        return "Error: command '" + inTokens[1] + "' not found. Type 'help' for a list of commands.";
    return found->second.usage + "\n    " + found->second.shortHelp + "\n" + found->second.longHelp;
}

std::string RemoteController::CompleteHelp(const Tokens& inTokens, uint64_t inIndex)
{
    // Reading front() relies on ExecuteTokens, which calls a completer only with at least one
    // token.
    if (inIndex == 0)
        return CompleteCommandName(inTokens.front());
    if (inIndex == 1)
        return inTokens.front().empty() ? std::string()
                                        : CompleteCommandName(inTokens.size() > 1 ? inTokens[1] : std::string());
    return {};
}

std::string RemoteController::Logs(const Tokens& inTokens)
{
    // The command word counts as a token, so three means a category and a level.
    if (inTokens.size() != 3)
        return "Error: incorrect number of arguments in command 'logs'\n";
    if (CLog* log = CLog::GetInstance())
        log->SetCategoryLevel(inTokens[1].data(), inTokens[1].size(),
                              CLog::ParseLevel(inTokens[2].data(), inTokens[2].size()));
    return "[LOG] Category " + inTokens[1] + " updated to " + inTokens[2] + "\n";
}

std::string RemoteController::NotePlayed(const Tokens& inTokens)
{
    if (inTokens.size() >= 2)
        return "Error: incorrect number of arguments in command 'note played'\n";
    std::vector<std::string> notes;
    // The entries are read one after another, so a note that changes during the scan may or may
    // not be listed. With notes 60 and 64 sounding the answer is [60,64], with none it is [].
    for (size_t note = 0; note < mPlayedNotes.size(); ++note)
        if (mPlayedNotes[note])
            notes.push_back(std::to_string(note));
    return "[" + Join(notes, ",") + "]";
}

void InstallRemoteController()
{
    // Only stores the function; a console and its socket come into being when it is called. The
    // console keeps a plain pointer to the controller, which must therefore outlive it.
    GetControllerServiceFactories().mRemoteController = [](BaseController& inController, const std::string& inName) {
        return std::unique_ptr<IRemoteController>(std::make_unique<RemoteController>(&inController, inName));
    };
}

} // namespace Corvane::VodizivUdo
