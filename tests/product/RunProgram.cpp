/*
 * Spawns programs for the tests through posix_spawn, either waiting for the end and collecting the
 * output or leaving the program to run in the background. Both ways build their argument and
 * environment arrays with the same helper, and both give a normal exit's status or -1. The
 * background form keeps state between calls: polling reaps the program once and remembers how it
 * ended, and stopping relies on that so as not to wait for the same process twice.
 */
#include "RunProgram.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace ProductTest
{

namespace
{
// The arguments and the environment in the form posix_spawn takes them; they point into the
// object's own strings.
struct SpawnLists
{
    SpawnLists(const std::vector<std::string>& inArguments, const std::vector<std::string>& inEnvironment)
        : mArguments(inArguments), mEnvironment(inEnvironment)
    {
        // An inherited entry of a name given is left out: a shell script would take the last of two.
        const auto given = [&inEnvironment](const std::string& inEntry) {
            // The '=' stays part of the name, so HOME= matches HOME=/tmp but not HOMEPAGE=x.
            const std::string name = inEntry.substr(0, inEntry.find('=') + 1);
            for (const std::string& entry : inEnvironment)
                if (entry.compare(0, name.size(), name) == 0)
                    return true;
            return false;
        };
        for (char** entry = environ; *entry != nullptr; ++entry)
            if (!given(*entry))
                mEnvironment.emplace_back(*entry);
        // Pointers are taken only once both string lists are complete: adding a string later could
        // move the others and leave the pointers dangling.
        for (std::string& argument : mArguments)
            mArgv.push_back(argument.data());
        mArgv.push_back(nullptr);
        for (std::string& entry : mEnvironment)
            mEnvp.push_back(entry.data());
        mEnvp.push_back(nullptr);
    }

    std::vector<std::string> mArguments;
    std::vector<std::string> mEnvironment;
    std::vector<char*> mArgv;
    std::vector<char*> mEnvp;
};
} // namespace

int RunProgram(const std::vector<std::string>& inArguments, const std::vector<std::string>& inEnvironment, std::string& outText)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    SpawnLists lists(inArguments, inEnvironment);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, lists.mArgv[0], &actions, nullptr, lists.mArgv.data(), lists.mEnvp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    // The parent's write end is closed by now, so the loop ends when the last process holding the
    // pipe lets go, or at once when nothing was spawned. Reading comes before waiting, as a
    // program that fills the pipe would otherwise block and never exit.
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof(buffer))) > 0;)
        outText.append(buffer, size_t(n));
    ::close(pipeEnds[0]);
    if (spawned != 0)
        return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    // An exit with 3 gives 3; an end by a signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool RunningProgram::Start(const std::vector<std::string>& inArguments, const std::vector<std::string>& inEnvironment,
                           const std::string& inOutputFile)
{
    Stop();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, inOutputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // Duplicated after the open, so both streams share one file offset and do not overwrite each
    // other.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 stands for a new group numbered like the program's pid, which is what lets Stop
    // signal -mPid.
    posix_spawnattr_setpgroup(&attributes, 0);
    SpawnLists lists(inArguments, inEnvironment);
    const int spawned =
        posix_spawn(&mPid, lists.mArgv[0], &actions, &attributes, lists.mArgv.data(), lists.mEnvp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        mPid = -1;
    mEnded = false;
    mExitStatus = -1;
    return mPid > 0;
}

bool RunningProgram::IsRunning()
{
    if (mPid <= 0 || mEnded)
        return false;
    int status = 0;
    // With WNOHANG the call gives 0 while the program runs and its pid once it has ended. That
    // also reaps it, so the status has to be kept now.
    mEnded = ::waitpid(mPid, &status, WNOHANG) == mPid;
    if (mEnded)
        mExitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return !mEnded;
}

void RunningProgram::Stop()
{
    if (mPid <= 0)
        return;
    // The group: the program and whatever it started.
    ::kill(-mPid, SIGTERM);
    // At most 50 waits of 100 ms, about 5 s, cut short as soon as IsRunning reaps the program.
    for (int i = 0; i < 50 && IsRunning(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ::kill(-mPid, SIGKILL);
    // Still not reaped after the grace period: SIGKILL ends it, and this wait keeps it from
    // staying a zombie.
    if (!mEnded)
        ::waitpid(mPid, nullptr, 0);
    mPid = -1;
}

} // namespace ProductTest
