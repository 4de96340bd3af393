#pragma once

// Loading of an installed description file once per process: the first loader that asks for
// a path runs its task; every other loader asking for the same path, at the same time or
// later, waits for that run and takes over its outcome.
//
// Lock order: the table mutex before a path entry's mutex. A task runs holding only its
// entry's mutex, so it must not call LoadOnce or GetLoadState itself.

#include <cstddef>
#include <string>

namespace Corvane
{

class MultiThreadLoader
{
public:
    enum LoadState : int
    {
        kNotLoaded = 0,
        kLoaded = 1,
        kFailed = 2,
    };

    virtual ~MultiThreadLoader() = default;

    // The task: returns kLoaded or kFailed (kNotLoaded leaves the path open for the next caller).
    virtual int Load(const std::string& argument) = 0;

    // Any thread. Runs Load unless the path was already loaded or failed; never throws.
    int LoadOnce(const std::string& path, const std::string& argument);
    // Any thread. The recorded state of a path (kNotLoaded when never asked for).
    static int GetLoadState(const std::string& path);

protected:
    std::string path;   // the path being loaded, set just before Load runs
};

// Names the calling thread (UTF-8 bytes; the system keeps at most 15 of them).
void SetCurrentThreadName(const char* name, size_t length);

} // namespace Corvane
