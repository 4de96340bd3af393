#pragma once
// A writer killed in the middle of its work: a child process writes in a loop and is killed with
// SIGKILL once a given number of its writes have finished, so in the middle of the next one.

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace Corvane::Test
{

// Runs inWrite(0), inWrite(1), ... in a child process until it is killed, after inFinished writes
// that answered true (a write that answers false ends the child). False when the child ended on
// its own before that.
inline bool KillWriterAfter(int inFinished, const std::function<bool(unsigned)>& inWrite)
{
    int progress[2];
    if (::pipe(progress) != 0)
        return false;
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::close(progress[0]);
        for (unsigned n = 0;; ++n)
        {
            const char done = 1;
            if (!inWrite(n) || ::write(progress[1], &done, 1) != 1)
                ::_exit(1);
        }
    }
    ::close(progress[1]);
    bool reached = true;
    char done = 0;
    for (int finished = 0; finished < inFinished && reached; ++finished)
        reached = ::read(progress[0], &done, 1) == 1;
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(progress[0]);
    return reached;
}

} // namespace Corvane::Test
