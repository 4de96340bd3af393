#pragma once
// A writer killed in the middle of its work: a child process writes in a loop and is killed with
// SIGKILL once a given number of its writes have finished, so in the middle of the next one.

#include <chrono>
#include <csignal>
#include <functional>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

namespace Corvane::Test
{

// Runs inWrite(0), inWrite(1), ... in a child process until it is killed, after inFinished writes
// that answered true (a write that answers false ends the child). False when the child ended on
// its own before that.
// With inLater, the kill comes that long after the inFinished-th write instead of at once, so
// that rounds of different delays cut the next write at different points of its work (what the
// test checks must hold whatever the point).
inline bool KillWriterAfter(int inFinished, const std::function<bool(unsigned)>& inWrite,
                            std::chrono::microseconds inLater = std::chrono::microseconds(0))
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
    if (reached && inLater.count() > 0)
        std::this_thread::sleep_for(inLater);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(progress[0]);
    return reached;
}

} // namespace Corvane::Test
